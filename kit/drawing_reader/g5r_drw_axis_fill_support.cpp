/*
 * Puts a finished curve record into a new geometric-set record and copies the spec object's
 * display attributes onto both, so that a caller can hand curve and set to a view as one item.
 */
#include "kit/drawing_reader/g5r_drw_axis_fill_support.h"

#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/spec/g5r_spec_follow.h"

namespace g5r_drw_fill_values {

St_kind_select* Wrap(const g5r_SpecObject* object, std::int32_t kind, void* record)
{
    if (record == nullptr) return nullptr;
    auto* set = static_cast<St_kind_select*>(st_new_entity(264));
    if (set == nullptr) {
        st_free_entity(kind, record);
        return nullptr;
    }
    set->kind = kind;
    set->item = record;
    if (St_header* inner = st_header_of_kind(kind, record))
        g5r_spec_get_status_display(object, *inner);
    g5r_spec_get_status_display(object, set->header);
    // Runs after the curve entity's own header is filled, because that header is what gets passed
    // on to the records inside it.
    if (kind == 120) st_curve_entity_propagate_header(static_cast<St_curve_entity*>(record));
    return set;
}

}  // namespace g5r_drw_fill_values
