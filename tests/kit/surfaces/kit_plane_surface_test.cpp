/*
 * Checks planes built from an origin, a normal and two in-plane vectors. Points are linear in u
 * and v, and the lengths of the vectors set the scale of the parameters. An untrimmed plane has no
 * bounded domain, so a NURBS patch needs a box, either set as the trim or passed to ToNurbs.
 * Rescaling, streaming and cloning are then checked to keep the points in place.
 */
#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(PlaneSurface, FrameAndEvaluation)
{
    // A u vector leaning 0.1 out of the plane is refused, while the lean of 1e-7 in the next call
    // is tolerated.
    EXPECT_FALSE(Kit_PlaneSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0.1}, {0, 1, 0}));
    // The zero v vector asks for a derived one, normal cross u: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    auto p = Kit_PlaneSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 1e-7}, {0, 0, 0});
    ASSERT_TRUE(p);
    EXPECT_TRUE(Near(p->GetVDirection(), Kit_vec(0, 1, 0), 1e-12));

    // The vectors keep their lengths of 2 and 3, so u = 1 moves two units: (1, 2, 3) + (2, 0, 0) =
    // (3, 2, 3).
    auto q = Kit_PlaneSurface::Create({1, 2, 3}, {0, 0, 1}, {2, 0, 0}, {0, 3, 0});
    Kit_pnt at;
    q->EvaluatePoint(1, 0, at);
    EXPECT_EQ(at, Kit_pnt(3, 2, 3));
    struct Case {
        int i, j;
        Kit_vec expected;
    };
    const Case cases[] = {{0, 0, {1, 2, 3}},
                          {1, 0, {2, 0, 0}},
                          {0, 1, {0, 3, 0}},
                          {2, 0, {0, 0, 0}},
                          {1, 1, {0, 0, 0}}};
    for (const Case& c : cases) {
        // The 9s make sure that the zero second and mixed derivatives are really written.
        Kit_vec d(9, 9, 9);
        EXPECT_EQ(q->EvaluatePartialDerivative(0, 0, c.i, c.j, d, 2), kitNoError);
        EXPECT_EQ(d, c.expected) << c.i << c.j;
    }
    // The call fails for an unbounded plane but still fills the box with huge limits.
    double box[4];
    EXPECT_EQ(q->GetDomain(box), kitErrorCannotCompute);
    EXPECT_EQ(box[1], 1e50);
    EXPECT_FALSE(q->ToNurbs(nullptr));
}

TEST(PlaneSurface, PatchOverTheTrimBox)
{
    auto p = Kit_PlaneSurface::Create({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    const double trim[4] = {0, 1, 0, 2};
    p->SetTrimUVBox(trim);
    auto patch = p->ToNurbs(nullptr);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->GetNumUPoints(), 2);
    EXPECT_EQ(patch->GetVKnotValue(1), 2.0);
    EXPECT_EQ(patch->GetExtraInt(), kitClassPlaneSurface);
    EXPECT_TRUE(SameOnGrid(*p, *patch, 1e-14));
    // On a trimmed plane the box passed in does not replace the cached patch.
    const double other[4] = {5, 6, 5, 6};
    EXPECT_EQ(p->ToNurbs(other).get(), patch.get());

    auto dense = Kit_PlaneSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    dense->GetRecord()->info = Kit_Info::create();
    // This value asks for a dense net of 20 points in u, where a plain plane takes 2.
    dense->info()->SetValue(Kit_string("IsNonLinearTransfoSurface"), Kit_Val(1));
    auto net = dense->ToNurbs(trim);
    ASSERT_TRUE(net);
    EXPECT_EQ(net->GetNumUPoints(), 20);
    EXPECT_EQ(net->GetNumVKnots(), 20);
    EXPECT_TRUE(net->info());
    EXPECT_TRUE(SameOnGrid(*net, *dense, 1e-14));
}

TEST(PlaneSurface, RescaleKeepsPointsAndStreamKeepsTheFrame)
{
    auto p = Kit_PlaneSurface::Create({0, 0, 1}, {0, 0, 5}, {2, 0, 0}, {0, 3, 0});
    const double trim[4] = {0, 1, 0, 1};
    p->SetTrimUVBox(trim);
    Kit_pnt corner;
    p->EvaluatePoint(1, 1, corner);
    // The vectors become unit length and the trim box stretches to match, so the corner (2, 3, 1)
    // moves from parameters (1, 1) to (2, 3).
    p->RescaleFrame();
    double box[4];
    p->GetTrimUVBox(box);
    EXPECT_EQ(box[1], 2.0);
    EXPECT_EQ(box[3], 3.0);
    Kit_pnt moved;
    p->EvaluatePoint(2, 3, moved);
    EXPECT_TRUE(Near(moved, corner, 1e-14));

    Kit_SmartPtr<Kit_Surface> back;
    ASSERT_EQ(AnyRoundTrip(Kit_SmartPtr<Kit_Surface>(p), back), kitNoError);
    auto plane = Kit_SmartPtr<Kit_PlaneSurface>::CheckedCast(back);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->GetNormal(), p->GetNormal());
    EXPECT_TRUE(plane->IsTrimmed());
    EXPECT_TRUE(SameOnGrid(*p, *plane, 0.0));

    Kit_SmartPtr<Kit_PlaneSurface> clone(p->Clone());
    Kit_transfo shift(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 4), 1.0);
    clone->Transform(shift);
    Kit_pnt lifted;
    clone->EvaluatePoint(2, 3, lifted);
    EXPECT_TRUE(Near(lifted, corner + Kit_pnt(0, 0, 4), 1e-14));
}

}  // namespace
