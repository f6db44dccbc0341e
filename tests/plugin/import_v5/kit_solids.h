// Closed kit bodies for the exact-solid tests: each face with its surface
// and orientation, loops of shared edges, identifiers in the attributes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_surface.h"

struct SolidSpec {
    struct Edge {
        Kit_SmartPtr<Kit_Curve> curve;
        int start;
        int end;
    };
    // (edge, coedge orientation: 0 when the loop runs against the edge)
    using Loop = std::vector<std::pair<int, std::uint8_t>>;
    struct Face {
        Kit_SmartPtr<Kit_Surface> surface;
        std::uint8_t orientation = 1;  // 0: material on the side of the kit's normal
        std::vector<Loop> loops;
        // Each coedge's p-curve, loop by loop; without them a plane's
        // straight edges get theirs and other coedges none.
        std::vector<std::vector<Kit_SmartPtr<Kit_Curve>>> pcurves = {};
    };
    std::vector<Kit_pnt> vertices;
    std::vector<Edge> edges;
    std::vector<Face> faces;
};

// A lump, a volume and its outer shell (closed unless said), the shell's id
// first_id, the faces' ids after it, then the edges'; then a closed inner
// shell per void, numbered on.
Kit_SmartPtr<Kit_Body> BuildSolidBody(const SolidSpec& spec, bool closed = true, int first_id = 500,
                                      const std::vector<SolidSpec>& voids = {});

// The box [0, a] x [0, b] x [0, c] from the origin, faces pointing out.
SolidSpec BoxSpec(double a, double b, double c, const Kit_pnt& origin = Kit_pnt(0, 0, 0));
// The same faces pointing the other way (into a void's space).
SolidSpec Turned(SolidSpec spec);
// The cylinder of radius r about z from z = 0 to h: a side closed by a seam
// line, two discs.
SolidSpec CylinderSpec(double r, double h);
// The cone of base radius r on z = 0 with its apex at (0, 0, h).
SolidSpec ConeSpec(double r, double h);
// The same with every coedge's p-curve: the side's loop runs round its
// rectangle in the parameters (the cone's closing at the apex).
SolidSpec WithPCurves(SolidSpec spec, bool cone);
