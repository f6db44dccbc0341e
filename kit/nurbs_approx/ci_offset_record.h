#pragma once
// Offset approximation of neutral records: the offset surface record
// (kind 240) as a NURBS surface record (kind 236), its basis prepared over a
// box widened toward its knots, and the conversions between NURBS surface
// records and the library's surfaces.

#include <memory>

#include "kit/base/kit_status.h"
#include "kit/records/st_surface_records.h"

class Kit_Ci_S_NURBS;

// Record form to library form (knots without their outermost values,
// marked rational) and back (a new record); null for a record the kit
// refuses or a surface without a net.
std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_FromNurbsRecord(const St_bspline_surface* record);
St_bspline_surface* Kit_Ci_ToNurbsRecord(const Kit_Ci_S_NURBS& surface);

// Each bound of the box (umin, umax, vmin, vmax) within 1e-4 of a distinct
// knot of the record takes that knot (the last such knot); a direction keeps
// its values unless one bound snapped and the range stays above 1e-6.
void Kit_Ci_SnapBoxToKnots(const St_bspline_surface* record, double box[4]);
// Each bound moved out by a tenth of its distance to the nearest knot lying
// more than 0.01 beyond it (none: it stays).
void Kit_Ci_WidenBoxTowardKnots(const St_bspline_surface* record, double box[4]);

// The offset of the NURBS record by the distance into *result (passed in
// empty; set only when a record comes). Returns the status it fills: 0 with
// a result, kitErrorCannotCompute without.
Kit_StatusValue Kit_Ci_OffsetNurbs(Kit_StatusValue& status, const St_bspline_surface* record,
                                   double distance, St_bspline_surface** result);

// The offset surface record's NURBS form into *result (passed in empty),
// within the box of its basis when one is given (the caller's box is not
// changed), with the offset record's header. 0 with a result,
// kitErrorCannotCompute without, kitErrorNullPointer for no record or no
// place for the result.
int Kit_Ci_OffsetSurfaceRecord(const St_offset_surface* offset, const double* box,
                               St_bspline_surface** result);
