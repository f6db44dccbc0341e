#pragma once
// The interpolation system of a B-spline solved on its band: the row of a
// sample parameter has at most degree + 1 basis values, side by side, so the
// elimination costs n p^2 instead of the n^3 of a dense inverse.

#include <array>
#include <cstdint>
#include <vector>

#include "kit/records/st_header.h"

// Control points of the degree-p curve over the expanded knots that passes
// through the points at the parameters. False when the sizes disagree, a
// parameter lies outside its basis functions' support or a pivot vanishes
// (the system is singular).
bool st_collocation_solve(const std::vector<double>& parameters, const std::vector<double>& knots,
                          int32_t p, const std::vector<St_coords*>& points,
                          std::vector<std::array<double, 3>>* control);
