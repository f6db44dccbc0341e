/*
 * Turns points, radii and transforms into the record-layer structures that annotations hand out,
 * and reads polyline points back. The line and circle makers build the geometry record first and
 * then pass it to kit_ann_curve_select, where the kind code must match the record's real type
 * because the record arrives as an untyped pointer.
 */
#include "kit/annotations/kit_annotation_records.h"

#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_transform.h"

St_curve_entity* kit_ann_curve_select(int32_t kind, void* record)
{
    St_curve_entity* select = st_new_curve_entity();
    select->kind = kind;
    select->item = record;
    return select;
}

St_curve_entity* kit_ann_line_select(const Kit_pnt& start, const Kit_pnt& end)
{
    const double p1[3] = {start.x, start.y, start.z};
    const double p2[3] = {end.x, end.y, end.z};
    return kit_ann_curve_select(100, st_new_line_from_points(p1, p2));
}

St_curve_entity* kit_ann_circle_xy_select(double x, double y, double radius)
{
    return kit_ann_curve_select(111, st_new_circle_xy(x, y, radius));
}

St_polyline* kit_ann_new_polyline(const Kit_pnt* points, int32_t count)
{
    auto* polyline = st_make<St_polyline>();
    // Zero or a negative count returns before any array is allocated.
    if (count <= 0) return polyline;
    polyline->points = st_new_ptr_array<St_coords>(count);
    polyline->count = count;
    for (int32_t i = 0; i < count; ++i)
        polyline->points[i] = st_new_coords_xyz(points[i].x, points[i].y, points[i].z);
    return polyline;
}

Kit_pnt kit_ann_polyline_point(const St_polyline* polyline, int32_t i)
{
    if (!polyline || !polyline->points || i < 0 || i >= polyline->count) return Kit_pnt();
    const St_coords* c = polyline->points[i];
    return c ? Kit_pnt(c->x, c->y, c->z) : Kit_pnt();
}

St_transformation* kit_ann_transformation_record(const Kit_transfo& transfo)
{
    // Y and Z are divided by the length of X too, so the ratios between the axes stay. With |X| =
    // 2 and scale 3 the axes are halved and the scale becomes 6; a zero X axis uses divisor 1 to
    // avoid dividing by zero.
    const double x = transfo.GetX().Norm();
    const double divisor = x > 0.0 ? x : 1.0;
    const Kit_transfo unit(transfo.GetX() / divisor, transfo.GetY() / divisor,
                           transfo.GetZ() / divisor, transfo.GetOrigin(),
                           transfo.GetScale() * divisor);
    St_transformation* record = nullptr;
    st_transformation_from_transfo(unit, &record);
    return record;
}
