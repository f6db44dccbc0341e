// Wireframe entities of stand-in V4 models for tests: circles, conics,
// curves and polyhedra laid out as platform/v4plugin/v4p_api_wire.h says.
#pragma once

#include <vector>

#include "tests/support/v4_model_builder.h"

namespace rivu::test {

// The plane of a conic: its centre (a parabola's vertex) and axes.
struct V4ConicFrame {
    V4Point centre{0, 0, 0};
    V4Point x{1, 0, 0};
    V4Point y{0, 1, 0};
};

// A conic block: the frame's matrix, then e, a, b, start and end.
std::vector<double> v4_conic_block(const V4ConicFrame& frame, double e, double a, double b,
                                   double start, double end);

// Circles and arcs (type 20): angles in degrees.
int v4_circle(V4ModelBuilder& model, int container, const V4ConicFrame& frame, double radius,
              double start, double end, const V4Attributes& attributes = {});
// Conics of types 21 to 23 (type 21 unless given).
int v4_conic(V4ModelBuilder& model, int container, int type, const std::vector<double>& block,
             const V4Attributes& attributes = {});
// An ellipse with semi-axes a >= b > 0, angles in degrees.
std::vector<double> v4_ellipse_block(const V4ConicFrame& frame, double a, double b, double start,
                                     double end);
// A parabola C + t^2 / (4 f) X + t Y over [t0, t1].
std::vector<double> v4_parabola_block(const V4ConicFrame& frame, double f, double t0, double t1);
// A hyperbola C + a cosh t X + b sinh t Y over [t0, t1].
std::vector<double> v4_hyperbola_block(const V4ConicFrame& frame, double a, double b, double t0,
                                       double t1);

// One segment of a curve: x, y and z coefficients from the constant term
// up (all three as long as the order).
struct V4Segment {
    std::vector<double> x, y, z;
};

// A curve block: segments 1 to n, the first used s0, the start parameter in
// s0 and the end parameter in the last. Each segment record is `spare`
// doubles longer than it needs.
std::vector<double> v4_curve_block(const std::vector<V4Segment>& segments, int first_used = 1,
                                   double start = 0, double end = 1, int spare = 0);
int v4_curve(V4ModelBuilder& model, int container, const std::vector<double>& block,
             const V4Attributes& attributes = {});

// A polyhedron face: its normal and its loops of vertex numbers (from 1).
struct V4PolyFace {
    V4Point normal{0, 0, 1};
    std::vector<std::vector<int>> loops;
};

std::vector<double> v4_polyhedron_block(const std::vector<V4Point>& vertices,
                                        const std::vector<V4PolyFace>& faces);
// A polyhedral surface (type 16), or a polyhedral solid (type 17 subtype 1).
int v4_polyhedron(V4ModelBuilder& model, int container, const std::vector<double>& block,
                  bool solid = false, const V4Attributes& attributes = {});

// A 16-bit integer into the bytes of a block.
void v4_put_short(std::vector<double>& block, std::size_t byte, int value);

}  // namespace rivu::test
