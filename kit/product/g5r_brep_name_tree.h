// B-rep location texts as trees, and the id-list arithmetic their
// resolution works with. A location is the parenthesised form of a generic
// name, "(E,1A,Pad)(E,2C)": each top-level group becomes a tree of nodes
// (tag, feature id, element name, nested groups).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using g5r_IdList = std::vector<std::int32_t>;
using g5r_IdLists = std::vector<g5r_IdList>;

struct g5r_BrepNameNode {
    std::u16string tag;   // "E", "S", "T" ...
    std::int32_t id = 0;  // spec object id of the named feature
    std::u16string text;  // the element's name in the feature's naming data
    std::vector<g5r_BrepNameNode> children;
};

// Ids, texts and children equal (children pairwise, in order); tags are not
// compared.
bool g5r_brep_name_node_equal(const g5r_BrepNameNode& a, const g5r_BrepNameNode& b);

// The top-level parenthesised groups of a text, each with the text before
// its "(": "(E,1A,Pad)(E,2C)" gives "(E,1A,Pad)" and "(E,2C)". The last
// group runs to the end of the text.
std::vector<std::u16string> g5r_brep_split_groups(const std::u16string& text);

// One group as a tree; defaultId is the id of a node whose tag is followed
// directly by a nested group. Groups nested deeper than
// g5r_kBrepNameMaxDepth are left out (their parent gets no children).
g5r_BrepNameNode g5r_brep_parse_name_tree(std::int32_t defaultId, const std::u16string& group);
inline constexpr int g5r_kBrepNameMaxDepth = 64;

// Hexadecimal text to an integer: digits count their value, any other
// character (code - 'A') + 10; wraps at 32 bits. Empty gives 0.
std::int32_t g5r_hex_text_to_int(const std::u16string& text);

// a, then the ids of b not in a, in order.
g5r_IdList g5r_ids_union(const g5r_IdList& a, const g5r_IdList& b);
// The ids of a that are in b, each once, in the order of a.
g5r_IdList g5r_ids_intersection(const g5r_IdList& a, const g5r_IdList& b);
// Appends the list unless an equal one (same ids, same order) is there.
void g5r_id_lists_add_unique(g5r_IdLists& lists, const g5r_IdList& list);
// Same ids, in any order, same length.
bool g5r_ids_same_set(const g5r_IdList& a, const g5r_IdList& b);

// Every way of picking one distinct id from each list (repeated lists
// count once); a combination begins with the pick from the last list. At
// most g5r_kBrepMaxCombinations are made: the count grows as the product
// of the list sizes, and lists come from file data.
g5r_IdLists g5r_id_list_combinations(const g5r_IdLists& lists);
inline constexpr std::size_t g5r_kBrepMaxCombinations = 20000;
