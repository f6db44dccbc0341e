// The geometry an annotation of a part points at: its TTRS chain walked
// down to the reference elements, whose B-rep ids the Corresp data gives.
#include <string_view>
#include <vector>

#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// TTRS chains are a few levels deep; a damaged chain stops here.
constexpr int kMaxTtrsDepth = 32;
// Nor may a chain that fans out (or names itself twice) make the walk grow
// without bound: one annotation's walk visits at most this many objects.
constexpr int kMaxTtrsVisits = 10000;

}  // namespace

Kit_StatusValue g5r_FdtEngine::collect_geometry_ids(const g5r_SpecObject* object,
                                                    Kit_tab<int>& ids) const
{
    ids = Kit_tab<int>();
    if (kind == 1) return -1006;
    std::vector<g5r_SpecObject*> links;
    const int status = g5r_spec_get_link_ids(object, "TTRSBloc", links);
    if (status != 0) return status;
    const char* early = nullptr;
    g5r_spec_object_get_early_type_name(object, early);
    ttrsVisits = 0;
    if (!links.empty() && links.front() != nullptr)
        collect_ttrs_ids(links.front(), ids, 0, 0, type_code(early));
    return 0;
}

Kit_StatusValue g5r_FdtEngine::collect_ttrs_ids(const g5r_SpecObject* object, Kit_tab<int>& ids,
                                                int depth, int carried, int typeCode) const
{
    const char* early = nullptr;
    if (depth > kMaxTtrsDepth || ++ttrsVisits > kMaxTtrsVisits ||
        g5r_spec_object_get_early_type_name(object, early) != 1)
        return 0;
    const std::string_view type(early);
    if (type == "CATMmrRGE") {
        Kit_tab<int> found;
        if (rge_ids(object, found) == 0)
            for (const int id : found) ids.push_back(id);
        return 0;
    }
    if (type != "CATMmrTTRS") return 0;
    if (typeCode == 7 && depth == 0) {
        std::vector<g5r_SpecObject*> represented;
        if (g5r_spec_get_link_ids(object, "RepresentedTTRS", represented) == 0) {
            for (const g5r_SpecObject* next : represented)
                collect_ttrs_ids(next, ids, 1, carried, 7);
            return 0;
        }
    }
    for (const g5r_SpecObject* next : g5r_fdt_links(object, "Components"))
        collect_ttrs_ids(next, ids, depth + 1, carried, typeCode);
    return 0;
}

Kit_StatusValue g5r_FdtEngine::rge_ids(const g5r_SpecObject* rge, Kit_tab<int>& ids) const
{
    if (rge == nullptr || rge->attributes.empty()) return -1001;
    const g5r_SpecObject* element = g5r_fdt_rge_element(rge);
    if (element == nullptr) return -1003;
    std::vector<std::uint32_t> cells;
    if (g5r_corresp_get_ids_of_block(element->objectId, cells) == 0 && !cells.empty()) {
        for (const std::uint32_t cell : cells) ids.push_back(static_cast<int>(cell));
        return 0;
    }
    int number = 0;
    if (construction_number_of(element, number) == 0) {
        ids.push_back(number);
        return 0;
    }
    return -1001;
}
