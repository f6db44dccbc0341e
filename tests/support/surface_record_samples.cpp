/*
 * Each record here is put together from heap pieces, so that one select or curve entity owns
 * everything below it. LineExtrusionRecord nests a line in a curve entity and that in an
 * extrusion, then wraps it through SurfaceSelect.
 */
#include "tests/support/surface_record_samples.h"

#include "kit/records/st_constructors.h"

namespace rivu_test {

// The item is untyped and kind alone tells what it is, so the two must agree; nothing here checks
// them.
St_kind_select* SurfaceSelect(std::int32_t kind, void* item)
{
    auto* select = st_make<St_kind_select>();
    select->kind = kind;
    select->item = item;
    return select;
}

St_kind_select* LineExtrusionRecord(const double a[3], const double b[3], double height)
{
    auto* extrusion = st_make<St_linear_extrusion_surface>();
    extrusion->swept_curve = st_new_curve_entity();
    extrusion->swept_curve->kind = 100;
    extrusion->swept_curve->item = st_new_line_from_points(a, b);
    extrusion->extrusion_axis = st_make<St_vector>();
    extrusion->extrusion_axis->orientation = st_new_cartesian_point_xyz(0, 0, 1);
    extrusion->extrusion_axis->magnitude = height;
    return SurfaceSelect(211, extrusion);
}

St_curve_entity* RailRecord(const double a[3], const double b[3], double t0, double t1)
{
    // Degree 1 with two points needs 2 + 1 + 1 = 4 knots: t0, t0, t1, t1, stored as two values of
    // multiplicity 2.
    St_bspline_curve* rail = st_new_bspline_curve_knots();
    rail->degree = 1;
    rail->count = 2;
    rail->points = st_new_ptr_array<St_coords>(2);
    rail->points[0] = st_new_coords_xyz(a[0], a[1], a[2]);
    rail->points[1] = st_new_coords_xyz(b[0], b[1], b[2]);
    const double knots[2] = {t0, t1};
    const std::int32_t multiplicities[2] = {2, 2};
    rail->knot_count = 2;
    rail->knots = st_dup_values(knots, 2);
    rail->multiplicities = st_dup_values(multiplicities, 2);
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 126;
    curve->item = rail;
    return curve;
}

}  // namespace rivu_test
