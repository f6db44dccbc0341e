/*
 * Decodes numbers from a borrowed byte window and checks the bounds before touching the bytes.
 * Sequential numbers pass through Fixed, which calls Require, decodes with Load and only then
 * advances; reads at an offset pass through FixedAt and leave the position alone. Slice and Take
 * narrow the window while base_ adds up, so errors still report offsets from the outermost window.
 * The position never exceeds the window size, and Remaining depends on that for its subtraction.
 * The file block reader at the end works without a cursor and reports failure by returning false.
 */
#include "kit/base/kit_byte_cursor.h"

#include <sys/types.h>
#include <algorithm>
#include <cstring>

#include "kit/base/kit_byte_assembly.h"

namespace {

std::string Hex(std::uint64_t value)
{
    // The longest result is 0x, 16 hex digits and the terminator, 19 characters, so 32 is enough.
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

Kit_ReadError::Kit_ReadError(const std::string& message, const char* file, int line)
    : Kit_Exception(Kit_string(file), line, Kit_string(message.c_str())), m_text(message)
{
}

Kit_ByteCursor::Kit_ByteCursor(std::span<const std::uint8_t> bytes, Kit_ByteOrder order,
                               std::string_view what)
    : bytes_(bytes), order_(order), what_(what)
{
}

bool kit_bytes_fit(std::uint64_t size, std::int64_t offset, std::int64_t count)
{
    if (offset < 0 || count < 0) {
        return false;
    }
    const auto start = static_cast<std::uint64_t>(offset);
    // Testing start first keeps size - start from wrapping, and no sum is formed that could
    // overflow. With size 10, offset 8 and count 3, the test is 3 <= 2 and fails.
    return start <= size && static_cast<std::uint64_t>(count) <= size - start;
}

std::uint64_t Kit_ByteCursor::Load(std::span<const std::uint8_t> bytes, std::size_t width,
                                   Kit_ByteOrder order)
{
    if (width < 1 || width > 8 || bytes.size() < width) {
        throw Kit_ReadError("byte cursor: a " + std::to_string(width) +
                            "-byte value does not fit in " + std::to_string(bytes.size()) +
                            " bytes");
    }
    return kit_assemble_bytes(bytes.data(), width, order == Kit_ByteOrder::Little);
}

void Kit_ByteCursor::Store(std::uint64_t value, std::span<std::uint8_t> out, std::size_t width,
                           Kit_ByteOrder order)
{
    if (width < 1 || width > 8 || out.size() < width) {
        throw Kit_ReadError("byte cursor: a " + std::to_string(width) +
                            "-byte value does not fit in " + std::to_string(out.size()) + " bytes");
    }
    for (std::size_t i = 0; i < width; ++i) {
        // Byte i of the value, counted from the lowest, goes to index i or to its mirror. For
        // 0x1234 in two bytes, little-endian gives 34 12 and big-endian 12 34.
        const std::size_t index = order == Kit_ByteOrder::Little ? i : width - 1 - i;
        out[index] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Kit_ByteCursor::Fail(const char* field, const std::string& problem, const char* file,
                          int line) const
{
    throw Kit_ReadError(what_ + ": " + field + " at " + Hex(base_ + position_) + " " + problem,
                        file, line);
}

void Kit_ByteCursor::Require(std::uint64_t count, const char* field) const
{
    if (count > Remaining()) {
        Fail(field, "needs " + std::to_string(count) + " bytes, only " +
                        std::to_string(Remaining()) + " are left");
    }
}

void Kit_ByteCursor::RequireCount(std::uint64_t count, std::uint64_t minRecordSize,
                                  const char* field) const
{
    const std::uint64_t left = Remaining();
    // Dividing the bytes left avoids count * minRecordSize, which could overflow for a damaged
    // count. With 10 bytes left and records of 4, up to 2 records pass. A minimum size of 0 sets
    // no limit and also avoids dividing by zero.
    const bool fits = minRecordSize == 0 ? true : count <= left / minRecordSize;
    if (!fits) {
        throw Kit_ReadError(what_ + ": " + field + " " + std::to_string(count) + " at " +
                            Hex(base_ + position_) + " exceeds the " + std::to_string(left) +
                            " bytes left");
    }
}

void Kit_ByteCursor::Seek(std::uint64_t offset, const char* field)
{
    // An offset equal to the size is accepted and leaves the cursor at its end; the next read of
    // one or more bytes then throws.
    if (offset > bytes_.size()) {
        Fail(field, "cannot move to " + Hex(base_ + offset) + ", past the end of the " +
                        std::to_string(bytes_.size()) + "-byte window");
    }
    position_ = static_cast<std::size_t>(offset);
}

void Kit_ByteCursor::Skip(std::uint64_t count, const char* field)
{
    // Checking before the move means a failed skip leaves the position unchanged, and the
    // narrowing cast below cannot lose bits.
    Require(count, field);
    position_ += static_cast<std::size_t>(count);
}

std::uint64_t Kit_ByteCursor::Fixed(std::size_t width, const char* field)
{
    Require(width, field);
    const std::uint64_t value = Load(bytes_.subspan(position_, width), width, order_);
    position_ += width;
    return value;
}

std::uint64_t Kit_ByteCursor::FixedAt(std::uint64_t offset, std::size_t width,
                                      const char* field) const
{
    // The offset is tested first so that the subtraction cannot wrap. Fail is not used here
    // because it would report the current position instead of the requested offset.
    if (offset > bytes_.size() || width > bytes_.size() - offset) {
        throw Kit_ReadError(what_ + ": " + field + " at " + Hex(base_ + offset) + " needs " +
                            std::to_string(width) + " bytes, the window ends at " +
                            Hex(base_ + bytes_.size()));
    }
    return Load(bytes_.subspan(static_cast<std::size_t>(offset), width), width, order_);
}

std::uint8_t Kit_ByteCursor::U8(const char* field)
{
    return static_cast<std::uint8_t>(Fixed(1, field));
}

std::uint16_t Kit_ByteCursor::U16(const char* field)
{
    return static_cast<std::uint16_t>(Fixed(2, field));
}

std::uint32_t Kit_ByteCursor::U32(const char* field)
{
    return static_cast<std::uint32_t>(Fixed(4, field));
}

std::uint64_t Kit_ByteCursor::U64(const char* field) { return Fixed(8, field); }

double Kit_ByteCursor::F64(const char* field)
{
    const std::uint64_t bits = Fixed(8, field);
    double value;
    // Fixed has already resolved the byte order, so copying the bit pattern yields the double for
    // either order. A numeric cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::span<const std::uint8_t> Kit_ByteCursor::Bytes(std::uint64_t count, const char* field)
{
    Require(count, field);
    // This is a view, not a copy, so it is valid only as long as the bytes under the window are.
    const auto bytes = bytes_.subspan(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return bytes;
}

std::uint8_t Kit_ByteCursor::U8At(std::uint64_t offset, const char* field) const
{
    return static_cast<std::uint8_t>(FixedAt(offset, 1, field));
}

std::uint16_t Kit_ByteCursor::U16At(std::uint64_t offset, const char* field) const
{
    return static_cast<std::uint16_t>(FixedAt(offset, 2, field));
}

std::uint32_t Kit_ByteCursor::U32At(std::uint64_t offset, const char* field) const
{
    return static_cast<std::uint32_t>(FixedAt(offset, 4, field));
}

Kit_ByteCursor Kit_ByteCursor::Slice(std::uint64_t offset, std::uint64_t length,
                                     const char* field) const
{
    if (offset > bytes_.size() || length > bytes_.size() - offset) {
        throw Kit_ReadError(what_ + ": " + field + " of " + std::to_string(length) + " bytes at " +
                            Hex(base_ + offset) + " passes the end of the " +
                            std::to_string(bytes_.size()) + "-byte window at " + Hex(base_));
    }
    // The copy carries over the byte order and the name used in messages; only the window,
    // position and base change.
    Kit_ByteCursor slice = *this;
    slice.bytes_ =
        bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    slice.position_ = 0;
    // A slice at offset 0x10 of a window based at 0x200 gets base 0x210, so nested slices keep
    // reporting outermost offsets.
    slice.base_ = base_ + offset;
    return slice;
}

Kit_ByteCursor Kit_ByteCursor::Take(std::uint64_t length, const char* field)
{
    // Slice throws before the position moves, so a failed Take consumes nothing.
    Kit_ByteCursor slice = Slice(position_, length, field);
    position_ += static_cast<std::size_t>(length);
    return slice;
}

bool kit_read_file_block(std::FILE* file, std::uint64_t fileSize, std::uint64_t offset,
                         std::span<std::uint8_t> buffer, Kit_TailPolicy tail)
{
    // Clearing the whole buffer first supplies the zero tail for ZeroFill and leaves no old
    // contents behind when a later check fails.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    if (!file || offset >= fileSize) {
        // An empty buffer succeeds exactly at the end of an open file; other requests reaching
        // this line fail.
        return buffer.empty() && file != nullptr && offset <= fileSize;
    }
    const std::uint64_t available = fileSize - offset;
    if (buffer.size() > available && tail == Kit_TailPolicy::Error) {
        return false;
    }
    // Only the bytes the file holds are requested. For a 1000-byte file and a 512-byte buffer at
    // offset 512, that is 488 bytes, and the last 24 stay zero.
    const std::size_t wanted =
        buffer.size() > available ? static_cast<std::size_t>(available) : buffer.size();
    // The range test comes before the cast because off_t is signed and a larger offset could turn
    // negative.
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return false;
    }
    return wanted == 0 || std::fread(buffer.data(), 1, wanted, file) == wanted;
}
