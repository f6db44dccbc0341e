#pragma once
// Kit_ByteCursor: the one way the kit reads bytes that come from outside (a
// file, a stream payload, a sector). A cursor is a window on bytes it does
// not own, a position in it and a byte order. Every read is checked against
// the window and throws Kit_ReadError naming the field, the offset (in hex,
// counted from the start of the outermost window) and the limit; a slice is
// a cursor on part of its parent's window and can never reach past it.
//
// Short reads have one policy: an error. The only exception is a file block
// read with Kit_TailPolicy::ZeroFill, for formats whose rule is that a last
// block the file holds only in part reads as zeros past the file's end
// (compound documents); kit_read_file_block says so at the one place it
// happens.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "kit/base/kit_exception.h"

// Raised by a cursor read that would leave its window, and by decoders that
// find their bytes damaged. Carries the file and line of the code that found
// the damage.
class Kit_ReadError : public Kit_Exception {
public:
    explicit Kit_ReadError(const std::string& message, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE());

    // The message as it was made: bytes of a file quoted in it (a stream
    // name, say) need not be UTF-8, and are kept whole.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

enum class Kit_ByteOrder : std::uint8_t { Little, Big };

class Kit_ByteCursor {
public:
    Kit_ByteCursor() = default;
    // `what` names the bytes in messages ("PLM stream", "compound header").
    Kit_ByteCursor(std::span<const std::uint8_t> bytes, Kit_ByteOrder order, std::string_view what);

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Offset() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }
    // Where this window starts in the outermost one (messages count from there).
    std::uint64_t Base() const { return base_; }
    Kit_ByteOrder Order() const { return order_; }
    void SetOrder(Kit_ByteOrder order) { order_ = order; }
    std::span<const std::uint8_t> Window() const { return bytes_; }
    const std::string& What() const { return what_; }

    // Moves to an offset of the window (its end included).
    void Seek(std::uint64_t offset, const char* field);
    void Skip(std::uint64_t count, const char* field);

    std::uint8_t U8(const char* field);
    std::uint16_t U16(const char* field);
    std::uint32_t U32(const char* field);
    std::uint64_t U64(const char* field);
    std::int16_t I16(const char* field) { return static_cast<std::int16_t>(U16(field)); }
    std::int32_t I32(const char* field) { return static_cast<std::int32_t>(U32(field)); }
    double F64(const char* field);
    // count bytes at the position, as a view into the window.
    std::span<const std::uint8_t> Bytes(std::uint64_t count, const char* field);

    // The same at an offset of the window, leaving the position alone.
    std::uint8_t U8At(std::uint64_t offset, const char* field) const;
    std::uint16_t U16At(std::uint64_t offset, const char* field) const;
    std::uint32_t U32At(std::uint64_t offset, const char* field) const;

    // A cursor on `length` bytes at `offset` of this window, in this byte
    // order, positioned at its start.
    Kit_ByteCursor Slice(std::uint64_t offset, std::uint64_t length, const char* field) const;
    // The slice of `length` bytes at the position; the position moves past it.
    Kit_ByteCursor Take(std::uint64_t length, const char* field);

    // Throws unless count bytes can be read at the position.
    void Require(std::uint64_t count, const char* field) const;
    // Throws unless `count` records of at least `minRecordSize` bytes each fit
    // in the bytes left; call it before allocating for a count from the file.
    void RequireCount(std::uint64_t count, std::uint64_t minRecordSize, const char* field) const;

    // Throws Kit_ReadError "<what>: <field> at 0x<offset> <problem>".
    [[noreturn]] void Fail(const char* field, const std::string& problem,
                           const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;

    // Unsigned value of `width` (1 to 8) bytes in the given order; the bytes
    // must hold at least `width` (checked: throws otherwise).
    static std::uint64_t Load(std::span<const std::uint8_t> bytes, std::size_t width,
                              Kit_ByteOrder order);

    // Writes the low `width` (1 to 8) bytes of a value in the given order into
    // the first bytes of `out`, which must hold them (throws otherwise).
    static void Store(std::uint64_t value, std::span<std::uint8_t> out, std::size_t width,
                      Kit_ByteOrder order);

private:
    std::uint64_t Fixed(std::size_t width, const char* field);
    std::uint64_t FixedAt(std::uint64_t offset, std::size_t width, const char* field) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::uint64_t base_ = 0;
    Kit_ByteOrder order_ = Kit_ByteOrder::Little;
    std::string what_ = "bytes";
};

// Whether `count` bytes at `offset` lie inside `size` bytes (overflow-safe;
// a negative offset or count never fits).
bool kit_bytes_fit(std::uint64_t size, std::int64_t offset, std::int64_t count);

// Fixed-size values from the start of a byte view, checked against its size.
inline std::uint16_t kit_load_u16(std::span<const std::uint8_t> bytes, Kit_ByteOrder order)
{
    return static_cast<std::uint16_t>(Kit_ByteCursor::Load(bytes, 2, order));
}
inline std::uint32_t kit_load_u32(std::span<const std::uint8_t> bytes, Kit_ByteOrder order)
{
    return static_cast<std::uint32_t>(Kit_ByteCursor::Load(bytes, 4, order));
}

enum class Kit_TailPolicy : std::uint8_t {
    Error,    // a block the file does not hold whole is a failed read
    ZeroFill  // a block the file holds in part is zero-filled past its end
};

// Reads buffer.size() bytes at `offset` of a file of `fileSize` bytes. False
// when the file is null, the offset lies at or past the end, a seek or read
// fails, or (Error policy) the block is not all there. With ZeroFill, a block
// that starts inside the file but runs past its end is read as far as the file
// goes and the rest of the buffer is zeros: the compound-document rule for a
// last sector written short.
bool kit_read_file_block(std::FILE* file, std::uint64_t fileSize, std::uint64_t offset,
                         std::span<std::uint8_t> buffer, Kit_TailPolicy tail);
