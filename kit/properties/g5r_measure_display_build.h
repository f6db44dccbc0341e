#pragma once
// The working state of one measure display and the small pieces its
// entry displays share: the text line record, number and coordinate
// texts, which customisation scheme applies, and tolerant reads of the
// entry tables (the reader may give fewer entries than the displays read).

#include <cstdint>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/properties/g5r_measure_display.h"

// What the displays of all entries of one measure append to, and the
// placement the last of them sets.
struct g5r_MeasureDisplayBuild {
    explicit g5r_MeasureDisplayBuild(const g5r_MeasureDisplayInput& input) : in(input) {}

    const g5r_MeasureDisplayInput& in;
    Kit_AnnotationTextList texts;
    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    Kit_transfo placement;
    // The last "Angle" and "Radius" results (-1 when none).
    double angle = -1.0;
    double radius = -1.0;
};

// One text line at the position: boxes 2.8 per character wide, 3.5 high.
Kit_AnnotationText g5r_measure_make_text(const Kit_string& text, const Kit_pnt& position);

// The number with six decimals and its unit right after it.
Kit_string g5r_measure_number_text(double value, const char* unit);
// The lines "X = ..mm", "Y = ..mm", "Z = ..mm", each 5 below the one before.
void g5r_measure_add_coordinate_lines(const Kit_pnt& point, Kit_pnt& position,
                                      Kit_AnnotationTextList& texts);

// Which lines the between-measure displays show: all of them without
// customisation, else by the flag bytes the spec stream's version wrote.
enum class g5r_MeasureScheme { Full, A, B };
g5r_MeasureScheme g5r_measure_scheme(const Kit_tab<std::uint8_t>& customization);
// A byte beyond the table counts as not set.
bool g5r_measure_flag(const Kit_tab<std::uint8_t>& customization, std::uint32_t k);

bool g5r_measure_type_is(const Kit_string& type, const char* name);
// Whether any entry's type holds "angle", in any letter case.
bool g5r_measure_has_angle_entry(const g5r_MeasureDisplayInput& input);

// Entry reads that give the origin (or 0) where the table is short.
Kit_pnt g5r_measure_entry_point(const Kit_tab<Kit_tab<Kit_pnt>>& table, std::uint32_t i,
                                std::uint32_t k);
Kit_pnt g5r_measure_entry_point(const Kit_tab<Kit_pnt>& table, std::uint32_t i);
double g5r_measure_entry_value(const Kit_tab<double>& table, std::uint32_t i);

// The unit vector; one of length 1e-8 or less stays as it is.
Kit_pnt g5r_measure_unit(Kit_pnt v);
Kit_tab<Kit_pnt> g5r_measure_pair(const Kit_pnt& a, const Kit_pnt& b);
