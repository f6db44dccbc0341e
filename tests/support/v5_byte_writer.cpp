/*
 * Appends to one growing buffer, with calls chained in output order; only Uint, the calls built on
 * it and PatchU32 depend on the byte order, while single bytes, runs, text and filler go in as
 * given.
 */
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

ByteWriter& ByteWriter::U8(std::uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

ByteWriter& ByteWriter::U16(std::uint16_t value) { return Uint(value, 2); }

ByteWriter& ByteWriter::U32(std::uint32_t value) { return Uint(value, 4); }

ByteWriter& ByteWriter::Uint(std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        // Big-endian order starts from the top byte: 0x0102 at width 2 uses shifts 8 and 0 and
        // gives 01 02, little-endian gives 02 01.
        const std::size_t shift = little_ ? i : width - 1 - i;
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
    }
    return *this;
}

ByteWriter& ByteWriter::Bytes(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Text(std::string_view text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

ByteWriter& ByteWriter::Filler(std::size_t count, std::uint8_t value)
{
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

ByteWriter& ByteWriter::Align(std::size_t alignment)
{
    while (bytes_.size() % alignment != 0) {
        bytes_.push_back(0xA5);
    }
    return *this;
}

// Overwrites four bytes already written; at() throws std::out_of_range when they reach past the
// end.
void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t shift = little_ ? i : 3 - i;
        bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * shift));
    }
}

std::vector<std::uint8_t> ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace rivu_test
