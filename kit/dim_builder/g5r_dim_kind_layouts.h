#pragma once
// The line layouts of the radial, angular and chamfer kinds of a V4
// dimension element laid out straight into a dimension (the V4/V5 merge):
// radius (kind 4), diameter (kind 5), angular (kind 3) and chamfer (kind 6).
// Each creates the Kit_Dimension in the slot, adds its extension lines, its
// dimension-line leaders and the leader that carries the text, and writes
// the layout work keys ("__kitf_...", "SemanticCenterPoint") that the text
// placement reads later. Everything lies in the drawing view's plane
// (Z = (0, 0, 1)); the element has been scaled by the view scale before.
// The element is changed in place where a layout says so (radius: ends and
// terminators exchanged, the first end halved for a diameter laid out as a
// radius).

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/v4data/g5r_v4_element.h"

// A pair of extension-line polylines: entry 0 the first side, 1 the second.
using g5r_DimPolylines = Kit_tab<Kit_tab<Kit_pnt>>;

// ---- radius and diameter -------------------------------------------------

// Radius (and a diameter whose line starts at the centre). The integer is
// not used. Returns 0.
int g5r_dim_layout_radius(int unused, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);
// Diameter; diameter modes 5 and 6 are laid out as a radius. Returns 0.
int g5r_dim_layout_diameter(int unused, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);

// The single extension line of a radius into the polyline (emptied first);
// with text side 2 the terminators of ends 0 and 1 are exchanged first.
void g5r_dim_radius_extension_line(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline);
// The second straight extension line, or the first when the second is
// empty, into the polyline.
void g5r_dim_radius_straight_extension(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline);
// Appends 30 points of an arc-shaped extension line of the first or the
// second side; a given centre replaces the other dimension-line end.
void g5r_dim_circular_extension_line(const g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline,
                                     bool second, const Kit_pnt* centre);
// Both extension lines of a diameter (straight, or arcs around the centre
// for kind variant 2) into entries 0 and 1 of the pair.
void g5r_dim_diameter_extension_lines(g5r_V4Element& element, g5r_DimPolylines& polylines,
                                      const Kit_pnt& centre);

// The dimension of a radius whose text is not on a leader: one leader at
// e2 by the sixteen cases of (sideCodeTwo, arrowFlag, s, d < 0), added with
// the polyline; a foreshortened radius takes the jogged leader instead.
void g5r_dim_radius_lines(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                          const Kit_pnt& e1, const Kit_pnt& e2, bool s, bool arrowFlag,
                          bool sideCodeTwo, const Kit_pnt& u, double length, double d,
                          const Kit_tab<Kit_pnt>& polyline);
// The dimension of a radius whose text is on a leader: the dimension-line
// leader at e along t; returns e + (length1 / 2) t, where the text leader
// starts.
Kit_pnt& g5r_dim_radius_leader_lines(Kit_pnt& result, g5r_V4Element& element,
                                     Kit_SmartPtr<Kit_Dimension>& slot, const Kit_pnt& e,
                                     const Kit_vec& t, double length1, double length2, bool flag);
// The jogged leader e2 -> P2 -> P3 -> arc centre of a foreshortened radius,
// with the terminator of that index, added with the polyline.
void g5r_dim_foreshortened_radius(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                  const Kit_pnt& e1, const Kit_pnt& e2,
                                  const Kit_tab<Kit_pnt>& polyline, int index);

// ---- angular -------------------------------------------------------------

// Angular; an ASME element goes to g5r_dim_layout_angular_asme. The integer
// is not used. Returns 0, or the ASME layout's result.
int g5r_dim_layout_angular(int unused, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);
// The ASME angular layout (a single arrow end) with the element's two
// extension-line polylines. Returns 0.
int g5r_dim_layout_angular_asme(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                g5r_DimPolylines& polylines);
// Creates the dimension and its arc leaders for a text at t; side -1, 0 or
// 1 is the arc side of t. With writeKey, "__kitf_extendleader_angular" names
// the arc leader that reaches the text from beyond an end.
void g5r_dim_build_angular_lines(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                 int side, const Kit_pnt& t, const g5r_DimPolylines& polylines,
                                 bool writeKey);
// Creates the dimension and the arc leaders of an ASME angular element;
// returns its text point.
Kit_pnt& g5r_dim_build_angular_half_lines(Kit_pnt& result, g5r_V4Element& element,
                                          Kit_SmartPtr<Kit_Dimension>& slot,
                                          const g5r_DimPolylines& polylines);
// An arc leader around the centre from the anchor to the end point, with
// the terminator of that index (none unless withTerminator); its radius is
// that of the first dimension-line end about the arc centre.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_arc_leader(Kit_SmartPtr<Kit_Leader>& result,
                                                  const g5r_V4Element& element, int index,
                                                  const Kit_pnt& centre, const Kit_pnt& endPoint,
                                                  const Kit_pnt& anchor, int sense,
                                                  bool withTerminator);

// ---- chamfer -------------------------------------------------------------

// Chamfer: linear variant 2 is laid out as a linear dimension, every other
// chamfer by g5r_dim_layout_chamfer.
int g5r_dim_layout_chamfer_entry(int unused, g5r_V4Element& element,
                                 Kit_SmartPtr<Kit_Dimension>& slot);
// The chamfer layout proper. Returns 0.
int g5r_dim_layout_chamfer(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);
// Appends the outside arrow's point beyond the end e (arrows outside), then
// p. Returns 0.
int g5r_dim_chamfer_points(const g5r_V4Element& element, const Kit_pnt& p, const Kit_pnt& e,
                           Kit_tab<Kit_pnt>& table);
