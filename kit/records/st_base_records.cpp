/*
 * Creates, copies in depth and releases the base geometry records and the selects that hold one by
 * kind. A record owns what its pointers lead to, so a copy routine releases the destination's old
 * parts and puts duplicates of the source's in their place, while a free routine passes
 * st_release_with a callback for the parts. st_copy_transformation differs in reusing parts that
 * exist. A select's kind decides how its untyped item is treated, so it must still describe the
 * old item when that is released. Source and destination must be different records, because old
 * parts go before the source's are read.
 */
#include "kit/records/st_base_records.h"

#include "kit/records/st_curve_records.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_records.h"

namespace {

// Copies the three numbers and leaves the header alone, which lets st_copy_transformation
// overwrite an existing axis without changing that axis's header.
void copy_point_fields(St_cartesian_point* dst, const St_cartesian_point* src)
{
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

// Pairs the maker with the matching copy routine for st_dup_with; used for a select's item of kind
// 21.
St_transformation_2d* dup_transformation_2d(const St_transformation_2d* src)
{
    return st_dup_with(src, st_make<St_transformation_2d>, st_copy_transformation_2d);
}

// Null gives null. Both texts are copied as well, because st_free_representation_context frees
// them with their context and a shared string would be freed twice.
St_representation_context* dup_context(const St_representation_context* src)
{
    if (!src) return nullptr;
    auto* copy = st_make<St_representation_context>();
    st_copy_header(&copy->header, &src->header);
    copy->identifier = st_copy_text(src->identifier);
    copy->type = st_copy_text(src->type);
    copy->dimension = src->dimension;
    return copy;
}

// A point has no pointer fields of its own beside the header, so releasing the record is enough.
// Callers assign the result to the field they passed.
St_cartesian_point* free_point(St_cartesian_point* point) { return st_release_record(point); }

}  // namespace

St_cartesian_point* st_new_cartesian_point_xyz(double x, double y, double z)
{
    auto* point = st_make<St_cartesian_point>();
    point->x = x;
    point->y = y;
    point->z = z;
    return point;
}

// Does not set dimension, so a caller that wants another value than the one st_make leaves must
// assign it.
St_direction* st_new_direction_xyz(double x, double y, double z)
{
    auto* direction = st_make<St_direction>();
    direction->x = x;
    direction->y = y;
    direction->z = z;
    return direction;
}

// The axes are the three unit points. Scale is not assigned, so the result depends on the member
// default of 1.0, and the origin on what st_new_coords gives.
St_transformation* st_new_identity_transformation()
{
    auto* t = st_make<St_transformation>();
    t->x_axis = st_new_cartesian_point_xyz(1, 0, 0);
    t->y_axis = st_new_cartesian_point_xyz(0, 1, 0);
    t->z_axis = st_new_cartesian_point_xyz(0, 0, 1);
    t->origin = st_new_coords();
    return t;
}

St_transformation_select* st_new_transformation_select()
{
    return st_make<St_transformation_select>();
}

// The copy functions below use this for axes and directions. It takes the header along, unlike
// copy_point_fields.
St_cartesian_point* st_dup_cartesian_point(const St_cartesian_point* src)
{
    return st_dup_with(src, st_make<St_cartesian_point>, st_copy_cartesian_point);
}

void st_copy_cartesian_point(St_cartesian_point* dst, const St_cartesian_point* src)
{
    st_copy_header(&dst->header, &src->header);
    copy_point_fields(dst, src);
}

// Replaces the orientation with a duplicate, so that dst and src can be freed independently.
void st_copy_vector(St_vector* dst, const St_vector* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old point must go before the field is overwritten, or its address would be lost.
    dst->orientation = free_point(dst->orientation);
    dst->orientation = st_dup_cartesian_point(src->orientation);
    dst->magnitude = src->magnitude;
}

// Location and axis are each released and then duplicated. They need different helpers, since the
// location is a St_coords and the axis a point record.
void st_copy_axis1_placement(St_axis1_placement* dst, const St_axis1_placement* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->location = st_release_coords(dst->location);
    dst->location = st_dup_coords(src->location);
    dst->axis = free_point(dst->axis);
    dst->axis = st_dup_cartesian_point(src->axis);
}

void st_copy_axis2_placement_2d(St_axis2_placement_2d* dst, const St_axis2_placement_2d* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->location = st_release_coords(dst->location);
    dst->location = st_dup_coords(src->location);
    dst->ref_direction = free_point(dst->ref_direction);
    dst->ref_direction = st_dup_cartesian_point(src->ref_direction);
}

// Scale is a plain number and is copied directly. The three pointers are replaced one at a time,
// each old part being released before its field is overwritten.
void st_copy_axis2_placement_3d(St_axis2_placement_3d* dst, const St_axis2_placement_3d* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->scale = src->scale;
    dst->location = st_release_coords(dst->location);
    dst->location = st_dup_coords(src->location);
    dst->ref_direction = free_point(dst->ref_direction);
    dst->ref_direction = st_dup_cartesian_point(src->ref_direction);
    dst->axis = free_point(dst->axis);
    dst->axis = st_dup_cartesian_point(src->axis);
}

void st_copy_axis2_placement_select(St_kind_select* dst, const St_kind_select* src)
{
    st_copy_header(&dst->header, &src->header);
    // dst->kind still names the old item here, so the release has to come before the copy, which
    // is given dst->kind together with the source's kind. In the other order the old item would be
    // treated as one of the new kind.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kAxis2Placement, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kAxis2Placement);
}

// Also serves as the fill step of dup_transformation_2d, where dst is a record just made.
void st_copy_transformation_2d(St_transformation_2d* dst, const St_transformation_2d* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->scale = src->scale;
    dst->x_axis = free_point(dst->x_axis);
    dst->x_axis = st_dup_cartesian_point(src->x_axis);
    dst->y_axis = free_point(dst->y_axis);
    dst->y_axis = st_dup_cartesian_point(src->y_axis);
    dst->origin = st_release_coords(dst->origin);
    dst->origin = st_dup_coords(src->origin);
}

// Keeps the destination's existing parts and overwrites their contents, so pointers held to them
// stay valid. Afterwards dst has three axes and an origin, even where the source lacks one.
void st_copy_transformation(St_transformation* dst, const St_transformation* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->scale = src->scale;
    // The destination's parts are made where missing, then overwritten.
    St_cartesian_point** axes[3] = {&dst->x_axis, &dst->y_axis, &dst->z_axis};
    const St_cartesian_point* from[3] = {src->x_axis, src->y_axis, src->z_axis};
    for (int i = 0; i < 3; ++i) {
        // axes holds the addresses of the pointer fields, so a new point lands in dst itself.
        if (!*axes[i]) *axes[i] = st_make<St_cartesian_point>();
        // A missing source axis is skipped: an axis made just above keeps its initial values, an
        // older one its previous numbers. Only x, y and z are copied, not the axis header.
        if (from[i]) copy_point_fields(*axes[i], from[i]);
    }
    // The origin follows the same rule as the axes: made if missing, and left as it is when the
    // source has none.
    if (!dst->origin) dst->origin = st_new_coords();
    if (src->origin) st_copy_coords(dst->origin, src->origin);
}

// The scale, the local origin and the two axes belong to the select itself and are copied whatever
// the kind; the item is copied only for the kinds tested at the end.
void st_copy_transformation_select(St_transformation_select* dst,
                                   const St_transformation_select* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->scale = src->scale;
    dst->local_origin = st_release_coords(dst->local_origin);
    dst->local_origin = st_dup_coords(src->local_origin);
    dst->axis1 = free_point(dst->axis1);
    dst->axis1 = st_dup_cartesian_point(src->axis1);
    dst->axis2 = free_point(dst->axis2);
    dst->axis2 = st_dup_cartesian_point(src->axis2);
    // Released while dst->kind still names its type; the kind is cleared only afterwards.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kTransformation, nullptr);
    dst->kind = 0;
    // The kind is set only together with an item. A source of kind 21 with a null item leaves dst
    // with kind 0, so the kind does not announce a record that is absent. The casts rely on the
    // kind matching the real type of the item.
    if (src->kind == 22 && src->item) {
        dst->kind = 22;
        dst->item = st_dup_with(static_cast<const St_transformation*>(src->item),
                                st_make<St_transformation>, st_copy_transformation);
    } else if (src->kind == 21 && src->item) {
        dst->kind = 21;
        dst->item = dup_transformation_2d(static_cast<const St_transformation_2d*>(src->item));
    }
}

// Holds numbers only, so there is nothing to release first.
void st_copy_direction(St_direction* dst, const St_direction* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->dimension = src->dimension;
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

// The release uses one kind table and the copy another. A kind added for copying must also be
// known to the release table, through which the copy is later freed.
void st_copy_representation_item(St_kind_select* dst, const St_kind_select* src)
{
    st_copy_header(&dst->header, &src->header);
    // St_Alias30::PointLayout is passed for release and copy alike, and again in
    // st_free_representation_item, so that an item is handled in one layout throughout.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kRepresentationItem, nullptr,
                                St_Alias30::PointLayout);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kRepresentationItemCopy,
                             St_Alias30::PointLayout);
}

// Replaces the context and the items with duplicates; the lambda gives each list entry a select
// record of its own.
void st_copy_definitional_representation(St_definitional_representation* dst,
                                         const St_definitional_representation* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->context = st_free_representation_context(dst->context);
    dst->context = dup_context(src->context);
    // The old array is walked with the old count, so it must be released before count changes.
    // With 2 old items and 5 new ones this releases 2; after the next line it would walk 5 entries
    // of a 2-entry array.
    dst->items = st_free_ptr_array(dst->items, dst->count, st_free_representation_item);
    // A missing array gives count 0 whatever the source's count says, so later loops over items
    // have nothing to visit.
    dst->count = src->items ? src->count : 0;
    dst->items = st_dup_ptr_array(src->items, dst->count, [](const St_kind_select* item) {
        return st_dup_with(item, st_make<St_kind_select>, st_copy_representation_item);
    });
}

// The callback deals with the parts only; the record itself is left to st_release_with, whose
// result is returned.
St_vector* st_free_vector(St_vector* record)
{
    return st_release_with(record,
                           [](St_vector* r) { r->orientation = free_point(r->orientation); });
}

// Releases the item by its kind (11, 12 or 13) and also the location beside it, which belongs to
// the select and not to the item.
St_placement_select* st_free_placement_select(St_placement_select* record)
{
    return st_release_with(record, [](St_placement_select* r) {
        r->item = st_release_item(r->kind, r->item, st_kinds::kPlacement,
                                  "ERREUR liberation non prevue   dans [placement]");
        r->location = st_release_coords(r->location);
    });
}

// Location and axis were duplicated by st_copy_axis1_placement, so a copy and its source can each
// be freed here.
St_axis1_placement* st_free_axis1_placement(St_axis1_placement* record)
{
    return st_release_with(record, [](St_axis1_placement* r) {
        r->location = st_release_coords(r->location);
        r->axis = free_point(r->axis);
    });
}

St_axis2_placement_2d* st_free_axis2_placement_2d(St_axis2_placement_2d* record)
{
    return st_release_with(record, [](St_axis2_placement_2d* r) {
        r->location = st_release_coords(r->location);
        r->ref_direction = free_point(r->ref_direction);
    });
}

// Covers the same three pointers as st_copy_axis2_placement_3d. A pointer added to the record has
// to be added in both places.
St_axis2_placement_3d* st_free_axis2_placement_3d(St_axis2_placement_3d* record)
{
    return st_release_with(record, [](St_axis2_placement_3d* r) {
        r->location = st_release_coords(r->location);
        r->ref_direction = free_point(r->ref_direction);
        r->axis = free_point(r->axis);
    });
}

// Passes a message that names the select, where the copy routine passes null.
St_kind_select* st_free_axis2_placement_select(St_kind_select* record)
{
    return st_release_with(record, [](St_kind_select* r) {
        r->item = st_release_item(r->kind, r->item, st_kinds::kAxis2Placement,
                                  "ERREUR liberation non prevue    dans [axis2_placement] ");
    });
}

St_transformation_2d* st_free_transformation_2d(St_transformation_2d* record)
{
    return st_release_with(record, [](St_transformation_2d* r) {
        r->x_axis = free_point(r->x_axis);
        r->y_axis = free_point(r->y_axis);
        r->origin = st_release_coords(r->origin);
    });
}

// Releases a z axis too, which kind 21 does not have. An item's kind must therefore match its real
// type, or the wrong set of pointers is released.
St_transformation* st_free_transformation(St_transformation* record)
{
    return st_release_with(record, [](St_transformation* r) {
        r->x_axis = free_point(r->x_axis);
        r->y_axis = free_point(r->y_axis);
        r->z_axis = free_point(r->z_axis);
        r->origin = st_release_coords(r->origin);
    });
}

// The item goes by its kind; the axes and the local origin are the select's own and go whatever
// that kind is.
St_transformation_select* st_free_transformation_select(St_transformation_select* record)
{
    return st_release_with(record, [](St_transformation_select* r) {
        r->item = st_release_item(
            r->kind, r->item, st_kinds::kTransformation,
            "ERREUR liberation non prevue   dans [cartesian_trnasformation_operator] ");
        r->axis1 = free_point(r->axis1);
        r->axis2 = free_point(r->axis2);
        r->local_origin = st_release_coords(r->local_origin);
    });
}

// The point owns its basis curve, so the whole curve goes with it. Two points must not share one
// curve record, or it would be released twice.
St_point_on_curve* st_free_point_on_curve(St_point_on_curve* record)
{
    return st_release_with(record, [](St_point_on_curve* r) {
        r->basis_curve = st_free_curve_entity(r->basis_curve);
    });
}

// The surface is owned in the same way; u and v need no release.
St_point_on_surface* st_free_point_on_surface(St_point_on_surface* record)
{
    return st_release_with(record, [](St_point_on_surface* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
    });
}

// Serves kinds 33 and 34: the equivalent point is released in both cases, along with the surface
// and the parameter-space curve.
St_degenerate_pcurve* st_free_degenerate_pcurve(St_degenerate_pcurve* record)
{
    return st_release_with(record, [](St_degenerate_pcurve* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
        r->reference = st_free_definitional_representation(r->reference);
        r->equivalent_point = st_release_coords(r->equivalent_point);
    });
}

// The parent is a point select, so its release is decided by the kind it holds, in
// st_free_point_select.
St_point_replica* st_free_point_replica(St_point_replica* record)
{
    return st_release_with(record, [](St_point_replica* r) {
        r->parent = st_free_point_select(r->parent);
        r->transformation = st_free_transformation_select(r->transformation);
    });
}

// Takes the header-first select, while st_free_representation_item takes the kind-first one. The
// two layouts cannot stand in for each other.
St_select* st_free_point_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item =
            st_release_item(r->kind, r->item, st_kinds::kPointSelect,
                            "ERREUR liberation non prevue dans [ point ]", St_Alias30::PointLayout);
    });
}

// The items are released by r->count, so the count must still be the one the array was filled
// with.
St_definitional_representation* st_free_definitional_representation(
    St_definitional_representation* record)
{
    return st_release_with(record, [](St_definitional_representation* r) {
        r->items = st_free_ptr_array(r->items, r->count, st_free_representation_item);
        r->context = st_free_representation_context(r->context);
    });
}

// The texts are plain character arrays, not records, so they go through st_free, and the cast
// restores their pointer type.
St_representation_context* st_free_representation_context(St_representation_context* record)
{
    return st_release_with(record, [](St_representation_context* r) {
        r->identifier = static_cast<char*>(st_free(r->identifier));
        r->type = static_cast<char*>(st_free(r->type));
    });
}

// Uses the same element routine as the definitional representation, since both lists hold
// kind-first selects.
St_representation_item_list* st_free_representation_item_list(St_representation_item_list* record)
{
    return st_release_with(record, [](St_representation_item_list* r) {
        r->items = st_free_ptr_array(r->items, r->count, st_free_representation_item);
    });
}

// Frees one select; st_free_ptr_array also receives it as the routine for the entries of a list.
St_kind_select* st_free_representation_item(St_kind_select* record)
{
    return st_release_with(record, [](St_kind_select* r) {
        r->item =
            st_release_item(r->kind, r->item, st_kinds::kRepresentationItem,
                            "ERREUR liberation non prevue   dans [representation item entity]",
                            St_Alias30::PointLayout);
    });
}
