// Making transformation records and converting them to and from Kit_transfo.
#include "kit/records/st_constructors.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"
#include "kit/records/st_vector.h"

// Builds transformation records from Kit_transfo values and axis placements, reads them back, and
// combines two of them. A record's three axes are the columns of its matrix; reading goes through
// st_transform_axes, which gathers them with the origin into a St_axes value. The converters
// return 0 on success and -1003 for a null argument. Transforming by a Kit_transfo wraps this
// conversion around the ordinary dispatcher with a temporary record.
int st_transformation_from_transfo(const Kit_transfo& transfo, St_transformation** out)
{
    if (!out) return -1003;
    *out = nullptr;
    St_transformation* t = st_new_identity_transformation();
    if (!t) return -1;
    // The axes and the origin are written without a test, so this relies on
    // st_new_identity_transformation creating them all.
    const Kit_vec* axes[3] = {&transfo.GetX(), &transfo.GetY(), &transfo.GetZ()};
    St_cartesian_point* records[3] = {t->x_axis, t->y_axis, t->z_axis};
    for (int i = 0; i < 3; ++i) {
        records[i]->x = axes[i]->x;
        records[i]->y = axes[i]->y;
        records[i]->z = axes[i]->z;
    }
    t->origin->x = transfo.GetOrigin().x;
    t->origin->y = transfo.GetOrigin().y;
    t->origin->z = transfo.GetOrigin().z;
    t->scale = transfo.GetScale();
    *out = t;
    return 0;
}

int st_transformation_record_to_transfo(const St_transformation* record, Kit_transfo& transfo)
{
    if (!record) return -1003;
    const St_axes a = st_transform_axes(record);
    transfo.SetX(a.column[0][0], a.column[0][1], a.column[0][2]);
    transfo.SetY(a.column[1][0], a.column[1][1], a.column[1][2]);
    transfo.SetZ(a.column[2][0], a.column[2][1], a.column[2][2]);
    transfo.SetOrigin(a.origin[0], a.origin[1], a.origin[2]);
    // The stored scale is handed over with its sign, not as a length scale, so a mirroring -2 is
    // passed as -2.
    transfo.SetScale(record->scale);
    return 0;
}

int st_transformation_to_transfo(St_transformation* const* slot, Kit_transfo& transfo)
{
    // A null slot and a slot holding null both give -1003, the second from the called function.
    if (!slot) return -1003;
    return st_transformation_record_to_transfo(*slot, transfo);
}

int st_transform_entity_by_transfo(const Kit_transfo& transfo, int32_t kind, void* record,
                                   int32_t mode)
{
    // The conversion's status is not read: if it fails, t stays null and the dispatcher answers
    // -1003. The temporary is released whatever the dispatcher returns.
    St_transformation* t = nullptr;
    st_transformation_from_transfo(transfo, &t);
    const int status = st_transform_entity(t, kind, record, mode);
    st_free_transformation(t);
    return status;
}

St_transformation* st_transformation_compose(const St_transformation* first,
                                             St_transformation* second)
{
    if (!first || !second || first == second) return second;
    // Both operands are copied before second is written, so overwriting its axes cannot disturb
    // the values still to be read.
    const St_axes a = st_transform_axes(first);
    const St_axes b = st_transform_axes(second);
    St_cartesian_point** axes[3] = {&second->x_axis, &second->y_axis, &second->z_axis};
    for (int i = 0; i < 3; ++i) {
        double column[3];
        // Column i of the matrix product is first's matrix applied to column i of second.
        st_axes_rotate(a, b.column[i], column, false);
        if (!*axes[i]) *axes[i] = st_new_cartesian_point_xyz(0, 0, 0);
        if (!*axes[i]) continue;
        (*axes[i])->x = column[0];
        (*axes[i])->y = column[1];
        (*axes[i])->z = column[2];
    }
    double origin[3];
    st_axes_rotate(a, b.origin, origin, false);
    if (!second->origin) second->origin = st_new_coords();
    if (second->origin) {
        second->origin->x = origin[0] + a.origin[0];
        second->origin->y = origin[1] + a.origin[1];
        second->origin->z = origin[2] + a.origin[2];
    }
    // The signs multiply too: 2 and -3 give -6, and two mirroring scales cancel.
    second->scale = first->scale * second->scale;
    return second;
}

bool st_transformation_from_axis2_placement(const St_axis2_placement_3d* placement,
                                            St_transformation* t)
{
    // Only the location is required of the placement; this test comes before any write, so t is
    // untouched when it fails.
    if (!placement || !t || !placement->location) return false;
    St_cartesian_point axis;
    axis.z = 1.0;
    if (placement->axis) {
        axis.x = placement->axis->x;
        axis.y = placement->axis->y;
        axis.z = placement->axis->z;
    }
    // A flipped placement turns its axis; the placement itself is left as read.
    if (placement->header.flip == 1) {
        // Only the local copy is negated, so (0,0,1) becomes (0,0,-1) and the frame below is built
        // around the turned axis.
        axis.x = -axis.x;
        axis.y = -axis.y;
        axis.z = -axis.z;
    }
    St_cartesian_point frame_store[3];
    St_cartesian_point* frame[3] = {&frame_store[0], &frame_store[1], &frame_store[2]};
    st_build_axes(3, &axis, placement->ref_direction, frame);
    St_cartesian_point** axes[3] = {&t->x_axis, &t->y_axis, &t->z_axis};
    for (int i = 0; i < 3; ++i) {
        if (!*axes[i]) *axes[i] = st_new_cartesian_point_xyz(0, 0, 0);
        // A failure here or at the origin can leave t with some axes already replaced, so a caller
        // must not use t after false.
        if (!*axes[i]) return false;
        (*axes[i])->x = frame[i]->x;
        (*axes[i])->y = frame[i]->y;
        (*axes[i])->z = frame[i]->z;
    }
    if (!t->origin) t->origin = st_new_coords();
    if (!t->origin) return false;
    t->origin->x = placement->location->x;
    t->origin->y = placement->location->y;
    t->origin->z = placement->location->z;
    t->scale = placement->scale;
    return true;
}
