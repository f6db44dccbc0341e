// Exact solids (V4 type 17, subtype 2) of stand-in V4 models for tests: the
// boundary representation as the stand-in keeps it (platform/v4plugin/
// v4s_brep.cpp), built from faces on planes and parametric surfaces whose
// loops are coedges of edge curves, and a few whole solids: a cube, a
// cylinder, a block with a hole through it, and two cubes in one solid.
#pragma once

#include <vector>

#include "tests/support/v4_model_builder.h"
#include "tests/support/v4_model_surfaces.h"
#include "tests/support/v4_model_wire.h"

namespace rivu::test {

// A coedge of a loop: the edge curve it runs on (a number from
// V4BrepBuilder::curve), 1 along the curve or -1 against it, and its
// parameter curve on the face's support.
struct V4BrepCoedge {
    int curve = 0;
    int direction = 1;
    V4EdgeCurve param;
};

// A face: its support (a plane or a parametric surface), 1 when its outward
// normal is the support's normal or -1, and its loops (the outer first),
// each running counter-clockwise about the outward normal (inner loops
// clockwise).
struct V4BrepFace {
    int support = 0;
    int direction = 1;
    std::vector<std::vector<V4BrepCoedge>> loops;
};

class V4BrepBuilder {
public:
    // Supports, faces, edges and curves are kept in `parts` (a workspace,
    // so the set walk does not meet them).
    V4BrepBuilder(V4ModelBuilder& model, int parts);

    V4ModelBuilder& model() { return model_; }
    int parts() const { return parts_; }
    // Faces added from now on belong to a new body.
    void next_body() { ++body_; }
    // An edge curve entity as a curve of the solid; its number.
    int curve(int entity);
    // A face (its V4 face entity is made with the loops' parameter curves);
    // returns the face entity.
    int face(const V4BrepFace& face);
    // A colour index for a face entity, in the solid's face colour list.
    void face_colour(int face_entity, int colour);
    // The solid in `container`: the coedges of each curve are paired in the
    // order they were added (first with second, third with fourth).
    int solid(int container, const V4Attributes& attributes = {});

private:
    V4ModelBuilder& model_;
    int parts_;
    int body_ = 1;
    std::vector<int> faces_, loops_, coedges_, curves_, colours_;
};

// Options of the cube.
struct V4CubeOptions {
    int missing_face = -1;  // 0 to 5 (bottom, top, front, back, left, right)
    // The top front edge as a polynomial curve of three segment records,
    // used from the second to the third (the first lies elsewhere).
    bool segmented_edge = false;
    // That curve running the other way (from the top front right corner).
    bool segmented_reversed = false;
    // The top face on a parametric surface of one bilinear patch spanning
    // the face (the (u, v) of the face's corners from 0 to 1) instead of a
    // plane.
    bool patch_top = false;
    // Colour indexes of faces (-1: no entry), in face order.
    std::vector<int> colours;
};

// The cube [0, size]^3 moved to `corner`: six planar faces (the bottom
// one's direction -1) and twelve line edges. Faces are added in the order
// bottom, top, front, back, left, right; returns their entities.
std::vector<int> v4_brep_cube(V4BrepBuilder& brep, double size, const V4Point& corner = {0, 0, 0},
                              const V4CubeOptions& options = {});

// The cylinder of radius r about the z axis from z = 0 to h: two discs, and
// a side on one parametric surface of four cubic patches round it (the
// standard cubic quarter arcs), closed by a line seam; the circles are
// polynomial curves of four segments matching the patches, each disc's loop
// one coedge. `side_first` adds the side before the discs.
std::vector<int> v4_brep_cylinder(V4BrepBuilder& brep, double r, double h, bool side_first = false);

// The block [0, a] x [0, b] x [0, h] with a hole of radius r about the
// vertical line through (cx, cy): its wall two faces on one closed
// parametric surface of eight cubic patches (each face half of it, facing
// the axis: direction -1), bounded by half circles (circle entities) and
// two line seams.
std::vector<int> v4_brep_holed_block(V4BrepBuilder& brep, double a, double b, double h, double cx,
                                     double cy, double r);

// The standard cubic approximation of the arc of a circle from angle a0 to
// a1 (radians) about the z axis at height z: its power-basis coefficients
// (constant term first) of x, y and z.
V4Segment v4_arc_segment(double r, double a0, double a1, double z,
                         const V4Point& centre = {0, 0, 0});

}  // namespace rivu::test
