/*
 * Reads parenthesised location texts into trees and does the ordered id-list arithmetic that
 * resolving them needs. Parsing is mutually recursive: a group is cut into tag, id and name, its
 * nested part is split into top-level groups, and each of those is parsed one level deeper. The
 * list functions keep first-seen order and use hash sets only for membership tests, so results are
 * repeatable. Nothing here reports an error or keeps state between calls; malformed text still
 * gives a node.
 */
#include "kit/product/g5r_brep_name_tree.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr auto npos = std::u16string::npos;

std::u16string Before(const std::u16string& text, std::size_t position)
{
    return position == npos ? text : text.substr(0, position);
}

std::u16string After(const std::u16string& text, std::size_t position)
{
    return position == npos || position + 1 >= text.size() ? std::u16string()
                                                           : text.substr(position + 1);
}

std::vector<g5r_BrepNameNode> ParseChildren(std::int32_t defaultId, const std::u16string& text,
                                            int depth);

// Strips the outer parentheses, then chooses the form by which of "(" and "," comes first.
// "(E,1A,Pad)" gives tag "E", id 26 and text "Pad"; "(S(E,1A))" has its "(" before any comma, so
// the tag is "S", the id is defaultId and "(E,1A)" becomes the child. A group with neither sign,
// such as "(1A)", is read as an id without a tag.
g5r_BrepNameNode ParseGroup(std::int32_t defaultId, const std::u16string& group, int depth)
{
    g5r_BrepNameNode node;
    const std::size_t open = group.find(u'(');
    const std::size_t close = group.rfind(u')');
    // A missing parenthesis moves the cut to the end of the text on that side, so a group cut
    // short is still read.
    const std::size_t start = open == npos ? 0 : open + 1;
    const std::size_t end = close == npos ? group.size() : close;
    std::u16string r = end > start ? group.substr(start, end - start) : std::u16string();

    const std::size_t firstOpen = r.find(u'(');
    const std::size_t firstComma = r.find(u',');
    if (firstOpen != npos && (firstComma == npos || firstOpen < firstComma)) {
        node.tag = r.substr(0, firstOpen);
        node.id = defaultId;
        node.children = ParseChildren(defaultId, r.substr(firstOpen), depth);
        return node;
    }
    if (firstComma != npos) {
        node.tag = r.substr(0, firstComma);
        r = After(r, firstComma);
    }
    const std::size_t f = r.find(u',');
    const std::size_t g = r.find(u'(');
    if (g == npos) {
        node.id = g5r_hex_text_to_int(Before(r, f));
        if (f != npos) node.text = After(r, f);
    } else if (f == npos || f < g) {
        // Without a comma before the nested group there is no id to read: "(E,Pad(S))" gives id 0
        // and text "Pad".
        node.id = f == npos ? 0 : g5r_hex_text_to_int(r.substr(0, f));
        const std::size_t textStart = f == npos ? 0 : f + 1;
        node.text = r.substr(textStart, g - textStart);
        node.children = ParseChildren(defaultId, r.substr(g), depth);
    } else {
        // The comma belongs to the nested group here: in "1A(E,2C)" the "(" at 2 precedes the
        // comma at 4, so "1A" is the id and the node has no text.
        node.id = g5r_hex_text_to_int(r.substr(0, g));
        node.children = ParseChildren(defaultId, r.substr(g), depth);
    }
    return node;
}

std::vector<g5r_BrepNameNode> ParseChildren(std::int32_t defaultId, const std::u16string& text,
                                            int depth)
{
    std::vector<g5r_BrepNameNode> children;
    // Bounds the mutual recursion with ParseGroup, so deeply nested text cannot exhaust the stack.
    if (depth >= g5r_kBrepNameMaxDepth) return children;
    for (const std::u16string& group : g5r_brep_split_groups(text)) {
        children.push_back(ParseGroup(defaultId, group, depth + 1));
    }
    return children;
}

}  // namespace

bool g5r_brep_name_node_equal(const g5r_BrepNameNode& a, const g5r_BrepNameNode& b)
{
    // The child counts must match before the loop, which indexes both lists with one counter.
    if (a.id != b.id || a.text != b.text || a.children.size() != b.children.size()) return false;
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!g5r_brep_name_node_equal(a.children[i], b.children[i])) return false;
    }
    return true;
}

std::vector<std::u16string> g5r_brep_split_groups(const std::u16string& text)
{
    std::vector<std::u16string> groups;
    std::size_t groupStart = 0;
    std::size_t position = 0;
    int depth = 0;
    // Whether a "(" and a ")" lie ahead is known from the last of each, so
    // the walk stays linear however the parentheses are spread.
    const std::size_t lastOpen = text.rfind(u'(');
    const std::size_t lastClose = text.rfind(u')');
    while (position < text.size()) {
        // Once no "(" or no ")" lies ahead, the rest goes out as one group, so trailing text stays
        // with the last group. Past this test find_first_of below cannot return npos.
        if (lastOpen == npos || lastOpen < position || lastClose == npos || lastClose < position) {
            groups.push_back(text.substr(groupStart));
            return groups;
        }
        const std::size_t next = text.find_first_of(u"()", position);
        depth += text[next] == u'(' ? 1 : -1;
        position = next + 1;
        if (depth == 0) {
            groups.push_back(text.substr(groupStart, position - groupStart));
            groupStart = position;
        }
    }
    return groups;
}

g5r_BrepNameNode g5r_brep_parse_name_tree(std::int32_t defaultId, const std::u16string& group)
{
    return ParseGroup(defaultId, group, 0);
}

std::int32_t g5r_hex_text_to_int(const std::u16string& text)
{
    // Unsigned arithmetic makes overflow wrap by definition: "1A" gives 1 x 16 + 10 = 26, and
    // "FFFFFFFF" comes back as -1.
    std::uint32_t value = 0;
    for (const char16_t c : text) {
        const std::uint32_t digit = c >= u'0' && c <= u'9'
                                        ? static_cast<std::uint32_t>(c - u'0')
                                        : static_cast<std::uint32_t>(c) - std::uint32_t{u'A'} + 10U;
        value = value * 16U + digit;
    }
    return static_cast<std::int32_t>(value);
}

g5r_IdList g5r_ids_union(const g5r_IdList& a, const g5r_IdList& b)
{
    g5r_IdList result = a;
    // Repeats inside a are kept, but those inside b are added once; a union with an empty a
    // therefore removes repeats.
    std::unordered_set<std::int32_t> seen(a.begin(), a.end());
    for (const std::int32_t id : b) {
        if (seen.insert(id).second) result.push_back(id);
    }
    return result;
}

g5r_IdList g5r_ids_intersection(const g5r_IdList& a, const g5r_IdList& b)
{
    const std::unordered_set<std::int32_t> inB(b.begin(), b.end());
    std::unordered_set<std::int32_t> taken;
    g5r_IdList result;
    for (const std::int32_t id : a) {
        if (inB.count(id) != 0 && taken.insert(id).second) result.push_back(id);
    }
    return result;
}

void g5r_id_lists_add_unique(g5r_IdLists& lists, const g5r_IdList& list)
{
    if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
}

bool g5r_ids_same_set(const g5r_IdList& a, const g5r_IdList& b)
{
    if (a.size() != b.size()) return false;
    const std::unordered_set<std::int32_t> inB(b.begin(), b.end());
    // With equal lengths and no repeats in the lists, containment one way is enough to prove
    // equality.
    return std::all_of(a.begin(), a.end(), [&inB](std::int32_t id) { return inB.count(id) != 0; });
}

g5r_IdLists g5r_id_list_combinations(const g5r_IdLists& lists)
{
    g5r_IdLists distinct;
    if (lists.size() >= 2) {
        for (const g5r_IdList& list : lists) g5r_id_lists_add_unique(distinct, list);
    } else {
        distinct = lists;
    }
    g5r_IdLists combinations;
    for (const g5r_IdList& list : distinct) {
        g5r_IdLists next;
        for (const std::int32_t x : list) {
            // The first list starts one combination per id; later lists extend those. {1,2} and
            // {3} give {1}, {2}, then {3,1}, {3,2}.
            if (combinations.empty()) {
                next.push_back({x});
            }
            for (const g5r_IdList& c : combinations) {
                if (next.size() >= g5r_kBrepMaxCombinations) break;
                next.push_back(g5r_ids_union({x}, c));
            }
            if (next.size() >= g5r_kBrepMaxCombinations) break;
        }
        combinations = std::move(next);
    }
    // An id picked from two lists collapses in the union and leaves a short combination, which is
    // dropped: {1,2} and {2,3} give {2,1}, {3,1}, {3,2} but not {2}. An empty list also leaves
    // every combination short, so the result is empty.
    std::erase_if(combinations,
                  [&distinct](const g5r_IdList& c) { return c.size() != distinct.size(); });
    return combinations;
}
