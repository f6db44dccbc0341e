#pragma once
// The elementary surfaces: cylinder, cone, sphere and torus. Each is a
// revolution surface of a line or circle profile (which gives them their
// NURBS form, trimming, transformation and streaming) and answers points,
// normals and domain in closed form from its radii.

#include "kit/surfaces/kit_revolution_surface.h"

class Kit_CylindricalSurface : public Kit_RevolutionSurface {
public:
    static constexpr int kClassId = kitClassCylindricalSurface;

    Kit_CylindricalSurface(const Kit_CylindricalSurface& other);
    // Empty when |axis . xDirection| > 1e-6 or |radius| < 1e-10. A zero
    // yDirection becomes axis x xDirection. The axis is kept as given: its
    // length is the V scale.
    static Kit_SmartPtr<Kit_CylindricalSurface> Create(const Kit_pnt& origin, const Kit_vec& axis,
                                                       const Kit_vec& xDirection, double radius,
                                                       const Kit_vec& yDirection);
    static Kit_CylindricalSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_CylindricalSurface* Clone() const override;

    // O + R (cos u X + sin u Y) + v A.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // R (cos u X + sin u Y): its length is the radius.
    Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal) override;
    // U = [0, 2 pi]; V = the trim box's, else unbounded.
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // -1006 for (i, 0) with i >= 3.
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;
    // First order only (-1006 above).
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

    double GetRadius() const { return m_radius; }

private:
    Kit_CylindricalSurface() = default;
    double m_radius = 0.0;
};

class Kit_ConicalSurface : public Kit_RevolutionSurface {
public:
    static constexpr int kClassId = kitClassConicalSurface;

    Kit_ConicalSurface(const Kit_ConicalSurface& other);
    // Empty when the unit axis and X are not perpendicular (1e-6). The axis
    // is stored with the length of the given X.
    static Kit_SmartPtr<Kit_ConicalSurface> Create(const Kit_pnt& origin, const Kit_vec& axis,
                                                   const Kit_vec& xDirection, double radius,
                                                   double halfAngle, const Kit_vec& yDirection);
    static Kit_ConicalSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_ConicalSurface* Clone() const override;

    // O + (R + v sin a)(cos u X + sin u Y) + v cos a A.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // As the cylinder's. Normals go through the NURBS form and the kernel,
    // derivatives through the profile line.
    Kit_ErrorStatus GetDomain(double box[4]) override;

    double GetRadius() const { return m_radius; }
    double GetHalfAngle() const { return m_halfAngle; }

private:
    Kit_ConicalSurface() = default;
    double m_radius = 0.0;
    double m_halfAngle = 0.0;
};

class Kit_SphericalSurface : public Kit_RevolutionSurface {
public:
    static constexpr int kClassId = kitClassSphericalSurface;

    Kit_SphericalSurface(const Kit_SphericalSurface& other);
    // Empty when |axis . xDirection| > 1e-6 or |radius| < 1e-10.
    static Kit_SmartPtr<Kit_SphericalSurface> Create(const Kit_pnt& centre, const Kit_vec& axis,
                                                     const Kit_vec& xDirection, double radius,
                                                     const Kit_vec& yDirection);
    static Kit_SphericalSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_SphericalSurface* Clone() const override;

    // O + R cos v (cos u X + sin u (A x X)) + R sin v A.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal) override;
    // Always (0, 2 pi, -pi/2, pi/2).
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // First order only (-1006 above).
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

    double GetRadius() const { return m_radius; }

private:
    Kit_SphericalSurface() = default;
    double m_radius = 0.0;
};

class Kit_ToroidalSurface : public Kit_RevolutionSurface {
public:
    static constexpr int kClassId = kitClassToroidalSurface;

    Kit_ToroidalSurface(const Kit_ToroidalSurface& other);
    // Empty when |axis . xDirection| > 1e-6 or |majorRadius| < 1e-10.
    static Kit_SmartPtr<Kit_ToroidalSurface> Create(const Kit_pnt& centre, const Kit_vec& axis,
                                                    const Kit_vec& xDirection, double majorRadius,
                                                    double minorRadius, const Kit_vec& yDirection);
    static Kit_ToroidalSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_ToroidalSurface* Clone() const override;

    // O + (Rm + r cos v)(cos u X + sin u W) + r sin v A, W = A x X; the
    // tube term takes -A when the stored Y is not W.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal) override;
    // U = [0, 2 pi], V = the tube circle's domain.
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // First derivatives in closed form; -1006 for other orders.
    virtual Kit_ErrorStatus EvaluateExactPartialDerivative(const double& u, const double& v, int i,
                                                           int j, Kit_vec& vector);

    double GetMajorRadius() const { return m_major; }
    double GetMinorRadius() const { return m_minor; }

private:
    Kit_ToroidalSurface() = default;
    double m_minor = 0.0;
    double m_major = 0.0;
};
