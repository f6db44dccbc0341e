#pragma once
// Placement of the value texts of a dimension whose lines were laid out
// from its V4 element: the layouts leave work keys ("__kitf_...") in the
// dimension's attribute map saying where the texts go and what is to be
// done around them; g5r_dim_place_texts reads them, moves the texts, hands
// them to the dimension, fits the leaders to them and removes the keys.
//
// Text reference points: the nine points of a text box, numbered row by
// row from the top (0 top-left, 1 top-centre, 2 top-right, 3 middle-left,
// 4 centre, 5 middle-right, 6 bottom-left, 7 bottom-centre, 8
// bottom-right). Its frame has origin 6, X from 6 to 8 and Y from 6 to 0.
//
// Anchor code ("__kitf_fpos"): 3 x row + column, the row counted from the
// bottom and the column from the left (0 bottom-left, 4 centre, 8
// top-right); any other value counts as 0.

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

// Work keys written by the line layouts and read by the placement.
inline constexpr const char* g5r_dim_key_merge = "__kitf_active_mergeV4V5";
inline constexpr const char* g5r_dim_key_center = "__kitf_center";
inline constexpr const char* g5r_dim_key_xdir = "__kitf_x";
inline constexpr const char* g5r_dim_key_fpos = "__kitf_fpos";
inline constexpr const char* g5r_dim_key_dual_position = "__kitf_DualValPosition";
inline constexpr const char* g5r_dim_key_too_small = "__kitf_active_autotextiftoosmall";
inline constexpr const char* g5r_dim_key_too_small_side = "__kitf_active_iftoosmall_sensout";
inline constexpr const char* g5r_dim_key_extend_leader = "__kitf_extendleader";
inline constexpr const char* g5r_dim_key_extend_arc_leader = "__kitf_extendleader_angular";
inline constexpr const char* g5r_dim_key_normtype = "__kitf_normtype";
inline constexpr const char* g5r_dim_key_asme_radius = "__kitf_active_ASME_radiusmove";
inline constexpr const char* g5r_dim_key_cumulate_xdir = "__kitf_active_cumulate_replace_xdir";
inline constexpr const char* g5r_dim_key_cumulate_ydir = "__kitf_active_cumulate_replace_ydir";
inline constexpr const char* g5r_dim_key_prolong = "__kitf_active_prolonge";
inline constexpr const char* g5r_dim_key_frame = "__kitf_frame";
inline constexpr const char* g5r_dim_key_cumulate_clip = "__kitf_cumulateclip";
inline constexpr const char* g5r_dim_key_remove_lines = "__kitf_active_removelines";
// Lasting attributes, read too.
inline constexpr const char* g5r_dim_key_vertical_offset = "SemanticTextVerticalOffSet";
inline constexpr const char* g5r_dim_key_text_ref_point = "SemanticTextRefPoint";
// Every key containing this is a work key.
inline constexpr const char* g5r_dim_work_key_mark = "__kitf_";

// Reading the dimension's map. Present means the key is there, whatever the
// kind of its value; a value of another kind reads as 0, 0.0 or the zero
// point, and so does a value that is not finite (the keys carry lengths
// read from the file, and a NaN would spread into every text and line).
// A dimension without a map holds nothing.
bool g5r_dim_has_key(const Kit_Dimension& dimension, const char* key);
int g5r_dim_key_int(const Kit_Dimension& dimension, const char* key);
double g5r_dim_key_double(const Kit_Dimension& dimension, const char* key);
Kit_pnt g5r_dim_key_point(const Kit_Dimension& dimension, const char* key);
Kit_vec g5r_dim_key_direction(const Kit_Dimension& dimension, const char* key);

// Places the texts on a dimension laid out from its V4 element and hands
// them to it (see above). Nothing happens unless the map holds
// "__kitf_active_mergeV4V5", the dimension has no texts yet and the list is
// not empty. texts are moved in place; the dimension keeps copies. Returns
// the same dimension; never fails.
Kit_SmartPtr<Kit_Dimension> g5r_dim_place_texts(const Kit_SmartPtr<Kit_Dimension>& dimension,
                                                Kit_AnnotationTextList& texts);

// Drops every attribute whose key contains "__kitf_"; the others stay.
void g5r_dim_strip_work_keys(Kit_Dimension& dimension);

// The number of texts of the main value: the index of the second value
// text when there are exactly two, else the number of texts.
int g5r_dim_main_value_text_count(const Kit_AnnotationTextList& texts);

// The reference points of the box enclosing the chosen texts. mode 0:
// prefix, value, tolerance and suffix texts; 1: every text; 2: those of 0
// and the left and right added texts. allTexts false keeps to the main
// value's texts; innerBoxes picks the inner boxes over the outer ones.
// Writes all nine points and returns 1, or leaves them and returns 0 when
// no text is chosen.
int g5r_dim_texts_reference_points(const Kit_AnnotationTextList& texts, Kit_pnt points[9], int mode,
                                   bool allTexts, bool innerBoxes);

// The union of boxes given as (origin corner, X corner, Y corner), taken in
// the XY plane along the first box's X direction; out receives the three
// corners of the union in the same order. An empty table leaves out empty.
Kit_tab<Kit_pnt>& g5r_dim_union_text_boxes(Kit_tab<Kit_pnt>& out,
                                           const Kit_tab<Kit_tab<Kit_pnt>>& boxes);

// The least and greatest coordinate (0 x, 1 y, 2 z) of the nine points
// after the placement.
void g5r_dim_box_extent_along(const Kit_pnt points[9], const Kit_transfo& placement, int axis,
                              double& min, double& max);

// The frame distance asked by "__kitf_frame", -1 without the key; a value
// of 0 means half the box height.
double g5r_dim_get_frame_value(const Kit_Dimension& dimension, const Kit_pnt points[9]);
// Sets the frame indicator to 1 when the dimension has a frame value.
void g5r_dim_apply_frame_flag(Kit_Dimension& dimension, const Kit_pnt points[9]);
