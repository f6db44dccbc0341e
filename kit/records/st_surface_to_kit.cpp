// Surface records into kit surfaces. Records come from files: every pointer
// is checked and the nesting of trims and offsets is bounded.
#include "kit/records/st_surface_to_kit.h"

#include <cmath>
#include <cstdint>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_curve.h"
#include "kit/records/st_curve_to_kit.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

// Limit on the depth counter in FromRecord. The outermost record has depth 0 and each trim or
// offset adds one, so 32 wrappers around a base surface still convert and a 33rd gives an empty
// result. A chain of records that leads back to itself ends here too.
constexpr int kMaxNesting = 32;
constexpr std::int32_t kExtrusionKind = 211;
constexpr std::int32_t kRectTrimKind = 221;
constexpr std::int32_t kNurbsKind = 236;
constexpr std::int32_t kOffsetKind = 240;

Kit_SmartPtr<Kit_Surface> FromRecord(const St_surface_entity* surface, int depth);

// Fallback for kinds without a case of their own: the record becomes a temporary NURBS record,
// which is then converted like a stored one.
Kit_SmartPtr<Kit_Surface> FromNurbsForm(const St_surface_entity* surface)
{
    std::int32_t status = -1;
    St_bspline_surface* nurbs = st_surface_to_bspline_entry(surface, &status);
    Kit_SmartPtr<Kit_Surface> out(st_nurbs_surface_to_kit(nurbs));
    // Freed only on status 0, and only after out has been built from it. Because status starts at
    // -1, a call that leaves it unset frees nothing.
    if (nurbs != nullptr && status == 0) st_free_entity(kNurbsKind, nurbs);
    return out;
}

Kit_SmartPtr<Kit_Surface> FromExtrusion(const St_linear_extrusion_surface& extrusion)
{
    const St_curve_entity* swept = extrusion.swept_curve;
    const St_vector* axis = extrusion.extrusion_axis;
    if (swept == nullptr || axis == nullptr || axis->orientation == nullptr) return nullptr;
    Kit_SmartPtr<Kit_Curve> profile = Kit_CurveFromRecordOfKind(swept->kind, swept->item);
    if (!profile) return nullptr;
    // The vector is its unit direction times its magnitude, however the
    // direction was stored (the stream's readers store the whole vector).
    const St_cartesian_point& d = *axis->orientation;
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negated comparison so that a NaN length is rejected along with a zero one.
    if (!(length > 1e-12) || !std::isfinite(length)) return nullptr;
    // A stored (0, 0, 5) with magnitude 5 gives k = 1, a stored (0, 0, 1) with magnitude 5 gives k
    // = 5; both yield the vector (0, 0, 5).
    const double k = axis->magnitude / length;
    const Kit_vec direction(d.x * k, d.y * k, d.z * k);
    Kit_SmartPtr<Kit_LinearExtrusionSurface> out =
        Kit_LinearExtrusionSurface::Create(profile, direction);
    if (!out) return nullptr;
    // The extrusion runs once along its vector over the whole profile.
    const double box[4] = {profile->GetStartParameter(), profile->GetEndParameter(), 0.0, 1.0};
    out->SetTrimUVBox(box);
    return Kit_SmartPtr<Kit_Surface>(out);
}

Kit_SmartPtr<Kit_Surface> FromRecord(const St_surface_entity* surface, int depth)
{
    if (surface == nullptr || surface->item == nullptr || depth > kMaxNesting) return nullptr;
    const void* item = surface->item;
    Kit_SmartPtr<Kit_Surface> out;
    switch (surface->kind) {
        case kNurbsKind:
            out = st_nurbs_surface_to_kit(static_cast<const St_bspline_surface*>(item));
            break;
        case kRectTrimKind: {
            // The basis itself, limited: it keeps the basis's attributes.
            const auto& trim = *static_cast<const St_rectangular_trimmed_surface*>(item);
            // Recursion converts the basis first, so with nested trims the inner box is set before
            // the outer one. The early returns skip the attribute copy at the end, which would put
            // the trim's attributes on the basis.
            out = FromRecord(trim.basis_surface, depth + 1);
            if (!out) return out;
            const double box[4] = {trim.u_start, trim.u_end, trim.v_start, trim.v_end};
            out->SetTrimUVBox(box);
            return out;
        }
        case kExtrusionKind:
            out = FromExtrusion(*static_cast<const St_linear_extrusion_surface*>(item));
            break;
        case kOffsetKind: {
            const auto& offset = *static_cast<const St_offset_surface*>(item);
            // Unlike a trim, an offset is a new surface around its basis, so it goes on to receive
            // its own record's attributes. A basis that fails leaves out empty.
            Kit_SmartPtr<Kit_Surface> basis = FromRecord(offset.basis_surface, depth + 1);
            if (basis) out = Kit_OffsetSurface::create(basis, offset.distance);
            break;
        }
        default:
            out = FromNurbsForm(surface);
            break;
    }
    // Looked up from the original record and kind, so a surface built through its NURBS form still
    // gets the attributes of the record it came from.
    const St_header* own = st_header_of_kind(surface->kind, const_cast<void*>(item));
    if (out && own != nullptr) Kit_CopyRecordAttributes(*out, *own);
    return out;
}

}  // namespace

Kit_SmartPtr<Kit_Surface> Kit_SurfaceFromRecord(const St_surface_entity* surface)
{
    return FromRecord(surface, 0);
}
