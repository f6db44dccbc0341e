/*
 * Feeds hand-built PLM data streams to Reader and checks the references that come out, keyed by
 * the number each record carries. The bytes come from WritePlmStream, or from ByteWriter where a
 * single text block is tested, and go into a g5r_ContainerStream before a Reader is built on it.
 * Damage has two outcomes: without a diagnostics sink read_all throws, with one it returns 1,
 * files a report and keeps the references read earlier.
 */
#include "kit/v5/g5r_plm_complementary_data.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/plm_data_writer.h"
#include "tests/support/v4_streams_writer.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using namespace rivu_test;
using Pcatiav5r::Binary::g5r_ReadError;
using Pcatiav5r::Binary::PLMComplementaryData::Reader;

// Suits well-formed streams only: no sink is passed, so a damaged stream throws out of this helper
// instead of giving a status.
std::map<std::int32_t, g5r_DocumentRef> ReadAll(const std::vector<std::uint8_t>& bytes)
{
    g5r_ContainerStream stream;
    stream.SetPayload(bytes);
    Reader reader(stream);
    std::map<std::int32_t, g5r_DocumentRef> references;
    EXPECT_EQ(reader.read_all(references), 0);
    return references;
}

TEST(PlmComplementaryDataTest, ReadsReferencesInBothByteOrders)
{
    const auto uuid = TestUuid(0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00);
    for (bool little : {true, false}) {
        SCOPED_TRACE(little);
        // The first three fields are the record's number, its tag and its subtype. The numbers 7,
        // 3 and 12 are out of order on purpose of the lookups below: they show that the map key is
        // the stored number, not the record's position.
        PlmTestRecord named{7, 101, 2, "Bracket.CATPart", uuid, {}};
        PlmTestRecord plain{3, 97, 1, "Bolt.CATPart", std::nullopt, {}};
        PlmTestRecord none{12, 98, 3, "", std::nullopt, {}};
        const auto bytes = WritePlmStream({named, plain, none}, little);
        // Byte 5 of the stream holds the byte order: nonzero for little-endian, zero for
        // big-endian.
        EXPECT_EQ(bytes[5] != 0, little);
        const auto references = ReadAll(bytes);
        ASSERT_EQ(references.size(), 3u);
        EXPECT_EQ(references.at(7).name, "Bracket.CATPart");
        EXPECT_EQ(references.at(7).uuid, Kit_UUID(0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00));
        EXPECT_EQ(references.at(3).name, "Bolt.CATPart");
        EXPECT_EQ(references.at(3).uuid, Kit_UUID());
        EXPECT_EQ(references.at(12).name, "");  // tag 98 still sets its entry
    }
}

TEST(PlmComplementaryDataTest, SubtypesChangeTheBlocksRead)
{
    for (std::uint16_t subtype : {0, 1, 2, 3}) {
        SCOPED_TRACE(subtype);
        PlmTestRecord name{1, 97, subtype, "A", std::nullopt, {}};
        // The nameless record sits between two named ones, so if a subtype made the reader take
        // too many or too few bytes for it, record 3 would no longer come out as "C".
        PlmTestRecord none{2, 98, subtype, "", std::nullopt, {}};
        PlmTestRecord named{3, 101, subtype, "C", std::nullopt, {}};
        const auto references = ReadAll(WritePlmStream({name, none, named}, true));
        EXPECT_EQ(references.at(1).name, "A");
        EXPECT_EQ(references.at(3).name, "C");
    }
}

TEST(PlmComplementaryDataTest, AGroupKeepsItsFirstNestedReference)
{
    PlmTestRecord group{5, 102, 0, "", std::nullopt, {}};
    // The nested records carry number 0, yet the result is looked up under 5, the number of the
    // group itself.
    group.nested = {{0, 97, 0, "first", std::nullopt, {}},
                    {0, 97, 0, "second", std::nullopt, {}},
                    {0, 97, 0, "third", std::nullopt, {}}};
    const auto references = ReadAll(WritePlmStream({group}, false));
    EXPECT_EQ(references.at(5).name, "first");
}

TEST(PlmComplementaryDataTest, NoHeaderWordsMeanNoRecords)
{
    g5r_ContainerStream stream;
    // The final 0 asks for a stream without header words. The reader then reports a count and a
    // first offset of 0, and read_all succeeds with the map untouched, so an empty result is not
    // an error.
    stream.SetPayload(WritePlmStream({{1, 97, 0, "x", std::nullopt, {}}}, true, 0));
    Reader reader(stream);
    EXPECT_EQ(reader.RecordCount(), 0);
    EXPECT_EQ(reader.FirstRecordOffset(), 0);
    std::map<std::int32_t, g5r_DocumentRef> references;
    EXPECT_EQ(reader.read_all(references), 0);
    EXPECT_TRUE(references.empty());
}

TEST(PlmComplementaryDataTest, ABadTextMarkerLeavesTheNameEmpty)
{
    PlmTestRecord bad{4, 97, 3, "lost", std::nullopt, {}};
    // ReadTexts answers this marker with -1001 and stays on it instead of moving to the end of the
    // block, as TextBlocksReportTheirEnd shows.
    bad.textMarker = 2;
    g5r_ContainerStream stream;
    stream.SetPayload(WritePlmStream({bad}, true));
    Reader reader(stream);
    std::map<std::int32_t, g5r_DocumentRef> references;
    // The rest of the record is then read from the marker on: the stream
    // no longer lines up and the reader stops at its end.
    EXPECT_THROW(reader.read_all(references), g5r_ReadError);
}

TEST(PlmComplementaryDataTest, TextBlocksReportTheirEnd)
{
    // A stream with an empty header, then the text block at offset 7.
    auto texts = [](const std::vector<std::uint8_t>& block, std::string& name) {
        std::vector<std::uint8_t> bytes(7, 0);
        bytes.insert(bytes.end(), block.begin(), block.end());
        g5r_ContainerStream stream;
        stream.SetPayload(bytes);
        Reader reader(stream);
        // The seven zero bytes leave the order byte at 0, which means big-endian, while the blocks
        // below are written little-endian, so the order has to be set by hand before the block is
        // read.
        reader.SetByteOrder(1);
        reader.Seek(7);
        std::string second;
        const int status = reader.ReadTexts(name, second);
        return std::make_pair(status, reader.Offset() - 7);
    };
    std::string name;
    ByteWriter tooShort(true);
    // A block's size counts the bytes after its own four, and a block that is too short still
    // leaves the reader at its declared end: size 1 ends at 4 + 1 = 5, and size 6 further down
    // ends at 4 + 6 = 10.
    tooShort.U32(1).U8(9).Filler(10);
    EXPECT_EQ(texts(tooShort.Data(), name), std::make_pair(-1003, std::int64_t{5}));
    ByteWriter badMarker(true);
    badMarker.U32(8).U8(2).Filler(10);
    EXPECT_EQ(texts(badMarker.Data(), name), std::make_pair(-1001, std::int64_t{4}));
    ByteWriter early(true);
    early.U32(6).U8(1).U8(1).Text("a").U8(9).Text("bc").Filler(10);
    EXPECT_EQ(texts(early.Data(), name), std::make_pair(-1003, std::int64_t{10}));
    ByteWriter whole(true);
    // The size covers 12 bytes: 1 + 1 + 1 for the single bytes, 3 for "abc", 2 + 2 for "de" with
    // its count, and 2 of filler. The reader stops at 4 + 12 = 16 and leaves the last three filler
    // bytes unread.
    whole.U32(12).U8(1).U8(0).U8(3).Text("abc").U16(2).Text("de").Filler(2).Filler(3);
    EXPECT_EQ(texts(whole.Data(), name), std::make_pair(0, std::int64_t{16}));
    EXPECT_EQ(name, "abc");
    ByteWriter pastEnd(true);
    pastEnd.U32(1000).U8(1).Filler(10);
    EXPECT_THROW(texts(pastEnd.Data(), name), g5r_ReadError);
}

TEST(PlmComplementaryDataTest, UnknownTagsThrowWithTheirLine)
{
    for (std::uint8_t tag : {99, 100, 120}) {
        g5r_ContainerStream stream;
        stream.SetPayload(WritePlmStream({{1, tag, 0, "", std::nullopt, {}}}, true));
        Reader reader(stream);
        std::map<std::int32_t, g5r_DocumentRef> references;
        try {
            reader.read_all(references);
            // FAIL returns from the test, so the tags after one that does not throw are not tried.
            FAIL() << "tag " << int(tag);
        } catch (const Kit_Exception& error) {
            EXPECT_STREQ(error.GetMessage().c_str(), "NULL Pointer");
            // The message is the same for all three tags; only this number separates the cases,
            // 427 for tags 99 and 100 and 441 for tag 120. A change to the reader has to keep both
            // values.
            EXPECT_EQ(error.GetLine(), tag == 120 ? 441 : 427);
        }
    }
}

TEST(PlmComplementaryDataTest, DamagedStreamsStopAtTheirEnd)
{
    PlmTestRecord group{5, 102, 0, "", std::nullopt, {}};
    PlmTestRecord* level = &group;
    for (int i = 0; i < 20; ++i) {
        // Puts twenty more groups inside the outer one, each the only child of the last. The
        // pointer stays valid because a nested list is not changed again once level has moved into
        // it.
        level->nested = {{0, 102, 0, "", std::nullopt, {}}};
        level = &level->nested[0];
    }
    g5r_ContainerStream deep;
    deep.SetPayload(WritePlmStream({group}, true));
    Reader deepReader(deep);
    std::map<std::int32_t, g5r_DocumentRef> references;
    EXPECT_THROW(deepReader.read_all(references), g5r_ReadError);

    std::vector<std::uint8_t> bytes = WritePlmStream({{1, 97, 0, "name", std::nullopt, {}}}, true);
    bytes[7 + 8] = 0xff;  // the record count claims far more records
    bytes[7 + 9] = 0xff;
    g5r_ContainerStream many;
    many.SetPayload(bytes);
    Reader manyReader(many);
    EXPECT_THROW(manyReader.read_all(references), g5r_ReadError);
}

// With a diagnostics sink, a damaged record is reported with its offset and
// number, and the references read before it stay.
TEST(PlmComplementaryDataTest, ADamagedRecordIsReportedAndTheEarlierOnesKept)
{
    const PlmTestRecord first{1, 97, 0, "kept.CATPart", std::nullopt, {}};
    const PlmTestRecord last{3, 97, 0, "after", std::nullopt, {}};
    PlmTestRecord badText{2, 97, 3, "lost", std::nullopt, {}};
    badText.textMarker = 2;
    PlmTestRecord group{2, 102, 0, "", std::nullopt, {}};
    group.nested = {{0, 97, 0, "n", std::nullopt, {}}};
    struct Case {
        const char* what;
        PlmTestRecord damaged;
        // Patches the finished bytes, given the offset where the damaged record starts. It is
        // empty where the record is already written damaged.
        std::function<void(std::vector<std::uint8_t>&, std::size_t)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"unknown tag", {2, 120, 0, "", std::nullopt, {}}, nullptr, "unknown record tag"},
        {"text marker that misaligns the record", badText, nullptr, "binary reader:"},
        // The group count (16-bit) follows the record's lead, number and gap
        // (4 + 4 + 7), its tag, subtype and gap (5), the identifier block
        // (4 + 4) and two skipped blocks (7 + 7).
        {"group count beyond the stream", group,
         [](std::vector<std::uint8_t>& bytes, std::size_t at) {
             // The parts add up to 15 + 5 + 8 + 14 = 42, so the count lies at 42 and 43. Two 0xff
             // bytes make 65535, the number the message must quote.
             bytes[at + 42] = 0xff;
             bytes[at + 43] = 0xff;
         },
         "binary reader: group count 65535 at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stream holding just the first record ends where the second one starts in the full
        // stream, so its size is the offset the report must give.
        const std::size_t at = WritePlmStream({first}, true).size();
        std::vector<std::uint8_t> bytes = WritePlmStream({first, c.damaged, last}, true);
        if (c.damage) {
            c.damage(bytes, at);
        }
        g5r_ContainerStream stream;
        stream.SetPayload(bytes);
        Reader reader(stream);
        std::map<std::int32_t, g5r_DocumentRef> references;
        Kit_Diagnostics diagnostics;
        EXPECT_EQ(reader.read_all(references, diagnostics), 1);
        // Record 3 is intact but must be absent: nothing after the damaged record is taken.
        ASSERT_EQ(references.size(), 1u);
        EXPECT_EQ(references.at(1).name, "kept.CATPart");
        ASSERT_EQ(diagnostics.Count(), 1u);
        const Kit_Diagnostic& report = diagnostics.Kept()[0];
        EXPECT_EQ(report.severity, Kit_Severity::Error);
        EXPECT_EQ(report.stream, "PLM data stream");
        EXPECT_EQ(report.offset, at);
        EXPECT_EQ(report.record, 2);
        EXPECT_NE(report.message.find(c.message), std::string::npos) << report.message;
    }
}

}  // namespace
