// The direct road's kit NURBS curves from decoded NURBS forms (a spline's
// included), and its offsets of curves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

class Kit_Curve;
class Kit_transfo;
struct g5r_CgmHermite;
struct g5r_CgmNurbsForm;

// A decoded NURBS form as a kit curve; empty, with the reason, when the
// kit refuses it.
Kit_SmartPtr<Kit_Curve> g5r_cgm_kit_nurbs_curve(const g5r_CgmNurbsForm& form, std::string& why);

// A quintic Hermite spline (values, first and second derivatives at its
// nodes) as the degree-5 NURBS curve of its Bezier spans, over the nodes'
// own parameter. Empty, with the reason, for nodes that do not increase or
// values that are not finite.
Kit_SmartPtr<Kit_Curve> g5r_cgm_hermite_curve(const g5r_CgmHermite& in, std::string& why);

// The planar offset of basis, P(t) + distance * unit(T x reference), for a
// basis the kernel does not offset, as a
// quintic B-spline over the basis's own parameter range, within tolerance
// times the basis's size (its box diagonal, at least 1) of the offset
// (g5r_cgm_geom_offset.cpp). A degree-1 basis is offset as the smooth
// curve through its vertices. Empty, with the reason, when the basis has
// no finite range, the direction is undefined along it, or no fit of up to
// 64 spans comes within the tolerance.
Kit_SmartPtr<Kit_Curve> g5r_cgm_offset_nurbs(Kit_Curve& basis, double distance,
                                             const Kit_vec& reference, double tolerance,
                                             std::string& why);

// The side to offset a curve placed in a frame to when its record gives
// none: the unit normal of the plane through the frame's z axis and the
// curve (for a conic, normal to the surface it sweeps about the axis; else
// through its start, or its end when the start is on the axis). The zero
// vector for a curve on the axis.
Kit_vec g5r_cgm_offset_direction(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_transfo& frame);
