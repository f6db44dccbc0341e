#pragma once
// Cutting the lines of a placed dimension where its value texts sit, in the
// coordinates of the text box (box frame T: origin point 6, X = point 8 -
// point 6, Y = point 0 - point 6, unnormalised; T^-1 maps the box onto the
// unit square). "__kitf_cumulateclip" = i cuts leader i into its pieces
// outside the box; "__kitf_active_removelines" stops every leader short of
// the box by a margin (2.0, or none on a frame of 1 or more, whose grown
// box then stops them).

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

// The step of the placement: points are the reference points of the main
// value's prefix, value, tolerance, suffix and left and right added texts,
// inner boxes. May grow them (on a frame).
void g5r_dim_clip_lines(Kit_Dimension& dimension, Kit_pnt points[9]);

// The margin kept between the leaders and the box: 0 after growing the
// points by the frame value (less 0.00001) when it is 1 or more, else 2.0.
double g5r_dim_clip_margin(const Kit_Dimension& dimension, Kit_pnt points[9]);
// Moves the four corners 6, 0, 8 and 2 outwards by d along the box's unit
// sides; the other points stay. result is unused and returned.
Kit_pnt* g5r_dim_grow_text_box(Kit_pnt points[9], Kit_pnt* result, double d);

// Shortens the path anchor, points... at its end so that it stops before the
// box, by the margin along its last segment where there is room. 1 when the
// last point was moved, 0 when the path is left as it is, -1 when it lies
// wholly in the box (points is then empty).
int g5r_dim_clip_polyline_leader(const Kit_pnt& anchor, Kit_tab<Kit_pnt>& points,
                                 const Kit_transfo& t, const Kit_transfo& tInverse, double margin);
// The arc from anchor (outside) to end (inside) around centre is stopped at
// the box border less the margin as arc length. 1 when end moved, else 0.
int g5r_dim_clip_arc_leader(const Kit_pnt& anchor, const Kit_pnt& centre, Kit_pnt& end, int sense,
                            double radius, const Kit_transfo& tInverse, double margin);

// Leader i is cut into its pieces outside the box: the first replaces it,
// the others are added as new leaders without terminator.
void g5r_dim_cumulate_clip(Kit_Dimension& dimension, const Kit_pnt points[9], int i);
// Splits a path in box coordinates into its pieces outside the unit square
// (a piece left with fewer than two points is emptied). A path that starts
// under the box starts its first piece where it leaves the box. True when
// the path meets the box and was cut or starts under it.
bool g5r_dim_split_polyline_by_box(const Kit_tab<Kit_pnt>& path, Kit_tab<Kit_tab<Kit_pnt>>& pieces);

// Box coordinate tests: outside the unit square by more than the tolerance,
// directly or after the inverse box frame.
bool g5r_dim_outside_unit_square(const Kit_pnt& p, double tolerance);
bool g5r_dim_outside_box(const Kit_pnt& p, const Kit_transfo& tInverse, double tolerance);
// The first of the samples a + (k/30)(b - a), k = 1..30, not outside the
// unit square; false when every one is outside.
bool g5r_dim_first_inside_sample(const Kit_pnt& a, const Kit_pnt& b, double tolerance,
                                 Kit_pnt& sample);
// The point where the arc about centre of the radius from p1 (outside the
// box) to p2 (inside) crosses the border, by bisection to the tolerance.
Kit_pnt g5r_dim_arc_boundary_point(const Kit_pnt& p1, const Kit_pnt& p2, const Kit_pnt& centre,
                                   double radius, const Kit_transfo& tInverse, double tolerance);
