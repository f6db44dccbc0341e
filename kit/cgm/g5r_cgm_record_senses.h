// The senses the record road reads for a face: the face's sense in its
// shell (520) and the senses of a loop's coedges (521).
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_layouts.h"

class g5r_CgmReader;

// The sense of the face at position index of a shell: 0 or 1, -1 when the
// shell lists none (no data, or a record cut short: reported on the reader).
// A shell of kind 3 holding a single face gives -1 unless singleFaceShells.
std::int32_t g5r_cgm_read_face_sense(g5r_CgmReader& reader, std::int32_t shell, std::int32_t index,
                                     bool singleFaceShells = false);
// The senses of a loop's record; false (senses left at their defaults: no
// coedge reversed) for a loop without data or a record that does not read
// (cut short, or from R21 listing another coedge count: reported on the
// reader).
bool g5r_cgm_read_loop_senses(g5r_CgmReader& reader, std::int32_t loop, g5r_CgmLoopSenses& senses);
// Whether coedge n runs against its p-curve: up to R20 its two sense words
// are not both 1 or both -1; from R21 its third bit is 0 (it runs against
// its edge). That holds where the p-curve runs with the edge, as most do:
// the loop record does not say how a p-curve shared by faces runs.
bool g5r_cgm_coedge_against_pcurve(const g5r_CgmLoopSenses& senses, std::int32_t n);
