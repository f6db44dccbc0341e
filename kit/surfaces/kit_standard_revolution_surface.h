#pragma once
// Kit_StandardRevolutionSurface: the revolution surface with U the profile's
// parameter and V the angle in radians.

#include "kit/surfaces/kit_revolution_core.h"

class Kit_StandardRevolutionSurface : public Kit_RevolutionBase {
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
    int GetType() const override { return kClassId; }
    Kit_StandardRevolutionSurface* Clone() const override;

    // Also trims the profile to the U range.
    Kit_ErrorStatus SetTrimUVBox(const double box[4]) override;
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // U = the profile's domain, V = [0, 2 pi].
    Kit_ErrorStatus GetDomain(double box[4]) override;
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

private:
    Kit_StandardRevolutionSurface() = default;
};
