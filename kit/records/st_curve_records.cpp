/*
 * Creates, deep-copies and frees the curve records, from lines and conics to B-splines, trimmed,
 * composite and surface curves. A curve reference is a kind with an untyped item, so copying or
 * freeing one picks the routine by kind; records that hold further curves go back through the
 * reference routines, and in this way the nested curves are covered. Copying into a record that
 * already holds something generally releases the old content first, with the old kind or count,
 * and then takes the new. The free routines give back a pointer, which callers store over the one
 * they passed.
 */
#include "kit/records/st_curve_records.h"

#include <cmath>

#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_records.h"

namespace {

St_coords** dup_points(St_coords* const* points, int32_t count)
{
    return st_dup_ptr_array(points, count, st_dup_coords);
}

St_coords** free_points(St_coords** points, int32_t count)
{
    return st_free_ptr_array(points, count, st_release_coords);
}

// Works through st_copy_curve_entity, whose item copy may come back here for a curve inside the
// curve, so the copy shares no nested curve with its source.
St_curve_entity* dup_curve(const St_curve_entity* src)
{
    return st_dup_with(src, st_new_curve_entity, st_copy_curve_entity);
}

St_kind_select* dup_placement_select(const St_kind_select* src)
{
    return st_dup_with(src, st_make<St_kind_select>, st_copy_axis2_placement_select);
}

St_kind_select* dup_pcurve_or_surface(const St_kind_select* src)
{
    return st_dup_with(src, st_make<St_kind_select>, st_copy_pcurve_or_surface);
}

St_composite_curve_segment* dup_segment(const St_composite_curve_segment* src)
{
    return st_dup_with(src, st_make<St_composite_curve_segment>, st_copy_composite_curve_segment);
}

// The fields a B-spline curve and the inline curve of its select share.
template <class T>
void copy_bspline_base(T* dst, const T* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old points are released while dst->count still tells how many there are; the new count
    // may be different.
    dst->points = free_points(dst->points, dst->count);
    dst->degree = src->degree;
    // A source without points gives count 0 whatever its own count says, so later loops over the
    // copy do not reach for points that are not there.
    dst->count = src->points ? src->count : 0;
    dst->points = dup_points(src->points, dst->count);
    dst->form = src->form;
    dst->closed = src->closed;
    dst->self_intersect = src->self_intersect;
}

void copy_knots(St_bspline_curve* dst, const St_bspline_curve* src)
{
    // Multiplicities and knots are parallel arrays under one knot_count, so both are replaced
    // together and copied at the same length.
    dst->multiplicities = static_cast<int32_t*>(st_free(dst->multiplicities));
    dst->knots = static_cast<double*>(st_free(dst->knots));
    dst->knot_count = src->knot_count;
    dst->multiplicities = st_dup_values(src->multiplicities, src->knot_count);
    dst->knots = st_dup_values(src->knots, src->knot_count);
    dst->knot_spec = src->knot_spec;
}

void copy_weights(St_bspline_curve* dst, const St_bspline_curve* src)
{
    dst->reserved = src->reserved;
    dst->weights = static_cast<double*>(st_free(dst->weights));
    // There is one weight per control point, so the length is dst->count as set by
    // copy_bspline_base, which must have run before. If the source has a count of 4 but no points,
    // that length is 0.
    dst->weights = st_dup_values(src->weights, dst->count);
}

void copy_trim(St_trim_value& dst, const St_trim_value& src)
{
    // Only a trim of point kind owns something; for a parameter, value.point must not be touched.
    // The release comes before src is read, so dst and src must be different trims.
    if (dst.kind == kStTrimPoint) st_release_coords(dst.value.point);
    // Starting from a fresh value means that a source which is neither a parameter nor a point
    // leaves an empty trim, not the old one.
    dst = St_trim_value();
    if (src.kind == kStTrimParameter) {
        dst.set_parameter(src.value.parameter);
    } else if (src.kind == kStTrimPoint) {
        dst.set_point(st_dup_coords(src.value.point));
    }
}

void free_trim(St_trim_value& trim)
{
    // Storing the released pointer back keeps the trim from holding on to a point it has given up.
    if (trim.kind == kStTrimPoint) trim.value.point = st_release_coords(trim.value.point);
}

St_composite_curve_segment** copy_segments(St_composite_curve_segment* const* src, int32_t count)
{
    return st_dup_ptr_array(src, count, dup_segment);
}

St_composite_curve_segment** free_segments(St_composite_curve_segment** segments, int32_t count)
{
    return st_free_ptr_array(segments, count, st_free_composite_curve_segment);
}

St_kind_select** free_geometry(St_kind_select** geometry, int32_t count)
{
    return st_free_ptr_array(geometry, count, st_free_pcurve_or_surface);
}

}  // namespace

// Replaces the value without releasing a point held before; copy_trim releases it first for that
// reason.
void St_trim_value::set_parameter(double parameter)
{
    kind = kStTrimParameter;
    value.parameter = parameter;
}

// Keeps the pointer itself and makes no copy. The trim owns the point from here on, and copy_trim
// or free_trim releases it later.
void St_trim_value::set_point(St_coords* coords)
{
    kind = kStTrimPoint;
    value.point = coords;
}

St_composite_curve_segment* St_composite_curve::segment(int32_t i) const
{
    // The entries are untyped pointers whose shape depends on list_form, so the cast below holds
    // only for kStSegmentRecords. Other forms, a missing list and an index outside it give null,
    // which callers test for.
    if (list_form != kStSegmentRecords || !segments || i < 0 || i >= count) return nullptr;
    return static_cast<St_composite_curve_segment*>(segments[i]);
}

St_line* st_new_line_from_points(const double p1[3], const double p2[3])
{
    auto* line = st_make<St_line>();
    line->start = st_new_coords_from_array(p1);
    line->end = st_new_coords_from_array(p2);
    // The further point starts as a second copy of P1, a record of its own, because the line
    // releases start and further_point separately.
    line->further_point = st_new_coords_from_array(p1);
    double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // From (0,0,0) to (3,4,0) the length is 5: the direction becomes (0.6, 0.8, 0) and the
    // magnitude 5. Points closer than 1e-8 are not scaled, which avoids dividing by zero, and the
    // direction stays the tiny difference.
    if (length > 1e-8)
        for (double& c : d) c /= length;
    line->direction = st_make<St_vector>();
    line->direction->orientation = st_new_cartesian_point_xyz(d[0], d[1], d[2]);
    line->direction->magnitude = length;
    return line;
}

St_line* st_new_line_2d(const St_coords* start, const St_coords* end)
{
    auto* line = st_make<St_line>();
    line->start = st_new_coords_xyz(start->x, start->y, 0.0);
    line->end = st_new_coords_xyz(end->x, end->y, 0.0);
    const double dx = end->x - start->x;
    const double dy = end->y - start->y;
    const double dz = end->z - start->z;
    line->direction = st_make<St_vector>();
    // The orientation keeps the plain difference here, unscaled: from (0,0) to (3,4) it is (3, 4)
    // with magnitude 5, where st_new_line_from_points would store (0.6, 0.8).
    line->direction->orientation = st_new_cartesian_point_xyz(dx, dy, dz);
    line->direction->magnitude = std::sqrt(dx * dx + dy * dy + dz * dz);
    return line;
}

St_conic* st_new_circle()
{
    auto* circle = st_make<St_conic>();
    // The second value is the minor semi-axis of an ellipse and is not read for a circle, whose
    // radius is in first.
    circle->second = 1.0;
    return circle;
}

namespace {

St_conic* circle_in_frame(St_conic* circle, const double centre[3], const double first[3],
                          const double second[3], double radius)
{
    auto* placement = st_make<St_axis2_placement_3d>();
    placement->location = st_new_coords_from_array(centre);
    // first is the direction where the circle's angle starts and second is the axis the circle
    // turns about, not a second direction in its plane. st_new_circle_xy therefore passes the x
    // and z axes.
    placement->ref_direction = st_new_cartesian_point_xyz(first[0], first[1], first[2]);
    placement->axis = st_new_cartesian_point_xyz(second[0], second[1], second[2]);
    circle->position = st_make<St_kind_select>();
    // The kind has to agree with the type of item, since the select's item is untyped and the kind
    // is what identifies it.
    circle->position->kind = 13;
    circle->position->item = placement;
    circle->first = radius;
    return circle;
}

}  // namespace

St_conic* st_new_circle_xy(double x, double y, double radius)
{
    const double centre[3] = {x, y, 0.0};
    const double xAxis[3] = {1.0, 0.0, 0.0};
    const double zAxis[3] = {0.0, 0.0, 1.0};
    return circle_in_frame(st_make<St_conic>(), centre, xAxis, zAxis, radius);
}

St_conic* st_new_circle_from_frame(const double centre[3], const double first[3],
                                   const double second[3], double radius)
{
    return circle_in_frame(st_new_circle(), centre, first, second, radius);
}

St_bspline_curve* st_new_bspline_curve_knots()
{
    auto* curve = st_make<St_bspline_curve>();
    curve->knot_spec = 1;
    return curve;
}

St_curve_entity* st_new_curve_entity() { return st_make<St_curve_entity>(); }

void st_copy_curve_entity(St_curve_entity* dst, const St_curve_entity* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old item is released under the old kind, so this must come before the copy brings in the
    // new one. Releasing and copying use separate kind lists, so a kind added to one needs a look
    // at the other.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kCurveEntity, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kCurveEntityCopy);
}

void st_copy_line(St_line* dst, const St_line* src)
{
    st_copy_header(&dst->header, &src->header);
    // Each part is released before its replacement is copied, so dst and src must be different
    // records; copying a line onto itself would read points already given up.
    dst->start = st_release_coords(dst->start);
    dst->start = st_dup_coords(src->start);
    dst->end = st_release_coords(dst->end);
    dst->end = st_dup_coords(src->end);
    dst->direction = st_free_vector(dst->direction);
    dst->direction = st_dup_with(src->direction, st_make<St_vector>, st_copy_vector);
    // The destination always gets a further point; zero when the source has none.
    dst->further_point = st_release_coords(dst->further_point);
    dst->further_point = src->further_point ? st_dup_coords(src->further_point) : st_new_coords();
    dst->last = src->last;
}

void st_copy_polyline(St_polyline* dst, const St_polyline* src)
{
    st_copy_header(&dst->header, &src->header);
    // Released with the old count, before the next line replaces it.
    dst->points = free_points(dst->points, dst->count);
    dst->count = src->points ? src->count : 0;
    dst->points = dup_points(src->points, dst->count);
}

void st_copy_conic(St_conic* dst, const St_conic* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->position = st_free_axis2_placement_select(dst->position);
    dst->position = dup_placement_select(src->position);
    // The meaning of the two values depends on the kind that refers to the record: the radius in
    // first for a circle, the two semi-axes for an ellipse. Both are copied so that one routine
    // serves both.
    dst->first = src->first;
    dst->second = src->second;
}

void st_copy_parabola(St_parabola* dst, const St_parabola* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->position = st_free_axis2_placement_select(dst->position);
    dst->position = dup_placement_select(src->position);
    dst->focal_distance = src->focal_distance;
}

// Copies just the fields that all B-spline kinds share; knots and weights already in dst are
// neither released nor changed. The three routines below add the parts their kinds need.
void st_copy_bspline_curve(St_bspline_curve* dst, const St_bspline_curve* src)
{
    copy_bspline_base(dst, src);
}

void st_copy_bspline_curve_knots(St_bspline_curve* dst, const St_bspline_curve* src)
{
    copy_bspline_base(dst, src);
    copy_knots(dst, src);
}

void st_copy_rational_bspline_curve(St_bspline_curve* dst, const St_bspline_curve* src)
{
    copy_bspline_base(dst, src);
    copy_weights(dst, src);
}

void st_copy_nurbs_curve(St_bspline_curve* dst, const St_bspline_curve* src)
{
    // The base must come first: it sets the point count that copy_weights uses as its length.
    copy_bspline_base(dst, src);
    copy_knots(dst, src);
    copy_weights(dst, src);
}

void st_copy_bspline_curve_select(St_bspline_curve_select* dst, const St_bspline_curve_select* src)
{
    copy_bspline_base(dst, src);
    dst->reserved = src->reserved;
}

void st_copy_trimmed_curve(St_trimmed_curve* dst, const St_trimmed_curve* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->basis_curve = st_free_curve_entity(dst->basis_curve);
    dst->basis_curve = dup_curve(src->basis_curve);
    // Each trim has two slots, and each slot may be a parameter or a point, so all four are copied
    // by their own kind.
    for (int i = 0; i < 2; ++i) {
        copy_trim(dst->trim1[i], src->trim1[i]);
        copy_trim(dst->trim2[i], src->trim2[i]);
    }
    dst->sense = src->sense;
    dst->value = src->value;
    dst->master_representation = src->master_representation;
}

void st_copy_pcurve(St_pcurve* dst, const St_pcurve* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->basis_surface = st_free_surface_entity(dst->basis_surface);
    dst->basis_surface =
        st_dup_with(src->basis_surface, st_make<St_kind_select>, st_copy_surface_entity);
    dst->reference = st_free_definitional_representation(dst->reference);
    // The copy gets a representation even when the source has none; it is then a new, empty one,
    // so dst->reference differs from src->reference in that case.
    dst->reference = st_make<St_definitional_representation>();
    if (src->reference) st_copy_definitional_representation(dst->reference, src->reference);
}

void st_copy_curve_replica(St_curve_replica* dst, const St_curve_replica* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->parent = st_free_curve_entity(dst->parent);
    dst->parent = dup_curve(src->parent);
    dst->transformation = st_free_transformation_select(dst->transformation);
    dst->transformation = st_dup_with(src->transformation, st_new_transformation_select,
                                      st_copy_transformation_select);
}

void st_copy_polynomial_curve(St_polynomial_curve* dst, const St_polynomial_curve* src)
{
    st_copy_header(&dst->header, &src->header);
    // Uses the old count, which is overwritten a few lines further down.
    dst->segments = st_free_ptr_array(dst->segments, dst->count, st_free_polynomial_segment);
    dst->dimension = src->dimension;
    dst->code1 = src->code1;
    dst->code2 = src->code2;
    dst->start = src->start;
    dst->end = src->end;
    dst->count = src->segments ? src->count : 0;
    // Each segment is copied with its own three coefficient arrays, since
    // st_free_polynomial_segment frees x, y and z separately for each one. They all have the
    // segment's n as their length.
    dst->segments = st_dup_ptr_array(src->segments, dst->count, [](const St_polynomial_segment* s) {
        auto* copy = st_make<St_polynomial_segment>();
        copy->n = s->n;
        copy->start = s->start;
        copy->end = s->end;
        copy->x = st_dup_values(s->x, s->n);
        copy->y = st_dup_values(s->y, s->n);
        copy->z = st_dup_values(s->z, s->n);
        return copy;
    });
}

void st_copy_composite_curve(St_composite_curve* dst, const St_composite_curve* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->segments = nullptr;
    dst->count = 0;
    // Lists of another form cannot be read as segment records, so such a source gives a copy with
    // no segments.
    if (!src->segments || src->count <= 0 || src->list_form != kStSegmentRecords) return;
    // Only segments with a parent curve are taken over.
    int32_t kept = 0;
    for (int32_t i = 0; i < src->count; ++i) {
        const St_composite_curve_segment* s = src->segment(i);
        if (s && s->parent) ++kept;
    }
    if (kept == 0) return;
    // The array is sized to the segments that count: with five in the source, one of them without
    // a parent, it has four places.
    dst->segments = st_new_ptr_array<void>(kept);
    for (int32_t i = 0; i < src->count; ++i) {
        const St_composite_curve_segment* s = src->segment(i);
        // This test must stay the same as in the counting loop; a looser one would write past the
        // end of the array. count rises with each copy and so also serves as the next free place.
        if (s && s->parent) dst->segments[dst->count++] = dup_segment(s);
    }
}

void st_copy_composite_curve_163(St_composite_curve_163* dst, const St_composite_curve_163* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old list goes while dst->count still belongs to it.
    dst->segments = free_segments(dst->segments, dst->count);
    dst->first = src->first;
    dst->last = src->last;
    dst->count = src->segments ? src->count : 0;
    dst->segments = copy_segments(src->segments, dst->count);
}

void st_copy_composite_curve_162(St_composite_curve_162* dst, const St_composite_curve_162* src)
{
    st_copy_header(&dst->header, &src->header);
    // Both holdings of the destination are released before form is replaced, because either may be
    // in use under the old form.
    dst->segments = free_segments(dst->segments, dst->count);
    dst->boundary = st_free_composite_curve_163(dst->boundary);
    dst->value = src->value;
    dst->form = src->form;
    dst->count = src->count;
    // form decides which part is taken over: the outer form copies the boundary, any other form
    // copies the segment list.
    if (src->form == kStBoundaryOuter) {
        dst->boundary = st_dup_with(src->boundary, st_make<St_composite_curve_163>,
                                    st_copy_composite_curve_163);
    } else {
        // A missing list must not keep its count, or the copy would claim segments it does not
        // have.
        if (!src->segments) dst->count = 0;
        dst->segments = copy_segments(src->segments, dst->count);
    }
}

void st_copy_composite_curve_segment(St_composite_curve_segment* dst,
                                     const St_composite_curve_segment* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->transition = src->transition;
    dst->same_sense = src->same_sense;
    // The parent may be a composite curve with segments of its own, so this copy can go several
    // levels down.
    dst->parent = st_free_curve_entity(dst->parent);
    dst->parent = dup_curve(src->parent);
}

void st_copy_intersection_or_seam_curve(St_intersection_curve* dst,
                                        const St_intersection_curve* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->master_representation = src->master_representation;
    dst->curve_3d = st_free_curve_entity(dst->curve_3d);
    dst->curve_3d = dup_curve(src->curve_3d);
    // The geometry list holds references to parameter curves or surfaces; the old ones are
    // released with the old count before the source's count is taken.
    dst->geometry = free_geometry(dst->geometry, dst->count);
    dst->count = src->geometry ? src->count : 0;
    dst->geometry = st_dup_ptr_array(src->geometry, dst->count, dup_pcurve_or_surface);
}

void st_copy_surface_curve(St_surface_curve* dst, const St_surface_curve* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->last = src->last;
    dst->geometry = free_geometry(dst->geometry, dst->count);
    dst->count = src->geometry ? src->count : 0;
    dst->geometry = st_dup_ptr_array(src->geometry, dst->count, dup_pcurve_or_surface);
    dst->curve_3d = st_free_curve_entity(dst->curve_3d);
    dst->curve_3d = dup_curve(src->curve_3d);
    dst->master_representation = src->master_representation;
    // The held intersection or seam curve is released in any case, so a change to a kind without
    // one leaves nothing of it behind.
    dst->item = st_free_intersection_or_seam_curve(dst->item);
    dst->kind = src->kind;
    // Only kinds 191 and 192 carry an inner curve. For others the item of the source is not looked
    // at.
    if ((src->kind == 191 || src->kind == 192) && src->item) {
        dst->item = st_dup_with(src->item, st_make<St_intersection_curve>,
                                st_copy_intersection_or_seam_curve);
    }
}

void st_copy_pcurve_or_surface(St_kind_select* dst, const St_kind_select* src)
{
    st_copy_header(&dst->header, &src->header);
    // Must run while dst->kind still describes the old item. Copying and releasing share one kind
    // list here, unlike in st_copy_curve_entity.
    dst->item = st_release_item(dst->kind, dst->item, st_kinds::kPcurveOrSurface, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, st_kinds::kPcurveOrSurface);
}

// Hands the reference's header down to the record it holds. Returns 0 when the kind is handled and
// 1 for a null reference, an unlisted kind or a trimmed curve without a record.
int st_curve_entity_propagate_header(St_curve_entity* reference)
{
    if (!reference) return 1;
    const int32_t kind = reference->kind;
    if (kind == 130) {
        auto* trimmed = static_cast<St_trimmed_curve*>(reference->item);
        if (!trimmed) return 1;
        // The order matters: the trimmed curve must have the header before it passes it on to its
        // basis curve in turn.
        st_copy_select_header(&trimmed->header, &reference->header);
        if (!trimmed->basis_curve) return 0;
        st_copy_select_header(&trimmed->basis_curve->header, &trimmed->header);
        // The recursion runs on a copy of the basis curve, which then replaces the original
        // through a second copy. Pointers to the old basis curve are no longer valid after this.
        // The recursive result is not used, so a basis of an unlisted kind still ends in 0.
        St_curve_entity* propagated = dup_curve(trimmed->basis_curve);
        st_curve_entity_propagate_header(propagated);
        trimmed->basis_curve = st_free_curve_entity(trimmed->basis_curve);
        trimmed->basis_curve = dup_curve(propagated);
        st_free_curve_entity(propagated);
        return 0;
    }
    // Each pair is a first and last kind, both included, so {111, 114} covers four kinds. Kind 130
    // is absent because it was dealt with above. A listed kind with a null item changes nothing
    // and still returns 0.
    if (!st_kind_in(kind, {{100, 101},
                           {111, 114},
                           {119, 127},
                           {140, 140},
                           {150, 151},
                           {160, 161},
                           {170, 170},
                           {181, 181},
                           {190, 192}}))
        return 1;
    // Every kind above is a record that starts with its header.
    if (reference->item)
        st_copy_select_header(static_cast<St_header*>(reference->item), &reference->header);
    return 0;
}

St_curve_entity* st_free_curve_entity(St_curve_entity* record)
{
    return st_release_with(record, [](St_curve_entity* r) {
        // The release routine follows from the kind, so kind and item must agree when a reference
        // is freed. A caller that wants to keep the item sets it to null first, as
        // converted_points does.
        r->item = st_release_item(r->kind, r->item, st_kinds::kCurveEntity,
                                  "ERREUR liberation non prevue   dans [curve entity]");
    });
}

St_line* st_free_line(St_line* record)
{
    return st_release_with(record, [](St_line* r) {
        r->start = st_release_coords(r->start);
        r->end = st_release_coords(r->end);
        r->direction = st_free_vector(r->direction);
        r->further_point = st_release_coords(r->further_point);
    });
}

St_polyline* st_free_polyline(St_polyline* record)
{
    return st_release_with(record,
                           [](St_polyline* r) { r->points = free_points(r->points, r->count); });
}

St_conic* st_free_conic(St_conic* record)
{
    return st_release_with(
        record, [](St_conic* r) { r->position = st_free_axis2_placement_select(r->position); });
}

St_parabola* st_free_parabola(St_parabola* record)
{
    return st_release_with(
        record, [](St_parabola* r) { r->position = st_free_axis2_placement_select(r->position); });
}

St_kind119* st_free_kind119(St_kind119* record)
{
    return st_release_with(record, [](St_kind119* r) {
        // The pair owns both curves, although the queries and the sampling use only one of them.
        r->first = st_free_curve_entity(r->first);
        r->second = st_free_curve_entity(r->second);
    });
}

St_bspline_curve* st_free_bspline_curve(St_bspline_curve* record)
{
    return st_release_with(record, [](St_bspline_curve* r) {
        // One routine serves the plain, knotted and rational curves, as they share one record
        // type. The points need count for their release, while the three value arrays are single
        // blocks.
        r->points = free_points(r->points, r->count);
        r->multiplicities = static_cast<int32_t*>(st_free(r->multiplicities));
        r->knots = static_cast<double*>(st_free(r->knots));
        r->weights = static_cast<double*>(st_free(r->weights));
    });
}

St_bspline_curve_select* st_free_bspline_curve_select(St_bspline_curve_select* record)
{
    return st_release_with(record, [](St_bspline_curve_select* r) {
        // Kind 0 means the curve is stored inline and the select owns its points; any other kind
        // means a separate record in item. Only the side in use is released.
        if (r->kind == 0) {
            r->points = free_points(r->points, r->count);
        } else {
            r->item = st_release_item(r->kind, r->item, {{121, 126}}, nullptr);
        }
    });
}

St_trimmed_curve* st_free_trimmed_curve(St_trimmed_curve* record)
{
    return st_release_with(record, [](St_trimmed_curve* r) {
        r->basis_curve = st_free_curve_entity(r->basis_curve);
        for (int i = 0; i < 2; ++i) {
            // free_trim looks at the kind of each slot, so parameters pass through untouched and
            // only points are released.
            free_trim(r->trim1[i]);
            free_trim(r->trim2[i]);
        }
    });
}

St_pcurve* st_free_pcurve(St_pcurve* record)
{
    return st_release_with(record, [](St_pcurve* r) {
        r->basis_surface = st_free_surface_entity(r->basis_surface);
        r->reference = st_free_definitional_representation(r->reference);
    });
}

St_curve_replica* st_free_curve_replica(St_curve_replica* record)
{
    return st_release_with(record, [](St_curve_replica* r) {
        r->parent = st_free_curve_entity(r->parent);
        r->transformation = st_free_transformation_select(r->transformation);
    });
}

// Works without st_release_with: the segment and its arrays are freed at once, whoever else may
// point to them. The arrays go first because their pointers are read from the segment.
St_polynomial_segment* st_free_polynomial_segment(St_polynomial_segment* segment)
{
    if (!segment) return nullptr;
    st_free(segment->x);
    st_free(segment->y);
    st_free(segment->z);
    st_free(segment);
    return nullptr;
}

St_polynomial_curve* st_free_polynomial_curve(St_polynomial_curve* record)
{
    return st_release_with(record, [](St_polynomial_curve* r) {
        r->segments = st_free_ptr_array(r->segments, r->count, st_free_polynomial_segment);
    });
}

St_composite_curve* st_free_composite_curve(St_composite_curve* record)
{
    if (!record) return nullptr;
    // A list form this layer does not know is left alone: its items' shape is unknown.
    if (record->header.ref_count == 0 && record->list_form != kStSegmentRecords &&
        record->list_form != kStSegmentBlocks && record->list_form != kStSegmentOwningBlocks)
        return record;
    return st_release_with(record, [](St_composite_curve* r) {
        // How an entry is freed depends on the list form: records also release their parent curve,
        // owning blocks first free the block they point to, and plain blocks are just freed.
        r->segments = st_free_ptr_array(r->segments, r->count, [r](void* item) -> void* {
            if (r->list_form == kStSegmentRecords)
                return st_free_composite_curve_segment(
                    static_cast<St_composite_curve_segment*>(item));
            if (r->list_form == kStSegmentOwningBlocks && item)
                st_free(static_cast<St_owning_block*>(item)->block);
            return st_free(item);
        });
    });
}

St_composite_curve_161* st_free_composite_curve_161(St_composite_curve_161* record)
{
    return st_release_with(record, [](St_composite_curve_161* r) {
        // Released by the record's own count, so count must match the number of entries in the
        // list whenever segments is set.
        r->segments = free_segments(r->segments, r->count);
    });
}

St_composite_curve_162* st_free_composite_curve_162(St_composite_curve_162* record)
{
    return st_release_with(record, [](St_composite_curve_162* r) {
        // Both are released whatever the form: a form change must not leak.
        r->boundary = st_free_composite_curve_163(r->boundary);
        r->segments = free_segments(r->segments, r->count);
    });
}

St_composite_curve_163* st_free_composite_curve_163(St_composite_curve_163* record)
{
    return st_release_with(record, [](St_composite_curve_163* r) {
        r->segments = free_segments(r->segments, r->count);
    });
}

St_composite_curve_segment* st_free_composite_curve_segment(St_composite_curve_segment* record)
{
    return st_release_with(
        record, [](St_composite_curve_segment* r) { r->parent = st_free_curve_entity(r->parent); });
}

St_reparametrised_segment* st_free_reparametrised_segment(St_reparametrised_segment* record)
{
    return st_release_with(
        record, [](St_reparametrised_segment* r) { r->parent = st_free_curve_entity(r->parent); });
}

St_offset_curve* st_free_offset_curve(St_offset_curve* record)
{
    return st_release_with(record, [](St_offset_curve* r) {
        r->basis_curve = st_free_curve_entity(r->basis_curve);
        // The direction is released as a plain record, while the basis curve needs the release by
        // kind.
        r->ref_direction = st_release_record(r->ref_direction);
    });
}

St_surface_curve* st_free_surface_curve(St_surface_curve* record)
{
    return st_release_with(record, [](St_surface_curve* r) {
        // item, curve_3d and the geometry list are owned separately, which is why
        // st_copy_surface_curve makes its own copy of each; sharing one between two records would
        // release it twice.
        r->item = st_free_intersection_or_seam_curve(r->item);
        r->curve_3d = st_free_curve_entity(r->curve_3d);
        r->geometry = free_geometry(r->geometry, r->count);
    });
}

St_intersection_curve* st_free_intersection_or_seam_curve(St_intersection_curve* record)
{
    return st_release_with(record, [](St_intersection_curve* r) {
        // Serves both the intersection and the seam kinds, since they use the same record.
        r->curve_3d = st_free_curve_entity(r->curve_3d);
        r->geometry = free_geometry(r->geometry, r->count);
    });
}

St_kind_select* st_free_pcurve_or_surface(St_kind_select* record)
{
    return st_release_with(record, [](St_kind_select* r) {
        // Uses the same kind list as the copy routine, so a kind that can be copied into such a
        // reference is also in the list for its release.
        r->item = st_release_item(r->kind, r->item, st_kinds::kPcurveOrSurface,
                                  "ERREUR liberation non prevue   dans [pcurve or surface ]");
    });
}
