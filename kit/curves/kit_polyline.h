#pragma once
// Kit_Polyline: a chain of straight segments through a list of points. Its
// parameter runs over [0, n - 1] for n points, one unit per segment, whatever
// its trim. It is also the polyline approximation cached by every curve.

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

class Kit_Polyline : public Kit_Curve {
public:
    static constexpr int kClassId = 101;

    explicit Kit_Polyline(const Kit_tab<Kit_pnt>& points);
    Kit_Polyline(const Kit_pnt& start, const Kit_pnt& end);
    // The copy owns a clone of the source's attributes.
    Kit_Polyline(const Kit_Polyline& other);
    ~Kit_Polyline() override;

    // Null for an empty table.
    static Kit_SmartPtr<Kit_Polyline> create(const Kit_tab<Kit_pnt>& points);
    static Kit_SmartPtr<Kit_Polyline> create(const Kit_pnt& start, const Kit_pnt& end);
    static Kit_SmartPtr<Kit_Polyline> createCopy(const Kit_Polyline& polyline);
    static Kit_Polyline* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    // Counts the points in use, not the table's reserve.
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Polyline* Clone() const override;

    Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max) override;
    using Kit_Curve::GetBoundingBox;
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    // Not provided: -1006.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    // -1005 outside [0, n - 1].
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;

    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    // Throws "Out Of Range" for an index not below the count.
    const Kit_pnt& Point(int i) const;
    // Drops both caches before handing out the point for modification.
    Kit_pnt& Point(int i);
    bool IsStraight() const;

private:
    Kit_tab<Kit_pnt> m_points;
};
