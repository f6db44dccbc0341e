#include "kit/cgm/g5r_cgm_record_swept.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_kind_table.h"

namespace {

constexpr double kTiny = 1e-8;
// Extrusions written as unlimited.
constexpr double kUnlimitedLength = 1000000;

bool Near(double a, double b) { return std::fabs(a - b) < kTiny; }

// A profile may lie on a surface swept from another profile; a file whose
// objects refer to each other in a ring must not recurse without end. The
// guard restores the depth on every way out.
constexpr int kMaxSweptDepth = 8;
int sweptDepth = 0;
struct DepthGuard {
    DepthGuard() { ++sweptDepth; }
    ~DepthGuard() { --sweptDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The profile as a new NURBS record, or null.
St_bspline_curve* ToNurbs(St_curve_entity* curve)
{
    std::int32_t spans = -1;
    if (St_bspline_curve* nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0)) return nurbs;
    std::int32_t status = -1;
    St_bspline_curve* nurbs = st_curve_to_bspline(curve, &status);
    if (status == 1 && nurbs && curve->kind == 126) {
        curve->item = nullptr;  // handed over
        curve->kind = 0;
        return nurbs;
    }
    return status == 0 ? nurbs : nullptr;
}

// Knots mapped linearly onto (0, 1).
void NormaliseKnots(St_bspline_curve* nurbs)
{
    if (!nurbs->knots || nurbs->knot_count < 2) return;
    const double k0 = nurbs->knots[0], k1 = nurbs->knots[nurbs->knot_count - 1];
    if (!(std::fabs(k1 - k0) > kTiny)) return;
    for (std::int32_t i = 0; i < nurbs->knot_count; ++i) {
        nurbs->knots[i] = (nurbs->knots[i] - k0) / (k1 - k0);
    }
}

}  // namespace

int g5r_cgm_read_extrusion(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                           double box[4])
{
    if (!surface || reader.GetObjectType(key) != 210 || sweptDepth >= kMaxSweptDepth) return 1;
    const DepthGuard guard;
    g5r_CgmExtrusion e;
    if (!g5r_cgm_read_object_layout(reader, key, g5r_cgm_layout_extrusion, e)) return 1;
    // The linear range and the translation of the profile along d.
    double r0 = e.start > kTiny ? 0 : e.start;
    double r1 = e.start > kTiny ? e.start + e.length : e.length;
    double shift = e.start > kTiny ? 0 : e.start;
    if ((Near(r0, -kUnlimitedLength) && Near(r1, kUnlimitedLength)) ||
        (std::fabs(r0) > kUnlimitedLength && std::fabs(r1) > kUnlimitedLength)) {
        r0 = box[2];
        r1 = box[3];
        shift = r0;
        if (Near(r0, r1)) {
            r0 -= 10;
            r1 += 10;
            shift = r0;
        }
    }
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
    surface->item = extrusion;
    if (reader.GetChildCount(key) < 1) return 0;

    const double s = e.scale, o = e.offset;
    const bool scaled = std::fabs(s) > kTiny;
    g5r_CgmCurveLimits limits;
    limits.start = scaled ? (e.p0 - o) / s : e.p0;
    limits.end = scaled ? (e.p1 - o) / s : e.p1;
    limits.startSpan = e.span0;
    limits.endSpan = e.span1;
    if (std::fabs(box[1] - box[0]) > kTiny) {
        limits.start = scaled ? o + box[0] / s : box[0];
        limits.end = scaled ? o + box[1] / s : box[1];
        limits.startRelative = limits.endRelative = 0;
    }
    St_curve_entity* profile = st_make<St_curve_entity>();
    St_bspline_curve* nurbs = nullptr;
    if (g5r_cgm_read_geometry_object(reader, reader.GetChild(key, 0), profile, box, &limits,
                                     nullptr, nullptr, 0) == 0) {
        if (s < 0) st_curve_entity_reverse(profile);
        nurbs = ToNurbs(profile);
    }
    st_free_curve_entity(profile);
    if (!nurbs) {
        st_free_entity(surface->kind, surface->item);
        surface->kind = 0;
        surface->item = nullptr;
        return 1;
    }
    NormaliseKnots(nurbs);
    if (!Near(shift, 0)) {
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
    const double u0 = (limits.start - o) * s, u1 = (limits.end - o) * s;
    box[0] = std::min(u0, u1);
    box[1] = std::max(u0, u1);
    return 0;
}
