/*
 * Computes factorials and binomial coefficients, from a table where it reaches, and builds the
 * polynomial conversions on them. Rebasing moves coefficients to a local parameter. The Bezier
 * matrix is filled first and then applied to each row of coefficients.
 */
#include "kit/base/st_numeric.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kFactorials[] = {1.0,   1.0,    2.0,     6.0,      24.0,     120.0,
                                  720.0, 5040.0, 40320.0, 362880.0, 3628800.0};
constexpr int kTableSize = sizeof(kFactorials) / sizeof(kFactorials[0]);

}  // namespace

double st_factorial(int n)
{
    if (n < 0) return 1.0;
    // Iterative form of n * (n - 1)! so large n cannot exhaust the stack.
    double result = 1.0;
    // Stops at n = 9, a valid table index: 12! is 12 * 11 * 10 * 9!.
    while (n >= 10) {
        result *= n;
        --n;
    }
    return result * kFactorials[n];
}

double st_binomial(int n, int k)
{
    if (k == 0) return 1.0;
    if (k == 1) return n;
    // Both n and k must lie inside the table; 5 over 2 gives 120 / 2 / 6 = 10.
    if (n < kTableSize && k < n && k >= 0) {
        return kFactorials[n] / kFactorials[k] / st_factorial(n - k);
    }
    // n (n - 1) ... (k + 1), eight factors at a time while eight remain.
    double product = 1.0;
    int f = n;
    // For 12 over 4 one round multiplies 12 down to 5, and dividing by 8! gives 495.
    while (f - k >= 8) {
        product *= static_cast<double>(f) * (f - 1) * (f - 2) * (f - 3) * (f - 4) * (f - 5) *
                   (f - 6) * (f - 7);
        f -= 8;
    }
    for (; f > k; --f) product *= f;
    return product / st_factorial(n - k);
}

int st_double_is_invalid(double value) { return std::isfinite(value) ? 0 : 1; }

void st_polynomial_rebase(double t0, double t1, int n, double* c)
{
    if (n < 0 || c == nullptr) return;
    const double base = std::fabs(t0) < 1e-8 ? 0.0 : t0;
    const double width = t1 - t0;
    std::vector<double> result(static_cast<size_t>(n) + 1);
    double width_power = 1.0;
    for (int m = 0; m <= n; ++m) {
        double sum = 0.0;
        double base_power = 1.0;
        for (int k = 0; k <= n - m; ++k) {
            // Collects the terms of (base + width s)^(m + k) that hold s^m. For t^2 from t0 = 1 to
            // t1 = 3, the coefficients 0, 0, 1 become 1, 4, 4.
            sum += st_binomial(m + k, m) * c[m + k] * base_power;
            base_power *= base;
        }
        const double e = width_power * sum;
        result[m] = std::fabs(e) <= 1e-10 ? 0.0 : e;
        width_power *= width;
    }
    for (int m = 0; m <= n; ++m) c[m] = result[m];
}

void st_power_to_bezier_matrix(int n, double* const* matrix)
{
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            // For n = 2 the rows are (1, 0, 0), (1, 0.5, 0) and (1, 1, 1).
            matrix[i][j] = j <= i ? st_binomial(i, j) / st_binomial(n, j) : 0.0;
        }
    }
}

void st_power_to_bezier_apply(int n, double* row, const double* const* matrix)
{
    if (n < 0) return;
    // Each result needs the original values up to its own index, so writing straight into the row
    // would spoil later sums.
    std::vector<double> scratch(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= i; ++j) scratch[i] += matrix[i][j] * row[j];
    }
    for (int i = 0; i <= n; ++i) row[i] = scratch[i];
}
