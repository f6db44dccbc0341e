// The Corresp stream: parsing, numbering over a small object table, and the
// colour and cell queries on what was read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"

namespace {

// Every geometry id the stream names is a face with one loop of two edges,
// so the edge grouping runs on what the stream says.
class StreamTable : public g5r_CgmObjectTable {
public:
    // Collects the distinct positive ids below 1 << 20, at most 4096 of them. The upper bound
    // keeps the key ranges apart: faces below 1 << 20, loops from 1 << 21, edges from 1 << 22.
    explicit StreamTable(const g5r_CorrespReader& reader)
    {
        for (const auto& [id, block] : reader.part2Blocks) {
            for (const std::int32_t g : block.geometryIds) {
                if (g > 0 && g < (1 << 20) && faces_.size() < 4096) {
                    faces_.emplace(g, 0);
                }
            }
        }
        // Map order makes the rows ascend by face key, whatever order the blocks name them in.
        for (const auto& [face, unused] : faces_) {
            keys_.push_back(face);
        }
    }
    std::int32_t GetObjectCount() const override
    {
        // Three rows for each face: the face, its loop and one edge.
        return static_cast<std::int32_t>(3 * keys_.size());
    }
    std::int32_t GetObjectKey(std::int32_t index) const override
    {
        return index >= 0 && index < GetObjectCount() ? Key(index) : -1;
    }
    // No lookup is made: any positive key gets 0, whether or not a row holds it.
    std::int32_t FindObject(std::int32_t key) const override { return key > 0 ? 0 : -1; }
    std::int32_t GetObjectType(std::int32_t key) const override
    {
        // The highest range is tested first; loops and edges are told by range alone, and only a
        // face key must have been collected.
        if (key >= (1 << 22)) {
            return g5r_kCgmEdge;
        }
        if (key >= (1 << 21)) {
            return g5r_kCgmLoop;
        }
        return faces_.count(key) != 0 ? g5r_kCgmFace : -1;
    }
    std::int32_t GetChildCount(std::int32_t key) const override
    {
        const std::int32_t type = GetObjectType(key);
        return type == g5r_kCgmFace ? 1 : type == g5r_kCgmLoop ? 2 : 0;
    }
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const override
    {
        const std::int32_t type = GetObjectType(key);
        if (type == g5r_kCgmFace && index == 0) {
            return key + (1 << 21);
        }
        if (type == g5r_kCgmLoop && (index == 0 || index == 1)) {
            // Neighbouring faces share an edge.
            const std::int32_t face = key - (1 << 21);
            // Integer division makes the sharing: face 4 gets edge 2 twice (4 / 2 and 5 / 2), face
            // 5 gets edges 2 and 3, so 4 and 5 meet at edge 2.
            return (1 << 22) + (face + index) / 2;
        }
        return -1;
    }
    int SetObjectHidden(std::int32_t, std::uint8_t) override { return 0; }
    std::int32_t GetModelerVersion() const override { return 20; }
    std::u16string GetName(std::int32_t) const override { return {}; }
    void SetName(std::int32_t, const std::u16string&) override {}
    void SetReferenceKind(std::int32_t, std::int32_t) override {}
    std::int32_t GetReferenceKind(std::int32_t) const override { return -1; }
    void SetMark(std::int32_t, std::int8_t) override {}
    void ApplyGraphicProps(std::int32_t, const g5r_GraphicProps&) override {}

private:
    std::int32_t Key(std::int32_t index) const
    {
        const std::int32_t face = keys_[static_cast<std::size_t>(index / 3)];
        // Row 7 is the loop of the third face (7 / 3 = 2, 7 % 3 = 1). Edge rows can repeat a key,
        // as faces 4 and 5 both list edge 2.
        return index % 3 == 0 ? face : index % 3 == 1 ? face + (1 << 21) : (1 << 22) + face / 2;
    }
    std::map<std::int32_t, int> faces_;
    std::vector<std::int32_t> keys_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g5r_CorrespReader reader;
    try {
        reader.ReadFromBytes({data, size}, 1);
    } catch (const Kit_Exception&) {
        return 0;
    }
    // Built only after a successful parse, because the constructor takes its faces from the parsed
    // blocks.
    StreamTable table(reader);
    g5r_cgm_table_set(&table);
    reader.Resolve();
    std::map<std::uint32_t, Kit_RGB> colours;
    reader.CollectColours(colours);
    std::vector<std::uint32_t> cells;
    for (const auto& [id, block] : reader.part1Blocks) {
        reader.GetCellsOfSpecObject(block.specId, cells);
    }
    // The table is a local object, so the registered pointer is cleared before it goes out of
    // scope.
    g5r_cgm_table_set(nullptr);
    return 0;
}
