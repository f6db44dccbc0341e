// Curves on surfaces (191-193) on the direct road, from their decoded
// values: the child that carries the curve, bounded by the edge's ends or
// the wrapper's own range (mapped onto that child's parameter), and for a
// p-curve its image on its surface, fitted at the stream's own parameter
// so that a point at the wrapper's t lands where the record road puts it.
#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kMaxNesting = 8;
constexpr double kTwoPi = 6.283185307179586;

// The p-curve's own span when nothing bounds it: a NURBS curve's whole
// knots, a circle's whole turn when its stored range runs backwards, else
// its stored range. False when it has none usable.
bool OwnSpan(const g5r_CgmCurveValues& values, double span[2])
{
    if (values.form == g5r_CgmCurveValues::Form::nurbs && values.type == g5r_CgmType::Nurbs2D) {
        const std::vector<double>& U = values.nurbs.knots;
        const auto p = static_cast<std::size_t>(values.nurbs.degree);
        if (U.size() < 2 * p + 2) return false;
        span[0] = U[p];
        span[1] = U[U.size() - 1 - p];
        return span[1] > span[0];
    }
    if (!values.ranged) return false;
    span[0] = values.range[0];
    span[1] = values.range[1];
    if (values.type == g5r_CgmType::Circle2D && span[1] < span[0]) {
        span[1] = span[0] + kTwoPi * values.divisor / values.parameterScale;
    }
    return std::isfinite(span[0]) && std::isfinite(span[1]) && span[0] != span[1];
}

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeEdgeCurve(std::int32_t key)
{
    return DecodeSpaceCurve(key);
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeCurveOnSurface(std::int32_t key,
                                                                 const double* range)
{
    const g5r_CgmObject* object = Object(key, "curve on surfaces");
    if (object == nullptr) return {};
    if (depth_ >= kMaxNesting) {
        Report(key, g5r_CgmFailure::refusedGeometry, "curves on surfaces nested too deep");
        return {};
    }
    if (object->children.empty()) {
        Report(key, g5r_CgmFailure::missingObject, "curve on surfaces without a curve");
        return {};
    }
    // The record only bounds or maps: child 0 takes the edge's ends as
    // they are (it shares the wrapper's parameter). A record that does not
    // read leaves the carrier, unbounded, and is reported.
    g5r_CgmCurveOnSurfaceValues values;
    values.carrier = g5r_cgm_on_surface_carrier(reader, *object);
    if (range == nullptr || values.carrier != 0) {
        try {
            g5r_CgmRecordCursor in(reader, *object);
            std::string why;
            g5r_cgm_decode_curve_on_surface(in, *object, values, why);
        } catch (const std::exception& error) {
            Report(key, g5r_CgmFailure::unreadable, error.what());
            values = g5r_CgmCurveOnSurfaceValues();
            values.carrier = g5r_cgm_on_surface_carrier(reader, *object);
        }
    }
    // The edge's ends, else the wrapper's own range, on the carrier.
    const double* own = range != nullptr ? range : values.ranged ? values.range : nullptr;
    double bounds[2] = {0, 0};
    const bool bounded = own != nullptr &&
                         g5r_cgm_child_parameter(values, values.carrier, own[0], bounds[0]) &&
                         g5r_cgm_child_parameter(values, values.carrier, own[1], bounds[1]);
    const std::int32_t child = object->children[values.carrier];
    const std::int32_t type = TypeOf(child);
    ++depth_;
    Kit_SmartPtr<Kit_Curve> out;
    if (g5r_cgm_is_edge_curve(type)) {
        out = DecodeSpaceCurve(child, bounded ? bounds : nullptr);
    } else if (g5r_cgm_is_pcurve(type)) {
        out = PCurveImage(key, child, bounded ? bounds : nullptr);
    } else {
        Report(key, g5r_CgmFailure::unsupportedType,
               "curve on surfaces over type " + std::to_string(type));
    }
    --depth_;
    return out;
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::PCurveImage(std::int32_t wrapper, std::int32_t key,
                                                        const double* bounds)
{
    const g5r_CgmObject* fin = Object(key, "p-curve");
    if (fin == nullptr) return {};
    if (fin->children.empty() || !g5r_cgm_is_surface(TypeOf(fin->children[0]))) {
        Report(wrapper, g5r_CgmFailure::refusedGeometry, "p-curve without a surface");
        return {};
    }
    g5r_CgmCurveValues values;
    try {
        g5r_CgmRecordCursor in(reader, *fin);
        std::string why;
        if (!g5r_cgm_decode_curve(in, fin->type, values, why)) {
            Report(key, g5r_CgmFailure::refusedGeometry, why);
            return {};
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    double span[2] = {0, 0};
    if (bounds != nullptr) {
        span[0] = bounds[0];
        span[1] = bounds[1];
    } else if (!OwnSpan(values, span)) {
        Report(wrapper, g5r_CgmFailure::refusedGeometry, "p-curve without a range to map");
        return {};
    }
    const double t0 = std::min(span[0], span[1]), t1 = std::max(span[0], span[1]);
    if (!std::isfinite(t1 - t0) || !(t1 > t0)) {
        Report(wrapper, g5r_CgmFailure::refusedGeometry, "p-curve without a range to map");
        return {};
    }
    g5r_CgmParameterMap map;
    Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(fin->children[0], &map);
    if (!surface) return {};
    // The surface point at the stream's t of the p-curve.
    const auto image = [&](double t, Kit_pnt& p) {
        const g5r_CgmXyz uv = g5r_cgm_curve_values_point(values, t);
        const double u = map.swap ? uv.y : uv.x, v = map.swap ? uv.x : uv.y;
        return std::isfinite(u) && std::isfinite(v) &&
               surface->EvaluatePoint(map.uOffset + u * map.uScale, map.vOffset + v * map.vScale,
                                      p) == kitNoError &&
               std::isfinite(p.x + p.y + p.z);
    };
    // A straight p-curve on a plane is a straight edge.
    if (values.form == g5r_CgmCurveValues::Form::line &&
        surface->IsKindOf(Kit_PlaneSurface::kClassId)) {
        Kit_pnt a, b;
        if (image(t0, a) && image(t1, b) && !a.IsEqual(b, 1e-12)) return Kit_Line::create(a, b);
        Report(wrapper, g5r_CgmFailure::refusedGeometry, "no image of its p-curve");
        return {};
    }
    // A spline or NURBS p-curve on a plane is carried there whole.
    if (values.form == g5r_CgmCurveValues::Form::nurbs &&
        surface->IsKindOf(Kit_PlaneSurface::kClassId)) {
        const double range[2] = {t0, t1};
        Kit_SmartPtr<Kit_Curve> pcurve = DecodePCurve(key, range);
        if (pcurve && map.Apply(pcurve)) {
            if (Kit_SmartPtr<Kit_Curve> carried = g5r_cgm_plane_image(surface, pcurve))
                return carried;
        }
    }
    // Otherwise a curve through the image at the stream's parameters.
    Kit_SmartPtr<Kit_Curve> curve = g5r_cgm_sampled_image(t0, t1, image);
    if (!curve) Report(wrapper, g5r_CgmFailure::refusedGeometry, "no image of its p-curve");
    return curve;
}
