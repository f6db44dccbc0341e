// Builds CGM geometry streams for tests: the header, the inventory heads of
// the release-4, release-6, release-20, 2010Fall and later layouts, records with their
// child keys, and the values inside records in either byte order, plain or
// compact.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

// The values of one record's data.
class CgmValues {
public:
    explicit CgmValues(bool littleEndian = true, bool compact = false)
        : writer_(littleEndian), compact_(compact)
    {
    }

    CgmValues& Byte(std::uint8_t value);
    CgmValues& Short(std::uint16_t value);  // two bytes whatever the mode
    // An integer: compact form in compact mode, else four bytes.
    CgmValues& Int(std::int32_t value);
    // A 16-bit short: compact form in compact mode, else two bytes.
    CgmValues& CgmShort(std::int32_t value);
    CgmValues& Int32(std::int32_t value);  // four bytes whatever the mode
    CgmValues& Compact(std::int32_t value);
    CgmValues& Tagged(std::int32_t value);
    CgmValues& Double(double value);  // eight bytes whatever the mode
    // A CGM double: a signed 16-bit whole value in compact mode, else eight bytes.
    CgmValues& CgmDouble(double value);
    CgmValues& Doubles(std::initializer_list<double> values);
    CgmValues& Float(float value);

    const std::vector<std::uint8_t>& Data() const { return writer_.Data(); }
    std::vector<std::uint8_t> Take() { return writer_.Take(); }

private:
    ByteWriter writer_;
    bool compact_;
};

// The bytes of raw 8-byte doubles in the test streams' byte order (little
// endian), as a record's data.
std::vector<std::uint8_t> CgmDoubles(std::initializer_list<double> values);

// The compact integer of a value.
std::vector<std::uint8_t> CgmCompactBytes(std::int32_t value);
// The tagged integer of a value.
std::vector<std::uint8_t> CgmTaggedBytes(std::int32_t value);
// The relative key bytes that make the key reader return `result` from
// `base` (even-tag forms).
std::vector<std::uint8_t> CgmRelativeKeyBytes(std::int32_t base, std::int32_t result,
                                              bool littleEndian);
// The one-byte stream type code of a CGM type code, -1 when none.
int CgmRawType(int type);

enum class CgmLayout {
    R4,        // fixed 32-bit heads marked 179 ("CXR4", "  V5R5-..." texts)
    R6,        // "  V5R19-JMA:112007" style heads
    R20,       // web-domain text, absolute keys
    Fall2010,  // relative keys, head as written up to 2011Spring
    Newer,     // the longer heads from 2011Fall on
};

struct CgmRecord {
    int type = 0;
    std::int32_t key = 0;
    std::vector<std::int32_t> children;
    std::vector<std::uint8_t> data;
    // R20: 168 / 181 / 183; 2010Fall: any record tag; 0 picks one.
    int tag = 0;
};

class CgmStreamWriter {
public:
    CgmStreamWriter(CgmLayout layout, std::string versionText, bool littleEndian = true);

    // The 16-bit flags word of the R20 and later heads.
    CgmStreamWriter& Flags(std::uint16_t flags);
    // Overrides the declared count (default: the number of records).
    CgmStreamWriter& Declared(std::int32_t count);
    CgmStreamWriter& Identifiers(std::vector<std::int32_t> keys);
    // The block of a newer head between the flags word and the count.
    CgmStreamWriter& NewerBlock(std::vector<std::uint8_t> block);
    CgmStreamWriter& Add(CgmRecord record);
    // 2010Fall: two bytes written after the key of the record with this key
    // (its second byte then has bit 3 set).
    CgmStreamWriter& AfterKey(std::int32_t key, std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> Build() const;
    // Offset of the n-th record's data in the last Build() (filled by it).
    const std::vector<std::size_t>& DataOffsets() const { return dataOffsets_; }
    const std::vector<std::size_t>& RecordStarts() const { return recordStarts_; }

private:
    void WriteRecord(ByteWriter& out, const CgmRecord& record, std::int32_t previousKey) const;

    CgmLayout layout_;
    std::string text_;
    bool little_;
    std::uint16_t flags_ = 0x000b;
    std::int32_t declared_ = -1;
    std::vector<std::int32_t> identifiers_;
    std::vector<std::uint8_t> newerBlock_ = {0x75, 0x01};
    std::vector<CgmRecord> records_;
    std::map<std::int32_t, std::vector<std::uint8_t>> afterKey_;
    mutable std::vector<std::size_t> dataOffsets_;
    mutable std::vector<std::size_t> recordStarts_;
};

// A built stream with its reader, whose table is read.
struct CgmTestStream {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<g5r_CgmReader> reader;
};
// Builds the stream and reads its inventory (which must succeed).
CgmTestStream ReadCgmStream(const CgmStreamWriter& writer);
// An R6 stream of objects with the given types, keys and children.
CgmTestStream ReadCgmObjects(const std::vector<CgmRecord>& records);
// The same as 2011Spring writes it (relative keys, four-byte integers).
CgmTestStream ReadCgmObjects2011(const std::vector<CgmRecord>& records);
// The part being read, for the readers that ask the current geometry: the
// stream's reader made current with the part's spec data counted as read
// (so that the objects' reference kinds count); both forgotten at the end.
class CgmCurrentPart {
public:
    explicit CgmCurrentPart(g5r_CgmReader& reader);
    ~CgmCurrentPart();
    CgmCurrentPart(const CgmCurrentPart&) = delete;
    CgmCurrentPart& operator=(const CgmCurrentPart&) = delete;
};

// A little-endian stream head of modeller version 23, which no layout
// knows, and an empty table after it.
std::vector<std::uint8_t> CgmUnknownVersionStream();

}  // namespace rivu_test
