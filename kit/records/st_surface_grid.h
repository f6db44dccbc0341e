#pragma once
// Filling the net and knots of a fresh NURBS surface record.

#include <cstdint>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "kit/records/st_surface_records.h"

// u_count rows of v_count new points (weights 1), form and flags 0; false
// when a block cannot be had (what was made stays for the release).
bool st_nurbs_surface_alloc(St_bspline_surface* s, int32_t u_count, int32_t v_count);
// Copies of the distinct knots and their multiplicities in u or v.
void st_nurbs_surface_set_knots(St_bspline_surface* s, bool u, const double* knots,
                                const int32_t* multiplicities, int32_t count);

// Fills `full` with each distinct value repeated by its multiplicity; false
// (full untouched) when a multiplicity is below 1 or they do not add up to
// full.size(). The caller owns the array, so nothing is allocated here.
bool st_knot_vector_expand(std::span<double> full, int32_t count, const int32_t* multiplicities,
                           const double* values);

// The knots repeated by their multiplicities; empty when they do not fit
// the degree and point count.
std::vector<double> st_expanded_knots(const double* knots, const int32_t* mults, int32_t count,
                                      int32_t degree, int32_t points);
// t clamped to the knot range; the span and its degree + 1 basis values (and
// first derivatives when asked).
int st_basis_at(const std::vector<double>& u, int p, int n, double& t, std::vector<double>& values,
                std::vector<double>* derivatives);

// The same without allocation: u holds at least n + 1 values, values (and
// derivatives when not null) p + 1 doubles each; p is 64 at most.
int st_basis_at(const double* u, int p, int n, double& t, double* values, double* derivatives);

// A NURBS surface record evaluated at many parameters: its knots expanded
// once, nothing allocated per point. The record must not change while the
// evaluator lives.
class St_NurbsSurfaceEvaluator {
public:
    explicit St_NurbsSurfaceEvaluator(const St_bspline_surface* surface);
    // False when the record has no net or its knots do not fit.
    bool valid() const { return surface_ != nullptr; }
    // As st_nurbs_surface_eval_point, to the last bit.
    bool point(double u, double v, double out[3]) const;
    // The point and its first partial derivatives; u and v are clamped to
    // the knot ranges in place. 0 on success, 1 for a missing point or a
    // vanishing weight sum.
    int point_derivatives(double* u, double* v, double p[3], double pu[3], double pv[3]) const;

private:
    const St_bspline_surface* surface_ = nullptr;
    boost::container::small_vector<double, 64> u_knots_;
    boost::container::small_vector<double, 64> v_knots_;
};
