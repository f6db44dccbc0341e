/*
 * Fills the records of symmetries, scalings, translations and rotations from a feature's named
 * attributes. Translation and rotation work in the same order: the transformed element and mode
 * number are read first, then the mode decides which kind record is made and which of its axis,
 * value, points or elements are filled. Results do not report missing data: each reader gives 1
 * even when the feature holds another record, so callers have to look at the record itself.
 */
#include "kit/v5_reader/g5r_feature_read_transform.h"

#include <memory>

#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// Without an element under this name the axis is left untouched, so the caller's freshly made axis
// keeps its initial state.
void Axis(const g5r_SpecObject* object, const char* name, Kit_feat_axis& axis)
{
    if (const g5r_SpecObject* element = g5r_feat_first_element(object, name))
        g5r_feature_read_direction_geometry(element, axis, 1);
}

// The first point of the element's geometry; an element giving none leaves
// the point as it is.
void Point(const g5r_SpecObject* object, const char* name, Kit_pnt& point)
{
    const g5r_SpecObject* element = g5r_feat_first_element(object, name);
    if (element == nullptr) return;
    Kit_tab<Kit_pnt> points;
    g5r_feature_collect_vertex_points(element, points);
    if (points.size() > 0) point = points[0];
}

// The mode number and the transformed element, shared by translations and
// rotations.
std::int32_t TransformedElement(const g5r_SpecObject* object, const char* modeName,
                                               Kit_feat_transformation& record)
{
    std::int32_t mode = 0;
    // A mode that cannot be read counts as 0, which sends a translation to direction and distance
    // and a rotation to axis and angle.
    if (!g5r_feat_first_int(object, modeName, mode)) mode = 0;
    const g5r_SpecAttribute* type = g5r_feat_find(object, "FeatureType");
    if (type != nullptr && !type->values.empty() && type->values[0].kind == g5r_kValueInteger) {
        // Starts at -1 so that a failed read is not taken for type 0, the only value that brings
        // in a transformed element.
        std::int32_t value = -1;
        g5r_feat_first_int(object, "FeatureType", value);
        if (value == 0) {
            record.elementsFlag = 1;
            // The flag and the list are set before "ToTransfor" is followed. Without a link the
            // list stays empty and elementObjectId keeps its value.
            record.elements = std::make_unique<Kit_feat_list>();
            if (const g5r_SpecObject* linked = g5r_feat_first_link(object, "ToTransfor")) {
                record.elementObjectId = linked->objectId;
                g5r_feat_collect(linked->geometryId, *record.elements, 1);
            }
        }
    }
    return mode;
}

// Sets the mode and its record together, so that a reader which calls this never leaves one
// without the other. The reference points into the record's own pointer and holds only until
// kindRecord is replaced.
Kit_feat_transformation_kind& NewKind(Kit_feat_transformation& record, std::int32_t mode)
{
    record.kind = mode;
    record.kindRecord = std::make_unique<Kit_feat_transformation_kind>();
    return *record.kindRecord;
}

}  // namespace

int g5r_feat_read_symmetry(const g5r_SpecObject* object, Kit_feat& feature)
{
    if (auto* symmetry = feature.DataAs<Kit_feat_symmetry>())
        g5r_feat_collect_first(object, "Reference", *symmetry->reference);
    return 1;
}

int g5r_feat_read_scaling(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* scaling = feature.DataAs<Kit_feat_element>();
    // Another record is left untouched and still counts as read.
    if (scaling == nullptr) return 1;
    g5r_feat_param(object, "Ratio", scaling->value);
    g5r_feat_collect_first(object, "Reference", *scaling->element);
    return 1;
}

int g5r_feat_read_translate(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* record = feature.DataAs<Kit_feat_transformation>();
    if (record == nullptr) return 1;
    // This must come before the branches, as they depend on the mode. It also fills the element
    // part of the record, which is therefore kept even for a mode that none of the branches
    // handles.
    const std::int32_t mode = TransformedElement(object, "Type", *record);
    if (mode == 0) {
        Kit_feat_transformation_kind& kind = NewKind(*record, mode);
        kind.axis = std::make_unique<Kit_feat_axis>();
        g5r_feat_param(object, "Distance", kind.value);
        Axis(object, "Direction", *kind.axis);
    } else if (mode == 1) {
        Kit_feat_transformation_kind& kind = NewKind(*record, mode);
        Point(object, "FirstPoint", kind.points[0]);
        Point(object, "SecondPoint", kind.points[1]);
    } else if (mode == 2) {
        Kit_feat_transformation_kind& kind = NewKind(*record, mode);
        // Coordinates start at 0, so a missing one counts as 0: with only "CoordX" at 5 the point
        // is (5, 0, 0).
        double xyz[3] = {0, 0, 0};
        g5r_feat_param(object, "CoordX", xyz[0]);
        g5r_feat_param(object, "CoordY", xyz[1]);
        g5r_feat_param(object, "CoordZ", xyz[2]);
        kind.points[0] = Kit_pnt(xyz[0], xyz[1], xyz[2]);
        if (g5r_feat_find(object, "RefAxis") != nullptr) {
            Kit_SmartPtr<Kit_transfo> axis = Kit_transfo::create();
            // Starts at -1 so that only a status set to 0 by the call hands the axis over. On
            // failure the filled transform is dropped and the point stands without a reference
            // axis.
            int status = -1;
            g5r_wire_read_coords(status, g5r_feat_first_link(object, "RefAxis"), *axis);
            if (status == 0) kind.referenceAxis = axis;
        }
    }
    return 1;
}

int g5r_feat_read_rotate(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* record = feature.DataAs<Kit_feat_transformation>();
    if (record == nullptr) return 1;
    const std::int32_t mode = TransformedElement(object, "RotationType", *record);
    // Modes 0 and 1 share the rotation axis and differ in how the angle is given: as a number, or
    // by two elements whose entities are collected into separate lists. No angle is computed from
    // them here.
    if (mode == 0 || mode == 1) {
        Kit_feat_transformation_kind& kind = NewKind(*record, mode);
        kind.axis = std::make_unique<Kit_feat_axis>();
        Axis(object, "Axis", *kind.axis);
        if (mode == 0) {
            g5r_feat_param(object, "Angle", kind.value);
        } else {
            kind.firstElement = std::make_unique<Kit_feat_list>();
            kind.secondElement = std::make_unique<Kit_feat_list>();
            g5r_feat_collect_first(object, "Element1", *kind.firstElement);
            g5r_feat_collect_first(object, "Element2", *kind.secondElement);
        }
    } else if (mode == 2) {
        // Each point is read on its own, so one that gives no geometry keeps its initial value
        // without moving the others to another index.
        Kit_feat_transformation_kind& kind = NewKind(*record, mode);
        Point(object, "Point1", kind.points[0]);
        Point(object, "Point2", kind.points[1]);
        Point(object, "Point3", kind.points[2]);
    }
    return 1;
}
