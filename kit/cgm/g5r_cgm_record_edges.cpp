#include "kit/cgm/g5r_cgm_record_edges.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_face_parts.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_transform.h"
#include "kit/spec/g5r_corresp_reader.h"

namespace {

constexpr double kTiny = 1e-8;
constexpr double kPi = 3.141592653589793;
constexpr double kClose = 0.00001;
// Points sampled along a curve without control points for its box.
constexpr int kBoxSamples = 16;
// Curves on surfaces nest a few levels deep; a cycle must not loop.
constexpr int kMaxWrapperDepth = 8;

bool IsPCurve(std::int32_t type)
{
    return g5r_cgm_is_pcurve(type) && type != g5r_CgmType::EquationPCurve;
}

bool Finite(double value) { return std::fabs(value) < g5r_kCgmUnlimited; }

// Owns a curve or surface reference until it is handed over.
struct CurveHolder {
    St_curve_entity* reference = st_make<St_curve_entity>();
    CurveHolder() = default;
    CurveHolder(const CurveHolder&) = delete;
    CurveHolder& operator=(const CurveHolder&) = delete;
    ~CurveHolder() { st_free_curve_entity(reference); }
    void MoveTo(St_curve_entity* out)
    {
        out->kind = reference->kind;
        out->item = reference->item;
        reference->kind = 0;
        reference->item = nullptr;
    }
};

// Mirrors a NURBS net in the plane through the surface's location normal to
// its axis; the same parameters then give the mirrored points (weights
// stay).
void MirrorAlongAxis(const St_elementary_surface& surface, St_bspline_surface* nurbs)
{
    const St_axis2_placement_3d* frame = surface.position;
    if (!frame || !frame->location || !frame->axis || !nurbs->grid) return;
    const St_cartesian_point& a = *frame->axis;
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    if (!(length > kTiny)) return;
    const double z[3] = {a.x / length, a.y / length, a.z / length};
    const St_coords& o = *frame->location;
    for (std::int32_t i = 0; i < nurbs->u_count; ++i) {
        for (std::int32_t j = 0; nurbs->grid[i] && j < nurbs->v_count; ++j) {
            St_coords* p = nurbs->grid[i][j];
            if (!p) continue;
            const double h = (p->x - o.x) * z[0] + (p->y - o.y) * z[1] + (p->z - o.z) * z[2];
            p->x -= 2 * h * z[0];
            p->y -= 2 * h * z[1];
            p->z -= 2 * h * z[2];
        }
    }
}

}  // namespace

bool g5r_cgm_trimmed_surface_to_nurbs(const St_surface_entity* trimmed, St_surface_entity* out)
{
    const auto* t = static_cast<const St_rectangular_trimmed_surface*>(trimmed->item);
    // The cone, sphere and torus convert over the box given (their whole
    // default range without one: a cone of unit height, turns from angle
    // 0): the trims go in, in each one's order.
    const St_surface_entity* basis = t ? t->basis_surface : nullptr;
    const std::int32_t basisKind = basis && basis->item ? basis->kind : 0;
    double trims[4] = {0, 0, 0, 0};
    const double* box = nullptr;
    if (basisKind == 203) {
        // The stream measures the cone along its lines, the record along
        // its axis.
        const double axial =
            std::cos(static_cast<const St_elementary_surface*>(basis->item)->second);
        trims[0] = t->u_start * axial;
        trims[1] = t->u_end * axial;
        trims[2] = t->v_start;
        trims[3] = t->v_end;
        box = trims;
    } else if (basisKind == 204) {
        trims[0] = t->v_start;
        trims[1] = t->v_end;
        box = trims;
    } else if (basisKind == 205) {
        trims[2] = t->v_start;
        trims[3] = t->v_end;
        box = trims;
    }
    St_bspline_surface* nurbs = t ? st_surface_to_bspline_box(trimmed, box) : nullptr;
    if (!nurbs) return false;
    // The stream's torus turns its profile from the reference direction
    // towards the stored axis, the record layer's NURBS form away from its
    // axis (a left-handed torus, its u_sense 0, is placed about the reversed
    // one); a cone whose trimmed surface runs against its basis has its
    // lines going against the axis, and so has a left-handed sphere its
    // latitudes.
    if ((basisKind == 205 && t->u_sense != 0) || (basisKind == 203 && t->u_sense == 0) ||
        (basisKind == 204 && t->u_sense == 0)) {
        MirrorAlongAxis(*static_cast<const St_elementary_surface*>(basis->item), nurbs);
    }
    // The cone's profile line comes out over (0, 1); the stream's lengths
    // along it run linearly, so its knots go onto the trims.
    if (basisKind == 203 && nurbs->u_knots && nurbs->u_knot_count >= 2) {
        const double from[2] = {nurbs->u_knots[0], nurbs->u_knots[nurbs->u_knot_count - 1]};
        const double to[2] = {t->u_start, t->u_end};
        if (std::fabs(from[1] - from[0]) > kTiny && std::fabs(to[1] - to[0]) > kTiny) {
            for (std::int32_t i = 0; i < nurbs->u_knot_count; ++i) {
                g5r_cgm_map_value(nurbs->u_knots[i], from, to);
            }
        }
    }
    // The sphere's meridian comes out over (0, pi) from its south pole; the
    // stream's latitudes run from -pi / 2.
    if (basisKind == 204 && nurbs->u_knots && nurbs->u_knot_count >= 2) {
        const double from[2] = {nurbs->u_knots[0], nurbs->u_knots[nurbs->u_knot_count - 1]};
        const double to[2] = {-kPi / 2, kPi / 2};
        if (std::fabs(from[1] - from[0] - kPi) < 1e-9) {
            for (std::int32_t i = 0; i < nurbs->u_knot_count; ++i)
                g5r_cgm_map_value(nurbs->u_knots[i], from, to);
        }
    }
    if (nurbs->u_knots && nurbs->v_knots && nurbs->u_knot_count >= 2 && nurbs->v_knot_count >= 2) {
        const double domain[4] = {nurbs->u_knots[0], nurbs->u_knots[nurbs->u_knot_count - 1],
                                  nurbs->v_knots[0], nurbs->v_knots[nurbs->v_knot_count - 1]};
        const auto near = [](double x, double y) {
            return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x) + std::fabs(y));
        };
        const bool straight = near(domain[0], t->u_start) && near(domain[1], t->u_end) &&
                              near(domain[2], t->v_start) && near(domain[3], t->v_end);
        const bool transposed = near(domain[0], t->v_start) && near(domain[1], t->v_end) &&
                                near(domain[2], t->u_start) && near(domain[3], t->u_end);
        if (transposed && !straight) st_nurbs_surface_swap_uv(nurbs);
    }
    if (out->item) st_free_entity(out->kind, out->item);
    out->kind = 236;
    out->item = nurbs;
    return true;
}

namespace {

St_trimmed_curve* TrimmedOf(St_curve_entity* curve)
{
    return curve && curve->kind == kStKindTrimmedCurve && curve->item
               ? static_cast<St_trimmed_curve*>(curve->item)
               : nullptr;
}

void Extend(double box[4], double u, double v)
{
    if (!std::isfinite(u) || !std::isfinite(v)) return;
    if (box[0] > u || !Finite(box[0])) box[0] = u;
    if (box[1] < u || !Finite(box[1])) box[1] = u;
    if (box[2] > v || !Finite(box[2])) box[2] = v;
    if (box[3] < v || !Finite(box[3])) box[3] = v;
}

// The box of a 2D curve's control points (its end points for a line,
// samples between the trims for other trimmed curves). Stays as given when
// the curve has no points.
void CurveUvBox(St_curve_entity* curve, double box[4])
{
    box[0] = box[2] = g5r_kCgmUnlimited;
    box[1] = box[3] = -g5r_kCgmUnlimited;
    if (curve->kind == 100) {
        const auto* line = static_cast<const St_line*>(curve->item);
        if (line->start) Extend(box, line->start->x, line->start->y);
        if (line->end) Extend(box, line->end->x, line->end->y);
    } else if (St_trimmed_curve* trimmed = TrimmedOf(curve)) {
        const St_curve_entity* basis = trimmed->basis_curve;
        if (basis && (basis->kind == 124 || basis->kind == 126) && basis->item) {
            const auto* spline = static_cast<const St_bspline_curve*>(basis->item);
            for (std::int32_t i = 0; spline->points && i < spline->count; ++i) {
                if (spline->points[i]) Extend(box, spline->points[i]->x, spline->points[i]->y);
            }
        } else if (trimmed->trim1[0].kind == kStTrimParameter &&
                   trimmed->trim2[0].kind == kStTrimParameter) {
            const double a = trimmed->trim1[0].parameter(), b = trimmed->trim2[0].parameter();
            for (int i = 0; i <= kBoxSamples; ++i) {
                St_coords point;
                if (st_curve_eval_point(basis, a + (b - a) * i / kBoxSamples, &point) == 0) {
                    Extend(box, point.x, point.y);
                }
            }
        }
    }
    if (box[0] > box[1]) {
        box[0] = box[2] = -g5r_kCgmUnlimited;
        box[1] = box[3] = g5r_kCgmUnlimited;
    }
}

// A polynomial, hyperbola or parabola basis becomes the NURBS of the
// trimmed piece, trimmed at its whole knot range: the box mapping and the
// surface image move control points, and these bases have none (a spline
// p-curve kept its stored values, so its image stayed where it started).
// False when the piece does not convert.
bool SplineBasis(St_trimmed_curve* trimmed)
{
    St_curve_entity* basis = trimmed->basis_curve;
    if (!basis || (basis->kind != 151 && basis->kind != 113 && basis->kind != 114)) return true;
    St_curve_entity piece{};
    piece.kind = kStKindTrimmedCurve;
    piece.item = trimmed;
    std::int32_t spans = -1;
    St_bspline_curve* nurbs = st_curve_to_bspline_ex(&piece, &spans, 1.0);
    if (!nurbs || !nurbs->knots || nurbs->knot_count < 2) {
        if (nurbs) st_free_bspline_curve(nurbs);
        return false;
    }
    st_free_entity(basis->kind, basis->item);
    basis->kind = 126;
    basis->item = nurbs;
    trimmed->value = -9999;
    const double ends[2] = {nurbs->knots[0], nurbs->knots[nurbs->knot_count - 1]};
    St_trim_value* trims[2] = {trimmed->trim1, trimmed->trim2};
    for (int i = 0; i < 2; ++i) {
        St_coords point;
        st_curve_eval_point(basis, ends[i], &point);
        for (int j = 0; j < 2; ++j) {
            if (trims[i][j].kind == kStTrimPoint) st_release_coords(trims[i][j].point());
        }
        trims[i][0].set_parameter(ends[i]);
        trims[i][1].set_point(st_new_coords_xyz(point.x, point.y, point.z));
    }
    return true;
}

// Steps 3a-3g of reading a p-curve: bound it, take its box, read its surface.
int ReadPCurve(g5r_CgmReader& reader, std::int32_t key, const double* own, St_curve_entity* curve, St_surface_entity* surface, std::int32_t& surfaceType,
               double surfaceBox[4], double box[4], g5r_CgmCurveLimits* limits, int option)
{
    const double remembered[4] = {box[0], box[1], box[2], box[3]};
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    if (g5r_cgm_read_curve(reader, key, curve, range, trailer) != 0) return 1;
    const std::int32_t type = reader.GetObjectType(key);
    if (limits) {
        double readBox[2] = {range[0], range[1]};
        g5r_cgm_update_curve_limits(type, remembered[0], remembered[1], readBox, *limits);
        g5r_cgm_build_bounded_curve(curve, limits->start, limits->startSpan,
                                    limits->startRelative != 0, limits->end, limits->endSpan,
                                    limits->endRelative != 0, true);
        g5r_cgm_set_curve_parameter_scale(curve, 1.0);
    } else if (!TrimmedOf(curve) && own) {
        // Else the wrapper's own range, when it has a usable one.
        double p = own[0], q = own[1];
        g5r_cgm_build_bounded_curve(curve, p, 1, false, q, 1, false, true);
    }
    if (St_trimmed_curve* trimmed = TrimmedOf(curve)) {
        if (trimmed->trim1[0].kind == kStTrimParameter) box[0] = trimmed->trim1[0].parameter();
        if (trimmed->trim2[0].kind == kStTrimParameter) box[1] = trimmed->trim2[0].parameter();
        if (!SplineBasis(trimmed)) return 1;
    }
    CurveUvBox(curve, surfaceBox);
    bool open = true;
    for (const double value : remembered) open = open && g5r_cgm_is_unbounded(value);
    if (open && (option != 0 || surfaceBox[1] - surfaceBox[0] < kTiny)) {
        surfaceBox[0] -= 0.1;
        surfaceBox[1] += 0.1;
    }
    surfaceBox[2] -= 0.1;
    surfaceBox[3] += 0.1;
    const std::int32_t mode = surfaceBox[1] - surfaceBox[0] < kClose ? 9 : 8;
    std::int32_t knotBases[2] = {0, 0};
    const std::int32_t support = reader.GetChild(key, 0);
    if (g5r_cgm_read_surface(reader, support, surface, surfaceBox, surfaceType, knotBases, mode) !=
        0) {
        return 1;
    }
    return 0;
}

// The plane's placement as a transformation; the scale from the box's v
// minimum (below 1e-8 it acts as 1).
bool PlaneTransformation(const St_surface_entity* surface, const double surfaceBox[4],
                         St_transformation* t)
{
    if (!surface || surface->kind != 201 || !surface->item) return false;
    const auto* plane = static_cast<const St_plane*>(surface->item);
    if (!st_transformation_from_axis2_placement(plane->position, t)) return false;
    t->scale = surfaceBox[2];
    return true;
}

void ClearTransformation(St_transformation* t) { st_free_entity(22, t); }

// A line p-curve has no trims: its range runs between the parameters of its
// end points (origin + t * scale * direction).
void LineRange(const St_curve_entity* curve, double range[2])
{
    if (curve->kind != 100 || !curve->item) return;
    const auto* line = static_cast<const St_line*>(curve->item);
    if (!line->start || !line->end || !line->further_point || !line->direction ||
        !line->direction->orientation) {
        return;
    }
    const St_cartesian_point& d = *line->direction->orientation;
    const double step = line->last * (d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(std::fabs(step) > kTiny)) return;
    const St_coords& o = *line->further_point;
    const auto at = [&](const St_coords& p) {
        return ((p.x - o.x) * d.x + (p.y - o.y) * d.y + (p.z - o.z) * d.z) / step;
    };
    range[0] = at(*line->start);
    range[1] = at(*line->end);
}

// The image of a p-curve comes out over parameters of its own; its knots go
// onto the p-curve's range so that a parameter read from
// the stream (a vertex, a point on the curve) lands where it belongs. Left
// as made when that range is not a bounded increasing one.
void CarryParameters(St_curve_entity* image, const double range[2])
{
    if (image->kind != 126 || !image->item || !Finite(range[0]) || !Finite(range[1]) ||
        !(range[1] - range[0] > kTiny)) {
        return;
    }
    auto* nurbs = static_cast<St_bspline_curve*>(image->item);
    if (!nurbs->knots || nurbs->knot_count < 2) return;
    const double from[2] = {nurbs->knots[0], nurbs->knots[nurbs->knot_count - 1]};
    const double to[2] = {range[0], range[1]};
    if (!(from[1] - from[0] > kTiny)) return;
    for (std::int32_t i = 0; i < nurbs->knot_count; ++i)
        g5r_cgm_map_value(nurbs->knots[i], from, to);
}

// A ruled surface's NURBS form runs over (0, 1) along its rails unless a
// box says otherwise; the curves on it hold the rails' own parameters, so
// the rails' knots are kept. False when the rails do not pair.
bool RuledToNurbs(const St_surface_entity* surface, St_surface_entity* out)
{
    const auto* ruled = static_cast<const St_ruled_surface*>(surface->item);
    const St_curve_entity* rail = ruled ? ruled->curve1 : nullptr;
    if (!rail || rail->kind != 126 || !rail->item) return false;
    const auto* nurbs = static_cast<const St_bspline_curve*>(rail->item);
    if (!nurbs->knots || nurbs->knot_count < 2) return false;
    const double box[4] = {nurbs->knots[0], nurbs->knots[nurbs->knot_count - 1], 0, 1};
    St_bspline_surface* result = st_new_nurbs_surface();
    if (!result) return false;
    if (!st_ruled_surface_to_bspline(ruled, result, box)) {
        st_free_bspline_surface(result);
        return false;
    }
    if (out->item) st_free_entity(out->kind, out->item);
    out->kind = 236;
    out->item = result;
    return true;
}

}  // namespace

void g5r_cgm_update_curve_limits(std::int32_t type, double u0, double u1, double box[2],
                                 g5r_CgmCurveLimits& limits)
{
    const bool wanted = std::fabs(u0 - u1) > kTiny && Finite(u0) && Finite(u1);
    const double margin = std::fabs(u1 - u0) / 10;
    if (type == g5r_CgmType::Line2D) {
        if (!wanted) return;
        limits.start = box[0] = u0;
        limits.end = box[1] = u1;
        limits.startRelative = limits.endRelative = 0;
    } else if (type == g5r_CgmType::Hermite2D) {
        if (!wanted) return;
        if (u0 > box[0] + kClose) {
            limits.start = u0;
            limits.startRelative = 0;
            box[0] = u0 - margin;
        }
        if (u1 < box[1] - kClose) {
            limits.end = u1;
            limits.endRelative = 0;
            box[1] = u1 + margin;
        }
    } else if (type == g5r_CgmType::Nurbs2D) {
        if (u0 < box[0] - kClose && Finite(u0)) {
            limits.start = u0;
            limits.startRelative = 0;
            box[0] = u0 - margin;
        }
        if (u1 > box[1] + kClose && Finite(u1)) {
            limits.end = u1;
            limits.endRelative = 0;
            box[1] = u1 + margin;
        }
    }
}

int g5r_cgm_read_pcurve_and_surface(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                                    St_surface_entity* surface, std::int32_t& surfaceType,
                                    double surfaceBox[4], double box[4], g5r_CgmCurveLimits* limits,
                                    int option)
{
    surfaceType = -1;
    if (!curve || !surface) return 1;
    // Down the carriers of curves on surfaces to the curve: the wrapper's
    // own range and the limits follow each carrier's parameter.
    double own[2] = {0, 0};
    bool ranged = false;
    g5r_CgmCurveLimits carried;
    if (limits) carried = *limits;
    std::int32_t work = key;
    for (int depth = 0; g5r_cgm_is_curve_on_surface(reader.GetObjectType(work)); ++depth) {
        g5r_CgmObject* object = reader.LoadObject(work);
        if (!object || object->children.empty() || depth >= kMaxWrapperDepth) return 1;
        g5r_CgmCurveOnSurfaceValues values;
        try {
            g5r_CgmRecordCursor in(reader, *object);
            std::string why;
            g5r_cgm_decode_curve_on_surface(in, *object, values, why);
        } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
            // Child 0 shares the wrapper's parameter: it is read unbounded
            // by the wrapper, bounded by the limits.
            reader.Problem(Pcatiav5r::Binary::g5r_format("curve on surfaces %d: ", work) +
                           error.what());
            values = g5r_CgmCurveOnSurfaceValues();
            values.carrier = g5r_cgm_on_surface_carrier(reader, *object);
        }
        const std::size_t c = values.carrier;
        const auto down = [&](double& t) {
            return g5r_cgm_child_parameter(values, c, t, t);
        };
        if (ranged) ranged = down(own[0]) && down(own[1]);
        if (!ranged && values.ranged) {
            own[0] = values.range[0];
            own[1] = values.range[1];
            ranged = down(own[0]) && down(own[1]);
        }
        if (c != 0 && !g5r_cgm_is_unbounded(carried.start)) down(carried.start);
        if (c != 0 && !g5r_cgm_is_unbounded(carried.end)) down(carried.end);
        work = reader.GetChild(work, static_cast<std::int32_t>(c));
    }
    g5r_CgmCurveLimits* bounds = limits ? &carried : nullptr;
    const std::int32_t type = reader.GetObjectType(work);
    int result = 1;
    if (g5r_cgm_is_space_curve(type) && reader.GetChildCount(work) == 0) {
        // A 3D curve: no surface.
        double range[2] = {0, 0};
        if (g5r_cgm_read_space_curve(reader, work, curve, range) != 0) return 1;
        if (bounds) {
            g5r_cgm_build_bounded_curve(curve, bounds->start, bounds->startSpan,
                                        bounds->startRelative != 0, bounds->end, bounds->endSpan,
                                        bounds->endRelative != 0, true);
        }
        result = 0;
    } else if (IsPCurve(type)) {
        result = ReadPCurve(reader, work, ranged ? own : nullptr, curve, surface, surfaceType,
                            surfaceBox, box, bounds, option);
        if (result != 0) {
            if (curve->item) st_free_entity(curve->kind, curve->item);
            curve->kind = 0;
            curve->item = nullptr;
            if (surface->item) st_free_entity(surface->kind, surface->item);
            surface->kind = 0;
            surface->item = nullptr;
        }
    }
    if (limits && result == 0) *limits = carried;
    return result;
}

int g5r_cgm_read_surface_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                               double box[4], g5r_CgmCurveLimits* limits, St_coords* start,
                               St_coords* end, int option)
{
    const Kit_FailureSubject subject(key);
    CurveHolder a;
    g5r_CgmSurfaceHolder q;
    std::int32_t k = -1;
    double w[4] = {-g5r_kCgmUnlimited, g5r_kCgmUnlimited, -g5r_kCgmUnlimited, g5r_kCgmUnlimited};
    if (g5r_cgm_read_pcurve_and_surface(reader, key, a.reference, q.reference, k, w, box, limits,
                                        option) != 0) {
        return 1;
    }
    const bool endsOnly = start && end;
    if (k == g5r_CgmType::Plane) {
        // The older planes leave their box's v minimum at 0 (a scale of 1);
        // compressed planes hold their real bounds there.
        double scaleBox[4] = {w[0], w[1], w[2], w[3]};
        if (g5r_cgm_plane_box_stored(g5r_CgmLayoutContext::Of(reader))) scaleBox[2] = 0;
        St_transformation* t = st_new_transformation();
        const bool placed = PlaneTransformation(q.reference, scaleBox, t);
        if (placed) st_transform_curve_entity(t, a.reference, kStTransformForward);
        ClearTransformation(t);
        if (!placed) return 1;
    }
    // A 3D curve, or one placed by its plane: the curve or its ends.
    if (k == -1 || k == g5r_CgmType::Plane) {
        if (endsOnly) {
            st_curve_start_point(a.reference, start);
            st_curve_end_point(a.reference, end);
        } else {
            a.MoveTo(curve);
        }
        return 0;
    }
    // The p-curve's own range, before it moves to the surface's box.
    double range[2] = {box[0], box[1]};
    LineRange(a.reference, range);
    // Other surfaces: the curve goes to the surface's own parameter box.
    double target[4] = {0, 1, 0, 1};
    std::int32_t swap = 0;
    double faceBox[4] = {w[0], w[1], w[2], w[3]};
    g5r_cgm_profile_angle_box(q.reference, faceBox);
    g5r_cgm_prepare_surface_range(faceBox, target, swap, k, false);
    if (swap) st_curve_swap_uv(a.reference);
    if (k != g5r_CgmType::NurbsSurface) g5r_cgm_map_curve_to_box(a.reference, w, target);
    // A trimmed surface is evaluated through its NURBS form over its trims.
    g5r_CgmSurfaceHolder trimmed;
    const St_surface_entity* under = q.reference;
    if (q.reference->kind == 221) {
        if (!g5r_cgm_trimmed_surface_to_nurbs(q.reference, trimmed.reference)) return 1;
        under = trimmed.reference;
    } else if (q.reference->kind == 213) {
        if (!RuledToNurbs(q.reference, trimmed.reference)) return 1;
        under = trimmed.reference;
    }
    const g5r_CgmArcDirections arcs = g5r_cgm_arc_directions(under);
    if (!endsOnly) {
        // The image of the p-curve on its surface.
        CurveHolder image;
        const int made =
            arcs.u || arcs.v
                ? st_curve_on_nurbs_surface_to_bspline(
                      a.reference, arcs.surface, g5r_cgm_map_arc_angles, &arcs, image.reference)
                : st_curve_on_surface_to_bspline(a.reference, under, image.reference);
        if (made != 1) return 1;
        CarryParameters(image.reference, range);
        if (curve->item) st_free_entity(curve->kind, curve->item);
        image.MoveTo(curve);
        return 0;
    }
    St_coords s, e;
    st_curve_start_point(a.reference, &s);
    st_curve_end_point(a.reference, &e);
    if (arcs.u || arcs.v) {
        g5r_cgm_map_arc_angles(&arcs, s.x, s.y);
        g5r_cgm_map_arc_angles(&arcs, e.x, e.y);
    }
    if (!st_surface_eval_ok(under, s.x, s.y, start) || !st_surface_eval_ok(under, e.x, e.y, end)) {
        return 1;
    }
    return 0;
}

int g5r_cgm_read_edge(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve)
{
    if (!curve || reader.GetObjectType(key) != g5r_CgmType::Edge) return 1;
    g5r_CgmCurveLimits limits;
    const std::int32_t children = reader.GetChildCount(key);
    if (children > 0) {
        const std::int32_t support = reader.GetChild(key, 0);
        limits.start =
            g5r_cgm_vertex_parameter(reader, reader.GetChild(key, 3), support, limits.startSpan);
        limits.end =
            g5r_cgm_vertex_parameter(reader, reader.GetChild(key, 4), support, limits.endSpan);
    }
    // The last curve that reads stands.
    int result = 1;
    bool pointsTried = false;
    for (std::int32_t i = 0; i < children; ++i) {
        const std::int32_t child = reader.GetChild(key, i);
        // Curves on surfaces, and space curves standing alone.
        const std::int32_t type = reader.GetObjectType(child);
        if (!g5r_cgm_is_curve_on_surface(type) && !g5r_cgm_is_space_curve(type)) continue;
        double box[4] = {g5r_kCgmUnlimited, -g5r_kCgmUnlimited, g5r_kCgmUnlimited,
                         -g5r_kCgmUnlimited};
        g5r_CgmCurveLimits local = limits;
        CurveHolder read;
        if (g5r_cgm_read_surface_curve(reader, child, read.reference, box, &local, nullptr, nullptr,
                                       0) == 0) {
            result = 0;
            if (curve->item) st_free_entity(curve->kind, curve->item);
            read.MoveTo(curve);
        } else if (result != 0 && !pointsTried && g5r_cgm_is_curve_on_surface(type)) {
            // A curve on a surface over a fin given by points only: the
            // edge's own points stand for it.
            const std::int32_t under = reader.GetChild(child, 0);
            if (reader.GetObjectType(under) != g5r_CgmType::EquationPCurve ||
                reader.GetChildCount(under) < 1)
                continue;
            pointsTried = true;
            std::vector<St_coords*> points;
            if (!g5r_cgm_read_object_points(reader, key, points)) continue;
            St_polyline* polyline = st_make<St_polyline>();
            polyline->count = static_cast<std::int32_t>(points.size());
            polyline->points = st_new_ptr_array<St_coords>(polyline->count);
            for (std::int32_t j = 0; j < polyline->count; ++j)
                polyline->points[j] = points[static_cast<std::size_t>(j)];
            if (curve->item) st_free_entity(curve->kind, curve->item);
            curve->kind = 101;
            curve->item = polyline;
            result = 0;
        }
    }
    if (result != 0) return 1;
    // The edge's identity and the graphic values of its feature.
    curve->header.source_id = key;
    std::int32_t id = 0;
    if (g5r_cgm_state().correspNames != 0 && g5r_corresp_query_id(key, id))
        curve->header.source_id = id;
    g5r_cgm_read_graphic_props(reader, key, curve->header);
    return 0;
}
