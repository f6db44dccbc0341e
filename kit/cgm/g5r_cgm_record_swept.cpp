/*
 * Builds extrusion and revolution surfaces from a decoded object and the profile curve it refers
 * to. Each reader settles the ranges from the record and the caller's box, hangs the new surface
 * on the reference, and only then reads the profile child, turns it into a NURBS curve with knots
 * over 0..1 and attaches it. If the profile fails, the surface built so far is dropped again.
 * Reading a profile can lead back into these readers, so both share one depth counter.
 */
#include "kit/cgm/g5r_cgm_record_swept.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kTiny = 1e-8;
// Extrusions written as unlimited.
constexpr double kUnlimitedLength = 1000000;

// The tolerance is absolute, so for values the size of the unlimited mark this amounts to exact
// equality.
bool Near(double a, double b) { return std::fabs(a - b) < kTiny; }

// A profile may lie on a surface swept from another profile; a file whose
// objects refer to each other in a ring must not recurse without end. The
// guard restores the depth on every way out.
constexpr int kMaxSweptDepth = 8;
// Counts the extrusion and revolution reads now under way, both in one number. The test comes
// before the guard is made, so eight nested reads pass and a ninth gives 1.
int sweptDepth = 0;
struct DepthGuard {
    DepthGuard() { ++sweptDepth; }
    ~DepthGuard() { --sweptDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

constexpr double kPi = std::numbers::pi;

// A box bound that is not the unlimited mark.
bool Limited(double bound) { return std::fabs(bound) < g5r_kCgmUnlimited / 2; }

// Drops what a failed read built into the surface reference.
int Fail(St_surface_entity* surface)
{
    // May be called only once the surface holds what this read built. Kind and item are cleared so
    // that the owner of the reference does not free the same record a second time.
    st_free_entity(surface->kind, surface->item);
    surface->kind = 0;
    surface->item = nullptr;
    return 1;
}

}  // namespace

// Two conversions are tried in turn. The result belongs to the caller, who still has to free the
// curve whatever happens.
St_bspline_curve* g5r_cgm_profile_to_nurbs(St_curve_entity* curve)
{
    std::int32_t spans = -1;
    if (St_bspline_curve* nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0)) return nurbs;
    std::int32_t status = -1;
    St_bspline_curve* nurbs = st_curve_to_bspline(curve, &status);
    // Here the result is the curve's own NURBS record, so it is taken off the curve; otherwise
    // freeing the curve would free the result too.
    if (status == 1 && nurbs && curve->kind == 126) {
        curve->item = nullptr;  // handed over
        curve->kind = 0;
        return nurbs;
    }
    return status == 0 ? nurbs : nullptr;
}

// Maps the knots linearly onto 0..1, so 2, 3, 6 become 0, 0.25, 1. The shape stays the same, as
// only the parameter is rescaled. A vector with fewer than two knots or no width is left alone,
// which keeps the division from a zero span.
void g5r_cgm_normalise_knots(St_bspline_curve* nurbs)
{
    if (!nurbs->knots || nurbs->knot_count < 2) return;
    // Both ends are copied first because the loop overwrites them.
    const double k0 = nurbs->knots[0], k1 = nurbs->knots[nurbs->knot_count - 1];
    if (!(std::fabs(k1 - k0) > kTiny)) return;
    for (std::int32_t i = 0; i < nurbs->knot_count; ++i) {
        nurbs->knots[i] = (nurbs->knots[i] - k0) / (k1 - k0);
    }
}

// The record has no start length of its own, so the profile is moved along the direction to where
// the range begins and the axis vector then spans the whole extent.
int g5r_cgm_read_extrusion(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                           double box[4])
{
    if (!surface || reader.GetObjectType(key) != g5r_CgmType::Extrusion ||
        sweptDepth >= kMaxSweptDepth)
        return 1;
    const DepthGuard guard;
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_read_surface_values(reader, key, values)) return 1;
    const g5r_CgmExtrusion& e = values.extrusion;
    // The linear range and the translation of the profile along d; one
    // written as unlimited takes the caller's.
    double r0 = values.linear[0], r1 = values.linear[1];
    double shift = r0;
    if (values.linearOpen) {
        r0 = box[2];
        r1 = box[3];
        shift = r0;
        // Without a width in the box either, ten units are taken each way: 5..5 becomes -5..15.
        if (Near(r0, r1)) {
            r0 -= 10;
            r1 += 10;
            shift = r0;
        }
    }
    // The box becomes the union of both ranges, and an unlimited bound gives way to the stored
    // one. The shift always ends up equal to the final box[2]: a range of 0..10 with a box of
    // -5..8 gives -5..10, shift -5 and extent 15.
    if (r0 < box[2] || Near(box[2], -g5r_kCgmUnlimited)) {
        box[2] = r0;
    } else {
        shift = box[2];
    }
    if (r1 > box[3] || Near(box[3], g5r_kCgmUnlimited)) box[3] = r1;
    const double extent = box[3] - box[2];
    const g5r_CgmXyz& d = e.direction;

    St_linear_extrusion_surface* extrusion = st_make<St_linear_extrusion_surface>();
    extrusion->extrusion_axis = st_make<St_vector>();
    extrusion->extrusion_axis->orientation =
        st_new_cartesian_point_xyz(d.x * extent, d.y * extent, d.z * extent);
    extrusion->extrusion_axis->magnitude = extent * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    surface->header.source_id = key;
    surface->kind = 211;
    // Attached before the profile is read so that Fail can release the extrusion through the
    // surface.
    surface->item = extrusion;
    if (reader.GetChildCount(key) < 1) return 0;

    // The profile's own parameter is u * s + o (the decode's map); its
    // stored limits are in that parameter.
    const double s = values.uScale, o = values.uOffset;
    g5r_CgmCurveLimits limits;
    limits.start = e.p0;
    limits.end = e.p1;
    limits.startSpan = e.span0;
    limits.endSpan = e.span1;
    // A box with some width wins over the stored limits and is mapped into the profile's
    // parameter: with s = 2 and o = 1 the box 0..3 becomes 1..7. The relative marks are cleared
    // because these are plain parameter values.
    if (std::fabs(box[1] - box[0]) > kTiny) {
        limits.start = o + box[0] * s;
        limits.end = o + box[1] * s;
        limits.startRelative = limits.endRelative = 0;
    }
    St_curve_entity* profile = st_make<St_curve_entity>();
    St_bspline_curve* nurbs = nullptr;
    if (g5r_cgm_read_geometry_object(reader, reader.GetChild(key, 0), profile, box, &limits,
                                     nullptr, nullptr, 0) == 0) {
        // A negative factor makes u run against the profile, so the curve is turned round before
        // the conversion.
        if (s < 0) st_curve_entity_reverse(profile);
        nurbs = g5r_cgm_profile_to_nurbs(profile);
    }
    st_free_curve_entity(profile);
    if (!nurbs) return Fail(surface);
    g5r_cgm_normalise_knots(nurbs);
    if (!Near(shift, 0)) {
        // Moving each control point by the same vector moves the whole curve without changing its
        // shape.
        for (std::int32_t i = 0; nurbs->points && i < nurbs->count; ++i) {
            if (St_coords* p = nurbs->points[i]) {
                p->x += shift * d.x;
                p->y += shift * d.y;
                p->z += shift * d.z;
            }
        }
    }
    St_curve_entity* swept = st_make<St_curve_entity>();
    swept->kind = 126;
    swept->item = nurbs;
    extrusion->swept_curve = swept;
    // The inverse of the map above, ordered because a negative s exchanges the ends: with s = -1,
    // o = 10 and limits 1..4 the values are 9 and 6, and the box gets 6..9.
    const double u0 = (limits.start - o) / s, u1 = (limits.end - o) / s;
    box[0] = std::min(u0, u1);
    box[1] = std::max(u0, u1);
    return 0;
}

namespace {

// The profile range of a revolution from its stored limits, its sense and
// the caller's box (u the profile range). Rules in the order the stream's
// writer applies them; unlimited ends (1e6) take the box.
void ProfileRange(g5r_CgmReader& reader, std::int32_t profileKey, const g5r_CgmSurfaceValues& v,
                  double box[4], double& p0, double& p1, std::int32_t& f0, std::int32_t& f1)
{
    const g5r_CgmRevolution& r = v.revolution;
    p0 = r.u0;
    p1 = r.u1;
    f0 = r.limited0;
    f1 = r.limited1;
    const double uLo = box[0], uHi = box[1];
    // Boxes come open either way round ((-1e50, 1e50) or (1e50, -1e50)): an
    // unlimited bound never becomes a profile end.
    const bool loLimited = Limited(uLo), hiLimited = Limited(uHi);
    const bool boxRange = loLimited && hiLimited && std::fabs(uHi - uLo) > kTiny;
    // An open profile, or one that starts beyond the box, takes the limited box ends. Both marks
    // become 1 even where a bound is unlimited and the stored end stays.
    if (v.profileOpen[0] || (p0 > uHi && f0 == 1)) {
        if (loLimited) p0 = uLo;
        f0 = 1;
        if (hiLimited) p1 = uHi;
        f1 = 1;
    }
    // For a profile running forward, a proper box replaces the stored limits outright.
    if (boxRange && Near(r.sense, 1)) {
        f0 = f1 = 1;
        p0 = uLo;
        p1 = uHi;
    }
    if (Near(p0, -kUnlimitedLength) || (p0 > uLo && f0 == 1) || p0 < -kUnlimitedLength) {
        if (loLimited) p0 = uLo;
        f0 = 1;
    }
    if (Near(p1, kUnlimitedLength) || (p1 < uHi && f1 == 1) || p1 > kUnlimitedLength) {
        // A stored range wholly below the box keeps its end here so that the later rule can
        // replace both ends. With sense -1, limits 0..5 and a box of 10..20 the result is 10..20;
        // moving the end now would give 0..20.
        if (!(p0 < uLo && p1 < uLo && f1 == 1)) {
            if (hiLimited) p1 = uHi;
            f1 = 1;
        }
    }
    const bool bounded =
        p0 != kUnlimitedLength && p1 != kUnlimitedLength && boxRange && f0 == 1 && f1 == 1;
    if (bounded && p1 < uLo && p0 < p1) {
        p0 = uLo;
        p1 = uHi;
    }
    // A reversed half turn of a circle in a parameter plane: the circle's
    // own range stands when the half-turn length lies inside the limits.
    if (bounded && Near(r.sense, -1) && reader.GetChildCount(profileKey) > 0) {
        const std::int32_t circle = reader.GetChild(profileKey, 0);
        g5r_CgmConic2D c;
        double range[2];
        if (reader.GetObjectType(circle) == g5r_CgmType::Circle2D &&
            g5r_cgm_read_object_layout(reader, circle, g5r_cgm_layout_circle_2d, c) &&
            g5r_cgm_curve_range(reader, circle, 0, range)) {
            // The circle's range goes into the box in any case, but into p0 and p1 only if the
            // half-turn length lies between them: with c.a = 2 that length is 6.283, so 1..8 is
            // replaced and 0..5 stays.
            box[0] = range[0];
            box[1] = range[1];
            if (p0 < kPi * c.a && kPi * c.a < p1) {
                p0 = range[0];
                p1 = range[1];
            }
        }
    }
}

// A reversed profile on a circle or an ellipse runs the other way round:
// rebuilt between the limits mirrored about the full length.
void MirrorProfile(St_curve_entity* profile, double p0, double p1)
{
    // Only a trimmed circle (111) or ellipse (112) is rebuilt; other profiles return unchanged and
    // are merely reversed by the caller.
    if (profile->kind != kStKindTrimmedCurve || !profile->item) return;
    const St_curve_entity* basis = static_cast<St_trimmed_curve*>(profile->item)->basis_curve;
    if (!basis || !basis->item) return;
    const St_conic* conic = static_cast<const St_conic*>(basis->item);
    double length = 0;
    if (basis->kind == 111) {
        if (!(p0 < kPi * conic->first && kPi * conic->first < p1)) return;
        length = 2 * kPi * conic->first;
    } else if (basis->kind == 112) {
        length = 2 * kPi * std::sqrt(conic->first * conic->first + conic->second * conic->second);
    } else {
        return;
    }
    // On a circle of radius 1 the length is 6.283, so the limits 1..4 become about 2.283..5.283. A
    // circle range that does not contain the half-turn point never gets this far.
    double start = length - p1, end = length - p0;
    g5r_cgm_build_bounded_curve(profile, start, -1, false, end, -1, false, false);
}

}  // namespace

// The result is a trimmed surface (221) over the revolution (212): u runs along the profile and v
// is the angle about the axis. The angle range is joined from the record and the box, while box u
// receives the profile's limits as they were before any mirroring.
int g5r_cgm_read_revolution(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                            double box[4])
{
    if (!surface || reader.GetObjectType(key) != g5r_CgmType::Revolution ||
        sweptDepth >= kMaxSweptDepth)
        return 1;
    const DepthGuard guard;
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_read_surface_values(reader, key, values)) return 1;
    const g5r_CgmRevolution& r = values.revolution;
    if (reader.GetChildCount(key) < 1) {
        reader.Problem(Pcatiav5r::Binary::g5r_format("object %d of type 211: no profile", key));
        return 1;
    }
    const std::int32_t profileKey = reader.GetChild(key, 0);

    St_revolution_surface* revolution = st_make<St_revolution_surface>();
    revolution->axis = st_make<St_axis1_placement>();
    revolution->axis->location = st_new_coords_xyz(r.origin.x, r.origin.y, r.origin.z);
    revolution->axis->axis = st_new_cartesian_point_xyz(r.axis.x, r.axis.y, r.axis.z);
    revolution->flag1 = 1;
    St_surface_entity* basis = st_make<St_surface_entity>();
    basis->header.source_id = key;
    basis->kind = 212;
    basis->item = revolution;
    St_rectangular_trimmed_surface* trimmed = st_make<St_rectangular_trimmed_surface>();
    trimmed->basis_surface = basis;
    // The trims are 0 and 1 because the profile's knots are normalised to that range below,
    // whatever limits it had.
    trimmed->u_start = 0;
    trimmed->u_end = 1;
    trimmed->v_start = values.angles[0];
    trimmed->v_end = values.angles[1];
    surface->header.source_id = key;
    surface->kind = 221;
    surface->item = trimmed;

    double p0 = 0, p1 = 0;
    std::int32_t f0 = 0, f1 = 0;
    ProfileRange(reader, profileKey, values, box, p0, p1, f0, f1);
    g5r_CgmCurveLimits limits;
    limits.start = p0;
    limits.end = p1;
    limits.startSpan = f0;
    limits.endSpan = f1;
    limits.startRelative = f0 == 1 ? 0 : 1;
    limits.endRelative = f1 == 1 ? 0 : 1;
    // Has to come before box[2] and box[3] are overwritten with the full turn. Stored angles
    // 0..1.571 with a box of 0..200 and a vScale of 0.01 give 0..2, and the box then becomes
    // 0..628.3.
    if (Limited(box[2])) trimmed->v_start = std::min(trimmed->v_start, box[2] * values.vScale);
    if (Limited(box[3])) trimmed->v_end = std::max(trimmed->v_end, box[3] * values.vScale);
    trimmed->u_sense = trimmed->v_sense = 1;
    box[2] = 0;
    box[3] = 2 * kPi / values.vScale;

    St_curve_entity* profile = st_make<St_curve_entity>();
    St_bspline_curve* nurbs = nullptr;
    if (g5r_cgm_read_geometry_object(reader, profileKey, profile, box, &limits, nullptr, nullptr,
                                     0) == 0) {
        // The limits are read back after the profile reader had access to them, so that the
        // mirroring and the final box use the same range as the curve.
        p0 = limits.start;
        p1 = limits.end;
        // Mirroring needs the trimmed conic and so comes before the conversion; the direction
        // itself is reversed on the finished NURBS curve further down.
        if (Near(r.sense, -1)) MirrorProfile(profile, p0, p1);
        nurbs = g5r_cgm_profile_to_nurbs(profile);
    }
    st_free_curve_entity(profile);
    if (!nurbs) return Fail(surface);
    g5r_cgm_normalise_knots(nurbs);
    St_curve_entity* swept = st_make<St_curve_entity>();
    swept->kind = 126;
    swept->item = nurbs;
    if (Near(r.sense, -1)) st_curve_entity_reverse(swept);
    revolution->swept_curve = swept;
    box[0] = std::min(p0, p1);
    box[1] = std::max(p0, p1);
    return 0;
}
