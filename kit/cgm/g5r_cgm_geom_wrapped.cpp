// Curves on surfaces (191-193) on the direct road. Such a curve shares its
// parameter with its child 0: a p-curve, whose own child 0 is its surface,
// or a 3D curve. Its range (from 2011Spring, when finite) bounds the
// p-curve before the p-curve is mapped onto the surface; earlier records
// are not read and the p-curve keeps its own range.
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kMaxNesting = 8;

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeEdgeCurve(std::int32_t key)
{
    return g5r_cgm_is_curve_on_surface(TypeOf(key)) ? DecodeCurveOnSurface(key)
                                                    : DecodeSpaceCurve(key);
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeCurveOnSurface(std::int32_t key)
{
    const g5r_CgmObject* object = Object(key, "curve on a surface");
    if (object == nullptr) return {};
    if (object->children.empty()) {
        Report(key, g5r_CgmFailure::missingObject, "curve on a surface without a curve");
        return {};
    }
    if (depth_ >= kMaxNesting) {
        Report(key, g5r_CgmFailure::refusedGeometry, "curves on surfaces nested too deep");
        return {};
    }
    double range[2] = {0, 0};
    bool ranged = false;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (g5r_cgm_curve_on_surface_readable(in.Context())) {
            g5r_CgmCurveOnSurface curve;
            g5r_cgm_layout_curve_on_surface(in, object->ChildCount(), curve);
            range[0] = curve.t0;
            range[1] = curve.t1;
            ranged = std::isfinite(range[0]) && std::isfinite(range[1]) && range[0] != range[1];
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    const std::int32_t child = object->children[0];
    const std::int32_t type = TypeOf(child);
    ++depth_;
    Kit_SmartPtr<Kit_Curve> out;
    if (g5r_cgm_is_edge_curve(type)) {
        out = DecodeEdgeCurve(child);
    } else if (g5r_cgm_is_pcurve(type)) {
        const g5r_CgmObject* pcurveObject = Object(child, "p-curve");
        const std::int32_t surfaceKey = pcurveObject != nullptr && !pcurveObject->children.empty()
                                            ? pcurveObject->children[0]
                                            : -1;
        Kit_SmartPtr<Kit_Surface> surface = surfaceKey >= 0 ? DecodeSurface(surfaceKey) : nullptr;
        Kit_SmartPtr<Kit_Curve> pcurve =
            surface ? DecodePCurve(child, ranged ? range : nullptr) : nullptr;
        if (surface && pcurve) out = MapPCurve(surface, pcurve);
        if (!out) {
            Report(key, g5r_CgmFailure::refusedGeometry,
                   surfaceKey < 0 ? "p-curve without a surface"
                                  : "p-curve not mapped onto its surface");
        }
    } else {
        Report(key, g5r_CgmFailure::unsupportedType,
               "curve on a surface over type " + std::to_string(type));
    }
    --depth_;
    return out;
}
