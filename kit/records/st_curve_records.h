/*
 * Plain structs hold the curve data, linked by raw pointers that start out null, so a default-made
 * record has no geometry yet. Variable-length data is a count beside a separate array, and the two
 * have to change together. Where a record can hold its curve or its segments in more than one way,
 * an integer tag says how to read it and must be set in step with the pointers. Records are filled
 * from one another by the st_copy functions and given up through the st_free function of their own
 * type.
 */
#pragma once
// Layouts of the curve kinds (100-192) with their copies and releases.

#include <cstdint>

#include "kit/records/st_base_records.h"

using St_curve_entity = St_select;  // 120

struct St_line {  // 100
    St_header header;
    St_coords* start = nullptr;
    St_coords* end = nullptr;
    St_vector* direction = nullptr;
    St_coords* further_point = nullptr;
    double last = 1.0;
};

struct St_polyline {  // 101, and the poly loop 322
    St_header header;
    // Length of `points`, which is an array of pointers: the array and the coordinates it leads to
    // are separate objects, and a copy of the struct by plain assignment would share both.
    int32_t count = 0;
    St_coords** points = nullptr;
};

struct St_conic {  // 111 (circle: a radius), 112, 113
    St_header header;
    St_kind_select* position = nullptr;  // axis2 placement select
    double first = 0.0;
    double second = 0.0;
};

struct St_parabola {  // 114
    St_header header;
    St_kind_select* position = nullptr;
    double focal_distance = 0.0;
};

struct St_kind119 {
    St_header header;
    St_curve_entity* first = nullptr;
    St_curve_entity* second = nullptr;
};

// 121-126: one layout; the knot data belong to 124 and 126, the weights to
// 125 and 126. The release frees whatever is present.
struct St_bspline_curve {
    St_header header;
    int32_t degree = 0;
    int32_t count = 0;
    St_coords** points = nullptr;
    int32_t form = 5;
    int32_t closed = -1;
    int32_t reserved = 0;
    int32_t self_intersect = -1;
    // Counts distinct knots, not the expanded knot vector. In a B-spline the multiplicities add up
    // to count + degree + 1: a cubic with 4 points and 2 distinct knots has multiplicities 4 and
    // 4, and 8 = 4 + 3 + 1.
    int32_t knot_count = 0;
    int32_t* multiplicities = nullptr;
    double* knots = nullptr;
    int32_t knot_spec = 0;
    double* weights = nullptr;  // count entries
};

struct St_bspline_curve_select {  // 127
    St_header header;
    int32_t kind = 0;  // 121-126
    // Untyped, so `kind` is the only guide to what it points at; set both together.
    void* item = nullptr;
    // The inline form has no room for knots or weights, so a curve that needs them has to be held
    // through `item`.
    int32_t degree = 0;  // the inline curve, used when kind is 0
    int32_t count = 0;
    St_coords** points = nullptr;
    int32_t form = 5;
    int32_t closed = -1;
    int32_t reserved = 0;
    int32_t self_intersect = -1;
};

constexpr int32_t kStTrimParameter = 10000;
constexpr int32_t kStTrimPoint = 30;

// A trim: a parameter (kind 10000) or a point (kind 30); the kind is the tag.
// A surface curve's associated geometry: a pcurve (140) or a surface (237).
using St_pcurve_or_surface = St_kind_select;

// One value under a tag. The default kind 0 matches neither accessor, so a fresh trim reads as no
// point and as parameter 0.0.
struct St_trim_value {
    int32_t kind = 0;
    // Both members share the same bytes, so reading the one that `kind` does not name would take
    // the bits of a double for an address, or the reverse.
    union {
        double parameter;
        St_coords* point;
    } value = {0.0};

    void set_parameter(double parameter);
    void set_point(St_coords* point);
    // Null means either that the trim is not a point or that the point itself is null.
    St_coords* point() const { return kind == kStTrimPoint ? value.point : nullptr; }
    // 0.0 is also a valid parameter, so test `kind` first where a missing parameter has to be told
    // from one at zero.
    double parameter() const { return kind == kStTrimParameter ? value.parameter : 0.0; }
};

// The kind of a trimmed curve record, wherever records are made or tested.
constexpr int32_t kStKindTrimmedCurve = 130;

struct St_trimmed_curve {  // kStKindTrimmedCurve
    St_header header;
    St_curve_entity* basis_curve = nullptr;
    // Two slots for each end, each with its own tag, so one end can carry a parameter and a point
    // side by side. Find the wanted form by looking at the kind of both slots, not by position.
    St_trim_value trim1[2];
    St_trim_value trim2[2];
    int32_t sense = 1;
    int32_t value = -9999;
    int32_t master_representation = 2;
};

struct St_pcurve {  // 140
    St_header header;
    St_kind_select* basis_surface = nullptr;
    St_definitional_representation* reference = nullptr;
};

struct St_curve_replica {  // 150
    St_header header;
    St_curve_entity* parent = nullptr;
    St_transformation_select* transformation = nullptr;
};

// Has no St_header, unlike the records around it, so its type is known only from the typed array
// in St_polynomial_curve that leads to it.
struct St_polynomial_segment {
    double* x = nullptr;
    double* y = nullptr;
    double* z = nullptr;
    int32_t n = 0;
    double start = 0.0;
    double end = 0.0;
};

struct St_polynomial_curve {  // 151
    St_header header;
    int32_t dimension = 3;
    int32_t code1 = 0;
    int32_t code2 = 0;
    int32_t count = 0;
    St_polynomial_segment** segments = nullptr;
    double start = 0.0;
    double end = 0.0;
};

struct St_composite_curve_segment {  // 170
    St_header header;
    int32_t transition = 1;
    uint8_t flag = 0;
    uint8_t same_sense = 1;
    St_curve_entity* parent = nullptr;
};

// Item of a composite curve of list form 2: a block owning one more block.
struct St_owning_block {
    void* block = nullptr;
};

constexpr int32_t kStSegmentRecords = 0;
constexpr int32_t kStSegmentBlocks = 1;
constexpr int32_t kStSegmentOwningBlocks = 2;

struct St_composite_curve {  // 160; the list form tags what the segments are
    St_header header;
    // The default agrees with an empty list. Changing it while `segments` is filled would make the
    // same pointers be read as another type.
    int32_t list_form = kStSegmentRecords;
    int32_t self_intersect = -1;
    int32_t count = 0;
    // The elements are void because their type follows `list_form`, which is all that a reader or
    // a release has to tell them apart.
    void** segments = nullptr;
    int32_t last = -1;

    // Prefer this to casting segments[i], which by type is right only for kStSegmentRecords; in
    // the owning form the slot leads to a St_owning_block, one step further away.
    St_composite_curve_segment* segment(int32_t i) const;
};

struct St_composite_curve_161 {
    St_header header;
    int32_t count = 0;
    St_composite_curve_segment** segments = nullptr;
    int32_t last = -1;
};

// `first` comes before `count`, so this layout does not line up with St_composite_curve_161 and
// the two cannot be cast to each other.
struct St_composite_curve_163 {
    St_header header;
    int32_t first = 0;
    int32_t count = 0;
    St_composite_curve_segment** segments = nullptr;
    int32_t last = -1;
};

// Same number as the kind of the record that `boundary` then points to.
constexpr int32_t kStBoundaryOuter = 163;

struct St_composite_curve_162 {
    St_header header;
    int32_t count = 0;
    // With form 163 this is the array of `boundary`, reached by two paths. It must be released
    // once only, and replacing it on one side leaves the other pointing at the old array.
    St_composite_curve_segment** segments = nullptr;
    int32_t value = -1;
    int32_t form = 0;  // 163: the segments are those of `boundary`
    St_composite_curve_163* boundary = nullptr;
};

// Lacks the `flag` byte of St_composite_curve_segment, so `same_sense` lies where that struct
// keeps `flag`. Check the kind before casting a segment pointer, or the sense is read from the
// wrong byte.
struct St_reparametrised_segment {  // 171
    St_header header;
    int32_t transition = 1;
    uint8_t same_sense = 1;
    St_curve_entity* parent = nullptr;
    double parameter_length = 0.0;
};

struct St_offset_curve {  // 180, and 181 with its direction
    St_header header;
    St_curve_entity* basis_curve = nullptr;
    double distance = 0.0;
    int32_t self_intersect = -1;
    // Stays null for kind 180, which has no direction.
    St_cartesian_point* ref_direction = nullptr;
};

struct St_intersection_curve {  // 191, 192
    St_header header;
    St_curve_entity* curve_3d = nullptr;
    int32_t count = 0;
    St_pcurve_or_surface** geometry = nullptr;
    int32_t master_representation = 0;
};

struct St_surface_curve {  // 190
    St_header header;
    int32_t kind = 0;  // 191 or 192: the curve is `item`
    St_intersection_curve* item = nullptr;
    // From here on the curve is held inline, for when `kind` names no item. The fields are ordered
    // differently from those of St_intersection_curve, so the two need separate handling.
    St_curve_entity* curve_3d = nullptr;
    int32_t count = 0;
    int32_t master_representation = 0;
    St_kind_select** geometry = nullptr;
    int32_t last = 0;
};

St_line* st_new_line_from_points(const double p1[3], const double p2[3]);
St_line* st_new_line_2d(const St_coords* start, const St_coords* end);
St_conic* st_new_circle();
St_conic* st_new_circle_xy(double x, double y, double radius);
St_conic* st_new_circle_from_frame(const double centre[3], const double first[3],
                                   const double second[3], double radius);
St_bspline_curve* st_new_bspline_curve_knots();
St_curve_entity* st_new_curve_entity();

// In all the copies the destination comes first. The const on the source lets the compiler catch
// swapped arguments only if the caller's source pointer is const too.
void st_copy_curve_entity(St_curve_entity* dst, const St_curve_entity* src);
void st_copy_line(St_line* dst, const St_line* src);
void st_copy_polyline(St_polyline* dst, const St_polyline* src);
void st_copy_conic(St_conic* dst, const St_conic* src);
void st_copy_parabola(St_parabola* dst, const St_parabola* src);
// This and the next three copies take the same type, so a wrong choice still compiles. Pick by
// kind, since knots and weights belong to only some of 121-126.
void st_copy_bspline_curve(St_bspline_curve* dst, const St_bspline_curve* src);
void st_copy_bspline_curve_knots(St_bspline_curve* dst, const St_bspline_curve* src);
void st_copy_rational_bspline_curve(St_bspline_curve* dst, const St_bspline_curve* src);
void st_copy_nurbs_curve(St_bspline_curve* dst, const St_bspline_curve* src);
void st_copy_bspline_curve_select(St_bspline_curve_select* dst, const St_bspline_curve_select* src);
void st_copy_trimmed_curve(St_trimmed_curve* dst, const St_trimmed_curve* src);
void st_copy_pcurve(St_pcurve* dst, const St_pcurve* src);
void st_copy_curve_replica(St_curve_replica* dst, const St_curve_replica* src);
void st_copy_polynomial_curve(St_polynomial_curve* dst, const St_polynomial_curve* src);
void st_copy_composite_curve(St_composite_curve* dst, const St_composite_curve* src);
void st_copy_composite_curve_162(St_composite_curve_162* dst, const St_composite_curve_162* src);
void st_copy_composite_curve_163(St_composite_curve_163* dst, const St_composite_curve_163* src);
void st_copy_composite_curve_segment(St_composite_curve_segment* dst,
                                     const St_composite_curve_segment* src);
void st_copy_surface_curve(St_surface_curve* dst, const St_surface_curve* src);
void st_copy_intersection_or_seam_curve(St_intersection_curve* dst,
                                        const St_intersection_curve* src);
void st_copy_pcurve_or_surface(St_pcurve_or_surface* dst, const St_pcurve_or_surface* src);
// Hands a curve reference's header down to the curve it holds; 1 for a kind
// it does not handle.
int st_curve_entity_propagate_header(St_curve_entity* reference);

// Each release returns a pointer of the record's own type, so its result can be assigned straight
// back to the variable that held the record.
St_curve_entity* st_free_curve_entity(St_curve_entity* record);
St_line* st_free_line(St_line* record);
St_polyline* st_free_polyline(St_polyline* record);
St_conic* st_free_conic(St_conic* record);
St_parabola* st_free_parabola(St_parabola* record);
St_kind119* st_free_kind119(St_kind119* record);
St_bspline_curve* st_free_bspline_curve(St_bspline_curve* record);
St_bspline_curve_select* st_free_bspline_curve_select(St_bspline_curve_select* record);
St_trimmed_curve* st_free_trimmed_curve(St_trimmed_curve* record);
St_pcurve* st_free_pcurve(St_pcurve* record);
St_curve_replica* st_free_curve_replica(St_curve_replica* record);
St_polynomial_segment* st_free_polynomial_segment(St_polynomial_segment* segment);
St_polynomial_curve* st_free_polynomial_curve(St_polynomial_curve* record);
St_composite_curve* st_free_composite_curve(St_composite_curve* record);
St_composite_curve_161* st_free_composite_curve_161(St_composite_curve_161* record);
St_composite_curve_162* st_free_composite_curve_162(St_composite_curve_162* record);
St_composite_curve_163* st_free_composite_curve_163(St_composite_curve_163* record);
St_composite_curve_segment* st_free_composite_curve_segment(St_composite_curve_segment* record);
St_reparametrised_segment* st_free_reparametrised_segment(St_reparametrised_segment* record);
St_offset_curve* st_free_offset_curve(St_offset_curve* record);
St_surface_curve* st_free_surface_curve(St_surface_curve* record);
St_intersection_curve* st_free_intersection_or_seam_curve(St_intersection_curve* record);
St_pcurve_or_surface* st_free_pcurve_or_surface(St_pcurve_or_surface* record);
