// Surfaces placed over their child 0 on the direct road: the offset surface
// (215) and the affinely transformed surface (246). Both keep their basis's
// parameters, so the fins on them map as the basis's do.
#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_transformed_surface.h"

namespace {

// Below this the offset is the basis itself.
constexpr double kLeastOffset = 1e-10;

Kit_vec Vec(const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); }

}  // namespace

// Gives the surface under a placed one, child 0 of its record, for both decoders below. The
// basis's parameter map is written straight into map, and since neither caller changes it, it
// serves the placed surface as it stands.
Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeBasisSurface(const g5r_CgmObject& object,
                                                                 g5r_CgmParameterMap& map,
                                                                 std::string& why)
{
    // Type numbers below Plane are refused here; a higher one without a conversion is left to
    // DecodeSurface, which reports it.
    if (object.children.empty() || TypeOf(object.children[0]) < g5r_CgmType::Plane) {
        why = "placed surface without a basis surface";
        return {};
    }
    // depth_ is shared with the profile and reference decoders, so mixed nesting counts against
    // one limit, and a record that is its own basis ends here.
    if (depth_ >= kMaxSurfaceNesting) {
        why = "surfaces nest too deep";
        return {};
    }
    // Raised only around the call: DecodeReferencedSurface takes a depth of 0 as the start of a
    // new walk and resets its visit count there.
    ++depth_;
    Kit_SmartPtr<Kit_Surface> basis = DecodeSurface(object.children[0], &map);
    --depth_;
    if (!basis) why = "basis surface not decoded";
    return basis;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeOffsetSurface(const g5r_CgmObject& object,
                                                                  g5r_CgmRecordCursor& in,
                                                                  g5r_CgmParameterMap& map,
                                                                  std::string& why)
{
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_decode_surface(in, object.type, values, why)) return {};
    const g5r_CgmOffsetSurface& offset = values.offset;
    Kit_SmartPtr<Kit_Surface> basis = DecodeBasisSurface(object, map, why);
    // An empty basis leaves here too, with why already set. The sign of the distance survives the
    // test: 5e-11 yields the basis itself, -0.5 an offset surface at -0.5.
    if (!basis || std::abs(offset.distance) <= kLeastOffset) return basis;
    Kit_SmartPtr<Kit_Surface> surface = Kit_OffsetSurface::create(basis, offset.distance);
    if (!surface) why = "offset surface refused by the kit";
    return surface;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeTransformedSurface(const g5r_CgmObject& object,
                                                                       g5r_CgmRecordCursor& in,
                                                                       g5r_CgmParameterMap& map,
                                                                       std::string& why)
{
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_decode_surface(in, object.type, values, why)) return {};
    const g5r_CgmTransformedSurface& placed = values.transformed;
    Kit_vec axes[3] = {Vec(placed.axes[0]), Vec(placed.axes[1]), Vec(placed.axes[2])};
    const Kit_pnt origin(placed.origin.x, placed.origin.y, placed.origin.z);
    Kit_SmartPtr<Kit_Surface> basis = DecodeBasisSurface(object, map, why);
    if (!basis) return {};
    // With a scale of 1 the stored axes alone carry any stretch.
    double scale = 1;
    // A torus scaled alike in every direction stays a torus: unit axes and
    // the factor as the scale.
    if (basis->IsKindOf(Kit_ToroidalSurface::kClassId) && values.uniform &&
        std::abs(values.scale - 1) > 1e-8) {
        // Axes and scale change together, as either one alone would give a wrong size: stored axes
        // of length 2 with a factor of 2 would enlarge the basis four times.
        for (int i = 0; i < 3; ++i) axes[i] = Vec(values.axes[i]);
        scale = values.scale;
    }
    Kit_SmartPtr<Kit_Surface> surface = Kit_TransformedSurface::create(
        basis, Kit_transfo(axes[0], axes[1], axes[2], origin, scale));
    if (!surface) why = "transformed surface refused by the kit";
    return surface;
}
