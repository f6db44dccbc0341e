// Small steps of the walk of a V4 solid's boundary representation through
// the plug-in, shared by the exact-solid import and the faces and edges
// modes. Lists come back copied, their blocks released; a failed call gives
// an empty list or 0.
#pragma once

#include <vector>

// Most ids of one list, faces of one body and bodies of one solid taken.
constexpr int kCat4MaxBrepIds = 100000;

// True when the core and B-rep functions are all bound.
bool cat4_BrepFunctionsReady();

// Copies a list the plug-in gave (when the call succeeded and the count is
// sound) and releases its block.
std::vector<int> cat4_TakeIds(int status, int count, int* ids);

std::vector<int> cat4_FaceLoops(int face);
std::vector<int> cat4_LoopCoedges(int loop);
int cat4_FaceDirection(int face);
int cat4_CoedgeDirection(int coedge);
int cat4_CoedgePartner(int coedge);
// The entity of a coedge's edge curve.
int cat4_CoedgeCurveEntity(int coedge);
int cat4_BodyFaceCount();
int cat4_BodyCount();
