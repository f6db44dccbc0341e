#include "plugin/shell/mc_tools_surface_eval.h"

#include <cmath>

#include "plugin/shell/cat_nurbs_eval.h"

ISurfEval::~ISurfEval() = default;

namespace {

// Point then Su and Sv at (u, v); false when the host refuses.
bool EvalOrderOne(const surf_type* s, double u, double v, double out[9])
{
    return std::isfinite(u) && std::isfinite(v) && mc_EvalSurf(s, 1, u, v, out) == 0;
}

void Cross(const double* a, const double* b, double* n)
{
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double* n) { return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]); }

// One step of 0.001 towards the middle of [a, b].
double TowardsMiddle(double t, double a, double b)
{
    return (a + b) / 2 < t ? t - 0.001 : t + 0.001;
}

}  // namespace

double mc_EvalSurfNormal(const surf_type* surface, const double uv[2], double point[3],
                         double normal[3], double* derivatives)
{
    if (surface == nullptr) return -1.0;
    double d[9];
    if (!EvalOrderOne(surface, uv[0], uv[1], d)) return -1.0;
    // The point is the one asked for, also where the normal comes from
    // nearby.
    for (int k = 0; k < 3; ++k) point[k] = d[k];
    double n[3];
    Cross(d + 3, d + 6, n);
    double length = Length(n);
    if (length < 1e-10) {
        // A degenerate point (a pole, a collapsed edge): the normal of a
        // point a little inside the domain stands for it.
        double moved[9];
        const double u = TowardsMiddle(uv[0], surface->u0, surface->u1);
        const double v = TowardsMiddle(uv[1], surface->v0, surface->v1);
        if (EvalOrderOne(surface, u, v, moved)) {
            for (int k = 0; k < 9; ++k) d[k] = moved[k];
            Cross(d + 3, d + 6, n);
            length = Length(n);
        }
    }
    const double sign = (surface->flags & SURF_FLAG_REVERSED) != 0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) normal[k] = length > 0.0 ? sign * n[k] / length : 0.0;
    if (derivatives != nullptr) {
        for (int k = 0; k < 6; ++k) derivatives[k] = d[3 + k];
    }
    return length;
}

void MCSurfEval::Eval(const double uv[3], double point[3])
{
    double normal[3];
    mc_EvalSurfNormal(m_surface, uv, point, normal, nullptr);
}
