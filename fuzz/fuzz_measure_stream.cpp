// The measure container's spec stream: the stream opened as the registry
// opens one, then the measures read in their three passes: registered, put
// under a part with the elements they pick, and each read in full.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

constexpr std::int32_t kStreamId = 1;
// Caps the last pass of ReadMeasures: node indexes 0 to 255 are looked at, and a part with more
// nodes has the rest skipped.
constexpr int kMaxMeasureNodes = 256;

void Session()
{
    // A function-local static, so the session starts on the first input and is then shared by
    // every later one in the process; the resets after each input leave it running.
    static Kit_API* api = [] {
        Kit_ErrorStatus status = kitNoError;
        return Kit_API::StartAPI(Kit_string((FuzzScratch().Path() + "/").c_str()), status);
    }();
    // Stops the process at once, since without a session every later input would run for nothing.
    if (api == nullptr) __builtin_trap();
}

void ReadMeasures()
{
    Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
    Kit_SmartPtr<Kit_Component> part =
        document->CreatePrototypeComponent(Kit_string("/p/Part1.CATPart"), Kit_string("P"), 0);
    if (!part) return;
    // The elements a measure may pick.
    for (int id : {1, 2, 3, 90, 91}) {
        // The same number serves as the node's id and as its Kit_FeatureID attribute, so body 90
        // carries the value 90.
        Kit_SmartPtr<Kit_Node> node = part->CreateBodyNode(Kit_string("Body"), id);
        if (node && node->GetInfo())
            node->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(id));
    }
    const Kit_string path = part->GetFullPathName();
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    // The register pass comes first and has no part, no root and an empty selection to work with.
    g5r_measure_read_stream(Kit_SmartPtr<Kit_Component>(), path, 2, Kit_UUID(),
                            g5r_kMeasureRegister, {}, set, Kit_SmartPtr<Kit_Node>());
    g5r_MeasureSelectionMap selection;
    Kit_tab<Kit_SmartPtr<Kit_Node>> elements;
    // Has to run before the node pass below, which takes the selection by the elements picked
    // here.
    g5r_measure_read_all(part, selection, elements);
    Kit_SmartPtr<Kit_Node> root = part->CreateGroupNode(Kit_string("Root"));
    g5r_measure_read_stream(part, path, 2, Kit_UUID(), g5r_kMeasureNodes, selection, set, root);
    // The count is asked for again on each turn, so nodes added while measures are read are
    // visited too, up to the cap.
    for (int i = 0; i < part->GetNumNodes() && i < kMaxMeasureNodes; ++i) {
        Kit_SmartPtr<Kit_Node> node = part->GetNode(i);
        if (node && g5r_measure_is_measure_node(*node))
            g5r_measure_read_product_attrs(node->GetDataId(), node, set);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session();
    const std::span<const std::uint8_t> bytes(data, size);
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    if (reader) {
        std::string message;
        if (g5r_spec_read_body(*reader, message) == 0) {
            reader->SetDocument(kStreamId);
            g5r_SpecState& state = g5r_spec_state();
            // The raw pointer is taken before the move below, which leaves reader null; from then
            // on the registry owns the object.
            state.current = reader.get();
            state.registry[kStreamId] = std::move(reader);
            auto directory = std::make_unique<g5r_Container>();
            auto entry = std::make_unique<g5r_ContainerStream>();
            // The same id as the registry key and the reader's document, which ties the directory
            // entry to this reader.
            entry->id = kStreamId;
            entry->streamType = 84;
            directory->Append(std::move(entry));
            g5r_container_set_current(std::move(directory));
            ReadMeasures();
        }
    }
    // Reached on every path, also when the stream did not open or its body failed, because this
    // state is global and would carry over into the next input.
    g5r_measure_free();
    g5r_measure_state().reset();
    g5r_container_free_all();
    g5r_spec_state().reset();
    return 0;
}
