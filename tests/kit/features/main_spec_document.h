// A document whose main spec reader is a store of in-memory spec objects:
// a container with a root and one spec stream, the stream sets built, and
// the store's reader registered under the spec stream's id.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/spec_stream_writer.h"

namespace features_test {

// With a further stream of the given type and bytes when type is not 0.
inline void MainSpecDocument(rivu_test::SpecObjectStore& store, std::int32_t extraType = 0,
                             std::vector<std::uint8_t> extraBytes = {})
{
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("root", {});
    root.InitForType(1, -1, *directory);
    g5r_ContainerStream& spec = directory->AddStream("spec", {});
    spec.InitForType(5, root.id, *directory);
    directory->At(0)->AddSubStream(spec.id);
    if (extraType != 0) {
        g5r_ContainerStream& extra = directory->AddStream("extra", std::move(extraBytes));
        extra.InitForType(extraType, root.id, *directory);
        directory->At(0)->AddSubStream(extra.id);
    }
    g5r_container_set_current(std::move(directory));
    g5r_doc_context_create();
    g5r_doc_build_stream_sets(2);
    g5r_StreamSet set;
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    auto& registry = g5r_spec_state().registry;
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->second.get() == &store.Reader() && it->first != set.spec) {
            auto reader = std::move(it->second);
            registry.erase(it);
            reader->SetDocument(set.spec);
            registry[set.spec] = std::move(reader);
            break;
        }
    }
}

// The assembly spec stream of a part: object 1 "Product1", object 2
// "Bracket" with instance number 3, flagged as the root ("IsRoot") when asked.
inline std::vector<std::uint8_t> AssemblySpecStream(bool flagSecond)
{
    using rivu_test::SpecStreamWriter;
    SpecStreamWriter w(rivu_test::SpecKind::OSMX, 25, true);
    w.objectCount = 2;
    SpecStreamWriter::Block product;
    product.earlyType = "ASMPRODUCT";
    product.lateType = "Product1";
    SpecStreamWriter::Block part = product;
    part.id = 2;
    part.lateType = "Bracket";
    part.instance = 3;
    rivu_test::SpecBytes none = w.NewBytes();
    none.Int(0);
    std::vector<std::uint8_t> flagged =
        flagSecond ? w.Part3Record({{"IsRoot", 0, {}}}) : none.Data();
    return w.Build({w.ObjectBlock(product), w.ObjectBlock(part)},
                   {w.ObjectLines({}, {}), w.ObjectLines({}, {})}, {none.Data(), flagged});
}

}  // namespace features_test
