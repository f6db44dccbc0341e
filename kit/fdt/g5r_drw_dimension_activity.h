#pragma once
// Whether a drawing dimension is switched off: the readers of a view's
// dimensions skip the ones answered 0.

#include <cstdint>

// 0 when the dimension's "InactivationFlag" parameter is true, or when its
// "JeleV4Elt" holds something other than a V4 element; 1 otherwise (also
// for an id that names no object).
int g5r_drw_dimension_is_active(std::int32_t specObjectId);
