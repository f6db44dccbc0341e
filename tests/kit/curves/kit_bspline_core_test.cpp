/*
 * Checks the B-spline routines that find spans, evaluate bases, insert knots and raise the degree.
 * Operations that must keep the shape are tested by evaluating the curve before and after, with
 * Evaluate blending homogeneous points and ExpectSameShape comparing the results. Bases are
 * checked against one another, finite differences and values worked out by hand. Two conventions
 * meet at inner knots: Kit_FindKnotSpan takes the span ending there, while the full basis takes
 * the one starting there, so span indices from one cannot be assumed for the other.
 */
#include "kit/curves/kit_bspline_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Degree, knots and control points of a test curve. Evaluate relies on P.size() == U.size() - p -
// 1; the rational cubic has 10 knots, degree 3 and 6 points.
struct Curve {
    int p;
    std::vector<double> U;
    std::vector<Kit_HomPoint> P;  // homogeneous
};

// Point of a homogeneous curve, projected back to 3D.
Kit_HomPoint Evaluate(const Curve& c, double t)
{
    const int m = static_cast<int>(c.U.size());
    const int s = Kit_FindKnotSpan(c.U.data(), m, t);
    std::vector<double> N(c.p + 1);
    Kit_SpanBasis(c.U.data(), s, c.p, t, N.data(), nullptr);
    Kit_HomPoint sum{0, 0, 0, 0};
    // Only functions s - p to s can be non-zero on span s, so N[j] belongs to point s - p + j. At
    // t = 1.5 the span of the cubic is 4 and points 1 to 4 are blended.
    for (int j = 0; j <= c.p; ++j) sum = sum + N[j] * c.P[s - c.p + j];
    // The division by w has to follow the sum; projecting the points first would give another
    // curve when the weights differ.
    return {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w, 1.0};
}

// Compares the curves at 41 parameters over the knot range of a, ends included. Points are
// compared at equal parameters, so an operation must keep the parametrisation and not just the
// path.
void ExpectSameShape(const Curve& a, const Curve& b)
{
    for (int i = 0; i <= 40; ++i) {
        const double t = a.U.front() + (a.U.back() - a.U.front()) * i / 40.0;
        const Kit_HomPoint pa = Evaluate(a, t);
        const Kit_HomPoint pb = Evaluate(b, t);
        EXPECT_NEAR(pa.x, pb.x, 1e-10) << t;
        EXPECT_NEAR(pa.y, pb.y, 1e-10) << t;
        EXPECT_NEAR(pa.z, pb.z, 1e-10) << t;
    }
}

// Coordinates are stored multiplied by the weight: (1, 2, 0) with weight 2 becomes {2, 4, 0, 2}.
Kit_HomPoint Weighted(double x, double y, double z, double w) { return {x * w, y * w, z * w, w}; }

// Clamped cubic with knots 0, 1, 2, 3 (multiplicities 4, 1, 1, 4), rational.
Curve RationalCubic()
{
    return {3,
            {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
            {Weighted(0, 0, 0, 1), Weighted(1, 2, 0, 2), Weighted(2, -1, 1, 0.5),
             Weighted(3, 3, 0, 1), Weighted(4, 0, 2, 1.5), Weighted(5, 1, 0, 1)}};
}

TEST(BsplineCore, FindKnotSpanTakesSpanEndingAtInnerKnot)
{
    const std::vector<double> U = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const int m = static_cast<int>(U.size());
    // The first non-empty span runs from U[3] = 0 to U[4] = 1. The start 0.0 has no non-empty span
    // before it and takes 3 too, while the end 3.0 falls in the last one, 5.
    EXPECT_EQ(Kit_FindKnotSpan(U.data(), m, 0.0), 3);
    EXPECT_EQ(Kit_FindKnotSpan(U.data(), m, 0.5), 3);
    EXPECT_EQ(Kit_FindKnotSpan(U.data(), m, 1.0), 3);
    EXPECT_EQ(Kit_FindKnotSpan(U.data(), m, 1.5), 4);
    EXPECT_EQ(Kit_FindKnotSpan(U.data(), m, 3.0), 5);
}

TEST(BsplineCore, SpanBasisSumsToOneAndDerivativeMatchesDifference)
{
    const std::vector<double> U = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (double t : {0.2, 1.3, 2.9}) {
        const int s = Kit_FindKnotSpan(U.data(), 10, t);
        double N[4], dN[4], Nh[4];
        Kit_SpanBasis(U.data(), s, 3, t, N, dN);
        const double h = 1e-7;
        // The difference reuses span s, which is right only because t + h stays short of the next
        // knot.
        Kit_SpanBasis(U.data(), s, 3, t + h, Nh, nullptr);
        double sum = 0.0, dsum = 0.0;
        for (int j = 0; j < 4; ++j) {
            sum += N[j];
            dsum += dN[j];
            EXPECT_NEAR(dN[j], (Nh[j] - N[j]) / h, 1e-5);
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
        // The functions sum to the constant 1, so their derivatives must cancel.
        EXPECT_NEAR(dsum, 0.0, 1e-12);
    }
}

TEST(BsplineCore, InsertKnotKeepsShape)
{
    const Curve c = RationalCubic();
    // k is the last index with U[k] <= t, s counts how often t already occurs and r how often it
    // is inserted. For t = 1.0 k is 4, although Kit_FindKnotSpan gives 3. The case at 2.0 takes
    // that knot from one occurrence to four.
    struct Case {
        double t;
        int k, s, r;
    };
    // New knot, existing inner knot, and insertion up to full multiplicity.
    for (const Case& ins :
         {Case{0.5, 3, 0, 1}, Case{1.0, 4, 1, 2}, Case{2.5, 5, 0, 3}, Case{2.0, 5, 1, 3}}) {
        Curve d{3, {}, {}};
        Kit_InsertKnotHomogeneous(3, c.U, c.P, ins.t, ins.k, ins.s, ins.r, d.U, d.P);
        EXPECT_EQ(d.U.size(), c.U.size() + ins.r);
        EXPECT_EQ(d.P.size(), c.P.size() + ins.r);
        ExpectSameShape(c, d);
    }
}

TEST(BsplineCore, ElevateDegreeKeepsShapeAndRaisesMultiplicities)
{
    const Curve c = RationalCubic();
    for (int t : {1, 2, 3}) {
        Curve d{3 + t, {}, {}};
        Kit_ElevateDegreeHomogeneous(3, c.U, c.P, t, d.U, d.P);
        // Four distinct knots, each gaining t.
        EXPECT_EQ(d.U.size(), c.U.size() + 4 * t);
        // Raising by 1 gives 14 knots and degree 4, hence 14 - 4 - 1 = 9 points.
        EXPECT_EQ(d.P.size(), d.U.size() - (3 + t) - 1);
        ExpectSameShape(c, d);
    }
}

TEST(BsplineCore, ElevateDegreeOverDoubleKnot)
{
    Curve c{2,
            {0, 0, 0, 1, 1, 2, 2, 2},
            {Weighted(0, 0, 0, 1), Weighted(1, 1, 0, 1), Weighted(2, 0, 0, 1), Weighted(3, 2, 1, 1),
             Weighted(4, 0, 0, 1)}};
    Curve d{4, {}, {}};
    Kit_ElevateDegreeHomogeneous(2, c.U, c.P, 2, d.U, d.P);
    // Degree minus multiplicity is the continuity at a knot. At 1 it is 2 - 2 = 0 before and 4 - 4
    // = 0 after, so the multiplicity has to rise with the degree.
    EXPECT_EQ(d.U, (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(d.P.size(), 9u);
    ExpectSameShape(c, d);
}

TEST(BsplineCore, ElevateLineToCubic)
{
    Curve c{1, {0, 0, 1, 1}, {Weighted(0, 0, 0, 1), Weighted(3, 6, 0, 1)}};
    Curve d{3, {}, {}};
    Kit_ElevateDegreeHomogeneous(1, c.U, c.P, 2, d.U, d.P);
    EXPECT_EQ(d.U, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(d.P.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Raising the degree of a line spaces its points evenly: (0, 0), (1, 2), (2, 4), (3, 6).
        // The weights are 1, so homogeneous coordinates can be compared directly.
        EXPECT_NEAR(d.P[i].x, i, 1e-14);
        EXPECT_NEAR(d.P[i].y, 2 * i, 1e-14);
    }
}

TEST(BsplineCore, FullBasisMatchesSpanBasisOnClampedVector)
{
    const std::vector<double> U = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (double t : {0.0, 0.4, 1.0, 2.2}) {
        // Ten knots and degree 3 give 6 functions; the second array receives the 7 functions of
        // degree 2.
        double N[6], Nm1[7];
        ASSERT_TRUE(Kit_FullBasis(U.data(), 10, 3, t, N, Nm1));
        // Full evaluation takes the span that starts at an inner knot.
        int s = 3;
        while (s < 5 && !(t < U[s + 1])) ++s;
        double local[4];
        Kit_SpanBasis(U.data(), s, 3, t, local, nullptr);
        for (int i = 0; i < 6; ++i) {
            // At t = 1.0 the loop above gives s = 4, so functions 1 to 4 come from the local basis
            // and 0 and 5 must vanish.
            const double expected = (i >= s - 3 && i <= s) ? local[i - s + 3] : 0.0;
            EXPECT_NEAR(N[i], expected, 1e-12) << t << " " << i;
        }
    }
    double N[6];
    ASSERT_TRUE(Kit_FullBasis(U.data(), 10, 3, 3.0, N, nullptr));
    // The last knot still belongs to the domain, and the last function is exactly 1 there. Beyond
    // either end the call is refused.
    EXPECT_EQ(N[5], 1.0);
    EXPECT_FALSE(Kit_FullBasis(U.data(), 10, 3, 3.1, N, nullptr));
    EXPECT_FALSE(Kit_FullBasis(U.data(), 10, 3, -0.1, N, nullptr));
}

TEST(BsplineCore, FullBasisOnUnclampedVectorStaysInBounds)
{
    // Uniform knots: the last span reaches the end of the vector.
    const std::vector<double> U = {0, 1, 2, 3, 4, 5, 6};
    double N[4], Nm1[5];
    ASSERT_TRUE(Kit_FullBasis(U.data(), 7, 2, 3.5, N, Nm1));
    EXPECT_NEAR(N[1] + N[2] + N[3], 1.0, 1e-12);
    // Function 3 starts at knot 3 and first rises as (t - 3)^2 / 2, which is 0.125 at 3.5.
    EXPECT_NEAR(N[3], 0.125, 1e-12);
    ASSERT_TRUE(Kit_FullBasis(U.data(), 7, 2, 5.5, N, Nm1));
    // Function 4 exists only in the lower degree: it peaks at 5 and falls to 0 at 6, giving 0.5 at
    // 5.5.
    EXPECT_NEAR(Nm1[4], 0.5, 1e-12);
    ASSERT_TRUE(Kit_FullBasis(U.data(), 7, 2, 4.0, N, Nm1));
    EXPECT_NEAR(N[2], 0.5, 1e-12);
    EXPECT_NEAR(N[3], 0.5, 1e-12);
    // The last knot is the left limit of the last span, where the last
    // function of an unclamped vector has come down to 0.
    ASSERT_TRUE(Kit_FullBasis(U.data(), 7, 2, 6.0, N, Nm1));
    EXPECT_NEAR(N[3], 0.0, 1e-12);
}

// Knot vectors of every kind the readers meet, degree 1 to 5.
struct KnotCase {
    const char* name;
    int p;
    std::vector<double> U;
};

const std::vector<KnotCase>& KnotCases()
{
    static const std::vector<KnotCase> cases = {
        {"clamped linear", 1, {0, 0, 1, 2, 3, 3}},
        {"clamped quadratic, double and triple inner knots",
         2,
         {0, 0, 0, 1, 1, 2, 2, 2, 3, 4, 4, 4}},
        {"clamped cubic", 3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}},
        {"uniform unclamped cubic", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"periodic quartic", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"quartic clamped at the start only, double end", 4, {0, 0, 0, 0, 0, 1, 2, 3, 4, 4}},
        {"non-uniform quintic", 5, {0, 0, 0, 0, 0, 0, 0.1, 0.35, 0.35, 1.7, 2, 2, 2, 2, 2, 2}},
        {"linear, unclamped", 1, {-1, 0.5, 2, 2, 3.25}},
    };
    return cases;
}

// Every knot, the middle and a third of every span, the ends and just past them.
std::vector<double> Parameters(const std::vector<double>& U)
{
    std::vector<double> ts = {U.front() - 1e-9, U.back() + 1e-9};
    for (std::size_t i = 0; i < U.size(); ++i) {
        ts.push_back(U[i]);
        // Repeated knots enclose an empty span without interior points. The size test comes first
        // so that U[i + 1] is not read past the end.
        if (i + 1 < U.size() && U[i + 1] > U[i]) {
            ts.push_back((U[i] + U[i + 1]) / 2);
            ts.push_back(U[i] + (U[i + 1] - U[i]) / 3);
        }
    }
    return ts;
}

TEST(BsplineCore, ActiveBasisIsTheFullBasisWithoutItsZeros)
{
    for (const KnotCase& c : KnotCases()) {
        const int m = static_cast<int>(c.U.size());
        const int count = m - c.p - 1;
        for (double t : Parameters(c.U)) {
            // No basis value is -1, so an entry that a routine leaves unwritten is caught by the
            // comparisons below.
            std::vector<double> full(count, -1.0), fullLower(count + 1, -1.0);
            std::vector<double> N(c.p + 2, -1.0), lower(c.p + 2, -1.0);
            int first = -99;
            const bool inFull = Kit_FullBasis(c.U.data(), m, c.p, t, full.data(), fullLower.data());
            const bool inActive =
                Kit_ActiveBasis(c.U.data(), m, c.p, t, first, N.data(), lower.data());
            ASSERT_EQ(inActive, inFull) << c.name << " t=" << t;
            if (!inFull) continue;
            // Every function: inside the window the same bits, outside it 0.
            for (int i = 0; i < count; ++i) {
                // The window may begin before function 0 or end after the last one, so k is
                // checked before N is read. The comparison is exact: a change in the order of
                // arithmetic in just one of the routines can break it.
                const int k = i - first;
                const double got = k >= 0 && k <= c.p ? N[k] : 0.0;
                EXPECT_EQ(got, full[i]) << c.name << " t=" << t << " N" << i;
            }
            for (int i = 0; i <= count; ++i) {
                // There is one more function of degree p - 1 than of degree p, and the window for
                // them is p + 2 entries wide.
                const int k = i - first;
                const double got = k >= 0 && k <= c.p + 1 ? lower[k] : 0.0;
                EXPECT_EQ(got, fullLower[i]) << c.name << " t=" << t << " lower N" << i;
            }
            // Window entries past the functions stay 0.
            for (int k = 0; k <= c.p; ++k) {
                if (first + k < 0 || first + k >= count) {
                    EXPECT_EQ(N[k], 0.0) << c.name;
                }
            }
        }
    }
}

TEST(BsplineCore, SpanBasisDerivativesSumToZero)
{
    // Degrees above the small inline buffers as well.
    for (int p : {1, 3, 5, 40}) {
        std::vector<double> U;
        for (int i = 0; i <= p; ++i) U.push_back(0.0);
        for (int i = 1; i <= 3; ++i) U.push_back(i);
        for (int i = 0; i <= p; ++i) U.push_back(4.0);
        const int m = static_cast<int>(U.size());
        for (double t : {0.0, 0.7, 2.0, 3.9, 4.0}) {
            // Spans p to m - p - 2 are the non-empty ones, [0, 1] to [3, 4]; for p = 3, m is 11
            // and the range is 3 to 6.
            const int s = std::min(std::max(Kit_FindKnotSpan(U.data(), m, t), p), m - p - 2);
            std::vector<double> N(p + 1), dN(p + 1);
            Kit_SpanBasis(U.data(), s, p, t, N.data(), dN.data());
            double sum = 0.0, dsum = 0.0;
            for (int j = 0; j <= p; ++j) {
                sum += N[j];
                dsum += dN[j];
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << p << " " << t;
            EXPECT_NEAR(dsum, 0.0, 1e-9) << p << " " << t;
            // Against the full basis, away from the knots.
            if (p <= 5 && (t == 0.7 || t == 3.9)) {
                std::vector<double> full(m - p - 1);
                ASSERT_TRUE(Kit_FullBasis(U.data(), m, p, t, full.data(), nullptr));
                for (int j = 0; j <= p; ++j) EXPECT_NEAR(N[j], full[s - p + j], 1e-12) << p;
            }
        }
    }
}

TEST(BsplineCore, OneBasisFunctionAgreesAndClosesLastKnot)
{
    const std::vector<double> U = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    double work[4];
    double N[6];
    ASSERT_TRUE(Kit_FullBasis(U.data(), 10, 3, 1.7, N, nullptr));
    for (int i = 0; i < 6; ++i) {
        // The argument 9 is the index of the last knot, not the count of 10 that Kit_FullBasis
        // takes.
        EXPECT_NEAR(Kit_NurbsOneBasisFunction(i, 1.7, 3, work, 9, U.data()), N[i], 1e-12);
    }
    for (int i = 0; i < 6; ++i) {
        // With half-open spans every function would be 0 at the last knot, so the end needs its
        // own rule: function 5 is exactly 1 and the others exactly 0.
        EXPECT_EQ(Kit_NurbsOneBasisFunction(i, 3.0, 3, work, 9, U.data()), i == 5 ? 1.0 : 0.0);
    }
    EXPECT_EQ(Kit_NurbsOneBasisFunction(0, 0.0, 3, work, 9, U.data()), 1.0);
}

}  // namespace

namespace {

// Each row of the table is the span's basis of its degree: non-negative,
// summing to 1 inside the span; the last row is the evaluator's basis.
TEST(BSplineBasisTable, RowsAreTheSpansBasisDegreeByDegree)
{
    const std::vector<double> U = {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
    const int d = 3;
    const int m = static_cast<int>(U.size());
    for (const double t : {0.0, 0.3, 1.0, 2.0, 3.999}) {
        SCOPED_TRACE(t);
        const int s = Kit_FindKnotSpan(U.data(), m, t);
        // The table gets the knots from index s - d on, which puts the span at local index d. For
        // t = 2.0, s is 4, the pointer starts at U[1] and the span [1, 2.5] lies between local
        // knots 3 and 4.
        const std::vector<double> table = Kit_BSplineBasisTable(d, U.data() + s - d, t);
        ASSERT_EQ(table.size(), 16u);
        for (int j = 0; j <= d; ++j) {
            double sum = 0.0;
            for (int k = 0; k <= d; ++k) {
                // Row j holds the functions of degree j in d + 1 columns, so just entries 0 to j
                // can be non-zero. The row of degree 3 starts at 12.
                const double value = table[static_cast<std::size_t>(j * (d + 1) + k)];
                if (k > j) {
                    EXPECT_EQ(value, 0.0);
                }
                EXPECT_GE(value, -1e-15);
                sum += value;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
        }
        std::vector<double> N(d + 1);
        Kit_SpanBasis(U.data(), s, d, t, N.data(), nullptr);
        for (int k = 0; k <= d; ++k)
            EXPECT_DOUBLE_EQ(table[static_cast<std::size_t>(12 + k)], N[k]);
    }
    // Degree 1 over 0, 0, 1, 1 at 0.25: 0.75 and 0.25.
    const double linear[] = {0, 0, 1, 1};
    const std::vector<double> row = Kit_BSplineBasisTable(1, linear, 0.25);
    // Entries 0 and 1 are the row of degree 0, so the linear functions start at index 2.
    EXPECT_DOUBLE_EQ(row[2], 0.75);
    EXPECT_DOUBLE_EQ(row[3], 0.25);
    // Degree 0 has a single function equal to 1. A negative degree or null knots give an empty
    // table instead.
    EXPECT_EQ(Kit_BSplineBasisTable(0, linear, 0.5), std::vector<double>{1.0});
    EXPECT_TRUE(Kit_BSplineBasisTable(-1, linear, 0.5).empty());
    EXPECT_TRUE(Kit_BSplineBasisTable(2, nullptr, 0.5).empty());
}

}  // namespace
