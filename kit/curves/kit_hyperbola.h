#pragma once
// Kit_Hyperbola: the branch on the +X side, P(t) = O + R1 sqrt(1 + (t/R2)^2) X
// + t Y; the parameter is the Y coordinate. Unbounded unless trimmed, and a
// trimmed hyperbola's domain is its trim.

#include "kit/curves/kit_conic.h"

class Kit_Hyperbola : public Kit_Conic {
public:
    static constexpr int kClassId = 113;

    Kit_Hyperbola(const Kit_pnt& centre, const Kit_vec& normal, const Kit_vec& xDirection,
                  double firstRadius, double secondRadius);
    Kit_Hyperbola(const Kit_Hyperbola& other);
    ~Kit_Hyperbola() override;

    static Kit_SmartPtr<Kit_Hyperbola> create(const Kit_pnt& centre, const Kit_vec& normal,
                                              const Kit_vec& xDirection, double firstRadius,
                                              double secondRadius);
    static Kit_Hyperbola* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Hyperbola* Clone() const override;

    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    // The Y coordinate of the point; no distance test.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    // The points at the ends of the trim, or of the unbounded domain.
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;

    double FirstValue() const override { return m_firstRadius; }
    double GetMajorRadius() const { return m_firstRadius; }
    double GetMinorRadius() const { return m_secondRadius; }

private:
    double m_firstRadius;
    double m_secondRadius;
};
