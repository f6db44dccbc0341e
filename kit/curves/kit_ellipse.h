#pragma once
// Kit_Ellipse: ellipse and circle, P(t) = O + R1 cos t X + R2 sin t Y over the
// fixed domain [0, 2pi]. The radii are kept as given (no ordering).

#include "kit/curves/kit_conic.h"

class Kit_Ellipse : public Kit_Conic {
public:
    static constexpr int kClassId = 112;

    Kit_Ellipse(const Kit_pnt& centre, const Kit_vec& normal, const Kit_vec& xDirection,
                double firstRadius, double secondRadius);
    Kit_Ellipse(const Kit_Ellipse& other);
    ~Kit_Ellipse() override;

    static Kit_SmartPtr<Kit_Ellipse> create(const Kit_pnt& centre, const Kit_vec& normal,
                                            const Kit_vec& xDirection, double firstRadius,
                                            double secondRadius);
    static Kit_SmartPtr<Kit_Ellipse> createCircle(const Kit_pnt& centre, const Kit_vec& normal,
                                                  const Kit_vec& xDirection, double radius);
    static Kit_Ellipse* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Ellipse* Clone() const override;

    Kit_ErrorStatus GetBoundingBox(Kit_pnt& min, Kit_pnt& max) override;
    using Kit_Curve::GetBoundingBox;
    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    // The angle of the point's projection; no distance test.
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    Kit_ErrorStatus EvaluateDerivative(double t, Kit_vec& derivative) override;
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override;
    Kit_ErrorStatus EvaluateNthDerivative(double t, int order, Kit_vec& vector) override;

    double FirstValue() const override { return m_firstRadius; }
    double GetMajorRadius() const { return m_firstRadius; }
    double GetMinorRadius() const { return m_secondRadius; }
    bool IsCircle() const;

private:
    // The angle of parameter t over the domain; false for a degenerate domain.
    bool AngleOf(double t, double& theta);

    double m_firstRadius;
    double m_secondRadius;
};
