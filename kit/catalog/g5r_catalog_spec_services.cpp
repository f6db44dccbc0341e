/*
 * Connects the dictionary to the shared spec state by assigning three callbacks that capture
 * nothing; the names returned through them point into constant tables, so the caller has nothing
 * to free.
 */
#include "kit/catalog/g5r_catalog_spec_services.h"

#include <string>

#include "kit/catalog/g5r_catalog_dictionary.h"
#include "kit/spec/g5r_spec_registry.h"

void g5r_catalog_register_spec_services()
{
    g5r_SpecCatalogServices& services = g5r_spec_state().catalog;
    services.indexFromName = [](const std::string& name) {
        return g5r_catalog_index_from_name(Kit_string(name.c_str()));
    };
    services.typeNames = [](int slot, int type, const char*& name, const char*& super) {
        return g5r_catalog_type_names(slot, type, &name, &super);
    };
    services.namedTypes = [](int slot) { return g5r_catalog_named_types(slot); };
}
