#pragma once
// Placing records: a transformation record (kind 22) applied in place to any
// record by kind code, its conversions to and from Kit_transfo, and the few
// operations that make transformation records.
//
// The forward image of a local point p is s R p + O, R the matrix whose
// columns are the three axes. Kind-1 records hold directions: they are
// rotated, never translated or scaled; kind-37 records hold points. Lengths follow |s|, so a mirroring
// scale keeps radii and distances positive. A scale of magnitude below 1e-8
// acts as 1 and the transformation record is never changed by a transform.

#include <cstdint>
#include <unordered_set>

#include "kit/base/kit_transfo.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_drawing_records.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_topology_records.h"

constexpr int32_t kStTransformForward = 0;

// The scale a transform applies: 1 when the stored one is below 1e-8.
double st_transform_scale(const St_transformation* t);
// True when the attribute point holds the unset value.
bool st_point_is_unset(const double p[3]);

// Dispatcher: -1003 for a null record or transformation, -1000 for a kind
// without a transform, else 0.
int st_transform_entity(const St_transformation* t, int32_t kind, void* record, int32_t mode);
int st_transform_entity_by_transfo(const Kit_transfo& transfo, int32_t kind, void* record,
                                   int32_t mode);

void st_transform_point(const St_transformation* t, double* x, double* y, double* z, int32_t mode);
void st_transform_header_attribute(const St_transformation* t, St_header* header, int32_t mode);
int st_transform_coords(const St_transformation* t, St_coords* coords, int32_t mode);
void st_transform_cartesian_point(const St_transformation* t, St_cartesian_point* p, int32_t mode);
void st_transform_direction(const St_transformation* t, St_direction* d, int32_t mode);
void st_transform_kind36(const St_transformation* t, double* xyz, int32_t mode);

// Curves.
void st_transform_line(const St_transformation* t, St_line* line, int32_t mode);
void st_transform_polyline(const St_transformation* t, St_polyline* polyline, int32_t mode);
void st_transform_circle(const St_transformation* t, St_conic* circle, int32_t mode);
void st_transform_ellipse(const St_transformation* t, St_conic* ellipse, int32_t mode);
void st_transform_hyperbola(const St_transformation* t, St_conic* hyperbola, int32_t mode);
void st_transform_parabola(const St_transformation* t, St_parabola* parabola, int32_t mode);
void st_transform_curve_entity(const St_transformation* t, St_curve_entity* curve, int32_t mode);
void st_transform_bspline_curve(const St_transformation* t, St_bspline_curve* curve, int32_t mode);
void st_transform_bspline_curve_select(const St_transformation* t, St_bspline_curve_select* curve,
                                       int32_t mode);
void st_transform_trimmed_curve(const St_transformation* t, St_trimmed_curve* curve, int32_t mode);
void st_transform_curve_replica(const St_transformation* t, St_curve_replica* curve, int32_t mode);
void st_transform_polynomial_curve(const St_transformation* t, St_polynomial_curve* curve,
                                   int32_t mode);
void st_transform_composite_curve(const St_transformation* t, St_composite_curve* curve,
                                  int32_t mode);
void st_transform_offset_curve(const St_transformation* t, St_offset_curve* curve, int32_t mode);
void st_transform_surface_curve(const St_transformation* t, St_surface_curve* curve, int32_t mode);

// Transformations and placements.
void st_transform_transformation(const St_transformation* t, St_transformation* record,
                                 int32_t mode);
void st_transform_axis1_placement(const St_transformation* t, St_axis1_placement* placement,
                                  int32_t mode);
void st_transform_axis2_placement_2d(const St_transformation* t, St_axis2_placement_2d* placement,
                                     int32_t mode);
void st_transform_axis2_placement_3d(const St_transformation* t, St_axis2_placement_3d* placement,
                                     int32_t mode);
void st_transform_axis2_placement_select(const St_transformation* t, St_kind_select* select,
                                         int32_t mode);

// Surfaces.
void st_transform_plane(const St_transformation* t, St_plane* plane, int32_t mode);
void st_transform_cylinder_or_sphere(const St_transformation* t, St_elementary_surface* surface,
                                     int32_t mode);
void st_transform_cone(const St_transformation* t, St_elementary_surface* surface, int32_t mode);
void st_transform_torus(const St_transformation* t, St_elementary_surface* surface, int32_t mode);
void st_transform_linear_extrusion_surface(const St_transformation* t,
                                           St_linear_extrusion_surface* surface, int32_t mode);
void st_transform_revolution_surface(const St_transformation* t, St_revolution_surface* surface,
                                     int32_t mode);
void st_transform_ruled_surface(const St_transformation* t, St_ruled_surface* surface,
                                int32_t mode);
void st_transform_rectangular_trimmed_surface(const St_transformation* t,
                                              St_rectangular_trimmed_surface* surface,
                                              int32_t mode);
void st_transform_curve_bounded_surface(const St_transformation* t,
                                        St_curve_bounded_surface* surface, int32_t mode);
void st_transform_bspline_surface_select(const St_transformation* t,
                                         St_bspline_surface_select* select, int32_t mode);
void st_transform_bspline_surface(const St_transformation* t, St_bspline_surface* surface,
                                  int32_t mode);
void st_transform_offset_surface(const St_transformation* t, St_offset_surface* surface,
                                 int32_t mode);
// Patch grids (kind 245): the coefficients of every patch; 0.
int st_transform_patch_surface(const St_transformation* t, St_kind245* record, int32_t mode);
void st_transform_kind250(const St_transformation* t, St_kind250* record, int32_t mode);
void st_transform_surface_entity(const St_transformation* t, St_surface_entity* entity,
                                 int32_t mode);

// Geometric sets.
void st_transform_kind261(const St_transformation* t, St_kind261* record, int32_t mode);
void st_transform_kind262(const St_transformation* t, St_kind262* record, int32_t mode);
void st_transform_geometric_set_select(const St_transformation* t, St_kind_select* select,
                                       int32_t mode);

// Topology. One call moves every shared vertex, edge and point once: the
// records already moved are remembered for the call, nothing is written into
// them, so a later transform of the same shell moves it again.
using St_transform_visited = std::unordered_set<const void*>;
void st_transform_shell(const St_transformation* t, St_shell* shell, int32_t mode);
void st_transform_face(const St_transformation* t, St_face* face, int32_t mode,
                       St_transform_visited& visited);
void st_transform_vertex(const St_transformation* t, St_vertex* vertex, int32_t mode,
                         St_transform_visited& visited);
void st_transform_kind395(const St_transformation* t, St_kind395* record, int32_t mode);

// Annotations. Styled items (811-813, 844, 845) move the polyline, curve or
// text they present; 816 also its kind-848 record; 846 its location too;
// element lists (852-857) every callout element and their location;
// annotation texts (866) their curve and styled text items; 870 its text,
// set members and 816 records. A drawing replica (869) moves its content by
// its own transformation, then by T, and lets its own one go. Meshes (1013)
// move their vertices. Replicas and groups nest at most 64 deep.
void st_transform_kind813(const St_transformation* t, St_styled_item* record, int32_t mode);
void st_transform_kind816(const St_transformation* t, St_kind816* record, int32_t mode);
void st_transform_kind846(const St_transformation* t, St_kind846* record, int32_t mode);
// first: the first element transformed (a kind-855 list leaves out its first
// element when the read option transformSkipChildren is on).
void st_transform_element_list(const St_transformation* t, St_element_list* list, int32_t mode,
                               int32_t first = 0);
void st_transform_kind866(const St_transformation* t, St_kind866* record, int32_t mode);
void st_transform_kind870(const St_transformation* t, St_kind870* record, int32_t mode);
// The items of an annotation set's data: a placed set (261) or a drawing
// replica (869) takes the transformation into its own one (a copy when it
// has none); every other item is moved itself. The record's own
// transformation is left as it is.
void st_transform_kind900(const St_transformation* t, St_kind900* record);
void st_transform_drawing_replica(const St_transformation* t, St_drawing_replica* replica,
                                  int32_t mode);
class Kit_Object;
void st_transform_mesh_object(const St_transformation* t, Kit_Object* mesh, int32_t mode);
// Making and converting transformation records.
int st_transformation_from_transfo(const Kit_transfo& transfo, St_transformation** out);
int st_transformation_record_to_transfo(const St_transformation* record, Kit_transfo& transfo);
int st_transformation_to_transfo(St_transformation* const* slot, Kit_transfo& transfo);
// second := first o second; second returned (unchanged when either is null).
St_transformation* st_transformation_compose(const St_transformation* first,
                                             St_transformation* second);
// Fills a new transformation from an axis placement; the placement is read,
// never changed. False when a required part is missing.
bool st_transformation_from_axis2_placement(const St_axis2_placement_3d* placement,
                                            St_transformation* t);
