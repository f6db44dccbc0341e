/*
 * Resolves the text of a B-rep location to the cells it names. g5r_resolve_brep_location splits
 * and parses the text, then follows one of four routes: the "#" form, or a root tagged E, T or S.
 * Each route collects candidate keys and brings them to the default feature's own keys, by direct
 * mapping or else by descent, before the keys become cells. One budget is passed through the name
 * lookups of a location, and the climb for shared descendants has its own. The last function
 * installs the resolver in the spec link state.
 */
#include "kit/product/g5r_brep_location_resolve.h"

#include <deque>
#include <unordered_set>

#include "kit/product/g5r_brep_corresp_naming.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"

namespace {

constexpr auto npos = std::u16string::npos;

// Ancestry walks of an "S" location stop after this many key expansions
// in all (each walk is linear, but one runs per child of every key named).
constexpr std::int64_t kAncestryBudget = 1'000'000;

bool Contains(const std::u16string& text, char16_t c) { return text.find(c) != npos; }

g5r_IdList MapElseDescend(std::int32_t specId, const g5r_IdList& keys)
{
    g5r_IdList mapped = g5r_corresp_map_to_feature_keys(specId, keys);
    // The descent runs only when mapping yields nothing for the whole list. One key that maps is
    // enough to keep the others from being descended.
    return mapped.empty() ? g5r_corresp_descend_to_feature_keys(specId, keys) : mapped;
}

// Leaves reached from two keys appear twice; the lists are joined in key order without removing
// repeats.
g5r_IdList LeafKeysOf(const g5r_IdList& keys)
{
    g5r_IdList leaves;
    for (const std::int32_t key : keys) {
        const g5r_IdList below = g5r_corresp_leaf_keys(key);
        leaves.insert(leaves.end(), below.begin(), below.end());
    }
    return leaves;
}

// "(E,a,x)#(E,b,y)...": the element is found by climbing from the last
// group's records, child by child, to records whose parents are the picks.
g5r_IdList ResolveHashForm(std::int32_t defaultId, const g5r_BrepNameNode& root,
                           std::int64_t& budget)
{
    // A root without children has no last group, and back() on an empty list would be undefined.
    if (root.children.empty()) return {};
    const g5r_BrepNameNode& last = root.children.back();
    g5r_IdList p = g5r_brep_node_candidates(last, budget);
    // With three groups the last supplies the first picks, and the loop then handles index 1 and
    // index 0. A single group is combined with itself.
    std::size_t i = root.children.size() >= 2 ? root.children.size() - 2 : 0;
    for (;;) {
        g5r_IdList d = g5r_brep_node_candidates(root.children[i], budget);
        g5r_IdList m = g5r_corresp_children_with_parents(g5r_id_list_combinations({p, d}));
        // No record has exactly these parents, so both sides are replaced by their leaf keys and
        // the match is tried once more.
        if (m.empty()) {
            p = LeafKeysOf(p);
            g5r_IdList leaves;
            for (const std::int32_t key : LeafKeysOf(d)) {
                // A leaf owned by the last group's feature is replaced by the keys it was made
                // from; leaves of other features are used as they are.
                if (g5r_corresp_key_feature_spec_id(key) == last.id) {
                    const g5r_IdList parents = g5r_corresp_parent_keys(key);
                    leaves.insert(leaves.end(), parents.begin(), parents.end());
                } else {
                    leaves.push_back(key);
                }
            }
            m = g5r_corresp_children_with_parents(g5r_id_list_combinations({p, leaves}));
        }
        // The records found become the picks for the next group to the left, so the order of the
        // groups matters.
        p = std::move(m);
        if (i == 0) break;
        --i;
    }
    return g5r_corresp_keys_to_cells(MapElseDescend(defaultId, p));
}

// The children of the keys of H whose ancestry (climbing no further than
// H) meets as many keys of H as the root has children.
g5r_IdList SharedDescendants(const g5r_IdList& h, std::size_t wanted, g5r_IdList p)
{
    const std::unordered_set<std::int32_t> inH(h.begin(), h.end());
    std::unordered_set<std::int32_t> inP(p.begin(), p.end());
    // One budget covers the climbs for all children together; once it is spent, the later ones
    // meet nothing and are not added.
    std::int64_t budget = kAncestryBudget;
    for (const std::int32_t key : h) {
        for (const std::int32_t child : g5r_corresp_child_keys(key)) {
            // A child accepted through one key of H is listed under its other parents as well;
            // this keeps it from being added twice.
            if (inP.count(child) != 0) continue;
            std::unordered_set<std::int32_t> expanded;
            std::unordered_set<std::int32_t> met;
            // The climb starts at the parents, so a child that is itself in H does not count as a
            // meeting by that fact alone.
            const g5r_IdList start = g5r_corresp_parent_keys(child);
            std::deque<std::int32_t> queue(start.begin(), start.end());
            while (!queue.empty() && budget > 0) {
                const std::int32_t next = queue.front();
                queue.pop_front();
                if (!expanded.insert(next).second) continue;
                --budget;
                // Climbing stops at a key of H. With H {1, 2}, a child made from 1 and 5, where 5
                // was made from 2, meets 1 directly and 2 through 5, which makes the two wanted.
                if (inH.count(next) != 0) {
                    met.insert(next);
                } else {
                    const g5r_IdList parents = g5r_corresp_parent_keys(next);
                    queue.insert(queue.end(), parents.begin(), parents.end());
                }
            }
            if (met.size() == wanted) {
                p.push_back(child);
                inP.insert(child);
            }
        }
    }
    return p;
}

// "S(...)(...)": the record that the named elements all bound.
g5r_IdList ResolveShared(std::int32_t defaultId, const g5r_BrepNameNode& root, g5r_IdList& p,
                         std::int64_t& budget)
{
    g5r_IdLists lists;
    for (const g5r_BrepNameNode& child : root.children) {
        lists.push_back(g5r_brep_node_candidates(child, budget));
    }
    // Three searches follow, each tried only when the one before found nothing: feature keys with
    // these exact parents, children of the leaf keys, then shared descendants. The result is also
    // left in p, so the caller can fall back on it when mapping to the feature fails.
    p = g5r_corresp_keys_matching_combos(defaultId, g5r_id_list_combinations(lists));
    if (p.empty()) {
        g5r_IdLists leaves;
        for (const g5r_IdList& list : lists) {
            g5r_IdList united;
            for (const std::int32_t key : list)
                united = g5r_ids_union(united, g5r_corresp_leaf_keys(key));
            leaves.push_back(std::move(united));
        }
        p = g5r_corresp_children_with_parents(g5r_id_list_combinations(leaves));
    }
    if (p.empty()) {
        g5r_IdList h;
        for (const g5r_IdList& list : lists) h = g5r_ids_union(h, list);
        p = SharedDescendants(h, root.children.size(), std::move(p));
    }
    return MapElseDescend(defaultId, p);
}

}  // namespace

g5r_IdList g5r_resolve_brep_location(std::int32_t defaultId, const std::u16string& text,
                                     const std::u16string& tag, int wire)
{
    if (g5r_corresp_get_current() == nullptr) return {};
    if (!Contains(text, u'(') || !Contains(text, u')')) return {};
    std::u16string location = text;
    // Only the first "#" gets a comma: "(E,a,x)#(E,b,y)" becomes "(E,a,x),#(E,b,y)" before the
    // text is split into groups.
    if (const std::size_t hash = location.find(u'#'); hash != npos) location.insert(hash, u",");
    const std::vector<std::u16string> groups = g5r_brep_split_groups(location);
    if (groups.empty()) return {};
    g5r_BrepNameNode root = g5r_brep_parse_name_tree(defaultId, groups.front());
    std::int64_t budget = g5r_kBrepResolveBudget;

    if (tag == u"148") {
        std::vector<g5r_BrepNameNode>& children = root.children;
        for (std::size_t i = 0; i < children.size();) {
            bool repeated = false;
            for (std::size_t j = 0; j < i && !repeated; ++j) {
                repeated = g5r_brep_name_node_equal(children[j], children[i]);
            }
            if (!repeated) {
                ++i;
                continue;
            }
            // The last child fills the gap and i stays put, so the moved child is compared too.
            // {A, B, A, C} becomes {A, B, C}. The test avoids moving the last child onto itself.
            if (i + 1 != children.size()) children[i] = std::move(children.back());
            children.pop_back();
        }
        for (g5r_BrepNameNode& child : children) {
            // Without this, an empty leaf would be looked up by an empty name; with "#" it takes
            // all the keys of its feature.
            if (child.text.empty() && child.children.empty()) child.text = u"#";
        }
        // The appended sign sends this tag through the "#" route just below, even when the text
        // held none. The tree is already parsed, so it is not affected.
        location += u'#';
    }

    if (Contains(location, u'#')) return ResolveHashForm(defaultId, root, budget);

    g5r_IdList m;
    g5r_IdList p;
    if (root.tag == u"E") {
        if (wire != 0 && root.id != defaultId) {
            g5r_IdList geometry = g5r_corresp_feature_first_geometry(defaultId);
            // These are geometry ids already, not naming keys, so they bypass the conversion to
            // cells at the end.
            if (!geometry.empty()) return geometry;
        }
        p = g5r_brep_node_candidates(root, budget);
        if (groups.size() > 1) {
            g5r_IdList d;
            for (std::size_t i = 1; i < groups.size(); ++i) {
                const g5r_BrepNameNode further = g5r_brep_parse_name_tree(defaultId, groups[i]);
                // Each further group is first brought down to keys of the root's feature, because
                // p holds keys of that feature and the intersection could not match otherwise. If
                // the groups share no key with p, p ends up empty.
                d = g5r_ids_union(d, g5r_corresp_descend_to_feature_keys(
                                         root.id, g5r_brep_node_candidates(further, budget)));
            }
            p = g5r_ids_intersection(d, p);
        }
        m = MapElseDescend(defaultId, p);
    } else if (root.tag == u"T" && !root.children.empty()) {
        // The root's id counts back from the end of the keys found; a
        // count past their start names nothing.
        const g5r_IdList keys =
            MapElseDescend(defaultId, g5r_brep_node_candidates(root.children[0], budget));
        // With five keys, an id of 2 gives position 3, the fourth key, and an id of 5 gives the
        // first. An id of 0 gives position 5, past the end, and is refused like a negative
        // position.
        const std::int64_t position = static_cast<std::int64_t>(keys.size()) - root.id;
        if (position < 0 || position >= static_cast<std::int64_t>(keys.size())) return {};
        m = {keys[static_cast<std::size_t>(position)]};
    } else if (root.tag == u"S") {
        m = ResolveShared(defaultId, root, p, budget);
    }
    // When mapping to the default feature found nothing, the unmapped keys in p are used. A root
    // with another tag leaves both lists empty and gives no cells.
    return g5r_corresp_keys_to_cells(m.empty() ? p : m);
}

void g5r_brep_references_register_hooks()
{
    g5r_spec_link_state().resolveBrepLocation = [](std::int32_t featureId,
                                                   const std::u16string& text,
                                                   const std::u16string& tag, int wire) {
        const g5r_IdList cells = g5r_resolve_brep_location(featureId, text, tag, wire);
        // The hook's result type is unsigned, so the signed cell ids are converted one by one
        // while their order is kept.
        return std::vector<std::uint32_t>(cells.begin(), cells.end());
    };
}
