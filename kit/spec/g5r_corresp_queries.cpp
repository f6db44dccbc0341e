// The queries through which the other readers reach the current Corresp
// reader. All but g5r_corresp_query and g5r_corresp_get_ids_of_block throw
// "NULL Pointer" when no reader is current.
#include <algorithm>

#include "kit/spec/g5r_corresp_reader.h"

// Without a reader number becomes 0; with one, an id that has no number leaves it as it was.
int g5r_corresp_query(std::uint32_t id, std::uint32_t& number)
{
    const g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (reader == nullptr) {
        number = 0;
        return -1003;
    }
    return reader->Query(id, number);
}

// Signed form of the query: a negative key and a number above 0x7fffffff give false, as neither
// fits the other type, and id is then left as it was.
bool g5r_corresp_query_id(std::int32_t key, std::int32_t& id)
{
    std::uint32_t number = 0;
    if (key < 0 || g5r_corresp_query(static_cast<std::uint32_t>(key), number) != 0 ||
        number > 0x7fffffffu) {
        return false;
    }
    id = static_cast<std::int32_t>(number);
    return true;
}

// Faces are looked up before edges. Status is 0 with the group's ids, or -1 with an empty list
// when the id is in neither map.
void g5r_corresp_get_cell_ids(int& status, std::uint32_t id, std::vector<std::uint32_t>& out,
                              int /*unused*/)
{
    const g5r_CorrespReader& reader = g5r_corresp_get_reader();
    out.clear();
    status = 0;
    if (const auto faces = reader.faceGroups.find(id); faces != reader.faceGroups.end()) {
        out.assign(faces->second->begin(), faces->second->end());
    } else if (const auto edges = reader.edgeGroups.find(id); edges != reader.edgeGroups.end()) {
        out.assign(edges->second.begin(), edges->second.end());
    } else {
        status = -1;
    }
}

// The pointer leads into the current reader's map, so it must not be kept past the next load or
// free.
Mfbrp_BlockPart1* g5r_corresp_find_block_by_id(std::int32_t id)
{
    g5r_CorrespReader& reader = g5r_corresp_get_reader();
    const auto found = reader.part1Blocks.find(id);
    return found != reader.part1Blocks.end() ? &found->second : nullptr;
}

Mfbrp_BlockPart2* g5r_corresp_find_block_by_key(std::int32_t id)
{
    g5r_CorrespReader& reader = g5r_corresp_get_reader();
    const auto found = reader.part2Blocks.find(id);
    return found != reader.part2Blocks.end() ? &found->second : nullptr;
}

// An absent block and a block without children both give an empty list.
void g5r_corresp_get_block_ids(std::vector<std::int32_t>& out, std::int32_t id)
{
    const Mfbrp_BlockPart1* block = g5r_corresp_find_block_by_id(id);
    out = block != nullptr ? block->children : std::vector<std::int32_t>{};
}

std::int32_t g5r_corresp_find_block_of_spec_object(std::int32_t specId)
{
    return g5r_corresp_get_reader().FindBlockOfSpecObject(specId);
}

// Compares without regard to order: children 7 and 5 match ids 5 and 7. An absent block matches
// nothing, not even an empty list.
bool g5r_corresp_block_matches_ids(std::int32_t id, const std::vector<std::int32_t>& ids)
{
    const Mfbrp_BlockPart2* block = g5r_corresp_find_block_by_key(id);
    if (block == nullptr || block->children.size() != ids.size()) {
        return false;
    }
    return std::all_of(ids.begin(), ids.end(), [block](std::int32_t wanted) {
        return std::find(block->children.begin(), block->children.end(), wanted) !=
               block->children.end();
    });
}

// Gives the children of the spec object's Part 1 block whose Part 2 block has this text1, in child
// order; children without a Part 2 block are passed over.
void g5r_corresp_collect_block_ids(std::vector<std::int32_t>& out, std::int32_t specId,
                                   const std::u16string& text)
{
    out.clear();
    g5r_CorrespReader& reader = g5r_corresp_get_reader();
    const std::int32_t blockId = reader.FindBlockOfSpecObject(specId);
    if (blockId < 0) {
        return;
    }
    for (const std::int32_t child : reader.part1Blocks.at(blockId).children) {
        const auto found = reader.part2Blocks.find(child);
        if (found != reader.part2Blocks.end() && found->second.text1 == text) {
            out.push_back(child);
        }
    }
}

// Without a reader out keeps its old content; otherwise it is cleared first.
int g5r_corresp_get_ids_of_block(std::int32_t specId, std::vector<std::uint32_t>& out)
{
    const g5r_CorrespReader* reader = g5r_corresp_get_current();
    if (reader == nullptr) {
        return -1003;
    }
    return reader->GetCellsOfSpecObject(specId, out);
}

void g5r_corresp_get_colours(std::map<std::uint32_t, Kit_RGB>& colours)
{
    g5r_corresp_get_reader().CollectColours(colours);
}
