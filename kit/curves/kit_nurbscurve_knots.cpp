// Knot insertion, restriction, degree elevation and joining of NURBS curves.
// Each operation computes its result aside and commits it only on success,
// so every refusal leaves the curve unchanged.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

// Inserts t r times into (U, P) of degree p. t within 1e-8 of a knot becomes
// that knot. Refused (false) when the multiplicity would pass p + 1 or when
// t lies in the first or last p spans of an unclamped vector.
bool InsertInto(int p, std::vector<double>& U, std::vector<Kit_HomPoint>& P, double t, int r)
{
    if (r == 0) return true;
    if (r < 0 || r > p + 1) return false;
    int s = 0;
    int g = 0;
    const int m = static_cast<int>(U.size());
    for (int i = 0; i < m;) {
        int run = 1;
        while (i + run < m && U[i + run] == U[i]) ++run;
        if (std::fabs(U[i] - t) < 1e-8) {
            t = U[i];
            s = run;
            g += run;
            break;
        }
        if (U[i] > t) break;
        g += run;
        i += run;
    }
    if (s + r > p + 1) return false;
    const int k = g - 1;
    const int n = static_cast<int>(P.size());
    if (k < p || k > n - 1) return false;
    std::vector<double> newU;
    std::vector<Kit_HomPoint> newP;
    Kit_InsertKnotHomogeneous(p, U, P, t, k, s, r, newU, newP);
    U.swap(newU);
    P.swap(newP);
    return true;
}

// Index of the first and the count of the entries exactly equal to value.
void FindRun(const std::vector<double>& U, double value, int& first, int& count)
{
    first = -1;
    count = 0;
    for (int i = 0; i < static_cast<int>(U.size()); ++i) {
        if (U[i] != value) continue;
        if (first < 0) first = i;
        ++count;
    }
}

}  // namespace

bool Kit_NurbsCurve::MayMakePoints(const char* what, std::int64_t points, std::int64_t given)
{
    if (points <= kMaxMadePoints) return true;
    kit_report_failure("conversion", std::string(what) + " of a curve of " + std::to_string(given) +
                                         " control points refused: it would make " +
                                         std::to_string(points) + ", more than the " +
                                         std::to_string(kMaxMadePoints) + " allowed");
    return false;
}

Kit_ErrorStatus Kit_NurbsCurve::InsertKnot(double t, int count)
{
    if (m_knots.empty()) return kitErrorNotProcessed;
    if (!(t >= m_knots.front() && t <= m_knots.back())) return kitErrorCannotCompute;
    std::vector<double> U = ExpandedKnots();
    std::vector<Kit_HomPoint> P = HomogeneousPoints();
    if (!InsertInto(m_degree, U, P, t, count)) return kitErrorCannotCompute;
    SetFromHomogeneous(U, P, UsesWeights());
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsCurve::RefineKnots(const std::vector<double>& values)
{
    if (values.empty()) return kitNoError;
    if (m_knots.empty()) return kitErrorNotProcessed;
    const std::int64_t made = GetNumPoints() + static_cast<std::int64_t>(values.size());
    if (!MayMakePoints("knot refinement", made, GetNumPoints())) return kitErrorCannotCompute;
    const int p = m_degree;
    const std::vector<double> U = ExpandedKnots();
    const std::vector<Kit_HomPoint> P = HomogeneousPoints();
    const int n = static_cast<int>(P.size()) - 1;
    if (static_cast<int>(U.size()) != n + p + 2) return kitErrorCannotCompute;
    // A value within 1e-8 of a knot is that knot, as for a single insertion;
    // the knots are searched, not walked, to keep the cost linear.
    std::vector<double> X = values;
    for (double& x : X) {
        const auto above = std::lower_bound(m_knots.begin(), m_knots.end(), x);
        if (above != m_knots.end() && std::fabs(*above - x) < 1e-8) {
            x = *above;
        } else if (above != m_knots.begin() && std::fabs(*(above - 1) - x) < 1e-8) {
            x = *(above - 1);
        }
    }
    for (std::size_t j = 0; j < X.size(); ++j) {
        if (!(X[j] > U[p] && X[j] < U[n + 1])) return kitErrorCannotCompute;
        if (j > 0 && !(X[j] >= X[j - 1])) return kitErrorCannotCompute;
    }
    // No knot may end with a multiplicity above the degree.
    for (std::size_t j = 0; j < X.size();) {
        std::size_t run = 1;
        while (j + run < X.size() && X[j + run] == X[j]) ++run;
        const auto has = std::equal_range(U.begin(), U.end(), X[j]);
        if (static_cast<std::size_t>(has.second - has.first) + run > static_cast<std::size_t>(p)) {
            return kitErrorCannotCompute;
        }
        j += run;
    }
    // Knot refinement: the points outside the affected spans are copied, the
    // others blended once per inserted value, from the last one down.
    const int r = static_cast<int>(X.size()) - 1;
    const int m = n + p + 1;
    // The span that starts at or below a value: the last knot not above it.
    const auto span = [&](double t) {
        return static_cast<int>(std::upper_bound(U.begin(), U.begin() + n + 1, t) - U.begin()) - 1;
    };
    const int a = span(X.front());
    const int b = span(X.back()) + 1;
    if (a < p || b - 1 > n) return kitErrorCannotCompute;
    std::vector<Kit_HomPoint> Q(static_cast<std::size_t>(n + r + 2));
    std::vector<double> V(static_cast<std::size_t>(m + r + 2));
    for (int j = 0; j <= a - p; ++j) Q[j] = P[j];
    for (int j = b - 1; j <= n; ++j) Q[j + r + 1] = P[j];
    for (int j = 0; j <= a; ++j) V[j] = U[j];
    for (int j = b + p; j <= m; ++j) V[j + r + 1] = U[j];
    int i = b + p - 1;
    int k = b + p + r;
    for (int j = r; j >= 0; --j) {
        while (X[j] <= U[i] && i > a) {
            Q[k - p - 1] = P[i - p - 1];
            V[k] = U[i];
            --k;
            --i;
        }
        Q[k - p - 1] = Q[k - p];
        for (int l = 1; l <= p; ++l) {
            const int index = k - p + l;
            double alpha = V[k + l] - X[j];
            if (alpha == 0.0) {
                Q[index - 1] = Q[index];
            } else {
                alpha /= V[k + l] - U[i - p + l];
                Q[index - 1] = alpha * Q[index - 1] + (1.0 - alpha) * Q[index];
            }
        }
        V[k] = X[j];
        --k;
    }
    SetFromHomogeneous(V, Q, UsesWeights());
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsCurve::Restrict(double range[2])
{
    if (m_knots.empty()) return kitErrorNotProcessed;
    const int p = m_degree;
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    double t0 = range[0];
    double t1 = range[1];
    if (std::fabs(t0 - k0) < 1e-8 && std::fabs(t1 - kn) < 1e-8) return kitNoError;
    // An inverted range (or a NaN end) would cut nothing sensible.
    if (!(k0 <= t1) || !(kn >= t0) || !(t0 <= t1)) return kitErrorInvalidRange;
    bool clampedToKnots = false;
    if (t0 < k0) {
        t0 = k0;
        clampedToKnots = true;
    }
    if (t1 > kn) {
        t1 = kn;
        clampedToKnots = true;
    }
    range[0] = t0;
    range[1] = t1;
    if (std::fabs(t1 - t0) < 1e-8) return kitErrorInvalidRange;

    // Snap each end onto a knot within 1e-6.
    int i0 = -1, i1 = -1;
    for (int i = 0; i < GetNumKnots(); ++i) {
        if (i0 < 0 && std::fabs(m_knots[i] - t0) < 1e-6) i0 = i;
        if (i1 < 0 && std::fabs(m_knots[i] - t1) < 1e-6) i1 = i;
    }
    if (i0 >= 0) t0 = m_knots[i0];
    if (i1 >= 0) t1 = m_knots[i1];
    range[0] = t0;
    range[1] = t1;
    if (i0 >= 0 && i0 == i1) return kitErrorCannotCompute;

    std::vector<double> U = ExpandedKnots();
    std::vector<Kit_HomPoint> P = HomogeneousPoints();
    const int r0 = p - (i0 >= 0 ? m_multiplicities[i0] : 0);
    const int r1 = p - (i1 >= 0 ? m_multiplicities[i1] : 0);
    if (r0 > 0 && !InsertInto(p, U, P, t0, r0)) return kitErrorCannotCompute;
    if (r1 > 0 && !InsertInto(p, U, P, t1, r1)) return kitErrorCannotCompute;

    // Both ends now have multiplicity p or more: cut between them and clamp.
    int a = 0, ma = 0, b = 0, mb = 0;
    FindRun(U, t0, a, ma);
    FindRun(U, t1, b, mb);
    std::vector<double> cut(p + 1, t0);
    for (int i = a + ma; i < b; ++i) cut.push_back(U[i]);
    cut.insert(cut.end(), p + 1, t1);
    const int start = a + ma - p - 1;
    const int count = static_cast<int>(cut.size()) - p - 1;
    if (a < 0 || b < 0 || start < 0 || start + count > static_cast<int>(P.size())) {
        return kitErrorCannotCompute;
    }
    std::vector<Kit_HomPoint> kept(P.begin() + start, P.begin() + start + count);
    SetFromHomogeneous(cut, kept, UsesWeights());

    m_curve.startParameter = 1.0;
    m_curve.endParameter = 0.0;
    m_curve.domainState = kitCurveUntrimmed;
    DropCaches();
    m_closed = 0;
    m_periodic = 0;
    return clampedToKnots ? kitErrorInvalidRange : kitNoError;
}

Kit_ErrorStatus Kit_NurbsCurve::ElevateDegree(int degree)
{
    const int t = degree - m_degree;
    if (t < 1 || degree > 255 || !IsClamped()) return kitErrorCannotCompute;
    // The Bezier decomposition needs increasing knots with inner
    // multiplicities of at most the degree.
    for (size_t i = 1; i < m_knots.size(); ++i) {
        if (!(m_knots[i] > m_knots[i - 1])) return kitErrorCannotCompute;
        if (i + 1 < m_knots.size() && m_multiplicities[i] > m_degree) return kitErrorCannotCompute;
    }
    // Each span gains t points.
    const std::int64_t spans = static_cast<std::int64_t>(m_knots.size()) - 1;
    if (!MayMakePoints("degree raise", GetNumPoints() + spans * t, GetNumPoints())) {
        return kitErrorCannotCompute;
    }
    const bool weighted = m_rational != 0 && !m_weights.empty();
    std::vector<double> U;
    std::vector<Kit_HomPoint> P;
    Kit_ElevateDegreeHomogeneous(m_degree, ExpandedKnots(), HomogeneousPoints(), t, U, P);
    m_degree = static_cast<std::uint8_t>(degree);
    SetFromHomogeneous(U, P, weighted);
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::createJoined(
    const Kit_tab<Kit_SmartPtr<Kit_Curve>>& curves)
{
    std::vector<Kit_SmartPtr<Kit_NurbsCurve>> pieces;
    int degree = 0;
    for (const Kit_SmartPtr<Kit_Curve>& curve : curves) {
        if (!curve) return Kit_SmartPtr<Kit_NurbsCurve>();
        const Kit_SmartPtr<Kit_NurbsCurve> form = curve->ToNurbs();
        if (!form || form->m_knots.empty()) return Kit_SmartPtr<Kit_NurbsCurve>();
        // A copy: the input's cached form must keep its own degree.
        pieces.push_back(createCopy(*form));
        degree = std::max(degree, int(form->m_degree));
    }
    if (degree == 0) return Kit_SmartPtr<Kit_NurbsCurve>();
    for (size_t i = 1; i < pieces.size(); ++i) {
        const Kit_NurbsCurve& prev = *pieces[i - 1];
        const Kit_NurbsCurve& next = *pieces[i];
        if (!(next.m_points.front() == prev.m_points.back())) return Kit_SmartPtr<Kit_NurbsCurve>();
        if (next.GetWeight(0) != prev.GetWeight(prev.GetNumPoints() - 1)) {
            return Kit_SmartPtr<Kit_NurbsCurve>();
        }
    }
    for (Kit_SmartPtr<Kit_NurbsCurve>& piece : pieces) {
        if (piece->m_degree < degree && piece->ElevateDegree(degree) != kitNoError) {
            return Kit_SmartPtr<Kit_NurbsCurve>();
        }
    }

    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    const Kit_NurbsCurve& first = *pieces.front();
    knots.push_back(first.m_knots.front());
    multiplicities.push_back(first.m_multiplicities.front());
    points.push_back(first.m_points.front());
    weights.push_back(first.GetWeight(0));
    for (const Kit_SmartPtr<Kit_NurbsCurve>& piece : pieces) {
        const double shift = knots[knots.size() - 1] - piece->m_knots.front();
        const int count = piece->GetNumKnots();
        for (int i = 1; i < count; ++i) {
            knots.push_back(piece->m_knots[i] + shift);
            const int m = piece->m_multiplicities[i] - (i + 1 == count ? 1 : 0);
            multiplicities.push_back(static_cast<std::uint8_t>(m));
        }
        for (int i = 1; i < piece->GetNumPoints(); ++i) {
            points.push_back(piece->m_points[i]);
            weights.push_back(piece->GetWeight(i));
        }
    }
    std::uint8_t& last = multiplicities[multiplicities.size() - 1];
    if (last == 255) return Kit_SmartPtr<Kit_NurbsCurve>();
    ++last;
    return create(degree, knots, multiplicities, points, weights);
}
