#pragma once
// Axis lines, centre lines and threads of a view's dress-up as 2D records.

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;

// Adds the records of every element of the dress-up's "CenterAxisLine".
// Always 0.
Kit_StatusValue g5r_drw_read_axis_lines(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject);
