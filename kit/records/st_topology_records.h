/*
 * Defines the records that describe solids as a tree of shells, faces, bounds, loops, edges and
 * vertices, and declares the functions that make and release them. Parents point to children,
 * either by a typed pointer, by a counted array of pointers, or by a kind code with a void pointer
 * whose real type the code gives. The header comes first in these structs except in St_kind395,
 * where four words precede it, and St_shell_faces, which has none. Default member values describe
 * an empty record with null children and zero counts.
 */
#pragma once
// Layouts of the topology kinds (300-395): vertices up to solids, with their
// constructors and releases.

#include <cstdint>

#include "kit/records/st_records_state.h"
#include "kit/records/st_surface_records.h"

// Needed ahead of their definitions because an oriented edge points to an edge and an oriented
// face to a face, while the edge and the face can in turn hold the oriented records as items.
struct St_edge;
struct St_face;

struct St_vertex {  // 300
    St_header header;
    St_coords* point = nullptr;
};

struct St_edge_curve {  // 310
    St_header header;
    St_vertex* start = nullptr;
    St_vertex* end = nullptr;
    St_curve_entity* geometry = nullptr;
    // The flags in these records start at 1, so a reader has to write 0 explicitly to get the
    // reversed case.
    uint8_t same_sense = 1;
};

struct St_oriented_edge {  // 311
    St_header header;
    St_vertex* start = nullptr;
    St_vertex* end = nullptr;
    St_edge* edge = nullptr;
    uint8_t orientation = 1;
};

struct St_edge {  // 312: an edge curve (310) or an oriented edge (311)
    St_header header;
    // The kind says which type item points to; change both together, since the release casts by
    // kind. The initial 0 matches neither accepted kind.
    int32_t kind = 0;
    void* item = nullptr;
    St_vertex* start = nullptr;
    St_vertex* end = nullptr;
};

struct St_vertex_loop {  // 320
    St_header header;
    St_vertex* vertex = nullptr;
};

struct St_edge_loop {  // 321, 361
    St_header header;
    // Number of pointers in edges. It must be set together with the array, because the release
    // takes its length from here.
    int32_t count = 0;
    St_oriented_edge** edges = nullptr;
};

struct St_path_360 {
    St_header header;
    int32_t count = 0;
    St_oriented_edge** edges = nullptr;
    int32_t word = 0;
    uint8_t flag = 1;
};

using St_loop_select = St_select;  // 320, 321, 322

struct St_face_bound {  // 330
    St_header header;
    int32_t word = 0;
    St_loop_select* bound = nullptr;
    uint8_t orientation = 1;
};

struct St_face_outer_bound {  // 331
    St_header header;
    St_loop_select* bound = nullptr;
    uint8_t orientation = 1;
};

struct St_face_surface {  // 332, 334
    St_header header;
    int32_t count = 0;
    St_face_bound** bounds = nullptr;
    St_surface_entity* surface = nullptr;
    uint8_t same_sense = 1;
};

// The default orientation of 1 suits kind 333; for kind 335 use st_new_oriented_face_335, which
// clears it.
struct St_oriented_face {  // 333, 335 (335 has no orientation of its own)
    St_header header;
    int32_t count = 0;
    St_face_bound** bounds = nullptr;
    St_face* face = nullptr;
    uint8_t orientation = 1;
};

// Either a specialised face held in item or, for plain use, bounds and a boundary surface held
// directly. The release handles both sets of members, so an unused one has to stay null with a
// zero count.
struct St_face {  // 336
    St_header header;
    int32_t kind = 0;  // 332-335
    void* item = nullptr;
    int32_t count = 0;
    St_face_bound** bounds = nullptr;
    St_curve_bounded_surface* boundary_surface = nullptr;
};

struct St_vertex_shell {  // 340
    St_header header;
    St_vertex_loop* loop = nullptr;
};

struct St_wire_shell {  // 341
    St_header header;
    int32_t count = 0;
    St_loop_select** loops = nullptr;
};

struct St_open_shell {  // 342
    St_header header;
    int32_t count = 0;
    St_face** faces = nullptr;
};

struct St_oriented_open_shell {  // 343
    // The header is followed by the shell's own faces, which are independent of those under the
    // shell member.
    St_header header;
    int32_t count = 0;
    St_face** faces = nullptr;
    St_open_shell* shell = nullptr;
    uint8_t orientation = 1;
};

struct St_closed_shell {  // 344
    St_header header;
    // A new shell starts with this tolerance until a reader stores another.
    double tolerance = 1e-8;
    int32_t count = 0;
    uint8_t flag = 1;
    St_face** faces = nullptr;
};

struct St_oriented_closed_shell {  // 345
    St_header header;
    int32_t count = 0;
    St_face** faces = nullptr;
    St_closed_shell* shell = nullptr;
    uint8_t orientation = 1;
};

using St_shell = St_select;  // 351: 340, 341, 342 or 344

// One layout for two kinds; each entry is a shell select that carries its own kind, so one set can
// mix shell types.
struct St_shell_set {  // 348, 349
    St_header header;
    int32_t count = 0;
    St_shell** shells = nullptr;
};

// One item of kind 350 (no header): a shell by kind and its faces.
struct St_shell_faces {
    int32_t kind = 0;  // 342 or 344
    void* shell = nullptr;
    int32_t count = 0;
    St_face** faces = nullptr;
};

struct St_kind350 {
    St_header header;
    int32_t count = 0;
    St_shell_faces** items = nullptr;
};

// Combines an item chosen by kind with a separate list of oriented edges; either part may be
// empty.
struct St_kind362 {
    St_header header;
    int32_t kind = 0;  // 321, 360, 361
    void* item = nullptr;
    int32_t count = 0;
    St_oriented_edge** edges = nullptr;
};

struct St_brep_with_voids {  // 390
    St_header header;
    St_closed_shell* outer = nullptr;
    // Counts the voids and leaves out the outer shell: a solid with two cavities has a count of 2
    // and three shells in all.
    int32_t count = 0;
    St_oriented_closed_shell** voids = nullptr;
};

struct St_manifold_solid_brep {  // 391
    St_header header;
    St_closed_shell* outer = nullptr;
};

struct St_solid_select {  // 392
    St_header header;
    int32_t kind = 0;  // 390, 391
    void* item = nullptr;
    St_closed_shell* shell = nullptr;
};

using St_kind394 = St_select;  // 392, 393 or 878

// Places an item under a transformation. Since kind 394 can hold a kind 393, placements nest: a
// solid moved twice is 393, 394, 393, 394, 392.
struct St_kind393 {
    St_header header;
    St_kind394* item = nullptr;
    St_transformation* transformation = nullptr;
};

// The leading words take 16 bytes, so the header does not sit at the start of the record. A
// generic pointer to this kind cannot be read as a pointer to a header.
struct St_kind395 {
    int32_t leading[4] = {};  // data this layer does not use
    St_header header;
    St_curve_entity* curve = nullptr;
    St_kind262* set = nullptr;
};

// Solid composition (871-879): primitives, operands and their selects. Only
// the fields the releases use are named; the decoders that fill them own the
// meaning of the others.
using St_operand_select = St_select;    // 392, 393, 871-879
using St_primitive_select = St_select;  // 871-876, 879

struct St_kind871 {
    St_header header;
    int32_t first = 0;
    int32_t second = 0;
    St_select* point = nullptr;  // point select (30-35)
};

struct St_kind872 {  // 872, 873
    St_header header;
    St_kind_select* placement = nullptr;  // axis2 placement select
};

// Three kinds share this layout, and a 2D placement (12) is held through the axis1 type, so code
// reading it must stay with the members both have.
struct St_kind874 {  // 874-876: an axis placement of kind 11 or 12 (same shape)
    St_header header;
    St_axis1_placement* placement = nullptr;
};

struct St_kind877 {
    St_header header;
    St_surface_entity* surface = nullptr;
};

struct St_kind878 {
    St_header header;
    St_primitive_select* primitive = nullptr;
};

// An operation on two operands, each a select that can hold another kind 879; larger compositions
// are trees of these records.
struct St_kind879 {
    St_header header;
    int32_t first = 0;
    St_operand_select* operand1 = nullptr;
    St_operand_select* operand2 = nullptr;
};

// Topology constructors: the record takes the next topology id.
template <class T>
T* st_new_topology()
{
    T* record = st_make<T>();
    if (record) record->header.source_id = st_next_topology_id();
    return record;
}

// The first three take no topology id; the kind-335 constructor does, through st_new_topology.
St_brep_with_voids* st_new_brep_with_voids();
St_manifold_solid_brep* st_new_manifold_solid_brep();
St_solid_select* st_new_solid_select();
St_oriented_face* st_new_oriented_face_335();

// Each release returns the type it takes, so that a caller can write the result back over its own
// pointer, as the nested releases do.
St_vertex* st_free_vertex(St_vertex* record);
St_edge_curve* st_free_edge_curve(St_edge_curve* record);
St_oriented_edge* st_free_oriented_edge(St_oriented_edge* record);
St_edge* st_free_edge(St_edge* record);
St_vertex_loop* st_free_vertex_loop(St_vertex_loop* record);
St_edge_loop* st_free_edge_loop(St_edge_loop* record);
St_path_360* st_free_path_360(St_path_360* record);
St_polyline* st_free_poly_loop(St_polyline* record);
St_loop_select* st_free_loop_select(St_loop_select* record);
St_face_bound* st_free_face_bound(St_face_bound* record);
St_face_outer_bound* st_free_face_outer_bound(St_face_outer_bound* record);
St_face_surface* st_free_face_surface(St_face_surface* record);
St_oriented_face* st_free_oriented_face(St_oriented_face* record);
St_face* st_free_face(St_face* record);
St_vertex_shell* st_free_vertex_shell(St_vertex_shell* record);
St_wire_shell* st_free_wire_shell(St_wire_shell* record);
St_open_shell* st_free_open_shell(St_open_shell* record);
St_oriented_open_shell* st_free_oriented_open_shell(St_oriented_open_shell* record);
St_closed_shell* st_free_closed_shell(St_closed_shell* record);
St_oriented_closed_shell* st_free_oriented_closed_shell(St_oriented_closed_shell* record);
St_shell_set* st_free_shell_set(St_shell_set* record);
St_shell_faces* st_free_shell_faces(St_shell_faces* record);
St_kind350* st_free_kind350(St_kind350* record);
St_shell* st_free_shell(St_shell* record);
St_kind362* st_free_kind362(St_kind362* record);
St_brep_with_voids* st_free_brep_with_voids(St_brep_with_voids* record);
St_manifold_solid_brep* st_free_manifold_solid_brep(St_manifold_solid_brep* record);
St_solid_select* st_free_solid_select(St_solid_select* record);
St_kind393* st_free_kind393(St_kind393* record);
St_kind394* st_free_kind394(St_kind394* record);
St_kind395* st_free_kind395(St_kind395* record);
St_kind871* st_free_kind871(St_kind871* record);
St_kind872* st_free_kind872(St_kind872* record);
St_kind874* st_free_kind874(St_kind874* record);
St_kind877* st_free_kind877(St_kind877* record);
St_kind878* st_free_kind878(St_kind878* record);
St_kind879* st_free_kind879(St_kind879* record);
St_operand_select* st_free_solid_operand_select(St_operand_select* record);
St_primitive_select* st_free_primitive_select(St_primitive_select* record);
