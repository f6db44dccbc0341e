// Sample parameters and knots that interpolate a parametric curve, together
// with two companion curves, segment by segment.

#include <cmath>

#include "kit/surfaces/kit_parametric_curve.h"

namespace {

// The range [first, first + c] lies within the breaks and q makes a layout.
bool LayoutFits(const Kit_tab<double>& breaks, int q, int first, int c)
{
    // The strict comparison keeps first + c, the break that closes the last segment, a readable
    // index: with 4 breaks and first = 1, c may be at most 2. The sign tests come before the
    // casts, which would turn a negative value into a huge one.
    return q >= 3 && c >= 1 && first >= 0 &&
           static_cast<std::size_t>(first) + static_cast<std::size_t>(c) < breaks.size();
}

}  // namespace

// Sorts the two ends in place and finds the breaks that enclose them. With breaks 0, 1, 2, 3 and
// the range 0.5 to 2.5, first becomes 0 and last 3, so the partly used segments at both ends count
// and last - first gives 3.
void Kit_ParametricCurve::SegmentRange(const Kit_SmartPtr<Kit_ParametricCurve>& curve, double& t0,
                                       double& t1, int& first, int& last)
{
    if (t1 < t0) std::swap(t0, t1);
    first = 0;
    last = 0;
    if (!curve) return;
    Kit_tab<double> b;
    curve->GetBreakParameters(b);
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < n; ++i) {
        if (std::fabs(t0 - b[i]) <= 1e-6) {
            first = i;
            break;
        }
        if (b[i] > t0 && b[n - 1] > t0) {
            // A start below the first break counts as the first segment.
            first = i > 0 ? i - 1 : 0;
            break;
        }
    }
    last = n;
    for (int i = n - 1; i >= 0; --i) {
        if (std::fabs(t1 - b[i]) <= 1e-6) {
            last = i;
            break;
        }
        // There is no break statement here: the downward walk keeps overwriting last, so it ends
        // on the lowest break above t1.
        if (b[i] > t1 && b[0] < t1) last = i;
    }
    // An end beyond the last break counts as the last break.
    if (last > n - 1) last = n - 1;
}

void Kit_ParametricCurve::BuildSampleParameters(const Kit_SmartPtr<Kit_ParametricCurve>& curve,
                                                int q, double t0, double t1, int first, int, int c,
                                                Kit_tab<double>& parameters)
{
    if (!curve) return;
    Kit_tab<double> b;
    curve->GetBreakParameters(b);
    if (!LayoutFits(b, q, first, c)) return;
    // The outer segments are cut at t0 and t1 instead of at their breaks, which keeps the samples
    // inside the requested range.
    const auto begin = [&](int i) { return i == 0 ? t0 : b[static_cast<std::size_t>(first + i)]; };
    const auto end = [&](int i) {
        return i == c - 1 ? t1 : b[static_cast<std::size_t>(first + i + 1)];
    };
    const auto step = [&](int i) { return (end(i) - begin(i)) / (q - 2); };
    // Gives c * (q - 2) + 3 values, as many as the control points that the knots of
    // BuildKnotVector call for. For q = 5 over breaks 0, 1, 2 the nine values are 0, 1/6, 1/3,
    // 2/3, 1, 4/3, 5/3, 11/6, 2; the half steps beside the ends supply the extra conditions there.
    parameters.push_back(t0);
    parameters.push_back(t0 + step(0) / 2);
    for (int i = 0; i < c; ++i) {
        for (int k = 1; k <= q - 3; ++k) parameters.push_back(begin(i) + k * step(i));
        if (i < c - 1) parameters.push_back(b[static_cast<std::size_t>(first + i + 1)]);
    }
    parameters.push_back(t1 - step(c - 1) / 2);
    parameters.push_back(t1);
}

void Kit_ParametricCurve::SampleCurves(const Kit_SmartPtr<Kit_ParametricCurve>& curve,
                                       const Kit_SmartPtr<Kit_Curve>& second,
                                       const Kit_SmartPtr<Kit_Curve>& third, int q, double t0,
                                       double t1, int first, int last, int c,
                                       Kit_tab<double>& parameters, Kit_tab<Kit_pnt>& points,
                                       Kit_tab<Kit_pnt>& secondPoints,
                                       Kit_tab<Kit_pnt>& thirdPoints)
{
    // Built apart from parameters, which may already hold entries, so that just the new values are
    // sampled. An empty curve leaves own empty and the loop below never dereferences it.
    Kit_tab<double> own;
    BuildSampleParameters(curve, q, t0, t1, first, last, c, own);
    parameters.append(own);
    for (double t : own) {
        Kit_pnt point, secondPoint, thirdPoint;
        curve->EvaluatePoint(t, point);
        if (second) second->EvaluatePoint(t, secondPoint);
        if (third) third->EvaluatePoint(t, thirdPoint);
        // A missing companion still adds a default point, which keeps the indices of the three
        // point lists in step.
        points.push_back(point);
        secondPoints.push_back(secondPoint);
        thirdPoints.push_back(thirdPoint);
    }
}

void Kit_ParametricCurve::BuildKnotVector(const Kit_SmartPtr<Kit_ParametricCurve>& curve, int q,
                                          double t0, double t1, int first, int c,
                                          Kit_tab<double>& knots)
{
    if (!curve) return;
    Kit_tab<double> b;
    curve->GetBreakParameters(b);
    if (!LayoutFits(b, q, first, c)) return;
    for (int i = 0; i <= q; ++i) knots.push_back(t0);
    // Multiplicity q - 2 at an inner break leaves two continuous derivatives there. For q = 5 and
    // c = 2 the list has 6 + 3 + 6 = 15 knots, matching 9 samples + degree + 1.
    const int inner = q - 2;
    for (int k = 1; k <= c - 1; ++k) {
        for (int r = 0; r < inner; ++r) knots.push_back(b[static_cast<std::size_t>(first + k)]);
    }
    for (int i = 0; i <= q; ++i) knots.push_back(t1);
}

Kit_ErrorStatus Kit_ParametricCurve::PrepareFit(
    const Kit_SmartPtr<Kit_ParametricCurve>& curve, const Kit_SmartPtr<Kit_Curve>& second,
    const Kit_SmartPtr<Kit_Curve>& third, double t0, double t1, int first, int last, int c,
    Kit_tab<double>& parameters, Kit_tab<double>& knots, int& degree, Kit_tab<Kit_pnt>& points,
    Kit_tab<Kit_pnt>& secondPoints, Kit_tab<Kit_pnt>& thirdPoints)
{
    if (!curve) return kitErrorNullPointer;
    const int order = static_cast<int>(curve->GetOrder());
    // Order 3 would give degree 2, which LayoutFits refuses, so it is raised to 3; order 6 gives
    // 5. The value is set even when the range error is returned.
    degree = order == 3 ? 3 : order - 1;
    Kit_tab<double> b;
    curve->GetBreakParameters(b);
    // Below degree 3 the layout gives no inner samples to match the knots.
    if (!LayoutFits(b, degree, first, c)) return kitErrorOutOfRange;
    // Both builders return silently on a bad layout. The same test above turns that case into a
    // status before a list is touched.
    SampleCurves(curve, second, third, degree, t0, t1, first, last, c, parameters, points,
                 secondPoints, thirdPoints);
    BuildKnotVector(curve, degree, t0, t1, first, c, knots);
    return kitNoError;
}
