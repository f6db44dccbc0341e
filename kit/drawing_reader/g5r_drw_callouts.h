#pragma once
// Callouts of a drawing view: the mark that announces another view. A
// detail callout is its texts and the outline of the enlarged region; a
// section callout its cutting profile, corner marks, texts and the two
// arrows of the viewing direction. Each becomes one Kit_Symbol.

#include <vector>

#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/records/st_curve_records.h"

struct g5r_SpecObject;

// Adds one symbol per detail callout built and per section callout of the
// view object's "DrwCalloutList" (other callouts are not read). 0, or -1
// without a "DrwCalloutList".
Kit_StatusValue g5r_drw_read_callouts(const g5r_SpecObject* viewObject,
                                      const Kit_SmartPtr<Kit_View>& view);
// 0 and the symbol; -1 when no text of "Text1" is built.
Kit_StatusValue g5r_drw_build_detail_callout(const g5r_SpecObject* callout,
                                             Kit_SmartPtr<Kit_Symbol>& out);
// 0 and the symbol (always built).
Kit_StatusValue g5r_drw_build_section_callout(const g5r_SpecObject* callout,
                                              Kit_SmartPtr<Kit_Symbol>& out);

// The curves below a callout's "FeatureDef" objects, their "Sketch"
// objects and those sketches' "_FtrList", appended to `curves` as symbol
// geometry (the caller's). 0 when the attribute exists, else -1.
int g5r_drw_read_callout_featuredef(const g5r_SpecObject* callout,
                                    std::vector<St_curve_entity*>& curves);
int g5r_drw_read_callout_sketch(const g5r_SpecObject* featureDef,
                                std::vector<St_curve_entity*>& curves);
int g5r_drw_read_sketch_curves(const g5r_SpecObject* sketch, std::vector<St_curve_entity*>& curves);
// The points and curves of a section callout's profile added to the
// profile's geometry: 1, or 0 when the pointer is empty.
int g5r_drw_read_callout_profile(const g5r_SpecObject* callout,
                                 std::vector<St_curve_entity*>& profile);
// The circle of a "Circle" object's "DataBloc" (centre values 0 and 1,
// radius value 3) with the object's display attributes; null with 6 values
// or fewer.
St_curve_entity* g5r_drw_build_circle_from_databloc(const g5r_SpecObject* circle);
// The symbol geometry that holds a curve entity (taken over); null for null.
St_curve_entity* g5r_record_wrap_curve(St_curve_entity* curve);

// The shape of a section callout's arrow.
struct g5r_DrwArrowShape {
    double headLength = 0.0;
    double headWidth = 0.0;
    double leaderLength = 0.0;
    double leaderAngle = 0.0;  // radians
    int terminator = 1;
};
void g5r_drw_read_arrow_shape(const g5r_SpecObject* arrow, g5r_DrwArrowShape& shape);
