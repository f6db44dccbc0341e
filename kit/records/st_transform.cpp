// Points, directions, curves and transformation records under a placement,
// and the dispatcher by kind code.
#include "kit/records/st_transform.h"

#include <cmath>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_transform_internal.h"

namespace {

// Missing axes of a damaged record stand for the unit axes.
void axis_or_unit(const St_cartesian_point* axis, int index, double out[3])
{
    // Cleared first so that the fallback sets a single component: index 1 without an axis gives
    // (0, 1, 0).
    out[0] = out[1] = out[2] = 0.0;
    if (axis) {
        out[0] = axis->x;
        out[1] = axis->y;
        out[2] = axis->z;
    } else {
        out[index] = 1.0;
    }
}

}  // namespace

// Gathers the placement into plain arrays, one column for each axis. The pointer must not be null,
// and the axes are taken as stored, without normalising, so axes that are not of unit length also
// stretch what they turn.
St_axes st_transform_axes(const St_transformation* t)
{
    St_axes a;
    axis_or_unit(t->x_axis, 0, a.column[0]);
    axis_or_unit(t->y_axis, 1, a.column[1]);
    axis_or_unit(t->z_axis, 2, a.column[2]);
    // Without an origin record the values St_axes starts with stay in place.
    if (t->origin) {
        a.origin[0] = t->origin->x;
        a.origin[1] = t->origin->y;
        a.origin[2] = t->origin->z;
    }
    return a;
}

// Plain mode adds up the axes weighted by the input; transpose mode takes the dot product with
// each axis, which undoes the first when the axes are orthonormal. With x axis (0, 1, 0) and y
// axis (-1, 0, 0), (1, 0, 0) turns to (0, 1, 0), and the transpose turns that back.
void st_axes_rotate(const St_axes& a, const double in[3], double out[3], bool transpose)
{
    // The result is collected here first because callers pass the same array as input and output;
    // writing straight to out would spoil components still to be read.
    double r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = transpose ? a.column[i][0] * in[0] + a.column[i][1] * in[1] + a.column[i][2] * in[2]
                         : a.column[0][i] * in[0] + a.column[1][i] * in[1] + a.column[2][i] * in[2];
    }
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}

double st_transform_scale(const St_transformation* t)
{
    // A scale near zero counts as not given and becomes 1, so it cannot collapse the geometry to a
    // point. A negative scale passes through with its sign.
    if (!t || std::fabs(t->scale) < 1e-8) return 1.0;
    return t->scale;
}

// Radii, distances and magnitudes use this one, so that a mirroring scale of -2 turns a radius of
// 3 into 6 and not -6. Points use the signed scale.
double st_transform_length_scale(const St_transformation* t)
{
    return std::fabs(st_transform_scale(t));
}

// One huge coordinate of either sign is enough to make the whole point unset.
bool st_point_is_unset(const double p[3])
{
    return std::fabs(p[0]) >= 1e50 || std::fabs(p[1]) >= 1e50 || std::fabs(p[2]) >= 1e50;
}

// Moves one point in place. Modes 0 and 10 turn it by the axes and bring the origin in, while
// modes 1 and 11 take the origin off before turning by the transpose. Any other mode, or a null
// argument, leaves the coordinates alone, since they are written back after the switch.
void st_transform_point(const St_transformation* t, double* x, double* y, double* z, int32_t mode)
{
    if (!t || !x || !y || !z) return;
    const St_axes a = st_transform_axes(t);
    const double s = st_transform_scale(t);
    double p[3] = {*x, *y, *z};
    switch (mode) {
        case 0: {
            st_axes_rotate(a, p, p, false);
            // The origin is added after scaling: with unit axes, scale 2 and origin z 5, a z of 3
            // becomes 2 * 3 + 5 = 11. With the option below on, a further (2 - 1) * 5 makes it 16.
            for (int i = 0; i < 3; ++i) p[i] = s * p[i] + a.origin[i];
            // The read option that scales the third translation term.
            if (Kit_ReadOptions::Get(&Kit_ReadOptions::pointTransformScaled, uint8_t{0}) == 1)
                p[2] += (s - 1.0) * a.origin[2];
            break;
        }
        case 10:
            st_axes_rotate(a, p, p, false);
            // Here the origin is scaled along with the point on all three axes: the same numbers
            // give 2 * (3 + 5) = 16.
            for (int i = 0; i < 3; ++i) p[i] = s * (p[i] + a.origin[i]);
            break;
        case 1:
        case 11:
            // The origin is given in the outer frame, so it has to come off before the turn;
            // afterwards the point would be in another frame.
            for (int i = 0; i < 3; ++i) p[i] -= a.origin[i];
            st_axes_rotate(a, p, p, true);
            for (int i = 0; i < 3; ++i) p[i] *= s;
            break;
        default:
            return;
    }
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

// The record functions call this before their own geometry, so the point attached to a header
// follows the record. It moves as a full point, even on records that are themselves turned only.
void st_transform_header_attribute(const St_transformation* t, St_header* header, int32_t mode)
{
    if (!t || !header || !header->attribute) return;
    double* p = header->attribute->point;
    // An unset point stays unset: moving 1e50 would make it look set.
    if (st_point_is_unset(p)) return;
    st_transform_point(t, &p[0], &p[1], &p[2], mode);
}

// The result is 0 in every case and does not tell whether a point was moved. Null coordinates are
// accepted, which lets callers pass optional members unchecked.
int st_transform_coords(const St_transformation* t, St_coords* coords, int32_t mode)
{
    if (t && coords) st_transform_point(t, &coords->x, &coords->y, &coords->z, mode);
    return 0;
}

// Turns without translating or scaling, so a unit vector keeps its length under orthonormal axes.
// The placement must not be null; callers check it first. Modes other than 0 and 10 use the
// transpose.
void st_transform_vector3(const St_transformation* t, double v[3], int32_t mode)
{
    const St_axes a = st_transform_axes(t);
    st_axes_rotate(a, v, v, mode != 0 && mode != 10);
}

void st_transform_cartesian_point(const St_transformation* t, St_cartesian_point* p, int32_t mode)
{
    if (!t || !p) return;
    st_transform_header_attribute(t, &p->header, mode);
    // The components are turned as a direction, while the header's point above took the whole
    // placement.
    double v[3] = {p->x, p->y, p->z};
    st_transform_vector3(t, v, mode);
    p->x = v[0];
    p->y = v[1];
    p->z = v[2];
}

// Records of the direction layout stand for points wherever the readers
// make them (the point objects of the geometry stream, the points of
// geometric sets): they take the whole placement, translation included.
// Directions proper are kind-1 records, turned only.
void st_transform_direction(const St_transformation* t, St_direction* d, int32_t mode)
{
    if (!t || !d) return;
    st_transform_header_attribute(t, &d->header, mode);
    st_transform_point(t, &d->x, &d->y, &d->z, mode);
}

void st_transform_kind36(const St_transformation* t, double* xyz, int32_t mode)
{
    if (t && xyz) st_transform_point(t, &xyz[0], &xyz[1], &xyz[2], mode);
}

void st_transform_line(const St_transformation* t, St_line* line, int32_t mode)
{
    if (!t || !line) return;
    st_transform_header_attribute(t, &line->header, mode);
    // The three points are moved one after another with no test for sharing, so they must be
    // separate records; a shared one would be moved twice.
    st_transform_coords(t, line->further_point, mode);
    st_transform_coords(t, line->start, mode);
    st_transform_coords(t, line->end, mode);
    // The direction itself is turned without scaling, so the placement's scale goes into the
    // magnitude and the stored length instead.
    const double s = st_transform_length_scale(t);
    if (line->direction) {
        st_transform_cartesian_point(t, line->direction->orientation, mode);
        line->direction->magnitude *= s;
    }
    line->last *= s;
}

// A null entry in the array is passed over by st_transform_coords and does not stop the loop.
void st_transform_polyline(const St_transformation* t, St_polyline* polyline, int32_t mode)
{
    if (!t || !polyline) return;
    st_transform_header_attribute(t, &polyline->header, mode);
    if (!polyline->points) return;
    for (int32_t i = 0; i < polyline->count; ++i) st_transform_coords(t, polyline->points[i], mode);
}

namespace {

void transform_conic_position(const St_transformation* t, St_kind_select* position, int32_t mode)
{
    st_transform_axis2_placement_select(t, position, mode);
}

}  // namespace

// The centre and axes move with the position record, which leaves the radius as the one value to
// scale.
void st_transform_circle(const St_transformation* t, St_conic* circle, int32_t mode)
{
    if (!t || !circle) return;
    st_transform_header_attribute(t, &circle->header, mode);
    transform_conic_position(t, circle->position, mode);
    circle->first *= st_transform_length_scale(t);
}

void st_transform_ellipse(const St_transformation* t, St_conic* ellipse, int32_t mode)
{
    if (!t || !ellipse) return;
    st_transform_header_attribute(t, &ellipse->header, mode);
    transform_conic_position(t, ellipse->position, mode);
    const double s = st_transform_length_scale(t);
    ellipse->first *= s;
    ellipse->second *= s;
}

// A hyperbola has the same conic layout, two lengths and a position, so the ellipse steps apply as
// they are.
void st_transform_hyperbola(const St_transformation* t, St_conic* hyperbola, int32_t mode)
{
    st_transform_ellipse(t, hyperbola, mode);
}

void st_transform_parabola(const St_transformation* t, St_parabola* parabola, int32_t mode)
{
    if (!t || !parabola) return;
    st_transform_header_attribute(t, &parabola->header, mode);
    transform_conic_position(t, parabola->position, mode);
    parabola->focal_distance *= st_transform_length_scale(t);
}

// Moves the wrapper's header point, then the curve inside it according to kind. A kind missing
// from the switch keeps its geometry untouched, so a new curve kind must be added here as well as
// to the dispatcher.
void st_transform_curve_entity(const St_transformation* t, St_curve_entity* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    if (!curve->item) return;
    switch (curve->kind) {
        case 119: {
            auto* pair = static_cast<St_kind119*>(curve->item);
            st_transform_header_attribute(t, &pair->header, mode);
            st_transform_curve_entity(t, pair->first, mode);
            // Both members may point to the same curve; without this test it would be moved twice.
            if (pair->second && pair->second != pair->first)
                st_transform_curve_entity(t, pair->second, mode);
            break;
        }
        case 100:
        case 101:
        case 111:
        case 112:
        case 113:
        case 114:
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
        case 127:
        case 130:
        case 150:
        case 151:
        case 160:
        case 180:
        case 181:
        case 190:
            st_transform_by_reference(t, curve->kind, curve->item, mode, true);
            break;
        default:
            break;
    }
}

// Moving the control points is enough: a B-spline curve follows its control points under turning,
// scaling and translation, so knots and weights stay as they are.
void st_transform_bspline_curve(const St_transformation* t, St_bspline_curve* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    if (!curve->points) return;
    for (int32_t i = 0; i < curve->count; ++i) st_transform_coords(t, curve->points[i], mode);
}

void st_transform_bspline_curve_select(const St_transformation* t, St_bspline_curve_select* curve,
                                       int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    // For these kinds the control points live in the item, and the select's own points are not
    // touched; for other kinds the select carries them itself.
    if (curve->kind >= 121 && curve->kind <= 126) {
        st_transform_bspline_curve(t, static_cast<St_bspline_curve*>(curve->item), mode);
        return;
    }
    if (!curve->points) return;
    for (int32_t i = 0; i < curve->count; ++i) st_transform_coords(t, curve->points[i], mode);
}

void st_transform_trimmed_curve(const St_transformation* t, St_trimmed_curve* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    // Each end has two slots. The first one holding a point is moved and the search stops, so an
    // end moves at most one point, and an end without any is left alone.
    for (St_trim_value* end : {curve->trim1, curve->trim2}) {
        for (int i = 0; i < 2; ++i) {
            if (end[i].point()) {
                st_transform_coords(t, end[i].point(), mode);
                break;
            }
        }
    }
    st_transform_curve_entity(t, curve->basis_curve, mode);
}

void st_transform_curve_replica(const St_transformation* t, St_curve_replica* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    // The replica's own transformation has to act before the placement. With an own shift of 1 in
    // x and a placement that scales by 2, x = 3 becomes 4 and then 8 in mode 0; the other order
    // would give 7.
    St_select_operator own(curve->transformation);
    if (own.get()) st_transform_curve_entity(own.get(), curve->parent, mode);
    st_transform_curve_entity(t, curve->parent, mode);
    // The parent now includes the replica's own transformation; leaving that in place would apply
    // it again on the next use.
    st_reset_select_operator(curve->transformation);
}

void st_transform_polynomial_curve(const St_transformation* t, St_polynomial_curve* curve,
                                   int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    // The curve is moved by way of its Bezier form: convert, move the control points, convert
    // back. This temporary is released at the end whether or not the conversions succeed.
    St_bspline_curve* bezier = st_make<St_bspline_curve>();
    if (!bezier) return;
    if (st_polynomial_curve_to_bezier_points_default(curve, bezier)) {
        st_transform_bspline_curve(t, bezier, mode);
        St_polynomial_curve rebuilt;
        rebuilt.dimension = curve->dimension;
        // Only replace the segments once the rebuilt curve exists: a failed
        // rebuild leaves the curve untransformed rather than empty.
        if (st_bspline_to_polynomial_curve(bezier, &rebuilt)) {
            // The old segments go before the pointer is overwritten. The new ones then belong to
            // the curve, and must not be released through the local record.
            st_free_ptr_array(curve->segments, curve->count, st_free_polynomial_segment);
            curve->segments = rebuilt.segments;
            curve->count = rebuilt.count;
            curve->start = rebuilt.start;
            curve->end = rebuilt.end;
        } else {
            // A failed rebuild may have produced some segments already; nobody else holds them, so
            // they are released here.
            st_free_ptr_array(rebuilt.segments, rebuilt.count, st_free_polynomial_segment);
        }
    }
    st_free_bspline_curve(bezier);
}

// Each segment's parent is moved on its own, so two segments must not share one parent curve. Null
// segments are skipped.
void st_transform_composite_curve(const St_transformation* t, St_composite_curve* curve,
                                  int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    for (int32_t i = 0; i < curve->count; ++i) {
        St_composite_curve_segment* segment = curve->segment(i);
        if (segment) st_transform_curve_entity(t, segment->parent, mode);
    }
}

void st_transform_offset_curve(const St_transformation* t, St_offset_curve* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    st_transform_curve_entity(t, curve->basis_curve, mode);
    // The offset is a length: it grows with the placement's scale.
    curve->distance *= st_transform_length_scale(t);
    // The reference direction gives an orientation alone, so it is turned and not scaled.
    st_transform_cartesian_point(t, curve->ref_direction, mode);
}

// Moves one curve at most: the record's own 3D curve if present, otherwise the one held by its
// item.
void st_transform_surface_curve(const St_transformation* t, St_surface_curve* curve, int32_t mode)
{
    if (!t || !curve) return;
    st_transform_header_attribute(t, &curve->header, mode);
    if (curve->curve_3d)
        st_transform_curve_entity(t, curve->curve_3d, mode);
    else if (curve->item)
        st_transform_curve_entity(t, curve->item->curve_3d, mode);
}

void st_transform_transformation(const St_transformation* t, St_transformation* record,
                                 int32_t mode)
{
    // A record cannot be moved by itself: the axes are read again from the placement on every
    // call, so changing the origin first would alter the placement used for the steps after it.
    if (!t || !record || record == t) return;
    st_transform_coords(t, record->origin, mode);
    st_transform_cartesian_point(t, record->x_axis, mode);
    st_transform_cartesian_point(t, record->y_axis, mode);
    st_transform_cartesian_point(t, record->z_axis, mode);
}

// In the placement functions the location moves as a point, while the axes are turned only;
// translating an axis would change its direction.
void st_transform_axis1_placement(const St_transformation* t, St_axis1_placement* placement,
                                  int32_t mode)
{
    if (!t || !placement) return;
    st_transform_header_attribute(t, &placement->header, mode);
    st_transform_coords(t, placement->location, mode);
    st_transform_cartesian_point(t, placement->axis, mode);
}

void st_transform_axis2_placement_2d(const St_transformation* t, St_axis2_placement_2d* placement,
                                     int32_t mode)
{
    if (!t || !placement) return;
    st_transform_header_attribute(t, &placement->header, mode);
    st_transform_coords(t, placement->location, mode);
    st_transform_cartesian_point(t, placement->ref_direction, mode);
}

void st_transform_axis2_placement_3d(const St_transformation* t, St_axis2_placement_3d* placement,
                                     int32_t mode)
{
    if (!t || !placement) return;
    st_transform_header_attribute(t, &placement->header, mode);
    st_transform_coords(t, placement->location, mode);
    st_transform_cartesian_point(t, placement->ref_direction, mode);
    st_transform_cartesian_point(t, placement->axis, mode);
}

// Kind 12 is the 2D placement and kind 13 the 3D one. Another kind or an empty item is left alone,
// so a conic without a position still gets its lengths scaled by its caller.
void st_transform_axis2_placement_select(const St_transformation* t, St_kind_select* select,
                                         int32_t mode)
{
    if (!t || !select || !select->item) return;
    if (select->kind == 12)
        st_transform_axis2_placement_2d(t, static_cast<St_axis2_placement_2d*>(select->item), mode);
    else if (select->kind == 13)
        st_transform_axis2_placement_3d(t, static_cast<St_axis2_placement_3d*>(select->item), mode);
}
