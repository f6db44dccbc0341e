#pragma once
// One view of a sheet read into a Kit_View: its name, scale, angle,
// placement and frame, its generated geometry, its 2D features, its stored
// tessellation, its pictures and its dress-up.

#include <cstdint>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"
#include "kit/drawings/g5r_drw_details.h"

struct g5r_SpecObject;
struct St_kind_select;
struct St_polyline;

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

// Item `index` of the record's generated items (its "EarlyGenItem" names
// the item's geometry tag) translated into the geometric-set record `set`:
// 1 when the item became a shown curve (inner kind 120, with the item's
// display attributes), else 0 and the set holds inner kind 0 and nothing.
int g5r_drw_read_generated_item(const g5r_DrwViewRecord& record, int index, St_kind_select& set);

// The stored tessellation of the view ("HlrViewattr", its
// "OtherGeneratedObjects" entries with a "DrwGenRep" child): the polylines
// whose every point lies within 1e6 of the view's origin on both axes, in
// order, appended to `out` (the caller frees them, kind 101). The others are
// freed. 1.
int g5r_drw_read_generated_reps(const g5r_DrwViewRecord& record, Kit_tab<St_polyline*>& out);
// One "DrwGenRep" object's "GenRep" byte list decoded into polylines
// appended to `out`; each takes the object's display attributes but keeps
// its own colour. The shared binary reader is left as it was. 1 when the
// object has "GenRep", else 0.
int g5r_drw_read_gen_rep(const g5r_SpecObject* genRep, Kit_tab<St_polyline*>& out);
