// B-spline arithmetic of the host: spans, basis functions, evaluation of
// homogeneous control nets, power-to-Bezier conversion and interpolation.
#pragma once

#include <vector>

namespace rivu::host {

inline constexpr int kMaxDegree = 32;

// Whether `n_knots` knots can carry a B-spline of `degree`: degree 1 to
// kMaxDegree, at least degree + 1 poles (n_knots >= 2 (degree + 1)), every
// knot finite, none below the one before, and a domain of non-zero length.
bool KnotsUsable(int n_knots, int degree, const double* knots);

// Span index s (degree <= s < n_knots - degree - 1) of non-zero length
// holding t, with t clamped into the knot domain; -1 when t is not finite
// or the knots have no such span.
int FindSpan(int n_knots, int degree, const double* knots, double* t);

// Basis functions of the span and their first derivatives: ders[0][0..p],
// ders[1][0..p]. False, with nothing read, unless degree is 1 to kMaxDegree
// and degree <= span < n_knots - degree - 1.
bool BasisDerivs(int n_knots, int span, double t, int degree, const double* knots,
                 double ders[2][kMaxDegree + 1]);

// Point and first derivative of a curve whose poles hold `dim` values each:
// dim 4 = (w, w.x, w.y, w.z), otherwise plain coordinates (2 or 3).
// out: 3 doubles (order 0), or 6 with the derivative (order 1). False when
// the counts or the order are bad, the knots are not usable or t is not
// finite; only n_knots knots and n_poles poles are read.
bool EvalNurbsCurve(int degree, int n_knots, const double* knots, int n_poles, int dim,
                    const double* poles, double t, int order, double* out);

// Point (order 0: 3 doubles; order 1: and the u and v derivatives, 9) of a
// surface; poles u fastest. Knots: n_u_knots in u, then n_v_knots in v, each
// n_pts + degree + 1 long. False as for curves.
bool EvalNurbsSurface(int u_degree, int v_degree, int n_u_knots, int n_v_knots, const double* knots,
                      int n_u, int n_v, int dim, const double* poles, double u, double v, int order,
                      double* out);

// Bezier control points of a polynomial of degree order - 1 given by its
// power coefficients (each `dim` values) on [0, 1].
void PowerToBezier(int order, int dim, const double* power, double* bezier);

// Control points of the cubic B-spline that passes through `pts` (each
// `dim` values) at equally spaced parameters over [0, 1]; knots clamped and
// uniform. At least 4 points.
void InterpolateUniform(int n, int dim, const double* pts, std::vector<double>* knots,
                        std::vector<double>* poles);

}  // namespace rivu::host
