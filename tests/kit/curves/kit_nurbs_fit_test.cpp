/*
 * Checks the fitting of quintic B-splines through points sampled from curves and plain functions,
 * from the layout of samples and knots to the finished curve. The path under test runs from sample
 * parameters and clamped knots, through the basis matrix and its inverse, to control points that
 * make the curve meet its samples. A layout of n segments takes 3n + 3 samples and 3n + 9 knots,
 * which is where the counts 15, 27 and 387 come from. Layouts that give no solvable basis must end
 * in a status or an empty pointer, with the caller's matrix unchanged. Further tests cover
 * adaptive fits, the merging of short end spans and refit layouts.
 */
#include "kit/curves/kit_nurbs_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kit/base/st_matrix.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;
constexpr double kPi = std::numbers::pi;

std::vector<double> Values(const Kit_tab<double>& table)
{
    return std::vector<double>(table.begin(), table.end());
}

// Compares entry by entry, in order. The size is asserted first, so the loop cannot read past the
// shorter list; a failed assertion leaves this helper, while the calling test goes on.
void ExpectValues(const Kit_tab<double>& table, const std::vector<double>& expected)
{
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(table[i], expected[i], 1e-14) << i;
}

TEST(NurbsFit, SampleParametersAndKnots)
{
    Kit_tab<double> parameters, knots;
    // One segment over 0 to 3 is cut into thirds at 0, 1, 2 and 3, and the first and last thirds
    // are halved too, which adds 0.5 and 2.5. The six samples match the control points that 12
    // knots of degree 5 leave: 12 - 5 - 1 = 6.
    Kit_AppendSampleParameters(1, 0, 3, 1, parameters);
    Kit_AppendSegmentKnots(1, 0, 3, 1, knots);
    ExpectValues(parameters, {0, 0.5, 1, 2, 2.5, 3});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3});

    // Emptied, because the lists expected below hold the second layout alone.
    parameters.clear();
    knots.clear();
    // Two segments over 0 to 2 give six thirds of length 1/3, and just the outermost two are
    // halved, at 1/6 and 11/6. The second segment thus adds three samples. The inner knot 1
    // appears three times and adds three control points to match: 15 - 6 = 9. A triple knot still
    // leaves a quintic two continuous derivatives.
    Kit_AppendSampleParameters(2, 0, 2, 1, parameters);
    Kit_AppendSegmentKnots(2, 0, 2, 1, knots);
    ExpectValues(parameters, {0, 1.0 / 6, 1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3, 11.0 / 6, 2});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2});
}

TEST(NurbsFit, CircleOfRadiusFiftyWithinTolerance)
{
    auto circle = Kit_Ellipse::createCircle({10, -5, 2}, {0, 0, 1}, {1, 0, 0}, 50);
    auto nurbs = circle->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetDegree(), 5);
    // The full turn is fitted with eight segments: 3 * 8 + 3 = 27.
    EXPECT_EQ(nurbs->GetNumPoints(), 27);
    double t0 = 0, t1 = 0;
    nurbs->GetDomain(t0, t1);
    EXPECT_NEAR(t0, 0, 1e-15);
    EXPECT_NEAR(t1, 2 * kPi, 1e-12);
    // The fit keeps the circle's own parameter, so both curves are compared at the same t. This is
    // stricter than the distance to the circle: a fit that lay on it but ran at another speed
    // would fail too.
    double worst = 0.0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = 2 * kPi * i / 1000;
        Kit_pnt p, q;
        ASSERT_EQ(nurbs->EvaluatePoint(t, p), kitNoError);
        circle->EvaluatePoint(t, q);
        worst = std::max(worst, (p - q).Norm());
    }
    // Interpolation error of the quintic fit, well under a micrometre.
    EXPECT_LT(worst, 1e-4);
    EXPECT_TRUE(Kit_NurbsCurveControlPointsValid(*nurbs));
}

// Largest distance between the fit and f at n + 1 even steps over t0 .. t1.
double WorstGap(Kit_NurbsCurve& fit, const Kit_PointAt& f, double t0, double t1, int n = 2000)
{
    // The default of 2000 steps puts 125 of them in each span of a fit with 16 equal spans. That
    // is far denser than the samples, so a swing between two samples shows up.
    double worst = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        Kit_pnt want, got;
        // Expectations rather than assertions: a fatal gtest assertion returns without a value and
        // cannot be used in a function that returns a double.
        EXPECT_TRUE(f(t, want));
        EXPECT_EQ(fit.EvaluatePoint(t, got), kitNoError);
        worst = std::max(worst, (got - want).Norm());
    }
    return worst;
}

// A fit through a function follows it within the tolerance at the
// function's own parameter: one quintic for a smooth one (half a circle of
// radius 91.5, whose chords between 33 samples stray 0.11 mm), pieces joined
// where it has a kink; a point that fails, or more points than the budget
// allows, give none.
TEST(NurbsFit, FitThroughAFunction)
{
    const double r = 91.5;
    const Kit_PointAt arc = [r](double t, Kit_pnt& p) {
        p = Kit_pnt(r * std::cos(t), r * std::sin(t), 6.5);
        return true;
    };
    Kit_SmartPtr<Kit_NurbsCurve> smooth = Kit_NurbsFitWithin(0, kPi, arc, 1e-4, 4, 16);
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->GetDegree(), 5);
    EXPECT_LT(WorstGap(*smooth, arc, 0, kPi), 1e-4);
    // A tolerance of 0.0 leaves no room for rounding at the ends. The y of the end point is
    // written as r * sin(kPi) because kPi is itself rounded, so the product is about 1.1e-14 and
    // not 0.
    EXPECT_TRUE(Near(smooth->GetStartPoint(), {r, 0, 6.5}, 0.0));
    EXPECT_TRUE(Near(smooth->GetEndPoint(), {-r, r * std::sin(kPi), 6.5}, 0.0));

    // A corner at t = 0.3: no one quintic of up to 16 spans follows it.
    const Kit_PointAt corner = [](double t, Kit_pnt& p) {
        p = Kit_pnt(t, std::fabs(t - 0.3), 0);
        return true;
    };
    EXPECT_FALSE(Kit_NurbsFitWithin(-1, 1, corner, 1e-4, 4, 16));
    // Halving -1 .. 1 puts joints at 0, 0.5, 0.25 and so on, which close in on 0.3 but do not land
    // on it within a dozen halvings. The piece that holds the corner has to shrink until one
    // quintic strays from it by less than 1e-4.
    Kit_SmartPtr<Kit_NurbsCurve> pieces =
        Kit_NurbsFitPiecewise(-1, 1, corner, 1e-4, 4, 16, 12, 1 << 14);
    ASSERT_TRUE(pieces);
    EXPECT_NEAR(pieces->GetStartParameter(), -1, 1e-15);
    EXPECT_NEAR(pieces->GetEndParameter(), 1, 1e-15);
    EXPECT_LT(WorstGap(*pieces, corner, -1, 1), 1e-4);
    // The piecewise fit of a smooth function is the one quintic.
    Kit_SmartPtr<Kit_NurbsCurve> whole =
        Kit_NurbsFitPiecewise(0, kPi, arc, 1e-4, 4, 16, 12, 1 << 14);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetNumPoints(), smooth->GetNumPoints());

    // Fails from t = 2 on, inside the range 0 .. pi. The && skips the call of arc there, so p is
    // not written.
    const Kit_PointAt partial = [&arc](double t, Kit_pnt& p) { return t < 2 && arc(t, p); };
    // An empty result alone does not tell a point that failed from a fit that strayed too far, so
    // the flag has to be set as well.
    bool failed = false;
    EXPECT_FALSE(Kit_NurbsFitWithin(0, kPi, partial, 1e-4, 4, 16, &failed));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(Kit_NurbsFitPiecewise(0, kPi, partial, 1e-4, 4, 16, 12, 1 << 14));
    // A function no quintic follows anywhere halves its range until the
    // budget is spent.
    int asked = 0;
    // The sine swings about 15,900 times over 0 .. 1, so 5000 points do not give even one to a
    // period. The counter goes up on each call, whether the point is used to build a fit or to
    // check one, so the budget has to cover both.
    const Kit_PointAt noise = [&asked](double t, Kit_pnt& p) {
        ++asked;
        p = Kit_pnt(t, std::sin(1e5 * t), 0);
        return true;
    };
    EXPECT_FALSE(Kit_NurbsFitPiecewise(0, 1, noise, 1e-4, 4, 16, 30, 5000));
    EXPECT_LE(asked, 5000);
}

TEST(NurbsFit, NegativeScaleIsReparametrisedIncreasing)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 2, 0));
    Kit_tab<double> parameters, knots;
    // A scale of -1 turns the range 1 .. 3 into -1 .. -3, so both tables run downwards: the first
    // sample is at -1 and the last of the 12 knots is -3.
    Kit_AppendSampleParameters(1, 1, 3, -1, parameters);
    Kit_AppendSegmentKnots(1, 1, 3, -1, knots);
    EXPECT_EQ(parameters[0], -1.0);
    EXPECT_EQ(knots[11], -3.0);
    auto nurbs = Kit_NurbsInterpolateCurve(*line, parameters, knots);
    ASSERT_TRUE(nurbs);
    double t0 = 0, t1 = 0;
    // The finished curve has increasing knots, so its domain is -3 .. -1 although the tables begin
    // at -1.
    nurbs->GetDomain(t0, t1);
    EXPECT_EQ(t0, -3.0);
    EXPECT_EQ(t1, -1.0);
    // The samples are the line's points at the scaled parameters, met in the
    // opposite order on the increasing knots: s on the fit is -s - 4 on the line.
    EXPECT_TRUE(Near(nurbs->GetStartPoint(), {-1, -2, 0}, 1e-12));
    EXPECT_TRUE(Near(nurbs->GetEndPoint(), {-3, -6, 0}, 1e-12));
    Kit_pnt p;
    // For s = -1.5 the line's parameter is 1.5 - 4 = -2.5, and the line from the origin along (1,
    // 2, 0) is at (-2.5, -5, 0) there.
    nurbs->EvaluatePoint(-1.5, p);
    EXPECT_TRUE(Near(p, {-2.5, -5, 0}, 1e-12));
}

TEST(NurbsFit, SingularBasisGivesNoCurveAndNoNaN)
{
    // All samples at one parameter: the basis matrix has equal rows.
    Kit_tab<double> parameters, knots;
    for (int i = 0; i < 6; ++i) parameters.push_back(0.5);
    Kit_AppendSegmentKnots(1, 0, 1, 1, knots);
    Kit_matrix inverse(2, 2);
    // The 42 is a marker that must survive the failed call. The status starts as kitNoError for a
    // similar reason: the error checked below has to be written by the call.
    inverse.at(0, 0) = 42;
    Kit_ErrorStatus status = kitNoError;
    Kit_NurbsBasisMatrix(6, 5, parameters, knots, inverse, status);
    EXPECT_EQ(status, kitErrorCannotCompute);
    EXPECT_EQ(inverse.at(0, 0), 42.0);
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    EXPECT_FALSE(Kit_NurbsInterpolateCurve(*line, parameters, knots));
}

TEST(NurbsFit, BasisMatrixInvertsTheSampling)
{
    Kit_tab<double> parameters, knots;
    Kit_AppendSampleParameters(2, 0, 1, 1, parameters);
    Kit_AppendSegmentKnots(2, 0, 1, 1, knots);
    Kit_matrix inverse(1, 1);
    // Starts as an error, so that the kitNoError checked below has to come from the call.
    Kit_ErrorStatus status = kitErrorUnspecified;
    Kit_NurbsBasisMatrix(9, 5, parameters, knots, inverse, status);
    ASSERT_EQ(status, kitNoError);
    // Fitting a quintic's own samples gives back its control points.
    Kit_tab<Kit_pnt> samples;
    auto source = Kit_NurbsCurve::createFromData(5, knots,
                                                 curve_test::Tab<Kit_pnt>({{0, 0, 0},
                                                                           {1, 2, 0},
                                                                           {2, -1, 0},
                                                                           {3, 0, 1},
                                                                           {4, 4, 0},
                                                                           {5, 0, 0},
                                                                           {6, 1, 1},
                                                                           {7, 0, 0},
                                                                           {8, 2, 0}}),
                                                 Kit_tab<double>());
    ASSERT_TRUE(source);
    // The source has the degree and knots of the fit, so the quintic through its nine samples is
    // the source itself. A difference in the control points is then an error in the inverse or its
    // use, not one of approximation.
    ASSERT_EQ(Kit_NurbsSampleCurve(*source, 2, parameters, samples), kitNoError);
    EXPECT_EQ(samples.size(), 9u);
    auto fitted = Kit_NurbsFitPoints(samples, 9, 5, knots, inverse);
    ASSERT_TRUE(fitted);
    // GetNumKnots counts distinct values. The table has 15 entries, but the curve has the three
    // knots 0, 0.5 and 1, with the middle one three times.
    EXPECT_EQ(fitted->GetNumKnots(), 3);
    EXPECT_EQ(fitted->GetMultiplicity(1), 3);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Near(fitted->ControlPoint(i), source->ControlPoint(i), 1e-9)) << i;
    }
    // Nine points of degree 2 need 9 + 2 + 1 = 12 knots, and the table holds 15, so no curve comes
    // back.
    EXPECT_FALSE(Kit_NurbsFitPoints(samples, 9, 2, knots, inverse));
}

// The inverse of the whole basis matrix, every entry evaluated and the
// matrix inverted densely: the reference for the banded solution.
bool DenseInverse(const Kit_tab<double>& parameters, const Kit_tab<double>& knots,
                  Kit_matrix& inverse)
{
    const int n = static_cast<int>(parameters.size());
    const int m = static_cast<int>(knots.size()) - 1;
    // Decreasing knots are negated together with the parameters, which gives an increasing vector
    // with the samples in the same places: knots -1 .. -3 with a sample at -1.5 become 1 .. 3 with
    // a sample at 1.5.
    const double sign = knots[0] > knots[m] ? -1.0 : 1.0;
    std::vector<double> U;
    for (double k : knots) U.push_back(sign * k);
    // Row i holds the basis functions at sample i, so this matrix times the control points gives
    // the samples, and its inverse turns samples into control points. result is copied from basis
    // just to get its size.
    std::vector<std::vector<double>> basis(n, std::vector<double>(n)), result = basis;
    std::vector<const double*> rows;
    // The inversion works on arrays of row pointers. They stay valid because neither matrix is
    // resized once they are taken.
    std::vector<double*> resultRows;
    double work[6];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            basis[i][j] = Kit_NurbsOneBasisFunction(j, sign * parameters[i], 5, work, m, U.data());
        }
        rows.push_back(basis[i].data());
        resultRows.push_back(result[i].data());
    }
    // A return of 0.0 means that there is no inverse; the caller's matrix is then left as it came.
    if (st_matrix_invert(resultRows.data(), rows.data(), n) == 0.0) return false;
    inverse = Kit_matrix(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) inverse.at(i, j) = result[i][j];
    }
    return true;
}

TEST(NurbsFit, BandedSolutionMatchesTheDenseInverse)
{
    // One sampling to be solved both ways. count is the expected number of samples and so of
    // control points, written down separately to catch a layout that comes out at another size.
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_Curve> curve;
        Kit_tab<double> parameters, knots;
        int count;
    };
    std::vector<Case> cases;
    const auto conic = [&cases](const char* name, Kit_SmartPtr<Kit_Conic> curve, double u0,
                                double u1, int count) {
        Case c{name, curve, {}, {}, count};
        // The caller asks for no number of segments, so count records what the sampling settles
        // on: 27 is eight segments, 15 is four.
        int n = -1;
        EXPECT_EQ(Kit_Conic::BuildSampling(curve.get(), n, u0, u1, 1, c.parameters, c.knots),
                  kitNoError);
        cases.push_back(c);
    };
    conic("circle", Kit_Ellipse::createCircle({10, -5, 2}, {0, 0, 1}, {1, 0, 0}, 50), 0, 2 * kPi,
          27);
    conic("ellipse arc", Kit_Ellipse::create({1, 2, 3}, {0, 1, 1}, {1, 0, 0}, 30, 7), 0.5, 2.5, 15);
    conic("hyperbola", Kit_Hyperbola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 1), -1, 1, 15);
    // The largest sampling a conic gets: 128 segments, 387 samples.
    conic("long parabola", Kit_Parabola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1e10), -10, 10,
          387);
    // Rows out of order widen the band to the whole matrix; the answer
    // stays the same.
    Case reversed = cases.front();
    reversed.name = "circle, parameters reversed";
    reversed.parameters.clear();
    // The curve is later sampled at these same parameters, so the samples turn round with the
    // rows. Equations in another order have the same solution.
    for (int i = reversed.count - 1; i >= 0; --i) {
        reversed.parameters.push_back(cases.front().parameters[i]);
    }
    cases.push_back(reversed);
    Case mirrored{
        "negative scale", Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 2, 0)), {}, {}, 15};
    Kit_AppendSampleParameters(4, 1, 3, -1, mirrored.parameters);
    Kit_AppendSegmentKnots(4, 1, 3, -1, mirrored.knots);
    cases.push_back(mirrored);
    Case refit{"refit layout",
               Nurbs(2, {0, 1, 2}, {3, 1, 3}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}),
               {},
               {},
               15};
    int degree = 0;
    // Two spans with two segments each make four segments, hence the 15 samples. The layout takes
    // a Kit_NurbsCurve while the case holds a Kit_Curve, so the pointer has to be cast.
    Kit_NurbsCurveRefitLayout(Kit_SmartPtr<Kit_NurbsCurve>::CheckedCast(refit.curve), 2,
                              refit.parameters, refit.knots, degree);
    cases.push_back(refit);

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(static_cast<int>(c.parameters.size()), c.count);
        Kit_matrix dense(1, 1);
        ASSERT_TRUE(DenseInverse(c.parameters, c.knots, dense));
        Kit_tab<Kit_pnt> samples;
        ASSERT_EQ(Kit_SampleCurveAt(c.curve, c.parameters, samples), kitNoError);
        // The reference applies the dense inverse to samples taken here; the call after it samples
        // and solves on its own. Both use the same parameters and knots, so the control points may
        // differ by rounding alone.
        auto reference = Kit_NurbsFitPoints(samples, c.count, 5, c.knots, dense);
        auto banded = Kit_NurbsInterpolateCurve(*c.curve, c.parameters, c.knots);
        ASSERT_TRUE(reference);
        ASSERT_TRUE(banded);
        ASSERT_EQ(banded->GetNumPoints(), c.count);
        // The tolerance grows with the coordinates, as rounding does: neighbouring doubles near
        // 1e10 lie about 2e-6 apart, so a fixed 1e-9 could not be met there. The start at 1.0
        // keeps it from shrinking for small curves.
        double size = 1.0;
        for (const Kit_pnt& p : samples) size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
        for (int i = 0; i < c.count; ++i) {
            EXPECT_TRUE(Near(banded->ControlPoint(i), reference->ControlPoint(i), 1e-9 * size))
                << i;
        }

        Kit_matrix inverse(1, 1);
        Kit_ErrorStatus status = kitErrorUnspecified;
        Kit_NurbsBasisMatrix(c.count, 5, c.parameters, c.knots, inverse, status);
        ASSERT_EQ(status, kitNoError);
        ASSERT_EQ(inverse.Rows(), static_cast<unsigned>(c.count));
        ASSERT_EQ(inverse.Cols(), static_cast<unsigned>(c.count));
        // The inverse depends on parameters and knots, not on the size of the curve, so a fixed
        // tolerance will do. An assertion stops at the first bad entry, where the largest case has
        // 387 * 387 = 149,769 of them.
        for (int i = 0; i < c.count; ++i) {
            for (int j = 0; j < c.count; ++j) {
                ASSERT_NEAR(inverse.at(i, j), dense.at(i, j), 1e-9) << i << " " << j;
            }
        }
    }
}

TEST(NurbsFit, KnotsOrSizesThatMakeNoBasis)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A layout that must be refused. The status tells two kinds apart: kitErrorUnspecified where
    // the sizes do not fit together, kitErrorCannotCompute where they do but the values give no
    // solvable basis.
    struct Case {
        const char* name;
        int count;
        std::vector<double> parameters, knots;
        Kit_ErrorStatus status;
    };
    // This list and the next form a valid layout, one segment over 0 to 3. A case that reuses one
    // of them owes its refusal to the other half.
    const std::vector<double> six = {0, 0.5, 1, 2, 2.5, 3};
    const std::vector<double> clamped = {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3};
    // Six points of degree 5 need 6 + 5 + 1 = 12 knots, so 11 are too few. The last case has the
    // right number, but function i reaches from knot i to knot i + 6, and for i = 0 to 4 both are
    // 0. Five of the six functions vanish and the matrix is singular.
    const Case cases[] = {
        {"too few knots", 6, six, {0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3}, kitErrorUnspecified},
        {"too few parameters", 6, {0, 1, 2}, clamped, kitErrorUnspecified},
        {"no points", 0, {}, {0, 0, 0, 0, 0, 0}, kitErrorUnspecified},
        {"knot not a number",
         6,
         six,
         {0, 0, 0, 0, 0, 0, 3, nan, 3, 3, 3, 3},
         kitErrorCannotCompute},
        {"infinite knots",
         6,
         six,
         {0, 0, 0, 0, 0, 0, inf, inf, inf, inf, inf, inf},
         kitErrorCannotCompute},
        {"knots back and forth",
         6,
         six,
         {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 1},
         kitErrorCannotCompute},
        {"parameter not a number", 6, {0, 0.5, nan, 2, 2.5, 3}, clamped, kitErrorCannotCompute},
        {"parameter outside the knots", 6, {0, 0.5, 1, 2, 2.5, 9}, clamped, kitErrorCannotCompute},
        {"all knots equal", 6, six, std::vector<double>(12, 1.0), kitErrorCannotCompute},
        {"first knot eleven times",
         6,
         six,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
         kitErrorCannotCompute},
    };
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<double> parameters, knots;
        for (double v : c.parameters) parameters.push_back(v);
        for (double v : c.knots) knots.push_back(v);
        Kit_matrix inverse(2, 2);
        inverse.at(0, 0) = 42;
        Kit_ErrorStatus status = kitNoError;
        Kit_NurbsBasisMatrix(c.count, 5, parameters, knots, inverse, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(inverse.Rows(), 2u);
        EXPECT_EQ(inverse.at(0, 0), 42.0);
        // The interpolation has no status to report, so it must refuse the same tables by
        // returning an empty pointer.
        EXPECT_FALSE(Kit_NurbsInterpolateCurve(*line, parameters, knots));
    }
}

TEST(NurbsFit, SampleCurveAt)
{
    Kit_tab<Kit_pnt> samples;
    Kit_tab<double> parameters = curve_test::Tab({0.0, 0.5});
    EXPECT_EQ(Kit_SampleCurveAt(Kit_SmartPtr<Kit_Curve>(), parameters, samples),
              kitErrorNullPointer);
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0));
    ASSERT_EQ(Kit_SampleCurveAt(line, parameters, samples), kitNoError);
    ASSERT_EQ(samples.size(), 2u);
    // Half way between the two points that define the line. The values are exact in doubles, hence
    // the tolerance of 0.0.
    EXPECT_TRUE(Near(samples[1], {1, 0, 0}, 0.0));
}

TEST(NurbsFit, PointValidity)
{
    // The limit applies to the size of each coordinate, and 1e50 itself still passes. A NaN needs
    // its own case because it is not larger than a limit either, so a plain comparison could let
    // it through.
    EXPECT_TRUE(Kit_PointIsValid({1e50, -1e50, 0}));
    EXPECT_FALSE(Kit_PointIsValid({2e50, 0, 0}));
    EXPECT_FALSE(Kit_PointIsValid({0, -1e51, 0}));
    EXPECT_FALSE(Kit_PointIsValid({0, 0, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_FALSE(Kit_PointIsValid({std::numeric_limits<double>::infinity(), 0, 0}));
    auto curve = curve_test::Cubic();
    auto polyline = curve->GetPolyline(0, 0.1);
    EXPECT_TRUE(Kit_NurbsCurveControlPointsValid(*curve));
    // ControlPoint gives a reference into the curve, so this changes the curve itself. One bad
    // coordinate is enough to make the whole set invalid.
    curve->ControlPoint(2).x = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Kit_NurbsCurveControlPointsValid(*curve));
}

TEST(NurbsFit, MergeCloseEndKnots)
{
    // Knots 0, 1e-5, 1, 2: the first span is too short and goes.
    auto original = Nurbs(3, {0, 1e-5, 1, 2}, {4, 1, 1, 4},
                          {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
    // Layer and source type are set here so that their transfer to the new curve can be checked
    // below. The record needs an info before a layer can be set on it.
    original->GetRecord()->info = Kit_Info::create();
    original->info()->SetLayer(6);
    original->SetSourceCurveType(112);
    Kit_SmartPtr<Kit_NurbsCurve> curve = original;
    // The first span is 1e-5 long against a limit of 1e-4, so its inner knot goes, and one control
    // point with it: 4 + 1 + 4 = 9 knots of degree 3 leave 9 - 3 - 1 = 5 points. The pointer
    // passed in comes back holding a new curve.
    Kit_NurbsCurveMergeCloseEndKnots(curve, 1e-4);
    ASSERT_TRUE(curve);
    EXPECT_NE(curve.get(), original.get());
    EXPECT_EQ(curve->GetNumKnots(), 3);
    EXPECT_EQ(curve->GetNumPoints(), 5);
    EXPECT_NEAR(curve->GetKnotValue(0), 0, 1e-15);
    EXPECT_TRUE(Near(curve->GetStartPoint(), {0, 0, 0}, 1e-15));
    EXPECT_TRUE(Near(curve->GetEndPoint(), {4, 0, 0}, 1e-15));
    EXPECT_EQ(curve->GetSourceCurveType(), 112);
    ASSERT_TRUE(curve->info());
    EXPECT_EQ(curve->info()->GetLayer(), 6);
    // The caller's original curve is left as it was.
    EXPECT_EQ(original->GetNumKnots(), 4);

    // The last span, likewise.
    Kit_SmartPtr<Kit_NurbsCurve> tail =
        Nurbs(2, {0, 1, 2 - 1e-6, 2}, {3, 1, 1, 3},
              {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
    // The last span is 1e-6 long against a limit of 1e-5. Afterwards 3 + 1 + 3 = 7 knots of degree
    // 2 leave four points, and the end point must not move at all.
    Kit_NurbsCurveMergeCloseEndKnots(tail, 1e-5);
    EXPECT_EQ(tail->GetNumKnots(), 3);
    EXPECT_EQ(tail->GetNumPoints(), 4);
    EXPECT_TRUE(Near(tail->GetEndPoint(), {4, 0, 0}, 0.0));

    // Rational curves are left alone.
    Kit_SmartPtr<Kit_NurbsCurve> circle = curve_test::QuarterCircle();
    Kit_NurbsCurve* before = circle.get();
    Kit_NurbsCurveMergeCloseEndKnots(circle, 10.0);
    // The same pointer means that no new curve was made, not just that the shape is equal.
    EXPECT_EQ(circle.get(), before);
}

TEST(NurbsFit, RefitLayouts)
{
    Kit_tab<double> parameters, knots;
    int degree = 0;
    EXPECT_EQ(
        Kit_NurbsCurveRefitLayout(Kit_SmartPtr<Kit_NurbsCurve>(), 1, parameters, knots, degree),
        kitErrorNullPointer);
    auto cubic = Nurbs(3, {0, 1}, {4, 4}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    // A refit segment is sampled at its quarters with one more sample at 1/8, not at the thirds of
    // Kit_AppendSampleParameters. The cubic goes up to degree 5, and six samples match the six
    // control points of 12 knots.
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(cubic, 1, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 5);
    ExpectValues(parameters, {0, 0.125, 0.25, 0.5, 0.75, 1});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1});

    auto line = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    // A straight line keeps degree 1 and needs just its two ends, even when three segments are
    // asked for. The exact lists also show that the values left in the tables by the cubic are
    // replaced, not added to.
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(line, 3, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 1);
    ExpectValues(parameters, {0, 1});
    ExpectValues(knots, {0, 0, 1, 1});

    // Two spans, two segments each: as many samples as control points.
    auto twoSpans = Nurbs(2, {0, 1, 2}, {3, 1, 3}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(twoSpans, 2, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 5);
    // Four segments give 3 + 3 * 4 = 15 samples and so 15 + 5 + 1 = 21 knots. Entry 6 is the first
    // one after the six at 0, and 0.5 is where the span 0 .. 1 is halved.
    EXPECT_EQ(parameters.size(), 3u + 2 * 2 * 3);
    EXPECT_EQ(knots.size() - degree - 1, parameters.size());
    EXPECT_EQ(Values(knots)[6], 0.5);
    auto refit = Kit_NurbsInterpolateCurve(*twoSpans, parameters, knots);
    ASSERT_TRUE(refit);
    // Tested at the samples alone: the second derivative of the quadratic jumps at its knot 1, so
    // a quintic need not follow it in between.
    for (double t : parameters) {
        Kit_pnt a, b;
        twoSpans->EvaluatePoint(t, a);
        refit->EvaluatePoint(t, b);
        EXPECT_TRUE(Near(a, b, 1e-9)) << t;
    }
}

}  // namespace
