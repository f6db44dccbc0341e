// The direct road on a CGM stream: the object table, then the first bodies,
// faces, edges, surfaces and points converted into Kit bodies. The first input byte is kept
// for options; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_cgm_stream.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    g5r_cgm_state().reset();
    std::unique_ptr<g5r_CgmReader> reader =
        FuzzCgmStream(std::span<const std::uint8_t>(data + 1, size - 1));
    if (!reader) return 0;
    std::vector<std::int32_t> keys;
    for (const auto& object : reader->objects) {
        const std::int32_t type = object->type;
        if (type == 500 || type == 512 || type == 511 || type == 13 ||
            (type >= 200 && type <= 251)) {
            keys.push_back(object->key);
        }
        if (keys.size() >= 16) break;
    }
    for (const std::int32_t key : keys) {
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_convert_cgm_body(*reader, key, *body, report);
    }
    g5r_cgm_state().reset();
    return 0;
}
