/*
 * Writes a header, then for each record a lead, its number, a gap, a body chosen by tag and
 * subtype, and a trailer. The block functions append to one shared ByteWriter, so the order of
 * their calls is the layout of the stream. Bodies of group records contain further bodies, written
 * by recursion.
 */
#include "tests/support/plm_data_writer.h"

#include "kit/v5/g5r_plm_complementary_data.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

namespace {

using namespace g5r_plm_layout;

// The length, 3, comes first, then that many filler bytes, so a reader can step over the block.
void SkippedBlock(ByteWriter& out) { out.U32(3).Filler(3); }

void TextBlock(ByteWriter& out, const PlmTestRecord& record)
{
    const std::string first = "t";
    const std::string third = "third";
    // The length counts the marker, two one-byte lengths, one two-byte length and the three texts.
    // With the name "abc" that is 1 + 1 + 1 + 1 + 3 + 2 + 5 = 14.
    out.U32(static_cast<std::uint32_t>(1 + 1 + first.size() + 1 + record.name.size() + 2 +
                                       third.size()));
    out.U8(record.textMarker);
    out.U8(static_cast<std::uint8_t>(first.size())).Text(first);
    out.U8(static_cast<std::uint8_t>(record.name.size())).Text(record.name);
    out.U16(static_cast<std::uint16_t>(third.size())).Text(third);
}

void IdentifierBlock(ByteWriter& out, const PlmTestRecord& record)
{
    if (record.uuid) {
        out.U32(kUuidBlockLength).Filler(1).Bytes(*record.uuid);
    } else {
        out.U32(4).Filler(4);
    }
}

void Body(ByteWriter& out, const PlmTestRecord& record)
{
    out.U8(record.tag).U16(record.subtype).Filler(kSubtypeGapSize);
    const std::uint16_t v = record.subtype;
    switch (record.tag) {
        case kTagName:
            // The subtype decides which neighbours the text has: 1 has a block before it only, 3
            // has one after it only, and other values have both.
            if (v != 3) {
                SkippedBlock(out);
            }
            TextBlock(out, record);
            if (v != 1) {
                SkippedBlock(out);
            }
            break;
        case kTagNone:
            SkippedBlock(out);
            if (v != 3) {
                SkippedBlock(out);
                SkippedBlock(out);
            }
            SkippedBlock(out);
            break;
        case kTagNamed:
            IdentifierBlock(out, record);
            SkippedBlock(out);
            SkippedBlock(out);
            TextBlock(out, record);
            SkippedBlock(out);
            SkippedBlock(out);
            if (v == 2) {
                SkippedBlock(out);
            }
            break;
        case kTagGroup:
            IdentifierBlock(out, record);
            SkippedBlock(out);
            SkippedBlock(out);
            out.U16(static_cast<std::uint16_t>(record.nested.size()));
            for (const PlmTestRecord& nested : record.nested) {
                out.Filler(kNestedLeadSize);
                // A nested record is just its lead and body; number, gap and trailer belong to
                // top-level records.
                Body(out, nested);
            }
            break;
        default:
            break;  // an unknown tag has no body
    }
}

}  // namespace

std::vector<std::uint8_t> WritePlmStream(const std::vector<PlmTestRecord>& records,
                                         bool littleEndian, int headerWords)
{
    ByteWriter out(littleEndian);
    out.Filler(kHeaderCountAt);
    out.U16(static_cast<std::uint16_t>(headerWords));
    for (int i = 0; i < headerWords; ++i) {
        // With 3 header words and 2 records the words are 0xEEEE, 0xEEEE and 2.
        out.U32(i + 1 == headerWords ? static_cast<std::uint32_t>(records.size()) : 0xEEEE);
    }
    if (headerWords == 0) {
        return out.Take();
    }
    for (const PlmTestRecord& record : records) {
        out.Filler(kRecordLeadSize).U32(static_cast<std::uint32_t>(record.number));
        out.Filler(kRecordGapSize);
        Body(out, record);
        out.Filler(kTrailerLeadSize).U16(2).Filler(2).U16(1).Filler(1);
    }
    return out.Take();
}

}  // namespace rivu_test
