/*
 * Does the arithmetic, rotation, angle measurement and planar line intersection for points and
 * vectors of three doubles. Rotation and angles normalize local copies first, so the axis and the
 * compared vectors keep their lengths. Degenerate input gives a return code or a zero point; only
 * a bad component index throws.
 */
#include "kit/base/kit_pnt.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_exception.h"

double& Kit_pnt::operator[](int i)
{
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            Kit_ThrowOutOfRange();
    }
}

// The cast only lets both versions share one switch; nothing is written.
double Kit_pnt::operator[](int i) const { return const_cast<Kit_pnt&>(*this)[i]; }

Kit_pnt& Kit_pnt::operator+=(const Kit_pnt& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

Kit_pnt& Kit_pnt::operator-=(const Kit_pnt& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

Kit_pnt& Kit_pnt::operator*=(double f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

Kit_pnt& Kit_pnt::operator/=(double f)
{
    x /= f;
    y /= f;
    z /= f;
    return *this;
}

void Kit_pnt::translate(double dx, double dy, double dz)
{
    x += dx;
    y += dy;
    z += dz;
}

void Kit_pnt::untranslate(double dx, double dy, double dz)
{
    x -= dx;
    y -= dy;
    z -= dz;
}

double Kit_pnt::NormOf() const { return std::sqrt(SquareNorm()); }

int Kit_pnt::Normalize()
{
    double norm = NormOf();
    // The negated test also refuses a NaN norm.
    if (!(norm > 1e-8)) return 0;
    *this /= norm;
    return 1;
}

Kit_pnt Kit_pnt::Cross(const Kit_pnt& o) const
{
    return Kit_pnt(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

void Kit_CrossProduct(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& out) { out = a.Cross(b); }

bool Kit_pnt::IsEqual(const Kit_pnt& o, double tolerance) const
{
    // Each axis is tested alone, so with tolerance 1 the origin equals (1, 1, 1); a NaN coordinate
    // makes the result false.
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
           std::fabs(z - o.z) <= tolerance;
}

int Kit_pnt::Rotate(const Kit_pnt& axis, double angle)
{
    Kit_pnt a = axis;
    if (a.Normalize() == 0) return 0;
    // Rodrigues' formula: the component along the axis is kept.
    double c = std::cos(angle);
    // The angle is in radians: (1, 0, 0) about the z axis by pi/2 becomes (0, 1, 0) up to
    // rounding.
    double s = std::sin(angle);
    Kit_pnt v = *this;
    *this = v * c + a.Cross(v) * s + a * (a.Dot(v) * (1.0 - c));
    return 1;
}

double Kit_pnt::SignedAngle(const Kit_pnt& other, const Kit_pnt& normal) const
{
    Kit_pnt a = *this;
    Kit_pnt b = other;
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product of parallel unit vectors past 1.
    double angle = std::acos(std::clamp(a.Dot(b), -1.0, 1.0));
    // Only the sign matters, so the normal may have any length. From x to y the cross product is
    // +z: normal +z gives pi/2, normal -z gives -pi/2.
    return a.Cross(b).Dot(normal) < 0.0 ? -angle : angle;
}

void Kit_IntersectLines2D(Kit_pnt& out, const Kit_pnt& p1, const Kit_pnt& d1, const Kit_pnt& p2,
                          const Kit_pnt& d2)
{
    double c = d2.x * d1.y - d2.y * d1.x;
    if (c == 0.0) {
        out = Kit_pnt();
        return;
    }
    // For p1 (0, 0), d1 (1, 0), p2 (3, 5), d2 (0, 1): c is -1, t is -5 and the result is (3, 0).
    double t = (d1.x * (p2.y - p1.y) + d1.y * (p1.x - p2.x)) / c;
    out = p2 + d2 * t;
}

void Kit_IntersectWithPerpendicular2D(Kit_pnt& out, const Kit_pnt& p1, const Kit_pnt& d1,
                                      const Kit_pnt& p2)
{
    // The cross product is (d1.y, -d1.x, 0), so the foot keeps p2's z; a d1 without x and y parts
    // gives the zero point.
    Kit_IntersectLines2D(out, p1, d1, p2, d1.Cross(Kit_pnt(0.0, 0.0, 1.0)));
}
