#pragma once
// Filling the net and knots of a fresh NURBS surface record.

#include <cstdint>
#include <vector>

#include "kit/records/st_surface_records.h"

// u_count rows of v_count new points (weights 1), form and flags 0; false
// when a block cannot be had (what was made stays for the release).
bool st_nurbs_surface_alloc(St_bspline_surface* s, int32_t u_count, int32_t v_count);
// Copies of the distinct knots and their multiplicities in u or v.
void st_nurbs_surface_set_knots(St_bspline_surface* s, bool u, const double* knots,
                                const int32_t* multiplicities, int32_t count);

// The knots repeated by their multiplicities; empty when they do not fit
// the degree and point count.
std::vector<double> st_expanded_knots(const double* knots, const int32_t* mults, int32_t count,
                                      int32_t degree, int32_t points);
// t clamped to the knot range; the span and its degree + 1 basis values (and
// first derivatives when asked).
int st_basis_at(const std::vector<double>& u, int p, int n, double& t, std::vector<double>& values,
                std::vector<double>* derivatives);
