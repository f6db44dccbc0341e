#include "kit/assembly/g5r_scene_apply.h"

#include <memory>
#include <string>

#include "kit/product/g5r_product_tree_queries.h"

namespace {

// A copy of the subtree holding the same components, each with one more
// hold, so that either tree can be freed first.
g5r_ProductTree* ShareSubtree(const g5r_ProductTree& source)
{
    auto* copy = new g5r_ProductTree(source);
    copy->visit([](V5_Component** slot) { g5r_asm_add_use_to_node(slot); });
    return copy;
}

}  // namespace

int g5r_scene_attach_children(g5r_ProductTree* holder, g5r_ProductTree* sceneNode,
                              g5r_SceneNameCache* cache, V5_Component* component)
{
    if (holder == nullptr || sceneNode == nullptr || cache == nullptr || component == nullptr ||
        component->keyName.empty())
        return 1;
    const auto found = cache->find(component->keyName);
    if (found == cache->end() || found->second == nullptr) return 1;
    const g5r_ProductTree* product = found->second;
    V5_Component* own = sceneNode->value;
    const V5_Component* theirs = product->value;
    if (own == nullptr || theirs == nullptr || own->componentCount != 0 ||
        theirs->componentCount == 0)
        return 1;
    const std::int32_t count = theirs->componentCount;
    own->componentCount = count;
    // The product node's children are the ones the copy takes; a count the
    // node does not hold names no child.
    const int children = product->GetNumChildren();
    for (int i = 0; i < count && i < children; ++i) {
        const g5r_ProductTree* child = product->get_child(i);
        if (child == nullptr || child->value == nullptr || child->value->keyName.empty()) continue;
        const auto named = cache->find(child->value->keyName);
        if (named == cache->end() || named->second == nullptr) continue;
        sceneNode->set_child(static_cast<std::uint32_t>(i), ShareSubtree(*named->second));
    }
    return 0;
}

void g5r_scene_apply_to_product_tree(g5r_ProductTree* holder, std::int32_t sceneIndex, int attach,
                                     int /*newScene*/)
{
    if (holder == nullptr) return;
    g5r_SceneState& state = g5r_scene_state();
    if (!state.productCache) {
        // Filled from the tree being applied to, which the reader frame
        // makes the product tree first.
        auto cache = std::make_unique<g5r_SceneNameCache>();
        g5r_ProductTree* before = g5r_get_product_tree();
        g5r_set_product_tree(holder);
        g5r_asm_fill_node_map(*cache);
        g5r_set_product_tree(before);
        state.productCache = std::move(cache);
    }
    if (!state.caches) return;
    const auto sceneCache = state.caches->find(sceneIndex);
    if (sceneCache == state.caches->end() || !sceneCache->second) return;
    g5r_SceneNameCache& products = *state.productCache;
    for (const auto& [key, sceneNode] : *sceneCache->second) {
        if (sceneNode == nullptr || sceneNode->value == nullptr) continue;
        V5_Component& scene = *sceneNode->value;
        for (const auto& [productKey, productNode] : products) {
            if (productNode == nullptr || productNode->value == nullptr) continue;
            const V5_Component& product = *productNode->value;
            const std::int32_t link = scene.objectKey[1];
            if (link != 1 && product.objectKey[0] == link) product.CopyInto(scene, true);
        }
        // Once the component took its product's data (its key among it),
        // the first that can take the product's children ends the apply.
        if (attach == 1 && g5r_scene_attach_children(holder, sceneNode, &products, &scene) == 0)
            return;
    }
}

int g5r_scene_apply_current()
{
    g5r_ProductTree* product = g5r_get_product_tree();
    const std::int32_t index = g5r_scene_get_current_index();
    if (product == nullptr || g5r_scene_has_scenes() == 0 || index < 0) return 0;
    g5r_ProductTree* scene = nullptr;
    std::uint8_t flag = 1;
    if (g5r_scene_get_entry(index, scene, flag) != 0 || scene == nullptr) return 0;
    const V5_Component* sceneRoot = scene->value;
    if (sceneRoot != nullptr && sceneRoot->sceneMarked == 1)
        g5r_scene_apply_to_product_tree(product, index, 0, flag);
    else if (product->value != nullptr && sceneRoot != nullptr)
        g5r_scene_apply_to_product_tree(product, index, 1, flag);
    g5r_set_product_tree(scene);
    return 0;
}
