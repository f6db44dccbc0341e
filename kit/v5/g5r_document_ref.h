// A document that a V5 document refers to: its stored name, identifier and,
// when the name is that of a feature catalogue, the catalogue's slot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/v5/g5r_doc_context.h"

struct g5r_DocumentRef {
    std::string name;
    Kit_UUID uuid;
    // The start-up slot of the catalogue the name names; -1 for any other.
    std::int32_t catalogIndex = -1;

    g5r_DocumentRef() = default;
    g5r_DocumentRef(const std::string& text, const Kit_UUID& id);
    // Takes a name and identifier, and the slot of the name.
    void set(const std::string& text, const Kit_UUID& id);
};

// The catalogue dictionary sits above this folder: it tells the slot of a
// catalogue name from here once it is registered (-1 for every name
// before).
using g5r_CatalogIndexLookup = std::function<std::int32_t(const std::string& name)>;
void g5r_register_catalog_index_lookup(g5r_CatalogIndexLookup lookup);
std::int32_t g5r_document_ref_catalog_index(const std::string& name);
