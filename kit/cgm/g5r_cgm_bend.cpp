/*
 * Bends a point by placing it in a first frame, turning it about z by an angle proportional to its
 * y, and placing it in a second frame.
 */
#include "kit/cgm/g5r_cgm_bend.h"

#include <cmath>

#include "kit/base/kit_transfo.h"

namespace {

// Axes and origin as stored, scale 1.
Kit_transfo Frame(const double v[12])
{
    return Kit_transfo(Kit_vec(v[0], v[1], v[2]), Kit_vec(v[3], v[4], v[5]),
                       Kit_vec(v[6], v[7], v[8]), Kit_pnt(v[9], v[10], v[11]), 1.0);
}

}  // namespace

bool g5r_cgm_bend_finite(const g5r_CgmBentSurface& bent)
{
    if (!std::isfinite(bent.bend)) return false;
    for (int i = 0; i < 12; ++i) {
        if (!std::isfinite(bent.first[i]) || !std::isfinite(bent.second[i])) return false;
    }
    return true;
}

Kit_pnt g5r_cgm_bend_point(const g5r_CgmBentSurface& bent, const Kit_pnt& p)
{
    const Kit_pnt q = Kit_transfo::applyToPoint(Frame(bent.first), p);
    // Here y becomes the angle and x the radius: with bend 0.5, (2, pi, 1) turns to (0, 2, 1).
    const double angle = bent.bend * q.y;
    const Kit_pnt turned(q.x * std::cos(angle), q.x * std::sin(angle), q.z);
    return Kit_transfo::applyToPoint(Frame(bent.second), turned);
}
