/*
 * Answers which naming keys and cells a parsed location name stands for, by walking the records of
 * the current Corresp reader. Two private lookups find a naming record by key or a feature record
 * by spec id, and the other walks are built on them. Names are resolved bottom up: leaves give
 * keys from their feature, and an inner node looks for feature keys whose parents are one
 * combination of its children's keys. When that fails, the lists are widened through single-parent
 * children. The remaining walks move between keys, feature keys and cells.
 */
#include "kit/product/g5r_brep_corresp_naming.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <unordered_set>

#include "kit/spec/g5r_corresp_reader.h"

namespace {

// The pointer leads into the current reader's own map, so use it at once and do not keep it across
// a change of reader.
const Mfbrp_BlockPart2* Naming(std::int32_t key)
{
    const g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (reader == nullptr) return nullptr;
    const auto found = reader->part2Blocks.find(key);
    return found != reader->part2Blocks.end() ? &found->second : nullptr;
}

// Takes two lookups: the spec id gives the id of its feature block, and that id gives the block. A
// negative block id means the object has none.
const Mfbrp_BlockPart1* FeatureBlock(std::int32_t specId)
{
    const g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (reader == nullptr) return nullptr;
    const std::int32_t id = reader->FindBlockOfSpecObject(specId);
    if (id < 0) return nullptr;
    const auto found = reader->part1Blocks.find(id);
    return found != reader->part1Blocks.end() ? &found->second : nullptr;
}

bool HasOneParent(std::int32_t key) { return g5r_corresp_parent_keys(key).size() == 1; }

// Takes a copy so the caller's order survives. Sorting makes {2, 1} and {1, 2} compare equal;
// repeated keys are kept and still count.
g5r_IdList Sorted(g5r_IdList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The keys of the spec object's feature record whose name is the text; a
// "*" name also matches its number written in decimal.
g5r_IdList NamedFeatureKeys(std::int32_t specId, const std::u16string& text)
{
    if (FeatureBlock(specId) == nullptr) return {};
    g5r_IdList keys;
    g5r_corresp_collect_block_ids(keys, specId, text);
    const std::size_t star = text.find(u'*');
    // The number is tried only when the literal name finds nothing. For "*1F" the digits "1F" are
    // read as hexadecimal and the second search uses "31". Lower-case letters end the digits.
    if (keys.empty() && star != std::u16string::npos) {
        std::u16string digits;
        for (std::size_t i = star + 1; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) break;
            digits.push_back(c);
        }
        // The cast to unsigned keeps a value with the top bit set from being written with a minus
        // sign.
        const std::string number =
            std::to_string(static_cast<std::uint32_t>(g5r_hex_text_to_int(digits)));
        g5r_corresp_collect_block_ids(keys, specId, std::u16string(number.begin(), number.end()));
    }
    return keys;
}

}  // namespace

// The stored list names what the record was made from (see the header).
g5r_IdList g5r_corresp_parent_keys(std::int32_t key)
{
    const Mfbrp_BlockPart2* block = Naming(key);
    return block != nullptr ? block->children : g5r_IdList{};
}

// Reads the table called parents, the mirror of g5r_corresp_parent_keys reading the one called
// children. Swapping either one alone would break every walk that compares the two directions.
g5r_IdList g5r_corresp_child_keys(std::int32_t key)
{
    const Mfbrp_BlockPart2* block = Naming(key);
    return block != nullptr ? block->parents : g5r_IdList{};
}

std::int32_t g5r_corresp_key_feature_spec_id(std::int32_t key)
{
    const Mfbrp_BlockPart2* block = Naming(key);
    const g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (block == nullptr || reader == nullptr) return -1;
    // The record's parent field is the id of the feature block that owns it, not a naming key,
    // hence the lookup among the part1 blocks.
    const auto found = reader->part1Blocks.find(block->parent);
    return found != reader->part1Blocks.end() ? found->second.specId : -1;
}

g5r_IdList g5r_corresp_feature_keys(std::int32_t specId)
{
    const Mfbrp_BlockPart1* block = FeatureBlock(specId);
    return block != nullptr ? block->children : g5r_IdList{};
}

bool g5r_corresp_block_has_name(std::int32_t key, const std::u16string& text)
{
    const Mfbrp_BlockPart2* block = Naming(key);
    return block != nullptr && block->text1 == text;
}

// The budget is one counter shared by the whole recursion, so a costly child leaves less for its
// siblings. It may drop below zero, which is why the tests compare with zero rather than for
// equality.
g5r_IdList g5r_brep_node_candidates(const g5r_BrepNameNode& node, std::int64_t& budget)
{
    if (budget <= 0) return {};
    // A leaf with "#" in its name takes all the keys of its feature; another leaf takes only those
    // with its name.
    if (node.children.empty()) {
        g5r_IdList keys = node.text.find(u'#') != std::u16string::npos
                              ? g5r_corresp_feature_keys(node.id)
                              : NamedFeatureKeys(node.id, node.text);
        // The extra 1 makes a leaf that finds nothing cost something too, so a large tree of empty
        // leaves still uses up the budget.
        budget -= 1 + static_cast<std::int64_t>(keys.size());
        return keys;
    }
    g5r_IdLists lists;
    for (const g5r_BrepNameNode& child : node.children) {
        lists.push_back(g5r_brep_node_candidates(child, budget));
    }
    const auto matching = [&node, &lists, &budget] {
        const g5r_IdLists combos = g5r_id_list_combinations(lists);
        // Each combination costs its size plus one: two combinations of two keys take 6 from the
        // budget.
        for (const g5r_IdList& combo : combos)
            budget -= 1 + static_cast<std::int64_t>(combo.size());
        return g5r_corresp_keys_matching_combos(node.id, combos);
    };
    g5r_IdList result = matching();
    // No naming record of the feature descends from these picks: try the
    // records one generation further down, as long as any list grows.
    for (int round = 0; result.empty() && round < g5r_kBrepMaxWidening && budget > 0; ++round) {
        bool gained = false;
        for (g5r_IdList& list : lists) {
            // Widening works on a copy because the loop below reads the list. The old keys stay
            // in, so earlier picks remain possible beside the new generation.
            g5r_IdList widened = list;
            for (const std::int32_t key : list) {
                widened = g5r_ids_union(widened, g5r_corresp_single_parent_children(key));
            }
            budget -= static_cast<std::int64_t>(widened.size());
            gained = gained || widened.size() > list.size();
            list = std::move(widened);
        }
        // When no list has grown, the combinations would be the same as before and another round
        // could not find more.
        if (!gained) break;
        result = matching();
    }
    // The name filter comes after the widening, so a result it empties does not start further
    // rounds.
    if (node.text.find(u'-') != std::u16string::npos) {
        std::erase_if(result, [&node](std::int32_t key) {
            return !g5r_corresp_block_has_name(key, node.text);
        });
    }
    return result;
}

g5r_IdList g5r_corresp_keys_matching_combos(std::int32_t specId, const g5r_IdLists& combos)
{
    // First combination of each set of keys.
    std::map<g5r_IdList, std::size_t> firstOf;
    // emplace keeps the first index for a repeated set. With {2, 1}, {3}, {1, 2} the set {1, 2}
    // stays at 0, so a feature key with parents 1 and 2 goes to bucket 0 and bucket 2 remains
    // empty.
    for (std::size_t i = 0; i < combos.size(); ++i) firstOf.emplace(Sorted(combos[i]), i);
    std::vector<g5r_IdList> buckets(combos.size());
    for (const std::int32_t key : g5r_corresp_feature_keys(specId)) {
        const auto found = firstOf.find(Sorted(g5r_corresp_parent_keys(key)));
        if (found != firstOf.end()) buckets[found->second].push_back(key);
    }
    g5r_IdList result;
    for (const g5r_IdList& bucket : buckets)
        result.insert(result.end(), bucket.begin(), bucket.end());
    return result;
}

g5r_IdList g5r_corresp_children_with_parents(const g5r_IdLists& combos)
{
    g5r_IdList result;
    for (const g5r_IdList& combo : combos) {
        // An empty combination has no first key, and front() on it would be undefined.
        if (combo.empty()) continue;
        for (const std::int32_t child : g5r_corresp_child_keys(combo.front())) {
            // Scanning the children of the first key is enough, because a record made from the
            // whole combination is also a child of that key. The set test then rejects children
            // with more or fewer parents.
            if (g5r_ids_same_set(combo, g5r_corresp_parent_keys(child))) result.push_back(child);
        }
    }
    return result;
}

g5r_IdList g5r_corresp_map_to_feature_keys(std::int32_t specId, const g5r_IdList& keys)
{
    const g5r_IdList featureKeys = g5r_corresp_feature_keys(specId);
    const std::set<std::int32_t> isFeatureKey(featureKeys.begin(), featureKeys.end());
    std::map<std::int32_t, g5r_IdList> byOnlyParent;
    for (const std::int32_t key : featureKeys) {
        const g5r_IdList parents = g5r_corresp_parent_keys(key);
        // Take feature keys 10, 11 and 12, where 11 and 12 have 7 as their only parent. The keys
        // {10, 7, 8} then map to {10, 11, 12}, and 8 drops out.
        if (parents.size() == 1) byOnlyParent[parents.front()].push_back(key);
    }
    g5r_IdList result;
    for (const std::int32_t key : keys) {
        if (isFeatureKey.count(key) != 0) {
            result.push_back(key);
        } else if (const auto found = byOnlyParent.find(key); found != byOnlyParent.end()) {
            result.insert(result.end(), found->second.begin(), found->second.end());
        }
    }
    return result;
}

g5r_IdList g5r_corresp_descend_to_feature_keys(std::int32_t specId, const g5r_IdList& keys)
{
    const g5r_IdList featureKeys = g5r_corresp_feature_keys(specId);
    const std::set<std::int32_t> isFeatureKey(featureKeys.begin(), featureKeys.end());
    // The starting keys count as visited, so they are expanded once and a cycle cannot queue them
    // again. They are not themselves results unless reached as a child.
    std::unordered_set<std::int32_t> visited(keys.begin(), keys.end());
    std::deque<std::int32_t> queue(keys.begin(), keys.end());
    g5r_IdList result;
    while (!queue.empty()) {
        const std::int32_t key = queue.front();
        queue.pop_front();
        for (const std::int32_t child : g5r_corresp_child_keys(key)) {
            if (!HasOneParent(child)) continue;
            // A feature key ends its branch: it is reported but not queued, so records made from
            // it are not searched.
            if (isFeatureKey.count(child) != 0) {
                result.push_back(child);
            } else if (visited.insert(child).second) {
                queue.push_back(child);
            }
        }
    }
    return result;
}

g5r_IdList g5r_corresp_single_parent_children(std::int32_t key)
{
    g5r_IdList result;
    for (const std::int32_t child : g5r_corresp_child_keys(key)) {
        if (HasOneParent(child)) result.push_back(child);
    }
    return result;
}

g5r_IdList g5r_corresp_leaf_keys(std::int32_t key)
{
    std::unordered_set<std::int32_t> expanded;
    std::deque<std::int32_t> queue{key};
    g5r_IdList result;
    while (!queue.empty()) {
        const std::int32_t next = queue.front();
        queue.pop_front();
        // A key may be queued by several paths; only its first turn counts, which also ends the
        // walk on cyclic data.
        if (!expanded.insert(next).second) continue;
        const g5r_IdList children = g5r_corresp_single_parent_children(next);
        // The starting key itself is the result when it has no single-parent child, so a key
        // without a record comes back unchanged.
        if (children.empty()) {
            result.push_back(next);
        } else {
            queue.insert(queue.end(), children.begin(), children.end());
        }
    }
    return result;
}

g5r_IdList g5r_corresp_keys_to_cells(const g5r_IdList& keys)
{
    g5r_IdList cells;
    for (const std::int32_t key : keys) {
        const Mfbrp_BlockPart2* block = Naming(key);
        // Keys without cells are skipped, so the result can be shorter than the input and
        // positions do not correspond.
        if (block != nullptr && !block->geometryIds.empty()) cells.push_back(block->geometryIds[0]);
    }
    return cells;
}

g5r_IdList g5r_corresp_feature_first_geometry(std::int32_t specId)
{
    const Mfbrp_BlockPart1* block = FeatureBlock(specId);
    if (block == nullptr || block->geometryIds.empty()) return {};
    return {block->geometryIds.front()};
}
