// Curve-bounded surfaces (kind 222) rewritten with NURBS geometry: the
// basis and the parameter-space curve of every boundary segment.
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_bspline.h"

namespace {

// The slot holding the parameter-space curve of a segment: the first item
// of the definitional representation of its surface curve's first pcurve.
St_kind_select* pcurve_slot(const St_composite_curve_segment* segment)
{
    if (!segment || !segment->parent || segment->parent->kind != 190) return nullptr;
    const auto* sc = static_cast<const St_surface_curve*>(segment->parent->item);
    if (!sc || sc->count < 1 || !sc->geometry || !sc->geometry[0] || sc->geometry[0]->kind != 140)
        return nullptr;
    const auto* pcurve = static_cast<const St_pcurve*>(sc->geometry[0]->item);
    if (!pcurve || !pcurve->reference) return nullptr;
    const St_definitional_representation* r = pcurve->reference;
    if (r->count < 1 || !r->items) return nullptr;
    return r->items[0];
}

// The slot's curve as a NURBS record: a curve reference (120) gets a new
// kind-126 reference, a curve held directly becomes the kind-126 record.
void convert_slot(St_kind_select* slot)
{
    if (!slot || !slot->item || slot->kind == 126) return;
    if (slot->kind == 120) {
        auto* reference = static_cast<St_curve_entity*>(slot->item);
        if (reference->kind == 126) return;
        int32_t status = -1;
        St_bspline_curve* b = st_curve_to_bspline(reference, &status);
        if (!b || status != 0) return;
        St_curve_entity* replaced = st_new_curve_entity();
        replaced->kind = 126;
        replaced->item = b;
        st_free_curve_entity(reference);
        slot->item = replaced;
        return;
    }
    St_curve_entity* temporary = st_new_curve_entity();
    st_curve_entity_copy_kind(slot, temporary);
    int32_t status = -1;
    St_bspline_curve* b = temporary->item ? st_curve_to_bspline(temporary, &status) : nullptr;
    st_free_curve_entity(temporary);
    if (!b || status != 0) return;
    st_free_entity(slot->kind, slot->item);
    slot->kind = 126;
    slot->item = b;
}

void convert_segments(St_composite_curve_segment** segments, int32_t count)
{
    if (!segments) return;
    for (int32_t i = 0; i < count; ++i) convert_slot(pcurve_slot(segments[i]));
}

}  // namespace

int st_bounded_surface_to_nurbs(St_curve_bounded_surface* surface)
{
    if (!surface) return 1;
    if (St_surface_entity* basis = surface->basis_surface) {
        int32_t status = -1;
        St_bspline_surface* converted = st_surface_to_bspline(basis, &status);
        if (converted && status == 0) {
            St_surface_entity* replaced = st_new_surface_entity();
            replaced->kind = 236;
            replaced->item = converted;
            st_free_surface_entity(basis);
            surface->basis_surface = replaced;
        }
    }
    if (!surface->boundaries) return 1;
    for (int32_t k = 0; k < surface->count; ++k) {
        St_composite_curve_162* boundary = surface->boundaries[k];
        if (!boundary) continue;
        if (boundary->form == kStBoundaryOuter && boundary->boundary)
            convert_segments(boundary->boundary->segments, boundary->boundary->count);
        else
            convert_segments(boundary->segments, boundary->count);
    }
    return 1;
}
