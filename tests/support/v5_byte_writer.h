// Builds byte buffers for test inputs: fixed-size integers in a chosen byte
// order, texts, fillers, and patches of values already written.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rivu_test {

class ByteWriter {
public:
    explicit ByteWriter(bool littleEndian = false) : little_(littleEndian) {}

    ByteWriter& U8(std::uint8_t value);
    ByteWriter& U16(std::uint16_t value);
    ByteWriter& U32(std::uint32_t value);
    // An unsigned value of 1, 2, 4 or 8 bytes.
    ByteWriter& Uint(std::uint64_t value, std::size_t width);
    ByteWriter& Bytes(std::span<const std::uint8_t> bytes);
    ByteWriter& Text(std::string_view text);
    // Bytes that no reader may interpret.
    ByteWriter& Filler(std::size_t count, std::uint8_t value = 0xA5);
    // Pads with filler up to a multiple of `alignment` bytes.
    ByteWriter& Align(std::size_t alignment);

    void PatchU32(std::size_t offset, std::uint32_t value);
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    bool little_;
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> ToBytes(std::string_view text);

}  // namespace rivu_test
