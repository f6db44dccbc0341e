// The V4 drawing element read by key: the reset values of its field table,
// the options of block 160, what blocks 163, 165 and 166 add to them, the
// shape code, block 161's arrays with their gaps and the offset taken from
// the word array, the consistency check, the view scale, and the refusal of
// damaged or missing blocks.
#include "kit/v4data/g5r_v4_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;

// Key of the first dimension in the document. Open gives the ones after it the next keys, so the
// second dimension is read with kKey + 1.
constexpr std::int32_t kKey = 4242;

// Whether every plain field of the element holds its reset value.
std::string FieldsOffReset(const g5r_V4Element& element)
{
    // Gathers the names of the fields that differ, each followed by a space. An empty string means
    // a full match, and a failing EXPECT_EQ against "" prints the names at fault.
    std::string off;
    for (const g5r_V4ElementField& field : g5r_kV4ElementFields) {
        // The table holds a pointer to member in a variant, so the visitor is compiled once for
        // each member type. The reset is a single number: bools and integers are cast to double to
        // compare with it, while a point has no such number and must have three zero coordinates.
        const bool atReset = std::visit(
            [&](auto member) {
                const auto& value = element.*member;
                using Type = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Type, Kit_pnt>)
                    return value.x == 0.0 && value.y == 0.0 && value.z == 0.0;
                else
                    return static_cast<double>(value) == field.reset;
            },
            field.member);
        if (!atReset) off += std::string(field.name) + " ";
    }
    return off;
}

// Words whose value is their index, so the word an offset came from shows.
std::vector<float> CountingWords(std::size_t n)
{
    // Gives 0, 1, ... n - 1. With 40 words, a reader that takes the eighth word from the end
    // yields 32, so a wrong position shows as a wrong number.
    std::vector<float> words;
    for (std::size_t i = 0; i < n; ++i) words.push_back(static_cast<float>(i));
    return words;
}

// The plain starting point that the tests alter. Its 30 words suffice with the default options;
// options that are on take more words from the end of the array, so tests that switch several on
// replace it with 40.
V4TestDimension Dimension()
{
    V4TestDimension d;
    d.arrays.reals = {1.0, 2.0};
    d.arrays.words = CountingWords(30);
    d.arrays.shorts = {7, 8, 9};
    d.arrays.bytes = {1, 2, 0, 4};
    return d;
}

// Reading works on process-wide state: the current streams with their directory and style tables,
// the diagnostics of the reading context, and the view scale. The fixture clears them before and
// after each test, so neither a previous test nor a later one sees leftovers.
class V4ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        g5r_drw_reset_view_scale();
    }
    void TearDown() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        g5r_drw_reset_view_scale();
    }
    // Builds one document from a style element and the given dimensions, with keys counting up
    // from kKey, makes it current and loads its directory. It clears nothing itself: loops that
    // open several documents reset g5r_v5_state first. A failed ASSERT_EQ in here returns from
    // Open alone, and the calling test goes on.
    static void Open(const std::vector<V4TestDimension>& dimensions, bool little = true)
    {
        std::vector<V4TestElement> elements;
        V4TestStyleTables styles;
        styles.fonts = {V4TestFont{}};
        elements.push_back(V4StyleElement(styles, little));
        for (std::size_t i = 0; i < dimensions.size(); ++i)
            elements.push_back(
                V4DimensionElement(kKey + static_cast<std::int32_t>(i), dimensions[i], little));
        MakeV4StreamsCurrent(WriteV4Streams(elements, little));
        ASSERT_EQ(g5r_v4_load_directory(), 1);
    }
};

TEST_F(V4ElementTest, FieldTableNamesEveryFieldOnceWithItsResetValue)
{
    // A freshly constructed element has to agree with the table. Since that compares two
    // definitions with each other, the resets that are not zero are also checked by literal value
    // below.
    const g5r_V4Element element;
    EXPECT_EQ(FieldsOffReset(element), "");
    // The few resets that are not zero, by their members.
    EXPECT_EQ(element.kind, -1);
    EXPECT_EQ(element.markValue, -1);
    EXPECT_EQ(element.secondDirKind, 2);
    EXPECT_EQ(element.mainDirKind, 2);
    EXPECT_EQ(element.thirdDirKind, 2);
    EXPECT_FALSE(element.presentable);
    // Compares addresses, not contents. A lookup gives one entry for a name, so two entries
    // sharing a name could not both pass, which proves the names unique.
    for (const g5r_V4ElementField& field : g5r_kV4ElementFields) {
        EXPECT_EQ(g5r_v4_element_field(field.name), &field) << field.name;
    }
    EXPECT_EQ(g5r_v4_element_field("dualCode2")->kind, g5r_V4FieldKind::Int);
    EXPECT_EQ(g5r_v4_element_field("linePoint1")->kind, g5r_V4FieldKind::Point);
    // The curve is a member of the element but has no row in the table, so a lookup by its name
    // gives null, and FieldsOffReset does not cover it.
    EXPECT_EQ(g5r_v4_element_field("curve"), nullptr);
}

TEST_F(V4ElementTest, ASecondReadStartsFromTheResetValues)
{
    // Sets as much as possible away from the resets, so that anything surviving into the next read
    // is noticed: variant 5, option 8 at 18, a second offset, a mask with 4 set bits and a mark
    // entry.
    V4TestDimension busy = Dimension();
    busy.options = {5, 2, 3, 0, 2, 18, 2, 2, 2, 2, 7, 2, 1, 2, 2};
    busy.geometry = {2, 2, 2, 2, 1};
    busy.mask = 0x63;
    busy.symbols = {{0, 137, 0, 0}};
    busy.arrays.words = CountingWords(40);
    Open({busy, Dimension()});
    g5r_V4Element element;
    ASSERT_EQ(element.Read(kKey, true), 0);
    EXPECT_NE(FieldsOffReset(element), "");
    EXPECT_NE(element.styleTables, nullptr);
    // A key the directory lacks fails after the reset.
    EXPECT_EQ(element.Read(kKey + 100, true), -1);
    EXPECT_EQ(FieldsOffReset(element), "");
    // The style tables are attached even though the key was not found. The element points at the
    // shared tables that g5r_v4_style_tables() returns.
    EXPECT_EQ(element.styleTables, g5r_v4_style_tables());
    // The plain element gets none of the first one's options.
    ASSERT_EQ(element.Read(kKey + 1, true), 0);
    EXPECT_FALSE(element.option12);
    EXPECT_FALSE(element.option13);
    EXPECT_FALSE(element.hasSecondOffset);
    EXPECT_EQ(element.maskBitCount, 0);
    EXPECT_EQ(element.frameKind, 0);
    EXPECT_EQ(element.variant, 1);
    EXPECT_EQ(element.option8, 0);
}

// Code 2 turns a flag on; 0, 1 and 3 leave it off. Code 3 is among them so that a reader testing
// for "not 0" or "greater than 1" fails here.
TEST_F(V4ElementTest, OptionBytesSetTheirFlagsOnlyForCodesOneAndTwo)
{
    for (const bool little : {true, false}) {
        for (const std::uint8_t code : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(code) + (little ? " little" : " big"));
            g5r_v5_state().reset();
            V4TestDimension d = Dimension();
            // The entries go by position. Variant 1, kind 4, qualifier 9, option 8 and option 18
            // get distinct numbers because they are copied as stored, whereas the bytes holding
            // the code under test become flags.
            d.options = {1, 4, 9, code, code, 33, code, code, code, code, 44, code, 0, code, code};
            d.arrays.words = CountingWords(40);
            Open({d}, little);
            g5r_V4Element element;
            ASSERT_EQ(element.Read(kKey, true), 0);
            const bool yes = code == 2;
            EXPECT_EQ(element.variant, 1);
            EXPECT_EQ(element.kind, 4);
            EXPECT_EQ(element.kindQualifier, 9);
            // The qualifier byte is 9 here, yet the sub-kind stays 0. It is kept in kindQualifier
            // whatever the kind is.
            EXPECT_EQ(element.subKind, 0);  // only kind 2 has one
            EXPECT_EQ(element.kind4Option, yes);
            EXPECT_EQ(element.option7, yes);
            EXPECT_EQ(element.option8, 33);
            EXPECT_EQ(element.option12, yes);
            EXPECT_EQ(element.option13, yes);
            EXPECT_EQ(element.dualValue, yes);
            EXPECT_EQ(element.fakeValue, yes);
            EXPECT_EQ(element.option18, 44);
            EXPECT_EQ(element.option19, yes);
            EXPECT_EQ(element.option22, yes);
            EXPECT_EQ(element.option23, yes);
            EXPECT_EQ(element.textLines.size(), 1u);
        }
    }
}

TEST_F(V4ElementTest, ScansOfBlocks163And166SetSubKindOffsetsMarksAndFrames)
{
    // The first five members are what gets written, the rest is what the read must give. An empty
    // geometry stands for the writer's defaults, which include two extension lines.
    struct Case {
        const char* why;
        std::uint8_t kind, qualifier;
        V4TestGeometry geometry;
        std::int16_t mask;
        std::vector<V4TestSymbolEntry> symbols;
        std::int32_t subKind, extensions, bits, high, frame;
        bool second, third, highMark;
    };
    // Mask 0x63 is 0110 0011 in binary: four set bits, two of them counted as high. Mask -3 gives
    // -2, the two bits of 3 with the sign kept. The symbol entries differ in length, so a scan
    // that steps over one by the wrong amount would read the later codes from the wrong place and
    // miss the frame and the mark.
    const std::vector<Case> cases = {
        {"kind 2 keeps its qualifier", 2, 3, {}, 0, {}, 3, 2, 0, 0, 0, false, false, false},
        {"c2 1 turns sub-kind 2 into 4",
         2,
         2,
         {1, 1, 1, 1, 5},
         0,
         {},
         4,
         5,
         0,
         0,
         0,
         false,
         false,
         false},
        {"long points, a third offset",
         2,
         2,
         {2, 2, 2, 2, 3},
         0,
         {},
         2,
         3,
         0,
         0,
         0,
         true,
         true,
         false},
        {"sub-record without a third offset",
         1,
         2,
         {4, 2, 1, 1, 1},
         0,
         {},
         0,
         1,
         0,
         0,
         0,
         false,
         false,
         false},
        {"mask 0x63", 1, 0, {}, 0x63, {}, 0, 2, 4, 2, 0, false, false, false},
        {"a negative mask counts with its sign",
         1,
         0,
         {},
         -3,
         {},
         0,
         2,
         -2,
         0,
         0,
         false,
         false,
         false},
        {"entries of every length; the last frame wins",
         1,
         0,
         {},
         1,
         {{0, 12, 1, 1},
          {3, 49, 2, 0},
          {0, 140, 1, 0},
          {-1, 52, 3, 0},
          {1, 128, 0, 0},
          {0, 136, 4, 0},
          {0, 10, 5, 0},
          {0, 50, 0, 0},
          {0, 9, 1, 0}},
         0,
         2,
         1,
         0,
         2,
         false,
         false,
         true},
        {"code 138 after 12",
         1,
         0,
         {},
         0,
         {{0, 12, 1, 0}, {0, 138, 1, 0}},
         0,
         2,
         0,
         0,
         3,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_v5_state().reset();
        V4TestDimension d = Dimension();
        d.options.kind = c.kind;
        d.options.qualifier = c.qualifier;
        d.geometry = c.geometry;
        d.mask = c.mask;
        d.symbols = c.symbols;
        // Written big-endian, whereas the shape code test below uses the little-endian default.
        Open({d}, false);
        g5r_V4Element element;
        ASSERT_EQ(element.Read(kKey, true), 0);
        EXPECT_EQ(element.subKind, c.subKind);
        EXPECT_EQ(element.extensionCount, c.extensions);
        EXPECT_EQ(element.maskBitCount, c.bits);
        EXPECT_EQ(element.maskHighCount, c.high);
        EXPECT_EQ(element.frameKind, c.frame);
        EXPECT_EQ(element.hasSecondOffset, c.second);
        EXPECT_EQ(element.hasThirdOffset, c.third);
        EXPECT_EQ(element.hasHighMark, c.highMark);
    }
}

TEST_F(V4ElementTest, ShapeCodeAndTheOffsetWordFollowTheOptions)
{
    // offsetWord counts back from the end of the array, so 8 means word 32 of 40. The numbers add
    // up by option: 8 for the plain dimension, 8 + 3 = 11 with option 22, 8 + 8 = 16 with the fake
    // value.
    struct Case {
        const char* why;
        std::uint8_t kind, option12, option13, option22, fake;
        std::uint8_t c4, third, c5;
        std::int16_t extensions;
        std::int8_t flagByte;  // second last byte of block 161
        std::uint8_t symbolFlag;
        std::int32_t shape;
        std::size_t offsetWord;  // counted from the end of 40 words
    };
    // Kind 7 has no layout decoder, so the offset stays the word taken from
    // the end of the word array; the rows of kinds 4 to 6 give the word
    // their decoder replaces it with (m = 2: no offset mode in the 4 bytes).
    const std::vector<Case> cases = {
        {"plain: shape 0, word W - 8", 7, 0, 0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 8},
        {"option 22 adds three words", 7, 0, 0, 2, 0, 1, 1, 1, 2, 0, 0, 0, 11},
        {"fake value adds eight", 7, 0, 0, 0, 2, 1, 1, 1, 2, 0, 0, 0, 16},
        {"array flag: shape 1", 7, 0, 0, 0, 0, 1, 1, 1, 2, 1, 0, 1, 12},
        {"block 166 clears the array flag", 7, 0, 0, 0, 0, 1, 1, 1, 2, 1, 1, 0, 8},
        {"array flag and a second offset: shape 2", 7, 0, 0, 0, 0, 1, 1, 2, 2, 1, 0, 2, 11},
        {"option 12: shape 5", 7, 2, 0, 0, 0, 1, 1, 1, 2, 0, 0, 5, 16},
        {"option 12, second offset: 6", 7, 2, 0, 0, 0, 1, 1, 2, 2, 1, 0, 6, 15},
        {"option 13 with a third offset: 3", 7, 0, 2, 0, 0, 2, 2, 1, 2, 1, 0, 3, 14},
        {"option 13 without: 4", 7, 0, 2, 0, 0, 1, 1, 1, 2, 0, 0, 4, 12},
        {"kind 4 whatever the array flag: 5", 4, 0, 0, 0, 0, 1, 1, 1, 2, 1, 0, 5, 15},
        {"kind 5, one extension line: 6", 5, 0, 0, 0, 0, 1, 1, 2, 1, 0, 0, 6, 13},
        {"kind 5, two: shape 0", 5, 0, 0, 0, 0, 1, 1, 2, 2, 0, 0, 0, 10},
        {"kind 6, one extension, option 13: 4", 6, 0, 2, 0, 0, 1, 1, 1, 1, 0, 0, 4, 14},
    };
    // The shape depends on several inputs at once. With the array flag set it is 1, or 2 if there
    // is also a second offset (c5 is 2); a symbol flag of 1 in block 166 takes the array flag back
    // and gives 0. Options 12 and 13 choose other shapes, and kinds 4 to 6 have rules of their
    // own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_v5_state().reset();
        V4TestDimension d = Dimension();
        d.options.kind = c.kind;
        d.options.option12 = c.option12;
        d.options.option13 = c.option13;
        d.options.option22 = c.option22;
        d.options.fake = c.fake;
        // The geometry takes c5 before the third-offset code, while Case lists them the other way
        // round. Keep the names matched when adding a column.
        d.geometry = {1, c.c4, c.c5, c.third, c.extensions};
        d.arrays.words = CountingWords(40);
        // Gaps between the arrays move the byte the array flag is read from.
        d.arrays.realGap = 2;
        d.arrays.wordGap = 3;
        // The flag is found by counting from the end of the bytes. Its neighbours 5 and 9 are
        // values no row uses for the flag.
        d.arrays.bytes = {5, 5, c.flagByte, 9};
        d.symbolArrayFlag = c.symbolFlag;
        Open({d});
        g5r_V4Element element;
        ASSERT_EQ(element.Read(kKey, true), 0);
        EXPECT_EQ(element.shapeCode, c.shape);
        // Each word equals its index, so 40 - offsetWord is both the position and the expected
        // value: 32 for the plain row, 24 for the fake value. The second argument of Read is true,
        // which keeps the view scale out of it.
        EXPECT_EQ(element.offset, static_cast<double>(40 - c.offsetWord));
    }
}

TEST_F(V4ElementTest, LayoutArraysAreReadAcrossTheirGaps)
{
    // The two gaps differ, so mixing them up shifts the arrays behind them. The value 300 needs
    // both bytes of its short and would come out as 11265 in the wrong byte order; the negative
    // values show that signs survive.
    for (const bool little : {true, false}) {
        V4TestArrays a;
        a.reals = {1.5, -2.25, 1e10};
        a.realGap = 3;
        a.words = {0.5f, -4.0f};
        a.wordGap = 1;
        a.shorts = {-7, 300};
        a.bytes = {-1, 2, 3};
        const std::vector<std::uint8_t> bytes = V4ArraysBlock(a, little);
        const Kit_ByteCursor block(bytes, little ? Kit_ByteOrder::Little : Kit_ByteOrder::Big,
                                   "block 161");
        const g5r_V4LayoutArrays arrays = g5r_V4Element::ReadLayoutArrays(block);
        EXPECT_EQ(arrays.reals, a.reals);
        EXPECT_EQ(arrays.words, a.words);
        EXPECT_EQ(arrays.shorts, a.shorts);
        EXPECT_EQ(arrays.bytes, a.bytes);
        // One byte short: refused, never read past the block.
        const Kit_ByteCursor cut(std::span<const std::uint8_t>(bytes).first(bytes.size() - 1),
                                 Kit_ByteOrder::Little, "block 161");
        // Called directly, the reader throws. When Read meets such damage, the caller sees -1 and
        // one diagnostic instead, as the next test checks.
        EXPECT_THROW(g5r_V4Element::ReadLayoutArrays(cut), Kit_ReadError);
    }
}

TEST_F(V4ElementTest, DamagedOrMissingBlocksAndUnknownVariantsFailTheRead)
{
    struct Case {
        const char* why;
        V4TestDimension dimension;
        // Damage inside a block is reported once. A block that is absent, or a variant that is not
        // handled, fails the read without a report.
        std::size_t reports;
    };
    std::vector<Case> cases;
    for (const std::int16_t block : {160, 161, 163, 164, 165, 166}) {
        V4TestDimension d = Dimension();
        d.missing = {block};
        cases.push_back({"a missing block", d, 0});
    }
    V4TestDimension variant2 = Dimension();
    variant2.options.variant = 2;
    cases.push_back({"variant 2", variant2, 0});
    V4TestDimension fewWords = Dimension();
    // Eleven words are too few even for a plain dimension, although an eighth word from the end
    // would exist. The 20 words of the view scale test are enough.
    fewWords.arrays.words = CountingWords(11);
    cases.push_back({"a word array too short for its offset words", fewWords, 1});
    V4TestDimension manyLines = Dimension();
    // A negative count must be refused before it serves as a size or a loop limit.
    manyLines.textLines = -4;
    cases.push_back({"a negative text line count", manyLines, 1});
    // Counts that run past the block (which is padded to a word).
    V4TestDimension badGap = Dimension();
    // Starts from a well-formed block so that one altered byte is the sole damage. The block is
    // little-endian, matching the default of Open, so the low byte of a count comes first and 0x10
    // there means 16.
    badGap.rawArrays = V4ArraysBlock(badGap.arrays, true);
    badGap.rawArrays->at(2) = 0x10;  // a real gap of 16 words
    cases.push_back({"a gap past the block", badGap, 1});
    V4TestDimension badBytes = Dimension();
    badBytes.rawArrays = V4ArraysBlock(badBytes.arrays, true);
    badBytes.rawArrays->at(10) = 0x40;  // 64 bytes
    cases.push_back({"a byte count past the block", badBytes, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_v5_state().reset();
        // The number of diagnostics is compared for each case, so reports from the case before
        // must be gone.
        kit_reading_context_delete();
        Open({c.dimension});
        g5r_V4Element element;
        EXPECT_EQ(element.Read(kKey, true), -1);
        EXPECT_FALSE(element.presentable);
        EXPECT_EQ(kit_reading_diagnostics().Count(), c.reports);
    }
}

TEST_F(V4ElementTest, ReadScalesItsLengthsUnlessAsked)
{
    V4TestDimension d = Dimension();
    d.options.variant = 4;
    d.arrays.words = CountingWords(20);
    Open({d});
    // The scale is applied while reading, so it has to be set before Read. Setting it does not
    // alter the document already opened.
    g5r_drw_set_view_scale(2.0);
    g5r_V4Element element;
    ASSERT_EQ(element.Read(kKey, true), 0);
    // Word 20 - 8 = 12 as stored, since true asks for no scaling. The second read passes false and
    // gives 12 x 2.0 = 24.
    EXPECT_EQ(element.offset, 12.0);
    EXPECT_EQ(element.variantReal, 2.0);
    ASSERT_EQ(element.Read(kKey, false), 0);
    EXPECT_EQ(element.offset, 24.0);
    // Every block of the element is decoded now: nothing is said as left out.
    for (const Kit_Diagnostic& said : kit_reading_diagnostics().Kept())
        EXPECT_EQ(said.message.find("not decoded"), std::string::npos) << said.message;
}

TEST_F(V4ElementTest, ConsistencyCheckClearsPresentableForCodesOutOfRange)
{
    // A family-A element laid out as the check allows.
    const auto valid = [] {
        // Filled by hand without a document, since the check looks at the element's fields alone.
        // Codes not set here keep their resets, and those belonging to an option that is off are
        // accepted as zero.
        g5r_V4Element e;
        e.presentable = true;
        e.variant = 1;
        e.kind = 1;
        e.placementCode = 2;
        e.offsetMode = 1;
        e.offsetCode = 3;
        e.offsetCode2 = 1;
        e.layoutCode1 = e.layoutCode2 = 1;
        e.layoutCode5 = e.layoutCode7 = 2;
        return e;
    };
    {
        // The unbroken element must pass first; otherwise the failures below would not show that
        // the one altered code caused them.
        g5r_V4Element e = valid();
        e.CheckConsistency();
        EXPECT_TRUE(e.presentable);
    }
    struct Case {
        const char* why;
        void (*breakIt)(g5r_V4Element&);
    };
    // Some rows break a rule between fields, not a range: shape 1 is a legal shape but does not go
    // with offset code 3, and layout code 3 must be unset for kind 1 yet set for kind 5. Rows for
    // optional parts also switch on the flag, because without it the bad code is not looked at.
    const Case cases[] = {
        {"placement 4", [](g5r_V4Element& e) { e.placementCode = 4; }},
        {"offset mode 3", [](g5r_V4Element& e) { e.offsetMode = 3; }},
        {"shape 1 with offset code 3", [](g5r_V4Element& e) { e.shapeCode = 1; }},
        {"main direction kind 5", [](g5r_V4Element& e) { e.mainDirKind = 5; }},
        {"second direction mode 3",
         [](g5r_V4Element& e) {
             e.hasSecondOffset = true;
             e.secondDirMode = 3;
         }},
        {"layout code 3 of kind 1", [](g5r_V4Element& e) { e.layoutCode3 = 1; }},
        {"kind 5 without layout codes 3 and 4", [](g5r_V4Element& e) { e.kind = 5; }},
        {"symbol 15", [](g5r_V4Element& e) { e.symbolType3 = 15; }},
        {"dual value placement 0", [](g5r_V4Element& e) { e.dualValue = true; }},
        {"option 19 without a mode",
         [](g5r_V4Element& e) {
             e.option19 = true;
             e.o19Code1 = 1;
         }},
        {"kind 2 sub-kind 2 code 2",
         [](g5r_V4Element& e) {
             e.kind = 2;
             e.subKind = 2;
             e.subKindCode = 2;
         }},
        {"high mark code 5",
         [](g5r_V4Element& e) {
             e.hasHighMark = true;
             e.markCode1 = 1;
             e.markCode2 = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_V4Element e = valid();
        c.breakIt(e);
        // An inconsistent element is not an error: the status stays 0 and the cleared presentable
        // is what tells the caller. Code that needs a usable element has to test that flag.
        EXPECT_EQ(e.CheckConsistency().code(), 0);
        EXPECT_FALSE(e.presentable);
    }
}

}  // namespace
