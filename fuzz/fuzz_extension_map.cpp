// The piping and tubing extension streams: the stream opened as the
// registry opens one, as a product's stream 81 and 82, then its
// "CATSpecXMan" objects read into the extension map in each discipline,
// and every object's attributes read as an extension's. Any outcome but a
// crash, a hang or unbounded memory is fine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

constexpr std::int32_t kStreamId = 1;
// Objects looked at per input, so that one input stays quick.
constexpr std::int32_t kMaxObjects = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    g5r_SpecState& state = g5r_spec_state();
    state.reset();
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    if (reader) {
        std::string message;
        g5r_spec_read_body(*reader, message);
        reader->SetDocument(kStreamId);
        const std::int32_t count = std::min(reader->ObjectCount(), kMaxObjects);
        state.current = reader.get();
        state.registry[kStreamId] = std::move(reader);
        auto directory = std::make_unique<g5r_Container>();
        auto entry = std::make_unique<g5r_ContainerStream>();
        entry->id = kStreamId;
        entry->streamType = g5r_kPipingExtensionStream;
        directory->Append(std::move(entry));
        g5r_container_set_current(std::move(directory));
        for (int mode : {g5r_kExtensionPiping, g5r_kExtensionTubing, g5r_kExtensionTubing13}) {
            g5r_ExtensionMap map;
            g5r_spec_extensions_collect(mode, map);
        }
        for (std::int32_t id = 1; id <= count; ++id) {
            g5r_PropertyList list;
            g5r_extension_read_attributes(id, list);
        }
    }
    g5r_properties_state().reset();
    g5r_container_free_all();
    state.reset();
    return 0;
}
