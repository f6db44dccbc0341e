// Host trimmed surfaces written into the V4 model being built as faces: the
// base as a hidden polynomial patch surface, one edge of straight segments
// in the patch parameters per boundary (split at the patch borders), and the
// face that binds them. A trimmed single flat patch becomes a plane with a
// planar face. With the writev4 setting `reparam_surf_to_match_trim` on, a
// patch surface that the boundaries overrun is first extended to cover them;
// with it off, the boundary points are clamped into its domain.
#pragma once

#include <utility>
#include <vector>

#include "platform/host/host_records.h"

// A trimmed surface entity (surface kind 10): its base is read from the
// database. The id of the written face or plane face, or a negative value.
int cat4_WriteTrimmedEntity(const ent& e);
// The same with the base given (a surface entity record).
int cat4_WriteTrimmedSurface(const ent& trimmed, const ent& base);

// A point of a trimming polygon (u, v); not the Cat4UV of cat4_surfaces.h.
using Cat4UVPair = std::pair<double, double>;

// A closed polygon of count + 1 points (the last equal to the first) cut at
// every whole u and v it crosses, so that every segment lies in one patch.
void cat4_SplitAtPatchBorders(const Cat4UVPair* points, int count, std::vector<Cat4UVPair>* out);

// Replaces the k coefficient vectors (x, y, z each) of p(t) by those of
// p(b + a s). k is at most 16.
void cat4_ReparamPolynomial(double* vectors, int k, double a, double b);

bool cat4_IsNearlyEqual(double a, double b);

// A trimmed surface's boundaries as lists of points and its parameter box,
// in the form the writer works on (each boundary without its closing
// repeat).
struct Cat4TrimData {
    std::vector<std::vector<Cat4UVPair>> boundaries;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    int outer = 0;
};

// Reads the trim buffer of a trimmed surface record; false when its counts
// do not fit the buffer.
bool cat4_ReadTrimData(const surf_type& s, Cat4TrimData* out);

// Extensions of a patch surface so that it covers trim points outside its
// domain [0, U] x [0, V]: the first or last column (u) or row (v) of patches
// is re-expressed over the longer interval and the trim points with it.
void cat4_ExtendFirstPatchesU(Cat4TrimData* t, surf_type* b);
void cat4_ExtendFirstPatchesV(Cat4TrimData* t, surf_type* b);
void cat4_ExtendLastPatchesU(Cat4TrimData* t, surf_type* b);
void cat4_ExtendLastPatchesV(Cat4TrimData* t, surf_type* b);
