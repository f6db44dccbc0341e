#pragma once
// Kit_PCurveEquation: a closed-form curve in the parameter plane of a surface,
// P(t) = (t, a atan(b cos(c t + d)) + e, 0) over [0, 1]: a smooth wave
// between two bounds. Its NURBS form is an interpolating quintic.

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"

struct Kit_PCurveEquationRecord {
    double amplitude = 0.0;
    double slope = 0.0;
    double frequency = 0.0;
    double phase = 0.0;
    double offset = 0.0;
};

class Kit_PCurveEquation : public Kit_Curve {
public:
    static constexpr int kClassId = kitClassPCurveEquation;

    Kit_PCurveEquation(const Kit_PCurveEquation& other);
    ~Kit_PCurveEquation() override;

    // The five coefficients in record order; never null.
    static Kit_SmartPtr<Kit_PCurveEquation> create(const double coefficients[5]);
    static Kit_PCurveEquation* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // Neither transformed nor streamed: -1006.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_PCurveEquation* Clone() const override;

    Kit_ErrorStatus GetDomain(double& t0, double& t1) override;
    Kit_SmartPtr<Kit_Polyline> GetPolyline(std::uint8_t count, double tolerance) override;
    Kit_SmartPtr<Kit_NurbsCurve> ToNurbs() override;
    Kit_ErrorStatus InvertPoint(const Kit_pnt& point, double& t) override;
    Kit_ErrorStatus EvaluatePoint(double t, Kit_pnt& point) override;
    // The trim's points when trimmed, else the origin.
    Kit_pnt GetStartPoint() override;
    Kit_pnt GetEndPoint() override;
    Kit_ErrorStatus Reverse() override { return kitNoError; }

    const Kit_PCurveEquationRecord& GetRecord() const { return m_equation; }

    // Segment count (from the amplitude unless given), 3n + 3 sample
    // parameters and the quintic knots over [t0, t1]; -1003 for a null curve.
    static Kit_ErrorStatus FitLayout(const Kit_PCurveEquation* curve, int& count, double t0,
                                     double t1, double scale, Kit_tab<double>& parameters,
                                     Kit_tab<double>& knots);

private:
    explicit Kit_PCurveEquation(const Kit_PCurveEquationRecord& record);

    Kit_PCurveEquationRecord m_equation;
};
