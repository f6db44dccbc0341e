// Surface records under a placement.
#include <cmath>

#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"

void st_transform_plane(const St_transformation* t, St_plane* plane, int32_t mode)
{
    if (!t || !plane) return;
    st_transform_header_attribute(t, &plane->header, mode);
    st_transform_axis2_placement_3d(t, plane->position, mode);
    const double s = st_transform_length_scale(t);
    plane->first *= s;
    plane->second *= s;
}

void st_transform_cylinder_or_sphere(const St_transformation* t, St_elementary_surface* surface,
                                     int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_axis2_placement_3d(t, surface->position, mode);
    surface->radius *= st_transform_length_scale(t);
}

void st_transform_cone(const St_transformation* t, St_elementary_surface* surface, int32_t mode)
{
    // The second value is the semi-angle: no length.
    st_transform_cylinder_or_sphere(t, surface, mode);
}

void st_transform_torus(const St_transformation* t, St_elementary_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_cylinder_or_sphere(t, surface, mode);
    surface->second *= st_transform_length_scale(t);
}

void st_transform_linear_extrusion_surface(const St_transformation* t,
                                           St_linear_extrusion_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->swept_curve, mode);
    if (surface->extrusion_axis) {
        st_transform_cartesian_point(t, surface->extrusion_axis->orientation, mode);
        surface->extrusion_axis->magnitude *= st_transform_length_scale(t);
    }
}

void st_transform_revolution_surface(const St_transformation* t, St_revolution_surface* surface,
                                     int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->swept_curve, mode);
    st_transform_axis1_placement(t, surface->axis, mode);
}

void st_transform_ruled_surface(const St_transformation* t, St_ruled_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_curve_entity(t, surface->curve1, mode);
    if (surface->curve2 != surface->curve1) st_transform_curve_entity(t, surface->curve2, mode);
}

void st_transform_rectangular_trimmed_surface(const St_transformation* t,
                                              St_rectangular_trimmed_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_surface_entity(t, surface->basis_surface, mode);
}

namespace {

void transform_segments(const St_transformation* t, St_composite_curve_segment* const* segments,
                        int32_t count, int32_t mode)
{
    if (!segments) return;
    for (int32_t i = 0; i < count; ++i)
        if (segments[i]) st_transform_curve_entity(t, segments[i]->parent, mode);
}

}  // namespace

void st_transform_curve_bounded_surface(const St_transformation* t,
                                        St_curve_bounded_surface* surface, int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    st_transform_surface_entity(t, surface->basis_surface, mode);
    if (!surface->boundaries) return;
    // The boundary curves are the surface's own: moving them moves the bounds.
    for (int32_t i = 0; i < surface->count; ++i) {
        St_composite_curve_162* boundary = surface->boundaries[i];
        if (!boundary) continue;
        if (boundary->form == kStBoundaryOuter && boundary->boundary)
            transform_segments(t, boundary->boundary->segments, boundary->boundary->count, mode);
        else
            transform_segments(t, boundary->segments, boundary->count, mode);
    }
}

namespace {

void transform_grid(const St_transformation* t, St_coords*** grid, int32_t rows, int32_t columns,
                    int32_t mode)
{
    if (!grid) return;
    for (int32_t i = 0; i < rows; ++i) {
        if (!grid[i]) continue;
        for (int32_t j = 0; j < columns; ++j) st_transform_coords(t, grid[i][j], mode);
    }
}

}  // namespace

void st_transform_bspline_surface(const St_transformation* t, St_bspline_surface* surface,
                                  int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    transform_grid(t, surface->grid, surface->u_count, surface->v_count, mode);
}

void st_transform_bspline_surface_select(const St_transformation* t,
                                         St_bspline_surface_select* select, int32_t mode)
{
    if (!t || !select) return;
    st_transform_header_attribute(t, &select->header, mode);
    if (select->kind >= 231 && select->kind <= 236)
        st_transform_bspline_surface(t, static_cast<St_bspline_surface*>(select->item), mode);
    else
        transform_grid(t, select->grid, select->u_count, select->v_count, mode);
}

void st_transform_offset_surface(const St_transformation* t, St_offset_surface* surface,
                                 int32_t mode)
{
    if (!t || !surface) return;
    st_transform_header_attribute(t, &surface->header, mode);
    surface->distance *= st_transform_length_scale(t);
    st_transform_cartesian_point(t, surface->point, mode);
    st_transform_surface_entity(t, surface->basis_surface, mode);
}

void st_transform_kind250(const St_transformation* t, St_kind250* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    St_transformation* own = record->transformation;
    if (own) st_transform_surface_entity(own, record->surface, mode);
    if (!own) return;
    const St_axes a = st_transform_axes(t);
    St_cartesian_point* axes[3] = {own->x_axis, own->y_axis, own->z_axis};
    for (int i = 0; i < 3; ++i) {
        if (!axes[i]) continue;
        axes[i]->x = a.column[i][0];
        axes[i]->y = a.column[i][1];
        axes[i]->z = a.column[i][2];
    }
    if (own->origin) {
        own->origin->x = a.origin[0];
        own->origin->y = a.origin[1];
        own->origin->z = a.origin[2];
    }
}

int st_transform_patch_surface(const St_transformation* t, St_kind245* record, int32_t mode)
{
    if (!t || !record) return 0;
    st_transform_header_attribute(t, &record->header, mode);
    if (!record->patches) return 0;
    // A placement is affine: the constant term of each patch moves as a
    // point and every other coefficient as a vector of the same scale, which
    // is exact for patches of any degree.
    const double s = st_transform_scale(t);
    for (int32_t r = 0; r < record->u_count; ++r) {
        if (!record->patches[r]) continue;
        for (int32_t c = 0; c < record->v_count; ++c) {
            St_kind245_patch* patch = record->patches[r][c];
            if (!patch || !patch->x || !patch->y || !patch->z) continue;
            for (int32_t k = 0; k < patch->count; ++k) {
                if (!patch->x[k] || !patch->y[k] || !patch->z[k]) continue;
                for (int32_t l = 0; l < patch->n; ++l) {
                    double v[3] = {patch->x[k][l], patch->y[k][l], patch->z[k][l]};
                    if (k == 0 && l == 0) {
                        st_transform_point(t, &v[0], &v[1], &v[2], mode);
                    } else {
                        st_transform_vector3(t, v, mode);
                        for (double& e : v) e *= s;
                    }
                    patch->x[k][l] = v[0];
                    patch->y[k][l] = v[1];
                    patch->z[k][l] = v[2];
                }
            }
        }
    }
    return 0;
}

void st_transform_surface_entity(const St_transformation* t, St_surface_entity* entity,
                                 int32_t mode)
{
    // A chain of kind-251 pairs is followed by a loop; its length is bounded
    // so a cycle in a damaged file cannot hang.
    for (int32_t hops = 0; t && entity && hops < 100000; ++hops) {
        st_transform_header_attribute(t, &entity->header, mode);
        void* item = entity->item;
        if (!item) return;
        switch (entity->kind) {
            case 201:
                st_transform_plane(t, static_cast<St_plane*>(item), mode);
                return;
            case 202:
            case 204:
                st_transform_cylinder_or_sphere(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 203:
                st_transform_cone(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 205:
                st_transform_torus(t, static_cast<St_elementary_surface*>(item), mode);
                return;
            case 211:
                st_transform_linear_extrusion_surface(
                    t, static_cast<St_linear_extrusion_surface*>(item), mode);
                return;
            case 212:
                st_transform_revolution_surface(t, static_cast<St_revolution_surface*>(item), mode);
                return;
            case 213:
                st_transform_ruled_surface(t, static_cast<St_ruled_surface*>(item), mode);
                return;
            case 221:
                st_transform_rectangular_trimmed_surface(
                    t, static_cast<St_rectangular_trimmed_surface*>(item), mode);
                return;
            case 222:
                st_transform_curve_bounded_surface(t, static_cast<St_curve_bounded_surface*>(item),
                                                   mode);
                return;
            case 230:
                st_transform_bspline_surface_select(
                    t, static_cast<St_bspline_surface_select*>(item), mode);
                return;
            case 231:
            case 232:
            case 233:
            case 234:
            case 235:
            case 236:
                st_transform_bspline_surface(t, static_cast<St_bspline_surface*>(item), mode);
                return;
            case 240:
                st_transform_offset_surface(t, static_cast<St_offset_surface*>(item), mode);
                return;
            case 245:
                st_transform_patch_surface(t, static_cast<St_kind245*>(item), mode);
                return;
            case 250:
                st_transform_kind250(t, static_cast<St_kind250*>(item), mode);
                return;
            case 251: {
                auto* pair = static_cast<St_kind251*>(item);
                if (pair->surface1 && pair->surface1 != entity)
                    st_transform_surface_entity(t, pair->surface1, mode);
                entity = pair->surface2;
                break;
            }
            default:
                return;
        }
    }
}
