// Projection of points of a known patch back to their (u, v), surface
// derivatives, and the tangent lines and spline of planar samples.
#include "kit/records/st_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "records_fixture.h"

namespace {

using ProjectionTest = RecordsTest;

// A bicubic patch over [0, 2] x [1, 3], curved in both directions, with
// some weights off 1.
St_bspline_surface* Patch()
{
    // A single bicubic span: x follows the row index i, y the column index j, and z bends up along
    // i and down along j. Pole (0, 2), for example, has z = 0.3 * 2.25 - 0.2 * 4 = -0.125.
    St_bspline_surface* s = st_new_nurbs_surface();
    s->u_degree = s->v_degree = 3;
    s->u_count = s->v_count = 4;
    s->grid = st_new_ptr_array<St_coords*>(4);
    s->weights = st_new_ptr_array<double>(4);
    for (int i = 0; i < 4; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(4);
        s->weights[i] = st_new_value_array<double>(4);
        for (int j = 0; j < 4; ++j) {
            s->grid[i][j] = st_new_coords_xyz(i, j, 0.3 * (i - 1.5) * (i - 1.5) - 0.2 * j * j);
            // The one weight of 1.5 makes the patch rational, so derivatives that ignored the
            // weights would miss the expected values.
            s->weights[i][j] = (i == 1 && j == 2) ? 1.5 : 1.0;
        }
    }
    const double u[2] = {0, 2};
    const double v[2] = {1, 3};
    // Multiplicity 4 is degree + 1, so the patch starts and ends exactly on its border poles. The
    // sum 4 + 4 equals 4 poles + degree 3 + 1.
    const int32_t m[2] = {4, 4};
    s->u_knot_count = s->v_knot_count = 2;
    s->u_knots = st_dup_values(u, 2);
    s->v_knots = st_dup_values(v, 2);
    s->u_multiplicities = st_dup_values(m, 2);
    s->v_multiplicities = st_dup_values(m, 2);
    s->u_closed = s->v_closed = 0;
    return s;
}

// Round trip: points and tangents are computed from known (u, v), handed to the projection in 3D,
// and must come back as the same parameters and as directions in the (u, v) plane.
TEST_F(ProjectionTest, PointsOfAPatchRecoverTheirParameters)
{
    St_bspline_surface* s = Patch();
    // Two opposite corners, interior points and one value just inside the border u = 0, where a
    // search step can easily leave the domain.
    const double params[][2] = {{0, 1}, {2, 3}, {0.3, 2.2}, {1.0, 1.5}, {1.7, 2.9}, {0.01, 2.0}};
    const int32_t n = static_cast<int32_t>(std::size(params));
    St_point_samples* table = st_new_point_samples(3, n, true);
    for (int32_t i = 0; i < n; ++i) {
        double p[3];
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, params[i][0], params[i][1], p));
        table->points[i]->x = p[0];
        table->points[i]->y = p[1];
        table->points[i]->z = p[2];
        // The tangent of the line v = const: Su.
        double u = params[i][0], v = params[i][1], q[3], su[3], sv[3];
        // The evaluator takes u and v by address and may write them back, hence the local copies
        // of the constant table.
        ASSERT_EQ(st_nurbs_surface_eval_derivs(s, &u, &v, q, su, sv), 0);
        table->values[i]->x = su[0];
        table->values[i]->y = su[1];
        table->values[i]->z = su[2];
    }
    St_point_samples* uv = st_points_to_surface_parameters(table, s);
    ASSERT_NE(uv, nullptr);
    ASSERT_EQ(uv->count, n);
    EXPECT_EQ(uv->dimension, 2);
    for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(uv->points[i]->x, params[i][0], 1e-5);
        EXPECT_NEAR(uv->points[i]->y, params[i][1], 1e-5);
        // Su is the image of the direction (1, 0), so a correct conversion of the tangent gives du
        // = 1 and dv = 0.
        EXPECT_NEAR(uv->values[i]->x, 1.0, 1e-5);
        EXPECT_NEAR(uv->values[i]->y, 0.0, 1e-5);
    }
    st_free_point_samples(uv);
    st_free_point_samples(table);
    st_free_bspline_surface(s);
}

TEST_F(ProjectionTest, DerivativesMatchDifferencesAndParametersClamp)
{
    St_bspline_surface* s = Patch();
    double u = 0.7, v = 1.9, p[3], su[3], sv[3];
    ASSERT_EQ(st_nurbs_surface_eval_derivs(s, &u, &v, p, su, sv), 0);
    // Central differences have an error of order h squared, and rounding adds roughly 1e-10, both
    // well below the 1e-6 tolerance. The point (0.7, 1.9) lies inside the domain, so u ± h and v ±
    // h are not clamped.
    const double h = 1e-6;
    double a[3], b[3];
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, u + h, v, a));
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, u - h, v, b));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(su[k], (a[k] - b[k]) / (2 * h), 1e-6);
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v + h, a));
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v - h, b));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sv[k], (a[k] - b[k]) / (2 * h), 1e-6);
    // Both values lie outside [0, 2] x [1, 3]. They are clamped in place to (2, 1), the corner at
    // pole (3, 0), which is why x must be 3.
    u = 5.0;
    v = -1.0;
    ASSERT_EQ(st_nurbs_surface_eval_derivs(s, &u, &v, p, su, sv), 0);
    EXPECT_EQ(u, 2.0);
    EXPECT_EQ(v, 1.0);
    EXPECT_NEAR(p[0], 3.0, 1e-12);
    st_free_bspline_surface(s);
}

TEST_F(ProjectionTest, TangentLinesAndQuadraticSpline)
{
    St_coords* a = st_new_coords_xyz(0, 0, 0);
    St_coords* b = st_new_coords_xyz(2, 0, 0);
    St_cartesian_point* up = st_new_cartesian_point_xyz(1, 1, 0);
    St_cartesian_point* down = st_new_cartesian_point_xyz(1, -1, 0);
    St_cartesian_point* along = st_new_cartesian_point_xyz(1, 0, 0);
    St_cartesian_point* other = st_new_cartesian_point_xyz(0, 1, 0);
    // From (0, 0) along (1, 1) and from (2, 0) along (1, -1) the lines meet at (1, 1), which lies
    // backwards from b, so these are full lines and not rays. Coinciding lines give the midpoint
    // (1, 0); distinct parallel lines give null.
    const struct {
        St_cartesian_point* da;
        St_cartesian_point* db;
        bool found;
        double x, y;
    } cases[] = {{up, down, true, 1, 1}, {along, along, true, 1, 0}, {other, other, false, 0, 0}};
    for (const auto& c : cases) {
        St_coords* q = st_tangent_lines_intersection(a, b, c.da, c.db);
        ASSERT_EQ(q != nullptr, c.found);
        if (q) {
            EXPECT_NEAR(q->x, c.x, 1e-12);
            EXPECT_NEAR(q->y, c.y, 1e-12);
            st_release_coords(q);
        }
    }
    // Three samples of a parabola with their tangents.
    St_point_samples* table = st_new_point_samples(2, 3, true);
    // The samples are (-1, 1), (0, 0) and (1, 1) on y = x * x, with tangents (1, 2x).
    for (int i = 0; i < 3; ++i) {
        const double x = i - 1.0;
        table->points[i]->x = x;
        table->points[i]->y = x * x;
        table->values[i]->x = 1.0;
        table->values[i]->y = 2 * x;
    }
    St_bspline_curve* curve = st_tangent_points_to_quadratic_bspline(table);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->degree, 2);
    // The two end samples plus one tangent intersection per pair of neighbours: 2 + 2 = 4 poles.
    // The first two tangents meet at (-0.5, 0), the last two at (0.5, 0), and the middle sample is
    // halfway between.
    EXPECT_EQ(curve->count, 4);
    ASSERT_EQ(curve->knot_count, 3);
    EXPECT_EQ(curve->knots[0], 0.0);
    EXPECT_EQ(curve->knots[1], 0.1);
    EXPECT_NEAR(curve->knots[2], 0.2, 1e-12);
    EXPECT_NEAR(curve->points[1]->x, -0.5, 1e-12);
    EXPECT_NEAR(curve->points[1]->y, 0.0, 1e-12);
    // The spline passes through every sample, at the inner knots.
    for (int i = 0; i < 3; ++i) {
        St_coords at;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, curve->knots[i], &at, nullptr), 0);
        EXPECT_NEAR(at.x, table->points[i]->x, 1e-12);
        EXPECT_NEAR(at.y, table->points[i]->y, 1e-12);
    }
    st_free_bspline_curve(curve);
    // Only the dimension field changes, so the null result comes from the check for planar samples
    // and not from the data.
    table->dimension = 3;
    EXPECT_EQ(st_tangent_points_to_quadratic_bspline(table), nullptr);
    st_free_point_samples(table);
    for (St_cartesian_point* p : {up, down, along, other}) st_release_record(p);
    st_release_coords(a);
    st_release_coords(b);
}

}  // namespace
