// Records and kit NURBS curves.
#include "kit/records/st_curve_kit.h"

#include <cmath>
#include <utility>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_constructors.h"

namespace {

// The largest multiplicity a uint8 can hold; the degree limit is one less because a clamped end
// knot has multiplicity degree + 1.
constexpr int32_t kMaxMultiplicity = 255;
constexpr int32_t kMaxDegree = 254;
constexpr int32_t kMaxCount = 1 << 24;

}  // namespace

Kit_SmartPtr<Kit_NurbsCurve> st_nurbs_curve_to_kit(const St_bspline_curve* r)
{
    if (!r || !r->points || !r->knots || !r->multiplicities) return {};
    if (r->degree < 1 || r->degree > kMaxDegree || r->count < 2 || r->count > kMaxCount ||
        r->knot_count < 2 || r->knot_count > kMaxCount) {
        return {};
    }
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    // Summed in 64 bits because the limits allow 2^24 knots of multiplicity 255, about 4.28e9,
    // which is more than an int32 holds.
    int64_t total = 0;
    for (int32_t i = 0; i < r->knot_count; ++i) {
        // Must come before the narrowing below, where 256 would turn into 0.
        if (r->multiplicities[i] < 1 || r->multiplicities[i] > kMaxMultiplicity) return {};
        knots.push_back(r->knots[i]);
        multiplicities.push_back(static_cast<std::uint8_t>(r->multiplicities[i]));
        total += r->multiplicities[i];
    }
    // The expanded knot vector must have count + degree + 1 entries: 4 points of degree 3 need 8,
    // as with the multiplicities 4 and 4.
    if (total != int64_t{r->count} + r->degree + 1) return {};
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    bool rational = false;
    for (int32_t i = 0; i < r->count; ++i) {
        const St_coords* p = r->points[i];
        if (!p) return {};
        points.push_back(Kit_pnt(p->x, p->y, p->z));
        const double w = r->weights ? r->weights[i] : 1.0;
        rational = rational || std::fabs(w - 1.0) > 1e-10;
        weights.push_back(w);
    }
    // When each weight is within 1e-10 of 1, the kit gets an empty list and so a polynomial curve.
    if (!rational) weights = Kit_tab<double>();
    return Kit_NurbsCurve::create(r->degree, knots, multiplicities, points, weights);
}

St_bspline_curve* st_nurbs_curve_from_kit(const Kit_NurbsCurve& curve)
{
    const int count = static_cast<int>(curve.GetControlPoints().size());
    if (count < 1) return nullptr;
    St_bspline_curve* out = st_new_nurbs_curve();
    if (!out) return nullptr;
    out->degree = curve.GetDegree();
    out->count = count;
    out->closed = 0;
    out->self_intersect = 0;
    out->points = st_new_ptr_array<St_coords>(count);
    out->weights = st_new_value_array<double>(count);
    for (int i = 0; i < count; ++i) {
        const Kit_pnt& p = curve.GetControlPoints()[static_cast<std::size_t>(i)];
        // Each point becomes a new record, so the result shares nothing with the kit curve.
        out->points[i] = st_new_coords_xyz(p.x, p.y, p.z);
        out->weights[i] = curve.GetWeight(i);
    }
    out->knot_count = curve.GetNumKnots();
    out->knots = st_new_value_array<double>(out->knot_count);
    out->multiplicities = st_new_value_array<int32_t>(out->knot_count);
    for (int k = 0; k < out->knot_count; ++k) {
        out->knots[k] = curve.GetKnotValue(k);
        out->multiplicities[k] = curve.GetMultiplicity(k);
    }
    return out;
}

bool st_fill_nurbs_curve(St_bspline_curve* record, const Kit_NurbsCurve& curve)
{
    if (!record) return false;
    St_bspline_curve* fresh = st_nurbs_curve_from_kit(curve);
    // The new data are built in full before the record is touched, so a failure leaves it
    // unchanged.
    if (!fresh) return false;
    // The curve data change hands, the headers stay; the old data leave
    // with the fresh record.
    std::swap(*record, *fresh);
    // The first swap exchanged the headers as well; this one puts each back with its own record.
    std::swap(record->header, fresh->header);
    st_free_bspline_curve(fresh);
    return true;
}
