#include "kit/drawing_reader/g5r_drw_axis_fill_support.h"

#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/v5/g5r_doc_context.h"

namespace g5r_drw_fill_values {

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (object == nullptr || g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return attribute;
}

const g5r_SpecValue* Entry(const g5r_SpecAttribute* attribute, int index, int kind)
{
    return g5r_fdt_entry(attribute, index, kind);
}

const g5r_SpecValue* Value(const g5r_SpecObject* object, const char* name, int index, int kind)
{
    return Entry(Find(object, name), index, kind);
}

bool Real(const g5r_SpecAttribute* attribute, int index, double& value)
{
    const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(attribute, index);
    if (entry == nullptr) return false;
    switch (entry->kind) {
        case g5r_kValueReal:
        case g5r_kValueNamedReal:
            value = entry->real;
            return true;
        case g5r_kValueInteger:
            value = entry->integer;
            return true;
        default:
            return false;
    }
}

std::vector<double> Reals(const g5r_SpecAttribute* attribute)
{
    std::vector<double> values;
    if (attribute == nullptr) return values;
    double value = 0.0;
    for (int i = 0; i < attribute->ValueCount() && Real(attribute, i, value); ++i)
        values.push_back(value);
    return values;
}

std::vector<double> Reals(const g5r_SpecObject* object, const char* name)
{
    return Reals(Find(object, name));
}

const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = Entry(attribute, index, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

std::string_view LateType(const g5r_SpecObject* object)
{
    const char* late = nullptr;
    if (object == nullptr || g5r_spec_object_get_late_type_name(object, late) != 1 ||
        late == nullptr)
        return {};
    return late;
}

bool Shown(const g5r_SpecObject* object)
{
    if (object == nullptr) return false;
    if (object->graphicProps == nullptr) return g5r_doc_is_entity_visible(0);
    return !g5r_fdt_object_hidden(object) && g5r_doc_is_entity_visible(object->graphicProps->layer);
}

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
    if (kind == 120) st_curve_entity_propagate_header(static_cast<St_curve_entity*>(record));
    return set;
}

}  // namespace g5r_drw_fill_values
