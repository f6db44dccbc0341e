// A CGM face (512) on the record road as a curve-bounded surface record
// (kind 222): its surface (child 0) read in the box of its p-curves, one
// boundary per loop (the outer one first), and per coedge a segment holding
// the p-curve bounded to the coedge's range and the edge's 3D curve. The
// segment's flag byte is 1 for a p-curve read from the stream, 0 for one
// made from its edge's points or an empty segment.
//
// The face takes its key (or Corresp number), its name "F_<index>" and its
// graphic values by the read options (g5r_cgm_state); its surface takes its
// colour. It takes its sense in its shell (header sense word: 0, 1, or -1
// when the shell gives none); a p-curve whose coedge runs against it is
// reversed; each boundary's header sense word holds its loop's orientation
// (0: the loop is to be reversed).
//
// While the document is shown, a p-curve that does not read leaves its
// segment empty (the loop keeps its count) and a fin (155) of a form the
// reader does not know is made from its edge's points once the surface is
// read; not shown, such coedges take no segment. A frame offset read in the
// face makes the surface be read again when the outer loop's first p-curve
// does not start at its edge (g5r_cgm_record_face_parts.h).
//
// Once its surface reads, the face is trimmed (g5r_cgm_trim_record_face):
// its loops are fitted into the surface's parameter box and oriented. A
// face whose trim fails keeps its p-curves in the box the stream gives
// them, and the reader reports it.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_record_senses.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// index: the face's position in its shell (-1 when not known); shell: the
// shell's key (0 for a face read alone). 0 when the record is filled
// (trimmed or not); 1 when the object is not a face, the no-faces option is
// on, its surface cannot be read or a fin's p-curve cannot be made (the
// record then holds what was built; the caller releases it).
int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face);
