#include "kit/nurbs_approx/ci_chebyshev.h"

#include <cmath>
#include <numbers>

#include "kit/base/st_numeric.h"

double Kit_CiNode(int degree, int k)
{
    if (degree < 1 || k <= 0) return 0.0;
    if (k >= degree) return 1.0;
    const double theta = std::numbers::pi / (2.0 * degree + 2.0);
    return (1.0 - std::cos((2.0 * k + 1.0) * theta) / std::cos(theta)) / 2.0;
}

std::vector<double> Kit_CiInterpolationMatrix(int degree)
{
    if (degree < 1) return {};
    const int n = degree + 1;
    const auto size = static_cast<std::size_t>(n);
    // Gauss-Jordan with partial pivoting on [M | I].
    std::vector<double> a(size * size), inverse(size * size, 0.0);
    for (int e = 0; e < n; ++e) {
        const double t = Kit_CiNode(degree, e);
        for (int g = 0; g < n; ++g) {
            a[static_cast<std::size_t>(e * n + g)] =
                st_binomial(degree, g) * std::pow(t, g) * std::pow(1.0 - t, degree - g);
        }
        inverse[static_cast<std::size_t>(e * n + e)] = 1.0;
    }
    auto at = [n](std::vector<double>& m, int r, int c) -> double& {
        return m[static_cast<std::size_t>(r * n + c)];
    };
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(at(a, r, c)) > std::fabs(at(a, pivot, c))) pivot = r;
        }
        if (std::fabs(at(a, pivot, c)) < 1e-14) return {};
        for (int k = 0; k < n; ++k) {
            std::swap(at(a, c, k), at(a, pivot, k));
            std::swap(at(inverse, c, k), at(inverse, pivot, k));
        }
        const double scale = 1.0 / at(a, c, c);
        for (int k = 0; k < n; ++k) {
            at(a, c, k) *= scale;
            at(inverse, c, k) *= scale;
        }
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = at(a, r, c);
            if (f == 0.0) continue;
            for (int k = 0; k < n; ++k) {
                at(a, r, k) -= f * at(a, c, k);
                at(inverse, r, k) -= f * at(inverse, c, k);
            }
        }
    }
    return inverse;
}
