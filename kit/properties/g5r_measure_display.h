#pragma once
// The display of a measure: its dimension entries (points, offsets,
// values) become one dimension annotation with its text lines and leaders,
// placed in the frame of the last entry shown. The displays of the entries
// are in g5r_measure_display_between.h and g5r_measure_display_item.h.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_Fdt;

struct g5r_MeasureDisplayInput {
    Kit_tab<Kit_string> types;
    Kit_tab<Kit_tab<Kit_pnt>> points;
    Kit_tab<Kit_pnt> refPoints;
    Kit_tab<Kit_tab<Kit_pnt>> offsets;
    Kit_tab<double> values;
    Kit_tab<double> values2;
    Kit_tab<Kit_tab<Kit_pnt>> entityPoints;
    double initialDirection[3] = {0.0, 0.0, 0.0};
    Kit_tab<Kit_string> resultNames;
    Kit_tab<double> resultValues;
    Kit_string selectionText1;
    Kit_string selectionText2;
    Kit_tab<std::uint8_t> customization;
    Kit_RGB lineColor{-1, -1, -1, -1};
    int lineThickness = 0;
    Kit_RGB annotationColor{-1, -1, -1, -1};
    std::uint8_t blanked = 0;
};

// Always makes the annotation; 0.
int g5r_measure_build_display(const g5r_MeasureDisplayInput& input, Kit_SmartPtr<Kit_Fdt>& out);

class Kit_AnnotationTextList;
class Kit_Leader;
class Kit_transfo;

// The frame of a display from three points (the origin the second), with
// up to five point tables and the text origin put into it. Three points on
// one line give the frame of the view.
void g5r_measure_display_frame(const Kit_pnt frame[3], Kit_tab<Kit_pnt>* lists[5],
                               Kit_transfo& placement, Kit_pnt& textOrigin);
void g5r_measure_points_to_frame(Kit_tab<Kit_pnt>& points, const Kit_transfo& placement);
// A text line the spacing below the position (which follows it); an empty
// text adds nothing.
void g5r_measure_add_text_line(const Kit_string& text, Kit_pnt& position, int spacing,
                               Kit_AnnotationTextList& texts);
// A leader along the first two points (none when they coincide), with its
// extension line; straight or an arc about the centre.
void g5r_measure_add_leader(const Kit_tab<Kit_pnt>& points, const Kit_tab<Kit_pnt>& second,
                            bool arrow, bool straight, std::uint8_t arcSide, double radius,
                            const Kit_pnt& centre, Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders);
