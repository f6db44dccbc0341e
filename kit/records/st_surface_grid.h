#pragma once
// Filling the net and knots of a fresh NURBS surface record.

#include <cstdint>

#include "kit/records/st_surface_records.h"

// u_count rows of v_count new points (weights 1), form and flags 0; false
// when a block cannot be had (what was made stays for the release).
bool st_nurbs_surface_alloc(St_bspline_surface* s, int32_t u_count, int32_t v_count);
// Copies of the distinct knots and their multiplicities in u or v.
void st_nurbs_surface_set_knots(St_bspline_surface* s, bool u, const double* knots,
                                const int32_t* multiplicities, int32_t count);
