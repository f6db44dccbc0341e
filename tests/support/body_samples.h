#pragma once
// Bodies built through the kit's builders, for the topology tests and the
// body stream seeds.

#include <functional>

#include "kit/base/kit_smartptr.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_surface.h"

// Gives each face its surface; none when empty.
using SampleSurfaceMaker = std::function<Kit_SmartPtr<Kit_Surface>()>;

// The plane z = 0 with (u, v) as (x, y), trimmed to the box given.
Kit_SmartPtr<Kit_Surface> SamplePlane(double umin, double umax, double vmin, double vmax);

// A unit cube with one line per edge, each edge shared by two faces; open,
// the cube without its top face as a sheet body.
Kit_SmartPtr<Kit_Body> BuildSampleBox(bool open, const SampleSurfaceMaker& surface = {});

// Lump 1, volume 2, shell 3, face 4 (no surface), loop 5, coedge 6, edge 7
// and its vertices 8 and 9 (positions unset).
Kit_SmartPtr<Kit_Body> BuildSampleChain();

// A body with one wire shell holding a face of three free curves and a face
// of two free points.
Kit_SmartPtr<Kit_Body> BuildSampleWireframe();
