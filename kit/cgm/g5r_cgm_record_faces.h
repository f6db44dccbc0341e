// Planar faces on the record road: the infinite plane under a face becomes
// a bounded degree-1 NURBS patch that covers the face's outer loop, placed
// by the plane; the huge squares that stand for unbounded planes are
// recognised.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

struct g5r_CgmPlanarTrimOptions {
    bool squareBox = false;        // square patch (kind 232) over the loop's whole range
    bool keepPlane = true;         // keep the plane where it can stand
    bool mapLoops = true;          // map the loops from the face box to the unit box
    std::int32_t specVersion = 8;  // the spec data version of the document
};

struct g5r_CgmPlanarTrimResult {
    std::uint8_t largePlane = 0;   // the plane stands for an unbounded one
    std::uint8_t rebuildable = 1;  // every loop segment has a curve
};

// surface: the face's plane (kind 201), replaced by the patch (kind 236, or
// 232 with the square box) or kept with new extents as the options say;
// loops: the outer loop first, then the inner loops; box: the face's
// parameter box, rewritten with the patch's. Returns the large-plane flag
// as the caller is to use it (0 or 1); -1 when the surface is not a plane
// or there is no outer loop (nothing changed).
int g5r_cgm_build_planar_face_trim(St_surface_entity* surface,
                                   const std::vector<St_composite_curve*>& loops, double box[4],
                                   const g5r_CgmPlanarTrimOptions& options,
                                   g5r_CgmPlanarTrimResult& result);
