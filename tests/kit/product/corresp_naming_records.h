// Naming data put straight into a Corresp reader for the B-rep resolution
// tests: a spec object's feature record and the naming records under it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/spec/g5r_corresp_reader.h"

namespace product_test {

inline void AddFeatureRecord(g5r_CorrespReader& reader, std::int32_t block, std::int32_t specId,
                             std::vector<std::int32_t> keys, std::vector<std::int32_t> geometry = {})
{
    Mfbrp_BlockPart1& feature = reader.part1Blocks[block];
    feature.id = block;
    feature.specId = specId;
    feature.children = std::move(keys);
    feature.geometryIds = std::move(geometry);
}

inline void AddNamingRecord(g5r_CorrespReader& reader, std::int32_t key, std::int32_t feature,
                            const std::u16string& name, std::vector<std::int32_t> children,
                            std::vector<std::int32_t> cells)
{
    Mfbrp_BlockPart2& record = reader.part2Blocks[key];
    record.id = key;
    record.parent = feature;
    record.text1 = name;
    record.children = std::move(children);
    record.geometryIds = std::move(cells);
}

}  // namespace product_test
