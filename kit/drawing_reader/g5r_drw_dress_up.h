#pragma once
// A drawing view's dress-up read in its fixed order (texts, callouts,
// arrows, area fills, pattern fills, axis lines, dimensions), then the
// details placed in the view.

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/drawings/g5r_drw_details.h"

// 0 when there is no main spec reader or the view object does not exist,
// else 1.
int g5r_drw_read_dress_up(g5r_DrwViewRecord& record, const Kit_SmartPtr<Kit_View>& view);
