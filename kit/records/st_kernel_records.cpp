// Record wrappers over the kernel operations of kit/occt.
#include "kit/records/st_kernel_records.h"

#include <cmath>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_kit.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_offset_approximation.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Runs kernel operations (normals, mapping onto surfaces, offsets, trims, joins, restriction) on
// neutral records. A typical call turns its records into kit curves or surfaces, hands them to a
// bridge function and writes the answer into a new record or the caller's. References of other
// kinds pass through the record layer's B-spline conversion first, whose status tells whether the
// record it returns must be freed. The kit_iwapi_ functions at the end are entry points that
// forward to the kit_iw_ ones.
constexpr int32_t kNurbsCurveKind = 126;

// The bridge keeps its own record kinds (it sits below this layer).
static_assert(static_cast<int32_t>(Kit_IwRecordKind::trimmedCurve) == kStKindTrimmedCurve);

// The parameter of one end: the first value when it is a parameter, else
// the second one's (0 when neither is).
double TrimParameter(const St_trim_value trim[2])
{
    // A pair holding a point and then the parameter 2.5 gives 2.5; a pair holding the parameters
    // 1.0 and 2.5 gives 1.0, as the first one wins.
    return trim[0].kind == kStTrimParameter ? trim[0].parameter() : trim[1].parameter();
}

// End spans shorter than this in parameter are merged away before a planar
// offset of a resampled basis.
constexpr double kShortEndSpan = 1e-5;

// Gives the caller a record of its own to change and free, leaving the source as it was.
St_bspline_curve* CopyOf(const St_bspline_curve* source)
{
    St_bspline_curve* copy = st_new_nurbs_curve();
    st_copy_nurbs_curve(copy, source);
    return copy;
}

// The NURBS basis offset in its plane by the record's distance, to the side
// of its reference direction: a new record, or null.
St_bspline_curve* OffsetInPlane(const St_offset_curve& offset, const St_bspline_curve* basis)
{
    // The reference direction decides the side of the offset, so without one there is no answer
    // and the result is null.
    if (offset.ref_direction == nullptr) return nullptr;
    Kit_SmartPtr<Kit_NurbsCurve> curve = st_nurbs_curve_to_kit(basis);
    if (!curve) return nullptr;
    const Kit_pnt direction(offset.ref_direction->x, offset.ref_direction->y,
                            offset.ref_direction->z);
    Kit_SmartPtr<Kit_NurbsCurve> result = kit_iw_offset_nurbs_curve_planar(
        Kit_SmartPtr<Kit_Curve>(curve), offset.distance, direction);
    // The kit result is turned into a record that the caller owns; the basis passed in is neither
    // changed nor freed.
    return result ? st_nurbs_curve_from_kit(*result) : nullptr;
}

// The basis reference as a kit curve, through the record layer's exact
// conversion; empty when it has none.
Kit_SmartPtr<Kit_NurbsCurve> BasisToKit(const St_curve_entity* basis)
{
    if (basis == nullptr) return nullptr;
    // The status reports ownership: negative is a failure, 0 a new record that the caller must
    // free, and 1 the reference's own record, which must be left alone.
    int32_t status = -1;
    St_bspline_curve* record = st_curve_to_bspline_entry(basis, &status);
    if (record == nullptr || status < 0) return nullptr;
    Kit_SmartPtr<Kit_NurbsCurve> curve = st_nurbs_curve_to_kit(record);
    // Freed only after the kit curve has been made from it, and only when the record is new.
    if (status == 0) st_free_bspline_curve(record);
    return curve;
}

// A new record of the curve with the header of the record it replaces.
St_bspline_curve* RecordWithHeader(const Kit_NurbsCurve& curve, const St_header& header)
{
    // The conversion yields a plain new record; the header is copied over it so that the
    // replacement carries on with the header data of the record it stands in for.
    St_bspline_curve* out = st_nurbs_curve_from_kit(curve);
    if (out != nullptr) st_copy_header(&out->header, &header);
    return out;
}

}  // namespace

// The point is written only after the evaluation has succeeded, so with a result of 1 it keeps its
// former values.
int kit_iw_surface_record_normal_at(const St_bspline_surface* surface, double u, double v,
                                    St_cartesian_point* out)
{
    if (out == nullptr) return 1;
    Kit_SmartPtr<Kit_NurbsSurface> kit = st_nurbs_surface_to_kit(surface);
    if (!kit) return 1;
    Kit_pnt normal;
    if (kit_iw_surface_normal_at(Kit_SmartPtr<Kit_Surface>(kit), u, v, normal) != 0) return 1;
    out->x = normal.x;
    out->y = normal.y;
    out->z = normal.z;
    return 0;
}

// Maps a curve given in the surface's parameter plane to space. Both inputs become kernel objects,
// the bridge maps one through the other, and the result comes back through a kit curve into the
// caller's record. Any step that fails gives 1, and the record is not written before the last
// step.
int kit_iw_record_pcurve_to_3d(const St_bspline_surface* surface, const St_bspline_curve* pcurve,
                               St_bspline_curve* out)
{
    const Kit_IwRef curve = kit_iw_nurbs_curve_to_kernel(st_nurbs_curve_to_kit(pcurve));
    const Kit_IwRef basis = kit_iw_nurbs_surface_to_kernel(st_nurbs_surface_to_kit(surface));
    if (out == nullptr || curve.IsNull() || basis.IsNull()) return 1;
    Kit_IwRef mapped;
    // Success also requires a curve in hand: a zero status with an empty result counts as a
    // failure.
    if (kit_iw_pcurve_to_3d(basis, curve, mapped) != 0 || mapped.IsNull()) return 1;
    Kit_SmartPtr<Kit_NurbsCurve> result = kit_iw_kernel_curve_to_nurbs_curve(mapped);
    return result && st_fill_nurbs_curve(out, *result) ? 0 : 1;
}

// Works like kit_iw_record_pcurve_to_3d, but on the surface moved by the distance. The offset is
// left to the bridge call, so no offset surface record is made and the basis record stays as it
// is.
int kit_iw_offset_curve_on_surface(const St_bspline_surface* basis, double distance,
                                   const St_bspline_curve* pcurve, St_bspline_curve* out)
{
    if (out == nullptr) return 1;
    Kit_SmartPtr<Kit_NurbsSurface> surface = st_nurbs_surface_to_kit(basis);
    Kit_SmartPtr<Kit_NurbsCurve> curve = st_nurbs_curve_to_kit(pcurve);
    if (!surface || !curve) return 1;
    Kit_SmartPtr<Kit_NurbsCurve> result =
        kit_iw_pcurve_to_3d_on_offset_surface(surface, distance, curve);
    return result && st_fill_nurbs_curve(out, *result) ? 0 : 1;
}

St_bspline_curve* kit_iw_offset_curve_planar(const St_offset_curve* offset)
{
    // The guard is made before the basis is converted and lives until the function returns, so a
    // basis that is itself an offset curve is converted while this guard is held.
    St_OffsetNesting nesting;
    if (!nesting.ok() || offset == nullptr) return nullptr;
    int32_t status = -1;
    St_bspline_curve* basis = st_curve_to_bspline_entry(offset->basis_curve, &status);
    if (basis == nullptr || status < 0) return nullptr;
    St_bspline_curve* result = OffsetInPlane(*offset, basis);
    // A status of 1 means that the basis is the reference's own record, and freeing it would leave
    // the reference pointing at released memory.
    if (status == 0) st_free_bspline_curve(basis);
    return result;
}

// Takes the general conversion of the basis first and falls back to the exact one that
// kit_iw_offset_curve_planar uses. Either way the basis ends up owned by this function, because
// its short end spans are edited in place and it is freed at the end.
St_bspline_curve* kit_iw_offset_curve_planar_any(const St_offset_curve* offset)
{
    St_OffsetNesting nesting;
    if (!nesting.ok() || offset == nullptr || offset->basis_curve == nullptr) return nullptr;
    int32_t spans = -1;
    St_bspline_curve* basis = st_curve_to_bspline_ex(offset->basis_curve, &spans, 1.0);
    if (basis == nullptr) {
        int32_t status = -1;
        St_bspline_curve* exact = st_curve_to_bspline_entry(offset->basis_curve, &status);
        if (exact == nullptr || status < 0) return nullptr;
        // The short spans are merged in place: the reference's own record
        // is copied first.
        basis = status == 1 ? CopyOf(exact) : exact;
    }
    // A span this short makes the kernel pull the end knots apart, which
    // moves the offset off the basis's parameter range.
    const double close = kShortEndSpan;
    // With knots 0, 0.000005 and 1 the first span is below 0.00001 and is merged into its
    // neighbour. The pointer is passed by address, so the basis must be read again through it
    // afterwards.
    st_nurbs_curve_remove_short_end_spans(&basis, &close);
    St_bspline_curve* result = OffsetInPlane(*offset, basis);
    st_free_bspline_curve(basis);
    return result;
}

// Cuts the basis to the trims and stores the result in the trimmed curve itself. A basis that is
// not NURBS is first replaced by a NURBS form of the whole trimmed curve, and the cut then runs on
// that form. That replacement stays even if the cut fails later.
int kit_iw_trim_basis_curve(St_trimmed_curve* trimmed)
{
    if (trimmed == nullptr || trimmed->basis_curve == nullptr) return kitErrorNullPointer;
    St_curve_entity* basis = trimmed->basis_curve;
    if (basis->kind != kNurbsCurveKind) {
        // The whole trimmed curve through the record layer; a temporary
        // reference points at this record and lets go of it before release.
        St_curve_entity* reference = st_new_curve_entity();
        reference->kind = kStKindTrimmedCurve;
        reference->item = trimmed;
        St_bspline_curve* converted = st_curve_to_bspline_default(reference);
        reference->kind = 0;
        reference->item = nullptr;
        st_free_curve_entity(reference);
        // The temporary reference is already gone here and the old basis has not been touched, so
        // this failure leaves the trimmed curve as it was.
        if (converted == nullptr) return kitErrorNullPointer;
        St_curve_entity* replacement = st_new_curve_entity();
        replacement->kind = kNurbsCurveKind;
        replacement->item = converted;
        // The old basis may go only now: the conversion above reads it through the trimmed curve.
        // The pointer is renewed in the next statement, so both the field and the local name the
        // new reference.
        st_free_curve_entity(basis);
        trimmed->basis_curve = basis = replacement;
    }
    auto* record = static_cast<St_bspline_curve*>(basis->item);
    Kit_SmartPtr<Kit_NurbsCurve> curve = st_nurbs_curve_to_kit(record);
    if (!curve) return kitErrorNullPointer;
    Kit_SmartPtr<Kit_NurbsCurve> cut = kit_iw_trim_nurbs_curve(curve, TrimParameter(trimmed->trim1),
                                                               TrimParameter(trimmed->trim2));
    if (!cut) return kitErrorNullPointer;
    // Getting the same curve back means that there was nothing to cut, so the record is kept and
    // no replacement is made.
    if (cut == curve) return kitNoError;
    St_bspline_curve* replacement = RecordWithHeader(*cut, record->header);
    if (replacement == nullptr) return kitErrorNullPointer;
    // The order matters: the header is copied out of the old record and the replacement tested
    // before the old one is released. A failed replacement thus leaves the basis usable.
    st_free_bspline_curve(record);
    basis->item = replacement;
    return kitNoError;
}

// Accepts only a basis that is already NURBS. Because kit_iw_trim_basis_curve rewrites the trimmed
// curve it is given, it works on a copy and the caller's record is not changed.
St_bspline_curve* kit_iw_trimmed_curve_to_bspline(const St_trimmed_curve* trimmed)
{
    if (trimmed == nullptr || trimmed->basis_curve == nullptr ||
        trimmed->basis_curve->kind != kNurbsCurveKind || trimmed->basis_curve->item == nullptr) {
        return nullptr;
    }
    auto* copy = static_cast<St_trimmed_curve*>(st_new_entity(kStKindTrimmedCurve));
    if (copy == nullptr) return nullptr;
    St_bspline_curve* out = nullptr;
    if (st_copy_entity(kStKindTrimmedCurve, copy, trimmed) == 0 &&
        kit_iw_trim_basis_curve(copy) == kitNoError) {
        Kit_SmartPtr<Kit_NurbsCurve> cut =
            st_nurbs_curve_to_kit(static_cast<St_bspline_curve*>(copy->basis_curve->item));
        // The result is built anew from the kit curve, not taken out of the copy, so it outlives
        // the release of the copy below.
        if (cut) out = st_nurbs_curve_from_kit(*cut);
    }
    // Reached on success and failure alike once the copy exists, so each path releases it.
    st_free_entity(kStKindTrimmedCurve, copy);
    return out;
}

// Takes a basis of any kind that has an exact B-spline form, where kit_iw_trimmed_curve_to_bspline
// takes NURBS only. No copy of the trimmed curve is needed, as the cut is made on a kit curve and
// nothing is stored back.
St_bspline_curve* kit_iw_bounded_curve_to_bspline(const St_trimmed_curve* trimmed)
{
    if (trimmed == nullptr) return nullptr;
    Kit_SmartPtr<Kit_NurbsCurve> basis = BasisToKit(trimmed->basis_curve);
    if (!basis) return nullptr;
    Kit_SmartPtr<Kit_NurbsCurve> result = kit_iw_bounded_nurbs_curve(
        basis, TrimParameter(trimmed->trim1), TrimParameter(trimmed->trim2));
    return result ? st_nurbs_curve_from_kit(*result) : nullptr;
}

// Joins the curves in list order into one new record. A single piece that cannot be converted
// gives null for the whole join.
St_bspline_curve* kit_iw_combine_curves(const St_bspline_curve* const* records, int32_t count)
{
    if (records == nullptr || count < 1) return nullptr;
    Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>> curves;
    for (int32_t i = 0; i < count; ++i) {
        Kit_SmartPtr<Kit_NurbsCurve> curve = st_nurbs_curve_to_kit(records[i]);
        // A piece left out would join the others across a gap.
        if (!curve) return nullptr;
        curves.push_back(curve);
    }
    Kit_SmartPtr<Kit_NurbsCurve> joined = kit_iw_combine_nurbs_curves(curves);
    return joined ? st_nurbs_curve_from_kit(*joined) : nullptr;
}

// Gives back either a new record or the input itself with one more reference counted, so the
// caller holds a reference of its own in both cases and must not assume that the pointers differ.
St_bspline_surface* kit_iw_restrict_surface(St_bspline_surface* record, double box[4])
{
    if (record == nullptr || box == nullptr) return nullptr;
    Kit_SmartPtr<Kit_NurbsSurface> surface = st_nurbs_surface_to_kit(record);
    if (!surface) return nullptr;
    Kit_SmartPtr<Kit_NurbsSurface> result = kit_iw_restrict_nurbs_surface(surface, box);
    if (!result) return nullptr;
    // The bridge returned the surface it was given, so the record already describes the result and
    // a second copy would add nothing.
    if (result == surface) {
        ++record->header.ref_count;
        return record;
    }
    St_bspline_surface* out = st_nurbs_surface_from_kit(*result);
    // A restricted surface keeps the header data of the record it was cut from.
    if (out != nullptr) st_copy_header(&out->header, &record->header);
    return out;
}

// Replaces whatever the output reference holds with a NURBS curve record and fills it with the
// image of the curve on the surface. The kernel's mapping is tried first, and the record layer's
// fit covers what it does not map.
int kit_iw_project_curve_on_surface(const St_surface_entity* surface, const St_curve_entity* pcurve,
                                    St_curve_entity* out)
{
    if (out == nullptr) return 1;
    // The old item is released under its old kind, so this has to come before the kind is
    // overwritten.
    if (out->item != nullptr) st_free_entity(out->kind, out->item);
    auto* target = st_new_nurbs_curve();
    out->kind = kNurbsCurveKind;
    out->item = target;
    St_bspline_surface* form =
        surface != nullptr ? st_surface_to_bspline_box(surface, nullptr) : nullptr;
    if (form == nullptr) {
        st_free_bspline_curve(target);
        // The target has just been freed; clearing the item keeps the reference from pointing at
        // it.
        out->item = nullptr;
        return 1;
    }
    int32_t spans = -1;
    St_bspline_curve* curve =
        pcurve != nullptr ? st_curve_to_bspline_ex(pcurve, &spans, 1.0) : nullptr;
    // The mapping is tried only with a converted curve in hand. It writes into the record that the
    // output reference already holds, so nothing has to be attached afterwards.
    const bool mapped = curve != nullptr && kit_iw_record_pcurve_to_3d(form, curve, target) == 0;
    st_free_bspline_curve(curve);
    st_free_bspline_surface(form);
    // What the kernel does not map is sampled on the surface and fitted; when
    // that fails too the empty record stays.
    if (!mapped && pcurve != nullptr) st_curve_on_surface_to_bspline(pcurve, surface, out);
    return 1;
}

// Projects the segments one by one onto a single converted surface and lists the results in their
// original order. A segment that is missing, has no exact form or does not project is passed over:
// five segments with one such give a list of four.
int kit_iw_project_curves_on_surface(St_composite_curve* out, const St_composite_curve* in,
                                     const St_surface_entity* surface)
{
    if (out == nullptr || in == nullptr) return 0;
    st_copy_header(&out->header, &in->header);
    St_bspline_surface* form =
        surface != nullptr ? st_surface_to_bspline_box(surface, nullptr) : nullptr;
    Kit_SmartPtr<Kit_NurbsSurface> kit = st_nurbs_surface_to_kit(form);
    st_free_bspline_surface(form);
    std::vector<St_composite_curve_segment*> pieces;
    // Without a usable surface the loop does not run, and the output becomes an empty list that
    // still has the input's header.
    for (int32_t i = 0; kit && i < in->count; ++i) {
        const St_composite_curve_segment* segment = in->segment(i);
        if (segment == nullptr) continue;
        Kit_SmartPtr<Kit_NurbsCurve> curve = BasisToKit(segment->parent);
        if (!curve) continue;
        Kit_SmartPtr<Kit_NurbsCurve> projected = kit_iw_project_nurbs_curve_on_surface(curve, kit);
        St_bspline_curve* record = projected ? st_nurbs_curve_from_kit(*projected) : nullptr;
        if (record == nullptr) continue;
        St_curve_entity* reference = st_new_curve_entity();
        reference->kind = kNurbsCurveKind;
        reference->item = record;
        // Each projected curve gets its own reference and its own new segment; nothing but the
        // header is carried over from the input.
        St_composite_curve_segment* piece = st_new_composite_curve_segment();
        piece->parent = reference;
        pieces.push_back(piece);
    }
    out->list_form = kStSegmentRecords;
    // The pieces are gathered in a vector first because their number is known only after the loop,
    // and the record's array is allocated at its exact size.
    out->count = static_cast<int32_t>(pieces.size());
    out->segments = pieces.empty() ? nullptr : st_new_ptr_array<void>(out->count);
    for (int32_t i = 0; i < out->count; ++i) out->segments[i] = pieces[static_cast<std::size_t>(i)];
    return 0;
}

// From here on the functions pass their arguments and results through unchanged, except for
// kit_iwapi_combine_curves, which copies its list first. Rules on ownership and null results are
// those of the function called.
int kit_iwapi_surface_record_normal_at(const St_bspline_surface* surface, double u, double v,
                                       St_cartesian_point* out)
{
    return kit_iw_surface_record_normal_at(surface, u, v, out);
}

int kit_iwapi_project_curve_on_surface(const St_surface_entity* surface,
                                       const St_curve_entity* pcurve, St_curve_entity* out)
{
    return kit_iw_project_curve_on_surface(surface, pcurve, out);
}

int kit_iwapi_project_curves_on_surface(St_composite_curve* out, const St_composite_curve* in,
                                        const St_surface_entity* surface)
{
    return kit_iw_project_curves_on_surface(out, in, surface);
}

int kit_iwapi_offset_curve_on_surface(const St_bspline_surface* basis, double distance,
                                      const St_bspline_curve* pcurve, St_bspline_curve* out)
{
    return kit_iw_offset_curve_on_surface(basis, distance, pcurve, out);
}

St_bspline_curve* kit_iwapi_offset_curve_planar(const St_offset_curve* offset)
{
    return kit_iw_offset_curve_planar(offset);
}

St_bspline_curve* kit_iwapi_offset_curve_planar_any(const St_offset_curve* offset)
{
    return kit_iw_offset_curve_planar_any(offset);
}

int kit_iwapi_trim_basis_curve(St_trimmed_curve* trimmed)
{
    return kit_iw_trim_basis_curve(trimmed);
}

St_bspline_curve* kit_iwapi_trimmed_curve_to_bspline(const St_trimmed_curve* trimmed)
{
    return kit_iw_trimmed_curve_to_bspline(trimmed);
}

St_bspline_curve* kit_iwapi_bounded_curve_to_bspline(const St_trimmed_curve* trimmed)
{
    return kit_iw_bounded_curve_to_bspline(trimmed);
}

St_bspline_curve* kit_iwapi_combine_curves(const St_bspline_curve* const* records, int32_t count)
{
    // The join works on its own copy of the list, never on the caller's.
    if (records == nullptr || count < 1) return nullptr;
    // The null and count tests have to come first, as this reads count pointers from the list.
    // Only the pointers are copied; the curve records are still the caller's.
    const std::vector<const St_bspline_curve*> copy(records, records + count);
    return kit_iw_combine_curves(copy.data(), count);
}

// As with the function it calls, the result may be the very record passed in, with one more
// reference counted.
St_bspline_surface* kit_iwapi_restrict_surface(St_bspline_surface* record, double box[4])
{
    return kit_iw_restrict_surface(record, box);
}
