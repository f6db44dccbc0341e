// A drawing document read as the tree listing reads it: through the kit's
// session and the V5 reader, its component tree walked, each prototype
// read into nodes and every drawing node's sheet read with all its views
// (generated geometry, features, stored tessellation, pictures, dress-up).
// The input is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_session.h"
#include "kit/annotations/kit_view.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

// The walks are bounded like any caller's should be.
constexpr int kMaxElements = 4096;

// Reads every sheet below the node and touches what its views hold.
void WalkNodes(const Kit_SmartPtr<Kit_Node>& root, int& budget)
{
    std::vector<Kit_SmartPtr<Kit_Node>> pending{root};
    while (!pending.empty() && budget-- > 0) {
        Kit_SmartPtr<Kit_Node> node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (node->GetNodeType() == kitNodeDrawing) {
            if (const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing()) {
                for (const Kit_SmartPtr<Kit_View>& view : sheet->GetViews()) {
                    if (!view) continue;
                    for (int i = 0; i < view->GetNumAnnotations(); ++i)
                        if (view->GetAnnotation(i) == nullptr) __builtin_trap();
                    for (int i = 0; i < view->GetNumEntities(); ++i) view->GetEntity(i);
                }
            }
        }
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.push_back(Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Kit_API& api = FuzzDocumentSession();
    FuzzScratch().Empty();
    const std::string path =
        FuzzScratch().Write("doc.CATDrawing", std::vector<std::uint8_t>(data, data + size));
    kit_reading_diagnostics().Clear();
    Kit_SmartPtr<Kit_MainDoc> document;
    api.OpenDocument(Kit_string(path.c_str()), document);
    int budget = kMaxElements;
    std::vector<Kit_SmartPtr<Kit_Component>> pending;
    if (document) pending.push_back(document->GetRootComponent());
    while (!pending.empty() && budget-- > 0) {
        Kit_SmartPtr<Kit_Component> component = pending.back();
        pending.pop_back();
        if (!component) continue;
        for (int i = 0; i < component->GetNumChildren(); ++i)
            pending.push_back(component->GetChild(i));
        if (component->GetKind() != kitComponentPrototype) continue;
        Kit_SmartPtr<Kit_Node> root;
        api.ReadComponent(component, root);
        if (root) WalkNodes(root, budget);
        api.EndComponent(component);
    }
    api.EndDocument(document);
    FuzzScratch().Empty();
    return 0;
}
