// The bend of a 245 surface, shared by both roads: a point (x, y, z) of the
// basis is placed by the first frame, turned to (x cos ky, x sin ky, z)
// and placed by the second frame. Applied to a NURBS net's control points
// it gives the bent surface over the basis's own parameters.
#pragma once

#include "kit/base/kit_pnt.h"
#include "kit/cgm/g5r_cgm_layouts.h"

// Every value the bend uses is finite.
bool g5r_cgm_bend_finite(const g5r_CgmBentSurface& bent);
Kit_pnt g5r_cgm_bend_point(const g5r_CgmBentSurface& bent, const Kit_pnt& p);
