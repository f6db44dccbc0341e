#include "kit/cgm/g5r_cgm_geom_pcurves.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/occt/kit_pcurve_map.h"
#include "kit/surfaces/kit_equation_curve.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// Farther out the conic's points lose every digit of the parameter plane.
constexpr double kFarthest = 1e12;
constexpr int kFirstSpans = 2;
constexpr int kMostSpans = 256;
// In the parameter plane.
constexpr double kFitTolerance = 1e-7;
// A p-curve's image on its surface (an edge's curve, a swept profile), in
// model units (millimetres): a tenth of the resolution the modeller works
// to. A straight line through samples of a round image strays by its sag
// (0.11 mm between 33 samples of a half circle of radius 91.5), more than
// the 0.1 mm fillets the edge may bound.
constexpr double kImageTolerance = 1e-4;
constexpr int kFirstImageSpans = 4;
constexpr int kMostImageSpans = 16;
constexpr int kImageHalvings = 12;
constexpr int kImageBudget = 1 << 14;
// Samples of an image the fit gives up on.
constexpr int kMapSamples = 33;
// A spline cut this near a knot is cut at the knot.
constexpr double kKnotSnap = 1e-6;
// In model units: how far past its surface's border a fin may run and be
// taken on the border, the resolution the modeller works to (an R21 corner
// patch's fin runs 2 % of the domain out, 0.0009 mm).
constexpr double kBorderSlack = 1e-3;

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
    const Kit_PointAt point = [&curve](double t, Kit_pnt& p) {
        return curve.EvaluatePoint(t, p) == kitNoError;
    };
    if (Kit_SmartPtr<Kit_NurbsCurve> nurbs =
            Kit_NurbsFitWithin(t0, t1, point, kFitTolerance, kFirstSpans, kMostSpans)) {
        return Kit_SmartPtr<Kit_Curve>(nurbs);
    }
    why = "p-curve not fitted within the tolerance";
    return {};
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_sampled_image(double t0, double t1,
                                              const std::function<bool(double, Kit_pnt&)>& image)
{
    if (Kit_SmartPtr<Kit_NurbsCurve> nurbs =
            Kit_NurbsFitPiecewise(t0, t1, image, kImageTolerance, kFirstImageSpans, kMostImageSpans,
                                  kImageHalvings, kImageBudget)) {
        return Kit_SmartPtr<Kit_Curve>(nurbs);
    }
    // Straight between samples where the fit asks too much of the image.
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

bool g5r_cgm_surface_point_near_domain(Kit_Surface& surface, double u, double v, Kit_pnt& out)
{
    if (surface.EvaluatePoint(u, v, out) == kitNoError) return true;
    double box[4];
    if (surface.GetDomain(box) != kitNoError || !(box[1] > box[0]) || !(box[3] > box[2])) {
        return false;
    }
    const double cu = std::clamp(u, box[0], box[1]), cv = std::clamp(v, box[2], box[3]);
    // As far back inside as the point lies outside: how far the surface
    // moves over the overshoot.
    const double iu = std::clamp(2 * cu - u, box[0], box[1]);
    const double iv = std::clamp(2 * cv - v, box[2], box[3]);
    Kit_pnt inside;
    return surface.EvaluatePoint(cu, cv, out) == kitNoError &&
           surface.EvaluatePoint(iu, iv, inside) == kitNoError &&
           (inside - out).Norm() <= kBorderSlack;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_plane_image(const Kit_SmartPtr<Kit_Surface>& surface,
                                            const Kit_SmartPtr<Kit_Curve>& pcurve)
{
    if (!surface || !pcurve || !surface->IsKindOf(Kit_PlaneSurface::kClassId) ||
        !pcurve->IsKindOf(Kit_NurbsCurve::kClassId)) {
        return {};
    }
    const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
    // One p-curve at a time: nothing of this surface stays held.
    Kit_SmartPtr<Kit_Curve> carried = Kit_MapPCurveOnSurface(surface, pcurve, true);
    if (!carried) return {};
    // Only the piece over the p-curve's trim, untrimmed, as a fitted image
    // is: an edge's curve is trimmed again to its vertices, and where a
    // vertex lies a few thousandths off it (where a neighbour's curve ends)
    // that trim gives way to the curve's whole domain. A spline kept whole
    // then runs on past the vertex (4.59 mm on an R21 base plate's outline).
    Kit_SmartPtr<Kit_NurbsCurve> piece = carried->ToNurbs();
    double d0 = 0, d1 = 0;
    if (!piece || piece->IsTrimmed() || piece->GetDomain(d0, d1) != kitNoError) return {};
    // The image's parameter must stay the p-curve's (its samples' would);
    // an end cut within a hair of a knot lands on that knot.
    const double slack = 1e-9 * std::fabs(t1 - t0);
    const double snapped = std::max(slack, kKnotSnap);
    if (!(std::fabs(d0 - t0) <= snapped) || !(std::fabs(d1 - t1) <= snapped)) return {};
    if ((std::fabs(d0 - t0) > slack || std::fabs(d1 - t1) > slack) &&
        piece->Reparametrize(t0, t1) != kitNoError) {
        return {};
    }
    return Kit_SmartPtr<Kit_Curve>(piece);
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
