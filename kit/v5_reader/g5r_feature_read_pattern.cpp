/*
 * Fills the records of rectangular, circular and user patterns and of mirrors from a spec object's
 * attributes. Generating features go through the feature builder, patterned elements become result
 * lists collected by geometry id, and a geometryId of -1 means that an object has no geometry. The
 * kind already set in the pattern record picks the direction reader, and both direction readers
 * finish with the kept-instance grid that "Site" links. A user pattern takes its positions from a
 * sketch instead, whose axis system has to be read before its points can be placed.
 */
#include "kit/v5_reader/g5r_feature_read_pattern.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_status.h"
#include "kit/features/g5r_feature_kind.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_numerical.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// Absolute tolerance per component: (5e-9, 0, 0) counts as a zero vector, (2e-8, 0, 0) does not.
constexpr double kZero = 1e-8;

bool IsZero(const double v[3])
{
    return std::fabs(v[0]) < kZero && std::fabs(v[1]) < kZero && std::fabs(v[2]) < kZero;
}

// A new list holding the results of the geometry of key.
std::unique_ptr<Kit_feat_list> ResultList(std::int32_t key)
{
    auto list = std::make_unique<Kit_feat_list>();
    // The outcome of the collection is not checked, so the caller gets a list, possibly an empty
    // one, for each key it passes.
    g5r_feat_collect(key, *list, 1);
    return list;
}

// "GenerTool": the features of the generating object; true when followed.
bool GeneratingFeatures(const g5r_SpecObject* object, Kit_feat_ptrs& features)
{
    const g5r_SpecObject* tool = g5r_feat_first_link(object, "GenerTool");
    // The return value tells that the link exists, not that features came out of it: a tool
    // without "_FtrList" still gives true, and the callers then set featuresGiven to 1 with
    // nothing added.
    if (tool == nullptr) return false;
    g5r_feat_build_pattern_features(tool, features);
    return true;
}

// The pattern's own result when it names no element: its geometry, else
// that of "ResultIN", else of the "ResultOUT" of that. A pattern that has
// none keeps "no elements" (3).
void OwnResult(const g5r_SpecObject* object, Kit_feat_pattern& pattern)
{
    // With the object at -1, its "ResultIN" at -1 and the "ResultOUT" of that at 57, the key
    // becomes 57. When "ResultIN" itself has geometry 41, that is the key and "ResultOUT" is not
    // looked at.
    std::int32_t key = object->geometryId;
    if (key == -1) {
        const g5r_SpecObject* in = g5r_feat_first_link(object, "ResultIN");
        if (in != nullptr && in->geometryId == -1) in = g5r_feat_first_link(in, "ResultOUT");
        if (in != nullptr) key = in->geometryId;
    }
    if (key == -1) return;
    // Mode and result change together: returning above leaves both the mode 3 set by the caller
    // and the result list as they were.
    pattern.itemsMode = 1;
    pattern.itemResults.push_back(ResultList(key));
}

std::string Suffixed(const char* name, const char* suffix) { return std::string(name) + suffix; }

// A plane as a grid's second direction: its rows run across the plane's first
// axis, along |first axis x normal| with the sense, whichever way the plane's
// frame turns. Any other element keeps the direction it gave.
void AcrossPlane(const g5r_SpecObject* element, Kit_feat_axis& axis, double sign)
{
    std::int32_t recordKind = 0;
    void* record = g5r_translate_entity_again(element->geometryId, recordKind);
    if (record == nullptr) return;
    // The geometry has to be taken out of the record before it is freed, and the free comes before
    // the test for a plane so that other elements release their record too.
    const g5r_ElementGeometry plane = recordKind == g5r_kRecordPlane
                                          ? g5r_feature_geometry_of_record(recordKind, record)
                                          : g5r_ElementGeometry{};
    st_free_entity(recordKind, record);
    if (plane.kind != g5r_ElementGeometry::kPlane) return;
    double across[3];
    st_cross_xyz(plane.firstAxis, plane.direction, across);
    // First axis (1, 0, 0) and normal (0, 0, 1) cross to (0, -1, 0), which becomes (0, 1, 0), or
    // (0, -1, 0) for a sign of -1. The opposite normal ends at the same result.
    for (int i = 0; i < 3; ++i) axis.direction[i] = sign * std::fabs(across[i]);
}

}  // namespace

int g5r_feat_build_pattern_features(const g5r_SpecObject* object,
                                    Kit_tab<Kit_SmartPtr<Kit_feat>>& features)
{
    const g5r_SpecAttribute* members = g5r_feat_find(object, "_FtrList");
    if (members == nullptr) return 1;
    for (const g5r_SpecValue& value : members->values) {
        g5r_SpecObject* member = value.kind == g5r_kValueObjectLink ? value.object : nullptr;
        int kind = 0;
        // Values that are no object link and members without a kind or of kind 0 are passed over,
        // so positions in features need not match positions in "_FtrList".
        if (member == nullptr || g5r_spec_object_feature_kind(member, &kind) == 0 || kind == 0)
            continue;
        Kit_SmartPtr<Kit_feat> feature;
        int counter = 0;
        // A build that reports 1 but leaves the pointer empty is dropped as well, so no null
        // feature is added here.
        if (g5r_feat_build_kit_feature(member, feature, counter, 0, -1, 0) == 1 && feature)
            features.push_back(feature);
    }
    return 1;
}

int g5r_feat_read_rect_circ_pattern(const g5r_SpecObject* object, Kit_feat_pattern& pattern)
{
    pattern.featuresGiven = GeneratingFeatures(object, pattern.features) ? 1 : 0;
    // Assigned only when the attribute exists, so that a pattern without it keeps the record's
    // value; "DesignIntent" below is assigned in either case.
    if (g5r_feat_find(object, "SimpleGeom") != nullptr)
        pattern.simpleGeometry = g5r_feat_first_byte(object, "SimpleGeom");
    const g5r_SpecAttribute* elements = g5r_feat_find(object, "ListSpec");
    int count = elements != nullptr ? elements->ValueCount() : 0;
    // "ListSpec" wins when it has values. Otherwise one pass is made over "Item" even if that is
    // missing, because a pass in mode 3 is what calls OwnResult: with neither attribute the loop
    // runs once and may end in mode 1.
    if (count > 0) {
        pattern.itemsMode = 0;
    } else {
        elements = g5r_feat_find(object, "Item");
        count = 1;
        pattern.itemsMode = elements != nullptr && elements->ValueCount() > 0 ? 0 : 3;
    }
    for (int i = 0; i < count; ++i) {
        const g5r_SpecObject* element = g5r_feat_linked(g5r_spec_attribute_get_entry(elements, i));
        if (element != nullptr) {
            // The id is recorded even for an element without geometry, so featureIds can be longer
            // than itemResults and the two cannot be matched by index.
            pattern.featureIds.push_back(element->objectId);
            if (element->geometryId != -1)
                pattern.itemResults.push_back(ResultList(element->geometryId));
        } else if (pattern.itemsMode == 3) {
            OwnResult(object, pattern);
        }
    }
    pattern.designIntent = g5r_feat_first_byte(object, "DesignIntent");
    g5r_feat_param(object, "AngleXY", pattern.angle);
    // A kind other than 0 and 1 gets no positions, directions or kept instances.
    if (pattern.kind == 0) g5r_feat_read_rect_pattern_directions(object, pattern);
    if (pattern.kind == 1) g5r_feat_read_circ_pattern_directions(object, pattern);
    return 1;
}

namespace {

std::int32_t IntParam(const g5r_SpecObject* object, const char* name)
{
    double value = 0;
    // Written as a negated comparison so that NaN is rejected too: casting a value the integer
    // cannot hold is undefined. A missing or too large parameter gives 0, and the cast cuts the
    // fraction, so 3.7 gives 3.
    if (!g5r_feat_param(object, name, value) || !(std::fabs(value) < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(value);
}

void Site(const g5r_SpecObject* object, Kit_feat_pattern& pattern)
{
    if (const g5r_SpecObject* site = g5r_feat_first_link(object, "Site"))
        g5r_feat_read_pattern_instances(site, pattern);
}

}  // namespace

int g5r_feat_read_rect_pattern_directions(const g5r_SpecObject* object, Kit_feat_pattern& pattern)
{
    pattern.firstPosition = IntParam(object, "Nu");
    pattern.secondPosition = IntParam(object, "Nv");
    Kit_feat_pattern_direction* first = pattern.GetFirstDirection();
    Kit_feat_pattern_direction* second = pattern.GetSecondDirection();
    // The suffix picks the attributes: the first direction reads "Step1", "Nb1", "Sens1" and
    // "Line1", the second the same names ending in 2. A missing direction record is skipped
    // without affecting the other.
    for (auto [direction, suffix] : {std::pair{first, "1"}, std::pair{second, "2"}}) {
        if (direction == nullptr) continue;
        g5r_feat_read_pattern_direction(object, *direction, "Step", "Nb", "Sens", "Line", suffix,
                                        21);
        // Has to follow the read, which sets both vector and count. A step along a zero vector
        // moves nothing, so an "Nb1" of 5 without a direction ends as one instance.
        if (IsZero(direction->direction->direction)) direction->instanceCount = 1;
    }
    Site(object, pattern);
    return 1;
}

int g5r_feat_read_circ_pattern_directions(const g5r_SpecObject* object, Kit_feat_pattern& pattern)
{
    pattern.firstPosition = IntParam(object, "AngularPosition");
    pattern.secondPosition = IntParam(object, "RadialPosition");
    // Null when the pattern data is absent or of another type; the two positions and the kept
    // instances are read all the same.
    auto* circular = dynamic_cast<Kit_feat_pattern_circ*>(pattern.GetPatternData());
    if (circular != nullptr) {
        g5r_feat_read_pattern_direction(object, *circular->angular, "AngularStep", "AngularNumber",
                                        "AxialSens", "Direction", "", 22);
        circular->radialCount = IntParam(object, "RadialNumber");
        g5r_feat_param(object, "RadialStep", circular->radialStep);
    }
    Site(object, pattern);
    return 1;
}

int g5r_feat_read_pattern_direction(const g5r_SpecObject* object,
                                    Kit_feat_pattern_direction& direction, const char* step,
                                    const char* count, const char* sense, const char* element,
                                    const char* suffix, int kind)
{
    // The result starts as "the spacing was read", becomes 1 once the element gives a direction,
    // and is replaced by the presence of "Dir" when that fallback runs.
    int result = g5r_feat_param(object, Suffixed(step, suffix).c_str(), direction.spacing) ? 1 : 0;
    direction.instanceCount = IntParam(object, Suffixed(count, suffix).c_str());
    std::int32_t senseValue = 0;
    // A missing sense attribute and a value of 0 both give -1; a non-zero value is needed for 1.
    const double sign =
        g5r_feat_first_int(object, Suffixed(sense, suffix).c_str(), senseValue) && senseValue != 0
            ? 1.0
            : -1.0;
    const g5r_SpecAttribute* elementAttribute =
        g5r_feat_find(object, Suffixed(element, suffix).c_str());
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(elementAttribute, 0);
    if (value != nullptr) {
        const g5r_SpecObject* linked = g5r_feat_linked(value);
        // An element without geometry gives no direction at all.
        if (linked == nullptr || linked->geometryId == -1) return result;
        Kit_feat_axis& axis = *direction.direction;
        if (g5r_feature_pattern_direction_from_element(linked, axis, sign, kind) == 1) {
            // Comes after the general reading because AcrossPlane overwrites the direction for a
            // plane and otherwise relies on the one already in axis.
            if (kind == 21 && std::strcmp(suffix, "2") == 0) AcrossPlane(linked, axis, sign);
            return 1;
        }
    }
    double* d = direction.direction->direction;
    // "Dir" serves a vector that is still zero, after a missing element or one that gave no
    // direction; a vector the record already holds is kept. Components that are missing or not
    // real stay as they were.
    if (IsZero(d)) {
        const g5r_SpecAttribute* dir = g5r_feat_find(object, "Dir");
        for (int i = 0; i < 3; ++i) {
            const g5r_SpecValue* component = g5r_spec_attribute_get_entry(dir, i);
            if (component != nullptr && component->kind == g5r_kValueReal) d[i] = component->real;
        }
        result = dir != nullptr ? 1 : 0;
    }
    return result;
}

int g5r_feat_read_pattern_instances(const g5r_SpecObject* site, Kit_feat_pattern& pattern)
{
    const g5r_SpecAttribute* posj = g5r_feat_find(site, "Posj");
    if (posj == nullptr || posj->ValueCount() < 2) return 1;
    double rows = 0;
    double columns = 0;
    if (!g5r_feat_number(&posj->values[0], rows) || !g5r_feat_number(&posj->values[1], columns))
        return 1;
    // Multiplied as doubles, so large sizes cannot overflow an integer, and tested before the
    // cast. The negated range below turns NaN away as well.
    const double product = rows * columns;
    // A grid of no instance, or one too large to hold flags for, keeps none.
    if (!(product >= 1 && product <= static_cast<double>(g5r_kPatternMaxInstances))) return 1;
    const auto count = static_cast<std::int32_t>(product);
    pattern.instanceCount = count;
    pattern.keptInstances.assign(static_cast<std::size_t>(count), 0);
    // Values 0 and 1 are the grid size, so the flags start at value 2, which belongs to instance
    // 2; instance 1 has no value of its own. A "Posj" of 2, 3, 1, 0, 1, 1, 0 gives six instances
    // with the flags 1, 1, 0, 1, 1, 0.
    pattern.keptInstances[0] = 1;
    // Instance i (from 1) is kept when value i is not 0; values the
    // attribute lacks keep theirs.
    for (std::int32_t i = 2; i <= count; ++i) {
        double flag = 1;
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(posj, i);
        if (value != nullptr) g5r_feat_number(value, flag);
        pattern.keptInstances[static_cast<std::size_t>(i - 1)] = flag != 0 ? 1 : 0;
    }
    return 1;
}

int g5r_feat_read_sketch_point_coords(const g5r_SpecObject* object, double out[3])
{
    const g5r_SpecAttribute* block = g5r_feat_find(object, "DataBloc");
    // On a return of 0 nothing has been written to out, so the caller must test the result before
    // using the coordinates.
    if (block == nullptr || block->ValueCount() < 2 || block->values[0].kind != g5r_kValueReal ||
        block->values[1].kind != g5r_kValueReal)
        return 0;
    out[0] = block->values[0].real;
    out[1] = block->values[1].real;
    out[2] = 0;
    return 1;
}

namespace {

// The sketch's plane: origin, unit x along the first axis, unit z along
// first x second, y = z x x.
struct SketchFrame {
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};

    // The frame comes out orthonormal even for axes that are not perpendicular: (2, 0, 0) and (1,
    // 1, 0) cross to (0, 0, 2), which gives x (1, 0, 0) and y (0, 1, 0).
    explicit SketchFrame(const Kit_feat_axis_system& axis)
    {
        double z[3];
        st_cross_xyz(axis.firstAxis, axis.secondAxis, z);
        const Kit_pnt ux = Kit_pnt(axis.firstAxis[0], axis.firstAxis[1], axis.firstAxis[2]);
        const Kit_pnt uz = Kit_pnt(z[0], z[1], z[2]);
        const double nx = ux.Norm();
        const double nz = uz.Norm();
        for (int i = 0; i < 3; ++i) origin[i] = axis.origin[i];
        // Parallel or zero axes define no plane. The default x and y then stay, together with the
        // origin already copied, and the divisions below are not reached with a zero length.
        if (!(nx > 1e-12) || !(nz > 1e-12)) return;
        for (int i = 0; i < 3; ++i) {
            x[i] = axis.firstAxis[i] / nx;
            z[i] /= nz;
        }
        st_cross_xyz(z, x, y);
    }

    Kit_pnt Place(const double p[3]) const
    {
        // The third coordinate of p is ignored. With origin (10, 0, 0) and the default axes, (3,
        // 4) lands at (13, 4, 0).
        return Kit_pnt(origin[0] + p[0] * x[0] + p[1] * y[0], origin[1] + p[0] * x[1] + p[1] * y[1],
                       origin[2] + p[0] * x[2] + p[1] * y[2]);
    }
};

bool ManagementFlags(const g5r_SpecObject* object, std::int32_t wanted)
{
    std::int32_t flags = 0;
    // An object without "MngFlgs" fails even for a wanted value of 0: missing flags are not the
    // same as flags 0.
    return g5r_feat_first_int(object, "MngFlgs", flags) && flags == wanted;
}

void AppendVertexPoints(const g5r_SpecObject* object, Kit_tab<Kit_pnt>& positions)
{
    if (object->geometryId != -1) g5r_feature_collect_vertex_points(object, positions);
}

void SketchPositions(const g5r_SpecObject* sketch, Kit_feat_user_pattern& pattern)
{
    const g5r_SpecAttribute* members = g5r_feat_find(sketch, "_FtrList");
    if (members == nullptr) members = g5r_feat_find(sketch, "bloc_children");
    // Made before the member list is tested, so a sketch without members still leaves the pattern
    // an axis system.
    pattern.axisSystem = std::make_unique<Kit_feat_axis_system>();
    g5r_feature_read_axis_system(sketch, pattern.axisSystem.get());
    if (members == nullptr) return;
    for (const g5r_SpecValue& value : members->values) {
        const g5r_SpecObject* member = g5r_feat_linked(&value);
        const char* type = nullptr;
        if (member == nullptr || g5r_spec_object_get_late_type_name(member, type) == 0 ||
            type == nullptr)
            continue;
        int status = kitNoError;
        // Sketch points hold plane coordinates and need the axis system; the other two types add
        // points of their geometry without it. Members of another type add nothing.
        if (std::strcmp(type, "Point") == 0) {
            g5r_feat_user_pattern_sketch_point(status, member, pattern.positions,
                                               *pattern.axisSystem);
        } else if (std::strcmp(type, "ProjectedGeomSet") == 0) {
            g5r_feat_user_pattern_projected_points(status, member, pattern.positions);
        } else if (std::strcmp(type, "Datum") == 0) {
            g5r_feat_user_pattern_datum_points(status, member, pattern.positions);
        }
    }
}

}  // namespace

void g5r_feat_user_pattern_sketch_point(int& status, const g5r_SpecObject* point,
                                        Kit_tab<Kit_pnt>& positions,
                                        const Kit_feat_axis_system& plane)
{
    // The status speaks of the pointer alone: a point skipped for its flags or its "DataBloc"
    // still reports kitNoError.
    status = point != nullptr ? kitNoError : kitErrorNullPointer;
    if (point == nullptr) return;
    double p[3];
    if (ManagementFlags(point, 0) && g5r_feat_read_sketch_point_coords(point, p) == 1)
        positions.push_back(SketchFrame(plane).Place(p));
}

void g5r_feat_user_pattern_projected_points(int& status, const g5r_SpecObject* object,
                                            Kit_tab<Kit_pnt>& positions)
{
    status = object != nullptr ? kitNoError : kitErrorNullPointer;
    if (object != nullptr && ManagementFlags(object, 72)) AppendVertexPoints(object, positions);
}

void g5r_feat_user_pattern_datum_points(int& status, const g5r_SpecObject* object,
                                        Kit_tab<Kit_pnt>& positions)
{
    status = object != nullptr ? kitNoError : kitErrorNullPointer;
    if (object != nullptr) AppendVertexPoints(object, positions);
}

int g5r_feat_read_user_pattern(const g5r_SpecObject* object, Kit_feat_user_pattern& pattern)
{
    // The patterned objects are in "ListSpecItem" here, while "ListSpec" below is the positioning
    // sketch; in the rectangular and circular reader "ListSpec" holds the elements. Objects
    // without geometry leave no id here, unlike there.
    const g5r_SpecAttribute* elements = g5r_feat_find(object, "ListSpecItem");
    int count = elements != nullptr ? elements->ValueCount() : 0;
    if (count == 0) {
        elements = g5r_feat_find(object, "Item");
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        const g5r_SpecObject* element = g5r_feat_linked(g5r_spec_attribute_get_entry(elements, i));
        if (element != nullptr && element->geometryId != -1)
            pattern.featureIds.push_back(element->objectId);
    }
    const g5r_SpecObject* anchor = g5r_feat_first_link(object, "AnchorPoint");
    if (anchor != nullptr && anchor->geometryId != -1)
        pattern.anchorResults = ResultList(anchor->geometryId);
    pattern.featuresGiven = GeneratingFeatures(object, pattern.features) ? 1 : 0;
    if (const g5r_SpecObject* sketch = g5r_feat_first_link(object, "ListSpec"))
        SketchPositions(sketch, pattern);
    pattern.designIntent = g5r_feat_first_byte(object, "DesignIntent");
    return 1;
}

int g5r_feat_read_mirror(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_mirror* mirror = feature.DataAs<Kit_feat_mirror>();
    if (mirror == nullptr) return 0;
    mirror->featuresGiven = GeneratingFeatures(object, mirror->features) ? 1 : 0;
    const g5r_SpecAttribute* elements = g5r_feat_find(object, "ListSpec");
    // A "ListSpec" with values rules out the mirror's own geometry, even when none of the linked
    // elements has geometry.
    if (elements != nullptr && elements->ValueCount() > 0) {
        mirror->itemsMode = 0;
        for (const g5r_SpecValue& value : elements->values) {
            const g5r_SpecObject* element = g5r_feat_linked(&value);
            if (element == nullptr || element->geometryId == -1) continue;
            // Result and id are pushed together after the geometry test, so index i means the same
            // element in both lists.
            mirror->elementResults.push_back(ResultList(element->geometryId));
            mirror->elementIds.push_back(element->objectId);
        }
    } else if (object->geometryId != -1) {
        mirror->itemsMode = 1;
        mirror->elementResults.push_back(ResultList(object->geometryId));
        mirror->elementIds.push_back(object->objectId);
    }
    const g5r_SpecObject* plane = g5r_feat_first_link(object, "SymPlane");
    if (plane != nullptr && plane->geometryId != -1)
        g5r_feat_collect(plane->geometryId, *mirror->symmetryPlane, 1);
    return 1;
}
