#pragma once
// Curves as lists of points: queries on the curve a reference holds (degree,
// control points), fixed-count and adaptive sampling, circle and ellipse arcs
// as polylines, and any curve reference as a polyline record.
//
// Circles and ellipses are computed in their own plane (their placement's
// frame), whatever its orientation.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/records/st_curve_records.h"

struct St_bspline_surface;

// The read options' curveSampleCount and approximationCount (50 and 10
// without read options).
int32_t st_curve_sample_count();
int32_t st_curve_approximation_count();

// The curve a pair (kind 119) stands for: its second curve when present
// with a kind, else its first; chains of pairs are followed (bounded). Any
// other curve is returned as it is.
const St_curve_entity* st_curve_pair_choice(const St_curve_entity* curve);

// Queries following pairs (119: the second curve, else the first), trimmed
// curves, replicas and offset curves to the curve they hold.
int st_curve_degree(const St_curve_entity* curve);
int st_curve_control_point_count(const St_curve_entity* curve);
// 0 with a copy of the point; -1 index outside, -2 other kind, -3 null.
int st_curve_control_point(const St_curve_entity* curve, int index, St_coords* out);
bool st_nurbs_is_rational(const St_bspline_curve* curve);

bool st_midpoint_near(const St_coords* a, const St_coords* b, const St_coords* q, double tolerance);
// In (x, y): Q lies within the circle on the chord AB as diameter.
bool st_chord_sagitta_ok(const St_coords* a, const St_coords* b, const St_coords* q);
void st_ellipse_point_2d(St_coords* out, double t, const St_coords* centre, double a, double b,
                         double phi);

// The polyline's points are replaced (what it held is released).
void st_curve_sample_points(const St_curve_entity* curve, double t0, double t1,
                            St_polyline* polyline);
// mode 1: midpoint distance test; other modes: collinearity within tol.
void st_curve_polyline_adaptive(const St_curve_entity* curve, double t0, double t1,
                                St_polyline* polyline, double tolerance, int mode);
// The arc of the circle from P1 to P2 (the whole circle when they meet),
// counter-clockwise about the circle's axis, points every 30 degrees between
// them. The polyline takes P1 and P2 (flag 1: P1 first; else P2 first).
void st_circle_arc_points(const St_conic* circle, St_polyline* polyline, St_coords* p1,
                          St_coords* p2, int flag);
// The ellipse (or its arc between the trims, each a parameter or a point;
// null for none), refined until every chord follows the curve.
void st_ellipse_arc_to_polyline(St_polyline* polyline, const St_conic* ellipse,
                                const St_trim_value* trim1, const St_trim_value* trim2);
Kit_pnt& st_coords_to_pnt(const St_coords* coords, Kit_pnt& point);
void st_pnt_to_coords(const Kit_pnt& point, St_coords* coords);

// Any curve reference as a polyline (fixed count, or refined to the
// tolerance); the reference's header is copied on success. A curve that
// cannot be converted leaves the polyline empty.
void st_curve_points(const St_curve_entity* curve, St_polyline* polyline);
void st_curve_points_tol(const St_curve_entity* curve, St_polyline* polyline, double tolerance,
                         int mode);

// The space curve of a curve given in the surface's parameter plane, as a
// degree-5 NURBS curve put into `out` (kind 126; what it held is released);
// 0 and `out` untouched when there is none.
int st_curve_on_surface_to_bspline(const St_curve_entity* curve, const St_kind_select* surface,
                                   St_curve_entity* out);
// The same on a NURBS surface, each sampled (u, v) passed through map (when
// given, with its context) before the surface is evaluated there.
using St_surface_parameter_map = void (*)(const void* context, double& u, double& v);
int st_curve_on_nurbs_surface_to_bspline(const St_curve_entity* curve,
                                         const St_bspline_surface* nurbs,
                                         St_surface_parameter_map map, const void* context,
                                         St_curve_entity* out);
