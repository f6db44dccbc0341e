// Curves of the direct road: p-curves of fins (150-155, 160, 170), space curves
// of free edges (100, 101, 102, 120, 130) and the 3D image of a p-curve on a surface.
// Values come from the shared layout readers; what a layout holds that no
// kit curve can take is refused with its reason.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "kit/base/kit_failure_report.h"
#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_offset_curve.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Offsets the kernel refuses are fitted within this much of the basis's
// size (at least 1).
constexpr double kOffsetTolerance = 1e-4;

bool Finite(double v) { return std::isfinite(v); }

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

// A conic's kit parameter is its angle; the edge's range, when given,
// stands for the stored pair.
void TrimConic(Kit_Curve& curve, const g5r_CgmCurveValues& conic, const double* range)
{
    double t0 = conic.range[0], t1 = conic.range[1];
    // A circle's stored range that runs backwards leaves it whole; an
    // ellipse's is taken either way round.
    const bool circle = conic.type == g5r_CgmType::Circle || conic.type == g5r_CgmType::Circle2D;
    if (range != nullptr || !circle) {
        const double* ends = range != nullptr ? range : conic.range;
        t0 = std::min(ends[0], ends[1]);
        t1 = std::max(ends[0], ends[1]);
    }
    const double a0 = g5r_cgm_conic_values_angle(conic, t0);
    const double a1 = g5r_cgm_conic_values_angle(conic, t1);
    if (Finite(a0) && Finite(a1) && a1 > a0 && a1 - a0 <= kTwoPi + 1e-9) {
        curve.SetTrimParameters(a0, a1);
    }
}

Kit_pnt Pnt(const g5r_CgmXyz& p) { return Kit_pnt(p.x, p.y, p.z); }
Kit_vec Vec(const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); }

// A decoded curve as a kit curve over its stored range, or over the
// edge's ends when given (lines keep their own direction).
Kit_SmartPtr<Kit_Curve> CurveFromValues(const g5r_CgmCurveValues& values, const double* range,
                                        std::string& why)
{
    switch (values.form) {
        case g5r_CgmCurveValues::Form::line: {
            // A p-curve takes any edge range; a space line only a finite,
            // non-empty one.
            const bool plane = values.dimension == 2;
            double t0 = values.range[0], t1 = values.range[1];
            if (range != nullptr &&
                (plane || (Finite(range[0]) && Finite(range[1]) && range[0] != range[1]))) {
                const double lo = std::min(range[0], range[1]), hi = std::max(range[0], range[1]);
                const bool forward = t0 <= t1;
                t0 = forward ? lo : hi;
                t1 = forward ? hi : lo;
            }
            if (plane && t0 == t1) {
                why = "line with an empty range";
                return {};
            }
            const Kit_pnt a = Pnt(g5r_cgm_curve_values_point(values, t0));
            const Kit_pnt b = Pnt(g5r_cgm_curve_values_point(values, t1));
            if (!plane && (!Finite(a.x + a.y + a.z + b.x + b.y + b.z) || a.IsEqual(b, 1e-12))) {
                why = "line without a finite, non-empty range";
                return {};
            }
            return Kit_Line::create(a, b);
        }
        case g5r_CgmCurveValues::Form::conic: {
            Kit_SmartPtr<Kit_Curve> curve =
                values.type == g5r_CgmType::Circle || values.type == g5r_CgmType::Circle2D
                    ? Kit_SmartPtr<Kit_Curve>(Kit_Ellipse::createCircle(
                          Pnt(values.origin), Vec(values.z), Vec(values.x), values.a))
                    : Kit_SmartPtr<Kit_Curve>(Kit_Ellipse::create(
                          Pnt(values.origin), Vec(values.z), Vec(values.x), values.a, values.b));
            if (curve) TrimConic(*curve, values, range);
            if (!curve) why = "conic refused by the kit";
            return curve;
        }
        case g5r_CgmCurveValues::Form::nurbs: {
            Kit_SmartPtr<Kit_Curve> curve = g5r_cgm_kit_nurbs_curve(values.nurbs, why);
            // A spline runs over its stored range; a NURBS curve over its
            // whole knots unless the edge gives its ends.
            const bool spline =
                values.type == g5r_CgmType::Hermite || values.type == g5r_CgmType::Hermite2D;
            double d0 = 0, d1 = 0;
            if (curve && spline) {
                TrimToRange(*curve, range, values.range[0], values.range[1]);
            } else if (curve && range != nullptr && curve->GetDomain(d0, d1) == kitNoError) {
                TrimToRange(*curve, range, d0, d1);
            }
            return curve;
        }
        case g5r_CgmCurveValues::Form::parabola:
        case g5r_CgmCurveValues::Form::hyperbola:
            return g5r_cgm_plane_conic_pcurve(values, range, why);
        case g5r_CgmCurveValues::Form::equation:
            return g5r_cgm_equation_pcurve(values, range, why);
    }
    return {};
}

// The offset curve of the basis, its NURBS form (the kernel's offset)
// made at once: where the kernel refuses the basis (a polygon through
// samples, pieces that meet at a corner), which it has said, the offset is
// fitted here instead. A side that was computed rather than read gives the
// NURBS form itself: that side may be turned over when the face is read
// again.
Kit_SmartPtr<Kit_Curve> OffsetCurve(const Kit_SmartPtr<Kit_Curve>& basis, double distance,
                                    const Kit_vec& side, bool formOnly, std::string& why)
{
    Kit_SmartPtr<Kit_OffsetCurve> offset =
        Kit_OffsetCurve::create(basis, distance, Kit_pnt(side.x, side.y, side.z));
    if (offset) {
        if (Kit_SmartPtr<Kit_NurbsCurve> form = offset->ToNurbs()) {
            return formOnly ? Kit_SmartPtr<Kit_Curve>(form) : Kit_SmartPtr<Kit_Curve>(offset);
        }
        kit_report_failure("offset curve", "the kernel gave no offset of its basis by " +
                                               std::to_string(distance) + ": fitted instead");
    }
    return g5r_cgm_offset_nurbs(*basis, distance, side, kOffsetTolerance, why);
}

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodePCurve(std::int32_t key, const double* range)
{
    const Kit_FailureSubject subject(key);
    const g5r_CgmObject* object = Object(key, "p-curve");
    if (object == nullptr) return {};
    std::string why;
    Kit_SmartPtr<Kit_Curve> curve;
    try {
        if (!g5r_cgm_is_pcurve(object->type) || !g5r_cgm_decodes_curve(object->type)) {
            Report(key, g5r_CgmFailure::unsupportedType,
                   "no p-curve conversion for type " + std::to_string(object->type));
            return {};
        }
        g5r_CgmRecordCursor in(reader, *object);
        g5r_CgmCurveValues values;
        if (g5r_cgm_decode_curve(in, object->type, values, why)) {
            if (object->type == g5r_CgmType::Line2D &&
                (!Finite(values.origin.x + values.origin.y) ||
                 !Finite(values.range[0] + values.range[1]) ||
                 std::abs(values.range[1] - values.range[0]) > 1e12 ||
                 values.direction.x * values.direction.x +
                         values.direction.y * values.direction.y ==
                     0)) {
                why = "line without a finite range";
            } else {
                curve = CurveFromValues(values, range, why);
            }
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
                                                         g5r_CgmRecordCursor& in,
                                                         const double* range, std::string& why)
{
    g5r_CgmDerivedValues values;
    if (!g5r_cgm_decode_derived_curve(in, values, why)) return {};
    const g5r_CgmDerivedCurve& d = values.stored;
    if (object.children.empty() || depth_ >= kMaxSurfaceNesting) {
        why = "derived curve without a basis, or nested too deep";
        return {};
    }
    ++depth_;
    Kit_SmartPtr<Kit_Curve> basis = DecodeSpaceCurve(object.children[0], range);
    --depth_;
    if (!basis) {
        why = "derived curve whose basis is not decoded";
        return {};
    }
    const auto vec = [](const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); };
    if (values.placed) {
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
    // Modes 1 and 2: the basis offset in its plane towards the side.
    if (!values.offset || (d.mode == 1 && !values.sideGiven)) return basis;
    Kit_vec side = vec(values.side);
    if (!values.sideGiven) {
        // No side stored: the normal of the plane of the frame's axis and
        // the basis, whose sign the face decode checks.
        const Kit_transfo frame(vec(d.axes[0]), vec(d.axes[1]), vec(d.axes[2]),
                                Kit_pnt(d.origin.x, d.origin.y, d.origin.z), 1.0);
        side = g5r_cgm_offset_direction(basis, frame);
        if (faceContext.flipOffsets) side = side * -1.0;
        faceContext.offsetComputed = true;
    }
    return OffsetCurve(basis, d.distance, side, !values.sideGiven, why);
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeSpaceCurve(std::int32_t key, const double* range)
{
    const Kit_FailureSubject subject(key);
    const g5r_CgmObject* object = Object(key, "curve");
    if (object == nullptr) return {};
    std::string why;
    Kit_SmartPtr<Kit_Curve> curve;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        switch (g5r_CgmType{object->type}) {
            case g5r_CgmType::Line:
            case g5r_CgmType::Circle:
            case g5r_CgmType::Ellipse:
            case g5r_CgmType::Hermite:
            case g5r_CgmType::Nurbs: {
                g5r_CgmCurveValues values;
                if (g5r_cgm_decode_curve(in, object->type, values, why)) {
                    curve = CurveFromValues(values, range, why);
                }
                break;
            }
            case g5r_CgmType::DerivedCurve:
                curve = DerivedCurve(*object, in, range, why);
                break;
            case g5r_CgmType::IntCurve:
            case g5r_CgmType::SimCurve:
            case g5r_CgmType::MergedCurve:
                return DecodeCurveOnSurface(key, range);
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
               g5r_cgm_surface_point_near_domain(*surface, uv.x, uv.y, out) &&
               Finite(out.x + out.y + out.z);
    };
    // A straight p-curve on a plane is a straight edge.
    if (pcurve->IsKindOf(Kit_Line::kClassId) && surface->IsKindOf(Kit_PlaneSurface::kClassId)) {
        Kit_pnt a, b;
        if (!image(t0, a) || !image(t1, b) || a.IsEqual(b, 1e-12)) return {};
        return Kit_Line::create(a, b);
    }
    if (Kit_SmartPtr<Kit_Curve> carried = g5r_cgm_plane_image(surface, pcurve)) return carried;
    // Otherwise a curve through the image at the p-curve's parameter.
    return g5r_cgm_sampled_image(t0, t1, image);
}

bool g5r_CgmParameterMap::Apply(Kit_SmartPtr<Kit_Curve>& pcurve) const
{
    if (IsIdentity()) return true;
    if (swap && Kit_SwapCurveUV(pcurve) != kitNoError) return false;
    const double source[4] = {0, 1, 0, 1};
    const double target[4] = {uOffset, uOffset + uScale, vOffset, vOffset + vScale};
    return Kit_RemapCurveUV(pcurve, source, target) == kitNoError;
}
