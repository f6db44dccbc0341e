// Skeletons of face boundaries in parameter space, filled by the readers.
#include <cstring>

#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_domain.h"

namespace {

// Both builders refuse a larger count before anything is allocated: 1000000 passes, 1000001 gives
// false.
constexpr int32_t kMaxSegments = 1000000;

char* text_buffer(std::size_t size, const char* text)
{
    char* buffer = st_new_value_array<char>(static_cast<int32_t>(size));
    // strncpy writes at most size - 1 characters and zero-fills the rest of that span, so "Pcurve
    // 2D" in 15 bytes takes positions 0 to 8 and leaves zeros in 9 to 13.
    if (buffer) std::strncpy(buffer, text, size - 1);
    return buffer;
}

St_composite_curve_segment* skeleton_segment()
{
    auto* context = st_make<St_representation_context>();
    context->identifier = text_buffer(50, "surface restreinte");
    context->type = text_buffer(15, "Pcurve 2D");
    context->dimension = 2;

    auto* slot = st_make<St_kind_select>();
    // The slot gets its kind but no item here. Whoever fills the skeleton reaches it through the
    // parent, the surface curve, its first geometry, the pcurve and the representation.
    slot->kind = 120;
    auto* representation = st_make<St_definitional_representation>();
    representation->count = 1;
    representation->items = st_new_ptr_array<St_kind_select>(1);
    representation->items[0] = slot;
    representation->context = context;

    auto* pcurve = st_make<St_pcurve>();
    pcurve->reference = representation;
    auto* geometry = st_make<St_kind_select>();
    geometry->kind = 140;
    geometry->item = pcurve;

    auto* surface_curve = st_make<St_surface_curve>();
    surface_curve->count = 1;
    surface_curve->last = 1;
    surface_curve->geometry = st_new_ptr_array<St_kind_select>(1);
    surface_curve->geometry[0] = geometry;

    St_curve_entity* parent = st_new_curve_entity();
    parent->kind = 190;
    parent->item = surface_curve;
    St_composite_curve_segment* segment = st_new_composite_curve_segment();
    segment->transition = 1;
    segment->same_sense = 1;
    segment->parent = parent;
    return segment;
}

St_composite_curve_segment** skeleton(int32_t count)
{
    St_composite_curve_segment** segments = st_new_ptr_array<St_composite_curve_segment>(count);
    if (!segments) return nullptr;
    for (int32_t i = 0; i < count; ++i) segments[i] = skeleton_segment();
    return segments;
}

}  // namespace

// A boundary that already holds segments is refused, so an existing list is not overwritten. The
// count is set only once the array exists, which leaves it unchanged on failure.
bool st_build_pcurve_boundary(int32_t count, St_composite_curve_163* boundary)
{
    if (!boundary || boundary->segments || count < 1 || count > kMaxSegments) return false;
    boundary->segments = skeleton(count);
    if (!boundary->segments) return false;
    boundary->count = count;
    boundary->first = -1;
    return true;
}

bool st_build_restricted_surface_boundary(int32_t count, St_composite_curve_162* boundary)
{
    // Segments can hang directly on this record or on its nested boundary; either one being
    // present refuses the build.
    if (!boundary || boundary->segments || boundary->boundary || count < 1 || count > kMaxSegments)
        return false;
    boundary->segments = skeleton(count);
    if (!boundary->segments) return false;
    boundary->count = count;
    boundary->form = -1;
    return true;
}
