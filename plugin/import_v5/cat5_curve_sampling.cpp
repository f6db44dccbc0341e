/*
 * Turns a list of curve or surface parameters into a new list whose density follows the bending of
 * the shape. Both samplers evaluate their input, drop points that nearly coincide with the last
 * one kept, and pass points and tangents to the redistribution, which places new samples evenly
 * along a running measure of needed steps. The parameters travel in the uv fields of each sample
 * and are read back from there at the end. The surface sampler also checks its result against the
 * surface before replacing the output. A separate routine joins two trim loops that share a start
 * point.
 */
#include "plugin/import_v5/cat5_curve_sampling.h"

#include <algorithm>
#include <cmath>

#include "kit/curves/kit_curve.h"
#include "plugin/shell/mc_tools_surface_eval.h"

ICurveEval::~ICurveEval() = default;

namespace {

using Vec = std::array<double, 3>;

// Upper limit, in radians, for half the turn between two samples. It keeps tightly bent pieces
// sampled even when the tolerance is large compared with their radius.
constexpr double kMaxHalfStep = 0.2;

Vec Sub(const double* a, const double* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
double Distance(const double* a, const double* b) { return Length(Sub(a, b)); }

// The unit vector, or zero for a zero vector.
Vec Unit(const Vec& a)
{
    const double n = Length(a);
    return n > 0 ? Vec{a[0] / n, a[1] / n, a[2] / n} : Vec{0, 0, 0};
}

// Offset of `mid` from the chord from `from` to `to`, and the factor of the
// parabola through them.
bool SideCorrection(const double* from, const double* mid, const double* to, double e, Vec& out)
{
    const Vec chord = Sub(to, from);
    const double chord_length = Length(chord);
    if (chord_length <= 0) return false;
    const Vec a = Unit(chord);
    const Vec rel = Sub(mid, from);
    const double d = Dot(rel, a);
    // A parabola over the chord rises in proportion to the product of the distances to both ends.
    // k is that product at mid, so offset / k is the bend and multiplying by e moves it to the
    // wanted place. With from (0,0,0), mid (1,1,0) and to (2,0,0), d is 1, k is 1 and the result
    // is e times (0,1,0).
    const double k = d * (chord_length - d);
    // k is 0 when mid projects onto an end of the chord, where no parabola of this kind exists and
    // the division would fail.
    if (k == 0 || !std::isfinite(k)) return false;
    for (int c = 0; c < 3; ++c) out[c] = (rel[c] - d * a[c]) * (e / k);
    return true;
}

// The point at local x between P[i-1] and P[i], bent like its neighbours.
Vec Blend(const std::vector<Cat5SamplePoint>& P, std::size_t i, double x)
{
    const double* p1 = P[i - 1].p;
    const double* p2 = P[i].p;
    Vec base;
    for (int c = 0; c < 3; ++c) base[c] = p1[c] + x * (p2[c] - p1[c]);
    const double L = Distance(p1, p2);
    // The same product of end distances for this span. It is 0 at x = 0 and x = 1, so the blend
    // passes exactly through both samples.
    const double e = (1 - x) * x * L * L;
    Vec c0{0, 0, 0}, c3{0, 0, 0};
    // The first span has no sample before it and the last none after it; the index tests must come
    // first to keep the accesses in range.
    const bool has0 = i >= 2 && SideCorrection(P[i - 2].p, p1, p2, e, c0);
    const bool has3 = i + 1 < P.size() && SideCorrection(p1, p2, P[i + 1].p, e, c3);
    for (int c = 0; c < 3; ++c) {
        if (has0 && has3) {
            // The bend of the earlier triple dominates near P[i-1] and that of the later triple
            // near P[i], which makes the change between spans gradual.
            base[c] += (1 - x) * c0[c] + x * c3[c];
        } else if (has0) {
            base[c] += c0[c];
        } else if (has3) {
            base[c] += c3[c];
        }
    }
    return base;
}

}  // namespace

void CatiaCurveEval::EvalWithTangent(double t, double point[3], double derivative[3])
{
    Kit_pnt p;
    Kit_vec d;
    // One evaluation for both: a NURBS curve finds its span and basis once.
    m_curve->EvaluatePointAndDerivative(t, p, d);
    for (int c = 0; c < 3; ++c) {
        point[c] = p[c];
        derivative[c] = d[c];
    }
}

void CatiaCurveEval::EvalPoint(double t, double point[3])
{
    Kit_pnt p;
    m_curve->EvaluatePoint(t, p);
    for (int c = 0; c < 3; ++c) point[c] = p[c];
}

std::vector<Cat5SamplePoint> cat_Redistribute(const std::vector<Cat5SamplePoint>& P,
                                              const std::vector<Vec>& T, double tolerance)
{
    const std::size_t n = P.size();
    // Fewer than three points show no bending, and each point needs its own tangent, so such input
    // comes back unchanged.
    if (n < 3 || T.size() != n) return P;
    // A zero tolerance would ask for endless samples.
    const double tau = std::max(tolerance, 1e-12);
    // s[i] is the number of steps needed from the first point up to point i. It never decreases,
    // and a span of zero length adds nothing.
    std::vector<double> s(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double h = Distance(P[i].p, P[i - 1].p);
        if (!(h > 0)) {
            s[i] = s[i - 1];
            continue;
        }
        // For unit tangents this difference is twice the sine of half the turn, so h / o is the
        // radius of the arc through the span. The floor of 1e-6 gives straight spans a huge but
        // finite radius, and they ask for almost no samples.
        const double o = std::max(Length(Sub(T[i].data(), T[i - 1].data())), 1e-6);
        const double r = h / o;
        double x = o / 2;
        if (x > kMaxHalfStep) x = std::asin(std::min(x, 1.0));
        // On radius r, a step with half angle w leaves the chord by about r * w * w / 2, which
        // equals tau here. With h = 2, o = 0.2 and tau = 0.0005, r is 10, x is 0.1 and w is 0.01,
        // so the span counts as 10 steps.
        const double w = std::sqrt(2 * tau / r);
        s[i] = s[i - 1] + x / std::min(w, kMaxHalfStep);
    }
    const double total = s[n - 1];
    double steps = std::floor(total);
    if (!std::isfinite(steps) || steps > kMaxRedistributedSamples) steps = kMaxRedistributedSamples;
    const std::size_t m = static_cast<std::size_t>(std::max(steps, 0.0));
    std::vector<Cat5SamplePoint> out;
    out.reserve(m + 2);
    out.push_back(P[0]);
    std::size_t span = 1;
    for (std::size_t j = 1; j <= m; ++j) {
        // The m inner samples divide the total into m + 1 equal parts: a total of 3.6 gives m = 3
        // and q = 0.9, 1.8 and 2.7. As q only grows, span never has to move back; it also passes
        // over spans of zero width.
        const double q = static_cast<double>(j) * total / static_cast<double>(m + 1);
        while (span < n - 1 && (s[span] < q || s[span] == s[span - 1])) ++span;
        const double width = s[span] - s[span - 1];
        const double x = width > 0 ? std::clamp((q - s[span - 1]) / width, 0.0, 1.0) : 0.0;
        Cat5SamplePoint sample;
        const Vec p = Blend(P, span, x);
        Vec dir;
        for (int c = 0; c < 3; ++c) {
            sample.p[c] = p[c];
            dir[c] = (1 - x) * P[span - 1].dir[c] + x * P[span].dir[c];
        }
        dir = Unit(dir);
        for (int c = 0; c < 3; ++c) sample.dir[c] = dir[c];
        // The parameters are interpolated linearly while the point is bent, so evaluating uv need
        // not give exactly p.
        for (int c = 0; c < 2; ++c) sample.uv[c] = (1 - x) * P[span - 1].uv[c] + x * P[span].uv[c];
        out.push_back(sample);
    }
    out.push_back(P[n - 1]);
    return out;
}

std::vector<Vec> cat_TangentsFromPoints(const std::vector<Cat5SamplePoint>& P)
{
    const std::size_t n = P.size();
    std::vector<Vec> T(n, Vec{0, 0, 0});
    if (n < 2) return T;
    if (n == 2) {
        T[0] = T[1] = Sub(P[1].p, P[0].p);
        return T;
    }
    // Each tangent is that of the circle through three neighbouring points, with the shorter chord
    // weighing more. The ends use the same formula by going round the triangle: for (0,0,0),
    // (1,1,0) and (2,0,0), the first point has b = (-2,0,0) and f = (1,1,0), which gives the
    // direction (0,1,0). A neighbour at the same place leaves a zero tangent.
    for (std::size_t i = 0; i < n; ++i) {
        Vec b, f;
        if (i == 0) {
            b = Sub(P[0].p, P[2].p);
            f = Sub(P[1].p, P[0].p);
        } else if (i == n - 1) {
            b = Sub(P[n - 1].p, P[n - 2].p);
            f = Sub(P[n - 3].p, P[n - 1].p);
        } else {
            b = Sub(P[i].p, P[i - 1].p);
            f = Sub(P[i + 1].p, P[i].p);
        }
        const double lb = Length(b), lf = Length(f);
        Vec t{0, 0, 0};
        if (lb > 0 && lf > 0) {
            for (int c = 0; c < 3; ++c) t[c] = b[c] * (lf / lb) + f[c] * (lb / lf);
        }
        T[i] = Unit(t);
    }
    return T;
}

void cat_SampleCurve(std::vector<double>& out, const std::vector<double>& in, ICurveEval& curve,
                     double tolerance)
{
    std::vector<Cat5SamplePoint> points;
    std::vector<Vec> tangents;
    points.reserve(in.size());
    tangents.reserve(in.size());
    for (double t : in) {
        Cat5SamplePoint sample;
        double d[3];
        curve.EvalWithTangent(t, sample.p, d);
        // The comparison is with the last point kept, so a run of tiny steps cannot slip through,
        // and a closed curve keeps its end point.
        if (!points.empty() && Distance(sample.p, points.back().p) < 1e-6) continue;
        sample.uv[0] = t;
        points.push_back(sample);
        tangents.push_back(Unit({d[0], d[1], d[2]}));
    }
    // The input has been read completely by now, so out and in may be the same vector.
    out.clear();
    const std::vector<Cat5SamplePoint> spread = cat_Redistribute(points, tangents, tolerance);
    out.reserve(spread.size());
    for (const Cat5SamplePoint& sample : spread) {
        out.push_back(sample.uv[0]);
    }
}

// Tests one place per span, the surface point at the middle of the two parameter pairs, against
// the straight line through the two sample points. If the two samples coincide, the plain distance
// from them is used. Lists with fewer than two points pass.
bool cat_CheckChordalDeviation(const std::vector<Cat5SamplePoint>& points, double tolerance,
                               ISurfEval& surface)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double uv[3] = {(points[i - 1].uv[0] + points[i].uv[0]) / 2,
                              (points[i - 1].uv[1] + points[i].uv[1]) / 2, 0};
        double m[3];
        surface.Eval(uv, m);
        // Distance of m from the line through the two samples.
        const Vec axis = Sub(points[i].p, points[i - 1].p);
        const Vec rel = Sub(m, points[i - 1].p);
        const double len = Length(axis);
        double dist;
        if (len > 0) {
            const Vec u = Unit(axis);
            const Vec cross{u[1] * rel[2] - u[2] * rel[1], u[2] * rel[0] - u[0] * rel[2],
                            u[0] * rel[1] - u[1] * rel[0]};
            dist = Length(cross);
        } else {
            dist = Length(rel);
        }
        if (dist > tolerance) return false;
    }
    return true;
}

bool cat_SampleCurveOnSurface(std::vector<std::pair<double, double>>& out,
                              const std::vector<std::pair<double, double>>& in, ISurfEval& surface,
                              double tolerance)
{
    std::vector<Cat5SamplePoint> points;
    for (const auto& [u, v] : in) {
        Cat5SamplePoint sample;
        const double uv[3] = {u, v, 0};
        surface.Eval(uv, sample.p);
        if (!points.empty() && Distance(sample.p, points.back().p) < 1e-6) continue;
        sample.uv[0] = u;
        sample.uv[1] = v;
        points.push_back(sample);
    }
    if (points.size() < 2) return false;
    const std::vector<Cat5SamplePoint> result =
        cat_Redistribute(points, cat_TangentsFromPoints(points), tolerance);
    if (!cat_CheckChordalDeviation(result, tolerance, surface)) return false;
    out.clear();
    for (const Cat5SamplePoint& sample : result) out.emplace_back(sample.uv[0], sample.uv[1]);
    return true;
}

// Joins to the first loop the first later loop that starts within 1e-5 of its start, then rebuilds
// both arrays. One call merges at most one pair, and without a match the arguments stay unchanged.
// With seven points, the boundaries (0,3) and (4,2) become the single boundary (0,6).
void cat_ResampleCurve(Cat5TrimPoints& points, Cat5Boundaries& boundaries)
{
    std::vector<Cat5TrimPoints> loops;
    for (const auto& [first, last] : boundaries) {
        Cat5TrimPoints loop;
        // The second number of a boundary is the offset of its last point, hence the inclusive
        // end; a range running past the points is cut short.
        for (int k = 0; k <= last; ++k) {
            const std::size_t at = static_cast<std::size_t>(first) + static_cast<std::size_t>(k);
            if (first < 0 || at >= points.size()) break;
            loop.push_back(points[at]);
        }
        loops.push_back(std::move(loop));
    }
    if (loops.size() < 2 || loops[0].empty()) return;
    const auto start = loops[0].front();
    for (std::size_t b = 1; b < loops.size(); ++b) {
        if (loops[b].empty()) continue;
        const double du = loops[b].front().first - start.first;
        const double dv = loops[b].front().second - start.second;
        if (std::sqrt(du * du + dv * dv) >= 1e-5) continue;
        loops[0].insert(loops[0].end(), loops[b].begin(), loops[b].end());
        loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(b));
        points.clear();
        boundaries.clear();
        for (const Cat5TrimPoints& loop : loops) {
            // An empty loop is written as -1, which the loop above reads back as empty.
            boundaries.emplace_back(static_cast<int>(points.size()),
                                    static_cast<int>(loop.size()) - 1);
            points.insert(points.end(), loop.begin(), loop.end());
        }
        return;
    }
}
