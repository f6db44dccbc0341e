// B-spline arithmetic of the host: spans, basis functions, evaluation of
// homogeneous control nets, power-to-Bezier conversion and interpolation.
#pragma once

#include <vector>

namespace rivu::host {

// Span index s (degree <= s < n_knots - degree - 1) holding t, with t
// clamped into the knot domain.
int FindSpan(int n_knots, int degree, const double* knots, double* t);

// Basis functions of the span and their first derivatives: ders[0][0..p],
// ders[1][0..p]. Degree at most kMaxDegree.
inline constexpr int kMaxDegree = 32;
void BasisDerivs(int span, double t, int degree, const double* knots,
                 double ders[2][kMaxDegree + 1]);

// Point and first derivative of a curve whose poles hold `dim` values each:
// dim 4 = (w, w.x, w.y, w.z), otherwise plain coordinates (2 or 3).
// out: 3 doubles, or 6 with the derivative. False when the counts are bad.
bool EvalNurbsCurve(int degree, int n_knots, const double* knots, int n_poles, int dim,
                    const double* poles, double t, int order, double* out);

// Point (and the u and v derivatives) of a surface; poles u fastest.
bool EvalNurbsSurface(int u_degree, int v_degree, int n_u_knots, int n_v_knots,
                      const double* knots, int n_u, int n_v, int dim, const double* poles,
                      double u, double v, int order, double* out);

// Bezier control points of a polynomial of degree order - 1 given by its
// power coefficients (each `dim` values) on [0, 1].
void PowerToBezier(int order, int dim, const double* power, double* bezier);

// Control points of the cubic B-spline that passes through `pts` (each
// `dim` values) at equally spaced parameters over [0, 1]; knots clamped and
// uniform. At least 4 points.
void InterpolateUniform(int n, int dim, const double* pts, std::vector<double>* knots,
                        std::vector<double>* poles);

}  // namespace rivu::host
