// Surfaces of revolution in record form, and the quadrics of face records
// as the revolutions of their profiles.
#include <cmath>
#include <cstdint>

#include "kit/curves/kit_curve.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_to_kit.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_surface_records.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_curves.h"
#include "plugin/import_v5/cat5_record_surfaces.h"
#include "plugin/import_v5/cat5_surface_translate.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned char kAxisLineColour = 13;
constexpr int32_t kCircleKind = 111;
constexpr int32_t kNurbsCurveKind = 126;
constexpr int32_t kCylinderKind = 202;
constexpr int32_t kConeKind = 203;
constexpr int32_t kTorusKind = 205;

double Scale() { return cat5_import_state().unit_scale; }

bool Unit(const St_cartesian_point* d, double out[3])
{
    if (d == nullptr) return false;
    const double n = std::sqrt(d->x * d->x + d->y * d->y + d->z * d->z);
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    out[0] = d->x / n;
    out[1] = d->y / n;
    out[2] = d->z / n;
    return true;
}

// The straight profile of a cylinder between two heights, as a NURBS curve
// of degree 1 whose parameter is the height: the host keeps a NURBS
// curve's parameters, so the face's heights fall on it as they are.
St_curve_entity* HeightLine(const double from[3], const double to[3], double h0, double h1)
{
    St_bspline_curve* line = st_new_nurbs_curve();
    line->degree = 1;
    line->count = 2;
    line->points = st_new_ptr_array<St_coords>(2);
    line->points[0] = st_new_coords_xyz(from[0], from[1], from[2]);
    line->points[1] = st_new_coords_xyz(to[0], to[1], to[2]);
    line->knot_count = 2;
    const int32_t multiplicities[2] = {2, 2};
    const double knots[2] = {h0, h1};
    line->multiplicities = st_dup_values(multiplicities, 2);
    line->knots = st_dup_values(knots, 2);
    line->knot_spec = 1;
    line->weights = st_new_value_array<double>(2);
    line->weights[0] = line->weights[1] = 1.0;
    St_curve_entity* reference = st_new_curve_entity();
    reference->kind = kNurbsCurveKind;
    reference->item = line;
    return reference;
}

}  // namespace

void cat5_TranslateSurfSOR(mc::CDomain& builder, const St_revolution_surface& revolution)
{
    const St_curve_entity* swept = revolution.swept_curve;
    if (swept == nullptr || swept->item == nullptr) {
        cat5_LogErrorf("cat5_TranslateSurfSOR - Null swept curve");
        return;
    }
    if (revolution.flag2 != 0) {
        cat5_LogErrorf("cat5_TranslateSurfSOR - Inverted profile");
        return;
    }
    const Kit_SmartPtr<Kit_Curve> curve = swept->kind == kCat5RecordCurve
                                              ? Kit_SmartPtr<Kit_Curve>()
                                              : Kit_CurveFromRecordOfKind(swept->kind, swept->item);
    Cat5CurveContext profile;
    if (curve) {
        cat5_TranslateCurve(profile, curve);
    } else {
        cat5_TranslateRecordCurve(profile, kCat5RecordCurve, swept);
    }
    if (cat5_ErrorLogged() || profile.result == nullptr) {
        cat5_DeleteEntity(profile.result);
        cat5_LogErrorf("cat5_TranslateSurfSOR - cat5_TranslateCurve error");
        return;
    }
    double d[3];
    const St_axis1_placement* axis = revolution.axis;
    if (axis == nullptr || axis->location == nullptr || !Unit(axis->axis, d)) {
        cat5_DeleteEntity(profile.result);
        cat5_LogErrorf("cat5_TranslateSurfSOR - Unprocessed case axis position");
        return;
    }
    double u0 = 0, u1 = 1, v0 = 0, v1 = kTwoPi;
    if (!builder.GetDomain(&u0, &u1, &v0, &v1)) builder.SetDomain(u0, u1, v0, v1);
    // A line or an arc runs over [0, 1] in the host: the face's profile
    // parameters are scaled from the profile's own range onto it.
    builder.normalise = cat5_HostCurveOnUnitRange(curve);
    if (builder.normalise) {
        u0 = curve->GetStartParameter();
        u1 = curve->GetEndParameter();
        builder.SetDomain(u0, u1, v0, v1);
    }
    const St_coords& p = *axis->location;
    const double from[3] = {p.x, p.y, p.z};
    const double to[3] = {p.x + d[0], p.y + d[1], p.z + d[2]};
    const Cat5EntAttributes at = cat5_RecordEntAttributes(CAT5_ENT_BASE_SURFACE, &revolution.header);
    Cat5CurveContext axis_line;
    cat5_CreateLine(axis_line, from, to, kAxisLineColour, at.level, STATUS_VISIBLE);
    if (axis_line.result == nullptr) {
        cat5_DeleteEntity(profile.result);
        cat5_LogErrorf("cat5_TranslateSurfSOR - cat5_CreateLine error");
        return;
    }
    surf_type s = cat5_NewSurface(SURF_REVOLUTION, builder.normalise ? 0.0 : u0,
                                  builder.normalise ? 1.0 : u1, v0, v1);
    for (int c = 0; c < 3; ++c) {
        s.rev.axis[c] = d[c];
        s.rev.point[c] = from[c] * Scale();
    }
    s.rev.start_angle = v0;
    s.rev.end_angle = v1;
    s.rev.axis_line = axis_line.result;
    s.rev.profile = profile.result;
    put_surf_in_db(&s, at.colour, at.level, at.hidden ? 1 : 0, &builder.base);
    cat5_DeleteEntity(profile.result);
    cat5_DeleteEntity(axis_line.result);
    if (builder.base == nullptr) cat5_LogErrorf("cat5_TranslateSurfSOR - put_surf_in_db error");
}

void cat5_TranslateSurfQuadric(mc::CDomain& builder, std::int32_t kind,
                               const St_elementary_surface& quadric, bool against_axis)
{
    const St_axis2_placement_3d* frame = quadric.position;
    double x[3], z[3];
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (frame == nullptr || frame->location == nullptr || !Unit(frame->ref_direction, x) ||
        !Unit(frame->axis, z) || !builder.GetDomain(&u0, &u1, &v0, &v1) || !(u1 > u0)) {
        cat5_LogErrorf("cat5_TranslateSurfAsNURBS - Unknown surf type: %d", kind);
        return;
    }
    // The face runs over (u along the profile, v the angle from the
    // reference direction about the axis): the quadric as the revolution
    // of its profile between the face's u limits.
    const St_coords& o = *frame->location;
    const double at[3] = {o.x, o.y, o.z};
    St_curve_entity* profile = nullptr;
    if (kind == kCylinderKind || kind == kConeKind) {
        // A line whose parameter is the length along it: the height on a
        // cylinder; on a cone the radius grows by the sine of its
        // semi-angle and the height by its cosine.
        const double grows = kind == kConeKind ? std::sin(quadric.second) : 0.0;
        const double rises =
            (kind == kConeKind ? std::cos(quadric.second) : 1.0) * (against_axis ? -1.0 : 1.0);
        double from[3], to[3];
        for (int c = 0; c < 3; ++c) {
            from[c] = at[c] + (quadric.radius + u0 * grows) * x[c] + u0 * rises * z[c];
            to[c] = at[c] + (quadric.radius + u1 * grows) * x[c] + u1 * rises * z[c];
        }
        profile = HeightLine(from, to, u0, u1);
    } else {
        // A sphere's meridian or a torus' minor circle: u is its angle from
        // the reference direction about the circle's centre (the sphere's,
        // or at the major radius for a torus), toward the axis on a sphere
        // and away from it on a torus, as the record form's (the other way
        // on a sphere whose latitudes run against the axis).
        const bool torus = kind == kTorusKind;
        const double major = torus ? quadric.radius : 0.0;
        const double minor = torus ? quadric.second : quadric.radius;
        const double centre[3] = {at[0] + major * x[0], at[1] + major * x[1],
                                  at[2] + major * x[2]};
        const double side = torus != against_axis ? -1.0 : 1.0;
        const double normal[3] = {side * (x[1] * z[2] - x[2] * z[1]),
                                  side * (x[2] * z[0] - x[0] * z[2]),
                                  side * (x[0] * z[1] - x[1] * z[0])};
        St_curve_entity* circle = st_new_curve_entity();
        circle->kind = kCircleKind;
        circle->item = st_new_circle_from_frame(centre, x, normal, minor);
        St_trimmed_curve* arc = st_new_trimmed_curve();
        arc->basis_curve = circle;
        arc->trim1[0].set_parameter(u0);
        arc->trim2[0].set_parameter(u1);
        profile = st_new_curve_entity();
        profile->kind = kStKindTrimmedCurve;
        profile->item = arc;
    }
    St_revolution_surface* revolution = st_new_revolution_surface();
    st_copy_header(&revolution->header, &quadric.header);
    revolution->swept_curve = profile;
    revolution->axis = st_make<St_axis1_placement>();
    revolution->axis->location = st_new_coords_xyz(o.x, o.y, o.z);
    revolution->axis->axis = st_new_cartesian_point_xyz(z[0], z[1], z[2]);
    cat5_TranslateSurfSOR(builder, *revolution);
    st_free_revolution_surface(revolution);
}
