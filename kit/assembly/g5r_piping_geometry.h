// Geometry pieces of a routable run: the bend that rounds a corner of two
// straight segments, and the makers that add tube faces and centre-line
// curves to a body or straight pieces to the records of a run feature.
// Lengths are those of the document (millimetres), never scaled here.
#pragma once

#include <memory>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_Body;
class Kit_Curve;
class Kit_Surface;
struct Kit_feat_run_segment;

// Two points along a line; the parameter is 0 at start, 1 at end.
struct g5r_PipingLine {
    Kit_pnt start;
    Kit_pnt end;
};

// Points closer than this in every coordinate are one point of a corner.
inline constexpr double g5r_kPipingPointTolerance = 0.0001;
// Pieces shorter than this (and bends narrower than this angle) are not made.
inline constexpr double g5r_kPipingLengthTolerance = 1e-8;

// The corner of two segment lines: the point they share, the far point of
// each and the bisector from the corner (K to K + 1000 (u + v), with u and
// v the unit directions towards the far points).
struct g5r_PipingCorner {
    Kit_pnt corner;
    Kit_pnt farIn;
    Kit_pnt farOut;
    g5r_PipingLine bisector;
};

// 0 with the corner; -1 when the lines share no point (tolerance above).
// The bisector is set even for degenerate corners; find_bend refuses them.
int g5r_piping_corner_lines(const g5r_PipingLine& incoming, const g5r_PipingLine& outgoing,
                            g5r_PipingCorner& out);

struct g5r_PipingBend {
    Kit_pnt centre;
    Kit_pnt first;   // tangent point on the incoming line
    Kit_pnt second;  // tangent point on the outgoing line
};

// The centre of the arc of the turn radius tangent to both lines, found by
// a decimal search along the bisector (steps 1 down to 1e-9 of its
// parameter). 0 with the bend; -1 (out unchanged) when either line or the
// bisector is degenerate (zero length, straight or folded-back corner), the
// radius is not positive, or the radius needs more than the bisector's
// length (the search stops at its far end rather than stepping past it).
int g5r_piping_find_bend(const g5r_PipingLine& incoming, const g5r_PipingLine& outgoing,
                         const g5r_PipingLine& bisector, double turnRadius, g5r_PipingBend& out);

// Tube faces. A straight tube is two half cylinders of the tube radius
// around the axis from a to b; a bent tube two half tori (major radius the
// turn radius) from start to end around the centre. 0 when made; -1 for a
// piece shorter than the length tolerance, a zero angle or a non-positive
// radius (nothing added).
int g5r_piping_add_straight_tube(const Kit_pnt& a, const Kit_pnt& b, double tubeRadius,
                                 Kit_Body& body);
int g5r_piping_add_bent_tube(const Kit_pnt& centre, const Kit_pnt& start, const Kit_pnt& end,
                             double turnRadius, double tubeRadius, Kit_Body& body);
// Trims the surface to the box, gives its NURBS form to a new face bounded
// by one outer loop along the sides of the box, with a copy of the body's
// info, and adds the face to the body's first shell (an open shell, made
// when the body has none). -1 when the surface gives no NURBS form or no
// boundary.
int g5r_piping_add_face(Kit_Body& body, const Kit_SmartPtr<Kit_Surface>& surface, double umin,
                        double umax, double vmin, double vmax);

// Centre lines: a two-point polyline, or a circle of the radius around the
// centre trimmed from start to end. Same refusals as the tubes.
int g5r_piping_add_straight_wire(const Kit_pnt& a, const Kit_pnt& b, Kit_Body& body);
int g5r_piping_add_arc_wire(const Kit_pnt& centre, const Kit_pnt& start, const Kit_pnt& end,
                            double radius, Kit_Body& body);
// Adds the curve as wireframe of the body's first shell (made when none).
int g5r_piping_add_wire(Kit_Body& body, const Kit_SmartPtr<Kit_Curve>& curve);

// Run feature records: kind 7 straight (start, end), kind 8 arc (start,
// end, centre).
inline constexpr int g5r_kPipingRecordStraight = 7;
inline constexpr int g5r_kPipingRecordArc = 8;
std::unique_ptr<Kit_feat_run_segment> g5r_piping_new_straight_record(const Kit_pnt& a,
                                                                     const Kit_pnt& b);
std::unique_ptr<Kit_feat_run_segment> g5r_piping_new_arc_record(const Kit_pnt& centre,
                                                                const Kit_pnt& start,
                                                                const Kit_pnt& end);
