// Ruled surfaces (240, 243) on the direct road: the two Hermite curves of the
// record become degree-5 NURBS curves over their own nodes, and the kit's
// ruled surface joins them as the decode step moved them to the ends of the
// stored v range; the kit's v runs from 0 to 1 over it, so the fins' v is
// mapped.
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/surfaces/kit_swept_surfaces.h"

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeRuledSurface(std::int32_t type,
                                                                 g5r_CgmRecordCursor& in,
                                                                 g5r_CgmParameterMap& map,
                                                                 std::string& why)
{
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_decode_surface(in, type, values, why)) return {};
    Kit_SmartPtr<Kit_Curve> curves[2];
    for (int i = 0; i < 2; ++i) {
        curves[i] = g5r_cgm_kit_nurbs_curve(values.rails[i], why);
        if (!curves[i]) {
            why = (i == 0 ? "first curve: " : "second curve: ") + why;
            return {};
        }
    }
    Kit_SmartPtr<Kit_Surface> surface = Kit_RuledSurface::Create(curves[0], curves[1]);
    if (!surface) {
        why = "ruled surface refused by the kit";
        return {};
    }
    map.vScale = values.vScale;
    map.vOffset = values.vOffset;
    return surface;
}
