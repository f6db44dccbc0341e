/*
 * Computes interpolation nodes on [0, 1] and, for each degree from 2, the inverted matrix of
 * Bernstein values at those nodes. A request for a matrix first grows the shared table up to its
 * degree, then returns a reference into it. Such references survive further growth but not
 * release.
 */
#include "kit/nurbs_approx/ci_chebyshev.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "kit/base/st_numeric.h"

namespace {

// Entry n - 2 holds degree n; growing keeps the earlier entries where they are.
std::deque<Kit_Ci_MAT_DOUBLE>& Matrices()
{
    static std::deque<Kit_Ci_MAT_DOUBLE> table;
    return table;
}

}  // namespace

double Ci_TCHEBY::para(int degre, int ipt)
{
    if (degre < 1) throw Kit_Ci_ERR_FS_TYPE("double Ci_TCHEBY::para(int degre, int ipt)");
    if (ipt < 1) return 0.0;
    if (ipt >= degre) return 1.0;
    if (2 * ipt == degre) return 0.5;
    const auto node = [degre](int k) {
        const double theta = std::numbers::pi / (2.0 * degre + 2.0);
        return (1.0 - std::cos((2.0 * k + 1.0) * theta) / std::cos(theta)) / 2.0;
    };
    // The upper half mirrors the lower one: for degree 3, node 1 is about 0.2929 and node 2 is 1
    // minus that, about 0.7071.
    return 2 * ipt <= degre ? node(ipt) : 1.0 - node(degre - ipt);
}

// The table starts at degree 2, so nine entries mean degree 10.
int Ci_TCHEBY::matrices_max() { return static_cast<int>(Matrices().size()) + 1; }

void Ci_TCHEBY::extend_matrices(int n)
{
    std::deque<Kit_Ci_MAT_DOUBLE>& table = Matrices();
    if (n <= matrices_max()) return;
    // The first request fills the table up to degree 10, so later small degrees cost nothing.
    const int top = std::max(n, 10);
    for (int m = matrices_max() + 1; m <= top; ++m) {
        Kit_Ci_MAT_DOUBLE a(m + 1, m + 1);
        for (int e = 0; e <= m; ++e) {
            for (int g = 0; g <= m; ++g) a.at(e, g) = Ci_BERNSTEIN::value(m, g, para(m, e));
        }
        a.inverse();
        table.push_back(std::move(a));
    }
}

const Kit_Ci_MAT_DOUBLE& Ci_TCHEBY::interpolation_matrix(int degree)
{
    if (degree < 2) throw Kit_Ci_ERR_FS_TYPE("Ci_TCHEBY::interpolation_matrix(int degree)");
    extend_matrices(degree);
    return Matrices()[static_cast<std::size_t>(degree - 2)];
}

void Ci_TCHEBY::release() { Matrices().clear(); }

double Ci_BINOMIAL::coef(int n, int k)
{
    if (k < 0 || k > n) return 0.0;
    return st_binomial(n, std::min(k, n - k));
}

double Ci_BERNSTEIN::value(int n, int k, double x)
{
    double v = Ci_BINOMIAL::coef(n, k);
    // Plain products avoid a power of zero to zero: with k = 0 and x = 0 the empty loop leaves the
    // coefficient unchanged.
    for (int i = 0; i < k; ++i) v *= x;
    for (int i = 0; i < n - k; ++i) v *= 1.0 - x;
    return v;
}

double Kit_CiNode(int degree, int k) { return degree < 1 ? 0.0 : Ci_TCHEBY::para(degree, k); }

std::vector<double> Kit_CiInterpolationMatrix(int degree)
{
    if (degree < 1) return {};
    // Degree 1 interpolates at its two ends: the identity.
    if (degree == 1) return {1.0, 0.0, 0.0, 1.0};
    // The entries are copied out, so the result stays valid after release.
    const Kit_Ci_MAT_DOUBLE& m = Ci_TCHEBY::interpolation_matrix(degree);
    std::vector<double> out;
    for (int i = 0; i <= degree; ++i) {
        for (int j = 0; j <= degree; ++j) out.push_back(m.at(i, j));
    }
    return out;
}
