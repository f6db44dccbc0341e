/*
 * Keeps one optional map for the whole process. Setting replaces it and freeing drops it, and
 * either one ends the life of a pointer obtained from g5r_spec_extensions_get.
 */
#include "kit/product/g5r_spec_extensions.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<g5r_SpecExtensionMap>& Loaded()
{
    static std::unique_ptr<g5r_SpecExtensionMap> map;
    return map;
}

}  // namespace

const g5r_SpecExtensionMap* g5r_spec_extensions_get(int& status)
{
    status = Loaded() ? 0 : -1;
    return Loaded().get();
}

void g5r_spec_extensions_set(g5r_SpecExtensionMap map)
{
    Loaded() = std::make_unique<g5r_SpecExtensionMap>(std::move(map));
}

void g5r_spec_extensions_free() { Loaded().reset(); }

bool g5r_spec_extensions_link_first(V5_Component& component)
{
    if (!Loaded()) return false;
    // The map is ordered by id, so the lowest id with objects wins: with 12 empty and 30 filled,
    // the link gets id 30.
    for (const auto& [key, record] : *Loaded()) {
        if (record.objects.empty()) continue;
        g5r_ComponentLink link;
        link.id = key;
        link.table = record;
        component.SetLink(link);
        return true;
    }
    return false;
}
