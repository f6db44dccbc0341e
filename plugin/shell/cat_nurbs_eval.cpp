/*
 * Evaluates points and first derivatives of B-spline and NURBS surfaces, and falls back on the
 * host's evaluator for whatever it does not handle itself. Each evaluation checks the limits and
 * the knots, finds the knot span holding the parameter, computes the basis functions that are
 * non-zero there, and sums the poles they weight. The checks come first because the basis code
 * works in fixed arrays sized by the highest degree and assumes ordered knots. mc_EvalSurf sits on
 * top, replacing a trimmed surface by its base before the kernels are tried. No state is kept
 * between calls.
 */
#include "plugin/shell/cat_nurbs_eval.h"

#include <algorithm>
#include <cmath>

#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"

namespace {

// A degree p has p + 1 non-zero basis functions on a span, hence the size of the local arrays.
constexpr int kMaxOrder = kCatNurbsMaxDegree + 1;

// The span holding t, with t clamped into the knot domain; false when the
// knots have no span of non-zero length where one is looked for.
bool FindSpan(int n, const double* knots, int p, double* t, int* span)
{
    // The first knot at or above t (the knots do not decrease).
    const int a = static_cast<int>(std::lower_bound(knots, knots + n, *t) - knots);
    // The last knot strictly below t, so a t equal to an inner knot belongs to the span that ends
    // there. With knots 0,0,0,1,2,2,2 and degree 2, t = 1 gives span 2, from 0 to 1.
    int s = a - 1;
    // The domain runs from knot p to knot n - p - 1, so its last span starts at n - p - 2.
    const int last = n - p - 2;
    // At or before the start of the domain: step right over repeated knots to the first span with
    // a length, and pull t up to its start.
    if (s < p) {
        s = p;
        while (s <= last && !(knots[s + 1] != knots[s])) ++s;
        if (s > last) return false;
        if (*t < knots[s]) *t = knots[s];
    } else if (s > last) {
        // Past the last span: step left in the same way and pull t down to the span's end. With
        // the knots above, t = 5 becomes 2 on span 3.
        s = last;
        while (s >= p && !(knots[s + 1] != knots[s])) --s;
        if (s < p) return false;
        if (*t > knots[s + 1]) *t = knots[s + 1];
    }
    *span = s;
    return true;
}

// Cox-de Boor: the degree-d basis functions of span s at t.
void Basis(int s, double t, int d, const double* knots, double* out)
{
    // Index 0 of both arrays is unused; left and right hold the distances from t to the knots on
    // either side.
    double left[kMaxOrder], right[kMaxOrder];
    out[0] = 1.0;
    for (int j = 1; j <= d; ++j) {
        left[j] = t - knots[s + 1 - j];
        right[j] = knots[s + j] - t;
        double saved = 0.0;
        // Raises the degree from j - 1 to j in place; saved carries the share of the old value
        // that belongs to the next function. For knots 0,0,0,1,1,1 and t = 0.5 the values go from
        // 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25.
        for (int r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            // Repeated knots can make the divisor zero; such a term counts as 0 by convention.
            const double temp = den != 0.0 ? out[r] / den : 0.0;
            out[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        out[j] = saved;
    }
}

// With 2 (p + 1) knots, 8 for degree 3, at least one span lies inside the domain and the basis
// reads no knot outside the array.
bool KnotsUsable(int n, int p) { return p >= 0 && n >= 2 * (p + 1); }

// Finite and never decreasing: the span search and the basis assume both.
bool KnotsOrdered(int n, const double* knots)
{
    for (int i = 0; i < n; ++i) {
        // The finite test is needed as well, since a NaN compares false and would pass the order
        // test.
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return false;
    }
    return true;
}

// The basis at t on its span, the knots already judged usable and ordered.
bool SpanBasis(int n_knots, double* basis, double* t, int* first, int* span, const double* knots,
               int degree)
{
    if (!FindSpan(n_knots, knots, degree, t, span)) return false;
    Basis(*span, *t, degree, knots, basis);
    *first = *span - degree;
    return true;
}

// The same with the first derivatives.
bool SpanBasisDerivs(int n_knots, double* t, int* first, const double* knots, int degree,
                     double* basis, double* derivs)
{
    int s = 0;
    if (!SpanBasis(n_knots, basis, t, first, &s, knots, degree)) return false;
    // A constant basis has no slope, and the formula below would need degree -1.
    if (degree == 0) {
        derivs[0] = 0.0;
        return true;
    }
    // dN(i,p) = p (N(i,p-1) / (k[i+p] - k[i]) - N(i+1,p-1) / (k[i+p+1] - k[i+1])).
    double lower[kMaxOrder];
    // t has already been clamped by SpanBasis, so both degrees are evaluated at the same place on
    // the same span.
    Basis(s, *t, degree - 1, knots, lower);
    for (int k = 0; k <= degree; ++k) {
        const int i = s - degree + k;
        double a = 0.0, b = 0.0;
        // lower[0] belongs to function s - degree + 1, so N(i,p-1) is lower[k - 1]. The first and
        // last functions each lack one term, because that lower-degree function is zero on this
        // span.
        if (k > 0) {
            const double den = knots[i + degree] - knots[i];
            if (den != 0.0) a = lower[k - 1] / den;
        }
        if (k < degree) {
            const double den = knots[i + degree + 1] - knots[i + 1];
            if (den != 0.0) b = lower[k] / den;
        }
        // For knots 0,0,0,1,1,1 and t = 0.5 this gives -1, 0, 1; the derivatives add up to 0
        // because the basis adds up to 1.
        derivs[k] = degree * (a - b);
    }
    return true;
}

// What a kernel needs of one direction before it reads anything.
bool DirectionUsable(int n_knots, const double* knots, int degree, double t)
{
    // The order of the tests matters: KnotsOrdered reads the array and runs last, once the count
    // and the degree have been accepted.
    return KnotsUsable(n_knots, degree) && degree <= kCatNurbsMaxDegree && std::isfinite(t) &&
           KnotsOrdered(n_knots, knots);
}

// The counts first, so that no knot is read past a count refused.
int16_t CheckLimits(int p, int q, int dim, int n_u, int n_v, const double* u_knots,
                    const double* v_knots, double u, double v)
{
    if (dim != 3 && dim != 4) return kCatNurbsBadDim;
    if (p > kCatNurbsMaxDegree || q > kCatNurbsMaxDegree || p < 0 || q < 0) {
        return kCatNurbsBadDegree;
    }
    if (n_u > kCatNurbsMaxKnots || n_v > kCatNurbsMaxKnots) return kCatNurbsBadKnots;
    if (!KnotsUsable(n_u, p) || !KnotsUsable(n_v, q)) return kCatNurbsNoSpan;
    if (!std::isfinite(u) || !std::isfinite(v)) return kCatNurbsBadParameter;
    if (!KnotsOrdered(n_u, u_knots) || !KnotsOrdered(n_v, v_knots)) return kCatNurbsBadKnots;
    return 0;
}

// The tensor-product sums over the (p + 1) x (q + 1) poles of the span,
// each pole read once: with the basis in u and v (s), and, when su and sv
// are given, with the u derivatives (su) and the v derivatives (sv).
template <int Dim>
void SumFixed(const double* nu, const double* nv, const double* du, const double* dv, int p, int q,
              int n_u_pts, int fu, int fv, const double* points, double* s, double* su, double* sv)
{
    // du and dv must be given together or both be null, as du alone decides whether dv is read.
    double acc[Dim] = {}, acc_u[Dim] = {}, acc_v[Dim] = {};
    for (int l = 0; l <= q; ++l) {
        // The poles lie in rows along u, one row for each v index. With 5 poles in a row, fu = 2
        // and fv + l = 2, the row starts at pole 12, which is double 48 for four coordinates.
        const double* row = points + (static_cast<long>(fv + l) * n_u_pts + fu) * Dim;
        // The row's sums in u first, then weighted in v.
        double r[Dim] = {}, ru[Dim] = {};
        for (int k = 0; k <= p; ++k) {
            const double* pt = row + k * Dim;
            for (int c = 0; c < Dim; ++c) r[c] += nu[k] * pt[c];
            if (du != nullptr) {
                for (int c = 0; c < Dim; ++c) ru[c] += du[k] * pt[c];
            }
        }
        for (int c = 0; c < Dim; ++c) {
            acc[c] += nv[l] * r[c];
            if (du != nullptr) {
                acc_u[c] += nv[l] * ru[c];
                acc_v[c] += dv[l] * r[c];
            }
        }
    }
    for (int c = 0; c < Dim; ++c) {
        s[c] = acc[c];
        if (su != nullptr) su[c] = acc_u[c];
        if (sv != nullptr) sv[c] = acc_v[c];
    }
}

void Sum(const double* nu, const double* nv, const double* du, const double* dv, int p, int q,
         int dim, int n_u_pts, int fu, int fv, const double* points, double* s, double* su,
         double* sv)
{
    // The dimension becomes a compile-time constant here, so the inner loops have a fixed length;
    // CheckLimits has let through only 3 and 4.
    if (dim == 4) {
        SumFixed<4>(nu, nv, du, dv, p, q, n_u_pts, fu, fv, points, s, su, sv);
    } else {
        SumFixed<3>(nu, nv, du, dv, p, q, n_u_pts, fu, fv, points, s, su, sv);
    }
}

}  // namespace

// t is clamped in place, so the caller gets back the parameter really used. basis must have room
// for degree + 1 values, and first receives the index of the first pole they weight.
bool cat_BSplineFindSpan(int n_knots, double* basis, double* t, int* first, int* span,
                         const double* knots, int degree)
{
    return DirectionUsable(n_knots, knots, degree, *t) &&
           SpanBasis(n_knots, basis, t, first, span, knots, degree);
}

bool cat_BSplineBasisDerivs(int n_knots, double* t, int* first, const double* knots, int degree,
                            double* basis, double* derivs)
{
    return DirectionUsable(n_knots, knots, degree, *t) &&
           SpanBasisDerivs(n_knots, t, first, knots, degree, basis, derivs);
}

int16_t cat_NurbsSurfacePoint(double point[3], double u, double v, int p, int q, int dim,
                              int n_u_knots, int n_v_knots, const double* u_knots,
                              const double* v_knots, const double* points, bool rational)
{
    // u and v are copies, so the clamping further on does not reach the caller.
    const int16_t limits = CheckLimits(p, q, dim, n_u_knots, n_v_knots, u_knots, v_knots, u, v);
    if (limits != 0) return limits;
    double nu[kMaxOrder], nv[kMaxOrder];
    int fu = 0, fv = 0, su = 0, sv = 0;
    if (!SpanBasis(n_u_knots, nu, &u, &fu, &su, u_knots, p) ||
        !SpanBasis(n_v_knots, nv, &v, &fv, &sv, v_knots, q)) {
        return kCatNurbsNoSpan;
    }
    // The pole count follows from the knots: n knots of degree p go with n - p - 1 poles.
    double sum[4];
    Sum(nu, nv, nullptr, nullptr, p, q, dim, n_u_knots - p - 1, fu, fv, points, sum, nullptr,
        nullptr);
    // Poles of four values carry the weight first and then x, y, z.
    const double* xyz = dim == 4 ? sum + 1 : sum;
    if (dim == 4 && rational) {
        if (sum[0] == 0.0) return kCatNurbsZeroWeight;
        // Dividing by the summed weight means that the stored coordinates are expected to be
        // multiplied by their weights already.
        for (int c = 0; c < 3; ++c) point[c] = xyz[c] / sum[0];
    } else {
        for (int c = 0; c < 3; ++c) point[c] = xyz[c];
    }
    return 0;
}

// out receives the point, then its u derivative, then its v derivative, three values each.
int16_t cat_NurbsSurfacePointDerivs(double out[9], double u, double v, int p, int q, int dim,
                                    int n_u_knots, int n_v_knots, const double* u_knots,
                                    const double* v_knots, const double* points, bool rational)
{
    const int16_t limits = CheckLimits(p, q, dim, n_u_knots, n_v_knots, u_knots, v_knots, u, v);
    if (limits != 0) return limits;
    double nu[kMaxOrder], nv[kMaxOrder], du[kMaxOrder], dv[kMaxOrder];
    int fu = 0, fv = 0;
    if (!SpanBasisDerivs(n_u_knots, &u, &fu, u_knots, p, nu, du) ||
        !SpanBasisDerivs(n_v_knots, &v, &fv, v_knots, q, nv, dv)) {
        return kCatNurbsNoSpan;
    }
    const int n_u_pts = n_u_knots - p - 1;
    double s[4], su[4], sv[4];
    Sum(nu, nv, du, dv, p, q, dim, n_u_pts, fu, fv, points, s, su, sv);
    const int o = dim == 4 ? 1 : 0;
    if (dim == 4 && rational) {
        // Quotient rule on A / W.
        const double w = s[0];
        if (w == 0.0) return kCatNurbsZeroWeight;
        for (int c = 0; c < 3; ++c) {
            const double pc = s[1 + c] / w;
            out[c] = pc;
            // With A = 4, W = 2, A' = 3 and W' = 1 the point is 2 and the derivative (3 - 1 * 2) /
            // 2 = 0.5.
            out[3 + c] = (su[1 + c] - su[0] * pc) / w;
            out[6 + c] = (sv[1 + c] - sv[0] * pc) / w;
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            out[c] = s[o + c];
            out[3 + c] = su[o + c];
            out[6 + c] = sv[o + c];
        }
    }
    return 0;
}

namespace {

int16_t EvalUntrimmed(const surf_type* surface, int order, double u, double v, double* out)
{
    // Only orders 0 and 1 have a kernel here; higher derivatives and other surface types go
    // straight to the host.
    if (surface->type == SURF_NURBS && (order == 0 || order == 1)) {
        const auto& n = surface->nurbs;
        // The net must be what the knot vectors promise, or the kernels
        // would read past it: the host judges such a record.
        const bool consistent = n.knots != nullptr && n.pts != nullptr &&
                                n.n_u_pts == n.n_u_knots - n.u_degree - 1 &&
                                n.n_v_pts == n.n_v_knots - n.v_degree - 1;
        if (consistent) {
            // A clear lowest bit means rational; when it is set, the weights of four-value poles
            // are ignored.
            const bool rational = (n.rat_flags & 1) == 0;
            // Both knot vectors share one array, the v knots right after the u knots.
            const double* v_knots = n.knots + n.n_u_knots;
            const int16_t status =
                order == 0
                    ? cat_NurbsSurfacePoint(out, u, v, n.u_degree, n.v_degree, n.dim, n.n_u_knots,
                                            n.n_v_knots, n.knots, v_knots, n.pts, rational)
                    : cat_NurbsSurfacePointDerivs(out, u, v, n.u_degree, n.v_degree, n.dim,
                                                  n.n_u_knots, n.n_v_knots, n.knots, v_knots, n.pts,
                                                  rational);
            // A status with the top bit set, negative as a 16-bit number, is not returned: the
            // host evaluates the surface instead and its status counts.
            if ((static_cast<uint16_t>(status) & 0x8000u) == 0) return status;
        }
    }
    return eval_surf(surface, order, u, v, out, 0, 0);
}

}  // namespace

// A trimmed surface is evaluated on its base, so the trimming does not limit u and v here. A null
// surface gives -1.
int16_t mc_EvalSurf(const surf_type* surface, int order, double u, double v, double* out)
{
    if (surface == nullptr) return -1;
    if (surface->type != SURF_TRIMMED) return EvalUntrimmed(surface, order, u, v, out);
    ent base;
    zero_ent(base);
    // If the base cannot be read, is no surface or is itself trimmed, the host gets the original
    // surface; only one level is unwrapped here.
    if (surface->trim.base == nullptr || get_ent_from_eptr(surface->trim.base, &base) != 0 ||
        base.kind != ENT_SURFACE || base.surf.type == SURF_TRIMMED) {
        return eval_surf(surface, order, u, v, out, 0, 0);
    }
    return EvalUntrimmed(&base.surf, order, u, v, out);
}
