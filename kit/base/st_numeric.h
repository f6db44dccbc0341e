#pragma once

// Plain numeric helpers of the record layer: factorials, binomial
// coefficients, finiteness tests and the polynomial re-expansions used when
// power-basis segments are turned into Bezier or B-spline control values.

// n! for n >= 0 (table up to 10!, recursion above).
double st_factorial(int n);

// Binomial coefficient (n over k) for 0 <= k <= n.
double st_binomial(int n, int k);

// 1 when the value is NaN or infinite, else 0.
int st_double_is_invalid(double value);

// Re-expands in place the n + 1 power-basis coefficients c of p(t) for the
// local parameter s with t = t0 + (t1 - t0) s. Results of magnitude 1e-10 or
// less become 0.
void st_polynomial_rebase(double t0, double t1, int n, double* coefficients);

// Fills the (n + 1) x (n + 1) lower-triangular matrix that turns power-basis
// coefficients on [0, 1] into Bezier control values.
void st_power_to_bezier_matrix(int n, double* const* matrix);

// Replaces the n + 1 values of the row by matrix x row.
void st_power_to_bezier_apply(int n, double* row, const double* const* matrix);
