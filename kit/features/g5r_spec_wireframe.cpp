/*
 * Builds points and curves of sketches from the numbers stored in spec objects. The entry point at
 * the end sorts an object by its late type name, handles points directly, tries already translated
 * geometry for splines and connecting curves, and otherwise calls the local builder for that kind.
 * The builders read "DataBloc" values, place conics on the support and wrap the result in a curve
 * entity, which then takes the object's display state. Start and end points linked to a line or
 * spline can turn that entity into a trimmed curve in place.
 */
#include "kit/features/g5r_spec_wireframe.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kit/features/g5r_input_collect_support.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_conic_bspline.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_nurbs_resample.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"

using namespace g5r_collect;

g5r_WireframeServices& g5r_wireframe_services()
{
    // One shared instance for the program: a translator set here is used by both the point reader
    // and the curve building below.
    static g5r_WireframeServices services;
    return services;
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The read options' point option (1 by default): 0 builds no points.
bool PointsBuilt()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    // Missing options count as the default. With options present, just the value 1 builds points.
    return options == nullptr || options->wireframeSecondBuild == 1;
}

bool KeepLarge()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    // Lifts the limits on line length and point coordinates; without options the limits stay in
    // force.
    return options != nullptr && options->keepLargeWireframe != 0;
}

// The first n "DataBloc" values, all reals; false with fewer or another kind.
bool Reals(const g5r_SpecObject* object, std::size_t n, std::vector<double>& b)
{
    const g5r_SpecAttribute* data = Attribute(object, "DataBloc");
    // The size test comes first because the loop indexes the values directly. Extra values after
    // the first n are ignored.
    if (data == nullptr || data->values.size() < n) return false;
    b.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        if (data->values[i].kind != g5r_kValueReal) return false;
        b[i] = data->values[i].real;
    }
    return true;
}

St_cartesian_point* Direction(double x, double y, double z)
{
    return st_new_cartesian_point_xyz(x, y, z);
}

void SetPlacement(St_axis2_placement_3d& placement, const double location[3], const double x[3],
                  const double z[3])
{
    // Members that exist are overwritten and missing ones created, so the function serves both a
    // new placement and one already filled.
    if (placement.location == nullptr) placement.location = st_new_coords();
    placement.location->x = location[0];
    placement.location->y = location[1];
    placement.location->z = location[2];
    if (placement.ref_direction == nullptr) placement.ref_direction = Direction(0, 0, 0);
    placement.ref_direction->x = x[0];
    placement.ref_direction->y = x[1];
    placement.ref_direction->z = x[2];
    if (placement.axis == nullptr) placement.axis = Direction(0, 0, 0);
    placement.axis->x = z[0];
    placement.axis->y = z[1];
    placement.axis->z = z[2];
}

St_select* Entity(std::int32_t kind, void* item)
{
    // The entity refers to the item itself, not to a copy, and the kind number tells later code
    // which record type the item is.
    St_select* entity = st_new_curve_entity();
    entity->kind = kind;
    entity->item = item;
    return entity;
}

void Release(St_select* entity)
{
    // Frees the entity as a curve entity of kind 120, whatever kind of curve it holds inside.
    if (entity != nullptr) st_free_entity(120, entity);
}

// The placement of a conic on its support, its location moved to (x, y)
// and its X direction turned by angle in its plane; null without support.
St_kind_select* ConicPosition(const g5r_SpecObject* support, double x, double y, double angle,
                              bool reverseZ, double focal = 0.0, bool focalShift = false)
{
    St_axis2_placement_3d* placement = st_new_axis2_placement_3d();
    if (g5r_wire_read_support_placement(support, *placement) == 0) {
        // The placement was allocated for this call, so it has to be given back when the support
        // cannot be read.
        st_free_axis2_placement_3d(placement);
        return nullptr;
    }
    const St_cartesian_point& X = *placement->ref_direction;
    const St_cartesian_point& Z = *placement->axis;
    // Y is the cross product of Z and X. With Z = (0, 0, 1) and X = (1, 0, 0) it is (0, 1, 0), so
    // a quarter turn takes X onto (0, 1, 0).
    const double Y[3] = {Z.y * X.z - Z.z * X.y, Z.z * X.x - Z.x * X.z, Z.x * X.y - Z.y * X.x};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // X is a reference into the placement, so all three turned components are computed before any
    // is written back; otherwise later ones would mix old and new values.
    const double turned[3] = {c * X.x + s * Y[0], c * X.y + s * Y[1], c * X.z + s * Y[2]};
    placement->ref_direction->x = turned[0];
    placement->ref_direction->y = turned[1];
    placement->ref_direction->z = turned[2];
    const double scale = focalShift ? focal : 0.0;
    // The support's own x and y are replaced, not added to; its z is kept. With the shift on, the
    // location moves by focal along the turned X direction.
    placement->location->x = turned[0] * scale + x;
    placement->location->y = turned[1] * scale + y;
    // Z is reversed after the turn, so the angle keeps its sense relative to the support's
    // original axis.
    if (reverseZ) {
        placement->axis->x = -Z.x;
        placement->axis->y = -Z.y;
        placement->axis->z = -Z.z;
    }
    St_kind_select* position = st_make<St_kind_select>();
    position->kind = 13;
    position->item = placement;
    return position;
}

// The curve takes the object's colour, line type, thickness, layer and
// blanked state, and hands them down to the curve inside it (and to the
// basis of a trimmed curve), where the readers of drawings and annotations
// look for them. Point records carry no header.
void ShowAsDrawn(const g5r_SpecObject* object, St_select* curve)
{
    // The header must be filled before it is handed down, or the inner curves would receive the
    // old state.
    g5r_spec_get_status_display(object, curve->header);
    st_curve_entity_propagate_header(curve);
}

St_trim_value Parameter(double t)
{
    St_trim_value trim;
    trim.set_parameter(t);
    return trim;
}

St_select* Line(const g5r_SpecObject* object)
{
    std::vector<double> b;
    if (!Reals(object, 7, b)) return nullptr;
    const double length = std::hypot(b[2], b[3]);
    // A direction of zero length gives no line (it cannot be normalised).
    if (!(length > 0.0) || !std::isfinite(length)) return nullptr;
    // The first two values are the base point, the next two the direction, then come the start and
    // end distances. For 1, 2, 3, 4, 0, 10 the length is 5, the direction (0.6, 0.8) and the end
    // point (7, 10).
    const double d[2] = {b[2] / length, b[3] / length};
    St_line* line = st_new_line();
    line->start = st_new_coords_xyz(b[0] + b[4] * d[0], b[1] + b[4] * d[1], 0.0);
    line->end = st_new_coords_xyz(b[0] + b[5] * d[0], b[1] + b[5] * d[1], 0.0);
    line->further_point = st_new_coords_xyz(b[0], b[1], 0.0);
    line->direction = st_make<St_vector>();
    line->direction->orientation = Direction(d[0], d[1], 0.0);
    // The magnitude is negative when the end distance lies below the start distance, hence the
    // absolute value in the limit test.
    line->direction->magnitude = b[5] - b[4];
    St_select* entity = Entity(100, line);
    if (std::fabs(line->direction->magnitude) >= g5r_kWireMaxLength && !KeepLarge()) {
        // The line already belongs to the entity, so releasing the entity is the way out here.
        Release(entity);
        return nullptr;
    }
    // May change the entity to kind 130 in place; the pointer returned below stays the same.
    g5r_wire_trim_by_points(object, entity);
    return entity;
}

St_select* Circle(const g5r_SpecObject* object, const g5r_SpecObject* support)
{
    std::vector<double> b;
    if (!Reals(object, 7, b)) return nullptr;
    St_kind_select* position = ConicPosition(support, b[0], b[1], 0.0, false);
    // Without a readable support the circle is placed at its linked "Center" with the global axes.
    // The other conics have no such fallback and give null.
    if (position == nullptr) {
        St_coords centre;
        if (g5r_wire_read_point(Linked(object, "Center"), centre) == 0) return nullptr;
        const double location[3] = {centre.x, centre.y, centre.z};
        const double x[3] = {1, 0, 0};
        const double z[3] = {0, 0, 1};
        St_axis2_placement_3d* placement = st_new_axis2_placement_3d();
        SetPlacement(*placement, location, x, z);
        position = st_make<St_kind_select>();
        position->kind = 13;
        position->item = placement;
    }
    St_conic* circle = st_new_circle();
    circle->position = position;
    circle->first = b[3];
    circle->second = b[6];
    // Angles that span a full turn within 1e-8 give the whole circle: 0 and 6.283185307 differ
    // from it by about 2e-10. Anything else becomes a trimmed arc.
    if (std::fabs(std::fabs(b[5] - b[4]) - kTwoPi) <= 1e-8) return Entity(111, circle);
    St_trimmed_curve* arc = st_new_trimmed_curve();
    arc->basis_curve = Entity(111, circle);
    // A negative b[6] swaps the two angles, and b[2] is added to both. With b[2] = 0.5, angles 0
    // and 1 and b[6] = -1, the trims are 1.5 and 0.5.
    arc->trim1[0].set_parameter(b[2] + (b[6] < 0 ? b[5] : b[4]));
    arc->trim2[0].set_parameter((b[6] < 0 ? b[4] : b[5]) + b[2]);
    return Entity(130, arc);
}

// A conic converted to a NURBS curve between two trims, the conic released.
St_select* Converted(St_bspline_curve* curve)
{
    return curve != nullptr ? Entity(126, curve) : nullptr;
}

St_select* Ellipse(const g5r_SpecObject* object, const g5r_SpecObject* support)
{
    std::vector<double> b;
    if (!Reals(object, 8, b)) return nullptr;
    // The turn goes into the placement, so the trims below are the stored angles without b[2],
    // unlike those of the circle.
    St_kind_select* position = ConicPosition(support, b[0], b[1], b[2], false);
    if (position == nullptr) return nullptr;
    St_conic* ellipse = st_make<St_conic>();
    ellipse->position = position;
    ellipse->first = b[3];
    ellipse->second = b[4];
    const St_trim_value first = Parameter(b[7] < 0 ? b[6] : b[5]);
    const St_trim_value second = Parameter(b[7] < 0 ? b[5] : b[6]);
    St_select* result = Converted(st_ellipse_to_bspline(ellipse, &first, &second));
    // The ellipse is just the input of the conversion and is freed even when no curve came out.
    st_free_entity(112, ellipse);
    return result;
}

St_select* Parabola(const g5r_SpecObject* object, const g5r_SpecObject* support)
{
    std::vector<double> b;
    if (!Reals(object, 7, b)) return nullptr;
    // The location moves by a quarter of b[3] and the focal distance is half of that quarter: b[3]
    // = 8 gives a shift of 2 and a focal distance of 1.
    const double focal = b[3] * 0.25;
    St_kind_select* position = ConicPosition(support, b[0], b[1], b[2], b[6] < 0, focal, true);
    if (position == nullptr) return nullptr;
    St_parabola* parabola = st_make<St_parabola>();
    parabola->position = position;
    parabola->focal_distance = focal * 0.5;
    const St_trim_value first = Parameter(0.0);
    const St_trim_value second = Parameter(3.14159);
    St_select* result = Converted(st_parabola_to_bspline(parabola, &first, &second));
    st_free_entity(114, parabola);
    return result;
}

St_select* Hyperbola(const g5r_SpecObject* object, const g5r_SpecObject* support)
{
    std::vector<double> b;
    if (!Reals(object, 8, b)) return nullptr;
    // The location is shifted by one unit along the turned X direction, and a negative b[7]
    // reverses the axis.
    St_kind_select* position = ConicPosition(support, b[0], b[1], b[2], b[7] < 0, 1.0, true);
    if (position == nullptr) return nullptr;
    St_conic* hyperbola = st_make<St_conic>();
    hyperbola->position = position;
    hyperbola->first = b[3];
    hyperbola->second = b[4];
    const St_trim_value first = Parameter(0.0);
    const St_trim_value second = Parameter(3.14159);
    St_select* result = Converted(st_hyperbola_to_bspline(hyperbola, &first, &second));
    st_free_entity(113, hyperbola);
    return result;
}

// A value converted to an integer, clamped so a hostile real cannot
// overflow the conversion.
std::int64_t Whole(const g5r_SpecValue& value)
{
    const double v = value.kind == g5r_kValueReal      ? value.real
                     : value.kind == g5r_kValueInteger ? value.integer
                                                       : 0.0;
    // Infinities and NaN give 0, as do values of other kinds. The clamp comes before the cast,
    // which then drops the fraction: 7.9 becomes 7.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::fmax(-1e9, std::fmin(1e9, v)));
}

St_select* Polyline(const g5r_SpecObject* object)
{
    const g5r_SpecAttribute* data = Attribute(object, "DataBloc");
    if (data == nullptr || data->values.empty()) return nullptr;
    const std::int64_t count = static_cast<std::int64_t>(data->values.size());
    std::int64_t n = Whole(data->values.front());
    bool closed = true;
    // The last value but one decides: the polyline is closed when it reaches the count in the
    // first value. A lone value leaves it closed.
    if (count >= 2) closed = Whole(data->values[static_cast<std::size_t>(count - 2)]) >= n;
    if (closed) ++n;
    // Only the pairs the values hold are read; the count never sizes an
    // allocation by itself.
    std::vector<St_coords*> points;
    // Pair k lies at 2k + 2 and 2k + 3, and the last two values are not coordinates. With ten
    // values, a count of 2 and a ninth value of 2, the polyline is closed, n becomes 3 and the
    // pairs at 2, 4 and 6 are read.
    for (std::int64_t k = 0; k < n && 2 * k + 2 < count - 3; ++k) {
        points.push_back(st_new_coords_xyz(data->values[static_cast<std::size_t>(2 * k + 2)].real,
                                           data->values[static_cast<std::size_t>(2 * k + 3)].real,
                                           0.0));
    }
    if (points.empty()) return nullptr;
    // The closing point is a copy, so that no two slots of the polyline share one record. The
    // example above ends with four points.
    if (closed) points.push_back(st_dup_coords(points.front()));
    St_polyline* polyline = st_make<St_polyline>();
    polyline->count = static_cast<std::int32_t>(points.size());
    polyline->points = static_cast<St_coords**>(st_alloc_array(points.size(), sizeof(St_coords*)));
    for (std::size_t i = 0; i < points.size(); ++i) polyline->points[i] = points[i];
    return Entity(101, polyline);
}

// The closed curve through the points (the last one repeating the first) as
// a NURBS record; null when the points do not make one.
St_bspline_curve* ClosedSpline(const g5r_SpecObject* object, const std::vector<St_coords*>& points)
{
    const g5r_SpecAttribute* data = Attribute(object, "DataBloc");
    // The second "DataBloc" value is the tolerance if it is a real; otherwise 0 is passed.
    const double tolerance =
        data != nullptr && data->values.size() >= 2 && data->values[1].kind == g5r_kValueReal
            ? data->values[1].real
            : 0.0;
    St_polynomial_curve* polynomial = st_bspline_approximate_points(
        points.data(), static_cast<std::int32_t>(points.size()), tolerance);
    if (polynomial == nullptr) return nullptr;
    St_bspline_curve* curve = st_new_nurbs_curve();
    if (!st_polynomial_curve_to_bspline_default(polynomial, curve))
        curve = st_free_bspline_curve(curve);
    // The polynomial form is an intermediate step and is freed whether or not the conversion
    // succeeded.
    st_free_polynomial_curve(polynomial);
    return curve;
}

St_select* Spline(const g5r_SpecObject* object)
{
    std::vector<St_coords*> points;
    const g5r_SpecAttribute* list = Attribute(object, "_FtrList");
    for (const g5r_SpecObject* member : LinkedAll(list)) {
        const char* lateType = nullptr;
        g5r_spec_object_get_late_type_name(member, lateType);
        // Members of the list with another late type are passed over, as are points that cannot be
        // read.
        if (lateType == nullptr || std::strcmp(lateType, "CstPoint") != 0) continue;
        St_coords point;
        if (g5r_wire_read_point(member, point) == 1) {
            points.push_back(st_new_coords_xyz(point.x, point.y, point.z));
        }
    }
    // Without any usable point the curve falls back to a straight line between the linked start
    // and end, and both of these must be readable.
    if (points.empty()) {
        St_coords start, end;
        if (g5r_wire_read_point(Linked(object, "StartPoint"), start) == 0 ||
            g5r_wire_read_point(Linked(object, "EndPoint"), end) == 0) {
            return nullptr;
        }
        St_line* line = st_new_line();
        line->start = st_new_coords_xyz(start.x, start.y, start.z);
        line->end = st_new_coords_xyz(end.x, end.y, end.z);
        line->further_point = st_new_coords_xyz(start.x, start.y, start.z);
        line->direction = st_make<St_vector>();
        line->direction->orientation = Direction(end.x - start.x, end.y - start.y, end.z - start.z);
        line->direction->magnitude = std::hypot(end.x - start.x, end.y - start.y);
        return Entity(100, line);
    }
    const g5r_SpecAttribute* closed = Attribute(object, "Closed");
    St_bspline_curve* curve = nullptr;
    if (g5r_spec_attribute_get_value(closed, 0, g5r_kValueInteger) == 1 &&
        closed->values.front().integer == 1) {
        // A closed spline runs through its points back to the first, within
        // the tolerance the "DataBloc" gives.
        points.push_back(st_dup_coords(points.front()));
        curve = ClosedSpline(object, points);
    }
    const auto n = static_cast<std::int32_t>(points.size());
    std::int32_t status = 0;
    // Reached by open splines and by closed ones whose approximation failed; the latter still
    // include the repeated first point. Fewer than four points lower the degree: three points give
    // 2, four or more give 3.
    if (curve == nullptr)
        curve = st_bspline_interpolate_points(points.data(), n, n < 4 ? n - 1 : 3, &status);
    // The points were created in this function, so they are released before the test for a missing
    // curve.
    for (St_coords* point : points) st_release_coords(point);
    if (curve == nullptr) return nullptr;
    St_select* entity = Entity(126, curve);
    g5r_wire_trim_by_points(object, entity);
    // The kind is 130 here when the trimming step found at least one linked end point.
    if (entity->kind == 130) {
        // The basis is cut to the trims; a basis that cannot be cut stays whole.
        kit_iwapi_trim_basis_curve(static_cast<St_trimmed_curve*>(entity->item));
    }
    return entity;
}

}  // namespace

int g5r_wire_kind(const g5r_SpecObject* object)
{
    const char* name = nullptr;
    if (g5r_spec_object_get_late_type_name(object, name) != 1 || name == nullptr) return 0;
    // Names must match exactly. The numbers are those the builder's switch uses, and "Spline" and
    // "Nurbs" share one.
    static const std::pair<const char*, int> kinds[] = {
        {"Circle", 3}, {"Parabola", 4}, {"Ellipse", 6}, {"Point", 1},     {"Line", 2},
        {"Spline", 7}, {"Nurbs", 7},    {"Connect", 8}, {"Hyperbola", 5}, {"Polyline", 9}};
    for (const auto& [text, kind] : kinds) {
        if (std::strcmp(name, text) == 0) return kind;
    }
    return 0;
}

bool g5r_wire_is_managed(const g5r_SpecObject* object)
{
    if (object == nullptr) return false;
    const g5r_SpecAttribute* flags = Attribute(object, "MngFlgs");
    // A stored flag decides alone, by its low byte; the rule that points are managed applies where
    // there is no such flag.
    if (g5r_spec_attribute_get_value(flags, 0, g5r_kValueCharacter) == 1) {
        return (flags->values.front().integer & 0xFF) == 2;
    }
    return g5r_wire_kind(object) == 1;
}

int g5r_wire_read_point(const g5r_SpecObject* object, St_coords& point)
{
    if (object == nullptr) return 0;
    const g5r_SpecAttribute* data = Attribute(object, "DataBloc");
    // Two or more stored values settle the matter: if they are unusable the answer is 0, and the
    // translated geometry is not tried.
    if (data != nullptr && data->values.size() >= 2) {
        std::vector<double> b;
        if (!Reals(object, 2, b)) return 0;
        const bool large =
            std::fabs(b[0]) > g5r_kWireMaxCoordinate || std::fabs(b[1]) > g5r_kWireMaxCoordinate;
        // NaN passes the size comparison, so finiteness is tested separately, and that test holds
        // even when large wireframe is kept.
        if (!std::isfinite(b[0]) || !std::isfinite(b[1]) || (large && !KeepLarge())) return 0;
        point.dimension = 3;
        point.x = b[0];
        point.y = b[1];
        point.z = 0.0;
        return 1;
    }
    const auto& translate = g5r_wireframe_services().translateEntity;
    if (object->geometryId == -1 || !translate) return 0;
    std::int32_t kind = 0;
    void* record = translate(object->geometryId, kind);
    int found = 0;
    if (record != nullptr && kind == 262) {
        // The record is accepted as a point when it is a list with exactly one member and that
        // member has kind 37; its three components are taken as coordinates.
        const auto* list = static_cast<const St_kind262*>(record);
        if (list->count == 1 && list->members != nullptr && list->members[0] != nullptr &&
            list->members[0]->kind == 37 && list->members[0]->item != nullptr) {
            const auto* direction = static_cast<const St_direction*>(list->members[0]->item);
            point.dimension = 3;
            point.x = direction->x;
            point.y = direction->y;
            point.z = direction->z;
            found = 1;
        }
    }
    // The coordinates were copied out, so the translated record is freed whether or not it held a
    // point.
    if (record != nullptr) st_free_entity(kind, record);
    return found;
}

int g5r_wire_read_databloc_points(const g5r_SpecObject* object, St_axis2_placement_3d& placement)
{
    std::vector<double> b;
    if (!Reals(object, 9, b)) return 0;
    const double location[3] = {b[6], b[7], b[8]};
    const double x[3] = {b[0], b[1], b[2]};
    // The first six values are two directions and Z is their cross product: (1, 0, 0) and (0, 1,
    // 0) give (0, 0, 1). The directions are not normalised here.
    const double z[3] = {b[1] * b[5] - b[2] * b[4], b[2] * b[3] - b[0] * b[5],
                         b[0] * b[4] - b[1] * b[3]};
    SetPlacement(placement, location, x, z);
    return 1;
}

int g5r_wire_read_support_placement(const g5r_SpecObject* support, St_axis2_placement_3d& placement)
{
    std::vector<double> b;
    // All nine values must be present and real, though just the last three are used; the axes are
    // the global ones, not the stored directions.
    if (!Reals(support, 9, b)) return 0;
    const double location[3] = {b[6], b[7], b[8]};
    const double x[3] = {1, 0, 0};
    const double z[3] = {0, 0, 1};
    SetPlacement(placement, location, x, z);
    return 1;
}

int g5r_wire_trim_by_points(const g5r_SpecObject* object, St_select* curve)
{
    St_coords start, end;
    const bool hasStart = g5r_wire_read_point(Linked(object, "StartPoint"), start) == 1;
    const bool hasEnd = g5r_wire_read_point(Linked(object, "EndPoint"), end) == 1;
    // Nothing to do counts as success. A curve already of kind 130 is left alone, so a second call
    // does not nest trims.
    if (curve == nullptr || (!hasStart && !hasEnd) || curve->kind == 130) return 1;
    // The item moves to a new entity and the caller's entity becomes the trimmed curve around it.
    // That keeps the caller's pointer valid.
    St_select* basis = Entity(curve->kind, curve->item);
    // An end without a linked point is taken from the curve itself, so one linked point is enough
    // to trim.
    if (!hasStart) {
        double xyz[3];
        st_curve_start_xyz(basis, xyz);
        start.x = xyz[0], start.y = xyz[1], start.z = xyz[2];
    }
    if (!hasEnd) {
        double xyz[3];
        st_curve_end_xyz(basis, xyz);
        end.x = xyz[0], end.y = xyz[1], end.z = xyz[2];
    }
    // The parameters start as 0 and 1, the values that remain if a point's parameter is not
    // written below.
    double first = 0.0;
    double second = 1.0;
    st_conic_point_parameter(&start, basis, &first);
    st_conic_point_parameter(&end, basis, &second);
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(first);
    trimmed->trim2[0].set_parameter(second);
    curve->kind = 130;
    curve->item = trimmed;
    return 1;
}

void* g5r_build_wireframe_from_spec(std::int32_t objectId, std::int32_t supportId,
                                    std::int32_t& kind, int trimFlag)
{
    // Stays 0 on each path that returns null, so callers can test the kind or the pointer.
    kind = 0;
    const g5r_SpecObject* object = ObjectOf(objectId);
    const g5r_SpecObject* support = supportId != -1 ? ObjectOf(supportId) : nullptr;
    if (object == nullptr) return nullptr;
    const int wire = g5r_wire_kind(object);
    // Points are handled before the test for blanked objects, so a hidden point is still built
    // while a hidden curve is not.
    if (wire == 1) {
        St_coords point;
        if (!PointsBuilt()) return nullptr;
        if (g5r_wire_read_point(object, point) == 0) return nullptr;
        kind = 30;
        return st_new_coords_xyz(point.x, point.y, point.z);
    }
    if (wire == 0 || (object->graphicProps != nullptr && object->graphicProps->blanked == 1)) {
        return nullptr;
    }
    // Translated geometry is preferred for these kinds. When the translator returns nothing,
    // control falls through to building the spline from its points.
    if ((wire == 7 || wire == 8) && object->geometryId > 0 &&
        g5r_wireframe_services().translateEntity) {
        std::int32_t translated = 0;
        void* record = g5r_wireframe_services().translateEntity(object->geometryId, translated);
        if (record != nullptr) {
            kind = translated;
            // A curve entity is the record that carries the display header; other translated kinds
            // are returned without one.
            if (translated == 120) ShowAsDrawn(object, static_cast<St_select*>(record));
            if (trimFlag != 0 && translated == 130) {
                auto* trimmed = static_cast<St_trimmed_curve*>(record);
                // The parameters move from the first trim slot to the second before the first is
                // zeroed. Trims 0.25 and 0.75 end up in slot 1, with 0 in both first slots.
                trimmed->trim1[1].set_parameter(trimmed->trim1[0].parameter());
                trimmed->trim2[1].set_parameter(trimmed->trim2[0].parameter());
                trimmed->trim1[0].set_parameter(0.0);
                trimmed->trim2[0].set_parameter(0.0);
            }
            return record;
        }
    }
    St_select* result = nullptr;
    switch (wire) {
        case 2:
            result = Line(object);
            break;
        case 3:
            result = Circle(object, support);
            break;
        case 4:
            result = Parabola(object, support);
            break;
        case 5:
            result = Hyperbola(object, support);
            break;
        case 6:
            result = Ellipse(object, support);
            break;
        case 7:
        case 8:
            result = Spline(object);
            break;
        case 9:
            result = Polyline(object);
            break;
        default:
            break;
    }
    if (result == nullptr) return nullptr;
    // An entity without a kind or an item is of no use to the caller and is released here.
    if (result->kind == 0 || result->item == nullptr) {
        Release(result);
        return nullptr;
    }
    // Set after the last failure test; 120 tells the caller to treat the pointer as a curve
    // entity, with the actual curve kind inside it.
    kind = 120;
    ShowAsDrawn(object, result);
    return result;
}
