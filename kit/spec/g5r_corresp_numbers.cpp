// Corresp numbers: every chain of naming records gives its faces one odd
// number, and edges between the same pair of face groups share an even
// one. Walks over the naming records use explicit stacks and visited sets:
// the records come from the file and may form cycles or long chains.
#include <algorithm>
#include <utility>

#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

enum class Step { Skip, Enter, Stop };

// Walks the children of chained naming records (flags[0] 1) depth first
// from start, in child order, with an explicit stack. onChild sees each
// child block that exists and says whether to enter it or stop the walk;
// children without a block are skipped.
template <class Blocks, class OnChild>
void WalkChain(Blocks& blocks, std::int32_t start, OnChild onChild)
{
    // Each entry is a record id and the index of its next child to look at, so a record resumes
    // where it left off when its child's walk ends.
    std::vector<std::pair<std::int32_t, std::size_t>> stack;
    auto enter = [&](std::int32_t id) {
        const auto found = blocks.find(id);
        if (found != blocks.end() && found->second.flags[0] == 1) {
            stack.emplace_back(id, 0);
        }
    };
    enter(start);
    while (!stack.empty()) {
        const std::int32_t id = stack.back().first;
        // Copied and advanced before the callback, as entering a child pushes on the stack and may
        // move its entries.
        const std::size_t index = stack.back().second++;
        const std::vector<std::int32_t>& children = blocks.at(id).children;
        if (index >= children.size()) {
            stack.pop_back();
            continue;
        }
        const auto child = blocks.find(children[index]);
        if (child == blocks.end()) {
            continue;
        }
        const Step step = onChild(child->first, child->second);
        if (step == Step::Stop) {
            return;
        }
        if (step == Step::Enter) {
            enter(child->first);
        }
    }
}

}  // namespace

// Gives the first number met among the records below blockId, depth first, or -1 when none has
// one. The start's own number is not looked at unless a cycle leads back to it.
std::int32_t g5r_CorrespReader::FindGroupNumber(std::int32_t blockId) const
{
    // A visited set ends a cycle of unnumbered records.
    std::set<std::int32_t> visited{blockId};
    std::int32_t number = -1;
    WalkChain(part2Blocks, blockId, [&](std::int32_t id, const Mfbrp_BlockPart2& child) {
        if (child.number != -1) {
            number = child.number;
            return Step::Stop;
        }
        return visited.insert(id).second ? Step::Enter : Step::Skip;
    });
    return number;
}

// Spreads a number over the records below blockId. Each child seen loses its head mark, even one
// that already has the number, so the caller must set the start's own number and head after this
// call, as a cycle may have changed them.
void g5r_CorrespReader::PropagateGroupNumber(std::int32_t blockId, std::int32_t number)
{
    // A block is entered only when its number changes to `number`, so each
    // is entered at most once.
    WalkChain(part2Blocks, blockId, [number](std::int32_t, Mfbrp_BlockPart2& child) {
        child.head = 0;
        if (child.number == number) {
            return Step::Skip;
        }
        child.number = number;
        return Step::Enter;
    });
}

// Numbers the naming records, then carries the numbers over to the geometry: faceSets collects the
// faces of each number, owners picks one number for each geometry id, and cellNumbers and
// faceGroups keep the result. Without an object table only the records get numbers.
void g5r_CorrespReader::Resolve()
{
    // The counter starts afresh for every read, so face numbers are odd and
    // edge numbers even whatever was read before.
    std::int32_t counter = 1;
    // Take a chained record 4 without children, visited before a chained record 9 whose child is
    // 4, both still unnumbered. Record 4 finds nothing and gets 1 as head; record 9 then finds 1
    // below it, clears the head of 4, and ends as the head with number 1. The next new number is
    // 3.
    for (auto& [id, block] : part2Blocks) {
        std::int32_t n;
        if (block.flags[0] == 1 && block.number == -1) {
            n = FindGroupNumber(id);
            if (n == -1) {
                n = counter;
                counter += 2;
            }
            PropagateGroupNumber(id, n);
        } else {
            n = counter;
            counter += 2;
        }
        block.number = n;
        block.head = 1;
    }
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) {
        return;
    }
    std::map<std::int32_t, std::set<std::uint32_t>> faceSets;
    std::map<std::int32_t, int> blocksOfNumber;
    for (const auto& [id, block] : part2Blocks) {
        ++blocksOfNumber[block.number];
        // Only a head with exactly one geometry id, and that a face, adds to the group; records
        // that carry several ids get their number but add no face.
        if (block.number != -1 && block.head == 1 && block.geometryIds.size() == 1 &&
            table->GetObjectType(block.geometryIds[0]) == g5r_kCgmFace) {
            faceSets[block.number].insert(static_cast<std::uint32_t>(block.geometryIds[0]));
        }
    }
    // Owners: the block whose number is shared by more blocks wins; ties
    // keep the earlier block.
    std::map<std::uint32_t, std::int32_t> owners;
    for (const auto& [id, block] : part2Blocks) {
        for (const std::int32_t g : block.geometryIds) {
            // With number 1 on three blocks and number 3 on one, a geometry id listed under both
            // ends with 1, whichever came first.
            const auto [slot, fresh] = owners.emplace(static_cast<std::uint32_t>(g), block.number);
            if (!fresh && blocksOfNumber[slot->second] < blocksOfNumber[block.number]) {
                slot->second = block.number;
            }
        }
    }
    std::map<std::int32_t, std::shared_ptr<const std::set<std::uint32_t>>> shared;
    for (auto& [number, faces] : faceSets) {
        shared[number] = std::make_shared<const std::set<std::uint32_t>>(std::move(faces));
    }
    for (const auto& [g, number] : owners) {
        cellNumbers[g] = static_cast<std::uint32_t>(number);
        const auto found = shared.find(number);
        if (found != shared.end()) {
            faceGroups[g] = found->second;
        }
    }
    // Edge numbers start at 2 and grow by 2, so they do not meet the odd face numbers; 0 stays
    // free to mean no number in GroupEdges.
    counter = 2;
    // The edges are grouped in a further pass, which the read options may
    // leave out.
    if (Kit_ReadOptions::Get(&Kit_ReadOptions::correspExtraPass, std::uint8_t{1}) == 1) {
        GroupEdges(counter);
    }
}

// Works in three steps: walks face, loop and edge in the table to learn each edge's face groups
// and each face's edges; intersects the edges of the faces on both sides; then replaces numbers
// found to be equal. Resolve must have filled faceGroups before.
void g5r_CorrespReader::GroupEdges(std::int32_t& counter)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) {
        return;
    }
    using FaceSet = std::shared_ptr<const std::set<std::uint32_t>>;
    std::map<std::uint32_t, std::vector<FaceSet>> edgeFaces;
    std::map<std::uint32_t, std::set<std::uint32_t>> faceEdges;
    const std::int32_t count = table->GetObjectCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const std::int32_t face = table->GetObjectKey(index);
        if (table->GetObjectType(face) != g5r_kCgmFace) {
            continue;
        }
        const auto group = faceGroups.find(static_cast<std::uint32_t>(face));
        const std::int32_t loops = table->GetChildCount(face);
        for (std::int32_t l = 0; l < loops; ++l) {
            const std::int32_t loop = table->GetChild(face, l);
            if (table->GetObjectType(loop) != g5r_kCgmLoop) {
                continue;
            }
            const std::int32_t edges = table->GetChildCount(loop);
            for (std::int32_t k = 0; k < edges; ++k) {
                const std::int32_t edge = table->GetChild(loop, k);
                if (table->GetObjectType(edge) != g5r_kCgmEdge) {
                    continue;
                }
                std::vector<FaceSet>& sets = edgeFaces[static_cast<std::uint32_t>(edge)];
                // An edge keeps the groups of its first two uses by grouped faces, in table order;
                // the pass below leaves out an edge with fewer than two. A face that uses an edge
                // twice gives the same group twice.
                if (sets.size() < 2 && group != faceGroups.end()) {
                    sets.push_back(group->second);
                }
                faceEdges[static_cast<std::uint32_t>(face)].insert(
                    static_cast<std::uint32_t>(edge));
            }
        }
    }
    const std::set<std::uint32_t> none;
    auto edgesOf = [&](std::uint32_t face) -> const std::set<std::uint32_t>& {
        const auto found = faceEdges.find(face);
        return found != faceEdges.end() ? found->second : none;
    };
    auto numberOf = [&](std::uint32_t edge) -> std::uint32_t {
        const auto found = edgeNumbers.find(edge);
        return found != edgeNumbers.end() ? found->second : 0;
    };
    std::map<std::int32_t, std::set<std::int32_t>> equivalences;
    std::int64_t budget = kEdgeGroupingBudget;
    // Let one group be faces 10 and 11 and the other face 20, with edge 40 between 10 and 20 and
    // edge 41 between 11 and 20. For edge 40, the pair 10, 20 has edge 40 in common and gives it
    // 2; the pair 11, 20 has 41 in common, which takes the 2 of edge 40. Both edges end with
    // number 2 and the edge group 40, 41.
    for (const auto& [e, sets] : edgeFaces) {
        if (sets.size() != 2) {
            continue;
        }
        const std::set<std::uint32_t>& s1 = *sets[0];
        const std::set<std::uint32_t>& s2 = *sets[1];
        for (const std::uint32_t x : s1) {
            for (const std::uint32_t y : s2) {
                if (y == x) {
                    continue;
                }
                const std::set<std::uint32_t>& ex = edgesOf(x);
                const std::set<std::uint32_t>& ey = edgesOf(y);
                // The work of a pair grows with both edge sets; the extra 1 charges pairs without
                // edges too, so the number of pairs is bounded as well. Two faces of 4 edges each
                // cost 9.
                budget -= static_cast<std::int64_t>(ex.size() + ey.size()) + 1;
                if (budget < 0) {
                    stats.problems.push_back(
                        "Corresp numbers: edge grouping stopped, the face groups are too large");
                    return;
                }
                std::vector<std::uint32_t> common;
                std::set_intersection(ey.begin(), ey.end(), ex.begin(), ex.end(),
                                      std::back_inserter(common));
                if (common.empty()) {
                    counter += 2;
                    continue;
                }
                for (const std::uint32_t v : common) {
                    edgeGroups[e].insert(v);
                    const std::uint32_t gv = numberOf(v);
                    const std::uint32_t ge = numberOf(e);
                    if (gv == 0 && ge == 0) {
                        edgeNumbers[v] = edgeNumbers[e] = static_cast<std::uint32_t>(counter);
                        counter += 2;
                    } else if (gv == 0) {
                        edgeNumbers[v] = ge;
                    } else if (ge == 0) {
                        edgeNumbers[e] = gv;
                    } else if (gv != ge) {
                        equivalences[static_cast<std::int32_t>(std::max(gv, ge))].insert(
                            static_cast<std::int32_t>(std::min(gv, ge)));
                    }
                }
            }
            if (s2.empty()) {
                edgeGroups[e].insert(e);
                edgeNumbers[e] = static_cast<std::uint32_t>(counter);
                counter += 2;
            }
        }
    }
    if (equivalences.empty()) {
        return;
    }
    const std::map<std::int32_t, std::int32_t> rep = g5r_corresp_resolve_equivalences(equivalences);
    for (auto& [edge, number] : edgeNumbers) {
        const auto found = rep.find(static_cast<std::int32_t>(number));
        if (found != rep.end()) {
            number = static_cast<std::uint32_t>(found->second);
        }
    }
}

// Maps each number named in the equivalences to one that is no larger, the least of a set to
// itself unless a smaller one is known. Expects each set to hold only numbers below its key, which
// GroupEdges ensures by taking the maximum as the key.
std::map<std::int32_t, std::int32_t> g5r_corresp_resolve_equivalences(
    const std::map<std::int32_t, std::set<std::int32_t>>& equivalences)
{
    std::map<std::int32_t, std::int32_t> rep;
    for (const auto& [k, smaller] : equivalences) {
        if (smaller.empty()) {
            continue;
        }
        const std::int32_t m = *smaller.begin();
        if (smaller.size() == 1) {
            rep.try_emplace(m, m);
            rep.try_emplace(k, m);
            continue;
        }
        for (const std::int32_t s : smaller) {
            const auto [slot, fresh] = rep.try_emplace(s, m);
            if (!fresh) {
                slot->second = std::min(slot->second, m);
            }
        }
        rep[k] = m;
    }
    // Values are no larger than their keys and the map runs upwards, so the entry that a value
    // points to is already settled. From 4 to 2 and 6 to 4, the pass first leaves 4 at 2, then
    // takes 6 through 4 to 2.
    for (auto& [d, e] : rep) {
        if (d != e) {
            const auto found = rep.find(e);
            if (found != rep.end()) {
                e = found->second;
            }
        }
    }
    return rep;
}

std::int32_t g5r_CorrespReader::FindBlockOfSpecObject(std::int32_t specId) const
{
    for (const auto& [id, block] : part1Blocks) {
        if (block.specId == specId) {
            return id;
        }
    }
    return -1;
}

// Cells are asked before edges. On -1001 number is left as it was, which GetCellsOfSpecObject
// relies on.
int g5r_CorrespReader::Query(std::uint32_t id, std::uint32_t& number) const
{
    if (const auto cell = cellNumbers.find(id); cell != cellNumbers.end()) {
        number = cell->second;
        return 0;
    }
    if (const auto edge = edgeNumbers.find(id); edge != edgeNumbers.end()) {
        number = edge->second;
        return 0;
    }
    return -1001;
}

// Lists the faces, edges and vertices two levels below the block's first geometry id. Without a
// block or geometry ids the status is -1001; without an object table it is 0 with an empty list.
int g5r_CorrespReader::GetCellsOfSpecObject(std::int32_t specId,
                                            std::vector<std::uint32_t>& out) const
{
    out.clear();
    const std::int32_t blockId = FindBlockOfSpecObject(specId);
    if (blockId <= 0 || part1Blocks.at(blockId).geometryIds.empty()) {
        return -1001;
    }
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) {
        return 0;
    }
    const std::int32_t g = part1Blocks.at(blockId).geometryIds[0];
    const bool substitute = g5r_spec_link_state().substituteNumbers;
    for (std::int32_t i = 0, n = table->GetChildCount(g); i < n; ++i) {
        const std::int32_t c = table->GetChild(g, i);
        for (std::int32_t j = 0, m = table->GetChildCount(c); j < m; ++j) {
            const std::int32_t d = table->GetChild(c, j);
            const std::int32_t type = table->GetObjectType(d);
            if (type != g5r_kCgmFace && type != g5r_kCgmEdge && type != g5r_kCgmVertex) {
                continue;
            }
            std::uint32_t value = static_cast<std::uint32_t>(d);
            if (substitute) {
                // The status is not needed: an id without a number keeps its own value.
                Query(static_cast<std::uint32_t>(d), value);
            }
            out.push_back(value);
        }
    }
    return 0;
}

int g5r_CorrespReader::ApplyGeometryIds() const
{
    for (const auto& [id, block] : part1Blocks) {
        g5r_SpecObject* object = nullptr;
        if (!block.geometryIds.empty() && g5r_spec_get_object(object, block.specId) == 1) {
            object->geometryId = block.geometryIds[0];
        }
    }
    return 0;
}

// Works in two steps: colour records of Part 3 by record id, then through the attributeIds of Part
// 2 to geometry ids. Entries already in colours stay unless the same geometry id gets a colour
// here; the last one met wins.
void g5r_CorrespReader::CollectColours(std::map<std::uint32_t, Kit_RGB>& colours) const
{
    std::map<std::int32_t, Kit_RGB> byRecord;
    for (const auto& [id, block] : part3Blocks) {
        // The 16 bytes of a colour; a shorter text gives none.
        if (block.values[1] != 2 || block.text.size() < 15) {
            continue;
        }
        const std::u16string& text = block.text;
        // The text holds sign-extended bytes; the mask brings back the byte, so 0xFFF0 gives 240.
        auto part = [&text](std::size_t i) { return static_cast<std::int32_t>(text[i] & 0xFF); };
        byRecord[id] = Kit_RGB(part(2), part(6), part(10), part(14));
    }
    if (byRecord.empty()) {
        return;
    }
    for (const auto& [id, block] : part2Blocks) {
        for (const std::int32_t a : block.attributeIds) {
            const auto colour = byRecord.find(a);
            if (colour == byRecord.end()) {
                continue;
            }
            for (const std::int32_t g : block.geometryIds) {
                colours[static_cast<std::uint32_t>(g)] = colour->second;
            }
        }
    }
}
