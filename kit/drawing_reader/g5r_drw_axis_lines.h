#pragma once
// Axis lines, centre lines and threads of a view's dress-up as 2D records:
// each a geometric-set record (264) around a line (100), a circle (111) or
// a curve entity (120) holding a trimmed circle, with the display
// attributes of its spec object.

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
struct St_kind_select;
class Kit_2dEntity;

// Adds the records of every element of the dress-up's "CenterAxisLine".
// Always 0.
Kit_StatusValue g5r_drw_read_axis_lines(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject);

// A centre line's cross: the line along its axis, then the line across it
// or, for a centre line with a radius and extensions, its circle. 1 when
// built, 0 without "CoordVectList" (both out null).
int g5r_drw_build_axis_line(const g5r_SpecObject* element, St_kind_select*& first,
                            St_kind_select*& second);
// An axis line. 1 when built; 0 when "AppNoShow" hides it or it has no
// numbers (record null).
int g5r_drw_build_axis_single(const g5r_SpecObject* element, St_kind_select*& record);
// A thread's arc about its centre, placed by the axis object's "DataBloc".
// 1 when built; 0 without "CoordVectList" or its first two values.
int g5r_drw_build_thread_arc(const g5r_SpecObject* element, St_kind_select*& record,
                             const g5r_SpecObject* axisObject);

// The annotation dispatcher's single centre line: a symbol holding both
// curves of the cross. 1 when built, 0 otherwise (out empty).
int g5r_drw_build_center_line_annotation(const g5r_SpecObject* element,
                                         Kit_SmartPtr<Kit_2dEntity>& out,
                                         const g5r_SpecObject* textSource);
