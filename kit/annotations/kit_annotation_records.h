#pragma once
// The neutral records by which annotations hand out their drawing geometry:
// curve selects (kind-first type code 100 line, 101 polyline, 111 circle,
// 130 trimmed curve) that the receiver owns and releases with
// st_free_curve_entity.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/records/st_curve_records.h"

class Kit_transfo;
struct St_transformation;

// A select of the kind holding the record (taken over).
St_curve_entity* kit_ann_curve_select(int32_t kind, void* record);
St_curve_entity* kit_ann_line_select(const Kit_pnt& start, const Kit_pnt& end);
St_curve_entity* kit_ann_circle_xy_select(double x, double y, double radius);
// A polyline record through the points (count 0 gives an empty polyline).
St_polyline* kit_ann_new_polyline(const Kit_pnt* points, int32_t count);
// The points of a polyline record; a missing point reads as the origin.
Kit_pnt kit_ann_polyline_point(const St_polyline* polyline, int32_t i);

// The transformation record that places an annotation's records like the
// transfo: the axes come unit length (divided by the length x of the X
// axis) and x joins the scale, so radii and arrow sizes follow the scale.
St_transformation* kit_ann_transformation_record(const Kit_transfo& transfo);
