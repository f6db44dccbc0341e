// Evaluation of NURBS surfaces: points, first derivatives, derivative tables
// from basis-derivative tables, and first-order extrapolation outside the
// domain.

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/base/st_numeric.h"
#include "kit/curves/kit_basis_table.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Relative snap of a parameter just outside the knots onto them.
constexpr double kSnapFraction = 1e-5;

// Binomial coefficient for small orders.
double Binomial(int n, int k)
{
    // Each step leaves r equal to C(n - k + i, i), so the division has no remainder. For n = 4, k
    // = 2 it goes 1, 3, 6. With k = 0 the loop does not run and the result is 1.
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Keeps the span s in p..count - 1, so that the p + 1 control points s - p..s it selects all lie
// in the net. With p = 3 and count = 6, a span of 7 becomes 5 and selects points 2 to 5.
int ClampSpan(int span, int p, int count) { return std::clamp(span, p, count - 1); }

// Basis values of one span: degree + 2 doubles at most, the degree being a byte.
using Basis = std::array<double, 257>;

}  // namespace

// Repeats each knot by its multiplicity: knots 0, 1 with multiplicities 4, 4 give 0, 0, 0, 0, 1,
// 1, 1, 1. The cache is checked against the source values themselves, so code that changes knots
// or multiplicities has nothing to invalidate. The returned reference stays tied to the cache, and
// a later rebuild changes what it refers to.
const std::vector<double>& Kit_NurbsSurface::Expanded(
    ExpandedKnots& cache, const std::vector<double>& knots,
    const std::vector<std::uint8_t>& multiplicities) const
{
    if (!cache.set || cache.knots != knots || cache.multiplicities != multiplicities) {
        cache.knots = knots;
        cache.multiplicities = multiplicities;
        cache.expanded.clear();
        // Stops at the shorter list. A knot vector of the wrong length that results from this is
        // caught by the size test in MakeFrame.
        for (std::size_t i = 0; i < knots.size() && i < multiplicities.size(); ++i) {
            cache.expanded.insert(cache.expanded.end(), multiplicities[i], knots[i]);
        }
        cache.set = true;
    }
    return cache.expanded;
}

Kit_NurbsSurface::Frame Kit_NurbsSurface::MakeFrame() const
{
    Frame f{Expanded(m_uFrameKnots, m_uKnots, m_uMultiplicities),
            Expanded(m_vFrameKnots, m_vKnots, m_vMultiplicities)};
    f.p = m_uDegree;
    f.q = m_vDegree;
    f.nu = m_uCount;
    f.nv = m_vCount;
    // A rational flag of 0 overrides stored weights and the surface is evaluated as a polynomial.
    // The unknown value 255 still uses them.
    f.weighted = !m_weights.empty() && m_rational != 0;
    // The evaluators index knots, points and weights without further size checks, so they must
    // give up when this is false. Each direction needs count + degree + 1 knots: 4 rows of degree
    // 3 need 8.
    f.valid = f.p >= 1 && f.q >= 1 && f.nu > 0 && f.nv > 0 &&
              f.U.size() == static_cast<std::size_t>(f.nu + f.p + 1) &&
              f.V.size() == static_cast<std::size_t>(f.nv + f.q + 1) &&
              m_points.size() == static_cast<std::size_t>(f.nu) * f.nv &&
              (m_weights.empty() || m_weights.size() == m_points.size());
    f.clamped = f.valid && IsUClamped() && IsVClamped();
    return f;
}

// Both ends belong to the domain. A NaN parameter fails the comparisons and so counts as outside.
bool Kit_NurbsSurface::InDomain(double u, double v) const
{
    if (m_uKnots.empty() || m_vKnots.empty()) return false;
    return u >= m_uKnots.front() && u <= m_uKnots.back() && v >= m_vKnots.front() &&
           v <= m_vKnots.back();
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluatePoint(const double& uIn, const double& vIn,
                                                Kit_pnt& point)
{
    // The settling step below reads the first and last knot, which needs non-empty knot lists.
    if (m_uKnots.empty() || m_vKnots.empty()) return kitErrorOutOfRange;
    double u = uIn, v = vIn;
    auto settle = [](double& t, const std::vector<double>& knots, std::uint8_t closed) {
        const double a = knots.front(), b = knots.back();
        const double range = b - a;
        // Snapping comes before wrapping, so that a parameter a rounding error past the end of a
        // closed direction lands on the end and is not carried round to the other side. On the
        // range 0 to 1, 1.000005 becomes 1, while 1.1 is left for the wrap.
        if (t < a && a - t < kSnapFraction * range) t = a;
        if (t > b && t - b < kSnapFraction * range) t = b;
        // Only a direction known to be closed wraps; 255 means not known.
        if (closed == 1 && (t < a || t > b)) Kit_WrapPeriodicParameter(t, a, b);
    };
    settle(u, m_uKnots, m_uClosed);
    settle(v, m_vKnots, m_vClosed);
    // Refuses what neither snapping nor wrapping brought back, including NaN, which passes through
    // both comparisons unchanged.
    if (!InDomain(u, v)) return kitErrorOutOfRange;
    return EvaluateInside(u, v, point);
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluateInside(double u, double v, Kit_pnt& point) const
{
    const Frame f = MakeFrame();
    if (!f.valid) return kitErrorCannotCompute;
    auto weight = [&](int i, int j) {
        return f.weighted ? m_weights[static_cast<std::size_t>(i) * f.nv + j] : 1.0;
    };
    auto at = [&](int i, int j) -> const Kit_pnt& {
        return m_points[static_cast<std::size_t>(i) * f.nv + j];
    };

    // Clamped in both directions: the span alone tells which p + 1 by q + 1 points contribute, so
    // the loops need no index tests.
    if (f.clamped) {
        const int s =
            ClampSpan(Kit_FindKnotSpan(f.U.data(), static_cast<int>(f.U.size()), u), f.p, f.nu);
        const int r =
            ClampSpan(Kit_FindKnotSpan(f.V.data(), static_cast<int>(f.V.size()), v), f.q, f.nv);
        Basis Nu, Nv;
        Kit_SpanBasis(f.U.data(), s, f.p, u, Nu.data(), nullptr);
        Kit_SpanBasis(f.V.data(), r, f.q, v, Nv.data(), nullptr);
        Kit_pnt sum(0.0, 0.0, 0.0);
        double wsum = 0.0;
        for (int k = 0; k <= f.p; ++k) {
            for (int l = 0; l <= f.q; ++l) {
                // Basis function k of span s belongs to row s - p + k. For s = 5 and p = 3 these
                // are rows 2 to 5.
                const int i = s - f.p + k, j = r - f.q + l;
                const double b = Nu[k] * Nv[l] * weight(i, j);
                sum += at(i, j) * b;
                wsum += b;
            }
        }
        // Without weights the basis values of a clamped span sum to 1, so the sum is already the
        // point. With weights it is homogeneous and has to be divided by the weight sum.
        if (f.weighted) {
            if (std::fabs(wsum) < 1e-300) return kitErrorCannotCompute;
            sum /= wsum;
        }
        point = sum;
        return kitNoError;
    }

    // General path: the functions that can be non-zero at (u, v); the sum
    // over the whole net with its zero terms left out.
    Basis Nu, Nv;
    int fu = 0, fv = 0;
    if (!Kit_ActiveBasis(f.U.data(), static_cast<int>(f.U.size()), f.p, u, fu, Nu.data(),
                         nullptr) ||
        !Kit_ActiveBasis(f.V.data(), static_cast<int>(f.V.size()), f.q, v, fv, Nv.data(),
                         nullptr)) {
        return kitErrorOutOfRange;
    }
    Kit_pnt sum(0.0, 0.0, 0.0);
    double wsum = 0.0;
    for (int k = 0; k <= f.p; ++k) {
        const int i = fu + k;
        // Without clamped ends, an active function may have an index outside the net; such terms
        // are dropped. The remaining values need not sum to 1, which is why this path divides by
        // wsum even for a polynomial surface.
        if (i < 0 || i >= f.nu || Nu[k] == 0.0) continue;
        for (int l = 0; l <= f.q; ++l) {
            const int j = fv + l;
            if (j < 0 || j >= f.nv) continue;
            const double b = Nu[k] * Nv[l] * weight(i, j);
            sum += at(i, j) * b;
            wsum += b;
        }
    }
    // A denominator that vanishes gives the origin.
    point = std::fabs(wsum) < 1e-10 ? Kit_pnt(0.0, 0.0, 0.0) : sum / wsum;
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluateDerivativeU(const double& u, const double& v,
                                                      Kit_vec& vector)
{
    return FirstDerivative(u, v, true, vector);
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluateDerivativeV(const double& u, const double& v,
                                                      Kit_vec& vector)
{
    return FirstDerivative(u, v, false, vector);
}

// Unlike EvaluatePoint, takes the parameters as they are, without snapping or wrapping. Builds the
// homogeneous point A and weight W together with their derivatives in the chosen direction in one
// pass over the active points.
Kit_ErrorStatus Kit_NurbsSurface::FirstDerivative(double u, double v, bool inU, Kit_vec& vector)
{
    if (!InDomain(u, v)) return kitErrorOutOfRange;
    const Frame f = MakeFrame();
    if (!f.valid) return kitErrorCannotCompute;
    if (!f.clamped) return kitErrorNotYetImplemented;
    const int s =
        ClampSpan(Kit_FindKnotSpan(f.U.data(), static_cast<int>(f.U.size()), u), f.p, f.nu);
    const int r =
        ClampSpan(Kit_FindKnotSpan(f.V.data(), static_cast<int>(f.V.size()), v), f.q, f.nv);
    Basis Nu, dNu, Nv, dNv;
    Kit_SpanBasis(f.U.data(), s, f.p, u, Nu.data(), dNu.data());
    Kit_SpanBasis(f.V.data(), r, f.q, v, Nv.data(), dNv.data());
    Kit_pnt A(0, 0, 0), dA(0, 0, 0);
    double W = 0.0, dW = 0.0;
    for (int k = 0; k <= f.p; ++k) {
        for (int l = 0; l <= f.q; ++l) {
            const int i = s - f.p + k, j = r - f.q + l;
            const double w = f.weighted ? m_weights[static_cast<std::size_t>(i) * f.nv + j] : 1.0;
            const Kit_pnt& P = m_points[static_cast<std::size_t>(i) * f.nv + j];
            const double b = Nu[k] * Nv[l] * w;
            // Only the factor of the chosen direction is replaced by its derivative; the other
            // direction keeps its plain basis value.
            const double db = (inU ? dNu[k] * Nv[l] : Nu[k] * dNv[l]) * w;
            A += P * b;
            W += b;
            dA += P * db;
            dW += db;
        }
    }
    if (!f.weighted) {
        vector = dA;
        return kitNoError;
    }
    if (std::fabs(W) < 1e-300) return kitErrorCannotCompute;
    // Quotient rule for A / W. With one coordinate A = 6, dA = 4 and W = 2, dW = 1 this gives (8 -
    // 6) / 4 = 0.5.
    vector = (dA * W - A * dW) / (W * W);
    return kitNoError;
}

void Kit_RationalSurfaceDerivatives(const Kit_vec* A, const double* W, int maxI, int maxJ,
                                    Kit_vec* S)
{
    const int stride = maxJ + 1;
    // Ascending k and l matter: each entry uses S at lower or equal orders, which must already be
    // final. W[0] must not be zero; DerivativeTable tests it before calling.
    for (int k = 0; k <= maxI; ++k) {
        for (int l = 0; l <= maxJ; ++l) {
            Kit_pnt v = A[k * stride + l];
            for (int a = 0; a <= k; ++a) {
                for (int b = 0; b <= l; ++b) {
                    // The term for (0, 0) contains the unknown S(k, l) itself. It is left out here
                    // and accounted for by the division by W[0]. With A(0, 0) = 6, A(1, 0) = 4,
                    // W(0, 0) = 2 and W(1, 0) = 1, S(0, 0) is 3 and S(1, 0) is (4 - 3) / 2 = 0.5.
                    if (a == 0 && b == 0) continue;
                    v -= S[(k - a) * stride + (l - b)] *
                         (Binomial(k, a) * Binomial(l, b) * W[a * stride + b]);
                }
            }
            S[k * stride + l] = v / W[0];
        }
    }
}

// Fills homogeneous tables A and W for the orders up to (maxI, maxJ), then divides out the weights
// if there are any. With single set, vectors receives just the derivative (maxI, maxJ) and
// maxOrder has no effect; otherwise it must have room for (maxI + 1) * (maxJ + 1) entries.
Kit_ErrorStatus Kit_NurbsSurface::DerivativeTable(double u, double v, int maxI, int maxJ,
                                                  int maxOrder, Kit_vec* vectors, bool single)
{
    if (maxI < 0 || maxJ < 0) return kitErrorOutOfRange;
    const Frame f = MakeFrame();
    if (!f.valid) return kitErrorCannotCompute;
    if (!f.clamped) return kitErrorNotYetImplemented;
    if (!std::isfinite(u) || !std::isfinite(v)) return kitErrorOutsideDomain;
    // Basis derivatives above the degree vanish: the tables stop there.
    const int ou = std::min(maxI, f.p), ov = std::min(maxJ, f.q);
    const Kit_BasisTable tu(u, f.U.data(), f.p, static_cast<int>(f.U.size()), 0, ou, nullptr);
    const Kit_BasisTable tv(v, f.V.data(), f.q, static_cast<int>(f.V.size()), 0, ov, nullptr);
    const int s = ClampSpan(tu.span(), f.p, f.nu), r = ClampSpan(tv.span(), f.q, f.nv);
    const int stride = maxJ + 1;
    const std::size_t cells = static_cast<std::size_t>(maxI + 1) * stride;
    // Cells above the degree are never computed and rely on this zero fill. On a rational surface
    // the quotient rule can still give a non-zero derivative there, so the tables keep the full
    // requested size.
    std::vector<Kit_vec> A(cells, Kit_vec(0, 0, 0));
    std::vector<double> W(cells, 0.0);
    for (int a = 0; a <= ou; ++a) {
        const double* Nu = tu.at(a, f.p);
        for (int b = 0; b <= ov; ++b) {
            const double* Nv = tv.at(b, f.q);
            Kit_pnt sum(0, 0, 0);
            double wsum = 0.0;
            for (int k = 0; k <= f.p; ++k) {
                for (int l = 0; l <= f.q; ++l) {
                    const int i = s - f.p + k, j = r - f.q + l;
                    const double w =
                        f.weighted ? m_weights[static_cast<std::size_t>(i) * f.nv + j] : 1.0;
                    const double c = Nu[k] * Nv[l] * w;
                    sum += m_points[static_cast<std::size_t>(i) * f.nv + j] * c;
                    wsum += c;
                }
            }
            A[a * stride + b] = sum;
            W[a * stride + b] = wsum;
        }
    }
    std::vector<Kit_vec> S;
    if (f.weighted) {
        if (std::fabs(W[0]) < 1e-300) return kitErrorCannotCompute;
        S.assign(cells, Kit_vec(0, 0, 0));
        Kit_RationalSurfaceDerivatives(A.data(), W.data(), maxI, maxJ, S.data());
    }
    const std::vector<Kit_vec>& result = f.weighted ? S : A;
    if (single) {
        // The last cell is (maxI, maxJ): for maxI = 2, maxJ = 1 the stride is 2, there are 6
        // cells, and (2, 1) sits at index 5.
        vectors[0] = result[cells - 1];
        return kitNoError;
    }
    for (int a = 0; a <= maxI; ++a) {
        for (int b = 0; b <= maxJ; ++b) {
            // Entries whose total order exceeds maxOrder are left as the caller passed them.
            if (a + b <= maxOrder) vectors[a * stride + b] = result[a * stride + b];
        }
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluatePartialDerivative(const double& u, const double& v, int i,
                                                            int j, Kit_vec& vector, int mode)
{
    // The extrapolating version calls back with the plain mode for parameters inside the domain,
    // so the two do not call each other endlessly.
    if (mode != kModePlain) return EvaluatePartialDerivativeExtrapolated(u, v, i, j, vector, mode);
    return DerivativeTable(u, v, i, j, i + j, &vector, true);
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluateDerivatives(const double& u, const double& v, int maxI,
                                                      int maxJ, int maxOrder, Kit_vec* vectors,
                                                      int mode)
{
    if (mode != kModePlain) {
        return EvaluateDerivativesExtrapolated(u, v, maxI, maxJ, maxOrder, vectors, mode);
    }
    return DerivativeTable(u, v, maxI, maxJ, maxOrder, vectors, false);
}

Kit_ErrorStatus Kit_NurbsSurface::EvaluatePartialDerivativeExtrapolated(const double& u,
                                                                        const double& v, int i,
                                                                        int j, Kit_vec& vector,
                                                                        int mode)
{
    if (InDomain(u, v)) return EvaluatePartialDerivative(u, v, i, j, vector, kModePlain);
    if (i < 0 || j < 0) return kitErrorOutOfRange;
    // The zero fill is the answer for mixed and higher derivatives: the tangent plane has none,
    // and the extrapolation writes only the value and the first derivatives.
    std::vector<Kit_vec> table(static_cast<std::size_t>(i + 1) * (j + 1), Kit_vec(0, 0, 0));
    const Kit_ErrorStatus status =
        EvaluateDerivativesExtrapolated(u, v, i, j, i + j, table.data(), mode);
    // The caller's vector is left untouched on failure.
    if (status == kitNoError) vector = table.back();
    return status;
}

// Replaces the surface outside its domain by the tangent plane at the clamped parameters. Writes
// the value and the requested first derivatives; other cells of vectors keep their content, so a
// caller that reads them must preset them to zero.
Kit_ErrorStatus Kit_NurbsSurface::EvaluateDerivativesExtrapolated(const double& u, const double& v,
                                                                  int maxI, int maxJ, int maxOrder,
                                                                  Kit_vec* vectors, int mode)
{
    if (InDomain(u, v)) return EvaluateDerivatives(u, v, maxI, maxJ, maxOrder, vectors, kModePlain);
    if (st_double_is_invalid(u) || st_double_is_invalid(v)) return kitErrorOutsideDomain;
    if (mode == 0) return kitErrorOutsideDomain;
    if (maxI < 0 || maxJ < 0) return kitErrorOutOfRange;
    double box[4];
    if (GetDomain(box) != kitNoError) return kitErrorOutOfRange;
    // Clamps each direction on its own, so a parameter already in range keeps its value and adds
    // no offset below.
    const double uc = std::clamp(u, box[0], box[1]);
    const double vc = std::clamp(v, box[2], box[3]);
    Kit_vec first[4];
    // A 2 by 2 table with stride 2: index 0 is the point, 1 the V derivative, 2 the U derivative.
    // Index 3, the mixed one, is above order 1 and is not filled.
    const Kit_ErrorStatus status = DerivativeTable(uc, vc, 1, 1, 1, first, false);
    if (status != kitNoError) return status;
    const Kit_vec& S = first[0];
    const Kit_vec& Sv = first[1];
    const Kit_vec& Su = first[2];
    // On the domain 0 to 1 in both directions, u = 1.2 and v = 0.5 give uc = 1 and vc = 0.5, hence
    // S(1, 0.5) + 0.2 * Su.
    vectors[0] = S + Su * (u - uc) + Sv * (v - vc);
    // The output uses the caller's stride maxJ + 1, not the 2 of the local table. With maxJ = 2
    // the U derivative goes to index 3. Each test keeps the write inside a table that has no such
    // row or column.
    if (maxI > 0) vectors[maxJ + 1] = Su;
    if (maxJ > 0) vectors[1] = Sv;
    return kitNoError;
}
