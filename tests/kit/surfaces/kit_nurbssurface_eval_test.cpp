/*
 * Checks points, derivatives and normals of Kit_NurbsSurface against references found by other
 * means: closed bilinear formulas, the unit sphere, central differences and a sum over the whole
 * control net. Difference builds on EvaluatePoint, so a fault in point evaluation also upsets the
 * derivative checks, while FullNetSum reads only knots, weights and control points and stays
 * independent of the evaluator. The remaining cases fix what happens around the domain, where a
 * parameter may be snapped, wrapped, extrapolated or refused, and a refusal must leave the output
 * as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/curves/kit_bspline_core.h"

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

// Central difference of order (i, j) built from EvaluatePoint.
Kit_vec Difference(Kit_NurbsSurface& s, double u, double v, int i, int j, double h)
{
    // The status is dropped here, so callers must keep every sample within the domain, h included.
    // The test below does so with parameters from 0.2 to 0.8 and h = 1e-4.
    auto P = [&](double a, double b) {
        Kit_pnt p;
        s.EvaluatePoint(a, b, p);
        return p;
    };
    if (i == 1 && j == 0) return (P(u + h, v) - P(u - h, v)) / (2 * h);
    if (i == 0 && j == 1) return (P(u, v + h) - P(u, v - h)) / (2 * h);
    if (i == 2 && j == 0) return (P(u + h, v) - P(u, v) * 2 + P(u - h, v)) / (h * h);
    if (i == 0 && j == 2) return (P(u, v + h) - P(u, v) * 2 + P(u, v - h)) / (h * h);
    // Reached for order (1, 1), but any other pair not matched above would get this mixed
    // difference too, so only total orders one and two may be passed.
    return (P(u + h, v + h) - P(u + h, v - h) - P(u - h, v + h) + P(u - h, v - h)) / (4 * h * h);
}

TEST(NurbsSurfaceEval, BilinearPatch)
{
    const Kit_pnt p00(0, 0, 0), p01(0, 2, 1), p10(3, 0, 0), p11(4, 3, 2);
    auto s = Bilinear(p00, p01, p10, p11);
    Kit_pnt mid;
    ASSERT_EQ(s->EvaluatePoint(0.5, 0.5, mid), kitNoError);
    // All four corners weigh 1/4 at the middle, which gives (1.75, 1.25, 0.75).
    EXPECT_TRUE(Near(mid, (p00 + p01 + p10 + p11) / 4, 1e-14));
    Kit_vec du;
    ASSERT_EQ(s->EvaluateDerivativeU(0.5, 0.5, du), kitNoError);
    // The U derivative is the mean of the row at u = 1 less the mean of the row at u = 0, here
    // (3.5, 0.5, 0.5).
    EXPECT_TRUE(Near(du, ((p10 + p11) - (p00 + p01)) / 2, 1e-14));
    Kit_pnt corner;
    // The last knot belongs to the domain, so u = 1 must still find a span. Unequal parameters
    // also tell U from V: swapped, they would give p01.
    ASSERT_EQ(s->EvaluatePoint(1.0, 0.0, corner), kitNoError);
    EXPECT_TRUE(Near(corner, p10, 1e-14));
}

// The expanded knots are kept between evaluations: new knots of the same
// count, an inserted knot and a transposed net are each seen at once.
TEST(NurbsSurfaceEval, KeptKnotsFollowTheSurface)
{
    const Kit_pnt p00(0, 0, 0), p01(0, 2, 1), p10(3, 0, 0), p11(4, 3, 2);
    auto s = Bilinear(p00, p01, p10, p11);
    Kit_pnt before, after;
    // This first evaluation matters: it fills the kept knots, and without it the changes below
    // would have nothing stale to expose.
    ASSERT_EQ(s->EvaluatePoint(0.25, 0.5, before), kitNoError);
    // Same count, shifted values: u = 0.25 is now outside, 2.25 where 0.25 was.
    const double shifted[4] = {2, 2, 3, 3};
    s->SetExpandedUKnots(shifted, 4);
    ASSERT_EQ(s->EvaluatePoint(2.25, 0.5, after), kitNoError);
    EXPECT_TRUE(Near(after, before, 1e-12));
    // An inserted knot keeps the shape.
    ASSERT_EQ(s->InsertKnot(2.5, 1, 1), kitNoError);
    ASSERT_EQ(s->EvaluatePoint(2.25, 0.5, after), kitNoError);
    EXPECT_TRUE(Near(after, before, 1e-12));
    // A surface copied from it evaluates with its own knots.
    Kit_SmartPtr<Kit_NurbsSurface> copy(s->Clone());
    const double back[5] = {0, 0, 0.5, 1, 1};
    copy->SetExpandedUKnots(back, 5);
    ASSERT_EQ(copy->EvaluatePoint(0.25, 0.5, after), kitNoError);
    EXPECT_TRUE(Near(after, before, 1e-12));
    // The original is evaluated again because new knots on the copy must not reach it.
    ASSERT_EQ(s->EvaluatePoint(2.25, 0.5, after), kitNoError);
    EXPECT_TRUE(Near(after, before, 1e-12));
}

TEST(NurbsSurfaceEval, RationalSpherePatchStaysOnItsSphere)
{
    auto s = SphereOctant();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsRational());
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            Kit_pnt p;
            ASSERT_EQ(s->EvaluatePoint(i / 8.0, j / 8.0, p), kitNoError);
            // A rational patch represents the sphere exactly, so the tolerance covers rounding
            // only; the grid includes the edges.
            EXPECT_NEAR(p.Norm(), 1.0, 1e-14) << i << ", " << j;
        }
    }
    // The normal through the surface's own derivatives is radial.
    Kit_vec n;
    ASSERT_EQ(s->EvaluateNormal(0.3, 0.7, n), kitNoError);
    Kit_pnt p;
    s->EvaluatePoint(0.3, 0.7, p);
    // On the unit sphere the point is itself the unit radial direction. The absolute value accepts
    // a normal that faces inwards or outwards.
    EXPECT_NEAR(std::fabs(n.Dot(p)), 1.0, 1e-12);
}

TEST(NurbsSurfaceEval, DerivativeTablesMatchDifferences)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_NurbsSurface> surface;
    };
    const Case cases[] = {
        {"polynomial", Wavy(false)}, {"rational", Wavy(true)}, {"sphere", SphereOctant()}};
    // A step this size balances two errors. Second differences divide by h * h = 1e-8, so rounding
    // of about 1e-16 in the points grows to about 1e-8, and a much smaller step would drown the
    // result.
    const double h = 1e-4;
    for (const Case& c : cases) {
        for (double u : {0.2, 0.5, 0.8}) {
            for (double v : {0.3, 0.6}) {
                // The derivative of order (i, j) sits at i * 3 + j, so the U derivative is
                // table[3] and the V derivative table[1].
                Kit_vec table[9];
                // Filling the table with a marker lets the check on the (2, 2) entry tell an
                // untouched entry from one written as zero.
                for (Kit_vec& e : table) e = Kit_vec(7, 7, 7);
                ASSERT_EQ(c.surface->EvaluateDerivatives(u, v, 2, 2, 2, table, 2), kitNoError);
                Kit_pnt p;
                c.surface->EvaluatePoint(u, v, p);
                EXPECT_TRUE(Near(table[0], p, 1e-12)) << c.name;
                const int orders[][2] = {{1, 0}, {0, 1}, {2, 0}, {0, 2}, {1, 1}};
                for (const auto& o : orders) {
                    const Kit_vec fd = Difference(*c.surface, u, v, o[0], o[1], h);
                    // Second differences are much less exact than first ones, hence the wider
                    // bound. Scaling by 1 + the norm keeps it relative for large derivatives and
                    // absolute for small ones.
                    const double tol = o[0] + o[1] == 1 ? 1e-6 : 1e-3;
                    EXPECT_TRUE(Near(table[o[0] * 3 + o[1]], fd, tol * (1 + fd.Norm())))
                        << c.name << " order " << o[0] << o[1] << " at " << u << ", " << v;
                    Kit_vec single;
                    ASSERT_EQ(c.surface->EvaluatePartialDerivative(u, v, o[0], o[1], single, 2),
                              kitNoError);
                    EXPECT_TRUE(Near(single, table[o[0] * 3 + o[1]], 1e-9));
                }
                // Entries past the total order are left as they were.
                EXPECT_TRUE(Near(table[2 * 3 + 2], Kit_vec(7, 7, 7), 0.0)) << c.name;
                Kit_vec du, dv;
                ASSERT_EQ(c.surface->EvaluateDerivativeU(u, v, du), kitNoError);
                ASSERT_EQ(c.surface->EvaluateDerivativeV(u, v, dv), kitNoError);
                EXPECT_TRUE(Near(du, table[3], 1e-9)) << c.name;
                EXPECT_TRUE(Near(dv, table[1], 1e-9)) << c.name;
            }
        }
    }
}

TEST(NurbsSurfaceEval, ParametersNearAndOutsideTheDomain)
{
    // U range 2: a snap within 1e-5 of it, beyond that by flag.
    auto make = [](std::uint8_t flagU) {
        // The rows lie at x = 0 and x = 2 over U from 1 to 3, so inside the domain x = u - 1. The
        // two edges do not meet in space, so wrapping has to follow from the flag alone.
        auto s = Kit_NurbsSurface::Create(
            1, 1, Tab<double>({1, 3}), Tab<double>({0, 1}), Mults({2, 2}), Mults({2, 2}),
            Net({{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}, 2), {}, 4006);
        s->SetFlagU(flagU);
        return s;
    };
    struct Case {
        const char* name;
        std::uint8_t flag;
        double u;
        Kit_ErrorStatus status;
        double x;  // expected x of the point when found
    };
    // The range is 2, so snapping reaches 2e-5 beyond either end: 1e-5 out is pulled to the edge,
    // 4e-5 out is not. Wrapping adds or removes whole ranges: 0.5 becomes 2.5 and x = 1.5, while
    // 43.5 loses 21 ranges, becomes 1.5 and gives x = 0.5.
    const Case cases[] = {
        {"just below the first knot snaps", 0, 1 - 0.5e-5 * 2, kitNoError, 0.0},
        {"just above the last knot snaps", 0, 3 + 0.5e-5 * 2, kitNoError, 2.0},
        {"open surface refuses", 0, 1 - 2e-5 * 2, kitErrorOutOfRange, 0.0},
        {"unknown closedness refuses", 255, 1 - 2e-5 * 2, kitErrorOutOfRange, 0.0},
        {"closed surface wraps", 1, 0.5, kitNoError, 1.5},
        {"closed surface wraps far", 1, 3.5 + 40.0, kitNoError, 0.5},
    };
    for (const Case& c : cases) {
        auto s = make(c.flag);
        Kit_pnt p(-9, -9, -9);
        EXPECT_EQ(s->EvaluatePoint(c.u, 0.5, p), c.status) << c.name;
        if (c.status == kitNoError) {
            // The bound is far below the 1e-5 overshoot, so a point extended past the edge instead
            // of snapped to it would fail.
            EXPECT_NEAR(p.x, c.x, 1e-9) << c.name;
        } else {
            EXPECT_EQ(p, Kit_pnt(-9, -9, -9)) << c.name;
        }
    }
}

TEST(NurbsSurfaceEval, ExtrapolationModes)
{
    auto s = Wavy(true);
    const double u = 2.0, v = 0.4;  // last U knot + 1
    Kit_vec table[4];
    ASSERT_EQ(s->EvaluateDerivativesExtrapolated(u, v, 1, 1, 1, table, 1), kitNoError);
    Kit_vec edge[4];
    ASSERT_EQ(s->EvaluateDerivatives(1.0, v, 1, 1, 1, edge, 2), kitNoError);
    // Beyond the edge the surface goes on in a straight line: edge point plus distance times the
    // edge's U derivative. The distance is 2 - 1 = 1, so no factor appears. With orders up to one
    // in V, the U derivative sits at 1 * 2 + 0 = 2.
    EXPECT_TRUE(Near(table[0], edge[0] + edge[2], 1e-12));
    EXPECT_TRUE(Near(table[2], edge[2], 1e-12));
    // Mode 1 through the plain entry points extrapolates too.
    Kit_vec point;
    ASSERT_EQ(s->EvaluatePartialDerivative(u, v, 0, 0, point, 1), kitNoError);
    EXPECT_TRUE(Near(point, table[0], 1e-12));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refusal {
        const char* name;
        double u;
        int mode;
    };
    // The first refusal comes from the mode, as the same u is extrapolated under mode 1. The other
    // two use mode 1 and are refused for the parameter, which is not finite.
    const Refusal refusals[] = {{"mode 0", u, 0},
                                {"NaN", nan, 1},
                                {"infinite", std::numeric_limits<double>::infinity(), 1}};
    for (const Refusal& r : refusals) {
        Kit_vec out(5, 5, 5);
        EXPECT_EQ(s->EvaluatePartialDerivativeExtrapolated(r.u, v, 0, 0, out, r.mode),
                  kitErrorOutsideDomain)
            << r.name;
        EXPECT_TRUE(Near(out, Kit_vec(5, 5, 5), 0.0)) << r.name;
    }
}

// The surface's sum over the whole net with every basis function of both
// directions: the plain evaluation the span-by-span one must reproduce.
Kit_pnt FullNetSum(const Kit_NurbsSurface& s, double u, double v)
{
    // Writes each knot out as often as its multiplicity: values 0, 1, 2, 3 with multiplicities 3,
    // 2, 1, 2 become 0 0 0 1 1 2 3 3.
    auto expanded = [](int count, auto value, auto multiplicity) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) out.insert(out.end(), multiplicity(i), value(i));
        return out;
    };
    const std::vector<double> U = expanded(
        s.GetNumUKnots(), [&](int i) { return s.GetUKnotValue(i); },
        [&](int i) { return s.GetUMultiplicity(i); });
    const std::vector<double> V = expanded(
        s.GetNumVKnots(), [&](int i) { return s.GetVKnotValue(i); },
        [&](int i) { return s.GetVMultiplicity(i); });
    const int nu = s.GetNumUPoints(), nv = s.GetNumVPoints();
    std::vector<double> Nu(nu), Nv(nv);
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a point does not allow. The output must hold one value per control point, that is knots less
    // degree less 1: 11 - 3 - 1 = 7 in U for the net below.
    EXPECT_TRUE(
        Kit_FullBasis(U.data(), static_cast<int>(U.size()), s.GetUDegree(), u, Nu.data(), nullptr));
    EXPECT_TRUE(
        Kit_FullBasis(V.data(), static_cast<int>(V.size()), s.GetVDegree(), v, Nv.data(), nullptr));
    Kit_pnt sum(0, 0, 0);
    double w = 0.0;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const double b = Nu[i] * Nv[j] * s.GetWeight(i, j);
            sum += s.PointAt(i, j) * b;
            w += b;
        }
    }
    // Dividing by the summed weights matters even for equal weights, since near an unclamped end
    // the basis functions add up to less than 1. In the uniform cubic below, only the first is
    // nonzero at u = 0.5, with the value 0.125 / 6, and the quotient brings the point back onto
    // row 0.
    return sum / w;
}

TEST(NurbsSurfaceEval, UnclampedNetMatchesTheFullBasisSum)
{
    // Uniform cubic in U (no end multiplicity), rational quadratic in V
    // clamped at one end only, with a double inner knot.
    const int nu = 7, nv = 5;
    std::vector<Kit_pnt> points;
    std::vector<double> weights;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            points.emplace_back(i + 0.3 * std::sin(j), j * 1.5, std::cos(i + 2.0 * j));
            // The weights run from 0.6 to 1.5; being positive, they cannot cancel in the
            // denominator.
            weights.push_back(0.6 + 0.3 * ((3 * i + j) % 4));
        }
    }
    auto s = Kit_NurbsSurface::Create(3, 2, Tab<double>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                                      Tab<double>({0, 1, 2, 3}),
                                      Mults({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), Mults({3, 2, 1, 2}),
                                      Net(points, nu), Rows(weights, nu), kitClassNurbsSurface);
    ASSERT_TRUE(s);
    // Four cubic basis functions overlap only for u from 3 to 7; 0.5, 1.0 and 9.75 lie where fewer
    // do. The lists leave out u = 0, u = 10 and v = 3, where every basis function is zero and the
    // reference would be 0 / 0.
    for (double u : {0.5, 1.0, 3.0, 3.25, 4.5, 6.0, 7.0, 9.75}) {
        for (double v : {0.0, 0.4, 1.0, 1.5, 2.0, 2.9}) {
            Kit_pnt p;
            ASSERT_EQ(s->EvaluatePoint(u, v, p), kitNoError) << u << " " << v;
            EXPECT_TRUE(Near(p, FullNetSum(*s, u, v), 1e-12)) << u << " " << v;
        }
    }
}

TEST(NurbsSurfaceEval, UnclampedDirections)
{
    // Degree 1 in U over knots 0, 1, 2, 3 (no end multiplicity): two rows,
    // hats peaking at u = 1 and u = 2.
    auto s = Kit_NurbsSurface::Create(
        1, 1, Tab<double>({0, 1, 2, 3}), Tab<double>({0, 1}), Mults({1, 1, 1, 1}), Mults({2, 2}),
        Net({{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {4, 1, 0}}, 2), {}, 4006);
    ASSERT_TRUE(s);
    Kit_pnt p;
    ASSERT_EQ(s->EvaluatePoint(1.5, 0.5, p), kitNoError);
    // Half way between the peaks both hats are 0.5, so x = 0.5 * 0 + 0.5 * 4 = 2.
    EXPECT_TRUE(Near(p, Kit_pnt(2, 0.5, 0), 1e-12));
    Kit_vec d;
    // Points can be evaluated in an unclamped direction, but its derivatives are refused with a
    // status of their own.
    EXPECT_EQ(s->EvaluateDerivativeU(1.5, 0.5, d), kitErrorNotYetImplemented);
    EXPECT_EQ(s->EvaluatePartialDerivative(1.5, 0.5, 1, 0, d, 2), kitErrorNotYetImplemented);
    // Past the last knot the range error is reported instead, so the domain is checked before the
    // derivative is refused.
    EXPECT_EQ(s->EvaluateDerivativeU(3.5, 0.5, d), kitErrorOutOfRange);
}

}  // namespace
