#pragma once
// Drawing details read as views: a detail view (a DrwDetail whose
// definition's features are read into a view and placed by its
// "2DPosition"), a placed instance of a detail (its content built as one
// symbol), and the feature views both rest on. Nested details are walked
// at most 32 deep and 4096 definitions a walk; a detail that holds itself
// is read once. What is left out goes to the reading diagnostics.

#include <cstdint>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_image_record.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"

struct g5r_SpecObject;
class Kit_Entity;

// One drawing view as the readers work on it.
struct g5r_DrwViewRecord {
    g5r_DrwViewRecord() { Reset(); }

    // Objects that carry an "EarlyGenItem" (the view's generated geometry).
    Kit_tab<int> generatedItems;
    // Objects of the view's feature list.
    Kit_tab<int> features;
    // The view's own coordinates onto the sheet.
    Kit_transfo placement;
    Kit_pnt position{0.0, 0.0, 0.0};
    int axisObject = -1;
    int viewObject = -1;
    int layoutObject = -1;
    // The view's pictures and OLE sites.
    Kit_tab<Kit_ImageRecord> pictures;

    // Both id lists emptied, the three objects unset.
    void Reset();
};

// A view whose content is its feature lists ("_FtrList", then "_FtrList2"):
// 2D wireframe, texts, annotations, dimension systems and nested details.
// `second` pairs its lists with the view object's (texts take their
// counterpart from it). The drawing view scale is divided by the record's
// placement scale meanwhile. Always 0.
Kit_StatusValue g5r_drw_read_view(g5r_DrwViewRecord& record, const g5r_SpecObject* viewObject,
                                  const Kit_SmartPtr<Kit_View>& view, const g5r_SpecObject* second);
// The record's features into the view: points and curves as geometric-set
// records (a curve's colour handed down to the curves it holds, a
// polynomial basis made a B-spline), the others built as texts. What is
// added is counted into the current view's tally.
// A drawn 2D element (a point, line, circle, spline ...), not the sketch's
// own solver, support or axes, which give nothing by design.
bool g5r_drw_is_drawn_element(const g5r_SpecObject* object);

void g5r_drw_build_view_features(const g5r_DrwViewRecord& record,
                                 const Kit_SmartPtr<Kit_View>& view);

// Header word 4 (the colour id) of a curve entity and of the curve it holds:
// a line, circle or B-spline, and a trimmed curve with, down to 8 deep, its
// basis. Other kinds keep theirs. 0.
int g5r_record_set_header_word(St_select* curve, std::int32_t value);
// A trimmed curve over a polynomial basis: the basis becomes the B-spline of
// the polynomial (kind 126), which takes the polynomial's header. Nothing
// for any other curve, or when the conversion gives nothing.
void g5r_drw_convert_polynomial_basis(St_select* curve);
// Counts a geometric-set record into the current view's tally by what it
// holds: a point, a line, a circle (whole or trimmed) or another curve.
void g5r_drw_count_wire(const St_kind_select& set);
// The dimensions of a dimension system's "DimensionList": 0, or -1 when the
// list is missing or empty.
void g5r_drw_read_dimsystem_dimensions(int& status, const g5r_SpecObject* system,
                                       Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);

// 0 when read; -1 when the detail is hidden, has no definition, or its
// definition does not exist.
Kit_StatusValue g5r_drw_read_detail_view(g5r_DrwViewRecord& record, const g5r_SpecObject* detail,
                                         const Kit_SmartPtr<Kit_View>& view);
// Always 0; the built detail joins the view when its build succeeds.
Kit_StatusValue g5r_drw_read_detail_instance(g5r_DrwViewRecord& record,
                                             const g5r_SpecObject* detail,
                                             const Kit_SmartPtr<Kit_View>& view);
// A "DrwDetail" (late type name exactly that) read as a detail view, else
// as an instance, into the view (made when the pointer is empty). 0, or -1
// for any other object.
Kit_StatusValue g5r_drw_read_detail(const g5r_SpecObject* detail, Kit_SmartPtr<Kit_View>& view);
