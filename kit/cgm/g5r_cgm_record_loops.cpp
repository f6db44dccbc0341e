#include "kit/cgm/g5r_cgm_record_loops.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_resample.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_domain.h"

namespace {

constexpr double kTiny = 1e-8;

bool Degenerate(const double box[4])
{
    return !(std::fabs(box[1] - box[0]) >= kTiny) || !(std::fabs(box[3] - box[2]) >= kTiny);
}

bool OverNurbs(const St_surface_entity* surface)
{
    if (!surface || surface->kind != 221 || !surface->item) return false;
    const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    return trimmed->basis_surface && trimmed->basis_surface->kind == 236;
}

// The NURBS and offset records a face's wrapped surface reads as keep its
// polynomial p-curves in the stream's parameters: the box their loops are
// mapped to is not the one those surfaces run over (their lines are off
// with it), and moved there the polynomial p-curves lose the faces.
bool PolynomialsKept(const St_surface_entity* surface)
{
    return surface && (surface->kind == 236 || surface->kind == 240);
}

void Reverse(St_composite_curve* loop)
{
    const std::uint8_t curves = 1;
    st_reverse_curve_list(loop, &curves);
}

constexpr double kTwoPi = 6.283185307179586;
constexpr double kChained = 0.001;
constexpr std::int32_t kOuterSeam = 331;

St_rectangular_trimmed_surface* Trimmed(St_surface_entity* surface)
{
    return surface && surface->kind == 221 && surface->item
               ? static_cast<St_rectangular_trimmed_surface*>(surface->item)
               : nullptr;
}

// The knot range of a closed NURBS profile (itself or the basis of a
// trimmed curve): closed by its word or by its end points.
bool ClosedProfileRange(const St_curve_entity* profile, double range[2])
{
    if (!profile || !profile->item) return false;
    const St_curve_entity* basis = profile;
    if (profile->kind == kStKindTrimmedCurve)
        basis = static_cast<const St_trimmed_curve*>(profile->item)->basis_curve;
    if (!basis || basis->kind != 126 || !basis->item) return false;
    const auto* nurbs = static_cast<const St_bspline_curve*>(basis->item);
    if (!nurbs->knots || nurbs->knot_count < 2 || !nurbs->points || nurbs->count < 2) return false;
    const bool closed = nurbs->closed == 1 ||
                        st_coords_equal(nurbs->points[0], nurbs->points[nurbs->count - 1], kTiny);
    if (!closed) return false;
    range[0] = nurbs->knots[0];
    range[1] = nurbs->knots[nurbs->knot_count - 1];
    return true;
}

void ShiftV(St_curve_entity* curve, double dv)
{
    auto* nurbs = static_cast<St_bspline_curve*>(curve->item);
    for (std::int32_t i = 0; nurbs->points && i < nurbs->count; ++i) {
        if (nurbs->points[i]) nurbs->points[i]->y += dv;
    }
}

// A loop of three segments: a trimmed surface's v range widened to the
// loop's when it is less than a turn; the computed B-spline segments of a
// loop with one segment from the stream put a turn up in v when that
// closes a gap (a loop already closed is left as it is).
void FitThreeSegments(St_surface_entity* surface, St_composite_curve* loop)
{
    if (st_composite_segment_count(loop) != 3) return;
    double box[4] = {1e50, -1e50, 1e50, -1e50};
    int read = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        st_curve_bounding_box(st_composite_segment_curve(loop, i), box);
        if (loop->segment(i)->flag == 1) ++read;
    }
    St_rectangular_trimmed_surface* trimmed = Trimmed(surface);
    if (trimmed && box[2] <= box[3] && box[3] - box[2] < kTwoPi &&
        (box[2] < trimmed->v_start || box[3] > trimmed->v_end)) {
        trimmed->v_start = box[2];
        trimmed->v_end = box[3];
    }
    if (read != 1 || !st_composite_curve_has_gap(loop, kChained)) return;
    std::vector<St_curve_entity*> shifted;
    for (std::int32_t i = 0; i < 3; ++i) {
        St_curve_entity* curve = st_composite_segment_curve(loop, i);
        if (loop->segment(i)->flag == 1 || !curve || curve->kind != 124 || !curve->item) continue;
        ShiftV(curve, kTwoPi);
        shifted.push_back(curve);
    }
    if (st_composite_curve_has_gap(loop, kChained)) {
        for (St_curve_entity* curve : shifted) ShiftV(curve, -kTwoPi);
    }
}

// Gaps of an outer loop across the seam of a periodic surface closed.
void CloseSeamGaps(St_surface_entity* surface, St_composite_curve* loop, bool computed,
                   const double targetBox[4])
{
    double range[2];
    if (St_rectangular_trimmed_surface* trimmed = Trimmed(surface)) {
        if (std::fabs(trimmed->v_end - trimmed->v_start - kTwoPi) < kTiny &&
            st_composite_segment_count(loop) > 2 && computed) {
            st_composite_curve_close_gaps(loop, kOuterSeam, 1, trimmed->v_start, trimmed->v_end,
                                          kChained);
        }
        const St_surface_entity* basis = trimmed->basis_surface;
        if (basis && basis->kind == 212 && basis->item &&
            ClosedProfileRange(static_cast<const St_revolution_surface*>(basis->item)->swept_curve,
                               range)) {
            st_composite_curve_close_gaps(loop, kOuterSeam, 0, range[0], range[1], kChained);
        }
        return;
    }
    if (!surface || surface->kind != 211 || !surface->item) return;
    const St_curve_entity* profile =
        static_cast<const St_linear_extrusion_surface*>(surface->item)->swept_curve;
    if (ClosedProfileRange(profile, range)) {
        st_composite_curve_close_gaps(loop, kOuterSeam, 0, range[0], range[1], kChained);
    } else if (profile && profile->kind == 122 && profile->item) {
        const auto* nurbs = static_cast<const St_bspline_curve*>(profile->item);
        if (nurbs->points && nurbs->count >= 2 &&
            st_coords_equal(nurbs->points[0], nurbs->points[nurbs->count - 1], kTiny)) {
            st_composite_curve_close_gaps(loop, kOuterSeam, 0, targetBox[0], targetBox[1],
                                          kChained);
        }
    }
}

bool TrimmedEllipse(const St_curve_entity* curve)
{
    if (curve->kind != kStKindTrimmedCurve) return false;
    const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
    return trimmed->basis_curve && trimmed->basis_curve->kind == 112;
}

// Trimmed ellipses of the outer loop become their NURBS form before u and
// v are exchanged: the box mapping scales a conic by the u scale alone,
// which bends an ellipse out of shape once the two scales differ.
void EllipsesToNurbs(St_composite_curve* loop) { g5r_cgm_segments_to_nurbs(loop, TrimmedEllipse); }

// Exchange, mapping and orientation shared by both loops; outer: map only
// the segments read from the stream and run counter-clockwise.
int Fit(St_surface_entity* surface, St_composite_curve* loop, std::int32_t& orientation,
        const double faceBox[4], const double targetBox[4], bool swap, bool keep, bool outer)
{
    if (Degenerate(faceBox) || !loop) return 1;
    if (swap) {
        if (outer) EllipsesToNurbs(loop);
        st_composite_curve_swap_uv(loop);
        orientation = 1 - orientation;
    }
    const std::int32_t n = st_composite_segment_count(loop);
    bool computed = false;
    for (std::int32_t i = 0; i < n; ++i) {
        St_composite_curve_segment* segment = loop->segment(i);
        if (!segment || !segment->parent) continue;
        if (outer && segment->flag != 1) computed = true;
        if (!outer || segment->flag == 1) {
            g5r_cgm_map_curve_to_box(segment->parent, faceBox, targetBox,
                                     !PolynomialsKept(surface));
        } else if (OverNurbs(surface) || swap) {
            // A segment made from its edge's points is in the surface's own
            // parameters: it takes no swap.
            st_curve_swap_uv(segment->parent);
        }
    }
    if (!keep) {
        if (orientation == 0) Reverse(loop);
        st_curve_resample(loop, kChained);
        // Positive area: clockwise.
        const double area = st_composite_curve_measure(loop);
        if (outer ? area > 0 : area < 0) Reverse(loop);
    }
    if (!outer) return 0;
    FitThreeSegments(surface, loop);
    if (!keep) CloseSeamGaps(surface, loop, computed, targetBox);
    return 0;
}

}  // namespace

void g5r_cgm_segments_to_nurbs(St_composite_curve* loop, bool (*which)(const St_curve_entity*))
{
    const std::int32_t n = st_composite_segment_count(loop);
    for (std::int32_t i = 0; i < n; ++i) {
        St_curve_entity* curve = st_composite_segment_curve(loop, i);
        if (!curve || !curve->item || !which(curve)) continue;
        std::int32_t spans = -1;
        St_bspline_curve* nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0);
        if (!nurbs) continue;
        st_free_entity(curve->kind, curve->item);
        curve->kind = 126;
        curve->item = nurbs;
    }
}

int g5r_cgm_fit_face_uv_box(St_surface_entity* surface, St_composite_curve* loop,
                            std::int32_t& orientation, const double faceBox[4],
                            const double targetBox[4], bool swap, bool keep)
{
    return Fit(surface, loop, orientation, faceBox, targetBox, swap, keep, true);
}

int g5r_cgm_orient_face_loops(St_surface_entity* surface, St_composite_curve* loop,
                              std::int32_t& orientation, const double faceBox[4],
                              const double targetBox[4], bool swap, bool keep)
{
    return Fit(surface, loop, orientation, faceBox, targetBox, swap, keep, false);
}
