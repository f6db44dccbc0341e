#include "kit/records/st_collocation.h"

#include <algorithm>
#include <cmath>

#include "kit/records/st_interpolation.h"

namespace {

// Interpolation systems beyond this order are refused.
constexpr int32_t kMaxOrder = 1000000;

// The first basis function that can be non-zero at t: span - p, with the
// span the last s in [p, n - 1] where u[s] <= t.
int32_t first_column(double t, const std::vector<double>& u, int32_t p, int32_t n)
{
    const auto begin = u.begin() + p;
    const auto end = u.begin() + n;
    auto it = std::upper_bound(begin, end, t);
    int32_t span = static_cast<int32_t>(it - u.begin()) - 1;
    span = std::clamp(span, p, n - 1);
    return span - p;
}

}  // namespace

bool st_collocation_solve(const std::vector<double>& parameters, const std::vector<double>& knots,
                          int32_t p, const std::vector<St_coords*>& points,
                          std::vector<std::array<double, 3>>* control)
{
    const auto n = static_cast<int32_t>(points.size());
    if (!control || p < 1 || n < p + 1 || n > kMaxOrder ||
        static_cast<int32_t>(parameters.size()) != n ||
        static_cast<int32_t>(knots.size()) != n + p + 1)
        return false;
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    const int32_t width = p + 1;
    std::vector<int32_t> first(static_cast<size_t>(n));
    std::vector<double> band(static_cast<size_t>(n) * width, 0.0);
    std::vector<std::array<double, 3>> rhs(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        if (!points[k]) return false;
        first[k] = first_column(parameters[k], knots, p, n);
        // The diagonal must lie in the row's window, else the system has no
        // solution through these parameters.
        if (k < first[k] || k > first[k] + p) return false;
        if (k > 0 && first[k] < first[k - 1]) return false;
        for (int32_t c = 0; c < width; ++c)
            band[static_cast<size_t>(k) * width + c] =
                st_basis_function(first[k] + c, parameters[k], p, knots.data(), n + p);
        rhs[k] = {points[k]->x, points[k]->y, points[k]->z};
    }
    auto at = [&](int32_t row, int32_t column) -> double& {
        return band[static_cast<size_t>(row) * width + (column - first[row])];
    };
    // Collocation matrices of B-splines are totally positive: elimination
    // without row exchanges is stable; a vanishing pivot means singular.
    for (int32_t i = 0; i < n; ++i) {
        const double pivot = at(i, i);
        if (!(std::fabs(pivot) > 1e-14)) return false;
        const int32_t last = std::min(first[i] + p, n - 1);
        for (int32_t j = i + 1; j < n && first[j] <= i; ++j) {
            const double f = at(j, i) / pivot;
            if (f == 0.0) continue;
            for (int32_t c = i; c <= last; ++c) at(j, c) -= f * at(i, c);
            for (int d = 0; d < 3; ++d) rhs[j][d] -= f * rhs[i][d];
        }
    }
    control->assign(static_cast<size_t>(n), {0.0, 0.0, 0.0});
    for (int32_t i = n - 1; i >= 0; --i) {
        std::array<double, 3> value = rhs[i];
        const int32_t last = std::min(first[i] + p, n - 1);
        for (int32_t c = i + 1; c <= last; ++c)
            for (int d = 0; d < 3; ++d) value[d] -= at(i, c) * (*control)[c][d];
        for (int d = 0; d < 3; ++d) (*control)[i][d] = value[d] / at(i, i);
    }
    return true;
}
