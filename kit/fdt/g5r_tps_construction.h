#pragma once
// The construction geometry of an annotation set (points, lines, planes,
// circles, cylinders and thread symbols the designer made to show what a
// tolerance refers to): one Kit_Body per object, tagged with its kind, its
// display name, colour, hidden state and the ids of the part geometry it
// stands for. Coordinates are stored in metres; the engine reads them with
// the factor 1000.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_body.h"

class g5r_FdtEngine;
class Kit_Curve;
struct g5r_SpecAttribute;
struct g5r_SpecObject;

// 0 and the body in `out`; -1003 when the kind is known but gave no body
// (curves, or too little data); -1000 with the "Not Processed" trace line
// for an object of no construction kind (`out` untouched).
int g5r_tps_build_construction_geometry(const g5r_FdtEngine& engine, const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Entity>& out);

// The name the user saw, made from the tail of "Name" past its first 33
// characters: 1 and that name (or the full name when no prefix is known),
// 0 and the empty text without a "Name" text.
int g5r_tps_display_name(const g5r_SpecObject* object, Kit_string& out);

// --- shared readers; each leaves its outputs alone when it fails ---

// 1 and the object that value `index` of the attribute links to; 0 when
// there is no such link or object.
int g5r_tps_follow_link(const g5r_SpecObject* object, const char* name, int index,
                        const g5r_SpecObject*& out);
Kit_pnt g5r_tps_point_from_reals(const g5r_SpecAttribute& attribute);
// 1 when the attribute's first value is a real and it has three values.
int g5r_tps_read_point(const g5r_SpecObject* object, const char* name, Kit_pnt& out, double factor);
// 1 when value `index` is a list of more than two values starting with a real.
int g5r_tps_read_list_point(const g5r_SpecObject* object, const char* name, int index, Kit_pnt& out,
                            double factor);
// 1 and the colour id of the object's display colour; 0 without one.
int g5r_tps_read_color(const g5r_SpecObject* object, int& colorId);
int g5r_tps_read_point_and_color(const g5r_SpecObject* object, const char* name, Kit_pnt& out,
                                 int& colorId, double factor);
// A length kept in the parameter object the attribute links to. 1 when an
// entry was found to test, 0 without the link or the parameter's values.
int g5r_tps_read_linked_length(const g5r_SpecObject* object, const char* name, double& out,
                               double factor);

// --- shape readers and builders ---

int g5r_tps_read_line_points(const g5r_SpecObject* object, Kit_pnt& start, Kit_pnt& end,
                             int& colorId, double factor);
int g5r_tps_read_plane_corners(const g5r_SpecObject* object, Kit_pnt& leftDown, Kit_pnt& leftUp,
                               Kit_pnt& rightDown, Kit_pnt& rightUp, int& colorId, double factor);
int g5r_tps_read_ttrs_axes(const g5r_SpecObject* object, Kit_vec& first, Kit_vec& second,
                           double factor);
int g5r_tps_read_circle(const g5r_SpecObject* object, Kit_pnt& centre, Kit_vec& xDirection,
                        Kit_vec& normal, double& radius, int& colorId);
int g5r_tps_read_cylinder(const g5r_SpecObject* object, Kit_pnt& origin, Kit_vec& reference,
                          Kit_vec& axis, double& radius, int& colorId, double factor);

// Each gives an empty pointer when its deciding value is missing.
Kit_SmartPtr<Kit_Body> g5r_tps_build_point(const g5r_SpecObject* object, double factor);
Kit_SmartPtr<Kit_Body> g5r_tps_build_line(const g5r_SpecObject* object, double factor);
Kit_SmartPtr<Kit_Body> g5r_tps_build_plane(const g5r_SpecObject* object, double factor);
Kit_SmartPtr<Kit_Body> g5r_tps_build_circle(const g5r_SpecObject* object, double factor);
Kit_SmartPtr<Kit_Body> g5r_tps_build_cylinder(const g5r_SpecObject* object, double factor);
// The drawing symbol of a thread: three three-quarter circles joined by two
// lines. Always a body.
Kit_SmartPtr<Kit_Body> g5r_tps_build_thread(const g5r_SpecObject* object, double factor);
// A circle trimmed to [start, end], with its own colour and blanked status.
Kit_SmartPtr<Kit_Curve> g5r_tps_build_arc(const Kit_pnt& centre, const Kit_vec& xDirection,
                                          const Kit_vec& normal, double radius, int colorId,
                                          int blanked, double start, double end);

// The body every builder starts from: its attribute map with the colour,
// the blanked status 1 for a hidden object, and the display name.
Kit_SmartPtr<Kit_Body> g5r_tps_new_body(const g5r_SpecObject* object, int colorId);
