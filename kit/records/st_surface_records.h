/*
 * Declares plain structs for surfaces and sets of geometry, along with the functions that create,
 * copy and release them. Apart from the patch of kind 245, each record begins with an St_header,
 * and records refer to each other through raw pointers that the release functions treat as owned.
 * Select records pair a kind number with an untyped item, and the kind must match the item's real
 * type. Default member values give null pointers and zero counts, a state from which a record can
 * be filled, copied into or released.
 */
#pragma once
// Layouts of the surface and geometric-set kinds (201-264) with their copies
// and releases.

#include <cstdint>

#include "kit/records/st_curve_records.h"

using St_surface_entity = St_kind_select;  // 237

// A surface patch's parent: a bounded surface (220-223, 230-235).
using St_bounded_surface_select = St_kind_select;

// The position is the only pointer released with the record; the other members are plain values.
struct St_plane {  // 201
    St_header header;
    int64_t word = 0;  // carried, not owned
    double first = 0.0;
    double second = 0.0;
    St_axis2_placement_3d* position = nullptr;
};

struct St_elementary_surface {  // 202-205: radius, then semi-angle or minor radius
    St_header header;
    St_axis2_placement_3d* position = nullptr;
    double radius = 0.0;
    // Its meaning depends on the kind, which the record itself does not store, so the holder has
    // to know whether this is an angle or a radius.
    double second = 0.0;
    double height = 0.0;  // 202 and 203: the extent along the axis
};

// Owns the item and swept_curve separately; both are released with the record.
struct St_swept_surface_select {  // 210
    St_header header;
    int32_t kind = 0;  // 211, 212
    void* item = nullptr;
    St_curve_entity* swept_curve = nullptr;
};

struct St_linear_extrusion_surface {  // 211
    St_header header;
    St_curve_entity* swept_curve = nullptr;
    St_vector* extrusion_axis = nullptr;
};

struct St_revolution_surface {  // 212
    St_header header;
    St_curve_entity* swept_curve = nullptr;
    St_axis1_placement* axis = nullptr;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
};

struct St_ruled_surface {  // 213
    St_header header;
    St_curve_entity* curve1 = nullptr;
    St_curve_entity* curve2 = nullptr;
    uint8_t flag = 0;
    int32_t value = 0;
    // Starts as three 0, 1 pairs. It has to remain an array member, as the copy takes its size
    // with sizeof.
    double ranges[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
};

struct St_kind214 {
    St_header header;
    St_surface_entity* surface1 = nullptr;
    St_surface_entity* surface2 = nullptr;
    // Plain integers that the release passes over.
    int32_t untouched[4] = {};
    St_curve_entity* curve = nullptr;
};

struct St_surface_patch {  // 223
    St_header header;
    // Owned by the patch and released with it, in spite of the name.
    St_bounded_surface_select* parent = nullptr;
    int32_t u_transition = 1;
    int32_t v_transition = 1;
    uint8_t u_sense = 1;
    uint8_t v_sense = 1;
};

struct St_rectangular_composite_surface {  // 220
    St_header header;
    int32_t u_count = 0;
    int32_t v_count = 0;
    // An array of u_count rows, each with v_count patch pointers. The release relies on both
    // counts, so they may change only together with the array.
    St_surface_patch*** patches = nullptr;  // [u][v]
};

struct St_rectangular_trimmed_surface {  // 221
    St_header header;
    // Owned, and itself a select, so a trimmed surface can rest on another trimmed surface to any
    // depth.
    St_surface_entity* basis_surface = nullptr;
    double u_start = 0.0;
    double u_end = 1.0;
    double v_start = 0.0;
    double v_end = 1.0;
    uint8_t u_sense = 1;
    uint8_t v_sense = 1;
};

struct St_curve_bounded_surface {  // 222
    St_header header;
    St_surface_entity* basis_surface = nullptr;
    int32_t count = 0;
    // Holds count owned curves. Set count and array together; a copy writes count as 0 when the
    // array is null.
    St_composite_curve_162** boundaries = nullptr;
    uint8_t flag = 0;
    int32_t ints[3] = {};
};

// 231-236: one layout; knot data belong to 231 and 236, weights to 235 and 236.
struct St_bspline_surface {
    // The header and the fields down to self_intersect, knots and weights aside, also appear in
    // St_bspline_surface_select under the same names, and one template copies both. Renaming one
    // here means renaming it there.
    St_header header;
    int32_t u_degree = 0;
    int32_t v_degree = 0;
    int32_t u_count = 0;
    int32_t v_count = 0;
    // Every point is a separate allocation, reached through a row array. u_count and v_count must
    // describe the net exactly, since release and copy walk it by them.
    St_coords*** grid = nullptr;  // [u][v]
    int32_t form = 12;
    int32_t u_closed = -1;
    int32_t v_closed = -1;
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t self_intersect = -1;
    // Counts distinct knots, not repeated ones: knots 0 and 1 with multiplicities 4 and 4 make a
    // count of 2 and stand for eight knots in all.
    int32_t u_knot_count = 0;
    int32_t v_knot_count = 0;
    int32_t* u_multiplicities = nullptr;
    int32_t* v_multiplicities = nullptr;
    double* u_knots = nullptr;
    double* v_knots = nullptr;
    int32_t knot_spec = 0;
    // Has the size of the net, one double for each point, and no counts of its own. Null when the
    // surface has no weights.
    double** weights = nullptr;  // [u][v]
};

struct St_bspline_surface_select {  // 230
    St_header header;
    int32_t kind = 0;  // 231-236
    void* item = nullptr;
    // A full surface record used as the carrier of weights, with its own net and counts; it is not
    // a table of doubles like the member of the same name in St_bspline_surface.
    St_bspline_surface* weights = nullptr;
    int32_t u_degree = 0;  // the inline surface, used when kind is 0
    int32_t v_degree = 0;
    int32_t u_count = 0;
    int32_t v_count = 0;
    St_coords*** grid = nullptr;
    int32_t form = 12;
    int32_t u_closed = -1;
    int32_t v_closed = -1;
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t self_intersect = -1;
};

struct St_offset_surface {  // 240
    St_header header;
    St_surface_entity* basis_surface = nullptr;
    double distance = 0.0;
    // May be null in a new record, but a copy always receives a point.
    St_cartesian_point* point = nullptr;
    int32_t self_intersect = -1;
};

struct St_fillet_surface {  // 244
    St_header header;
    St_curve_entity* curves[3] = {};
    double values[2] = {};
    int32_t ints[2] = {-1, -1};
};

// Three tables of equal shape, one for each coordinate, so x[i][j], y[i][j] and z[i][j] belong
// together. It has no header and is copied and released only as part of St_kind245.
struct St_kind245_patch {
    double** x = nullptr;  // [count][n]
    double** y = nullptr;
    double** z = nullptr;
    int32_t count = 0;
    int32_t n = 0;
    int32_t ints[2] = {};
    double values[4] = {};
};

struct St_kind245 {
    St_header header;
    uint8_t lead = 3;
    int32_t ints[2] = {};
    int32_t u_count = 0;
    int32_t v_count = 0;
    St_kind245_patch*** patches = nullptr;  // [u][v]
    double values[4] = {};
    // This and the three arrays below are optional as a group: the copy looks at u_ints alone to
    // decide whether to take them.
    int32_t* u_ints = nullptr;  // u + 1 entries
    double* u_doubles = nullptr;
    int32_t* v_ints = nullptr;  // v + 1 entries
    double* v_doubles = nullptr;
};

struct St_kind250 {
    St_header header;
    St_surface_entity* surface = nullptr;
    St_transformation* transformation = nullptr;
};

struct St_kind251 {
    St_header header;
    St_surface_entity* surface1 = nullptr;
    St_surface_entity* surface2 = nullptr;
};

struct St_geometric_set {  // 260
    St_header header;
    int32_t count = 0;
    // Each member is an owned select, released one by one up to count.
    St_kind_select** members = nullptr;
};

// Size in bytes of the text buffers, which sit inside the records and so need no release.
constexpr std::size_t kStSetTextSize = 256;
struct St_kind262;

struct St_kind261 {
    St_header header;
    char text[kStSetTextSize] = {};
    // Together with the item of St_kind262 this makes the two types recursive, which is why
    // St_kind262 is declared ahead. The chain must not lead back to itself.
    St_kind262* set = nullptr;
    St_transformation_select* transformation = nullptr;
    uint8_t flag = 0;
};

struct St_kind262 {
    St_header header;
    int32_t kind = 0;  // 260 or 261: the members are `item`'s
    char text[kStSetTextSize] = {};
    // An St_geometric_set for kind 260 and an St_kind261 for kind 261; the release casts by kind
    // without any further check.
    void* item = nullptr;
    int32_t count = 0;
    St_kind_select** members = nullptr;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
};

St_surface_entity* st_new_surface_entity();
St_bspline_surface* st_new_bspline_surface_knots();
// Whether the net holds a point in every one of its u_count x v_count slots.
bool st_bspline_surface_grid_filled(const St_bspline_surface* s);
// Caller owns the result and ends it with st_free_bspline_surface, which serves all the B-spline
// kinds.
St_bspline_surface* st_new_nurbs_surface();

// The copy functions take two non-null, different records, and dst must be initialised because its
// old children are released along the way.
void st_copy_surface_entity(St_surface_entity* dst, const St_surface_entity* src);
void st_copy_geometric_set_select(St_kind_select* dst, const St_kind_select* src);
void st_copy_plane(St_plane* dst, const St_plane* src);
void st_copy_elementary_surface(St_elementary_surface* dst, const St_elementary_surface* src);
void st_copy_linear_extrusion_surface(St_linear_extrusion_surface* dst,
                                      const St_linear_extrusion_surface* src);
void st_copy_revolution_surface(St_revolution_surface* dst, const St_revolution_surface* src);
void st_copy_ruled_surface(St_ruled_surface* dst, const St_ruled_surface* src);
void st_copy_rectangular_trimmed_surface(St_rectangular_trimmed_surface* dst,
                                         const St_rectangular_trimmed_surface* src);
void st_copy_curve_bounded_surface(St_curve_bounded_surface* dst,
                                   const St_curve_bounded_surface* src);
void st_copy_bspline_surface_select(St_bspline_surface_select* dst,
                                    const St_bspline_surface_select* src);
void st_copy_bspline_surface(St_bspline_surface* dst, const St_bspline_surface* src);
void st_copy_bspline_surface_knots(St_bspline_surface* dst, const St_bspline_surface* src);
void st_copy_rational_bspline_surface(St_bspline_surface* dst, const St_bspline_surface* src);
void st_copy_nurbs_surface(St_bspline_surface* dst, const St_bspline_surface* src);
void st_copy_offset_surface(St_offset_surface* dst, const St_offset_surface* src);
void st_copy_kind245(St_kind245* dst, const St_kind245* src);
void st_copy_kind250(St_kind250* dst, const St_kind250* src);
void st_copy_kind251(St_kind251* dst, const St_kind251* src);
void st_copy_kind261(St_kind261* dst, const St_kind261* src);
void st_copy_kind262(St_kind262* dst, const St_kind262* src);

// Each release returns a pointer meant to be stored over the old one, as in r->curve =
// st_free_curve_entity(r->curve), so that no stale pointer stays in the owner.
St_surface_entity* st_free_surface_entity(St_surface_entity* record);
St_kind_select* st_free_geometric_set_select(St_kind_select* record);
St_bounded_surface_select* st_free_bounded_surface_select(St_bounded_surface_select* record);
St_plane* st_free_plane(St_plane* record);
St_elementary_surface* st_free_elementary_surface(St_elementary_surface* record);
St_swept_surface_select* st_free_swept_surface_select(St_swept_surface_select* record);
St_linear_extrusion_surface* st_free_linear_extrusion_surface(St_linear_extrusion_surface* record);
St_revolution_surface* st_free_revolution_surface(St_revolution_surface* record);
St_ruled_surface* st_free_ruled_surface(St_ruled_surface* record);
St_kind214* st_free_kind214(St_kind214* record);
St_rectangular_composite_surface* st_free_rectangular_composite_surface(
    St_rectangular_composite_surface* record);
St_rectangular_trimmed_surface* st_free_rectangular_trimmed_surface(
    St_rectangular_trimmed_surface* record);
St_curve_bounded_surface* st_free_curve_bounded_surface(St_curve_bounded_surface* record);
St_surface_patch* st_free_surface_patch(St_surface_patch* record);
St_bspline_surface_select* st_free_bspline_surface_select(St_bspline_surface_select* record);
St_bspline_surface* st_free_bspline_surface(St_bspline_surface* record);
St_offset_surface* st_free_offset_surface(St_offset_surface* record);
St_fillet_surface* st_free_fillet_surface(St_fillet_surface* record);
St_kind245* st_free_kind245(St_kind245* record);
St_kind250* st_free_kind250(St_kind250* record);
St_kind251* st_free_kind251(St_kind251* record);
St_geometric_set* st_free_geometric_set(St_geometric_set* record);
St_kind261* st_free_kind261(St_kind261* record);
St_kind262* st_free_kind262(St_kind262* record);
