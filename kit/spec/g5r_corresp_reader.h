// The Corresp stream of a part, a drawing or a 2D component: which features
// produced which cells of the geometry stream (Part-1 feature records),
// under which naming records (Part-2), and which attribute records (Part-3:
// spec ids as text, colours) belong to them. g5r_CorrespReader reads it into
// three maps of blocks, then numbers the naming records (Resolve,
// g5r_corresp_numbers.cpp). Every count and size is checked against the
// bytes left; a stream that cannot be read is refused with a message naming
// the part, the field and the offset.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/v5/g5r_base_reader.h"

class g5r_ContainerStream;
struct g5r_CorrespReadStats;

using Pcatiav5r::Binary::BaseReader;

// Feature record.
struct Mfbrp_BlockPart1 {
    std::int32_t id = 0;
    std::vector<std::int32_t> children;        // ids of Part-2 blocks
    std::vector<std::int32_t> geometryIds;     // 0 for an entry stored without id
    std::vector<std::int32_t> secondChildren;  // release 10 and later
    std::int32_t specId = -1;
    std::uint8_t read = 0;
};

// Naming record.
struct Mfbrp_BlockPart2 {
    std::int32_t id = 0;
    std::vector<std::int32_t> children;
    std::vector<std::int32_t> parents;  // filled by LinkParents
    std::int32_t parent = -1;           // owning Part-1 block
    std::u16string text1;
    std::u16string text2;
    std::vector<std::int32_t> attributeIds;  // Part-3 ids, release 10 to 18
    std::vector<std::int32_t> geometryIds;
    std::uint8_t flags[4] = {0, 0, 0, 0};
    std::int32_t number = -1;  // Corresp number
    std::uint8_t head = 0;     // heads its number group

    // Checked access: an index of 4 or more throws "Out Of Range".
    std::uint8_t& Flag(int index);
};

// Attribute record.
struct Mfbrp_BlockPart3 {
    std::int32_t id = 0;
    std::int32_t values[2] = {0, 0};
    std::uint16_t shorts[2] = {0, 0};
    std::u16string text;  // spec id as text, or the 16 bytes of a colour

    // Checked access: an index of 2 or more throws "Out Of Range".
    std::int32_t& Value(int index);
    std::uint16_t& Short(int index);
};

// How one read went: the trailer after Part 3, and the records reported
// and skipped.
struct g5r_CorrespReadStats {
    std::int64_t part3End = -1;      // where Part 3 ended in the outer stream, -1 without one
    std::int64_t trailerLength = 0;  // bytes after Part 3
    bool trailerWellFormed = true;   // a 16-bit count, that many 32-bit ids, zero bytes
    int nestedStreams = 0;
    std::int64_t part1Count = -1;       // feature records the outer stream declares
    // Feature records of the outer stream whose type and id read 0: no real
    // record has them, zeroed bytes do.
    std::uint32_t zeroedPart1 = 0;
    std::vector<std::string> problems;  // one line per record skipped
};

class g5r_CorrespReader {
public:
    // Nested streams deeper than this are skipped and reported.
    static constexpr int kMaxNesting = 8;

    g5r_CorrespReader();
    g5r_CorrespReader(const g5r_CorrespReader&) = delete;
    g5r_CorrespReader& operator=(const g5r_CorrespReader&) = delete;
    ~g5r_CorrespReader();

    // Parses the stream's payload through a cursor of its own, so the byte
    // order its header names stays with it. Throws g5r_ReadError for a
    // stream that cannot be read.
    void ReadFromStream(g5r_ContainerStream& stream, int keep);
    // The same over bytes the caller keeps alive.
    void ReadFromBytes(std::span<const std::uint8_t> bytes, int keep);
    // Parses one stream at the cursor's position; keep 0 drops its Part-1
    // and Part-2 blocks (nested streams).
    void ReadStream(BaseReader& in, int keep);

    // Empties every map and the statistics; release -1.
    void Clear();

    // Numbering and cell groups (g5r_corresp_numbers.cpp).
    void Resolve();
    std::int32_t FindGroupNumber(std::int32_t blockId) const;
    void PropagateGroupNumber(std::int32_t blockId, std::int32_t number);
    void GroupEdges(std::int32_t& counter);
    // The cells under the first geometry object of the spec object's
    // feature record: 0, or -1001 when it has none.
    int GetCellsOfSpecObject(std::int32_t specId, std::vector<std::uint32_t>& out) const;
    int ApplyGeometryIds() const;
    void CollectColours(std::map<std::uint32_t, Kit_RGB>& colours) const;
    // Id of the first feature record, in id order, of the spec object; -1.
    std::int32_t FindBlockOfSpecObject(std::int32_t specId) const;
    // Corresp number of a cell or edge: 0, or -1001 when unknown.
    int Query(std::uint32_t id, std::uint32_t& number) const;
    // Whether Part-2 blocks owned by Part-1 block P may be linked as parents.
    bool AcceptsParent(std::int32_t parent) const;
    void LinkParents();

    std::map<std::int32_t, Mfbrp_BlockPart1> part1Blocks;
    std::map<std::int32_t, Mfbrp_BlockPart2> part2Blocks;
    std::map<std::int32_t, Mfbrp_BlockPart3> part3Blocks;
    std::int32_t release = -1;
    std::map<std::uint32_t, std::set<std::uint32_t>> edgeGroups;
    std::map<std::uint32_t, std::uint32_t> edgeNumbers;
    // Faces of one number group share one set.
    std::map<std::uint32_t, std::shared_ptr<const std::set<std::uint32_t>>> faceGroups;
    std::map<std::uint32_t, std::uint32_t> cellNumbers;
    g5r_CorrespReadStats stats;

    // Edge grouping stops after this many set steps (a stream whose face
    // groups are huge would otherwise cost quadratic time); reported.
    static constexpr std::int64_t kEdgeGroupingBudget = 50'000'000;

private:
    // False when the record's type and id are both 0 (zeroed bytes).
    bool ReadPart1Record(BaseReader& in, int r, int keep);
    void ReadPart2Record(BaseReader& in, int r, int keep);
    void ReadPart2BisItem(BaseReader& in);
    void ReadNestedStream(BaseReader& in, std::uint32_t length);
    bool ReadPart3Record(BaseReader& in);
    void Problem(const BaseReader& in, const std::string& text);

    int depth_ = 0;
    bool parentsLinked_ = false;
};

// Reads one constraint text into target. With the constraint flag off the
// plain form: a 16-bit length and that many bytes.
void g5r_corresp_read_constraint_text(BaseReader& in, std::u16string& target, bool constraint);

// --- the current reader ---
int g5r_corresp_load(g5r_ContainerStream* stream);
g5r_CorrespReader* g5r_corresp_create(g5r_ContainerStream* stream);
// 0 read; -1003 no stream; -1001 wrong stream type, no main spec reader or
// a stream that cannot be read (g5r_corresp_last_error says why).
int g5r_corresp_read(g5r_CorrespReader& reader, g5r_ContainerStream* stream);
const std::string& g5r_corresp_last_error();
void g5r_corresp_free();
int g5r_corresp_is_loaded();
g5r_CorrespReader* g5r_corresp_get_current();
// Throws Kit_Exception "NULL Pointer" when none is current.
g5r_CorrespReader& g5r_corresp_get_reader();

// Representatives of equivalent numbers (number -> smaller numbers).
std::map<std::int32_t, std::int32_t> g5r_corresp_resolve_equivalences(
    const std::map<std::int32_t, std::set<std::int32_t>>& equivalences);

// --- queries on the current reader (g5r_corresp_queries.cpp) ---
// 0 and the number (cells first, then edges); -1001 unknown (number
// untouched); -1003 and 0 without a current reader.
int g5r_corresp_query(std::uint32_t id, std::uint32_t& number);
// The number of an object key as an id: false for a negative key, one the
// reader does not know, or a number beyond the int range (no id holds it).
bool g5r_corresp_query_id(std::int32_t key, std::int32_t& id);
void g5r_corresp_get_cell_ids(int& status, std::uint32_t id, std::vector<std::uint32_t>& out,
                              int unused = 0);
Mfbrp_BlockPart1* g5r_corresp_find_block_by_id(std::int32_t id);
Mfbrp_BlockPart2* g5r_corresp_find_block_by_key(std::int32_t id);
void g5r_corresp_get_block_ids(std::vector<std::int32_t>& out, std::int32_t id);
std::int32_t g5r_corresp_find_block_of_spec_object(std::int32_t specId);
bool g5r_corresp_block_matches_ids(std::int32_t id, const std::vector<std::int32_t>& ids);
void g5r_corresp_collect_block_ids(std::vector<std::int32_t>& out, std::int32_t specId,
                                   const std::u16string& text);
int g5r_corresp_get_ids_of_block(std::int32_t specId, std::vector<std::uint32_t>& out);
void g5r_corresp_get_colours(std::map<std::uint32_t, Kit_RGB>& colours);
