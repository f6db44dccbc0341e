// A loop of a face walked in the face's parameters: each coedge's p-curve
// turned to run the way the walk runs its edge. The exact solid's loop
// winding and the volume the faces enclose both walk loops so.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"

class Kit_Coedge;
class Kit_Curve;
class Kit_Edge;
class Kit_Loop;
class Kit_Surface;

using Cat5UV = std::pair<double, double>;

// The sense in which a walk of the loop runs a coedge's edge: the loop's
// bit, turned when the walk goes backwards and when the coedge is reversed.
uint8_t cat5_WalkSense(const Kit_Coedge& coedge, uint8_t bit, bool forward);

// One coedge of a walk: its p-curve, whether the walk runs it from its end
// to its start, and points of it evenly spaced in its parameter, in the
// walk's direction.
struct Cat5WalkPiece {
    static constexpr int kSamples = 8;  // intervals between the points
    Kit_SmartPtr<Kit_Curve> pcurve;
    Kit_SmartPtr<Kit_Edge> edge;
    bool reversed = false;
    std::vector<Cat5UV> uv;
};

// The loop's coedges in the order of the walk (forward: 0 to n - 1), each
// p-curve turned to start where the walk enters its edge; for a closed
// edge (both ends at the entry) the way round is told against the edge's
// own curve. False when a coedge, its edge, a vertex, the p-curve or a point
// is missing.
bool cat5_WalkPieces(Kit_Surface& surface, const Kit_SmartPtr<Kit_Loop>& loop, bool forward,
                     std::vector<Cat5WalkPiece>* pieces);

// Whether the straight step from a to z in the parameters stays within
// `still` of a's point on the surface all along (a pole, or an edge too
// short for the file to keep).
bool cat5_StepStaysPut(Kit_Surface& surface, const Cat5UV& a, const Cat5UV& z, double still);

// Twice the signed area of the closed polygon: positive counter-clockwise.
double cat5_TwiceSignedArea(const std::vector<Cat5UV>& polygon);
