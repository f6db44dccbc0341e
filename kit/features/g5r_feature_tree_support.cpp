/*
 * Answers the questions the node builder asks about spec objects and their links, and finds the
 * name of a document's root object. The counts come in two forms: by id through the feature infos,
 * or over the child list of an object at hand. Root lookup switches the current spec reader for a
 * moment, then puts back the one it noted.
 */
#include "kit/features/g5r_feature_tree_support.h"

#include "kit/base/st_memory.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_registry.h"

using namespace g5r_collect;

namespace {

template <class Test>
int CountLinks(std::int32_t id, Test test)
{
    int count = 0;
    std::int32_t child = -1;
    // Walks the indices until the call stops returning 1, so the first failing index ends the
    // count.
    for (int i = 0; g5r_cst_get_feature_infos(id, i, child) == 1; ++i) {
        if (test(ObjectOf(child))) ++count;
    }
    return count;
}

// The same count over an object at hand, in the reader it belongs to.
template <class Test>
int CountChildren(const g5r_SpecObject& object, Test test)
{
    int count = 0;
    for (const std::int32_t child : object.childIds)
        if (test(ObjectOf(child))) ++count;
    return count;
}

std::int32_t LinkedId(const g5r_SpecObject* feature, const char* name)
{
    const g5r_SpecObject* object = Linked(feature, name);
    return object != nullptr ? object->objectId : -1;
}

}  // namespace

int g5r_count_topo_storage_links(std::int32_t id)
{
    return CountLinks(id, g5r_is_CATSHM_FeatForTopoStorage);
}

int g5r_count_wall_links(std::int32_t id) { return CountLinks(id, g5r_is_CATSmd_Wall); }

int g5r_count_topo_storage_links(const g5r_SpecObject& object)
{
    return CountChildren(object, g5r_is_CATSHM_FeatForTopoStorage);
}

int g5r_count_wall_links(const g5r_SpecObject& object)
{
    return CountChildren(object, g5r_is_CATSmd_Wall);
}

bool g5r_id_is_one_of(std::int32_t id, std::int32_t a, std::int32_t b, std::int32_t c)
{
    // The test on -1 keeps a missing id from matching a missing result: -1 against -1, -1, -1 is
    // false.
    return id != -1 && (id == a || id == b || id == c);
}

int g5r_feature_result_out_ids(const g5r_SpecObject* feature, std::int32_t& result,
                               std::int32_t& flatPattern, std::int32_t& folded)
{
    // The presence of "ResultOUT" decides, not its link: if it is there but links nothing, the
    // result is -1 and "ShapeFeatureOut" is not tried.
    result = Attribute(feature, "ResultOUT") != nullptr ? LinkedId(feature, "ResultOUT")
                                                        : LinkedId(feature, "ShapeFeatureOut");
    flatPattern = LinkedId(feature, "ResultOUT_ShmFP");
    folded = LinkedId(feature, "ResultOUT_ShmFD");
    return 0;
}

namespace {

// The alias of the root object of the document's main spec of that kind
// (0 the part, 2 the assembly); the current spec reader is restored on
// every path.
int RootAlias(int documentKind, const char* noReader, Kit_string& name)
{
    // Noted before the main reader is selected, since that call changes which reader is current. A
    // new exit below must call restore first, or the caller goes on reading another document.
    const std::int32_t noted = g5r_spec_get_current_document();
    // Reset first, so a failed lookup does not leave the caller's earlier text in place.
    name = Kit_string("");
    const auto restore = [noted] { g5r_spec_select_reader(noted, 0); };
    if (g5r_spec_select_main_reader(documentKind) != 0) {
        restore();
        kit_trace_print(noReader);
        return -1;
    }
    std::int32_t rootId = 1;
    if (g5r_find_first_flagged_entry(rootId) != 0) {
        restore();
        return -1001;
    }
    const g5r_SpecObject* root = ObjectOf(rootId);
    if (root == nullptr) {
        restore();
        kit_trace_print("Unable to retrieve root block...");
        return -1;
    }
    char16_t* alias = nullptr;
    if (g5r_spec_get_alias_wide(root, alias) == 0 || alias == nullptr) {
        restore();
        return -1;
    }
    name = Kit_string(alias);
    // The alias is released here, after the name has been built from it.
    st_free(alias);
    restore();
    return 0;
}

}  // namespace

int g5r_feature_tree_root_name(Kit_string& name)
{
    return RootAlias(0, "Unable to read Features Infos because there is no valid CST File...",
                     name);
}

int g5r_spec_features_info_asm(Kit_string& name)
{
    return RootAlias(2, "Unable to read Features Infos because there is no valid ASM File...",
                     name);
}

bool g5r_tree_node_is_inactive(const g5r_TreeNode& n)
{
    // An activity of 0 counts alone only when both other values are absent.
    if (n.secondActivity == -1 && n.activity == 0 && n.newActivity == -1) return true;
    // A newActivity of 0 makes the node inactive only without a result tag: with both other
    // activities -1, tag -1 gives true and tag 57 gives false.
    return n.newActivity == 0 && n.resultTag == -1 && n.secondActivity != 0 && n.activity != 0;
}
