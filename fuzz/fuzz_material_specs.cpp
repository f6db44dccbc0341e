// A spec stream read as the material, selection-set or product structure
// stream of a document, then every reader of those objects run on each of
// its objects: materials with their applicatives, library families,
// selection set members and publication pointings. Any outcome but a crash,
// a hang or unbounded memory is fine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_node_connector.h"
#include "kit/properties/g5r_material_composites.h"
#include "kit/properties/g5r_material_library.h"
#include "kit/properties/g5r_material_patterns.h"
#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/properties/g5r_selection_sets.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"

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
    if (!reader) return 0;
    std::string message;
    g5r_spec_read_body(*reader, message);
    const std::int32_t count = std::min(reader->ObjectCount(), kMaxObjects);
    state.current = reader.get();
    state.registry[kStreamId] = std::move(reader);
    for (std::int32_t id = 1; id <= count; ++id) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || object == nullptr) continue;
        Kit_SmartPtr<Kit_material> material = Kit_material::Create();
        int element = -1;
        g5r_read_material_extensions(object, element, material);
        g5r_read_material(id, material);
        Kit_material applied;
        for (const char* name : {"Rendering", "Composites", "Analysis", "Drafting"})
            g5r_read_material_applicative(id, Kit_string(name), applied);
        Kit_MaterialLibrary library;
        g5r_read_material_families(object, library);
        g5r_selection_member_read(object, 0);
        g5r_selection_member_read(object, 1);
        g5r_publication_pointing_read(object);
        // The element makers: their parameter texts and pointing paths are
        // taken apart before a connector is asked for.
        for (int mode : {0, 1}) {
            Kit_SmartPtr<Kit_NodeConnector> made;
            g5r_selection_element_read(Kit_SmartPtr<Kit_Component>(), object, made, mode);
            g5r_publication_read_element(Kit_SmartPtr<Kit_Component>(), object, made, mode);
        }
    }
    Kit_SmartPtr<Kit_SelectionDataSet> sets;
    g5r_selection_sets_read(0, sets);
    g5r_properties_state().reset();
    state.reset();
    return 0;
}
