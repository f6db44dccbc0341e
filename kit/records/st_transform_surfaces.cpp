// Surface records under a placement.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/records/st_bicubic.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_polynomial_patch.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"

// Moves surface records by a placement, changing them in place. st_transform_surface_entity reads
// the kind of an entity and calls the method for it, and methods with a basis surface or swept
// curve pass the same placement on to those. Positions go through the placement, while radii,
// distances and other plain lengths are multiplied by its length scale. Patch grids take one of
// two routes: st_transform_patch_surface first tries to rebuild a bicubic grid from its moved
// nodes, and otherwise moves each coefficient. The rebuild must leave the patches unmoved when it
// fails, since the second route then starts from them.
void st_transform_plane(const St_transformation* t, St_plane* plane, int32_t mode)
{
    if (!t || !plane) return;
    st_transform_header_attribute(t, &plane->header, mode);
    st_transform_axis2_placement_3d(t, plane->position, mode);
    const double s = st_transform_length_scale(t);
    plane->first *= s;
    plane->second *= s;
}

// Cylinders, spheres, cones and tori share this step. It touches radius only and leaves the second
// value to the caller, because that value is a length for a torus and an angle for a cone.
void st_transform_cylinder_or_sphere(const St_transformation* t, St_elementary_surface* surface,
                                     int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_axis2_placement_3d(t, surface->position, mode);
    surface->radius *= st_transform_length_scale(t);
}

void st_transform_cone(const St_transformation* t, St_elementary_surface* surface, int32_t mode)
{
    // The second value is the semi-angle: no length.
    st_transform_cylinder_or_sphere(t, surface, mode);
}

void st_transform_torus(const St_transformation* t, St_elementary_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_cylinder_or_sphere(t, surface, mode);
    // The shared call has scaled the first radius, and this one is a length as well. At a length
    // scale of 2, radii 10 and 3 become 20 and 6; scaling only one would change the shape of the
    // torus.
    surface->second *= st_transform_length_scale(t);
}

void st_transform_linear_extrusion_surface(const St_transformation* t,
                                           St_linear_extrusion_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->swept_curve, mode);
    if (surface->extrusion_axis) {
        st_transform_cartesian_point(t, surface->extrusion_axis->orientation, mode);
        // The direction and the length of the sweep are stored apart, so the length has to be
        // scaled here. A magnitude of 4 at length scale 2.5 becomes 10.
        surface->extrusion_axis->magnitude *= st_transform_length_scale(t);
    }
}

void st_transform_revolution_surface(const St_transformation* t, St_revolution_surface* surface,
                                     int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->swept_curve, mode);
    st_transform_axis1_placement(t, surface->axis, mode);
}

void st_transform_ruled_surface(const St_transformation* t, St_ruled_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->curve1, mode);
    // Both sides may point to the same curve record. Without this test it would be moved twice.
    if (surface->curve2 != surface->curve1) st_transform_curve_entity(t, surface->curve2, mode);
}

void st_transform_rectangular_trimmed_surface(const St_transformation* t,
                                              St_rectangular_trimmed_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    // Only the basis surface is moved; the trimming values stay as they are.
    st_transform_surface_entity(t, surface->basis_surface, mode);
}

namespace {

// The geometry of a segment hangs on its parent curve, so that is what moves. Null segments are
// skipped and a missing array counts as empty.
void transform_segments(const St_transformation* t, St_composite_curve_segment* const* segments,
                        int32_t count, int32_t mode)
{
    if (!segments) return;
    for (int32_t i = 0; i < count; ++i)
        if (segments[i]) st_transform_curve_entity(t, segments[i]->parent, mode);
}

}  // namespace

void st_transform_curve_bounded_surface(const St_transformation* t,
                                        St_curve_bounded_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_surface_entity(t, surface->basis_surface, mode);
    if (!surface->boundaries) return;
    // The boundary curves are the surface's own: moving them moves the bounds.
    for (int32_t i = 0; i < surface->count; ++i) {
        St_composite_curve_162* boundary = surface->boundaries[i];
        if (!boundary) continue;
        // An outer boundary may keep its segments one level down, in a nested record. When that
        // record is missing, or the form is another one, the segments of the boundary itself are
        // used. Only one of the two lists is moved.
        if (boundary->form == kStBoundaryOuter && boundary->boundary)
            transform_segments(t, boundary->boundary->segments, boundary->boundary->count, mode);
        else
            transform_segments(t, boundary->segments, boundary->count, mode);
    }
}

namespace {

// The grid is an array of rows that hold pointers to single points. The row count has to go with
// the outer index, and a null row is skipped.
void transform_grid(const St_transformation* t, St_coords*** grid, int32_t rows, int32_t columns,
                    int32_t mode)
{
    if (!grid) return;
    for (int32_t i = 0; i < rows; ++i) {
        if (!grid[i]) continue;
        for (int32_t j = 0; j < columns; ++j) st_transform_coords(t, grid[i][j], mode);
    }
}

}  // namespace

// Only the control points move. A B-spline surface follows its control points under an affine map,
// so degrees and knots can stay as they are.
void st_transform_bspline_surface(const St_transformation* t, St_bspline_surface* surface,
                                  int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    transform_grid(t, surface->grid, surface->u_count, surface->v_count, mode);
}

void st_transform_bspline_surface_select(const St_transformation* t,
                                         St_bspline_surface_select* select, int32_t mode)
{
    if (!t || !select) return;
    st_transform_header_attribute(t, &select->header, mode);
    // For kinds 231 to 236 the surface is a separate record behind item. With other kinds the
    // select holds the grid itself, so item is not read as a surface.
    if (select->kind >= 231 && select->kind <= 236)
        st_transform_bspline_surface(t, static_cast<St_bspline_surface*>(select->item), mode);
    else
        transform_grid(t, select->grid, select->u_count, select->v_count, mode);
}

void st_transform_offset_surface(const St_transformation* t, St_offset_surface* surface,
                                 int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    // The offset is a length measured from the basis surface, so it has to grow with it. A
    // distance of 2 at length scale 3 becomes 6.
    surface->distance *= st_transform_length_scale(t);
    st_transform_cartesian_point(t, surface->point, mode);
    st_transform_surface_entity(t, surface->basis_surface, mode);
}

void st_transform_kind250(const St_transformation* t, St_kind250* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    St_transformation* own = record->transformation;
    // The operator that the record holds is applied to its surface first, because the lines below
    // overwrite it with the axes and origin of t. In the other order the old operator would be
    // lost before use.
    if (own) st_transform_surface_entity(own, record->surface, mode);
    if (!own) return;
    const St_axes a = st_transform_axes(t);
    St_cartesian_point* axes[3] = {own->x_axis, own->y_axis, own->z_axis};
    for (int i = 0; i < 3; ++i) {
        // Only axes that exist are written. The values go into the existing points, so the
        // pointers held by the operator stay the same.
        if (!axes[i]) continue;
        axes[i]->x = a.column[i][0];
        axes[i]->y = a.column[i][1];
        axes[i]->z = a.column[i][2];
    }
    if (own->origin) {
        own->origin->x = a.origin[0];
        own->origin->y = a.origin[1];
        own->origin->z = a.origin[2];
    }
}

namespace {

// Grids beyond this many nodes are moved coefficient-wise.
constexpr int64_t kMaxGridNodes = 1000000;

// Every coefficient moved on its own: the constant term of each patch as a
// point, every other one as a vector of the same scale. A placement is
// affine, so this is exact for patches of any degree.
void transform_patch_coefficients(const St_transformation* t, St_kind245* record, int32_t mode)
{
    const double s = st_transform_scale(t);
    for (int32_t r = 0; r < record->u_count; ++r) {
        if (!record->patches[r]) continue;
        for (int32_t c = 0; c < record->v_count; ++c) {
            St_kind245_patch* patch = record->patches[r][c];
            if (!patch || !patch->x || !patch->y || !patch->z) continue;
            // k runs over the powers of u and l over the powers of v. The sizes come from the
            // patch, so patches of different degrees can stand in one grid.
            for (int32_t k = 0; k < patch->count; ++k) {
                if (!patch->x[k] || !patch->y[k] || !patch->z[k]) continue;
                for (int32_t l = 0; l < patch->n; ++l) {
                    double v[3] = {patch->x[k][l], patch->y[k][l], patch->z[k][l]};
                    // Only the term without u or v is a position and takes the translation. Under
                    // a placement that multiplies by 3 and adds 10, x = 5 + 2u must become 25 +
                    // 6u: the 5 goes to 25 as a point and the 2 goes to 6 as a vector. Adding 10
                    // to the 2 as well would tilt the patch.
                    if (k == 0 && l == 0) {
                        st_transform_point(t, &v[0], &v[1], &v[2], mode);
                    } else {
                        st_transform_vector3(t, v, mode);
                        // st_transform_point needs no such factor, but the vector call leaves the
                        // scale out, so it is multiplied in here.
                        for (double& e : v) e *= s;
                    }
                    patch->x[k][l] = v[0];
                    patch->y[k][l] = v[1];
                    patch->z[k][l] = v[2];
                }
            }
        }
    }
}

// Four rows of four coefficients are required in each coordinate. bicubic_corner reads all sixteen
// without further checks, so this test has to come before it.
bool bicubic(const St_kind245_patch* p)
{
    if (!p || p->count != 4 || p->n != 4 || !p->x || !p->y || !p->z) return false;
    for (int k = 0; k < 4; ++k)
        if (!p->x[k] || !p->y[k] || !p->z[k]) return false;
    return true;
}

// The tolerance is absolute for values up to 1 and relative above that. At 1000000 a difference of
// 0.0005 passes, since 0.001 is allowed; near 0 the limit is 1e-9. A NaN on either side compares
// as not close.
bool close_to(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Position, u and v derivatives and twist of one coordinate's bicubic at
// (du, dv) from the patch origin.
void bicubic_corner(const double* const* k, double du, double dv, double out[4])
{
    // The first index of k is the power of u, the second that of v. With k[1][0] = 3, k[2][0] = 1
    // and the rest 0, du = 2 gives the position 6 + 4 = 10 and the u derivative 3 + 4 = 7. At du =
    // dv = 0 the four results are simply k[0][0], k[1][0], k[0][1] and k[1][1].
    double pu[4] = {1, du, du * du, du * du * du}, pv[4] = {1, dv, dv * dv, dv * dv * dv};
    const double du1[4] = {0, 1, 2 * du, 3 * du * du}, dv1[4] = {0, 1, 2 * dv, 3 * dv * dv};
    out[0] = out[1] = out[2] = out[3] = 0.0;
    for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) {
            out[0] += k[p][q] * pu[p] * pv[q];
            out[1] += k[p][q] * du1[p] * pv[q];
            out[2] += k[p][q] * pu[p] * dv1[q];
            out[3] += k[p][q] * du1[p] * dv1[q];
        }
}

// Positions, derivatives and twists at the grid's break points, taken from
// the patches meeting there; false when the patches are not all bicubic,
// do not lie on the break values, or disagree at a shared node (the grid is
// then not one a rebuild from its nodes would reproduce).
struct GridNodes {
    // Each array holds three numbers per node, x, y and z, with nodes in u rows and v running
    // fastest.
    std::vector<double> p, pu, pv, puv;
};

// Expects break arrays with one entry more than there are patches in each direction; the caller
// checks them beforehand. On false the arrays in nodes may be half filled and are not to be used.
bool grid_nodes(const St_kind245* record, GridNodes* nodes)
{
    const int32_t nr = record->u_count, nc = record->v_count;
    const double* ub = record->u_doubles;
    const double* vb = record->v_doubles;
    const std::size_t count = static_cast<std::size_t>(nr + 1) * (nc + 1);
    std::vector<double>* arrays[4] = {&nodes->p, &nodes->pu, &nodes->pv, &nodes->puv};
    for (std::vector<double>* a : arrays) a->assign(count * 3, 0.0);
    std::vector<char> set(count, 0);
    for (int32_t r = 0; r < nr; ++r) {
        if (!record->patches[r]) return false;
        for (int32_t c = 0; c < nc; ++c) {
            const St_kind245_patch* patch = record->patches[r][c];
            if (!bicubic(patch) || !close_to(patch->values[0], ub[r]) ||
                !close_to(patch->values[1], ub[r + 1]) || !close_to(patch->values[2], vb[c]) ||
                !close_to(patch->values[3], vb[c + 1]))
                return false;
            const double* const* sets[3] = {patch->x, patch->y, patch->z};
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    // A grid of 1 by 2 patches has 2 by 3 nodes. The far corner of patch (0, 0)
                    // and the corner a = 1, b = 0 of patch (0, 1) both give index 4, so the two
                    // patches meet in the same slot.
                    const std::size_t node = static_cast<std::size_t>(r + a) * (nc + 1) + c + b;
                    // Patch coefficients count from the patch's own lower corner, so the distance
                    // to the corner is used and not the break value itself.
                    const double du = a ? ub[r + 1] - ub[r] : 0.0;
                    const double dv = b ? vb[c + 1] - vb[c] : 0.0;
                    for (int axis = 0; axis < 3; ++axis) {
                        double q[4];
                        bicubic_corner(sets[axis], du, dv, q);
                        for (int i = 0; i < 4; ++i) {
                            double& slot = (*arrays[i])[node * 3 + axis];
                            // The first patch to reach a node fills it, and later ones must agree
                            // in position, both derivatives and twist. This rejects a grid with a
                            // crease or gap, which one set of values per node could not represent.
                            if (set[node] && !close_to(slot, q[i])) return false;
                            slot = q[i];
                        }
                    }
                    // The mark is set only after all three coordinates have been stored. Set any
                    // earlier, y and z would be compared with their initial zeros.
                    set[node] = 1;
                }
        }
    }
    return true;
}

// The negated comparison also rejects NaN, which a plain test for a smaller or equal value would
// let through. The finite test catches infinite breaks and steps that overflow. Equal breaks fail
// too, since they would give a patch of zero width.
bool breaks_increase(const double* values, int32_t n)
{
    if (!values) return false;
    for (int32_t i = 0; i + 1 < n; ++i)
        if (!(values[i + 1] > values[i]) || !std::isfinite(values[i + 1] - values[i])) return false;
    return true;
}

// The grid rebuilt by bicubic interpolation of its moved nodes. False, the
// record unchanged, when the grid does not come back the same that way.
bool rebuild_patch_grid(const St_transformation* t, St_kind245* record, int32_t mode)
{
    // A grid kept v first is read differently; it is moved coefficient-wise.
    if (record->header.second_id == -999 || record->u_count < 1 || record->v_count < 1)
        return false;
    // The break arrays are read from here on, by breaks_increase and by grid_nodes, so they have
    // to be filled first.
    st_kind245_fill_knots(record);
    const int32_t a = record->u_count + 1, b = record->v_count + 1;
    // The product is formed in 64 bits, so large counts cannot overflow before the comparison. A
    // grid of 1000 by 1000 nodes just passes, and 1001 by 1001 does not. The test comes before the
    // node arrays are allocated, which take twelve doubles per node.
    if (static_cast<int64_t>(a) * b > kMaxGridNodes) return false;
    if (!breaks_increase(record->u_doubles, a) || !breaks_increase(record->v_doubles, b))
        return false;
    GridNodes nodes;
    if (!grid_nodes(record, &nodes)) return false;
    const double s = st_transform_scale(t);
    const std::size_t count = static_cast<std::size_t>(a) * b;
    for (std::size_t n = 0; n < count; ++n) {
        // From here on the copied nodes are moved and not the record, so returning false later
        // still leaves the old coefficients ready for the other route.
        double* p = &nodes.p[n * 3];
        st_transform_point(t, &p[0], &p[1], &p[2], mode);
        // The derivatives follow the linear part, scale included, so the
        // rebuilt patches stay the moved ones.
        for (std::vector<double>* d : {&nodes.pu, &nodes.pv, &nodes.puv}) {
            double* v = &(*d)[n * 3];
            st_transform_vector3(t, v, mode);
            for (int i = 0; i < 3; ++i) v[i] *= s;
        }
    }
    const double* box = record->values;
    // The record stores its box as both u limits and then both v limits, while the builder is
    // handed the two lower limits before the two upper ones. {0, 2, 5, 9} is passed as {0, 5, 2,
    // 9}. A box that is empty in either direction is not passed at all.
    const double order[4] = {box[0], box[2], box[1], box[3]};
    const bool boxed = box[0] < box[1] && box[2] < box[3];
    St_kind245* fresh = st_new_kind245();
    if (!fresh) return false;
    const auto n3 = static_cast<int32_t>(count * 3);
    st_patch_surface_from_grid(nodes.p.data(), a, b, record->u_doubles, record->v_doubles,
                               nodes.pu.data(), n3, nodes.pv.data(), n3, nodes.puv.data(), n3,
                               boxed ? order : nullptr, 0, 0, fresh);
    // Success is judged by whether patches were produced. Otherwise the new record is dropped, and
    // the old one has not been touched by the build.
    if (!fresh->patches) {
        st_free_kind245(fresh);
        return false;
    }
    // The new patches and breaks move in; the old ones leave with `fresh`.
    std::swap(record->u_count, fresh->u_count);
    std::swap(record->v_count, fresh->v_count);
    // Counts, patches and breaks have to change places together, because the sizes describe the
    // arrays. The header and the box are not swapped, so the record keeps its identity.
    std::swap(record->patches, fresh->patches);
    std::swap(record->u_ints, fresh->u_ints);
    std::swap(record->u_doubles, fresh->u_doubles);
    std::swap(record->v_ints, fresh->v_ints);
    std::swap(record->v_doubles, fresh->v_doubles);
    st_free_kind245(fresh);
    return true;
}

}  // namespace

// Exactly one of the two routes moves the patches. The result is 0 on every path, including null
// input and a record without patches, so it tells the caller nothing about success.
int st_transform_patch_surface(const St_transformation* t, St_kind245* record, int32_t mode)
{
    if (!t || !record) return 0;
    st_transform_header_attribute(t, &record->header, mode);
    if (!record->patches) return 0;
    // Bicubic grids are rebuilt from their moved nodes; any other grid moves
    // coefficient by coefficient, which keeps it exactly as well.
    if (!rebuild_patch_grid(t, record, mode)) transform_patch_coefficients(t, record, mode);
    return 0;
}

// The header of each entity passed on the way is handled before its item. An entity without an
// item, or of a kind not listed, ends the walk there.
void st_transform_surface_entity(const St_transformation* t, St_surface_entity* entity,
                                 int32_t mode)
{
    // A chain of kind-251 pairs is followed by a loop; its length is bounded
    // so a cycle in a damaged file cannot hang.
    for (int32_t hops = 0; t && entity && hops < 100000; ++hops) {
        st_transform_header_attribute(t, &entity->header, mode);
        void* item = entity->item;
        if (!item) return;
        switch (entity->kind) {
            case 201:
                st_transform_plane(t, static_cast<St_plane*>(item), mode);
                return;
            // Kinds 202 and 204 share a case because position and radius are all that has to
            // change for either.
            case 202:
            case 204:
                st_transform_cylinder_or_sphere(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 203:
                st_transform_cone(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 205:
                st_transform_torus(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 211:
                st_transform_linear_extrusion_surface(
                    t, static_cast<St_linear_extrusion_surface*>(item), mode);
                return;
            case 212:
                st_transform_revolution_surface(t, static_cast<St_revolution_surface*>(item), mode);
                return;
            case 213:
                st_transform_ruled_surface(t, static_cast<St_ruled_surface*>(item), mode);
                return;
            case 221:
                st_transform_rectangular_trimmed_surface(
                    t, static_cast<St_rectangular_trimmed_surface*>(item), mode);
                return;
            case 222:
                st_transform_curve_bounded_surface(t, static_cast<St_curve_bounded_surface*>(item),
                                                   mode);
                return;
            case 230:
                st_transform_bspline_surface_select(
                    t, static_cast<St_bspline_surface_select*>(item), mode);
                return;
            case 231:
            case 232:
            case 233:
            case 234:
            case 235:
            case 236:
                st_transform_bspline_surface(t, static_cast<St_bspline_surface*>(item), mode);
                return;
            case 240:
                st_transform_offset_surface(t, static_cast<St_offset_surface*>(item), mode);
                return;
            case 245:
                st_transform_patch_surface(t, static_cast<St_kind245*>(item), mode);
                return;
            case 250:
                st_transform_kind250(t, static_cast<St_kind250*>(item), mode);
                return;
            case 251: {
                auto* pair = static_cast<St_kind251*>(item);
                // The first surface of a pair is handled by recursion and the second by the loop,
                // so a long chain linked through surface2 does not use up the stack. The
                // comparison keeps a pair that names its own entity as first surface from calling
                // itself.
                if (pair->surface1 && pair->surface1 != entity)
                    st_transform_surface_entity(t, pair->surface1, mode);
                // Leaving the switch without returning starts the next pass with the second
                // surface. A null one ends the loop through its condition.
                entity = pair->surface2;
                break;
            }
            default:
                return;
        }
    }
}
