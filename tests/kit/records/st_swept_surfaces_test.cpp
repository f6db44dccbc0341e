/*
 * Converts surfaces of revolution and linear extrusion into B-spline surfaces and compares sampled
 * points with the exact geometry. The tests build small records by hand, run a converter on them
 * and walk the result on a parameter grid, where u follows the profile and v the sweep. Spheres
 * and tori take one step more: they are first rewritten as revolutions and then go the same way.
 * Input records must come through unchanged, and each test releases what it built before it checks
 * that nothing is outstanding.
 */
#include "kit/records/st_swept_surfaces.h"

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_surface_bspline.h"
#include "records_fixture.h"

namespace {

using SweptSurfacesTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// The axis runs through the origin along z with length 2, so a converter has to normalise it for
// itself. A profile passed in belongs to the record and is released with it; it may be null when
// the caller hands the curve over separately.
St_revolution_surface* AboutZ(St_curve_entity* profile)
{
    auto* rev = st_make<St_revolution_surface>();
    rev->swept_curve = profile;
    rev->axis = st_make<St_axis1_placement>();
    rev->axis->location = st_new_coords();
    rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 2);  // not unit on purpose
    return rev;
}

// Samples 7 by 9 points including both ends of each knot range. The check gets the point p at (u,
// v) and q, the point at the same u where the sweep starts. A failed ASSERT leaves this function,
// not the calling test.
template <class Check>
void OnGrid(const St_bspline_surface* s, Check&& check)
{
    const double u0 = s->u_knots[0], u1 = s->u_knots[s->u_knot_count - 1];
    const double v0 = s->v_knots[0], v1 = s->v_knots[s->v_knot_count - 1];
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 8; ++j) {
            // For v from 0 to pi, j = 4 gives pi / 2, and j = 8 reaches the end knot.
            const double u = u0 + (u1 - u0) * i / 6.0, v = v0 + (v1 - v0) * j / 8.0;
            double p[3], q[3];
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, p));
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v0, q));
            for (double c : p) ASSERT_TRUE(std::isfinite(c));
            check(u, v, p, q);
        }
}

TEST_F(SweptSurfacesTest, ApproximatedRevolutionsOnAGrid)
{
    struct Case {
        const char* name;
        St_curve_entity* profile;
        double a, b;
    };
    // The profiles lie in the half plane y = 0, x >= 0, so a swept point has the angle v itself.
    // The cases cover a closed turn, a profile point of radius zero, a range that does not start
    // at 0 and poles on one line.
    const Case cases[] = {
        {"cone of a line, half turn", Wrap(100, MakeLine({2, 0, 0}, {3, 0, 5})), 0, kPi},
        {"curved profile, full turn",
         Wrap(126, MakeNurbs(2, {{1, 0, 0}, {2, 0, 1}, {1, 0, 2}}, {0, 1}, {3, 3})), 0, 2 * kPi},
        {"profile from the axis", Wrap(100, MakeLine({0, 0, 0}, {1, 0, 1})), 0.5, 2.0},
        {"collinear NURBS profile",
         Wrap(126, MakeNurbs(2, {{1, 0, 0}, {1.5, 0, 1}, {2, 0, 2}}, {0, 1}, {3, 3})), 0, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_revolution_surface* rev = AboutZ(c.profile);
        St_bspline_surface* s = st_new_nurbs_surface();
        // The null box sets no limits beyond the angles a and b; 1 means that a surface was built.
        ASSERT_EQ(st_swept_surface_to_bspline_range(rev, s, c.a, c.b, nullptr), 1);
        EXPECT_EQ(s->v_degree, 5);
        EXPECT_NEAR(s->v_knots[0], c.a, 1e-12);
        EXPECT_NEAR(s->v_knots[s->v_knot_count - 1], c.b, 1e-12);
        // Each row of constant u is the circle of its first point: same
        // height, same distance to the axis, at the angle v.
        OnGrid(s, [&](double, double v, const double p[3], const double q[3]) {
            // The radius comes from the converted surface itself, so the checks compare each row
            // with its own start and not with the profile.
            const double r = std::hypot(q[0], q[1]);
            EXPECT_NEAR(p[2], q[2], 1e-5);
            EXPECT_NEAR(std::hypot(p[0], p[1]), r, 1e-4 * std::max(r, 1.0));
            // A point this close to the axis has no usable angle, as at the start of the profile
            // that leaves the axis.
            if (r > 1e-3) {
                // The angle is absolute: in the case from 0.5 to 2.0 the first point lies at r *
                // cos(0.5), not at r.
                EXPECT_NEAR(p[0], r * std::cos(v), 2e-4);
                EXPECT_NEAR(p[1], r * std::sin(v), 2e-4);
            }
        });
        st_free_bspline_surface(s);
        st_free_revolution_surface(rev);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(SweptSurfacesTest, EmptyAngleRangeCollapsesEveryRow)
{
    St_revolution_surface* rev = AboutZ(Wrap(100, MakeLine({2, 0, 0}, {3, 0, 5})));
    St_bspline_surface* s = st_new_nurbs_surface();
    // Both pairs are empty or nearly so, which overrides the half turn asked for in the call. The
    // poles of a row must then coincide exactly, not just within a tolerance.
    const double box[4] = {0, 0, 1.0, 1.0 + 1e-8};
    ASSERT_EQ(st_swept_surface_to_bspline_range(rev, s, 0, kPi, box), 1);
    for (int32_t i = 0; i < s->u_count; ++i)
        for (int32_t j = 1; j < s->v_count; ++j) {
            EXPECT_EQ(s->grid[i][j]->x, s->grid[i][0]->x);
            EXPECT_EQ(s->grid[i][j]->z, s->grid[i][0]->z);
        }
    st_free_bspline_surface(s);
    // No axis: nothing is built.
    rev->axis->axis->z = 0.0;
    // With its z cleared the axis vector is (0, 0, 0) and has no direction. The converter returns
    // 0 and leaves the new record without a net.
    St_bspline_surface* none = st_new_nurbs_surface();
    EXPECT_EQ(st_swept_surface_to_bspline_range(rev, none, 0, kPi, nullptr), 0);
    EXPECT_EQ(none->grid, nullptr);
    st_free_bspline_surface(none);
    st_free_revolution_surface(rev);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(SweptSurfacesTest, RevolutionCirclesAroundTheAxis)
{
    St_revolution_surface* rev = AboutZ(nullptr);
    // At the parameters 0 and 1 this straight profile passes through its two poles, (0, 0, 1) on
    // the axis and (3, 4, 2) at distance 5 from it.
    St_bspline_curve* profile = MakeNurbs(1, {{0, 0, 1}, {3, 4, 2}}, {0, 1}, {2, 2});
    std::vector<St_conic*> circles;
    ASSERT_EQ(st_revolution_circles(profile, &circles, rev, {0.0, 1.0}), 1);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->first, 0.0);  // on the axis: radius 0, no division
    EXPECT_NEAR(circles[1]->first, 5.0, 1e-12);
    // The centre is the foot of the point on the axis, (0, 0, 2), and the reference direction runs
    // from there to the point: (3, 4) / 5 = (0.6, 0.8).
    const auto* placement = static_cast<St_axis2_placement_3d*>(circles[1]->position->item);
    EXPECT_NEAR(placement->location->z, 2.0, 1e-12);
    EXPECT_NEAR(placement->ref_direction->x, 0.6, 1e-12);
    EXPECT_NEAR(placement->axis->z, 1.0, 1e-12);
    EXPECT_EQ(rev->axis->axis->z, 2.0);  // the record is not normalised in place
    // The circles belong to the caller, and so does the profile, which was never attached to the
    // revolution.
    for (St_conic* c : circles) st_free_conic(c);
    st_free_bspline_curve(profile);
    st_free_revolution_surface(rev);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(SweptSurfacesTest, ExtrusionWithinACurveRange)
{
    auto* ext = st_make<St_linear_extrusion_surface>();
    ext->swept_curve = Wrap(111, MakeConic(TestFrame{}, 1.0));
    ext->extrusion_axis = st_make<St_vector>();
    ext->extrusion_axis->orientation = st_new_cartesian_point_xyz(0, 0, 1);
    ext->extrusion_axis->magnitude = 3.0;
    St_surface_entity* e = st_new_surface_entity();
    e->kind = 211;
    e->item = ext;
    // The first pair limits the circle to its first quarter; the second, 0 to 1, covers the whole
    // extrusion vector.
    const double box[4] = {0, kPi / 2, 0, 1};
    St_bspline_surface* s = st_surface_to_bspline_box(e, box);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->v_degree, 1);
    EXPECT_EQ(s->v_count, 2);
    OnGrid(s, [](double, double v, const double p[3], const double*) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-4);
        EXPECT_GT(p[0], -1e-6);  // the quarter of the circle only
        EXPECT_GT(p[1], -1e-6);
        // The height is the magnitude times v, so v = 0.5 lies at 1.5. The tolerance is much
        // tighter than for the circle because this direction is linear and not approximated.
        EXPECT_NEAR(p[2], 3.0 * v, 1e-9);
    });
    // The direction keeps its length of 1; the magnitude was not multiplied into the record.
    EXPECT_EQ(ext->extrusion_axis->orientation->z, 1.0);
    st_free_bspline_surface(s);
    St_bspline_surface* missing = st_new_nurbs_surface();
    EXPECT_EQ(st_linear_extrusion_to_nurbs_surface(nullptr, nullptr, missing), 0);
    st_free_bspline_surface(missing);
    st_free_surface_entity(e);
    EXPECT_EQ(Outstanding(), 0);
}

// The centre lies off the origin and the reference direction has length 2, so a conversion that
// ignored the location or skipped normalising would miss the expected distances. For a torus,
// radius is that of the ring and second that of the tube; a sphere leaves second at 0.
St_elementary_surface* Quadric(double radius, double second)
{
    auto* q = st_make<St_elementary_surface>();
    q->position = st_make<St_axis2_placement_3d>();
    q->position->location = st_new_coords_xyz(1, 1, 1);
    q->position->ref_direction = st_new_cartesian_point_xyz(2, 0, 0);
    q->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
    q->radius = radius;
    q->second = second;
    return q;
}

// Spheres and tori rewritten as revolutions, then approximated: every grid
// point keeps its distance to the centre (sphere) or the tube circle.
TEST_F(SweptSurfacesTest, SpheresAndToriAsRevolutions)
{
    St_elementary_surface* sphere = Quadric(2.0, 0.0);
    St_revolution_surface* rev = st_make<St_revolution_surface>();
    ASSERT_TRUE(st_sphere_as_revolution(sphere, rev));
    EXPECT_EQ(rev->axis->location, sphere->position->location);  // shared
    EXPECT_FALSE(st_sphere_as_revolution(sphere, rev));          // not empty
    St_bspline_surface* s = st_new_nurbs_surface();
    ASSERT_EQ(st_swept_surface_to_bspline_range(rev, s, 0, 2 * kPi, nullptr), 1);
    // The profile starts at the south pole, where the angle makes no difference: the height is 1 -
    // 2 = -1 at v = 0.3 as at other angles.
    double south[3];
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, s->u_knots[0], 0.3, south));
    EXPECT_NEAR(south[2], -1.0, 1e-6);
    OnGrid(s, [](double, double, const double p[3], const double*) {
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 1, p[2] - 1), 2.0, 2e-4);
    });
    st_free_bspline_surface(s);
    st_free_revolution_surface(rev);

    St_elementary_surface* torus = Quadric(3.0, 1.0);
    rev = st_make<St_revolution_surface>();
    ASSERT_TRUE(st_torus_as_revolution(torus, rev));
    s = st_new_nurbs_surface();
    ASSERT_EQ(st_swept_surface_to_bspline_range(rev, s, 0, kPi, nullptr), 1);
    OnGrid(s, [](double, double, const double p[3], const double*) {
        // Signed distance from the ring circle within its plane. The point (5, 1, 1) gives 4 - 3 =
        // 1 and no height, hence a tube distance of 1.
        const double ring = std::hypot(p[0] - 1, p[1] - 1) - 3.0;
        EXPECT_NEAR(std::hypot(ring, p[2] - 1), 1.0, 2e-4);
    });
    st_free_bspline_surface(s);
    st_free_revolution_surface(rev);
    st_free_elementary_surface(sphere);
    st_free_elementary_surface(torus);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
