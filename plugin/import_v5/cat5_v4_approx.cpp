/*
 * Turns NURBS surfaces and curves into piecewise power-basis polynomials by sampling them through
 * the host evaluator and fitting each piece by least squares. For a surface the path is knot
 * analysis, density choice, subdivision, then patch fitting. These steps share one pair of knot
 * lists, which subdivision rewrites in place so that span s of a list is patch s of the result.
 * Trim boundaries are mapped through those same final lists, so they can be handled only once the
 * patches exist. Curves use the same turn estimate, degree table and fitting matrix inside a
 * single method. The records built point into vectors held beside them and live no longer than
 * their owners.
 */
#include "plugin/import_v5/cat5_v4_approx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/host/host_bytes.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_vectors.h"
#include "plugin/shell/mc_tools.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Also the row count of kDigits. Raising it without adding rows would leave zero rows, which
// cat4_ChooseDegree could not pick for a positive digit count.
constexpr int kMaxDegree = 6;
// g below this means the sample arc turns more than a half circle.
constexpr double kWideArc = 1.4121356237;
// A turn of 2 is exactly straight; this limit admits a bend of about 0.36 degrees at the middle
// sample.
constexpr double kStraight = 1.99999;
// Points closer than this give no direction.
constexpr double kSamePoint = 1e-8;
// The most subdivisions one arc is given (the degree table is met long
// before: an arc of 2 degrees needs no more than degree 6).
constexpr int kMaxSubdivisions = 10000;
// The most patches or segments along one direction (16-bit counts), and
// the most coefficient doubles one result may hold.
constexpr size_t kMaxSpans = 65535;
// Lower than the surface limit because the spline record stores its segment count in a signed
// 16-bit field.
constexpr size_t kMaxSegments = 32767;
// 2^23 doubles, which is 64 MiB of coefficients.
constexpr size_t kMaxCoefDoubles = size_t{1} << 23;

// Column c of kDigits belongs to the angle kBreakpoints[c], and row d - 1 to degree d, so the two
// tables must change together.
constexpr double kBreakpoints[9] = {1, 2, 5, 10, 15, 30, 45, 90, 180};
constexpr double kDigits[kMaxDegree][9] = {
    {2.06, 1.76, 1.36, 1.06, 0.886, 0.592, 0.429, 0.197, 0.2},
    {6.58, 5.68, 4.48, 3.58, 3.06, 2.16, 1.64, 0.805, 0.2},
    {7.37, 6.46, 5.27, 4.37, 3.84, 2.95, 2.44, 1.63, 1.32},
    {12.3, 10.8, 8.8, 7.3, 6.42, 4.92, 4.05, 2.6, 1.32},
    {13.3, 11.8, 9.82, 8.31, 7.43, 5.94, 5.08, 3.67, 2.94},
    {16.9, 16.4, 13.6, 11.5, 10.2, 8.13, 6.9, 4.84, 2.94},
};

double Dist(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// |unit(a - m) - unit(b - m)|: 2 when m lies on the straight line between a
// and b, smaller the sharper the turn at m. A sample that coincides with m
// tells nothing of a turn: straight.
double TurnAt(const double* a, const double* m, const double* b)
{
    const double la = Dist(a, m), lb = Dist(b, m);
    // Returning early also keeps the divisions by la and lb below away from zero.
    if (la <= kSamePoint || lb <= kSamePoint) return 2.0;
    double s = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = (a[i] - m[i]) / la - (b[i] - m[i]) / lb;
        s += d * d;
    }
    // Equals 2 sin(w / 2) for the angle w between the two directions at m: a right angle gives
    // 1.414, and a = b gives 0.
    return std::sqrt(s);
}

// Kept turn and chord over the sample curves of one direction.
struct TurnSummary {
    bool set = false;
    double g = 0, chord = 0;
    // Stays true only while both turns of each added curve reach kStraight; one bent curve is
    // enough to clear it.
    bool straight = true;

    // Folds in one sample curve. The first turn g1 picks the rule: a tight curve pulls g and chord
    // down to the minimum, any other pushes them up to the maximum. The result therefore depends
    // on the order of calls: turns 1.9 then 1.2 keep 1.2, while 1.2 then 1.9 keep 1.9.
    void Add(double g1, double g2, double chord_here)
    {
        if (g1 < kStraight || g2 < kStraight) straight = false;
        if (g1 < kWideArc) {
            g = set ? std::min({g, g1, g2}) : std::min(g1, g2);
            chord = set ? std::min(chord, chord_here) : chord_here;
        } else {
            g = set ? std::max({g, g1, g2}) : std::max(g1, g2);
            chord = set ? std::max(chord, chord_here) : chord_here;
        }
        set = true;
    }

    // Treats the kept turn and chord as a circular arc and asks the degree table about it. Quarter
    // circle of radius 1: the angle at the middle sample is 135 degrees, g = 1.848, phi = 360 -
    // 270 = 90 degrees, chord = 1.414, so r = 1.414 / (2 sin 45) = 1.
    Cat4DegreeChoice Choose(double tau) const
    {
        if (straight) return {1, 0};
        // Half the angle at the middle sample. By the inscribed angle theorem the arc through that
        // sample spans 2 pi minus twice the full angle, hence the factor 4 in phi. The clamp keeps
        // rounding from pushing asin out of its range.
        const double half = std::asin(std::clamp(g / 2, 0.0, 1.0));
        const double phi = 2 * kPi - 4 * half;
        // A span whose ends meet has no chord, and a zero here would give a zero radius.
        const double l = chord == 0 ? 0.001 : chord;
        // Past a half circle, psi is the remaining part of the circle, which has the same chord
        // and so yields the same radius.
        double psi = g < kWideArc ? 4 * half : 2 * kPi - 4 * half;
        // Keeps the sine below from reaching zero. For a closed span (g = 0, chord 0) the radius
        // becomes 0.001 / (2 sin 0.005), about 0.1.
        psi = std::max(psi, 0.01);
        const double r = l / (2 * std::sin(psi / 2));
        // The table is asked for a tenth of the tolerance, which is one decimal digit more than
        // tau itself needs.
        return cat4_ChooseDegree(r, phi, kMaxDegree, tau / 10);
    }
};

bool Finite(double x) { return std::isfinite(x); }

// Whether the knots of one direction can carry the degree: enough of them,
// finite and never decreasing.
bool KnotsSane(const double* k, int n, int degree)
{
    // The minimum count guarantees degree < n - degree - 1, so both indices in the final test lie
    // inside the array and in order.
    if (k == nullptr || degree < 1 || n < 2 * (degree + 1)) return false;
    for (int i = 0; i < n; ++i) {
        if (!Finite(k[i]) || (i > 0 && k[i] < k[i - 1])) return false;
    }
    // The knots may repeat, but the stretch between these two, the curve's own domain, must not be
    // empty.
    return k[n - degree - 1] > k[degree];
}

bool NurbsSurfaceUsable(const surf_type& s)
{
    if (s.type != SURF_NURBS || s.nurbs.pts == nullptr) return false;
    const auto& n = s.nurbs;
    if (n.dim != 3 && n.dim != 4) return false;
    // These relations tie the knot counts to the pole counts and are checked before any knot is
    // read.
    if (n.n_u_knots != n.n_u_pts + n.u_degree + 1 || n.n_v_knots != n.n_v_pts + n.v_degree + 1)
        return false;
    // One array holds the u knots followed directly by the v knots. The u test runs first and
    // rejects a null array before the v half is examined.
    return KnotsSane(n.knots, n.n_u_knots, n.u_degree) &&
           KnotsSane(n.knots + n.n_u_knots, n.n_v_knots, n.v_degree);
}

bool NurbsCurveUsable(const ent& e)
{
    if (e.kind != ENT_NURBS || e.nb.data == nullptr) return false;
    const auto& n = e.nb;
    if (n.dim < 2 || n.dim > 4 || n.n_knots != n.n_poles + n.degree + 1) return false;
    return KnotsSane(n.data, n.n_knots, n.degree);
}

// The distinct values of knots[1 .. n-2] clamped into [d0, d1], strictly
// increasing.
std::vector<double> DistinctKnots(const double* k, int n, double d0, double d1)
{
    std::vector<double> out;
    bool start_used = false, end_used = false;
    // Dropping values that do not exceed the last one keeps the list strictly increasing, which
    // MapParameter relies on when it divides by span widths.
    auto append = [&out](double x) {
        if (out.empty() || x > out.back()) out.push_back(x);
    };
    // Knots 0 0 0 1 2 2 2 give {0, 1, 2} over the domain [0, 2] and {0.5, 1, 1.5} over [0.5, 1.5].
    // A domain wider than the knots does not widen the list, since d0 and d1 enter only in place
    // of a knot beyond them.
    for (int i = 1; i + 1 < n; ++i) {
        if (i > 1 && k[i] == k[i - 1]) continue;
        if (k[i] < d0) {
            if (!start_used) append(d0);
            start_used = true;
        } else if (k[i] > d1) {
            if (!end_used) append(d1);
            end_used = true;
        } else {
            append(k[i]);
        }
    }
    return out;
}

// The domain of one direction: the record's when it is a proper interval,
// the knots' otherwise.
void Domain(double r0, double r1, const double* k, int n, int degree, double* d0, double* d1)
{
    if (Finite(r0) && Finite(r1) && r1 > r0) {
        *d0 = r0;
        *d1 = r1;
    } else {
        *d0 = k[degree];
        *d1 = k[n - degree - 1];
    }
}

// The spans' grid points of one direction after subdivision.
std::vector<double> Subdivide(const std::vector<double>& b, const std::vector<int>& counts)
{
    if (b.size() < 2) return b;
    std::vector<double> out;
    for (size_t k = 0; k + 1 < b.size(); ++k) {
        out.push_back(b[k]);
        // A count of c makes c + 1 equal parts: boundaries {0, 1, 3} with counts {1, 0} become {0,
        // 0.5, 1, 3}. A span without a count stays whole.
        const int c = k < counts.size() ? counts[k] : 0;
        for (int j = 1; j <= c; ++j) out.push_back(b[k] + j * (b[k + 1] - b[k]) / (c + 1));
    }
    out.push_back(b.back());
    return out;
}

// The k coefficients of the m samples (3 doubles each, `stride` doubles
// apart) through P.
void ApplyFit(const std::vector<double>& p, int k, int m, const double* samples, size_t stride,
              double* coef, size_t coef_stride)
{
    for (int j = 0; j < k; ++j) {
        double c[3] = {0, 0, 0};
        for (int i = 0; i < m; ++i) {
            // P is stored row by row, with row j holding the weights of all m samples for the
            // coefficient of power j.
            const double w = p[static_cast<size_t>(j) * m + i];
            for (int x = 0; x < 3; ++x) c[x] += w * samples[i * stride + x];
        }
        for (int x = 0; x < 3; ++x) coef[j * coef_stride + x] = c[x];
    }
}

// Half as many samples again as coefficients, rounded down: order 2 takes 3, order 4 takes 6,
// order 7 takes 10. From order 2 up this exceeds the order, so the fit smooths rather than
// interpolates.
int SampleCount(int order) { return (3 * order) / 2; }

// Subdivided span counts must stay within the record's 16-bit counts.
bool CountsFit(const std::vector<double>& b, const std::vector<int>& counts, size_t limit)
{
    // Each extra subdivision adds one span: 3 spans with counts {2, 0, 1} give 6. Counting here
    // lets callers refuse before the longer list is allocated.
    size_t spans = b.size() < 2 ? 0 : b.size() - 1;
    for (int c : counts) spans += static_cast<size_t>(std::max(c, 0));
    return spans >= 1 && spans <= limit;
}

}  // namespace

Cat4OwnedSurface::Cat4OwnedSurface() { zero_ent(rec); }

double cat4_DegreeDigits(int degree, double angle)
{
    if (degree < 1) return 0.0;
    const double* row = kDigits[std::min(degree, kMaxDegree) - 1];
    // Written as a negation so that an angle that is not a number also ends up in the last column.
    if (!(angle < 180)) return row[8];
    int c = 0;
    while (c < 7 && angle >= kBreakpoints[c + 1]) ++c;
    // Angles below 1 degree take the first column unchanged. Degree 2 at 60 degrees lies a third
    // of the way from 45 to 90: 1.64 + (0.805 - 1.64) / 3 = 1.36.
    const double f =
        std::max(0.0, (angle - kBreakpoints[c]) / (kBreakpoints[c + 1] - kBreakpoints[c]));
    return row[c] + f * (row[c + 1] - row[c]);
}

// Tries the degrees in rising order on the whole arc, then on ever smaller equal parts. With r =
// 10, t = 0.0001 and phi = pi, 5 digits are needed; degree 6 gives 2.94 at 180 degrees, 4.84 at 90
// and 6.21 at 60, so the answer is degree 6 with 2 subdivisions.
Cat4DegreeChoice cat4_ChooseDegree(double r, double phi, int max_degree, double t)
{
    double digits = -std::log10(t / r);
    // With degree 6 allowed, 15 digits are reached on arcs under 3.5 degrees, so the cap lets the
    // search end even for a zero tolerance.
    if (!(digits <= 15)) digits = 15;  // also a tolerance or radius that is no number
    if (!Finite(phi)) phi = 2 * kPi;
    max_degree = std::clamp(max_degree, 1, kMaxDegree);
    Cat4DegreeChoice choice;
    double angle = phi;
    while (true) {
        const double degrees = angle * 180 / kPi;
        for (int k = 1; k <= max_degree; ++k) {
            if (digits < cat4_DegreeDigits(k, degrees)) {
                choice.degree = k;
                return choice;
            }
        }
        // Needed for a low max_degree: degree 1 never gets beyond 2.06 digits, however short the
        // arc.
        if (choice.subdivisions >= kMaxSubdivisions) {
            choice.degree = max_degree;
            return choice;
        }
        ++choice.subdivisions;
        angle = phi / (choice.subdivisions + 1);
    }
}

bool cat4_LeastSquaresMatrix(int k, int m, std::vector<double>* p)
{
    if (k < 1 || m < k) return false;
    // The normal equations of a Vandermonde matrix are too ill-conditioned
    // for double precision at order 7 (a constant would come back off by
    // 1e-9), so P is the pseudo-inverse R^-1 Q^T of a Householder QR of V
    // (m x k, t_i = i / (m - 1)), in extended precision.
    using Real = long double;
    std::vector<Real> v(static_cast<size_t>(m) * k);
    for (int i = 0; i < m; ++i) {
        // A single sample sits at t = 0, which avoids dividing by m - 1 = 0.
        const Real t = m > 1 ? static_cast<Real>(i) / (m - 1) : 0.0L;
        Real pw = 1;
        for (int j = 0; j < k; ++j, pw *= t) v[static_cast<size_t>(i) * k + j] = pw;
    }
    // qt starts as the identity and receives every reflection.
    std::vector<Real> qt(static_cast<size_t>(m) * m, 0.0L);
    // For k = 2 and m = 3 the finished P has the rows {5/6, 1/3, -1/6} and {-1, 0, 1}, the
    // intercept and slope of a line through samples at 0, 0.5 and 1.
    for (int i = 0; i < m; ++i) qt[static_cast<size_t>(i) * m + i] = 1;
    std::vector<Real> h(m);
    for (int j = 0; j < k; ++j) {
        Real norm = 0;
        for (int i = j; i < m; ++i) norm += v[i * k + j] * v[i * k + j];
        norm = std::sqrt(norm);
        if (norm < 1e-30L) return false;
        // Alpha takes the sign opposite to the pivot, so that subtracting it from h[j] adds
        // magnitudes and loses no digits to cancellation.
        const Real alpha = v[j * k + j] > 0 ? -norm : norm;
        // The reflection vector has to be a copy, because the first column reflected below is the
        // very column it is taken from.
        for (int i = 0; i < m; ++i) h[i] = i < j ? 0 : v[i * k + j];
        h[j] -= alpha;
        Real hh = 0;
        for (int i = j; i < m; ++i) hh += h[i] * h[i];
        if (hh < 1e-60L) continue;
        auto reflect = [&](Real* col, size_t stride) {
            Real d = 0;
            for (int i = j; i < m; ++i) d += h[i] * col[i * stride];
            const Real f = 2 * d / hh;
            for (int i = j; i < m; ++i) col[i * stride] -= f * h[i];
        };
        // Columns left of j are already reduced, and h is zero above row j, so they need no
        // further work. The qt loop must cover all m columns, as each one is a right-hand side
        // later.
        for (int c = j; c < k; ++c) reflect(v.data() + c, static_cast<size_t>(k));
        for (int c = 0; c < m; ++c) reflect(qt.data() + c, static_cast<size_t>(m));
    }
    // P = R^-1 (first k rows of Q^T), by back substitution per column.
    p->assign(static_cast<size_t>(k) * m, 0.0);
    std::vector<Real> x(k);
    for (int c = 0; c < m; ++c) {
        // Only the upper triangle of v is read, so the leftovers below its diagonal do not matter.
        // Each column of the result answers a unit sample at position c.
        for (int r = k - 1; r >= 0; --r) {
            Real s = qt[static_cast<size_t>(r) * m + c];
            for (int q = r + 1; q < k; ++q) s -= v[r * k + q] * x[q];
            const Real d = v[r * k + r];
            if (std::fabs(d) < 1e-30L) return false;
            x[r] = s / d;
        }
        for (int r = 0; r < k; ++r)
            (*p)[static_cast<size_t>(r) * m + c] = static_cast<double>(x[r]);
    }
    return true;
}

bool cat4_InterpolateGrid(int cu, int cv, const double* grid, int ku, int kv, double* coef)
{
    // The fit is separable: a one-dimensional fit along u, then one along v on its output. The
    // coefficient of u power a and v power b lands at coef[(b * ku + a) * 3], in parameters that
    // run from 0 to 1 across the patch.
    std::vector<double> pu, pv;
    if (!cat4_LeastSquaresMatrix(ku, cu, &pu) || !cat4_LeastSquaresMatrix(kv, cv, &pv))
        return false;
    // Along u for every row of samples: cv rows of ku vectors.
    std::vector<double> rows(static_cast<size_t>(cv) * ku * 3);
    for (int b = 0; b < cv; ++b)
        ApplyFit(pu, ku, cu, grid + static_cast<size_t>(b) * cu * 3, 3,
                 rows.data() + static_cast<size_t>(b) * ku * 3, 3);
    // Then along v for every u power.
    for (int a = 0; a < ku; ++a)
        ApplyFit(pv, kv, cv, rows.data() + static_cast<size_t>(a) * 3, static_cast<size_t>(ku) * 3,
                 coef + static_cast<size_t>(a) * 3, static_cast<size_t>(ku) * 3);
    return true;
}

bool cat4_AnalyseSurfaceKnots(const surf_type& s, Cat4KnotLists* lists)
{
    if (!NurbsSurfaceUsable(s)) return false;
    const auto& n = s.nurbs;
    const double* ku = n.knots;
    const double* kv = n.knots + n.n_u_knots;
    double u0, u1, v0, v1;
    Domain(s.u0, s.u1, ku, n.n_u_knots, n.u_degree, &u0, &u1);
    Domain(s.v0, s.v1, kv, n.n_v_knots, n.v_degree, &v0, &v1);
    lists->u = DistinctKnots(ku, n.n_u_knots, u0, u1);
    lists->v = DistinctKnots(kv, n.n_v_knots, v0, v1);
    // The lists have been replaced by this point even when the result is false.
    return lists->u.size() >= 2 && lists->v.size() >= 2 && lists->u.size() - 1 <= kMaxSpans &&
           lists->v.size() - 1 <= kMaxSpans;
}

bool cat4_ChoosePatchDensity(const surf_type& s, const Cat4KnotLists& lists,
                             Cat4PatchDensity* density, double tau)
{
    if (lists.u.size() < 2 || lists.v.size() < 2) return false;
    const size_t nu = lists.u.size() - 1, nv = lists.v.size() - 1;
    // Starting from the surface's own degree means that flat samples never lower it, unless it is
    // above kMaxDegree.
    density->du = s.type == SURF_NURBS ? s.nurbs.u_degree : 1;
    density->dv = s.type == SURF_NURBS ? s.nurbs.v_degree : 1;
    density->u.assign(nu, 0);
    density->v.assign(nv, 0);
    double p[4][4][3];  // [u sample][v sample]
    for (size_t j = 0; j < nv; ++j) {
        for (size_t i = 0; i < nu; ++i) {
            for (int a = 0; a < 4; ++a) {
                const double u = lists.u[i] + a * (lists.u[i + 1] - lists.u[i]) / 3;
                for (int b = 0; b < 4; ++b) {
                    const double v = lists.v[j] + b * (lists.v[j + 1] - lists.v[j]) / 3;
                    if (eval_surf(&s, 0, u, v, p[a][b], 0, 0) != 0) return false;
                }
            }
            TurnSummary along_u, along_v;
            // Four curves run in each direction, with c fixing the other parameter. The two inner
            // samples are each compared with the two end points.
            for (int c = 0; c < 4; ++c) {
                along_u.Add(TurnAt(p[0][c], p[1][c], p[3][c]), TurnAt(p[0][c], p[2][c], p[3][c]),
                            Dist(p[0][c], p[3][c]));
                along_v.Add(TurnAt(p[c][0], p[c][1], p[c][3]), TurnAt(p[c][0], p[c][2], p[c][3]),
                            Dist(p[c][0], p[c][3]));
            }
            const Cat4DegreeChoice cu = along_u.Choose(tau);
            const Cat4DegreeChoice cv = along_v.Choose(tau);
            // One degree serves all patches, so it only rises, except that a starting degree above
            // 6 gives way to the first choice. Own degree 3 with choices 2 and 5 ends at 5; own
            // degree 9 with choices 4 and 2 ends at 4.
            if (cu.degree > density->du || density->du > kMaxDegree) density->du = cu.degree;
            if (cv.degree > density->dv || density->dv > kMaxDegree) density->dv = cv.degree;
            density->u[i] = cu.subdivisions;
            density->v[j] = cv.subdivisions;
        }
    }
    return true;
}

void cat4_SubdivideSpans(Cat4KnotLists* lists, const Cat4PatchDensity& density)
{
    const bool any = std::any_of(density.u.begin(), density.u.end(), [](int c) { return c > 0; }) ||
                     std::any_of(density.v.begin(), density.v.end(), [](int c) { return c > 0; });
    // Apply a density only once: afterwards the lists are longer and its counts no longer line up
    // with the spans.
    if (!any) return;
    lists->u = Subdivide(lists->u, density.u);
    lists->v = Subdivide(lists->v, density.v);
}

bool cat4_SampleSurfaceGrid(const surf_type& s, double u0, double u1, double v0, double v1, int cu,
                            int cv, bool offset, double d, std::vector<double>* grid)
{
    if (cu < 1 || cv < 1) return false;
    grid->assign(static_cast<size_t>(cu) * cv * 3, 0.0);
    for (int b = 0; b < cv; ++b) {
        const double v = cv > 1 ? v0 + b * (v1 - v0) / (cv - 1) : v0;
        for (int a = 0; a < cu; ++a) {
            const double u = cu > 1 ? u0 + a * (u1 - u0) / (cu - 1) : u0;
            double out[9];
            // An offset needs the first derivatives, which are read from out[3..5] and out[6..8],
            // to form the normal.
            if (eval_surf(&s, offset ? 1 : 0, u, v, out, 0, 0) != 0) return false;
            if (offset) {
                double n[3];
                v_normal_3d(out + 3, out + 6, n);
                for (int x = 0; x < 3; ++x) out[x] += d * n[x];
            }
            // One value that is not finite would spread through the fit into every coefficient of
            // its coordinate.
            if (!Finite(out[0]) || !Finite(out[1]) || !Finite(out[2])) return false;
            std::memcpy(grid->data() + (static_cast<size_t>(b) * cu + a) * 3, out,
                        3 * sizeof(double));
        }
    }
    return true;
}

bool cat4_BuildPatchSurface(const surf_type& s, const Cat4KnotLists& lists, int du, int dv,
                            bool offset, double d, Cat4OwnedSurface* out)
{
    if (lists.u.size() < 2 || lists.v.size() < 2 || du < 1 || dv < 1 || du > kMaxDegree ||
        dv > kMaxDegree)
        return false;
    const size_t nu = lists.u.size() - 1, nv = lists.v.size() - 1;
    const int ku = du + 1, kv = dv + 1;
    const size_t block = static_cast<size_t>(ku) * kv * 3;
    // Dividing the limit by the block size avoids multiplying up a huge total. At degree 3 by 3 a
    // block is 4 * 4 * 3 = 48 doubles, so at most 174762 patches pass.
    if (nu > kMaxSpans || nv > kMaxSpans || nu * nv > kMaxCoefDoubles / block) return false;
    std::vector<double> coef(nu * nv * block, 0.0);
    const int cu = SampleCount(ku), cv = SampleCount(kv);
    std::vector<double> grid;
    for (size_t j = 0; j < nv; ++j) {
        for (size_t i = 0; i < nu; ++i) {
            if (!cat4_SampleSurfaceGrid(s, lists.u[i], lists.u[i + 1], lists.v[j], lists.v[j + 1],
                                        cu, cv, offset, d, &grid) ||
                !cat4_InterpolateGrid(cu, cv, grid.data(), ku, kv,
                                      coef.data() + (j * nu + i) * block))
                return false;
        }
    }
    // Built in a local and moved out at the end, so a failed fit leaves *out untouched.
    Cat4OwnedSurface r;
    r.coef = std::move(coef);
    r.rec.kind = ENT_SURFACE;
    surf_type& p = r.rec.surf;
    p = mc_PatchSurfaceRecord(static_cast<int>(nu), static_cast<int>(nv), ku, kv);
    // Of the source's flags only the orientation is carried over.
    p.flags = s.flags & SURF_FLAG_REVERSED;
    // Taken after the vector has moved into r; moving r later hands over the same heap buffer, so
    // the pointer holds.
    p.patch.coef = r.coef.data();
    *out = std::move(r);
    return true;
}

bool cat4_BuildNurbsSurface(const surf_type& s, Cat4KnotLists* lists,
                            const Cat4PatchDensity& density, bool offset, double d,
                            Cat4OwnedSurface* out)
{
    // Must come before the subdivision, since the counts refer to the original spans.
    if (!CountsFit(lists->u, density.u, kMaxSpans) || !CountsFit(lists->v, density.v, kMaxSpans))
        return false;
    cat4_SubdivideSpans(lists, density);
    return cat4_BuildPatchSurface(s, *lists, density.du, density.dv, offset, d, out);
}

bool cat4_GetParamBoundary(const surf_type& s, Cat4ParamBoundaries* boundaries)
{
    boundaries->clear();
    if (s.type != SURF_TRIMMED) {
        // Corners and edge midpoints alternate, going up v first: [0, 2] x [0, 4] starts (0,0),
        // (0,2), (0,4), (1,4).
        const double um = (s.u0 + s.u1) / 2, vm = (s.v0 + s.v1) / 2;
        boundaries->push_back({{s.u0, s.v0},
                               {s.u0, vm},
                               {s.u0, s.v1},
                               {um, s.v1},
                               {s.u1, s.v1},
                               {s.u1, vm},
                               {s.u1, s.v0},
                               {um, s.v0}});
        return true;
    }
    const auto& t = s.trim;
    if (t.trim == nullptr || t.n_bnd < 1 || t.n_pts < 1) return false;
    // The points come first at 16 bytes each, then one 4-byte entry per boundary: 10 points and 2
    // boundaries take 168 bytes, with the table at 160.
    const size_t size = static_cast<size_t>(t.n_pts) * 16 + static_cast<size_t>(t.n_bnd) * 4;
    rivu::host::HostBytes in({t.trim, size}, "trim buffer");
    try {
        for (int b = 0; b < t.n_bnd; ++b) {
            in.Seek(static_cast<size_t>(t.n_pts) * 16 + static_cast<size_t>(b) * 4, "boundary");
            const size_t first = in.U16("first point");
            // The stored count is one less than the number of distinct points. The closing repeat
            // that cat4_PackTrimBoundaries writes is not counted, so it is not read back.
            const size_t count = static_cast<size_t>(in.U16("point count")) + 1;
            if (first + count > t.n_pts) return false;
            std::vector<std::pair<double, double>> loop(count);
            in.Seek(first * 16, "boundary points");
            for (auto& [u, v] : loop) {
                u = in.F64("u");
                v = in.F64("v");
            }
            boundaries->push_back(std::move(loop));
        }
    } catch (const rivu::host::ByteError&) {
        boundaries->clear();
        return false;
    }
    return true;
}

namespace {

// With b = {0, 1, 3}, t = 2 falls in span 1 and gives 1 + (2 - 1) / 2 = 1.5. Needs at least two
// strictly increasing entries.
double MapParameter(const std::vector<double>& b, double t)
{
    const size_t spans = b.size() - 1;
    size_t s = static_cast<size_t>(std::upper_bound(b.begin(), b.end(), t) - b.begin());
    // The last boundary belongs to the last span, so t = 3 gives 2. Values outside the list extend
    // the nearest end span linearly: -1 gives -1 and 4 gives 2.5.
    s = s == 0 ? 0 : std::min(s - 1, spans - 1);
    return static_cast<double>(s) + (t - b[s]) / (b[s + 1] - b[s]);
}

}  // namespace

void cat4_ComputeKnotSpans(const Cat4KnotLists& lists, Cat4ParamBoundaries* boundaries,
                           double box[4])
{
    // Starts inside out so the first point sets all four sides; without points or usable lists it
    // stays that way.
    box[0] = box[1] = 1e10;
    box[2] = box[3] = -1e10;
    if (lists.u.size() < 2 || lists.v.size() < 2) return;
    for (auto& loop : *boundaries) {
        for (auto& [u, v] : loop) {
            // The points are overwritten, so a second call on the same boundaries would map them
            // twice.
            u = MapParameter(lists.u, u);
            v = MapParameter(lists.v, v);
            box[0] = std::min(box[0], u);
            box[1] = std::min(box[1], v);
            box[2] = std::max(box[2], u);
            box[3] = std::max(box[3], v);
        }
    }
}

bool cat4_PackTrimBoundaries(const surf_type& source, const Cat4ParamBoundaries& boundaries,
                             const double box[4], Cat4OwnedSurface* out)
{
    size_t points = 0;
    for (const auto& loop : boundaries) {
        if (loop.empty()) return false;
        points += loop.size() + 1;
    }
    if (boundaries.empty() || boundaries.size() > 65535 || points > 65535) return false;
    Cat4OwnedSurface r;
    // A single boundary of 8 points takes 9 * 16 + 4 = 148 bytes and stores the count 7; a second
    // boundary would start at index 9.
    r.trim.assign(points * 16 + boundaries.size() * 4, 0);
    uint8_t* at = r.trim.data();
    uint8_t* table = r.trim.data() + points * 16;
    size_t index = 0;
    for (const auto& loop : boundaries) {
        rivu::host::PutU16(table, static_cast<uint16_t>(index));
        rivu::host::PutU16(table + 2, static_cast<uint16_t>(loop.size() - 1));
        table += 4;
        // Runs one step past the end, where the modulo returns to the first point and closes the
        // boundary.
        for (size_t k = 0; k <= loop.size(); ++k) {
            const auto& [u, v] = loop[k % loop.size()];
            rivu::host::PutF64(at, u);
            rivu::host::PutF64(at + 8, v);
            at += 16;
        }
        index += loop.size() + 1;
    }
    r.rec.kind = ENT_SURFACE;
    surf_type& t = r.rec.surf;
    t.type = SURF_TRIMMED;
    t.flags = source.flags;
    // The box is ordered umin, vmin, umax, vmax, while the record pairs its fields by direction.
    t.u0 = box[0];
    t.u1 = box[2];
    t.v0 = box[1];
    t.v1 = box[3];
    t.trim.base = nullptr;
    t.trim.spare = 0;
    t.trim.one = 1;
    t.trim.n_pts = static_cast<uint16_t>(points);
    t.trim.trim = r.trim.data();
    t.trim.n_bnd = static_cast<uint16_t>(boundaries.size());
    *out = std::move(r);
    return true;
}

CCat4SurfApprox::CCat4SurfApprox(double tolerance) : m_tolerance(tolerance) { zero_ent(m_source); }

CCat4SurfApprox::CCat4SurfApprox(const ent& source, double tolerance) : m_tolerance(tolerance)
{
    SetSurface(source);
}

void CCat4SurfApprox::SetSurface(const ent& source)
{
    m_source = source;
    m_sourceSet = true;
    // The knot lists still describe the previous source, so trimming is refused until
    // ApproxSurface has run again.
    m_built = false;
}

ent* CCat4SurfApprox::ApproxSurface()
{
    m_built = false;
    if (!m_sourceSet || m_source.kind != ENT_SURFACE) return nullptr;
    const surf_type& s = m_source.surf;
    Cat4PatchDensity density;
    // The build step leaves m_lists subdivided, and BuildTrimmedSurface needs exactly that state
    // to number its points like the patches.
    if (!cat4_AnalyseSurfaceKnots(s, &m_lists) ||
        !cat4_ChoosePatchDensity(s, m_lists, &density, m_tolerance) ||
        !cat4_BuildNurbsSurface(s, &m_lists, density, false, 0.0, &m_patches))
        return nullptr;
    m_du = density.du;
    m_dv = density.dv;
    m_patches.rec.color = m_source.color;
    m_patches.rec.level = m_source.level;
    m_patches.rec.attrib = m_source.attrib;
    m_built = true;
    // Points into this object: a later successful call overwrites the record, and it ends with the
    // object.
    return &m_patches.rec;
}

ent* CCat4SurfApprox::BuildTrimmedSurface(const ent& trimmed)
{
    if (!m_built || trimmed.kind != ENT_SURFACE) return nullptr;
    Cat4ParamBoundaries boundaries;
    if (!cat4_GetParamBoundary(trimmed.surf, &boundaries)) return nullptr;
    // Expects boundary points in the parameters of the surface last given to ApproxSurface,
    // because m_lists came from it.
    cat4_ComputeKnotSpans(m_lists, &boundaries, m_box);
    if (!cat4_PackTrimBoundaries(trimmed.surf, boundaries, m_box, &m_trimmed)) return nullptr;
    m_trimmed.rec.color = trimmed.color;
    m_trimmed.rec.level = trimmed.level;
    m_trimmed.rec.attrib = trimmed.attrib;
    // Narrows the patch surface's domain to the trimmed box. This changes the record ApproxSurface
    // already returned, so its domain differs before and after this call.
    surf_type& p = m_patches.rec.surf;
    p.u0 = m_box[0];
    p.v0 = m_box[1];
    p.u1 = m_box[2];
    p.v1 = m_box[3];
    return &m_trimmed.rec;
}

CCat4CurveApprox::CCat4CurveApprox(const ent& source, double tolerance)
    : m_source(source), m_tolerance(tolerance), m_sourceSet(true)
{
    zero_ent(m_result);
}

ent* CCat4CurveApprox::Approximate()
{
    if (!m_sourceSet || !NurbsCurveUsable(m_source)) return nullptr;
    double t0, t1;
    curve_t1t2(&m_source, &t0, &t1);
    if (!Finite(t0) || !Finite(t1) || !(t1 > t0)) return nullptr;

    // Segments at the distinct inner knots.
    std::vector<double> bounds{t0};
    const auto& nb = m_source.nb;
    for (int i = 0; i < nb.n_knots; ++i) {
        const double k = nb.data[i];
        // Comparing with the last boundary drops repeated knots: 0 0 0 1 1 2 3 3 3 over [0, 3]
        // gives {0, 1, 2, 3}. Both ends are always boundaries here.
        if (k > t0 && k < t1 && k > bounds.back()) bounds.push_back(k);
    }
    bounds.push_back(t1);

    // Degree and subdivisions from four samples per segment.
    int degree = 1;
    std::vector<int> counts(bounds.size() - 1, 0);
    for (size_t s = 0; s + 1 < bounds.size(); ++s) {
        double q[4][3];
        for (int a = 0; a < 4; ++a) {
            // The last sample uses the boundary itself, so rounding cannot carry it past the end
            // of the curve.
            const double t =
                a == 3 ? bounds[s + 1] : bounds[s] + a * (bounds[s + 1] - bounds[s]) / 3;
            if (eval_curve(&m_source, t, 0, q[a]) != 0) return nullptr;
        }
        const double g1 = TurnAt(q[0], q[1], q[3]), g2 = TurnAt(q[0], q[2], q[3]);
        TurnSummary turn;
        turn.Add(g1, g2, Dist(q[0], q[3]));
        const Cat4DegreeChoice choice = turn.Choose(m_tolerance);
        degree = std::max(degree, choice.degree);
        counts[s] = choice.subdivisions;
    }
    if (!CountsFit(bounds, counts, kMaxSegments)) return nullptr;
    m_bounds = Subdivide(bounds, counts);

    // Least-squares fit of each segment.
    const int order = degree + 1;
    const int m = SampleCount(order);
    std::vector<double> p;
    // One matrix serves all segments, as it depends only on the order and the equal spacing of
    // samples.
    if (!cat4_LeastSquaresMatrix(order, m, &p)) return nullptr;
    const size_t segs = m_bounds.size() - 1;
    if (segs > kMaxCoefDoubles / (static_cast<size_t>(order) * 3)) return nullptr;
    // Reuses the storage behind the previous result, so a spline returned earlier must not be used
    // once this method runs again.
    m_coef.assign(segs * order * 3, 0.0);
    std::vector<double> samples(static_cast<size_t>(m) * 3);
    for (size_t s = 0; s < segs; ++s) {
        for (int i = 0; i < m; ++i) {
            const double t = i == m - 1
                                 ? m_bounds[s + 1]
                                 : m_bounds[s] + i * (m_bounds[s + 1] - m_bounds[s]) / (m - 1);
            if (eval_curve(&m_source, t, 0, samples.data() + i * 3) != 0) return nullptr;
        }
        ApplyFit(p, order, m, samples.data(), 3, m_coef.data() + s * order * 3, 3);
    }
    zero_ent(m_result);
    m_result.kind = ENT_SPLINE;
    m_result.color = m_source.color;
    m_result.level = m_source.level;
    m_result.attrib = m_source.attrib;
    m_result.sp.t0 = 0.0;
    // Each segment covers one unit of the new parameter, whatever its width in the source;
    // Boundaries() gives the source values.
    m_result.sp.t1 = static_cast<double>(segs);
    m_result.sp.n_segs = static_cast<int16_t>(segs);
    m_result.sp.order = static_cast<uint8_t>(order);
    m_result.sp.dim = 3;
    m_result.sp.coef = m_coef.data();
    return &m_result;
}
