#pragma once
// Small geometric routines shared by the dimension line layouts, the text
// placement and the per-type dimension builders: swaps, the end swap of an
// ASME dimension, the outward direction at the end of a curved dimension
// line, the frame of a nine-point text box, the crossings of a segment with
// the unit square, a rotation about a point, and the move of the texts of a
// text tree by their arranged displacements. All work in the drawing plane
// (Z is its normal); none keeps state.
//
// The routines that take a dimension element are templates: the element is
// a type of a higher folder, and only the fields named below are used.

#include <concepts>
#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_tree.h"
#include "kit/curves/kit_curve.h"
#include "kit/drawings/g5r_dim_text_tree.h"

class Kit_NurbsCurve;

void Kit_pnt_swap(Kit_pnt& a, Kit_pnt& b);
// Exchanges the two; returns the first's new value (the second's old one).
std::int32_t swap_int(std::int32_t& a, std::int32_t& b);

// The fields of a dimension element the end swap reads and changes.
template <class Element>
concept g5r_DimEndsElement = requires(Element& e)
{
    {
        e.lineEnd1
        } -> std::convertible_to<Kit_pnt&>;
    {
        e.lineEnd2
        } -> std::convertible_to<Kit_pnt&>;
    {
        e.attachPoint1
        } -> std::convertible_to<Kit_pnt&>;
    {
        e.attachPoint2
        } -> std::convertible_to<Kit_pnt&>;
    {
        e.textPoint
        } -> std::convertible_to<Kit_pnt&>;
    {
        e.terminatorCode[1]
        } -> std::convertible_to<std::int32_t&>;
    {
        e.onLeader
        } -> std::convertible_to<int>;
    {
        e.asmeDirection
        } -> std::convertible_to<int>;
};

// An ASME dimension drawn from its second end (asmeDirection 2) has its two
// ends exchanged, with their attachment points, terminators and extension
// lines (entries 0 and 1 of the table, when both are there). Every ASME
// dimension then keeps a terminator at its first end only, and without a
// leader its text sits at that end. Returns 0.
template <g5r_DimEndsElement Element>
int g5r_dim_asme_swap_ends(Element& element, Kit_tab<Kit_tab<Kit_pnt>>& extensionLines)
{
    if (element.asmeDirection == 2) {
        Kit_pnt_swap(element.lineEnd2, element.lineEnd1);
        Kit_pnt_swap(element.attachPoint1, element.attachPoint2);
        swap_int(element.terminatorCode[0], element.terminatorCode[1]);
        if (extensionLines.size() >= 2)
            Kit_tab<Kit_pnt>::swap_tabs(extensionLines[0], extensionLines[1]);
    }
    element.terminatorCode[1] = 0;
    if (!element.onLeader) element.textPoint = element.lineEnd1;
    return 0;
}

// The unit direction, pointing outward, at the end of the curve nearer to
// the point: from the curve point 0.001 inside the knot range to the end
// control point. The last end wins a tie. The zero vector for a curve
// without control points or knots, or when the evaluation fails.
Kit_vec& g5r_dim_curve_end_direction(Kit_vec& result, Kit_NurbsCurve& curve, const Kit_pnt& point);
// The same for the element's leaderCurve; the zero vector when it is not a
// NURBS curve.
Kit_vec& g5r_dim_curve_end_direction(Kit_vec& result, const Kit_SmartPtr<Kit_Curve>& curve,
                                     const Kit_pnt& point);
template <class Element>
requires requires(const Element& e)
{
    {
        e.leaderCurve
        } -> std::convertible_to<const Kit_SmartPtr<Kit_Curve>&>;
}
Kit_vec& g5r_dim_curve_end_direction(Kit_vec& result, const Element& element, const Kit_pnt& point)
{
    return g5r_dim_curve_end_direction(result, element.leaderCurve, point);
}

// The frame of a nine-point text box (0 top-left ... 6 bottom-left, 8
// bottom-right): origin = point 6, X = point 8 - point 6, Y = point 0 -
// point 6. width and height (when given) are |X| and |Y| before any
// normalising; normalise makes X and Y unit. placement (when given) has the
// axes X, Y, X x Y, the origin and scale 1; inverse (when given) is its
// inverse. Returns 0, or -1 when the inverse was asked of a flat box (it is
// then the identity).
int g5r_dim_box_frame(const Kit_pnt points[9], Kit_pnt& origin, Kit_vec& x, Kit_vec& y,
                      bool normalise, double* width = nullptr, double* height = nullptr,
                      Kit_transfo* placement = nullptr, Kit_transfo* inverse = nullptr);

// A point of box coordinates lies outside the unit square by more than
// 0.00001.
bool g5r_dim_outside_unit_square(const Kit_pnt& p);

// Where the segment from p to q (box coordinates) crosses the border of the
// unit square. -1 when neither end is outside (within 0.00001). With one
// end outside: 1, first = the first crossing met in the order bottom, left,
// top, right edge (left as it was when there is none). With both outside: 0
// without a crossing; else 2, first and second the first two crossings, the
// nearer to p first; a lone crossing has the zero point as second, which
// takes the first place when it is strictly nearer to p.
int g5r_dim_clip_segment_unit_square(const Kit_pnt& p, const Kit_pnt& q, Kit_pnt& first,
                                     Kit_pnt& second);

// The rotation by the angle (radians) about the Z axis through the point.
Kit_transfo& g5r_dim_rotation_about_point(Kit_transfo& result, double angle, const Kit_pnt& point);

// Moves the text of a node of a text tree by the sum of the displacements
// of the node and of all its ancestors up to the root; a node without text
// (the root, a group) is left alone. Meant for a pre-order visit of every
// node.
void g5r_dim_text_node_apply_displacement(Kit_tree<g5r_RM45_corrtext_treestruct>* node);
