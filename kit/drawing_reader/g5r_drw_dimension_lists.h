#pragma once
// The dimensions a drawing view lists ("DimensionList") and those of its
// dimension systems ("DimSystemList"), built through the dispatcher's
// dimension row and added to the view. Every dimension selected is counted
// as listed and every one added as built; what is listed but not built is
// said in the reading diagnostics, never dropped silently.

#include <string>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;

// What the readers of one view's lists met.
struct g5r_DrwDimensionTally {
    int listed = 0;
    int built = 0;
    int failed = 0;  // handed to the builder, which gave nothing
};

// The dimensions of the owner's "DimensionList" whose late type name starts
// with "DrwDimension" and that are shown, on a visible layer and active;
// the view's angle is published for each. Status 0, or -1 without the
// list. With a tally the counts go there; without one, the dimensions not
// built are said at once.
void g5r_drw_read_dimension_list(int& status, const g5r_SpecObject* owner,
                                 const Kit_SmartPtr<Kit_View>& view,
                                 g5r_DrwDimensionTally* tally = nullptr);
// The dimensions of every shown "DrwDimSystem" of the owner's
// "DimSystemList" (a system with an empty list adds nothing, the walk goes
// on). Status 0, or -1 without the list.
void g5r_drw_read_dimsystem_list(int& status, const g5r_SpecObject* owner,
                                 const Kit_SmartPtr<Kit_View>& view,
                                 g5r_DrwDimensionTally* tally = nullptr);
// One warning in the reading diagnostics when the view's dimensions were
// not all built, naming the view and why.
void g5r_drw_report_dimensions(const g5r_DrwDimensionTally& tally, const std::string& viewName);
