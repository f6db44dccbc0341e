// The colour search of an object id in a main stream, in both byte orders
// and for edges and faces.
#include <cstddef>
#include <cstdint>

#include "kit/features/g5r_face_colours_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5) return 0;
    const std::uint32_t id =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const bool little = (data[4] & 1) != 0;
    const std::int32_t type = (data[4] & 2) != 0 ? 511 : 512;
    Kit_RGB colour;
    g5r_stream_find_colour({data + 5, size - 5}, little, id, type, colour);
    return 0;
}
