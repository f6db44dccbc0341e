/*
 * Fills a document reference and finds its catalogue slot through a callable kept in the shared V5
 * state.
 */
#include "kit/v5/g5r_document_ref.h"

#include <utility>

#include "kit/v5/g5r_v5_state.h"

g5r_DocumentRef::g5r_DocumentRef(const std::string& text, const Kit_UUID& id) { set(text, id); }

void g5r_DocumentRef::set(const std::string& text, const Kit_UUID& id)
{
    name = text;
    uuid = id;
    // Looked up once, here: registering a lookup later leaves references already set unchanged.
    catalogIndex = g5r_document_ref_catalog_index(text);
}

void g5r_register_catalog_index_lookup(g5r_CatalogIndexLookup lookup)
{
    g5r_v5_state().catalogIndexLookup = std::move(lookup);
}

std::int32_t g5r_document_ref_catalog_index(const std::string& name)
{
    const auto& lookup = g5r_v5_state().catalogIndexLookup;
    // Calling an empty std::function would throw, hence the test.
    return lookup ? lookup(name) : -1;
}
