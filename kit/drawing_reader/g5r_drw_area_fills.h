#pragma once
// Area fills of a view's dress-up and pattern fills of its generated
// section shapes, as area-fill records: a geometric-set record (264) around
// a kind-846 record that holds the boundary (847, closed contours) and one
// fill style (832) with its entries (835, one per hatch direction).
//
// An entry's curve style (834) keeps the pattern code as its one-character
// name ("0" hatching, "2" dotting, "3" colouring), the texture as its width
// and the colour in its header; the spacing vector's magnitude is the
// pitch and `first` the origin of the pattern.

#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
struct St_kind_select;
struct St_kind846;
struct St_kind835;

// Adds one record per fill of the dress-up's "AreaFillList". Always 0.
Kit_StatusValue g5r_drw_read_area_fills(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject);
// Adds one record per generated shape of the view that has a pattern. 1.
int g5r_drw_read_generated_view_attrs(const g5r_SpecObject* viewObject,
                                      const Kit_SmartPtr<Kit_View>& view);

// A user area fill's record (its curves built in the axis object's frame).
// 1 when built; 0 otherwise, with record null.
int g5r_drw_build_area_fill_record(const g5r_SpecObject* fill, St_kind_select*& record,
                                   int axisObject);
// The single area fill of the annotation dispatcher: a symbol holding the
// fill's contours as curves, its info the fill's colour id. 0 when built,
// -1 otherwise. (A symbol's geometry list holds curves only: the fill
// style stays with the view's records.)
Kit_StatusValue g5r_drw_build_area_fill(const g5r_SpecObject* fill, Kit_SmartPtr<Kit_Symbol>& out,
                                        int axisObject);

// The fill style of the pattern into the record (replacing any). 1.
int g5r_drw_build_fill_style(const g5r_SpecObject* pattern, St_kind846* fill);
// Entry `index` rebuilt from a hatching (or pattern) object: 1, or 0 when
// the record has no room for it.
int g5r_drw_build_hatch_entry(const g5r_SpecObject* hatching, St_kind846* fill, int index);
// "Color" (red in the top byte, then green, blue) as the colour of the
// record, its boundary and entry `index`: 1, 0 without a readable colour
// or entry.
int g5r_drw_set_fill_colour(const g5r_SpecObject* object, St_kind846* fill, int index);
// "Pitch" (0 when absent) as entry `index`'s spacing: 1, 0 without entry.
int g5r_drw_set_fill_pitch(const g5r_SpecObject* object, St_kind846* fill, int index);
// Entry 0 as a dotting or a colouring of the pattern. 1, 0 without entry.
int g5r_drw_build_dotting(const g5r_SpecObject* pattern, St_kind846* fill);
int g5r_drw_build_colouring(const g5r_SpecObject* pattern, St_kind846* fill);
// The entries of "Hatching" plus one, 0 without it. 0.
int g5r_drw_count_hatchings(const g5r_SpecObject* pattern, int& count);

// Fill style access for readers of the records: the number of entries and
// entry `index` (null past the count or when empty).
int g5r_drw_fill_entry_count(const St_kind846* fill);
St_kind835* g5r_drw_fill_entry(const St_kind846* fill, int index);
