// The kit's entity stream read back from bytes. The first byte chooses the
// byte order (bit 0) and what the rest holds (bits 1-2): a run of entity
// records, one attribute map or one value record.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entity_stream.h"
#include "fuzz/fuzz_kit_stream.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_val.h"

namespace {

void ReadEntities(Kit_Stream& stream)
{
    // Each record takes at least nine bytes, so the input bounds the run.
    while (!stream.Failed()) {
        Kit_SmartPtr<FuzzEntity> entity(new FuzzEntity());
        if (entity->Serialize(stream) != kitNoError) break;
        if (Kit_SmartPtr<Kit_Info> info = entity->info()) {
            Kit_tab<Kit_string> keys;
            info->GetKeys(keys);
            info->GetColor();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReadKitStream(data, size, [](Kit_Stream& stream, std::uint8_t mode) {
        switch (FuzzEntityStreamContent((mode >> 1) & 3)) {
            case FuzzEntityStreamContent::kEntities:
                ReadEntities(stream);
                break;
            case FuzzEntityStreamContent::kAttributeMap:
                Kit_Info::create()->Serialize(stream);
                break;
            default: {
                Kit_Val value;
                value.Serialize(stream);
                break;
            }
        }
    });
    Kit_GetColorServicesState().reset();
    Kit_GetBaseState().reset();
    return 0;
}
