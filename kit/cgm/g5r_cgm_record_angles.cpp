/*
 * Handles angles on trimmed tori and spheres and on NURBS surfaces made of circular arcs. Arc
 * detection marks the directions whose knots are angles, and the mapping turns an angle there into
 * the parameter that reaches it; point evaluation chains the two after converting a trimmed
 * surface to NURBS. The box functions turn lengths into angles, or rewrite a trimmed torus
 * together with its target box so that the two stay in step.
 */
#include "kit/cgm/g5r_cgm_record_angles.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_surface_bspline.h"

namespace {

// Shared by several tests: the smallest knot span, sphere scale and axis length accepted, and the
// slack when counting turns.
constexpr double kTiny = 1e-8;
constexpr double kTwoPi = 6.283185307179586;

bool CircularArcs(const St_bspline_surface& s, bool u)
{
    const std::int32_t degree = u ? s.u_degree : s.v_degree;
    const std::int32_t count = u ? s.u_knot_count : s.v_knot_count;
    const double* knots = u ? s.u_knots : s.v_knots;
    const std::int32_t* multiplicities = u ? s.u_multiplicities : s.v_multiplicities;
    const std::int32_t points = u ? s.u_count : s.v_count;
    // With each inner knot doubled, n distinct knots need 2n - 1 points: a circle in quarters has
    // 5 knots and 9 points.
    if (degree != 2 || count < 2 || !knots || !multiplicities || !s.weights || !s.weights[0] ||
        points != 2 * count - 1) {
        return false;
    }
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        const double span = knots[i + 1] - knots[i];
        if (i > 0 && multiplicities[i] != 2) return false;
        // The negated comparison also refuses a NaN span. Both limits protect ArcParameter, whose
        // divisor tan(span / 4) must be neither zero nor near its pole.
        if (!(span > kTiny) || span > 3.2) return false;
        // Point 2i + 1 is the middle one of span i; a quarter turn needs the weight cos(pi / 4) =
        // 0.7071. Only the first row or column across is sampled.
        const double weight = u ? s.weights[2 * i + 1][0] : s.weights[0][2 * i + 1];
        if (std::fabs(weight - std::cos(span / 2)) > 1e-9) return false;
    }
    return true;
}

double ArcParameter(const double* knots, std::int32_t count, double angle)
{
    // A direction of a whole turn (a torus' profile circle) takes an angle
    // beyond it by whole turns: the stream's profile may run past 2 pi.
    const double first = knots[0], last = knots[count - 1];
    if (std::fabs(last - first - kTwoPi) < 1e-9 && std::isfinite(angle) &&
        (angle < first || angle > last)) {
        // For knots from 0 to 2 pi, 7 becomes 0.7168, while -1 stays -1 after fmod and needs the
        // added turn to reach 5.2832.
        angle = first + std::fmod(angle - first, kTwoPi);
        if (angle < first) angle += kTwoPi;
    }
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        if (angle < knots[i] || angle > knots[i + 1]) continue;
        const double half = (knots[i + 1] - knots[i]) / 2;
        const double off = angle - (knots[i] + half);
        // On such an arc the tangent of half the angle from mid-span grows linearly with the
        // parameter. In a span from 0 to pi / 2, the angle 0.3927 gives s = 0.2599 and the
        // parameter 0.4082; the ends and the middle map to themselves.
        const double s = (std::tan(off / 2) / std::tan(half / 2) + 1) / 2;
        return knots[i] + s * 2 * half;
    }
    // A finite angle outside the knots is passed back unchanged.
    return angle;
}

const St_rectangular_trimmed_surface* TrimmedOver(const St_surface_entity* surface,
                                                  std::int32_t basisKind)
{
    // The item pointer is untyped, so the kind must be tested before the cast.
    if (!surface || surface->kind != 221 || !surface->item) return nullptr;
    const auto* t = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    return t->basis_surface && t->basis_surface->kind == basisKind ? t : nullptr;
}

}  // namespace

g5r_CgmArcDirections g5r_cgm_arc_directions(const St_surface_entity* surface)
{
    // The result borrows the NURBS surface and must not outlive it. For other kinds both flags
    // stay false, and the mapping then never reads the null surface.
    g5r_CgmArcDirections arcs;
    if (surface && surface->kind == 236 && surface->item) {
        arcs.surface = static_cast<const St_bspline_surface*>(surface->item);
        arcs.u = CircularArcs(*arcs.surface, true);
        arcs.v = CircularArcs(*arcs.surface, false);
    }
    return arcs;
}

void g5r_cgm_map_arc_angles(const void* context, double& u, double& v)
{
    const auto& arcs = *static_cast<const g5r_CgmArcDirections*>(context);
    if (arcs.u) u = ArcParameter(arcs.surface->u_knots, arcs.surface->u_knot_count, u);
    if (arcs.v) v = ArcParameter(arcs.surface->v_knots, arcs.surface->v_knot_count, v);
}

void g5r_cgm_profile_angle_box(const St_surface_entity* surface, double box[4])
{
    if (const St_rectangular_trimmed_surface* torus = TrimmedOver(surface, 205)) {
        // The torus' box holds its profile in lengths (angles times its
        // profile scale); its trims hold the angles.
        box[0] = torus->u_start;
        box[1] = torus->u_end;
        return;
    }
    if (TrimmedOver(surface, 204)) {
        // A v range of 62.832 gives k = 10, so a u range of -15.708 to 15.708 becomes -1.5708 to
        // 1.5708. The v range keeps its lengths, so a second call would divide u again.
        const double k = (box[3] - box[2]) / kTwoPi;
        if (!std::isfinite(k) || !(k > kTiny) || !std::isfinite(box[0]) || !std::isfinite(box[1]))
            return;
        box[0] /= k;
        box[1] /= k;
    }
}

bool g5r_cgm_record_surface_point(const St_surface_entity* surface, double u, double v,
                                  St_coords* out)
{
    if (!surface || !out) return false;
    if (surface->kind != 221) return st_surface_eval_ok(surface, u, v, out);
    // The conversion is repeated on every call for a trimmed surface. The holder is declared first
    // because the arc data points into its surface.
    const g5r_CgmSurfaceHolder holder;
    St_surface_entity* nurbs = holder.reference;
    bool ok = g5r_cgm_trimmed_surface_to_nurbs(surface, nurbs);
    if (ok) {
        const g5r_CgmArcDirections arcs = g5r_cgm_arc_directions(nurbs);
        if (arcs.u || arcs.v) g5r_cgm_map_arc_angles(&arcs, u, v);
        ok = st_surface_eval_ok(nurbs, u, v, out);
    }
    return ok;
}

bool g5r_cgm_mirror_torus_profile(St_surface_entity* surface, double targetBox[4])
{
    if (!TrimmedOver(surface, 205)) return false;
    auto* torus = static_cast<St_rectangular_trimmed_surface*>(surface->item);
    // A left-handed torus' profile already runs as the record form's.
    if (torus->u_sense == 0) return false;
    const double low = -std::max(targetBox[0], targetBox[1]);
    // The sum is tested too because std::max can drop a NaN or hide a negative infinity in one of
    // its arguments.
    if (!std::isfinite(low) || !std::isfinite(targetBox[0] + targetBox[1])) return false;
    // Whole turns on until the range starts at 0 or after; bounded by the
    // turns it stands off.
    double shift = 0;
    // The slack keeps rounding from adding a turn too many when the range is exactly one turn.
    if (low < -kTiny) shift = kTwoPi * std::ceil(-low / kTwoPi - kTiny);
    if (!std::isfinite(shift)) return false;
    // A box of 0.5 to 2 gets a shift of 2 pi and becomes 5.783 to 4.283, with trims from 4.283 to
    // 5.783. A second call would turn the profile back over, so apply it once per face.
    targetBox[0] = shift - targetBox[0];
    targetBox[1] = shift - targetBox[1];
    torus->u_start = targetBox[1];
    torus->u_end = targetBox[0];
    return true;
}

bool g5r_cgm_rebase_torus_turn(St_surface_entity* surface, double targetBox[4])
{
    if (!TrimmedOver(surface, 205)) return false;
    auto* torus = static_cast<St_rectangular_trimmed_surface*>(surface->item);
    const double start = g5r_cgm_torus_turn_start(torus->v_start, torus->v_end);
    if (start == 0) return false;
    const auto* basis = static_cast<const St_elementary_surface*>(torus->basis_surface->item);
    St_axis2_placement_3d* frame = basis ? basis->position : nullptr;
    // The checks come before the first write, so a false result leaves torus and box unchanged.
    if (!frame || !frame->axis || !frame->ref_direction) return false;
    const St_cartesian_point& z = *frame->axis;
    St_cartesian_point& x = *frame->ref_direction;
    const double length = std::sqrt(z.x * z.x + z.y * z.y + z.z * z.z);
    if (!(length > kTiny)) return false;
    // Turning the reference direction forward by the start makes up for lowering the angles, so
    // points stay in place: with a start of 0.5, a box v of 1 to 2 becomes 0.5 to 1.5.
    const g5r_CgmXyz turned = g5r_cgm_turn_about_axis(
        {z.x / length, z.y / length, z.z / length}, {x.x, x.y, x.z}, start);
    x.x = turned.x;
    x.y = turned.y;
    x.z = turned.z;
    targetBox[2] -= start;
    targetBox[3] -= start;
    torus->v_end -= start;
    torus->v_start = 0;
    return true;
}
