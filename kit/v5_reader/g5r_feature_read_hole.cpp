/*
 * Reads hole, thread and chamfer features into their typed records. A hole starts with its thread
 * part, since one without "ThreadType" is refused, and goes on with the sketch placement, the body
 * and the type. These steps share the hole record held by the feature, and the body step also
 * writes a flag into the thread record inside it. Thread features use the same helpers as threaded
 * holes, under other attribute names. A chamfer takes its dimensions from the first ribbon and its
 * element lists from every ribbon.
 */
#include "kit/v5_reader/g5r_feature_read_hole.h"

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// 1 when value 0 of the attribute is 0, else 0; nothing when it is missing.
void SenseFlag(const g5r_SpecObject* object, const char* name, std::uint8_t& flag)
{
    std::int32_t value = 0;
    if (g5r_feat_first_int(object, name, value)) flag = value == 0 ? 1 : 0;
}

// The standard (the late type name of the table "StandardTable" links) and
// the text of the "ThreadDescription" parameter: false when it does not read.
bool ReadStandard(const g5r_SpecObject* object, Kit_feat_thread& thread)
{
    const g5r_SpecValue* description = nullptr;
    // Tested before anything is written, so a false result leaves the thread record as it was.
    if (g5r_spec_get_last_linked_value(object, "ThreadDescription", description) != 1 ||
        description == nullptr)
        return false;
    if (const g5r_SpecObject* table = g5r_feat_first_link(object, "StandardTable")) {
        if (table->lateTypeName) kit_feat_text_set(thread.standard, table->lateTypeName->wide);
    }
    // A description of another kind than string is no failure: the text stays unchanged and the
    // result is still true.
    if (description->kind == g5r_kValueString && description->string)
        kit_feat_text_set(thread.description, description->string->wide);
    return true;
}

// The names must come in the order pitch, depth, diameter. All three are plain strings, so the
// compiler does not notice a swap. Holes pass "Pas", "ThreadDepth" and "DiameterThread", thread
// features "Pitch", "Depth" and "Diameter".
void ThreadValues(const g5r_SpecObject* object, Kit_feat_thread& thread, const char* pitch,
                  const char* depth, const char* diameter)
{
    g5r_feat_param_tolerated(object, pitch, thread.pitch, thread.pitchTolerance);
    g5r_feat_param_tolerated(object, depth, thread.depth, thread.depthTolerance);
    g5r_feat_param_tolerated(object, diameter, thread.diameter, thread.diameterTolerance);
}

}  // namespace

int g5r_feat_read_hole(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_hole* hole = feature.DataAs<Kit_feat_hole>();
    // The thread reader returns 0 for a missing "ThreadType", not for an unthreaded hole, so plain
    // holes get past this test.
    if (hole == nullptr || g5r_feat_read_hole_thread(object, feature) == 0) return 0;
    const g5r_SpecObject* sketch = g5r_feat_first_link(object, "Sketch");
    const g5r_SpecObject* axis = g5r_feat_first_link(sketch, "AbsoluteAxis");
    // The axis is reached through the sketch, and the result is not checked: a hole without a
    // placement is still read.
    g5r_feature_read_axis_system(axis, hole->axisSystem.get());
    if (sketch != nullptr) {
        const int room = g5r_feat_value_count(object, "Sketch");
        // The sketch's own geometry comes first; only when it has none is the first link of
        // "Geometries" collected instead.
        if (sketch->geometryId != -1) {
            g5r_feat_collect(sketch->geometryId, *hole->geometry, room);
        } else if (const g5r_SpecObject* geometries = g5r_feat_first_link(sketch, "Geometries")) {
            g5r_feat_collect(geometries->geometryId, *hole->geometry, room);
        }
        if (const g5r_SpecObject* generating = g5r_feat_first_link(axis, "GenerElts")) {
            g5r_feat_collect(generating->geometryId, *hole->generatingElements,
                             g5r_feat_value_count(axis, "GenerElts"));
        }
    }
    // The results of both steps are ignored, so a hole whose "Type" does not read still returns 1.
    g5r_feat_read_hole_body(object, feature);
    g5r_feat_read_hole_type(object, feature);
    // A hole without geometry of its own is marked inactive, but its record stays filled and the
    // result is still 1.
    if (object->geometryId == -1) feature.active = 0;
    return 1;
}

int g5r_feat_read_hole_body(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_hole* hole = feature.DataAs<Kit_feat_hole>();
    if (hole == nullptr) return 0;
    g5r_feat_param_tolerated(object, "Diameter", hole->diameter, hole->diameterTolerance);
    const g5r_SpecObject* profileAxis =
        g5r_feat_first_link(g5r_feat_first_link(object, "Profile"), "AbsoluteAxis");
    if (profileAxis != nullptr)
        g5r_feature_read_databloc_range(profileAxis, hole->direction->origin,
                                        hole->direction->direction);
    const g5r_SpecObject* limit = g5r_feat_first_link(object, "StartLimit");
    g5r_feature_read_limit(limit, *hole->startLimit);
    double limitType = 0;
    std::int32_t bottom = 0;
    // Of the limit's "Type" only the fact that it reads matters; the number is not used. The
    // bottom type needs both attributes, and the angle is read only when the converted type is 1.
    if (g5r_feat_param(limit, "Type", limitType) &&
        g5r_feat_first_int(object, "BottomType", bottom)) {
        hole->bottomType = Kit_feat_hole::BottomTypeFrom(bottom);
        if (hole->bottomType == 1)
            g5r_feat_param_tolerated(limit, "BottomAngle", hole->bottomAngle,
                                     hole->bottomAngleTolerance);
    }
    // Kept outside the block above, so the length is read even when no bottom type was found.
    g5r_feat_param_tolerated(limit, "Length", hole->length, hole->lengthTolerance);
    if (const g5r_SpecObject* direction = g5r_feat_first_link(object, "Direction")) {
        // The flag lives in the thread record but is written for every hole, threaded or not.
        hole->thread->noDirection = 0;
        g5r_feat_collect(direction->geometryId, *hole->directionElements,
                         g5r_feat_value_count(object, "Direction"));
    } else {
        hole->thread->noDirection = 1;
    }
    return 1;
}

int g5r_feat_read_hole_type(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_hole* hole = feature.DataAs<Kit_feat_hole>();
    if (hole == nullptr) return 0;
    // -1 stands for no mode, so a missing or non-integer "Mode" cannot pass for mode 0 in the
    // countersink test below.
    std::int32_t mode = -1;
    if (const g5r_SpecObject* type = g5r_feat_first_link(object, "TypeObject")) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(type, "Mode"), 0);
        if (value != nullptr && value->kind == g5r_kValueInteger) mode = value->integer;
        g5r_feat_param_tolerated(type, "Angle", hole->counterAngle, hole->counterAngleTolerance);
        g5r_feat_param_tolerated(type, "Depth", hole->counterDepth, hole->counterDepthTolerance);
        g5r_feat_param_tolerated(type, "Diameter", hole->counterDiameter,
                                 hole->counterDiameterTolerance);
    }
    std::int32_t holeType = 0;
    // By now the counter angle, depth and diameter may already be stored; a 0 here skips the hole
    // type, the position and the anchor.
    if (!g5r_feat_first_int(object, "Type", holeType)) return 0;
    // A type outside 0 to 4 leaves holeType alone and computes nothing, yet the anchor is still
    // read.
    if (holeType >= 0 && holeType <= 4) {
        hole->holeType = holeType;
        // Runs after the counter values were read and before the position is computed. With type 3
        // and mode 0 the diameter is computed; with type 3 and no mode the one read from
        // "Diameter" stays.
        if (holeType == 3 && mode == 0) hole->ComputeCountersinkDiameter();
        hole->ComputePosition();
    }
    std::int32_t anchor = 0;
    // Reduced to two choices: 0 stays 0 and any other number, such as 2, becomes 1. When the
    // attribute does not read, the field is left alone.
    if (g5r_feat_first_int(object, "AnchorType", anchor)) hole->anchorType = anchor == 0 ? 0 : 1;
    return 1;
}

int g5r_feat_read_hole_thread(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_hole* hole = feature.DataAs<Kit_feat_hole>();
    if (hole == nullptr || g5r_feat_find(object, "ThreadType") == nullptr) return 0;
    std::int32_t threaded = 0;
    // A value that does not read or is not 1 counts as no thread, which is a valid result; the
    // thread record is not touched.
    if (!g5r_feat_first_int(object, "ThreadType", threaded) || threaded != 1) {
        hole->threadType = 0;
        return 1;
    }
    hole->threadType = 1;
    Kit_feat_thread& thread = *hole->thread;
    ThreadValues(object, thread, "Pas", "ThreadDepth", "DiameterThread");
    SenseFlag(object, "SensThread", thread.reversedSense);
    if (g5r_feat_value_count(object, "StandardTable") > 0) {
        // For a hole, having a standard table is enough to clear custom, whatever ReadStandard
        // returns; the thread feature below asks for both.
        thread.custom = 0;
        ReadStandard(object, thread);
    }
    return 1;
}

int g5r_feat_read_thread(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_thread_feature* record = feature.DataAs<Kit_feat_thread_feature>();
    if (record == nullptr) return 0;
    if (const g5r_SpecObject* support = g5r_feat_first_link(object, "FaceSupport"))
        g5r_feat_collect(support->geometryId, *record->supportFaces,
                         g5r_feat_value_count(object, "FaceSupport"));
    if (const g5r_SpecObject* limit = g5r_feat_first_link(object, "FaceLimit"))
        g5r_feat_collect(limit->geometryId, *record->limitFaces,
                         g5r_feat_value_count(object, "FaceLimit"));
    Kit_feat_thread& thread = *record->thread;
    ThreadValues(object, thread, "Pitch", "Depth", "Diameter");
    g5r_feat_param_tolerated(object, "SupportDiameter", record->supportDiameter,
                             record->supportDiameterTolerance);
    g5r_feat_param_tolerated(object, "SupportDepth", record->supportDepth,
                             record->supportDepthTolerance);
    SenseFlag(object, "SensThread", thread.reversedSense);
    // SenseFlag writes only when the attribute reads, so the local starts with the current flag
    // and a missing "DirectionThread" puts the same value back.
    std::uint8_t direction = static_cast<std::uint8_t>(record->directionFlag);
    SenseFlag(object, "DirectionThread", direction);
    record->directionFlag = direction;
    // ReadStandard is called only when there is a table; without a table or a readable description
    // the thread counts as custom.
    const bool standard =
        g5r_feat_value_count(object, "StandardTable") > 0 && ReadStandard(object, thread);
    thread.custom = standard ? 0 : 1;
    return 1;
}

namespace {

// 1 sets 1, 0 or a missing value sets 0, anything else leaves the field.
void BinaryChoice(const g5r_SpecObject* object, const char* name, std::int32_t& field)
{
    std::int32_t value = 0;
    if (!g5r_feat_first_int(object, name, value)) value = 0;
    if (value == 0 || value == 1) field = value;
}

}  // namespace

int g5r_feat_read_chamfer(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_chamfer* chamfer = feature.DataAs<Kit_feat_chamfer>();
    if (chamfer == nullptr) return 0;
    const g5r_SpecAttribute* ribbons = g5r_feat_find(object, "RibbonList");
    // The loop below dereferences ribbons, so it relies on this test to turn away a feature
    // without a first ribbon.
    if (g5r_spec_attribute_get_entry(ribbons, 0) == nullptr) return 0;
    const g5r_SpecObject* first = g5r_feat_linked(g5r_spec_attribute_get_entry(ribbons, 0));
    // These dimensions and the two choices hold for the whole chamfer; later ribbons are not asked
    // for their own.
    g5r_feat_param(first, "Angle", chamfer->angle);
    g5r_feat_param(first, "Length1", chamfer->firstLength);
    g5r_feat_param(first, "Length2", chamfer->secondLength);
    BinaryChoice(first, "Propagation", chamfer->propagation);
    BinaryChoice(first, "Mode", chamfer->mode);
    chamfer->ribbons.clear();
    // Each value adds an entry, even one that links nothing, so the ribbons keep the order and
    // count of the attribute.
    for (const g5r_SpecValue& value : ribbons->values) {
        auto ribbon = std::make_unique<Kit_feat_ribbon_list>();
        if (const g5r_SpecObject* linked = g5r_feat_linked(&value)) {
            // Unlike in the fillet readers, a missing "ObjectList" does not end the reading; the
            // ribbon just keeps the lists read so far.
            g5r_feature_read_element_list(linked, "ObjectList", ribbon->lists);
            std::int32_t reference = 0;
            g5r_feat_first_int(linked, "ReferenceFace", reference);
            ribbon->further = reference;
        }
        chamfer->ribbons.push_back(std::move(ribbon));
    }
    return 1;
}
