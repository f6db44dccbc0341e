// Curves of the direct road: p-curves of fins (150-155, 160, 170), space curves
// of free edges (100, 101, 120, 130) and the 3D image of a p-curve on a surface.
// Values come from the shared layout readers; what a layout holds that no
// kit curve can take is refused with its reason.
#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kMapSamples = 33;
// Offset profiles fitted within this much of the basis's size (at least 1).
constexpr double kOffsetTolerance = 1e-4;

bool Finite(double v) { return std::isfinite(v); }

Kit_SmartPtr<Kit_Curve> NurbsCurve(const g5r_CgmNurbsCurve& in, std::string& why)
{
    Kit_tab<double> knots;
    if (!g5r_cgm_expand_knots(in.knots, in.multiplicities, in.degree,
                              static_cast<std::int64_t>(in.points.size()), knots, why)) {
        return {};
    }
    Kit_tab<Kit_pnt> points;
    for (const g5r_CgmXyz& p : in.points) points.push_back(Kit_pnt(p.x, p.y, p.z));
    Kit_tab<double> weights;
    for (double w : in.weights) weights.push_back(w);
    Kit_SmartPtr<Kit_NurbsCurve> curve =
        Kit_NurbsCurve::createFromData(in.degree, knots, points, weights);
    if (!curve) why = "NURBS curve refused by the kit";
    return curve;
}

// Trims a curve to the edge's ends when they lie in its domain, else to
// its stored range when that does.
void TrimToRange(Kit_Curve& curve, const double* range, double t0, double t1)
{
    double d0 = 0, d1 = 0;
    if (curve.GetDomain(d0, d1) != kitNoError) return;
    if (range != nullptr) {
        t0 = std::min(range[0], range[1]);
        t1 = std::max(range[0], range[1]);
    }
    // Ends that meet (a closed edge's one vertex) leave the whole curve.
    const double slack = 1e-9 * std::max(1.0, d1 - d0);
    if (t1 - t0 > 1e-6 * (d1 - d0) && t0 >= d0 - slack && t1 <= d1 + slack) {
        curve.SetTrimParameters(std::max(t0, d0), std::min(t1, d1));
    }
}

// A 160 (2D) or 120 (3D) spline read and trimmed.
Kit_SmartPtr<Kit_Curve> HermiteCurve(g5r_CgmRecordCursor& in, int dimension, const double* range,
                                     std::string& why)
{
    g5r_CgmHermite spline;
    g5r_cgm_layout_hermite(in, dimension, spline);
    Kit_SmartPtr<Kit_Curve> curve = g5r_cgm_hermite_curve(spline, why);
    if (curve) TrimToRange(*curve, range, spline.t0, spline.t1);
    return curve;
}

// A circle's stored parameter runs along its arc: the angle is t k / r. The
// edge's range, when given, stands for the stored pair.
void TrimCircle(Kit_Curve& curve, double radius, double k, double t0, double t1,
                const double* range)
{
    if (!Finite(k) || k == 0) k = 1.0;
    if (range != nullptr) {
        t0 = std::min(range[0], range[1]);
        t1 = std::max(range[0], range[1]);
    }
    const double a0 = t0 * k / radius, a1 = t1 * k / radius;
    if (Finite(a0) && Finite(a1) && a1 > a0 && a1 - a0 <= kTwoPi + 1e-9) {
        curve.SetTrimParameters(a0, a1);
    }
}

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodePCurve(std::int32_t key, const double* range)
{
    const g5r_CgmObject* object = Object(key, "p-curve");
    if (object == nullptr) return {};
    std::string why;
    Kit_SmartPtr<Kit_Curve> curve;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        switch (g5r_CgmType{object->type}) {
            case g5r_CgmType::Line2D: {
                g5r_CgmLine2D line;
                g5r_cgm_layout_line_2d(in, line);
                if (!Finite(line.uo) || !Finite(line.vo) || !Finite(line.t0) || !Finite(line.t1) ||
                    std::abs(line.t1 - line.t0) > 1e12 ||
                    line.du * line.du + line.dv * line.dv == 0) {
                    why = "line without a finite range";
                    break;
                }
                if (range != nullptr) {
                    // The edge's ends, in the fin's own direction.
                    const double lo = std::min(range[0], range[1]),
                                 hi = std::max(range[0], range[1]);
                    line.t0 = line.t0 <= line.t1 ? lo : hi;
                    line.t1 = line.t0 == lo ? hi : lo;
                }
                if (line.t0 == line.t1) {
                    why = "line with an empty range";
                    break;
                }
                curve = Kit_Line::create(
                    Kit_pnt(line.uo + line.t0 * line.du, line.vo + line.t0 * line.dv, 0),
                    Kit_pnt(line.uo + line.t1 * line.du, line.vo + line.t1 * line.dv, 0));
                break;
            }
            case g5r_CgmType::Circle2D: {
                g5r_CgmConic2D circle;
                g5r_cgm_layout_circle_2d(in, circle);
                if (!(circle.a > 0) || !Finite(circle.u) || !Finite(circle.v)) {
                    why = "circle without a positive radius";
                    break;
                }
                curve = Kit_Ellipse::createCircle(Kit_pnt(circle.u, circle.v, 0), Kit_vec(0, 0, 1),
                                                  Kit_vec(1, 0, 0), circle.a);
                if (curve)
                    TrimCircle(*curve, circle.a, circle.secondValue, circle.t0, circle.t1, range);
                break;
            }
            case g5r_CgmType::Ellipse2D: {
                g5r_CgmConic2D ellipse;
                g5r_cgm_layout_ellipse_2d(in, ellipse);
                // The parameter is the angle times sqrt(a^2 + b^2) times the
                // stored scale.
                const double per = std::hypot(ellipse.a, ellipse.b) * ellipse.scale;
                if (!(ellipse.a > 0) || !(ellipse.b > 0) || !Finite(ellipse.u) ||
                    !Finite(ellipse.v) || !Finite(ellipse.angle) || !Finite(per) || per == 0) {
                    why = "ellipse without positive radii, a centre or a scale";
                    break;
                }
                curve = Kit_Ellipse::create(
                    Kit_pnt(ellipse.u, ellipse.v, 0), Kit_vec(0, 0, 1),
                    Kit_vec(std::cos(ellipse.angle), std::sin(ellipse.angle), 0), ellipse.a,
                    ellipse.b);
                if (curve) {
                    const double t0 = range != nullptr ? std::min(range[0], range[1]) : ellipse.t0;
                    const double t1 = range != nullptr ? std::max(range[0], range[1]) : ellipse.t1;
                    const double a0 = std::min(t0, t1) / per, a1 = std::max(t0, t1) / per;
                    if (Finite(a0) && Finite(a1) && a1 > a0 && a1 - a0 <= kTwoPi + 1e-9) {
                        curve->SetTrimParameters(a0, a1);
                    }
                }
                break;
            }
            case g5r_CgmType::Parabola2D:
            case g5r_CgmType::Hyperbola2D: {
                g5r_CgmConicPlane conic;
                const bool parabola = object->type == g5r_CgmType::Parabola2D;
                parabola ? g5r_cgm_layout_parabola_2d(in, conic)
                         : g5r_cgm_layout_hyperbola_2d(in, conic);
                curve = g5r_cgm_plane_conic_pcurve(conic, parabola, range, why);
                break;
            }
            case g5r_CgmType::EquationPCurve: {
                g5r_CgmEquationPCurve equation;
                g5r_cgm_layout_equation_pcurve(in, equation);
                curve = g5r_cgm_equation_pcurve(equation, range, why);
                break;
            }
            case g5r_CgmType::Hermite2D:
                curve = HermiteCurve(in, 2, range, why);
                break;
            case g5r_CgmType::Nurbs2D: {
                g5r_CgmNurbsCurve nurbs;
                g5r_cgm_layout_nurbs_curve(in, 2, nurbs);
                curve = NurbsCurve(nurbs, why);
                double d0 = 0, d1 = 0;
                if (curve && range != nullptr && curve->GetDomain(d0, d1) == kitNoError) {
                    TrimToRange(*curve, range, d0, d1);
                }
                break;
            }
            default:
                Report(key, g5r_CgmFailure::unsupportedType,
                       "no p-curve conversion for type " + std::to_string(object->type));
                return {};
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    if (!curve) {
        Report(key, g5r_CgmFailure::refusedGeometry, why.empty() ? "p-curve refused" : why);
        return {};
    }
    curve->SetDimension(2);
    return curve;
}

bool g5r_CgmGeomDecoder::EdgeRange(std::int32_t edgeKey, std::int32_t curveKey, double range[2])
{
    const g5r_CgmObject* edge = reader.FindObject(edgeKey);
    if (edge == nullptr) return false;
    int found = 0;
    for (std::int32_t child : edge->children) {
        const g5r_CgmObject* end = reader.FindObject(child);
        if (end == nullptr || end->type != g5r_CgmType::PointOnCurves || found == 2) continue;
        try {
            g5r_CgmRecordCursor in(reader, *end);
            g5r_CgmPointOnCurves point;
            g5r_cgm_layout_point_on_curves(in, end->ChildCount(), point);
            if (!g5r_cgm_point_parameter(reader, *end, point, curveKey, range[found])) return false;
            ++found;
        } catch (const std::exception& error) {
            Report(child, g5r_CgmFailure::unreadable,
                   "end of edge " + std::to_string(edgeKey) + ": " + error.what());
            return false;
        }
    }
    return found == 2;
}

bool g5r_CgmGeomDecoder::ClosedEdge(std::int32_t edgeKey) const
{
    const g5r_CgmObject* edge = reader.FindObject(edgeKey);
    if (edge == nullptr) return true;
    std::vector<std::int32_t> vertices;
    for (std::int32_t child : edge->children) {
        if (TypeOf(child) == g5r_CgmType::Vertex) vertices.push_back(child);
    }
    return vertices.size() < 2 || vertices[0] == vertices[1];
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DerivedCurve(const g5r_CgmObject& object,
                                                         g5r_CgmRecordCursor& in, std::string& why)
{
    g5r_CgmDerivedCurve d;
    g5r_cgm_layout_derived_curve(in, d);
    if (object.children.empty() || depth_ >= kMaxSurfaceNesting) {
        why = "derived curve without a basis, or nested too deep";
        return {};
    }
    ++depth_;
    Kit_SmartPtr<Kit_Curve> basis = DecodeSpaceCurve(object.children[0]);
    --depth_;
    if (!basis) {
        why = "derived curve whose basis is not decoded";
        return {};
    }
    const auto vec = [](const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); };
    if (d.mode == 3) {
        // The basis placed by the frame.
        Kit_SmartPtr<Kit_Curve> moved(basis->Clone());
        const Kit_transfo frame(vec(d.axes[0]), vec(d.axes[1]), vec(d.axes[2]),
                                Kit_pnt(d.origin.x, d.origin.y, d.origin.z), 1.0);
        if (!moved || moved->Transform(frame) != kitNoError) {
            why = "derived curve frame refused";
            return {};
        }
        return moved;
    }
    // Modes 1 and 2: the basis offset in its plane, on the side of the
    // direction (turned over when a mode-2 frame is left-handed), as a
    // B-spline the host can sweep.
    Kit_vec side = vec(d.direction);
    const bool given =
        std::abs(side.x) > 1e-8 || std::abs(side.y) > 1e-8 || std::abs(side.z) > 1e-8;
    if (std::abs(d.distance) <= 1e-10 || (d.mode == 1 && !given)) return basis;
    if (d.mode == 2 && !given) {
        // No side stored: the normal of the plane of the frame's axis and
        // the basis, whose sign the face decode checks.
        const Kit_transfo frame(vec(d.axes[0]), vec(d.axes[1]), vec(d.axes[2]),
                                Kit_pnt(d.origin.x, d.origin.y, d.origin.z), 1.0);
        side = g5r_cgm_offset_direction(basis, frame);
        if (faceContext.flipOffsets) side = side * -1.0;
        faceContext.offsetComputed = true;
    } else if (d.mode == 2) {
        const Kit_vec z = vec(d.axes[0]).Cross(vec(d.axes[1]));
        if ((z - vec(d.axes[2])).Norm() > 1e-9) side = side * -1.0;
    }
    const double size = (basis->GetEndPoint() - basis->GetStartPoint()).Norm();
    return g5r_cgm_offset_nurbs(*basis, d.distance, side, kOffsetTolerance * std::max(1.0, size),
                                why);
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeSpaceCurve(std::int32_t key, const double* range)
{
    const g5r_CgmObject* object = Object(key, "curve");
    if (object == nullptr) return {};
    std::string why;
    Kit_SmartPtr<Kit_Curve> curve;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        switch (g5r_CgmType{object->type}) {
            case g5r_CgmType::Line: {
                g5r_CgmLine line;
                g5r_cgm_layout_line(in, line);
                const Kit_pnt o(line.origin.x, line.origin.y, line.origin.z);
                const Kit_pnt d(line.direction.x, line.direction.y, line.direction.z);
                const double s = line.scale != 0 ? line.scale : 1.0;
                if (range != nullptr && Finite(range[0]) && Finite(range[1]) &&
                    range[0] != range[1]) {
                    // The edge's ends, in the line's own direction.
                    const bool forward = line.t0 <= line.t1;
                    line.t0 = forward ? std::min(range[0], range[1]) : std::max(range[0], range[1]);
                    line.t1 = forward ? std::max(range[0], range[1]) : std::min(range[0], range[1]);
                }
                const Kit_pnt a = o + d * (line.t0 / s), b = o + d * (line.t1 / s);
                if (!Finite(a.x + a.y + a.z + b.x + b.y + b.z) || a.IsEqual(b, 1e-12)) {
                    why = "line without a finite, non-empty range";
                    break;
                }
                curve = Kit_Line::create(a, b);
                break;
            }
            case g5r_CgmType::Circle: {
                g5r_CgmConic3D circle;
                g5r_cgm_layout_circle(in, circle);
                Kit_vec first(circle.first.x, circle.first.y, circle.first.z);
                Kit_vec second(circle.second.x, circle.second.y, circle.second.z);
                if (!(circle.radius > 0) || first.Normalize() == 0 || second.Normalize() == 0) {
                    why = "circle without a radius or frame";
                    break;
                }
                curve = Kit_Ellipse::createCircle(
                    Kit_pnt(circle.centre.x, circle.centre.y, circle.centre.z), first.Cross(second),
                    first, circle.radius);
                if (curve) {
                    TrimCircle(*curve, circle.radius, circle.secondValue, circle.t0, circle.t1,
                               range);
                }
                break;
            }
            case g5r_CgmType::DerivedCurve:
                curve = DerivedCurve(*object, in, why);
                break;
            case g5r_CgmType::Hermite:
                curve = HermiteCurve(in, 3, range, why);
                break;
            case g5r_CgmType::Nurbs: {
                g5r_CgmNurbsCurve nurbs;
                g5r_cgm_layout_nurbs_curve(in, 3, nurbs);
                curve = NurbsCurve(nurbs, why);
                double d0 = 0, d1 = 0;
                if (curve && range != nullptr && curve->GetDomain(d0, d1) == kitNoError) {
                    TrimToRange(*curve, range, d0, d1);
                }
                break;
            }
            case g5r_CgmType::IntCurve:
            case g5r_CgmType::SimCurve:
            case g5r_CgmType::MergedCurve:
                return DecodeCurveOnSurfaces(*object, range);
            default:
                Report(key, g5r_CgmFailure::unsupportedType,
                       "no space-curve conversion for type " + std::to_string(object->type));
                return {};
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    if (!curve) Report(key, g5r_CgmFailure::refusedGeometry, why.empty() ? "curve refused" : why);
    return curve;
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::MapPCurve(const Kit_SmartPtr<Kit_Surface>& surface,
                                                      const Kit_SmartPtr<Kit_Curve>& pcurve)
{
    // The trim, not the whole domain: a closed p-curve (a circle) is
    // trimmed to the edge's arc.
    const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
    if (!Finite(t0) || !Finite(t1)) return {};
    auto image = [&](double t, Kit_pnt& out) {
        Kit_pnt uv;
        return pcurve->EvaluatePoint(t, uv) == kitNoError &&
               surface->EvaluatePoint(uv.x, uv.y, out) == kitNoError &&
               Finite(out.x + out.y + out.z);
    };
    // A straight p-curve on a plane is a straight edge.
    if (pcurve->IsKindOf(Kit_Line::kClassId) && surface->IsKindOf(Kit_PlaneSurface::kClassId)) {
        Kit_pnt a, b;
        if (!image(t0, a) || !image(t1, b) || a.IsEqual(b, 1e-12)) return {};
        return Kit_Line::create(a, b);
    }
    // Otherwise a degree-1 curve through samples of the image.
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> knots;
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

bool g5r_CgmParameterMap::Apply(Kit_SmartPtr<Kit_Curve>& pcurve) const
{
    if (IsIdentity()) return true;
    if (swap && Kit_SwapCurveUV(pcurve) != kitNoError) return false;
    const double source[4] = {0, 1, 0, 1};
    const double target[4] = {uOffset, uOffset + uScale, vOffset, vOffset + vScale};
    return Kit_RemapCurveUV(pcurve, source, target) == kitNoError;
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeCurveOnSurfaces(const g5r_CgmObject& object,
                                                                  const double* range)
{
    const std::vector<std::int32_t> children = object.children;
    for (std::int32_t child : children) {
        const g5r_CgmObject* fin = reader.FindObject(child);
        if (fin == nullptr || !g5r_cgm_is_pcurve(fin->type) || fin->children.empty() ||
            TypeOf(fin->children[0]) < g5r_CgmType::Plane) {
            continue;
        }
        // A degenerate fin first gives way to the curve after it.
        if (fin->type == g5r_CgmType::EquationPCurve && child == children.front() &&
            children.size() > 1)
            continue;
        g5r_CgmParameterMap map;
        Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(fin->children[0], &map);
        if (!surface) return {};
        Kit_SmartPtr<Kit_Curve> pcurve = DecodePCurve(child, range);
        if (!pcurve) return {};
        Kit_SmartPtr<Kit_Curve> curve;
        if (map.Apply(pcurve)) curve = MapPCurve(surface, pcurve);
        if (!curve) {
            Report(object.key, g5r_CgmFailure::refusedGeometry, "no image of its p-curve");
        }
        return curve;
    }
    Report(object.key, g5r_CgmFailure::unsupportedType,
           "curve on surfaces without a p-curve on a surface");
    return {};
}
