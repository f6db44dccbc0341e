/*
 * Turns a bent surface record into a plain NURBS surface. The record gives the bend, the face's
 * box limits the child surface that is converted, and the child's control points are then moved
 * one by one before the result is stored under the bent object's own key. The checks return before
 * surface is touched, so a nonzero result leaves it as it came.
 */
#include "kit/cgm/g5r_cgm_record_bent.h"

#include <cmath>

#include "kit/base/kit_pnt.h"
#include "kit/cgm/g5r_cgm_bend.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_wrapped.h"
#include "kit/cgm/g5r_cgm_types.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

// Boxes reaching this far are the open box of a surface read alone.
constexpr double kOpen = 1e49;

// The box holds low and high of the first direction, then of the second; equal limits pass. A box
// of {0, 10, 0, 1e49} fails on its last number, and a NaN is caught by isfinite before the
// comparisons.
bool Bounded(const double box[4])
{
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(box[i]) || std::fabs(box[i]) >= kOpen) return false;
    }
    return box[0] <= box[1] && box[2] <= box[3];
}

// Moves the points in place and changes nothing else of the surface; null rows and null points are
// passed over.
void Bend(const g5r_CgmBentSurface& bent, St_bspline_surface& nurbs)
{
    if (!nurbs.grid) return;
    for (std::int32_t i = 0; i < nurbs.u_count; ++i) {
        if (!nurbs.grid[i]) continue;
        for (std::int32_t j = 0; j < nurbs.v_count; ++j) {
            St_coords* p = nurbs.grid[i][j];
            if (!p) continue;
            const Kit_pnt q = g5r_cgm_bend_point(bent, Kit_pnt(p->x, p->y, p->z));
            p->x = q.x;
            p->y = q.y;
            p->z = q.z;
        }
    }
}

}  // namespace

int g5r_cgm_read_bent_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                              double box[4], std::int32_t& type, std::int32_t knotBases[2],
                              std::int32_t boxFlags)
{
    // Set before the first check, so the early returns leave the bent type here; from the child's
    // read on it describes the surface underneath.
    type = g5r_cgm_code(g5r_CgmType::Bent);
    g5r_CgmBentSurface bent;
    if (!g5r_cgm_read_object_layout(reader, key, g5r_cgm_layout_bent_surface, bent)) return 1;
    const auto refuse = [&](const char* why) {
        reader.Problem(g5r_format("object %d of type 245: %s", key, why));
        return 1;
    };
    if (!g5r_cgm_bend_finite(bent)) return refuse("bend or frames not finite");
    // Read alone, away from a face, a bend has no extent: refused quietly,
    // as the wrappers refuse what they cannot wrap.
    if (!Bounded(box)) return 1;
    const std::int32_t child = reader.GetChildCount(key) > 0 ? reader.GetChild(key, 0) : -1;
    const std::int32_t code = reader.GetObjectType(child);
    if (child < 0) return refuse("no surface to bend");
    if (code == g5r_CgmType::Bent || code == g5r_CgmType::Transformed ||
        code == g5r_CgmType::SurfaceSet) {
        return refuse("bends a wrapper it cannot take");
    }
    const double sheet[4] = {box[0], box[1], box[2], box[3]};
    g5r_CgmWrappedNurbs form;
    type = code;
    const int read =
        g5r_cgm_wrapped_child_nurbs(reader, child, box, sheet, type, knotBases, boxFlags, form);
    // A 1 is passed on with no report from here; other nonzero results are reported.
    if (read == 1) return 1;
    if (read != 0) return refuse("its surface has no NURBS form to bend");
    Bend(bent, *form.nurbs);
    g5r_cgm_put_wrapped_nurbs(surface, key, form);
    return 0;
}
