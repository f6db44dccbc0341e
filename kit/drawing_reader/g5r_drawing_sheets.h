#pragma once
// The drawing document: its conversion, the drawing object (one table of
// view records per sheet, filled once from the drawing's sheet list), the
// sheets read on demand into Kit_Drawing entities with their views, and
// where each view lies on its sheet.

#include <vector>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/drawings/g5r_drw_details.h"

struct g5r_SpecObject;

// The drawing being read: per sheet, one view record per entry of the
// sheet's view list, in list order. One at a time (g5r_drawing_data()).
class g5r_DrawingData {
public:
    int GetSheetCount() const { return static_cast<int>(m_views.size()); }
    // Sets the sheet count; every sheet starts with no view.
    void SetSheetCount(int count);
    // The number of view records of a sheet; 0 for a sheet out of range.
    int GetViewCount(int sheet) const;
    // Gives the sheet `count` default records (nothing for a sheet out of range).
    void SetViewCount(int sheet, int count);
    // The record, or null when either index is out of range.
    g5r_DrwViewRecord* GetViewRecord(int sheet, int view);
    const g5r_DrwViewRecord* GetViewRecord(int sheet, int view) const;
    // The angle of the view being read, radians; the annotation builders
    // turn texts back by it. 0.
    Kit_StatusValue SetViewAngle(double radians);
    // No sheet left.
    void Clear();

private:
    std::vector<std::vector<g5r_DrwViewRecord>> m_views;
};

// The drawing object, or null when no drawing has been read.
g5r_DrawingData* g5r_drawing_data();
// Replaces any drawing object by an empty one; g5r_drw_present() turns true.
Kit_StatusValue g5r_drw_create();
// Ends the drawing object (with the dimension the texts were built for);
// g5r_drw_present() turns false. Called with the document's other globals.
Kit_StatusValue g5r_drw_free();
// The number of sheets of the drawing read; 0 without a drawing object.
int g5r_drw_sheet_count();

// Converts the open drawing document: container, spec reader, geometry
// stream (type 10, else 7, else none: a drawing may have no 3D geometry),
// Corresp (optional), V4 directory. 0, or a code of g5r_conversion_codes.h
// (or the geometry header's own code).
int g5r_convert_drawing();

// Reads the drawing's sheet list into a new drawing object: each view's
// records, layout entry, placement, generated items and features. 0 (also
// for a drawing without sheets, which makes no object), 1 when there is no
// spec reader, no drawing root, no sheet list, or a sheet without a view
// list (the sheets before it stay). What fails is reported.
int g5r_drw_read_drawing();

// Sheet `sheet` of the drawing read into a new Kit_Drawing: name, format,
// standard, blanked status, and the views with their positions. Always 0;
// the drawing is made even when the sheet cannot be found.
Kit_StatusValue g5r_drw_read_sheets(int sheet, Kit_SmartPtr<Kit_Drawing>& drawing);

// The view's position, scale, angle and placement from its layout entry
// (entry of the sheet's "ViewMU"), its operators, axis system and 2D box.
// 1 when done, 0 when the layout entry has no "X" or no "Y" (the
// placement then stays the identity).
int g5r_drw_read_view_placement(const g5r_SpecObject* view, const g5r_SpecObject* layout,
                                g5r_DrwViewRecord& record);
// 1 when the view's geometry keeps its own origin, 0 when it is centred on
// the view's 2D box (by its operators, type, version and positioning).
int g5r_drw_view_keeps_origin(const g5r_SpecObject* view, const g5r_SpecObject* layout, int type,
                              int algoPos);

// Operator kinds of the drafting catalogue.
inline constexpr int g5r_kDrwOperatorDetail = 18;
inline constexpr int g5r_kDrwOperatorSection = 19;
inline constexpr int g5r_kDrwOperatorQuickDetail = 118;
// 18, 19 or 118 for an operator of the drafting catalogue, -1 for anything
// else (null, no late type, another catalogue or type).
int g5r_drw_operator_kind(const g5r_SpecObject* op);
