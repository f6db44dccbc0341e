#pragma once
// Area fills of a view's dress-up and pattern fills of its generated
// section shapes, as area-fill records.

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;

// Adds one record per fill of the dress-up's "AreaFillList". Always 0.
Kit_StatusValue g5r_drw_read_area_fills(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject);
// Adds one record per generated shape of the view that has a pattern. 1.
int g5r_drw_read_generated_view_attrs(const g5r_SpecObject* viewObject,
                                      const Kit_SmartPtr<Kit_View>& view);
