// The boundary loops of a curve-bounded surface as composite curves of
// parameter-space curves, with the read options applied: the curve a
// surface curve's first associated pcurve leads to, a composite already
// built for the loop handed back itself, and the Bezier split on request.
#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_record_lists.h"

namespace {

// Without a current options object the answer is false, so loops are returned unsplit.
bool split_requested()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return current && *current && (*current)->boundaryLoopSwitch != 0;
}

// The composite a select holds directly (160) or through a curve reference.
St_composite_curve* composite_of(const St_kind_select* select)
{
    // The result is borrowed from the select; single_segment_loop retains it before handing it
    // out.
    if (!select || !select->item) return nullptr;
    if (select->kind == 160) return static_cast<St_composite_curve*>(select->item);
    if (select->kind != 120) return nullptr;
    const auto* reference = static_cast<const St_curve_entity*>(select->item);
    // Only one level of reference is followed: a reference whose own kind is not 160 gives null.
    if (reference->kind != 160 || !reference->item) return nullptr;
    return static_cast<St_composite_curve*>(reference->item);
}

// The curve of a select as a curve reference owned by the caller: a
// reference is shared, any other curve record wrapped in a new one.
St_curve_entity* curve_of(const St_kind_select* select)
{
    if (!select || !select->item) return nullptr;
    if (select->kind == 120) return st_retain(static_cast<St_curve_entity*>(select->item));
    St_curve_entity* reference = st_new_curve_entity();
    st_curve_entity_copy_kind(select, reference);
    // An item still null after the copy means the select gave no curve, so the empty wrapper is
    // released and the caller sees null.
    if (reference->item) return reference;
    st_free_curve_entity(reference);
    return nullptr;
}

// The returned select may still have a null item; composite_of and curve_of both test for that.
const St_kind_select* representation_curve(const St_pcurve* pcurve)
{
    if (!pcurve || !pcurve->reference) return nullptr;
    const St_definitional_representation* r = pcurve->reference;
    return r->count >= 1 && r->items ? r->items[0] : nullptr;
}

// What a surface curve's first associated geometry leads to: through a
// pcurve, its parameter-space curve.
const St_kind_select* associated_curve(const St_surface_curve* surfaceCurve)
{
    if (!surfaceCurve || surfaceCurve->count < 1 || !surfaceCurve->geometry) return nullptr;
    const St_kind_select* geometry = surfaceCurve->geometry[0];
    if (!geometry || !geometry->item) return nullptr;
    if (geometry->kind == 140) return representation_curve(static_cast<St_pcurve*>(geometry->item));
    // Geometry that is not a pcurve is passed on as it stands, and the caller decides whether it
    // is usable.
    return geometry;
}

// Takes over the caller's reference to parent. The array is not checked for room: loop_of reserves
// one place per source segment and adds at most one segment for each.
void add_segment(St_composite_curve* composite, const St_composite_curve_segment* source,
                 St_curve_entity* parent)
{
    St_composite_curve_segment* segment = st_new_composite_curve_segment();
    segment->transition = source->transition;
    segment->flag = source->flag;
    segment->same_sense = source->same_sense;
    segment->parent = parent;
    composite->segments[composite->count++] = segment;
}

// The capacity only sizes the array. The count is left to grow as segments are appended, so a
// partly filled composite never claims empty places.
St_composite_curve* new_composite(int32_t capacity)
{
    St_composite_curve* composite = st_new_composite_curve();
    composite->segments = st_new_ptr_array<void>(capacity);
    return composite;
}

// The single segment of a loop when it stands for a whole composite.
St_composite_curve* single_segment_loop(const St_composite_curve_segment* only, bool& handled)
{
    // When handled is true the result is final even if it is null; false tells loop_of to build
    // the composite itself. The caller has already checked that the parent and its item exist.
    handled = true;
    const St_curve_entity* parent = only->parent;
    switch (parent->kind) {
        case 190: {
            const St_kind_select* curve =
                associated_curve(static_cast<const St_surface_curve*>(parent->item));
            if (St_composite_curve* composite = composite_of(curve)) return st_retain(composite);
            break;
        }
        case 160: {
            auto* composite = static_cast<St_composite_curve*>(parent->item);
            const St_composite_curve_segment* first = composite ? composite->segment(0) : nullptr;
            // The first segment decides for the whole composite. Kind 0 stands for a missing
            // composite, segment or parent and ends in the null return below.
            const int32_t kind = first && first->parent ? first->parent->kind : 0;
            if (kind == 140) return st_retain(composite);
            if (kind != 190) return nullptr;
            // The new composite shares the old segments by retaining them. Null entries are
            // skipped, so three places with an empty middle one give a count of 2.
            St_composite_curve* shared = new_composite(composite->count);
            for (int32_t i = 0; i < composite->count; ++i) {
                St_composite_curve_segment* segment = composite->segment(i);
                if (segment) shared->segments[shared->count++] = st_retain(segment);
            }
            return shared;
        }
        case 140: {
            const St_kind_select* curve =
                representation_curve(static_cast<const St_pcurve*>(parent->item));
            if (St_composite_curve* composite = composite_of(curve)) return st_retain(composite);
            break;
        }
        default:
            break;
    }
    handled = false;
    return nullptr;
}

St_composite_curve* loop_of(St_composite_curve_segment* const* segments, int32_t count)
{
    if (!segments || count <= 0) return nullptr;
    if (count == 1 && segments[0] && segments[0]->parent && segments[0]->parent->item) {
        bool handled = false;
        St_composite_curve* result = single_segment_loop(segments[0], handled);
        // A handled null is returned too: a single kind-160 parent whose first segment is of kind
        // 126 gives no loop, and the general path is not tried.
        if (handled) return result;
    }
    St_composite_curve* result = new_composite(count);
    for (int32_t i = 0; i < count; ++i) {
        const St_composite_curve_segment* segment = segments[i];
        const St_curve_entity* parent = segment ? segment->parent : nullptr;
        St_curve_entity* curve = nullptr;
        // Only parents of kind 190 or 140 lead to a curve here; another kind leaves curve null and
        // ends the build.
        if (parent && parent->kind == 190)
            curve = curve_of(associated_curve(static_cast<const St_surface_curve*>(parent->item)));
        else if (parent && parent->kind == 140)
            curve = curve_of(representation_curve(static_cast<const St_pcurve*>(parent->item)));
        // One segment without a curve gives up the whole loop, so the partial composite is freed
        // rather than returned with a gap.
        if (!curve) return st_free_composite_curve(result);
        add_segment(result, segment, curve);
    }
    return result;
}

// Takes over the loop passed in. After a split the original is released and the split composite
// takes its place, so the caller has one composite to free in either case.
St_composite_curve* with_options(St_composite_curve* loop)
{
    if (!loop || !split_requested()) return loop;
    St_composite_curve* split = st_composite_split_bezier(loop);
    st_free_composite_curve(loop);
    return split;
}

}  // namespace

// The outer loop is read from the nested boundary, while inner loops are read from the segments of
// the boundary record itself.
St_composite_curve* st_bounded_surface_outer_loop(const St_curve_bounded_surface* surface)
{
    const St_composite_curve_162* boundary = st_bounded_surface_outer_boundary(surface);
    if (!boundary || !boundary->boundary) return nullptr;
    return with_options(loop_of(boundary->boundary->segments, boundary->boundary->count));
}

// Maps the i-th inner loop to its position in the boundary array, or -1 past the end. A null entry
// counts as inner: for outer, inner, null, inner the indices 0, 1, 2 give 1, 2, 3.
int32_t st_bounded_surface_inner_index(const St_curve_bounded_surface* surface, int32_t i)
{
    if (!surface || !surface->boundaries || i < 0) return -1;
    int32_t inner = 0;
    for (int32_t b = 0; b < surface->count; ++b) {
        const St_composite_curve_162* boundary = surface->boundaries[b];
        if (boundary && boundary->form == kStBoundaryOuter) continue;
        if (inner++ == i) return b;
    }
    return -1;
}

St_composite_curve* st_bounded_surface_inner_loop(const St_curve_bounded_surface* surface,
                                                  int32_t i)
{
    const int32_t b = st_bounded_surface_inner_index(surface, i);
    // A null surface also gives b = -1, so the array is not touched in that case.
    const St_composite_curve_162* boundary = b >= 0 ? surface->boundaries[b] : nullptr;
    if (!boundary) return nullptr;
    return with_options(loop_of(boundary->segments, boundary->count));
}
