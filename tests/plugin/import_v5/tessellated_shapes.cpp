/*
 * Builds coarse triangulated cylinders and holed plates from points on circles, and gives exact
 * feet and normals on the surfaces behind them. The winding of the triangles says which way a face
 * points; the exact normals keep one sense, away from the axis or along +z, even for a hole's
 * wall.
 */
#include "tests/plugin/import_v5/tessellated_shapes.h"

#include <cmath>

namespace rivu_test {

namespace {

Kit_pnt OnCircle(double r, int i, int n, double z, double shift = 0)
{
    // Corner n is computed at a full turn and may differ from corner 0 by rounding, so shared
    // corners need matching with a tolerance.
    const double turn = 2 * std::acos(-1.0) * i / n;
    return Kit_pnt(r * std::cos(turn) + shift, r * std::sin(turn), z);
}

}  // namespace

std::vector<TessellatedFace> Prism(double r, double h, int n, double shift)
{
    std::vector<TessellatedFace> faces(3);
    for (int k = 0; k < 3; ++k) faces[static_cast<size_t>(k)].key = k + 1;
    const auto at = [&](int i, double z) { return OnCircle(r, i, n, z, shift); };
    const Kit_pnt bottom(shift, 0, 0), top(shift, 0, h);
    for (int i = 0; i < n; ++i) {
        faces[0].triangles.push_back({at(i, 0), at(i + 1, 0), at(i + 1, h)});
        faces[0].triangles.push_back({at(i, 0), at(i + 1, h), at(i, h)});
        // The next corner comes before the current one here, which turns the bottom towards -z.
        faces[1].triangles.push_back({bottom, at(i + 1, 0), at(i, 0)});
        faces[2].triangles.push_back({top, at(i, h), at(i + 1, h)});
    }
    return faces;
}

std::vector<TessellatedFace> PlateRoundAHole(double outer, double r, double depth, int n)
{
    std::vector<TessellatedFace> faces(2);
    faces[0].key = 1;
    faces[1].key = 2;
    for (int i = 0; i < n; ++i) {
        const Kit_pnt o0 = OnCircle(outer, i, n, 0), o1 = OnCircle(outer, i + 1, n, 0);
        const Kit_pnt i0 = OnCircle(r, i, n, 0), i1 = OnCircle(r, i + 1, n, 0);
        faces[0].triangles.push_back({i0, o0, o1});
        faces[0].triangles.push_back({i0, o1, i1});
        const Kit_pnt d0 = OnCircle(r, i, n, -depth), d1 = OnCircle(r, i + 1, n, -depth);
        faces[1].triangles.push_back({d0, i1, d1});
        faces[1].triangles.push_back({d0, i0, i1});
    }
    return faces;
}

bool ExactCylinder::Foot(const Kit_pnt& p, Kit_pnt* foot, Kit_pnt* normal) const
{
    const double dx = p.x - x_, dy = p.y - y_;
    const double d = std::hypot(dx, dy);
    // A point on the axis has no direction to go; the negated test also rejects NaN. With r_ = 10
    // and p offset by (3, 4), d is 5, the normal (0.6, 0.8, 0) and the foot offset (6, 8).
    if (!(d > 0)) return false;
    *normal = Kit_pnt(dx / d, dy / d, 0);
    *foot = Kit_pnt(x_ + r_ * dx / d, y_ + r_ * dy / d, p.z);
    return true;
}

bool ExactPlane::Foot(const Kit_pnt& p, Kit_pnt* foot, Kit_pnt* normal) const
{
    *foot = Kit_pnt(p.x, p.y, z_);
    *normal = Kit_pnt(0, 0, 1);
    return true;
}

}  // namespace rivu_test
