/*
 * Decodes integers, floating-point values and raw byte views from a borrowed buffer, checking
 * bounds before it touches a byte. Init or InitFromStream sets the window; fixed-width reads then
 * go through LoadHere, which checks and assembles the bytes, and the Read methods advance current_
 * afterwards. ReadPacked and ReadTaggedInt build compact integers on the same checks. A read that
 * does not fit ends in FailRead, which throws with the file and line of the calling decoder.
 * g5r_reader hands out one reader kept in the V5 state, so the code that uses it shares a single
 * position.
 */
#include "kit/v5/g5r_base_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit/base/kit_byte_assembly.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"

namespace Pcatiav5r::Binary {

namespace {

// The text is cut at 511 characters, since vsnprintf never writes past the buffer and keeps the
// last place for the terminator.
std::string FormatV(const char* format, va_list args)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

Kit_ByteOrder OrderOf(bool littleEndian)
{
    return littleEndian ? Kit_ByteOrder::Little : Kit_ByteOrder::Big;
}

}  // namespace

g5r_ReadError::g5r_ReadError(const std::string& message, const char* file, int line)
    : Kit_ReadError(message, file, line)
{
}

std::string g5r_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

BaseReader::~BaseReader() { Reset(); }

void BaseReader::Reset()
{
    begin_ = nullptr;
    length_ = 0;
    current_ = 0;
    // -1 means unset, yet IsLittleEndian tests for nonzero, so a reader whose order was never set
    // decodes as little-endian.
    byteOrder_ = -1;
}

int BaseReader::Init(const std::uint8_t* buffer, std::uint32_t count)
{
    begin_ = buffer;
    // A null buffer gets length 0 whatever count says, so the bounds checks stop a read before
    // begin_ is dereferenced.
    length_ = buffer ? count : 0;
    current_ = 0;
    return 0;
}

int BaseReader::Init(std::span<const std::uint8_t> bytes)
{
    // length_ has 32 bits: without this check a window of 4294967306 bytes would be narrowed to 10
    // and decoded as if it ended there.
    if (bytes.size() > UINT32_MAX) {
        g5r_throw_read_error("binary reader: a window of %zu bytes is too large", bytes.size());
    }
    return Init(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

int BaseReader::InitFromStream(g5r_ContainerStream& stream)
{
    // The reader keeps a pointer into the vector that load() returns, so that payload must stay in
    // place for as long as this reader, or a slice of it, is used.
    const std::vector<std::uint8_t>* payload = stream.load();
    if (!payload) {
        g5r_throw_read_error("binary reader: the payload of stream %d (%s) cannot be loaded",
                             stream.id, stream.name.c_str());
    }
    return Init(*payload);
}

int BaseReader::Seek(std::int64_t offset)
{
    // Nothing is checked here, because decoders may seek to an offset taken from the stream;
    // Require and PeekByte catch a negative or too large position when a read follows.
    current_ = offset;
    return 0;
}

// The format is wrapped with the place held in where; without that, the defaults of g5r_FormatAt
// would report this function instead of the decoder that asked for the skip.
void BaseReader::FailSkip(std::int64_t count, g5r_Where where) const
{
    g5r_throw_read_error(
        g5r_FormatAt("binary reader: skip of %lld bytes at 0x%llx leaves the %u-byte window",
                     where.file, where.line),
        static_cast<long long>(count), static_cast<long long>(current_), length_);
}

void BaseReader::FailRead(std::int64_t count, g5r_Where where) const
{
    g5r_throw_read_error(
        g5r_FormatAt(
            "binary reader: read of %lld bytes at 0x%llx passes the end of the %u-byte window",
            where.file, where.line),
        static_cast<long long>(count), static_cast<long long>(current_), length_);
}

// The position stays put, and callers add the width only after this returns, so a read that throws
// leaves current_ where it was.
std::uint64_t BaseReader::LoadHere(std::size_t width, bool littleEndian, g5r_Where where) const
{
    Require(static_cast<std::int64_t>(width), where);
    // width is 1 to 8 at every call, and Require proved the bytes are there.
    return kit_assemble_bytes(begin_ + current_, width, littleEndian);
}

// The assembled bits are reinterpreted as signed, so FF FF FF FF gives -1. Bytes 01 00 00 00 give
// 1 as little-endian and 16777216 as big-endian.
std::int32_t BaseReader::PeekInt32(bool littleEndian, g5r_Where where) const
{
    return static_cast<std::int32_t>(LoadHere(4, littleEndian, where));
}

double BaseReader::PeekDouble(bool littleEndian, g5r_Where where) const
{
    const std::uint64_t bits = LoadHere(8, littleEndian, where);
    double value;
    // LoadHere has already settled the byte order, so the bits only change type here; memcpy does
    // that without breaking the aliasing rules a pointer cast would violate.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float BaseReader::PeekFloat(bool littleEndian, g5r_Where where) const
{
    const auto bits = static_cast<std::uint32_t>(LoadHere(4, littleEndian, where));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint16_t BaseReader::ReadUInt16(g5r_Where where)
{
    const auto value = static_cast<std::uint16_t>(LoadHere(2, IsLittleEndian(), where));
    current_ += 2;
    return value;
}

std::uint16_t BaseReader::ReadUInt16LE(g5r_Where where)
{
    const auto value = static_cast<std::uint16_t>(LoadHere(2, true, where));
    current_ += 2;
    return value;
}

std::int32_t BaseReader::ReadInt32LE(g5r_Where where)
{
    const std::int32_t value = PeekInt32(true, where);
    current_ += 4;
    return value;
}

std::uint32_t BaseReader::ReadUInt32(g5r_Where where)
{
    const auto value = static_cast<std::uint32_t>(PeekInt32(IsLittleEndian(), where));
    current_ += 4;
    return value;
}

// Reads in the order opposite to the flag, for a single value stored the other way round; the flag
// itself is not changed. With the flag unset this reads big-endian.
std::uint32_t BaseReader::ReadUInt32Swapped(g5r_Where where)
{
    const auto value = static_cast<std::uint32_t>(PeekInt32(!IsLittleEndian(), where));
    current_ += 4;
    return value;
}

double BaseReader::ReadDouble(g5r_Where where)
{
    const double value = PeekDouble(IsLittleEndian(), where);
    current_ += 8;
    return value;
}

// Spreads up to three stream bytes over a 32-bit result and leaves the other result bytes zero.
// With positions 0, 2, 4 and stream bytes 34 12, the first goes to byte 0 and the second to byte
// 2, giving 0x00120034. Positions are validated before a byte is consumed, so a bad one leaves the
// reader unmoved.
std::uint32_t BaseReader::ReadPacked(int a, int b, int c, g5r_Where where)
{
    const int positions[3] = {a, b, c};
    int taken = 0;
    for (int position : positions) {
        if (position < 0 || position > 4) {
            g5r_throw_read_error("binary reader: packed byte position %d is not 0 to 4", position);
        }
        if (position != 4) {
            ++taken;
        }
    }
    // The stream bytes are taken in order, one per position that is not
    // none, so the reader never looks past the `taken` bytes it checked.
    const auto bytes = ReadBytes(static_cast<std::uint32_t>(taken), where);
    // Positions name result bytes directly, so the flag plays no part.
    std::uint32_t value = 0;
    // next counts stream bytes, not positions: a position of 4 takes no byte, so the following
    // position uses the byte that comes next.
    std::size_t next = 0;
    for (int position : positions) {
        if (position != 4) {
            value |= static_cast<std::uint32_t>(bytes[next++]) << (8 * position);
        }
    }
    return value;
}

// Decodes one tag and its value bytes. counter grows by the bytes consumed and is not reset here,
// so a caller can total several values. Tags from 128 up carry their value in the low seven bits:
// 133 gives 5 with no further byte.
std::int32_t BaseReader::ReadTaggedInt(std::int32_t& counter, std::int32_t& nullFlag,
                                       g5r_Where where)
{
    nullFlag = 0;
    const std::uint8_t tag = ReadByte(where);
    counter += 1;
    if (tag >= 128) {
        return tag - 128;
    }
    // This must precede the test for tags that stand for themselves, which would return 23 as a
    // plain number. nullFlag is what separates this 0 from a real zero; the value 23 can still
    // arrive as tag 151.
    if (tag == 23) {
        nullFlag = 1;
        return 0;
    }
    if (tag == 8) {
        counter += 1;
        return ReadByte(where);
    }
    // Tag 120 has mask 15, meaning four value bytes. It has to be handled before the mask loop,
    // because places holds only three entries.
    if (tag == 120) {
        const auto value = static_cast<std::int32_t>(LoadHere(4, true, where));
        current_ += 4;
        counter += 4;
        return value;
    }
    // A nonzero multiple of 8 announces value bytes; the remaining small tags are the value
    // itself, so 5 gives 5 and 0 gives 0.
    if (tag % 8 != 0 || tag == 0) {
        return tag;
    }
    // The mask says which value bytes follow, least significant first.
    const int mask = tag / 8;
    // Unused places stay 4, which ReadPacked takes as none. Tag 40 has mask 5, bits 0 and 2, so
    // places becomes 0, 2, 4 and two bytes follow; counter grows by 3 in total, tag included.
    int places[3] = {4, 4, 4};
    int count = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (mask & (1 << bit)) {
            places[count++] = bit;
        }
    }
    counter += count;
    return static_cast<std::int32_t>(ReadPacked(places[0], places[1], places[2], where));
}

std::span<const std::uint8_t> BaseReader::ReadBytes(std::uint32_t count, g5r_Where where)
{
    // The check has to come first, as subspan itself does not test its range. The returned view
    // copies nothing and is valid only while the underlying buffer lives.
    Require(count, where);
    const auto bytes = Window().subspan(static_cast<std::size_t>(current_), count);
    current_ += count;
    return bytes;
}

void BaseReader::RequireCount(std::uint64_t count, std::uint64_t minRecordSize,
                              const char* field) const
{
    const auto left = static_cast<std::uint64_t>(Remaining());
    // Dividing avoids the overflow that count * minRecordSize could hit with a damaged count. With
    // 100 bytes left and records of 8, a count of 12 passes and 13 throws. A minimum size of 0
    // turns the check off.
    if (minRecordSize != 0 && count > left / minRecordSize) {
        g5r_throw_read_error("binary reader: %s %llu at 0x%llx exceeds the %llu bytes left", field,
                             static_cast<unsigned long long>(count),
                             static_cast<unsigned long long>(current_),
                             static_cast<unsigned long long>(left));
    }
}

BaseReader BaseReader::Slice(std::int64_t offset, std::int64_t length) const
{
    // Checked while the values are still signed, because the casts below would turn a negative
    // offset or length into a huge one.
    if (!kit_bytes_fit(length_, offset, length)) {
        g5r_throw_read_error(
            "binary reader: slice of %lld bytes at 0x%llx passes the end of the %u-byte window",
            static_cast<long long>(length), static_cast<long long>(offset), length_);
    }
    BaseReader slice;
    slice.Init(
        Window().subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    slice.SetByteOrder(byteOrder_);
    return slice;
}

Kit_ByteCursor BaseReader::Cursor(std::string_view what) const
{
    Kit_ByteCursor cursor(Window(), OrderOf(byteOrder_ != 0), what);
    // The position may lie outside the window after Seek, so it is clamped before the cursor gets
    // it: -5 becomes 0, and anything past the end becomes length_.
    const std::int64_t at = current_ < 0 ? 0 : std::min<std::int64_t>(current_, length_);
    cursor.Seek(static_cast<std::uint64_t>(at), "position");
    return cursor;
}

// Works on the window alone: current_ is neither used nor moved. A negative start counts as 0, and
// offset is -1 whenever the result is -1001.
int BaseReader::FindPattern(std::int64_t start, std::span<const std::uint8_t> pattern,
                            std::int32_t& offset) const
{
    offset = -1;
    const std::int64_t size = static_cast<std::int64_t>(pattern.size());
    for (std::int64_t p = start < 0 ? 0 : start; p + size < length_; ++p) {
        if (size == 0 || std::equal(pattern.begin(), pattern.end(),
                                    Window().begin() + static_cast<std::ptrdiff_t>(p))) {
            offset = static_cast<std::int32_t>(p);
            return 0;
        }
    }
    return -1001;
}

int BaseReader::FindAnyPattern(std::int64_t start,
                               std::span<const std::span<const std::uint8_t>> patterns,
                               std::int32_t& index, std::int32_t& offset) const
{
    index = -1;
    offset = -1;
    // With no patterns, shortest would stay at INT64_MAX and p + shortest would overflow as soon
    // as p passed 0.
    if (patterns.empty()) {
        return -1001;
    }
    std::int64_t shortest = INT64_MAX;
    for (const auto& pattern : patterns) {
        shortest = std::min<std::int64_t>(shortest, static_cast<std::int64_t>(pattern.size()));
    }
    // Offsets form the outer loop, so the earliest match wins whichever pattern it belongs to; at
    // the same offset the pattern listed first wins. The shortest length only bounds this loop,
    // and each longer pattern is tested against the window again inside.
    for (std::int64_t p = start < 0 ? 0 : start; p + shortest < length_; ++p) {
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            const auto& pattern = patterns[i];
            const std::int64_t size = static_cast<std::int64_t>(pattern.size());
            if (p + size < length_ &&
                (size == 0 || std::equal(pattern.begin(), pattern.end(),
                                         Window().begin() + static_cast<std::ptrdiff_t>(p)))) {
                index = static_cast<std::int32_t>(i);
                offset = static_cast<std::int32_t>(p);
                return 0;
            }
        }
    }
    return -1001;
}

void BaseReader::SaveState(StateInfos& state) const
{
    state.begin = begin_;
    state.length = length_;
    state.current = current_;
}

// The byte order in force now survives the restore, so a caller that changed it must put it back
// itself. The buffer saved in state must still exist.
void BaseReader::RestoreState(const StateInfos& state)
{
    begin_ = state.begin;
    length_ = state.length;
    current_ = state.current;
}

}  // namespace Pcatiav5r::Binary

Pcatiav5r::Binary::BaseReader& g5r_reader() { return g5r_v5_state().reader; }

std::int32_t g5r_read_int32_le()
{
    auto& reader = g5r_reader();
    const std::int32_t value = reader.PeekInt32(true);
    reader.Skip(4);
    return value;
}

// For 0x0000000200000001 first becomes 1 and second 2. The inner casts cut each half to 32 bits
// before it is taken as signed.
void g5r_unpack_int_pair(std::uint64_t value, std::int32_t& first, std::int32_t& second)
{
    first = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    second = static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t g5r_load_u32(std::span<const std::uint8_t> bytes, bool littleEndian)
{
    if (bytes.size() < 4) {
        Pcatiav5r::Binary::g5r_throw_read_error("binary reader: %zu bytes hold no 32-bit value",
                                                bytes.size());
    }
    return kit_load_u32(bytes, littleEndian ? Kit_ByteOrder::Little : Kit_ByteOrder::Big);
}

void g5r_uuid_from_bytes_to(std::span<const std::uint8_t> bytes, Kit_UUID& uuid)
{
    // Testing the full 16 bytes up front means a short view throws before a word of uuid has been
    // overwritten.
    if (bytes.size() < 16) {
        Pcatiav5r::Binary::g5r_throw_read_error("binary reader: %zu bytes hold no identifier",
                                                bytes.size());
    }
    for (std::size_t i = 0; i < 4; ++i) {
        uuid[static_cast<int>(i)] =
            static_cast<std::int32_t>(g5r_load_u32(bytes.subspan(4 * i, 4), false));
    }
}

Kit_UUID g5r_uuid_from_bytes(std::span<const std::uint8_t> bytes)
{
    Kit_UUID uuid;
    g5r_uuid_from_bytes_to(bytes, uuid);
    return uuid;
}
