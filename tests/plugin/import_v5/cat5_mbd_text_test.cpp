// The annotation text vocabulary of the model-based-definition import: the
// GD&T codes of characters and tolerance types, tokens of tolerance texts,
// the debug names, multipliers and the parse of dimension texts into a
// value with tolerances (and the placeholder of a text that does not parse).
#include "plugin/import_v5/cat5_mbd_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_string.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using B = Kit_TextSubType;

// Turns bit positions into one mask, so a position given twice changes nothing. Positions must be
// below 32: a larger shift is undefined and would not compile in the constants below.
constexpr std::uint32_t Bits(std::initializer_list<B::Bit> bits)
{
    std::uint32_t word = 0;
    for (B::Bit bit : bits) word |= 1u << bit;
    return word;
}

// One piece of a dimension text as the kit delivers it: the text, its numeric type (0 prefix, 2
// value, 6 tolerance, 23 text added on the right, as the debug names test shows) and its mask of
// sub type bits.
struct Piece {
    std::u16string text;
    int type;
    std::uint32_t sub;
};

// Builds a kit text list in the order of the pieces. The order counts, since the parser reads a
// tolerance and its sign as neighbours.
Kit_AnnotationTextList Texts(const std::vector<Piece>& pieces)
{
    Kit_AnnotationTextList list;
    for (const Piece& p : pieces) {
        Kit_AnnotationText text;
        // The kit's getters return references here, so assigning to their result fills the text's
        // own fields.
        text.GetString() = Kit_string(p.text.c_str());
        text.GetTextType() = p.type;
        text.GetSubType().Word() = p.sub;
        list.AddText(text);
    }
    return list;
}

TEST(MbdSymbols, EveryCodeHasItsNameAndOthersNone)
{
    // The position in this array is the symbol code. The numbers used in the other tests can be
    // looked up here: 12 is ePosition, 15 ePipe, 16 eDiameter, 17 eModMMC.
    const char* names[] = {"eNoSymbol",
                           "eStraightness",
                           "eFlatness",
                           "eCircularity",
                           "eCylindricity",
                           "eParallelism",
                           "ePerpendicularity",
                           "eAngularity",
                           "eProfileOfLine",
                           "eProfileOfSurf",
                           "eCircularRunout",
                           "eTotalRunout",
                           "ePosition",
                           "eConcentricity",
                           "eSymmetry",
                           "ePipe",
                           "eDiameter",
                           "eModMMC",
                           "eModLMC",
                           "eModRFS",
                           "eDatumTarget",
                           "eModProject",
                           "eModProfile",
                           "eModFreeState",
                           "eModTangentPlane",
                           "eModStatTol",
                           "eModBetween",
                           "eModArcLen",
                           "ePlusMinus",
                           "eDegrees",
                           "eDepth",
                           "eCounterSink",
                           "eCounterBore",
                           "eSurfaceFinish",
                           "eMbdAddin"};
    // Stops the test when the number of codes changes, before the loop could read past the end of
    // the array.
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(kMbdSymbolCount));
    for (int code = 0; code < kMbdSymbolCount; ++code) {
        EXPECT_STREQ(mbd_SymbolName(code), names[code]) << code;
    }
    // With 35 names the last valid code is 34, so 35 is the first one past the end and -1 the
    // nearest below the start.
    for (int code : {-1, 35, 1000}) EXPECT_STREQ(mbd_SymbolName(code), "???") << code;
}

TEST(MbdSymbols, CharactersOfTheAnnotationFonts)
{
    // Several characters may share a code, such as 0x2040 and 0x2322 for 27. 0xFF7C has the same
    // low byte as the pipe 0x007C: a lookup that cut the character to eight bits would give 15 for
    // it instead of 0.
    const struct {
        std::uint16_t character;
        int code;
    } cases[] = {
        {0x007C, 15},
        {0x00B0, 29},
        {0x00B1, 28},
        {0x2040, 27},
        {0x2322, 27},
        {0x2194, 26},
        {0x21FF, 26},
        {0x27F7, 26},
        {0x2197, 10},
        {0x21A7, 30},
        {0x2220, 7},
        {0x22A5, 6},
        {0x2300, 16},
        {0x2312, 8},
        {0x25E0, 8},
        {0x2313, 9},
        {0x25B1, 2},
        {0x25CB, 3},
        {0x25EF, 3},
        {0x25CE, 13},
        {0x2316, 12},
        {0x232D, 4},
        {0x232F, 14},
        {0x2330, 11},
        {0x2334, 32},
        {0x2335, 31},
        {0x23E4, 1},
        {0x24BB, 23},
        {0x24C1, 18},
        {0x24C2, 17},
        {0x24C5, 21},
        {0x24C8, 19},
        {0x24C9, 24},
        {0x24CA, 22},
        {0x2AFD, 5},
        // Neighbours and plain characters are no symbols.
        {0x0000, 0},
        {'A', 0},
        {'x', 0},
        {0x2301, 0},
        {0x24C3, 0},
        {0xFF7C, 0},
        {0xFFFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mbd_SymbolFromChar(c.character), c.code) << std::hex << c.character;
    }
}

TEST(MbdSymbols, ToleranceTypesGiveTheirCharacteristic)
{
    // Indexed by tolerance type. The two numberings agree up to 4 and then part: type 5 gives code
    // 8, type 10 gives code 12. Types 0 and 15 have no characteristic and give 0, as does a
    // negative type.
    const int expected[] = {0, 1, 2, 3, 4, 8, 9, 7, 6, 5, 12, 13, 14, 10, 11, 0};
    for (int type = 0; type < 16; ++type) {
        EXPECT_EQ(mbd_FrameSymbolFromToleranceType(type), expected[type]) << type;
    }
    EXPECT_EQ(mbd_FrameSymbolFromToleranceType(-1), 0);
}

TEST(MbdTokens, ModifiersAreTheMaterialAndZoneCodes)
{
    for (int code = 0; code < kMbdSymbolCount; ++code) {
        MbdToken token;
        token.kind = MbdToken::kSymbol;
        token.symbol = code;
        // Code 20, eDatumTarget, lies between the two ranges and is no modifier, so a single range
        // from 17 to 27 would be wrong.
        const bool modifier = (code >= 17 && code <= 19) || (code >= 21 && code <= 27);
        EXPECT_EQ(token.IsModifier(), modifier) << code;
        // The code alone does not decide: a text token that happens to carry a modifier's code
        // must still answer no.
        token.kind = MbdToken::kText;
        EXPECT_FALSE(token.IsModifier()) << code;
    }
}

TEST(MbdTokens, TextsSplitIntoSymbolsAndRuns)
{
    // Kind 0 is a run of text and kind 1 a symbol. A symbol token has an empty text and a text
    // token has symbol 0, so the unused field is checked as well.
    struct Expected {
        int kind;
        std::string text;
        int symbol;
    };
    const struct {
        std::u16string text;
        std::vector<Expected> tokens;
    } cases[] = {
        {u"", {}},
        {u"A", {{0, "A", 0}}},
        // Diameter, 0.1, circled M.
        {u"\u23000.1\u24C2", {{1, "", 16}, {0, "0.1", 0}, {1, "", 17}}},
        {u"0.05\u24C5 12", {{0, "0.05", 0}, {1, "", 21}, {0, " 12", 0}}},
        {u"\u2316\u2300", {{1, "", 12}, {1, "", 16}}},
        // A character beyond ASCII that is no symbol stays in its run.
        {u"\u00E9t\u00E9", {{0, "\xC3\xA9t\xC3\xA9", 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<MbdToken> tokens = mbd_Tokenize(Kit_string(c.text.c_str()));
        // The sizes must agree before the loop indexes both lists. Blanks belong to the run they
        // stand in, so the third token of the projected tolerance is " 12", not "12".
        ASSERT_EQ(tokens.size(), c.tokens.size()) << Kit_string(c.text.c_str()).Utf8();
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].kind, c.tokens[i].kind) << i;
            EXPECT_EQ(tokens[i].text, c.tokens[i].text) << i;
            EXPECT_EQ(tokens[i].symbol, c.tokens[i].symbol) << i;
        }
    }
    EXPECT_TRUE(mbd_Tokenize(Kit_string()).empty());
}

TEST(MbdTokens, SymbolsShowTheAddinsCharacterOrOWithoutIt)
{
    // A symbol's text depends on whether an add-in is loaded. Resetting first makes the fallback
    // "o" independent of the tests that ran before.
    ResetMbdAddin();
    MbdToken symbol;
    symbol.kind = MbdToken::kSymbol;
    symbol.symbol = 16;
    EXPECT_EQ(symbol.GetText(), "o");
    // The kind is left at its default here, and the token still gives back its own text.
    MbdToken text;
    text.text = "0.1";
    EXPECT_EQ(text.GetText(), "0.1");
}

TEST(MbdTexts, MultiplierIsTheNumberBeforeAnX)
{
    // Blanks may stand between the number and the x, other characters may not: "4 x" gives 4 but
    // "4 y x" gives 0. Text before the number is passed over and the first match wins. 2147483647
    // is the largest 32-bit int; the longer number does not fit and gives 0 rather than a wrapped
    // value.
    const struct {
        const char* text;
        int multiplier;
    } cases[] = {
        {"4x", 4},
        {"4 x", 4},
        {"4X", 4},
        {"12  X ", 12},
        {"ab 3x", 3},
        {"x4", 0},
        {"4", 0},
        {"", 0},
        {"4 y x", 0},
        {"4x 5x", 4},
        {"0x", 0},
        {"99999999999x", 0},
        {"2147483647x", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(mbd_ParseMultiplier(c.text), c.multiplier) << c.text;
}

TEST(MbdTexts, DebugNamesOfTypesAndSubTypes)
{
    EXPECT_STREQ(mbd_TextTypeName(0), "kit_text_type_prefix");
    EXPECT_STREQ(mbd_TextTypeName(13), "kit_text_type_roughness_text1");
    EXPECT_STREQ(mbd_TextTypeName(18), "kit_text_type_roughness_text6");
    EXPECT_STREQ(mbd_TextTypeName(25), "kit_text_type_text_add_bottom");
    // 25 is the last type with a name, so 26 and -1 test both edges of the table.
    EXPECT_STREQ(mbd_TextTypeName(26), "???");
    EXPECT_STREQ(mbd_TextTypeName(-1), "???");

    const Kit_AnnotationTextList texts = Texts({
        {u"25", 2, Bits({B::Mainvalpart})},
        {u"0.1", 6, Bits({B::TolBloc, B::TolSymetricalTol})},
        {u"H7", 23, 0},
    });
    // A bar stands before each name, including the first. A text without any bit gives
    // "|NotDefined", so the description keeps its shape.
    EXPECT_EQ(mbd_TextSubTypeNames(texts.GetText(0)), "|Mainvalpart");
    EXPECT_EQ(mbd_TextSubTypeNames(texts.GetText(1)), "|TolBloc|TolSymetricalTol");
    EXPECT_EQ(mbd_TextSubTypeNames(texts.GetText(2)), "|NotDefined");
    // The separator also follows the last entry, so the trailing comma and blank belong to the
    // expected text.
    EXPECT_EQ(mbd_DescribeTexts(texts),
              "'25' (kit_text_type_value, |Mainvalpart), "
              "'0.1' (kit_text_type_tolerance, |TolBloc|TolSymetricalTol), "
              "'H7' (kit_text_type_text_add_right, |NotDefined), ");
    // Pieces are joined by single blanks without types or bits, in the same form that the
    // placeholder of an unreadable dimension shows.
    EXPECT_EQ(mbd_JoinTexts(texts), "25 0.1 H7");
}

// The parser reports through the part log, so that log is started anew for each test. The add-in
// is reset as well, which keeps one left loaded elsewhere out of the results.
class MbdDimensionParse : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ResetMbdAddin();
        cat5_ResetPartLog();
    }
    void TearDown() override
    {
        ResetMbdAddin();
        ImportTest::TearDown();
    }
};

constexpr std::uint32_t kMain = Bits({B::Mainvalpart});
// Upper, lower and symmetrical tolerance texts share the TolBloc bit and differ in the second one,
// which selects the field the number goes to.
constexpr std::uint32_t kUpper = Bits({B::TolBloc, B::TolUpperTol});
constexpr std::uint32_t kLower = Bits({B::TolBloc, B::TolLowerTol});
constexpr std::uint32_t kSymmetrical = Bits({B::TolBloc, B::TolSymetricalTol});
// Marks the piece with the sign, which comes after the number it belongs to and completes that
// tolerance. A number whose sign does not follow is not taken over.
constexpr std::uint32_t kSign = Bits({B::TolSign});

TEST_F(MbdDimensionParse, ValuesAndTolerances)
{
    // Two limits become their middle and half their distance: 10.2 and 9.8 give (10.2 + 9.8) / 2 =
    // 10.0 and (10.2 - 9.8) / 2 = .2. The style of the input is kept, so 20,50 and 20,30 give
    // 20,40 with ,10 in two decimals and with a comma.
    const struct {
        const char* what;
        // Neighbouring pieces of the same part are joined without a blank: "2" and "5" give "25",
        // "0" and ".05" give "0.05". A fit such as H7 is added to the value after a blank.
        std::vector<Piece> pieces;
        // Value, upper, lower, multiplier and symbol, in that order. A multiplier of 0 or a prefix
        // without a code does not block a later one: "", "x", "3 x", "5x" give 3, and "A" before
        // "|" still gives 15.
        MbdDimensionText expected;
    } cases[] = {
        {"limits written as a range",
         {{u"10.2", 2, 0}, {u"-", 8, 0}, {u"9.8", 8, 0}},
         {"10.0", ".2", "-.2", 0, 0}},
        {"limits of a fake value",
         {{u"20,50", 4, 0}, {u"-", 8, 0}, {u"20,30", 8, 0}},
         {"20,40", ",10", "-,10", 0, 0}},
        {"symmetrical tolerance",
         {{u"25", 2, kMain}, {u"0.1", 6, kSymmetrical}, {u"\u00B1", 6, kSign}},
         {"25", "+0.1", "-0.1", 0, 0}},
        {"upper and lower tolerance",
         {{u"25", 2, kMain},
          {u"0.2", 6, kUpper},
          {u" + ", 6, kSign},
          {u"0.1", 6, kLower},
          {u"-", 6, kSign}},
         {"25", "+0.2", "-0.1", 0, 0}},
        {"tolerance text in pieces",
         {{u"25", 2, kMain}, {u"0", 6, kUpper}, {u".05", 6, 0}, {u"+", 6, kSign}},
         {"25", "+0.05", "", 0, 0}},
        {"value in pieces with a fit",
         {{u"2", 2, kMain}, {u"5", 2, kMain}, {u"H7", 23, 0}},
         {"25 H7", "", "", 0, 0}},
        {"quotes are passed over",
         {{u"\"", 8, 0}, {u"1.5", 2, kMain}, {u"\"", 8, 0}},
         {"1.5", "", "", 0, 0}},
        {"a tolerance without its sign is dropped",
         {{u"25", 2, kMain}, {u"0.1", 6, kUpper}},
         {"25", "", "", 0, 0}},
        {"a tolerance ended by another piece is dropped",
         {{u"25", 2, kMain}, {u"0.1", 6, kUpper}, {u"mm", 5, 0}, {u"+", 6, kSign}},
         {"25", "", "", 0, 0}},
        {"tolerances alone make limits",
         {{u"10.1", 6, kUpper}, {u"", 6, kSign}, {u"9.9", 6, kLower}, {u"", 6, kSign}},
         {"10.0", ".1", "-.1", 0, 0}},
        {"prefix pipe and a multiplier",
         {{u"4x", 22, 0}, {u"|", 0, 0}, {u"8", 2, kMain}},
         {"8", "", "", 4, 15}},
        {"diameter prefix gives no code",
         {{u"2X", 22, 0}, {u"\u2300", 0, 0}, {u"8", 2, kMain}},
         {"8", "", "", 2, 0}},
        {"first non-zero multiplier and prefix win",
         {{u"", 22, 0},
          {u"x", 22, 0},
          {u"3 x", 22, 0},
          {u"5x", 22, 0},
          {u"A", 0, 0},
          {u"|", 0, 0},
          {u"|", 0, 0},
          {u"8", 2, kMain}},
         {"8", "", "", 3, 15}},
    };
    // Limits are written in the style of the texts read, as numbers of the
    // annotations are (no leading zero before the separator).
    for (const auto& c : cases) {
        MbdDimensionText out;
        // An old value in the result must be replaced and not added to.
        out.value = "stale";
        EXPECT_TRUE(mbd_ParseDimensionTexts(Texts(c.pieces), out)) << c.what;
        EXPECT_EQ(out.value, c.expected.value) << c.what;
        EXPECT_EQ(out.upper, c.expected.upper) << c.what;
        EXPECT_EQ(out.lower, c.expected.lower) << c.what;
        EXPECT_EQ(out.multiplier, c.expected.multiplier) << c.what;
        EXPECT_EQ(out.symbol, c.expected.symbol) << c.what;
    }
    // These inputs count as readable, so even the cases that drop a tolerance must leave no error
    // in the log.
    EXPECT_EQ(PartLog().find("Error"), std::string::npos) << PartLog();
}

TEST_F(MbdDimensionParse, TextsThatDoNotParseKeepAVisiblePlaceholder)
{
    // The placeholder is "### ", the joined texts and "###". Empty texts keep their separator:
    // "25", "" and "+" join to "25  +" with two blanks.
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        const char* value;
    } cases[] = {
        {"sign before any tolerance text",
         {{u"25", 2, kMain}, {u"", 6, kUpper}, {u"+", 6, kSign}},
         "### 25  +###"},
        {"second upper tolerance",
         {{u"25", 2, kMain},
          {u"0.1", 6, kUpper},
          {u"+", 6, kSign},
          {u"0.2", 6, kUpper},
          {u"+", 6, kSign}},
         "### 25 0.1 + 0.2 +###"},
        {"symmetrical after an upper tolerance",
         {{u"25", 2, kMain},
          {u"0.1", 6, kUpper},
          {u"+", 6, kSign},
          {u"0.2", 6, kSymmetrical},
          {u"\u00B1", 6, kSign}},
         "### 25 0.1 + 0.2 \xC2\xB1###"},
        {"no value", {{u"abc", 8, 0}}, "### abc###"},
        {"only one tolerance", {{u"0.1", 6, kUpper}, {u"+", 6, kSign}}, "### 0.1 +###"},
        {"range of texts that are no numbers",
         {{u"A", 2, 0}, {u"-", 8, 0}, {u"B", 8, 0}},
         "### A - B###"},
    };
    for (const auto& c : cases) {
        // The log grows over the cases. Searching from its length before the parse keeps an
        // earlier case's error from passing for this one's.
        const std::size_t before = PartLog().size();
        MbdDimensionText out;
        // The parse still reports success, so the dimension is kept and its placeholder is visible
        // to the user.
        EXPECT_TRUE(mbd_ParseDimensionTexts(Texts(c.pieces), out)) << c.what;
        EXPECT_EQ(out.value, c.value) << c.what;
        // A tolerance read before the failure is discarded: in the second case +0.1 was complete,
        // yet upper stays empty because the number is already part of the placeholder.
        EXPECT_EQ(out.upper, "") << c.what;
        EXPECT_EQ(out.lower, "") << c.what;
        EXPECT_NE(PartLog().find("Error: Error parsing dimension: '", before), std::string::npos)
            << c.what << "\n"
            << PartLog();
    }
}

TEST_F(MbdDimensionParse, NoTextsGiveNothing)
{
    MbdDimensionText out;
    // Leftovers in both fields show that the result is cleared even when the function returns
    // false.
    out.value = "stale";
    out.multiplier = 3;
    EXPECT_FALSE(mbd_ParseDimensionTexts(Kit_AnnotationTextList(), out));
    EXPECT_EQ(out.value, "");
    EXPECT_EQ(out.multiplier, 0);
    // The same two outcomes through a dimension object, which has to hand its own text list to the
    // parser.
    const Kit_SmartPtr<Kit_Dimension> empty = Kit_Dimension::Create(0, Kit_AnnotationTextList());
    EXPECT_FALSE(mbd_ParseDimension(*empty, out));
    const Kit_SmartPtr<Kit_Dimension> one = Kit_Dimension::Create(0, Texts({{u"12", 2, kMain}}));
    EXPECT_TRUE(mbd_ParseDimension(*one, out));
    EXPECT_EQ(out.value, "12");
}

TEST_F(MbdDimensionParse, DebugFlagWritesTheDescription)
{
    const Kit_AnnotationTextList texts = Texts({{u"12", 2, kMain}});
    MbdDimensionText out;
    mbd_ParseDimensionTexts(texts, out);
    // The first parse serves as the counter check: with the flag off the description must not
    // appear in the log.
    EXPECT_EQ(PartLog().find("MBD Dim: "), std::string::npos);
    mbd_SetDebug(true);
    mbd_ParseDimensionTexts(texts, out);
    EXPECT_NE(PartLog().find("MBD Dim: '12' (kit_text_type_value, |Mainvalpart), "),
              std::string::npos)
        << PartLog();
}

}  // namespace
