/*
 * Evaluates B-spline and NURBS curves and surfaces, and builds control points from power
 * coefficients or from points to pass through. An evaluation checks the knots and counts, finds
 * the span that holds the parameter, computes the basis functions of that span, sums the weighted
 * homogeneous poles and divides by the summed weight. The span search clamps the parameter in
 * place, so the basis functions must be given that clamped value. Nothing is kept between calls;
 * results go to the caller's buffers.
 */
#include "platform/host/nurbs_math.h"

#include <algorithm>
#include <cmath>

namespace rivu::host {

bool KnotsUsable(int n_knots, int degree, const double* knots)
{
    if (knots == nullptr || degree < 1 || degree > kMaxDegree || n_knots < 2 * (degree + 1))
        return false;
    for (int i = 0; i < n_knots; ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return false;
    }
    // The count test above keeps both indices in range. Degree 1 with knots 0 0 1 1 compares
    // knots[1] = 0 with knots[2] = 1 and passes.
    return knots[degree] < knots[n_knots - degree - 1];
}

int FindSpan(int n_knots, int degree, const double* knots, double* t)
{
    const int lo = degree;
    // With as many poles as n_knots - degree - 1, this is the index of the last pole: 8 knots of
    // degree 3 leave span 3 alone.
    const int hi = n_knots - degree - 2;
    // Written so that NaN knots, like a domain of no length, find no span.
    if (degree < 0 || hi < lo || !std::isfinite(*t) || !(knots[lo] < knots[hi + 1])) return -1;
    if (*t < knots[lo]) *t = knots[lo];
    if (*t > knots[hi + 1]) *t = knots[hi + 1];
    // The bisection below needs t strictly under its upper knot, so the end of the domain is
    // handled apart. Degree 1 with knots 0 0 1 1 1 and t = 1 steps back from span 2, which has no
    // length, to span 1.
    if (*t >= knots[hi + 1]) {
        // The last knot closes the last span of non-zero length.
        int s = hi;
        while (s > lo && !(knots[s] < knots[s + 1])) --s;
        return s;
    }
    // At a repeated inner knot the search settles on the last of the equal knots, so the span
    // returned has non-zero length.
    int a = lo, b = hi + 1;  // knots[a] <= t < knots[b]
    while (b - a > 1) {
        const int mid = (a + b) / 2;
        if (*t < knots[mid])
            b = mid;
        else
            a = mid;
    }
    return a;
}

// Builds the triangle of basis functions degree by degree. Column j of the upper part of ndu,
// diagonal included, holds the values of degree j; the part below the diagonal keeps the knot
// differences, which the derivatives use again.
bool BasisDerivs(int n_knots, int span, double t, int p, const double* knots,
                 double ders[2][kMaxDegree + 1])
{
    // Reads knots[span + 1 - p] to knots[span + p].
    if (knots == nullptr || p < 0 || p > kMaxDegree || span < p || span > n_knots - p - 2)
        return false;
    double ndu[kMaxDegree + 1][kMaxDegree + 1];
    double left[kMaxDegree + 1], right[kMaxDegree + 1];
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            // The parameter cancels out of the difference, leaving the distance between two knots.
            // Where that is zero the term counts as 0 instead of dividing by it.
            const double temp = ndu[j][r] != 0 ? ndu[r][j - 1] / ndu[j][r] : 0.0;
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
    // The derivative is p times the difference of two neighbouring functions of degree p - 1, each
    // over its knot difference. For p = 1 on knots 0 0 1 1 this gives -1 and 1.
    for (int r = 0; r <= p; ++r) {
        double d = 0.0;
        if (p >= 1) {
            if (r >= 1 && ndu[p][r - 1] != 0) d += ndu[r - 1][p - 1] / ndu[p][r - 1];
            if (r <= p - 1 && ndu[p][r] != 0) d -= ndu[r][p - 1] / ndu[p][r];
        }
        ders[1][r] = d * p;
    }
    return true;
}

namespace {

// Splits a pole into (weight, x, y, z).
void Homogeneous(const double* pole, int dim, double h[4])
{
    if (dim == 4) {
        h[0] = pole[0];
        h[1] = pole[1];
        h[2] = pole[2];
        h[3] = pole[3];
    } else {
        // With weight 1 throughout, the weights sum to 1 and their derivative to 0, so Project
        // leaves plain coordinates as they are.
        h[0] = 1.0;
        h[1] = pole[0];
        h[2] = dim > 1 ? pole[1] : 0.0;
        h[3] = dim > 2 ? pole[2] : 0.0;
    }
}

// Point and derivatives from homogeneous sums a (value) and da... (derivs).
void Project(const double a[4], const double* da, int n_derivs, double* out)
{
    // A zero weight sum is replaced by 1, so the division stays defined.
    const double w = a[0] != 0 ? a[0] : 1.0;
    for (int i = 0; i < 3; ++i) out[i] = a[i + 1] / w;
    for (int d = 0; d < n_derivs; ++d) {
        const double* ad = da + 4 * d;
        // Quotient rule: the derivative is (a' - w' * point) / w. It uses the projected point, so
        // out[0..2] must be filled first.
        for (int i = 0; i < 3; ++i) out[3 + 3 * d + i] = (ad[i + 1] - ad[0] * out[i]) / w;
    }
}

}  // namespace

bool EvalNurbsCurve(int p, int n_knots, const double* knots, int n_poles, int dim,
                    const double* poles, double t, int order, double* out)
{
    // KnotsUsable also limits p to kMaxDegree, which the fixed arrays below rely on.
    if (poles == nullptr || n_poles < p + 1 || n_knots != n_poles + p + 1 || dim < 2 || dim > 4 ||
        order < 0 || order > 1 || !KnotsUsable(n_knots, p, knots))
        return false;
    const int span = FindSpan(n_knots, p, knots, &t);
    double ders[2][kMaxDegree + 1];
    // The span lies in [p, n_poles - 1], so its poles span - p to span are held.
    if (span < 0 || !BasisDerivs(n_knots, span, t, p, knots, ders)) return false;
    double a[4] = {0, 0, 0, 0}, da[4] = {0, 0, 0, 0};
    for (int j = 0; j <= p; ++j) {
        double h[4];
        Homogeneous(poles + static_cast<size_t>(span - p + j) * dim, dim, h);
        for (int i = 0; i < 4; ++i) {
            a[i] += ders[0][j] * h[i];
            da[i] += ders[1][j] * h[i];
        }
    }
    Project(a, da, order, out);
    return true;
}

bool EvalNurbsSurface(int pu, int pv, int n_u_knots, int n_v_knots, const double* knots, int n_u,
                      int n_v, int dim, const double* poles, double u, double v, int order,
                      double* out)
{
    if (knots == nullptr || poles == nullptr || n_u < pu + 1 || n_v < pv + 1 ||
        n_u_knots != n_u + pu + 1 || n_v_knots != n_v + pv + 1 || dim < 3 || dim > 4 || order < 0 ||
        order > 1)
        return false;
    const double* uk = knots;
    const double* vk = knots + n_u_knots;
    if (!KnotsUsable(n_u_knots, pu, uk) || !KnotsUsable(n_v_knots, pv, vk)) return false;
    const int su = FindSpan(n_u_knots, pu, uk, &u);
    const int sv = FindSpan(n_v_knots, pv, vk, &v);
    double bu[2][kMaxDegree + 1], bv[2][kMaxDegree + 1];
    // Spans in [pu, n_u - 1] and [pv, n_v - 1]: every pole read is held.
    if (su < 0 || sv < 0 || !BasisDerivs(n_u_knots, su, u, pu, uk, bu) ||
        !BasisDerivs(n_v_knots, sv, v, pv, vk, bv))
        return false;
    double a[4] = {0, 0, 0, 0}, d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int l = 0; l <= pv; ++l) {
        for (int k = 0; k <= pu; ++k) {
            // The u index runs fastest. With n_u = 4, degree 1 both ways, su = 2 and sv = 1, the
            // first pole read is number 1.
            const size_t idx = static_cast<size_t>(sv - pv + l) * n_u + (su - pu + k);
            double h[4];
            Homogeneous(poles + idx * dim, dim, h);
            for (int i = 0; i < 4; ++i) {
                a[i] += bu[0][k] * bv[0][l] * h[i];
                d[i] += bu[1][k] * bv[0][l] * h[i];
                d[4 + i] += bu[0][k] * bv[1][l] * h[i];
            }
        }
    }
    // Order 1 asks for two derivatives, u from d[0..3] and v from d[4..7], which makes nine
    // doubles.
    Project(a, d, order == 1 ? 2 : 0, out);
    return true;
}

// The two arrays must not overlap, since later control points still read the earlier coefficients.
// For order 3 and coefficients 0 1 0, the polynomial t, the result is 0 0.5 1.
void PowerToBezier(int order, int dim, const double* power, double* bezier)
{
    // b_j = sum over i <= j of C(j, i) / C(p, i) a_i, p = order - 1.
    const int p = order - 1;
    std::vector<double> binom(static_cast<size_t>(order) * order, 0.0);
    for (int n = 0; n < order; ++n) {
        binom[n * order] = 1.0;
        for (int k = 1; k <= n; ++k)
            binom[n * order + k] =
                binom[(n - 1) * order + k - 1] + (k < n ? binom[(n - 1) * order + k] : 0.0);
    }
    for (int j = 0; j < order; ++j) {
        for (int c = 0; c < dim; ++c) {
            double s = 0.0;
            for (int i = 0; i <= j; ++i)
                s += binom[j * order + i] / binom[p * order + i] * power[i * dim + c];
            bezier[j * dim + c] = s;
        }
    }
}

void InterpolateUniform(int n, int dim, const double* pts, std::vector<double>* knots,
                        std::vector<double>* poles)
{
    const int p = 3;
    std::vector<double> t(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) t[k] = static_cast<double>(k) / (n - 1);
    knots->assign(static_cast<size_t>(n + p + 1), 0.0);
    // Each inner knot is the mean of three consecutive parameters. Five points at 0, 0.25, 0.5,
    // 0.75 and 1 give the single inner knot 0.5 between four zeros and four ones.
    for (int j = 1; j < n - p; ++j) {
        double s = 0.0;
        for (int i = j; i < j + p; ++i) s += t[i];
        (*knots)[j + p] = s / p;
    }
    for (int j = n; j < n + p + 1; ++j) (*knots)[j] = 1.0;

    // Collocation matrix, then Gaussian elimination with partial pivoting.
    std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
    poles->assign(pts, pts + static_cast<size_t>(n) * dim);
    for (int k = 0; k < n; ++k) {
        double tk = t[k];
        const int span = FindSpan(n + p + 1, p, knots->data(), &tk);
        double ders[2][kMaxDegree + 1];
        if (!BasisDerivs(n + p + 1, span, tk, p, knots->data(), ders)) continue;
        // Row k states that the four poles active at t[k], weighted by their basis values, add up
        // to point k.
        for (int j = 0; j <= p; ++j) a[static_cast<size_t>(k) * n + span - p + j] = ders[0][j];
    }
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[piv * n + c])) piv = r;
        if (piv != c) {
            for (int k = 0; k < n; ++k) std::swap(a[c * n + k], a[piv * n + k]);
            for (int k = 0; k < dim; ++k) std::swap((*poles)[c * dim + k], (*poles)[piv * dim + k]);
        }
        const double d = a[c * n + c];
        if (d == 0) continue;
        // Rows above the pivot are cleared as well as those below, so the matrix ends diagonal and
        // the last loop only has to divide. The points undergo the same swaps and subtractions and
        // so turn into the poles.
        for (int r = 0; r < n; ++r) {
            if (r == c || a[r * n + c] == 0) continue;
            const double f = a[r * n + c] / d;
            for (int k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
            for (int k = 0; k < dim; ++k) (*poles)[r * dim + k] -= f * (*poles)[c * dim + k];
        }
    }
    for (int r = 0; r < n; ++r) {
        const double d = a[r * n + r];
        for (int k = 0; k < dim; ++k)
            (*poles)[r * dim + k] = d != 0 ? (*poles)[r * dim + k] / d : 0;
    }
}

}  // namespace rivu::host
