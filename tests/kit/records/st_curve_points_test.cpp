// Curves as point lists: exact points of straight kinds, sampling ranges,
// chained composites, and circle and ellipse points in the conic's own plane
// whatever its orientation.
#include "kit/records/st_curve_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "records_fixture.h"

namespace {

using CurvePointsTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// Each row needs at least three values, as they are read without a check. The polyline owns the
// points made here and frees them with itself.
St_polyline* MakePolyline(const std::vector<std::vector<double>>& points)
{
    auto* p = st_make<St_polyline>();
    p->count = static_cast<int32_t>(points.size());
    p->points = st_new_ptr_array<St_coords>(p->count);
    for (int32_t i = 0; i < p->count; ++i)
        p->points[i] = st_new_coords_xyz(points[i][0], points[i][1], points[i][2]);
    return p;
}

// Frames not parallel to a coordinate plane, where a projection would fail.
const TestFrame kFrames[] = {
    TestFrame{},
    TestFrame{{0, 0, 5}, {1, 0, 0}, {0, 0, 1}},
    TestFrame{{1, 2, 3}, {0, 1, 0}, {1, 0, 0}},
    TestFrame{
        {1, -1, 2}, {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0}, {0.5, 0.5, 1 / std::sqrt(2.0)}},
};

// (u, v) of a point in the frame, and its distance off the frame's plane.
void InFrame(const TestFrame& f, const St_coords* p, double* u, double* v, double* off)
{
    // The second axis is z cross x, which makes the frame right-handed. Plain dot products give
    // the coordinates only because the frames used here have unit, perpendicular axes.
    const double d[3] = {p->x - f.origin[0], p->y - f.origin[1], p->z - f.origin[2]};
    const double y[3] = {f.z[1] * f.x[2] - f.z[2] * f.x[1], f.z[2] * f.x[0] - f.z[0] * f.x[2],
                         f.z[0] * f.x[1] - f.z[1] * f.x[0]};
    *u = d[0] * f.x[0] + d[1] * f.x[1] + d[2] * f.x[2];
    *v = d[0] * y[0] + d[1] * y[1] + d[2] * y[2];
    *off = d[0] * f.z[0] + d[1] * f.z[1] + d[2] * f.z[2];
}

// Distance from the centre and distance off the plane are checked apart, because a circle
// flattened onto a coordinate plane could pass one of them in some frames.
TEST_F(CurvePointsTest, CirclePointsLieOnTheCircleInAnyPlane)
{
    for (const TestFrame& f : kFrames) {
        SCOPED_TRACE(f.z[0] + 10 * f.z[1]);
        St_curve_entity* circle = Wrap(111, MakeConic(f, 2.0));
        auto* polyline = st_make<St_polyline>();
        st_curve_points(circle, polyline);
        // Twelve steps of pi / 6 close the turn, and the thirteenth point comes back to the start.
        ASSERT_EQ(polyline->count, 13);
        for (int32_t i = 0; i < polyline->count; ++i) {
            double u, v, off;
            InFrame(f, polyline->points[i], &u, &v, &off);
            EXPECT_NEAR(std::hypot(u, v), 2.0, 1e-12);
            EXPECT_NEAR(off, 0.0, 1e-12);
            // The radius alone would accept any spacing or direction, so the second point's angle
            // is checked too. One point is enough for that, and it avoids the jump of atan2 past
            // pi.
            if (i == 1) {
                EXPECT_NEAR(std::atan2(v, u), kPi / 6, 1e-12);
            }
        }
        st_free_polyline(polyline);
        st_free_curve_entity(circle);
    }
}

TEST_F(CurvePointsTest, EllipsePointsLieOnTheEllipseInAnyPlane)
{
    for (const TestFrame& f : kFrames) {
        SCOPED_TRACE(f.z[0] + 10 * f.z[1]);
        St_conic* ellipse = MakeConic(f, 3.0, 1.0);
        auto* whole = st_make<St_polyline>();
        // Null trims ask for the whole ellipse.
        st_ellipse_arc_to_polyline(whole, ellipse, nullptr, nullptr);
        ASSERT_GE(whole->count, 151);
        EXPECT_NEAR(whole->points[0]->x, whole->points[whole->count - 1]->x, 1e-12);
        for (int32_t i = 0; i < whole->count; ++i) {
            double u, v, off;
            InFrame(f, whole->points[i], &u, &v, &off);
            // The ellipse equation with half axes 3 and 1; the first term is divided by 3 squared.
            EXPECT_NEAR(u * u / 9 + v * v, 1.0, 1e-9);
            EXPECT_NEAR(off, 0.0, 1e-12);
        }
        // A quarter between parameter trims.
        St_trim_value t1;
        St_trim_value t2;
        // Parameter 0 is the end of the long axis, (3, 0), and pi / 2 the end of the short one,
        // (0, 1), which the checks below read back in the frame's own coordinates.
        t1.set_parameter(0.0);
        t2.set_parameter(kPi / 2);
        auto* quarter = st_make<St_polyline>();
        st_ellipse_arc_to_polyline(quarter, ellipse, &t1, &t2);
        double u, v, off;
        InFrame(f, quarter->points[0], &u, &v, &off);
        EXPECT_NEAR(u, 3.0, 1e-12);
        InFrame(f, quarter->points[quarter->count - 1], &u, &v, &off);
        EXPECT_NEAR(v, 1.0, 1e-12);
        // The number of samples goes with the range covered, so a quarter needs fewer than the
        // full turn.
        EXPECT_LT(quarter->count, whole->count);
        st_free_polyline(quarter);
        st_free_polyline(whole);
        st_free_conic(ellipse);
    }
}

// One output polyline serves all three calls, so each must replace the points of the call before:
// the count goes from 2 to 3 and does not add up to 5.
TEST_F(CurvePointsTest, StraightKindsGiveTheirOwnPoints)
{
    St_curve_entity* line = Wrap(100, MakeLine({0, 0, 0}, {1, 2, 3}));
    St_curve_entity* poly = Wrap(101, MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    auto* out = st_make<St_polyline>();
    st_curve_points(line, out);
    ASSERT_EQ(out->count, 2);
    EXPECT_EQ(out->points[1]->z, 3.0);
    st_curve_points_tol(poly, out, 1e-9, 0);
    EXPECT_EQ(out->count, 3);
    // Even with a tolerance of 1e-12 nothing is added between the corners, since the polyline's
    // own points already describe it exactly.
    st_curve_polyline_adaptive(poly, 0.0, 3.0, out, 1e-12, 1);
    EXPECT_EQ(out->count, 3);
    st_free_polyline(out);
    st_free_curve_entity(line);
    st_free_curve_entity(poly);
}

TEST_F(CurvePointsTest, NurbsSampledOverItsKnotRange)
{
    // The knots run from 2 to 5 on purpose: sampling over 0 to 1 would miss the curve's range, and
    // the last of the 50 points would not reach x = 4.
    St_curve_entity* e = Wrap(124, MakeNurbs(1, {{0, 0, 0}, {4, 0, 0}}, {2.0, 5.0}, {2, 2}));
    auto* out = st_make<St_polyline>();
    st_curve_points(e, out);
    ASSERT_EQ(out->count, 50);
    EXPECT_NEAR(out->points[0]->x, 0.0, 1e-12);
    EXPECT_NEAR(out->points[49]->x, 4.0, 1e-12);
    st_free_polyline(out);
    st_free_curve_entity(e);
}

TEST_F(CurvePointsTest, CompositeJoinsInChainOrder)
{
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        std::vector<std::vector<double>> middle = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
        // Reversed, the middle piece runs from 6 down to 3, so its far end meets the first piece
        // and it has to be turned round while joining.
        if (backwards) std::reverse(middle.begin(), middle.end());
        St_composite_curve* composite =
            MakeComposite({Wrap(101, MakePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}})),
                           Wrap(101, MakePolyline(middle)),
                           Wrap(101, MakePolyline({{6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}}))});
        St_curve_entity* e = Wrap(160, composite);
        auto* out = st_make<St_polyline>();
        st_curve_points(e, out);
        // Three pieces of four points give 12, and the two shared joints at x = 3 and x = 6 are
        // kept once each, leaving 10.
        ASSERT_EQ(out->count, 10);
        // The x values equal their index, so one comparison catches a wrong order, a repeated
        // joint and a missing point.
        for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(out->points[i]->x, i);
        st_free_polyline(out);
        st_free_curve_entity(e);
    }
}

TEST_F(CurvePointsTest, ControlPointQueries)
{
    St_curve_entity* line = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    St_coords out;
    EXPECT_EQ(st_curve_control_point(line, 1, &out), 0);
    EXPECT_EQ(out.x, 1.0);
    // The failures have their own codes: -1 for an index past the last point (a line has 0 and 1),
    // -2 for a kind without control points, and -3 for a null curve.
    EXPECT_EQ(st_curve_control_point(line, 2, &out), -1);
    EXPECT_EQ(st_curve_control_point(nullptr, 0, &out), -3);
    St_curve_entity* circle = Wrap(111, MakeConic(TestFrame{}, 1.0));
    EXPECT_EQ(st_curve_control_point(circle, 0, &out), -2);
    // A conic answers 0 for its degree, so 0 means that there is none to report.
    EXPECT_EQ(st_curve_degree(circle), 0);
    auto* trimmed = st_make<St_trimmed_curve>();
    // The trimmed curve has no control points of its own, so the degree 3 and the count 4 both
    // come from this basis.
    trimmed->basis_curve =
        Wrap(124, MakeNurbs(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {0, 1}, {4, 4}));
    St_curve_entity* t = Wrap(130, trimmed);
    EXPECT_EQ(st_curve_degree(t), 3);
    EXPECT_EQ(st_curve_control_point_count(t), 4);
    St_coords a, b, q;
    // The chord runs from (0, 0) to (2, 0) and q stands above its middle. A height of 1, half the
    // chord, is still accepted, while 1.5 is not.
    b.x = 2;
    q.x = 1;
    q.y = 1;
    EXPECT_TRUE(st_chord_sagitta_ok(&a, &b, &q));
    q.y = 1.5;
    EXPECT_FALSE(st_chord_sagitta_ok(&a, &b, &q));
    st_free_curve_entity(t);
    st_free_curve_entity(circle);
    st_free_curve_entity(line);
}

TEST_F(CurvePointsTest, AdaptiveSamplingIsBounded)
{
    St_curve_entity* circle = Wrap(111, MakeConic(TestFrame{}, 1000.0));
    auto* out = st_make<St_polyline>();
    // No chord of a circle meets a tolerance of 0, so refinement would never end by itself; the
    // limit on the number of points has to stop it.
    st_curve_points_tol(circle, out, 0.0, 0);
    EXPECT_LE(out->count, 5000);
    EXPECT_GT(out->count, 10);
    st_free_polyline(out);
    st_free_curve_entity(circle);
}

}  // namespace

namespace {

// The unit cylinder about z as a surface of revolution: u along the axis
// (the profile from z 0 to 1), v the angle.
St_surface_entity* UnitCylinderOfRevolution()
{
    auto* rev = st_make<St_revolution_surface>();
    // The profile stands at distance 1 from the axis and rises from z = 0 to 1, so its parameter u
    // is also the height.
    rev->swept_curve = Wrap(100, MakeLine({1, 0, 0}, {1, 0, 1}));
    rev->axis = st_make<St_axis1_placement>();
    rev->axis->location = st_new_coords();
    rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
    St_surface_entity* surface = st_new_surface_entity();
    // The kind has to match the item, as the later calls and the final free choose their handling
    // by it.
    surface->kind = 212;
    surface->item = rev;
    return surface;
}

// A parameter-plane line at constant profile parameter on a cylinder-like
// revolution: its space curve is a half circle at that height.
TEST_F(CurvePointsTest, CurveOnSurfaceFollowsTheSurface)
{
    St_surface_entity* surface = UnitCylinderOfRevolution();
    // In the parameter plane x is u and y is v, so this line stays at height 0.5 while the angle
    // goes from 0 to pi.
    St_curve_entity* pcurve = Wrap(100, MakeLine({0.5, 0, 0}, {0.5, kPi, 0}));
    St_curve_entity* out = st_new_curve_entity();
    ASSERT_EQ(st_curve_on_surface_to_bspline(pcurve, surface, out), 1);
    ASSERT_EQ(out->kind, 126);
    auto* curve = static_cast<St_bspline_curve*>(out->item);
    const double t0 = curve->knots[0];
    const double t1 = curve->knots[curve->knot_count - 1];
    for (int i = 0; i <= 20; ++i) {
        St_coords p;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, t0 + (t1 - t0) * i / 20, &p, nullptr),
                  0);
        // The radius gets a wider tolerance than the height because the half circle is
        // approximated, while the constant height comes through almost exactly.
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-4);
        EXPECT_NEAR(p.z, 0.5, 1e-9);
        // Over angles 0 to pi y never falls below zero, so this catches an arc that ran round the
        // other side; the small margin covers both ends.
        EXPECT_GT(p.y, -1e-6);
    }
    // A curve that cannot be converted leaves the reference as it was.
    EXPECT_EQ(st_curve_on_surface_to_bspline(nullptr, surface, out), 0);
    // The same pointer shows that the failed call neither freed nor replaced the earlier result,
    // which out still owns.
    EXPECT_EQ(out->item, curve);
    st_free_curve_entity(out);
    st_free_curve_entity(pcurve);
    st_free_surface_entity(surface);
}

// A p-curve that runs unevenly (angle pi t^2 on a unit cylinder): its image
// keeps the p-curve's parameter, so a point read at t lands where the
// p-curve puts it, not where an even run along the image would.
TEST_F(CurvePointsTest, CurveOnSurfaceKeepsThePCurvesParameter)
{
    St_surface_entity* surface = UnitCylinderOfRevolution();
    // With degree 2 and v values of 0, 0 and pi, only the last point adds to the angle, which
    // becomes pi * t * t. At t = 0.5 that is pi / 4, where an even run would give pi / 2.
    St_curve_entity* pcurve =
        Wrap(126, MakeNurbs(2, {{0.5, 0, 0}, {0.5, 0, 0}, {0.5, kPi, 0}}, {0, 1}, {3, 3}, {}));
    St_curve_entity* out = st_new_curve_entity();
    ASSERT_EQ(st_curve_on_surface_to_bspline(pcurve, surface, out), 1);
    ASSERT_EQ(out->kind, 126);
    auto* curve = static_cast<St_bspline_curve*>(out->item);
    EXPECT_NEAR(curve->knots[0], 0.0, 1e-12);
    EXPECT_NEAR(curve->knots[curve->knot_count - 1], 1.0, 1e-12);
    // Expected: the surface's NURBS form at the p-curve's point.
    St_bspline_surface* nurbs = st_surface_to_bspline_box(surface, nullptr);
    ASSERT_NE(nurbs, nullptr);
    for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        St_coords p;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, t, &p, nullptr), 0);
        double q[3];
        // Reading the NURBS form here instead of cos and sin keeps any difference between its
        // parameter and the true angle out of the comparison.
        ASSERT_TRUE(st_nurbs_surface_eval_point(nurbs, 0.5, kPi * t * t, q));
        EXPECT_NEAR(p.x, q[0], 1e-5) << t;
        EXPECT_NEAR(p.y, q[1], 1e-5) << t;
        EXPECT_NEAR(p.z, q[2], 1e-5) << t;
    }
    st_free_bspline_surface(nurbs);
    st_free_curve_entity(out);
    st_free_curve_entity(pcurve);
    st_free_surface_entity(surface);
}

// A pair stands for its second curve (when it has a kind), else its first;
// sampling and polylines follow it, and a pair holding itself stops.
TEST_F(CurvePointsTest, PairsAreSampledThroughTheirChosenCurve)
{
    struct Case {
        const char* name;
        bool second_has_kind;
        // The line lies on the z axis, so its samples have distance 0 in the xy plane, and the
        // circle's have 2. That one number tells which curve was followed.
        double radius;  // expected distance of the samples from the origin; 0: on the line
    };
    for (const Case c : {Case{"second", true, 2.0}, Case{"first", false, 0.0}}) {
        SCOPED_TRACE(c.name);
        St_kind119* pair = st_make<St_kind119>();
        pair->first = Wrap(100, MakeLine({0, 0, 0}, {0, 0, 1}));
        pair->second = Wrap(111, MakeConic(TestFrame{}, 2.0));
        // The circle stays attached and only its kind is cleared, which shows that the kind and
        // not the pointer decides the choice.
        if (!c.second_has_kind) pair->second->kind = 0;
        St_curve_entity* curve = Wrap(119, pair);
        St_polyline* sampled = st_make<St_polyline>();
        st_curve_sample_points(curve, 0.0, 1.0, sampled);
        ASSERT_GT(sampled->count, 2);
        St_polyline* whole = st_make<St_polyline>();
        st_curve_points(curve, whole);
        ASSERT_GE(whole->count, 2);
        // Both ways of making points must agree on the chosen curve, so they go through the same
        // check.
        for (St_polyline* p : {sampled, whole})
            for (int32_t i = 0; i < p->count; ++i) {
                const St_coords* q = p->points[i];
                if (c.radius > 0)
                    EXPECT_NEAR(std::hypot(q->x, q->y), c.radius, 1e-9);
                else
                    EXPECT_NEAR(std::hypot(q->x, q->y), 0.0, 1e-12);
            }
        // Puts the kind back before freeing, so that the reference's kind again matches the circle
        // it holds.
        if (!c.second_has_kind) pair->second->kind = 111;
        st_free_polyline(sampled);
        st_free_polyline(whole);
        st_free_curve_entity(curve);
    }
    St_kind119* loop = st_make<St_kind119>();
    St_curve_entity* self = Wrap(119, loop);
    // The pair's second curve is now the reference that holds the pair, so following the choice
    // would go round without end.
    loop->second = self;
    EXPECT_EQ(st_curve_pair_choice(self), nullptr);
    St_polyline* none = st_make<St_polyline>();
    st_curve_points(self, none);
    // A pair with no usable curve gives an empty polyline instead of a failure.
    EXPECT_EQ(none->count, 0);
    // Breaks the loop first, so that freeing self does not come back to self through the pair.
    loop->second = nullptr;
    st_free_polyline(none);
    st_free_curve_entity(self);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
