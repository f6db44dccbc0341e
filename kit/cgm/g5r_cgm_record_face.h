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

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// The sense of the face at position index of a shell: 0 or 1, -1 when the
// shell lists none (no data, or a record cut short: reported on the reader).
// A shell of kind 3 holding a single face gives -1 unless singleFaceShells.
std::int32_t g5r_cgm_read_face_sense(g5r_CgmReader& reader, std::int32_t shell, std::int32_t index,
                                     bool singleFaceShells = false);
// The senses of a loop's record; false (senses left at their defaults: no
// coedge reversed) for a loop without data, a loop the layouts do not read
// or a record cut short (reported on the reader).
bool g5r_cgm_read_loop_senses(g5r_CgmReader& reader, std::int32_t loop, g5r_CgmLoopSenses& senses);
// Whether coedge n runs against its p-curve: its two sense words are not
// both 1 or both -1.
bool g5r_cgm_coedge_against_pcurve(const g5r_CgmLoopSenses& senses, std::int32_t n);

// index: the face's position in its shell (-1 when not known); shell: the
// shell's key (0 for a face read alone). 0 when the record is filled
// (trimmed or not); 1 when the object is not a face or its surface cannot
// be read (the record
// then holds what was built; the caller releases it).
int g5r_cgm_read_face(g5r_CgmReader& reader, std::int32_t key, std::int32_t index,
                      std::int32_t shell, St_curve_bounded_surface* face);
