#pragma once
// What the revolution surface and the standard revolution surface share:
// their record (axis, origin, Y and X directions, the swept profile), the
// circle through a profile point, the exact derivatives and the conversion
// to a NURBS surface by fitting. The angle is one parameter, the profile's
// own parameter the other; which is U is the caller's.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/surfaces/kit_surface.h"

class Kit_Curve;
class Kit_NurbsSurface;
class Kit_Stream;
class Kit_transfo;

struct Kit_RevolutionSurfaceRecord {
    Kit_vec axis;
    Kit_pnt origin;
    Kit_vec yDirection;
    Kit_vec xDirection;
    Kit_SmartPtr<Kit_Curve> profile;
};

class Kit_RevolutionCore {
public:
    // Stores the profile (shared) and the normalised frame; false for an
    // empty profile or an X direction not perpendicular to the axis.
    bool SetFrame(const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin,
                  const Kit_vec& axis, const Kit_vec& xDirection, const Kit_vec& yDirection);
    // A copy with a clone of the profile.
    void CopyFrom(const Kit_RevolutionCore& other);

    // The Y direction, filled with axis x X when it is zero.
    Kit_vec YDirection();
    // The unit axis the rotation turns about: reversed when the stored Y
    // makes the frame left-handed, so that the angle turns from X toward Y.
    // The stored axis is not changed.
    Kit_vec TurningAxis() const;

    // The point at that angle of the circle through the profile point at t.
    Kit_ErrorStatus PointAt(double angle, double t, Kit_pnt& point) const;
    // Exact derivatives up to order 2 in the angle and the profile; a
    // derivative pair beyond (0, 2), (1, 1), (2, 0) gives -1006. With
    // angleFirst, entry (i, j) has i the order in the angle.
    Kit_ErrorStatus Derivatives(double angle, double t, bool angleFirst, int maxI, int maxJ,
                                int maxOrder, Kit_vec* vectors) const;
    // The NURBS surface over the angle and profile ranges: a fitted profile
    // swept by fitted circles. The profile is trimmed on a copy, never in
    // place. segments -1 takes the arc-segment count of the largest circle.
    Kit_SmartPtr<Kit_NurbsSurface> Convert(const double angles[2], const double profileRange[2],
                                           int segments, bool angleInU, int sourceType) const;

    void Transform(const Kit_transfo& placement);
    Kit_ErrorStatus Serialize(Kit_Stream& stream);
    int Size() const;

    Kit_RevolutionSurfaceRecord record;
};

// What the revolution surface (angle in U) and the standard revolution
// surface (angle in V) share beyond the record: size, transformation,
// streaming, the frame getters, the single derivative through the table,
// and the cached conversion. It has no class id of its own.
class Kit_RevolutionBase : public Kit_Surface {
public:
    int GetSize() const override;
    // Moves the profile (shared) and the frame; a mirror reverses the axis.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    // Surface record, origin, axis, X, Y, then the profile as any curve.
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    // Entry (i, j) of EvaluateDerivatives.
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;

    Kit_vec GetZDirection() const { return m_core.record.axis; }
    Kit_pnt GetOrigin() const { return m_core.record.origin; }
    Kit_vec GetXDirection() const { return m_core.record.xDirection; }
    Kit_vec GetYDirection() { return m_core.YDirection(); }
    Kit_SmartPtr<Kit_Curve> GetSweptCurve() const { return m_core.record.profile; }

protected:
    Kit_RevolutionBase() = default;
    Kit_RevolutionBase(const Kit_RevolutionBase& other);

    Kit_RevolutionCore& Core() { return m_core; }
    const Kit_RevolutionCore& Core() const { return m_core; }
    // The NURBS form: empty for an unbounded line profile without a box;
    // the cached one when there is one; else made over the box given (not
    // cached) or the trimming box (cached). segments -1 lets the largest
    // circle decide.
    Kit_SmartPtr<Kit_NurbsSurface> RevolutionToNurbs(const double* box, bool angleInU,
                                                     int segments);

private:
    Kit_RevolutionCore m_core;
};
