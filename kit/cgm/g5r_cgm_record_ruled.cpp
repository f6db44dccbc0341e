/*
 * Turns a ruled surface object into a record surface spanned by two NURBS curves. The decoded
 * Hermite rails are cut to one u range and converted, first each by itself and then, when their
 * knot nets differ, both together. The ruling range is settled from the record and the caller's
 * box, and each pair of control points is slid along its line to the two ends of that range.
 * Neither the surface reference nor the box is written until both rails stand, so a failing read
 * leaves them as they came.
 */
#include "kit/cgm/g5r_cgm_record_ruled.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_record_swept.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_fillet_surface.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kTiny = 1e-8;

bool Limited(double bound) { return std::fabs(bound) < g5r_kCgmUnlimited / 2; }
// An unlimited box bound adds nothing to a ruling target (it would throw
// the rails out to 1e50).
double Margin(double bound) { return Limited(bound) ? std::fabs(bound) : 0; }

// One rail as a NURBS record over (t0, t1), or null.
St_bspline_curve* RailNurbs(const g5r_CgmHermite& rail, double t0, double t1)
{
    // The trimmed curve only carries the polynomial into the conversion and is freed with it
    // afterwards; the NURBS record returned is the caller's to free.
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    St_curve_entity* basis = st_make<St_curve_entity>();
    basis->kind = 151;
    basis->item = g5r_cgm_hermite_polynomial(rail);
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(t0);
    trimmed->trim2[0].set_parameter(t1);
    St_curve_entity* curve = st_make<St_curve_entity>();
    curve->kind = kStKindTrimmedCurve;
    curve->item = trimmed;
    St_bspline_curve* nurbs = g5r_cgm_profile_to_nurbs(curve);
    st_free_curve_entity(curve);
    return nurbs;
}

// Whether the rulings can pair the rails' control points: one degree, one
// count and one knot net.
bool SameNet(const St_bspline_curve& a, const St_bspline_curve& b)
{
    if (a.degree != b.degree || a.count != b.count || a.knot_count != b.knot_count ||
        !a.knots || !b.knots || !a.multiplicities || !b.multiplicities)
        return false;
    // Knots may differ by rounding, but multiplicities must match exactly: one more or less would
    // pair control points of different spans.
    for (std::int32_t k = 0; k < a.knot_count; ++k) {
        if (std::fabs(a.knots[k] - b.knots[k]) > kTiny || a.multiplicities[k] != b.multiplicities[k])
            return false;
    }
    return true;
}

// Rails whose own conversions come out with different nets are converted
// again together: one degree, one knot vector and one parametrisation over
// (t0, t1) of the first.
void MakeCompatible(const g5r_CgmRuledSurface& r, double t0, double t1, St_bspline_curve* rails[2])
{
    if (rails[0] && rails[1] && SameNet(*rails[0], *rails[1])) return;
    // Both rails go even if only one failed, since a common net comes only from converting the two
    // together. If a polynomial is missing the rails stay null, which the caller tests.
    for (int i = 0; i < 2; ++i) {
        if (rails[i]) st_free_entity(126, rails[i]);
        rails[i] = nullptr;
    }
    St_polynomial_curve* a = g5r_cgm_hermite_polynomial(r.curves[0]);
    St_polynomial_curve* b = g5r_cgm_hermite_polynomial(r.curves[1]);
    if (a && b) st_polynomial_curves_to_compatible_bsplines(a, b, t0, t1, &rails[0], &rails[1]);
    if (a) st_free_entity(151, a);
    if (b) st_free_entity(151, b);
}

}  // namespace

int g5r_cgm_read_ruled_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                               double box[4], std::int32_t boxFlags)
{
    const std::int32_t type = reader.GetObjectType(key);
    if (!surface || (type != g5r_CgmType::GenericRuled && type != g5r_CgmType::Ruled)) return 1;
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_read_surface_values(reader, key, values)) return 1;
    const g5r_CgmRuledSurface& r = values.ruled;
    const std::vector<double>& nodes = r.curves[0].nodes;
    const double railStart = nodes.front(), railEnd = nodes.back();
    double F = box[0], E = box[1];
    // The box range stands only if it has width, is limited and does not start before the rail;
    // otherwise it is joined with the record's. With u0 = 0, u1 = 5 and an empty box 2..2, F
    // becomes 0 and E 5.
    if (!(std::fabs(box[1] - box[0]) > kTiny) || railStart > box[0] || !Limited(box[0]) ||
        !Limited(box[1])) {
        F = Limited(box[0]) ? std::min(r.u0, box[0]) : r.u0;
        E = Limited(box[1]) ? std::max(r.u1, box[1]) : r.u1;
    }
    // The targets reach one unit past the stored ruling range and further by the size of each box
    // bound: 0..10 with a box of -2..12 gives -3..23, with an unlimited box -1..11.
    double t0 = r.r0 - 1 - Margin(box[2]);
    double t1 = r.r1 + 1 + Margin(box[3]);
    if ((boxFlags & 8) != 0 && Limited(box[2]) && Limited(box[3]) &&
        std::fabs(box[3] - box[2]) > kTiny) {
        t0 = box[2];
        t1 = box[3];
    }
    const double c0 = std::max(F, railStart), c1 = std::min(E, railEnd);
    // Written as a negated test so that a NaN bound is refused as well as an empty range.
    if (!(c1 - c0 > kTiny)) {
        reader.Problem(
            Pcatiav5r::Binary::g5r_format("object %d of type %d: empty u range", key, type));
        return 1;
    }
    St_bspline_curve* rails[2] = {RailNurbs(r.curves[0], c0, c1), RailNurbs(r.curves[1], c0, c1)};
    // The rulings pair the rails' control points: both need the same net.
    MakeCompatible(r, c0, c1, rails);
    if (!rails[0] || !rails[1] || !SameNet(*rails[0], *rails[1]) || !rails[0]->points ||
        !rails[1]->points) {
        for (St_bspline_curve* rail : rails) {
            if (rail) st_free_entity(126, rail);
        }
        reader.Problem(
            Pcatiav5r::Binary::g5r_format("object %d of type %d: rails not converted", key, type));
        return 1;
    }
    // Places of the two targets on a ruling, 0 at the first rail and 1 at the second: with w = 0,
    // z = 10 and targets -3 and 23, a is -0.3 and b is 2.3.
    const double a = (t0 - r.w) / (r.z - r.w), b = (t1 - r.w) / (r.z - r.w);
    for (std::int32_t i = 0; i < rails[0]->count; ++i) {
        St_coords* p = rails[0]->points[i];
        St_coords* q = rails[1]->points[i];
        if (!p || !q) continue;
        // Start and difference are taken before p is written, because q is computed from the
        // unmoved p too.
        const double from[3] = {p->x, p->y, p->z};
        const double d[3] = {q->x - p->x, q->y - p->y, q->z - p->z};
        p->x = from[0] + d[0] * a;
        p->y = from[1] + d[1] * a;
        p->z = from[2] + d[2] * a;
        q->x = from[0] + d[0] * b;
        q->y = from[1] + d[1] * b;
        q->z = from[2] + d[2] * b;
    }
    St_ruled_surface* ruled = st_make<St_ruled_surface>();
    St_curve_entity** slots[2] = {&ruled->curve1, &ruled->curve2};
    for (int i = 0; i < 2; ++i) {
        St_curve_entity* rail = st_make<St_curve_entity>();
        rail->kind = 126;
        // From here the ruled record owns the rails, so they must not be freed separately.
        rail->item = rails[i];
        *slots[i] = rail;
    }
    surface->header.source_id = key;
    surface->kind = 213;
    surface->item = ruled;
    box[0] = F;
    box[1] = E;
    box[2] = t0;
    box[3] = t1;
    return 0;
}
