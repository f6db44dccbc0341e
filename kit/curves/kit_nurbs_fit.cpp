#include "kit/curves/kit_nurbs_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "kit/base/st_numeric.h"
#include "kit/curves/kit_band_matrix.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

constexpr int kFitDegree = 5;

// Below this a pivot of the basis matrix counts as zero.
constexpr double kSmallestPivot = 1e-10;

struct BasisEntry {
    int row;
    int column;
    double value;
};

// The nonzero entries M(i, j) = N(j, degree)(parameter i), row by row. Only
// the degree + 1 functions whose support holds the parameter, and the end
// functions (1 at the end knots), can be nonzero, so a row costs a few
// evaluations instead of one per column. False when the knots do not make a
// basis: not finite, or not monotone.
bool BasisEntries(int count, int degree, const Kit_tab<double>& parameters,
                  const Kit_tab<double>& knots, std::vector<BasisEntry>& entries)
{
    const int size = static_cast<int>(knots.size());
    // Decreasing knots (a negative scale) are read on the mirrored axis, where
    // the basis is the same.
    const double sign = knots[0] > knots[size - 1] ? -1.0 : 1.0;
    std::vector<double> U;
    U.reserve(static_cast<std::size_t>(size));
    for (double knot : knots) {
        const double u = sign * knot;
        if (!std::isfinite(u) || (!U.empty() && !(U.back() <= u))) return false;
        U.push_back(u);
    }
    std::vector<double> work(static_cast<std::size_t>(degree + 1));
    entries.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(degree + 3));
    const auto add = [&](int row, int column, double x) {
        const double value =
            Kit_NurbsOneBasisFunction(column, x, degree, work.data(), size - 1, U.data());
        if (value != 0.0) entries.push_back({row, column, value});
    };
    for (int i = 0; i < count; ++i) {
        const double x = sign * parameters[i];
        // Columns j with U[j] <= x < U[j + degree + 1].
        const int last =
            static_cast<int>(std::upper_bound(U.begin(), U.begin() + count, x) - U.begin()) - 1;
        const int first = static_cast<int>(std::upper_bound(U.begin() + degree + 1, U.end(), x) -
                                           (U.begin() + degree + 1));
        const auto inRange = [&](int j) { return j >= first && j <= last; };
        if (x == U.front() && !inRange(0)) add(i, 0, x);
        for (int j = first; j <= last; ++j) add(i, j, x);
        if (x == U.back() && !inRange(count - 1) && !(count == 1 && x == U.front())) {
            add(i, count - 1, x);
        }
    }
    return true;
}

// The basis matrix in band form, factored. kitErrorUnspecified when the
// sizes do not match, kitErrorCannotCompute when the knots make no basis or
// the matrix is singular. The band is as wide as the entries reach: with
// increasing parameters a few columns; parameters out of order widen it,
// which costs time but never changes the answer.
Kit_ErrorStatus FactorBasis(int count, int degree, const Kit_tab<double>& parameters,
                            const Kit_tab<double>& knots, std::optional<Kit_BandMatrix>& basis)
{
    if (count < 1 || degree < 1 || static_cast<int>(parameters.size()) < count ||
        static_cast<int>(knots.size()) != count + degree + 1) {
        return kitErrorUnspecified;
    }
    std::vector<BasisEntry> entries;
    if (!BasisEntries(count, degree, parameters, knots, entries)) return kitErrorCannotCompute;
    // A column without entries makes the matrix singular; knots repeated
    // more than degree + 1 times give such columns, and rows reaching from
    // the first column to the last that would widen the band to the whole
    // matrix.
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    int lower = 0, upper = 0;
    for (const BasisEntry& e : entries) {
        used[static_cast<std::size_t>(e.column)] = true;
        lower = std::max(lower, e.row - e.column);
        upper = std::max(upper, e.column - e.row);
    }
    if (std::find(used.begin(), used.end(), false) != used.end()) return kitErrorCannotCompute;
    basis.emplace(count, lower, upper);
    for (const BasisEntry& e : entries) basis->Set(e.row, e.column, e.value);
    return basis->Factor(kSmallestPivot) ? kitNoError : kitErrorCannotCompute;
}

// The curve of that degree on the expanded knots (ends degree + 1 times,
// inner knots degree - 2 times) through the control points; null when the
// data does not make a curve.
Kit_SmartPtr<Kit_NurbsCurve> CurveOnFitKnots(int degree, const Kit_tab<double>& knots,
                                             const Kit_tab<Kit_pnt>& points)
{
    const int size = static_cast<int>(knots.size());
    const int count = static_cast<int>(points.size());
    Kit_tab<double> values;
    Kit_tab<std::uint8_t> multiplicities;
    values.push_back(knots[0]);
    multiplicities.push_back(static_cast<std::uint8_t>(degree + 1));
    int w = degree + 1;
    for (; w < count; w += degree - 2) {
        values.push_back(knots[w]);
        multiplicities.push_back(static_cast<std::uint8_t>(degree - 2));
    }
    if (w >= size) return Kit_SmartPtr<Kit_NurbsCurve>();
    values.push_back(knots[w]);
    multiplicities.push_back(static_cast<std::uint8_t>(degree + 1));
    Kit_SmartPtr<Kit_NurbsCurve> curve =
        Kit_NurbsCurve::create(degree, values, multiplicities, points, Kit_tab<double>());
    if (curve && knots[0] > knots[w]) curve->Reparametrize(knots[w], knots[0]);
    return curve;
}

}  // namespace

void Kit_AppendSampleParameters(int n, double a, double b, double scale,
                                Kit_tab<double>& parameters)
{
    if (n < 1) return;
    const double h = (b - a) / (3 * n);
    parameters.push_back(a * scale);
    parameters.push_back((a + h / 2) * scale);
    double value = a;
    for (int k = 1; k <= 3 * n - 1; ++k) {
        value += h;
        parameters.push_back(value * scale);
    }
    parameters.push_back((b - h / 2) * scale);
    parameters.push_back(b * scale);
}

void Kit_AppendSegmentKnots(int n, double a, double b, double scale, Kit_tab<double>& knots)
{
    if (n < 1) return;
    const double d = (b - a) / n;
    for (int i = 0; i < 6; ++i) knots.push_back(a * scale);
    for (int k = 1; k < n; ++k) {
        for (int i = 0; i < 3; ++i) knots.push_back((a + k * d) * scale);
    }
    for (int i = 0; i < 6; ++i) knots.push_back(b * scale);
}

Kit_ErrorStatus Kit_NurbsSampleCurve(Kit_Curve& curve, int n, const Kit_tab<double>& parameters,
                                     Kit_tab<Kit_pnt>& samples)
{
    samples.clear();
    const int count = std::min<int>(3 * n + 3, static_cast<int>(parameters.size()));
    for (int i = 0; i < count; ++i) {
        Kit_pnt p;
        curve.EvaluatePoint(parameters[i], p);
        samples.push_back(p);
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_SampleCurveAt(const Kit_SmartPtr<Kit_Curve>& curve,
                                  const Kit_tab<double>& parameters, Kit_tab<Kit_pnt>& samples)
{
    if (!curve) return kitErrorNullPointer;
    samples.clear();
    for (double t : parameters) {
        Kit_pnt p;
        curve->EvaluatePoint(t, p);
        samples.push_back(p);
    }
    return kitNoError;
}

void Kit_NurbsBasisMatrix(int count, int degree, const Kit_tab<double>& parameters,
                          const Kit_tab<double>& knots, Kit_matrix& inverse,
                          Kit_ErrorStatus& status)
{
    std::optional<Kit_BandMatrix> basis;
    status = FactorBasis(count, degree, parameters, knots, basis);
    if (status != kitNoError) return;
    // The inverse solves the system for every column of the identity, which
    // the new matrix holds row by row.
    const auto n = static_cast<unsigned>(count);
    Kit_matrix out(n, n);
    basis->Solve(std::span<double>(&out.at(0, 0), std::size_t{n} * n), count);
    inverse = out;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitPoints(const Kit_tab<Kit_pnt>& samples, int count,
                                                int degree, const Kit_tab<double>& knots,
                                                Kit_matrix& inverse)
{
    const int size = static_cast<int>(knots.size());
    unsigned rows = 0, cols = 0;
    inverse.GetDimensions(rows, cols);
    if (degree < 3 || count < 1 || static_cast<int>(samples.size()) < count ||
        size - degree - 1 != count || rows != unsigned(count) || cols != unsigned(count)) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    Kit_tab<Kit_pnt> points;
    for (int j = 0; j < count; ++j) {
        Kit_pnt p(0.0, 0.0, 0.0);
        for (int k = 0; k < count; ++k) p += samples[k] * inverse.at(j, k);
        points.push_back(p);
    }
    return CurveOnFitKnots(degree, knots, points);
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsInterpolateSamples(const Kit_tab<double>& parameters,
                                                         const Kit_tab<Kit_pnt>& samples,
                                                         const Kit_tab<double>& knots)
{
    const int count = static_cast<int>(parameters.size());
    std::optional<Kit_BandMatrix> basis;
    if (samples.size() != parameters.size() ||
        FactorBasis(count, kFitDegree, parameters, knots, basis) != kitNoError) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    // The control points solve the banded system for the samples directly.
    std::vector<double> coordinates;
    coordinates.reserve(static_cast<std::size_t>(count) * 3);
    for (const Kit_pnt& p : samples) coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
    basis->Solve(coordinates, 3);
    Kit_tab<Kit_pnt> points;
    for (std::size_t j = 0; j < coordinates.size(); j += 3) {
        points.push_back(Kit_pnt(coordinates[j], coordinates[j + 1], coordinates[j + 2]));
    }
    return CurveOnFitKnots(kFitDegree, knots, points);
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsInterpolateCurve(Kit_Curve& curve,
                                                       const Kit_tab<double>& parameters,
                                                       const Kit_tab<double>& knots)
{
    Kit_tab<Kit_pnt> samples;
    samples.reserve(parameters.size());
    for (double t : parameters) {
        Kit_pnt p;
        curve.EvaluatePoint(t, p);
        samples.push_back(p);
    }
    return Kit_NurbsInterpolateSamples(parameters, samples, knots);
}

namespace {

// One fit of `count` spans through f, and whether it stays within the
// tolerance between its samples; null when a sample fails.
Kit_SmartPtr<Kit_NurbsCurve> FitSpans(double t0, double t1, const Kit_PointAt& f, int count,
                                      double tolerance, bool& within)
{
    within = false;
    Kit_tab<double> parameters, knots;
    Kit_AppendSampleParameters(count, t0, t1, 1.0, parameters);
    Kit_AppendSegmentKnots(count, t0, t1, 1.0, knots);
    Kit_tab<Kit_pnt> samples;
    samples.reserve(parameters.size());
    for (double t : parameters) {
        Kit_pnt p;
        if (!f(t, p)) return Kit_SmartPtr<Kit_NurbsCurve>();
        samples.push_back(p);
    }
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsInterpolateSamples(parameters, samples, knots);
    if (!nurbs) return nurbs;
    // The ends exactly at f's: pieces fitted apart then meet.
    nurbs->ControlPoint(0) = samples[0];
    nurbs->ControlPoint(nurbs->GetNumPoints() - 1) = samples[samples.size() - 1];
    within = true;
    for (std::size_t i = 0; within && i + 1 < parameters.size(); ++i) {
        const double t = (parameters[i] + parameters[i + 1]) / 2;
        Kit_pnt want, got;
        within = f(t, want) && nurbs->EvaluatePoint(t, got) == kitNoError &&
                 (got - want).Norm() <= tolerance;
    }
    return nurbs;
}

// The pieces of a piecewise fit over t0 .. t1, appended in order; false
// when a sample fails.
bool FitPieces(double t0, double t1, const Kit_PointAt& f, double tolerance, int first, int most,
               int depth, Kit_tab<Kit_SmartPtr<Kit_Curve>>& pieces)
{
    Kit_SmartPtr<Kit_NurbsCurve> last;
    for (int count = first; count <= most; count *= 2) {
        bool within = false;
        last = FitSpans(t0, t1, f, count, tolerance, within);
        if (!last) return false;
        if (within) break;
        if (depth > 0 && count * 2 > most) {
            const double middle = t0 + (t1 - t0) / 2;
            if (!(middle > t0 && middle < t1)) break;
            return FitPieces(t0, middle, f, tolerance, first, most, depth - 1, pieces) &&
                   FitPieces(middle, t1, f, tolerance, first, most, depth - 1, pieces);
        }
    }
    pieces.push_back(Kit_SmartPtr<Kit_Curve>(last));
    return true;
}

}  // namespace

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitWithin(double t0, double t1, const Kit_PointAt& f,
                                                double tolerance, int first, int most,
                                                bool* pointFailed)
{
    if (pointFailed != nullptr) *pointFailed = false;
    for (int count = first; count >= 1 && count <= most; count *= 2) {
        bool within = false;
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = FitSpans(t0, t1, f, count, tolerance, within);
        if (!nurbs) {
            if (pointFailed != nullptr) *pointFailed = true;
            break;
        }
        if (within) return nurbs;
    }
    return Kit_SmartPtr<Kit_NurbsCurve>();
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitPiecewise(double t0, double t1, const Kit_PointAt& f,
                                                   double tolerance, int first, int most, int depth,
                                                   int budget)
{
    if (first < 1 || most < first) return Kit_SmartPtr<Kit_NurbsCurve>();
    // Each point asked for counts, so that an f that no quintic follows
    // anywhere (noise) cannot halve the range to the last depth everywhere.
    int asked = 0;
    const Kit_PointAt counted = [&](double t, Kit_pnt& p) { return ++asked <= budget && f(t, p); };
    Kit_tab<Kit_SmartPtr<Kit_Curve>> pieces;
    if (!FitPieces(t0, t1, counted, tolerance, first, most, depth, pieces) || pieces.size() == 0) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    if (pieces.size() == 1) return Kit_SmartPtr<Kit_NurbsCurve>::CheckedCast(pieces[0]);
    return Kit_NurbsCurve::createJoined(pieces);
}

bool Kit_PointIsValid(const Kit_pnt& point)
{
    for (double c : {point.x, point.y, point.z}) {
        if (st_double_is_invalid(c) || c > 1e50 || c < -1e50) return false;
    }
    return true;
}

bool Kit_NurbsCurveControlPointsValid(Kit_NurbsCurve& curve)
{
    for (int i = 0; i < curve.GetNumPoints(); ++i) {
        if (!Kit_PointIsValid(curve.ControlPoint(i))) return false;
    }
    return true;
}

namespace {

// The curve without its second-to-last knot and the control points that
// knot carried, when the last span is shorter than the tolerance; the same
// data otherwise. Null when the data does not make a curve.
Kit_SmartPtr<Kit_NurbsCurve> MergeLastSpan(const Kit_NurbsCurve& curve, double tolerance)
{
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    Kit_tab<Kit_pnt> points;
    const int k = curve.GetNumKnots();
    const int n = curve.GetNumPoints();
    int removedKnot = -1;
    int removedPoints = 0;
    if (k > 2 && curve.GetKnotValue(k - 1) - curve.GetKnotValue(k - 2) < tolerance) {
        const int o = curve.GetMultiplicity(k - 2);
        if (n - o >= 2) {
            removedKnot = k - 2;
            removedPoints = o;
        }
    }
    for (int i = 0; i < k; ++i) {
        if (i == removedKnot) continue;
        knots.push_back(curve.GetKnotValue(i));
        multiplicities.push_back(static_cast<std::uint8_t>(curve.GetMultiplicity(i)));
    }
    const std::vector<Kit_pnt>& all = curve.GetControlPoints();
    for (int i = 0; i < n; ++i) {
        if (i >= n - 1 - removedPoints && i < n - 1) continue;
        points.push_back(all[i]);
    }
    return Kit_NurbsCurve::create(curve.GetDegree(), knots, multiplicities, points,
                                  Kit_tab<double>());
}

}  // namespace

void Kit_NurbsCurveMergeCloseEndKnots(Kit_SmartPtr<Kit_NurbsCurve>& curve, double tolerance)
{
    if (!curve || curve->IsRational() || curve->GetNumKnots() <= 2) return;
    const Kit_SmartPtr<Kit_Info> attributes = curve->info();
    const int sourceType = curve->GetSourceCurveType();
    const bool closed = curve->IsClosed(1e-8);
    const int dimension = curve->GetDimension();
    const double start = curve->GetStartParameter();
    const double end = curve->GetEndParameter();

    // Worked on a copy: the caller's curve may be shared.
    Kit_SmartPtr<Kit_NurbsCurve> result = Kit_NurbsCurve::createCopy(*curve);
    if (result->GetKnotValue(1) - result->GetKnotValue(0) < tolerance) {
        result->Reverse();
        result = MergeLastSpan(*result, tolerance);
        if (!result) return;
        result->Reverse();
    }
    if (result->GetNumKnots() > 2 && !result->IsRational()) {
        result = MergeLastSpan(*result, tolerance);
        if (!result) return;
    }
    if (attributes) result->GetRecord()->info = attributes->Clone();
    result->SetSourceCurveType(sourceType);
    result->SetClosedFlag(closed ? 1 : 0);
    result->SetDimension(dimension);
    result->SetTrimParameters(start, end);
    curve = result;
}

void Kit_NurbsCurveSampleParameters(const Kit_NurbsCurve& curve, int degree, int r,
                                    Kit_tab<double>& parameters)
{
    const int k = curve.GetNumKnots();
    if (k < 2) return;
    r = std::max(r, 1);
    parameters.push_back(curve.GetKnotValue(0));
    if (degree > 1) {
        for (int i = 0; i + 1 < k; ++i) {
            const double a = curve.GetKnotValue(i);
            const double length = (curve.GetKnotValue(i + 1) - a) / r;
            const double t = length / (degree - 1);
            for (int j = 0; j < r; ++j) {
                const double start = a + j * length;
                if (i == 0 && j == 0) parameters.push_back(start + t / 2);
                for (int m = 1; m <= degree - 2; ++m) parameters.push_back(start + m * t);
            }
        }
    }
    parameters.push_back(curve.GetKnotValue(k - 1));
}

void Kit_NurbsCurveSegmentKnots(const Kit_NurbsCurve& curve, int degree, int r,
                                Kit_tab<double>& knots)
{
    const int k = curve.GetNumKnots();
    if (k < 2) return;
    r = std::max(r, 1);
    for (int i = 0; i <= degree; ++i) knots.push_back(curve.GetKnotValue(0));
    for (int i = 0; i + 1 < k; ++i) {
        const double a = curve.GetKnotValue(i);
        const double step = (curve.GetKnotValue(i + 1) - a) / r;
        for (int j = 1; j <= r; ++j) {
            if (i + 2 == k && j == r) break;
            for (int m = 0; m < degree - 2; ++m) knots.push_back(a + j * step);
        }
    }
    for (int i = 0; i <= degree; ++i) knots.push_back(curve.GetKnotValue(k - 1));
}

Kit_ErrorStatus Kit_NurbsCurveRefitLayout(const Kit_SmartPtr<Kit_NurbsCurve>& curve, int r,
                                          Kit_tab<double>& parameters, Kit_tab<double>& knots,
                                          int& degree)
{
    if (!curve) return kitErrorNullPointer;
    degree = curve->GetDegree();
    if (degree < kFitDegree && (degree > 1 || curve->GetNumKnots() > 2)) degree = kFitDegree;
    parameters.clear();
    knots.clear();
    Kit_NurbsCurveSampleParameters(*curve, degree, r, parameters);
    Kit_NurbsCurveSegmentKnots(*curve, degree, r, knots);
    return kitNoError;
}
