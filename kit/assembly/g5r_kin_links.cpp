#include "kit/assembly/g5r_kin_links.h"

#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"

const g5r_SpecValue* g5r_kin_value0(const g5r_SpecObject* object, const char* name,
                                    std::int32_t kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1 || attribute == nullptr) {
        return nullptr;
    }
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, 0);
    if (value == nullptr || value->kind != kind) return nullptr;
    // Links and references without their data are no links.
    if (kind == g5r_kValueObjectLink && value->object == nullptr) return nullptr;
    if (kind == g5r_kValueReference && !value->reference) return nullptr;
    if ((kind == g5r_kValueString || kind == g5r_kValueNamedReal) && !value->string) {
        return nullptr;
    }
    return value;
}

std::int32_t g5r_kin_reference_document(const g5r_SpecValue& value)
{
    if (value.kind != g5r_kValueReference || !value.reference) return -1;
    return g5r_v4_services_entity_of(value.reference->uuid);
}

g5r_KinDocumentGuard::g5r_KinDocumentGuard() : m_document(g5r_spec_get_current_document()) {}

g5r_KinDocumentGuard::~g5r_KinDocumentGuard()
{
    if (m_document < 0 || g5r_spec_get_current_document() == m_document) return;
    // The noted document was open, so selecting it again opens nothing; a
    // failure here must not escape a destructor all the same.
    try {
        g5r_spec_select_reader(m_document, 0);
    } catch (...) {
    }
}
