#pragma once
// Kit_OffsetCurve: the curve at a constant distance from a basis curve in its
// plane, on the side fixed by a reference direction. Its geometry is the
// kernel's planar offset of the basis; trim, reversal and domain are carried
// by the basis, which the offset curve owns.

#include "kit/curves/kit_curve.h"

class Kit_OffsetCurve : public Kit_Curve {
public:
    static constexpr int kClassId = kitClassOffsetCurve;

    Kit_OffsetCurve(const Kit_OffsetCurve& other);
    ~Kit_OffsetCurve() override;

    // Null for an empty basis, a zero direction or |distance| < 1e-10. The
    // basis is shared and trimmed to its own range.
    static Kit_SmartPtr<Kit_OffsetCurve> create(const Kit_SmartPtr<Kit_Curve>& basis,
                                                const double& distance, const Kit_pnt& direction);
    static Kit_OffsetCurve* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    // The basis and the direction move, the distance scales.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_OffsetCurve* Clone() const override;

    Kit_ErrorStatus SetTrimParameters(double t0, double t1) override;
    Kit_ErrorStatus ReverseTrim() override;
    bool IsPeriodic() override;
    // False when the offset cannot be computed.
    bool IsClosed(double tolerance) override;
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    // The kernel's offset of the basis; empty when it cannot be computed.
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    // -1002 when the offset cannot be computed (the point is unchanged).
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    // The offset's points at the trim's ends; the origin when the offset
    // cannot be computed.
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    // The basis is reversed and the distance changes sign.
    Kit_ErrorStatus Reverse() override;

    double GetDistance() const { return m_distance; }
    Kit_pnt GetDirection() const { return m_direction; }
    Kit_SmartPtr<Kit_Curve> GetBasisCurve() const { return m_basis; }

private:
    Kit_OffsetCurve(const Kit_SmartPtr<Kit_Curve>& basis, double distance,
                    const Kit_pnt& direction);
    Kit_pnt EndOfTrim(bool start);

    double m_distance = 0.0;
    Kit_SmartPtr<Kit_Curve> m_basis;
    Kit_pnt m_direction;
};
