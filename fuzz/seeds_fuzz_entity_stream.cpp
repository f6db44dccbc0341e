// Seeds of the entity stream: entities with attribute maps of every value
// kind, a map alone and single values, each in both byte orders.
#include <functional>

#include "fuzz/fuzz_entity_stream.h"
#include "fuzz/fuzz_kit_stream.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_val.h"
#include "tests/support/kit_info_samples.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Content kind and byte order are folded into one mode, which goes along with the callback that
// fills the stream, so a seed's bytes and its mode come from the same call.
Bytes Written(FuzzEntityStreamContent content, bool reversed,
              const std::function<void(Kit_Stream&)>& write)
{
    return FuzzKitStreamSeed(FuzzEntityStreamMode(content, reversed), write);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Bytes> seeds;
    // Each byte order gives five seeds, one of entities, one map and three single values, so ten
    // in all.
    for (bool reversed : {false, true}) {
        // Both entities share one stream, so a reader meets one left as constructed and then,
        // right behind it, one with a filled map.
        seeds.push_back(Written(FuzzEntityStreamContent::kEntities, reversed, [](Kit_Stream& s) {
            Kit_SmartPtr<FuzzEntity> bare(new FuzzEntity());
            bare->Serialize(s);
            Kit_SmartPtr<FuzzEntity> rich(new FuzzEntity());
            rich->GetRecord()->info = rivu_test::RichInfo();
            rich->Serialize(s);
        }));
        seeds.push_back(Written(FuzzEntityStreamContent::kAttributeMap, reversed,
                                [](Kit_Stream& s) { rivu_test::RichInfo()->Serialize(s); }));
        for (Kit_Val value : {Kit_Val(7), Kit_Val(Kit_string(u"text")), Kit_Val(0.5)}) {
            seeds.push_back(Written(FuzzEntityStreamContent::kValue, reversed,
                                    [&value](Kit_Stream& s) { value.Serialize(s); }));
        }
    }
    // The seeds are plain bytes by now, so the shared colour state can be dropped before they are
    // written.
    Kit_GetColorServicesState().reset();
    return WriteSeeds(argc, argv, seeds);
}
