// A spec stream of objects 1..n with the given late type names and nothing
// else, for tests that then set up the objects in memory.
#pragma once

#include <string>
#include <vector>

#include "tests/kit/spec/spec_test_helpers.h"

namespace spec_test {

inline Bytes ObjectsStream(const std::vector<std::string>& lateTypes)
{
    rivu_test::SpecStreamWriter w(rivu_test::SpecKind::OSMX, 25, true);
    w.objectCount = static_cast<std::int32_t>(lateTypes.size());
    std::vector<Bytes> blocks, part2, part3;
    rivu_test::SpecBytes none = w.NewBytes();
    none.Int(0);
    for (std::size_t i = 0; i < lateTypes.size(); ++i) {
        rivu_test::SpecStreamWriter::Block block;
        block.id = static_cast<std::int32_t>(i + 1);
        block.lateType = lateTypes[i];
        blocks.push_back(w.ObjectBlock(block));
        part2.push_back(w.ObjectLines({}, {}));
        part3.push_back(none.Data());
    }
    return w.Build(blocks, part2, part3);
}

// The object of an id in the current spec reader, or null.
inline g5r_SpecObject* Object(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    return object;
}

}  // namespace spec_test
