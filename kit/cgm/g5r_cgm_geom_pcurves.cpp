#include "kit/cgm/g5r_cgm_geom_pcurves.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/surfaces/kit_equation_curve.h"

namespace {

// Farther out the conic's points lose every digit of the parameter plane.
constexpr double kFarthest = 1e12;
constexpr int kFirstSpans = 2;
constexpr int kMostSpans = 256;
// In the parameter plane.
constexpr double kFitTolerance = 1e-7;
// Of a p-curve's image on its surface, in millimetres: a hundredth of the
// smallest length CATIA tells apart, so that faces a few micrometres wide
// keep their edges apart.
constexpr double kImageTolerance = 1e-5;
// Samples of a p-curve's image where no quintic follows it (a polyline).
constexpr int kMapSamples = 33;

// The trim (lowest first): the edge's ends when given, else the stored ones.
bool Trim(const double* range, double t0, double t1, double out[2])
{
    if (range != nullptr) {
        t0 = range[0];
        t1 = range[1];
    }
    out[0] = std::min(t0, t1);
    out[1] = std::max(t0, t1);
    return std::isfinite(out[0]) && std::isfinite(out[1]) && out[1] > out[0] &&
           out[1] - out[0] < kFarthest;
}

// The quintic through point over t0 .. t1, its spans doubled until it stays
// within the tolerance between its samples (a wave's frequency, not only
// its amplitude, says how many it needs); empty when none does.
Kit_SmartPtr<Kit_NurbsCurve> FitWithin(const std::function<bool(double, Kit_pnt&)>& point,
                                       double t0, double t1, double tolerance)
{
    for (int count = kFirstSpans; count <= kMostSpans; count *= 2) {
        Kit_tab<double> parameters, knots;
        Kit_AppendSampleParameters(count, t0, t1, 1.0, parameters);
        Kit_AppendSegmentKnots(count, t0, t1, 1.0, knots);
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsInterpolate(point, parameters, knots);
        if (!nurbs) break;
        bool within = true;
        for (std::uint32_t i = 0; within && i + 1 < parameters.size(); ++i) {
            const double t = (parameters[i] + parameters[i + 1]) / 2;
            Kit_pnt want, got;
            within = point(t, want) && nurbs->EvaluatePoint(t, got) == kitNoError &&
                     (got - want).Norm() <= tolerance;
        }
        if (within) return nurbs;
    }
    return {};
}

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_cgm_plane_conic_pcurve(const g5r_CgmCurveValues& conic,
                                                   const double* range, std::string& why)
{
    double trim[2];
    if (!Trim(range, conic.range[0], conic.range[1], trim)) {
        why = "conic without a finite, non-empty range";
        return {};
    }
    const Kit_pnt centre(conic.origin.x, conic.origin.y, 0);
    const Kit_vec normal(0, 0, conic.z.z), x(conic.x.x, conic.x.y, 0);
    Kit_SmartPtr<Kit_Curve> curve;
    if (conic.form == g5r_CgmCurveValues::Form::parabola) {
        curve = Kit_Parabola::create(centre, normal, x, conic.a / 2);
    } else {
        curve = Kit_Hyperbola::create(centre, normal, x, conic.a, conic.b);
    }
    if (!curve || curve->SetTrimParameters(trim[0], trim[1]) != kitNoError) {
        why = "conic refused by the kit";
        return {};
    }
    return curve;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_equation_pcurve(const g5r_CgmCurveValues& equation,
                                                const double* range, std::string& why)
{
    double trim[2];
    if (!Trim(range, equation.range[0], equation.range[1], trim)) {
        why = "equation without a finite, non-empty range";
        return {};
    }
    Kit_SmartPtr<Kit_PCurveEquation> curve = Kit_PCurveEquation::create(equation.coefficients);
    if (curve->SetTrimParameters(trim[0], trim[1]) != kitNoError) {
        why = "equation range refused";
        return {};
    }
    return g5r_cgm_fit_pcurve(*curve, trim[0], trim[1], why);
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_fit_pcurve(Kit_Curve& curve, double t0, double t1,
                                           std::string& why)
{
    const auto point = [&curve](double t, Kit_pnt& p) {
        curve.EvaluatePoint(t, p);
        return true;
    };
    Kit_SmartPtr<Kit_Curve> fitted = FitWithin(point, t0, t1, kFitTolerance);
    if (!fitted) why = "p-curve not fitted within the tolerance";
    return fitted;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_sampled_image(double t0, double t1,
                                              const std::function<bool(double, Kit_pnt&)>& image)
{
    // A polyline of the image strays from its surface by its sag: on a
    // curved face more than the face's own width where faces are slivers.
    if (Kit_SmartPtr<Kit_Curve> fitted = FitWithin(image, t0, t1, kImageTolerance)) return fitted;
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> knots;
    points.reserve(kMapSamples);
    knots.reserve(kMapSamples + 2);
    knots.push_back(t0);
    for (int i = 0; i < kMapSamples; ++i) {
        // The last sample at t1 itself: t0 + (t1 - t0) may round past it
        // and leave the knots out of order.
        const double t = i + 1 < kMapSamples ? t0 + (t1 - t0) * i / (kMapSamples - 1) : t1;
        Kit_pnt p;
        if (!image(t, p)) return {};
        points.push_back(p);
        knots.push_back(t);
    }
    knots.push_back(t1);
    Kit_tab<double> none;
    return Kit_NurbsCurve::createFromData(1, knots, points, none);
}

g5r_CgmEquationState g5r_cgm_equation_state(g5r_CgmReader& reader, std::int32_t key)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) return g5r_CgmEquationState::missing;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        g5r_CgmEquationPCurve equation;
        g5r_cgm_layout_equation_pcurve(in, equation);
        return equation.valid ? g5r_CgmEquationState::known : g5r_CgmEquationState::unknown;
    } catch (const std::exception&) {
        return g5r_CgmEquationState::unreadable;
    }
}
