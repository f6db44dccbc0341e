#pragma once
// The extension lines and the dimension-line leaders of a dimension built
// by type, from its layout record (the line layout filled it) and the
// funnel of the current dimension record.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"
#include "kit/fdt/g5r_annotation_records.h"

class Kit_Leader;

// The two extension-line polylines: measured point, the gap, the line end
// plus the overrun; a funnel where the current record asks for one. An
// extension line of no length stays empty. Status 0.
Kit_StatusValue g5r_dim_extension_line_layout(g5r_AnnotTextRecord record, Kit_tab<Kit_pnt>& first,
                                              Kit_tab<Kit_pnt>& second);

// Ends the polyline with a funnel: off the line, slanted sideways, then
// parallel to its end; side +1 steps left of the line's direction, -1
// right. 0, or -1001 (unchanged) for fewer than 2 points, or -1
// (unchanged) for an angle whose slant has no run (-90 degrees).
int g5r_dim_add_funnel(Kit_tab<Kit_pnt>& polyline, int side);

// The two dimension-line leaders for a layout code (100, 103, 104, 109,
// 114, 200); both slots are emptied first. Status 0, or that of the
// two-leader layout for code 114.
Kit_StatusValue g5r_dim_dimension_line_layout(g5r_AnnotTextRecord record,
                                              const Kit_pnt& textRefPoint,
                                              const Kit_pnt& textDirection, double width, int code,
                                              Kit_SmartPtr<Kit_Leader>& leader1,
                                              Kit_SmartPtr<Kit_Leader>& leader2);
