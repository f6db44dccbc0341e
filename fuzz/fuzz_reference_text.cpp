// A reference text, a Corresp stream and a small object table: the text
// resolved in every starting kind over the stream's naming records and the
// table's topology (which may loop, share children or name absent keys).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/product/g5r_brep_reference_texts.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"

namespace {

// Objects keyed 1 to 255, each a type and up to four children.
class ByteTable : public g5r_CgmObjectTable {
public:
    std::map<std::int32_t, std::pair<std::int32_t, std::vector<std::int32_t>>> objects;

    std::int32_t GetObjectCount() const override
    {
        return static_cast<std::int32_t>(objects.size()) + 1;
    }
    std::int32_t GetObjectKey(std::int32_t index) const override
    {
        if (index < 1 || index > static_cast<std::int32_t>(objects.size())) return index == 0 ? 0 : -1;
        return std::next(objects.begin(), index - 1)->first;
    }
    std::int32_t FindObject(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? -1
                                      : static_cast<std::int32_t>(
                                            std::distance(objects.begin(), found)) + 1;
    }
    std::int32_t GetObjectType(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? -1 : found->second.first;
    }
    std::int32_t GetChildCount(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? 0
                                      : static_cast<std::int32_t>(found->second.second.size());
    }
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const override
    {
        const auto found = objects.find(key);
        if (found == objects.end() || index < 0 ||
            index >= static_cast<std::int32_t>(found->second.second.size()))
            return -1;
        return found->second.second[static_cast<std::size_t>(index)];
    }
    int SetObjectHidden(std::int32_t, std::uint8_t) override { return 0; }
    std::int32_t GetModelerVersion() const override { return 20; }
    std::u16string GetName(std::int32_t) const override { return {}; }
    void SetName(std::int32_t, const std::u16string&) override {}
    void SetReferenceKind(std::int32_t, std::int32_t) override {}
    std::int32_t GetReferenceKind(std::int32_t) const override { return -1; }
    void SetMark(std::int32_t, std::int8_t) override {}
    void ApplyGraphicProps(std::int32_t, const g5r_GraphicProps&) override {}
};

std::size_t Length(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    if (size - at < 2) return 0;
    const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    at += 2;
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    const std::size_t textLength = Length(data, size, at);
    const std::u16string text(data + at, data + at + textLength);
    at += textLength;
    const std::size_t correspLength = Length(data, size, at);
    auto reader = std::make_unique<g5r_CorrespReader>();
    try {
        reader->ReadFromBytes({data + at, correspLength}, 1);
    } catch (const Kit_Exception&) {
        reader = std::make_unique<g5r_CorrespReader>();
    }
    at += correspLength;
    reader->LinkParents();
    static constexpr std::int32_t kTypes[] = {510, 511, 512, 521, 13, 500, 520, 0};
    ByteTable table;
    while (size - at >= 3) {
        const std::int32_t key = data[at];
        const std::int32_t type = kTypes[data[at + 1] & 7];
        const std::size_t children = std::min<std::size_t>(data[at + 2] & 3, size - at - 3);
        std::vector<std::int32_t> keys(data + at + 3, data + at + 3 + children);
        table.objects[key] = {type, std::move(keys)};
        at += 3 + children;
    }
    g5r_spec_link_state().corresp = std::move(reader);
    g5r_cgm_table_set(&table);
    for (const std::int32_t kind : {0, 3, 4, 7, 12}) {
        std::int32_t k = kind;
        g5r_resolve_reference_name(text, k);
    }
    g5r_cgm_table_set(nullptr);
    g5r_spec_link_state().corresp.reset();
    return 0;
}
