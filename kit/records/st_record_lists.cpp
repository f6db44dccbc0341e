/*
 * Turns the boundaries of bounded surfaces into composite curves of 3D curves and cuts B-spline
 * segments into Bezier pieces. The outer and inner loop functions pick a boundary and pass its
 * segments to `loop_of`, which either shares an existing composite or builds a new one through
 * `share_segments`. New composites get fresh segment records, while the curves under them are
 * shared by an added reference. A composite can then go through `st_composite_split_bezier`, which
 * counts the pieces before it builds the result.
 */
#include "kit/records/st_record_lists.h"

#include "kit/base/kit_color_services.h"
#include "kit/records/st_kinds.h"

namespace {

// The capacity is not kept in the record and `add_segment` doesn't check it, so callers must pass
// an upper bound of what they will add.
St_composite_curve* new_composite(int32_t capacity)
{
    auto* composite = st_make<St_composite_curve>();
    composite->segments = st_new_ptr_array<void>(capacity);
    return composite;
}

// Takes over the caller's reference to `parent`: callers retain a shared curve first or pass a
// newly made one. The flags are copied, so the source segment is left alone.
void add_segment(St_composite_curve* composite, const St_composite_curve_segment* source,
                 St_curve_entity* parent)
{
    auto* segment = st_make<St_composite_curve_segment>();
    if (source) {
        segment->transition = source->transition;
        segment->same_sense = source->same_sense;
    }
    segment->parent = parent;
    composite->segments[composite->count++] = segment;
}

// Keeps a loop whose segments were all skipped from being handed out as an empty composite.
St_composite_curve* drop_if_empty(St_composite_curve* composite)
{
    if (composite && composite->count == 0) return st_free_composite_curve(composite);
    return composite;
}

// Surface curves give their 3D curve, pcurves are dropped, other parents are
// shared.
St_composite_curve* share_segments(St_composite_curve_segment* const* segments, int32_t count)
{
    if (!segments || count <= 0) return nullptr;
    // Each source segment adds at most one, so `count` is enough room even though some are
    // skipped.
    St_composite_curve* result = new_composite(count);
    for (int32_t i = 0; i < count; ++i) {
        const St_composite_curve_segment* segment = segments[i];
        if (!segment || !segment->parent) continue;
        const St_curve_entity* parent = segment->parent;
        if (parent->kind == 140) continue;
        if (parent->kind == 190) {
            const auto* surfaceCurve = static_cast<const St_surface_curve*>(parent->item);
            // The new segment points straight at the 3D curve but keeps the flags of the segment
            // that held the surface curve.
            if (surfaceCurve && surfaceCurve->curve_3d)
                add_segment(result, segment, st_retain(surfaceCurve->curve_3d));
            continue;
        }
        add_segment(result, segment, st_retain(segment->parent));
    }
    return drop_if_empty(result);
}

St_composite_curve* loop_of(St_composite_curve_segment* const* segments, int32_t count)
{
    if (!segments || count <= 0) return nullptr;
    // A lone segment may wrap a whole composite, which is then unwrapped; every other list goes to
    // `share_segments`.
    const St_composite_curve_segment* only = count == 1 ? segments[0] : nullptr;
    if (only && only->parent && only->parent->kind == 160 && only->parent->item) {
        auto* composite = static_cast<St_composite_curve*>(only->parent->item);
        const St_composite_curve_segment* first = composite->segment(0);
        // The first segment's kind decides for the whole composite: 140 gives no loop, 190 a
        // rebuilt one, and the rest share the composite as it is.
        const int32_t firstKind = first && first->parent ? first->parent->kind : 0;
        if (firstKind == 140) return nullptr;
        if (firstKind == 190) {
            St_composite_curve* result = new_composite(composite->count);
            for (int32_t i = 0; i < composite->count; ++i) {
                const St_composite_curve_segment* s = composite->segment(i);
                if (!s || !s->parent || s->parent->kind != 190) continue;
                const auto* surfaceCurve = static_cast<const St_surface_curve*>(s->parent->item);
                if (surfaceCurve && surfaceCurve->curve_3d)
                    add_segment(result, s, st_retain(surfaceCurve->curve_3d));
            }
            return drop_if_empty(result);
        }
        // The same object with one more reference, not a copy, so a change made through the result
        // also shows in the surface's boundary.
        return st_retain(composite);
    }
    return share_segments(segments, count);
}

}  // namespace

// -1 marks a missing composite, as distinct from 0 for an empty one.
int32_t st_composite_curve_segment_count(const St_composite_curve* composite)
{
    return composite ? composite->count : -1;
}

// The curve is lent, not retained; a caller that keeps it must add its own reference.
St_curve_entity* st_composite_curve_segment_curve(const St_composite_curve* composite, int32_t i)
{
    if (!composite || !composite->segments) return nullptr;
    const St_composite_curve_segment* segment = composite->segment(i);
    return segment ? segment->parent : nullptr;
}

int32_t st_bounded_surface_inner_count(const St_curve_bounded_surface* surface)
{
    if (!surface || !surface->boundaries) return -1;
    int32_t count = surface->count;
    for (int32_t i = 0; i < surface->count; ++i) {
        const St_composite_curve_162* boundary = surface->boundaries[i];
        // The first outer boundary found takes one off the total: three boundaries with one outer
        // give 2, and without an outer one all three count as inner.
        if (boundary && boundary->form == kStBoundaryOuter) return count - 1;
    }
    return count;
}

int32_t st_record_first_field(const St_face* face) { return face ? face->kind : 0; }

const St_composite_curve_162* st_bounded_surface_outer_boundary(
    const St_curve_bounded_surface* surface)
{
    if (!surface || !surface->boundaries) return nullptr;
    for (int32_t i = 0; i < surface->count; ++i) {
        const St_composite_curve_162* boundary = surface->boundaries[i];
        if (boundary && boundary->form == kStBoundaryOuter) return boundary;
    }
    return nullptr;
}

// A non-null result carries a reference of its own, which the caller must release, whether the
// loop was shared or newly built.
St_composite_curve* st_bounded_surface_outer_loop_raw(const St_curve_bounded_surface* surface)
{
    const St_composite_curve_162* boundary = st_bounded_surface_outer_boundary(surface);
    if (!boundary || !boundary->boundary) return nullptr;
    return loop_of(boundary->boundary->segments, boundary->boundary->count);
}

St_composite_curve* st_bounded_surface_inner_loop_raw(const St_curve_bounded_surface* surface,
                                                      int32_t i)
{
    if (!surface || !surface->boundaries || i < 0) return nullptr;
    int32_t inner = 0;
    for (int32_t b = 0; b < surface->count; ++b) {
        const St_composite_curve_162* boundary = surface->boundaries[b];
        if (!boundary || boundary->form == kStBoundaryOuter) continue;
        // `i` counts only the boundaries that are not outer. In the order inner, outer, inner,
        // index 1 selects the third.
        if (inner++ == i) return loop_of(boundary->segments, boundary->count);
    }
    return nullptr;
}

int32_t st_bspline_122_piece_count(const St_bspline_curve* curve)
{
    if (!curve || curve->degree < 1 || curve->count <= curve->degree) return 1;
    // Neighbouring pieces share an end point, so p pieces of degree d need p * d + 1 points:
    // degree 3 with 7 points gives 3 / 3 + 1 = 2. Rounding down keeps the last piece within the
    // point array. An unusable curve counts as 1, which makes callers leave it whole.
    return (curve->count - curve->degree - 1) / curve->degree + 1;
}

// The caller receives both the array and the pieces in it, and they are released separately. On
// failure `pieces` is 0.
St_bspline_curve** st_bspline_122_split(const St_bspline_curve* curve, int32_t* pieces)
{
    if (pieces) *pieces = 0;
    if (!curve || !curve->points || curve->degree < 1 || curve->count <= curve->degree)
        return nullptr;
    const int32_t d = curve->degree;
    const int32_t count = st_bspline_122_piece_count(curve);
    auto** result = st_new_ptr_array<St_bspline_curve>(count);
    for (int32_t p = 0; p < count; ++p) {
        auto* piece = st_make<St_bspline_curve>();
        st_copy_header(&piece->header, &curve->header);
        piece->degree = d;
        piece->count = d + 1;
        piece->points = st_new_ptr_array<St_coords>(d + 1);
        // Piece p starts at point p * d, the last point of the piece before; for degree 3, piece 1
        // takes points 3 to 6. Points are duplicated, so no piece depends on the source or on its
        // neighbour.
        for (int32_t k = 0; k <= d; ++k) piece->points[k] = st_dup_coords(curve->points[p * d + k]);
        result[p] = piece;
    }
    if (pieces) *pieces = count;
    return result;
}

St_composite_curve* st_composite_split_bezier(St_composite_curve* composite)
{
    if (!composite || !composite->segments || composite->count <= 0) return nullptr;
    int32_t total = 0;
    bool any122 = false;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* s = composite->segment(i);
        if (s && s->parent && s->parent->kind == 122) {
            any122 = true;
            total += st_bspline_122_piece_count(static_cast<St_bspline_curve*>(s->parent->item));
        } else {
            ++total;
        }
    }
    // When no spline has more than one piece the input itself is returned with an added reference,
    // so callers release the result the same way in both cases.
    if (!any122 || total == composite->count) return st_retain(composite);
    St_composite_curve* result = new_composite(total);
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* s = composite->segment(i);
        if (!s) continue;
        const auto* bspline = s->parent && s->parent->kind == 122
                                  ? static_cast<const St_bspline_curve*>(s->parent->item)
                                  : nullptr;
        int32_t pieces = 0;
        // A segment that isn't a B-spline leaves `bspline` null; the piece count is then 1 and the
        // segment is carried over unsplit.
        St_bspline_curve** split = st_bspline_122_piece_count(bspline) > 1
                                       ? st_bspline_122_split(bspline, &pieces)
                                       : nullptr;
        if (!split) {
            add_segment(result, s, st_retain(s->parent));
            continue;
        }
        for (int32_t p = 0; p < pieces; ++p) {
            St_curve_entity* reference = st_new_curve_entity();
            reference->kind = 123;
            reference->item = split[p];
            // Every piece gets its own reference record and repeats the flags of the segment it
            // came from.
            add_segment(result, s, reference);
        }
        // Frees just the array; the pieces now belong to the references made above.
        st_free(split);
    }
    return result;
}

int kit_color_get_rgb(int id, int& red, int& green, int& blue)
{
    int alpha = 0;
    // The alpha value is dropped and the status of the four-channel call is passed on.
    return kit_color_get_rgba(id, red, green, blue, alpha);
}
