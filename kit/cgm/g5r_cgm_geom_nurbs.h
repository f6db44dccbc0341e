// Knot vectors of the direct road's NURBS curves and surfaces, and the
// NURBS form of its quintic Hermite splines.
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

// The expanded knot vector of distinct knots and their multiplicities,
// checked: degree 1 to 25, one multiplicity per knot, each 1 to degree + 1,
// finite increasing knots, and exactly pointCount + degree + 1 values.
// Multiplicities stay full integers (no byte wrap). False with the reason.
bool g5r_cgm_expand_knots(const std::vector<double>& knots,
                          const std::vector<std::int32_t>& multiplicities, std::int32_t degree,
                          std::int64_t pointCount, Kit_tab<double>& out, std::string& why);

// A quintic Hermite spline (values, first and second derivatives at its
// nodes) as the degree-5 NURBS curve of its Bezier spans, over the nodes'
// own parameter. Empty, with the reason, for nodes that do not increase or
// values that are not finite.
Kit_SmartPtr<Kit_Curve> g5r_cgm_hermite_curve(const g5r_CgmHermite& in, std::string& why);

// The planar offset of basis, P(t) + distance * unit(T x reference), as a
// quintic B-spline over the basis's own parameter range, within tolerance
// of the offset (g5r_cgm_geom_offset.cpp). Empty, with the reason, when the
// basis has no finite range, the direction is undefined along it, or no
// fit of up to 64 spans comes within the tolerance.
Kit_SmartPtr<Kit_Curve> g5r_cgm_offset_nurbs(Kit_Curve& basis, double distance,
                                             const Kit_vec& reference, double tolerance,
                                             std::string& why);

// The side to offset a curve placed in a frame to when its record gives
// none: the unit normal of the plane through the frame's z axis and the
// curve (for a conic, normal to the surface it sweeps about the axis; else
// through its start, or its end when the start is on the axis). The zero
// vector for a curve on the axis.
Kit_vec g5r_cgm_offset_direction(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_transfo& frame);
