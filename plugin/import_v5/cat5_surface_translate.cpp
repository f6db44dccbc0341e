/*
 * Turns a kit face into a host trimmed surface in two stages that share one mc::CDomain builder: a
 * base surface goes into builder.base, then the sampled loops are stored over it.
 * cat5_TranslateFace starts the run, and cat5_TranslateSurf picks a host form by surface class,
 * with NURBS as the fallback. The form functions also leave the parameter domain and the normalise
 * and exchange flags in the builder for later steps. Lengths are scaled to host units as they
 * enter host records. Failures are logged, and callers test the error flag together with a null
 * handle.
 */
#include "plugin/import_v5/cat5_surface_translate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_face.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned char kAxisLineColour = 13;

// Factor from document lengths to host units. It applies to points, radii, distances and extrusion
// vectors, but not to unit directions, angles or weights.
double Scale() { return cat5_import_state().unit_scale; }

}  // namespace

surf_type cat5_NewSurface(uint8_t kind, double u0, double u1, double v0, double v1)
{
    surf_type s{};
    s.type = kind;
    s.flags = SURF_FLAG_STANDARD;
    s.u0 = u0;
    s.u1 = u1;
    s.v0 = v0;
    s.v1 = v1;
    return s;
}

void cat5_DeleteEntity(db_list_ent_type* handle)
{
    // Null is accepted so that failure paths can pass builder.base without checking whether a
    // surface was ever stored.
    if (handle == nullptr) return;
    int scratch = 0;
    delete_ent(handle, 1, 1, 0, &scratch, 0);
}

namespace {

void DeleteEntity(db_list_ent_type* handle) { cat5_DeleteEntity(handle); }

}  // namespace

bool cat5_HostCurveOnUnitRange(const Kit_SmartPtr<Kit_Curve>& curve)
{
    if (!curve) return false;
    const Kit_Ellipse* ellipse = Kit_Ellipse::CheckedCast(curve.get());
    // An ellipse that is not a circle answers false, so a face over it keeps the curve's own
    // parameters.
    return curve->GetType() == Kit_Line::kClassId || (ellipse != nullptr && ellipse->IsCircle());
}

bool cat5_HostKeepsProfileParameters(const Kit_SmartPtr<Kit_Curve>& profile)
{
    if (!profile) return false;
    if (profile->GetType() == Kit_NurbsCurve::kClassId) return true;
    // Must come before the unit-range test, which accepts any line: scaling to [0, 1] needs two
    // finite ends, so an untrimmed line does not qualify here.
    if (profile->GetType() == Kit_Line::kClassId) return profile->IsTrimmed();
    return cat5_HostCurveOnUnitRange(profile);
}

namespace {

// The attributes of a base surface and its storing in the host, into the
// builder's handle (null when the host refuses).
void StoreBaseSurface(mc::CDomain& builder, surf_type& s, const Kit_SmartPtr<Kit_Info>& info)
{
    Cat5EntAttributes at;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_BASE_SURFACE, info, &at.colour, &at.level, &at.hidden);
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &builder.base);
}

// The host curve of a swept surface's profile; null (logged as the
// caller's failure) without a profile or when it cannot be translated.
db_list_ent_type* TranslateProfile(const Kit_SmartPtr<Kit_Curve>& profile, const char* caller,
                                   const char* missing)
{
    if (!profile) {
        cat5_LogErrorf("%s - %s", caller, missing);
        return nullptr;
    }
    Cat5CurveContext curve;
    cat5_TranslateCurve(curve, profile);
    if (cat5_ErrorLogged() || curve.result == nullptr) {
        cat5_LogErrorf("%s - cat5_TranslateCurve error", caller);
        return nullptr;
    }
    // The curve is still a top-level host entity; the caller has to delete it after storing the
    // surface that uses it.
    return curve.result;
}

// Records the cylinder's generating line, axis and radius in host units. The reference stays
// unfilled when the cast fails or there is no swept curve.
void FillCylinderReference(mc::CDomain& builder, Kit_RevolutionBase& surface)
{
    Kit_RevolutionSurface* rev = Kit_RevolutionSurface::CheckedCast(&surface);
    Kit_SmartPtr<Kit_Curve> line = surface.GetSweptCurve();
    if (rev == nullptr || !line) return;
    Cat5FaceReference& r = builder.reference;
    const Kit_pnt a = line->GetStartPoint(), b = line->GetEndPoint();
    const Kit_pnt o = surface.GetOrigin();
    Kit_vec z = surface.GetZDirection();
    // The projection onto the axis below is a plain dot product, which gives a length only for a
    // unit vector.
    z.Normalize();
    for (int c = 0; c < 3; ++c) {
        r.start[c] = a[c] * Scale();
        r.end[c] = b[c] * Scale();
        r.axis_dir[c] = z[c];
        r.axis_point[c] = o[c] * Scale();
    }
    r.radius = rev->DistanceToAxis() * Scale();
    // The foot is the line's start projected onto the axis. With the axis through (0, 0, 0) along
    // (0, 0, 1) and a start of (5, 0, 3), along is 3 and the foot is (0, 0, 3).
    double along = 0;
    for (int c = 0; c < 3; ++c) along += (r.start[c] - r.axis_point[c]) * z[c];
    for (int c = 0; c < 3; ++c) r.foot[c] = r.axis_point[c] + along * z[c];
    r.valid = 1;
    builder.reference_filled = true;
}

}  // namespace

void cat5_StoreNurbsSurface(mc::CDomain& builder, const Cat5NurbsSurfaceData& n,
                            const Cat5EntAttributes& attributes, const char* caller)
{
    // Widened before multiplying so that large counts cannot overflow int. A negative count gives
    // a meaningless product here, but the tests on u_count and v_count below reject it.
    const size_t n_poles = static_cast<size_t>(n.u_count) * static_cast<size_t>(n.v_count);
    if (n.u_knots.size() < 2 || n.v_knots.size() < 2 || n.u_count < 1 || n.v_count < 1 ||
        n.poles.size() != n_poles) {
        // The kit's empty NURBS form: nothing to build a surface from.
        cat5_LogErrorf("%s - empty NURBS surface", caller);
        return;
    }
    double u0, u1, v0, v1;
    // A domain already in the builder, such as a trim box set by cat5_TranslateSurf, takes
    // precedence over the knot range.
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        u0 = n.u_knots.front();
        u1 = n.u_knots.back();
        v0 = n.v_knots.front();
        v1 = n.v_knots.back();
        builder.SetDomain(u0, u1, v0, v1);
    }
    // The host record keeps counts in 16 bits and degrees in 8, so larger values would wrap in the
    // casts below: 65536 knots would be stored as 0.
    if (n.u_knots.size() > UINT16_MAX || n.v_knots.size() > UINT16_MAX || n.u_count > UINT16_MAX ||
        n.v_count > UINT16_MAX || n.u_degree < 0 || n.u_degree > UINT8_MAX || n.v_degree < 0 ||
        n.v_degree > UINT8_MAX) {
        cat5_LogErrorf("%s - Could not allocate RAM for surface data", caller);
        return;
    }
    surf_type s = cat5_NewSurface(SURF_NURBS, u0, u1, v0, v1);
    s.nurbs.n_u_knots = static_cast<uint16_t>(n.u_knots.size());
    s.nurbs.n_v_knots = static_cast<uint16_t>(n.v_knots.size());
    s.nurbs.n_u_pts = static_cast<uint16_t>(n.u_count);
    s.nurbs.n_v_pts = static_cast<uint16_t>(n.v_count);
    // dim must agree with the pole loop below, which writes four numbers per pole for a rational
    // surface and three otherwise.
    s.nurbs.dim = n.rational ? 4 : 3;
    s.nurbs.u_degree = static_cast<uint8_t>(n.u_degree);
    s.nurbs.v_degree = static_cast<uint8_t>(n.v_degree);
    // The value runs opposite to what the name suggests: 0 for a rational surface, 1 for one
    // without weights.
    s.nurbs.rat_flags = n.rational ? 0 : 1;
    s.nurbs.spare = 0;
    s.nurbs.one = 1;
    // The allocator is given only the record, so the counts, degrees and dim have to be set before
    // this call.
    if (!mc_AllocSurfDataPtr(&s, true) || s.nurbs.knots == nullptr || s.nurbs.pts == nullptr) {
        cat5_LogErrorf("%s - Could not allocate RAM for surface data", caller);
        return;
    }
    std::memcpy(s.nurbs.knots, n.u_knots.data(), n.u_knots.size() * sizeof(double));
    // Both directions share one array: the V knots start right after the last U knot, at index
    // n_u_knots.
    std::memcpy(s.nurbs.knots + n.u_knots.size(), n.v_knots.data(),
                n.v_knots.size() * sizeof(double));
    double* p = s.nurbs.pts;
    for (const std::array<double, 4>& q : n.poles) {
        if (n.rational) *p++ = q[0];
        const double w = n.rational ? q[0] : 1.0;
        // Rational poles are written in homogeneous form, weight first and unscaled. At a scale of
        // 1, a pole with weight 0.5 and x = 10 starts with 0.5, 5.
        for (int c = 1; c < 4; ++c) *p++ = w * q[c] * Scale();
    }
    put_surf_in_db(&s, attributes.colour, attributes.level, attributes.hidden ? 1 : 0,
                   &builder.base);
    if (builder.base == nullptr) {
        // The buffers are released here only when the host refused the record; after a successful
        // store they are left alone.
        free_surf_data_ptr(&s);
        cat5_LogErrorf("%s - put_surf_in_db error: %s", caller, host_last_error().c_str());
    }
}

void cat5_TranslateSurfBSR(mc::CDomain& builder, Kit_NurbsSurface& n,
                           const Kit_SmartPtr<Kit_Info>& info)
{
    // rational keeps its default of true, so weights are written for every surface that comes this
    // way, even when all of them are 1.
    Cat5NurbsSurfaceData data;
    data.u_degree = n.GetUDegree();
    data.v_degree = n.GetVDegree();
    data.u_count = n.GetNumUPoints();
    data.v_count = n.GetNumVPoints();
    // Writes each knot out as often as its multiplicity: values 0 and 1 with multiplicity 4 each
    // become four zeros and four ones. The clamp to 0 keeps a negative multiplicity from turning
    // into a huge size_t.
    for (int i = 0; i < n.GetNumUKnots(); ++i) {
        data.u_knots.insert(data.u_knots.end(),
                            static_cast<size_t>(std::max(0, n.GetUMultiplicity(i))),
                            n.GetUKnotValue(i));
    }
    for (int i = 0; i < n.GetNumVKnots(); ++i) {
        data.v_knots.insert(data.v_knots.end(),
                            static_cast<size_t>(std::max(0, n.GetVMultiplicity(i))),
                            n.GetVKnotValue(i));
    }
    for (int j = 0; j < data.v_count; ++j) {
        for (int i = 0; i < data.u_count; ++i) {
            const Kit_pnt& q = n.PointAt(i, j);
            // The point goes in without multiplying by its weight, because cat5_StoreNurbsSurface
            // does that.
            data.poles.push_back({n.GetWeight(i, j), q.x, q.y, q.z});
        }
    }
    Cat5EntAttributes attributes;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_BASE_SURFACE, info, &attributes.colour,
                                  &attributes.level, &attributes.hidden);
    cat5_StoreNurbsSurface(builder, data, attributes);
}

// Tries up to three ways to get a NURBS form and stops at the first that works. The surface must
// not be null; cat5_TranslateSurf checks this before calling.
void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                               const double* faceBox)
{
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = surface->ToNurbs(nullptr);
    // A surface unbounded in itself (a profile turned or swept without
    // limits) takes the face's box.
    if (!nurbs && faceBox != nullptr) nurbs = surface->ToNurbs(faceBox);
    // Extrusions and offsets make their form over their own limits only:
    // a copy limited to the face's box (the surface may be shared).
    if (!nurbs && faceBox != nullptr && !surface->IsTrimmed()) {
        Kit_SmartPtr<Kit_Surface> limited = Kit_CloneSurface(surface);
        if (limited && limited->SetTrimUVBox(faceBox) == kitNoError)
            nurbs = limited->ToNurbs(nullptr);
    }
    if (!nurbs) {
        cat5_LogErrorf("cat5_TranslateSurfAsNURBS - Unknown surf type: %d", surface->GetType());
        return;
    }
    // Attributes come from the surface passed in, even when a limited copy supplied the shape.
    cat5_TranslateSurfBSR(builder, *nurbs, surface->info());
}

// Builds a host surface of revolution from a translated profile and an axis line, both temporary
// top-level entities. The kit has the angle in u and the profile in v, while the host record has
// them the other way round, hence the exchange flag.
void cat5_TranslateSurfSOR(mc::CDomain& builder, Kit_RevolutionBase& surface, int class_id,
                           const Kit_SmartPtr<Kit_Info>& info)
{
    Kit_SmartPtr<Kit_Curve> profile = surface.GetSweptCurve();
    db_list_ent_type* const curve =
        TranslateProfile(profile, "cat5_TranslateSurfSOR", "Null revolved curve");
    if (curve == nullptr) return;
    // The host turns the profile right-handed about its axis; the kit's
    // angle turns from X toward Y, so the axis is X x Y.
    const Kit_vec x = surface.GetXDirection();
    const Kit_vec y = surface.GetYDirection();
    // X = (1, 0, 0) and Y = (0, 1, 0) give (0, 0, 1); with Y = (0, -1, 0) the axis flips to (0, 0,
    // -1), so the turning sense follows the frame.
    Kit_vec axis(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
    axis.Normalize();
    const Kit_pnt o = surface.GetOrigin();
    const double from[3] = {o.x, o.y, o.z};
    const double to[3] = {o.x + axis.x, o.y + axis.y, o.z + axis.z};
    Cat5CurveContext axis_line;
    cat5_CreateLine(axis_line, from, to, kAxisLineColour, host_state().main_level, STATUS_VISIBLE);
    if (axis_line.result == nullptr) {
        // The profile is already in the host at this point and would stay behind as a stray curve.
        DeleteEntity(curve);
        cat5_LogErrorf("cat5_TranslateSurfSOR - cat5_CreateLine error");
        return;
    }
    builder.normalise = cat5_HostCurveOnUnitRange(profile);
    double p0 = profile->GetStartParameter(), p1 = profile->GetEndParameter();
    double a0 = 0, a1 = kTwoPi;
    double box[4];
    if (surface.GetTrimUVBox(box) == kitNoError) {
        a0 = box[0];
        a1 = box[1];
        // A profile on [0, 1] keeps its whole range, since that is what the host's 0 and 1 stand
        // for. For a line over 0 to 10 with a box of 2 to 5, parameter 5 must land on 0.5; taking
        // the box as the range would move it to 1.
        if (!builder.normalise) {
            p0 = box[2];
            p1 = box[3];
        }
    }
    // The builder's domain stays in kit order, angle first, while the record below is in host
    // order. A quarter turn of a line over 0 to 10 gives (0, pi/2, 0, 10) here, but u 0 to 1 and v
    // 0 to pi/2 in the record.
    builder.SetDomain(a0, a1, p0, p1);
    builder.exchange = true;

    surf_type s = cat5_NewSurface(SURF_REVOLUTION, builder.normalise ? 0.0 : p0,
                                  builder.normalise ? 1.0 : p1, a0, a1);
    s.rev.axis[0] = axis.x;
    s.rev.axis[1] = axis.y;
    s.rev.axis[2] = axis.z;
    for (int c = 0; c < 3; ++c) s.rev.point[c] = o[c] * Scale();
    s.rev.start_angle = a0;
    s.rev.end_angle = a1;
    s.rev.axis_line = axis_line.result;
    s.rev.profile = curve;
    StoreBaseSurface(builder, s, info);
    // Deleted only after the store, because the record refers to both handles, and before the
    // result is tested, so that a refused surface leaves neither behind.
    DeleteEntity(curve);
    DeleteEntity(axis_line.result);
    if (builder.base == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfSOR - put_surf_in_db error: %s",
                       host_last_error().c_str());
        return;
    }
    if (class_id == kitClassCylindricalSurface) FillCylinderReference(builder, surface);
}

void cat5_TranslateSurfExtrusion(mc::CDomain& builder, Kit_LinearExtrusionSurface& surface,
                                 const Kit_SmartPtr<Kit_Info>& info, const double* faceBox)
{
    Kit_SmartPtr<Kit_Curve> profile = surface.GetSweptCurve();
    db_list_ent_type* const curve =
        TranslateProfile(profile, "cat5_TranslateSurfExtrusion", "Null swept curve");
    if (curve == nullptr) return;
    // Lines and circles run over [0, 1] in the host, so their record gets that range while the
    // builder keeps the kit's range for scaling.
    builder.normalise = cat5_HostCurveOnUnitRange(profile);
    double u0, u1, v0, v1;
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) {
        // Unlimited in v: the face's box, else once along the vector.
        u0 = faceBox != nullptr ? faceBox[0] : profile->GetStartParameter();
        u1 = faceBox != nullptr ? faceBox[1] : profile->GetEndParameter();
        v0 = faceBox != nullptr ? faceBox[2] : 0.0;
        v1 = faceBox != nullptr ? faceBox[3] : 1.0;
    }
    // Replaces any narrower u range from a trim or face box with the whole curve, for the same
    // reason as in cat5_TranslateSurfSOR; v keeps its limits.
    if (builder.normalise) {
        u0 = profile->GetStartParameter();
        u1 = profile->GetEndParameter();
    }
    builder.SetDomain(u0, u1, v0, v1);
    // Logged without failing the face: the surface is still made.
    if (u0 == u1) cat5_LogError("cat5_TranslateSurfExtrusion - Bad curve domain");
    surf_type s = cat5_NewSurface(SURF_EXTRUSION, builder.normalise ? 0.0 : u0,
                                  builder.normalise ? 1.0 : u1, v0, v1);
    // The vector is not normalised, because v counts in multiples of it: v from 0 to 2 covers
    // twice its length.
    const Kit_vec d = surface.GetZDirection();
    s.extr.vec[0] = d.x * Scale();
    s.extr.vec[1] = d.y * Scale();
    s.extr.vec[2] = d.z * Scale();
    s.extr.spare = 0.0;
    s.extr.curve = curve;
    StoreBaseSurface(builder, s, info);
    // Stored first: the surface owns its curve, which leaves the top level.
    DeleteEntity(curve);
    if (builder.base == nullptr)
        cat5_LogErrorf("cat5_TranslateSurfExtrusion - put_surf_in_db error");
}

// Expects the basis to be in builder.base already. On the early failure the handle stays there,
// and cat5_TranslateFace deletes it.
void cat5_StoreOffsetSurface(mc::CDomain& builder, double distance,
                             const Cat5EntAttributes& attributes)
{
    ent basis;
    zero_ent(basis);
    if (cat5_ErrorLogged() || builder.base == nullptr ||
        get_ent_from_eptr(builder.base, &basis) != 0 || basis.kind != ENT_SURFACE) {
        cat5_LogErrorf("cat5_TranslateSurfOffset - cat5_TranslateSurf error");
        return;
    }
    // The basis's axis and radius are not the offset surface's.
    builder.reference_filled = false;
    builder.reference = Cat5FaceReference();
    // The offset takes over the basis's host domain, so the builder's domain and flags from
    // translating the basis still apply to the face's parameters.
    surf_type s =
        cat5_NewSurface(SURF_OFFSET, basis.surf.u0, basis.surf.u1, basis.surf.v0, basis.surf.v1);
    // The host goes along its own normal of the basis, which turns over when
    // the basis's parameters are exchanged.
    const double side = builder.exchange ? -1.0 : 1.0;
    // At a scale of 1, a distance of 2 over a revolved basis, whose parameters are exchanged, is
    // stored as -2; over a NURBS basis it stays 2.
    s.offset.dist = side * distance * Scale();
    s.offset.basis = builder.base;
    // Stored first, as for trimmed surfaces: the offset surface then owns
    // its basis, which leaves the top level.
    db_list_ent_type* owned = builder.base;
    // Cleared so that a refused store shows up as null instead of as the old basis handle.
    builder.base = nullptr;
    put_surf_in_db(&s, attributes.colour, attributes.level, attributes.hidden ? 1 : 0,
                   &builder.base);
    DeleteEntity(owned);
    if (builder.base == nullptr) cat5_LogErrorf("cat5_TranslateSurfOffset - put_surf_in_db error");
}

void cat5_TranslateSurf(mc::CDomain& builder, const Kit_SmartPtr<Kit_Surface>& surface,
                        const double* faceBox)
{
    if (!surface) {
        cat5_LogErrorf("cat5_TranslateSurf - null surface");
        return;
    }
    if (surface->IsTrimmed()) {
        double box[4];
        if (surface->GetTrimUVBox(box) == kitNoError) {
            // Has to precede the choice of form, since the NURBS storing reads this domain back.
            builder.SetDomain(box[0], box[1], box[2], box[3]);
        }
    }
    const int type = surface->GetType();
    // Relies on the class ids from cylindrical to toroidal being contiguous. Should the cast fail,
    // control drops through to the NURBS form at the end.
    if (type >= kitClassCylindricalSurface && type <= kitClassToroidalSurface) {
        Kit_RevolutionSurface* rev = Kit_RevolutionSurface::CheckedCast(surface.get());
        if (rev != nullptr) {
            cat5_TranslateSurfSOR(builder, *rev, type, surface->info());
            return;
        }
    } else if (type == kitClassOffsetSurface) {
        // The host's own offset over the basis: its NURBS form gives the same
        // shape on real parts but costs a third more import time where
        // offsets are many.
        Kit_OffsetSurface* offset = Kit_OffsetSurface::CheckedCast(surface.get());
        if (offset != nullptr && offset->GetBasisSurface() != nullptr) {
            // Recursion leaves the basis in builder.base, as cat5_StoreOffsetSurface requires; an
            // offset of an offset is built from the innermost basis outward.
            cat5_TranslateSurf(builder, Kit_SmartPtr<Kit_Surface>(offset->GetBasisSurface()),
                               faceBox);
            Cat5EntAttributes attributes;
            cat5_GetEntAttributesFromInfo(CAT5_ENT_BASE_SURFACE, surface->info(),
                                          &attributes.colour, &attributes.level,
                                          &attributes.hidden);
            cat5_StoreOffsetSurface(builder, offset->GetDistance(), attributes);
            return;
        }
    } else if (type == kitClassNurbsSurface) {
        Kit_NurbsSurface* nurbs = Kit_NurbsSurface::CheckedCast(surface.get());
        if (nurbs != nullptr) {
            cat5_TranslateSurfBSR(builder, *nurbs, surface->info());
            return;
        }
    }
    // Reached by classes without a form of their own above and by surfaces whose cast or basis was
    // missing.
    cat5_TranslateSurfAsNURBS(builder, surface, faceBox);
}

db_list_ent_type* cat5_TranslateFace(const Kit_SmartPtr<Kit_Face>& face, mc::CDomain* result)
{
    const int face_id = cat5_EntityId(face.get());
    mc::CDomain builder;
    Kit_UVBox domain;
    // A box without width or height, such as umin = umax, counts as unknown, so no surface is
    // limited to an empty range.
    const bool bounded = face->GetDomain(domain) == kitNoError && domain.umax > domain.umin &&
                         domain.vmax > domain.vmin;
    const double faceBox[4] = {domain.umin, domain.umax, domain.vmin, domain.vmax};
    cat5_TranslateSurf(builder, face->GetSurface(), bounded ? faceBox : nullptr);
    if (cat5_ErrorLogged() || builder.base == nullptr) {
        // A base may exist even though an error was logged, so it is removed here as well.
        DeleteEntity(builder.base);
        cat5_LogErrorf("cat5_TranslateFace - Error creating the base surface (face_id: %d)",
                       face_id);
        return nullptr;
    }
    // Copied before trimming, so the caller has the context even when the loops fail.
    if (result != nullptr) result->CopyResultFrom(builder);
    const double tolerance = CLengthMM(cat5_Settings().trim_chordal_tol).GetHostUnits();
    // Failure is not tested here; it surfaces in cat5_StoreTrimmedSurface, when GetTrimData is
    // asked for the loops.
    builder.TryBuild(face, tolerance);
    Cat5EntAttributes attributes;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_TRIMMED_SURFACE, face->info(), &attributes.colour,
                                  &attributes.level, &attributes.hidden);
    char id_text[48];
    std::snprintf(id_text, sizeof id_text, " (face_id: %d)", face_id);
    return cat5_StoreTrimmedSurface(builder, false, attributes, id_text);
}

db_list_ent_type* cat5_StoreTrimmedSurface(mc::CDomain& builder, bool reversed,
                                           const Cat5EntAttributes& attributes, const char* id_text)
{
    std::vector<std::uint8_t> trim;
    int n_points = 0, n_boundaries = 0;
    if (!builder.GetTrimData(&trim, &n_points, &n_boundaries)) {
        // The base surface alone would show the face untrimmed: it goes.
        DeleteEntity(builder.base);
        cat5_LogErrorf("cat5_TranslateFace - Bad linearization end process face%s: %s", id_text,
                       builder.FailureText());
        return nullptr;
    }
    ent base;
    zero_ent(base);
    if (get_ent_from_eptr(builder.base, &base) != 0) {
        cat5_LogErrorf("cat5_TranslateFace - put_surf_in_db error%s", id_text);
        return nullptr;
    }
    // Starting from the base's record carries its domain over; the kind, flags and trim members
    // are then replaced.
    surf_type t = base.surf;
    t.type = SURF_TRIMMED;
    // The reversed bit is cleared first so that orientation depends on the argument alone and is
    // not inherited from the base.
    t.flags = static_cast<uint16_t>((t.flags & ~SURF_FLAG_REVERSED) | SURF_FLAG_STANDARD);
    if (reversed) t.flags = static_cast<uint16_t>(t.flags | SURF_FLAG_REVERSED);
    t.trim = {};
    t.trim.base = builder.base;
    t.trim.spare = 0;
    t.trim.one = 1;
    t.trim.n_pts = static_cast<uint16_t>(n_points);
    // Points into the local vector, which therefore has to stay alive and unchanged until
    // put_surf_in_db returns.
    t.trim.trim = trim.data();
    t.trim.one170 = 1;
    t.trim.n_bnd = static_cast<uint16_t>(n_boundaries);
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&t, attributes.colour, attributes.level, attributes.hidden ? 1 : 0, &out);
    // Stored first: the trimmed surface now owns the base, so the base (and
    // the curves it owns in turn) leave the top level without being lost.
    DeleteEntity(builder.base);
    if (out == nullptr) {
        // Still top-level when the host refused the trimmed surface.
        DeleteEntity(builder.base);
        cat5_LogErrorf("cat5_TranslateFace - put_surf_in_db error%s: %s", id_text,
                       host_last_error().c_str());
    }
    return out;
}
