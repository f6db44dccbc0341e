#pragma once
// Kit_RevolutionSurface: a profile curve turned about an axis; U is the
// angle in radians, V the profile's parameter. The base of the elementary
// surfaces (cylinder, cone, sphere, torus).

#include "kit/surfaces/kit_revolution_core.h"

class Kit_Curve;

class Kit_RevolutionSurface : public Kit_RevolutionBase {
public:
    static constexpr int kClassId = kitClassRevolutionSurface;
    // Arc segments of the NURBS form of a non-linearly placed surface.
    static constexpr int kDenseSegments = 16;

    Kit_RevolutionSurface(const Kit_RevolutionSurface& other);
    ~Kit_RevolutionSurface() override;

    // Empty for an empty profile or an X direction not perpendicular to
    // the axis. The profile is shared, not copied.
    static Kit_SmartPtr<Kit_RevolutionSurface> Create(const Kit_SmartPtr<Kit_Curve>& profile,
                                                      const Kit_pnt& origin, const Kit_vec& axis,
                                                      const Kit_vec& xDirection,
                                                      const Kit_vec& yDirection);
    static Kit_RevolutionSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_RevolutionSurface* Clone() const override;

    // Also trims the profile to the V range.
    Kit_ErrorStatus SetTrimUVBox(const double box[4]) override;
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // The fitted NURBS form over the box (or the trimming box); empty for
    // an unbounded line profile without a box.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // U = [0, 2 pi], V = the profile's domain.
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // Exact, up to order 2 (-1006 beyond (0, 2), (1, 1), (2, 0)).
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

    // Distance of the profile's end point from the axis.
    double DistanceToAxis();
    // After a scaling placement: V rescaled by |Y|, the frame normalised,
    // a line profile normalised.
    Kit_ErrorStatus RescaleFrame();

protected:
    Kit_RevolutionSurface();
    // Stores the frame and the profile; false when refused.
    bool SetFrame(const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin,
                  const Kit_vec& axis, const Kit_vec& xDirection, const Kit_vec& yDirection)
    {
        return Core().SetFrame(profile, origin, axis, xDirection, yDirection);
    }
};
