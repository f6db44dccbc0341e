#pragma once
// Kit_PlaneSurface: the point origin + u U + v V. The lengths of U and V set
// the parameter scales; the normal is stored as given.

#include "kit/surfaces/kit_surface.h"

struct Kit_PlaneRecord {
    Kit_pnt origin;
    Kit_vec normal;
    Kit_vec uDirection;
    Kit_vec vDirection;
};

class Kit_PlaneSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassPlaneSurface;
    // Rows and columns of the patch made for non-linearly placed planes.
    static constexpr int kDenseNet = 20;

    Kit_PlaneSurface(const Kit_PlaneSurface& other);
    ~Kit_PlaneSurface() override;

    // Empty when |normal . uDirection| > 1e-6. A zero vDirection becomes
    // normal x uDirection.
    static Kit_SmartPtr<Kit_PlaneSurface> Create(const Kit_pnt& origin, const Kit_vec& normal,
                                                 const Kit_vec& uDirection,
                                                 const Kit_vec& vDirection);
    static Kit_PlaneSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_PlaneSurface* Clone() const override;

    // The stored normal, everywhere.
    Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal) override;
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // A degree-1 patch over the trimming box (or the box given to an
    // untrimmed plane); empty for an untrimmed plane without a box.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // The trim box when trimmed; otherwise unbounded with -1002.
    Kit_ErrorStatus GetDomain(double box[4]) override;
    // (0, 0) the point, (1, 0) U, (0, 1) V, any other order the zero vector.
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;

    // Rescales the trim box to lengths and normalises the frame; points
    // keep their places.
    Kit_ErrorStatus RescaleFrame();

    Kit_pnt GetOrigin() const { return m_plane.origin; }
    Kit_vec GetNormal() const { return m_plane.normal; }
    Kit_vec GetUDirection() const { return m_plane.uDirection; }
    Kit_vec GetVDirection() const { return m_plane.vDirection; }

private:
    Kit_PlaneSurface() = default;

    Kit_PlaneRecord m_plane;
};
