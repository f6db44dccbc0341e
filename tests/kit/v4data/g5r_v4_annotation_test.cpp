// The element directory of a document's V4 data and the V4 annotation
// elements read through it: standard, default terminator, style flag,
// leader tips and terminators, in both byte orders, and what a missing or
// damaged element gives.
#include "kit/v4data/g5r_v4_annotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/kit_exception.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using namespace rivu_test;

constexpr std::int32_t kKey = 7001;

// Each test starts and ends with the document state and the reading context cleared, because both
// outlive a single test: a directory or a report left by one would show up in the next. The static
// helpers build elements in memory, write them out as V4 streams and make those the current
// document; Read then looks the element up by key in whatever document is current.
class V4AnnotationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }
    void TearDown() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }

    // An annotation element of that key with the given blocks.
    static V4TestElement Element(
        std::int32_t key, std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> blocks)
    {
        V4TestElement element;
        element.entity.kind = 0;
        element.key = key;
        element.blocks = std::move(blocks);
        return element;
    }
    // An element with all three blocks.
    static V4TestElement Annotation(std::int32_t key, bool little, std::int16_t standard,
                                   std::uint8_t style, const std::vector<V4TestLeader>& leaders,
                                   const std::vector<V4TestTerminator>& terminators)
    {
        // The default terminator is fixed at 6, so a test that expects 6 back knows it came from
        // block 161. The terminator values used in the forms table (3, 11, 14, 2) differ from it
        // on purpose of telling the two sources apart.
        return Element(key, {{160, V4StandardBlock(standard, little)},
                             {161, V4AttributesBlock(6, style, little)},
                             {163, V4LeaderBlock(leaders, terminators, little)}});
    }
    static void Open(const std::vector<V4TestElement>& elements, bool little)
    {
        // Only makes the streams current. The directory is not loaded here, so a test that goes
        // straight to Read also relies on the reader loading it on demand.
        MakeV4StreamsCurrent(WriteV4Streams(elements, little));
    }
    static int Read(std::int32_t key, g5r_V4Annotation& annotation)
    {
        return g5r_v4_read_annotation(key, annotation);
    }
    // Counts what the current reading context has collected. A test that expects an exact number
    // per case has to delete the context between cases.
    static std::size_t Reports() { return kit_reading_diagnostics().Count(); }
};

TEST_F(V4AnnotationTest, ReadsStandardStyleLeadersAndEveryTerminatorFormInBothByteOrders)
{
    // One leader per terminator form. Entries of the wrong length would
    // shift every code after them; parts of the wrong length every point.
    struct Form {
        V4TestTerminator entry;
        std::int8_t parts;
        std::int32_t code;
    };
    // Each row is a terminator entry (code, length and, where present, the offset and content of
    // its value), the part count of the matching leader, and the code expected back. Leader size
    // follows the parts: one part takes 40 bytes and each further one 24, so 3 parts give 40 + 2 *
    // 24 = 88, while 0 and -2 still take 40.
    const Form forms[] = {
        {{0, 8}, 1, 6},            // the default terminator
        {{1, 16}, 3, 6},           // the default terminator; an 88-byte leader
        {{7, 32}, 0, 0},           // a 40-byte leader
        {{13, 32}, -2, 0},         // a negative part count spans one part
        {{8, 12, 4, 3}, 2, 3},     // the value at 4
        {{9, 16, 8, 11}, 1, 11},   // the value at 8
        {{11, 16, 12, 14}, 1, 14}, // the value at 12
        {{12, 24, 8, 2}, 1, 2},    // the value at 8
    };
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        g5r_v5_state().reset();
        std::vector<V4TestLeader> leaders;
        std::vector<V4TestTerminator> terminators;
        for (std::size_t i = 0; i < std::size(forms); ++i) {
            // Every leader gets its own point, so a shift or a swap shows: row 3 gives (4.5, -5).
            // The values are exact in binary, which is why the checks below can compare with
            // EXPECT_EQ instead of a tolerance.
            leaders.push_back({1.5 * static_cast<double>(i), -2.0 - static_cast<double>(i),
                               forms[i].parts});
            terminators.push_back(forms[i].entry);
        }
        // The neighbour under kKey - 1 has standard 1 and style 1, so picking the wrong element
        // would fail both the standard and the flag checks.
        Open({Annotation(kKey - 1, little, 1, 1, {}, {}),
              Annotation(kKey, little, 4, 2, leaders, terminators)},
             little);
        g5r_V4Annotation annotation;
        ASSERT_EQ(Read(kKey, annotation), 0);
        EXPECT_EQ(annotation.standard, 4);
        EXPECT_EQ(annotation.defaultTerminator, 6);
        EXPECT_EQ(annotation.ansi, 1);
        ASSERT_EQ(annotation.arrowCount, static_cast<std::int32_t>(std::size(forms)));
        ASSERT_EQ(annotation.arrowPoints.size(), std::size(forms));
        ASSERT_EQ(annotation.arrowCodes.size(), std::size(forms));
        for (std::size_t i = 0; i < std::size(forms); ++i) {
            SCOPED_TRACE(static_cast<int>(forms[i].entry.code));
            EXPECT_EQ(annotation.arrowPoints[i].x, 1.5 * static_cast<double>(i));
            EXPECT_EQ(annotation.arrowPoints[i].y, -2.0 - static_cast<double>(i));
            EXPECT_EQ(annotation.arrowPoints[i].z, 0.0);
            EXPECT_EQ(annotation.arrowCodes[i], forms[i].code);
        }
        EXPECT_EQ(Reports(), 0u);
    }
}

TEST_F(V4AnnotationTest, StyleByteSetsOrClearsTheFlagAndAnyOtherFailsTheRead)
{
    // Style 2 sets the flag and 1 clears it, both with status 0. The values just outside, 0 and 3,
    // give -1 and leave the flag at 0.
    struct Case {
        std::uint8_t style;
        int status;
        std::uint8_t flag;
    };
    for (const Case c : {Case{2, 0, 1}, Case{1, 0, 0}, Case{0, -1, 0}, Case{3, -1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        g5r_v5_state().reset();
        Open({Annotation(kKey, true, 5, c.style, {{1.0, 1.0, 1}}, {{0, 8}})}, true);
        g5r_V4Annotation annotation;
        // Preset to 1 so that an expected 0 proves the read wrote the flag. This matters most for
        // styles 0 and 3, where the read fails and the flag must still come back cleared.
        annotation.ansi = 1;
        EXPECT_EQ(Read(kKey, annotation), c.status);
        EXPECT_EQ(annotation.ansi, c.flag);
        EXPECT_EQ(annotation.standard, 5);
        // Stored before the style byte is looked at.
        EXPECT_EQ(annotation.defaultTerminator, 6);
        // No leaders are read after a failure.
        EXPECT_EQ(annotation.arrowPoints.size(), c.status == 0 ? 1u : 0u);
    }
}

TEST_F(V4AnnotationTest, MissingKeyOrBlockFailsAndKeepsWhatEarlierBlocksGave)
{
    const bool little = false;
    // The blocks are taken in the order 160, 161, 163 and the first missing one ends the read. Key
    // 3 shows it: its 161 and 163 are intact, yet without 160 neither the terminator 9 nor the
    // flag is taken. Key 2 lacks only 163, so it keeps 4, 9 and 1.
    Open({Element(1, {{160, V4StandardBlock(4, little)}}),
          Element(2, {{160, V4StandardBlock(4, little)}, {161, V4AttributesBlock(9, 2, little)}}),
          Element(3, {{161, V4AttributesBlock(9, 2, little)},
                      {163, V4LeaderBlock({{1, 1, 1}}, {{0, 8}}, little)}}),
          Element(4, {})},
         little);
    struct Case {
        std::int32_t key;
        std::int32_t standard;
        std::int16_t terminator;
        std::uint8_t flag;
    };
    // Key 99 has no element at all, and gives the same result as key 4, whose element has no
    // blocks.
    for (const Case c : {Case{1, 4, 0, 0}, Case{2, 4, 9, 1}, Case{3, 0, 0, 0}, Case{4, 0, 0, 0},
                         Case{99, 0, 0, 0}}) {
        SCOPED_TRACE(c.key);
        g5r_V4Annotation annotation;
        // Stale values from an earlier use of the record. The read must reset them even when it
        // fails before the first block, as for keys 4 and 99.
        annotation.standard = 77;
        annotation.arrowCount = 5;
        EXPECT_EQ(Read(c.key, annotation), -1);
        EXPECT_EQ(annotation.standard, c.standard);
        EXPECT_EQ(annotation.defaultTerminator, c.terminator);
        EXPECT_EQ(annotation.ansi, c.flag);
        EXPECT_EQ(annotation.arrowCount, 0);
        EXPECT_EQ(annotation.arrowPoints.size(), 0u);
    }
    g5r_V4Annotation annotation;
    EXPECT_EQ(g5r_V4AnnotationReader(annotation).Read(nullptr).code(), -1);
    // None of these is damage.
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(V4AnnotationTest, UnknownTerminatorCodeThrowsAndKeepsTheLeadersRead)
{
    // The second of three terminators has code 5, which the reader does not know; valid entries on
    // both sides show that it stops exactly there.
    Open({Annotation(kKey, true, 1, 1, {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}},
                     {{0, 8}, {5, 8}, {0, 8}})},
         true);
    g5r_V4Annotation annotation;
    try {
        Read(kKey, annotation);
        // Reached only if Read returns normally, which would let the test pass without checking
        // the exception.
        FAIL() << "no exception";
    } catch (const Kit_Exception& error) {
        EXPECT_EQ(error.GetMessage(), Kit_string("General Exception"));
        EXPECT_EQ(error.GetLine(), 1656);
    }
    // All leader points are stored before the first terminator is looked at, hence 3 points but
    // only the one code ahead of the bad entry. The count stays 0, so after an exception the sizes
    // of the two vectors, not arrowCount, tell what was read.
    EXPECT_EQ(annotation.arrowPoints.size(), 3u);
    EXPECT_EQ(annotation.arrowCodes.size(), 1u);
    EXPECT_EQ(annotation.arrowCount, 0);
}

TEST_F(V4AnnotationTest, DamagedBlocksFailTheReadWithAReport)
{
    const bool little = true;
    // Block 160 is good in every case, so the standard is still read and the failure comes from
    // the attributes or the leaders.
    auto blocks = [&](std::vector<std::uint8_t> attributes, std::vector<std::uint8_t> leaders) {
        return Element(kKey, {{160, V4StandardBlock(1, little)},
                              {161, std::move(attributes)},
                              {163, std::move(leaders)}});
    };
    const std::vector<std::uint8_t> goodAttributes = V4AttributesBlock(6, 1, little);
    const std::vector<std::uint8_t> goodLeaders = V4LeaderBlock({{1, 1, 1}}, {{0, 8}}, little);
    std::vector<std::uint8_t> hugeDoubles = goodAttributes;
    // Read as a little-endian 16-bit count, the two bytes give 0x0FFF = 4095 doubles, or 32760
    // bytes, far more than the block holds.
    hugeDoubles[0] = 0xFF;
    hugeDoubles[1] = 0x0F;
    std::vector<std::uint8_t> manyParts = goodLeaders;
    // 100 still fits a signed byte as a positive number. A value above 127 would turn negative and
    // count as one part, which is accepted. Here the leader would need 40 + 99 * 24 = 2416 bytes.
    manyParts[g5r_v4_layout::kLeaderEntriesAt + g5r_v4_layout::kLeaderPartCountAt] = 100;
    struct Case {
        const char* what;
        V4TestElement element;
    };
    const Case cases[] = {
        {"five 16-bit values", blocks(V4AttributesBlock(6, 1, little, 5), goodLeaders)},
        {"fifteen characters", blocks(V4AttributesBlock(6, 1, little, 6, 15), goodLeaders)},
        {"doubles past the block", blocks(hugeDoubles, goodLeaders)},
        {"negative leader count", blocks(goodAttributes, V4LeaderBlock({{1, 1, 1}}, {{0, 8}}, little, -1))},
        {"leader count past the block",
         blocks(goodAttributes, V4LeaderBlock({{1, 1, 1}}, {{0, 8}}, little, 30000))},
        {"parts past the block", blocks(goodAttributes, manyParts)},
        {"terminators past the block",
         blocks(goodAttributes, V4LeaderBlock({{1, 1, 1}, {2, 2, 1}}, {}, little))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets are needed per case: the first drops the previous document, the second its
        // report, so that the count below is exactly 1 for each.
        g5r_v5_state().reset();
        kit_reading_context_delete();
        Open({c.element}, little);
        g5r_V4Annotation annotation;
        EXPECT_EQ(Read(kKey, annotation), -1);
        EXPECT_EQ(annotation.standard, 1);
        EXPECT_EQ(annotation.arrowCount, 0);
        EXPECT_EQ(Reports(), 1u);
    }
}

TEST_F(V4AnnotationTest, DirectoryTakesTheLowestOffsetOfAKeyAndKeyZeroForShortElements)
{
    // Two elements share key 5 and differ in their standard, 1 and 4, so the standard read at the
    // end shows which of them the lookup chose.
    Open({Element(5, {{160, V4StandardBlock(1, true)}}), Element(5, {{160, V4StandardBlock(4, true)}})},
         true);
    ASSERT_EQ(g5r_v4_load_directory(), 1);
    const auto& entries = g5r_v4_state().directory.entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_LT(entries[0].offset, entries[1].offset);
    std::uint32_t offset = 0;
    ASSERT_EQ(g5r_v4_directory_find(5, offset), 0);
    EXPECT_EQ(offset, entries[0].offset);
    EXPECT_EQ(g5r_v4_directory_find(6, offset), -1001);
    g5r_V4Annotation annotation;
    g5r_v4_read_annotation(5, annotation);
    EXPECT_EQ(annotation.standard, 1);

    // An element of one word keeps key 0, whatever its key field says.
    g5r_v5_state().reset();
    V4TestStreams streams = WriteV4Streams(std::vector{Element(5, {})}, true);
    // The first element starts at offset 0 of the data stream, so the layout offset can be used
    // directly as an index.
    streams.data[g5r_v4_layout::kElementLengthAt] = 1;
    MakeV4StreamsCurrent(streams);
    ASSERT_EQ(g5r_v4_load_directory(), 1);
    EXPECT_EQ(g5r_v4_directory_find(5, offset), -1001);
    EXPECT_EQ(g5r_v4_directory_find(0, offset), 0);
}

TEST_F(V4AnnotationTest, DirectoryStepsOverShortIndexRecordsAndStopsAtAnEmptyOne)
{
    V4TestStreams streams = WriteV4Streams(std::vector{Element(5, {}), Element(6, {})}, true);
    // A record of two words ahead of the others: it names no element.
    std::vector<std::uint8_t> index = ByteWriter(true).U16(2).Filler(14).Take();
    // The first record's length made 0 after the two-word one: the scan
    // stops there.
    std::vector<std::uint8_t> stopped = index;
    // The copy was taken before the real records are appended to index, so both start with the
    // same 16-byte record. Byte 16 is therefore the first byte of the first real record, the low
    // byte of its little-endian length.
    stopped.insert(stopped.end(), streams.index.begin(), streams.index.end());
    stopped[16] = 0;
    index.insert(index.end(), streams.index.begin(), streams.index.end());
    auto withIndex = [&](std::vector<std::uint8_t> bytes) {
        V4TestStreams copy = streams;
        // The header holds a number derived from the index size in 8-byte words, plus one: 16
        // bytes give 3. Replacing the index alone would leave the header describing the shorter
        // one.
        const std::uint32_t words = static_cast<std::uint32_t>(bytes.size() / 8 + 1);
        copy.header = ByteWriter(true).U8(' ').Filler(11).U32(1).U32(words).Take();
        copy.index = std::move(bytes);
        return copy;
    };
    MakeV4StreamsCurrent(withIndex(index));
    ASSERT_EQ(g5r_v4_load_directory(), 1);
    EXPECT_EQ(g5r_v4_state().directory.entries.size(), 2u);
    EXPECT_EQ(Reports(), 0u);

    // The reading context is kept here. The count was checked to be 0 just above, so the one
    // report below belongs to this load.
    g5r_v5_state().reset();
    MakeV4StreamsCurrent(withIndex(stopped));
    // The short record ahead of the stop names no element, so nothing was collected and the load
    // itself gives 0.
    EXPECT_EQ(g5r_v4_load_directory(), 0);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(V4AnnotationTest, DirectoryLoadsOncePerDocumentAndElementsWithoutBlocksHaveNone)
{
    Open({Element(5, {})}, false);
    ASSERT_EQ(g5r_v4_load_directory(), 1);
    const g5r_Container* first = g5r_container_get_current();
    // A second load gives the same result, and the directory still belongs to the container it was
    // built from.
    EXPECT_EQ(g5r_v4_load_directory(), 1);
    EXPECT_EQ(g5r_v4_part_directory(), first);
    Kit_ByteCursor data;
    ASSERT_TRUE(g5r_v4_data_cursor(data));
    std::uint64_t block = 0;
    // Offset 0 is the element with key 5, which was written without blocks, so each type looked
    // for is answered with 0.
    for (const std::int32_t type : {160, 161, 163, 0})
        EXPECT_EQ(g5r_v4_locate_block(data, 0, type, block), 0);

    // Another document current: its own directory replaces the first.
    Open({Element(6, {{160, V4StandardBlock(4, true)}})}, true);
    g5r_V4Annotation annotation;
    g5r_v4_read_annotation(6, annotation);
    EXPECT_EQ(annotation.standard, 4);
    std::uint32_t offset = 0;
    EXPECT_EQ(g5r_v4_directory_find(5, offset), -1001);
    // Freeing the document frees its directory.
    g5r_container_free_all();
    // A directory that stayed marked as loaded would go on answering lookups with offsets into
    // freed data.
    EXPECT_FALSE(g5r_v4_state().directory.loaded);
}

TEST_F(V4AnnotationTest, NoDirectoryWithoutIndexRecordsOrDataStream)
{
    g5r_V4Annotation annotation;
    // No document at all.
    EXPECT_EQ(g5r_v4_load_directory(), 0);
    EXPECT_EQ(Read(kKey, annotation), -1);
    // An index without records.
    V4TestStreams streams = WriteV4Streams(std::vector<V4TestElement>{}, true);
    // The streams exist but list no element. Loading gives 0 just as with no document, and a read
    // by key fails with -1 in both cases.
    MakeV4StreamsCurrent(streams);
    EXPECT_EQ(g5r_v4_load_directory(), 0);
    EXPECT_EQ(Read(kKey, annotation), -1);
}

}  // namespace
