#pragma once
// Kit_Stream: the binary stream through which entities, attribute maps and
// values are written and read back by one symmetric Serialize routine per
// class. Flags: bit 0 set = write, clear = read; bit 1 set = 4- and 8-byte
// fields are stored byte-reversed.
//
// Layouts (little-endian; every field goes through the byte cursor's checked
// loads and stores, so the bytes do not depend on the host):
//   text field      u16 length L, then L UTF-16 units (never reversed); with
//                   the offset option unit i is stored plus (31 i + 17) mod 2^16
//   entity record   u32 marker 0xEEEEEEEE, i32 serial, u8 attributes present
//                   (0 or 1), then the attribute-map record when present
//   attribute map   u32 entry count, then per entry in ascending key order:
//                   the key (text, offset option on) and the value record, or
//                   for "Kit_ColorId" the colour's four i32 components
//   value record    i32 kind (0..8); kind 1 i32, 2 one byte, 3 double,
//                   4 text (offset option off), 5 four i32; others nothing
//
// Reading is hostile-input safe: every count and length is checked against
// the bytes left, a short read or a bad marker or kind fails the stream, and
// once failed nothing more is read or written. Serialize operations then
// return the stream's status and name the problem in GetError().

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"

class Kit_Stream {
public:
    enum Flags : int { kRead = 0, kWrite = 1, kReverseBytes = 2 };

    static constexpr std::uint32_t kEntityMarker = 0xEEEEEEEEu;

    Kit_Stream(FILE* file, int flags);

    bool IsWriting() const { return (m_flags & kWrite) != 0; }
    bool IsReversed() const { return (m_flags & kReverseBytes) != 0; }
    bool Failed() const { return m_status != kitNoError; }
    // kitNoError, or the code of the first failure: kitErrorInputFile for a
    // short or corrupt read, kitErrorOpenOutputFile for a failed write,
    // kitErrorOutOfRange for a text too long to store.
    Kit_ErrorStatus Status() const { return m_status; }
    const std::string& GetError() const { return m_error; }
    // The stream offset of the next field, relative to where the context began.
    std::int64_t Offset() const { return m_offset; }

    void Serialize4(std::int32_t& value);
    void Serialize4(std::uint32_t& value);
    void Serialize8(double& value);
    void SerializeChar(char& value);
    void Serialize1(std::uint8_t& value);
    void SerializeText(Kit_string& text, bool offsetOption);

    // Reading: true when count records of at least minBytes each can still be
    // read; otherwise the stream fails with a message naming the field.
    bool CheckCount(std::uint64_t count, std::uint64_t minBytes, const char* field);
    // Fails the stream with kitErrorInputFile and the message
    // "entity stream: <field> <value> at <offset> <problem>".
    void FailCorrupt(const char* field, const std::string& value, const std::string& problem);

private:
    // Writes or reads the low `size` bytes of a value, little-endian or, for a
    // reversible field of a reversed stream, big-endian.
    void Transfer(std::uint64_t& value, std::size_t size, bool reversible, const char* field);
    void Transfer16(char16_t& unit, const char* field);
    void Fail(Kit_ErrorStatus status, const std::string& message);

    FILE* m_file;
    int m_flags;
    Kit_ErrorStatus m_status = kitNoError;
    std::string m_error;
    std::int64_t m_offset = 0;
    // Bytes that remain to be read; -1 when the stream cannot tell.
    std::int64_t m_bytesLeft = -1;
};
