// CGM objects of small bodies for the direct-road tests, written as a
// release-19 stream holds them (ReadCgmObjects): a unit cube of planes with
// line fins, shared edges and shared vertices, and the record data of the
// objects involved.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

// Keys of the cube's objects.
struct CgmCubeKeys {
    static constexpr std::int32_t point = 1;    // 1..8 (type 13)
    static constexpr std::int32_t vertex = 11;  // 11..18
    static constexpr std::int32_t line = 21;    // 21..32 (type 100)
    static constexpr std::int32_t edge = 41;    // 41..52
    static constexpr std::int32_t plane = 61;   // 61..66
    static constexpr std::int32_t fin = 71;     // 71..94 (type 150)
    static constexpr std::int32_t loop = 101;   // 101..106
    static constexpr std::int32_t face = 111;   // 111..116
    static constexpr std::int32_t shell = 121;
    static constexpr std::int32_t volume = 122;
    static constexpr std::int32_t lump = 123;
    static constexpr std::int32_t body = 124;
};

// Record data of single objects (release 19, little-endian).
std::vector<std::uint8_t> CgmPlaneData(const double origin[3], const double u[3],
                                       const double v[3]);
std::vector<std::uint8_t> CgmLine2DData(double uo, double vo, double du, double dv, double t0,
                                        double t1);
std::vector<std::uint8_t> CgmLineData(const double origin[3], const double direction[3], double t0,
                                      double t1);

// Keys of the cylinder's objects.
struct CgmCylinderKeys {
    static constexpr std::int32_t point = 1;     // 1, 2 (type 13)
    static constexpr std::int32_t vertex = 11;   // 11 bottom, 12 top
    static constexpr std::int32_t curve = 21;    // 21 bottom circle, 22 top circle, 23 seam line
    static constexpr std::int32_t edge = 41;     // 41 bottom, 42 top, 43 seam
    static constexpr std::int32_t surface = 61;  // 61 side cylinder, 62 bottom plane, 63 top plane
    static constexpr std::int32_t fin = 71;      // 71..74 side, 75 bottom, 76 top
    static constexpr std::int32_t loop = 101;    // 101..103
    static constexpr std::int32_t face = 111;    // 111 side, 112 bottom, 113 top
    static constexpr std::int32_t shell = 121;
    static constexpr std::int32_t volume = 122;
    static constexpr std::int32_t lump = 123;
    static constexpr std::int32_t body = 124;
};

// A closed cylinder about the z axis, from z = 0 to height: a cylindrical
// side face closed by a seam edge, and two planar discs, each bounded by a
// circle edge.
std::vector<CgmRecord> CgmCylinderRecords(double radius, double height);

std::vector<std::uint8_t> CgmCylinderData(const double origin[3], const double u[3],
                                          const double v[3], double radius, double s0, double s1,
                                          double l0, double l1, double uScale);
// A circle in a parameter plane; t runs along the arc (t0, t1 included).
std::vector<std::uint8_t> CgmCircle2DData(double u, double v, double radius, double t0, double t1);
// A quintic Hermite spline in a parameter plane (160): per node its
// parameter, (u, v), first and second derivatives.
struct CgmHermiteNode {
    double t, u, v, du, dv, ddu, ddv;
};
// spanBase: the head's span base (0 in the parts seen).
std::vector<std::uint8_t> CgmHermite2DData(const std::vector<CgmHermiteNode>& nodes, double t0,
                                           double t1, std::int32_t spanBase = 1);
// The same spline as 2011Spring writes it (four-byte integers, H 04; with a
// span base of 0 or more H 00 and the base, the node where span 1 starts).
std::vector<std::uint8_t> CgmHermite2DData2011(const std::vector<CgmHermiteNode>& nodes, double t0,
                                               double t1, std::int32_t spanBase = -1);
// The same spline as the compressed streams write it when its head stores
// the index of its node at 0 (H 08, compact integers).
std::vector<std::uint8_t> CgmHermite2DDataZeroNode(const std::vector<CgmHermiteNode>& nodes,
                                                   double t0, double t1, std::int32_t zeroNode);
// A NURBS curve (130 in space, 170 in a parameter plane) as 2011Spring
// writes it: degree and distinct knots only (H 04), the multiplicities
// left to the reader (degree + 1 at the ends, max(1, degree - 2) inside),
// so points must hold as many as those give; weights empty when not
// rational. The range runs from knot k1 + d1 to knot k2 + d2 (1-based).
struct CgmNurbsCurve2011 {
    int dimension = 3;
    std::int32_t degree = 3;
    std::vector<double> knots;
    std::vector<std::array<double, 3>> points;  // z unused in a plane
    std::vector<double> weights;
    std::int16_t k1 = 1, k2 = 1;
    double d1 = 0, d2 = 0;
};
std::vector<std::uint8_t> CgmNurbsCurveData2011(const CgmNurbsCurve2011& curve);
// A ruled surface (243) between two quintic Hermite curves over common
// nodes: per node its parameter, each curve's point and first derivative
// (second derivatives 0); the stream's v is w on the first curve and z on
// the second. r21: the 2011Spring head, else the earlier one.
struct CgmRuledNode {
    double t;
    double p1[3], d1[3], p2[3], d2[3];
};
std::vector<std::uint8_t> CgmRuledSurfaceData(const std::vector<CgmRuledNode>& nodes, double w,
                                              double z, bool r21);
// The older ruled surface (240) between the same curves, as written before
// 2011Spring: first derivatives only, each coordinate's values in a block.
std::vector<std::uint8_t> CgmRuledSurface240Data(const std::vector<CgmRuledNode>& nodes, double w,
                                                 double z);
// A rolling-ball fillet (216): three quintic Hermite curves over common
// nodes (the two rails, then the path of the ball's centre), per node each
// curve's point and first derivative (second derivatives 0), the stored
// range and the radius.
struct CgmFilletNode {
    double t;
    double p[3][3], d[3][3];
};
std::vector<std::uint8_t> CgmFilletSurfaceData(const std::vector<CgmFilletNode>& nodes, double t0,
                                               double t1, double radius);
// A fillet carrier (241) of five children: its fillet's extent across the
// ball as its first end's value.
std::vector<std::uint8_t> CgmFilletCarrierData(double limit);
// A surface bent about an axis (245): the bend k (angle per unit of y)
// between two frames, each x axis, y axis, z axis, origin.
std::vector<std::uint8_t> CgmBentSurfaceData(double k, const double first[12],
                                             const double second[12]);
// A degenerate fin's equation (155): a range, then sub-records of kinds
// unitKind (values unit) and 7 (the five coefficients).
std::vector<std::uint8_t> CgmEquationPCurveData(double t0, double t1, std::int16_t unitKind,
                                                const double unit[3], const double coefficients[5]);
// A parabola (153, parameter p) or hyperbola (154, semi-axes p and q) in
// a parameter plane: centre, first and second direction, sizes, range.
std::vector<std::uint8_t> CgmPlaneConicData(bool parabola, const double centre[2],
                                            const double first[2], const double second[2], double p,
                                            double q, double t0, double t1);

// The records of a body (500) of one free vertex (524) whose vertex (510)
// holds the point object (13) whose geometry is `where`.
struct CgmFreeVertexKeys {
    std::int32_t where, point, vertex, free, body;
};
std::vector<CgmRecord> CgmFreeVertexBodyRecords(const CgmFreeVertexKeys& keys);

// A point on curves as 2011Spring writes it: one (t, span) per child, no count.
std::vector<std::uint8_t> CgmPointOnCurvesData2011(
    std::initializer_list<std::pair<double, std::int32_t>> parameters);
// A point on curves (14): one (t, span) per child.
std::vector<std::uint8_t> CgmPointOnCurvesData(std::initializer_list<double> parameters);

// Keys of the two-face body: a quarter of the cylinder x^2 + y^2 = r^2
// above the xy plane's quarter disc, sharing the arc between (r, 0, 0) and
// (0, r, 0). The cylinder's u runs along its arc (angle times r), its fin
// on the arc is the line v = 0 for u in [0, r pi / 2]; the plane's fin is
// the circle of radius r about (0, 0), t along the arc.
struct CgmArcKeys {
    static constexpr std::int32_t point = 1;    // 1, 2
    static constexpr std::int32_t vertex = 11;  // 11, 12
    static constexpr std::int32_t curve = 20;   // the edge's curve on surfaces (192)
    static constexpr std::int32_t edge = 21;
    static constexpr std::int32_t ends = 22;  // 22, 23 (type 14)
    static constexpr std::int32_t cylinder = 31;
    static constexpr std::int32_t plane = 32;
    static constexpr std::int32_t line = 41;    // the cylinder's fin (150)
    static constexpr std::int32_t circle = 42;  // the plane's fin (151)
    static constexpr std::int32_t loop = 51;    // 51, 52
    static constexpr std::int32_t face = 61;    // 61, 62
    static constexpr std::int32_t shell = 71;
    static constexpr std::int32_t volume = 72;
    static constexpr std::int32_t lump = 73;
    static constexpr std::int32_t body = 74;
};

// What the face beside the disc lies on: the quarter cylinder; a torus
// holding the arc as the parallel at profile angle pi / 3 (a fillet
// running along it: axis z, major radius r - 1, minor radius 2, centred
// below the disc, its u along the arc and its v the profile angle times 2);
// or that torus mirrored in the disc's plane as a mirrored part stores it
// (first and second kept, third reversed: a left-handed frame, its centre
// above the disc).
enum class CgmArcSide { cylinder, torus, mirroredTorus };

// What the plane's fin is: a circle (151); the circle as a quintic spline
// over one turn (160, a curve of its own domain, not a periodic one); or as
// a rational quadratic NURBS curve over one turn (170), its knots at the
// quarters of the turn along the arc (its parameter runs along the arc
// there, not between them).
enum class CgmArcFin { circle, hermite, nurbs };

// The edge's ends list its curve and one fin (the line when lineListed,
// else the circle), as the stream does: the other fin has no parameters
// from its edge. lineRange / circleRange: the fins' stored ranges (the
// circle's along its arc). circleScale: the circle's radius over the
// cylinder's (a fin standing off its edge).
std::vector<CgmRecord> CgmArcRecords(double radius, bool lineListed, const double lineRange[2],
                                     const double circleRange[2], double circleScale = 1,
                                     CgmArcFin fin = CgmArcFin::circle,
                                     CgmArcSide side = CgmArcSide::cylinder);

// Keys of a disc: one plane face whose loop runs around the circle of
// radius r about (0, 0) (t along the arc, 0 to 2 pi r) in two halves
// between vertex A (t = 0, at (r, 0)) and vertex B (t = pi r): edge first
// runs from A to B, edge second from B to A.
struct CgmSplitDiscKeys {
    static constexpr std::int32_t point = 1;    // 1, 2
    static constexpr std::int32_t vertex = 11;  // 11 (A), 12 (B)
    static constexpr std::int32_t curve = 20;   // the edges' curve on surfaces (192)
    static constexpr std::int32_t first = 21;
    static constexpr std::int32_t second = 24;
    static constexpr std::int32_t ends = 30;  // 30..34 (type 14)
    static constexpr std::int32_t plane = 40;
    static constexpr std::int32_t circle = 42;  // the fin of both halves (151)
    static constexpr std::int32_t other = 43;   // a line some ends list instead (150)
    static constexpr std::int32_t loop = 51;
    static constexpr std::int32_t face = 61;
    static constexpr std::int32_t shell = 71;
    static constexpr std::int32_t body = 74;
};
// How the halves' ends list the circle: each its own two ends (A as 0 for
// first, 2 pi r for second); both A as 0 (one end of the closed range); or
// each half one end only (first at A, second at B; their other end lists
// the line only).
enum class CgmSplitListing { own, seamAsStart, oneEndEach };
std::vector<CgmRecord> CgmSplitDiscRecords(double radius, CgmSplitListing listing);

// The unit cube [0, size]^3: body, lump, volume, shell, 6 faces, 6 loops,
// 24 fins, 12 edges with line curves, 8 vertices with their points.
std::vector<CgmRecord> CgmCubeRecords(double size = 1.0);

// A reference plane's body as the naming pass finds it: the body (key
// body) over a lump (body + 3) of one face (body + 2) on the plane through
// origin spanned by u and v (body + 1).
std::vector<CgmRecord> CgmPlaneBodyRecords(std::int32_t body, const double origin[3],
                                           const double u[3], const double v[3]);

}  // namespace rivu_test
