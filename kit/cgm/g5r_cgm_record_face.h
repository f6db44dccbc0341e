// A CGM face (512) on the record road as a curve-bounded surface record
// (kind 222): its surface (child 0) read in the box of its p-curves, one
// boundary per loop (the outer one first), and per coedge a segment holding
// the p-curve bounded to the coedge's range and the edge's 3D curve.
//
// Not done here yet: the face and coedge senses (their shell and loop data
// layouts are read on the direct road only so far and are to be shared
// before this reader uses them), p-curves of type 155, and the face trim
// (box fitting and loop orientation); the record keeps the p-curves as the
// stream gives them.
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// index: the face's position in its shell (-1 when not known); shell: the
// shell's key (0 for a face read alone). 0 when the record is filled; 1
// when the object is not a face or its surface cannot be read (the record
// then holds what was built; the caller releases it).
int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face);
