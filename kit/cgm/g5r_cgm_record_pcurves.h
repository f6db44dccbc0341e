// The p-curves of forms of their own on the record road: parabolas (153),
// hyperbolas (154) and degenerate fins' equations (155), fitted from their
// decoded values as the direct road fits them, over the stream's parameter.
#pragma once

#include <cstdint>

#include "kit/records/st_curve_records.h"

class g5r_CgmRecordCursor;

// The p-curve's (153-155) NURBS form into the reference (kind 126) over
// the stored range, which range receives (lowest first). Throws
// g5r_ReadError with the reason when its values make no curve, it has no
// usable range or it does not fit.
void g5r_cgm_record_fitted_pcurve(g5r_CgmRecordCursor& in, std::int32_t type,
                                  St_curve_entity* curve, double range[2]);
