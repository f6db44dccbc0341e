// Surfaces bent about an axis (245) on the direct road: the child surface's
// NURBS form over the face's box has its control points bent
// (g5r_cgm_bend_point). The result keeps the child's parameters.
#include <algorithm>
#include <utility>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_bend.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// The face's box in the basis's own parameters.
void BasisBox(const g5r_CgmParameterMap& map, const double face[4], double out[4])
{
    double u0 = face[0], u1 = face[1], v0 = face[2], v1 = face[3];
    if (map.swap) {
        std::swap(u0, v0);
        std::swap(u1, v1);
    }
    const double a = map.uOffset + u0 * map.uScale, b = map.uOffset + u1 * map.uScale;
    const double c = map.vOffset + v0 * map.vScale, d = map.vOffset + v1 * map.vScale;
    out[0] = std::min(a, b);
    out[1] = std::max(a, b);
    out[2] = std::min(c, d);
    out[3] = std::max(c, d);
}

}  // namespace

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeBentSurface(const g5r_CgmObject& object,
                                                                g5r_CgmRecordCursor& in,
                                                                g5r_CgmParameterMap& map,
                                                                std::string& why)
{
    // The bend is bounded by the face: a point or an edge alone gives none.
    if (faceContext.key == 0 || !faceContext.HasBox()) {
        why = "bent surface outside a face";
        return {};
    }
    g5r_CgmBentSurface bent;
    g5r_cgm_layout_bent_surface(in, bent);
    if (!g5r_cgm_bend_finite(bent)) {
        why = "bend or frames not finite";
        return {};
    }
    Kit_SmartPtr<Kit_Surface> basis = DecodeBasisSurface(object, map, why);
    if (!basis) return {};
    double box[4];
    BasisBox(map, faceContext.box, box);
    basis->SetTrimUVBox(box);
    // The NURBS forms of planes and revolutions read this mark.
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetValue(Kit_string("IsNonLinearTransfoSurface"), Kit_Val(1));
    basis->GetRecord()->info = info;
    Kit_SmartPtr<Kit_NurbsSurface> form = basis->ToNurbs(box);
    // The form may be the basis's cached one: bend a copy.
    Kit_SmartPtr<Kit_Surface> copy =
        form ? Kit_CloneSurface(Kit_SmartPtr<Kit_Surface>(form)) : Kit_SmartPtr<Kit_Surface>();
    Kit_SmartPtr<Kit_NurbsSurface> net = Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(copy);
    if (!net) {
        why = "basis without a NURBS form to bend";
        return {};
    }
    for (int i = 0; i < net->GetNumUPoints(); ++i) {
        for (int j = 0; j < net->GetNumVPoints(); ++j) {
            Kit_pnt& p = net->GetPoint(i, j);
            p = g5r_cgm_bend_point(bent, p);
        }
    }
    return net;
}
