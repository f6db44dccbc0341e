#pragma once
// The parameter tree of a document's drafting standard: one node per dotted
// parameter name ("CATStdLayersAndFilters.Current.Layer"), each with the
// values its record held. The layer, filter and settings readers pick their
// settings out of it by name, path or type text.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kit/base/kit_string.h"

struct g5r_StdTable;

// What a node's or entry's value slots hold.
enum class g5r_StdKind : std::int32_t {
    None = 0,     // no values (type 0 or a type the format does not know)
    Skipped = 1,  // the values were there but are not interpreted
    Int = 2,
    Double = 3,
    Text = 5,
    TextInt = 6,  // a text and an integer per slot
    Table = 7,
};

// The values of a node or of a table entry: one vector in use, by kind.
struct g5r_StdValues {
    g5r_StdKind kind = g5r_StdKind::None;
    std::vector<std::int32_t> ints;
    std::vector<double> doubles;
    std::vector<Kit_string> texts;
    std::vector<std::pair<Kit_string, std::int32_t>> pairs;
    std::vector<std::unique_ptr<g5r_StdTable>> tables;

    // Slots held of the node's kind (0 for None and Skipped).
    int Count() const;
    // The first value read as the kind asks; false (out untouched) when the
    // values are of another kind or there are none.
    bool FirstInt(std::int32_t& out) const;
    bool FirstDouble(double& out) const;
    bool FirstText(Kit_string& out) const;
    bool FirstTextInt(std::pair<Kit_string, std::int32_t>& out) const;
};

// One entry of a table value: a name and its values, nothing more.
struct g5r_StdEntry {
    Kit_string name;
    g5r_StdValues values;
};

// A table value: one row of a list such as the layer list.
struct g5r_StdTable {
    Kit_string name;
    std::vector<g5r_StdEntry> entries;
};

struct g5r_StdNode {
    Kit_string name;  // last component of the path; empty for the root
    Kit_string path;  // the full dotted path
    Kit_string typeText;
    bool hasTypeText = false;
    g5r_StdValues values;
    std::vector<std::unique_ptr<g5r_StdNode>> children;
    g5r_StdNode* parent = nullptr;
};

// The first child of that name (exact), null for a null node or none.
g5r_StdNode* g5r_std_node_find_child(const g5r_StdNode* node, const Kit_string& name);
// The first entry of that name, null when none.
const g5r_StdEntry* g5r_std_table_find_entry(const g5r_StdTable* table, const Kit_string& name);
// The node at the end of a chain of child names from a node, null when one
// is missing.
g5r_StdNode* g5r_std_node_find_path(const g5r_StdNode* node,
                                    std::initializer_list<const char*> names);

// Every node of the subtree named `name`, the node itself first, then each
// child's subtree in order.
void g5r_std_collect_by_name(g5r_StdNode* node, const Kit_string& name,
                             std::vector<g5r_StdNode*>& out);
// For each child in order: the child when its path contains `text`, else
// the matches of its subtree (a child that matched is not searched).
void g5r_std_collect_by_path(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out);
// For each child in order: the matches of its subtree first, then the child
// itself when its type text equals `text`.
void g5r_std_collect_by_type(g5r_StdNode* node, const Kit_string& text,
                             std::vector<g5r_StdNode*>& out);

// Inserts a node read under its dotted name (node->name on entry): the
// missing nodes above it are made; a node already there of that path gives
// its place and its children to the new one. false for a null node.
bool g5r_std_tree_insert(g5r_StdNode& root, std::unique_ptr<g5r_StdNode> node);
