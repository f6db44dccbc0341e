// Curve-bounded surfaces (kind 222) rewritten with NURBS geometry: the
// basis and the parameter-space curve of every boundary segment, or the
// boundaries rebuilt as composites of NURBS curves and the basis converted
// within the outer loop's box.
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_record_lists.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_domain.h"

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
    // This is the slot inside the record, not a copy, so what convert_slot writes changes the
    // boundary in place.
    return r->items[0];
}

// The slot's curve as a NURBS record: a curve reference (120) gets a new
// kind-126 reference, a curve held directly becomes the kind-126 record.
void convert_slot(St_kind_select* slot)
{
    // A slot already holding kind 126 is left alone, as is a reference to one below, so a second
    // run does not convert again.
    if (!slot || !slot->item || slot->kind == 126) return;
    if (slot->kind == 120) {
        auto* reference = static_cast<St_curve_entity*>(slot->item);
        if (reference->kind == 126) return;
        int32_t status = -1;
        St_bspline_curve* b = st_curve_to_bspline(reference, &status);
        if (!b || status != 0) return;
        // The old reference is not edited, because it can be shared: curve_of hands out retained
        // references. Giving the slot a new one leaves other holders with the curve they had.
        St_curve_entity* replaced = st_new_curve_entity();
        replaced->kind = 126;
        replaced->item = b;
        st_free_curve_entity(reference);
        slot->item = replaced;
        return;
    }
    // The conversion takes a curve reference, so a curve held directly is wrapped in a temporary
    // one for the call.
    St_curve_entity* temporary = st_new_curve_entity();
    st_curve_entity_copy_kind(slot, temporary);
    int32_t status = -1;
    St_bspline_curve* b = temporary->item ? st_curve_to_bspline(temporary, &status) : nullptr;
    st_free_curve_entity(temporary);
    if (!b || status != 0) return;
    // The old item must be freed before kind is overwritten, since the kind tells the call what
    // sort of record it is freeing.
    st_free_entity(slot->kind, slot->item);
    slot->kind = 126;
    slot->item = b;
}

// Segments without a pcurve slot give null, which convert_slot ignores, so they stay as they are.
void convert_segments(St_composite_curve_segment** segments, int32_t count)
{
    if (!segments) return;
    for (int32_t i = 0; i < count; ++i) convert_slot(pcurve_slot(segments[i]));
}

}  // namespace

// Returns 1 on each path, even for a null surface or when nothing could be converted, so the
// result does not report success. Basis and boundaries are handled independently: if the basis
// fails to convert it is kept, and the curves are still tried.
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
        // An outer boundary without a nested record falls to the other branch and has its direct
        // segments converted.
        if (boundary->form == kStBoundaryOuter && boundary->boundary)
            convert_segments(boundary->boundary->segments, boundary->boundary->count);
        else
            convert_segments(boundary->segments, boundary->count);
    }
    return 1;
}

namespace {

// Slack before a box counts as leaving the u domain: with u0 = 0, l = -1e-9 does not extend the
// line profile, l = -0.5 does.
constexpr double kRangeTolerance = 1e-8;
// A box side shorter than this is widened to the full domain: v from 0.2 to 0.200001 spans only
// 1e-6, so the whole v range is used.
constexpr double kFlatRange = 1e-5;

// Each segment's curve as a NURBS curve in a new segment; a segment whose
// curve converts neither way is left out.
St_composite_curve* nurbs_composite(const St_composite_curve* loop)
{
    St_composite_curve* result = st_new_composite_curve();
    // An empty loop still gets an array of one place.
    result->segments = st_new_ptr_array<void>(loop->count > 0 ? loop->count : 1);
    for (int32_t i = 0; i < loop->count; ++i) {
        const St_composite_curve_segment* source = loop->segment(i);
        if (!source || !source->parent) continue;
        int32_t spans = -1;
        St_bspline_curve* b = st_curve_to_bspline_ex(source->parent, &spans, 1.0);
        if (!b) {
            int32_t status = -1;
            b = st_curve_to_bspline(source->parent, &status);
            // With status 1 the curve is copied into a record of its own, so the new segment does
            // not hold the one the conversion returned.
            if (b && status == 1) {
                St_bspline_curve* own = b;
                b = st_new_nurbs_curve();
                st_copy_nurbs_curve(b, own);
            }
        }
        if (!b) continue;
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        st_copy_header(&segment->header, &source->header);
        segment->transition = source->transition;
        segment->flag = source->flag;
        segment->same_sense = source->same_sense;
        segment->parent = st_new_curve_entity();
        segment->parent->kind = 126;
        segment->parent->item = b;
        // The count covers converted segments only and can end below the loop's, or at 0, which
        // the outer-loop caller reports as a failure.
        result->segments[result->count++] = segment;
    }
    return result;
}

// Fills the empty pcurve slot of a one-segment skeleton with a reference
// to the composite (which it takes over).
void hold_composite(St_composite_curve_segment* segment, St_composite_curve* composite)
{
    // The links are followed without checks, so the segment must come fresh from a boundary
    // builder. Afterwards the slot leads to a kind-160 reference, which lets the loop readers hand
    // this same composite back on a later call.
    auto* surfaceCurve = static_cast<St_surface_curve*>(segment->parent->item);
    auto* pcurve = static_cast<St_pcurve*>(surfaceCurve->geometry[0]->item);
    St_kind_select* slot = pcurve->reference->items[0];
    St_curve_entity* reference = st_new_curve_entity();
    reference->kind = 160;
    reference->item = composite;
    slot->kind = 120;
    slot->item = reference;
}

// A loop of a trimmed revolution of a line reaching beyond the line: the
// line becomes a degree-1 NURBS profile over (l, o), which is the new u
// domain.
void extend_line_profile(St_surface_entity* basis, double l, double o, double& u0, double& u1)
{
    // Only a kind-221 surface over a kind-212 one with a kind-100 profile is changed. Otherwise u0
    // and u1 stay as they were and the caller cuts the box back to them.
    if (!basis || basis->kind != 221 || !basis->item) return;
    const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(basis->item);
    const St_surface_entity* inner = trimmed->basis_surface;
    if (!inner || inner->kind != 212 || !inner->item) return;
    auto* revolution = static_cast<St_revolution_surface*>(inner->item);
    St_curve_entity* profile = revolution->swept_curve;
    if (!profile || profile->kind != 100 || !profile->item) return;
    St_coords a;
    St_coords b;
    // Both end points are evaluated before anything is replaced, so a failure leaves the surface
    // untouched.
    if (st_curve_eval_point(profile, l, &a) != 0 || st_curve_eval_point(profile, o, &b) != 0)
        return;
    St_curve_entity* replaced = st_new_curve_entity();
    replaced->kind = 126;
    replaced->item = st_straight_nurbs_curve(a, b);
    const double range[2] = {l, o};
    // The new line must run over l to o so that a loop's u value still names the same point. For l
    // = -0.5 and o = 1.2, the ends are the old line's points at those parameters.
    st_bspline_curve_reparametrize(replaced, nullptr, range);
    st_free_curve_entity(profile);
    revolution->swept_curve = replaced;
    u0 = l;
    u1 = o;
}

// An offset surface whose own basis is missing also counts as non-ruled.
bool offset_of_non_ruled(const St_surface_entity* basis)
{
    if (!basis || basis->kind != 240 || !basis->item) return false;
    const auto* offset = static_cast<const St_offset_surface*>(basis->item);
    return !offset->basis_surface || offset->basis_surface->kind != 213;
}

}  // namespace

// Boundaries are rebuilt first because the outer loop's box limits the basis conversion that
// follows. The flag is raised for a missing surface or basis, an outer loop left with no segments,
// or a failed basis conversion; inner loops do not affect it.
void st_bounded_surface_rebuild_boundaries(St_curve_bounded_surface* surface, int* failed)
{
    int dummy = 0;
    int& fail = failed ? *failed : dummy;
    fail = 0;
    if (!surface || !surface->basis_surface) {
        fail = 1;
        return;
    }
    double u0 = 0.0;
    double u1 = 1.0;
    double v0 = 0.0;
    double v1 = 1.0;
    if (!st_surface_get_domain(surface->basis_surface, &u0, &u1, &v0, &v1)) {
        u0 = v0 = 0.0;
        u1 = v1 = 1.0;
    }
    // Order is u low, u high, v low, v high, starting inverted. If no outer loop is measured, a
    // domain of 0 to 1 turns l = 1e8 into 0 and o = -1e8 into 1 below, so the whole domain is
    // used.
    double box[4] = {1e8, -1e8, 1e8, -1e8};
    for (int32_t k = 0; surface->boundaries && k < surface->count; ++k) {
        St_composite_curve_162* boundary = surface->boundaries[k];
        if (!boundary || boundary->form != kStBoundaryOuter) continue;
        St_composite_curve* loop = st_bounded_surface_outer_loop(surface);
        if (!loop) break;
        St_composite_curve* rebuilt = nurbs_composite(loop);
        st_free_composite_curve(loop);
        if (rebuilt->count == 0) fail = 1;
        st_composite_curve_bounding_box(rebuilt, box);
        St_composite_curve_163* replaced = st_new_composite_curve_163();
        st_build_pcurve_boundary(1, replaced);
        hold_composite(replaced->segments[0], rebuilt);
        // The old boundary goes only after its loop has been read and converted.
        st_free_composite_curve_163(boundary->boundary);
        boundary->boundary = replaced;
        // The outer loop is looked up from the surface, not from k, so one pass is enough.
        break;
    }
    const int32_t inner = st_bounded_surface_inner_count(surface);
    for (int32_t i = 0; i < inner; ++i) {
        const int32_t k = st_bounded_surface_inner_index(surface, i);
        St_composite_curve* loop = st_bounded_surface_inner_loop(surface, i);
        // An inner loop that cannot be read keeps its old boundary.
        if (k < 0 || !loop) continue;
        St_composite_curve* rebuilt = nurbs_composite(loop);
        st_free_composite_curve(loop);
        St_composite_curve_162* replaced = st_new_composite_curve_162();
        st_build_restricted_surface_boundary(1, replaced);
        hold_composite(replaced->segments[0], rebuilt);
        st_free_composite_curve_162(surface->boundaries[k]);
        // The replacement returns to the same index, so later inner indices still match as long as
        // its form is not the outer one.
        surface->boundaries[k] = replaced;
    }

    double l = box[0];
    double o = box[1];
    double w = box[2];
    double e = box[3];
    // This must come before the cut below: extending the profile moves u0 and u1 out to the box,
    // which would otherwise lose the part beyond the line.
    if (u0 > l + kRangeTolerance || o > u1 + kRangeTolerance)
        extend_line_profile(surface->basis_surface, l, o, u0, u1);
    // A bound outside the domain on either side falls back to its own end: in a domain of 0 to 1,
    // a box from 0.2 to 1.4 becomes 0.2 to 1.
    if (l < u0 || l > u1) l = u0;
    if (o > u1 || o < u0) o = u1;
    if (w < v0 || w > v1) w = v0;
    if (e > v1 || e < v0) e = v1;
    // Ruled and offset bases are converted whole, except offsets of
    // anything but a ruled surface.
    const int32_t kind = surface->basis_surface->kind;
    const bool wholeKind = kind == 213 || kind == 240;
    // This overrides both reasons for widening, so an offset of a non-ruled surface keeps even a
    // nearly flat box. An offset of a ruled one gets the full domain.
    const bool keepBox = offset_of_non_ruled(surface->basis_surface);
    if ((std::fabs(e - w) < kFlatRange || wholeKind) && !keepBox) {
        w = v0;
        e = v1;
    }
    // The two directions are tested separately, so a box that is flat only in v keeps its u range.
    if ((std::fabs(o - l) < kFlatRange || wholeKind) && !keepBox) {
        l = u0;
        o = u1;
    }
    const double restricted[4] = {l, o, w, e};
    St_bspline_surface* converted = st_surface_to_bspline_box(surface->basis_surface, restricted);
    // By this point the boundaries have already been replaced; a failure here leaves them rebuilt
    // beside the unconverted basis.
    if (!converted) {
        fail = 1;
        return;
    }
    St_surface_entity* reference = st_new_surface_entity();
    // The header has to be copied before the old basis is released below.
    st_copy_header(&reference->header, &surface->basis_surface->header);
    reference->kind = 236;
    reference->item = converted;
    st_free_surface_entity(surface->basis_surface);
    surface->basis_surface = reference;
}
