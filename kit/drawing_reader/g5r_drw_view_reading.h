#pragma once
// One view of a sheet read into a Kit_View: its name, scale, angle,
// placement and frame, its generated geometry, its 2D features, its stored
// tessellation, its pictures and its dress-up.

#include <cstdint>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/drawings/g5r_drw_details.h"

// How a generated item's geometry tag becomes a record: the reader frame
// (above this folder) hands its entity translation in before it reads a
// drawing. 0 when processed (record null when nothing was made).
using g5r_DrwTranslateEntity = int (*)(std::int32_t key, std::int32_t& kind, void*& record);
void g5r_drw_set_translator(g5r_DrwTranslateEntity translate);

// 0 when read; -1 when the view object does not exist or the view is
// blanked and blanked views are skipped. `position` receives the view's
// position on the sheet.
Kit_StatusValue g5r_drw_read_sheet_view(g5r_DrwViewRecord& record,
                                        const Kit_SmartPtr<Kit_View>& view, Kit_pnt& position);
