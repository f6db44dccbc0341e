#include "plugin/import_v5/cat5_record_surfaces.h"

#include <cstdint>

#include "kit/records/st_surface_to_kit.h"
#include "kit/surfaces/kit_surface.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_curves.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

constexpr int32_t kPlaneKind = 201;

double Scale() { return cat5_import_state().unit_scale; }

Cat5EntAttributes AttributesOf(int kind, const St_header& header)
{
    return cat5_RecordEntAttributes(kind, &header);
}

const char* kNoId = "";

}  // namespace

void cat5_TranslateRecordSurf(mc::CDomain& builder, const St_surface_entity* surface)
{
    if (surface == nullptr || surface->item == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurf - null surface");
        return;
    }
    Kit_SmartPtr<Kit_Surface> kit = Kit_SurfaceFromRecord(surface);
    if (!kit) {
        cat5_LogErrorf("cat5_TranslateSurfAsNURBS - Unknown surf type: %d", surface->kind);
        return;
    }
    cat5_TranslateSurf(builder, kit);
}

db_list_ent_type* cat5_TranslateInfinitePlane(const St_curve_bounded_surface* face)
{
    const St_surface_entity* surface = face->basis_surface;
    const St_plane* plane = surface != nullptr && surface->kind == kPlaneKind
                                ? static_cast<const St_plane*>(surface->item)
                                : nullptr;
    const St_axis2_placement_3d* frame = plane != nullptr ? plane->position : nullptr;
    if (frame == nullptr || frame->location == nullptr || frame->axis == nullptr ||
        frame->ref_direction == nullptr) {
        cat5_LogError("cat5_TranslateInfinitePlane: face %d is not an infinite plane",
                      face->header.source_id);
        return nullptr;
    }
    const double o[3] = {frame->location->x * Scale(), frame->location->y * Scale(),
                         frame->location->z * Scale()};
    const double u[3] = {frame->ref_direction->x, frame->ref_direction->y, frame->ref_direction->z};
    const double n[3] = {frame->axis->x, frame->axis->y, frame->axis->z};
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2],
                         n[0] * u[1] - n[1] * u[0]};
    const double size = cat5_Settings().plane_size;
    surf_type s = mc_PatchSurfaceRecord(1, 1, 2, 2);
    s.flags = SURF_FLAG_STANDARD;
    if (!mc_AllocSurfDataPtr(&s, true) || s.patch.coef == nullptr) return nullptr;
    for (int c = 0; c < 3; ++c) {
        s.patch.coef[c] = o[c] - size / 2 * u[c] - size / 2 * v[c];
        s.patch.coef[3 + c] = size * u[c];
        s.patch.coef[6 + c] = size * v[c];
        s.patch.coef[9 + c] = 0.0;
    }
    const Cat5EntAttributes at = AttributesOf(CAT5_ENT_TRIMMED_SURFACE, face->header);
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &out);
    if (out == nullptr) free_surf_data_ptr(&s);
    return out;
}

db_list_ent_type* cat5_TranslateRecordFace(const St_curve_bounded_surface* face,
                                           mc::CDomain* result)
{
    if (face == nullptr) return nullptr;
    if (face->flag != 0) return cat5_TranslateInfinitePlane(face);
    mc::CDomain builder;
    cat5_TranslateRecordSurf(builder, face->basis_surface);
    if (cat5_ErrorLogged() || builder.base == nullptr) {
        cat5_DeleteEntity(builder.base);
        cat5_LogErrorf("cat5_TranslateFace - Error creating the base surface");
        return nullptr;
    }
    if (result != nullptr) result->CopyResultFrom(builder);
    const double tolerance = CLengthMM(cat5_Settings().trim_chordal_tol).GetHostUnits();
    builder.TryBuildFromRecordFace(face, tolerance);
    return cat5_StoreTrimmedSurface(builder, face->header.sense == 0,
                                    AttributesOf(CAT5_ENT_TRIMMED_SURFACE, face->header), kNoId);
}
