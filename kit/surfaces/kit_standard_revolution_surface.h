#pragma once
// Kit_StandardRevolutionSurface: the revolution surface with U the profile's
// parameter and V the angle in radians.

#include "kit/surfaces/kit_revolution_core.h"
#include "kit/surfaces/kit_surface.h"

class Kit_StandardRevolutionSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassStandardRevolutionSurface;

    Kit_StandardRevolutionSurface(const Kit_StandardRevolutionSurface& other);
    ~Kit_StandardRevolutionSurface() override;

    // As Kit_RevolutionSurface::Create.
    static Kit_SmartPtr<Kit_StandardRevolutionSurface> Create(
        const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin, const Kit_vec& axis,
        const Kit_vec& xDirection, const Kit_vec& yDirection);
    static Kit_StandardRevolutionSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_StandardRevolutionSurface* Clone() const override;

    // Also trims the profile to the U range.
    Kit_ErrorStatus SetTrimUVBox(const double box[4]) override;
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // U = the profile's domain, V = [0, 2 pi].
    Kit_ErrorStatus GetDomain(double box[4]) override;
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

    Kit_vec GetZDirection() const { return m_core.record.axis; }
    Kit_pnt GetOrigin() const { return m_core.record.origin; }
    Kit_vec GetXDirection() const { return m_core.record.xDirection; }
    Kit_vec GetYDirection() { return m_core.YDirection(); }
    Kit_SmartPtr<Kit_Curve> GetSweptCurve() const { return m_core.record.profile; }

private:
    Kit_StandardRevolutionSurface() = default;

    Kit_RevolutionCore m_core;
};
