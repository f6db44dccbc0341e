// Kit faces built for the import tests: one face per body, each coedge with
// its 3D edge curve and its p-curve, identifiers in the attributes.
#pragma once

#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "kit/surfaces/kit_surface.h"

struct TestCoedge {
    Kit_SmartPtr<Kit_Curve> curve;   // 3D edge curve
    Kit_SmartPtr<Kit_Curve> pcurve;  // in the surface's (u, v); null for none
    std::uint8_t orientation = 1;    // 0: the coedge runs against its edge
};

struct TestFace {
    Kit_SmartPtr<Kit_Body> body;
    Kit_SmartPtr<Kit_Face> face;
};

// A sheet body of one face with one outer loop; ids from first_id up.
TestFace BuildTestFace(const Kit_SmartPtr<Kit_Surface>& surface,
                       const std::vector<TestCoedge>& coedges, int first_id = 100);
// A 2D line for p-curves.
Kit_SmartPtr<Kit_Curve> UVLine(double u0, double v0, double u1, double v1);

// The square [0, side]^2 on z = 0 (a trimmed plane).
TestFace BuildSquareFace(double side, int first_id = 100);
// The quarter cylinder of radius 10 about z: angle [0, pi/2], height [0, 5].
TestFace BuildQuarterCylinderFace(int first_id = 100);
