#pragma once
// Fitting the leaders of a placed dimension to its texts: the frame at the
// end of a leader, the straight leader prolonged under the text along its
// last segment, and the arc leader turned on around its centre up to the
// text.
//
// Leader frame of geometry entity i: origin at the leader's end E, X the
// unit direction pointing back along the leader from E, Z (0, 0, 1), Y =
// Z x X, scale 1. Its inverse maps a point to (distance back from the end,
// distance to the left of the leader, 0). A polyline leader ends at its
// last point; an arc leader at its arc's end, where it runs along the
// tangent. A missing or other leader gives a degenerate frame (zero X).

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_transfo.h"

// The leader frame of entity i; inverse, when given, receives its inverse.
Kit_transfo& g5r_dim_leader_frame(Kit_transfo& result, const Kit_Dimension& dimension, int i,
                                  Kit_transfo* inverse = nullptr);

// E = the end point of arc leader i, F = a point along its tangent there,
// pointing back along the arc. Both stay as given for a leader without arc.
void g5r_dim_arc_leader_end_frame(const Kit_Dimension& dimension, int i, Kit_pnt& e, Kit_pnt& f);

// With "__kitf_active_prolonge" and "__kitf_extendleader" = i: when the
// texts (points: reference points of all texts, outer boxes) do not lie
// within the last unit of leader i measured back from its end, leader i
// gets one more point on the line of its last segment, at the near (or
// else the far) extent of the texts, and is rebuilt in its slot.
void g5r_dim_extend_leader(Kit_Dimension& dimension, const Kit_pnt points[9]);

// With "__kitf_active_prolonge" and "__kitf_extendleader_angular" = i: arc
// leader i is turned on around its centre up to the corner of the text box
// that comes first along the arc's direction at its end.
void g5r_dim_extend_angular_leader(Kit_Dimension& dimension, const Kit_pnt points[9]);

// Replaces the box (origin, xSide, ySide) by the box with sides along u and
// along (0, 0, 1) x u, spanned between the projections of its corners onto
// the two lines through e that lie nearest to and farthest from e.
void g5r_dim_align_box_to_direction(const Kit_pnt& e, const Kit_vec& u, Kit_pnt& origin,
                                    Kit_vec& xSide, Kit_vec& ySide);
