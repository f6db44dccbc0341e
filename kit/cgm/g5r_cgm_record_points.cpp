#include "kit/cgm/g5r_cgm_record_points.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_transform.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr double kTiny = 1e-8;
// Derived curves over derived curves: a hostile file must not recurse
// without end.
constexpr int kMaxDerivedDepth = 8;
constexpr double kPointRange = 0.0001;

St_cartesian_point* Direction(const g5r_CgmXyz& v)
{
    return st_new_cartesian_point_xyz(v.x, v.y, v.z);
}

void Release(St_curve_entity* curve)
{
    if (curve->item) st_free_entity(curve->kind, curve->item);
    curve->kind = 0;
    curve->item = nullptr;
}

int ReadObject(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve, double box[4],
               g5r_CgmCurveLimits* limits, St_coords* start, St_coords* end, int option, int depth);

// The transformation of a frame: axes and origin, scale 1.
St_transformation* Frame(const g5r_CgmDerivedCurve& d)
{
    St_transformation* t = st_new_transformation();
    t->x_axis = Direction(d.axes[0]);
    t->y_axis = Direction(d.axes[1]);
    t->z_axis = Direction(d.axes[2]);
    t->origin = st_new_coords_xyz(d.origin.x, d.origin.y, d.origin.z);
    t->scale = 1;
    return t;
}

int ReadDerived(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve, double box[4],
                g5r_CgmCurveLimits* limits, int option, int depth)
{
    g5r_CgmDerivedValues values;
    const auto decode = [](g5r_CgmRecordCursor& in, g5r_CgmDerivedValues& out) {
        std::string why;
        if (!g5r_cgm_decode_derived_curve(in, out, why))
            Pcatiav5r::Binary::g5r_throw_read_error("%s", why.c_str());
    };
    if (!g5r_cgm_read_object_layout(reader, key, decode, values)) return 1;
    const g5r_CgmDerivedCurve& d = values.stored;
    // Every offset read marks the face being read: the face reader reads its
    // surface again when a frame offset may have taken the wrong side.
    struct Marks {
        g5r_CgmReader& reader;
        bool frame;
        ~Marks()
        {
            if (frame) reader.faceCounter = 1;
            reader.loopCounter = 1;
        }
    } marks{reader, d.mode == 2};
    // The direction of a frame offset without a stored one would come from
    // the swept basis: not on the record road.
    if (d.mode == 2 && !values.sideGiven) return 1;
    St_curve_entity* basis = st_make<St_curve_entity>();
    if (ReadObject(reader, reader.GetChild(key, 0), basis, box, limits, nullptr, nullptr, option,
                   depth + 1) != 0) {
        st_free_curve_entity(basis);
        return 1;
    }
    if (values.placed) {
        St_transformation* t = Frame(d);
        st_transform_curve_entity(t, basis, kStTransformForward);
        st_free_entity(22, t);
        curve->kind = basis->kind;
        curve->item = basis->item;
        basis->item = nullptr;
        st_free_curve_entity(basis);
        return 0;
    }
    St_offset_curve* offset = st_make<St_offset_curve>();
    offset->basis_curve = basis;
    offset->distance = d.distance;
    g5r_CgmXyz direction = values.side;
    // The second read of a face's surface (face flag set, loop flag cleared)
    // takes the other side.
    const bool otherSide = reader.faceCounter != 0 && reader.loopCounter == 0;
    if (d.mode == 2 && otherSide) direction = {-direction.x, -direction.y, -direction.z};
    offset->ref_direction = Direction(direction);
    curve->kind = 181;
    curve->item = offset;
    return 0;
}

void Bound(St_curve_entity* curve, g5r_CgmCurveLimits* limits)
{
    if (!limits) return;
    g5r_cgm_build_bounded_curve(curve, limits->start, limits->startSpan, limits->startRelative != 0,
                                limits->end, limits->endSpan, limits->endRelative != 0, true);
}

// Whether a knot of the trimmed curve's basis lies within 0.01 of value
// and on the trim parameter.
bool KnotAtTrim(const St_curve_entity* curve, double value, const St_trim_value* trim)
{
    const auto* trimmed = curve->kind == kStKindTrimmedCurve
                              ? static_cast<const St_trimmed_curve*>(curve->item)
                              : nullptr;
    const St_curve_entity* basis = trimmed ? trimmed->basis_curve : nullptr;
    if (!basis || (basis->kind != 124 && basis->kind != 126) || !basis->item ||
        trim[0].kind != kStTrimParameter) {
        return false;
    }
    const auto* spline = static_cast<const St_bspline_curve*>(basis->item);
    for (std::int32_t i = 0; spline->knots && i < spline->knot_count; ++i) {
        const double knot = spline->knots[i];
        if (std::fabs(knot - value) < 0.01 && std::fabs(knot - trim[0].parameter()) < kTiny) {
            return true;
        }
    }
    return false;
}

// A NURBS space curve asked for beyond its stored trims is opened to the
// range wanted (absolute parameters); a wanted end just short of a trim
// lying on a knot takes that trim instead.
void WidenToWanted(const St_curve_entity* curve, const double wanted[2], double box[4],
                   g5r_CgmCurveLimits& limits)
{
    const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
    const double margin = std::fabs(wanted[1] - wanted[0]) / 10;
    if (wanted[0] < box[0] - kTiny && std::fabs(wanted[0]) < g5r_kCgmUnlimited) {
        const bool onKnot = KnotAtTrim(curve, wanted[0], trimmed->trim1);
        limits.start = onKnot ? trimmed->trim1[0].parameter() : wanted[0];
        limits.startSpan = 1;
        limits.startRelative = 0;
        if (!onKnot) box[0] = wanted[0] - margin;
    }
    if (wanted[1] > box[1] + kTiny && std::fabs(wanted[1]) < g5r_kCgmUnlimited) {
        const bool onKnot = KnotAtTrim(curve, wanted[1], trimmed->trim2);
        limits.end = onKnot ? trimmed->trim2[0].parameter() : wanted[1];
        limits.endSpan = 1;
        limits.endRelative = 0;
        if (!onKnot) box[1] = wanted[1] + margin;
    }
}

int ReadObject(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve, double box[4],
               g5r_CgmCurveLimits* limits, St_coords* start, St_coords* end, int option, int depth)
{
    if (!curve || depth > kMaxDerivedDepth) return 1;
    const std::int32_t type = reader.GetObjectType(key);
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Line:
        case g5r_CgmType::Circle:
        case g5r_CgmType::Ellipse:
        case g5r_CgmType::Hermite:
        case g5r_CgmType::Nurbs: {
            const double wanted[2] = {box[0], box[1]};
            double range[2] = {0, 0};
            if (g5r_cgm_read_space_curve(reader, key, curve, range) != 0) return 1;
            box[0] = range[0];
            box[1] = range[1];
            if (type == g5r_CgmType::Nurbs && limits) WidenToWanted(curve, wanted, box, *limits);
            Bound(curve, limits);
            if (type == g5r_CgmType::Line || type == g5r_CgmType::Circle)
                g5r_cgm_set_curve_parameter_scale(curve, 1.0);
            return 0;
        }
        case g5r_CgmType::DerivedCurve:
            return ReadDerived(reader, key, curve, box, limits, option, depth);
        case g5r_CgmType::Line2D:
        case g5r_CgmType::Circle2D:
        case g5r_CgmType::Ellipse2D:
        case g5r_CgmType::Parabola2D:
        case g5r_CgmType::Hyperbola2D:
        case g5r_CgmType::Hermite2D:
        case g5r_CgmType::Nurbs2D:
        case g5r_CgmType::IntCurve:
        case g5r_CgmType::SimCurve:
        case g5r_CgmType::MergedCurve:
            return g5r_cgm_read_surface_curve(reader, key, curve, box, limits, start, end, option);
        default:
            return 1;
    }
}

// Points on a curve (11, 14): the curve bounded just around (t, span).
int PointOnCurve(g5r_CgmReader& reader, std::int32_t curveKey, double t, std::int32_t span,
                 St_coords* coords)
{
    g5r_CgmCurveLimits limits;
    limits.start = t - kPointRange;
    limits.end = t + kPointRange;
    limits.startSpan = limits.endSpan = span;
    double box[4] = {-g5r_kCgmUnlimited, g5r_kCgmUnlimited, -g5r_kCgmUnlimited, g5r_kCgmUnlimited};
    St_curve_entity* curve = st_make<St_curve_entity>();
    int result = ReadObject(reader, curveKey, curve, box, &limits, nullptr, nullptr, 1, 0);
    if (result == 0) {
        // The bounding gave a record parameter for splines and polynomials
        // (span 0: no span's offset to add again), a length for conics.
        double at = limits.start + kPointRange;
        St_coords point = *coords;
        if (g5r_cgm_curve_point_at_parameter(curve, at, 0, &point) == 0) {
            *coords = point;
        } else {
            result = 1;
        }
    }
    st_free_curve_entity(curve);
    return result;
}

// A point on a surface: the surface point at (u, v).
int PointOnSurface(g5r_CgmReader& reader, std::int32_t point, double u, double v, St_coords* coords)
{
    if (reader.GetChildCount(point) != 1) return 1;
    return g5r_cgm_record_point_on_surface(reader, reader.GetChild(point, 0), u, v, coords);
}

}  // namespace

int g5r_cgm_record_point_on_curve(g5r_CgmReader& reader, std::int32_t curveKey, double t,
                                  std::int32_t span, St_coords* coords)
{
    return PointOnCurve(reader, curveKey, t, span, coords);
}

int g5r_cgm_record_point_on_surface(g5r_CgmReader& reader, std::int32_t surfaceKey, double u,
                                    double v, St_coords* coords)
{
    St_surface_entity* surface = st_make<St_surface_entity>();
    double box[4] = {u - 0.001, u + 0.001, v - 0.001, v + 0.001};
    std::int32_t type = -1;
    std::int32_t bases[2] = {0, 0};
    int result = g5r_cgm_read_surface(reader, surfaceKey, surface, box, type, bases, 7);
    if (result == 0 && type == g5r_CgmType::Plane) {
        const auto* plane = static_cast<const St_plane*>(surface->item);
        St_transformation* t = st_new_transformation();
        St_coords p;
        p.x = u;
        p.y = v;
        p.z = 0;
        if (st_transformation_from_axis2_placement(plane->position, t)) {
            t->scale = 1;
            st_transform_coords(t, &p, kStTransformForward);
            *coords = p;
        } else {
            result = 1;
        }
        st_free_entity(22, t);
    } else if (result == 0 && type == g5r_CgmType::NurbsSurface) {
        // A NURBS surface runs over the stream's own parameters (restricted
        // around the point, its knots kept): no box to map through.
        St_coords p;
        if (g5r_cgm_record_surface_point(surface, u, v, &p)) {
            *coords = p;
        } else {
            result = 1;
        }
    } else if (result == 0) {
        // The point goes from the box read (lengths on a torus or sphere)
        // to the angles the surface runs over, as the curves on it do.
        double target[4] = {0, 1, 0, 1};
        std::int32_t swap = 0;
        double angles[4] = {box[0], box[1], box[2], box[3]};
        g5r_cgm_profile_angle_box(surface, angles);
        g5r_cgm_prepare_surface_range(angles, target, swap, type, false);
        double a = swap ? v : u, b = swap ? u : v;
        const double su[2] = {box[0], box[1]}, tu[2] = {target[0], target[1]};
        const double sv[2] = {box[2], box[3]}, tv[2] = {target[2], target[3]};
        g5r_cgm_map_value(a, su, tu);
        g5r_cgm_map_value(b, sv, tv);
        St_coords p;
        if (g5r_cgm_record_surface_point(surface, a, b, &p)) {
            *coords = p;
        } else {
            result = 1;
        }
    }
    st_free_surface_entity(surface);
    return result;
}

int g5r_cgm_read_geometry_object(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                                 double box[4], g5r_CgmCurveLimits* limits, St_coords* start,
                                 St_coords* end, int option)
{
    const int result = ReadObject(reader, key, curve, box, limits, start, end, option, 0);
    if (result != 0 && curve) Release(curve);
    return result;
}

namespace {

// A point holds one geometry per set of curves through it. A geometry that
// lists a spline in a parameter plane (160, 170) is placed through that
// approximation and lands measurably off the exact curves (2.5e-3 on a
// radius of 10 in real files), so the first geometry without one stands;
// the first of all when every one has one.
std::int32_t ExactGeometry(const g5r_CgmReader& reader, std::int32_t key)
{
    const std::int32_t count = reader.GetChildCount(key);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t geometry = reader.GetChild(key, i);
        const std::int32_t type = reader.GetObjectType(geometry);
        if (type != g5r_CgmType::Point && type != g5r_CgmType::PointOnCurve &&
            type != g5r_CgmType::PointOnSurface && type != g5r_CgmType::PointOnCurves)
            continue;
        bool spline = false;
        for (std::int32_t j = 0; j < reader.GetChildCount(geometry) && !spline; ++j) {
            const std::int32_t curveType = reader.GetObjectType(reader.GetChild(geometry, j));
            spline = curveType == g5r_CgmType::Hermite2D || curveType == g5r_CgmType::Nurbs2D;
        }
        if (!spline) return geometry;
    }
    return reader.GetChild(key, 0);
}

// The position from one geometry of a point: 0, or 1 (coords unchanged).
int ReadGeometry(g5r_CgmReader& reader, std::int32_t geometry, St_coords* coords)
{
    const std::int32_t type = reader.GetObjectType(geometry);
    if (type != g5r_CgmType::Point && type != g5r_CgmType::PointOnCurve &&
        type != g5r_CgmType::PointOnSurface && type != g5r_CgmType::PointOnCurves)
        return 1;
    g5r_CgmObject* object = reader.LoadObject(geometry);
    if (!object) return 1;
    g5r_CgmRecordCursor in(reader, *object);
    try {
        if (type == g5r_CgmType::Point) {
            g5r_CgmPoint p;
            g5r_cgm_layout_point(in, p);
            coords->dimension = 3;
            coords->x = p.p.x;
            coords->y = p.p.y;
            coords->z = p.p.z;
            return 0;
        }
        if (type == g5r_CgmType::PointOnSurface) {
            g5r_CgmPointOnSurface p;
            g5r_cgm_layout_point_on_surface(in, p);
            return PointOnSurface(reader, geometry, p.u, p.v, coords);
        }
        g5r_CgmCurveParameter parameter;
        if (type == g5r_CgmType::PointOnCurve) {
            g5r_cgm_layout_point_on_curve(in, parameter);
        } else {
            g5r_CgmPointOnCurves pairs;
            g5r_cgm_layout_point_on_curves(in, object->ChildCount(), pairs);
            if (pairs.parameters.empty()) return 1;
            parameter = pairs.parameters.front();
        }
        if (reader.GetChildCount(geometry) < 1) return 1;
        return PointOnCurve(reader, reader.GetChild(geometry, 0), parameter.t, parameter.span,
                            coords);
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("point geometry %d of type %d: ", geometry, type) + error.what());
        return 1;
    }
}

}  // namespace

int g5r_cgm_read_point_geometry(g5r_CgmReader& reader, std::int32_t key, St_coords* coords)
{
    if (!coords || reader.GetObjectType(key) != g5r_CgmType::MacroPoint ||
        reader.GetChildCount(key) < 1)
        return 1;
    const std::int32_t exact = ExactGeometry(reader, key);
    if (ReadGeometry(reader, exact, coords) == 0) return 0;
    // The preferred geometry may not read where the first does.
    const std::int32_t first = reader.GetChild(key, 0);
    return first != exact ? ReadGeometry(reader, first, coords) : 1;
}
