// Hole features become host drill notes: the thread and the diameter as a
// short text at the hole. Patterns, user patterns and mirrors of holes add
// one note per instance; a hole that is the source of an expanded pattern
// gets only the pattern's notes.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/model/kit_feat_records.h"

class Kit_feat;
struct Kit_feat_hole;

// The feature context notes are made in: a name and a code (the code is the
// note's colour when features are debugged). A scope object: it installs a
// context and puts the previous one back when it ends.
class cat5_FeatureContext {
public:
    cat5_FeatureContext(const char* name, int code);
    ~cat5_FeatureContext();
    cat5_FeatureContext(const cat5_FeatureContext&) = delete;
    cat5_FeatureContext& operator=(const cat5_FeatureContext&) = delete;

    static const std::string& Name();
    static int Code();

private:
    std::string saved_name_;
    int saved_code_;
};

// One future note.
struct Cat5HoleRecord {
    Cat5HoleRecord() = default;
    Cat5HoleRecord(const Kit_feat& feature, bool instance);

    void Translate(const double vector[3]);
    // Puts the hole's axis point on `point`, the note keeping its offset.
    void MoveTo(const double point[3]);

    std::string text;
    double position[3] = {0, 0, 0};
    Kit_feat_axis axis;
    int feature_id = -1;
    bool valid = false;
    bool instance = false;
    std::string context_name;
    int context_code = -1;
};

// The note text of a hole; `position` receives the hole's note anchor.
// Lengths are multiplied by 1/25.4 when `inch` is set, a thread's pitch and
// diameter never. Returns 1.
int cat5_FormatHoleText(std::string& text, const Kit_feat_hole& hole, double position[3],
                        bool inch);

class Cat5HoleCollector {
public:
    // The feature of a spec object id; the part's feature tree by default.
    using FeatureLookup = std::function<Kit_SmartPtr<Kit_feat>(int)>;

    Cat5HoleCollector();
    void SetFeatureLookup(FeatureLookup lookup) { lookup_ = std::move(lookup); }

    void AddFeature(const Kit_feat& feature, bool instance);
    void AddFeatures(const Kit_feat_ptrs& features, bool instance);
    void AddHole(const Cat5HoleRecord& record);
    void AddPattern(const Kit_feat_pattern& pattern);
    void AddPatternRows(const Kit_feat_pattern_rect& data, const Kit_feat& feature);
    void AddPatternDirection(const Kit_feat_pattern_direction& direction, const Kit_pnt& offset,
                             const Kit_feat& feature);
    void AddUserPattern(const Kit_feat_user_pattern& pattern);
    void AddMirror(const Kit_feat_mirror& mirror);
    bool IsSuppressed(const Cat5HoleRecord& record) const;
    // One drill note per record not suppressed, placed with the part's
    // placement; returns the number of notes made.
    int CreateNotes();
    // Empties the records; the pattern sources stay.
    void Clear()
    {
        records_.clear();
        overflow_reported_ = false;
    }

    const std::vector<Cat5HoleRecord>& Records() const { return records_; }

private:
    // Patterns nest (a pattern of a mirror of a pattern...): bounded.
    static constexpr int kMaxDepth = 16;
    // Instances made from one file: bounded so a count read from a damaged
    // file cannot fill memory.
    static constexpr std::size_t kMaxRecords = 100000;
    // True, and said once, when no more records are taken.
    bool Full();

    std::vector<Cat5HoleRecord> records_;
    std::set<int> pattern_sources_;
    FeatureLookup lookup_;
    int depth_ = 0;
    bool overflow_reported_ = false;
};

// Whether features of that type code can give notes: holes, and the
// patterns and mirrors that may hold holes.
bool cat5_HoleNoteFeatureType(int type);

Cat5HoleCollector& cat5_HoleCollector();
// The node importer's calls: every feature of a part while it is walked,
// the clear at the walk's start, the notes at its end.
void cat5_AddHoleFeature(const Kit_SmartPtr<Kit_feat>& feature);
void cat5_ClearHoleFeatures();
int cat5_CreateHoleNotes();
