#include "plugin/import_v5/cat5_record_surfaces.h"

#include <cmath>
#include <cstdint>

#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_bspline.h"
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
constexpr int32_t kExtrusionKind = 211;
constexpr int32_t kRectTrimKind = 221;
constexpr int32_t kNurbsKind = 236;
constexpr int32_t kOffsetKind = 240;
// Knot vectors longer than the host's record holds are refused anyway.
constexpr int32_t kMaxKnots = 65536;

double Scale() { return cat5_import_state().unit_scale; }

Cat5EntAttributes AttributesOf(int kind, const St_header& header)
{
    return cat5_RecordEntAttributes(kind, &header);
}

// One direction's knots written out; false when they are not consistent
// with count poles of the degree.
bool Knots(int32_t distinct, const int32_t* multiplicities, const double* values, int32_t count,
           int32_t degree, std::vector<double>& out)
{
    if (distinct < 1 || distinct > kMaxKnots || multiplicities == nullptr || values == nullptr) {
        return false;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < distinct; ++i) {
        if (multiplicities[i] < 0) return false;
        total += multiplicities[i];
    }
    if (total != static_cast<int64_t>(count) + degree + 1) return false;
    for (int32_t i = 0; i < distinct; ++i) {
        out.insert(out.end(), static_cast<size_t>(multiplicities[i]), values[i]);
    }
    return true;
}

void TranslateRectTrim(mc::CDomain& builder, const St_rectangular_trimmed_surface& surface)
{
    if (surface.basis_surface == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfRectTrim - null base surface");
        return;
    }
    builder.SetDomain(surface.u_start, surface.u_end, surface.v_start, surface.v_end);
    cat5_TranslateSurf(builder, surface.basis_surface);
}

void TranslateOffset(mc::CDomain& builder, const St_offset_surface& surface)
{
    cat5_TranslateSurf(builder, surface.basis_surface);
    if (cat5_ErrorLogged() || builder.base == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfOffset - cat5_TranslateSurf error");
        return;
    }
    double u0, u1, v0, v1;
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        cat5_DeleteEntity(builder.base);
        builder.base = nullptr;
        cat5_LogErrorf("cat5_TranslateSurfOffset - no domain, end process offset srf");
        return;
    }
    surf_type s = cat5_NewSurface(SURF_OFFSET, u0, u1, v0, v1);
    if (surface.point != nullptr) {
        s.offset.dir[0] = surface.point->x;
        s.offset.dir[1] = surface.point->y;
        s.offset.dir[2] = surface.point->z;
    }
    s.offset.dist = surface.distance * Scale();
    s.offset.basis = builder.base;
    const Cat5EntAttributes at = AttributesOf(CAT5_ENT_BASE_SURFACE, surface.header);
    // Stored first, as for trimmed surfaces: the offset surface then owns
    // its basis, which leaves the top level.
    db_list_ent_type* basis = builder.base;
    builder.base = nullptr;
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &builder.base);
    cat5_DeleteEntity(basis);
    if (builder.base == nullptr) cat5_LogErrorf("cat5_TranslateSurfOffset - put_surf_in_db error");
}

void TranslateExtrusion(mc::CDomain& builder, const St_linear_extrusion_surface& surface)
{
    if (surface.swept_curve == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfExtrusion - Null swept curve");
        return;
    }
    Cat5CurveContext curve;
    cat5_TranslateCurve(curve, surface.swept_curve);
    if (cat5_ErrorLogged() || curve.result == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfExtrusion - cat5_TranslateCurve error");
        return;
    }
    double u0, u1, v0, v1;
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        u0 = curve.t0;
        u1 = curve.t1;
        v0 = 0.0;
        v1 = 1.0;
        builder.SetDomain(u0, u1, v0, v1);
        // Logged without failing the face: the surface is still made.
        if (u0 == u1) cat5_LogError("cat5_TranslateSurfExtrusion - Bad curve domain");
    }
    surf_type s = cat5_NewSurface(SURF_EXTRUSION, u0, u1, v0, v1);
    const St_vector* axis = surface.extrusion_axis;
    if (axis != nullptr && axis->orientation != nullptr) {
        const double m = axis->magnitude * Scale();
        s.extr.vec[0] = axis->orientation->x * m;
        s.extr.vec[1] = axis->orientation->y * m;
        s.extr.vec[2] = axis->orientation->z * m;
    }
    s.extr.spare = 0.0;
    s.extr.curve = curve.result;
    const Cat5EntAttributes at = AttributesOf(CAT5_ENT_BASE_SURFACE, surface.header);
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &builder.base);
    // Stored first: the surface owns its curve, which leaves the top level.
    cat5_DeleteEntity(curve.result);
    if (builder.base == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfExtrusion - put_surf_in_db error");
    }
}

const char* kNoId = "";

}  // namespace

void cat5_TranslateSurfBSR(mc::CDomain& builder, const St_bspline_surface& b)
{
    Cat5NurbsSurfaceData data;
    data.u_degree = b.u_degree;
    data.v_degree = b.v_degree;
    data.u_count = b.u_count;
    data.v_count = b.v_count;
    bool ok =
        b.u_count > 0 && b.v_count > 0 && b.grid != nullptr &&
        Knots(b.u_knot_count, b.u_multiplicities, b.u_knots, b.u_count, b.u_degree, data.u_knots) &&
        Knots(b.v_knot_count, b.v_multiplicities, b.v_knots, b.v_count, b.v_degree, data.v_knots);
    for (int32_t j = 0; ok && j < b.v_count; ++j) {
        for (int32_t i = 0; ok && i < b.u_count; ++i) {
            const St_coords* q = b.grid[i] != nullptr ? b.grid[i][j] : nullptr;
            ok = q != nullptr;
            if (!ok) break;
            const double w =
                b.weights != nullptr && b.weights[i] != nullptr ? b.weights[i][j] : 1.0;
            data.poles.push_back({w, q->x, q->y, q->z});
        }
    }
    if (!ok) data = Cat5NurbsSurfaceData();
    cat5_StoreNurbsSurface(builder, data, AttributesOf(CAT5_ENT_BASE_SURFACE, b.header));
}

void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const St_surface_entity* surface)
{
    int32_t status = -1;
    St_bspline_surface* nurbs = st_surface_to_bspline_entry(surface, &status);
    if (nurbs == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfAsNURBS - Unknown surf type: %d", surface->kind);
        return;
    }
    cat5_TranslateSurfBSR(builder, *nurbs);
    if (status == 0) st_free_entity(kNurbsKind, nurbs);
}

void cat5_TranslateSurf(mc::CDomain& builder, const St_surface_entity* surface)
{
    if (surface == nullptr || surface->item == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurf - null surface");
        return;
    }
    switch (surface->kind) {
        case kRectTrimKind:
            TranslateRectTrim(builder,
                              *static_cast<const St_rectangular_trimmed_surface*>(surface->item));
            break;
        case kNurbsKind:
            cat5_TranslateSurfBSR(builder, *static_cast<const St_bspline_surface*>(surface->item));
            break;
        case kOffsetKind:
            TranslateOffset(builder, *static_cast<const St_offset_surface*>(surface->item));
            break;
        case kExtrusionKind:
            TranslateExtrusion(builder,
                               *static_cast<const St_linear_extrusion_surface*>(surface->item));
            break;
        default:
            // Revolutions, ruled and square-box surfaces take their exact
            // NURBS form.
            cat5_TranslateSurfAsNURBS(builder, surface);
            break;
    }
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
    surf_type s = cat5_NewSurface(SURF_PATCHES, 0, 1, 0, 1);
    s.patch.n_u = 1;
    s.patch.n_v = 1;
    s.patch.u_order = 2;
    s.patch.v_order = 2;
    s.patch.dim = 3;
    s.patch.one = 1;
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

db_list_ent_type* cat5_TranslateFace(const St_curve_bounded_surface* face, mc::CDomain* result)
{
    if (face == nullptr) return nullptr;
    if (face->flag != 0) return cat5_TranslateInfinitePlane(face);
    mc::CDomain builder;
    cat5_TranslateSurf(builder, face->basis_surface);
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
