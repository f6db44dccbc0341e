#pragma once
// A drawing view's dress-up read in its fixed order (texts, callouts,
// arrows, area fills, pattern fills, axis lines, dimensions), then the
// details placed in the view.

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/drawings/g5r_drw_details.h"

struct g5r_SpecObject;

// 0 when there is no main spec reader or the view object does not exist,
// else 1. The read options leave out annotations (texts, callouts, arrows,
// fills), drawing geometry (axis lines) or dimensions; the details of the
// view are read in every case.
int g5r_drw_read_dress_up(g5r_DrwViewRecord& record, const Kit_SmartPtr<Kit_View>& view);

// The details (DrwDetail objects) of the view object's "_FtrList", each
// read as a detail view or a placed instance: 0, or -1 when it holds none.
Kit_StatusValue g5r_drw_read_feature_list(g5r_DrwViewRecord& record,
                                          const g5r_SpecObject* viewObject,
                                          const Kit_SmartPtr<Kit_View>& view);
// A DrwDetail: type 126 of the drafting catalogue.
bool g5r_drw_is_draft_catalog_feature(const g5r_SpecObject* object);
