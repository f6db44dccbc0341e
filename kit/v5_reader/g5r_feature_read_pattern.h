#pragma once
// The readers of patterns, user patterns and mirrors: the patterned
// elements and features, the directions with their instance counts and
// steps, the kept instances, and the positions of a user pattern's sketch.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

class Kit_feat;
struct g5r_SpecObject;
struct Kit_feat_pattern;
struct Kit_feat_pattern_direction;
struct Kit_feat_user_pattern;
struct Kit_feat_axis_system;
class Kit_pnt;

// Rectangular (kind 0) or circular (kind 1) pattern; the builder has set the
// kind and made its direction records. 1.
int g5r_feat_read_rect_circ_pattern(const g5r_SpecObject* object, Kit_feat_pattern& pattern);
// The features of the object's "_FtrList" that have a kind, each built by
// the feature builder. 1.
int g5r_feat_build_pattern_features(const g5r_SpecObject* object,
                                    Kit_tab<Kit_SmartPtr<Kit_feat>>& features);
int g5r_feat_read_rect_pattern_directions(const g5r_SpecObject* object, Kit_feat_pattern& pattern);
int g5r_feat_read_circ_pattern_directions(const g5r_SpecObject* object, Kit_feat_pattern& pattern);
// One direction from the attributes step, count, sense and element (each
// name followed by the suffix); kind 21 rectangular, 22 circular.
int g5r_feat_read_pattern_direction(const g5r_SpecObject* object,
                                    Kit_feat_pattern_direction& direction, const char* step,
                                    const char* count, const char* sense, const char* element,
                                    const char* suffix, int kind);
// "Posj" of the object "Site" links: rows times columns instances, the first
// always kept, instance i kept when value i is not 0. 1.
int g5r_feat_read_pattern_instances(const g5r_SpecObject* site, Kit_feat_pattern& pattern);

// A user pattern: its patterned objects, anchor, features and the positions
// of the points of its positioning sketch. 1.
int g5r_feat_read_user_pattern(const g5r_SpecObject* object, Kit_feat_user_pattern& pattern);
// A sketch point: 1 and (x, y, 0) from the first two reals of its
// "DataBloc", else 0.
int g5r_feat_read_sketch_point_coords(const g5r_SpecObject* object, double out[3]);
// The positions one member of a user pattern's positioning sketch adds;
// status kitNoError, or kitErrorNullPointer for no object. A sketch point
// of management flags 0, placed on the sketch's plane:
void g5r_feat_user_pattern_sketch_point(int& status, const g5r_SpecObject* point,
                                        Kit_tab<Kit_pnt>& positions,
                                        const Kit_feat_axis_system& plane);
// The points of a projected set's geometry when its management flags are 72:
void g5r_feat_user_pattern_projected_points(int& status, const g5r_SpecObject* object,
                                            Kit_tab<Kit_pnt>& positions);
// The points of a datum's geometry:
void g5r_feat_user_pattern_datum_points(int& status, const g5r_SpecObject* object,
                                        Kit_tab<Kit_pnt>& positions);
// A mirror: the mirrored elements (or its own result), their ids, the
// mirror plane and the features. 1.
int g5r_feat_read_mirror(const g5r_SpecObject* object, Kit_feat& feature);

// Largest "Posj" grid a pattern keeps flags for; a larger one keeps none.
inline constexpr std::int64_t g5r_kPatternMaxInstances = 1 << 20;
