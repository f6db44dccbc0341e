// Cutting and extending the B-splines of V4 solid geometry, checked against
// hand-worked control points (blossoms of small polynomial curves).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin/catia_v4/cat4_bspline.h"

namespace {

using V = std::vector<double>;

// The quadratic Bezier C(t) = (2t, 4t(1 - t), 0) on [0, 1]: its blossom is
// x(s, t) = s + t, y(s, t) = 2(s + t) - 4st.
const V kBezierKnots{0, 0, 0, 1, 1, 1};
// These are the blossom at the pairs of ends: (0, 0) gives (0, 0), (0, 1) gives (1, 2) and (1, 1)
// gives (2, 0).
const V kBezierPoints{0, 0, 0, 1, 2, 0, 2, 0, 0};

// Blossom(t, t) is the curve point C(t), and the piece over [a, b] has the control points
// Blossom(a, a), Blossom(a, b) and Blossom(b, b). This gives the expected points below without
// calling the code under test. For example, Blossom(.25, .75) is (1, 2 - 0.75, 0) = (1, 1.25, 0).
V Blossom(double s, double t) { return {s + t, 2 * (s + t) - 4 * s * t, 0}; }

// Joins points into the flat x, y, z array that the spline functions take.
V Cat(std::initializer_list<V> parts)
{
    V out;
    for (const V& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The size check keeps the loop within both arrays. A failed ASSERT leaves only this helper, so
// the calling test goes on. The tolerance is absolute, not relative.
void ExpectNear(const V& got, const V& want, double tol = 1e-12)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "at " << i;
}

// Cox-de Boor evaluation of a non-rational curve (dim 3) on its domain.
V Eval(const V& knots, const V& pts, int degree, double t)
{
    const int n = static_cast<int>(pts.size() / 3);
    // Finds the knot span holding t. At an interior knot the span to its right is taken, and the
    // search stops at n - 1 so that the end of the domain stays in the last span. With knots 0, 0,
    // 0, 1, 2, 2, 2 there are 4 points, and t = 1 and t = 2 both give span 3.
    int span = degree;
    while (span < n - 1 && t >= knots[static_cast<size_t>(span) + 1]) ++span;
    std::vector<V> d;
    for (int j = 0; j <= degree; ++j) {
        const size_t i = static_cast<size_t>(span - degree + j) * 3;
        d.push_back({pts[i], pts[i + 1], pts[i + 2]});
    }
    // Each round blends neighbouring points. j runs downwards because d[j] is overwritten in place
    // and d[j - 1] must still hold the value of the round before.
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int i = span - degree + j;
            const double den =
                knots[static_cast<size_t>(i + degree - r + 1)] - knots[static_cast<size_t>(i)];
            // A knot interval of no width takes the weight 0 instead of dividing by zero.
            const double a = den == 0 ? 0 : (t - knots[static_cast<size_t>(i)]) / den;
            for (int c = 0; c < 3; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
        }
    return d[degree];
}

TEST(Cat4DistinctKnots, RunsBecomeValuesAndMultiplicities)
{
    // Knots group only when they are equal or closer than the last case: 0.5 and 0.5000001, 1e-7
    // apart, stay two values.
    struct Case {
        V knots;
        V values;
        std::vector<int> mults;
    } cases[] = {
        {{0, 0, 0, 1, 2, 2, 2}, {0, 1, 2}, {3, 1, 3}},
        {{5, 5}, {5}, {2}},
        {{0, 0, 0.5, 0.5000001, 1, 1}, {0, 0.5, 0.5000001, 1}, {2, 1, 1, 2}},
    };
    // Holds the arrays that come back through mult and vals, so they are neither freed here nor
    // used after this list is gone. Three cases with two arrays each make the 6 blocks counted
    // below.
    Cat4BlockList blocks;
    for (const Case& c : cases) {
        int32_t* mult = nullptr;
        double* vals = nullptr;
        // Starts at 7 so that the 0 checked below must have been written by the call.
        int32_t type = 7;
        const int n = cat4_DistinctKnots(c.knots.data(), static_cast<int>(c.knots.size()), &mult,
                                         &vals, &type, &blocks);
        ASSERT_EQ(n, static_cast<int>(c.values.size()));
        EXPECT_EQ(type, 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(vals[i], c.values[static_cast<size_t>(i)]);
            EXPECT_EQ(mult[i], c.mults[static_cast<size_t>(i)]);
        }
    }
    // The arrays live in the block list.
    EXPECT_EQ(blocks.size(), 6u);
    int32_t* mult = nullptr;
    double* vals = nullptr;
    int32_t type = 1;
    // No knots: the result is 0 and no array is handed out.
    EXPECT_EQ(cat4_DistinctKnots(nullptr, 0, &mult, &vals, &type, &blocks), 0);
    EXPECT_EQ(mult, nullptr);
}

TEST(Cat4InsertKnot, BezierSplitAtItsMiddle)
{
    // The points can be worked by hand: the first insertion at 0.5 puts new points halfway along
    // both legs, (0.5, 1) and (1.5, 1), and the second adds the point halfway between those, (1,
    // 1).
    struct Case {
        int r;
        V knots;
        V points;
    } cases[] = {
        {1, {0, 0, 0, 0.5, 1, 1, 1}, Cat({{0, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}, {2, 0, 0}})},
        // Twice: the new middle point is the curve's point C(0.5).
        {2,
         {0, 0, 0, 0.5, 0.5, 1, 1, 1},
         Cat({{0, 0, 0}, {0.5, 1, 0}, {1, 1, 0}, {1.5, 1, 0}, {2, 0, 0}})},
    };
    for (const Case& c : cases) {
        int first = -1, count = -1;
        V nk, np;
        double u = 0.5;
        ASSERT_EQ(cat4_InsertKnot(&first, &count, &nk, &np, &u, c.r, 2, 3, 6, kBezierKnots.data(),
                                  kBezierPoints.data()),
                  0);
        // The index in the new knots of the first copy of 0.5, behind the three zeros. Each copy
        // adds one knot and one control point.
        EXPECT_EQ(first, 3);
        EXPECT_EQ(count, 6 + c.r);
        ExpectNear(nk, c.knots);
        ExpectNear(np, c.points);
    }
}

TEST(Cat4InsertKnot, ParameterNearAKnotIsThatKnot)
{
    // Quadratic, two spans, interior knot 1 once.
    const V knots{0, 0, 0, 1, 2, 2, 2};
    const V pts = Cat({{0, 0, 0}, {1, 3, 0}, {3, 3, 1}, {4, 0, 2}});
    // Both parameters lie 5e-8 from the knot 1, one on each side. Taken literally, they would
    // leave a tiny span beside the knot.
    for (double u0 : {1 + 5e-8, 1 - 5e-8}) {
        int first = -1, count = -1;
        V nk, np;
        double u = u0;
        ASSERT_EQ(
            cat4_InsertKnot(&first, &count, &nk, &np, &u, 2, 2, 3, 7, knots.data(), pts.data()), 0);
        // Compared exactly: u is passed by address and is replaced by the knot itself, so the
        // caller goes on with the value that is in the array.
        EXPECT_EQ(u, 1.0);
        // One copy added to the one there: the pair starts at index 3.
        EXPECT_EQ(count, 8);
        EXPECT_EQ(first, 3);
        ExpectNear(nk, {0, 0, 0, 1, 1, 2, 2, 2});
        // Same curve; the curve passes through the new middle point at 1.
        for (double t : {0.0, 0.3, 1.0, 1.7, 2.0})
            ExpectNear(Eval(nk, np, 2, t), Eval(knots, pts, 2, t), 1e-12);
        ExpectNear({np[6], np[7], np[8]}, Eval(knots, pts, 2, 1.0), 1e-12);
    }
}

TEST(Cat4InsertKnot, RefusesOutsideTheDomainAndTooManyCopies)
{
    const V knots{0, 0, 0, 1, 1, 2, 2, 2};
    const V pts = Cat({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
    // r is the number of copies wanted in the end, not the number to add. Knot 1 is there twice: r
    // = 1 asks for fewer, r = 3 exceeds the degree 2, and both give -2, while r = 2 is already
    // met. The result is -1 outside the domain [0, 2] and also within 5e-8 of its ends.
    struct Case {
        double u;
        int r;
        int result;
    } cases[] = {
        {-1, 1, -1}, {5e-8, 1, -1}, {2 - 5e-8, 1, -1}, {3, 1, -1}, {1, 1, -2},  // already twice
        {1, 3, -2},  // more than the degree
        {1, 2, 0},   // already twice: nothing to add
    };
    for (const Case& c : cases) {
        int first = -1, count = -1;
        V nk, np;
        double u = c.u;
        EXPECT_EQ(
            cat4_InsertKnot(&first, &count, &nk, &np, &u, c.r, 2, 3, 8, knots.data(), pts.data()),
            c.result)
            << c.u << " x" << c.r;
        // With nothing to add, the call still succeeds and fills the outputs with the curve as it
        // was.
        if (c.result == 0) {
            EXPECT_EQ(count, 8);
            EXPECT_EQ(first, 3);
            ExpectNear(np, pts);
        }
    }
}

TEST(Cat4RestrictCurve, CutsTheEndsInsideTheDomain)
{
    // An end is cut only where it lies inside the domain [0, 1], and a cut end is repeated three
    // times, so the result is again a curve clamped at both ends. cat4_RestrictCurve takes the
    // order, 3 for this quadratic, where cat4_InsertKnot takes the degree, 2.
    struct Case {
        double a, b;
        V knots;
        V points;
    } cases[] = {
        {0.25,
         0.75,
         {0.25, 0.25, 0.25, 0.75, 0.75, 0.75},
         Cat({Blossom(.25, .25), Blossom(.25, .75), Blossom(.75, .75)})},
        // Starts inside, ends beyond: only the start is cut.
        {0.25,
         5,
         {0.25, 0.25, 0.25, 1, 1, 1},
         Cat({Blossom(.25, .25), Blossom(.25, 1), {2, 0, 0}})},
        {-3, 0.5, {0, 0, 0, 0.5, 0.5, 0.5}, Cat({{0, 0, 0}, Blossom(0, .5), Blossom(.5, .5)})},
    };
    for (const Case& c : cases) {
        int count = -1;
        V nk, np;
        ASSERT_EQ(cat4_RestrictCurve(&count, &nk, &np, c.a, c.b, 3, 3, 6, kBezierKnots.data(),
                                     kBezierPoints.data()),
                  0);
        EXPECT_EQ(count, static_cast<int>(c.knots.size()));
        ExpectNear(nk, c.knots);
        ExpectNear(np, c.points);
    }
    // The whole domain inside the interval: nothing cut, nothing written.
    int count = -1;
    // Marker values: with the result -1 the outputs must be left alone, so a caller has to go on
    // using its own curve.
    V nk{9}, np{9};
    EXPECT_EQ(cat4_RestrictCurve(&count, &nk, &np, -1, 2, 3, 3, 6, kBezierKnots.data(),
                                 kBezierPoints.data()),
              -1);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(nk, V{9});
    EXPECT_EQ(np, V{9});
}

TEST(Cat4RestrictCurve, TwoSpanCurveKeepsItsShapeBetweenTheCuts)
{
    const V knots{0, 0, 0, 1, 2, 2, 2};
    const V pts = Cat({{0, 0, 0}, {1, 3, 0}, {3, 3, 1}, {4, 0, 2}});
    int count = 0;
    V nk, np;
    ASSERT_EQ(cat4_RestrictCurve(&count, &nk, &np, 0.5, 1.5, 3, 3, 7, knots.data(), pts.data()), 0);
    // The knot 1 between the cuts survives, which gives 3 + 1 + 3 = 7 knots and therefore 4
    // points, or 12 numbers.
    ExpectNear(nk, {0.5, 0.5, 0.5, 1, 1.5, 1.5, 1.5});
    ASSERT_EQ(np.size(), 12u);
    for (double t : {0.5, 0.8, 1.0, 1.2, 1.5})
        ExpectNear(Eval(nk, np, 2, t), Eval(knots, pts, 2, t), 1e-12);
    // With clamped ends the first and last control points lie on the curve, exactly at the two
    // cuts.
    ExpectNear({np[0], np[1], np[2]}, Eval(knots, pts, 2, 0.5), 1e-12);
    ExpectNear({np[9], np[10], np[11]}, Eval(knots, pts, 2, 1.5), 1e-12);
}

TEST(Cat4ExtendCurveEnds, SingleSpanReExpressedOnTheWiderRange)
{
    // The Bezier's polynomial over [-1, 2]: its blossoms there.
    V knots = kBezierKnots, pts = kBezierPoints;
    // The same arrays serve as input and output, so the function has to work in place.
    ASSERT_EQ(
        cat4_ExtendCurveEnds(knots.data(), pts.data(), -1, 2, 3, 3, 6, knots.data(), pts.data()),
        0);
    ExpectNear(knots, {-1, -1, -1, 2, 2, 2});
    // By the formula these are (-2, -8), (1, 10) and (4, -8): the same parabola with its control
    // points spread wider.
    ExpectNear(pts, Cat({Blossom(-1, -1), Blossom(-1, 2), Blossom(2, 2)}));

    // A line: its end points move along it.
    const V lk{0, 0, 1, 1}, lp{0, 0, 0, 1, 0, 0};
    // The function writes through plain pointers, so the outputs must be sized beforehand.
    // Extending keeps the number of knots and points, so the sizes of the input are enough.
    V ok(4), op(6);
    ASSERT_EQ(cat4_ExtendCurveEnds(ok.data(), op.data(), -1, 2, 2, 3, 4, lk.data(), lp.data()), 0);
    ExpectNear(ok, {-1, -1, 2, 2});
    ExpectNear(op, {-1, 0, 0, 2, 0, 0});
}

TEST(Cat4ExtendCurveEnds, OnlyTheEndsBeyondTheMarginMove)
{
    // Reaching 5e-7 past an end is too little to count, and each end is judged on its own: -1 to 1
    // moves only the start, 0 to 3 only the end.
    struct Case {
        double a, b;
        int result;
        V knots;
    } cases[] = {
        {-5e-7, 1 + 5e-7, -1, {0, 0, 0, 1, 1, 1}},
        {0.2, 0.8, -1, {0, 0, 0, 1, 1, 1}},  // a range inside is no extension
        {-1, 1, 0, {-1, -1, -1, 1, 1, 1}},
        {0, 3, 0, {0, 0, 0, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        V knots(6), pts(9);
        EXPECT_EQ(cat4_ExtendCurveEnds(knots.data(), pts.data(), c.a, c.b, 3, 3, 6,
                                       kBezierKnots.data(), kBezierPoints.data()),
                  c.result);
        // Unlike cat4_RestrictCurve, this function fills the outputs even when the result is -1:
        // these arrays began as zeros and must now hold the unchanged curve.
        ExpectNear(knots, c.knots);
        if (c.result != 0) ExpectNear(pts, kBezierPoints);
    }
}

TEST(Cat4ExtendCurveEnds, TwoSpanCurveKeepsItsInsideAndContinuesItsEndSpans)
{
    const V knots{0, 0, 0, 1, 2, 2, 2};
    const V pts = Cat({{0, 0, 0}, {1, 3, 0}, {3, 3, 1}, {4, 0, 2}});
    V nk = knots, np = pts;
    ASSERT_EQ(
        cat4_ExtendCurveEnds(nk.data(), np.data(), -0.5, 3, 3, 3, 7, knots.data(), pts.data()), 0);
    // Only the repeated end knots move; the interior knot 1 stays, so each end span simply grows
    // outwards.
    ExpectNear(nk, {-0.5, -0.5, -0.5, 1, 3, 3, 3});
    for (double t : {0.0, 0.4, 1.0, 1.6, 2.0})
        ExpectNear(Eval(nk, np, 2, t), Eval(knots, pts, 2, t), 1e-12);
    // The first span C(t) = (1 - t)^2 P0 + 2t(1 - t) P1' + t^2 P2', with
    // the blossom points of the span [0, 1] over knots 0, 0, 0, 1, 2: P1' =
    // P1, P2' = (P1 + P2) / 2; at t = -0.5 that is 2.25 P0 - 1.5 P1 + 0.25 P2'.
    const V p2{2, 3, 0.5};
    // P0 is the origin and drops out, which leaves (-1.5 + 0.5, -4.5 + 0.75, 0.125) = (-1, -3.75,
    // 0.125).
    ExpectNear(Eval(nk, np, 2, -0.5),
               {-1.5 * 1 + 0.25 * p2[0], -1.5 * 3 + 0.25 * p2[1], 0.25 * p2[2]}, 1e-12);
}

Cat4NurbsSurface Strip()
{
    // The Bezier swept along z from 0 to 1: quadratic in u, linear in v.
    Cat4NurbsSurface s;
    s.n_u_knots = 6;
    s.n_v_knots = 4;
    s.n_u_pts = 3;
    s.n_v_pts = 2;
    s.dim = 3;
    s.u_degree = 2;
    s.v_degree = 1;
    // Both directions share one array: the 6 knots of u first, then the 4 of v.
    s.knots = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    // u runs fastest: the three points at z = 0, then the three at z = 1.
    s.pts = Cat({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {0, 0, 1}, {1, 2, 1}, {2, 0, 1}});
    return s;
}

// Takes the point by value, so the caller's own copy keeps its z.
V Lift(V p, double z)
{
    p[2] = z;
    return p;
}

TEST(Cat4RestrictSurface, CutsTheDirectionsAsked)
{
    Cat4NurbsSurface s = Strip();
    // The box gives the low and high u, then the low and high v. The v range 0.5 to 2 reaches past
    // the domain, so v is cut only at its start and still ends at 1.
    ASSERT_EQ(cat4_RestrictSurface(&s, Cat4FaceBox{0.25, 0.75, 0.5, 2}, true, true), 0);
    EXPECT_EQ(s.n_u_knots, 6);
    EXPECT_EQ(s.n_v_knots, 4);
    EXPECT_EQ(s.n_u_pts, 3);
    EXPECT_EQ(s.n_v_pts, 2);
    ExpectNear(s.knots, {0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.5, 0.5, 1, 1});
    // The strip has the same shape at every height, so each row of the result is this cut curve,
    // lifted to z = 0.5 and z = 1.
    const V row = Cat({Blossom(.25, .25), Blossom(.25, .75), Blossom(.75, .75)});
    V want;
    for (double z : {0.5, 1.0})
        for (int i = 0; i < 3; ++i) {
            const V p =
                Lift({row[static_cast<size_t>(3 * i)], row[static_cast<size_t>(3 * i + 1)], 0}, z);
            want.insert(want.end(), p.begin(), p.end());
        }
    ExpectNear(s.pts, want);

    // Only v asked: u stays whole.
    Cat4NurbsSurface t = Strip();
    ASSERT_EQ(cat4_RestrictSurface(&t, Cat4FaceBox{0.25, 0.75, 0.5, 2}, false, true), 0);
    ExpectNear(t.knots, {0, 0, 0, 1, 1, 1, 0.5, 0.5, 1, 1});

    // Nothing asked, or a box round the whole domain: nothing cut.
    for (auto [box, u, v] : {std::tuple{Cat4FaceBox{0.25, 0.75, 0.5, 2}, false, false},
                             std::tuple{Cat4FaceBox{-1, 2, -1, 2}, true, true}}) {
        Cat4NurbsSurface w = Strip();
        // The result -1 leaves the surface exactly as it was, hence the comparisons without a
        // tolerance.
        EXPECT_EQ(cat4_RestrictSurface(&w, box, u, v), -1);
        EXPECT_EQ(w.knots, Strip().knots);
        EXPECT_EQ(w.pts, Strip().pts);
    }
}

TEST(Cat4ExtendSurface, PlanarPatchGrowsToTheBox)
{
    Cat4NurbsSurface s;
    s.n_u_knots = s.n_v_knots = 4;
    s.n_u_pts = s.n_v_pts = 2;
    s.u_degree = s.v_degree = 1;
    s.knots = {0, 0, 1, 1, 0, 0, 1, 1};
    s.pts = Cat({{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}});
    // On this patch x = 10u and y = 5v, so the new corners follow directly: u from -1 to 2 gives x
    // from -10 to 20, and v from -0.5 to 1.5 gives y from -2.5 to 7.5.
    ASSERT_EQ(cat4_ExtendSurface(&s, -1, 2, -0.5, 1.5), 0);
    ExpectNear(s.knots, {-1, -1, 2, 2, -0.5, -0.5, 1.5, 1.5});
    ExpectNear(s.pts, Cat({{-10, -2.5, 0}, {20, -2.5, 0}, {-10, 7.5, 0}, {20, 7.5, 0}}));
}

TEST(Cat4ExtendSurface, SurfaceClosingOnItselfIsNeverExtended)
{
    // A row whose ends lie 0.05 apart, and a column likewise.
    for (bool rows : {true, false}) {
        Cat4NurbsSurface s;
        s.n_u_knots = s.n_v_knots = 4;
        s.n_u_pts = s.n_v_pts = 2;
        s.u_degree = s.v_degree = 1;
        s.knots = {0, 0, 1, 1, 0, 0, 1, 1};
        // Only one row or column nearly closes; the opposite one is 10 or 5 long. That is enough
        // to refuse the extension in both directions.
        s.pts = rows ? Cat({{0, 0, 0}, {0.05, 0, 0}, {0, 5, 0}, {10, 5, 0}})
                     : Cat({{0, 0, 0}, {10, 0, 0}, {0, 0.05, 0}, {10, 5, 0}});
        // Kept for an exact comparison, since a refused surface may not change even by rounding.
        const Cat4NurbsSurface before = s;
        EXPECT_EQ(cat4_ExtendSurface(&s, -1, 2, -1, 2), -1);
        EXPECT_EQ(s.knots, before.knots);
        EXPECT_EQ(s.pts, before.pts);
    }
}

}  // namespace
