#pragma once
// Kit_Line: a straight curve, origin + t x direction, unbounded or trimmed to
// a segment. The direction keeps its length, so a segment built from two
// points runs over [0, 1]; Normalize rescales it to arc length.

#include "kit/curves/kit_curve.h"

class Kit_Line : public Kit_Curve {
public:
    static constexpr int kClassId = 100;

    // Unbounded line.
    Kit_Line(const Kit_pnt& origin, const Kit_vec& direction);
    // Segment from start (t = 0) to end (t = 1).
    Kit_Line(const Kit_pnt& start, const Kit_pnt& end);
    // The copy owns a clone of the source's attributes.
    Kit_Line(const Kit_Line& other);
    ~Kit_Line() override;

    static Kit_SmartPtr<Kit_Line> create(const Kit_pnt& start, const Kit_pnt& end);
    static Kit_SmartPtr<Kit_Line> create(const Kit_pnt& origin, const Kit_vec& direction);
    static Kit_Line* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Line* Clone() const override;

    Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max) override;
    using Kit_Curve::GetBoundingBox;
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    // The foot point's parameter; -1002 when the point lies 0.001 or more away.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    // The unit direction.
    Kit_ErrorStatus EvaluateDerivative(double t, Kit_vec& derivative) override;
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;
    void Normalize() override;
    Kit_ErrorStatus EvaluateNthDerivative(double t, int order, Kit_vec& vector) override;

    Kit_pnt GetOrigin() const { return m_origin; }
    Kit_vec GetDirection() const { return m_direction; }

private:
    Kit_pnt m_origin;
    Kit_vec m_direction;
};
