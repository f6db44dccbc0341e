#include "kit/assembly/g5r_product_spec_kinds.h"

void g5r_ProductSpecState::reset() { *this = g5r_ProductSpecState{}; }

g5r_ProductSpecState& g5r_product_spec_state()
{
    static g5r_ProductSpecState state;
    return state;
}

const std::vector<std::int32_t>* g5r_product_component_ids() { return nullptr; }
void g5r_product_component_ids_free() {}
std::int32_t g5r_asm_root_product_id() { return -1; }
void g5r_asm_set_root_product_id(std::int32_t) {}
int g5r_classify_product_spec(const g5r_SpecObject*) { return 0; }
std::int32_t g5r_find_owner_product(const g5r_SpecObject*) { return -1; }
std::int32_t g5r_find_constraint_owner(const g5r_SpecObject*) { return -1; }
const g5r_SpecObject* g5r_climb_to_product(const g5r_SpecObject* object) { return object; }
Kit_StatusValue g5r_product_read_components_block() { return -1; }
std::vector<std::int32_t> g5r_collect_component_ids(const g5r_SpecObject*) { return {}; }
