/*
 * Copies and releases surface and geometric-set records, which own their children through raw
 * pointers; children are duplicated, not shared. A copy function writes into an existing record
 * and reads its old pointers in order to release them, so dst must be initialised, distinct from
 * src, and own no child that src also owns. The release functions work down through nested
 * surfaces, curves and sets, and return a pointer that callers store over the old one. Where a
 * record holds an untyped item, the kind number beside it chooses the copy or release.
 */
#include "kit/records/st_surface_records.h"

#include <cstring>

#include "kit/records/st_kinds.h"

namespace {

// The outer call walks the u row pointers and the lambda passes each row on for its v points, so u
// and v must be the counts the grid was built with. A 4 x 3 net is 4 rows of 3 separately
// allocated points.
St_coords*** free_grid(St_coords*** grid, int32_t u, int32_t v)
{
    return st_free_ptr_array(
        grid, u, [v](St_coords** row) { return st_free_ptr_array(row, v, st_release_coords); });
}

// Duplicates the row array, the rows and the points, so the result has no storage in common with
// the source and can be released by free_grid with the same u and v.
St_coords*** dup_grid(St_coords** const* grid, int32_t u, int32_t v)
{
    return st_dup_ptr_array(
        grid, u, [v](St_coords* const* row) { return st_dup_ptr_array(row, v, st_dup_coords); });
}

// Needs only the number of rows: each row is one flat block of doubles, with nothing inside it to
// release.
double** free_rows(double** rows, int32_t u)
{
    return st_free_ptr_array(rows, u,
                             [](double* row) { return static_cast<double*>(st_free(row)); });
}

// Here n is the length of each row, which must be the same for all u rows.
double** dup_rows(double* const* rows, int32_t u, int32_t n)
{
    return st_dup_ptr_array(rows, u, [n](const double* row) { return st_dup_values(row, n); });
}

St_curve_entity* dup_curve(const St_curve_entity* src)
{
    return st_dup_with(src, st_new_curve_entity, st_copy_curve_entity);
}

// The copy starts from a fresh record because st_copy_surface_entity releases whatever item its
// target holds before writing the new one. Owned basis surfaces are duplicated through this
// function too.
St_surface_entity* dup_surface(const St_surface_entity* src)
{
    return st_dup_with(src, st_new_surface_entity, st_copy_surface_entity);
}

St_axis2_placement_3d* dup_placement(const St_axis2_placement_3d* src)
{
    return st_dup_with(src, st_make<St_axis2_placement_3d>, st_copy_axis2_placement_3d);
}

// Duplicates one member of a set; st_copy_kind262 passes it as the per-element step for the
// members array.
St_kind_select* dup_member(const St_kind_select* src)
{
    return st_dup_with(src, st_make<St_kind_select>, st_copy_geometric_set_select);
}

// Shared by the sets that own a members array. The count must be the one the array was built with,
// so callers run this before they change it.
St_kind_select** free_members(St_kind_select** members, int32_t count)
{
    return st_free_ptr_array(members, count, st_free_geometric_set_select);
}

// The fields a B-spline surface and the inline surface of its select share.
template <class T>
void copy_bspline_surface_fields(T* dst, const T* src)
{
    // Fields are reached by name, not by offset, so both record types must keep the same names for
    // them even though their layouts differ.
    st_copy_header(&dst->header, &src->header);
    // Must come before the counts change, as dst's own u_count and v_count size the old net. With
    // an old 4 x 4 net and a new 2 x 2 one, freeing afterwards would reach 4 points and leak 12.
    dst->grid = free_grid(dst->grid, dst->u_count, dst->v_count);
    dst->u_degree = src->u_degree;
    dst->v_degree = src->v_degree;
    // A source without a net gives counts of 0 whatever its own counts say, so the copy never
    // claims points behind a null grid.
    dst->u_count = src->grid ? src->u_count : 0;
    dst->v_count = src->grid ? src->v_count : 0;
    dst->grid = dup_grid(src->grid, dst->u_count, dst->v_count);
    dst->form = src->form;
    dst->u_closed = src->u_closed;
    dst->v_closed = src->v_closed;
    dst->spare1 = src->spare1;
    dst->spare2 = src->spare2;
    dst->self_intersect = src->self_intersect;
}

// The four arrays are flat blocks, so they are freed without their lengths and the counts can be
// replaced right after. Multiplicities and knots of one direction share a count, so entry i of one
// belongs to entry i of the other.
void copy_surface_knots(St_bspline_surface* dst, const St_bspline_surface* src)
{
    st_free(dst->u_multiplicities);
    st_free(dst->v_multiplicities);
    st_free(dst->u_knots);
    st_free(dst->v_knots);
    dst->u_knot_count = src->u_knot_count;
    dst->v_knot_count = src->v_knot_count;
    dst->u_multiplicities = st_dup_values(src->u_multiplicities, src->u_knot_count);
    dst->v_multiplicities = st_dup_values(src->v_multiplicities, src->v_knot_count);
    dst->u_knots = st_dup_values(src->u_knots, src->u_knot_count);
    dst->v_knots = st_dup_values(src->v_knots, src->v_knot_count);
    dst->knot_spec = src->knot_spec;
}

void copy_surface_weights(St_bspline_surface* dst, const St_bspline_surface* src)
{
    dst->weights = free_rows(dst->weights, dst->u_count);
    dst->weights = dup_rows(src->weights, dst->u_count, dst->v_count);
}

// Takes a non-null patch. The struct assignment carries the counts, ints and values; the three
// coordinate tables are then duplicated row by row, count rows of n doubles each.
St_kind245_patch* dup_patch(const St_kind245_patch* src)
{
    auto* copy = st_make<St_kind245_patch>();
    *copy = *src;
    // After the assignment the copy still points at the source's tables. All three pointers have
    // to be replaced, or both patches would later free the same rows.
    copy->x = dup_rows(src->x, src->count, src->n);
    copy->y = dup_rows(src->y, src->count, src->n);
    copy->z = dup_rows(src->z, src->count, src->n);
    return copy;
}

// Accepts null. The results of free_rows are dropped because the patch that holds the pointers is
// freed straight after; the tables must go first, since the patch supplies their row count.
St_kind245_patch* free_patch(St_kind245_patch* patch)
{
    if (!patch) return nullptr;
    free_rows(patch->x, patch->count);
    free_rows(patch->y, patch->count);
    free_rows(patch->z, patch->count);
    st_free(patch);
    return nullptr;
}

}  // namespace

St_surface_entity* st_new_surface_entity() { return st_make<St_surface_entity>(); }

// Differs from a default record only in knot_spec, which starts at 1 instead of 0.
St_bspline_surface* st_new_bspline_surface_knots()
{
    auto* surface = st_make<St_bspline_surface>();
    surface->knot_spec = 1;
    return surface;
}

// Changes three defaults: spare1 from 0 to -1, self_intersect from -1 to 0 and knot_spec from 0 to
// 1. Arrays stay null and counts 0 until the caller fills them.
St_bspline_surface* st_new_nurbs_surface()
{
    auto* surface = st_make<St_bspline_surface>();
    surface->spare1 = -1;
    surface->self_intersect = 0;
    surface->knot_spec = 1;
    return surface;
}

void st_copy_surface_entity(St_surface_entity* dst, const St_surface_entity* src)
{
    st_copy_header(&dst->header, &src->header);
    // The release goes by dst's old kind, so it must run before st_copy_item, which is handed
    // dst->kind together with the source's kind. Release and copy use separate kind lists, so a
    // new kind may need an entry in both.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kSurfaceEntity, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kSurfaceEntityCopy);
}

void st_copy_geometric_set_select(St_kind_select* dst, const St_kind_select* src)
{
    st_copy_header(&dst->header, &src->header);
    // The DirectionLayout argument is passed to the release, to the copy below and again in
    // st_free_geometric_set_select. The three must agree, or an item could be copied under one
    // layout and freed under another.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kGeometricSet, nullptr,
                                St_Alias30::DirectionLayout);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kGeometricSetCopy,
                             St_Alias30::DirectionLayout);
}

void st_copy_plane(St_plane* dst, const St_plane* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->word = src->word;
    dst->first = src->first;
    dst->second = src->second;
    // The old placement is released before the new one replaces the pointer; dropping this step
    // would leak it each time a filled plane is reused as a target.
    dst->position = st_free_axis2_placement_3d(dst->position);
    dst->position = dup_placement(src->position);
}

// One body serves kinds 202 to 205. It copies radius, second and height without looking at the
// kind, so values that a kind does not use are carried along as they are.
void st_copy_elementary_surface(St_elementary_surface* dst, const St_elementary_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->position = st_free_axis2_placement_3d(dst->position);
    dst->position = dup_placement(src->position);
    dst->radius = src->radius;
    dst->second = src->second;
    dst->height = src->height;
}

// Both the curve and the axis vector are owned, so each is released and duplicated separately.
void st_copy_linear_extrusion_surface(St_linear_extrusion_surface* dst,
                                      const St_linear_extrusion_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->swept_curve = st_free_curve_entity(dst->swept_curve);
    dst->swept_curve = dup_curve(src->swept_curve);
    dst->extrusion_axis = st_free_vector(dst->extrusion_axis);
    dst->extrusion_axis = st_dup_with(src->extrusion_axis, st_make<St_vector>, st_copy_vector);
}

void st_copy_revolution_surface(St_revolution_surface* dst, const St_revolution_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->swept_curve = st_free_curve_entity(dst->swept_curve);
    dst->swept_curve = dup_curve(src->swept_curve);
    // The axis is an St_axis1_placement, unlike the plain vector of a linear extrusion, and needs
    // its own free and copy pair.
    dst->axis = st_free_axis1_placement(dst->axis);
    dst->axis = st_dup_with(src->axis, st_make<St_axis1_placement>, st_copy_axis1_placement);
    dst->flag1 = src->flag1;
    dst->flag2 = src->flag2;
}

void st_copy_ruled_surface(St_ruled_surface* dst, const St_ruled_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->flag = src->flag;
    dst->value = src->value;
    // Copies all six doubles, 48 bytes. The size is right because ranges is an array member; were
    // it changed to a pointer, sizeof would give only the pointer's size.
    std::memcpy(dst->ranges, src->ranges, sizeof dst->ranges);
    dst->curve1 = st_free_curve_entity(dst->curve1);
    dst->curve1 = dup_curve(src->curve1);
    dst->curve2 = st_free_curve_entity(dst->curve2);
    dst->curve2 = dup_curve(src->curve2);
}

// The basis surface is duplicated in full, while the trim bounds and senses are plain values taken
// over without checking that start lies below end.
void st_copy_rectangular_trimmed_surface(St_rectangular_trimmed_surface* dst,
                                         const St_rectangular_trimmed_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->basis_surface = st_free_surface_entity(dst->basis_surface);
    dst->basis_surface = dup_surface(src->basis_surface);
    dst->u_start = src->u_start;
    dst->u_end = src->u_end;
    dst->v_start = src->v_start;
    dst->v_end = src->v_end;
    dst->u_sense = src->u_sense;
    dst->v_sense = src->v_sense;
}

void st_copy_curve_bounded_surface(St_curve_bounded_surface* dst,
                                   const St_curve_bounded_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->basis_surface = st_free_surface_entity(dst->basis_surface);
    dst->basis_surface = dup_surface(src->basis_surface);
    dst->ints[1] = src->ints[1];
    dst->ints[2] = src->ints[2];
    // Uses the old count, so it has to stand before the assignment below. Going from 5 boundaries
    // to 2 in the other order would leave 3 curves unreleased.
    dst->boundaries = st_free_ptr_array(dst->boundaries, dst->count, st_free_composite_curve_162);
    // A null boundaries array makes the count 0, whatever src->count says, and the duplication
    // below then relies on this adjusted count.
    dst->count = src->boundaries ? src->count : 0;
    dst->boundaries = st_dup_ptr_array(src->boundaries, dst->count, [](const auto* b) {
        return st_dup_with(b, st_make<St_composite_curve_162>, st_copy_composite_curve_162);
    });
}

void st_copy_bspline_surface_select(St_bspline_surface_select* dst,
                                    const St_bspline_surface_select* src)
{
    copy_bspline_surface_fields(dst, src);
    // The weights member is a whole B-spline record, not a table of doubles. It is duplicated with
    // the rational copy, which brings its net and weights; its knot arrays stay null because the
    // new record starts with none.
    dst->weights = st_free_bspline_surface(dst->weights);
    dst->weights =
        st_dup_with(src->weights, st_make<St_bspline_surface>, st_copy_rational_bspline_surface);
    // The item is separate from the inline surface copied above, and both are carried over
    // whatever the kind. The range 231 to 236 is given to release and copy alike and must stay the
    // same in both.
    dst->item = st_release_item(dst->kind, dst->item, {{231, 236}}, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, {{231, 236}});
}

// Handles the net and the flags only. Knots and weights in dst are neither filled nor released, so
// this suits kinds that have neither.
void st_copy_bspline_surface(St_bspline_surface* dst, const St_bspline_surface* src)
{
    copy_bspline_surface_fields(dst, src);
}

// Adds the knot arrays to the shared fields and leaves weights alone, which fits kind 231.
void st_copy_bspline_surface_knots(St_bspline_surface* dst, const St_bspline_surface* src)
{
    copy_bspline_surface_fields(dst, src);
    copy_surface_knots(dst, src);
}

void st_copy_rational_bspline_surface(St_bspline_surface* dst, const St_bspline_surface* src)
{
    copy_bspline_surface_fields(dst, src);
    copy_surface_weights(dst, src);
}

void st_copy_nurbs_surface(St_bspline_surface* dst, const St_bspline_surface* src)
{
    copy_bspline_surface_fields(dst, src);
    copy_surface_knots(dst, src);
    copy_surface_weights(dst, src);
}

void st_copy_offset_surface(St_offset_surface* dst, const St_offset_surface* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->basis_surface = st_free_surface_entity(dst->basis_surface);
    dst->basis_surface = dup_surface(src->basis_surface);
    dst->distance = src->distance;
    dst->self_intersect = src->self_intersect;
    dst->point = st_release_record(dst->point);
    // A point is made even when the source has none, so the target then holds a default point
    // rather than null.
    dst->point = st_make<St_cartesian_point>();
    if (src->point) st_copy_cartesian_point(dst->point, src->point);
}

namespace {

// An array of `size` entries holding the first `used` entries of src.
template <class T>
T* dup_prefix(const T* src, int32_t size, int32_t used)
{
    // A null source or a size of zero or less gives null, so no empty array is allocated.
    if (!src || size <= 0) return nullptr;
    T* copy = st_new_value_array<T>(size);
    // The loop stops at the smaller of used and size, so it cannot write past the new array even
    // if used is larger. The source must hold at least that many entries.
    if (copy)
        for (int32_t i = 0; i < used && i < size; ++i) copy[i] = src[i];
    return copy;
}

}  // namespace

void st_copy_kind245(St_kind245* dst, const St_kind245* src)
{
    st_copy_header(&dst->header, &src->header);
    // The patches are released with dst's old counts in both directions; the lambda reads v_count
    // through dst, so neither count may change before this call ends.
    dst->patches = st_free_ptr_array(dst->patches, dst->u_count, [dst](St_kind245_patch** row) {
        return st_free_ptr_array(row, dst->v_count, free_patch);
    });
    st_free(dst->u_ints);
    st_free(dst->u_doubles);
    st_free(dst->v_ints);
    st_free(dst->v_doubles);
    // The pointers are cleared because the block that refills them is skipped when the source has
    // no u_ints; otherwise they would dangle and be freed again with the record.
    dst->u_ints = nullptr;
    dst->u_doubles = nullptr;
    dst->v_ints = nullptr;
    dst->v_doubles = nullptr;
    dst->ints[0] = src->ints[0];
    dst->ints[1] = src->ints[1];
    dst->lead = src->lead;
    std::memcpy(dst->values, src->values, sizeof dst->values);
    // Both counts become 0 when the source has no patches, so the u x v walk in a later release
    // matches the null array.
    dst->u_count = src->patches ? src->u_count : 0;
    dst->v_count = src->patches ? src->v_count : 0;
    const int32_t v = dst->v_count;
    dst->patches = st_dup_ptr_array(src->patches, dst->u_count, [v](St_kind245_patch* const* row) {
        return st_dup_ptr_array(row, v, dup_patch);
    });
    // The presence of u_ints decides for all four arrays: without it none is copied. Lengths come
    // from src's counts, since dst's may just have been set to 0.
    if (src->u_ints) {
        const int32_t u = src->u_count;
        // Each direction has one entry more than it has patches: a u_count of 3 gives 4 ints and 4
        // doubles.
        dst->u_ints = dup_prefix(src->u_ints, u + 1, u + 1);
        dst->u_doubles = dup_prefix(src->u_doubles, u + 1, u + 1);
        const int32_t v1 = src->v_count + 1;
        dst->v_ints = dup_prefix(src->v_ints, v1, v1);
        dst->v_doubles = dup_prefix(src->v_doubles, v1, v1);
    }
}

void st_copy_kind250(St_kind250* dst, const St_kind250* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->surface = st_free_surface_entity(dst->surface);
    dst->surface = dup_surface(src->surface);
    dst->transformation = st_free_transformation(dst->transformation);
    // As with the point of an offset surface, the target ends up with a transformation in every
    // case, left at its defaults when the source has none.
    dst->transformation = st_make<St_transformation>();
    if (src->transformation) st_copy_transformation(dst->transformation, src->transformation);
}

// The two surfaces are duplicated independently, so if src points twice at one record, the copy
// gets two separate ones.
void st_copy_kind251(St_kind251* dst, const St_kind251* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->surface1 = st_free_surface_entity(dst->surface1);
    dst->surface1 = dup_surface(src->surface1);
    dst->surface2 = st_free_surface_entity(dst->surface2);
    dst->surface2 = dup_surface(src->surface2);
}

void st_copy_kind261(St_kind261* dst, const St_kind261* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->flag = src->flag;
    dst->transformation = st_free_transformation_select(dst->transformation);
    // The target receives a fresh transformation select and a fresh set even when the source has
    // null for either, so a copied record differs from its source in that respect.
    dst->transformation = st_new_transformation_select();
    if (src->transformation)
        st_copy_transformation_select(dst->transformation, src->transformation);
    dst->set = st_free_kind262(dst->set);
    dst->set = st_make<St_kind262>();
    if (src->set) st_copy_kind262(dst->set, src->set);
}

void st_copy_kind262(St_kind262* dst, const St_kind262* src)
{
    st_copy_header(&dst->header, &src->header);
    // Runs before kind and count are overwritten, because the old count sizes the old members
    // array.
    dst->members = free_members(dst->members, dst->count);
    dst->kind = src->kind;
    dst->flag1 = src->flag1;
    dst->flag2 = src->flag2;
    // The count follows the array: with null members it becomes 0, and the duplication below is
    // asked for no elements.
    dst->count = src->members ? src->count : 0;
    dst->members = st_dup_ptr_array(src->members, dst->count, dup_member);
}

St_surface_entity* st_free_surface_entity(St_surface_entity* record)
{
    return st_release_with(record, [](St_surface_entity* r) {
        // Kind -2 marks an item that is not to be released here, so the field is left as it is.
        // Kind -1 gets no such exception, unlike in st_free_geometric_set_select.
        if (r->kind == -2) return;
        r->item = st_release_item(r->kind, r->item, st_kinds::kSurfaceEntity,
                                  "ERREUR liberation non prevue   dans [surface entity]");
    });
}

St_kind_select* st_free_geometric_set_select(St_kind_select* record)
{
    return st_release_with(record, [](St_kind_select* r) {
        // Both -1 and -2 leave the item alone; any other kind goes through the geometric-set list.
        if (r->kind == -1 || r->kind == -2) return;
        r->item =
            st_release_item(r->kind, r->item, st_kinds::kGeometricSet,
                            "ERREUR liberation non prevue   dans [geometric set select entity]",
                            St_Alias30::DirectionLayout);
    });
}

// Has no exempt kinds: the item is always passed to st_release_item, with the bounded-surface
// list.
St_kind_select* st_free_bounded_surface_select(St_kind_select* record)
{
    return st_release_with(record, [](St_kind_select* r) {
        r->item = st_release_item(r->kind, r->item, st_kinds::kBoundedSurface,
                                  "ERREUR liberation non prevue   dans [bounded surface entity] ");
    });
}

St_plane* st_free_plane(St_plane* record)
{
    return st_release_with(
        record, [](St_plane* r) { r->position = st_free_axis2_placement_3d(r->position); });
}

St_elementary_surface* st_free_elementary_surface(St_elementary_surface* record)
{
    return st_release_with(record, [](St_elementary_surface* r) {
        r->position = st_free_axis2_placement_3d(r->position);
    });
}

// The item and swept_curve are released separately, so swept_curve must not be the same record as
// the curve inside the item.
St_swept_surface_select* st_free_swept_surface_select(St_swept_surface_select* record)
{
    return st_release_with(record, [](St_swept_surface_select* r) {
        r->item = st_release_item(r->kind, r->item, st_kinds::kSweptSurface,
                                  "ERREUR liberation non prevue   dans [sweep surface]");
        r->swept_curve = st_free_curve_entity(r->swept_curve);
    });
}

St_linear_extrusion_surface* st_free_linear_extrusion_surface(St_linear_extrusion_surface* record)
{
    return st_release_with(record, [](St_linear_extrusion_surface* r) {
        r->swept_curve = st_free_curve_entity(r->swept_curve);
        r->extrusion_axis = st_free_vector(r->extrusion_axis);
    });
}

St_revolution_surface* st_free_revolution_surface(St_revolution_surface* record)
{
    return st_release_with(record, [](St_revolution_surface* r) {
        r->swept_curve = st_free_curve_entity(r->swept_curve);
        r->axis = st_free_axis1_placement(r->axis);
    });
}

St_ruled_surface* st_free_ruled_surface(St_ruled_surface* record)
{
    return st_release_with(record, [](St_ruled_surface* r) {
        r->curve1 = st_free_curve_entity(r->curve1);
        r->curve2 = st_free_curve_entity(r->curve2);
    });
}

// Owns two surfaces and a curve, so none of them may be shared with another record that is also
// released.
St_kind214* st_free_kind214(St_kind214* record)
{
    return st_release_with(record, [](St_kind214* r) {
        r->surface1 = st_free_surface_entity(r->surface1);
        r->surface2 = st_free_surface_entity(r->surface2);
        r->curve = st_free_curve_entity(r->curve);
    });
}

St_rectangular_composite_surface* st_free_rectangular_composite_surface(
    St_rectangular_composite_surface* record)
{
    return st_release_with(record, [](St_rectangular_composite_surface* r) {
        // v is read once up front because the row lambda sees only a row pointer and needs the row
        // length from the record.
        const int32_t v = r->v_count;
        r->patches = st_free_ptr_array(r->patches, r->u_count, [v](St_surface_patch** row) {
            return st_free_ptr_array(row, v, st_free_surface_patch);
        });
    });
}

St_rectangular_trimmed_surface* st_free_rectangular_trimmed_surface(
    St_rectangular_trimmed_surface* record)
{
    return st_release_with(record, [](St_rectangular_trimmed_surface* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
    });
}

St_curve_bounded_surface* st_free_curve_bounded_surface(St_curve_bounded_surface* record)
{
    return st_release_with(record, [](St_curve_bounded_surface* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
        r->boundaries = st_free_ptr_array(r->boundaries, r->count, st_free_composite_curve_162);
    });
}

// The parent is owned and goes with its patch; it is not a back pointer to the containing surface.
// Two patches therefore must not point at one parent record.
St_surface_patch* st_free_surface_patch(St_surface_patch* record)
{
    return st_release_with(
        record, [](St_surface_patch* r) { r->parent = st_free_bounded_surface_select(r->parent); });
}

// Releases the selected item, the inline net and the weights record, whichever of them are in use,
// so a record may hold an item and an inline surface together.
St_bspline_surface_select* st_free_bspline_surface_select(St_bspline_surface_select* record)
{
    return st_release_with(record, [](St_bspline_surface_select* r) {
        r->item = st_release_item(r->kind, r->item, {{231, 236}}, nullptr);
        r->grid = free_grid(r->grid, r->u_count, r->v_count);
        r->weights = st_free_bspline_surface(r->weights);
    });
}

// One release serves kinds 231 to 236, since they share a layout. The net and the weights both
// take their row count from u_count, so that count must still describe both tables.
St_bspline_surface* st_free_bspline_surface(St_bspline_surface* record)
{
    return st_release_with(record, [](St_bspline_surface* r) {
        r->grid = free_grid(r->grid, r->u_count, r->v_count);
        st_free(r->u_multiplicities);
        st_free(r->v_multiplicities);
        st_free(r->u_knots);
        st_free(r->v_knots);
        r->weights = free_rows(r->weights, r->u_count);
    });
}

St_offset_surface* st_free_offset_surface(St_offset_surface* record)
{
    return st_release_with(record, [](St_offset_surface* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
        r->point = st_release_record(r->point);
    });
}

St_fillet_surface* st_free_fillet_surface(St_fillet_surface* record)
{
    return st_release_with(record, [](St_fillet_surface* r) {
        // The loop variable is a reference to the pointer, so the result is stored back into the
        // array and not into a local copy.
        for (St_curve_entity*& curve : r->curves) curve = st_free_curve_entity(curve);
    });
}

// The patches need both counts to be intact; the four side arrays are flat and are freed without a
// length.
St_kind245* st_free_kind245(St_kind245* record)
{
    return st_release_with(record, [](St_kind245* r) {
        const int32_t v = r->v_count;
        r->patches = st_free_ptr_array(r->patches, r->u_count, [v](St_kind245_patch** row) {
            return st_free_ptr_array(row, v, free_patch);
        });
        st_free(r->u_ints);
        st_free(r->u_doubles);
        st_free(r->v_ints);
        st_free(r->v_doubles);
    });
}

St_kind250* st_free_kind250(St_kind250* record)
{
    return st_release_with(record, [](St_kind250* r) {
        r->surface = st_free_surface_entity(r->surface);
        r->transformation = st_free_transformation(r->transformation);
    });
}

St_kind251* st_free_kind251(St_kind251* record)
{
    return st_release_with(record, [](St_kind251* r) {
        r->surface1 = st_free_surface_entity(r->surface1);
        r->surface2 = st_free_surface_entity(r->surface2);
    });
}

St_geometric_set* st_free_geometric_set(St_geometric_set* record)
{
    return st_release_with(
        record, [](St_geometric_set* r) { r->members = free_members(r->members, r->count); });
}

// Releases run in a loop of types: a 261 owns a 262, whose item may again be a 261. The nesting
// must be a tree, because a cycle would never end.
St_kind261* st_free_kind261(St_kind261* record)
{
    return st_release_with(record, [](St_kind261* r) {
        r->set = st_free_kind262(r->set);
        r->transformation = st_free_transformation_select(r->transformation);
    });
}

St_kind262* st_free_kind262(St_kind262* record)
{
    return st_release_with(record, [](St_kind262* r) {
        // The kind tells what the untyped item points to, so it must be set together with the
        // item. For values other than 260 and 261 the item is left untouched.
        if (r->kind == 260) {
            r->item = st_free_geometric_set(static_cast<St_geometric_set*>(r->item));
        } else if (r->kind == 261) {
            r->item = st_free_kind261(static_cast<St_kind261*>(r->item));
        }
        r->members = free_members(r->members, r->count);
    });
}

// Returns false for a null record, net, row or point, stopping at the first gap. In a 2 x 3 net
// with only [1][2] null, five points pass and the sixth gives false. A non-null net with a count
// of 0 returns true, so callers that need points must check the counts as well.
bool st_bspline_surface_grid_filled(const St_bspline_surface* s)
{
    if (!s || !s->grid) return false;
    for (int32_t i = 0; i < s->u_count; ++i) {
        if (!s->grid[i]) return false;
        for (int32_t j = 0; j < s->v_count; ++j)
            if (!s->grid[i][j]) return false;
    }
    return true;
}
