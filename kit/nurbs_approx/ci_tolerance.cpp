/*
 * Rederives the lengths after each accepted scale or reset; a NaN scale is ignored.
 */
#include "kit/nurbs_approx/ci_tolerance.h"

void Ci_TOLERANCE::set_scale(double x)
{
    if (!(x > 1e-15)) return;
    scale = x;
    recompute();
}

void Ci_TOLERANCE::recompute()
{
    linear = scale * base;
    zero = 1e-15;
}

void Ci_TOLERANCE::reset()
{
    base = 1e-5;
    scale = 100.0;
    recompute();
}
