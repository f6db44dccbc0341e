/*
 * Declares the memory layout of points, directions, placements, transformations and
 * parameter-space curves, with the functions that make, copy and free them. Records form trees:
 * pointers lead to parts that the holder owns, and numbers are stored in place. Where a part may
 * be one of several types, a select keeps an untyped pointer and a kind number that tells the
 * type, and both must change together. A number in the comment after a struct's name is its kind.
 * A copy function expects an existing destination, and a free function returns a pointer for the
 * caller to store.
 */
#pragma once
// Layouts of the base kinds (points, vectors, placements, transformations)
// and of the selects that hold records by kind.

#include <cstdint>

#include "kit/records/st_header.h"

// Header-first select: the kind names the record its item points to.
struct St_select {
    St_header header;
    // Must be set whenever item is, since release picks the item's type from it.
    int32_t kind = 0;
    void* item = nullptr;
};

// Kind-first select: the kind word comes before the header.
struct St_kind_select {
    // Lies ahead of the header, so this struct cannot be read through a St_select pointer: the two
    // keep the kind at different offsets.
    int32_t kind = 0;
    St_header header;
    void* item = nullptr;
};

// The selects by the kinds they may hold: a point (30-35), any
// representation item of a parameter-space curve's list.
using St_point_select = St_select;
using St_representation_item = St_kind_select;

// Kind 1, and the point-layout record that holds axes and directions.
struct St_cartesian_point {
    // Axes kept in this layout are bare x, y and z without a dimension, unlike St_direction.
    St_header header;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Direction and length are separate: the orientation is an owned point record, the magnitude a
// number in the vector.
struct St_vector {  // 2
    St_header header;
    St_cartesian_point* orientation = nullptr;
    double magnitude = 0.0;
};

// Carries a location of its own next to the item, and both are released with the select.
struct St_placement_select {  // 10
    St_header header;
    int32_t kind = 0;  // 11, 12, 13
    void* item = nullptr;
    St_coords* location = nullptr;
};

struct St_axis1_placement {  // 11
    St_header header;
    St_coords* location = nullptr;
    St_cartesian_point* axis = nullptr;
};

struct St_axis2_placement_2d {  // 12
    St_header header;
    St_coords* location = nullptr;
    St_cartesian_point* ref_direction = nullptr;
};

// The only one of the placements with a scale.
struct St_axis2_placement_3d {  // 13
    St_header header;
    St_coords* location = nullptr;
    St_cartesian_point* ref_direction = nullptr;
    St_cartesian_point* axis = nullptr;
    double scale = 1.0;
};

// Has no z axis, so its layout differs from kind 22. Read as a St_transformation, its origin would
// be taken for the z axis.
struct St_transformation_2d {  // 21
    St_header header;
    St_cartesian_point* x_axis = nullptr;
    St_cartesian_point* y_axis = nullptr;
    St_coords* origin = nullptr;
    double scale = 1.0;
};

// After st_copy_transformation the destination has all three axes and an origin, also where the
// source had none.
struct St_transformation {  // 22
    St_header header;
    St_cartesian_point* x_axis = nullptr;
    St_cartesian_point* y_axis = nullptr;
    St_cartesian_point* z_axis = nullptr;
    St_coords* origin = nullptr;
    double scale = 1.0;
};

struct St_transformation_select {
    St_header header;
    // Is 0 after a copy when the source holds no item or a kind other than 21 and 22.
    int32_t kind = 0;  // 21, 22
    void* item = nullptr;
    // The two axes and the local origin belong to the select and are copied and released
    // separately from the item's own axes.
    St_cartesian_point* axis1 = nullptr;
    St_cartesian_point* axis2 = nullptr;
    St_coords* local_origin = nullptr;
    double scale = 1.0;
};

struct St_point_on_curve {  // 31
    St_header header;
    // Curves are held through the header-first select and surfaces through the kind-first one, so
    // the two pointers are not interchangeable.
    St_select* basis_curve = nullptr;
    double parameter = 0.0;
};

struct St_point_on_surface {  // 32
    St_header header;
    St_kind_select* basis_surface = nullptr;
    double u = 0.0;
    double v = 0.0;
};

struct St_representation_context {
    St_header header;
    // Owned text, like type: copied by content and freed with the context.
    char* identifier = nullptr;
    char* type = nullptr;
    int32_t dimension = 0;
};

// The parameter-space curve of a pcurve.
struct St_definitional_representation {
    St_header header;
    // Number of entries in items. The release walks the array by this count, so the two have to be
    // changed together.
    int32_t count = 0;
    // The array and the selects it points to are both owned.
    St_representation_item** items = nullptr;
    St_representation_context* context = nullptr;
};

struct St_degenerate_pcurve {  // 33, and 34 with its point
    St_header header;
    St_kind_select* basis_surface = nullptr;
    St_definitional_representation* reference = nullptr;
    // The point that kind 34 adds; it is released for both kinds.
    St_coords* equivalent_point = nullptr;
};

// Stores no coordinates of its own, only another point and a transformation, both owned.
struct St_point_replica {  // 35
    St_header header;
    St_point_select* parent = nullptr;
    St_transformation_select* transformation = nullptr;
};

struct St_direction {  // 37
    St_header header;
    // st_new_direction_xyz does not assign this. It also shifts x, y and z, so a direction cannot
    // be read as a St_cartesian_point.
    int32_t dimension = 3;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct St_representation_item_list {  // 726
    St_header header;
    // Has to match items, as in the definitional representation.
    int32_t count = 0;
    St_kind_select** items = nullptr;
    int32_t value = 0;
};

// The st_new functions hand a new record to the caller, who owns it from then on.
St_cartesian_point* st_new_cartesian_point_xyz(double x, double y, double z);
St_direction* st_new_direction_xyz(double x, double y, double z);
St_transformation* st_new_identity_transformation();
St_transformation_select* st_new_transformation_select();

St_cartesian_point* st_dup_cartesian_point(const St_cartesian_point* src);

// dst must be a constructed record whose part pointers are null or valid, because the old parts
// are released or reused; raw memory will not do.
void st_copy_cartesian_point(St_cartesian_point* dst, const St_cartesian_point* src);
void st_copy_vector(St_vector* dst, const St_vector* src);
void st_copy_axis1_placement(St_axis1_placement* dst, const St_axis1_placement* src);
void st_copy_axis2_placement_2d(St_axis2_placement_2d* dst, const St_axis2_placement_2d* src);
void st_copy_axis2_placement_3d(St_axis2_placement_3d* dst, const St_axis2_placement_3d* src);
void st_copy_axis2_placement_select(St_kind_select* dst, const St_kind_select* src);
void st_copy_transformation_2d(St_transformation_2d* dst, const St_transformation_2d* src);
void st_copy_transformation(St_transformation* dst, const St_transformation* src);
void st_copy_transformation_select(St_transformation_select* dst,
                                   const St_transformation_select* src);
void st_copy_direction(St_direction* dst, const St_direction* src);
void st_copy_representation_item(St_representation_item* dst, const St_representation_item* src);
void st_copy_definitional_representation(St_definitional_representation* dst,
                                         const St_definitional_representation* src);

// Assign the result to the pointer that was passed, as the routines themselves do for nested
// parts.
St_vector* st_free_vector(St_vector* record);
St_placement_select* st_free_placement_select(St_placement_select* record);
St_axis1_placement* st_free_axis1_placement(St_axis1_placement* record);
St_axis2_placement_2d* st_free_axis2_placement_2d(St_axis2_placement_2d* record);
St_axis2_placement_3d* st_free_axis2_placement_3d(St_axis2_placement_3d* record);
St_kind_select* st_free_axis2_placement_select(St_kind_select* record);
St_transformation_2d* st_free_transformation_2d(St_transformation_2d* record);
St_transformation* st_free_transformation(St_transformation* record);
St_transformation_select* st_free_transformation_select(St_transformation_select* record);
St_point_on_curve* st_free_point_on_curve(St_point_on_curve* record);
St_point_on_surface* st_free_point_on_surface(St_point_on_surface* record);
St_degenerate_pcurve* st_free_degenerate_pcurve(St_degenerate_pcurve* record);
St_point_replica* st_free_point_replica(St_point_replica* record);
St_point_select* st_free_point_select(St_point_select* record);
St_definitional_representation* st_free_definitional_representation(
    St_definitional_representation* record);
St_representation_context* st_free_representation_context(St_representation_context* record);
St_representation_item_list* st_free_representation_item_list(St_representation_item_list* record);
St_representation_item* st_free_representation_item(St_representation_item* record);
