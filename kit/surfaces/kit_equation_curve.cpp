/*
 * Evaluates a bounded wave in closed form and turns it into a NURBS curve on request. The five
 * coefficients are set at creation and copied with the object; no method here changes them.
 * EvaluatePoint reads them directly, FitLayout uses the amplitude to choose a segment count, and
 * ToNurbs keeps its fitted curve in m_curve for later calls. Operations with no closed-form answer
 * here return an error status or an empty pointer, so callers must check.
 */
#include "kit/surfaces/kit_equation_curve.h"

#include <cmath>

#include "kit/curves/kit_conic.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_procedural_fit.h"

Kit_PCurveEquation::Kit_PCurveEquation(const Kit_PCurveEquationRecord& record) : m_equation(record)
{
}

Kit_PCurveEquation::Kit_PCurveEquation(const Kit_PCurveEquation& other)
    : Kit_Curve(other), m_equation(other.m_equation)
{
}

Kit_PCurveEquation::~Kit_PCurveEquation() = default;

Kit_SmartPtr<Kit_PCurveEquation> Kit_PCurveEquation::create(const double coefficients[5])
{
    // The array is read by position and must hold at least five doubles.
    Kit_PCurveEquationRecord record;
    record.amplitude = coefficients[0];
    record.slope = coefficients[1];
    record.frequency = coefficients[2];
    record.phase = coefficients[3];
    record.offset = coefficients[4];
    return Kit_SmartPtr<Kit_PCurveEquation>(new Kit_PCurveEquation(record));
}

Kit_PCurveEquation* Kit_PCurveEquation::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_PCurveEquation>(object);
}

bool Kit_PCurveEquation::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

Kit_ErrorStatus Kit_PCurveEquation::Transform(const Kit_transfo&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_PCurveEquation::Serialize(Kit_Stream&) { return kitErrorNotYetImplemented; }

Kit_PCurveEquation* Kit_PCurveEquation::Clone() const { return new Kit_PCurveEquation(*this); }

Kit_ErrorStatus Kit_PCurveEquation::GetDomain(double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_PCurveEquation::GetPolyline(std::uint8_t, double)
{
    return Kit_SmartPtr<Kit_Polyline>();
}

Kit_ErrorStatus Kit_PCurveEquation::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_PCurveEquation::EvaluatePoint(double t, Kit_pnt& point)
{
    const Kit_PCurveEquationRecord& e = m_equation;
    // X is t itself and t is not checked against [0, 1]. The arctangent stays inside (-pi/2,
    // pi/2), so y never leaves offset +/- amplitude * pi/2 whatever the slope. With amplitude 2,
    // slope 1, frequency 0, phase 0 and offset 1, y = 2 * atan(1) + 1, about 2.571.
    point.set(t, e.amplitude * std::atan(e.slope * std::cos(e.frequency * t + e.phase)) + e.offset,
              0.0);
    return kitNoError;
}

Kit_pnt Kit_PCurveEquation::GetStartPoint() { return IsTrimmed() ? StartPoint() : Kit_pnt(); }

Kit_pnt Kit_PCurveEquation::GetEndPoint() { return IsTrimmed() ? EndPoint() : Kit_pnt(); }

Kit_ErrorStatus Kit_PCurveEquation::FitLayout(const Kit_PCurveEquation* curve, int& count,
                                              double t0, double t1, double scale,
                                              Kit_tab<double>& parameters, Kit_tab<double>& knots)
{
    if (curve == nullptr) return kitErrorNullPointer;
    // Only -1 asks for a computed count, which is written back to the caller. Other values below 1
    // are rejected by the next test.
    if (count == -1) Kit_ArcSegmentCount(curve->m_equation.amplitude, t0, t1, count);
    // A count from the caller or a huge span must still make a bounded fit.
    if (count < 1 || !std::isfinite(t0) || !std::isfinite(t1)) return kitErrorInvalidRange;
    Kit_AppendSampleParameters(count, t0, t1, scale, parameters);
    Kit_AppendSegmentKnots(count, t0, t1, scale, knots);
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_PCurveEquation::ToNurbs()
{
    if (!m_curve.nurbs) {
        Kit_SmartPtr<Kit_NurbsCurve> nurbs =
            Kit_FitProceduralCurve(*this, GetStartParameter(), GetEndParameter());
        // A failed fit is returned empty and not stored, so the next call tries again.
        if (!nurbs) return nurbs;
        m_curve.nurbs = nurbs;
    }
    // Done on each successful call, not just after a fit, so that a stored curve is also handed
    // the attributes again.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}
