// The PLM complementary data stream: the list of documents a V5 document
// refers to, each with a number, a name and an identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_document_ref.h"

class Kit_Diagnostics;
class g5r_ContainerStream;

// Byte layout of the stream; the reader and the test writer share it.
namespace g5r_plm_layout {
// Byte 5 tells the byte order: little-endian when it is not 0.
inline constexpr std::size_t kByteOrderAt = 5;
inline constexpr std::size_t kHeaderCountAt = 5;  // 16-bit n
inline constexpr std::size_t kHeaderWordsAt = 7;  // n 32-bit words; the last is the record count
// Record: 4 unused, 32-bit number, 7 unused, then tag, subtype and body.
inline constexpr std::size_t kRecordLeadSize = 4;
inline constexpr std::size_t kRecordGapSize = 7;
// After the tag and the 16-bit subtype.
inline constexpr std::size_t kSubtypeGapSize = 2;
// After the body: 4 unused, then two blocks of a 16-bit length and bytes.
inline constexpr std::size_t kTrailerLeadSize = 4;
// Before each nested record of tag 102.
inline constexpr std::size_t kNestedLeadSize = 2;
// An identifier block of this length holds one byte and the 16 UUID bytes.
inline constexpr std::uint32_t kUuidBlockLength = 17;
inline constexpr std::uint8_t kTextMarker = 1;

inline constexpr std::uint8_t kTagName = 97;
inline constexpr std::uint8_t kTagNone = 98;
inline constexpr std::uint8_t kTagNamed = 101;
inline constexpr std::uint8_t kTagGroup = 102;
}  // namespace g5r_plm_layout

namespace Pcatiav5r::Binary::PLMComplementaryData {

class Reader : public BaseReader {
public:
    // Aims at the stream's payload and reads its header.
    explicit Reader(g5r_ContainerStream& stream);
    ~Reader() override;

    // Reads every record and stores its reference under its number (an
    // existing entry is replaced); 0. Throws g5r_ReadError when the stream is
    // damaged or holds a record of an unknown tag.
    int read_all(std::map<std::int32_t, g5r_DocumentRef>& references, int unused = 0);
    // The same, reporting a damaged record or unknown tag to the diagnostics
    // instead of throwing: the references read before it stay. The number of
    // records read whole.
    int read_all(std::map<std::int32_t, g5r_DocumentRef>& references, Kit_Diagnostics& diagnostics);

    int ReadRecord(g5r_DocumentRef& reference, int& tag);
    // A text block: the name and the third text; 0, -1003 when the block ends
    // early, -1001 when its marker is not 1.
    int ReadTexts(std::string& name, std::string& second);
    void ReadUuid(Kit_UUID& uuid);

    std::int32_t RecordCount() const { return recordCount_; }
    std::int32_t FirstRecordOffset() const { return firstRecord_; }

private:
    // Where reading is: the records read whole, and the offset and number
    // of the one being read.
    struct RecordPlace {
        std::int32_t read = 0;
        std::int64_t at = 0;
        std::int32_t number = -1;
    };

    void ReadRecords(std::map<std::int32_t, g5r_DocumentRef>& references, RecordPlace& place);
    int ReadRecordAt(g5r_DocumentRef& reference, int& tag, int depth);
    void SkipBlock();
    void ReadIdentifierBlock(Kit_UUID* uuid);

    std::int32_t recordCount_ = 0;
    std::int32_t firstRecord_ = 0;
};

}  // namespace Pcatiav5r::Binary::PLMComplementaryData
