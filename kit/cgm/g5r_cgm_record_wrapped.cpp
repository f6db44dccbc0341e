/*
 * Reads surfaces that wrap another surface, by dispatching on the object's type to one of three
 * routes or to the bent-surface reader. An offset keeps its child as basis, a carried surface is
 * replaced by the first carrier that reads, and a transformed one has its child moved by a stored
 * frame, mostly as a NURBS surface. Children go back through the general surface reader, which can
 * meet another wrapper, so depth and visit counters in the shared state bound the recursion. The
 * last two functions form a pair: the first makes a child's NURBS form with any trim bounds, the
 * second puts it into the surface reference.
 */
#include "kit/cgm/g5r_cgm_record_wrapped.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_bent.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_fillets.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_transform.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

// Wrappers nested deeper than this (or wrapping themselves) are refused.
constexpr int kMaxDepth = 32;
// Wrappers read for one outermost wrapper; real files need a handful.
constexpr int kMaxVisits = 4096;
// Serves both as the smallest placement scale accepted and as the tolerance for comparing the two
// ends of a v range.
constexpr double kTiny = 1e-8;

// Ties the depth count to a scope, so every return of the wrapper reader, early or not, gives its
// level back.
struct DepthGuard {
    DepthGuard() { ++g5r_cgm_state().surfaceWrapperDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --g5r_cgm_state().surfaceWrapperDepth; }
};

// The first child's key, or -1 for an object without children, which callers must test for.
std::int32_t FirstChild(const g5r_CgmReader& reader, std::int32_t key)
{
    return reader.GetChildCount(key) > 0 ? reader.GetChild(key, 0) : -1;
}

// 215: the basis (child 0) offset, the box widened to the offset's box.
int ReadOffset(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface, double box[4],
               std::int32_t& type, std::int32_t knotBases[2], std::int32_t boxFlags)
{
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!object || object->children.empty()) return 1;
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_read_surface_values(reader, key, values)) return 1;
    const g5r_CgmOffsetSurface& stored = values.offset;
    // Bit 1 of the flags lets u grow and bit 2 lets v grow; a range never shrinks. With u at 0 to
    // 1 and a stored range of -0.5 to 0.8, u becomes -0.5 to 1. This precedes the basis read,
    // which gets the widened box.
    if (boxFlags & 1) {
        box[0] = std::min(box[0], stored.box[0]);
        box[1] = std::max(box[1], stored.box[1]);
    }
    if (boxFlags & 2) {
        box[2] = std::min(box[2], stored.box[2]);
        box[3] = std::max(box[3], stored.box[3]);
    }
    St_surface_entity* basis = st_make<St_surface_entity>();
    // Kept apart from type, which ends as the offset's own code, because the sign of the distance
    // depends on what the basis turned out to be.
    std::int32_t basisType = -1;
    St_bspline_surface* nurbs = nullptr;
    if (g5r_cgm_read_surface(reader, object->children.front(), basis, box, basisType, knotBases,
                             boxFlags) == 0) {
        // A temporary form, used only to find a point on the basis; the offset record keeps the
        // basis itself.
        nurbs = st_surface_to_bspline_box(basis, nullptr);
    }
    // The point at the middle of both knot ranges: knots running from 0 to 10 in u are evaluated
    // at 5. The tests in front guard the first and last knot accesses, and a basis that yields no
    // point fails the whole offset.
    double middle[3] = {};
    const bool placed =
        nurbs && nurbs->u_knots && nurbs->v_knots && nurbs->u_knot_count > 0 &&
        nurbs->v_knot_count > 0 &&
        st_nurbs_surface_eval_point(
            nurbs, (nurbs->u_knots[0] + nurbs->u_knots[nurbs->u_knot_count - 1]) / 2,
            (nurbs->v_knots[0] + nurbs->v_knots[nurbs->v_knot_count - 1]) / 2, middle);
    st_free_bspline_surface(nurbs);
    // The caller's reference has not been touched yet, so freeing the basis is all the cleanup
    // needed.
    if (!placed) {
        st_free_surface_entity(basis);
        return 1;
    }
    St_offset_surface* offset = st_new_offset_surface();
    // From here the offset record holds the basis, which must no longer be freed on its own.
    offset->basis_surface = basis;
    // The elementary surfaces keep their normal the other way round.
    offset->distance = basisType >= g5r_CgmType::Cylinder && basisType <= g5r_CgmType::Torus
                           ? -stored.distance
                           : stored.distance;
    offset->point = st_new_cartesian_point_xyz(middle[0], middle[1], middle[2]);
    // What the reference held is dropped only now that the new record is complete.
    g5r_cgm_geometry::Drop(surface);
    surface->kind = 240;
    surface->item = offset;
    surface->header.source_id = key;
    type = g5r_cgm_code(g5r_CgmType::ProcOffset);
    return 0;
}

// 212, 214, 241, 242, 244, 247, 251: the first carrier that reads stands
// for the wrapper (a failed one may leave the reference half filled: it is
// emptied before the next); a fillet carrier's fillet is read as a fillet.
int ReadCarried(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface, double box[4],
                std::int32_t& type, std::int32_t knotBases[2], std::int32_t boxFlags)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (!object) return 1;
    // Copied because the nested reads below still index this list after other objects have been
    // loaded.
    const std::vector<std::int32_t> children = object->children;
    // A fillet goes straight to the fillet reader with the first child, and type is set to the
    // generic fillet code instead of being left to the general reader.
    if (g5r_cgm_carries_fillet(reader, *object)) {
        type = g5r_cgm_code(g5r_CgmType::GenericFillet);
        return g5r_cgm_read_fillet_surface(reader, children.front(), surface, box, boxFlags);
    }
    // Stays 1 when there is no carrier to try. The drop runs before each retry but not after the
    // last failure, so a failed call can leave the reference partly filled.
    int result = 1;
    bool tried = false;
    for (const std::size_t i : g5r_cgm_wrapped_carriers(reader, *object)) {
        if (tried) g5r_cgm_geometry::Drop(surface);
        tried = true;
        result = g5r_cgm_read_surface(reader, children[i], surface, box, type, knotBases, boxFlags);
        if (result == 0) break;
    }
    return result;
}

// The placement of a 246 as decoded.
St_transformation* Placement(const g5r_CgmSurfaceValues& placed)
{
    St_transformation* t = st_new_transformation();
    // Pointers to the three axis fields, so that stored axis i lands in x, y or z by index. The
    // caller frees the transformation as kind 22.
    St_cartesian_point** axes[3] = {&t->x_axis, &t->y_axis, &t->z_axis};
    for (int i = 0; i < 3; ++i) {
        const g5r_CgmXyz& a = placed.axes[i];
        *axes[i] = st_new_cartesian_point_xyz(a.x, a.y, a.z);
    }
    const g5r_CgmXyz& o = placed.transformed.origin;
    t->origin = st_new_coords_xyz(o.x, o.y, o.z);
    t->scale = placed.scale;
    return t;
}

// Whether the placement is a similarity keeping handedness: unit axes at
// right angles (its scale apart), turning the right way.
bool Similar(const g5r_CgmSurfaceValues& placed)
{
    const g5r_CgmXyz* a = placed.axes;
    const auto dot = [](const g5r_CgmXyz& p, const g5r_CgmXyz& q) {
        return p.x * q.x + p.y * q.y + p.z * q.z;
    };
    constexpr double tolerance = 1e-6;
    for (int i = 0; i < 3; ++i) {
        // Written as a negated less-than so that a NaN component fails too; with a plain
        // greater-or-equal test it would pass.
        if (!(std::fabs(dot(a[i], a[i]) - 1) < tolerance)) return false;
        // The index wraps round, so the pairs tested are 0-1, 1-2 and 2-0.
        if (!(std::fabs(dot(a[i], a[(i + 1) % 3])) < tolerance)) return false;
    }
    // The cross product of the first two axes must point along the third. Axes x, y and -z are
    // unit and at right angles, but the product gives -1 and the mirrored frame is refused.
    const g5r_CgmXyz cross{a[0].y * a[1].z - a[0].z * a[1].y, a[0].z * a[1].x - a[0].x * a[1].z,
                           a[0].x * a[1].y - a[0].y * a[1].x};
    return dot(cross, a[2]) > 0 && std::isfinite(placed.scale) && placed.scale > kTiny;
}

// The NURBS form of a surface read alone; null when it has none.
St_bspline_surface* NurbsOf(const St_surface_entity* surface)
{
    // The boxed conversion comes first; the plain one is the fallback, and its status 1 marks a
    // record still belonging to the reference.
    if (St_bspline_surface* nurbs = st_surface_to_bspline_box(surface, nullptr)) return nurbs;
    std::int32_t status = -1;
    St_bspline_surface* nurbs = st_surface_to_bspline(surface, &status);
    if (nurbs && status == 1) {
        // The reference's own record: copied through the boxed conversion
        // failed, so it is not handed out twice.
        return nullptr;
    }
    return nurbs;
}

// 246: the first child placed by the stored frame. The child is read alone
// and turned into a NURBS surface that is moved.
int ReadTransformed(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                    double box[4], std::int32_t& type, std::int32_t knotBases[2],
                    std::int32_t boxFlags)
{
    g5r_CgmSurfaceValues placed;
    if (!g5r_cgm_read_surface_values(reader, key, placed)) return 1;
    const std::int32_t child = FirstChild(reader, key);
    type = reader.GetObjectType(child);
    // These child types are refused before anything is read, as is a missing child; type already
    // holds the child's code by then.
    if (child < 0 || type == g5r_CgmType::Plane || type == g5r_CgmType::Bent ||
        type == g5r_CgmType::Transformed || type == g5r_CgmType::SurfaceSet)
        return 1;
    // A working copy, handed on as the sheet range that bounds a plane; box itself is passed
    // separately and is not widened here.
    double copy[4] = {box[0], box[1], box[2], box[3]};
    std::int32_t flags = boxFlags;
    const bool elementary = (type >= g5r_CgmType::Cylinder && type <= g5r_CgmType::Torus) ||
                            type == g5r_CgmType::Revolution;
    // Compares magnitudes, so it catches a range symmetric about 0 as well as one of no width. A v
    // range of -1 to 1 becomes -1.00001 to 1.00001 in the copy, and the child is read with all box
    // flags cleared.
    if (elementary && std::fabs(std::fabs(box[2]) - std::fabs(box[3])) < kTiny) {
        copy[2] -= 1e-5;
        copy[3] += 1e-5;
        flags = 0;
    }
    if (type == g5r_CgmType::Torus && Similar(placed)) {
        // Moved so, a torus stays a torus, its parameters the same angles:
        // its faces' loops and side are those of a torus read alone. (Its
        // NURBS form runs its arcs at uneven angles, off the loops.)
        g5r_cgm_geometry::Drop(surface);
        if (g5r_cgm_read_surface(reader, child, surface, box, type, knotBases, flags) != 0)
            return 1;
        // The torus record is moved in place, so no NURBS form is made; the source id is then set
        // to the wrapper's key, not the child's.
        St_transformation* t = Placement(placed);
        st_transform_surface_entity(t, surface, kStTransformForward);
        st_free_entity(22, t);
        surface->header.source_id = key;
        return 0;
    }
    g5r_CgmWrappedNurbs form;
    const int read =
        g5r_cgm_wrapped_child_nurbs(reader, child, box, copy, type, knotBases, flags, form);
    // Result 2 means the child was read but has no NURBS form, and only this is reported here; a
    // child that does not read gives 1 without a message from this function.
    if (read == 2) {
        reader.Problem(g5r_format("object %d of type 246: its surface does not convert", key));
    }
    if (read != 0) return 1;
    St_transformation* t = Placement(placed);
    // Only the NURBS surface is moved. The trim bounds in form are parameter values, which a
    // placement in space does not change.
    st_transform_entity(t, 236, form.nurbs, kStTransformForward);
    st_free_entity(22, t);
    g5r_cgm_put_wrapped_nurbs(surface, key, form);
    return 0;
}

}  // namespace

bool g5r_cgm_is_wrapped_surface(std::int32_t type)
{
    // The wrappers of the decode step, but 239, which this road does not
    // read, and the surfaces placed over their child.
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::ProcOffset:
        case g5r_CgmType::Bent:
        case g5r_CgmType::Transformed:
            return true;
        case g5r_CgmType::Directional:
            return false;
        default:
            return g5r_cgm_is_surface_wrapper(type);
    }
}

int g5r_cgm_read_wrapped_surface(g5r_CgmReader& reader, std::int32_t key,
                                 St_surface_entity* surface, double box[4], std::int32_t& type,
                                 std::int32_t knotBases[2], std::int32_t boxFlags)
{
    g5r_CgmState& state = g5r_cgm_state();
    // Depth is tested before the guard exists, so a refused call leaves the count as it was. Outer
    // calls see depths 0 to 31, and a wrapper nested one deeper is refused.
    if (!surface || state.surfaceWrapperDepth >= kMaxDepth) return 1;
    // The visit count restarts only at the outermost wrapper and is not lowered on return. It
    // therefore bounds the total work where depth cannot: wrappers trying two carriers each could
    // double the reads at every level.
    if (state.surfaceWrapperDepth == 0) state.surfaceWrapperVisits = 0;
    if (++state.surfaceWrapperVisits > kMaxVisits) return 1;
    const DepthGuard guard;
    const std::int32_t code = reader.GetObjectType(key);
    // A first value for type; the route taken may replace it with the code of the surface that was
    // really read.
    type = code;
    switch (g5r_CgmType{code}) {
        case g5r_CgmType::ProcOffset:
            return ReadOffset(reader, key, surface, box, type, knotBases, boxFlags);
        case g5r_CgmType::Transformed:
            return ReadTransformed(reader, key, surface, box, type, knotBases, boxFlags);
        case g5r_CgmType::Bent:
            return g5r_cgm_read_bent_surface(reader, key, surface, box, type, knotBases, boxFlags);
        case g5r_CgmType::Sweep:
        case g5r_CgmType::Offset:
        case g5r_CgmType::Fillet:
        case g5r_CgmType::Draft:
        case g5r_CgmType::Chamfer:
        case g5r_CgmType::SweepSegment:
        case g5r_CgmType::SurfaceSet:
            return ReadCarried(reader, key, surface, box, type, knotBases, boxFlags);
        default:
            return 1;
    }
}

// Returns 0 with a surface in out, 1 when the child does not read and 2 when it reads but does not
// convert. The route follows the record kind that came back, not the child's object type. Box may
// be rewritten by the read, while sheet is used for planes only.
int g5r_cgm_wrapped_child_nurbs(g5r_CgmReader& reader, std::int32_t child, double box[4],
                                const double sheet[4], std::int32_t& type,
                                std::int32_t knotBases[2], std::int32_t boxFlags,
                                g5r_CgmWrappedNurbs& out)
{
    // Clears what an earlier call left, so out can be reused without leaking a surface or keeping
    // a stale trim mark.
    st_free_bspline_surface(out.nurbs);
    out.nurbs = nullptr;
    out.trimmed = false;
    g5r_CgmSurfaceHolder read;
    std::int32_t readType = -1;
    if (g5r_cgm_read_surface(reader, child, read.reference, box, readType, knotBases, boxFlags) !=
        0) {
        return 1;
    }
    if (read.reference->kind == 201 && read.reference->item) {
        St_transformation* plane = st_new_transformation();
        const auto* record = static_cast<const St_plane*>(read.reference->item);
        if (st_transformation_from_axis2_placement(record->position, plane)) {
            // A plane has no bounds of its own, so a flat sheet over the sheet range is built in
            // the parameter plane and then moved onto the plane by its placement.
            g5r_CgmSurfaceHolder parameterPlane;
            g5r_cgm_new_parameter_plane(parameterPlane.reference, sheet[0], sheet[1], sheet[2],
                                        sheet[3]);
            out.nurbs = static_cast<St_bspline_surface*>(parameterPlane.reference->item);
            // Detached from the holder, so that the surface now has out as its single keeper.
            parameterPlane.reference->item = nullptr;
            parameterPlane.reference->kind = 0;
            st_transform_entity(plane, 236, out.nurbs, kStTransformForward);
        }
        st_free_entity(22, plane);
        type = g5r_cgm_code(g5r_CgmType::NurbsSurface);
    } else if (read.reference->kind == 221) {
        // The face's loops are in the parameters of the surface read (a
        // cylinder under a fillet carrier), not of the wrapper around it.
        type = readType;
        const auto* bounded =
            static_cast<const St_rectangular_trimmed_surface*>(read.reference->item);
        // The bounds are taken from the trimmed record itself, before conversion, so they can be
        // put back around the NURBS basis later.
        out.bounds[0] = bounded->u_start;
        out.bounds[1] = bounded->u_end;
        out.bounds[2] = bounded->v_start;
        out.bounds[3] = bounded->v_end;
        g5r_CgmSurfaceHolder form;
        if (g5r_cgm_trimmed_surface_to_nurbs(read.reference, form.reference)) {
            out.nurbs = static_cast<St_bspline_surface*>(form.reference->item);
            form.reference->item = nullptr;
            form.reference->kind = 0;
        }
        out.trimmed = true;
    } else {
        // Any other kind is converted whole; type and the trim bounds are left as they were.
        out.nurbs = NurbsOf(read.reference);
    }
    return out.nurbs ? 0 : 2;
}

void g5r_cgm_put_wrapped_nurbs(St_surface_entity* surface, std::int32_t key,
                               g5r_CgmWrappedNurbs& form)
{
    // The old item is freed under its old kind, so this must run before kind is changed.
    if (surface->item) st_free_entity(surface->kind, surface->item);
    surface->header.source_id = key;
    St_bspline_surface* nurbs = form.nurbs;
    // The surface moves from form into the reference; clearing the pointer keeps it from having
    // two owners.
    form.nurbs = nullptr;
    if (!form.trimmed) {
        surface->kind = 236;
        surface->item = nurbs;
        return;
    }
    // A trimmed form is rebuilt as a trimmed surface (221) over the NURBS surface (236) with the
    // saved bounds, so the face's loops still refer to the parameter range they were read with.
    St_rectangular_trimmed_surface* out = st_new_rectangular_trimmed_surface();
    St_surface_entity* basis = st_make<St_surface_entity>();
    basis->kind = 236;
    basis->item = nurbs;
    out->basis_surface = basis;
    out->u_start = form.bounds[0];
    out->u_end = form.bounds[1];
    out->v_start = form.bounds[2];
    out->v_end = form.bounds[3];
    surface->kind = 221;
    surface->item = out;
}
