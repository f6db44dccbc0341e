/*
 * Ties each record kind number to the functions that make, copy and release its record, all behind
 * signatures that use void pointers. Small templates wrap the typed functions, so that rows for
 * different record types can stand in one constant array. st_find_kind searches that array by
 * halving, and the dispatch functions then call what the row holds. A null function pointer marks
 * an operation the kind does not have, and the flags tell which operations the entity functions
 * accept for it. The rows must stay in ascending kind order, or the search can miss a kind that is
 * present.
 */
#include "kit/records/st_kind_table.h"

#include <algorithm>
#include <array>

#include "kit/records/st_topology_records.h"

namespace {

// Each instantiation is a separate function that takes nothing and returns void*, which is what
// lets a row store it. The type is lost in that return, so the copy and release functions of the
// same row have to cast back to the same T: kind 13 pairs make<St_axis2_placement_3d> with a copy
// and a release that both name St_axis2_placement_3d.
template <class T>
void* make()
{
    // Only T decides how the record is built, so kinds that share a type are built alike: 112 and
    // 113 both get their St_conic from this one call. The caller has to keep the kind number
    // beside the pointer.
    return st_make<T>();
}

// For kinds whose record comes from a named function and not from st_make. The function is a
// template argument, so the wrapper itself takes no parameters and fits the same pointer type as
// make. Kinds 124 and 126 share st_new_bspline_curve_knots in this way, while 121, 122, 123 and
// 125 get the same record type, St_bspline_curve, through make.
template <auto Fn>
void* make_with()
{
    // Fn must be callable without arguments and return an object pointer; anything else is refused
    // when the row is compiled.
    return Fn();
}

// The rows from 300 to 362 make their records through st_new_topology, except 335, which has a
// function of its own. The choice goes by kind and not by type: St_polyline is made here for kind
// 322 but by make for kind 101, and those two rows also release it with different functions. A
// record therefore has to be released under the kind it was made for.
template <class T>
void* make_topology()
{
    return st_new_topology<T>();
}

// Casts both pointers back to T and calls the typed copy function. Nothing is checked here: both
// must point to a T, and dst must already be a constructed record, which is why st_dup_kind
// constructs before it copies. Null is not tested either; the dispatch functions do that before
// they call. A result of Fn, if it has one, is dropped.
template <class T, auto Fn>
void copy(void* dst, const void* src)
{
    // The source stays const through the cast, so Fn has to accept a const T* as its second
    // argument.
    Fn(static_cast<T*>(dst), static_cast<const T*>(src));
}

// Stands in the row of kind 10, where it differs from a null pointer. With it, st_copy_kind
// returns true and st_copy_entity returns 0 while dst stays as it was, and st_dup_kind returns a
// newly made record that holds nothing of the source. With a null pointer, st_copy_kind would
// return false and st_dup_kind null.
void copy_nothing(void*, const void*) {}

// Casts the record back to T and passes on what Fn returns, which st_release_kind in turn hands to
// its caller. Kinds can share one instantiation: 121 to 126 all release through
// st_free_bspline_curve, although they use four different copy functions between them.
template <class T, auto Fn>
void* release(void* record)
{
    // A null record does not get this far through st_release_kind, which returns before the call.
    return Fn(static_cast<T*>(record));
}

// For record types released by the generic st_release_record, without a free function named for
// the type; kinds 1 and 37 use it. Items of kind 30 can end here too: with the point or direction
// alias, layout_kind sends them to one of those two rows and release_coords is not called.
template <class T>
void* release_plain(void* record)
{
    return st_release_record(static_cast<T*>(record));
}

// Reached through st_release_item only for the Coords alias, since the other two aliases lead to
// kind 1 or 37. st_release_kind and st_free_entity take no alias, so a kind 30 record given to
// them directly must really be a St_coords.
void* release_coords(void* record) { return st_release_coords(static_cast<St_coords*>(record)); }

// A kind 30 record made by number is a St_coords, because neither st_construct_kind nor
// st_new_entity takes an alias. A caller who wants the point or direction layout has to ask for
// kind 1 or 37.
void* make_coords() { return st_new_coords(); }

// Both records must have the St_coords layout. st_copy_item picks the row after applying the
// alias, so point and direction layouts are copied by the rows of 1 and 37 and do not come here.
void copy_coords(void* dst, const void* src)
{
    st_copy_coords(static_cast<St_coords*>(dst), static_cast<const St_coords*>(src));
}

// Lets st_new_entity make the kind. A constructor in the row is not enough: kind 21 has one but no
// flag, so st_new_entity returns null for it, while st_construct_kind, which does not look at the
// flags, calls the constructor.
constexpr uint8_t N = kStInNew;
// Lets st_copy_entity accept the kind. Without it the answer is kitTypeNotSupported even if the
// row has a copy function, as 251 does. A row that sets this flag should have a copy function as
// well, because st_copy_entity skips a null one and still returns 0.
constexpr uint8_t C = kStInCopy;
// Lets st_free_entity release the kind without a report. Kinds 14, 21, 214, 251 and 260 lack it:
// st_free_entity writes a line to the error log for them and then releases the record all the
// same. st_release_kind does not look at this flag.
constexpr uint8_t F = kStInFree;

// Names the wrapper to store, so ST_COPY(St_line, st_copy_line) puts copy<St_line, st_copy_line>
// in the row. The compiler checks fn against T, but not T against the row's constructor, since the
// two meet only as void*. When adding a row, compare the types by eye: a wrong one compiles and
// then reads the record with the wrong layout.
#define ST_COPY(T, fn) copy<T, fn>
// T is named again here because the release wrapper casts on its own, apart from the constructor
// and the copy. In the rows of 119, 214 and 395 this is the only function: such records can be
// released by number, but st_construct_kind and st_dup_kind return null for them.
#define ST_FREE(T, fn) release<T, fn>

// Sorted by kind.
const St_KindEntry kTable[] = {
    {1, "cartesian_point", "st_new_cartesian_point", make<St_cartesian_point>,
     ST_COPY(St_cartesian_point, st_copy_cartesian_point), release_plain<St_cartesian_point>,
     N | C | F},
    {2, "vector", "st_new_rec_ptr_double", make<St_vector>, ST_COPY(St_vector, st_copy_vector),
     ST_FREE(St_vector, st_free_vector), N | C | F},
    {10, "placement_select", "st_new_select_record", make<St_placement_select>, copy_nothing,
     ST_FREE(St_placement_select, st_free_placement_select), N | C | F},
    {11, "axis1_placement", "st_new_rec_int_ptr", make<St_axis1_placement>,
     ST_COPY(St_axis1_placement, st_copy_axis1_placement),
     ST_FREE(St_axis1_placement, st_free_axis1_placement), N | C | F},
    {12, "axis2_placement_2d", "st_new_rec_int_ptr", make<St_axis2_placement_2d>,
     ST_COPY(St_axis2_placement_2d, st_copy_axis2_placement_2d),
     ST_FREE(St_axis2_placement_2d, st_free_axis2_placement_2d), N | C | F},
    {13, "axis2_placement_3d", "st_new_axis2_placement_3d", make<St_axis2_placement_3d>,
     ST_COPY(St_axis2_placement_3d, st_copy_axis2_placement_3d),
     ST_FREE(St_axis2_placement_3d, st_free_axis2_placement_3d), N | C | F},
    {14, "axis2_placement_select", "st_new_surface_entity", make<St_kind_select>,
     ST_COPY(St_kind_select, st_copy_axis2_placement_select),
     ST_FREE(St_kind_select, st_free_axis2_placement_select), N | C},
    {21, "transformation_2d", "st_new_transformation_2d", make<St_transformation_2d>,
     ST_COPY(St_transformation_2d, st_copy_transformation_2d),
     ST_FREE(St_transformation_2d, st_free_transformation_2d), 0},
    {22, "transformation", "st_new_transformation", make<St_transformation>,
     ST_COPY(St_transformation, st_copy_transformation),
     ST_FREE(St_transformation, st_free_transformation), N | C | F},
    {30, "coords", "st_new_coords", make_coords, copy_coords, release_coords, N | C | F},
    {31, "point_on_curve", "st_new_rec_ptr_double", make<St_point_on_curve>, nullptr,
     ST_FREE(St_point_on_curve, st_free_point_on_curve), N | F},
    {32, "point_on_surface", "st_new_rec_ptr_2double", make<St_point_on_surface>, nullptr,
     ST_FREE(St_point_on_surface, st_free_point_on_surface), N | F},
    {33, "degenerate_pcurve", "st_new_rec_int_ptr", make<St_degenerate_pcurve>, nullptr,
     ST_FREE(St_degenerate_pcurve, st_free_degenerate_pcurve), N | F},
    {34, "evaluated_degenerate_pcurve", "st_new_rec_int_ptr_int", make<St_degenerate_pcurve>,
     nullptr, ST_FREE(St_degenerate_pcurve, st_free_degenerate_pcurve), N | F},
    {35, "point_replica", "st_new_rec_int_ptr", make<St_point_replica>, nullptr,
     ST_FREE(St_point_replica, st_free_point_replica), N | F},
    {37, "direction", "st_new_direction", make<St_direction>,
     ST_COPY(St_direction, st_copy_direction), release_plain<St_direction>, N | C | F},
    {100, "line", "st_new_line", make<St_line>, ST_COPY(St_line, st_copy_line),
     ST_FREE(St_line, st_free_line), N | C | F},
    {101, "polyline", "st_new_rec_int_ptr", make<St_polyline>,
     ST_COPY(St_polyline, st_copy_polyline), ST_FREE(St_polyline, st_free_polyline), N | C | F},
    {111, "circle", "st_new_circle", make_with<st_new_circle>, ST_COPY(St_conic, st_copy_conic),
     ST_FREE(St_conic, st_free_conic), N | C | F},
    {112, "ellipse", "st_new_rec_ptr_2double", make<St_conic>, ST_COPY(St_conic, st_copy_conic),
     ST_FREE(St_conic, st_free_conic), N | C | F},
    {113, "hyperbola", "st_new_rec_ptr_2double", make<St_conic>, ST_COPY(St_conic, st_copy_conic),
     ST_FREE(St_conic, st_free_conic), N | C | F},
    {114, "parabola", "st_new_rec_ptr_double", make<St_parabola>,
     ST_COPY(St_parabola, st_copy_parabola), ST_FREE(St_parabola, st_free_parabola), N | C | F},
    {119, "kind119", "", nullptr, nullptr, ST_FREE(St_kind119, st_free_kind119), F},
    {120, "curve_entity", "st_new_curve_entity", make<St_curve_entity>,
     ST_COPY(St_curve_entity, st_copy_curve_entity), ST_FREE(St_curve_entity, st_free_curve_entity),
     N | C | F},
    {121, "bspline_curve_121", "st_new_bspline_curve", make<St_bspline_curve>,
     ST_COPY(St_bspline_curve, st_copy_bspline_curve),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {122, "bspline_curve_122", "st_new_bspline_curve", make<St_bspline_curve>,
     ST_COPY(St_bspline_curve, st_copy_bspline_curve),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {123, "bspline_curve_123", "st_new_bspline_curve", make<St_bspline_curve>,
     ST_COPY(St_bspline_curve, st_copy_bspline_curve),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {124, "bspline_curve_knots", "st_new_bspline_curve_knots",
     make_with<st_new_bspline_curve_knots>, ST_COPY(St_bspline_curve, st_copy_bspline_curve_knots),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {125, "rational_bspline_curve", "st_new_rational_bspline_curve", make<St_bspline_curve>,
     ST_COPY(St_bspline_curve, st_copy_rational_bspline_curve),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {126, "nurbs_curve", "st_new_nurbs_curve", make_with<st_new_bspline_curve_knots>,
     ST_COPY(St_bspline_curve, st_copy_nurbs_curve),
     ST_FREE(St_bspline_curve, st_free_bspline_curve), N | C | F},
    {127, "bspline_curve_select", "st_new_bspline_curve_select", make<St_bspline_curve_select>,
     ST_COPY(St_bspline_curve_select, st_copy_bspline_curve_select),
     ST_FREE(St_bspline_curve_select, st_free_bspline_curve_select), N | C | F},
    {130, "trimmed_curve", "st_new_trimmed_curve", make<St_trimmed_curve>,
     ST_COPY(St_trimmed_curve, st_copy_trimmed_curve),
     ST_FREE(St_trimmed_curve, st_free_trimmed_curve), N | C | F},
    {140, "pcurve", "st_new_rec_int_ptr", make<St_pcurve>, ST_COPY(St_pcurve, st_copy_pcurve),
     ST_FREE(St_pcurve, st_free_pcurve), N | C | F},
    {150, "curve_replica", "st_new_rec_int_ptr", make<St_curve_replica>,
     ST_COPY(St_curve_replica, st_copy_curve_replica),
     ST_FREE(St_curve_replica, st_free_curve_replica), N | C | F},
    {151, "polynomial_curve", "st_new_polynomial_curve", make<St_polynomial_curve>,
     ST_COPY(St_polynomial_curve, st_copy_polynomial_curve),
     ST_FREE(St_polynomial_curve, st_free_polynomial_curve), N | C | F},
    {160, "composite_curve", "st_new_composite_curve", make<St_composite_curve>,
     ST_COPY(St_composite_curve, st_copy_composite_curve),
     ST_FREE(St_composite_curve, st_free_composite_curve), N | C | F},
    {161, "composite_curve_161", "st_new_composite_curve_161", make<St_composite_curve_161>,
     nullptr, ST_FREE(St_composite_curve_161, st_free_composite_curve_161), N | F},
    {162, "composite_curve_162", "st_new_composite_curve_162", make<St_composite_curve_162>,
     ST_COPY(St_composite_curve_162, st_copy_composite_curve_162),
     ST_FREE(St_composite_curve_162, st_free_composite_curve_162), N | C | F},
    {163, "composite_curve_163", "st_new_composite_curve_163", make<St_composite_curve_163>,
     ST_COPY(St_composite_curve_163, st_copy_composite_curve_163),
     ST_FREE(St_composite_curve_163, st_free_composite_curve_163), N | C | F},
    {170, "composite_curve_segment", "st_new_composite_curve_segment",
     make<St_composite_curve_segment>,
     ST_COPY(St_composite_curve_segment, st_copy_composite_curve_segment),
     ST_FREE(St_composite_curve_segment, st_free_composite_curve_segment), N | C | F},
    {171, "reparametrised_segment", "st_new_reparametrised_segment",
     make<St_reparametrised_segment>, nullptr,
     ST_FREE(St_reparametrised_segment, st_free_reparametrised_segment), N | F},
    {180, "offset_curve_2d", "st_new_offset_curve_2d", make<St_offset_curve>, nullptr,
     ST_FREE(St_offset_curve, st_free_offset_curve), N | F},
    {181, "offset_curve_3d", "st_new_offset_curve_3d", make<St_offset_curve>, nullptr,
     ST_FREE(St_offset_curve, st_free_offset_curve), N | F},
    {190, "surface_curve", "st_new_surface_curve", make<St_surface_curve>,
     ST_COPY(St_surface_curve, st_copy_surface_curve),
     ST_FREE(St_surface_curve, st_free_surface_curve), N | C | F},
    {191, "intersection_or_seam_curve_191", "st_new_intersection_or_seam_curve",
     make<St_intersection_curve>,
     ST_COPY(St_intersection_curve, st_copy_intersection_or_seam_curve),
     ST_FREE(St_intersection_curve, st_free_intersection_or_seam_curve), N | C | F},
    {192, "intersection_or_seam_curve_192", "st_new_intersection_or_seam_curve",
     make<St_intersection_curve>,
     ST_COPY(St_intersection_curve, st_copy_intersection_or_seam_curve),
     ST_FREE(St_intersection_curve, st_free_intersection_or_seam_curve), N | C | F},
    {201, "plane", "st_new_plane", make<St_plane>, ST_COPY(St_plane, st_copy_plane),
     ST_FREE(St_plane, st_free_plane), N | C | F},
    {202, "cylindrical_surface", "st_new_cylindrical_surface", make<St_elementary_surface>,
     ST_COPY(St_elementary_surface, st_copy_elementary_surface),
     ST_FREE(St_elementary_surface, st_free_elementary_surface), N | C | F},
    {203, "conical_surface", "st_new_conical_surface", make<St_elementary_surface>,
     ST_COPY(St_elementary_surface, st_copy_elementary_surface),
     ST_FREE(St_elementary_surface, st_free_elementary_surface), N | C | F},
    {204, "spherical_surface", "st_new_rec_ptr_double", make<St_elementary_surface>,
     ST_COPY(St_elementary_surface, st_copy_elementary_surface),
     ST_FREE(St_elementary_surface, st_free_elementary_surface), N | C | F},
    {205, "toroidal_surface", "st_new_rec_ptr_2double", make<St_elementary_surface>,
     ST_COPY(St_elementary_surface, st_copy_elementary_surface),
     ST_FREE(St_elementary_surface, st_free_elementary_surface), N | C | F},
    {210, "swept_surface_select", "st_new_select_record", make<St_swept_surface_select>, nullptr,
     ST_FREE(St_swept_surface_select, st_free_swept_surface_select), N | F},
    {211, "linear_extrusion_surface", "st_new_rec_int_ptr", make<St_linear_extrusion_surface>,
     ST_COPY(St_linear_extrusion_surface, st_copy_linear_extrusion_surface),
     ST_FREE(St_linear_extrusion_surface, st_free_linear_extrusion_surface), N | C | F},
    {212, "revolution_surface", "st_new_revolution_surface", make<St_revolution_surface>,
     ST_COPY(St_revolution_surface, st_copy_revolution_surface),
     ST_FREE(St_revolution_surface, st_free_revolution_surface), N | C | F},
    {213, "ruled_surface", "st_new_ruled_surface", make<St_ruled_surface>,
     ST_COPY(St_ruled_surface, st_copy_ruled_surface),
     ST_FREE(St_ruled_surface, st_free_ruled_surface), N | C | F},
    {214, "kind214", "", nullptr, nullptr, ST_FREE(St_kind214, st_free_kind214), 0},
    {220, "rectangular_composite_surface", "st_new_rec_int_ptr_int",
     make<St_rectangular_composite_surface>, nullptr,
     ST_FREE(St_rectangular_composite_surface, st_free_rectangular_composite_surface), N | F},
    {221, "rectangular_trimmed_surface", "st_new_rectangular_trimmed_surface",
     make<St_rectangular_trimmed_surface>,
     ST_COPY(St_rectangular_trimmed_surface, st_copy_rectangular_trimmed_surface),
     ST_FREE(St_rectangular_trimmed_surface, st_free_rectangular_trimmed_surface), N | C | F},
    {222, "curve_bounded_surface", "st_new_curve_bounded_surface", make<St_curve_bounded_surface>,
     ST_COPY(St_curve_bounded_surface, st_copy_curve_bounded_surface),
     ST_FREE(St_curve_bounded_surface, st_free_curve_bounded_surface), N | C | F},
    {223, "surface_patch", "st_new_surface_patch", make<St_surface_patch>, nullptr,
     ST_FREE(St_surface_patch, st_free_surface_patch), N | F},
    {230, "bspline_surface_select", "st_new_bspline_surface_select",
     make<St_bspline_surface_select>,
     ST_COPY(St_bspline_surface_select, st_copy_bspline_surface_select),
     ST_FREE(St_bspline_surface_select, st_free_bspline_surface_select), N | C | F},
    {231, "bspline_surface_knots", "st_new_bspline_surface_knots",
     make_with<st_new_bspline_surface_knots>,
     ST_COPY(St_bspline_surface, st_copy_bspline_surface_knots),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {232, "bspline_surface_232", "st_new_bspline_surface", make<St_bspline_surface>,
     ST_COPY(St_bspline_surface, st_copy_bspline_surface),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {233, "bspline_surface_233", "st_new_bspline_surface", make<St_bspline_surface>,
     ST_COPY(St_bspline_surface, st_copy_bspline_surface),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {234, "bspline_surface_234", "st_new_bspline_surface", make<St_bspline_surface>,
     ST_COPY(St_bspline_surface, st_copy_bspline_surface),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {235, "rational_bspline_surface", "st_new_rational_bspline_surface", make<St_bspline_surface>,
     ST_COPY(St_bspline_surface, st_copy_rational_bspline_surface),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {236, "nurbs_surface", "st_new_nurbs_surface", make_with<st_new_nurbs_surface>,
     ST_COPY(St_bspline_surface, st_copy_nurbs_surface),
     ST_FREE(St_bspline_surface, st_free_bspline_surface), N | C | F},
    {237, "surface_entity", "st_new_surface_entity", make<St_surface_entity>,
     ST_COPY(St_surface_entity, st_copy_surface_entity),
     ST_FREE(St_surface_entity, st_free_surface_entity), N | C | F},
    {240, "offset_surface", "st_new_offset_surface", make<St_offset_surface>,
     ST_COPY(St_offset_surface, st_copy_offset_surface),
     ST_FREE(St_offset_surface, st_free_offset_surface), N | C | F},
    {244, "fillet_surface", "st_new_fillet_surface", make<St_fillet_surface>, nullptr,
     ST_FREE(St_fillet_surface, st_free_fillet_surface), N | F},
    {245, "kind245", "st_new_kind245", make<St_kind245>, ST_COPY(St_kind245, st_copy_kind245),
     ST_FREE(St_kind245, st_free_kind245), N | C | F},
    {250, "kind250", "st_new_rec_int_ptr", make<St_kind250>, ST_COPY(St_kind250, st_copy_kind250),
     ST_FREE(St_kind250, st_free_kind250), N | C | F},
    {251, "kind251", "", make<St_kind251>, ST_COPY(St_kind251, st_copy_kind251),
     ST_FREE(St_kind251, st_free_kind251), 0},
    {260, "geometric_set", "", make<St_geometric_set>, nullptr,
     ST_FREE(St_geometric_set, st_free_geometric_set), 0},
    {261, "kind261", "st_new_kind261", make<St_kind261>, ST_COPY(St_kind261, st_copy_kind261),
     ST_FREE(St_kind261, st_free_kind261), N | C | F},
    {262, "kind262", "st_new_kind262", make<St_kind262>, ST_COPY(St_kind262, st_copy_kind262),
     ST_FREE(St_kind262, st_free_kind262), N | C | F},
    {264, "geometric_set_select", "st_new_surface_entity", make<St_kind_select>,
     ST_COPY(St_kind_select, st_copy_geometric_set_select),
     ST_FREE(St_kind_select, st_free_geometric_set_select), N | C | F},
    {300, "vertex", "st_new_topo_rec_1w", make_topology<St_vertex>, nullptr,
     ST_FREE(St_vertex, st_free_vertex), N | F},
    {310, "edge_curve", "st_new_topo_rec_3w", make_topology<St_edge_curve>, nullptr,
     ST_FREE(St_edge_curve, st_free_edge_curve), N | F},
    {311, "oriented_edge", "st_new_topo_rec_3w", make_topology<St_oriented_edge>, nullptr,
     ST_FREE(St_oriented_edge, st_free_oriented_edge), N | F},
    {312, "edge", "st_new_edge", make_topology<St_edge>, nullptr, ST_FREE(St_edge, st_free_edge),
     N | F},
    {320, "vertex_loop", "st_new_topo_rec_1w", make_topology<St_vertex_loop>, nullptr,
     ST_FREE(St_vertex_loop, st_free_vertex_loop), N | F},
    {321, "edge_loop", "st_new_topo_rec_2w", make_topology<St_edge_loop>, nullptr,
     ST_FREE(St_edge_loop, st_free_edge_loop), N | F},
    {322, "poly_loop", "st_new_topo_rec_2w", make_topology<St_polyline>, nullptr,
     ST_FREE(St_polyline, st_free_poly_loop), N | F},
    {330, "face_bound", "st_new_face_bound", make_topology<St_face_bound>, nullptr,
     ST_FREE(St_face_bound, st_free_face_bound), N | F},
    {331, "face_outer_bound", "st_new_face_outer_bound", make_topology<St_face_outer_bound>,
     nullptr, ST_FREE(St_face_outer_bound, st_free_face_outer_bound), N | F},
    {332, "face_surface_332", "st_new_topo_rec_3w", make_topology<St_face_surface>, nullptr,
     ST_FREE(St_face_surface, st_free_face_surface), N | F},
    {333, "oriented_face_333", "st_new_topo_rec_3w", make_topology<St_oriented_face>, nullptr,
     ST_FREE(St_oriented_face, st_free_oriented_face), N | F},
    {334, "face_surface_334", "st_new_topo_rec_3w", make_topology<St_face_surface>, nullptr,
     ST_FREE(St_face_surface, st_free_face_surface), N | F},
    {335, "oriented_face_335", "st_new_oriented_face_335", make_with<st_new_oriented_face_335>,
     nullptr, ST_FREE(St_oriented_face, st_free_oriented_face), N | F},
    {336, "face", "st_new_face", make_topology<St_face>, nullptr, ST_FREE(St_face, st_free_face),
     N | F},
    {340, "vertex_shell", "st_new_topo_rec_1w", make_topology<St_vertex_shell>, nullptr,
     ST_FREE(St_vertex_shell, st_free_vertex_shell), N | F},
    {341, "wire_shell", "st_new_topo_rec_2w", make_topology<St_wire_shell>, nullptr,
     ST_FREE(St_wire_shell, st_free_wire_shell), N | F},
    {342, "open_shell", "st_new_topo_rec_2w", make_topology<St_open_shell>, nullptr,
     ST_FREE(St_open_shell, st_free_open_shell), N | F},
    {343, "oriented_open_shell", "st_new_topo_rec_3w", make_topology<St_oriented_open_shell>,
     nullptr, ST_FREE(St_oriented_open_shell, st_free_oriented_open_shell), N | F},
    {344, "closed_shell", "st_new_closed_shell", make_topology<St_closed_shell>, nullptr,
     ST_FREE(St_closed_shell, st_free_closed_shell), N | F},
    {345, "oriented_closed_shell", "st_new_topo_rec_3w", make_topology<St_oriented_closed_shell>,
     nullptr, ST_FREE(St_oriented_closed_shell, st_free_oriented_closed_shell), N | F},
    {348, "shell_set_348", "st_new_topo_rec_2w", make_topology<St_shell_set>, nullptr,
     ST_FREE(St_shell_set, st_free_shell_set), N | F},
    {349, "shell_set_349", "st_new_topo_rec_2w", make_topology<St_shell_set>, nullptr,
     ST_FREE(St_shell_set, st_free_shell_set), N | F},
    {350, "kind350", "st_new_topo_rec_2w", make_topology<St_kind350>, nullptr,
     ST_FREE(St_kind350, st_free_kind350), N | F},
    {351, "shell", "st_new_shell", make_topology<St_shell>, nullptr,
     ST_FREE(St_shell, st_free_shell), N | F},
    {360, "path_360", "st_new_topo_rec_3w", make_topology<St_path_360>, nullptr,
     ST_FREE(St_path_360, st_free_path_360), N | F},
    {361, "path_361", "st_new_topo_rec_2w", make_topology<St_edge_loop>, nullptr,
     ST_FREE(St_edge_loop, st_free_edge_loop), N | F},
    {362, "kind362", "st_new_edge", make_topology<St_kind362>, nullptr,
     ST_FREE(St_kind362, st_free_kind362), N | F},
    {390, "brep_with_voids", "st_new_brep_with_voids", make_with<st_new_brep_with_voids>, nullptr,
     ST_FREE(St_brep_with_voids, st_free_brep_with_voids), F},
    {391, "manifold_solid_brep", "st_new_manifold_solid_brep",
     make_with<st_new_manifold_solid_brep>, nullptr,
     ST_FREE(St_manifold_solid_brep, st_free_manifold_solid_brep), F},
    {392, "solid_select", "st_new_select_record", make_with<st_new_solid_select>, nullptr,
     ST_FREE(St_solid_select, st_free_solid_select), F},
    {393, "kind393", "st_new_rec_int_ptr", make<St_kind393>, nullptr,
     ST_FREE(St_kind393, st_free_kind393), F},
    {394, "kind394", "st_new_curve_entity", make<St_kind394>, nullptr,
     ST_FREE(St_kind394, st_free_kind394), F},
    {395, "kind395", "", nullptr, nullptr, ST_FREE(St_kind395, st_free_kind395), F},
    {726, "representation_item_list", "st_new_rec_int_ptr_int", make<St_representation_item_list>,
     nullptr, ST_FREE(St_representation_item_list, st_free_representation_item_list), N | F},
};

#undef ST_COPY
#undef ST_FREE

}  // namespace

// The span refers to the table itself, so nothing is copied and it stays valid for as long as the
// program runs. Rows come in ascending kind order. A caller that walks them has to test each
// function pointer before using it, as several rows have no constructor and many have no copy
// function.
std::span<const St_KindEntry> st_kind_table() { return kTable; }

// Returns the row of the kind, or null when the table has none, which is common because the
// numbers have wide gaps. The dispatch functions test for null before they read the row. The
// pointer leads into the constant table, so the caller neither owns nor frees it. Each kind may
// appear once only: of two rows with the same number, the search would return the first and the
// second would never be used.
const St_KindEntry* st_find_kind(int32_t kind)
{
    // Points one past the last row. The search returns it for a kind above 726, the highest in the
    // table, and it must not be read.
    const auto* end = std::end(kTable);
    // Finds the first row whose kind is not below the one asked for, which need not be an exact
    // match. Asked for 36 it stops at the row of 37, for 0 or a negative number at the first row,
    // kind 1, and for 1000 it runs to the end. The comparison takes a row and a plain number, so
    // no St_KindEntry has to be built for the search.
    const auto* found = std::lower_bound(
        std::begin(kTable), end, kind,
        [](const St_KindEntry& entry, int32_t value) { return entry.kind < value; });
    // The test against the end has to come first, because reading the kind there would go past the
    // array. The second test turns a near hit into null: 36 stopped at the row of 37 and gives
    // null, while 37 gives that same row.
    return found != end && found->kind == kind ? found : nullptr;
}
