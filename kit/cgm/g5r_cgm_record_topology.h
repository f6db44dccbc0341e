// The topology of a CGM body on the record road: body (500), lumps (525),
// volumes (513) and shells (520) become named geometric sets (kind 262),
// wires (502) composite curves of their edges, free vertices (524) and
// points (13) point records (kind 37). Faces are read by
// g5r_cgm_read_face. Every reader returns 0, or 1 when the key is not in
// the table; they fill a record the caller has made.
#pragma once

#include <cstdint>

#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// "Body%d": wires, shells, free vertices and lumps in child order (other
// children skipped); only the name and topology flag when the type is not
// 500.
int g5r_cgm_read_body(g5r_CgmReader& reader, std::int32_t key, St_kind262* set);
// "Lump%d": its volumes.
int g5r_cgm_read_lump(g5r_CgmReader& reader, std::int32_t key, St_kind262* set);
// "Volume%d": its shells and free vertices.
int g5r_cgm_read_volume(g5r_CgmReader& reader, std::int32_t key, St_kind262* set);
// "Shell%d": every child read as a face; faces that cannot be read are
// left out; each face kept is post-treated as the read options ask.
int g5r_cgm_read_shell(g5r_CgmReader& reader, std::int32_t key, St_kind262* set);
// The post-treatment that the read option surfacePostTreatment asks of a
// face read: 1 its basis surface and boundary curves to NURBS records, 2 its
// boundaries rebuilt as composites of NURBS segments, else none.
void g5r_cgm_post_treat_face(St_curve_bounded_surface* face);
// The wire's edges as composite-curve segments (edges that cannot be read
// left out), reversed when the wire's sense says so; the last edge's result
// (0 for a wire with no child or another type).
int g5r_cgm_read_wire(g5r_CgmReader& reader, std::int32_t key, St_composite_curve* curve);
// The wire's sense: 0 when data bytes 3 and 4 are both 255, else the low
// bit of byte 3; 1 when the data is shorter.
std::uint8_t g5r_cgm_read_wire_sense(g5r_CgmReader& reader, std::int32_t key);
// A free vertex's point, with the vertex's key as id. 1, point unchanged,
// when the free vertex has no vertex or its point cannot be read (an
// unreadable vertex is an error, never the origin); 0 and unchanged for
// another type.
int g5r_cgm_read_vertex(g5r_CgmReader& reader, std::int32_t key, St_direction* point);
// The point under a vertex (510): the point reader's result, 1 when the
// vertex has no child; coordinates not read stay as they are.
int g5r_cgm_read_single_child_point(g5r_CgmReader& reader, std::int32_t key, St_coords* coords);
// A point object (13) alone, with its key as id; the point reader's result.
int g5r_cgm_read_point_object(g5r_CgmReader& reader, std::int32_t key, St_direction* point);
