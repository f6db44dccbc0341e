// The electrical extension stream: the stream opened as the registry opens
// one, as the document's stream 85, read into the property map with the
// product links of its "CATSpecXMan" objects, then every object's
// electrical attributes read. Any outcome but a crash, a hang or unbounded
// memory is fine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

constexpr std::int32_t kStreamId = 1;
constexpr std::int32_t kMaxObjects = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The stream is opened from the container's payload, as a document's.
    auto directory = std::make_unique<g5r_Container>();
    auto entry = std::make_unique<g5r_ContainerStream>();
    entry->id = kStreamId;
    entry->streamType = g5r_kElectricalStream;
    entry->SetPayload(std::span<const std::uint8_t>(data, size));
    directory->Append(std::move(entry));
    g5r_container_set_current(std::move(directory));
    g5r_spec_state().reset();
    if (g5r_read_specxman_properties() == 0 && g5r_spec_current_reader() != nullptr) {
        const std::int32_t count = std::min(g5r_spec_get_object_count(), kMaxObjects);
        for (std::int32_t id = 1; id <= count; ++id) {
            g5r_PropertyList list;
            g5r_read_elec_attributes(id, list);
            g5r_property_map_get(list, id);
        }
    }
    g5r_properties_state().reset();
    g5r_container_free_all();
    g5r_spec_state().reset();
    return 0;
}
