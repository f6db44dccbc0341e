// Code-page texts to Unicode: the name search over the whole table, the
// pages that decode (one known character each, through the system's
// converters), the pages that are refused, and the edges: odd double-byte
// texts, codes a page does not hold, units that are not bytes, empty texts.
#include "kit/drawings/g5r_codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

namespace {

Kit_string Units(std::initializer_list<char16_t> units)
{
    std::u16string text(units);
    return Kit_string(text.c_str());
}

std::u16string Text(const Kit_string& s) { return std::u16string(s.w_str(), s.len()); }

// The names in the order the search relies on.
const char* const kNames[] = {
    "DA932S", "DADT",  "DAFR",  "DAIT",   "DAJP",  "DASW",  "DAUK",  "DAUS",  "DEDT",  "DEFR",
    "DEIT",   "DEJP",  "DESW",  "DEUK",   "DEUS",  "DSDC",  "DSDT",  "DSES",  "DSFC",  "DSFT",
    "DSHB",   "DSIS",  "DSIT",  "DSJP",   "DSSD",  "DSUK",  "DSUS",  "ECN",   "EJP",   "EKR",
    "ETW",    "IA850", "IA932", "IA932S", "IA938", "IA943", "IE881", "IE882", "IE883", "IE884",
    "IE886",  "IE887", "IE888", "IE930",  "IE933", "S932",  "SET9",  "SF01",  "SF02",  "SF03",
    "XI1",    "XI2",   "XI3",   "XI4",    "XI5",   "XI646", "XI7",   "XI8",   "XI9",   ""};

TEST(CodePageTest, TableHoldsTheNamesInByteOrderWithTheEmptyEnd)
{
    auto table = g5r_codepage_table();
    ASSERT_EQ(std::size(kNames), table.size());
    const std::set<std::string> doubleByte = {"ECN",   "EJP",   "EKR",   "ETW",  "IA932",
                                              "IA938", "IA943", "IE930", "IE933"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(kNames[i]);
        EXPECT_STREQ(kNames[i], table[i].name);
        if (i > 0 && i + 1 < table.size()) {
            EXPECT_LT(std::strcmp(kNames[i - 1], kNames[i]), 0);
        }
        if (i + 1 == table.size()) continue;
        EXPECT_EQ(doubleByte.count(kNames[i]) ? 2 : 1, table[i].bytesPerChar);
        bool converts = table[i].kind == g5r_CodePageKind::Iconv ||
                        table[i].kind == g5r_CodePageKind::IconvShifted;
        EXPECT_EQ(converts, table[i].converter != nullptr);
        EXPECT_NE(nullptr, table[i].note);
    }
}

TEST(CodePageTest, FindsEveryNameAtItsIndexAndNothingElse)
{
    for (int i = 0; i + 1 < G5R_CODEPAGE_COUNT; ++i)
        EXPECT_EQ(i, g5r_codepage_find(Kit_string(kNames[i]))) << kNames[i];
    // The last real name too, though the empty end entry sorts before it.
    EXPECT_EQ(58, g5r_codepage_find(Kit_string("XI9")));
    for (const char* other : {"", "FOO", "xi1", "XI", "XI10", "A", "ZZZ", "DA932", "IA932SS"})
        EXPECT_EQ(-1, g5r_codepage_find(Kit_string(other))) << other;
    EXPECT_EQ(-1, g5r_codepage_find(Kit_string()));
}

struct KnownCharacter {
    const char* page;
    std::initializer_list<char16_t> source;  // a double-byte code low byte first
    char16_t expected;
};

// One character per page that decodes; every such page must be here.
const KnownCharacter kKnown[] = {
    {"DAUS", {0xE9}, 0x00E9},        {"ECN", {0xA1, 0xA1}, 0x3000},
    {"ECN", {0xD0, 0xD6}, 0x4E2D},   {"EJP", {0xFC, 0xC6}, 0x65E5},
    {"EKR", {0xD1, 0xC7}, 0xD55C},   {"ETW", {0xA1, 0xC4}, 0x4E00},
    {"IA850", {0x81}, 0x00FC},       {"IA932", {0x40, 0x81}, 0x3000},
    {"IA932", {0xEA, 0x88}, 0x4E00}, {"IA932S", {0xB1}, 0xFF71},
    {"IA943", {0xA0, 0x82}, 0x3042}, {"IE930", {0x41, 0x45}, 0x4E00},
    {"IE933", {0x40, 0x40}, 0x3000}, {"XI1", {0xE9}, 0x00E9},
    {"XI2", {0xB1}, 0x0105},         {"XI3", {0xA1}, 0x0126},
    {"XI4", {0xA1}, 0x0104},         {"XI5", {0xD0}, 0x0430},
    {"XI646", {0x41}, 0x0041},       {"XI7", {0xE1}, 0x03B1},
    {"XI8", {0xE0}, 0x05D0},         {"XI9", {0xF0}, 0x011F},
};

TEST(CodePageTest, EveryConvertingPageDecodesAKnownCharacter)
{
    std::set<std::string> tested;
    for (const KnownCharacter& c : kKnown) {
        SCOPED_TRACE(c.page);
        Kit_string out;
        g5r_CodePageReport report;
        ASSERT_EQ(0, g5r_codepage_decode(Units(c.source), Kit_string(c.page), out, &report));
        EXPECT_EQ(std::u16string(1, c.expected), Text(out));
        EXPECT_EQ(1, report.characters);
        EXPECT_EQ(1, report.converted);
        EXPECT_EQ(0, report.unconverted);
        tested.insert(c.page);
    }
    for (const g5r_CodePage& page : g5r_codepage_table())
        if (page.kind != g5r_CodePageKind::None) {
            EXPECT_TRUE(tested.count(page.name)) << page.name;
        }
}

TEST(CodePageTest, UnknownAndRefusedPagesLeaveTheDestinationUntouched)
{
    for (const char* name : {"FOO", "", "DSUS", "DAJP", "IA938", "IE881", "S932", "SET9", "SF01"}) {
        SCOPED_TRACE(name);
        Kit_string out("kept");
        g5r_CodePageReport report;
        report.converted = 7;
        EXPECT_EQ(-1, g5r_codepage_decode(Units({0x41, 0x42}), Kit_string(name), out, &report));
        EXPECT_EQ(u"kept", Text(out));
        EXPECT_EQ(7, report.converted);
    }
    Kit_string out("kept");
    EXPECT_EQ(-1, g5r_codepage_convert(-1, Units({0x41}), out));
    EXPECT_EQ(-1, g5r_codepage_convert(G5R_CODEPAGE_COUNT, Units({0x41}), out));
    EXPECT_EQ(-1, g5r_codepage_convert(G5R_CODEPAGE_COUNT - 1, Units({0x41}), out));
    EXPECT_EQ(u"kept", Text(out));
}

TEST(CodePageTest, LatinAndIdentityPagesConvertByteByByte)
{
    // Bytes 1..255 (0 would end the wide text), given both as plain units and
    // as sign-extended bytes.
    std::string bytes;
    std::u16string expected;
    for (int b = 1; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
        expected.push_back(static_cast<char16_t>(b));
    }
    Kit_string widened;
    widened.assign(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(0xFFFF, widened.at(254));
    for (const char* page : {"XI1", "DAUS"}) {
        SCOPED_TRACE(page);
        Kit_string out;
        g5r_CodePageReport report;
        ASSERT_EQ(
            0, g5r_codepage_decode(Kit_string(expected.c_str()), Kit_string(page), out, &report));
        EXPECT_EQ(expected, Text(out));
        EXPECT_EQ(255, report.converted);
        ASSERT_EQ(0, g5r_codepage_decode(widened, Kit_string(page), out));
        EXPECT_EQ(expected, Text(out));
    }
}

TEST(CodePageTest, EmptySourceGivesAnEmptyText)
{
    for (const char* page : {"XI1", "DAUS", "IA932", "IE930"}) {
        Kit_string out("kept");
        g5r_CodePageReport report;
        ASSERT_EQ(0, g5r_codepage_decode(Kit_string(u""), Kit_string(page), out, &report)) << page;
        EXPECT_FALSE(out.IsNull()) << page;
        EXPECT_EQ(0, out.len()) << page;
        EXPECT_EQ(0, report.characters) << page;
    }
}

TEST(CodePageTest, DoubleBytePagesPairUnitsLowByteFirst)
{
    Kit_string out;
    g5r_CodePageReport report;
    // Sign-extended bytes as a narrow text widens them.
    Kit_string widened;
    widened.assign("\x40\x81\xEA\x88", 4);
    ASSERT_EQ(0, g5r_codepage_decode(widened, Kit_string("IA932"), out, &report));
    EXPECT_EQ(u"\u3000\u4E00", Text(out));
    // An odd trailing unit is not a character.
    ASSERT_EQ(0, g5r_codepage_decode(Units({0x40, 0x81, 0x41}), Kit_string("IA932"), out, &report));
    EXPECT_EQ(u"\u3000", Text(out));
    EXPECT_EQ(1, report.characters);
    EXPECT_EQ(1, report.droppedUnits);
    // One unit alone makes no character of a double-byte page.
    ASSERT_EQ(0, g5r_codepage_decode(Units({0x81}), Kit_string("ECN"), out, &report));
    EXPECT_EQ(0, out.len());
    EXPECT_EQ(0, report.characters);
    EXPECT_EQ(1, report.droppedUnits);
}

struct NotHeld {
    const char* page;
    std::initializer_list<char16_t> source;
    std::u16string expected;
    int unconverted;
};

TEST(CodePageTest, CodesThePageDoesNotHoldWriteNothingAndAreCounted)
{
    const NotHeld cases[] = {
        // GB 2312 row 10 is empty.
        {"ECN", {0xA1, 0xA1, 0xA1, 0xAA, 0xD0, 0xD6}, u"\u3000\u4E2D", 1},
        // Two ASCII bytes are not one double-byte code.
        {"EKR", {0x41, 0x42, 0xD1, 0xC7}, u"\uD55C", 1},
        // A lead byte followed by a byte no character continues with.
        {"IA932", {0x7F, 0x81, 0x40, 0x81}, u"\u3000", 1},
        // Single bytes outside the page, or units that are not bytes.
        {"XI8", {0x41, 0xA1, 0x42}, u"AB", 1},
        {"XI646", {0x80, 0x41}, u"A", 1},
        {"XI1", {0x0141, 0x41, 0x3000}, u"A", 2},
        {"DAUS", {0x0100, 0x41}, u"A", 1},
        {"IA932S", {0x81, 0xB1}, u"\uFF71", 1},
        {"IE930", {0x41, 0x45, 0x0E, 0x0F}, u"\u4E00", 1},
    };
    for (const NotHeld& c : cases) {
        SCOPED_TRACE(c.page);
        Kit_string out;
        g5r_CodePageReport report;
        ASSERT_EQ(0, g5r_codepage_decode(Units(c.source), Kit_string(c.page), out, &report));
        EXPECT_EQ(c.expected, Text(out));
        EXPECT_EQ(c.unconverted, report.unconverted);
        EXPECT_EQ(report.characters, report.converted + report.unconverted);
    }
}

}  // namespace
