#pragma once
// The displays of a measure of one item: a point, an edge length, a radius,
// the angle of an arc, a plane, a cylinder, a surface or a volume. Without
// customisation every group of lines shows; with it, each group shows when
// its flag byte is 1, and the leaders when some group showed.

#include <cstdint>

struct g5r_MeasureDisplayBuild;

// Picks the display of entry i by its type (any letter case); any other
// type shows nothing.
void g5r_measure_display_item(std::uint32_t i, g5r_MeasureDisplayBuild& build);

void g5r_measure_display_point(std::uint32_t i, g5r_MeasureDisplayBuild& build);
// A length or a plane of a measure that also has an angle entry is shown
// from the first entry's reference point (the arc's centre) instead.
void g5r_measure_display_length(std::uint32_t i, g5r_MeasureDisplayBuild& build);
void g5r_measure_display_plane(std::uint32_t i, g5r_MeasureDisplayBuild& build);
void g5r_measure_display_cylinder(std::uint32_t i, g5r_MeasureDisplayBuild& build);
void g5r_measure_display_surface(std::uint32_t i, g5r_MeasureDisplayBuild& build);
void g5r_measure_display_volume(std::uint32_t i, g5r_MeasureDisplayBuild& build);
// The radius line from the centre to the measured point of the circle, an
// arc on to the selection, the radius or diameter and the centre.
void g5r_measure_display_radius(std::uint32_t i, g5r_MeasureDisplayBuild& build);
// Two arc halves from the offset point to the radii through the arc's ends,
// the angle and the two selections.
void g5r_measure_display_arc_angle(std::uint32_t i, g5r_MeasureDisplayBuild& build);
