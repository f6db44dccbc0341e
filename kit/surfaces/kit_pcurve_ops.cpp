/*
 * Applies changes of the u, v parameter plane to the curves drawn in it and to surfaces. The curve
 * functions wrap their change as a point function and hand it to MapCurve, which relies on that
 * function being affine. Since MapCurve may put a new object into the caller's pointer, raw
 * pointers to the old curve must not be used afterwards. The surface exchange builds a new surface
 * and turns its trim box as well, so it matches pcurves that went through the curve exchange.
 */
#include "kit/surfaces/kit_pcurve_ops.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

using PointMap = std::function<Kit_pnt(const Kit_pnt&)>;

// Lines, polylines, NURBS curves and ellipses under an affine map of the
// parameter plane; the trim follows. swap also reverses the ellipse normal.
Kit_ErrorStatus MapCurve(Kit_SmartPtr<Kit_Curve>& curve, const PointMap& f, bool swap)
{
    if (!curve) return kitErrorNullPointer;
    const int dimension = curve->GetDimension();
    const bool trimmed = curve->IsTrimmed();
    // The trim range is read before the switch, which may replace the object it comes from.
    const double t0 = trimmed ? curve->GetStartParameter() : 0.0;
    const double t1 = trimmed ? curve->GetEndParameter() : 0.0;
    switch (curve->GetType()) {
        case kitClassLine: {
            auto* line = Kit_Line::CheckedCast(curve.get());
            const Kit_pnt p = f(line->GetOrigin());
            // Subtracting two mapped points cancels the shift in f and leaves its linear part,
            // which is what a direction needs.
            const Kit_vec d = f(line->GetOrigin() + line->GetDirection()) - p;
            Kit_SmartPtr<Kit_Line> mapped = Kit_Line::create(p, d);
            // A map that flattens the line to a point, such as a scale of 0 along it, leaves a
            // zero d; the test avoids dividing by its square.
            if (trimmed && d.SquareNorm() > 0) {
                // Parameters of the mapped ends along the new direction.
                const Kit_pnt s = f(line->StartPoint()), e = f(line->EndPoint());
                // Projects each mapped end onto d: with p = (2, 0), d = (2, 0) and s = (8, 0) the
                // parameter is 12 / 4 = 3.
                mapped->SetTrimParameters((s - p).Dot(d) / d.SquareNorm(),
                                          (e - p).Dot(d) / d.SquareNorm());
            }
            mapped->SetInfo(*curve);
            // This has to come last: line points into the old curve and SetInfo reads from it, and
            // the assignment may release it.
            curve = Kit_SmartPtr<Kit_Curve>(mapped);
            break;
        }
        case kitClassPolyline: {
            auto* polyline = Kit_Polyline::CheckedCast(curve.get());
            for (int i = 0; i < polyline->GetNumPoints(); ++i) {
                // Writes into the existing object, so other holders of this polyline see the
                // change. A line or an ellipse is instead replaced in the caller's pointer alone.
                polyline->Point(i) = f(polyline->Point(i));
            }
            break;
        }
        case kitClassNurbsCurve: {
            auto* nurbs = Kit_NurbsCurve::CheckedCast(curve.get());
            for (int i = 0; i < nurbs->GetNumPoints(); ++i) {
                // Mapping the control points by an affine map maps the whole curve, so knots and
                // weights stay as they are.
                nurbs->ControlPoint(i) = f(nurbs->ControlPoint(i));
            }
            break;
        }
        case kitClassEllipse: {
            auto* ellipse = Kit_Ellipse::CheckedCast(curve.get());
            Kit_pnt at0, at90;
            ellipse->EvaluatePoint(0.0, at0);
            ellipse->EvaluatePoint(std::numbers::pi / 2, at90);
            const Kit_pnt centre = f(ellipse->GetCenter());
            const Kit_vec major = f(at0) - centre, minor = f(at90) - centre;
            Kit_vec normal = ellipse->GetZDirection();
            // Exchanging u and v is a mirror. Half-axes x and y with normal z become y and x, and
            // it takes the normal -z to keep turning from the first to the second, so the angle
            // parameter keeps its meaning.
            if (swap) normal = normal * -1.0;
            Kit_vec x = major;
            // A major half-axis mapped to zero length has no direction. The return comes before
            // the caller's pointer is changed.
            if (x.Normalize() == 0) return kitErrorCannotCompute;
            Kit_SmartPtr<Kit_Ellipse> mapped =
                Kit_Ellipse::create(centre, normal, x, major.Norm(), minor.Norm());
            if (!mapped) return kitErrorCannotCompute;
            mapped->SetInfo(*curve);
            curve = Kit_SmartPtr<Kit_Curve>(mapped);
            break;
        }
        default:
            return kitTypeNotSupported;
    }
    // A rebuilt line or ellipse is a new object, so the dimension read at the start is put back.
    curve->SetDimension(dimension);
    // The stored trim points move with the curve: trim again by parameter.
    if (trimmed && curve->GetType() != kitClassLine) curve->SetTrimParameters(t0, t1);
    return kitNoError;
}

bool Straight(Kit_Curve& curve)
{
    switch (curve.GetType()) {
        case kitClassLine:
            return true;
        case kitClassPolyline:
            return Kit_Polyline::CheckedCast(&curve)->IsStraight();
        case kitClassNurbsCurve: {
            // An empty conversion counts as not straight.
            Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve.ToNurbs();
            return nurbs && nurbs->IsStraight();
        }
        default:
            return false;
    }
}

}  // namespace

int Kit_PCurveIsoDirection(const Kit_SmartPtr<Kit_Curve>& curve)
{
    if (!curve) return 0;
    const Kit_pnt s = curve->StartPoint(), e = curve->EndPoint();
    const double du = std::fabs(s.x - e.x), dv = std::fabs(s.y - e.y);
    // A cheap rejection before Straight, which may convert the curve. The looser limit does not
    // settle the answer: du = 0.0005 with dv = 1 passes here and still ends as 0.
    if (du > 0.001 && dv > 0.001) return 0;
    if (!Straight(*curve)) return 0;
    // Looking at the two ends is enough because the curve is known to be straight by now. If both
    // differences are tiny, u is tested first and the answer is 1.
    if (du < 1e-8) return 1;
    if (dv < 1e-8) return 2;
    return 0;
}

Kit_ErrorStatus Kit_ScaleCurveUV(Kit_SmartPtr<Kit_Curve>& curve, double a, double b)
{
    const Kit_ErrorStatus status = MapCurve(
        curve, [a, b](const Kit_pnt& p) { return Kit_pnt(p.x * a, p.y * b, p.z); }, false);
    // Overrides the dimension that MapCurve preserved. The status is tested first because the
    // curve may be empty.
    if (status == kitNoError && curve->GetType() == kitClassLine) curve->SetDimension(2);
    return status;
}

Kit_ErrorStatus Kit_RemapCurveUV(Kit_SmartPtr<Kit_Curve>& curve, const double source[4],
                                 const double target[4])
{
    return MapCurve(
        curve,
        [source, target](const Kit_pnt& p) {
            // A new copy for each point, so whatever Kit_RemapUV does to box reaches neither
            // target nor the next point.
            double box[4] = {target[0], target[1], target[2], target[3]};
            Kit_pnt uv = p;
            Kit_RemapUV(uv, source, box);
            return uv;
        },
        false);
}

Kit_ErrorStatus Kit_SwapCurveUV(Kit_SmartPtr<Kit_Curve>& curve)
{
    return MapCurve(
        curve, [](const Kit_pnt& p) { return Kit_pnt(p.y, p.x, p.z); }, true);
}

Kit_SmartPtr<Kit_Surface> Kit_SwapSurfaceUV(const Kit_SmartPtr<Kit_Surface>& surface)
{
    if (!surface) return surface;
    Kit_SmartPtr<Kit_Surface> swapped;
    if (surface->GetType() == kitClassPlaneSurface) {
        auto* plane = Kit_PlaneSurface::CheckedCast(surface.get());
        // The zero vector makes Create derive v as normal x u. For normal z, U = x and V = y that
        // is -z x y = x, the old U.
        swapped = Kit_PlaneSurface::Create(plane->GetOrigin(), plane->GetNormal() * -1.0,
                                           plane->GetVDirection(), Kit_vec(0, 0, 0));
    } else if (surface->GetType() == kitClassNurbsSurface) {
        auto* nurbs = Kit_NurbsSurface::CheckedCast(surface.get());
        Kit_tab<double> uKnots, vKnots;
        Kit_tab<std::uint8_t> uMults, vMults;
        for (int i = 0; i < nurbs->GetNumVKnots(); ++i) {
            uKnots.push_back(nurbs->GetVKnotValue(i));
            uMults.push_back(static_cast<std::uint8_t>(nurbs->GetVMultiplicity(i)));
        }
        for (int i = 0; i < nurbs->GetNumUKnots(); ++i) {
            vKnots.push_back(nurbs->GetUKnotValue(i));
            vMults.push_back(static_cast<std::uint8_t>(nurbs->GetUMultiplicity(i)));
        }
        const bool rational = nurbs->IsRational();
        Kit_tab<Kit_tab<Kit_pnt>> net;
        Kit_tab<Kit_tab<double>> weights;
        // The outer index of the new net runs over the old v, so entry [j][i] is the old point (i,
        // j), in line with the exchanged knots above.
        for (int j = 0; j < nurbs->GetNumVPoints(); ++j) {
            Kit_tab<Kit_pnt> row;
            Kit_tab<double> rowWeights;
            for (int i = 0; i < nurbs->GetNumUPoints(); ++i) {
                row.push_back(nurbs->PointAt(i, j));
                rowWeights.push_back(nurbs->GetWeight(i, j));
            }
            net.push_back(row);
            if (rational) weights.push_back(rowWeights);
        }
        swapped = Kit_NurbsSurface::Create(nurbs->GetVDegree(), nurbs->GetUDegree(), uKnots, vKnots,
                                           uMults, vMults, net, weights, kitClassNurbsSurface);
    }
    // For a class not handled above, or when Create fails, the caller gets the same object back
    // and not a copy.
    if (!swapped) return surface;
    if (surface->IsTrimmed()) {
        double box[4];
        surface->GetTrimUVBox(box);
        // The box is ordered u0, u1, v0, v1, so 0, 1, 5, 9 becomes 5, 9, 0, 1.
        const double turned[4] = {box[2], box[3], box[0], box[1]};
        swapped->SetTrimUVBox(turned);
    }
    return swapped;
}
