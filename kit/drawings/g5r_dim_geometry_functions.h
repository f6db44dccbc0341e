#pragma once
// The geometric functions with which the dimension presentation places its
// lines, arcs and texts in the plane of the dimension and cuts the lines
// where a text sits: polar angles in a local frame, frames built from two
// points, the mapping of a text box onto the unit square, segment and arc
// crossings with that square, and the clipping of a polyline by a text box.
// All work in the plane z = 0 of the dimension's frame; Z is (0, 0, 1).
//
// Box coordinates: the box frame T of an oriented box maps the unit square
// [0, 1] x [0, 1] onto the box; its inverse U gives box coordinates, in
// which a point lies in the box exactly when g5r_dim_in_unit_square holds.

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

// A polar angle and its point; tables of them are sorted by angle.
struct g5r_DimAnglePoint {
    double angle = 0.0;
    Kit_pnt point;
};
// a comes before b: ascending angles.
bool g5r_dim_angle_point_before(const g5r_DimAnglePoint& a, const g5r_DimAnglePoint& b);

// The rotation of the drawing view being read (radians).
double g5r_dim_view_angle();

// The angle of the point in the frame (origin, X, Y, X x Y), in [0, 2 pi).
// Within 0.00001 of the Y axis it is pi/2 or 3 pi/2 exactly; 0 at the
// origin and for a flat frame.
double g5r_dim_frame_polar_angle(const Kit_pnt& origin, const Kit_vec& x, const Kit_vec& y,
                                 const Kit_pnt& point);
// The same in the frame (origin, D, Z x D).
double g5r_dim_direction_polar_angle(const Kit_pnt& origin, const Kit_vec& direction,
                                     const Kit_pnt& point);
// The angle of (v.x, v.y) by the same rule.
double g5r_dim_vector_polar_angle(const Kit_vec& v);

// The frame with origin a, X = b - a (so b lies at x = 1), Y = unit(Z x X)
// and Z, and its inverse. Returns 0, or -1 when a and b coincide within
// 1e-8 (the inverse is then the identity).
int g5r_dim_frame_toward_point(const Kit_pnt& a, const Kit_pnt& b, Kit_transfo& placement,
                               Kit_transfo& inverse);
// The same with the normal -Z when side is 0 (Z otherwise), and Y = normal
// x X not normalised.
int g5r_dim_frame_toward_point_sided(const Kit_pnt& a, const Kit_pnt& b, int side,
                                     Kit_transfo& placement, Kit_transfo& inverse);

// Grows the box by the distance on every side, keeping its X axis, with
// normal Z. Returns 0.
int g5r_dim_grow_box(Kit_OrientedBox& box, double distance);

// 1 when 0 <= x <= 1 and 0 <= y <= 1, else 0.
int g5r_dim_in_unit_square(const Kit_pnt& p);

// The crossing of the segment p + s d with the segment q + t e, s and t in
// [0, 1]: 1 with the point, else 0 (parallel segments give 0). x and y only.
int g5r_dim_segment_intersection(const Kit_pnt& p, const Kit_vec& d, const Kit_pnt& q,
                                 const Kit_vec& e, Kit_pnt& out);

// A point (box coordinates) within the margin of a side line of the unit
// square (strictly) is moved by the margin toward the target, so that a
// segment never starts or ends on the border. 1 when moved, else 0.
int g5r_dim_nudge_off_border(Kit_pnt& p, const Kit_pnt& target, double margin);

// The point at the arc length along the circle of centre k through r,
// starting in the direction of s and turning counter-clockwise. The centre
// when the radius is zero.
Kit_pnt& g5r_dim_point_on_arc(Kit_pnt& out, const Kit_pnt& k, const Kit_pnt& r, const Kit_pnt& s,
                              double arcLength);

// In the frame at a toward b: with alpha the polar angle of p and beta that
// of q, 0 when beta < alpha, 1 when beta < alpha / 2 + pi, else -1.
int g5r_dim_angle_side(const Kit_pnt& a, const Kit_pnt& b, const Kit_pnt& p, const Kit_pnt& q);

// b + distance unit(e - b); b when e coincides with b.
Kit_pnt& g5r_dim_point_toward(Kit_pnt& out, const Kit_pnt& b, const Kit_pnt& e, double distance);

// The box frame T (X = width times the box's X, Y = height times its Y, Z,
// the box's origin) and its inverse. Returns 0, or -1 for a flat box (the
// inverse is then the identity).
int g5r_dim_oriented_box_frame(const Kit_OrientedBox& box, Kit_transfo& placement,
                               Kit_transfo& inverse);

// Where the segment from a to b (box coordinates) crosses the border of the
// unit square: 0 when both ends are inside, when it misses, when it meets
// more than two edges, or when it only touches the square from outside; 1
// with one crossing in first; 2 with both, the nearer to a first.
int g5r_dim_segment_unit_square_crossings(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& first,
                                          Kit_pnt& second);

// origin, origin + w X, origin + h Y, origin + w X + h Y. Returns 0.
int g5r_dim_box_corners(const Kit_OrientedBox& box, Kit_tab<Kit_pnt>& corners);
// The least and greatest x and y over the corners; z of the first corner.
// Returns 0.
int g5r_dim_box_bounds_2d(const Kit_OrientedBox& box, Kit_pnt& minimum, Kit_pnt& maximum);

// Lengthens the polyline's last segment, along its direction, up to the
// farthest reach of the box along it when the box reaches beyond the
// last point (a new last point is appended). Returns 0.
int g5r_dim_extend_polyline_to_box(const Kit_OrientedBox& box, Kit_tab<Kit_pnt>& polyline);

// Cuts the polyline where it runs under the box: the pieces outside, in
// order, go to out. A polyline starting inside the box keeps a stub of
// length 0.00001 at its start. False (out untouched) when the polyline
// never meets the box or has fewer than 2 points.
bool g5r_dim_clip_polyline_by_box(const Kit_OrientedBox& box, const Kit_tab<Kit_pnt>& polyline,
                                  Kit_tab<Kit_tab<Kit_pnt>>& out);

// The points (on the unit circle of the arc's own frame) where the arc from
// angle alpha to beta enters or leaves the box: the interval is halved until
// it is shorter than the step, and the start of every piece whose ends lie
// on different sides of the box (placement: arc frame to box coordinates)
// is appended. The halving stops after 16 levels (65536 pieces). Returns 0.
int g5r_dim_arc_box_crossings(double alpha, double beta, const Kit_transfo& placement, double step,
                              Kit_tab<Kit_pnt>& out);

// Cuts the pieces after the first gap (last point of a piece to the first
// of the next) that runs through the box. 1 when pieces were dropped, else
// 0.
int g5r_dim_drop_pieces_through_box(const Kit_OrientedBox& box, Kit_tab<Kit_tab<Kit_pnt>>& pieces);
