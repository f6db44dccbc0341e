/*
 * Copies a placement into a transformation record: axis directions, origin and scale. Points the
 * record already holds are overwritten in place, so pointers to them keep working.
 */
#include "kit/records/st_placement_record.h"

namespace {

// The reference parameter stores a newly made point in the record's own field.
void set_axis(St_cartesian_point*& axis, const Kit_vec& v)
{
    if (!axis) axis = st_make<St_cartesian_point>();
    axis->x = v.x;
    axis->y = v.y;
    axis->z = v.z;
}

}  // namespace

void Kit_transfo_to_placement_record(const Kit_transfo& placement, St_transformation* record)
{
    if (!record) return;
    set_axis(record->x_axis, placement.GetX());
    set_axis(record->y_axis, placement.GetY());
    set_axis(record->z_axis, placement.GetZ());
    if (!record->origin) record->origin = st_new_coords();
    const Kit_pnt& origin = placement.GetOrigin();
    record->origin->x = origin.x;
    record->origin->y = origin.y;
    record->origin->z = origin.z;
    record->scale = placement.GetScale();
}
