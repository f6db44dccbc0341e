/*
 * Builds the circular cross-sections of a rolling-ball blend and turns section curves into a
 * surface. Circles come from evaluating two rails and a centre curve at shared parameters, and an
 * arc of such a circle can be sampled and interpolated as a B-spline. Lofting then interpolates
 * across matching control points of several sections, which is why they must all have the same
 * point count. Circles, axes and curves made here are heap records that the caller has to release.
 */
#include "kit/records/st_sections.h"

#include <algorithm>
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_grid.h"
#include "kit/records/st_vector.h"

namespace {


}  // namespace

// Sections are appended to the vector, but a failed evaluation releases and clears its whole
// content, including sections that were there before the call.
bool st_rolling_ball_sections(const St_bspline_curve* rail1, const St_bspline_curve* rail2,
                              const St_bspline_curve* centre, const std::vector<double>& parameters,
                              std::vector<St_rolling_ball_section>* sections, double* largest)
{
    if (!sections || !largest) return false;
    *largest = 1.0;
    const St_NurbsCurveEvaluator on_rail1(rail1);
    const St_NurbsCurveEvaluator on_rail2(rail2);
    const St_NurbsCurveEvaluator on_centre(centre);
    for (double t : parameters) {
        St_coords r1;
        St_coords r2;
        St_coords m;
        if (on_rail1.eval(t, &r1, nullptr) != 0 || on_rail2.eval(t, &r2, nullptr) != 0 ||
            on_centre.eval(t, &m, nullptr) != 0) {
            st_free_rolling_ball_sections(sections);
            return false;
        }
        St_cartesian_point u;
        St_cartesian_point v;
        st_vector_between(&m, &r1, &u);
        st_vector_between(&m, &r2, &v);
        // The radius has to be taken before the spoke is normalised; it comes from the first rail
        // alone, and the second rail only fixes the direction of the end angle.
        const double radius = st_vector_norm(&u, 3);
        st_normalize_in_place(&u, 3);
        st_normalize_in_place(&v, 3);
        St_cartesian_point n;
        st_cross(&u, &v, &n);
        // Spokes along one line give no usable cross product, so there is no axis and the end
        // angle is set to 0. Perpendicular spokes have dot product 0 and give acos(0), about
        // 1.571, which also raises *largest above its starting 1.0.
        const bool has_axis = st_normalize_in_place(&n, 3) == 1;
        St_rolling_ball_section section;
        section.parameter = t;
        // Rounding can push the dot product of two unit vectors just past 1, where acos would
        // return NaN; the clamp prevents that.
        section.end_angle =
            has_axis ? std::acos(std::clamp(st_vector_dot(&u, &v, 3), -1.0, 1.0)) : 0.0;
        auto* placement = st_make<St_axis2_placement_3d>();
        placement->location = st_new_coords_xyz(m.x, m.y, m.z);
        placement->ref_direction = st_new_cartesian_point_xyz(u.x, u.y, u.z);
        placement->axis = st_new_cartesian_point_xyz(n.x, n.y, n.z);
        auto* select = st_make<St_kind_select>();
        select->kind = 13;
        select->item = placement;
        section.circle = st_new_circle();
        section.circle->position = select;
        section.circle->first = radius;
        // A separate record from the placement's axis, because the circle and this axis are
        // released independently.
        section.axis = st_new_cartesian_point_xyz(n.x, n.y, n.z);
        *largest = std::max(*largest, section.end_angle);
        sections->push_back(section);
    }
    return true;
}

void st_free_rolling_ball_sections(std::vector<St_rolling_ball_section>* sections)
{
    if (!sections) return;
    for (St_rolling_ball_section& section : *sections) {
        section.circle = st_free_conic(section.circle);
        section.axis = st_release_record(section.axis);
    }
    sections->clear();
}

St_bspline_curve* st_circle_arc_interpolate(const St_conic* circle, double a, double b,
                                            int32_t spans)
{
    if (!circle) return nullptr;
    const std::vector<double> t = st_conic_sample_parameters(spans, a, b, 1.0);
    const std::vector<double> k = st_conic_knots(spans, a, b, 3, 1.0);
    std::vector<St_coords*> points = st_circle_sample_points(circle, t, 1.0);
    St_bspline_curve* curve = st_interpolate_samples(points, t, k, 5);
    st_free_sample_points(points);
    return curve;
}

// Only positions and weights change, so the result keeps the model's point count and can be lofted
// together with its other sections. A null model gives a new curve without the copied shape, not
// null.
St_bspline_curve* st_collapsed_section(const St_bspline_curve* model, const St_coords& p)
{
    St_bspline_curve* curve = st_new_nurbs_curve();
    if (!curve || !model) return curve;
    st_copy_nurbs_curve(curve, model);
    for (int32_t j = 0; j < curve->count; ++j) {
        if (curve->points && curve->points[j]) st_copy_coords(curve->points[j], &p);
        if (curve->weights) curve->weights[j] = 1.0;
    }
    return curve;
}

// The surface must arrive without a grid. For sections of 6 control points, 6 curves are
// interpolated across them; if each has 8 control points, the grid becomes 8 by 6.
bool st_loft_sections(const std::vector<St_bspline_curve*>& sections,
                      const std::vector<double>& parameters, const std::vector<double>& knots,
                      int32_t degree, const St_bspline_curve* model, St_bspline_surface* out)
{
    if (!model || !out || out->grid || sections.empty()) return false;
    const int32_t m = model->count;
    for (const St_bspline_curve* s : sections)
        if (!s || s->count != m) return false;
    std::vector<St_bspline_curve*> across;
    bool ok = true;
    for (int32_t j = 0; ok && j < m; ++j) {
        std::vector<St_coords*> column;
        // The column borrows the sections' points; nothing in it is to be freed here.
        for (St_bspline_curve* s : sections) column.push_back(s->points[j]);
        St_bspline_curve* curve = st_interpolate_samples(column, parameters, knots, degree);
        // All cross curves need one control-point count, since each fills a column of a
        // rectangular grid. The curve is stored even when this check fails, so that the cleanup
        // below releases it.
        ok = curve && (across.empty() || curve->count == across[0]->count);
        across.push_back(curve);
    }
    if (ok) ok = st_nurbs_surface_alloc(out, across[0]->count, m);
    if (ok) {
        const St_bspline_curve* u = across[0];
        out->u_degree = u->degree;
        out->v_degree = model->degree;
        st_nurbs_surface_set_knots(out, true, u->knots, u->multiplicities, u->knot_count);
        st_nurbs_surface_set_knots(out, false, model->knots, model->multiplicities,
                                   model->knot_count);
        // Control point i of cross curve j lands at grid[i][j], so the first index runs across the
        // sections and the second along them.
        for (int32_t i = 0; i < out->u_count; ++i)
            for (int32_t j = 0; j < m; ++j) st_copy_coords(out->grid[i][j], across[j]->points[i]);
    }
    for (St_bspline_curve*& c : across) c = st_free_bspline_curve(c);
    return ok;
}

