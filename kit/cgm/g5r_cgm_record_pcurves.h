// Degenerate fins' p-curves (155) on the record road: the equation record
// fitted as the direct road fits it (g5r_cgm_equation_pcurve).
#pragma once

#include <cstdint>

#include "kit/records/st_curve_records.h"

class g5r_CgmRecordCursor;

// The equation's NURBS form into the reference (kind 126) over the stored
// range, which range receives. Throws g5r_ReadError with the reason when
// the record holds no equation of the known form or it does not fit.
void g5r_cgm_record_equation_pcurve(g5r_CgmRecordCursor& in, St_curve_entity* curve,
                                    double range[2]);
