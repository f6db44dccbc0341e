/*
 * Starts a kit session over a scratch folder, then opens, reads, visits and closes the part files
 * of a corpus folder one at a time, so the visitor runs while a single part is loaded. Teardown
 * goes in reverse: component before document, session before registered readers.
 */
#include "tests/support/corpus_parts.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace rivu_test {

bool ForEachReadCorpusPart(const std::filesystem::path& directory,
                           const std::function<void(const std::filesystem::path&)>& visit)
{
    // Declared first so that the folder, whose path the session gets, outlives the session on each
    // return.
    ScratchFolder work;
    if (!g5r_catia_v5_reader_create()) return false;
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    if (api == nullptr) {
        kit_delete_registered_readers();
        return false;
    }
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
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    return true;
}

}  // namespace rivu_test
