// Tessellated objects of a CGM stream read into meshes: the object table,
// then the first tessellated objects, each into a mesh of its own. The first
// input byte is kept for options; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_cgm_stream.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_mesh.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    g5r_cgm_state().reset();
    std::unique_ptr<g5r_CgmReader> reader =
        FuzzCgmStream(std::span<const std::uint8_t>(data + 1, size - 1));
    if (!reader) return 0;
    g5r_cgm_set_current_reader(reader.get());
    std::vector<std::int32_t> keys;
    for (const auto& object : reader->objects) {
        if (object->type == g5r_CgmType::CloudBody) keys.push_back(object->key);
        if (keys.size() >= 16) break;
    }
    for (const std::int32_t key : keys) {
        Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 1);
        mesh->GetRecord()->info = Kit_Info::create();
        mesh->GetRecord()->info->SetId(key);
        g5r_cgm_read_mesh(*reader, *mesh);
    }
    g5r_cgm_state().reset();
    return 0;
}
