// Curves in a surface's parameter plane mapped into space.
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_grid.h"

namespace {

constexpr int32_t kSpans = 25;
constexpr int32_t kDegree = 5;

// Missing read options count as unit ranges, so a surface's own ranges are used only when options
// exist and their unitSurfaceRanges is zero.
bool unit_ranges()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return !current || !*current || (*current)->unitSurfaceRanges != 0;
}

}  // namespace

int st_curve_on_surface_to_bspline(const St_curve_entity* curve, const St_kind_select* surface,
                                   St_curve_entity* out)
{
    if (!curve || !surface || !surface->item || !out) return 0;
    double box[4] = {};
    const double* use_box = nullptr;
    // A kind 236 surface can keep its own ranges: box gets the first and last u knot, then the
    // first and last v knot. With unit ranges on, or without knots, use_box stays null.
    if (surface->kind == 236 && !unit_ranges()) {
        const auto* s = static_cast<const St_bspline_surface*>(surface->item);
        if (s->u_knots && s->v_knots && s->u_knot_count > 0 && s->v_knot_count > 0) {
            box[0] = s->u_knots[0];
            box[1] = s->u_knots[s->u_knot_count - 1];
            box[2] = s->v_knots[0];
            box[3] = s->v_knots[s->v_knot_count - 1];
            use_box = box;
        }
    }
    St_bspline_surface* nurbs = st_surface_to_bspline_box(surface, use_box);
    const int result = st_curve_on_nurbs_surface_to_bspline(curve, nurbs, nullptr, nullptr, out);
    st_free_bspline_surface(nurbs);
    return result;
}

int st_curve_on_nurbs_surface_to_bspline(const St_curve_entity* curve,
                                         const St_bspline_surface* nurbs,
                                         St_surface_parameter_map map, const void* context,
                                         St_curve_entity* out)
{
    if (!curve || !nurbs || !out) return 0;
    int32_t spans = -1;
    St_bspline_curve* pcurve = st_curve_to_bspline_ex(curve, &spans, 1.0);
    St_bspline_curve* result = nullptr;
    if (pcurve && pcurve->knots && pcurve->knot_count >= 2) {
        const double t0 = pcurve->knots[0];
        const double t1 = pcurve->knots[pcurve->knot_count - 1];
        const int32_t n = kSpans * kDegree + 1;
        std::vector<St_coords*> points;
        std::vector<double> parameters;
        // An empty or reversed knot range starts with ok false, so no sample is taken and the
        // function returns 0.
        bool ok = t1 > t0;
        const St_NurbsCurveEvaluator on_curve(pcurve);
        const St_NurbsSurfaceEvaluator on_surface(nurbs);
        points.reserve(static_cast<size_t>(n));
        parameters.reserve(static_cast<size_t>(n));
        // The first failed evaluation ends the sampling; the points gathered so far are released
        // below and no curve is built from part of the range.
        for (int32_t i = 0; i < n && ok; ++i) {
            St_coords uv;
            double p[3];
            // n is 25 * 5 + 1 = 126, so the step is 1/125 of the range: for knots from 0 to 2, i =
            // 50 gives t = 0.8, and the last sample falls on t1.
            const double t = t0 + (t1 - t0) * i / (n - 1);
            ok = on_curve.eval(t, &uv, nullptr) == 0;
            // map changes uv in place, while the parameter stored for the sample stays t, so the
            // result still runs on the p-curve's parameters.
            if (ok && map) map(context, uv.x, uv.y);
            ok = ok && on_surface.point(uv.x, uv.y, p);
            if (ok) {
                points.push_back(st_new_coords_from_array(p));
                parameters.push_back(t);
            }
        }
        // Interpolated at the p-curve's own parameters: a point read at a
        // parameter of the p-curve lands where the p-curve puts it, however
        // unevenly it runs along its image.
        int32_t status = -1;
        const std::vector<double> knots =
            ok ? st_averaged_knots(parameters, kDegree, &status) : std::vector<double>();
        if (ok && status == 1) result = st_interpolate_samples(points, parameters, knots, kDegree);
        st_free_sample_points(points);
    }
    st_free_bspline_curve(pcurve);
    if (!result) return 0;
    // Reached only once the new curve exists, so a failure above leaves the old one in place.
    if (out->item) {
        // The previous curve goes with a temporary reference of its kind.
        St_curve_entity* old = st_new_curve_entity();
        if (old) {
            // Kind and item go over together because st_free_curve_entity chooses the release
            // routine by kind.
            old->kind = out->kind;
            old->item = out->item;
            st_free_curve_entity(old);
        }
    }
    out->kind = 126;
    out->item = result;
    return 1;
}
