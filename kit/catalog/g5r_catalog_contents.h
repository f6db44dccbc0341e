// The constant contents of the feature type dictionary, per start-up
// catalogue in slot order. The tables are generated (see
// scripts/gen_feature_dictionary.py); only the rows of the types that the
// kit names are held, so a catalogue may accept numbers it has no row for.
#pragma once

#include <cstdint>

constexpr int g5r_catalog_count = 273;

// Consecutive accepted type numbers, first to last inclusive.
struct g5r_CatalogRun {
    int first;
    int last;
};

// Texts are offsets into g5r_catalog_text (ASCII) and g5r_catalog_wide_text,
// and runs and rows indexes into their tables: tables without pointers are
// not relocated, so not copied, when a program that holds them starts.

// One type of a catalogue: its late name, its supertype name ("" when none)
// and its display names in English, French and Italian ("" when none).
struct g5r_CatalogRow {
    int type;
    std::uint32_t lateName;
    std::uint32_t supertypeName;
    std::uint32_t display[3];
};

struct g5r_CatalogEntry {
    std::uint32_t name;  // without extension
    // When runsExact is false only the first and last accepted numbers are
    // known (one run spanning them), not the gaps between the runs.
    std::uint32_t runs;
    int runCount;
    bool runsExact;
    int typeCount;
    std::uint32_t rows;  // ascending type numbers
    int rowCount;
    bool whole;            // every accepted type has its row
    int displayCounts[3];  // rows with a non-empty display name, per language
};

extern const char g5r_catalog_text[];
extern const char16_t g5r_catalog_wide_text[];
extern const g5r_CatalogRun g5r_catalog_runs[];
extern const g5r_CatalogRow g5r_catalog_rows[];
extern const g5r_CatalogEntry g5r_catalog_entries[g5r_catalog_count];

inline const char* g5r_catalog_text_at(std::uint32_t offset) { return g5r_catalog_text + offset; }
inline const char16_t* g5r_catalog_wide_text_at(std::uint32_t offset)
{
    return g5r_catalog_wide_text + offset;
}
inline const g5r_CatalogRun* g5r_catalog_runs_of(const g5r_CatalogEntry& entry)
{
    return g5r_catalog_runs + entry.runs;
}
inline const g5r_CatalogRow* g5r_catalog_rows_of(const g5r_CatalogEntry& entry)
{
    return g5r_catalog_rows + entry.rows;
}
