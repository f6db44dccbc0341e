// A whole V5 document opened as the plug-in opens it: through the kit's
// session and the V5 reader, its component tree walked, each prototype
// read into nodes, every body node's body converted, every mesh node's mesh
// built and every node's feature built. The first byte picks the document's
// extension, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_session.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

constexpr const char* kExtensions[] = {".CATPart", ".CATProduct", ".CATMaterial", ".NCGM", ".cgr"};
constexpr std::size_t kKinds = sizeof kExtensions / sizeof kExtensions[0];
// The walks are bounded like any caller's should be: the fuzzer looks for
// faults of the reader, not for slow callers.
constexpr int kMaxElements = 4096;

void WalkNodes(const Kit_SmartPtr<Kit_Node>& root, int& budget)
{
    std::vector<Kit_SmartPtr<Kit_Node>> pending{root};
    while (!pending.empty() && budget-- > 0) {
        Kit_SmartPtr<Kit_Node> node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (node->GetNodeType() == kitNodeBody) node->GetBody();
        if (node->GetNodeType() == kitNodeAxisSystem) node->GetAxisSystem();
        if (node->GetNodeType() == kitNodeMesh) node->GetMesh();
        if (node->GetNodeType() == kitNodeAnnotationSet) node->GetAnnotationSet();
        // The feature of a body or group node runs the readers of its kind.
        node->GetFeature();
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.push_back(Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    Kit_API& api = FuzzDocumentSession();
    FuzzScratch().Empty();
    const std::string name = std::string("doc") + kExtensions[data[0] % kKinds];
    const std::string path =
        FuzzScratch().Write(name, std::vector<std::uint8_t>(data + 1, data + size));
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
