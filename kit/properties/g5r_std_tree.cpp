#include "kit/properties/g5r_std_tree.h"

namespace {

const Kit_string kDot(".");

}  // namespace

int g5r_StdValues::Count() const
{
    switch (kind) {
        case g5r_StdKind::Int:
            return static_cast<int>(ints.size());
        case g5r_StdKind::Double:
            return static_cast<int>(doubles.size());
        case g5r_StdKind::Text:
            return static_cast<int>(texts.size());
        case g5r_StdKind::TextInt:
            return static_cast<int>(pairs.size());
        case g5r_StdKind::Table:
            return static_cast<int>(tables.size());
        default:
            return 0;
    }
}

bool g5r_StdValues::FirstInt(std::int32_t& out) const
{
    if (kind != g5r_StdKind::Int || ints.empty()) return false;
    out = ints.front();
    return true;
}

bool g5r_StdValues::FirstDouble(double& out) const
{
    if (kind != g5r_StdKind::Double || doubles.empty()) return false;
    out = doubles.front();
    return true;
}

bool g5r_StdValues::FirstText(Kit_string& out) const
{
    if (kind != g5r_StdKind::Text || texts.empty()) return false;
    out = texts.front();
    return true;
}

bool g5r_StdValues::FirstTextInt(std::pair<Kit_string, std::int32_t>& out) const
{
    if (kind != g5r_StdKind::TextInt || pairs.empty()) return false;
    out = pairs.front();
    return true;
}

g5r_StdNode* g5r_std_node_find_child(const g5r_StdNode* node, const Kit_string& name)
{
    if (node == nullptr) return nullptr;
    for (const auto& child : node->children)
        if (child->name == name) return child.get();
    return nullptr;
}

const g5r_StdEntry* g5r_std_table_find_entry(const g5r_StdTable* table, const Kit_string& name)
{
    if (table == nullptr) return nullptr;
    for (const g5r_StdEntry& entry : table->entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

g5r_StdNode* g5r_std_node_find_path(const g5r_StdNode* node,
                                    std::initializer_list<const char*> names)
{
    g5r_StdNode* at = const_cast<g5r_StdNode*>(node);
    for (const char* name : names) at = g5r_std_node_find_child(at, Kit_string(name));
    return at;
}

// The walks recurse: the tree is as deep as the dotted names, which the
// stream reader caps (g5r_kStdMaxDepth), so the stack stays bounded.
void g5r_std_collect_by_name(g5r_StdNode* node, const Kit_string& name,
                             std::vector<g5r_StdNode*>& out)
{
    if (node == nullptr) return;
    if (node->name == name) out.push_back(node);
    for (const auto& child : node->children) g5r_std_collect_by_name(child.get(), name, out);
}

void g5r_std_collect_by_path(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out)
{
    if (node == nullptr) return;
    for (const auto& child : node->children) {
        if (child->path.find(text) >= 0) {
            out.push_back(child.get());
        } else {
            g5r_std_collect_by_path(child.get(), text, out);
        }
    }
}

void g5r_std_collect_by_type(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out)
{
    if (node == nullptr) return;
    for (const auto& child : node->children) {
        g5r_std_collect_by_type(child.get(), text, out);
        if (child->hasTypeText && child->typeText == text) out.push_back(child.get());
    }
}

bool g5r_std_tree_insert(g5r_StdNode& root, std::unique_ptr<g5r_StdNode> node)
{
    if (!node) return false;
    Kit_string rest = node->name;
    Kit_string path("");
    g5r_StdNode* parent = &root;
    for (int dot = rest.find(u'.'); dot > 0; dot = rest.find(u'.')) {
        const Kit_string head = rest.left_excl(dot);
        rest = rest.mid(dot);
        if (rest.IsNull()) rest = Kit_string("");
        path += head;
        g5r_StdNode* child = g5r_std_node_find_child(parent, head);
        if (child == nullptr) {
            auto made = std::make_unique<g5r_StdNode>();
            made->name = head;
            made->path = path;
            made->parent = parent;
            child = made.get();
            parent->children.push_back(std::move(made));
        }
        path += kDot;
        parent = child;
    }
    node->name = rest;
    node->path = path + rest;
    node->parent = parent;
    for (auto& slot : parent->children) {
        if (slot->name != rest) continue;
        // The later record of a path wins, keeping what gathered under it.
        for (auto& child : slot->children) child->parent = node.get();
        node->children = std::move(slot->children);
        slot = std::move(node);
        return true;
    }
    parent->children.push_back(std::move(node));
    return true;
}
