#include "tests/support/corpus_parts.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "tests/support/corpus.h"

namespace rivu_test {

void ForEachReadCorpusPart(Kit_API* api, const std::filesystem::path& directory,
                           const std::function<void(const std::filesystem::path&)>& visit)
{
    for (const std::filesystem::path& path : CorpusFiles(directory, {".catpart"})) {
        Kit_SmartPtr<Kit_MainDoc> document;
        if (api->OpenDocument(Kit_string(path.string().c_str()), document) != kitNoError) {
            api->EndDocument(document);
            continue;
        }
        Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        api->ReadComponent(component, root);
        visit(path);
        api->EndComponent(component);
        api->EndDocument(document);
    }
}

}  // namespace rivu_test
