#pragma once
// The two surfaces swept linearly between curves: the linear extrusion
// (K(u) + v D) and the ruled surface ((1 - v) C1(u) + v C2(u)). Both have
// exact NURBS forms, degree 1 in V. Their curves are shared with whoever
// built them and are never trimmed or replaced by a conversion.

#include "kit/surfaces/kit_surface.h"

class Kit_Curve;
class Kit_NurbsCurve;

// Both curves on one basis, in place: the lower degree raised, b
// reparametrised to a's domain, each given the knots it lacks. False when
// they still differ in degree or point count.
bool Kit_MakeNurbsCurvesCompatible(Kit_SmartPtr<Kit_NurbsCurve>& a,
                                   Kit_SmartPtr<Kit_NurbsCurve>& b);

class Kit_LinearExtrusionSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassLinearExtrusionSurface;

    Kit_LinearExtrusionSurface(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_vec& direction);
    Kit_LinearExtrusionSurface(const Kit_LinearExtrusionSurface& other);
    ~Kit_LinearExtrusionSurface() override;

    // Empty when |direction| < 1e-8.
    static Kit_SmartPtr<Kit_LinearExtrusionSurface> Create(const Kit_SmartPtr<Kit_Curve>& curve,
                                                           const Kit_vec& direction);
    static Kit_LinearExtrusionSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_LinearExtrusionSurface* Clone() const override;

    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // True for a periodic curve.
    bool IsUClosed() override;
    // Over the trimming box; empty for an untrimmed surface.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // U = the curve's domain; V = the trim box's, else unbounded.
    Kit_ErrorStatus GetDomain(double box[4]) override;
    Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i, int j,
                                              Kit_vec& vector, int mode) override;

    Kit_vec GetZDirection() const { return m_direction; }
    Kit_SmartPtr<Kit_Curve> GetSweptCurve() const { return m_curve; }
    // After a scaling placement: V becomes a distance, a line is normalised.
    Kit_ErrorStatus RescaleFrame();

private:
    Kit_vec m_direction;
    Kit_SmartPtr<Kit_Curve> m_curve;
};

class Kit_RuledSurface : public Kit_Surface {
public:
    static constexpr int kClassId = kitClassRuledSurface;

    Kit_RuledSurface(const Kit_RuledSurface& other);
    ~Kit_RuledSurface() override;

    // Empty when either curve is empty.
    static Kit_SmartPtr<Kit_RuledSurface> Create(const Kit_SmartPtr<Kit_Curve>& first,
                                                 const Kit_SmartPtr<Kit_Curve>& second);
    static Kit_RuledSurface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_RuledSurface* Clone() const override;

    // Both curves at u, the second one's range mapped linearly onto the
    // first one's; the second curve's status when it fails.
    Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) override;
    // Both curves brought to one NURBS basis (on copies), degree 1 in V over
    // [0, 1]; the box, or the trimming box, trims it in U.
    Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) override;
    // U = the first curve's range, V = [0, 1].
    Kit_ErrorStatus GetDomain(double box[4]) override;

    Kit_SmartPtr<Kit_Curve> GetFirstCurve() const { return m_first; }
    Kit_SmartPtr<Kit_Curve> GetSecondCurve() const { return m_second; }

private:
    Kit_RuledSurface() = default;

    Kit_SmartPtr<Kit_Curve> m_first;
    Kit_SmartPtr<Kit_Curve> m_second;
};
