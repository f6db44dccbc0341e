// Modeller version texts, the reader class they choose, and the header check.
#include "kit/cgm/g5r_cgm_version.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/read_options_scope.h"
#include "tests/support/v5_byte_writer.h"

namespace {

// The reader classes a version text can select, as plain values that the table below can hold and
// a failed check can compare.
enum class Class { Plain, ThreeDS, Spring, Fall };

// One text with everything expected from it: the number and kind the parser gives, and the class
// of reader built for a header holding that text.
struct VersionCase {
    const char* text;
    std::int32_t number;
    std::int32_t kind;
    Class readerClass;
};

// Compares exact dynamic types, so the order of the tests doesn't matter even if one reader class
// derives from another. A class outside the three named ones comes back as Plain.
Class ClassOf(const g5r_CgmReader& reader)
{
    if (typeid(reader) == typeid(g5r_CgmReader3DS2010Fall)) return Class::Fall;
    if (typeid(reader) == typeid(g5r_CgmReader3DS2010Spring)) return Class::Spring;
    if (typeid(reader) == typeid(g5r_CgmReader3DS)) return Class::ThreeDS;
    return Class::Plain;
}

// Builds a header as byte order mark, a fixed word, text length and text. The length is passed
// apart from the text so that a case can make them disagree: Header("abc", 4) claims one byte more
// than it holds.
std::vector<std::uint8_t> Header(const std::string& text, std::int32_t length, bool little = true)
{
    rivu_test::ByteWriter out(little);
    out.U8(little ? 1 : 0).U32(100).U32(static_cast<std::uint32_t>(length)).Text(text);
    return out.Take();
}

class CgmVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Sends each text down two routes, the parser alone and a reader built from a header, and expects
// the same number and kind from both.
TEST_P(CgmVersionTest, TextGivesNumberKindAndReaderClass)
{
    const VersionCase& c = GetParam();
    // No row expects -9, so a parser that returned without setting the kind would fail even on
    // unknown texts, whose kind is 0.
    std::int32_t kind = -9;
    EXPECT_EQ(g5r_cgm_parse_modeler_version(c.text, kind), c.number);
    EXPECT_EQ(kind, c.kind);
    const std::string text = c.text;
    const std::vector<std::uint8_t> bytes = Header(text, static_cast<std::int32_t>(text.size()));
    const std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(ClassOf(*reader), c.readerClass);
    EXPECT_EQ(reader->versionNumber, c.number);
    EXPECT_EQ(reader->versionKind, c.kind);
}

// Near-identical rows pin down precedence. JMB gives kind 2 at release 17 but 4 at 19, R207
// overrides the earlier R12, and 2010Fall wins over 2010Spring when both appear. 2009Fall counts
// only beside the 3ds.com marker.
INSTANTIATE_TEST_SUITE_P(Texts, CgmVersionTest,
                         ::testing::Values(
                             // Texts written by the releases of real files.
                             VersionCase{"  V5R18-FDN:102006", 18, 4, Class::Plain},
                             VersionCase{"  V5R19-JMA:112007", 19, 4, Class::Plain},
                             VersionCase{"www.3ds.com/2009Fall", 20, 5, Class::ThreeDS},
                             VersionCase{"2011Spring@3ds.com", 210, 7, Class::Fall},
                             VersionCase{"2011Fall@3ds.com", 210, 7, Class::Fall},
                             VersionCase{"2012Spring@xgm", 210, 7, Class::Fall},
                             VersionCase{"2014Fall@3DExperience", 210, 7, Class::Fall},
                             VersionCase{"2015Fall@Prototype", 210, 7, Class::Fall},
                             VersionCase{"2023Fall@3DExperience", 210, 7, Class::Fall},
                             // The rules for older and marker texts.
                             VersionCase{"V5R18 JMA", 18, 1, Class::Plain},
                             VersionCase{"V5R17 JMB", 17, 2, Class::Plain},
                             VersionCase{"V5R16 JMC", 16, 3, Class::Plain},
                             VersionCase{"V5R19 JMB", 19, 4, Class::Plain},
                             VersionCase{"CXR14", 14, 0, Class::Plain},
                             VersionCase{"CGA-V2R8", 8, 0, Class::Plain},
                             VersionCase{"V5R12 JMA R207", 207, 4, Class::Plain},
                             VersionCase{"2010Fall", 210, 7, Class::Fall},
                             VersionCase{"2010Spring", 209, 6, Class::Spring},
                             VersionCase{"2010Spring 2010Fall", 210, 7, Class::Fall},
                             VersionCase{"3ds.com 2010Spring", 209, 6, Class::Spring},
                             VersionCase{"2009Fall", -1, 0, Class::Plain},
                             VersionCase{"nothing known", -1, 0, Class::Plain},
                             VersionCase{"", -1, 0, Class::Plain}));

TEST(CgmVersionSeasonTest, DatedTextsCarryTheirSeason)
{
    // Both 2011 texts parse to number 210 and kind 7, so of these values only the season tells
    // them apart.
    EXPECT_EQ(g5r_cgm_decode_modeler_version("2011Spring@3ds.com").season, g5r_kSeason2011Spring);
    EXPECT_EQ(g5r_cgm_decode_modeler_version("2011Fall@3ds.com").season, g5r_kSeason2011Fall);
    EXPECT_EQ(g5r_cgm_decode_modeler_version("www.3ds.com/2009Fall").season,
              g5r_cgm_season(2009, true));
    EXPECT_EQ(g5r_cgm_decode_modeler_version("  V5R19-JMA:112007").season, 0);
}

TEST(CgmHeaderTest, TextLengthsOutsideTheirRangeAreRefused)
{
    const std::string text(1000, 'x');
    // Both long texts are present in full, so 1001 is refused for the limit itself and not for
    // running past the end.
    EXPECT_NE(g5r_cgm_create_reader(Header(text, 1000)), nullptr);
    EXPECT_EQ(g5r_cgm_create_reader(Header(text + "x", 1001)), nullptr);
    EXPECT_EQ(g5r_cgm_create_reader(Header("abc", -1)), nullptr);
    // A length past the stream's end.
    EXPECT_EQ(g5r_cgm_create_reader(Header("abc", 4)), nullptr);
    // Too short for a header at all; empty.
    EXPECT_EQ(g5r_cgm_create_reader(std::vector<std::uint8_t>{1, 0, 0}), nullptr);
    EXPECT_EQ(g5r_cgm_create_reader(std::span<const std::uint8_t>()), nullptr);
}

struct CheckCase {
    const char* text;
    int strict;
    int expected;
};

TEST(CgmHeaderTest, CheckHeaderCodesByRelease)
{
    // The strict flag changes both limit and code: release 9 passes only the lenient check, while
    // release 6 fails both, with 2051 or -27. A text naming no release passes the lenient check
    // instead of counting as old.
    const CheckCase cases[] = {
        {"V5R6", 0, 2051}, {"V5R6", 1, -27},    {"V5R9", 1, -27},      {"V5R9", 0, 0},
        {"V5R10", 1, 0},   {"V5R18-FDN", 0, 0}, {"www.3ds.com", 1, 0}, {"2011Fall", 0, 0},
        {"unknown", 0, 0}, {"V5R4", 0, 2051},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        // Written big-endian: a length of 4 taken in the wrong order would be 67108864, and no
        // reader would be created.
        const auto bytes = Header(text, static_cast<std::int32_t>(text.size()), false);
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->Cursor().ByteOrder(), 0);
        EXPECT_EQ(g5r_cgm_check_header(*reader, c.strict), c.expected);
    }
}

TEST(CgmHeaderTest, UnknownVersionsFailTheInventoryUnlessTheNewestLayoutIsChosen)
{
    g5r_cgm_state().reset();
    const std::vector<std::uint8_t> bytes = rivu_test::CgmUnknownVersionStream();
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->ReadInventory(), 1);
    // Set only after the first read, so that one runs under the default options. The second uses a
    // new reader on the same bytes, leaving the option as the only difference.
    rivu_test::ReadOptionsScope options;
    options->cgmOptionalRecords = 1;
    auto again = g5r_cgm_create_reader(bytes);
    EXPECT_EQ(again->ReadInventory(), 0);
    EXPECT_EQ(again->streamFlags, 0x000b);
    g5r_cgm_state().reset();
}

}  // namespace
