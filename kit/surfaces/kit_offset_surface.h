#pragma once
// Kit_OffsetSurface: the surface at a signed distance from a basis surface
// along the basis's unit normal, with the basis's parameters and domain. Its
// NURBS form comes from the registered offset approximation.

#include "kit/surfaces/kit_surface.h"

class Kit_OffsetSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassOffsetSurface;

    Kit_OffsetSurface(const Kit_OffsetSurface& other);
    ~Kit_OffsetSurface() override;

    // Empty for an empty basis or |distance| < 1e-10. The basis is shared and
    // gets this surface's trim box (its own box or domain).
    static Kit_SmartPtr<Kit_OffsetSurface> create(const Kit_SmartPtr<Kit_Surface>& basis,
                                                  const double& distance);
    static Kit_OffsetSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    // The basis moves in place, the distance scales, the NURBS form is dropped.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    // Surface part, distance, basis. Reading a record without a basis fails.
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_OffsetSurface* Clone() const override;

    // The basis's normal.
    Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal) override;
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // The cached approximation, made on first use; empty when none is made.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    Kit_ErrorStatus GetDomain(double box[4]) override;
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;
    // Point and first derivatives: -1006 above first order in u or v, and
    // for the mixed (1, 1) entry, which needs third derivatives of the
    // basis; -1002 where the basis's normal vanishes.
    Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI, int maxJ,
                                        int maxOrder, Kit_vec* vectors, int mode) override;

    double GetDistance() const { return m_distance; }
    Kit_Surface* GetBasisSurface() const override { return m_basis.get(); }
    Kit_SmartPtr<Kit_Surface> GetBasis() const { return m_basis; }

private:
    Kit_OffsetSurface(const Kit_SmartPtr<Kit_Surface>& basis, double distance);

    double m_distance = 0.0;
    Kit_SmartPtr<Kit_Surface> m_basis;
};
