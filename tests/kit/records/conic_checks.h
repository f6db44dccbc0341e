#pragma once
// Residual of a point against the implicit equation of a conic in its
// frame, for the conversion tests.

#include <cmath>

#include "curve_builders.h"
#include "kit/records/st_nurbs_eval.h"

enum class ConicKind { Ellipse, Hyperbola, Parabola };

// |equation| and the distance from the conic's plane of the point.
inline double ConicResidual(const TestFrame& f, ConicKind kind, double a, double b,
                            const St_coords& p)
{
    const double v[3] = {p.x - f.origin[0], p.y - f.origin[1], p.z - f.origin[2]};
    const double y_axis[3] = {f.z[1] * f.x[2] - f.z[2] * f.x[1], f.z[2] * f.x[0] - f.z[0] * f.x[2],
                              f.z[0] * f.x[1] - f.z[1] * f.x[0]};
    const double x = v[0] * f.x[0] + v[1] * f.x[1] + v[2] * f.x[2];
    const double y = v[0] * y_axis[0] + v[1] * y_axis[1] + v[2] * y_axis[2];
    const double z = v[0] * f.z[0] + v[1] * f.z[1] + v[2] * f.z[2];
    double equation = 0.0;
    switch (kind) {
        case ConicKind::Ellipse:
            equation = x * x / (a * a) + y * y / (b * b) - 1;
            break;
        case ConicKind::Hyperbola:
            equation = x * x / (a * a) - y * y / (b * b) - 1;
            break;
        case ConicKind::Parabola:
            equation = (y * y - 4 * a * x) / (4 * a * a);
            break;
    }
    return std::fabs(equation) + std::fabs(z);
}

// Largest residual over n + 1 evenly spaced parameters of the curve.
inline double LargestResidual(const St_bspline_curve* curve, const TestFrame& f, ConicKind kind,
                              double a, double b, int n = 64)
{
    const double low = curve->knots[0];
    const double high = curve->knots[curve->knot_count - 1];
    double worst = 0.0;
    for (int i = 0; i <= n; ++i) {
        St_coords p;
        if (st_nurbs_curve_eval_point_derivative(curve, low + (high - low) * i / n, &p, nullptr) !=
            0)
            return 1e300;
        worst = std::fmax(worst, ConicResidual(f, kind, a, b, p));
    }
    return worst;
}
