// Evaluation of host NURBS surfaces inside the plug-in: the trimming
// evaluates the surface at every sample and refinement midpoint, so the
// common case does not go through the host. Other surfaces, and NURBS
// surfaces beyond the kernels' limits, are evaluated by the host.
#pragma once

#include <cstdint>

#include "platform/host/host_records.h"

inline constexpr int kCatNurbsMaxDegree = 16;
inline constexpr int kCatNurbsMaxKnots = 2048;

// Kernel refusals (bit 15 set): values per point not 3 or 4, a degree above
// 16, a knot count above 2048 or a knot not finite or below the one before;
// a knot vector without a span (fewer than degree + 1 control points, or no
// length), a vanishing weight sum, a parameter not finite.
inline constexpr int16_t kCatNurbsBadDim = -1;
inline constexpr int16_t kCatNurbsBadDegree = -2;
inline constexpr int16_t kCatNurbsBadKnots = -3;
inline constexpr int16_t kCatNurbsNoSpan = -4;
inline constexpr int16_t kCatNurbsZeroWeight = -5;
inline constexpr int16_t kCatNurbsBadParameter = -6;

// The non-zero basis functions basis[0..degree] at t, clamped into the knot
// domain (t written back); first: index of the first control point they
// weigh; span: the knot span. False when the knots hold no span, are not
// finite or decrease, or t is not finite; only n_knots knots are read.
bool cat_BSplineFindSpan(int n_knots, double* basis, double* t, int* first, int* span,
                         const double* knots, int degree);
// The same basis functions and their first derivatives.
bool cat_BSplineBasisDerivs(int n_knots, double* t, int* first, const double* knots, int degree,
                            double* basis, double* derivs);

// The point at (u, v) of a net of (n_u_knots - p - 1) x (n_v_knots - q - 1)
// control points, u fastest, each of dim values: (x, y, z) or
// (w, w.x, w.y, w.z). 0, or a refusal above.
int16_t cat_NurbsSurfacePoint(double point[3], double u, double v, int p, int q, int dim,
                              int n_u_knots, int n_v_knots, const double* u_knots,
                              const double* v_knots, const double* points, bool rational);
// The point, then dS/du and dS/dv (nine doubles).
int16_t cat_NurbsSurfacePointDerivs(double out[9], double u, double v, int p, int q, int dim,
                                    int n_u_knots, int n_v_knots, const double* u_knots,
                                    const double* v_knots, const double* points, bool rational);

// The point (order 0: three doubles) or the point and the u and v
// derivatives (order 1: nine doubles) of a host surface; a trimmed surface
// through its base. The host's status (0 when evaluated).
int16_t mc_EvalSurf(const surf_type* surface, int order, double u, double v, double* out);
