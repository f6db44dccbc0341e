#pragma once
// Where the value text of a linear V4 dimension goes: on the dimension
// line, shifted off it, at the end of a straight or a two-segment leader,
// the two half-dimension forms, and the cumulated (common origin) layout.
// Each builds the dimension lines for its text point and ends with the
// layout options step. The helpers find points by arc length on the
// polyline of a curved dimension line.

#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_polyline.h"
#include "kit/v4data/g5r_v4_element.h"

using g5r_DimSlot = Kit_SmartPtr<Kit_Dimension>;
// The two extension-line polylines of a dimension (first side, second side).
using g5r_DimPolylines = Kit_tab<Kit_tab<Kit_pnt>>;

// Text layouts; each stores its dimension in `slot` and returns 0.
// On the dimension line, `leaderLength` along it from `textPoint`.
int g5r_dim_layout_on_line(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines,
                           double tolerance);
// Shifted by `textShift` off the end of the line, then `leaderLength` on.
int g5r_dim_layout_outside(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines);
// At the end of a text leader from `textPoint`: one or two segments.
int g5r_dim_layout_leader(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines);
int g5r_dim_layout_leader2(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines);
// The half-dimension forms of an ASME element.
int g5r_dim_layout_on_line_asme(g5r_V4Element& element, g5r_DimSlot& slot,
                                g5r_DimPolylines& polylines);
int g5r_dim_layout_outside_asme(g5r_V4Element& element, g5r_DimSlot& slot,
                                g5r_DimPolylines& polylines);

// unit(lineEnd2 - lineEnd1), reversed by the text's side and mode;
// `reversed` (when given) tells whether it was.
Kit_vec g5r_dim_end_to_end_direction(const g5r_V4Element& element, bool* reversed = nullptr);
// The unit direction perpendicular to d from the first measured point
// towards the dimension line.
Kit_vec g5r_dim_extension_direction(const g5r_V4Element& element, const Kit_vec& d);
// Reverses d when asmeDirection is 1; 0.
int g5r_dim_asme_flip_direction(const g5r_V4Element& element, Kit_vec& d);

// Moves textPoint to the middle of the leader curve: 0, or -1 (nothing
// changed) without a curve.
int g5r_dim_curve_midpoint(g5r_V4Element& element, double tolerance);
// The point of the leader curve `distance` from its middle, the unit
// tangent there (reversed when `backwards`) and its segment; the zero
// point (direction and segment untouched) when there is none.
Kit_pnt g5r_dim_point_along_curve(const g5r_V4Element& element, Kit_vec& direction, double distance,
                                  double tolerance, bool backwards, int& segment);
// The tangent at the middle of the leader curve (tolerance 0.01).
Kit_vec g5r_dim_curve_mid_tangent(const g5r_V4Element& element, bool backwards, int& segment);
// The point of the polyline at normalised arc length a plus the length b;
// the total length, the segment index and its unit direction when asked.
// The zero point, outputs untouched, when no segment holds it.
Kit_pnt g5r_dim_parameterize_curve(const Kit_SmartPtr<Kit_Polyline>& polyline, double a, double b,
                                   double* length = nullptr, int* segment = nullptr,
                                   Kit_vec* tangent = nullptr);

// The distances of a cumulated element that the element view does not name
// yet, bound to the element fields that hold them (best reading of the
// option-19 group: the origin terminator's size, the gap and end shift of
// a text in line with the dimension, the extension and text distance of a
// text beyond the extension line). Lives no longer than its element.
struct g5r_DimCumulateView {
    explicit g5r_DimCumulateView(g5r_V4Element& element);
    double& terminatorSize;
    double& textGap;
    double& endShift;
    double& extension;
    double& textDistance;
};

// The cumulated layout: a dimension of kind 7 whose text stands at the far
// end of the measured side. 0, or the leader layout's result.
int g5r_dim_layout_cumulate(int unused, g5r_V4Element& element, g5r_DimSlot& slot);
// The text point of measured side `side` (0 first, 1 second) and the
// offset direction; may carry the side's extension line on.
Kit_pnt g5r_dim_cumulate_origin(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline, int side,
                                Kit_vec& direction);
// The two dimension-line leaders from the origin end e and the measured
// end o; 0.
int g5r_dim_cumulate_lines(g5r_V4Element& element, Kit_Dimension& dimension, const Kit_pnt& t,
                           const Kit_pnt& x, const Kit_pnt& e, const Kit_pnt& o, int side,
                           g5r_DimPolylines& polylines);
// Text at the end of a leader from x (one or two segments); 0.
int g5r_dim_cumulate_leader(g5r_V4Element& element, g5r_DimSlot& slot, const Kit_vec& direction,
                            const Kit_pnt& x);
int g5r_dim_cumulate_leader2(g5r_V4Element& element, g5r_DimSlot& slot, const Kit_vec& direction,
                             const Kit_pnt& x);
