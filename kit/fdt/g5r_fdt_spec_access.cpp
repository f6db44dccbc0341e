/*
 * Looks up values and links of spec objects, with a failed lookup coming back as null or an empty
 * list. Reads by name end in g5r_fdt_entry, and following a link falls back on g5r_fdt_links. The
 * state shared by all callers is the reader's current document, which following a reference can
 * change and g5r_FdtDocumentScope selects again.
 */
#include "kit/fdt/g5r_fdt_spec_access.h"

#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"

const g5r_SpecValue* g5r_fdt_value(const g5r_SpecObject* object, const char* name, int index,
                                   int kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return g5r_fdt_entry(attribute, index, kind);
}

const g5r_SpecAttribute* g5r_fdt_nested(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_fdt_value(object, name, 0, g5r_kValueNested);
    return value != nullptr ? value->nested.get() : nullptr;
}

const g5r_SpecValue* g5r_fdt_entry(const g5r_SpecAttribute* attribute, int index, int kind)
{
    // This test has to come first, because the fetch below is not told which kind is expected.
    if (g5r_spec_attribute_get_value(attribute, index, kind) != 1) return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

g5r_SpecObject* g5r_fdt_follow(const g5r_SpecObject* object, const char* name, bool switchBack)
{
    g5r_SpecObject* target = nullptr;
    if (g5r_spec_get_linked_object(object, name, 0, switchBack, target) == 0 && target != nullptr)
        return target;
    const std::vector<g5r_SpecObject*> links = g5r_fdt_links(object, name);
    return links.empty() ? nullptr : links.front();
}

std::vector<g5r_SpecObject*> g5r_fdt_links(const g5r_SpecObject* object, const char* name)
{
    std::vector<g5r_SpecObject*> links;
    g5r_spec_get_link_ids(object, name, links);
    std::erase(links, nullptr);
    return links;
}

bool g5r_fdt_object_hidden(const g5r_SpecObject* object)
{
    return object != nullptr && object->graphicProps && object->graphicProps->blanked == 1;
}

g5r_FdtDocumentScope::g5r_FdtDocumentScope() : m_document(g5r_spec_get_current_document()) {}

g5r_FdtDocumentScope::~g5r_FdtDocumentScope() { Restore(); }

void g5r_FdtDocumentScope::Restore() const
{
    // Does nothing if no document was current at the start or it is current already, so the
    // destructor may follow an explicit call.
    if (m_document >= 0 && g5r_spec_get_current_document() != m_document)
        g5r_spec_select_reader(m_document, 0);
}
