// One CGM object's data read with its type's layout: the first byte picks
// the release whose layout applies, the second the type (its index in the
// type table); the rest is the record's data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"

namespace {

// Every type of the table, those read_any refuses included.
constexpr std::int32_t kTypes[] = {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) code,
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
};

g5r_CgmLayoutContext ContextOf(std::uint8_t pick)
{
    const bool little = (pick & 0x80) == 0;
    switch (pick & 7) {
        case 0:
            return {g5r_kCgmKindJMA, 18, 0, 0, little};
        case 1:
            return {g5r_kCgmKindFDN, 19, 0, 0, little};
        case 2:
            return {g5r_kCgmKindWeb, 20, g5r_cgm_season(2009, true), 0x000b, little};
        case 3:
            return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, little};
        case 4:
            return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Fall, 0xb506, little};
        default:
            return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb508, little};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const g5r_CgmLayoutContext context = ContextOf(data[0]);
    const std::int32_t type = kTypes[data[1] % std::size(kTypes)];
    const std::uint32_t children = data[2] % 8;
    g5r_CgmRecordCursor cursor(std::span<const std::uint8_t>(data + 3, size - 3), context);
    const char* refusal = g5r_cgm_layout_refusal(type, context);
    try {
        const bool read = g5r_cgm_layout_read_any(cursor, type, children);
        if (read != (refusal == nullptr)) __builtin_trap();
    } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
    }
    return 0;
}
