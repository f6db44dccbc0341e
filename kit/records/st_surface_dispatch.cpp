// The two dispatchers from a surface reference to a NURBS surface record.
#include <numbers>

#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_fillet_surface.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_offset_approximation.h"
#include "kit/records/st_polynomial_patch.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_swept_surfaces.h"
#include "kit/records/st_transform.h"

namespace {

// Turns a surface reference into a NURBS record by switching on its kind, along two recursive
// roads. The exact road copies headers and reports through the status whether the result is new or
// the reference's own record. The boxed road takes a parameter box, also accepts the quadrics, and
// gives the caller a record of its own. Trimmed, placed and paired surfaces call back into their
// road with depth + 1, while the entry points at the end start at depth 0. Builders that return
// nothing are judged by keep_if_filled, which releases a record left empty.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Kind-251 chains and nested references are followed this deep at most.
constexpr int kMaxDepth = 64;

using Converter = void (*)(const St_bspline_surface*, St_bspline_surface*);

// Both callers call the result without testing it, so they may ask only for kinds 231 to 235. A
// kind added to their case lists needs an entry here too.
Converter bspline_converter(int32_t kind)
{
    switch (kind) {
        case 231:
            return st_bspline_surface_knots_to_nurbs;
        case 232:
            return st_bspline_surface_232_to_nurbs;
        case 233:
            return st_bspline_surface_233_to_nurbs;
        case 234:
            return st_bspline_surface_234_to_nurbs;
        case 235:
            return st_rational_bspline_surface_to_nurbs;
        default:
            return nullptr;
    }
}

// A fresh record, or null (and the record released) when nothing was built.
St_bspline_surface* keep_if_filled(St_bspline_surface* s)
{
    // Takes over the record: after the call only the returned pointer may be used. The counts are
    // tested because the void builders have no other way to report failure.
    if (s && s->u_count > 0 && s->v_count > 0 && s->grid) return s;
    st_free_bspline_surface(s);
    return nullptr;
}

const St_revolution_surface* revolution_of(const St_surface_entity* e)
{
    // Looks at the direct reference only. A revolution behind a placement or a pair gives null,
    // and the callers then take their general route.
    return e && e->kind == 212 ? static_cast<const St_revolution_surface*>(e->item) : nullptr;
}

// Declared ahead because exact and exact_inner call each other for nested surfaces.
St_bspline_surface* exact(const St_surface_entity* surface, int32_t* status, int depth);

St_bspline_surface* patch_grid(const St_kind245* grid, bool header)
{
    St_bspline_surface* out = st_new_nurbs_surface();
    if (!out) return nullptr;
    if (!st_kind245_to_nurbs(grid, out)) return keep_if_filled(out);
    // The conversion carries the grid's header; the box road copies none.
    if (!header) {
        // The attachments go first, while the header still points to them; the header is then
        // reset to its initial state.
        st_free_header_attachments(&out->header);
        st_init_header(&out->header);
    }
    return keep_if_filled(out);
}

St_bspline_surface* exact_inner(const St_surface_entity* surface, int32_t* status, int depth)
{
    *status = 0;
    // The surface and its item are known to be non-null, as exact checks both first. Status starts
    // at 0 for a new record; a null return may leave it at 0 or 1, and exact then sets it to -1.
    void* item = surface->item;
    switch (surface->kind) {
        case 211: {
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_copy_header(&out->header, &static_cast<St_linear_extrusion_surface*>(item)->header);
            st_linear_extrusion_to_bspline(static_cast<St_linear_extrusion_surface*>(item), out);
            return keep_if_filled(out);
        }
        case 212: {
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_copy_header(&out->header, &static_cast<St_revolution_surface*>(item)->header);
            // A revolution that is not trimmed is taken through the whole turn.
            st_revolution_surface_to_bspline(static_cast<St_revolution_surface*>(item), out, 0.0,
                                             kTwoPi);
            return keep_if_filled(out);
        }
        case 213: {
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_copy_header(&out->header, &static_cast<St_ruled_surface*>(item)->header);
            // This builder reports failure itself, so its result decides instead of the counts.
            // The null box gives u knots from 0 to 1.
            if (!st_ruled_surface_to_bspline(static_cast<St_ruled_surface*>(item), out, nullptr)) {
                st_free_bspline_surface(out);
                return nullptr;
            }
            return out;
        }
        case 221: {
            const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(item);
            // For a trimmed revolution the v limits are the start and end angles, and the header
            // comes from the revolution. The u limits are not applied here.
            if (const St_revolution_surface* rev = revolution_of(trimmed->basis_surface)) {
                St_bspline_surface* out = st_new_nurbs_surface();
                if (!out) return nullptr;
                st_copy_header(&out->header, &rev->header);
                st_revolution_surface_to_bspline(rev, out, trimmed->v_start, trimmed->v_end);
                return keep_if_filled(out);
            }
            // The basis is converted whole. Its status passes through, so a basis of kind 236
            // comes back as 1 and still belongs to the reference.
            return exact(trimmed->basis_surface, status, depth + 1);
        }
        case 231:
        case 232:
        case 233:
        case 234:
        case 235: {
            const auto* source = static_cast<const St_bspline_surface*>(item);
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_copy_header(&out->header, &source->header);
            bspline_converter(surface->kind)(source, out);
            return keep_if_filled(out);
        }
        case 236:
            *status = 1;
            // The stored record itself is handed out, so the caller may neither release nor change
            // it.
            return static_cast<St_bspline_surface*>(item);
        case 240:
            // The approximation carries the offset's header over itself.
            return st_offset_surface_to_bspline(static_cast<const St_offset_surface*>(item),
                                                nullptr);
        case 244:
            return st_fillet_record_to_bspline(static_cast<const St_fillet_surface*>(item));
        case 245:
            return patch_grid(static_cast<const St_kind245*>(item), true);
        case 250: {
            const auto* placed = static_cast<const St_kind250*>(item);
            St_bspline_surface* out = exact(placed->surface, status, depth + 1);
            if (!out) return nullptr;
            // The stored basis is never moved: a shared record is copied first.
            if (*status == 1) {
                St_bspline_surface* copy = st_new_nurbs_surface();
                // The record in out still belongs to the reference, so there is nothing to release
                // here, and exact turns the leftover status 1 into -1.
                if (!copy) return nullptr;
                st_copy_nurbs_surface(copy, out);
                out = copy;
                *status = 0;
            }
            // By now out is a new record in either case, so it can be transformed in place.
            st_transform_bspline_surface(placed->transformation, out, kStTransformForward);
            return out;
        }
        case 251: {
            const auto* pair = static_cast<const St_kind251*>(item);
            // The first surface is used only when the second is absent, not when the second fails
            // to convert.
            return exact(pair->surface2 ? pair->surface2 : pair->surface1, status, depth + 1);
        }
        default:
            return nullptr;
    }
}

St_bspline_surface* exact(const St_surface_entity* surface, int32_t* status, int depth)
{
    *status = -1;
    // The depth limit ends a chain of references that loops back on itself: depth 64 is still
    // converted, 65 gives null.
    if (!surface || !surface->item || depth > kMaxDepth) return nullptr;
    St_bspline_surface* out = exact_inner(surface, status, depth);
    if (!out) {
        *status = -1;
        return nullptr;
    }
    // A record with status 1 belongs to the reference, so its header must not be overwritten. In a
    // nest of surfaces each level copies its own header on the way out, so the outermost reference
    // comes last.
    if (*status == 0) st_copy_header(&out->header, &surface->header);
    return out;
}

// Declared ahead to match exact; the nested kinds below call it again with a greater depth.
St_bspline_surface* boxed(const St_surface_entity* surface, const double* box, int depth);

St_bspline_surface* boxed_quadric(int32_t kind, const St_elementary_surface* quadric,
                                  const double* box)
{
    St_bspline_surface* out = st_new_nurbs_surface();
    if (!out) return nullptr;
    // The box is passed on unchanged although its order depends on the kind: the cylinder reads
    // angles first, the cone heights first. The builders' results are not read, since
    // keep_if_filled checks the counts.
    switch (kind) {
        case 202:
            st_cylinder_to_bspline_box(quadric, out, box);
            break;
        case 203:
            st_cone_to_bspline_box(quadric, out, box);
            break;
        case 204:
            st_sphere_to_bspline_box(quadric, out, box);
            break;
        default:
            // The caller sends only kinds 202 to 205, so this branch is the torus.
            st_torus_to_bspline_box(quadric, out, box);
            break;
    }
    return keep_if_filled(out);
}

// Quadrics and revolutions within a box keep the exact rational arcs: the
// sampled degree-5 form (st_swept_surface_to_bspline_range) lies off the
// surface by up to a few 1e-4 of its size between its samples, where the
// points read on records must be those of the kit's own surfaces.
St_bspline_surface* boxed(const St_surface_entity* surface, const double* box, int depth)
{
    // There is no status on this road, so null is the only sign of failure. The depth limit works
    // as in exact.
    if (!surface || !surface->item || depth > kMaxDepth) return nullptr;
    void* item = surface->item;
    switch (surface->kind) {
        case 202:
        case 203:
        case 204:
        case 205:
            return boxed_quadric(surface->kind, static_cast<const St_elementary_surface*>(item),
                                 box);
        case 211: {
            // The curve limited to the box's first range.
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_linear_extrusion_to_nurbs_surface(
                box, static_cast<St_linear_extrusion_surface*>(item), out);
            return keep_if_filled(out);
        }
        case 212: {
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            st_revolution_surface_to_bspline(static_cast<St_revolution_surface*>(item), out, 0.0,
                                             kTwoPi);
            return keep_if_filled(out);
        }
        case 213: {
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            // The box's first range becomes the u knot range of the ruled surface.
            if (!st_ruled_surface_to_bspline(static_cast<St_ruled_surface*>(item), out, box)) {
                st_free_bspline_surface(out);
                return nullptr;
            }
            return out;
        }
        case 221: {
            const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(item);
            if (const St_revolution_surface* rev = revolution_of(trimmed->basis_surface)) {
                St_bspline_surface* out = st_new_nurbs_surface();
                if (!out) return nullptr;
                // The angle is the second parameter, so it is read from the box's second range. A
                // given box replaces the trim limits; without one the limits apply.
                const double a = box ? box[2] : trimmed->v_start;
                const double b = box ? box[3] : trimmed->v_end;
                st_revolution_surface_to_bspline(rev, out, a, b);
                return keep_if_filled(out);
            }
            const St_surface_entity* basis = trimmed->basis_surface;
            if (basis && basis->kind == 202) {
                // The cylinder's box wants angles before heights, and here v holds the angles, so
                // the v limits go first. Limits u 0 to 10 and v 0 to 3 become (0, 3, 0, 10). The
                // caller's own box is not used for this basis.
                const double trim_box[4] = {trimmed->v_start, trimmed->v_end, trimmed->u_start,
                                            trimmed->u_end};
                return boxed(basis, trim_box, depth + 1);
            }
            // A null basis ends up here too and is turned into null by the check at the top of
            // boxed.
            return boxed(basis, box, depth + 1);
        }
        case 240:
            return st_offset_surface_to_bspline(static_cast<const St_offset_surface*>(item), box);
        case 245:
            // False leaves the result with a blank header, as this road copies none.
            return patch_grid(static_cast<const St_kind245*>(item), false);
        case 231:
        case 232:
        case 233:
        case 234:
        case 235:
        case 236:
        case 250:
        case 251: {
            // These kinds share one block, so the placed and paired surfaces must be dealt with
            // before the code below treats item as a B-spline record.
            if (surface->kind == 250 || surface->kind == 251) {
                // The placed or paired surface within the same box.
                if (surface->kind == 251) {
                    const auto* pair = static_cast<const St_kind251*>(item);
                    return boxed(pair->surface2 ? pair->surface2 : pair->surface1, box, depth + 1);
                }
                const auto* placed = static_cast<const St_kind250*>(item);
                St_bspline_surface* out = boxed(placed->surface, box, depth + 1);
                // No copy is needed before the move, unlike in exact, because this road never
                // hands out the stored record.
                if (out)
                    st_transform_bspline_surface(placed->transformation, out, kStTransformForward);
                return out;
            }
            if (surface->kind == 236) {
                // The stored record is written into a new one instead of being returned, so the
                // caller can release the result like any other.
                St_bspline_surface* copy = st_new_nurbs_surface();
                if (copy)
                    st_nurbs_surface_simplify_into(static_cast<St_bspline_surface*>(item), box,
                                                   copy);
                return copy;
            }
            // The B-spline kinds, converted without any header.
            St_bspline_surface* out = st_new_nurbs_surface();
            if (!out) return nullptr;
            // Only kinds 231 to 235 are left at this point, so the converter is not null.
            bspline_converter(surface->kind)(static_cast<St_bspline_surface*>(item), out);
            return keep_if_filled(out);
        }
        default:
            return nullptr;
    }
}

}  // namespace

St_bspline_surface* st_surface_to_bspline(const St_surface_entity* surface, int32_t* status)
{
    // exact writes the status on each path, so a caller that passes null gets this local in its
    // place.
    int32_t local = -1;
    int32_t* s = status ? status : &local;
    return exact(surface, s, 0);
}

St_bspline_surface* st_surface_to_bspline_entry(const St_surface_entity* surface, int32_t* status)
{
    return st_surface_to_bspline(surface, status);
}

St_bspline_surface* st_surface_to_bspline_box(const St_surface_entity* surface, const double* box)
{
    // A null box is allowed and means the same as the call without a box.
    return boxed(surface, box, 0);
}

St_bspline_surface* st_surface_to_bspline_nobox(const St_surface_entity* surface)
{
    // Without a box the defaults apply: a full turn for the quadrics, and the trim limits for a
    // trimmed revolution.
    return boxed(surface, nullptr, 0);
}
