/*
 * Turns curve and point records into host entities, starting either from an element's identifier
 * or from a record already in hand. The identifier path reads a record of its own from the
 * geometry stream, places it, passes it to the dispatch on its kind and frees it. Curves are
 * converted to a kit curve and leave their entity in the context, while points are stored
 * directly. To show a blanked element, the dispatch clears the blanked word in the record itself
 * and puts it back, so the record must be writable and must not be read elsewhere in the meantime.
 */
#include "plugin/import_v5/cat5_record_curves.h"

#include "kit/curves/kit_curve.h"
#include "kit/records/st_curve_to_kit.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_transform.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_surfaces.h"
#include "plugin/shell/settings.h"

namespace {

Cat5EntAttributes AttributesOf(int kind, const St_header* header)
{
    return cat5_RecordEntAttributes(kind, header);
}

}  // namespace

Cat5CatiaAttributes cat5_RecordAttributes(const St_header& header)
{
    Cat5CatiaAttributes out;
    out.color_index = header.color_id;
    out.layer = header.layer;
    out.blanked = header.blanked;
    return out;
}

Cat5EntAttributes cat5_RecordEntAttributes(int kind, const St_header* header)
{
    Cat5EntAttributes out;
    Cat5CatiaAttributes catia;
    if (header != nullptr) catia = cat5_RecordAttributes(*header);
    // A missing header is passed on as a null pointer rather than as empty attributes, so that the
    // attribute rule can tell "no header" from a header full of zeros.
    cat5_GetEntAttributes(kind, header != nullptr ? &catia : nullptr, &out.colour, &out.level,
                          &out.hidden);
    return out;
}

void cat5_TranslateRecordCurve(Cat5CurveContext& context, int32_t kind, const void* record)
{
    if (record == nullptr) {
        cat5_LogErrorf("cat5_TranslateCurve - null curve");
        return;
    }
    if (kind == kCat5RecordCurve) {
        // A reference: its inner record is the curve.
        const auto* reference = static_cast<const St_curve_entity*>(record);
        // Only one level of reference is unwrapped. A reference to another reference is refused,
        // so a record that refers to itself cannot cause a loop.
        if (reference->item == nullptr || reference->kind == kCat5RecordCurve) {
            cat5_LogErrorf("cat5_TranslateCurve - null curve");
            return;
        }
        kind = reference->kind;
        record = reference->item;
    }
    // Gives a null curve when the kind has no conversion; the context then keeps whatever result
    // it had on entry.
    Kit_SmartPtr<Kit_Curve> curve = Kit_CurveFromRecordOfKind(kind, record);
    if (!curve) {
        cat5_LogErrorf("cat5_TranslateCurve - Unknown curve type: %d\n", kind);
        return;
    }
    cat5_TranslateCurve(context, curve);
}

db_list_ent_type* cat5_TranslatePoint(const St_coords& point)
{
    if (point.dimension != 3) {
        cat5_LogErrorf("cat5_TranslatePoint - Point not in 3d space");
        return nullptr;
    }
    const double p[3] = {point.x, point.y, point.z};
    Cat5EntAttributes at;
    // The attributes come from the settings and the host's main level, because this form is
    // translated without looking at a record header.
    at.colour = cat5_Settings().color_point;
    at.level = host_state().main_level;
    return cat5_StorePointAt(p, at);
}

db_list_ent_type* cat5_TranslatePoint(const St_direction& point)
{
    if (point.dimension != 3) {
        cat5_LogErrorf("cat5_TranslatePoint - Point not in 3d space");
        return nullptr;
    }
    const double p[3] = {point.x, point.y, point.z};
    return cat5_StorePointAt(p, AttributesOf(CAT5_ENT_POINT, &point.header));
}

db_list_ent_type* cat5_TranslateRecordEntity(std::int32_t kind, void* record, bool force_visible)
{
    if (record == nullptr) return nullptr;
    // The blanked words cleared for the translation, put back afterwards.
    St_header* shown[2] = {nullptr, nullptr};
    // Hidden status is read from the headers deep inside the translation, so it is cleared at the
    // source here instead of being passed down as a parameter.
    if (force_visible) {
        if (kind == kCat5RecordPoint) shown[0] = &static_cast<St_direction*>(record)->header;
        if (kind == kCat5RecordFace) {
            shown[0] = &static_cast<St_curve_bounded_surface*>(record)->header;
        }
        if (kind == kCat5RecordCurve) {
            auto* curve = static_cast<St_curve_entity*>(record);
            shown[0] = &curve->header;
            // The attributes of a curve are those of its inner record.
            shown[1] =
                curve->item != nullptr ? st_header_of_kind(curve->kind, curve->item) : nullptr;
        }
    }
    int saved[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // Slots stay null for kinds without a header to clear and for a curve reference without an
        // inner record.
        if (shown[k] == nullptr) continue;
        saved[k] = shown[k]->blanked;
        shown[k]->blanked = 0;
    }
    db_list_ent_type* out = nullptr;
    switch (kind) {
        case kCat5RecordCoords:
            out = cat5_TranslatePoint(*static_cast<const St_coords*>(record));
            break;
        case kCat5RecordPoint:
            out = cat5_TranslatePoint(*static_cast<const St_direction*>(record));
            break;
        case kCat5RecordCurve: {
            Cat5CurveContext context;
            cat5_TranslateRecordCurve(context, kind, record);
            out = context.result;
            break;
        }
        case kCat5RecordFace:
            out = cat5_TranslateRecordFace(static_cast<const St_curve_bounded_surface*>(record),
                                           nullptr);
            break;
        case kCat5RecordGeometricSet: {
            const auto* set = static_cast<const St_kind262*>(record);
            // Only a set of exactly one member, itself a point record, is translated. With a count
            // of 2, for example, the member stays null and the set ends in the warning and a null
            // result.
            const St_kind_select* only =
                set->count == 1 && set->members != nullptr ? set->members[0] : nullptr;
            if (only != nullptr && only->kind == kCat5RecordPoint && only->item != nullptr) {
                out = cat5_TranslatePoint(*static_cast<const St_direction*>(only->item));
            }
            if (out == nullptr) cat5_LogWarning("cat5_TranslateEntity: unsupported geometric set");
            break;
        }
        default:
            break;
    }
    // The caller keeps the record, so its blanked words must read as before on return. Each case
    // leaves the switch by break, not by return, so that this loop is reached.
    for (int k = 0; k < 2; ++k) {
        if (shown[k] != nullptr) shown[k]->blanked = saved[k];
    }
    return out;
}

db_list_ent_type* cat5_TranslateEntity(std::int32_t id, bool force_visible)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    if (g5r_translate_entity(id, kind, record) != 0 || record == nullptr) return nullptr;
    const St_transformation* placement = cat5_import_state().transformation.get();
    // Moves the record itself, so it has to come before the translation, which takes coordinates
    // as already placed.
    if (placement != nullptr) st_transform_entity(placement, kind, record, kStTransformForward);
    db_list_ent_type* out = cat5_TranslateRecordEntity(kind, record, force_visible);
    // The record belongs to this function, and it is freed whether or not an entity was made.
    st_free_entity(kind, record);
    return out;
}
