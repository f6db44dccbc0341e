/*
 * Translates one-byte stream codes into type codes through a table built at compile time from
 * g5r_cgm_types.def, and searches the same table to tell whether a type code is known.
 */
#include "kit/cgm/g5r_cgm_object.h"

#include <array>

namespace {

constexpr std::array<std::int16_t, 102> BuildStreamTypes()
{
    std::array<std::int16_t, 102> table{};
    // Bytes no pair fills must give -1, not the initial 0.
    for (auto& entry : table) entry = -1;
    constexpr std::int16_t pairs[][2] = {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) {raw, code},
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
    };
    for (const auto& pair : pairs) {
        // raw -1: a type no stream stores by a one-byte code.
        if (pair[0] >= 0) table[static_cast<std::size_t>(pair[0])] = pair[1];
    }
    return table;
}

constexpr auto kStreamTypes = BuildStreamTypes();

}  // namespace

std::int32_t g5r_cgm_map_stream_type(std::int32_t raw)
{
    if (raw < 0 || raw >= static_cast<std::int32_t>(kStreamTypes.size())) {
        return -1;
    }
    return kStreamTypes[static_cast<std::size_t>(raw)];
}

bool g5r_cgm_is_known_type(std::int32_t type)
{
    // Unused entries hold -1, so the search below would otherwise find it.
    if (type == -1) {
        return false;
    }
    for (const std::int16_t known : kStreamTypes) {
        if (known == type) {
            return true;
        }
    }
    return false;
}
