/*
 * Walks the graph of a run node by node and keeps the objects it is made of. Nodes and segments
 * refer to each other by raw pointers while the registries of one process-wide state own them, so
 * a run can be walked only until that state is reset. The closed-run test leaves the run
 * untouched; stepping moves the run's current and previous node, so a new walk begins with
 * ResetWalk.
 */
#include "kit/assembly/g5r_routable_model.h"

#include <set>

namespace {

bool Has(const g5r_RoutableSegment* segment, const g5r_RoutableNode* node)
{
    // On a first step there is no previous node; without the null checks it would match a segment
    // that lacks an end.
    return segment != nullptr && node != nullptr &&
           (segment->m_firstNode == node || segment->m_secondNode == node);
}

template <class T>
T* Find(const g5r_RoutableRegistry<T>& registry, std::uint32_t key)
{
    // operator[] would add an empty entry for an unknown key.
    const auto entry = registry.find(key);
    return entry == registry.end() ? nullptr : entry->second.get();
}

}  // namespace

Kit_StatusValue g5r_Piping::Step(g5r_RoutableNode*& next, g5r_RoutableSegment*& taken,
                                 g5r_RoutableSegment*& following)
{
    next = nullptr;
    taken = nullptr;
    following = nullptr;
    g5r_RoutableNode* const k = m_currentNode;
    g5r_RoutableNode* const q = m_previousNode;
    if (k == nullptr) return Kit_StatusValue(-1);
    // The way on is the segment that does not touch the previous node. In A-B-C, B reached from A
    // leaves by BC; C, with one segment and a previous node, ends the run. A start node with two
    // segments leaves by its first.
    g5r_RoutableSegment* s = nullptr;
    if (k->m_firstSegment != nullptr && k->m_secondSegment == nullptr && q == nullptr)
        s = k->m_firstSegment;
    else if (k->m_secondSegment == nullptr)
        return Kit_StatusValue(-1);
    else if (k->m_firstSegment == nullptr && q == nullptr)
        s = k->m_secondSegment;
    else if (k->m_firstSegment == nullptr)
        return Kit_StatusValue(-1);
    else
        s = Has(k->m_firstSegment, q) ? k->m_secondSegment : k->m_firstSegment;

    g5r_RoutableNode* n = nullptr;
    if (s->m_firstNode == k)
        n = s->m_secondNode;
    else if (s->m_secondNode == k)
        n = s->m_firstNode;
    if (n == nullptr) return Kit_StatusValue(-1);

    g5r_RoutableSegment* f = nullptr;
    if (n->m_firstSegment == s)
        f = n->m_secondSegment;
    else if (n->m_secondSegment == s)
        f = n->m_firstSegment;

    // The walk state moves only after the checks, so a failed step leaves it in place.
    m_previousNode = k;
    m_currentNode = n;
    next = n;
    taken = s;
    following = f;
    return Kit_StatusValue(0);
}

void g5r_routable_run_is_closed(g5r_RoutableNode* start, g5r_RoutableNode*& last, bool& closed)
{
    last = nullptr;
    closed = false;
    // One path of unvisited neighbours: each visit continues at most once, so
    // the walk is a loop over distinct nodes (keyed by address, as nodes of
    // equal keys cannot be two objects of one registry).
    std::set<const g5r_RoutableNode*> visited;
    g5r_RoutableNode* x = start;
    while (x != nullptr) {
        visited.insert(x);
        last = x;
        if (x->m_firstSegment == nullptr || x->m_secondSegment == nullptr) return;
        g5r_RoutableNode* const candidates[4] = {
            x->m_firstSegment->m_firstNode, x->m_firstSegment->m_secondNode,
            x->m_secondSegment->m_firstNode, x->m_secondSegment->m_secondNode};
        g5r_RoutableNode* next = nullptr;
        // The node's own entries are skipped as visited. A triangle A, B, C walked from A through
        // B stops at C as closed.
        for (g5r_RoutableNode* candidate : candidates)
            if (candidate != nullptr && visited.count(candidate) == 0) {
                next = candidate;
                break;
            }
        if (next == nullptr) {
            closed = true;
            return;
        }
        x = next;
    }
}

// Node, segment and run pointers obtained earlier dangle after this.
void g5r_RoutableState::reset()
{
    // Runs refer to segments, segments to nodes and sections: drop the
    // referrers first.
    runs.clear();
    segments.clear();
    nodes.clear();
    connectors.clear();
    sections.clear();
    connectorTags.clear();
    segmentConnectors.clear();
    nodeConnectors.clear();
    created = false;
}

g5r_RoutableState& g5r_routable_state()
{
    static g5r_RoutableState state;
    return state;
}

g5r_RoutableNode* g5r_routable_find_node(std::uint32_t key)
{
    return Find(g5r_routable_state().nodes, key);
}
g5r_RoutableSegment* g5r_routable_find_segment(std::uint32_t key)
{
    return Find(g5r_routable_state().segments, key);
}
g5r_RoutableConnector* g5r_routable_find_connector(std::uint32_t key)
{
    return Find(g5r_routable_state().connectors, key);
}
g5r_RoutableSection* g5r_routable_find_section(std::uint32_t key)
{
    return Find(g5r_routable_state().sections, key);
}
