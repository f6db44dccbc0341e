/*
 * Cuts, joins and projects NURBS curves and restricts NURBS surfaces through the bridge, then
 * compares the results with the inputs evaluated at the same parameters. The tests run in the
 * Bridge fixture, which resets the bridge's state and starts its context first. An operation with
 * nothing to change may hand back its input, so several checks compare pointers rather than
 * geometry. Refusals come back as null pointers, and one test also reads the line reported for the
 * refusal.
 */
#include <gtest/gtest.h>

#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

// Degree 2 with distinct knots 0, 0.5, 1.
Kit_SmartPtr<Kit_NurbsCurve> TwoSpans()
{
    // The multiplicities add up to 7, which is 4 poles + degree 2 + 1. The inner knot is single,
    // so the curve is smooth where the spans meet at 0.5.
    return curve_test::Nurbs(2, {0, 0.5, 1}, {3, 1, 3},
                             {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 3, 0}});
}

Kit_pnt At(Kit_Curve& c, double t)
{
    Kit_pnt p;
    c.EvaluatePoint(t, p);
    return p;
}

TEST_F(Bridge, RestrictingASurfaceWidensThinBoxesAndKeepsItsPoints)
{
    Kit_SmartPtr<Kit_NurbsSurface> cylinder = CylinderQuarter(2, 3);
    struct Case {
        // The order is u0, u1, v0, v1, as the sampling below reads it.
        double box[4], expected[4];
        bool same;  // the input comes back
    };
    // In turn: an empty u range grows to 0.1 wide; a v start of -1 is pulled to the domain's 0;
    // ends 1e-7 inside the domain count as the full range; and u from 2 to 3 ends up as 2 to 1,
    // which leaves nothing to cut.
    const Case cases[] = {
        {{0, 0, 0, 1}, {0, 0.1, 0, 1}, false},
        {{0.2, 0.7, -1, 0.5}, {0.2, 0.7, 0, 0.5}, false},
        {{1e-7, 1, 0, 1 - 1e-7}, {1e-7, 1, 0, 1 - 1e-7}, true},
        {{2, 3, 0, 1}, {2, 1, 0, 1}, true},
    };
    for (const Case& c : cases) {
        // A copy, because the call writes the adjusted box back into its argument.
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        Kit_SmartPtr<Kit_NurbsSurface> part = kit_iw_restrict_nurbs_surface(cylinder, box);
        ASSERT_TRUE(part);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], c.expected[k], 1e-15) << k;
        EXPECT_EQ(part.get() == cylinder.get(), c.same) << c.box[0] << " " << c.box[1];
        // Returned inputs need no sampling, and the last case's box lies partly outside the
        // domain.
        if (c.same) continue;
        double domain[4];
        part->GetDomain(domain);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(domain[k], c.expected[k], 1e-12);
        for (double a : {0.0, 0.3, 1.0}) {
            for (double b : {0.0, 0.6, 1.0}) {
                // The part keeps the cylinder's parameters, so the same (u, v) must give the same
                // point on both.
                const double u = box[0] + a * (box[1] - box[0]), v = box[2] + b * (box[3] - box[2]);
                Kit_pnt p, q;
                part->EvaluatePoint(u, v, p);
                cylinder->EvaluatePoint(u, v, q);
                EXPECT_TRUE(Near(p, q, 1e-10));
            }
        }
    }
}

TEST_F(Bridge, CurvesAreCutToTheirTrims)
{
    Kit_SmartPtr<Kit_NurbsCurve> basis = TwoSpans();
    // Trims beside both ends change nothing.
    EXPECT_EQ(kit_iw_trim_nurbs_curve(basis, 2e-7, 1 - 2e-7).get(), basis.get());
    // Reversed trims are not swapped here, unlike in kit_iw_bounded_nurbs_curve below: the basis
    // comes back.
    EXPECT_EQ(kit_iw_trim_nurbs_curve(basis, 0.6, 0.3).get(), basis.get());
    // An end beside a knot is cut at the knot exactly.
    Kit_SmartPtr<Kit_NurbsCurve> half = kit_iw_trim_nurbs_curve(basis, 0, 0.5000004);
    ASSERT_TRUE(half);
    double t0 = 0, t1 = 0;
    half->GetDomain(t0, t1);
    // Exact comparison is meant: the trim was 4e-7 past the knot, and the new end must be the
    // knot's own value, not one near it.
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 0.5);
    EXPECT_TRUE(Near(At(*half, 0.5), At(*basis, 0.5), 1e-12));
    EXPECT_TRUE(Near(At(*half, 0.2), At(*basis, 0.2), 1e-12));

    // A bounded curve runs with its basis over the trims in either order.
    Kit_SmartPtr<Kit_NurbsCurve> bounded = kit_iw_bounded_nurbs_curve(basis, 0.8, 0.2);
    ASSERT_TRUE(bounded);
    bounded->GetDomain(t0, t1);
    EXPECT_NEAR(t0, 0.2, 1e-12);
    EXPECT_NEAR(t1, 0.8, 1e-12);
    EXPECT_TRUE(Near(bounded->GetStartPoint(), At(*basis, 0.2), 1e-12));
    Kit_SmartPtr<Kit_NurbsCurve> whole = kit_iw_bounded_nurbs_curve(basis, -1, 2);
    ASSERT_TRUE(whole);
    // Trims beyond both ends keep the whole curve, but as a new object, where the trim function
    // would return the basis itself.
    EXPECT_NE(whole.get(), basis.get());
    EXPECT_EQ(whole->GetNumPoints(), basis->GetNumPoints());
}

TEST_F(Bridge, CurvesJoinEndToEnd)
{
    // The two pieces differ in degree, 1 and 2, and share only the point (1, 0, 0).
    Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>> pieces;
    pieces.push_back(curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}}));
    pieces.push_back(curve_test::Nurbs(2, {0, 1}, {3, 3}, {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}}));
    Kit_SmartPtr<Kit_NurbsCurve> joined = kit_iw_combine_nurbs_curves(pieces);
    ASSERT_TRUE(joined);
    EXPECT_TRUE(Near(joined->GetStartPoint(), Kit_pnt(0, 0, 0), 1e-12));
    EXPECT_TRUE(Near(joined->GetEndPoint(), Kit_pnt(3, 0, 0), 1e-12));
    // A gap ends the join, and says where.
    pieces.push_back(curve_test::Nurbs(1, {0, 1}, {2, 2}, {{5, 0, 0}, {6, 0, 0}}));
    {
        FailureReports reports;
        // Pieces are counted from 0: the third starts at x = 5 while the chain ends at x = 3.
        EXPECT_FALSE(kit_iw_combine_nurbs_curves(pieces));
        EXPECT_EQ(FailureReports::Lines(),
                  (std::vector<std::string>{
                      "kernel: join of 3 curves: piece 2 does not meet the chain within 1e-6"}));
    }
    EXPECT_FALSE(kit_iw_combine_nurbs_curves(Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>>()));
}

TEST_F(Bridge, CurvesOnASurfaceProjectToTheirPCurves)
{
    Kit_SmartPtr<Kit_NurbsSurface> cylinder = CylinderQuarter(2, 3);
    // A vertical line on the cylinder at angle 0 (u = 0): v runs 0.2 .. 0.8.
    Kit_SmartPtr<Kit_NurbsCurve> line =
        curve_test::Nurbs(1, {0, 1}, {2, 2}, {{2, 0, 0.6}, {2, 0, 2.4}});
    Kit_SmartPtr<Kit_NurbsCurve> uv = kit_iw_project_nurbs_curve_on_surface(line, cylinder);
    ASSERT_TRUE(uv);
    // The result lives in parameter space: x carries u and y carries v.
    EXPECT_EQ(uv->GetDimension(), 2);
    for (double t : {0.0, 0.3, 1.0}) {
        const Kit_pnt p = At(*uv, t);
        Kit_pnt onSurface;
        // Lifting the point back onto the surface tests position and parameter together, since t
        // must mean the same on both curves.
        cylinder->EvaluatePoint(p.x, p.y, onSurface);
        EXPECT_TRUE(Near(onSurface, At(*line, t), 1e-6)) << t;
    }
    EXPECT_FALSE(kit_iw_project_nurbs_curve_on_surface(nullptr, cylinder));
}

}  // namespace
