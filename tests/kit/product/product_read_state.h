// A fresh read of the product structure for a test: no tree, depth 0, an
// empty register; everything the read made is freed at the end.
#pragma once

#include "kit/product/g5r_v5_component.h"

namespace rivu_test {

struct ProductReadState {
    ProductReadState()
    {
        g5r_product_read_state().reset();
        g5r_asm_component_map_create();
    }
    ~ProductReadState()
    {
        g5r_asm_free_product_tree(tree);
        g5r_asm_component_map_free();
        g5r_root_dir_free();
        g5r_product_read_state().reset();
    }
    ProductReadState(const ProductReadState&) = delete;
    ProductReadState& operator=(const ProductReadState&) = delete;
    g5r_ProductTree* tree = new g5r_ProductTree(new V5_Component());
};

}  // namespace rivu_test
