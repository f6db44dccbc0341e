#pragma once
// Evaluation of NURBS curve records (kind 126) and the parameter of a point
// on them.

#include <vector>

#include <boost/container/small_vector.hpp>

#include "kit/records/st_curve_records.h"

// True when degree, counts, multiplicities and arrays of the record agree,
// so that evaluation may index them.
bool st_nurbs_curve_is_valid(const St_bspline_curve* curve);
// The knot values repeated by their multiplicities (empty for an invalid
// record).
std::vector<double> st_nurbs_curve_expanded_knots(const St_bspline_curve* curve);

// A curve record evaluated at many parameters: checked and its knots
// expanded once, nothing allocated per point (the usual knot counts need no
// allocation at all). The record must not change while the evaluator lives.
class St_NurbsCurveEvaluator {
public:
    explicit St_NurbsCurveEvaluator(const St_bspline_curve* curve);
    // False for an invalid record: every evaluation then fails.
    bool valid() const { return curve_ != nullptr; }
    // As st_nurbs_curve_eval_point_derivative, to the last bit.
    int eval(double t, St_coords* point, St_cartesian_point* derivative) const;

private:
    int eval_inside(double t, double point[3], double derivative[3]) const;

    const St_bspline_curve* curve_ = nullptr;
    boost::container::small_vector<double, 128> knots_;
};

// Point and first derivative at t (clamped to the curve's range); either
// output may be null. 0 on success, 1 for an invalid record or a vanishing
// weight sum.
int st_nurbs_curve_eval_point_derivative(const St_bspline_curve* curve, double t, St_coords* point,
                                         St_cartesian_point* derivative);
// The parameter of the curve point nearest to the given point by Newton
// steps from the nearest control point; 0 on success, 1 on failure.
int st_nurbs_curve_point_parameter(const St_coords* point, const St_bspline_curve* curve,
                                   double* t);
