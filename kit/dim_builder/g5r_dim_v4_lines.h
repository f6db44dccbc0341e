#pragma once
// The lines of a dimension laid out from a V4 element: the two extension
// lines and the dimension line as one or two leaders, each added to the
// Kit_Dimension with the extension line of its side (geometry entity i and
// polyline i belong together). Also the read-back and extension of a
// dimension's leaders that the text placement uses.
//
// Terminator index: 0 the leader at lineEnd1, 1 at lineEnd2, 2 the text
// leader; it selects the element's terminator code, size and angle.

#include <cstdint>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/v4data/g5r_v4_element.h"

// Fills the two extension-line polylines (entries 0 and 1, made when
// missing); may switch an extension line off or move a line end.
void g5r_dim_build_extension_lines(g5r_V4Element& element, Kit_tab<Kit_tab<Kit_pnt>>& polylines);
// One extension line from its measured point P towards its line end E (O
// the other end); a jogged one moves E along the dimension line.
void g5r_dim_build_extension_line(g5r_V4Element& element, int side, Kit_tab<Kit_pnt>& polyline,
                                  const Kit_pnt& P, Kit_pnt& E, const Kit_pnt& O, double gap,
                                  double overrun, bool jogged, double depth, double angle,
                                  double shift);
// P moved by the gap towards E.
Kit_pnt g5r_dim_extline_start(const Kit_pnt& P, const Kit_pnt& E, double gap);
// E moved on by the overrun away from P; drawn is false (and E returned)
// when E lies nearer to P than the overrun.
Kit_pnt g5r_dim_extline_end(const Kit_pnt& P, const Kit_pnt& E, double overrun, bool& drawn);

// The leader terminator type of a V4 terminator code; size (in) becomes the
// width, height is set from the size and the opening angle.
int g5r_dim_terminator_from_v4(std::int32_t code, double& size, double angle, double& height);

// A leader anchored at anchor through the points, with the terminator of
// the index (none unless withTerminator).
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader(Kit_SmartPtr<Kit_Leader>& result,
                                              const g5r_V4Element& element, int index,
                                              const Kit_tab<Kit_pnt>& points, const Kit_pnt& anchor,
                                              bool withTerminator);
// The same through [P1], [P2, P1] and [P3, P2, P1].
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader1(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& anchor,
                                               bool withTerminator);
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader2(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& P2,
                                               const Kit_pnt& anchor, bool withTerminator);
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader3(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& P2,
                                               const Kit_pnt& P3, const Kit_pnt& anchor,
                                               bool withTerminator);

// Appends points of the leader curve's polyline: count -1 all but the
// start point (forwards) or the end point (backwards); count k forwards
// points 1 to k, backwards points n - 2 down to k. Nothing without a curve.
void g5r_dim_curve_points(const g5r_V4Element& element, int index, const Kit_pnt& anchor, int count,
                          bool backwards, Kit_tab<Kit_pnt>& table);
// A leader along the leader curve.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader(Kit_SmartPtr<Kit_Leader>& result,
                                                    const g5r_V4Element& element, int index,
                                                    const Kit_pnt& anchor, int count,
                                                    bool backwards, bool withTerminator);
// A leader over the first curve segment at an end, back, and on to T.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader_end(Kit_SmartPtr<Kit_Leader>& result,
                                                        const g5r_V4Element& element, int index,
                                                        const Kit_pnt& T, const Kit_pnt& anchor,
                                                        bool fromStart, bool withTerminator);
// A leader [F, anchor, curve points...].
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader_ext(Kit_SmartPtr<Kit_Leader>& result,
                                                        const g5r_V4Element& element, int index,
                                                        const Kit_pnt& anchor, const Kit_pnt& F,
                                                        int count, bool backwards,
                                                        bool withTerminator);

// The Kit_Dimension kind code of an element.
int g5r_dim_kind_from_v4(const g5r_V4Element& element);
// T against the segment A to B: 0 between the ends, 1 before A, 2 beyond B
// (or on an end).
int g5r_dim_point_side(const Kit_pnt& T, const Kit_pnt& A, const Kit_pnt& B);
// 0 unless the text is off the line and not on a leader; then 1 when T is
// nearer to lineEnd1, else 2.
int g5r_dim_nearest_end(const g5r_V4Element& element, const Kit_pnt& T);
// 1 when the outside piece at end index of a kind-5 element has no
// terminator and is not the text's side nor continued to the text.
int g5r_dim_end_without_terminator(const g5r_V4Element& element, bool textOnThisSide, int index,
                                   bool continuesToText);

// Creates the dimension in the slot with its dimension-line leaders for a
// text at T; returns the text side. segment: the curve segment carrying
// the text (-1 none), used only with a leader curve.
int g5r_dim_build_lines(g5r_V4Element& element, const Kit_pnt& T, Kit_SmartPtr<Kit_Dimension>& slot,
                        const Kit_tab<Kit_tab<Kit_pnt>>& polylines, int segment);
// The same along the leader curve; returns the nearest-end code.
int g5r_dim_build_curved_lines(g5r_V4Element& element, const Kit_pnt& T,
                               Kit_SmartPtr<Kit_Dimension>& slot,
                               const Kit_tab<Kit_tab<Kit_pnt>>& polylines, int segment);
// The dimension with one dimension-line leader (a half dimension); 0.
int g5r_dim_build_half_lines(g5r_V4Element& element, const Kit_pnt& T,
                             Kit_SmartPtr<Kit_Dimension>& slot, const Kit_tab<Kit_pnt>& polyline);

// Geometry entity i of the dimension (a leader) read back: terminator
// width, height, anchor and type, its points after the anchor (appended),
// and from its arc record the radius (-1 without one), centre, end point
// and sense. Every output may be null. Returns leader i (empty when i is
// out of range).
Kit_SmartPtr<Kit_Leader> g5r_dim_get_leader_data(const Kit_Dimension& dimension, int i,
                                                 double* width, double* height, Kit_pnt* anchor,
                                                 int* type, Kit_tab<Kit_pnt>* points,
                                                 double* radius, Kit_pnt* centre, Kit_pnt* endPoint,
                                                 int* sense);
// Replaces leader i by the same leader with P added at its end; nothing
// when i is out of range.
void g5r_dim_append_leader_point(Kit_Dimension& dimension, int i, const Kit_pnt& P);

// Two leaders for a dimension text/graphics record through the segment of
// length L about M along D; status 0.
Kit_StatusValue g5r_dim_annot_two_leaders(const g5r_AnnotTextRecord& record, const Kit_pnt& M,
                                          const Kit_vec& D, double L,
                                          Kit_SmartPtr<Kit_Leader>& first,
                                          Kit_SmartPtr<Kit_Leader>& second);
