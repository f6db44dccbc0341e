/*
 * Moves single fields between memory and a FILE, in the direction the flags choose. The Serialize
 * methods widen a value to 64 bits, pass it to Transfer() and narrow the result, so writing and
 * reading share one path. The first failure is kept and turns later transfers into no-ops, so a
 * caller may run a series of fields and test the status at the end.
 */
#include "kit/base/kit_stream.h"

#include <bit>
#include <cstring>
#include <span>
#include <vector>

#include "kit/base/kit_byte_cursor.h"

namespace {

// The offset option's shift of code unit i.
char16_t TextShift(std::uint32_t i) { return static_cast<char16_t>((31u * i + 17u) & 0xFFFFu); }

std::string Hex(std::int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// The file is borrowed: nothing in the class closes it. A null file fails the stream here, and
// Transfer() returns early on a failed stream, so m_file is not used afterwards.
Kit_Stream::Kit_Stream(FILE* file, int flags) : m_file(file), m_flags(flags)
{
    if (m_file == nullptr) {
        Fail(IsWriting() ? kitErrorOpenOutputFile : kitErrorInputFile, "entity stream: no file");
        return;
    }
    if (IsWriting()) return;
    off_t here = ftello(m_file);
    // Measures the bytes left by seeking to the end and back. If the file cannot seek, m_bytesLeft
    // stays -1 and a short read shows up only in Transfer().
    if (here >= 0 && fseeko(m_file, 0, SEEK_END) == 0) {
        off_t end = ftello(m_file);
        if (fseeko(m_file, here, SEEK_SET) == 0 && end >= here) m_bytesLeft = end - here;
    }
}

void Kit_Stream::Fail(Kit_ErrorStatus status, const std::string& message)
{
    if (Failed()) return;
    m_status = status;
    m_error = message;
}

void Kit_Stream::FailCorrupt(const char* field, const std::string& value,
                             const std::string& problem)
{
    std::string message = std::string("entity stream: ") + field;
    if (!value.empty()) message += " " + value;
    Fail(kitErrorInputFile, message + " at " + Hex(m_offset) + " " + problem);
}

bool Kit_Stream::CheckCount(std::uint64_t count, std::uint64_t minBytes, const char* field)
{
    if (Failed()) return false;
    if (IsWriting() || m_bytesLeft < 0) return true;
    std::uint64_t left = static_cast<std::uint64_t>(m_bytesLeft);
    // Dividing avoids the overflow that count * minBytes could have. With 10 bytes left and 4 per
    // record, 10 / 4 gives 2, so a count of 3 fails.
    if (minBytes != 0 && count > left / minBytes) {
        FailCorrupt(field, std::to_string(count),
                    "exceeds the " + std::to_string(left) + " bytes left");
        return false;
    }
    return true;
}

void Kit_Stream::Transfer(std::uint64_t& value, std::size_t size, bool reversible,
                          const char* field)
{
    if (Failed()) return;
    std::uint8_t buffer[8] = {};
    const std::span<std::uint8_t> bytes(buffer, size);
    const Kit_ByteOrder order =
        reversible && IsReversed() ? Kit_ByteOrder::Big : Kit_ByteOrder::Little;
    if (IsWriting()) {
        Kit_ByteCursor::Store(value, bytes, size, order);
        if (std::fwrite(bytes.data(), 1, size, m_file) != size) {
            Fail(kitErrorOpenOutputFile, std::string("entity stream: cannot write ") + field);
            return;
        }
    } else {
        if (std::fread(bytes.data(), 1, size, m_file) != size) {
            // The offset has not moved yet, so the message gives the start of the field, and value
            // keeps what the caller passed in.
            FailCorrupt(field, "", "cut short");
            return;
        }
        value = Kit_ByteCursor::Load(bytes, size, order);
        if (m_bytesLeft >= 0) m_bytesLeft -= static_cast<std::int64_t>(size);
    }
    m_offset += static_cast<std::int64_t>(size);
}

void Kit_Stream::Serialize4(std::int32_t& value)
{
    // Going through uint32_t keeps a negative value from being sign-extended to 64 bits.
    std::uint64_t field = static_cast<std::uint32_t>(value);
    Transfer(field, 4, true, "4-byte field");
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(field));
}

void Kit_Stream::Serialize4(std::uint32_t& value)
{
    std::uint64_t field = value;
    Transfer(field, 4, true, "4-byte field");
    value = static_cast<std::uint32_t>(field);
}

void Kit_Stream::Serialize8(double& value)
{
    std::uint64_t field = std::bit_cast<std::uint64_t>(value);
    Transfer(field, 8, true, "8-byte field");
    value = std::bit_cast<double>(field);
}

void Kit_Stream::SerializeChar(char& value)
{
    std::uint64_t field = static_cast<unsigned char>(value);
    Transfer(field, 1, false, "1-byte field");
    value = static_cast<char>(static_cast<unsigned char>(field));
}

void Kit_Stream::Serialize1(std::uint8_t& value)
{
    std::uint64_t field = value;
    Transfer(field, 1, false, "1-byte field");
    value = static_cast<std::uint8_t>(field);
}

void Kit_Stream::Transfer16(char16_t& unit, const char* field)
{
    std::uint64_t value = unit;
    Transfer(value, 2, false, field);
    unit = static_cast<char16_t>(value);
}

void Kit_Stream::SerializeText(Kit_string& text, bool offsetOption)
{
    if (Failed()) return;
    if (IsWriting()) {
        // The length field has 16 bits; longer text is refused before anything of it is written.
        if (text.len() > 0xFFFF) {
            Fail(kitErrorOutOfRange,
                 "entity stream: text of " + std::to_string(text.len()) + " units exceeds 65535");
            return;
        }
        char16_t length = static_cast<char16_t>(text.len());
        Transfer16(length, "text length");
        for (std::uint32_t i = 0; i < length; ++i) {
            char16_t unit = text.at(static_cast<int>(i));
            // The sum wraps at 16 bits and the subtraction on reading undoes it. 'A' (65) as unit
            // 0 is stored as 82, since its shift is 17.
            if (offsetOption) unit = static_cast<char16_t>(unit + TextShift(i));
            Transfer16(unit, "text unit");
        }
        return;
    }
    char16_t length = 0;
    Transfer16(length, "text length");
    if (Failed() || !CheckCount(length, 2, "text length")) return;
    // The extra zero unit is the terminator by which Kit_string finds the end.
    std::vector<char16_t> units(static_cast<std::size_t>(length) + 1, 0);
    for (std::uint32_t i = 0; i < length; ++i) {
        Transfer16(units[i], "text unit");
        if (offsetOption) units[i] = static_cast<char16_t>(units[i] - TextShift(i));
    }
    // A failure part way leaves text as it was. A stored length of 0 gives empty text, not null.
    if (!Failed()) text = Kit_string(units.data());
}
