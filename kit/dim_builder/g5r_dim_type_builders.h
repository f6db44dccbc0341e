#pragma once
// The per-type builders of a dimension built by type: one frame (line
// layout, merge exit, creation with keys, frame and indicators, lines and
// leaders), differing by type code in the layout codes, the kind and the
// leader polylines of types 105, 109 and 200.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

class Kit_Dimension;
class Kit_Leader;
struct g5r_SpecObject;

// Each: 0, or -1 (what was already stored in the slot stays).
Kit_StatusValue g5r_dim_build_general(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);
Kit_StatusValue g5r_dim_build_angular(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);
Kit_StatusValue g5r_dim_build_type105(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);
Kit_StatusValue g5r_dim_build_type109(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);
Kit_StatusValue g5r_dim_build_type114(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension);
Kit_StatusValue g5r_dim_build_cumulated(const g5r_SpecObject* spec,
                                        Kit_SmartPtr<Kit_Dimension>& dimension);

// The builder of a type code, or null for a code none takes.
using g5r_DimTypeBuilder = Kit_StatusValue (*)(const g5r_SpecObject*, Kit_SmartPtr<Kit_Dimension>&);
g5r_DimTypeBuilder g5r_dim_builder_of_type(int typeCode);

// Moves the last segment of an extension line sideways by twice the funnel
// depth of the current record (times the view scale), to the left of the
// segment for side +1 and to the right for -1, unless the segment points
// straight at the leader's terminator. 0, or -1001 for fewer than 2 points.
int g5r_dim_shift_last_segment(Kit_tab<Kit_pnt>& points, const Kit_SmartPtr<Kit_Leader>& leader,
                               int side);
