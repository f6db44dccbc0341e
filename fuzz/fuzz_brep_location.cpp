// A location text and a Corresp stream: the text parsed into name trees and
// resolved over the stream's naming records in every form (plain, "148",
// wire flag) for the features the stream names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/product/g5r_brep_location_resolve.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t length = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::u16string location(data + 2, data + 2 + length);
    auto reader = std::make_unique<g5r_CorrespReader>();
    try {
        reader->ReadFromBytes({data + 2 + length, size - 2 - length}, 1);
    } catch (const Kit_Exception&) {
        return 0;
    }
    reader->LinkParents();
    std::vector<std::int32_t> features{0};
    for (const auto& [id, block] : reader->part1Blocks) {
        if (features.size() < 4) features.push_back(block.specId);
    }
    g5r_spec_link_state().corresp = std::move(reader);
    for (const std::int32_t feature : features) {
        for (const char16_t* tag : {u"", u"148"}) {
            for (const int wire : {0, 1}) g5r_resolve_brep_location(feature, location, tag, wire);
        }
    }
    g5r_spec_link_state().corresp.reset();
    return 0;
}
