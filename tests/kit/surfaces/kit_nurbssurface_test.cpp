/*
 * Checks that a NURBS surface is built only from consistent data and keeps its shape or its values
 * when it is changed or copied. The two factories take the same kind of surface in different
 * forms: distinct knots with multiplicities and a net in rows, or repeated knots with a flat point
 * list. Refused data gives a null pointer, while a bad index on a finished surface throws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(NurbsSurfaceCreate, InconsistentDataIsRefused)
{
    // Four points for a 2 x 2 net. With degree 1, each direction then needs a multiplicity sum of
    // 2 + 1 + 1 = 4.
    const std::vector<Kit_pnt> four = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    const Kit_tab<Kit_tab<double>> noWeights;
    struct Case {
        const char* name;
        std::function<Kit_SmartPtr<Kit_NurbsSurface>()> make;
    };
    const Case cases[] = {
        {"degree 0",
         [&] {
             return Kit_NurbsSurface::Create(0, 1, Tab<double>({0, 1}), Tab<double>({0, 1}),
                                             Mults({1, 1}), Mults({2, 2}), Net(four, 2), noWeights,
                                             4006);
         }},
        {"first row one point short",
         [&] {
             // Two points in two rows leave one point per row, while the V multiplicities 2 + 2
             // with degree 1 call for two.
             return Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 1}), Tab<double>({0, 1}),
                                             Mults({2, 2}), Mults({2, 2}),
                                             Net({{0, 0, 0}, {1, 0, 0}}, 2), noWeights, 4006);
         }},
        {"second row shorter than the first",
         [&] {
             Kit_tab<Kit_tab<Kit_pnt>> net = Net(four, 2);
             // Row 0 keeps two points and row 1 has one, so a check of the first row alone would
             // let this through.
             net[1] = Tab<Kit_pnt>({{1, 0, 0}});
             return Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 1}), Tab<double>({0, 1}),
                                             Mults({2, 2}), Mults({2, 2}), net, noWeights, 4006);
         }},
        {"multiplicity without its knot",
         [&] {
             // One U knot against two U multiplicities; the two tables have to pair up.
             return Kit_NurbsSurface::Create(1, 1, Tab<double>({0}), Tab<double>({0, 1}),
                                             Mults({2, 2}), Mults({2, 2}), Net(four, 2), noWeights,
                                             4006);
         }},
        {"weight table with one row",
         [&] {
             // One row of two weights against a net of two rows.
             return Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 1}), Tab<double>({0, 1}),
                                             Mults({2, 2}), Mults({2, 2}), Net(four, 2),
                                             Rows({1, 2}, 1), 4006);
         }},
        {"decreasing knots",
         [&] {
             return Kit_NurbsSurface::Create(1, 1, Tab<double>({1, 0}), Tab<double>({0, 1}),
                                             Mults({2, 2}), Mults({2, 2}), Net(four, 2), noWeights,
                                             4006);
         }},
        {"stream form: points do not fill the net",
         [&] {
             // This form repeats each knot by its multiplicity. Four knots of degree 1 give 4 - 1
             // - 1 = 2 points per direction, so four points are needed and one is given.
             return Kit_NurbsSurface::CreateFromStream(1, 1, Tab<double>({0, 0, 1, 1}),
                                                       Tab<double>({0, 0, 1, 1}),
                                                       Tab<Kit_pnt>({{0, 0, 0}}), {}, 4006);
         }},
        {"stream form: weight per point missing",
         [&] {
             Kit_tab<Kit_pnt> pts;
             for (const Kit_pnt& p : four) pts.push_back(p);
             // Two weights for four points; a weight list that is not empty has to cover the whole
             // net.
             return Kit_NurbsSurface::CreateFromStream(1, 1, Tab<double>({0, 0, 1, 1}),
                                                       Tab<double>({0, 0, 1, 1}), pts,
                                                       Tab<double>({1, 2}), 4006);
         }},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.make()) << c.name;
}

TEST(NurbsSurfaceCreate, UnitWeightsLeaveAPolynomialSurface)
{
    Kit_tab<Kit_pnt> pts = Tab<Kit_pnt>({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}});
    auto s = Kit_NurbsSurface::CreateFromStream(1, 1, Tab<double>({0, 0, 2, 2}),
                                                Tab<double>({0, 0, 1, 1}), pts,
                                                Tab<double>({1, 1, 1, 1}), 4007);
    ASSERT_TRUE(s);
    // With four weights of 1 the table is dropped and the surface counts as polynomial. GetWeight
    // still answers 1 without a table.
    EXPECT_FALSE(s->IsRational());
    EXPECT_FALSE(s->HasWeights());
    EXPECT_EQ(s->GetWeight(1, 1), 1.0);
    EXPECT_EQ(s->GetExtraInt(), 4007);
    // The repeated knots 0, 0, 2, 2 collapse into two distinct knots of multiplicity 2.
    EXPECT_EQ(s->GetNumUKnots(), 2);
    EXPECT_EQ(s->GetUMultiplicity(0), 2);
    double box[4];
    ASSERT_EQ(s->GetDomain(box), kitNoError);
    EXPECT_EQ(box[1], 2.0);
    // Valid indexes are 0 and 1 in both calls, so 2 is the first one past the end.
    EXPECT_THROW(s->GetUKnotValue(2), Kit_Exception);
    EXPECT_THROW(s->GetPoint(2, 0), Kit_Exception);
}

TEST(NurbsSurface, ClosedFlagsCountOnlyWhenSet)
{
    auto s = Bilinear({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
    // 255 means "not known", which is not "closed".
    EXPECT_FALSE(s->IsUClosed());
    EXPECT_FALSE(s->IsVClosed());
    s->SetFlagU(1);
    s->SetFlagV(0);
    EXPECT_TRUE(s->IsUClosed());
    EXPECT_FALSE(s->IsVClosed());
}

TEST(NurbsSurface, ReparametrizeMapsKnotsOntoTheBox)
{
    // The U multiplicities 2 + 1 + 2 = 5 match three rows of degree 1: 3 + 1 + 1.
    auto s = Kit_NurbsSurface::Create(
        1, 1, Tab<double>({2, 3, 5}), Tab<double>({0, 1}), Mults({2, 1, 2}), Mults({2, 2}),
        Net({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 1, 0}}, 3), {}, 4006);
    ASSERT_TRUE(s);
    Kit_pnt before;
    ASSERT_EQ(s->EvaluatePoint(3.0, 0.5, before), kitNoError);
    s->Reparametrize(0, 1, 0, 1);
    // The inner knot moves linearly: (3 - 2) / (5 - 2) = 1/3. The V knots already span 0 to 1.
    EXPECT_DOUBLE_EQ(s->GetUKnotValue(1), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s->GetUKnotValue(2), 1.0);
    EXPECT_EQ(s->GetVKnotValue(1), 1.0);
    Kit_pnt after;
    ASSERT_EQ(s->EvaluatePoint(1.0 / 3.0, 0.5, after), kitNoError);
    // The old u = 3 and the new u = 1/3 must give one point, since only the parameters changed and
    // not the shape.
    EXPECT_TRUE(Near(before, after, 1e-12));
}

TEST(NurbsSurface, TransformMovesPointsAndDropsTheCache)
{
    auto s = SphereOctant();
    // Holding the first form keeps its address in use, so a different pointer later proves a new
    // object and not a reused allocation.
    auto cached = s->ToNurbs(nullptr);
    EXPECT_EQ(s->ToNurbs(nullptr).get(), cached.get());
    Kit_transfo shift(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 5), 1.0);
    ASSERT_EQ(s->Transform(shift), kitNoError);
    EXPECT_NE(s->ToNurbs(nullptr).get(), cached.get());
    Kit_pnt p;
    ASSERT_EQ(s->EvaluatePoint(0.3, 0.6, p), kitNoError);
    // The octant lies on the unit sphere, so after a move by 5 along z its points are at distance
    // 1 from (0, 0, 5), whatever the parameters.
    EXPECT_NEAR((p - Kit_pnt(0, 0, 5)).Norm(), 1.0, 1e-12);
}

TEST(NurbsSurface, CloneIsDeepAndKeepsTheClass)
{
    auto s = Wavy(true);
    s->SetFlagU(1);
    Kit_SmartPtr<Kit_NurbsSurface> copy(s->Clone());
    // GetPoint gives access to the stored point, so this writes into the copy's net. A shared net
    // would change the source as well.
    copy->GetPoint(0, 0) = Kit_pnt(9, 9, 9);
    EXPECT_EQ(s->PointAt(0, 0), Kit_pnt(0, 0, 0));
    EXPECT_EQ(copy->GetType(), kitClassNurbsSurface);
    // Unlike the stream, a clone keeps the closed flag.
    EXPECT_TRUE(copy->IsUClosed());
    EXPECT_TRUE(copy->IsRational());
}

}  // namespace
