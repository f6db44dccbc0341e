// The p-curves of the direct road that the common layouts do not cover as
// kit curves: parabolas (153), hyperbolas (154) and the closed-form curves
// of degenerate fins (155).
#pragma once

#include <string>

#include "kit/base/kit_smartptr.h"
#include "kit/cgm/g5r_cgm_layouts.h"

class Kit_Curve;

// 155: a range, then two sub-records: the first must be of kind 1 with
// values (0, 1, 0), the second of kind 7 with the five coefficients of
// u = t, v = a atan(b cos(c t + d)) + e. Any other kind or value leaves
// valid false (reading stops at the first such sub-record).
struct g5r_CgmEquationPCurve {
    double t0 = 0, t1 = 0;
    bool valid = false;
    double coefficients[5] = {};
};
void g5r_cgm_layout_equation_pcurve(g5r_CgmRecordCursor& in, g5r_CgmEquationPCurve& out);

// A parabola (y^2 = 2 p x in its frame) or hyperbola (semi-axes p, q) in
// the parameter plane, its frame the stored first and second directions,
// trimmed to range (lowest first) when given, else to its stored range.
// Empty with the reason for a frame, size or range no kit curve takes.
Kit_SmartPtr<Kit_Curve> g5r_cgm_plane_conic_pcurve(const g5r_CgmConicPlane& conic, bool parabola,
                                                   const double* range, std::string& why);

// The NURBS form of a valid equation record over range (lowest first) when
// given, else over its stored range; empty with the reason otherwise.
Kit_SmartPtr<Kit_Curve> g5r_cgm_equation_pcurve(const g5r_CgmEquationPCurve& equation,
                                                const double* range, std::string& why);
