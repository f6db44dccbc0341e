// The Corresp stream: constraint texts, the three parts and their bodies by
// release, Part 2 Bis items, the trailer of newer files, damaged counts and
// sizes, and loading the current reader from a container stream.
#include "kit/spec/g5r_corresp_reader.h"

#include <gtest/gtest.h>

#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corresp_stream_writer.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using rivu_test::CorrespBytes;
using rivu_test::CorrespPart1;
using rivu_test::CorrespPart2;
using rivu_test::CorrespPart3;
using rivu_test::CorrespStreamWriter;
using rivu_test::Part1;
using rivu_test::Part2;
using rivu_test::Part3;

std::u16string U(const std::string& text) { return {text.begin(), text.end()}; }

class CorrespReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_spec_link_state().reset();
        g5r_spec_link_state().featureKind = nullptr;
    }
    void TearDown() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().featureKind = nullptr;
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }

    // Reads bytes as an outer stream; false and the message when refused.
    static bool Read(g5r_CorrespReader& reader, const CorrespBytes& bytes,
                     std::string* message = nullptr)
    {
        try {
            reader.ReadFromBytes(bytes, 1);
            return true;
        } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
            if (message != nullptr) {
                *message = error.what();
            }
            return false;
        }
    }
};

TEST_F(CorrespReaderTest, ConstraintTextForms)
{
    for (const bool little : {true, false}) {
        const CorrespStreamWriter w(10, little);
        struct Case {
            const char* name;
            CorrespBytes bytes;
            bool constraint;
            std::u16string expected;
        };
        CorrespBytes plain = w.ShortText(3);
        plain.insert(plain.end(), {'a', 0xE9, 'z'});
        const std::vector<Case> cases = {
            {"one value", w.Value(0x1A2B), true, U("*1A2B")},
            {"values", w.Values({1, 2}), true, U("*1 *2 ")},
            {"characters", w.Chars("Pad.1"), true, U("Pad.1")},
            {"length below 4", w.ShortText(3), true, U("")},
            {"neither form", w.OddText(10, 1), true, U("Chaine de contrainte ?")},
            {"no values: length 4 reads as one value", w.Values({}), true, U("*0")},
            {"plain form, high byte sign-extended", plain, false, u"a\xFFE9z"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (little ? " LE" : " BE"));
            BaseReader in;
            in.Init(c.bytes);
            in.SetByteOrder(little ? 1 : 0);
            std::u16string text = u"old";
            g5r_corresp_read_constraint_text(in, text, c.constraint);
            EXPECT_EQ(text, c.expected);
            // A length below 4 reads nothing more; every other form reads
            // exactly what it announces.
            EXPECT_EQ(in.Offset(), c.name == std::string("length below 4") ? 2 : c.bytes.size());
        }
    }
}

// One Part-2 record of each release: which fields its body holds.
TEST_F(CorrespReaderTest, Part2BodiesByRelease)
{
    struct Case {
        int release;
        bool body;  // a body is read
        bool attributes;
    };
    const std::vector<Case> cases = {{6, false, false}, {7, true, false},  {8, true, false},
                                     {9, true, false},  {10, true, true},  {14, true, true},
                                     {18, true, true},  {19, false, false}};
    for (const Case& c : cases) {
        for (const bool little : {true, false}) {
            SCOPED_TRACE(testing::Message() << "release " << c.release << (little ? " LE" : " BE"));
            CorrespStreamWriter w(c.release, little);
            CorrespPart2 p;
            p.id = 40;
            p.parent = 3;
            p.children = {41, 42};
            p.flag0 = 1;
            p.flag3 = 1;
            p.text1 = w.Chars("FACE");
            p.text2 = w.Value(0xBEEF);
            p.attributeIds = {7};
            p.geometryIds = {0x123, 0};
            p.padding = 5;  // the reader moves on by the record's size
            w.part2 = {p, Part2(50, 4)};
            g5r_CorrespReader reader;
            ASSERT_TRUE(Read(reader, w.Build()));
            ASSERT_EQ(reader.part2Blocks.size(), 2u);
            const Mfbrp_BlockPart2& b = reader.part2Blocks.at(40);
            EXPECT_EQ(b.parent, 3);
            EXPECT_EQ(b.children, (std::vector<std::int32_t>{41, 42}));
            EXPECT_EQ(reader.part2Blocks.at(50).parent, 4);
            EXPECT_TRUE(reader.stats.problems.empty()) << reader.stats.problems[0];
            if (!c.body) {
                EXPECT_TRUE(b.text1.empty());
                EXPECT_TRUE(b.geometryIds.empty());
                continue;
            }
            EXPECT_EQ(b.text1, U("FACE"));
            EXPECT_EQ(b.text2, U("*BEEF"));
            EXPECT_EQ(b.flags[3], 1);
            EXPECT_EQ(b.flags[0], c.attributes ? 1 : 0);
            EXPECT_EQ(b.geometryIds, (std::vector<std::int32_t>{0x123, 0}));
            EXPECT_EQ(b.attributeIds,
                      c.attributes ? std::vector<std::int32_t>{7} : std::vector<std::int32_t>{});
        }
    }
}

// Hand-written records, so a wrong writer cannot pass: release 14 has no
// byte between the constraint flag and the attribute count, release 15 has.
TEST_F(CorrespReaderTest, Part2BodyBytesOfReleases14And15)
{
    for (const int release : {14, 15}) {
        SCOPED_TRACE(release);
        CorrespBytes bytes = {
            static_cast<std::uint8_t>(release),
            0,
            1,
            0,
            0,
            0,
            0,  // header, little-endian
            0,
            0,
            0,
            0,  // no Part 1
            1,
            0,
            0,
            0,  // one Part 2 record
            3,
            0,  // type
            9,
            0,
            0,
            0,  // id 9
            0,
            0,
            0,
            0,  // size, patched below
            2,
            0,
            0,
            0,  // parent 2
            0,
            0,  // no children
            1,  // flags[0]
            5,
            0,
            1,
            0,
            0,
            0,
            'A',  // text1 "A"
            0,
            0,  // text2 empty
            1,  // flags[3]
        };
        if (release >= 15) {
            bytes.push_back(0);  // the byte of newer streams
        }
        const CorrespBytes tail = {
            1, 0, 0x2F, 0, 0,    0,        // one attribute id 0x2F
            1, 0, 4,    0, 0x0C, 0, 0, 0,  // one geometry id 0x0C
            0,                             // a byte the record ends with
        };
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        bytes[21] = static_cast<std::uint8_t>(bytes.size() - 25);
        bytes.insert(bytes.end(), {0, 0, 0, 0});  // no Part 2 Bis
        g5r_CorrespReader reader;
        ASSERT_TRUE(Read(reader, bytes));
        EXPECT_TRUE(reader.stats.problems.empty()) << reader.stats.problems[0];
        const Mfbrp_BlockPart2& b = reader.part2Blocks.at(9);
        EXPECT_EQ(b.text1, U("A"));
        EXPECT_EQ(b.flags[0], 1);
        EXPECT_EQ(b.flags[3], 1);
        EXPECT_EQ(b.attributeIds, (std::vector<std::int32_t>{0x2F}));
        EXPECT_EQ(b.geometryIds, (std::vector<std::int32_t>{0x0C}));
    }
}

// Hand-written, as measured on real release-16 streams: a second header
// word, 0, comes before the Part 1 count. Read as one word the count is 0
// and the feature records are taken for naming records.
TEST_F(CorrespReaderTest, HeaderOfRelease16HasASecondWord)
{
    CorrespBytes bytes = {
        0x10, 0, 1, 0xe8, 0x19, 0, 0,  // release 16, little-endian, a word
        0,    0, 0, 0,                 // the second word
        1,    0, 0, 0,                 // one Part 1 record
        1,    0, 7, 0,    0,    0,     // type, id 7
        0,    0, 0, 0,    0,           // size, link flag
    };
    bytes.insert(bytes.end(), 10, 0);
    const CorrespBytes record = {
        0x2A, 0, 0, 0,                 // spec id 42
        0,                             // a byte from release 10 on
        1,    0, 0, 0, 9,    0, 0, 0,  // one child, 9
        0,    0,                       // no second children
        1,    0, 1, 0, 0x55, 0, 0, 0,  // one geometry id 0x55
        0,    0,                       // no reserved ids
        0,    0, 0, 0,                 // the bytes of release 13 on
        0,    0, 0, 0,                 // no Part 2
        0,    0, 0, 0,                 // no Part 2 Bis
    };
    bytes.insert(bytes.end(), record.begin(), record.end());
    g5r_CorrespReader reader;
    std::string message;
    ASSERT_TRUE(Read(reader, bytes, &message)) << message;
    EXPECT_TRUE(reader.stats.problems.empty()) << reader.stats.problems[0];
    EXPECT_EQ(reader.release, 16);
    EXPECT_EQ(reader.stats.part1Count, 1);
    ASSERT_EQ(reader.part1Blocks.size(), 1u);
    const Mfbrp_BlockPart1& b = reader.part1Blocks.at(7);
    EXPECT_EQ(b.specId, 42);
    EXPECT_EQ(b.children, (std::vector<std::int32_t>{9}));
    EXPECT_EQ(b.geometryIds, (std::vector<std::int32_t>{0x55}));
    EXPECT_TRUE(reader.part2Blocks.empty());

    // The same bytes a release earlier: the second word is the count.
    bytes[0] = 15;
    g5r_CorrespReader older;
    ASSERT_TRUE(Read(older, bytes, &message)) << message;
    EXPECT_EQ(older.stats.part1Count, 0);
    EXPECT_TRUE(older.part1Blocks.empty());
}

TEST_F(CorrespReaderTest, Part1RecordsByRelease)
{
    for (const int release : {7, 10, 11, 12, 13, 16, 18}) {
        for (const bool little : {true, false}) {
            SCOPED_TRACE(testing::Message() << "release " << release << (little ? " LE" : " BE"));
            CorrespStreamWriter w(release, little);
            CorrespPart1 first = Part1(5, 0x01020304, {40, 50}, {0, 0x77});
            first.second = {9};
            first.reserved = {1, 2};
            CorrespPart1 dropped = Part1(6, -1, {1});
            dropped.doNotReadLink = 1;
            w.part1 = {first, dropped, Part1(5, 8), Part1(7, 9)};
            g5r_CorrespReader reader;
            ASSERT_TRUE(Read(reader, w.Build()));
            EXPECT_EQ(reader.release, release);
            ASSERT_EQ(reader.part1Blocks.size(), 2u);  // 6 dropped, 5 replaced
            EXPECT_EQ(reader.part1Blocks.at(5).specId, 8);
            EXPECT_EQ(reader.part1Blocks.at(7).specId, 9);

            w.part1 = {first};
            g5r_CorrespReader single;
            ASSERT_TRUE(Read(single, w.Build()));
            const Mfbrp_BlockPart1& b = single.part1Blocks.at(5);
            EXPECT_EQ(b.specId, 0x01020304);  // little-endian whatever the order
            EXPECT_EQ(b.children, (std::vector<std::int32_t>{40, 50}));
            EXPECT_EQ(b.secondChildren,
                      release >= 10 ? std::vector<std::int32_t>{9} : std::vector<std::int32_t>{});
            EXPECT_EQ(b.geometryIds, (std::vector<std::int32_t>{0, 0x77}));
            EXPECT_EQ(b.read, 1);
        }
    }
}

TEST_F(CorrespReaderTest, Part3RecordsAndTheirEnd)
{
    CorrespStreamWriter w(14);
    const std::string colour("\x01\x02\x0A\x00\x01\x02\x14\x00\x01\x02\x1E\x00\x01\x02\xFF\x00",
                             16);
    w.part3 = std::vector<CorrespPart3>{
        Part3(1, 0, 77, "0x1A"),
        Part3(2, 4, 2, std::string(colour, 0, 16)),
        Part3(3, 9),
        Part3(1, 0, 78, "again"),  // replaces record 1
        Part3(4),
        Part3(5),
    };
    (*w.part3)[0].short1 = 3;
    (*w.part3)[1].value0 = 5;
    (*w.part3)[4].type = 4;  // ends Part 3
    g5r_CorrespReader reader;
    ASSERT_TRUE(Read(reader, w.Build()));
    ASSERT_EQ(reader.part3Blocks.size(), 3u);
    EXPECT_EQ(reader.part3Blocks.at(1).values[1], 78);
    EXPECT_EQ(reader.part3Blocks.at(1).text, U("again"));
    EXPECT_EQ(reader.part3Blocks.at(2).values[0], 5);
    EXPECT_EQ(reader.part3Blocks.at(2).text.size(), 16u);
    EXPECT_EQ(reader.part3Blocks.at(3).values[1], 0);
    ASSERT_EQ(reader.stats.problems.size(), 1u);
    EXPECT_NE(reader.stats.problems[0].find("type 4"), std::string::npos);

    // A size outside 0..60000 ends Part 3 too.
    w.part3 = std::vector<CorrespPart3>{Part3(1), Part3(2)};
    (*w.part3)[0].size = 60000;
    (*w.part3)[1].size = 60001;
    g5r_CorrespReader sized;
    ASSERT_TRUE(Read(sized, w.Build()));
    EXPECT_EQ(sized.part3Blocks.size(), 1u);

    // Checked access to the fixed arrays.
    Mfbrp_BlockPart3& b = reader.part3Blocks.at(2);
    EXPECT_EQ(b.Value(1), 2);
    EXPECT_THROW(b.Value(2), Kit_Exception);
    EXPECT_THROW(b.Short(-1), Kit_Exception);
    EXPECT_THROW(reader.part2Blocks[9].Flag(4), Kit_Exception);
}

TEST_F(CorrespReaderTest, Part3NeedsMoreThanFourBytesAndThenLinksParents)
{
    CorrespStreamWriter w(14);
    w.part1 = {Part1(1, 2)};
    w.part2 = {Part2(10, 1, {20, 99}), Part2(20, 1)};
    // No Part 3 at all, then four stray bytes: no linking.
    for (const std::size_t stray : {0u, 4u}) {
        w.trailer.assign(stray, 0);
        g5r_CorrespReader reader;
        ASSERT_TRUE(Read(reader, w.Build()));
        EXPECT_TRUE(reader.part2Blocks.at(20).parents.empty());
        EXPECT_EQ(reader.stats.part3End, -1);
    }
    // A count alone is only four bytes: still no Part 3.
    w.trailer.clear();
    w.part3 = std::vector<CorrespPart3>{};
    {
        g5r_CorrespReader reader;
        ASSERT_TRUE(Read(reader, w.Build()));
        EXPECT_TRUE(reader.part2Blocks.at(20).parents.empty());
    }
    w.part3 = std::vector<CorrespPart3>{Part3(1)};
    g5r_CorrespReader reader;
    ASSERT_TRUE(Read(reader, w.Build()));
    EXPECT_EQ(reader.part2Blocks.at(20).parents, (std::vector<std::int32_t>{10}));

    // A parent feature that is a pocket or a hole is refused.
    for (const int kind : {2, 3, 4}) {
        g5r_spec_link_state().featureKind = [kind](const g5r_SpecObject*) { return kind; };
        g5r_CorrespReader refused;
        ASSERT_TRUE(Read(refused, w.Build()));
        // No spec reader is current: the spec object is missing, so every
        // parent is accepted.
        EXPECT_EQ(refused.part2Blocks.at(20).parents.size(), 1u);
    }
}

TEST_F(CorrespReaderTest, TrailerOfNewerReleasesIsSkipped)
{
    CorrespStreamWriter w(14);
    w.part3 = std::vector<CorrespPart3>{Part3(1)};
    struct Case {
        CorrespBytes trailer;
        bool wellFormed;
    };
    const std::vector<Case> cases = {
        {{}, true},
        {w.Trailer({1}), true},                  // 6 bytes, R18-R20
        {w.Trailer({1, 2}), true},               // 10 bytes
        {w.Trailer({1, 2, 3, 4, 5, 6}), true},   // 26 bytes
        {{1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, true},  // R21-R22: four zero bytes follow
        {{4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {{4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0}, false},  // ids cut short
        {{1, 0, 1, 0, 0, 0, 7}, false},                             // not zero after the ids
    };
    for (const Case& c : cases) {
        w.trailer = c.trailer;
        const CorrespBytes bytes = w.Build();
        g5r_CorrespReader reader;
        ASSERT_TRUE(Read(reader, bytes));
        EXPECT_EQ(reader.part3Blocks.size(), 1u);
        EXPECT_EQ(reader.stats.part3End + reader.stats.trailerLength,
                  static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(reader.stats.trailerLength, static_cast<std::int64_t>(c.trailer.size()));
        EXPECT_EQ(reader.stats.trailerWellFormed, c.wellFormed);
    }
}

TEST_F(CorrespReaderTest, Part2BisItems)
{
    // A nested stream in the other byte order: only its Part-3 blocks are
    // kept, and the outer stream goes on in its own order.
    CorrespStreamWriter inner(14, false);
    inner.part1 = {Part1(90, 1)};
    inner.part2 = {Part2(91)};
    inner.part3 = std::vector<CorrespPart3>{Part3(92, 0, 3, "inner")};
    CorrespStreamWriter w(14, true);
    w.part1 = {Part1(1)};
    w.part2 = {Part2(10, 0, {20}), Part2(20)};
    w.bisPresent = true;
    w.bis = {w.NestedItem(inner.Build()), w.SubPartsItem(2, 1, {"ab", ""})};
    w.part3 = std::vector<CorrespPart3>{Part3(93, 0, 0x01020304)};
    g5r_CorrespReader reader;
    std::string message;
    ASSERT_TRUE(Read(reader, w.Build(), &message)) << message;
    EXPECT_TRUE(reader.stats.problems.empty()) << reader.stats.problems[0];
    EXPECT_EQ(reader.stats.nestedStreams, 1);
    EXPECT_EQ(reader.part1Blocks.size(), 1u);
    EXPECT_EQ(reader.part2Blocks.size(), 2u);
    ASSERT_EQ(reader.part3Blocks.size(), 2u);
    EXPECT_EQ(reader.part3Blocks.at(92).text, U("inner"));
    EXPECT_EQ(reader.part3Blocks.at(93).values[1], 0x01020304);
    // The nested Part 3 and the outer one both ask for parent links: one
    // entry each.
    EXPECT_EQ(reader.part2Blocks.at(20).parents, (std::vector<std::int32_t>{10}));

    // A damaged item is reported and skipped by its size.
    CorrespBytes broken = w.SubPartsItem(1, 0, {});
    broken[16] = 0x7F;  // SubPart1 count far beyond the item
    w.bis = {broken, w.NestedItem(inner.Build())};
    g5r_CorrespReader damaged;
    ASSERT_TRUE(Read(damaged, w.Build(), &message)) << message;
    ASSERT_EQ(damaged.stats.problems.size(), 1u);
    EXPECT_NE(damaged.stats.problems[0].find("SubPart1 count"), std::string::npos);
    EXPECT_EQ(damaged.part3Blocks.size(), 2u);
}

TEST_F(CorrespReaderTest, NestingIsBounded)
{
    CorrespBytes stream;
    for (int depth = 0; depth < g5r_CorrespReader::kMaxNesting + 3; ++depth) {
        CorrespStreamWriter w(14);
        w.part3 = std::vector<CorrespPart3>{Part3(static_cast<std::uint32_t>(100 + depth))};
        if (!stream.empty()) {
            w.bisPresent = true;
            w.bis = {w.NestedItem(stream)};
        }
        stream = w.Build();
    }
    g5r_CorrespReader reader;
    ASSERT_TRUE(Read(reader, stream));
    EXPECT_EQ(reader.stats.nestedStreams, g5r_CorrespReader::kMaxNesting + 1);
    EXPECT_EQ(reader.part3Blocks.size(),
              static_cast<std::size_t>(g5r_CorrespReader::kMaxNesting + 1));
    ASSERT_FALSE(reader.stats.problems.empty());
    EXPECT_NE(reader.stats.problems[0].find("nested"), std::string::npos);
}

// Counts and sizes that do not fit the stream refuse it with a message
// naming the field; a size inside the stream only loses its record.
TEST_F(CorrespReaderTest, DamagedCountsAndSizes)
{
    CorrespStreamWriter w(14);
    w.part1 = {Part1(1, -1, {2}, {5})};
    w.part2 = {Part2(10, 0, {20}, {5})};
    w.part2[0].text1 = w.Chars("x");
    w.bisPresent = true;
    w.bis = {w.SubPartsItem(0, 0, {})};
    w.part3 = std::vector<CorrespPart3>{Part3(1)};
    const CorrespBytes good = w.Build();
    {
        g5r_CorrespReader reader;
        ASSERT_TRUE(Read(reader, good));
    }
    // Offsets in the stream above (release 14, little-endian).
    const std::size_t part1 = 7, record1 = 11;
    const std::size_t children1 = record1 + 2 + 4 + 4 + 1 + 10 + 4 + 1;
    const std::size_t geometry1 = children1 + 4 + 4 + 2;
    const std::size_t part2 = geometry1 + 2 + 2 + 4 + 2 + 4;
    const std::size_t size2 = part2 + 4 + 2 + 4;
    const std::size_t bisItem = good.size() - 24 - 28;  // Part 3 and the item are 24 and 28 bytes
    struct Case {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        const char* message;  // empty: the stream still reads
    };
    const std::vector<Case> cases = {
        {"Part 1 count", part1, {0xFF, 0xFF, 0, 0}, "Part 1 count"},
        {"Part 1 child count", children1, {0xFF, 0xFF, 0xFF, 0x0F}, "Part 1 child count"},
        {"geometry-id count", geometry1, {0xFF, 0xFF}, "geometry-id count"},
        {"Part 2 count", part2, {0xFF, 0xFF, 0xFF, 0xFF}, "Part 2 count"},
        {"Part 2 size past the end", size2, {0, 0, 0, 0x08}, "runs past the stream end"},
        {"Part 2 size too small", size2, {3, 0, 0, 0}, ""},
        {"Part 2 Bis item size", bisItem, {0, 0x10, 0, 0x08}, "Part 2 Bis item size 134221824"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorrespBytes bytes = good;
        ASSERT_LE(c.offset + c.bytes.size(), bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        g5r_CorrespReader reader;
        std::string message;
        const bool read = Read(reader, bytes, &message);
        if (*c.message == '\0') {
            EXPECT_TRUE(read) << message;
            ASSERT_FALSE(reader.stats.problems.empty());
            EXPECT_NE(reader.stats.problems[0].find("Part 2 record 10 skipped"), std::string::npos);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    // Every truncation is refused or read short, never read past the end.
    for (std::size_t length = 0; length < good.size(); ++length) {
        g5r_CorrespReader reader;
        Read(reader,
             CorrespBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

class CorrespLoadTest : public CorrespReaderTest {
protected:
    // A current container with the streams, their ids in order.
    std::vector<std::int32_t> Container(std::vector<std::pair<std::int32_t, CorrespBytes>> streams)
    {
        auto directory = g5r_container_new(0);
        std::vector<std::int32_t> ids;
        for (auto& [type, bytes] : streams) {
            g5r_ContainerStream& stream = directory->AddStream("s", std::move(bytes));
            stream.InitForType(type, 0, *directory);
            ids.push_back(stream.id);
        }
        g5r_container_set_current(std::move(directory));
        return ids;
    }
};

TEST_F(CorrespLoadTest, StreamTypesAndTheCurrentReader)
{
    CorrespStreamWriter w(14);
    w.part2 = {Part2(10)};
    const std::vector<std::int32_t> ids =
        Container({{74, w.Build()}, {14, w.Build()}, {2, w.Build()}});
    g5r_Container* directory = g5r_container_get_current();
    EXPECT_EQ(g5r_corresp_is_loaded(), 0);
    EXPECT_THROW(g5r_corresp_get_reader(), Kit_Exception);

    struct Case {
        std::int32_t id;
        int status;
        const char* message;
    };
    // No main spec reader for type 14; type 2 holds no Corresp stream.
    const std::vector<Case> cases = {
        {ids[1], -1001, "no main spec reader"}, {ids[2], -1001, "stream type 2"}, {ids[0], 0, ""}};
    for (const Case& c : cases) {
        g5r_CorrespReader reader;
        EXPECT_EQ(g5r_corresp_read(reader, directory->FindById(c.id)), c.status);
        EXPECT_NE(g5r_corresp_last_error().find(c.message), std::string::npos);
    }
    g5r_CorrespReader reader;
    EXPECT_EQ(g5r_corresp_read(reader, nullptr), -1003);

    EXPECT_EQ(g5r_corresp_load(directory->FindById(ids[1])), -1003);
    EXPECT_EQ(g5r_corresp_is_loaded(), 0);
    ASSERT_EQ(g5r_corresp_load(directory->FindById(ids[0])), 0);
    EXPECT_EQ(g5r_corresp_get_reader().part2Blocks.size(), 1u);
    EXPECT_EQ(g5r_corresp_get_reader().part2Blocks.at(10).number, 1);
    g5r_corresp_free();
    EXPECT_EQ(g5r_corresp_get_current(), nullptr);
}

TEST_F(CorrespLoadTest, FeatureRecordsGiveSpecObjectsTheirGeometry)
{
    // A spec stream whose objects 2 and 4 are features.
    rivu_test::SpecStreamWriter spec(rivu_test::SpecKind::OSMX, 27, true);
    spec.objectCount = 6;
    std::vector<std::vector<std::uint8_t>> blocks, part2, part3;
    rivu_test::SpecBytes none = spec.NewBytes();
    none.Int(0);
    for (const std::int32_t id : {2, 4}) {
        rivu_test::SpecStreamWriter::Block block;
        block.id = id;
        block.lateType = "Pad";
        blocks.push_back(spec.ObjectBlock(block));
        part2.push_back(spec.ObjectLines({}, {}));
        part3.push_back(none.Data());
    }
    CorrespStreamWriter w(14);
    w.part1 = {Part1(1, 2, {}, {0x55}), Part1(2, 4, {}, {0x66}), Part1(3, 9, {}, {0x77})};
    w.part1[1].doNotReadLink = 1;
    const std::vector<std::int32_t> ids =
        Container({{5, spec.Build(blocks, part2, part3)}, {14, w.Build()}});
    ASSERT_EQ(g5r_doc_context_create(), 0);
    ASSERT_EQ(g5r_doc_build_stream_sets(2), 0);
    ASSERT_EQ(g5r_corresp_load(g5r_container_get_current()->FindById(ids[1])), 0)
        << g5r_corresp_last_error();
    g5r_SpecObject* object = nullptr;
    ASSERT_EQ(g5r_spec_get_object(object, 2), 1);
    EXPECT_EQ(object->geometryId, 0x55);
    ASSERT_EQ(g5r_spec_get_object(object, 4), 1);
    EXPECT_EQ(object->geometryId, -1);  // its record is dropped
    EXPECT_EQ(g5r_corresp_get_reader().part1Blocks.size(), 2u);

    // A parent whose feature is a pocket is refused, through the feature
    // layer's kind test.
    g5r_spec_link_state().featureKind = [](const g5r_SpecObject* o) {
        return o->objectId == 2 ? 2 : 0;
    };
    w.part2 = {Part2(10, 1, {30}), Part2(20, 3, {30}), Part2(30)};
    w.part3 = std::vector<CorrespPart3>{Part3(1)};
    g5r_ContainerStream stream;
    stream.SetPayload(w.Build());
    stream.streamType = 14;
    g5r_CorrespReader reader;
    ASSERT_EQ(g5r_corresp_read(reader, &stream), 0);
    EXPECT_EQ(reader.part2Blocks.at(30).parents, (std::vector<std::int32_t>{20}));
}

}  // namespace
