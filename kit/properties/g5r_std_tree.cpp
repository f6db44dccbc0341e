#include "kit/properties/g5r_std_tree.h"

#include <cstring>
#include <string_view>

namespace {

std::u16string_view View(const Kit_string& text)
{
    return {text.w_str(), static_cast<std::size_t>(text.len())};
}

// Equal units, compared a block at a time: siblings often share a length
// and a long head ("CATStdLayersAndFilters").
bool SameUnits(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Kit_string equality by units and length: the texts of the tree come from
// the stream reader and hold no zero unit, where the two would differ.
bool Same(const Kit_string& a, const Kit_string& b)
{
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return SameUnits(View(a), View(b));
}

// The first child named by `name`; names of the tree are never null.
g5r_StdNode* ChildNamed(const g5r_StdNode* node, std::u16string_view name)
{
    for (const auto& child : node->children)
        if (!child->name.IsNull() && SameUnits(View(child->name), name)) return child.get();
    return nullptr;
}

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
        if (Same(child->name, name)) return child.get();
    return nullptr;
}

const g5r_StdEntry* g5r_std_table_find_entry(const g5r_StdTable* table, const Kit_string& name)
{
    if (table == nullptr) return nullptr;
    for (const g5r_StdEntry& entry : table->entries)
        if (Same(entry.name, name)) return &entry;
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
    if (Same(node->name, name)) out.push_back(node);
    for (const auto& child : node->children) g5r_std_collect_by_name(child.get(), name, out);
}

namespace {

// `searched` is a path known not to hold `wanted` (the node's own, below the
// first level): a child's path that starts with it can only hold a match
// that reaches past it, so the search starts there.
void CollectByPath(const g5r_StdNode& node, std::u16string_view wanted,
                   std::u16string_view searched, std::vector<g5r_StdNode*>& out)
{
    for (const auto& child : node.children) {
        const std::u16string_view path = View(child->path);
        std::size_t from = 0;
        if (path.size() >= searched.size() && SameUnits(path.substr(0, searched.size()), searched))
            from = searched.size() >= wanted.size() ? searched.size() - wanted.size() + 1 : 0;
        if (path.find(wanted, from) != std::u16string_view::npos) {
            out.push_back(child.get());
        } else {
            CollectByPath(*child, wanted, path, out);
        }
    }
}

}  // namespace

void g5r_std_collect_by_path(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out)
{
    // As Kit_string::find: an empty or null text is found nowhere.
    if (node == nullptr || text.len() == 0) return;
    CollectByPath(*node, View(text), {}, out);
}

void g5r_std_collect_by_type(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out)
{
    if (node == nullptr) return;
    for (const auto& child : node->children) {
        g5r_std_collect_by_type(child.get(), text, out);
        if (child->hasTypeText && Same(child->typeText, text)) out.push_back(child.get());
    }
}

bool g5r_std_tree_insert(g5r_StdNode& root, std::unique_ptr<g5r_StdNode> node)
{
    if (!node) return false;
    Kit_string full = std::move(node->name);
    const std::u16string_view name = View(full);
    g5r_StdNode* parent = &root;
    // Each dot after a non-empty component descends; the rest, dots and all,
    // names the node itself (".Odd" stays whole, "A." names an empty leaf).
    std::size_t start = 0;
    for (std::size_t dot = name.find(u'.'); dot != std::u16string_view::npos && dot > start;
         dot = name.find(u'.', start)) {
        g5r_StdNode* child = ChildNamed(parent, name.substr(start, dot - start));
        if (child == nullptr) {
            auto made = std::make_unique<g5r_StdNode>();
            made->name = full.Substring(static_cast<unsigned>(start),
                                        static_cast<unsigned>(dot - start));
            made->path = full.left_excl(static_cast<int>(dot));
            made->parent = parent;
            child = made.get();
            parent->children.push_back(std::move(made));
        }
        parent = child;
        start = dot + 1;
    }
    // An empty name leaves a null path, as joining two empty texts does.
    node->name = start == 0 ? full : full.Substring(static_cast<unsigned>(start),
                                                    static_cast<unsigned>(name.size() - start));
    if (name.empty()) full = Kit_string();
    node->path = std::move(full);
    node->parent = parent;
    for (auto& slot : parent->children) {
        if (!Same(slot->name, node->name)) continue;
        // The later record of a path wins, keeping what gathered under it.
        for (auto& child : slot->children) child->parent = node.get();
        node->children = std::move(slot->children);
        slot = std::move(node);
        return true;
    }
    parent->children.push_back(std::move(node));
    return true;
}
