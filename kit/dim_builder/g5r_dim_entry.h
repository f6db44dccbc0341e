#pragma once
// The entry of the dimension builder: a dimension's spec object becomes one
// Kit_Dimension, either from the V4 element it stands on (the presentation
// builder) or by its type code (the per-type builders). The entry owns the
// current dimension record (g5r_dim_current_record()): every build makes a
// fresh one, and g5r_dim_free_record destroys the last.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Dimension;
struct g5r_SpecObject;

// The dimension source option of the reading options (2 when there are
// none): 2 builds from the V4 element first, any other value by type.
int g5r_dim_source_mode();

// Builds the dimension of `spec` into `dimension`. 0, or -1 when nothing
// usable was built; callers use the slot only when the status is not -1.
// A dimension without its V4 element fails on the V4 road; one whose
// element does not decode is built by type.
Kit_StatusValue g5r_drw_build_dimension(const g5r_SpecObject* spec,
                                        Kit_SmartPtr<Kit_Dimension>& dimension);

// The build by type alone: the slot is emptied, a fresh record is read,
// the type code selects the builder, then the finishing step. 0 or -1.
Kit_StatusValue g5r_dim_build_by_type(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);

// The finishing step on a built dimension: display status, the colours of
// its leaders and polylines, "Kit_Precision", "Kit_DualPrecision" (when not
// 0) and the frame options, from the current record. Nothing for an empty
// slot.
void g5r_dim_finish(const g5r_SpecObject* spec, Kit_SmartPtr<Kit_Dimension>& dimension);

// The builder type codes know: the kind code of Kit_Dimension for a type
// code, or -1 for a code no builder takes.
int g5r_dim_kind_of_type(int typeCode);

// Replaces the current record by a fresh one of defaults, owned here.
struct g5r_DimensionRecord;
g5r_DimensionRecord& g5r_dim_new_record();
// Destroys the record made here, if any, and clears the current pointer
// when it pointed at it.
void g5r_dim_free_record();
