#pragma once
// Small helpers of the radius, diameter and angular layouts of a V4
// element: a text point beyond the second line end, the side-code test, a
// point at an arc length on an angular element's arc, a point's place
// against that arc, and the text point of an angular element. Z = (0, 0, 1).

#include "kit/base/kit_pnt.h"
#include "kit/v4data/g5r_v4_element.h"

// lineEnd2 + d D, d the leader length (text on the line, not on a leader),
// the text shift (text off the line, not on a leader) or 0; distance = d.
Kit_pnt& g5r_dim_text_point_from_end(Kit_pnt& result, const g5r_V4Element& element,
                                     const Kit_vec& D, double& distance);
// sideCode2 is 2 (x >= 0), or sideCode1 is 2 (x < 0).
bool g5r_dim_side_code_is_two(const g5r_V4Element& element, double x);
// The point of the circle about arcCentre through lineEnd1 reached from
// the direction of P by the arc length s (counter-clockwise for s > 0).
Kit_pnt& g5r_dim_arc_point_at_length(Kit_pnt& result, const g5r_V4Element& element,
                                     const Kit_pnt& P, double s);
// T against the counter-clockwise arc from A to B about M: 0 on the arc, 1
// outside and nearer to B, -1 outside and nearer to A.
int g5r_dim_arc_side(const Kit_pnt& M, const Kit_pnt& A, const Kit_pnt& B, const Kit_pnt& T);
// The text point of an angular element and its arc side.
Kit_pnt& g5r_dim_arc_text_point(Kit_pnt& result, const g5r_V4Element& element, int& side);
