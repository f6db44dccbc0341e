#include "tests/support/surface_record_samples.h"

#include "kit/records/st_constructors.h"

namespace rivu_test {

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

}  // namespace rivu_test
