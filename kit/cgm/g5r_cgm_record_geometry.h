// Small vector helpers and record builders shared by the curve and surface
// record readers.
#pragma once

#include <cmath>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"

namespace g5r_cgm_geometry {

inline g5r_CgmXyz Cross(const g5r_CgmXyz& a, const g5r_CgmXyz& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline g5r_CgmXyz Unit(const g5r_CgmXyz& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? g5r_CgmXyz{v.x / length, v.y / length, v.z / length} : v;
}

// An axis placement at o with reference direction x and axis z.
inline St_axis2_placement_3d* Placement(const g5r_CgmXyz& o, const g5r_CgmXyz& x,
                                        const g5r_CgmXyz& z, double scale = 1.0)
{
    St_axis2_placement_3d* placement = st_new_axis2_placement_3d();
    placement->location = st_new_coords_xyz(o.x, o.y, o.z);
    placement->ref_direction = st_new_cartesian_point_xyz(x.x, x.y, x.z);
    placement->axis = st_new_cartesian_point_xyz(z.x, z.y, z.z);
    placement->scale = scale;
    return placement;
}

// Releases what a reader put in a reference before it failed.
template <class Reference>
void Drop(Reference* reference)
{
    if (reference->item) {
        st_free_entity(reference->kind, reference->item);
        reference->item = nullptr;
        reference->kind = 0;
    }
}

}  // namespace g5r_cgm_geometry
