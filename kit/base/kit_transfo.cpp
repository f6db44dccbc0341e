/*
 * Implements a frame of three axes, an origin and a uniform scale, which maps a point p to origin
 * + (X * p.x + Y * p.y + Z * p.z) * scale. Rotate supplies the axis part alone, and its callers
 * add scale and origin where they need them. Inversion works in place, and the angle function at
 * the end uses it to bring a point into local coordinates.
 */
#include "kit/base/kit_transfo.h"

#include <cmath>
#include <numbers>

Kit_transfo::Kit_transfo()
    : m_x(1.0, 0.0, 0.0), m_y(0.0, 1.0, 0.0), m_z(0.0, 0.0, 1.0), m_origin(), m_scale(1.0)
{
}

Kit_transfo::Kit_transfo(const Kit_vec& x, const Kit_vec& y, const Kit_vec& z,
                         const Kit_pnt& origin, double scale)
    : m_x(x), m_y(y), m_z(z), m_origin(origin), m_scale(scale)
{
}

Kit_transfo::~Kit_transfo() = default;

Kit_SmartPtr<Kit_transfo> Kit_transfo::create()
{
    return Kit_SmartPtr<Kit_transfo>(new Kit_transfo());
}

Kit_SmartPtr<Kit_transfo> Kit_transfo::create(const Kit_transfo& source)
{
    return Kit_SmartPtr<Kit_transfo>(new Kit_transfo(source));
}

Kit_transfo* Kit_transfo::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_transfo>(object);
}

bool Kit_transfo::IsKindOf(const int& classId) const { return Kit_Object::IsKindOf(classId); }

Kit_pnt Kit_transfo::Rotate(const Kit_pnt& v) const { return m_x * v.x + m_y * v.y + m_z * v.z; }

// The shift is measured along the frame's own axes; m_scale does not enter it.
void Kit_transfo::addTranslation(const Kit_vec& v) { m_origin += Rotate(v); }

// Y is rebuilt from Z and the new X, so X must be updated first. This is a pure rotation when the
// axes are perpendicular, of unit length and right-handed.
void Kit_transfo::rotateZ(double angle)
{
    m_x = m_x * std::cos(angle) + m_y * std::sin(angle);
    m_y = m_z.Cross(m_x);
}

// The product applies b first, then a, so b's origin is mapped by a like any point.
Kit_transfo operator*(const Kit_transfo& a, const Kit_transfo& b)
{
    return Kit_transfo(a.Rotate(b.m_x), a.Rotate(b.m_y), a.Rotate(b.m_z),
                       a.m_origin + a.Rotate(b.m_origin) * a.m_scale, a.m_scale * b.m_scale);
}

int Kit_transfo::invert()
{
    // M has the columns X, Y, Z; its inverse is the adjugate over the
    // determinant, whose rows are the cross products of the columns.
    Kit_pnt r0 = m_y.Cross(m_z);
    Kit_pnt r1 = m_z.Cross(m_x);
    Kit_pnt r2 = m_x.Cross(m_y);
    double det = m_x.Dot(r0);
    // Dependent axes may leave a rounding residue instead of an exact 0, so
    // the determinant is measured against the axis lengths.
    double size = m_x.NormOf() * m_y.NormOf() * m_z.NormOf();
    // The negated comparison also catches a NaN determinant. Members are written only after this
    // test, so a failed call leaves the frame unchanged.
    if (!(std::fabs(det) > 1e-12 * size) || m_scale == 0.0 || !std::isfinite(det)) return -1;
    r0 /= det;
    r1 /= det;
    r2 /= det;
    Kit_vec x(r0.x, r1.x, r2.x);
    Kit_vec y(r0.y, r1.y, r2.y);
    Kit_vec z(r0.z, r1.z, r2.z);
    // p = M^-1 (q - origin) / scale.
    Kit_pnt o(-r0.Dot(m_origin), -r1.Dot(m_origin), -r2.Dot(m_origin));
    m_x = x;
    m_y = y;
    m_z = z;
    // Must run before m_scale is replaced. With unit axes, origin (4, 0, 0) and scale 2 become
    // origin (-2, 0, 0) and scale 0.5.
    m_origin = o / m_scale;
    m_scale = 1.0 / m_scale;
    return 0;
}

Kit_pnt Kit_transfo::applyToPoint(const Kit_transfo& t, const Kit_pnt& p)
{
    return t.m_origin + t.Rotate(p) * t.m_scale;
}

Kit_vec Kit_transfo::applyToDir(const Kit_transfo& t, const Kit_vec& v)
{
    return t.Rotate(v) * t.m_scale;
}

bool Kit_transfo::IsEqual(const Kit_transfo& other) const
{
    return std::fabs(m_scale - other.m_scale) <= 1e-10 && m_x == other.m_x && m_y == other.m_y &&
           m_z == other.m_z && m_origin == other.m_origin;
}

bool Kit_transfo::IsIdentity() const { return IsEqual(Kit_transfo()); }

// The tolerance applies to squared lengths: 1 and 1.1 differ by 0.21.
bool Kit_transfo::HasEqualAxisLengths(double tolerance) const
{
    double a = m_x.SquareNorm();
    double b = m_y.SquareNorm();
    double c = m_z.SquareNorm();
    return std::fabs(a - b) <= tolerance && std::fabs(b - c) <= tolerance &&
           std::fabs(a - c) <= tolerance;
}

bool Kit_transfo::IsRightHanded() const { return m_x.Cross(m_y).Dot(m_z) > 0.0; }

// Measures the angle from x towards y, from 0 to 2 pi; parallel or zero axes cannot be inverted
// and give 0.0.
double Kit_AngleInFrame(const Kit_pnt& origin, const Kit_vec& x, const Kit_vec& y,
                        const Kit_pnt& point)
{
    constexpr double pi = std::numbers::pi;
    Kit_transfo frame(x, y, x.Cross(y), origin, 1.0);
    if (frame.invert() != 0) return 0.0;
    Kit_pnt local = Kit_transfo::applyToPoint(frame, point);
    double e = local.x;
    double g = local.y;
    if (std::fabs(e) < 1e-5) {
        if (g > 0.0) return pi / 2.0;
        if (g < 0.0) return 3.0 * pi / 2.0;
    }
    double angle = (std::fabs(g) < 1e-10 && std::fabs(e) < 1e-10) ? 0.0 : std::atan(g / e);
    // atan covers only the right half-plane. Local (-1, -1) gives pi/4 + pi = 5 pi/4, and (1, -1)
    // gives -pi/4 + 2 pi = 7 pi/4.
    if (e < 0.0) angle += pi;
    if (angle < 0.0) angle += 2.0 * pi;
    return angle;
}
