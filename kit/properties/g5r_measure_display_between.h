#pragma once
// The displays of a measure between two selections: a distance (or a
// thickness) and an angle between.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"

struct g5r_MeasureDisplayBuild;

// Entry i of type "Distance between" or "Thickness": the dimension line
// moved off the measured segment, with its value, its selections and where.
void g5r_measure_display_distance(std::uint32_t i, g5r_MeasureDisplayBuild& build);
// Entry i of type "Angle Between": two arc halves about the apex through
// the offset point, with the value and the selections.
void g5r_measure_display_angle_between(std::uint32_t i, g5r_MeasureDisplayBuild& build);

// The extension lines of the angle of entry i: from the farther of each
// measured point and its arc end to where the legs meet; the legs
// themselves when they do not meet (parallel, or a leg of no length).
void g5r_measure_angle_extension_lines(const Kit_tab<Kit_pnt>& refPoints,
                                       const Kit_tab<Kit_tab<Kit_pnt>>& points, std::uint32_t i,
                                       const Kit_pnt& a1, const Kit_pnt& a2,
                                       Kit_tab<Kit_pnt>& first, Kit_tab<Kit_pnt>& second);
