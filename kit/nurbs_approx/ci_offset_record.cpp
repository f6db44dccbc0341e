// The offset approximation on neutral records.
#include "kit/nurbs_approx/ci_offset_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_surface.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr double kSnap = 1e-4;
constexpr double kShortestSnapped = 1e-6;
constexpr double kKnotMargin = 0.01;
constexpr std::int32_t kNurbsKind = 236;

struct Knots {
    const double* values;
    int32_t count;
};

// A null record gives null values, which both box functions test for, so the box then stays as it
// came.
Knots KnotsOf(const St_bspline_surface* record, int direction)
{
    if (record == nullptr) return {nullptr, 0};
    return direction == 0 ? Knots{record->u_knots, record->u_knot_count}
                          : Knots{record->v_knots, record->v_knot_count};
}

}  // namespace

std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_FromNurbsRecord(const St_bspline_surface* record)
{
    Kit_SmartPtr<Kit_NurbsSurface> surface = st_nurbs_surface_to_kit(record);
    return surface ? Kit_Ci_FromNurbsSurface(*surface) : nullptr;
}

St_bspline_surface* Kit_Ci_ToNurbsRecord(const Kit_Ci_S_NURBS& surface)
{
    Kit_SmartPtr<Kit_NurbsSurface> kit = Kit_Ci_ToNurbsSurface(surface);
    return kit ? st_nurbs_surface_from_kit(*kit) : nullptr;
}

void Kit_Ci_SnapBoxToKnots(const St_bspline_surface* record, double box[4])
{
    if (box == nullptr) return;
    for (int d = 0; d < 2; ++d) {
        const Knots knots = KnotsOf(record, d);
        if (knots.values == nullptr) continue;
        double lo = box[2 * d], hi = box[2 * d + 1];
        bool snapped = false;
        for (int32_t k = 0; k < knots.count; ++k) {
            const double knot = knots.values[k];
            // Compared with the bound as it came, not with lo, so a snap to one knot does not
            // shift the reach for the next.
            if (std::fabs(box[2 * d] - knot) <= kSnap) {
                lo = knot;
                snapped = true;
            }
            if (std::fabs(box[2 * d + 1] - knot) <= kSnap) {
                hi = knot;
                snapped = true;
            }
        }
        // Both bounds can land on one knot: 0.49995 and 0.50005 both go to 0.5, an empty range,
        // and the box then keeps its own values. A bound that found no knot is written back
        // unchanged.
        if (snapped && hi - lo > kShortestSnapped) {
            box[2 * d] = lo;
            box[2 * d + 1] = hi;
        }
    }
}

void Kit_Ci_WidenBoxTowardKnots(const St_bspline_surface* record, double box[4])
{
    if (box == nullptr) return;
    for (int d = 0; d < 2; ++d) {
        const Knots knots = KnotsOf(record, d);
        const double lo = box[2 * d], hi = box[2 * d + 1];
        double below = lo, above = hi;
        bool anyBelow = false, anyAbove = false;
        for (int32_t k = 0; knots.values != nullptr && k < knots.count; ++k) {
            const double knot = knots.values[k];
            // With knots 0, 0.5 and 1, the range 0.2 to 0.6 finds 0 below and 1 above and becomes
            // 0.18 to 0.64. A lower bound of 0.505 skips 0.5, which is inside the margin, and
            // measures from 0.
            if (knot < lo - kKnotMargin && (!anyBelow || knot > below)) {
                below = knot;
                anyBelow = true;
            }
            if (knot > hi + kKnotMargin && (!anyAbove || knot < above)) {
                above = knot;
                anyAbove = true;
            }
        }
        box[2 * d] = lo - std::fabs(lo - below) / 10;
        box[2 * d + 1] = hi + std::fabs(hi - above) / 10;
    }
}

// A null from any of the three steps ends in kitErrorCannotCompute with *result unwritten. The
// status is cleared first so that an earlier error in it cannot pass for this call's.
Kit_StatusValue Kit_Ci_OffsetNurbs(Kit_StatusValue& status, const St_bspline_surface* record,
                                   double distance, St_bspline_surface** result)
{
    status.clear();
    St_bspline_surface* out = nullptr;
    if (std::unique_ptr<Kit_Ci_S_NURBS> basis = Kit_Ci_FromNurbsRecord(record)) {
        if (std::unique_ptr<Kit_Ci_S_NURBS> offset = Kit_CiRunOffset(*basis, distance, nullptr))
            out = Kit_Ci_ToNurbsRecord(*offset);
    }
    if (out == nullptr) {
        status = Kit_StatusValue(kitErrorCannotCompute);
    } else if (result != nullptr) {
        *result = out;
    } else {
        // No place was given for the record, so it is freed here; the status still reports
        // success.
        st_free_bspline_surface(out);
    }
    return status;
}

int Kit_Ci_OffsetSurfaceRecord(const St_offset_surface* offset, const double* box,
                               St_bspline_surface** result)
{
    if (offset == nullptr || result == nullptr) return kitErrorNullPointer;
    const St_surface_entity* basis = offset->basis_surface;
    // The basis within the box; its whole form (perhaps its own record) when
    // it has none there.
    St_bspline_surface* boxed = basis != nullptr ? st_surface_to_bspline_box(basis, box) : nullptr;
    // A huge NURBS basis of one straight column goes through its ruled
    // replacement whole, whose own knots then give the box its margin.
    if (basis != nullptr && basis->kind == kNurbsKind) {
        if (St_bspline_surface* ruled = st_nurbs_surface_simplify_ruled(
                static_cast<const St_bspline_surface*>(basis->item))) {
            // The ruled form takes the place of the boxed one, which is freed first; the pointer
            // then owns the new record for the cut below.
            st_free_bspline_surface(boxed);
            boxed = ruled;
        }
    }
    St_bspline_surface* whole = nullptr;
    int32_t wholeStatus = -1;
    // Built only as the fallback; wholeStatus starts at -1 so that nothing is freed at the end
    // unless this call ran and set 0.
    if (boxed == nullptr) whole = st_surface_to_bspline(basis, &wholeStatus);
    // With a box, the boxed form is cut to it widened toward its knots,
    // so that the patches reach a little past the region used.
    St_bspline_surface* restricted = nullptr;
    if (boxed != nullptr && box != nullptr) {
        double wide[4] = {box[0], box[1], box[2], box[3]};
        // Widening comes first and snapping second, so that the bounds actually cut at are the
        // ones put on knots. Both work on the local copy.
        Kit_Ci_WidenBoxTowardKnots(boxed, wide);
        Kit_Ci_SnapBoxToKnots(boxed, wide);
        restricted = kit_iwapi_restrict_surface(boxed, wide);
    }
    const St_bspline_surface* nurbs = restricted ? restricted : boxed ? boxed : whole;
    Kit_StatusValue status;
    St_bspline_surface* out = nullptr;
    Kit_Ci_OffsetNurbs(status, nurbs, offset->distance, &out);
    if (out != nullptr) {
        st_copy_header(&out->header, &offset->header);
        *result = out;
    }
    // The restriction may hand back the boxed form with one more holder.
    st_free_bspline_surface(restricted);
    st_free_bspline_surface(boxed);
    // Status 0 marks a form to be freed here; with another status the pointer may be the basis's
    // own record and is left alone.
    if (wholeStatus == 0) st_free_bspline_surface(whole);
    return status.code();
}
