// A CGM face (512) on the record road as a curve-bounded surface record
// (kind 222): its surface (child 0) read in the box of its p-curves, one
// boundary per loop (the outer one first), and per coedge a segment holding
// the p-curve bounded to the coedge's range and the edge's 3D curve.
//
// The face takes its sense in its shell (header sense word: 0, 1, or -1
// when the shell gives none); a p-curve whose coedge runs against it is
// reversed; each boundary's header sense word holds its loop's orientation
// (0: the loop is to be reversed).
//
// Once its surface reads, the face is trimmed (g5r_cgm_trim_record_face):
// its loops are fitted into the surface's parameter box and oriented. A
// face whose trim fails keeps its p-curves in the box the stream gives
// them, and the reader reports it. Not done here yet: p-curves of type 155.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_record_senses.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// index: the face's position in its shell (-1 when not known); shell: the
// shell's key (0 for a face read alone). 0 when the record is filled
// (trimmed or not); 1 when the object is not a face or its surface cannot
// be read (the record
// then holds what was built; the caller releases it).
int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face);
