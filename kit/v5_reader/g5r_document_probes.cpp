/*
 * Reads two things from the current document's spec data: a model name for the header, and a
 * feature built from one object of stream 83. Both paths select a spec reader first and then look
 * objects up by id, so an id counts only against the reader selected last.
 */
#include "kit/v5_reader/g5r_document_probes.h"

#include "kit/base/st_memory.h"
#include "kit/features/g5r_feature_tree_support.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_feat.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "kit/v5_reader/g5r_techno_results.h"

namespace {

constexpr int kPartSpec = 0;
constexpr int kProductSpec = 2;
constexpr std::int32_t kProductRootId = 2;
constexpr std::int32_t kTechnoResultStream = 83;

const g5r_SpecObject* ObjectOf(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    return object;
}

// Object 2 of the product reader wins; if that reader or object is missing, the part reader's
// first flagged entry with a positive id is used.
const g5r_SpecObject* RootObject()
{
    if (g5r_spec_select_main_reader(kProductSpec) == 0) {
        if (const g5r_SpecObject* root = ObjectOf(kProductRootId)) return root;
    }
    if (g5r_spec_select_main_reader(kPartSpec) != 0) return nullptr;
    std::int32_t id = 0;
    if (g5r_find_first_flagged_entry(id) != 0 || id <= 0) return nullptr;
    return ObjectOf(id);
}

}  // namespace

Kit_StatusValue g5r_model_header_set_name(g5r_ModelHeader& header)
{
    const g5r_SpecReaderKept kept;
    const g5r_SpecObject* root = RootObject();
    if (root == nullptr) return -1;
    char* alias = nullptr;
    // A root without a readable alias keeps the header's existing name and still returns 0; -1
    // means no root.
    if (g5r_spec_get_alias(root, alias) != 0 && alias != nullptr) header.modelName = alias;
    st_free(alias);
    return 0;
}

int g5r_feat_read_techno_result(std::int32_t id, Kit_SmartPtr<Kit_feat>& result)
{
    const g5r_SpecReaderKept kept;
    result.Clear();
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kTechnoResultStream);
    if (stream == nullptr || g5r_spec_select_reader(stream->id, kPartSpec) != 0) return -1001;
    const g5r_SpecObject* object = ObjectOf(id);
    if (object == nullptr) return -1001;
    // Starts as failure, so a build that leaves status unset yields no result.
    int status = -1;
    g5r_techno_result_build_feature(result, object, status);
    // Another kind of object makes a feature without type data: no result.
    if (status != 0) result.Clear();
    return result ? 0 : -1001;
}
