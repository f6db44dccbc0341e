#pragma once
// The moves of the placed texts that follow the dimension's lines: out of a
// dimension too small to hold them (linear and angular), beside the leader
// at the vertical offset, in line with an ASME radius leader, and along a
// cumulated dimension from its reference point. Each gives the zero vector
// (or the identity) when its work keys are missing.

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_transfo.h"

// --- texts moved out of a too small dimension ---

// The move along the dimension line (dx X of the line frame) that takes
// the main value beyond the start (side 1) or the end of a linear
// dimension whose texts do not fit with the clearance.
Kit_vec g5r_dim_linear_text_if_too_small(Kit_Dimension& dimension,
                                         const Kit_AnnotationTextList& texts);
// The placement that carries the texts of an angular dimension around the
// arc before its start; k, the text anchor, moves with them. Writes
// "__kitf_extendleader_angular" = 1 when it moves them. The identity when
// nothing moves.
Kit_transfo g5r_dim_angular_text_if_too_small(Kit_Dimension& dimension,
                                              const Kit_AnnotationTextList& texts, Kit_pnt& k);

// Line frame of a linear dimension: origin the first point of leader 0, X
// to the first point of leader 1 (unnormalised). inverse receives its
// inverse when given.
Kit_transfo& g5r_dim_linear_line_frame(Kit_transfo& result, const Kit_Dimension& dimension,
                                       Kit_transfo* inverse = nullptr);

// Arc frame of an angular dimension, kept in a placement: origin the arc
// centre c, X the unit direction from c to the first terminator anchor, Y
// = Z x X, and in place of Z the triple (radius, arc length, signed angle
// in (-pi, pi]). 0 when built, -1 when the leaders do not carry exactly
// two terminators.
int g5r_dim_angular_arc_frame(const Kit_Dimension& dimension, Kit_transfo& frame);
// (fraction of the dimension's angle, distance from the arc, 0) of a point.
Kit_pnt g5r_dim_arc_coordinates(const Kit_transfo& frame, const Kit_pnt& p);
// The point of arc coordinates (f, d, -).
Kit_pnt g5r_dim_arc_point(const Kit_transfo& frame, const Kit_pnt& fd);

// --- offsets from leaders and reference points ---

// Keeps the main value at "SemanticTextVerticalOffSet" from its leader, on
// the side of the anchor k ("__kitf_normtype" 1).
Kit_vec g5r_dim_normal_text_offset(const Kit_Dimension& dimension, const Kit_pnt& k,
                                   const Kit_AnnotationTextList& texts);
// Puts an ASME radius value beyond its leader's end, centred on its line
// ("__kitf_active_ASME_radiusmove", "__kitf_normtype" 5).
Kit_vec g5r_dim_asme_radius_offset(const Kit_Dimension& dimension,
                                   const Kit_AnnotationTextList& texts);
// Places a cumulated dimension's value from its reference point along the
// dimension's direction.
Kit_vec g5r_dim_cumulate_replace_offset(const Kit_Dimension& dimension,
                                        const Kit_AnnotationTextList& texts);
// The frame on the dimension's arc at the point's angle: origin on the arc,
// X along the tangent, Y outwards.
Kit_transfo& g5r_dim_arc_leader_frame_at(Kit_transfo& result, const Kit_Dimension& dimension,
                                         const Kit_pnt& p, Kit_transfo* inverse = nullptr);
