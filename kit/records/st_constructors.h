/*
 * Gives callers a named function for creating records, as a thin inline layer with no logic of its
 * own. Geometry, curve, surface and draughting records come from st_make, the face, shell and edge
 * records from st_new_topology, and the NURBS curve from st_new_bspline_curve_knots. Several names
 * return the same layout, so a caller that needs the kind has to keep it beside the pointer, as a
 * curve reference does with its kind and item. The list at the end has no record header and pairs
 * with its own free function.
 */
#pragma once
// The constructors of the record layouts by the names the readers and the
// geometry algorithms call them. Each returns a record with an initialised
// header and the layout's defaults (see the layouts); st_new_entity reaches
// the same constructors by kind.

#include "kit/records/st_draughting_records.h"
#include "kit/records/st_drawing_records.h"
#include "kit/records/st_topology_records.h"

inline St_cartesian_point* st_new_cartesian_point() { return st_make<St_cartesian_point>(); }
inline St_direction* st_new_direction() { return st_make<St_direction>(); }
inline St_axis2_placement_3d* st_new_axis2_placement_3d()
{
    return st_make<St_axis2_placement_3d>();
}
inline St_transformation* st_new_transformation() { return st_make<St_transformation>(); }
inline St_line* st_new_line() { return st_make<St_line>(); }
// The plain and the rational constructor run the same expression, so nothing in the new record
// tells which of the two was called.
inline St_bspline_curve* st_new_bspline_curve() { return st_make<St_bspline_curve>(); }
inline St_bspline_curve* st_new_rational_bspline_curve() { return st_make<St_bspline_curve>(); }
// Takes another route than its two neighbours although the layout is the same. Code that fills a
// NURBS result should start from this one, as the curve conversions do.
inline St_bspline_curve* st_new_nurbs_curve() { return st_new_bspline_curve_knots(); }
inline St_bspline_curve_select* st_new_bspline_curve_select()
{
    return st_make<St_bspline_curve_select>();
}
inline St_trimmed_curve* st_new_trimmed_curve() { return st_make<St_trimmed_curve>(); }
inline St_polynomial_curve* st_new_polynomial_curve() { return st_make<St_polynomial_curve>(); }
inline St_composite_curve* st_new_composite_curve() { return st_make<St_composite_curve>(); }
// Kinds 161 to 163 each have a layout of their own, so a pointer to one of them must not be cast
// to St_composite_curve on the strength of the similar name.
inline St_composite_curve_161* st_new_composite_curve_161()
{
    return st_make<St_composite_curve_161>();
}
inline St_composite_curve_162* st_new_composite_curve_162()
{
    return st_make<St_composite_curve_162>();
}
inline St_composite_curve_163* st_new_composite_curve_163()
{
    return st_make<St_composite_curve_163>();
}
inline St_composite_curve_segment* st_new_composite_curve_segment()
{
    return st_make<St_composite_curve_segment>();
}
inline St_reparametrised_segment* st_new_reparametrised_segment()
{
    return st_make<St_reparametrised_segment>();
}
// Planar and spatial offsets share one layout, and the two calls give identical records; whatever
// tells them apart has to be set or kept by the caller.
inline St_offset_curve* st_new_offset_curve_2d() { return st_make<St_offset_curve>(); }
inline St_offset_curve* st_new_offset_curve_3d() { return st_make<St_offset_curve>(); }
inline St_surface_curve* st_new_surface_curve() { return st_make<St_surface_curve>(); }
inline St_intersection_curve* st_new_intersection_or_seam_curve()
{
    return st_make<St_intersection_curve>();
}
inline St_plane* st_new_plane() { return st_make<St_plane>(); }
// Cylinder and cone also share a layout. The new record does not say which surface it is until the
// caller stores that with the reference to it.
inline St_elementary_surface* st_new_cylindrical_surface()
{
    return st_make<St_elementary_surface>();
}
inline St_elementary_surface* st_new_conical_surface() { return st_make<St_elementary_surface>(); }
inline St_revolution_surface* st_new_revolution_surface()
{
    return st_make<St_revolution_surface>();
}
inline St_ruled_surface* st_new_ruled_surface() { return st_make<St_ruled_surface>(); }
inline St_rectangular_trimmed_surface* st_new_rectangular_trimmed_surface()
{
    return st_make<St_rectangular_trimmed_surface>();
}
inline St_curve_bounded_surface* st_new_curve_bounded_surface()
{
    return st_make<St_curve_bounded_surface>();
}
inline St_surface_patch* st_new_surface_patch() { return st_make<St_surface_patch>(); }
inline St_bspline_surface_select* st_new_bspline_surface_select()
{
    return st_make<St_bspline_surface_select>();
}
// As with the curves, the rational surface is the same record as the plain one.
inline St_bspline_surface* st_new_bspline_surface() { return st_make<St_bspline_surface>(); }
inline St_bspline_surface* st_new_rational_bspline_surface()
{
    return st_make<St_bspline_surface>();
}
inline St_offset_surface* st_new_offset_surface() { return st_make<St_offset_surface>(); }
inline St_fillet_surface* st_new_fillet_surface() { return st_make<St_fillet_surface>(); }
inline St_kind245* st_new_kind245() { return st_make<St_kind245>(); }
inline St_kind261* st_new_kind261() { return st_make<St_kind261>(); }
inline St_kind262* st_new_kind262() { return st_make<St_kind262>(); }

// The records from here to st_new_edge are built by st_new_topology. Switching one of them to
// st_make would bypass whatever set-up that helper adds for topology.
inline St_face_bound* st_new_face_bound() { return st_new_topology<St_face_bound>(); }
inline St_face_outer_bound* st_new_face_outer_bound()
{
    return st_new_topology<St_face_outer_bound>();
}
inline St_face* st_new_face() { return st_new_topology<St_face>(); }
inline St_closed_shell* st_new_closed_shell() { return st_new_topology<St_closed_shell>(); }
inline St_shell* st_new_shell() { return st_new_topology<St_shell>(); }
inline St_edge* st_new_edge() { return st_new_topology<St_edge>(); }

inline St_kind800* st_new_kind800() { return st_make<St_kind800>(); }
inline St_kind822* st_new_kind822() { return st_make<St_kind822>(); }
inline St_font_pattern* st_new_font_pattern() { return st_make<St_font_pattern>(); }
inline St_symbol_target* st_new_symbol_target() { return st_make<St_symbol_target>(); }
inline St_kind829* st_new_kind829() { return st_make<St_kind829>(); }
// The function names here and in the next line differ from the layout names, so a search for every
// place that builds St_kind834 or St_kind835 has to include them.
inline St_kind834* st_new_rec_scale() { return st_make<St_kind834>(); }
inline St_kind835* st_new_rec_angle() { return st_make<St_kind835>(); }
inline St_kind838* st_new_kind838() { return st_make<St_kind838>(); }
inline St_kind841* st_new_kind841() { return st_make<St_kind841>(); }
inline St_kind864* st_new_kind864() { return st_make<St_kind864>(); }
// Builds St_kind866; the name lists member types instead of giving the kind.
inline St_kind866* st_new_rec_int_ptr_int_int_ptr() { return st_make<St_kind866>(); }
inline St_kind870* st_new_kind870() { return st_make<St_kind870>(); }
inline St_kind910* st_new_kind910() { return st_make<St_kind910>(); }

// A growable list of the feature records: items, count, capacity (no header).
struct St_list {
    // Untyped, so whoever reads an entry must know its record type and cast it. A new list has no
    // array and a capacity of 0, so room must be allocated before the first entry is stored.
    void** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// The result carries no St_header and hence no reference count. It must not be passed to code that
// expects a record header; st_free_list is its counterpart.
inline St_list* st_new_list() { return st_make<St_list>(); }
// Frees the item array and the list (the items belong to their holders).
St_list* st_free_list(St_list* list);
