/*
 * Reduces the geometry of a spec object to plain numbers that feature readers copy into axis
 * records. The object's geometry id is translated into a temporary record, the record is boiled
 * down to a line, plane or point value, and the record is then freed with nothing kept pointing
 * into it. The direction readers share this path and differ in which vector of a plane they take
 * and whether the sign applies to it. Placements take another route, through linked "_Coord"
 * parameters. Readers check before they write, so a result of 0 leaves the caller's output as it
 * was.
 */
#include "kit/v5_reader/g5r_feature_geometry.h"

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/model/kit_feat_records.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// Divides the vector by its length, so (3, 0, 4) with length 5 becomes (0.6, 0, 0.8). On false,
// out has not been written, and callers treat a null or near-zero vector as missing geometry.
bool Unit(const St_cartesian_point* p, double out[3])
{
    if (p == nullptr) return false;
    const double n = std::sqrt(p->x * p->x + p->y * p->y + p->z * p->z);
    // Written as a negated comparison so that a NaN length fails too; the second test stops
    // infinite lengths, which would otherwise divide down to zeros or NaN.
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    out[0] = p->x / n;
    out[1] = p->y / n;
    out[2] = p->z / n;
    return true;
}

void Copy(const St_coords* c, double out[3])
{
    out[0] = c->x;
    out[1] = c->y;
    out[2] = c->z;
}

void Write(double out[3], const double in[3], double scale)
{
    for (int i = 0; i < 3; ++i) out[i] = scale * in[i];
}

g5r_ElementGeometry Line(const St_curve_entity& curve)
{
    g5r_ElementGeometry g;
    const auto* line = static_cast<const St_line*>(curve.item);
    if (curve.kind != 100 || line == nullptr || line->start == nullptr ||
        line->direction == nullptr || !Unit(line->direction->orientation, g.direction))
        return {};
    Copy(line->start, g.origin);
    g.kind = g5r_ElementGeometry::kLine;
    return g;
}

g5r_ElementGeometry Plane(const St_plane* plane)
{
    g5r_ElementGeometry g;
    const St_axis2_placement_3d* place = plane != nullptr ? plane->position : nullptr;
    // ref_direction becomes the first axis and axis the normal; both must normalise. The failure
    // path returns a fresh value because firstAxis may already be filled when the normal fails.
    if (place == nullptr || place->location == nullptr ||
        !Unit(place->ref_direction, g.firstAxis) || !Unit(place->axis, g.direction))
        return {};
    Copy(place->location, g.origin);
    g.kind = g5r_ElementGeometry::kPlane;
    return g;
}

}  // namespace

g5r_ElementGeometry g5r_feature_geometry_of_record(std::int32_t recordKind, const void* record)
{
    if (record == nullptr) return {};
    switch (recordKind) {
        case g5r_kRecordCurveEntity:
            return Line(*static_cast<const St_curve_entity*>(record));
        case g5r_kRecordSurfaceEntity: {
            const auto* surface = static_cast<const St_surface_entity*>(record);
            if (surface->kind != g5r_kRecordPlane) return {};
            return Plane(static_cast<const St_plane*>(surface->item));
        }
        case g5r_kRecordPlane:
            // A reference plane's body translates into its plane alone.
            return Plane(static_cast<const St_plane*>(record));
        case g5r_kRecordCoords: {
            g5r_ElementGeometry g;
            Copy(static_cast<const St_coords*>(record), g.origin);
            g.kind = g5r_ElementGeometry::kPoint;
            return g;
        }
        case g5r_kRecordPoint: {
            const auto* point = static_cast<const St_direction*>(record);
            g5r_ElementGeometry g;
            g.origin[0] = point->x;
            g.origin[1] = point->y;
            g.origin[2] = point->z;
            g.kind = g5r_ElementGeometry::kPoint;
            return g;
        }
        case g5r_kRecordGeometricSet: {
            // A set stands for its first element.
            const auto* set = static_cast<const St_kind262*>(record);
            if (set->count < 1 || set->members == nullptr || set->members[0] == nullptr) return {};
            const St_kind_select* first = set->members[0];
            // Refusing a set inside a set keeps the recursion below to a single level.
            if (first->kind == g5r_kRecordGeometricSet) return {};
            return g5r_feature_geometry_of_record(first->kind, first->item);
        }
        default:
            return {};
    }
}

g5r_ElementGeometry g5r_feature_geometry_of_object(const g5r_SpecObject* object)
{
    if (object == nullptr || object->geometryId == -1) return {};
    std::int32_t recordKind = 0;
    void* record = g5r_translate_entity_again(object->geometryId, recordKind);
    if (record == nullptr) return {};
    // The result holds plain doubles copied out of the record, so it stays valid after the record
    // is freed on the next line.
    const g5r_ElementGeometry geometry = g5r_feature_geometry_of_record(recordKind, record);
    st_free_entity(recordKind, record);
    return geometry;
}

// For a plane with normal (0, 0, 1), first axis (1, 0, 0) and sign -1, kind 21 gives direction
// (-1, 0, 0) at the plane's location, while another kind gives (0, 0, 1) at the zero point. A
// point or empty geometry falls to the default branch before anything is written.
int g5r_feature_direction_from_geometry(const g5r_ElementGeometry& g, Kit_feat_axis& axis,
                                        double sign, int kind)
{
    const double zero[3] = {0, 0, 0};
    switch (g.kind) {
        case g5r_ElementGeometry::kLine:
            Write(axis.origin, g.origin, 1);
            Write(axis.direction, g.direction, sign);
            return 1;
        case g5r_ElementGeometry::kPlane:
            if (kind == 21) {
                Write(axis.origin, g.origin, 1);
                Write(axis.direction, g.firstAxis, sign);
            } else {
                Write(axis.origin, zero, 1);
                Write(axis.direction, g.direction, 1);
            }
            return 1;
        default:
            return 0;
    }
}

int g5r_feature_pattern_direction_from_element(const g5r_SpecObject* element, Kit_feat_axis& axis,
                                               double sign, int kind)
{
    return g5r_feature_direction_from_geometry(g5r_feature_geometry_of_object(element), axis, sign,
                                               kind);
}

int g5r_feature_read_direction_geometry(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                        double sign)
{
    const g5r_ElementGeometry g = g5r_feature_geometry_of_object(object);
    // Tested before the first write, so a point or missing geometry leaves axis alone. Unlike in
    // g5r_feature_direction_from_geometry, a plane here keeps its location and its normal takes
    // the sign.
    if (g.kind != g5r_ElementGeometry::kLine && g.kind != g5r_ElementGeometry::kPlane) return 0;
    Write(axis.origin, g.origin, 1);
    Write(axis.direction, g.direction, sign);
    return 1;
}

int g5r_feature_compute_thin_geometry(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                      double sign, int mode)
{
    const g5r_ElementGeometry g = g5r_feature_geometry_of_object(object);
    // A plane's normal is taken unsigned outside mode 21, as a pattern's
    // circular direction is.
    return g5r_feature_direction_from_geometry(g, axis, sign, mode == 21 ? 21 : 22);
}

int g5r_feature_read_to_project_point(const g5r_SpecObject* object, double out[3])
{
    // "ToProject" serves as a switch: its value is not read, and the point comes from the geometry
    // of the object itself.
    if (g5r_feat_find(object, "ToProject") == nullptr) return 0;
    const g5r_ElementGeometry g = g5r_feature_geometry_of_object(object);
    if (g.kind == g5r_ElementGeometry::kNone) return 0;
    Write(out, g.origin, 1);
    return 1;
}

int g5r_feature_collect_vertex_points(const g5r_SpecObject* object, Kit_tab<Kit_pnt>& points)
{
    if (object == nullptr || object->geometryId == -1) return 0;
    std::int32_t recordKind = 0;
    void* record = g5r_translate_entity_again(object->geometryId, recordKind);
    if (record == nullptr) return 0;
    int result = 0;
    const auto add = [&points](std::int32_t kind, const void* item) {
        const g5r_ElementGeometry g = g5r_feature_geometry_of_record(kind, item);
        if (g.kind == g5r_ElementGeometry::kPoint)
            points.push_back(Kit_pnt(g.origin[0], g.origin[1], g.origin[2]));
        return g.kind == g5r_ElementGeometry::kPoint;
    };
    if (recordKind == g5r_kRecordGeometricSet) {
        // Every point of the set, in order.
        const auto* set = static_cast<const St_kind262*>(record);
        for (std::int32_t i = 0; set->members != nullptr && i < set->count; ++i) {
            const St_kind_select* member = set->members[i];
            // Other member kinds are skipped. Without this filter a nested set would pass through
            // add as its own first element and could slip a point in.
            if (member != nullptr &&
                (member->kind == g5r_kRecordCoords || member->kind == g5r_kRecordPoint))
                add(member->kind, member->item);
        }
        // A set counts as handled even if none of its members gave a point, so a result of 1 does
        // not prove that points grew.
        result = 1;
    } else if (add(recordKind, record)) {
        result = 1;
    }
    st_free_entity(recordKind, record);
    return result;
}

// All twelve numbers are gathered in v before the placement is touched, so a missing or non-finite
// one leaves it whole and status at -1. Values past the twelfth are ignored.
void g5r_wire_read_coords(int& status, const g5r_SpecObject* object, Kit_transfo& placement)
{
    status = -1;
    const g5r_SpecAttribute* coords = g5r_feat_find(object, "_Coord");
    if (coords == nullptr || coords->ValueCount() < 12) return;
    double v[12];
    for (int i = 0; i < 12; ++i) {
        // Each value links to a parameter object, whose number is entry 0 of its last attribute.
        const g5r_SpecObject* parameter = g5r_feat_linked(&coords->values[i]);
        const g5r_SpecAttribute* last = parameter != nullptr && !parameter->attributes.empty()
                                            ? parameter->attributes.back().get()
                                            : nullptr;
        if (!g5r_feat_number(g5r_spec_attribute_get_entry(last, 0), v[i]) || !std::isfinite(v[i]))
            return;
    }
    placement.SetOrigin(v[0], v[1], v[2]);
    placement.SetX(v[3], v[4], v[5]);
    placement.SetY(v[6], v[7], v[8]);
    placement.SetZ(v[9], v[10], v[11]);
    status = 0;
}

// Reads into a local placement and fills axis after status 0. The sign turns the Z axis and leaves
// the origin as it is.
int g5r_feature_read_placement_transfo(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                       double sign)
{
    Kit_transfo placement;
    int status = -1;
    g5r_wire_read_coords(status, object, placement);
    if (status != 0) return 0;
    const Kit_pnt& origin = placement.GetOrigin();
    const auto& z = placement.GetZ();
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {z.x, z.y, z.z};
    Write(axis.origin, o, 1);
    Write(axis.direction, d, sign);
    return 1;
}
