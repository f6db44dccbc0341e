#pragma once
// Kit_TransformedSurface: a basis surface seen through a placement, with the
// basis's parameters, domain and closedness. Its NURBS form is a copy of the
// basis's moved by the placement.

#include "kit/base/kit_transfo.h"
#include "kit/surfaces/kit_surface.h"

class Kit_TransformedSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassTransformedSurface;

    Kit_TransformedSurface(const Kit_TransformedSurface& other);
    ~Kit_TransformedSurface() override;

    // Empty for an empty basis. The basis is shared and gets this surface's
    // trim box (its own box or domain).
    static Kit_SmartPtr<Kit_TransformedSurface> create(const Kit_SmartPtr<Kit_Surface>& basis,
                                                       const Kit_transfo& placement);
    static Kit_TransformedSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    // The basis takes the placement and then t; the placement becomes the
    // identity.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    // Surface part, basis, then origin, X, Y, Z and scale as thirteen doubles.
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_TransformedSurface* Clone() const override;

    // The placement applied to the basis's point.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // A moved copy of the basis's NURBS form; empty when the basis has none.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    Kit_ErrorStatus GetDomain(double box[4]) override;

    Kit_transfo GetTransfo() const { return m_placement; }
    Kit_Surface* GetBasisSurface() const override { return m_basis.get(); }
    Kit_SmartPtr<Kit_Surface> GetBasis() const { return m_basis; }

private:
    Kit_TransformedSurface(const Kit_SmartPtr<Kit_Surface>& basis, const Kit_transfo& placement);

    Kit_transfo m_placement;
    Kit_SmartPtr<Kit_Surface> m_basis;
};
