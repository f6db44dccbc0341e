// A product's scene streams: the input cut into three spec streams, put in
// a container as the new-scene, work-scene and work-scene product streams,
// the first also read as the product's own spec stream; then every scene is
// read, selected and applied to a small product tree, and all is freed. Any
// outcome but a crash, a hang or unbounded memory is fine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "kit/assembly/g5r_scene_apply.h"
#include "kit/assembly/g5r_scene_reading.h"
#include "kit/assembly/g5r_scenes.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

constexpr std::int32_t kMainStream = 1000;
constexpr std::int32_t kTypes[] = {g5r_kNewSceneStream, g5r_kWorkSceneStream,
                                   g5r_kWorkSceneProductStream};

// The product tree scenes are applied to: a root (object 2) and two
// children (objects 3 and 4).
g5r_ProductTree* SmallProduct()
{
    auto* root = new g5r_ProductTree(new V5_Component());
    root->value->keyName = "root";
    root->value->objectKey = {2, -1};
    root->value->componentCount = 2;
    for (std::int32_t i = 0; i < 2; ++i) {
        auto* child = new V5_Component();
        child->keyName = "child" + std::to_string(i);
        child->objectKey = {3 + i, -1};
        root->push(new g5r_ProductTree(child));
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::vector<std::uint8_t>> pieces = FuzzPieces(data, size, 3);
    g5r_SpecState& spec = g5r_spec_state();
    spec.reset();
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("root", {});
    root.InitForType(1, 0, *directory);
    const std::int32_t rootId = root.id;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::vector<std::uint8_t> bytes = pieces[i];
        g5r_ContainerStream& stream = directory->AddStream("scenes", std::move(bytes));
        stream.InitForType(kTypes[i], rootId, *directory);
        directory->FindById(rootId)->AddSubStream(stream.id);
    }
    g5r_container_set_current(std::move(directory));
    if (!pieces.empty()) {
        if (std::unique_ptr<G5r_SpecReader> main = g5r_spec_create_reader(pieces[0])) {
            std::string message;
            g5r_spec_read_body(*main, message);
            spec.current = main.get();
            spec.registry[kMainStream] = std::move(main);
        }
    }

    g5r_ProductTree* product = SmallProduct();
    g5r_set_product_tree(product);
    g5r_asm_set_current_tree(product);
    g5r_scene_set_current(-1);
    g5r_scene_read_all("");
    for (std::int32_t i = 0; i < g5r_scene_count(); ++i) {
        g5r_scene_select(i);
        g5r_scene_apply_current();
    }
    g5r_scene_release();
    g5r_asm_free_product_tree(product);
    g5r_product_read_state().reset();
    g5r_v5_state().reset();
    spec.reset();
    kit_reading_diagnostics().Clear();
    return 0;
}
