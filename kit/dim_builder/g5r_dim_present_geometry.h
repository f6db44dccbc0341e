#pragma once
// The arc operations with which the presentation of a dimension cuts its
// arc branches behind the value text and lengthens them to reach it, and
// the sort of points by their polar angle that they rest on.
//
// An arc branch is given by its centre, its arrow point (where the
// terminator sits), its far point (towards the text) and its sense. The
// arc's own frame has its origin at the centre, the arrow point at (1, 0)
// (lengths divided by the radius of the arrow point) and turns
// counter-clockwise about Z = (0, 0, 1) for sense 1, clockwise for sense 0.
// The arc runs from angle 0 (the arrow point) to the polar angle of the far
// point, in [0, 2 pi). All points lie in the plane z = 0 of the dimension.

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

// Sorts the points by ascending polar angle of (x, y) about the origin
// (g5r_dim_vector_polar_angle: in [0, 2 pi)); equal angles keep their
// order. Returns 0.
int g5r_dim_sort_points_by_angle(Kit_tab<Kit_pnt>& points);

// The arc's own frame (see above) and its inverse. Returns 0, or -1 when the
// arrow point lies on the centre (the frame is then flat and its inverse the
// identity).
int g5r_dim_arc_frame(const Kit_pnt& centre, const Kit_pnt& arrowPoint, int sense,
                      Kit_transfo& placement, Kit_transfo& inverse);

// The pieces of the arc outside the box, as pairs of (arrow point, far
// point) in result, in the order of the arc:
// - 0 and result empty when the arc does not meet the box, when the far
//   point lies on the centre or the arrow point on the centre;
// - 2 when the whole arc lies in the box: the arrow point and a stub 0.01
//   radian long that keeps the terminator;
// - otherwise the arrow point (followed by that stub when the arrow point
//   lies in the box), the points where the arc enters and leaves the box
//   (found within 0.001 radian), and the far point when it lies outside.
// Returns the number of points in result; an odd last point pairs with
// nothing.
int g5r_dim_arc_outside_box(const Kit_OrientedBox& box, const Kit_pnt& centre,
                            const Kit_pnt& farPoint, const Kit_pnt& arrowPoint, int sense,
                            Kit_tab<Kit_pnt>& result);

// With the pairs of g5r_dim_arc_outside_box: cuts the pairs after the first
// gap (the arc from the end of one pair to the start of the next, same
// centre and sense) that meets the box. 1 when pairs were dropped, else 0.
int g5r_dim_drop_arc_pieces_through_box(const Kit_OrientedBox& box, const Kit_pnt& centre,
                                        int sense, Kit_tab<Kit_pnt>& pairs);

// Lengthens the arc to the box: when the largest polar angle of the box's
// corners in the arc's own frame lies beyond the far point's, the far point
// moves to that angle, keeping its distance to the centre. 1 when moved,
// else 0 (also for an arrow point or far point on the centre).
int g5r_dim_extend_arc_to_box(const Kit_OrientedBox& box, const Kit_pnt& centre, Kit_pnt& farPoint,
                              const Kit_pnt& arrowPoint, int sense);
