// One entity record of a host document, decoded as the loader does; a
// record that decodes is written back, which walks every array its fields
// point to.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/record_codec.h"

namespace {

std::int32_t NoIdentifier(const db_list_ent_type*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input, so that a read past it is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        rivu::host::DecodedRecord decoded = rivu::host::DecodeRecord(bytes.data(), bytes.size());
        rivu::host::RepointData(&decoded.rec, &decoded.data);
        rivu::host::EncodeRecord(decoded.rec, decoded.screen_byte, NoIdentifier);
    } catch (const rivu::host::DocumentError&) {
    }
    return 0;
}
