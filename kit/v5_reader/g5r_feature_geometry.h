#pragma once
// Points and directions that feature readers take from the geometry of the
// objects a feature links: the object's geometry is translated afresh into a
// neutral record (a line, a plane or a point), read, and released; and the
// placement an object defines by its "_Coord" parameters.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"

class Kit_transfo;
struct g5r_SpecObject;
struct Kit_feat_axis;

// What a translated record gives: a line (start, unit direction), a plane
// (location, unit first axis, unit normal) or a point.
struct g5r_ElementGeometry {
    enum Kind { kNone, kLine, kPlane, kPoint } kind = kNone;
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};  // the line's direction or the plane's normal
    double firstAxis[3] = {0, 0, 0};  // the plane's first axis
};

// The geometry of a record of the single-entity translation: a curve entity
// over a line, a plane with its placement (alone, as a reference plane's
// body gives it, or under a surface entity), or coordinates. kNone for
// anything else or a degenerate line or plane.
g5r_ElementGeometry g5r_feature_geometry_of_record(std::int32_t recordKind, const void* record);
// The same for the geometry of the object; kNone for an object without.
g5r_ElementGeometry g5r_feature_geometry_of_object(const g5r_SpecObject* object);

// Pattern direction: a line gives its start and sign times its direction; a
// plane, for kind 21 (rectangular), its location and sign times its first
// axis, for kind 22 (circular) a zero point and its normal. 1, else 0 and
// the axis unchanged.
int g5r_feature_pattern_direction_from_element(const g5r_SpecObject* element, Kit_feat_axis& axis,
                                               double sign, int kind);
int g5r_feature_direction_from_geometry(const g5r_ElementGeometry& geometry, Kit_feat_axis& axis,
                                        double sign, int kind);
// A plane gives its location and sign times its normal; a line its start and
// sign times its direction. 1, else 0 and the axis unchanged.
int g5r_feature_read_direction_geometry(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                        double sign);
// As the direction, with a mode: a plane gives, in mode 21, its location and
// sign times its first axis, in any other mode a zero point and its normal.
int g5r_feature_compute_thin_geometry(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                      double sign, int mode);
// With "ToProject": the point of the object's geometry (a point, a line's
// start, a plane's location). 1, else 0 and out unchanged.
int g5r_feature_read_to_project_point(const g5r_SpecObject* object, double out[3]);
// The points of the element's geometry appended to points. 1 when it is a
// point, else 0.
int g5r_feature_collect_vertex_points(const g5r_SpecObject* object, Kit_tab<Kit_pnt>& points);

// The placement of the object's "_Coord" parameters (at least twelve:
// component i of origin, X, Y and Z axes at i, i + 3, i + 6, i + 9): status
// 0 and the placement, or -1 and the placement untouched.
void g5r_wire_read_coords(int& status, const g5r_SpecObject* object, Kit_transfo& placement);
// Direction sign times the placement's Z axis, point its origin: 1, else 0.
int g5r_feature_read_placement_transfo(const g5r_SpecObject* object, Kit_feat_axis& axis,
                                       double sign);
