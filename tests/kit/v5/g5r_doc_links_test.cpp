// The document link table: link texts parsed into names and kinds, and the
// document-property stream read in either byte order, ending cleanly where
// the stream ends.
#include "kit/v5/g5r_doc_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_part_writer.h"

namespace {

TEST(DocLinkTextTest, ParsesEachForm)
{
    struct Case {
        const char* name;
        std::string text;
        const char* kind;
        const char* linked;
    };
    const Case cases[] = {
        {"Catia",
         std::string("CATIA") + "abcd" + "\x07" + "CATPart" + std::string("\x09\x00", 2) +
             "Part1.0.1",
         "CATPart", "Part1.0.1"},
        {"CatiaRestOfText",
         std::string("CATIA") + "abcd" + "\x07" + "CATPart" + "  " + "Gear.CATPart", "CATPart",
         "Gear.CATPart"},
        {"Unloadable", "xxCATUnloadable  Wheel.CATPart", "CATUnloadable", "Wheel.CATPart"},
        {"DocIdPlain", std::string("DocId") + std::string("\x0e\x00", 2) + "Axle.CATPart..",
         "DocId", "Axle.CATPart.."},
        {"DocIdTyped",
         std::string("DocId") + "  " + "\x01" + "\x02" + "ab" + "\x0a" + "CATProduct" + "  " +
             "Top.CATProduct",
         "CATProduct", "Top.CATProduct"},
        // A length past the end is cut to what remains.
        {"LengthPastEnd", std::string("CATIA") + "abcd" + "\x7f" + "CATPart", "CATPart", ""},
        {"NoMarker", "nothing here", "KIT_UNKNOWN", ""},
    };
    for (const Case& c : cases) {
        std::string name, kind;
        g5r_parse_doc_link(c.text, name, kind);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(name, c.linked) << c.name;
    }
}

class DocLinkStreamTest : public ::testing::Test {
protected:
    void TearDown() override { g5r_v5_state().reset(); }

    int Read(std::vector<std::uint8_t> bytes)
    {
        directory = g5r_container_new(0);
        g5r_ContainerStream& stream = directory->AddStream("links", std::move(bytes));
        return g5r_read_doc_links(stream, table);
    }

    std::unique_ptr<g5r_Container> directory;
    std::map<std::int32_t, g5r_DocumentRef> table;
};

TEST_F(DocLinkStreamTest, ReadsLinksInEitherByteOrder)
{
    const std::string self = std::string("CATIA") + "abcd" + "\x0a" + "CATProduct" + "  " + "Top";
    const std::string part =
        std::string("CATIA") + "abcd" + "\x07" + "CATPart" + "  " + "P.CATPart";
    for (bool little : {true, false}) {
        table.clear();
        ASSERT_EQ(Read(rivu_test::WriteDocLinkStream(little, {{0, self}, {5, part}, {5, self}})), 0)
            << little;
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0].name, "Top");
        // A number met twice keeps the later reference.
        EXPECT_EQ(table[5].name, "Top");
    }
}

// The identifier a link carries, as a real product stores it: 0x11 counts
// the 17 bytes after it, a 0x03 and the 16 bytes of the identifier, here
// that of the linked part's product container (Cont_56c00001_2408_627a9519_1db).
TEST_F(DocLinkStreamTest, LinkIdentifierFollowsItsTwoLeadBytes)
{
    const std::string identifier(
        "\x56\xc0\x00\x01\x00\x00\x24\x08"
        "\x62\x7a\x95\x19\x00\x00\x01\xdb",
        16);
    const std::string text =
        std::string("CATIA") + "abcd" + "\x07" + "CATPart" + "  " + "P.CATPart";
    struct Case {
        const char* name;
        std::string link;
        Kit_UUID uuid;
    };
    const Case cases[] = {
        {"identified", std::string("\x11\x03") + identifier + text,
         Kit_UUID(0x56c00001, 0x2408, 0x627a9519, 0x1db)},
        // Too short to hold the lead bytes and the identifier.
        {"short", std::string("\x11\x03") + identifier.substr(0, 15), Kit_UUID()},
        {"no lead", std::string("\x12\x03") + identifier + text, Kit_UUID()},
    };
    for (const Case& c : cases) {
        table.clear();
        ASSERT_EQ(Read(rivu_test::WriteDocLinkStream(true, {{0, text}, {4, c.link}})), 0) << c.name;
        EXPECT_EQ(table[4].uuid, c.uuid) << c.name;
    }
}

TEST_F(DocLinkStreamTest, StopsAtTheEndOfADamagedStream)
{
    const std::string part =
        std::string("CATIA") + "abcd" + "\x07" + "CATPart" + "  " + "P.CATPart";
    const std::vector<std::uint8_t> whole =
        rivu_test::WriteDocLinkStream(true, {{0, part}, {3, part}});
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        table.clear();
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_EQ(Read(cut), -1001) << size;
    }
    // A link count far beyond the bytes is refused before anything is read.
    std::vector<std::uint8_t> huge = whole;
    const std::size_t countAt = 1 + 4 + 17 + 12 + 2 + 4 + 2 + 10;
    huge[countAt] = 0xff;
    huge[countAt + 1] = 0xff;
    huge[countAt + 2] = 0xff;
    table.clear();
    EXPECT_EQ(Read(huge), -1001);
}

// A link table read from damaged bytes is refused as an error (the
// document's catalogues and linked documents are lost with it) and nothing
// of it is kept: a zeroed header would read as a table of one link, a
// count read too small would leave the other links unread, both without
// a fault of their own.
TEST_F(DocLinkStreamTest, ADamagedTableIsRefusedAsAnError)
{
    const std::string part = rivu_test::DocLinkText("CATPart", "P.CATPart");
    const std::vector<std::uint8_t> whole =
        rivu_test::WriteDocLinkStream(true, {{0, part}, {3, part}, {4, part}});
    constexpr std::size_t countAt = 1 + 4 + 17 + 12 + 2 + 4 + 2 + 10;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;  // empty: read whole
    };
    const Case cases[] = {
        {"whole", [](std::vector<std::uint8_t>&) {}, ""},
        {"header zeroed",
         [](std::vector<std::uint8_t>& b) { std::fill(b.begin(), b.begin() + 40, 0); },
         "first block length at 0x1 is neither 17 nor 17 byte-swapped"},
        {"link count read one short", [](std::vector<std::uint8_t>& b) { b[countAt] = 1; },
         "bytes before the stream's end, not at its end record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        table.clear();
        std::vector<std::uint8_t> bytes = whole;
        c.damage(bytes);
        const bool whole_read = *c.reason == '\0';
        EXPECT_EQ(Read(bytes), whole_read ? 0 : -1001);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), whole_read ? 0u : 1u);
        EXPECT_EQ(table.size(), whole_read ? 3u : 0u);
        if (whole_read) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_EQ(kept[0].stream, "document links");
        EXPECT_NE(kept[0].message.find(c.reason), std::string::npos) << kept[0].message;
        // What a part read without them shows is said with it.
        EXPECT_NE(kept[0].message.find("no feature has its kind, and the construction geometry "
                                       "the feature tree hides (sketch axes and the like) comes "
                                       "as geometry"),
                  std::string::npos)
            << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
}

}  // namespace
