// The record road for CGM curves: each object is read with its type's
// layout and turned into neutral curve records. A record that cannot be
// read, or whose values would divide by zero or index outside its knots,
// is reported on the reader and gives no curve.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_curve_records.h"

class g5r_CgmReader;

// Curves in a surface's parameter plane (150-154, 160, 170) into the curve
// reference: 0, or 1 for a type not read here or a bad record. range
// receives the curve's stored parameter range; trailer the two 170 trailer
// values (0, 0 otherwise). A 151/152 centre stays as stored: the knot
// correction of NURBS supports needs the surface road of the supporting
// surface (not here yet).
int g5r_cgm_read_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                       double range[2], std::int32_t trailer[2]);

// Space curves (100 line, 101 circle, 102 ellipse, 120 Hermite spline,
// 130 NURBS) into the curve reference: 0, or 1 for a type not read here or
// a bad record. range receives the trimmed parameter range.
int g5r_cgm_read_space_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                             double range[2]);

// A Hermite spline (at least two nodes) into a new polynomial curve of
// n - 1 quintic segments over its nodes.
St_polynomial_curve* g5r_cgm_hermite_polynomial(const g5r_CgmHermite& h);

// The point of a conic basis (circle 111 or ellipse 112) at a record
// parameter (an angle).
St_coords* g5r_cgm_conic_point(const St_conic& conic, bool ellipse, double angle);
