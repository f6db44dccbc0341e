// The cursor through which every stream of a V5 document is decoded: a
// window on a byte buffer it does not own, a position and a byte-order flag.
// Every read is checked against the window and throws g5r_ReadError when it
// would leave it, so a damaged stream can never make a decoder read outside
// its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_exception.h"
#include "kit/base/kit_uuid.h"

class g5r_ContainerStream;

namespace Pcatiav5r::Binary {

// Raised by every read that would leave the reader's window and by decoders
// that find their stream damaged; the operation that opened the stream turns
// it into a status and a message. It carries the file and line of the code
// that found the damage; what() gives the message as UTF-8 text.
class g5r_ReadError : public Kit_ReadError {
public:
    explicit g5r_ReadError(const std::string& message, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE());
};

// The place in the code of a reader's caller: as a defaulted argument it
// takes the caller's file and line.
struct g5r_Where {
    g5r_Where(const char* fileName = __builtin_FILE(), int lineNumber = __builtin_LINE())
        : file(fileName), line(lineNumber)
    {
    }
    const char* file;
    int line;
};

// A printf-style format and the place of the code that gives it.
struct g5r_FormatAt {
    g5r_FormatAt(const char* text, const char* fileName = __builtin_FILE(),
                 int lineNumber = __builtin_LINE())
        : format(text), file(fileName), line(lineNumber)
    {
    }
    const char* format;
    const char* file;
    int line;
};

// A printf-style text for messages.
std::string g5r_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Throws g5r_ReadError with a printf-style message (integers only; the text
// does not depend on the process locale), located where it is called.
template <typename... Args>
[[noreturn]] void g5r_throw_read_error(g5r_FormatAt format, Args... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    throw g5r_ReadError(g5r_format(format.format, args...), format.file, format.line);
#pragma GCC diagnostic pop
}

class BaseReader {
public:
    // The window and position of a reader, without its byte-order flag.
    class StateInfos {
    public:
        virtual ~StateInfos() = default;
        const std::uint8_t* begin = nullptr;
        std::uint32_t length = 0;
        std::int64_t current = 0;
    };

    BaseReader() = default;
    BaseReader(const BaseReader&) = default;
    BaseReader& operator=(const BaseReader&) = default;
    virtual ~BaseReader();

    // Aims the reader at count bytes; the byte-order flag is left as it was.
    int Init(const std::uint8_t* buffer, std::uint32_t count);
    int Init(std::span<const std::uint8_t> bytes);
    // Aims the reader at a stream's payload, loading it on first use.
    int InitFromStream(g5r_ContainerStream& stream);
    // Puts the window back to nothing and the flag to unset.
    void Reset();

    // Moves to an offset from the start of the window. A position outside the
    // window is allowed; the next read from it fails.
    int Seek(std::int64_t offset);
    void Skip(std::int64_t count, g5r_Where where = g5r_Where())
    {
        if (count < 0 || count > Remaining()) [[unlikely]] {
            FailSkip(count, where);
        }
        current_ += count;
    }

    // A read past the window is reported at the caller's place in the code
    // (the decoder that met the damage), through `where`.
    std::int32_t PeekInt32(bool littleEndian, g5r_Where where = g5r_Where()) const;
    double PeekDouble(bool littleEndian, g5r_Where where = g5r_Where()) const;
    float PeekFloat(bool littleEndian, g5r_Where where = g5r_Where()) const;
    // The byte readers sit in the header: spec and graph decoders call them
    // once per byte, and a call costs more than the read.
    std::uint8_t PeekByte(g5r_Where where = g5r_Where()) const
    {
        if (current_ < 0 || current_ >= length_) [[unlikely]] {
            FailRead(1, where);
        }
        return begin_[current_];
    }

    std::uint8_t ReadByte(g5r_Where where = g5r_Where())
    {
        const std::uint8_t value = PeekByte(where);
        ++current_;
        return value;
    }
    std::uint16_t ReadUInt16(g5r_Where where = g5r_Where());
    // Little-endian whatever the byte order set.
    std::uint16_t ReadUInt16LE(g5r_Where where = g5r_Where());
    std::int32_t ReadInt32LE(g5r_Where where = g5r_Where());
    std::uint32_t ReadUInt32(g5r_Where where = g5r_Where());
    std::uint32_t ReadUInt32Swapped(g5r_Where where = g5r_Where());
    double ReadDouble(g5r_Where where = g5r_Where());
    // Stream bytes at current, current+1, current+2 go to the result byte
    // positions a, b, c (0 least significant, 4 none).
    std::uint32_t ReadPacked(int a, int b, int c, g5r_Where where = g5r_Where());
    // The compact integer: a tag byte and the value bytes it announces.
    std::int32_t ReadTaggedInt(std::int32_t& counter, std::int32_t& nullFlag,
                               g5r_Where where = g5r_Where());
    // count bytes at current, as a view into the window.
    std::span<const std::uint8_t> ReadBytes(std::uint32_t count, g5r_Where where = g5r_Where());

    // Searches the whole window from a start offset: 0 and the offset of the
    // first match, or -1001.
    int FindPattern(std::int64_t start, std::span<const std::uint8_t> pattern,
                    std::int32_t& offset) const;
    int FindAnyPattern(std::int64_t start, std::span<const std::span<const std::uint8_t>> patterns,
                       std::int32_t& index, std::int32_t& offset) const;

    void SaveState(StateInfos& state) const;
    void RestoreState(const StateInfos& state);

    std::int32_t ByteOrder() const { return byteOrder_; }
    void SetByteOrder(std::int32_t flag) { byteOrder_ = flag; }
    bool IsLittleEndian() const { return byteOrder_ != 0; }

    const std::uint8_t* Begin() const { return begin_; }
    std::uint32_t Length() const { return length_; }
    std::int64_t Offset() const { return current_; }
    // Bytes between the position and the end of the window (0 when outside).
    std::int64_t Remaining() const
    {
        return current_ < 0 || current_ > length_ ? 0 : length_ - current_;
    }
    std::span<const std::uint8_t> Window() const { return {begin_, length_}; }

    // Throws unless count bytes can be read at the position.
    void Require(std::int64_t count, g5r_Where where = g5r_Where()) const
    {
        if (current_ < 0 || count < 0 || current_ > length_ || count > length_ - current_)
            [[unlikely]] {
            FailRead(count, where);
        }
    }
    // Throws unless `count` records of at least `minRecordSize` bytes each
    // fit in the bytes left; call it before allocating for a count read from
    // the stream. The message names the field.
    void RequireCount(std::uint64_t count, std::uint64_t minRecordSize, const char* field) const;

    // A reader on `length` bytes at `offset` of this window, with this
    // byte-order flag, positioned at its start; it can never reach past this
    // window. Throws when the slice does not lie inside it.
    BaseReader Slice(std::int64_t offset, std::int64_t length) const;
    // The window as a cursor, positioned where this reader is (the window's
    // end when the position lies outside it), little-endian unless the flag
    // is 0.
    Kit_ByteCursor Cursor(std::string_view what) const;

private:
    // The value of `width` bytes at the position, checked; the position stays.
    std::uint64_t LoadHere(std::size_t width, bool littleEndian, g5r_Where where) const;
    // The errors of Require and Skip, kept out of the inlined paths.
    [[noreturn]] void FailRead(std::int64_t count, g5r_Where where) const;
    [[noreturn]] void FailSkip(std::int64_t count, g5r_Where where) const;

    const std::uint8_t* begin_ = nullptr;
    std::uint32_t length_ = 0;
    std::int64_t current_ = 0;
    std::int32_t byteOrder_ = -1;
};

}  // namespace Pcatiav5r::Binary

// The reader that the plain-function stream decoders share.
Pcatiav5r::Binary::BaseReader& g5r_reader();

// A 32-bit integer read through g5r_reader as little-endian whatever its
// flag; the flag is left as it was.
std::int32_t g5r_read_int32_le();

// The two 32-bit words of an 8-byte value, the lower-addressed (least
// significant) word first.
void g5r_unpack_int_pair(std::uint64_t value, std::int32_t& first, std::int32_t& second);

// A UUID from 16 bytes: four 32-bit words, each read big-endian, word i
// from bytes 4i to 4i+3; the stream's byte order plays no part.
// The view must hold 16 bytes (throws g5r_ReadError otherwise).
Kit_UUID g5r_uuid_from_bytes(std::span<const std::uint8_t> bytes);
void g5r_uuid_from_bytes_to(std::span<const std::uint8_t> bytes, Kit_UUID& uuid);

// A 32-bit value from the first 4 bytes of a view in the given order;
// throws g5r_ReadError when the view is shorter.
std::uint32_t g5r_load_u32(std::span<const std::uint8_t> bytes, bool littleEndian);
