/*
 * Builds and evaluates cylinders, cones, spheres and tori as special surfaces of revolution.
 * Create stores each shape in two forms: a frame and profile curve in the revolution record
 * reached through Core(), and radii or an angle in members, from which points are computed
 * directly. Transform and Serialize therefore run the base class first and then handle the
 * members, so that both forms stay in step. U is the angle about the axis, starting at the X
 * direction; V runs along the profile, as a length for cylinder and cone and as an angle for
 * sphere and torus.
 */
#include "kit/surfaces/kit_elementary_surfaces.h"

#include <cmath>
#include <numbers>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;

// Takes the vector by value, because Normalize changes it in place and the caller's vector must
// stay as it was.
Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

Kit_vec OrAxisCrossX(const Kit_vec& y, const Kit_vec& axis, const Kit_vec& x)
{
    // A zero Y stands for "none given" and is replaced by axis x X, which makes a right-handed
    // frame: axis (0,0,1) and X (1,0,0) give Y (0,1,0). A given Y is kept even if it makes the
    // frame left-handed. The cross product has the lengths of its inputs in it and is not
    // normalised here.
    return y == Kit_vec(0, 0, 0) ? Kit_vec(axis.Cross(x)) : y;
}

// U all the way round; V the trim box's when trimmed, else unbounded.
void RoundAndLinearDomain(const Kit_SurfaceRecord& trim, double box[4])
{
    // The box order is u min, u max, v min, v max. A U range in the trim record is not consulted.
    box[0] = 0.0;
    box[1] = kTwoPi;
    box[2] = trim.trimmed ? trim.vmin : -kKitUnbounded;
    box[3] = trim.trimmed ? trim.vmax : kKitUnbounded;
}

// The record's doubles after the revolution record.
Kit_ErrorStatus SerializeValues(Kit_Stream& stream, double* values, int count)
{
    // Holds at most two values, so count must not exceed 2. Reading goes through this copy so that
    // a failure on the second value leaves the caller's first value unchanged too.
    double read[2] = {0.0, 0.0};
    for (int k = 0; k < count; ++k) {
        read[k] = values[k];
        stream.Serialize8(read[k]);
    }
    // Only a read that fully succeeded is copied back; when writing, the caller's values are left
    // alone.
    if (!stream.IsWriting() && !stream.Failed()) {
        for (int k = 0; k < count; ++k) values[k] = read[k];
    }
    return stream.Status();
}

}  // namespace

// Cylinder.

Kit_CylindricalSurface::Kit_CylindricalSurface(const Kit_CylindricalSurface& other)
    : Kit_RevolutionSurface(other), m_radius(other.m_radius)
{
}

Kit_SmartPtr<Kit_CylindricalSurface> Kit_CylindricalSurface::Create(const Kit_pnt& origin,
                                                                    const Kit_vec& axis,
                                                                    const Kit_vec& xDirection,
                                                                    double radius,
                                                                    const Kit_vec& yDirection)
{
    // The dot product uses the vectors as given, so their lengths count in the perpendicularity
    // test. The radius is tested by magnitude, so a negative one passes.
    if (std::fabs(axis.Dot(xDirection)) > 1e-6 || std::fabs(radius) < 1e-10) return nullptr;
    Kit_SmartPtr<Kit_CylindricalSurface> s(new Kit_CylindricalSurface());
    Kit_RevolutionSurfaceRecord& r = s->Core().record;
    // Kept at its given length, unlike the X and Y directions. That length is the distance covered
    // by one unit of V, here and in the profile line below.
    r.axis = axis;
    r.origin = origin;
    r.xDirection = Unit(xDirection);
    r.yDirection = Unit(OrAxisCrossX(yDirection, axis, xDirection));
    s->m_radius = radius;
    // The line at U = 0, starting one radius from the origin along X. It needs the unit X set
    // above; with a longer X it would lie off the surface that EvaluatePoint gives.
    r.profile = Kit_Line::create(origin + r.xDirection * radius, axis);
    return s;
}

Kit_CylindricalSurface* Kit_CylindricalSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_CylindricalSurface>(object);
}

bool Kit_CylindricalSurface::IsKindOf(const int& classId) const
{
    // Accepts its own id, then asks up the chain, so a cylinder also answers to the ids its base
    // class accepts.
    return classId == kClassId || Kit_RevolutionSurface::IsKindOf(classId);
}

// The 8 bytes are the one double this class adds to the base.
int Kit_CylindricalSurface::GetSize() const { return Kit_RevolutionSurface::GetSize() + 8; }

Kit_ErrorStatus Kit_CylindricalSurface::Transform(const Kit_transfo& placement)
{
    Kit_RevolutionSurface::Transform(placement);
    // The radius is held outside the revolution record, so it has to be scaled separately: a
    // radius of 5 under a scale of 2 becomes 10.
    m_radius *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_CylindricalSurface::Serialize(Kit_Stream& stream)
{
    // The base part comes first in the stream and the radius after it; reading and writing share
    // this code, so the order is the format. If the base part fails, the radius is not touched.
    const Kit_ErrorStatus status = Kit_RevolutionSurface::Serialize(stream);
    if (status != kitNoError) return status;
    return SerializeValues(stream, &m_radius, 1);
}

Kit_CylindricalSurface* Kit_CylindricalSurface::Clone() const
{
    // Goes through the copy constructor, so a member added to the class must be added there as
    // well or the clone will lack it.
    return new Kit_CylindricalSurface(*this);
}

Kit_ErrorStatus Kit_CylindricalSurface::EvaluatePoint(const double& u, const double& v,
                                                      Kit_pnt& point)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // With unit axes X, Y, Z at the origin, radius 5, u = pi/2 and v = 2 this gives (0, 5, 2). An
    // axis of length 2 would give height 4.
    point = r.origin + (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * m_radius +
            r.axis * v;
    return kitNoError;
}

Kit_ErrorStatus Kit_CylindricalSurface::EvaluateNormal(const double& u, const double&,
                                                       Kit_vec& normal)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // Points along the radius and has its length, not length 1; a caller that needs a unit vector
    // must normalise it.
    normal = (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * m_radius;
    return kitNoError;
}

Kit_ErrorStatus Kit_CylindricalSurface::GetDomain(double box[4])
{
    RoundAndLinearDomain(SurfaceRecord(), box);
    return kitNoError;
}

Kit_ErrorStatus Kit_CylindricalSurface::EvaluatePartialDerivative(const double& u, const double& v,
                                                                  int i, int j, Kit_vec& vector,
                                                                  int)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    const Kit_vec radial = r.xDirection * std::cos(u) + r.yDirection * std::sin(u);
    const Kit_vec tangent = r.yDirection * std::cos(u) - r.xDirection * std::sin(u);
    // Zero is the right answer for the cases not listed below: the surface is linear in V and its
    // V direction does not depend on U, so mixed derivatives and those of second or higher order
    // in V vanish.
    vector = Kit_vec(0, 0, 0);
    if (i == 0 && j == 0) {
        Kit_pnt p;
        EvaluatePoint(u, v, p);
        vector = p;
    } else if (j == 0 && i == 1) {
        vector = tangent * m_radius;
    } else if (j == 0 && i == 2) {
        // The second derivative of the circle points back to the axis: cos and sin each return
        // with the opposite sign.
        vector = radial * -m_radius;
    } else if (j == 0 && i >= 3) {
        // Refused with an error, and the vector has already been set to zero by then.
        return kitErrorNotYetImplemented;
    } else if (i == 0 && j == 1) {
        vector = r.axis;
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_CylindricalSurface::EvaluateDerivatives(const double& u, const double& v,
                                                            int maxI, int maxJ, int maxOrder,
                                                            Kit_vec* vectors, int mode)
{
    if (maxOrder > 1) return kitErrorNotYetImplemented;
    EvaluatePartialDerivative(u, v, 0, 0, vectors[0], mode);
    // The result is a table with maxJ + 1 entries per U order. For maxI = maxJ = 1 the point goes
    // to 0, the V derivative to 1 and the U derivative to 2; entry 3, the mixed one, is not
    // written. With maxJ = 0 the U derivative moves to 1.
    if (maxI != 0) EvaluatePartialDerivative(u, v, 1, 0, vectors[maxJ + 1], mode);
    if (maxJ != 0) EvaluatePartialDerivative(u, v, 0, 1, vectors[1], mode);
    return kitNoError;
}

// Cone.

Kit_ConicalSurface::Kit_ConicalSurface(const Kit_ConicalSurface& other)
    : Kit_RevolutionSurface(other), m_radius(other.m_radius), m_halfAngle(other.m_halfAngle)
{
}

Kit_SmartPtr<Kit_ConicalSurface> Kit_ConicalSurface::Create(const Kit_pnt& origin,
                                                            const Kit_vec& axis,
                                                            const Kit_vec& xDirection,
                                                            double radius, double halfAngle,
                                                            const Kit_vec& yDirection)
{
    const Kit_vec a0 = Unit(axis), x = Unit(xDirection);
    // Tested on the unit vectors, so the tolerance concerns the angle alone. The radius is not
    // tested, which allows a cone whose apex is at the origin.
    if (std::fabs(a0.Dot(x)) > 1e-6) return nullptr;
    Kit_SmartPtr<Kit_ConicalSurface> s(new Kit_ConicalSurface());
    Kit_RevolutionSurfaceRecord& r = s->Core().record;
    const double scale = xDirection.Norm();
    // The length of the given X direction is moved into the axis, while the stored X is made unit
    // length.
    r.axis = a0 * scale;
    r.origin = origin;
    r.xDirection = x;
    r.yDirection = OrAxisCrossX(yDirection, axis, xDirection);
    s->m_radius = radius;
    s->m_halfAngle = halfAngle;
    // The slant direction: the half angle, in radians, is measured from the axis towards X, so an
    // angle of 0 would run parallel to the axis.
    const Kit_vec along = (x * std::sin(halfAngle) + a0 * std::cos(halfAngle)) * scale;
    r.profile = Kit_Line::create(origin + x * radius, along);
    return s;
}

Kit_ConicalSurface* Kit_ConicalSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_ConicalSurface>(object);
}

bool Kit_ConicalSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_RevolutionSurface::IsKindOf(classId);
}

int Kit_ConicalSurface::GetSize() const { return Kit_RevolutionSurface::GetSize() + 16; }

Kit_ErrorStatus Kit_ConicalSurface::Transform(const Kit_transfo& placement)
{
    Kit_RevolutionSurface::Transform(placement);
    // The half angle is left as it is, because uniform scaling does not change angles.
    m_radius *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_ConicalSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_RevolutionSurface::Serialize(stream);
    if (status != kitNoError) return status;
    // Radius first, then half angle, as the stream holds them. Starting from the current members
    // means that a failed read writes the same values back.
    double values[2] = {m_radius, m_halfAngle};
    const Kit_ErrorStatus read = SerializeValues(stream, values, 2);
    m_radius = values[0];
    m_halfAngle = values[1];
    return read;
}

Kit_ConicalSurface* Kit_ConicalSurface::Clone() const { return new Kit_ConicalSurface(*this); }

Kit_ErrorStatus Kit_ConicalSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // V is measured along the slant. With a unit axis, radius 5 and half angle pi/6, v = 10 gives
    // radius 5 + 10 * 0.5 = 10 at height 8.66, and v = -10 gives radius 0, the apex.
    const double radius = m_radius + v * std::sin(m_halfAngle);
    point = r.origin + (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * radius +
            r.axis * (v * std::cos(m_halfAngle));
    return kitNoError;
}

Kit_ErrorStatus Kit_ConicalSurface::GetDomain(double box[4])
{
    RoundAndLinearDomain(SurfaceRecord(), box);
    return kitNoError;
}

// Sphere.

Kit_SphericalSurface::Kit_SphericalSurface(const Kit_SphericalSurface& other)
    : Kit_RevolutionSurface(other), m_radius(other.m_radius)
{
}

Kit_SmartPtr<Kit_SphericalSurface> Kit_SphericalSurface::Create(const Kit_pnt& centre,
                                                                const Kit_vec& axis,
                                                                const Kit_vec& xDirection,
                                                                double radius,
                                                                const Kit_vec& yDirection)
{
    // Checked before anything is allocated; the radius again counts by magnitude only.
    if (std::fabs(axis.Dot(xDirection)) > 1e-6 || std::fabs(radius) < 1e-10) return nullptr;
    Kit_SmartPtr<Kit_SphericalSurface> s(new Kit_SphericalSurface());
    Kit_RevolutionSurfaceRecord& r = s->Core().record;
    r.axis = Unit(axis);
    r.origin = centre;
    r.xDirection = Unit(xDirection);
    r.yDirection = Unit(OrAxisCrossX(yDirection, axis, xDirection));
    s->m_radius = radius;
    // The meridian from pole to pole: centre + R (cos t X + sin t A).
    Kit_SmartPtr<Kit_Curve> meridian(
        Kit_Ellipse::createCircle(centre, r.xDirection.Cross(r.axis), r.xDirection, radius));
    if (!meridian) return nullptr;
    // The circle's normal is X x A, so its second direction (X x A) x X is A, and a parameter of
    // pi/2 lies at the pole on the axis side. The trim gives the half circle that GetDomain
    // reports as the V range.
    meridian->SetTrimParameters(-kHalfPi, kHalfPi);
    r.profile = meridian;
    return s;
}

Kit_SphericalSurface* Kit_SphericalSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_SphericalSurface>(object);
}

bool Kit_SphericalSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_RevolutionSurface::IsKindOf(classId);
}

int Kit_SphericalSurface::GetSize() const { return Kit_RevolutionSurface::GetSize() + 8; }

Kit_ErrorStatus Kit_SphericalSurface::Transform(const Kit_transfo& placement)
{
    Kit_RevolutionSurface::Transform(placement);
    m_radius *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_SphericalSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_RevolutionSurface::Serialize(stream);
    if (status != kitNoError) return status;
    return SerializeValues(stream, &m_radius, 1);
}

Kit_SphericalSurface* Kit_SphericalSurface::Clone() const
{
    return new Kit_SphericalSurface(*this);
}

Kit_ErrorStatus Kit_SphericalSurface::EvaluatePoint(const double& u, const double& v,
                                                    Kit_pnt& point)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // Towards the stored Y also in a left-handed (mirrored) frame, as the
    // normal, the derivatives and the NURBS form turn.
    const Kit_vec w = Core().TurningAxis().Cross(r.xDirection);
    // At v = pi/2 the cosine factor is 0, so every U gives the same pole, one radius along the
    // axis. At v = 0 the point is on the equator.
    point = r.origin + (r.xDirection * std::cos(u) + w * std::sin(u)) * (m_radius * std::cos(v)) +
            r.axis * (m_radius * std::sin(v));
    return kitNoError;
}

Kit_ErrorStatus Kit_SphericalSurface::EvaluateNormal(const double& u, const double& v,
                                                     Kit_vec& normal)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // Not multiplied by the radius, unlike the cylinder's normal: with the orthonormal frame that
    // Create makes for a default Y it has length 1.
    normal = (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * std::cos(v) +
             r.axis * std::sin(v);
    return kitNoError;
}

Kit_ErrorStatus Kit_SphericalSurface::GetDomain(double box[4])
{
    // The whole sphere, whether or not the surface is trimmed; the trim record is not looked at
    // here.
    box[0] = 0.0;
    box[1] = kTwoPi;
    box[2] = -kHalfPi;
    box[3] = kHalfPi;
    return kitNoError;
}

Kit_ErrorStatus Kit_SphericalSurface::EvaluatePartialDerivative(const double& u, const double& v,
                                                                int i, int j, Kit_vec& vector, int)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    const Kit_vec radial = r.xDirection * std::cos(u) + r.yDirection * std::sin(u);
    vector = Kit_vec(0, 0, 0);
    if (i == 0 && j == 0) {
        Kit_pnt p;
        EvaluatePoint(u, v, p);
        vector = p;
    } else if (i == 1 && j == 0) {
        // Shrinks with cos v and vanishes at the poles, where U has no direction; a caller must
        // not build a normal from it there.
        vector =
            (r.yDirection * std::cos(u) - r.xDirection * std::sin(u)) * (m_radius * std::cos(v));
    } else if (i == 0 && j == 1) {
        vector = radial * (-m_radius * std::sin(v)) + r.axis * (m_radius * std::cos(v));
    } else {
        // Second and mixed derivatives do not vanish on a sphere in general, so they are refused
        // instead of being left at zero as a valid answer.
        return kitErrorNotYetImplemented;
    }
    return kitNoError;
}

Kit_ErrorStatus Kit_SphericalSurface::EvaluateDerivatives(const double& u, const double& v,
                                                          int maxI, int maxJ, int maxOrder,
                                                          Kit_vec* vectors, int mode)
{
    if (maxOrder > 1) return kitErrorNotYetImplemented;
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // The point with the stored Y in place of A x X.
    vectors[0] =
        r.origin +
        (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * (m_radius * std::cos(v)) +
        r.axis * (m_radius * std::sin(v));
    // Same layout as for the cylinder: the U derivative starts the second row, after the maxJ + 1
    // entries of the first.
    if (maxI != 0) EvaluatePartialDerivative(u, v, 1, 0, vectors[maxJ + 1], mode);
    if (maxJ != 0) EvaluatePartialDerivative(u, v, 0, 1, vectors[1], mode);
    return kitNoError;
}

// Torus.

Kit_ToroidalSurface::Kit_ToroidalSurface(const Kit_ToroidalSurface& other)
    : Kit_RevolutionSurface(other), m_minor(other.m_minor), m_major(other.m_major)
{
}

Kit_SmartPtr<Kit_ToroidalSurface> Kit_ToroidalSurface::Create(
    const Kit_pnt& centre, const Kit_vec& axis, const Kit_vec& xDirection, double majorRadius,
    double minorRadius, const Kit_vec& yDirection)
{
    // Only the major radius is tested here. The minor one goes to createCircle, and an empty
    // circle ends Create with an empty result.
    if (std::fabs(axis.Dot(xDirection)) > 1e-6 || std::fabs(majorRadius) < 1e-10) return nullptr;
    Kit_SmartPtr<Kit_ToroidalSurface> s(new Kit_ToroidalSurface());
    Kit_RevolutionSurfaceRecord& r = s->Core().record;
    r.axis = Unit(axis);
    r.origin = centre;
    r.xDirection = Unit(xDirection);
    r.yDirection = Unit(OrAxisCrossX(yDirection, axis, xDirection));
    s->m_minor = minorRadius;
    s->m_major = majorRadius;
    // The tube section: (centre + Rm X) + r (cos t X + sin t A), with the
    // unit X so that the section lies where the points are evaluated.
    Kit_SmartPtr<Kit_Curve> tube(Kit_Ellipse::createCircle(centre + r.xDirection * majorRadius,
                                                           r.xDirection.Cross(r.axis), r.xDirection,
                                                           minorRadius));
    if (!tube) return nullptr;
    // The tube is closed, so its trim is a full turn; GetDomain later takes the V range from this
    // curve.
    tube->SetTrimParameters(0.0, kTwoPi);
    r.profile = tube;
    return s;
}

Kit_ToroidalSurface* Kit_ToroidalSurface::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_ToroidalSurface>(object);
}

bool Kit_ToroidalSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_RevolutionSurface::IsKindOf(classId);
}

int Kit_ToroidalSurface::GetSize() const { return Kit_RevolutionSurface::GetSize() + 16; }

Kit_ErrorStatus Kit_ToroidalSurface::Transform(const Kit_transfo& placement)
{
    Kit_RevolutionSurface::Transform(placement);
    // Both radii take the same factor, which keeps the ratio of tube to ring.
    m_minor *= placement.GetScale();
    m_major *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_ToroidalSurface::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_RevolutionSurface::Serialize(stream);
    if (status != kitNoError) return status;
    // Minor before major, the reverse of Create's arguments. The order here and in the two
    // assignments below must stay the same, or the radii would be swapped on reading.
    double values[2] = {m_minor, m_major};
    const Kit_ErrorStatus read = SerializeValues(stream, values, 2);
    m_minor = values[0];
    m_major = values[1];
    return read;
}

Kit_ToroidalSurface* Kit_ToroidalSurface::Clone() const { return new Kit_ToroidalSurface(*this); }

Kit_ErrorStatus Kit_ToroidalSurface::EvaluatePoint(const double& u, const double& v, Kit_pnt& point)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // Towards the stored Y, the tube towards the stored axis, whatever the
    // frame's hand: a mirrored part's tori are left-handed, and their fins
    // land on their edges only so.
    const Kit_vec w = Core().TurningAxis().Cross(r.xDirection);
    // The ring radius varies with V: major 10 and minor 3 give 13 at v = 0 on the outside, 10 at v
    // = pi/2 with height 3, and 7 at v = pi on the inside.
    point = r.origin +
            (r.xDirection * std::cos(u) + w * std::sin(u)) * (m_major + m_minor * std::cos(v)) +
            r.axis * (m_minor * std::sin(v));
    return kitNoError;
}

Kit_ErrorStatus Kit_ToroidalSurface::EvaluateNormal(const double& u, const double& v,
                                                    Kit_vec& normal)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    // The direction from the tube's centre circle to the point, so neither radius enters and V
    // alone sets the tilt towards the axis.
    normal = (r.xDirection * std::cos(u) + r.yDirection * std::sin(u)) * std::cos(v) +
             r.axis * std::sin(v);
    return kitNoError;
}

Kit_ErrorStatus Kit_ToroidalSurface::GetDomain(double box[4])
{
    box[0] = 0.0;
    box[1] = kTwoPi;
    box[2] = 0.0;
    box[3] = kTwoPi;
    // The full turn set above is only the fallback for a surface without a profile; otherwise the
    // profile's own range replaces it, so a profile trimmed to part of the tube narrows V.
    if (Core().record.profile) Core().record.profile->GetDomain(box[2], box[3]);
    return kitNoError;
}

Kit_ErrorStatus Kit_ToroidalSurface::EvaluateExactPartialDerivative(const double& u,
                                                                    const double& v, int i, int j,
                                                                    Kit_vec& vector)
{
    const Kit_RevolutionSurfaceRecord& r = Core().record;
    const Kit_vec radial = r.xDirection * std::cos(u) + r.yDirection * std::sin(u);
    if (i == 0 && j == 0) {
        Kit_pnt p;
        const Kit_ErrorStatus status = EvaluatePoint(u, v, p);
        vector = p;
        return status;
    }
    if (i == 1 && j == 0) {
        // The length is the distance from the axis at this V, for example 13 on the outside and 7
        // on the inside for radii 10 and 3.
        vector = (r.yDirection * std::cos(u) - r.xDirection * std::sin(u)) *
                 (m_major + m_minor * std::cos(v));
        return kitNoError;
    }
    if (i == 0 && j == 1) {
        vector = radial * (-m_minor * std::sin(v)) + r.axis * (m_minor * std::cos(v));
        return kitNoError;
    }
    // Here the vector is left as the caller passed it, unlike the sphere, which sets it to zero
    // first; the status must be checked before the vector is used.
    return kitErrorNotYetImplemented;
}
