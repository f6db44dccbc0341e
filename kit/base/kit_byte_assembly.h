// The value of a few bytes in a byte order, for the readers that have
// already checked the bytes are there (Kit_ByteCursor::Load checks, then
// assembles with this); inline, as readers call it once per field.
#pragma once

#include <cstddef>
#include <cstdint>

// The unsigned value of the `width` (1 to 8) bytes at `bytes`, least
// significant first when littleEndian. Unchecked.
inline std::uint64_t kit_assemble_bytes(const std::uint8_t* bytes, std::size_t width,
                                        bool littleEndian)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | bytes[littleEndian ? width - 1 - i : i];
    }
    return value;
}
