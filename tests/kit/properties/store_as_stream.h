// A document whose container holds one stream of a given type, read by the
// spec reader of a store of in-memory objects.
#pragma once

#include <cstdint>
#include <utility>

#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/spec_objects_builder.h"

namespace properties_test {

inline void StoreAsStream(rivu_test::SpecObjectStore& store, std::int32_t type)
{
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("root", {});
    root.InitForType(1, -1, *directory);
    g5r_ContainerStream& stream = directory->AddStream("stream", {});
    stream.InitForType(type, root.id, *directory);
    directory->At(0)->AddSubStream(stream.id);
    const std::int32_t id = stream.id;
    g5r_container_set_current(std::move(directory));
    auto& registry = g5r_spec_state().registry;
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->second.get() != &store.Reader()) continue;
        auto reader = std::move(it->second);
        registry.erase(it);
        registry[id] = std::move(reader);
        break;
    }
}

}  // namespace properties_test
