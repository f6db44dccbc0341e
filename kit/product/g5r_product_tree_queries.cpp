/*
 * Answers questions about the product tree by key name, so callers pass strings instead of nodes.
 * A name goes through NodeOf, which tries the name cache in the shared read state and then
 * searches from the root; functions that learn a name hand it to Remember for later lookups.
 * g5r_asm_reset_name_cache has to run before a walk that is to profit from the cache. The cached
 * nodes are borrowed from the tree, so the cache must be emptied or freed before those nodes are
 * deleted.
 */
#include "kit/product/g5r_product_tree_queries.h"

#include <algorithm>
#include <vector>

#include "kit/base/kit_status.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_reading_session.h"
#include "kit/model/kit_trace.h"

namespace {

g5r_ProductTree* Root()
{
    g5r_ProductTree* tree = g5r_get_product_tree();
    return tree != nullptr ? tree->GetRoot() : nullptr;
}

// The node of the key: from the cache when it is filled (a miss is looked
// up and kept), else from the tree every time.
g5r_ProductTree* NodeOf(const std::string& name)
{
    if (name.empty() || Root() == nullptr) return nullptr;
    auto& cache = g5r_product_read_state().nameCache;
    // A cache that exists but is still empty is not consulted, and a node found then is not kept
    // here; Remember puts in the first entry.
    if (cache && !cache->empty()) {
        const auto known = cache->find(name);
        if (known != cache->end()) return known->second;
        // The tree search ignores case but the map does not: with "Part1" cached, "PART1" misses,
        // is found in the tree and is kept as a second key for the same node.
        g5r_ProductTree* node = g5r_asm_find_node(Root(), name);
        if (node != nullptr) (*cache)[name] = node;
        return node;
    }
    return g5r_asm_find_node(Root(), name);
}

// Has no effect while there is no cache. An existing entry is overwritten, so the last node seen
// under a key name wins.
void Remember(const std::string& name, g5r_ProductTree* node)
{
    auto& cache = g5r_product_read_state().nameCache;
    if (cache && !name.empty() && node != nullptr) (*cache)[name] = node;
}

std::string Backslashes(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

V5_Component* RootComponent() { return Root() != nullptr ? Root()->value : nullptr; }

}  // namespace

void g5r_asm_get_root_name(std::string& name)
{
    name.clear();
    V5_Component* root = RootComponent();
    if (root == nullptr) return;
    name = root->keyName;
    Remember(name, Root());
}

std::string g5r_asm_get_root_name_cached()
{
    std::string name;
    g5r_asm_get_root_name(name);
    return name;
}

int g5r_asm_get_component_child_count_by_name(const std::string& name)
{
    const g5r_ProductTree* node = NodeOf(name);
    return node != nullptr ? node->GetNumChildren() : 0;
}

void g5r_asm_get_component_name_by_index(std::string& out, const std::string& name, int index)
{
    out.clear();
    g5r_ProductTree* node = NodeOf(name);
    g5r_ProductTree* child = node != nullptr ? node->get_child(index) : nullptr;
    if (child == nullptr || child->value == nullptr) return;
    out = child->value->keyName;
    Remember(out, child);
}

void g5r_asm_get_component_instance_name(std::string& out, const std::string& name)
{
    out.clear();
    const g5r_ProductTree* node = NodeOf(name);
    if (node != nullptr && node->value != nullptr) out = node->value->instanceName;
}

const V5_Component* g5r_asm_get_component_by_name(const std::string& name)
{
    const g5r_ProductTree* node = NodeOf(name);
    return node != nullptr ? node->value : nullptr;
}

void g5r_asm_reset_name_cache(std::string& rootName)
{
    auto& cache = g5r_product_read_state().nameCache;
    if (!cache) cache = std::make_unique<std::map<std::string, g5r_ProductTree*>>();
    cache->clear();
    // Stores the root as a side effect, which makes the cache non-empty and so brings it into use
    // in NodeOf. Without a root it stays empty.
    g5r_asm_get_root_name(rootName);
}

void g5r_asm_free_name_cache() { g5r_product_read_state().nameCache.reset(); }

// The map is added to, not cleared. A name already in it is skipped together with its children, so
// repeated key names cannot keep the walk going; a caller that wants the whole tree passes an
// empty map.
void g5r_asm_fill_node_map(std::map<std::string, g5r_ProductTree*>& map)
{
    std::string root;
    g5r_asm_reset_name_cache(root);
    if (root.empty()) return;
    map[root] = Root();
    // Depth first without recursion: a tree built from a file may be deep.
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        const int count = g5r_asm_get_component_child_count_by_name(name);
        for (int i = 0; i < count; ++i) {
            std::string child;
            g5r_asm_get_component_name_by_index(child, name, i);
            if (child.empty() || map.count(child) != 0) continue;
            // The name call above has just cached the child, so this lookup needs no tree search.
            map[child] = NodeOf(child);
            pending.push_back(child);
        }
    }
}

std::string g5r_asm_get_root_link_path(std::string text)
{
    const V5_Component* root = RootComponent();
    // The text is only a condition: its content is not compared with the root's name.
    return text.empty() || root == nullptr ? std::string() : Backslashes(root->linkPath);
}

std::string g5r_asm_get_root_file_path(std::string text)
{
    const V5_Component* root = RootComponent();
    return text.empty() || root == nullptr ? std::string() : Backslashes(root->filePath);
}

Kit_transfo g5r_asm_get_root_transfo(std::string text) { return g5r_asm_get_root_transfo_ref(text); }

Kit_transfo g5r_asm_get_root_transfo_ref(const std::string& text)
{
    V5_Component* root = RootComponent();
    if (text.empty() || root == nullptr) return Kit_transfo();
    int status = -1;
    // Asking for the placement can change the root: a missing one is stored here, so that the
    // second GetTransfo is non-null and can be dereferenced.
    if (root->GetTransfo(status) == nullptr) root->SetTransfo(Kit_transfo());
    return *root->GetTransfo(status);
}

void g5r_asm_log_root_paths()
{
    const V5_Component* root = RootComponent();
    if (root == nullptr) return;
    kit_trace_print(("    Root link path : \"" + Backslashes(root->linkPath) + "\"").c_str());
    kit_trace_print(("    Root file path : \"" + Backslashes(root->filePath) + "\"").c_str());
}

void g5r_product_tree_reset()
{
    g5r_set_product_tree(nullptr);
    g5r_asm_set_current_tree(nullptr);
}

void g5r_asm_restore_root_file_name()
{
    const std::string name = g5r_asm_get_root_name_cached();
    if (name.empty()) return;
    std::string path = g5r_asm_get_root_link_path(name);
    // With both paths empty the current file name stays as it was.
    if (path.empty()) path = g5r_asm_get_root_file_path(name);
    if (!path.empty()) kit_set_current_file_name(Kit_string(path.c_str()));
}

