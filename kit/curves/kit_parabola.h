#pragma once
// Kit_Parabola: y^2 = 4 f x in the conic's frame, with the vertex at the
// centre, unbounded in both directions.

#include "kit/curves/kit_conic.h"

class Kit_Parabola : public Kit_Conic {
public:
    static constexpr int kClassId = 114;

    Kit_Parabola(const Kit_pnt& vertex, const Kit_vec& normal, const Kit_vec& xDirection,
                 double focal);
    Kit_Parabola(const Kit_Parabola& other);
    ~Kit_Parabola() override;

    static Kit_SmartPtr<Kit_Parabola> create(const Kit_pnt& vertex, const Kit_vec& normal,
                                             const Kit_vec& xDirection, double focal);
    static Kit_Parabola* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Parabola* Clone() const override;

    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    // Not provided: -1006.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    // The points at the ends of the trim, or of the unbounded domain.
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;

    double FirstValue() const override { return m_focal; }
    double GetFocal() const { return m_focal; }

private:
    double m_focal;
};
