/*
 * Builds host surfaces from surface records and trims them into faces. A face is translated in two
 * steps: the dispatch on the record kind creates the base surface in a builder, then the face's
 * boundaries are applied and the trimmed surface is stored. Rectangular trims and offsets go back
 * through the dispatch for their basis, under a shared nesting count. The builder carries the
 * parameter domain down to the basis and the created base back up, so a trim has to set the domain
 * before its basis is translated. The surface functions return nothing: success is judged by the
 * error log and by whether the builder holds a base.
 */
#include "plugin/import_v5/cat5_record_surfaces.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_to_kit.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_curves.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

// A plane has no case in the dispatch and takes the NURBS route like an unlisted kind; its number
// is needed only for infinite plane faces.
constexpr int32_t kPlaneKind = 201;
constexpr int32_t kCylinderKind = 202;
constexpr int32_t kConeKind = 203;
constexpr int32_t kSphereKind = 204;
constexpr int32_t kTorusKind = 205;
constexpr int32_t kExtrusionKind = 211;
constexpr int32_t kRevolutionKind = 212;
constexpr int32_t kRuledKind = 213;
constexpr int32_t kRectTrimKind = 221;
constexpr int32_t kUniformBSplineKind = 232;
constexpr int32_t kNurbsKind = 236;
constexpr int32_t kOffsetKind = 240;
// Trims and offsets nest; a file can nest them without end.
constexpr int kMaxNesting = 32;

// The number of dispatch calls now running. It is kept outside the functions because the recursion
// passes through trim and offset functions that have no depth parameter.
int g_nesting = 0;

// Ties the count to a scope, so each return from the dispatch takes its level back. Copying is
// deleted because a copy would decrement without having incremented.
struct NestingGuard {
    NestingGuard() { ++g_nesting; }
    ~NestingGuard() { --g_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Needed here only by the infinite plane, which fills the host record itself; net points and
// offset distances are handed on in record units.
double Scale() { return cat5_import_state().unit_scale; }

Cat5EntAttributes AttributesOf(int kind, const St_header& header)
{
    return cat5_RecordEntAttributes(kind, &header);
}

const char* kNoId = "";

// The net's point (i, j) and its weight; false when the record lacks it.
bool NetPoint(const St_bspline_surface& net, int32_t i, int32_t j, bool weighted,
              std::array<double, 4>& out)
{
    // A missing row counts the same as a missing point.
    const St_coords* p = net.grid[i] != nullptr ? net.grid[i][j] : nullptr;
    if (p == nullptr) return false;
    double w = 1.0;
    // Without a weight array or a weight row the weight stays 1.
    if (weighted && net.weights != nullptr && net.weights[i] != nullptr) w = net.weights[i][j];
    // The weight comes first and is not multiplied into the coordinates: the point (1, 0, 0) with
    // weight 2 becomes {2, 1, 0, 0}.
    out = {w, p->x, p->y, p->z};
    return true;
}

// The control net, v outer and u inner; false when a point is missing.
bool ReadNet(const St_bspline_surface& net, bool weighted, Cat5NurbsSurfaceData& data)
{
    // Checked before the reserve below, where a negative count would turn into a huge size.
    if (net.u_count < 1 || net.v_count < 1 || net.grid == nullptr) return false;
    data.u_degree = net.u_degree;
    data.v_degree = net.v_degree;
    data.u_count = net.u_count;
    data.v_count = net.v_count;
    data.poles.reserve(static_cast<size_t>(net.u_count) * static_cast<size_t>(net.v_count));
    // Pole (i, j) lands at j * u_count + i: with 3 by 2 points, (2, 1) is the last one, at index
    // 5. The record's grid is indexed the other way, u first.
    for (int32_t j = 0; j < net.v_count; ++j) {
        for (int32_t i = 0; i < net.u_count; ++i) {
            std::array<double, 4> q{};
            // The poles read so far stay in data, so a caller must drop it after a false return.
            if (!NetPoint(net, i, j, weighted, q)) return false;
            data.poles.push_back(q);
        }
    }
    return true;
}

// One direction's knots with every multiplicity written out; false when a
// multiplicity is out of reach of the degree or the count runs past what
// the host holds.
bool SpreadKnots(const double* knots, const int32_t* multiplicities, int32_t count, int32_t degree,
                 std::vector<double>& out)
{
    if (knots == nullptr || multiplicities == nullptr || count < 2) return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t m = multiplicities[i];
        // The negative test has to stay first, as the cast to size_t would wrap. For degree 3,
        // knots {0, 0.5, 1} with multiplicities {4, 1, 4} spread to nine values, a multiplicity of
        // 5 is refused, and one of 0 adds nothing.
        if (m < 0 || m > degree + 1 || out.size() + static_cast<size_t>(m) > UINT16_MAX)
            return false;
        out.insert(out.end(), static_cast<size_t>(m), knots[i]);
    }
    return true;
}

// A NURBS record's net and knots; false when the record lacks any of them.
bool NurbsData(const St_bspline_surface& nurbs, Cat5NurbsSurfaceData& data)
{
    // The order matters only for cost: the knots are not spread unless the net is complete.
    return ReadNet(nurbs, true, data) &&
           SpreadKnots(nurbs.u_knots, nurbs.u_multiplicities, nurbs.u_knot_count, nurbs.u_degree,
                       data.u_knots) &&
           SpreadKnots(nurbs.v_knots, nurbs.v_multiplicities, nurbs.v_knot_count, nurbs.v_degree,
                       data.v_knots);
}

// An extrusion goes through the kit surface of the same geometry, limited
// to the domain the builder already holds.
Kit_SmartPtr<Kit_Surface> KitSurface(mc::CDomain& builder, const St_surface_entity* surface)
{
    Kit_SmartPtr<Kit_Surface> kit = Kit_SurfaceFromRecord(surface);
    double d[4];
    // The builder's domain is put on the kit surface first and the resulting box is read back, so
    // both hold the same limits. When the builder has none, a trim the kit surface brought along
    // supplies it.
    if (kit && builder.GetDomain(&d[0], &d[1], &d[2], &d[3])) kit->SetTrimUVBox(d);
    if (kit && kit->IsTrimmed()) {
        double box[4];
        if (kit->GetTrimUVBox(box) == kitNoError) builder.SetDomain(box[0], box[1], box[2], box[3]);
    }
    return kit;
}

void TranslateExtrusion(mc::CDomain& builder, const St_surface_entity* surface)
{
    Kit_SmartPtr<Kit_Surface> kit = KitSurface(builder, surface);
    Kit_LinearExtrusionSurface* extrusion =
        kit ? Kit_LinearExtrusionSurface::CheckedCast(kit.get()) : nullptr;
    // The extrusion form is used only if the host keeps the profile's parameters, since the domain
    // is expressed in them. Otherwise the original record, not the kit surface, is converted to
    // NURBS.
    if (extrusion == nullptr || !cat5_HostKeepsProfileParameters(extrusion->GetSweptCurve())) {
        cat5_TranslateSurfAsNURBS(builder, surface);
        return;
    }
    cat5_TranslateSurfExtrusion(builder, *extrusion, kit->info());
}

void TranslateOffset(mc::CDomain& builder, const St_offset_surface& offset)
{
    // The basis goes first because it fills the builder that the offset step receives. Going
    // through the dispatch makes it count as one more nesting level.
    cat5_TranslateRecordSurf(builder, offset.basis_surface);
    cat5_StoreOffsetSurface(builder, offset.distance,
                            AttributesOf(CAT5_ENT_BASE_SURFACE, offset.header));
}

// One generating curve of a ruled surface as a host curve, or null (logged).
db_list_ent_type* RuledCurve(const St_curve_entity* curve, const char* number)
{
    Cat5CurveContext context;
    cat5_TranslateRecordCurve(context, kCat5RecordCurve, curve);
    // A curve may have been created although an error was logged on the way; it is then deleted
    // instead of used.
    if (!cat5_ErrorLogged() && context.result != nullptr) return context.result;
    cat5_DeleteEntity(context.result);
    cat5_LogErrorf("cat5_TranslateSurfRuled - cat5_TranslateCurve #%s error", number);
    return nullptr;
}

}  // namespace

void cat5_TranslateRecordSurf(mc::CDomain& builder, const St_surface_entity* surface)
{
    if (surface == nullptr || surface->item == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurf - null surface");
        return;
    }
    // The outermost call sees 0 and the 32nd sees 31, so the 33rd is the first refused. The test
    // precedes the guard, which leaves the count untouched by a refused call.
    if (g_nesting >= kMaxNesting) {
        cat5_LogErrorf("cat5_TranslateSurf - surfaces nested more than %d deep", kMaxNesting);
        return;
    }
    const NestingGuard guard;
    const void* item = surface->item;
    switch (surface->kind) {
        case kExtrusionKind:
            TranslateExtrusion(builder, surface);
            return;
        case kRevolutionKind:
            cat5_TranslateSurfSOR(builder, *static_cast<const St_revolution_surface*>(item));
            return;
        case kCylinderKind:
        case kConeKind:
        case kSphereKind:
        case kTorusKind:
            // The quadric is built as a revolution between the domain's u limits and is refused
            // without a domain with u1 > u0, so a trim or the caller must have set one.
            cat5_TranslateSurfQuadric(builder, surface->kind,
                                      *static_cast<const St_elementary_surface*>(item));
            return;
        case kRuledKind:
            cat5_TranslateSurfRuled(builder, *static_cast<const St_ruled_surface*>(item));
            return;
        case kRectTrimKind:
            cat5_TranslateSurfRectTrim(builder,
                                       *static_cast<const St_rectangular_trimmed_surface*>(item));
            return;
        case kUniformBSplineKind:
            cat5_TranslateSurfBSpline(builder, *static_cast<const St_bspline_surface*>(item));
            return;
        case kNurbsKind:
            cat5_TranslateSurfBSR(builder, *static_cast<const St_bspline_surface*>(item));
            return;
        case kOffsetKind:
            TranslateOffset(builder, *static_cast<const St_offset_surface*>(item));
            return;
        default:
            cat5_TranslateSurfAsNURBS(builder, surface);
            return;
    }
}

void cat5_TranslateSurfRectTrim(mc::CDomain& builder, const St_rectangular_trimmed_surface& trim)
{
    if (trim.basis_surface == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfRectTrim - null base surface");
        return;
    }
    // Must come before the basis is translated, as the basis takes its limits from the builder. It
    // replaces any domain already held.
    builder.SetDomain(trim.u_start, trim.u_end, trim.v_start, trim.v_end);
    const St_surface_entity* basis = trim.basis_surface;
    // With u_sense 0, u runs against the axis on a cone or sphere, which only the quadric function
    // can express, so the dispatch is bypassed. On a cone with u from 0 to 5, the radius still
    // grows by 5 times the sine of the semi-angle, while the height falls by 5 times the cosine.
    if (trim.u_sense == 0 && basis->item != nullptr &&
        (basis->kind == kConeKind || basis->kind == kSphereKind)) {
        cat5_TranslateSurfQuadric(builder, basis->kind,
                                  *static_cast<const St_elementary_surface*>(basis->item), true);
        return;
    }
    cat5_TranslateRecordSurf(builder, basis);
}

void cat5_TranslateSurfBSR(mc::CDomain& builder, const St_bspline_surface& nurbs)
{
    Cat5NurbsSurfaceData data;
    if (!NurbsData(nurbs, data)) {
        cat5_LogErrorf("cat5_TranslateSurfBSR - incomplete NURBS surface record");
        return;
    }
    cat5_StoreNurbsSurface(builder, data, AttributesOf(CAT5_ENT_BASE_SURFACE, nurbs.header));
}

void cat5_TranslateSurfBSpline(mc::CDomain& builder, const St_bspline_surface& bspline)
{
    Cat5NurbsSurfaceData data;
    // This form is read without weights, so each pole gets weight 1 and the surface is marked as
    // not rational.
    data.rational = false;
    // The degree tests guarantee at least degree + 1 points each way before uniform knots are
    // made: degree 3 needs 4 points. They come before ReadNet, so a record that fails them is not
    // read.
    const bool net = bspline.u_degree >= 1 && bspline.v_degree >= 1 &&
                     bspline.u_degree < bspline.u_count && bspline.v_degree < bspline.v_count &&
                     ReadNet(bspline, false, data);
    if (!net || bspline.u_count > UINT16_MAX || bspline.v_count > UINT16_MAX) {
        cat5_LogErrorf("cat5_TranslateSurfBSpline - incomplete B-spline surface record");
        return;
    }
    int u_count = 0;
    int v_count = 0;
    // The knot functions take the order, which is the degree plus one.
    mc_GetUniformKnots(data.u_knots, &u_count, bspline.u_degree + 1, bspline.u_count);
    mc_GetUniformKnots(data.v_knots, &v_count, bspline.v_degree + 1, bspline.v_count);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // A domain set by an enclosing trim takes precedence; the full range of the knots is used only
    // when there is none.
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        mc_GetKnotsDomain(&u0, &u1, data.u_knots.data(), u_count, bspline.u_degree + 1);
        mc_GetKnotsDomain(&v0, &v1, data.v_knots.data(), v_count, bspline.v_degree + 1);
        builder.SetDomain(u0, u1, v0, v1);
    }
    cat5_StoreNurbsSurface(builder, data, AttributesOf(CAT5_ENT_BASE_SURFACE, bspline.header),
                           "cat5_TranslateSurfBSpline");
}

void cat5_TranslateSurfRuled(mc::CDomain& builder, const St_ruled_surface& ruled)
{
    if (ruled.curve1 == nullptr || ruled.curve2 == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfRuled - No generatrix");
        return;
    }
    db_list_ent_type* const first = RuledCurve(ruled.curve1, "1");
    if (first == nullptr) return;
    db_list_ent_type* const second = RuledCurve(ruled.curve2, "2");
    // From here on each early exit has to delete the curves already created, or they would remain
    // in the host as loose entities.
    if (second == nullptr) {
        cat5_DeleteEntity(first);
        return;
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        // In u only the overlap of the two curves' ranges is kept: ranges {0, 5, 1, 6, 0, 1} give
        // u from 1 to 5 and v from 0 to 1.
        builder.SetDomain(std::max(ruled.ranges[0], ruled.ranges[2]),
                          std::min(ruled.ranges[1], ruled.ranges[3]), ruled.ranges[4],
                          ruled.ranges[5]);
    }
    surf_type s = cat5_NewSurface(SURF_RULED, 0.0, 1.0, 0.0, 1.0);
    // Clears the low three bits and keeps the others, so 0x2D becomes 0x28.
    s.flags = static_cast<uint16_t>(s.flags & ~0x7u);
    s.ruled.n1 = 1;
    s.ruled.n2 = 2;
    s.ruled.n3 = 1;
    s.ruled.n4 = 2;
    s.ruled.one = 1;
    if (!mc_AllocSurfDataPtr(&s, true) || s.ruled.data == nullptr) {
        cat5_DeleteEntity(first);
        cat5_DeleteEntity(second);
        cat5_LogErrorf("cat5_TranslateSurfRuled - Could not allocate RAM for surface data");
        return;
    }
    s.ruled.data->index[0] = 0;
    s.ruled.data->index[1] = 1;
    db_list_ent_type* const curves[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        ent curve;
        zero_ent(curve);
        double t1 = 0, t2 = 0, length = 0;
        if (get_ent_from_eptr(curves[k], &curve) == 0) {
            length_ent(&curve, &length);
            curve_t1t2(&curve, &t1, &t2);
        }
        s.ruled.data->entry[k].start = 0.0;
        // The span of the curve's parameter, not its arc length: 2 to 5 gives 3. It is 0 when the
        // entity cannot be read back.
        s.ruled.data->entry[k].length = t2 - t1;
        s.ruled.data->entry[k].curve = curves[k];
    }
    const Cat5EntAttributes at = AttributesOf(CAT5_ENT_BASE_SURFACE, ruled.header);
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &builder.base);
    // Stored first: the surface owns its curves, which leave the top level.
    cat5_DeleteEntity(first);
    cat5_DeleteEntity(second);
    if (builder.base == nullptr) {
        // The surface data is released here only when the host did not store the surface.
        free_surf_data_ptr(&s);
        cat5_LogErrorf("cat5_TranslateSurfRuled - put_surf_in_db error");
    }
}

void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const St_surface_entity* surface)
{
    // Starts as nonzero so that a record is freed below only if the conversion has reported 0.
    int32_t status = -1;
    St_bspline_surface* nurbs = st_surface_to_bspline_entry(surface, &status);
    Cat5NurbsSurfaceData data;
    const bool made = nurbs != nullptr && NurbsData(*nurbs, data);
    // The attributes are read from the converted record's header, so storing must come before the
    // record is freed.
    if (made)
        cat5_StoreNurbsSurface(builder, data, AttributesOf(CAT5_ENT_BASE_SURFACE, nurbs->header));
    if (nurbs != nullptr && status == 0) st_free_entity(kNurbsKind, nurbs);
    // Reads the kind from the surface, so the caller must not pass null; the dispatch has checked
    // this already.
    if (!made) cat5_LogErrorf("cat5_TranslateSurfAsNURBS - Unknown surf type: %d", surface->kind);
}

// True only for a torus directly under a rectangular trim with a nonzero u_sense. A bare torus, or
// one below a further trim or offset, gives false.
bool cat5_RecordFaceProfileTurned(const St_curve_bounded_surface* face)
{
    const St_surface_entity* surface = face != nullptr ? face->basis_surface : nullptr;
    if (surface == nullptr || surface->kind != kRectTrimKind || surface->item == nullptr)
        return false;
    const auto* trim = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    return trim->basis_surface != nullptr && trim->basis_surface->kind == kTorusKind &&
           trim->u_sense != 0;
}

bool cat5_RecordFaceSideTurned(const St_curve_bounded_surface* face, int kit_surface_type)
{
    const St_surface_entity* surface = face != nullptr ? face->basis_surface : nullptr;
    // Looks through one rectangular trim, so a revolution is recognised both bare and trimmed.
    if (surface != nullptr && surface->kind == kRectTrimKind && surface->item != nullptr)
        surface = static_cast<const St_rectangular_trimmed_surface*>(surface->item)->basis_surface;
    const bool revolution = kit_surface_type == kitClassRevolutionSurface && surface != nullptr &&
                            surface->kind == kRevolutionKind;
    // The two conditions cannot both hold, since one needs a torus as the basis and the other a
    // revolution; the inequality therefore acts as "either".
    return cat5_RecordFaceProfileTurned(face) != revolution;
}

db_list_ent_type* cat5_TranslateInfinitePlane(const St_curve_bounded_surface* face)
{
    // The face must not be null; cat5_TranslateRecordFace checks that before calling. A trimmed
    // plane is refused too, as its surface kind is that of the trim.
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
    // The directions are used as they stand, without normalising, so their lengths would scale the
    // patch.
    const double u[3] = {frame->ref_direction->x, frame->ref_direction->y, frame->ref_direction->z};
    const double n[3] = {frame->axis->x, frame->axis->y, frame->axis->z};
    // The normal crossed with u, giving a right-handed frame: n = (0, 0, 1) and u = (1, 0, 0) give
    // v = (0, 1, 0).
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2],
                         n[0] * u[1] - n[1] * u[0]};
    // The host gets a finite square for the infinite plane. The side length is taken as it is from
    // the settings, while the origin above is scaled from record units.
    const double size = cat5_Settings().plane_size;
    surf_type s = mc_PatchSurfaceRecord(1, 1, 2, 2);
    s.flags = SURF_FLAG_STANDARD;
    if (!mc_AllocSurfDataPtr(&s, true) || s.patch.coef == nullptr) return nullptr;
    for (int c = 0; c < 3; ++c) {
        // One corner, the two edge vectors and a zero fourth vector, so the patch is flat and
        // centred on the origin. With size 100, o = (0, 0, 0) and u and v along x and y, the
        // corner is (-50, -50, 0) and the edges are 100 long.
        s.patch.coef[c] = o[c] - size / 2 * u[c] - size / 2 * v[c];
        s.patch.coef[3 + c] = size * u[c];
        s.patch.coef[6 + c] = size * v[c];
        s.patch.coef[9 + c] = 0.0;
    }
    const Cat5EntAttributes at = AttributesOf(CAT5_ENT_TRIMMED_SURFACE, face->header);
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &out);
    // A surface the host did not store leaves its data with this function, which has to free it.
    if (out == nullptr) free_surf_data_ptr(&s);
    return out;
}

db_list_ent_type* cat5_TranslateRecordFace(const St_curve_bounded_surface* face,
                                           mc::CDomain* result)
{
    if (face == nullptr) return nullptr;
    // A nonzero flag selects the infinite plane, which has no boundaries to apply; the caller's
    // result is not filled in that case.
    if (face->flag != 0) return cat5_TranslateInfinitePlane(face);
    mc::CDomain builder;
    cat5_TranslateRecordSurf(builder, face->basis_surface);
    // Both tests are needed: a base may exist although an error was logged, and it is then deleted
    // rather than trimmed.
    if (cat5_ErrorLogged() || builder.base == nullptr) {
        cat5_DeleteEntity(builder.base);
        cat5_LogErrorf("cat5_TranslateFace - Error creating the base surface");
        return nullptr;
    }
    // Taken before trimming, so the caller receives the state of the base surface alone.
    if (result != nullptr) result->CopyResultFrom(builder);
    // The setting is in millimetres, while the trimming works in host units.
    const double tolerance = CLengthMM(cat5_Settings().trim_chordal_tol).GetHostUnits();
    builder.TryBuildFromRecordFace(face, tolerance);
    // The side is turned when exactly one of the two conditions holds. A face with sense 0 on a
    // turned torus profile passes false, as the two reversals cancel; with a nonzero sense the
    // same torus passes true.
    return cat5_StoreTrimmedSurface(builder,
                                    (face->header.sense == 0) != cat5_RecordFaceProfileTurned(face),
                                    AttributesOf(CAT5_ENT_TRIMMED_SURFACE, face->header), kNoId);
}
