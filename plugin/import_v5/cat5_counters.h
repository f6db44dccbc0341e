// The summary counters of an import: thirteen categories, each with an
// imported count, a failed count and named sub-counts.
#pragma once

#include <array>
#include <map>
#include <string>

enum Cat5Category : int {
    CAT5_SOLIDS = 0,
    CAT5_FACES = 1,
    CAT5_CURVES = 2,
    CAT5_POINTS = 3,
    CAT5_FEATURES = 4,
    // Host meshes (each node's triangles as one mesh).
    CAT5_MESHES = 5,
    CAT5_TOLERANCES = 7,
    CAT5_DIMENSIONS = 8,
    CAT5_DATUMS = 9,
    CAT5_DATUM_TARGETS = 10,
    CAT5_ROUGHNESS = 11,
    CAT5_NOTES = 12,
};

constexpr int kCat5Categories = 13;

class Cat5ImportCounters {
public:
    // Categories outside 0 to 12 are ignored (and read as 0).
    void AddImported(int category, int n);
    void AddFailed(int category, int n);
    void AddSubCount(int category, const std::string& text, int n);
    int GetImported(int category) const;
    int GetFailed(int category) const;
    int GetSubCount(int category, const std::string& text) const;
    // Imported + failed + every sub-count.
    int GetCount(int category) const;
    void AddTable(const Cat5ImportCounters& other);
    void Reset() { *this = Cat5ImportCounters(); }

private:
    struct Category {
        int imported = 0;
        int failed = 0;
        std::map<std::string, int> sub;
    };
    static bool Valid(int category) { return category >= 0 && category < kCat5Categories; }
    std::array<Category, kCat5Categories> m_categories;
};

// Whether anything counted came into the host: an entity imported, or a
// solid the host took with faults (counted apart from the sound ones).
bool cat5_BroughtAny(const Cat5ImportCounters& counters);
