/*
 * Releases topology records from vertices up to solids, with a few constructors beside them. Each
 * release gives up what the record holds, stores the returned pointer back in the member and
 * leaves the record itself to st_release_with; st_free_shell_faces, whose record has no header,
 * does that last part by hand. Control runs down the tree: a solid gives up its shells, a shell
 * its faces, a face its bounds, and so on to edges and vertices. Where a member is a void pointer,
 * the kind stored beside it selects the release, so the two must agree when a record arrives here.
 */
#include "kit/records/st_topology_records.h"

#include "kit/records/st_kinds.h"

// Topology records release their header attachments too: a face named or
// tagged by a reader would otherwise leak them.

namespace {

// The three array helpers differ in the element release they fix. Array and count are handed on
// unchecked, so a record's count has to describe the array stored with it.
template <class T>
T** free_faces(T** faces, int32_t count)
{
    return st_free_ptr_array(faces, count, st_free_face);
}

St_oriented_edge** free_edges(St_oriented_edge** edges, int32_t count)
{
    return st_free_ptr_array(edges, count, st_free_oriented_edge);
}

St_face_bound** free_bounds(St_face_bound** bounds, int32_t count)
{
    return st_free_ptr_array(bounds, count, st_free_face_bound);
}

}  // namespace

// These three constructors use st_make directly and take no topology id here, unlike records made
// through st_new_topology.
St_brep_with_voids* st_new_brep_with_voids() { return st_make<St_brep_with_voids>(); }

St_manifold_solid_brep* st_new_manifold_solid_brep() { return st_make<St_manifold_solid_brep>(); }

St_solid_select* st_new_solid_select() { return st_make<St_solid_select>(); }

// Returns null when the allocation fails; otherwise the record has its topology id, and the
// struct's default orientation of 1 is overwritten with 0.
St_oriented_face* st_new_oriented_face_335()
{
    // Kind 335 has no orientation of its own.
    St_oriented_face* face = st_new_topology<St_oriented_face>();
    if (face) face->orientation = 0;
    return face;
}

St_vertex* st_free_vertex(St_vertex* record)
{
    return st_release_with(record, [](St_vertex* r) { r->point = st_release_coords(r->point); });
}

St_edge_curve* st_free_edge_curve(St_edge_curve* record)
{
    return st_release_with(record, [](St_edge_curve* r) {
        r->start = st_free_vertex(r->start);
        r->end = st_free_vertex(r->end);
        r->geometry = st_free_curve_entity(r->geometry);
    });
}

// The edge released here may itself hold an oriented edge (311) as its item, so a chain such as
// 311, 312, 311 unwinds by recursion. It has to end in an edge curve or an empty member.
St_oriented_edge* st_free_oriented_edge(St_oriented_edge* record)
{
    return st_release_with(record, [](St_oriented_edge* r) {
        r->start = st_free_vertex(r->start);
        r->end = st_free_vertex(r->end);
        r->edge = st_free_edge(r->edge);
    });
}

St_edge* st_free_edge(St_edge* record)
{
    return st_release_with(record, [](St_edge* r) {
        // Kind ranges include both ends: {310, 311} takes an edge curve and an oriented edge,
        // while a pair such as {342, 342} further down takes a single kind.
        r->item = st_release_element(r->kind, r->item, {{310, 311}},
                                     "ERREUR liberation non prevue dans [edge]");
        // The edge's own vertices are members apart from those under its item, so they are given
        // up separately.
        r->start = st_free_vertex(r->start);
        r->end = st_free_vertex(r->end);
    });
}

St_vertex_loop* st_free_vertex_loop(St_vertex_loop* record)
{
    return st_release_with(record,
                           [](St_vertex_loop* r) { r->vertex = st_free_vertex(r->vertex); });
}

St_edge_loop* st_free_edge_loop(St_edge_loop* record)
{
    return st_release_with(record,
                           [](St_edge_loop* r) { r->edges = free_edges(r->edges, r->count); });
}

St_path_360* st_free_path_360(St_path_360* record)
{
    return st_release_with(record,
                           [](St_path_360* r) { r->edges = free_edges(r->edges, r->count); });
}

// A poly loop uses the polyline layout, so the polyline release serves it unchanged.
St_polyline* st_free_poly_loop(St_polyline* record) { return st_free_polyline(record); }

// One select stands for three loop layouts, and item is a plain void pointer: a wrong kind would
// have it released as the wrong layout.
St_loop_select* st_free_loop_select(St_loop_select* record)
{
    return st_release_with(record, [](St_loop_select* r) {
        r->item = st_release_element(r->kind, r->item, {{320, 322}},
                                     "ERREUR liberation non prevue dans [loop]");
    });
}

St_face_bound* st_free_face_bound(St_face_bound* record)
{
    return st_release_with(record,
                           [](St_face_bound* r) { r->bound = st_free_loop_select(r->bound); });
}

St_face_outer_bound* st_free_face_outer_bound(St_face_outer_bound* record)
{
    return st_release_with(
        record, [](St_face_outer_bound* r) { r->bound = st_free_loop_select(r->bound); });
}

// Serves kinds 332 and 334, which share this layout.
St_face_surface* st_free_face_surface(St_face_surface* record)
{
    return st_release_with(record, [](St_face_surface* r) {
        r->bounds = free_bounds(r->bounds, r->count);
        r->surface = st_free_surface_entity(r->surface);
    });
}

St_oriented_face* st_free_oriented_face(St_oriented_face* record)
{
    return st_release_with(record, [](St_oriented_face* r) {
        r->bounds = free_bounds(r->bounds, r->count);
        r->face = st_free_face(r->face);
    });
}

// The item may be an oriented face, whose own face member comes back to this function, so nested
// orientations unwind recursively. The bounds and the boundary surface are members of the face
// itself and are released whatever its kind is.
St_face* st_free_face(St_face* record)
{
    return st_release_with(record, [](St_face* r) {
        r->boundary_surface = st_free_curve_bounded_surface(r->boundary_surface);
        r->item = st_release_element(r->kind, r->item, {{332, 335}}, nullptr);
        r->bounds = free_bounds(r->bounds, r->count);
    });
}

St_vertex_shell* st_free_vertex_shell(St_vertex_shell* record)
{
    return st_release_with(record,
                           [](St_vertex_shell* r) { r->loop = st_free_vertex_loop(r->loop); });
}

St_wire_shell* st_free_wire_shell(St_wire_shell* record)
{
    return st_release_with(record, [](St_wire_shell* r) {
        r->loops = st_free_ptr_array(r->loops, r->count, st_free_loop_select);
    });
}

St_open_shell* st_free_open_shell(St_open_shell* record)
{
    return st_release_with(record,
                           [](St_open_shell* r) { r->faces = free_faces(r->faces, r->count); });
}

// The faces array and the referenced shell are separate members, and the shell brings a faces
// array of its own; both are given up.
St_oriented_open_shell* st_free_oriented_open_shell(St_oriented_open_shell* record)
{
    return st_release_with(record, [](St_oriented_open_shell* r) {
        r->faces = free_faces(r->faces, r->count);
        r->shell = st_free_open_shell(r->shell);
    });
}

St_closed_shell* st_free_closed_shell(St_closed_shell* record)
{
    return st_release_with(record,
                           [](St_closed_shell* r) { r->faces = free_faces(r->faces, r->count); });
}

St_oriented_closed_shell* st_free_oriented_closed_shell(St_oriented_closed_shell* record)
{
    return st_release_with(record, [](St_oriented_closed_shell* r) {
        r->faces = free_faces(r->faces, r->count);
        r->shell = st_free_closed_shell(r->shell);
    });
}

St_shell_set* st_free_shell_set(St_shell_set* record)
{
    return st_release_with(record, [](St_shell_set* r) {
        r->shells = st_free_ptr_array(r->shells, r->count, st_free_shell);
    });
}

// With no header in this record, the steps are written out: null is accepted, the members go first
// because they are reached through the record, and the block itself goes last. The result is null,
// so a caller can overwrite its pointer with it.
St_shell_faces* st_free_shell_faces(St_shell_faces* record)
{
    if (!record) return nullptr;
    record->shell =
        st_release_element(record->kind, record->shell, {{342, 342}, {344, 344}}, nullptr);
    record->faces = free_faces(record->faces, record->count);
    st_free(record);
    return nullptr;
}

St_kind350* st_free_kind350(St_kind350* record)
{
    return st_release_with(record, [](St_kind350* r) {
        r->items = st_free_ptr_array(r->items, r->count, st_free_shell_faces);
    });
}

// Kind 343, the oriented open shell, is left out of the ranges: a shell select holds 340, 341, 342
// or 344.
St_shell* st_free_shell(St_shell* record)
{
    return st_release_with(record, [](St_shell* r) {
        r->item = st_release_element(r->kind, r->item, {{340, 342}, {344, 344}}, nullptr);
    });
}

// The item is an edge loop (321) or a path (360, 361); the edges array belongs to this record and
// is released besides it.
St_kind362* st_free_kind362(St_kind362* record)
{
    return st_release_with(record, [](St_kind362* r) {
        r->item = st_release_element(r->kind, r->item, {{321, 321}, {360, 361}}, nullptr);
        r->edges = free_edges(r->edges, r->count);
    });
}

// The count covers the voids alone; the outer shell is a separate member, so a solid without voids
// has a count of 0 and still gives up its outer shell.
St_brep_with_voids* st_free_brep_with_voids(St_brep_with_voids* record)
{
    return st_release_with(record, [](St_brep_with_voids* r) {
        r->outer = st_free_closed_shell(r->outer);
        r->voids = st_free_ptr_array(r->voids, r->count, st_free_oriented_closed_shell);
    });
}

St_manifold_solid_brep* st_free_manifold_solid_brep(St_manifold_solid_brep* record)
{
    return st_release_with(
        record, [](St_manifold_solid_brep* r) { r->outer = st_free_closed_shell(r->outer); });
}

St_solid_select* st_free_solid_select(St_solid_select* record)
{
    return st_release_with(record, [](St_solid_select* r) {
        r->item = st_release_element(r->kind, r->item, {{390, 391}}, nullptr);
        r->shell = st_free_closed_shell(r->shell);
    });
}

// The item is a kind-394 select that may hold another kind 393, so stacked transformations are
// released from the outermost inwards.
St_kind393* st_free_kind393(St_kind393* record)
{
    return st_release_with(record, [](St_kind393* r) {
        r->item = st_free_kind394(r->item);
        r->transformation = st_free_transformation(r->transformation);
    });
}

St_kind394* st_free_kind394(St_kind394* record)
{
    return st_release_with(record, [](St_kind394* r) {
        r->item = st_release_element(r->kind, r->item, {{392, 393}, {878, 878}}, nullptr);
    });
}

St_kind395* st_free_kind395(St_kind395* record)
{
    return st_release_with(record, [](St_kind395* r) {
        r->curve = st_free_curve_entity(r->curve);
        r->set = st_free_kind262(r->set);
    });
}

St_kind871* st_free_kind871(St_kind871* record)
{
    return st_release_with(record,
                           [](St_kind871* r) { r->point = st_free_point_select(r->point); });
}

// Kind 873 has the same layout and can be released here too.
St_kind872* st_free_kind872(St_kind872* record)
{
    return st_release_with(
        record, [](St_kind872* r) { r->placement = st_free_axis2_placement_select(r->placement); });
}

St_kind874* st_free_kind874(St_kind874* record)
{
    return st_release_with(
        record, [](St_kind874* r) { r->placement = st_free_axis1_placement(r->placement); });
}

St_kind877* st_free_kind877(St_kind877* record)
{
    return st_release_with(record,
                           [](St_kind877* r) { r->surface = st_free_surface_entity(r->surface); });
}

St_kind878* st_free_kind878(St_kind878* record)
{
    return st_release_with(
        record, [](St_kind878* r) { r->primitive = st_free_primitive_select(r->primitive); });
}

// Each operand may be another kind 879, which makes the record a binary tree; its depth is the
// depth of the recursion.
St_kind879* st_free_kind879(St_kind879* record)
{
    return st_release_with(record, [](St_kind879* r) {
        r->operand1 = st_free_solid_operand_select(r->operand1);
        r->operand2 = st_free_solid_operand_select(r->operand2);
    });
}

// The second range takes in 879 itself, so this select is where the operand tree branches again.
St_operand_select* st_free_solid_operand_select(St_operand_select* record)
{
    return st_release_with(record, [](St_operand_select* r) {
        r->item = st_release_item(r->kind, r->item, {{392, 393}, {871, 879}}, nullptr);
    });
}

// Kinds 877 and 878 are not primitives here: 878 wraps this select, and both are reached as
// operands instead.
St_primitive_select* st_free_primitive_select(St_primitive_select* record)
{
    return st_release_with(record, [](St_primitive_select* r) {
        r->item = st_release_item(r->kind, r->item, {{871, 876}, {879, 879}}, nullptr);
    });
}
