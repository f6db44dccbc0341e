// Points and curve objects on the record road: the point geometries under a
// point object (10, 11, 12, 14), the derived curve (110), and the
// dispatcher that reads any point, curve or curve on a surface by its type.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/records/st_curve_records.h"

class g5r_CgmReader;

// Reads a curve object of any type the record road knows into curve: 3D
// curves (100, 101, 102, 110, 120, 130), p-curves and curves on surfaces
// placed in space. box: the wanted range, updated with the range read;
// limits optional; start and end, when both given, receive the end points
// of a curve on a surface instead. 0, or non-zero on failure (1 for a type
// not read here).
int g5r_cgm_read_geometry_object(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                                 double box[4], g5r_CgmCurveLimits* limits, St_coords* start,
                                 St_coords* end, int option);

// The position of a point object (13) from its geometry. 0, or 1 when the
// object is not a point, has no geometry of a known type, or its curve or
// surface cannot be read (a point on a surface without its surface has no
// position in space; coords unchanged).
int g5r_cgm_read_point_geometry(g5r_CgmReader& reader, std::int32_t key, St_coords* coords);

// The point of a curve object at the stream's parameter t in span (as a
// point on it stores them; span 0: t absolute) and of a surface object at
// the stream's (u, v), as the point objects above are placed. 0, or 1 when
// the object is not read.
int g5r_cgm_record_point_on_curve(g5r_CgmReader& reader, std::int32_t curveKey, double t,
                                  std::int32_t span, St_coords* coords);
int g5r_cgm_record_point_on_surface(g5r_CgmReader& reader, std::int32_t surfaceKey, double u,
                                    double v, St_coords* coords);
