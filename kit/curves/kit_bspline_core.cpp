/*
 * Finds knot spans, evaluates B-spline basis functions and refines curves by knot insertion and
 * degree elevation. The evaluators build higher degrees from lower ones, mostly in arrays that the
 * caller has to size. The two refinements work in local vectors and swap them into the outputs at
 * the end, so an output may be the same vector as an input. Note that m is the number of knots in
 * some functions and the index of the last knot in others.
 */
#include "kit/curves/kit_bspline_core.h"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "kit/base/st_numeric.h"

Kit_HomPoint operator+(const Kit_HomPoint& a, const Kit_HomPoint& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Kit_HomPoint operator*(double f, const Kit_HomPoint& a)
{
    return {f * a.x, f * a.y, f * a.z, f * a.w};
}

// Bisects down to the span of t. A t below the knots gives 0, one above them m - 1.
int Kit_FindKnotSpan(const double* U, int m, double t)
{
    int lo = 0;
    int hi = m;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (t < U[mid]) {
            hi = mid;
        } else if (t > U[mid]) {
            lo = mid;
        } else {
            // An interior knot belongs to the non-empty span that ends there: in 0 0 0 1 2 2 2,
            // with m = 7, t = 1 gives 2 and t = 2 gives 3.
            for (int i = lo; i <= hi - 2; ++i) {
                if (U[i] <= t && t <= U[i + 1] && U[i] != U[i + 1]) return i;
            }
            return hi - 1;
        }
    }
    return lo;
}

// N and, if wanted, dN take p + 1 values, for the functions s - p to s. With knots 0 0 0 1 1 1, s
// = 2, p = 2 and t = 0.25, N passes through (0.75, 0.25) to (0.5625, 0.375, 0.0625), and dN is
// (-1.5, 1, 0.5).
void Kit_SpanBasis(const double* U, int s, int p, double t, double* N, double* dN)
{
    // One row, updated in place degree by degree (the triangular table's
    // upper half); the degree p - 1 row is kept for the derivatives.
    boost::container::small_vector<double, 32> left(p + 1, 0.0), right(p + 1, 0.0);
    boost::container::small_vector<double, 32> lower(dN != nullptr ? p + 1 : 0, 0.0);
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        if (j == p && dN != nullptr) std::copy(N, N + p, lower.begin());
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // The sum cancels t and leaves a plain knot difference, which is 0 over repeated
            // knots; that term is then dropped.
            const double den = right[r + 1] + left[j - r];
            const double temp = den != 0.0 ? N[r] / den : 0.0;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
    if (dN == nullptr) return;
    // First derivatives from the degree p - 1 row: N(s-p+1+r, p-1) is lower[r].
    for (int j = 0; j <= p; ++j) {
        const int i = s - p + j;
        double d = 0.0;
        if (j >= 1) {
            const double den = U[i + p] - U[i];
            if (den != 0.0) d += p * lower[j - 1] / den;
        }
        if (j <= p - 1) {
            const double den = U[i + p + 1] - U[i + 1];
            if (den != 0.0) d -= p * lower[j] / den;
        }
        dN[j] = d;
    }
}

// Row j holds the j + 1 functions of degree j on span d, starting with N(d - j, j), and zeros
// after them. Knots 1 to 2d are read.
std::vector<double> Kit_BSplineBasisTable(int d, const double* knots, double t)
{
    if (d < 0 || knots == nullptr) return {};
    const auto width = static_cast<std::size_t>(d) + 1;
    std::vector<double> table(width * width, 0.0);
    // Each row is the span's basis of a lower degree over the same knots.
    for (int j = 0; j <= d; ++j)
        Kit_SpanBasis(knots, d, j, t, table.data() + static_cast<std::size_t>(j) * width, nullptr);
    return table;
}

// Expects U[k] <= t < U[k + 1], s as the multiplicity t already has, and s + r at most p.
void Kit_InsertKnotHomogeneous(int p, const std::vector<double>& U,
                               const std::vector<Kit_HomPoint>& P, double t, int k, int s, int r,
                               std::vector<double>& newU, std::vector<Kit_HomPoint>& newP)
{
    // r single insertions (Boehm); after each one the knot index of t moves up
    // by one and its multiplicity grows by one.
    std::vector<double> knots = U;
    std::vector<Kit_HomPoint> points = P;
    for (int pass = 0; pass < r; ++pass) {
        const int kk = k + pass;
        const int ss = s + pass;
        std::vector<Kit_HomPoint> q(points.size() + 1);
        for (int i = 0; i <= static_cast<int>(points.size()); ++i) {
            if (i <= kk - p) {
                q[i] = points[i];
            } else if (i >= kk - ss + 1) {
                q[i] = points[i - 1];
            } else {
                // Here knots[i] <= t < knots[i + p], so the denominator is positive. Inserting 0.5
                // into 0 0 0 1 1 1 with p = 2 gives a = 0.5 twice: the new points are P0, two
                // midpoints and P2.
                const double a = (t - knots[i]) / (knots[i + p] - knots[i]);
                q[i] = a * points[i] + (1.0 - a) * points[i - 1];
            }
        }
        knots.insert(knots.begin() + kk + 1, t);
        points.swap(q);
    }
    newU.swap(knots);
    newP.swap(points);
}

// Cuts the curve into Bezier segments one at a time, elevates each by t and joins it to the last,
// removing the knots inserted for the cut. Needs end knots of multiplicity p + 1.
void Kit_ElevateDegreeHomogeneous(int p, const std::vector<double>& U,
                                  const std::vector<Kit_HomPoint>& P, int t,
                                  std::vector<double>& newU, std::vector<Kit_HomPoint>& newP)
{
    const int n = static_cast<int>(P.size()) - 1;
    const int m = n + p + 1;
    const int ph = p + t;
    const int ph2 = ph / 2;

    // Coefficients of elevating one Bezier segment by t.
    std::vector<std::vector<double>> bezalfs(ph + 1, std::vector<double>(p + 1, 0.0));
    bezalfs[0][0] = 1.0;
    bezalfs[ph][p] = 1.0;
    // Each row holds weights that sum to 1: for p = 2 and t = 1, row 1 is (1/3, 2/3, 0), and row 2
    // below is its mirror image.
    for (int i = 1; i <= ph2; ++i) {
        const double inv = 1.0 / st_binomial(ph, i);
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            bezalfs[i][j] = inv * st_binomial(p, j) * st_binomial(t, i - j);
        }
    }
    for (int i = ph2 + 1; i <= ph - 1; ++i) {
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            bezalfs[i][j] = bezalfs[ph - i][p - j];
        }
    }

    // Every distinct knot gains t: an upper bound for the output sizes.
    std::vector<double> Uh(U.size() * (t + 1) + ph + 1, 0.0);
    std::vector<Kit_HomPoint> Qw(Uh.size());
    std::vector<Kit_HomPoint> bpts(p + 1), ebpts(ph + 1), nextbpts(std::max(p - 1, 1));
    std::vector<double> alfs(std::max(p - 1, 1), 0.0);

    int mh = ph;
    int kind = ph + 1;
    int r = -1;
    int a = p;
    int b = p + 1;
    int cind = 1;
    double ua = U[0];
    Qw[0] = P[0];
    for (int i = 0; i <= ph; ++i) Uh[i] = ua;
    for (int i = 0; i <= p; ++i) bpts[i] = P[i];

    while (b < m) {
        int i = b;
        while (b < m && U[b] == U[b + 1]) ++b;
        const int mul = b - i + 1;
        // Each distinct knot gains t copies. For p = 2, t = 1 and knots 0 0 0 1 2 2 2, mh goes 3,
        // 5, 9: ten knots and six points.
        mh = mh + mul + t;
        const double ub = U[b];
        const int oldr = r;
        // The insertions that bring the knot to multiplicity p; negative at the curve's end, where
        // mul is p + 1.
        r = p - mul;
        const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
        const int rbz = r > 0 ? ph - (r + 1) / 2 : ph;
        if (r > 0) {
            // Insert ub r times to close the current Bezier segment.
            const double numer = ub - ua;
            for (int k = p; k > mul; --k) alfs[k - mul - 1] = numer / (U[a + k] - ua);
            for (int j = 1; j <= r; ++j) {
                const int save = r - j;
                const int s = mul + j;
                // Downward, since bpts[k - 1] must still hold its value from before this
                // insertion.
                for (int k = p; k >= s; --k) {
                    bpts[k] = alfs[k - s] * bpts[k] + (1.0 - alfs[k - s]) * bpts[k - 1];
                }
                nextbpts[save] = bpts[p];
            }
        }
        for (int e = lbz; e <= ph; ++e) {
            ebpts[e] = {0.0, 0.0, 0.0, 0.0};
            for (int j = std::max(0, e - t); j <= std::min(p, e); ++j) {
                ebpts[e] = ebpts[e] + bezalfs[e][j] * bpts[j];
            }
        }
        if (oldr > 1) {
            // Remove the knot ua oldr times again.
            int first = kind - 2;
            int last = kind;
            const double den = ub - ua;
            const double bet = (ub - Uh[kind - 1]) / den;
            // Each of the oldr - 1 passes works inward from both sides of the joint: on points
            // already stored in Qw from the left, on this segment's ebpts from the right.
            for (int tr = 1; tr < oldr; ++tr) {
                int ii = first;
                int jj = last;
                int kj = jj - kind + 1;
                while (jj - ii > tr) {
                    if (ii < cind) {
                        const double alf = (ub - Uh[ii]) / (ua - Uh[ii]);
                        Qw[ii] = alf * Qw[ii] + (1.0 - alf) * Qw[ii - 1];
                    }
                    if (jj >= lbz) {
                        if (jj - tr <= kind - ph + oldr) {
                            const double gam = (ub - Uh[jj - tr]) / den;
                            ebpts[kj] = gam * ebpts[kj] + (1.0 - gam) * ebpts[kj + 1];
                        } else {
                            ebpts[kj] = bet * ebpts[kj] + (1.0 - bet) * ebpts[kj + 1];
                        }
                    }
                    ++ii;
                    --jj;
                    --kj;
                }
                --first;
                ++last;
            }
        }
        // ph - oldr is the knot's old multiplicity plus t. The first segment is passed over, as
        // its start knots are already in place.
        if (a != p) {
            for (int q = 0; q < ph - oldr; ++q) Uh[kind++] = ua;
        }
        for (int j = lbz; j <= rbz; ++j) Qw[cind++] = ebpts[j];
        if (b < m) {
            for (int j = 0; j < r; ++j) bpts[j] = nextbpts[j];
            for (int j = r; j <= p; ++j) bpts[j] = P[b - p + j];
            a = b;
            ++b;
            ua = ub;
        } else {
            for (int q = 0; q <= ph; ++q) Uh[kind + q] = ub;
        }
    }
    const int nh = mh - ph - 1;
    Uh.resize(mh + 1);
    Qw.resize(nh + 1);
    newU.swap(Uh);
    newP.swap(Qw);
}

namespace {

// n: the first knot above t; on the last knot, the end of the last non-empty
// span. False outside [U[0], U[m-1]].
bool SpanEnd(const double* U, int m, double t, int& n)
{
    if (m < 2 || !(t >= U[0])) return false;
    n = static_cast<int>(std::upper_bound(U, U + m, t) - U);
    if (n == m) {
        // The last knot closes the last non-empty span.
        if (!(t == U[m - 1])) return false;
        // For 0 0 0 1 1 1 and t = 1, n ends at 3, so the span is U[2] to U[3]. If all knots are
        // equal, n reaches 0 and the call fails.
        n = m - 1;
        while (n > 0 && U[n - 1] == U[m - 1]) --n;
    }
    return n != 0;
}

}  // namespace

// N takes count values; Nm1, if given, takes count + 1 values of degree p - 1 and is left alone
// when p is 0. On false neither is written.
bool Kit_FullBasis(const double* U, int m, int p, double t, double* N, double* Nm1)
{
    int n = 0;
    if (!SpanEnd(U, m, t, n)) return false;
    const int count = m - p - 1;
    // Rows by degree, n + 1 entries each; N(n - 1, 0) = 1.
    std::vector<double> row(n + 1, 0.0), next(n + 1, 0.0);
    row[n - 1] = 1.0;
    for (int l = 0; l < p; ++l) {
        if (l == p - 1 && Nm1 != nullptr) {
            for (int i = 0; i <= count; ++i) Nm1[i] = i <= n ? row[i] : 0.0;
        }
        std::fill(next.begin(), next.end(), 0.0);
        for (int i = 0; i < n; ++i) {
            if (row[i] > 1e-8 && i + l + 1 < m) {
                const double den = U[i + l + 1] - U[i];
                if (den != 0.0) next[i] += row[i] * (t - U[i]) / den;
            }
            if (row[i + 1] > 1e-8 && i + l + 2 < m) {
                const double den = U[i + l + 2] - U[i + 1];
                if (den != 0.0) next[i] += row[i + 1] * (U[i + l + 2] - t) / den;
            }
        }
        row.swap(next);
    }
    for (int i = 0; i < count; ++i) N[i] = i < n ? row[i] : 0.0;
    return true;
}

// N and Nm1 need p + 2 entries each, one more than the active functions.
bool Kit_ActiveBasis(const double* U, int m, int p, double t, int& first, double* N, double* Nm1)
{
    int n = 0;
    if (!SpanEnd(U, m, t, n)) return false;
    const int count = m - p - 1;
    first = n - 1 - p;
    // N[k] stands for row[first + k] of Kit_FullBasis; the rest of its row is
    // 0 and adds nothing. Updated in place from the lowest index, the same
    // sums in the same order.
    std::fill(N, N + p + 2, 0.0);
    N[p] = 1.0;
    for (int l = 0; l < p; ++l) {
        if (l == p - 1 && Nm1 != nullptr) {
            for (int k = 0; k <= p + 1; ++k) {
                const int i = first + k;
                Nm1[k] = i >= 0 && i <= count ? N[k] : 0.0;
            }
        }
        // The row of degree l + 1 is non-zero from n - 2 - l up.
        for (int k = std::max(p - 1 - l, -first); k <= p; ++k) {
            const int i = first + k;
            double next = 0.0;
            if (N[k] > 1e-8 && i + l + 1 < m) {
                const double den = U[i + l + 1] - U[i];
                if (den != 0.0) next += N[k] * (t - U[i]) / den;
            }
            if (N[k + 1] > 1e-8 && i + l + 2 < m) {
                const double den = U[i + l + 2] - U[i + 1];
                if (den != 0.0) next += N[k + 1] * (U[i + l + 2] - t) / den;
            }
            // Later steps read only entries above k, so the old value can be overwritten.
            N[k] = next;
        }
    }
    for (int k = 0; k <= p; ++k) {
        const int i = first + k;
        // Near the ends first can be negative, or first + p past the last function; such entries
        // belong to no control point.
        if (i < 0 || i >= count) N[k] = 0.0;
    }
    N[p + 1] = 0.0;
    return true;
}

// Here m is the index of the last knot, as U[m] is read. The array work needs degree + 1 entries.
double Kit_NurbsOneBasisFunction(int i, double x, int degree, double* work, int m, const double* U)
{
    const int p = degree;
    // The half-open tests below would give 0 at the last knot, so the end functions are answered
    // first.
    if ((i == 0 && x == U[0]) || (i == m - p - 1 && x == U[m])) return 1.0;
    if (x < U[i] || x >= U[i + p + 1]) return 0.0;
    for (int j = 0; j <= p; ++j) {
        work[j] = (U[i + j] <= x && x < U[i + j + 1]) ? 1.0 : 0.0;
    }
    for (int k = 1; k <= p; ++k) {
        double saved = 0.0;
        if (work[0] != 0.0) saved = (x - U[i]) * work[0] / (U[i + k] - U[i]);
        for (int j = 0; j < p - k + 1; ++j) {
            const double left = U[i + j + 1];
            const double right = U[i + j + k + 1];
            // A zero entry may stand over an empty interval, where the division would be 0 / 0.
            if (work[j + 1] == 0.0) {
                work[j] = saved;
                saved = 0.0;
            } else {
                const double temp = work[j + 1] / (right - left);
                work[j] = saved + (right - x) * temp;
                saved = (x - left) * temp;
            }
        }
    }
    // For knots 0 0 0 1 1 1, i = 1, degree 2 and x = 0.25, work[0] goes 0, 0.75, 0.375.
    return work[0];
}
