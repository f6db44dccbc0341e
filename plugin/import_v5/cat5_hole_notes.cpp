/*
 * Collects hole features while a part is walked and later turns them into drill notes. AddFeature
 * sorts features by type; patterns and mirrors feed their members back through it, so nested ones
 * unfold by recursion down to single hole records. Each record takes its text, position and
 * current feature context when it is built, because the context scope has ended by the time
 * CreateNotes runs. Whether a pattern's source hole is left out is decided in CreateNotes, so hole
 * and pattern may arrive in either order. The walk's calls at the end share one collector.
 */
#include "plugin/import_v5/cat5_hole_notes.h"

#include <cstdarg>
#include <cstdio>

#include "kit/base/kit_string.h"
#include "kit/model/kit_feat.h"
#include "kit/records/st_transform.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/settings.h"

namespace {

// Feature types of the kit's feature records.
constexpr int kHoleFeature = 3;
constexpr int kPatternFeature = 20;
constexpr int kUserPatternFeature = 23;
constexpr int kMirrorFeature = 24;

// A point record for the record layer's placement.
constexpr std::int32_t kPointKind = 36;

// Innermost open context, shared by the whole program; outside any scope it is an empty name and
// -1.
std::string g_context_name;
int g_context_code = -1;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats into a stack buffer first and allocates for the exact length when that is too small. The
// first pass uses up its argument list, so the second needs the copy. A formatting error gives an
// empty string.
std::string Format(const char* format, ...)
{
    char small[128];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    // The returned length leaves out the terminator: 127 characters still fit in the 128 bytes,
    // 128 do not.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        // Long thread descriptions and tolerance texts are kept whole.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        // Cuts off the extra byte that was needed for the terminator.
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

// Read each time a record is built, so the scaling flag must be set before features are collected;
// a later change does not alter finished texts.
bool InchImport() { return cat5_import_state().scaling_applied; }

}  // namespace

// The initialisers copy the outer context before the body overwrites it. Nested scopes therefore
// unwind in reverse order, each putting back what it found.
cat5_FeatureContext::cat5_FeatureContext(const char* name, int code)
    : saved_name_(g_context_name), saved_code_(g_context_code)
{
    g_context_name = name;
    g_context_code = code;
}

cat5_FeatureContext::~cat5_FeatureContext()
{
    g_context_name = saved_name_;
    g_context_code = saved_code_;
}

const std::string& cat5_FeatureContext::Name() { return g_context_name; }
int cat5_FeatureContext::Code() { return g_context_code; }

// Builds the text in two steps, thread first, then diameter appended. A type 1 thread without
// description, diameter 10, pitch 1.5, in a hole of 8.5 gives "M10X1.5 D8.5"; with `inch` set, a
// diameter of 25.4 becomes D1. A description takes the place of the M form, and a thread with
// neither adds nothing.
int cat5_FormatHoleText(std::string& text, const Kit_feat_hole& hole, double position[3],
                        bool inch)
{
    const double f = inch ? kInchPerMillimetre : 1.0;
    text.clear();
    Kit_feat_thread* thread = nullptr;
    if (hole.GetThread(&thread) == 1 && thread != nullptr) {
        const char16_t* description = nullptr;
        double pitch = 0, diameter = 0;
        thread->GetDescription(&description);
        thread->GetPitch(&pitch);
        thread->GetDiameter(&diameter);
        std::uint8_t type = 0;
        hole.GetThreadType(&type);
        if (description != nullptr && description[0] != 0) {
            text = Format("%sX%g", Kit_string(description).Utf8().c_str(), pitch);
        } else if (type == 1) {
            text = Format("M%gX%g", diameter, pitch);
        }
    }
    std::uint8_t mode = 0;
    hole.GetDiameterMode(&mode);
    double d = 0, first = 0, second = 0;
    // A failed call for the toleranced diameter falls through to the plain one, so the note still
    // gets a diameter.
    if (mode == 1 && hole.GetToleratedDiameter(&d, &first, &second) == 1) {
        if (hole.fitText && !hole.fitText->empty()) {
            text = Format("%s D%g %s", text.c_str(), f * d, hole.fitText->c_str());
        } else {
            // The second limit is printed before the first: first 0.2 and second 0.1 on a diameter
            // of 10 give "D10 (0.1 0.2)". Limits are scaled like the diameter; a fit text replaces
            // them.
            text = Format("%s D%g (%g %g)", text.c_str(), f * d, f * second, f * first);
        }
    } else {
        hole.GetDiameter(&d);
        text = Format("%s D%g", text.c_str(), f * d);
    }
    position[0] = hole.position.x;
    position[1] = hole.position.y;
    position[2] = hole.position.z;
    return 1;
}

// Anything but a readable hole leaves `valid` false, which AddHole drops, so callers need not
// check the type first.
Cat5HoleRecord::Cat5HoleRecord(const Kit_feat& feature, bool instance_flag)
    : instance(instance_flag)
{
    int type = -1;
    Kit_feat_hole* hole = nullptr;
    if (feature.GetFeatureType(&type) != 1 || type != kHoleFeature ||
        feature.GetHoleData(&hole) != 1 || hole == nullptr) {
        return;
    }
    if (hole->direction) axis = *hole->direction;
    feature_id = feature.featureId;
    cat5_FormatHoleText(text, *hole, position, InchImport());
    context_name = cat5_FeatureContext::Name();
    context_code = cat5_FeatureContext::Code();
    valid = true;
}

void Cat5HoleRecord::Translate(const double vector[3])
{
    for (int c = 0; c < 3; ++c) position[c] += vector[c];
}

// Keeps the note's offset from the axis origin: position 12, origin 10 and point 50 give 52. The
// axis itself stays where it was, so a second call on the same record would add the offset to the
// origin wrongly; use a fresh record for each target.
void Cat5HoleRecord::MoveTo(const double point[3])
{
    for (int c = 0; c < 3; ++c) position[c] = point[c] + position[c] - axis.origin[c];
}

// The default lookup returns an empty pointer when the id gives no feature, and the pattern
// methods test for that.
Cat5HoleCollector::Cat5HoleCollector()
    : lookup_([](int id) {
          Kit_SmartPtr<Kit_feat> feature;
          const std::int32_t key = id;
          g5r_feat_get_kit_feature(&key, feature);
          return feature;
      })
{
    records_.reserve(50);
}

// `instance` matters for a hole met directly; members of patterns and mirrors are passed on as
// instances whatever the value here. The depth counter covers the whole recursion, so each case
// must leave by `break` to reach the decrement. Sixteen nested calls are accepted, the next one is
// refused with a warning.
void Cat5HoleCollector::AddFeature(const Kit_feat& feature, bool instance)
{
    if (depth_ >= kMaxDepth) {
        cat5_LogWarning("Cat5HoleCollector - features nested deeper than %d left out", kMaxDepth);
        return;
    }
    ++depth_;
    int type = -1;
    feature.GetFeatureType(&type);
    switch (type) {
        case kHoleFeature:
            AddHole(Cat5HoleRecord(feature, instance));
            break;
        case kPatternFeature:
            if (const auto* pattern = feature.DataAs<Kit_feat_pattern>()) AddPattern(*pattern);
            break;
        case kUserPatternFeature:
            if (const auto* pattern = feature.DataAs<Kit_feat_user_pattern>()) {
                AddUserPattern(*pattern);
            }
            break;
        case kMirrorFeature:
            if (const auto* mirror = feature.DataAs<Kit_feat_mirror>()) AddMirror(*mirror);
            break;
        default:
            break;
    }
    --depth_;
}

void Cat5HoleCollector::AddFeatures(const Kit_feat_ptrs& features, bool instance)
{
    for (std::uint32_t i = 0; i < features.size(); ++i) {
        if (features[i]) AddFeature(*features[i], instance);
    }
}

bool Cat5HoleCollector::Full()
{
    if (records_.size() < kMaxRecords) return false;
    if (!overflow_reported_) {
        cat5_LogWarning("Cat5HoleCollector - more than %zu hole notes, the rest left out",
                        kMaxRecords);
        overflow_reported_ = true;
    }
    return true;
}

void Cat5HoleCollector::AddHole(const Cat5HoleRecord& record)
{
    // Validity is tested first, so an unusable record cannot set off the overflow warning.
    if (record.valid && !Full()) records_.push_back(record);
}

// With a single feature id the instances are computed from the pattern's own data; with two or
// more, the pattern's features are taken as they are. The context is opened first because records
// copy it when built.
void Cat5HoleCollector::AddPattern(const Kit_feat_pattern& pattern)
{
    cat5_FeatureContext context("Pattern", 12);
    Kit_tab<int> ids;
    pattern.GetFeatureIds(ids);
    if (ids.size() < 2) {
        Kit_SmartPtr<Kit_feat> feature;
        if (ids.size() == 1) feature = lookup_(ids[0]);
        if (!feature) {
            cat5_LogWarning("cat5_TranslateFeaturePattern - not a feature");
            return;
        }
        // Marks the source hole instead of removing its record, which may not have been collected
        // yet.
        pattern_sources_.insert(feature->featureId);
        std::int32_t kind = -1;
        pattern.GetKind(&kind);
        const auto* rect = dynamic_cast<const Kit_feat_pattern_rect*>(pattern.GetPatternData());
        if (kind == 0 && rect != nullptr) AddPatternRows(*rect, *feature);
        return;
    }
    Kit_feat_ptrs features;
    pattern.GetFeatures(features);
    AddFeatures(features, true);
}

// Each position along the first direction becomes the starting offset for the second, so 3 by 4
// instances of a hole give 12 records. Full is tested in both loops, which ends a huge count
// early.
void Cat5HoleCollector::AddPatternRows(const Kit_feat_pattern_rect& data, const Kit_feat& feature)
{
    if (!data.first || !data.second || !data.first->direction) return;
    const Kit_feat_pattern_direction& first = *data.first;
    for (std::int32_t i = 0; i < first.instanceCount && !Full(); ++i)
        AddPatternDirection(*data.second, first.InstancePosition(Kit_pnt(0, 0, 0), i), feature);
}

void Cat5HoleCollector::AddPatternDirection(const Kit_feat_pattern_direction& direction,
                                            const Kit_pnt& offset, const Kit_feat& feature)
{
    if (!direction.direction) return;
    cat5_FeatureContext context("PatternDir", 14);
    for (std::int32_t j = 0; j < direction.instanceCount && !Full(); ++j) {
        const Kit_pnt at = direction.InstancePosition(offset, j);
        const double shift[3] = {at.x, at.y, at.z};
        // Built anew for each instance because Translate adds to the position; reusing one record
        // would pile up the shifts.
        Cat5HoleRecord record(feature, true);
        record.Translate(shift);
        AddHole(record);
    }
}

void Cat5HoleCollector::AddUserPattern(const Kit_feat_user_pattern& pattern)
{
    cat5_FeatureContext context("UserPattern", 9);
    Kit_tab<int> ids;
    pattern.GetFeatureIds(ids);
    Kit_SmartPtr<Kit_feat> feature;
    if (ids.size() >= 1) feature = lookup_(ids[0]);
    if (!feature) {
        cat5_LogWarning("cat5_TranslateFeatureUserPattern - not a feature");
        return;
    }
    pattern_sources_.insert(feature->featureId);
    if (ids.size() < 2) {
        // The source's ordinary record is suppressed from here on, so the hole is added again as
        // an instance at its own place. Five listed positions thus give six records.
        AddHole(Cat5HoleRecord(*feature, true));
        Kit_tab<Kit_pnt> positions;
        pattern.GetPositions(positions);
        for (std::uint32_t i = 0; i < positions.size() && !Full(); ++i) {
            Cat5HoleRecord record(*feature, true);
            const double p[3] = {positions[i].x, positions[i].y, positions[i].z};
            record.MoveTo(p);
            AddHole(record);
        }
        return;
    }
    Kit_feat_ptrs features;
    pattern.GetFeatures(features);
    AddFeatures(features, true);
}

void Cat5HoleCollector::AddMirror(const Kit_feat_mirror& mirror)
{
    cat5_FeatureContext context("Mirror", 7);
    Kit_feat_ptrs features;
    mirror.GetFeatures(features);
    AddFeatures(features, true);
}

// Instances share their source's feature id, so the flag is what keeps them: a hole 7 patterned
// three times loses its own record and keeps the three.
bool Cat5HoleCollector::IsSuppressed(const Cat5HoleRecord& record) const
{
    return !record.instance && pattern_sources_.count(record.feature_id) != 0;
}

int Cat5HoleCollector::CreateNotes()
{
    const Cat5ImportState& state = cat5_import_state();
    const bool debug = cat5_Settings().dbg_features != 0;
    int made = 0;
    for (const Cat5HoleRecord& record : records_) {
        if (IsSuppressed(record) || record.text.empty()) continue;
        double position[3] = {record.position[0], record.position[1], record.position[2]};
        // Works on a copy, leaving the record as collected. The placement comes before the unit
        // scale, so its translation is scaled along with the point.
        if (state.transformation) {
            st_transform_entity(state.transformation.get(), kPointKind, position,
                                kStTransformForward);
        }
        for (double& c : position) c *= state.unit_scale;
        int stored = 0;
        if (debug) {
            const std::string text = Format("<%s, %d> %s", record.context_name.c_str(),
                                            record.feature_id, record.text.c_str());
            stored = cat5_CreateProDrillNote(position, text.c_str(), 1, true, record.context_code);
        } else {
            stored = cat5_CreateProDrillNote(position, record.text.c_str(), 1, true, -1);
        }
        // The part's report counts each hole feature that came as its note.
        if (stored != 0) {
            cat5_log_state().part.AddImported(CAT5_FEATURES, 1);
        } else {
            cat5_log_state().part.AddFailed(CAT5_FEATURES, 1);
        }
        ++made;
    }
    return made;
}

// Has to accept the same types as the switch in AddFeature.
bool cat5_HoleNoteFeatureType(int type)
{
    return type == kHoleFeature || type == kPatternFeature || type == kUserPatternFeature ||
           type == kMirrorFeature;
}

// Created at the first call and kept until the program ends, so records stay from one part to the
// next unless cleared.
Cat5HoleCollector& cat5_HoleCollector()
{
    static Cat5HoleCollector collector;
    return collector;
}

void cat5_AddHoleFeature(const Kit_SmartPtr<Kit_feat>& feature)
{
    // A feature met in the walk counts as an original, which lets a pattern suppress it.
    if (feature) cat5_HoleCollector().AddFeature(*feature, false);
}

void cat5_ClearHoleFeatures() { cat5_HoleCollector().Clear(); }

int cat5_CreateHoleNotes() { return cat5_HoleCollector().CreateNotes(); }
