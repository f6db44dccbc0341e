// The layout decoders of V4 dimension elements on index-coded arrays (every
// element holds its own index, so each field shows the position it was
// taken from): the lengths the options imply, the fields of every family
// and kind, the coded fields, the text lines, unknown kinds, short arrays,
// and a family-B element read through block 161 in both byte orders.
#include "kit/v4data/g5r_v4_layout_decoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kit/model/kit_reading_context.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;

// Builds the four arrays in which each element equals its own index, so a decoded 25 means
// position 25 was read. The return braces fill g5r_V4LayoutArrays by position, so reals, words,
// shorts and bytes must stay in the order of its members.
g5r_V4LayoutArrays Coded(std::size_t r, std::size_t w, std::size_t s, std::size_t b)
{
    const V4TestArrays t = V4IndexCodedArrays(r, w, s, b);
    return {t.reals, t.words, t.shorts, t.bytes};
}

// Looks a field up by its name and reads it as a double through the pointer to member that the
// lookup entry holds, so the table of cases can name fields of differing types in plain text.
double FieldValue(const g5r_V4Element& e, const std::string& name)
{
    const g5r_V4ElementField* field = g5r_v4_element_field(name);
    EXPECT_NE(field, nullptr) << name;
    // EXPECT_NE does not stop the function, and an ASSERT cannot be used where a value is
    // returned, so this guard prevents the null dereference. The result -1e9 equals no expected
    // position, so the comparison at the caller fails as well.
    if (!field) return -1e9;
    // The lambda is instantiated for every alternative of the member variant. A new field type
    // must therefore convert to double or get its own branch below.
    return std::visit(
        [&](auto member) -> double {
            const auto& value = e.*member;
            using Type = std::remove_cvref_t<decltype(value)>;
            // A point has no conversion to double. Only its x is compared, so the expected number
            // for such a field is the position of its first coordinate.
            if constexpr (std::is_same_v<Type, Kit_pnt>)
                return value.x;
            else
                return static_cast<double>(value);
        },
        field->member);
}

Kit_StatusValue Decode(g5r_V4Element& e, const g5r_V4LayoutArrays& a)
{
    // Only variant 5 goes to family B; any other value takes family A. The tests use 1 for that.
    return e.variant == 5 ? g5r_v4_decode_family_b(e, a) : g5r_v4_decode_family_a(e, a);
}

// One row of the table: the element's settings, the array lengths they must imply, and the value
// each named field must get from index-coded arrays of those lengths.
struct Case {
    const char* why;
    std::int32_t variant;
    std::int32_t kind;
    // Called twice per row, on two fresh elements and after variant and kind are set, so it must
    // give the same settings each time.
    std::function<void(g5r_V4Element&)> options;
    // Used both as the expected result of g5r_v4_layout_lengths and as the sizes of the arrays
    // that are decoded.
    std::size_t r, w, s, b;  // the lengths the options imply
    // Mostly positions, but a few are fixed or mapped values: decoderFamily is 1 for the family-A
    // row and 2 for the family-B row that list it.
    std::vector<std::pair<const char*, double>> fields;
};

TEST(V4LayoutDecoders, IndexCodedArraysOfTheImpliedLengthsGiveEachFieldItsPosition)
{
    const auto none = [](g5r_V4Element&) {};
    // The rows can be checked against each other. Wherever offset is listed without option 13 it
    // is the eighth word from the end: 33 words give 25, 41 give 33. Each listed offsetCode is the
    // ninth byte from the end: 41 bytes give 32, 34 give 25. Option 13 breaks the first rule: A-6
    // grows from 35 to 38 words while offset stays at 27, so the three extra words come after it.
    const std::vector<Case> cases = {
        {"A-1/2, no options, shape 0",
         1,
         1,
         none,
         6,
         33,
         6,
         41,
         {{"offset", 25},        {"offsetCode", 32},   {"offsetCode2", 32},
          {"placementCode", 23}, {"offsetMode", 24},   {"offset2", 21},
          {"layoutReal1", 17},   {"layoutReal2", 18},  {"textVerticalOffset", 16},
          {"layoutReal3", 4},    {"layoutReal4", 6},   {"layoutReal5", 7},
          {"layoutReal6", 5},    {"layoutCode1", 6},   {"layoutCode2", 7},
          {"layoutCode7", 40},   {"layoutCode5", 39},  {"layoutReal13", 32},
          {"symbolType1", 3},    {"symbolSize3", 26},  {"symbolWidth1", 27},
          {"symbolReal", 15},    {"layoutReal9", 29},  {"layoutReal10", 13},
          {"layoutReal11", 28},  {"layoutReal12", 14}, {"layoutShort1", 5},
          {"layoutShort2", 1},   {"layoutReal14", 9},  {"lineSplitCode", 5},
          {"decoderFamily", 1},  {"variantReal", 0}}},
        {"A-1/2, option 13 alone: R 8, words and bytes move",
         1,
         1,
         [](g5r_V4Element& e) { e.option13 = true; },
         8,
         36,
         7,
         49,
         {{"option13Real3", 6},
          {"symbolType3", 1},
          {"option13Real1", 13},
          {"option13Code", 44},
          {"layoutReal1", 18},
          {"symbolType1", 4}}},
        {"A-1/2, sub-kind 2: the sub-kind group",
         1,
         2,
         [](g5r_V4Element& e) { e.subKind = 2; },
         6,
         41,
         6,
         43,
         {{"subReal1", 12},
          {"subReal2", 14},
          {"subReal4", 8},
          {"subReal5", 10},
          {"subKindCode", 12},
          {"layoutReal1", 25},
          {"offset", 33},
          {"offsetCode", 34}}},
        {"A-3: every word one earlier but the kept ones",
         1,
         3,
         none,
         6,
         32,
         6,
         41,
         {{"offset", 24},
          {"offsetCode", 32},
          {"layoutReal1", 16},
          {"layoutReal3", 4},
          {"layoutReal14", 9},
          {"symbolSize1", 25},
          {"layoutReal13", 31}}},
        {"A-4, no options",
         1,
         4,
         none,
         6,
         37,
         6,
         39,
         {{"offset", 29},
          {"offsetCode", 30},
          {"placementCode", 21},
          {"secondOffset", 16},
          {"layoutCode3", 6},
          {"layoutCode4", 7},
          {"layoutReal8", 10},
          {"layoutReal14", 13}}},
        {"A-4, kind-4 option: six words and two values more",
         1,
         4,
         [](g5r_V4Element& e) { e.kind4Option = true; },
         6,
         43,
         8,
         41,
         {{"secondOffset", 16},
          {"offset", 35},
          {"offsetCode", 32},
          {"k4Code1", 8},
          {"k4Code2", 9},
          {"k4Real1", 18},
          {"k4Real3", 17},
          {"symbolType3", 1}}},
        {"A-5, no options",
         1,
         5,
         none,
         6,
         38,
         6,
         43,
         {{"offset", 30},
          {"offsetCode", 34},
          {"offset2", 26},
          {"layoutCode3", 10},
          {"layoutCode1", 6},
          {"placementCode", 25}}},
        {"A-6, no options",
         1,
         6,
         none,
         6,
         35,
         6,
         47,
         {{"offset", 27},
          {"offsetCode", 38},
          {"kind6Code", 10},
          {"placementCode", 29},
          {"layoutReal14", 9}}},
        {"A-6, option 13: R 8",
         1,
         6,
         [](g5r_V4Element& e) { e.option13 = true; },
         8,
         38,
         7,
         55,
         {{"layoutReal1", 20}, {"option13Real3", 6}, {"offset", 27}}},
        {"B-1/2, option 8 not 18",
         5,
         1,
         none,
         6,
         34,
         6,
         38,
         {{"offset", 26},
          {"offsetCode", 29},
          {"layoutReal1", 18},
          {"textVerticalOffset", 17},
          {"variantReal", 2},
          {"layoutCode1", 4},
          {"layoutCode2", 5},
          {"placementCode", 2},
          {"decoderFamily", 2},
          {"o19aCode4", 2},
          {"layoutReal3", 5},
          {"layoutReal14", 10}}},
        {"B-1/2, option 8 of 18: a word and four bytes fewer",
         5,
         1,
         [](g5r_V4Element& e) { e.option8 = 18; },
         6,
         33,
         6,
         34,
         {{"offset", 25},
          {"offsetCode", 25},
          {"layoutCode1", 2},
          {"layoutCode2", 1},
          {"layoutReal1", 17},
          {"textVerticalOffset", 17}}},
        {"B-1/2 with a frame",
         5,
         1,
         [](g5r_V4Element& e) { e.frameKind = 1; },
         6,
         40,
         7,
         39,
         {{"frameCode", 1},
          {"frameReal1", 0},
          {"frameReal3", 3},
          {"frameReal", 4},
          {"layoutReal3", 11},
          {"offset", 32},
          {"offsetCode", 30}}},
        {"B-3: kept words and variantReal",
         5,
         3,
         [](g5r_V4Element& e) { e.option8 = 18; },
         6,
         33,
         6,
         38,
         {{"offset", 25},
          {"layoutReal1", 17},
          {"variantReal", 2},
          {"layoutReal3", 5},
          {"layoutReal14", 10},
          {"layoutCode1", 2}}},
        {"B-4, option 8 not 18",
         5,
         4,
         none,
         6,
         38,
         6,
         36,
         {{"offset", 30},
          {"offsetCode", 27},
          {"layoutCode3", 4},
          {"layoutReal7", 10},
          {"layoutReal8", 11},
          {"variantReal", 2}}},
        {"B-4, option 8 of 18",
         5,
         4,
         [](g5r_V4Element& e) { e.option8 = 18; },
         6,
         37,
         6,
         36,
         {{"offset", 29}, {"offsetCode", 27}}},
        {"B-5, no options",
         5,
         5,
         none,
         6,
         39,
         6,
         40,
         {{"offset", 31},
          {"offsetCode", 31},
          {"layoutCode1", 4},
          {"layoutCode3", 8},
          {"offset2", 27}}},
        {"B-6, no options",
         5,
         6,
         none,
         6,
         36,
         6,
         44,
         {{"offset", 28}, {"offsetCode", 35}, {"kind6Code", 8}, {"variantReal", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_V4Element e;
        e.variant = c.variant;
        e.kind = c.kind;
        c.options(e);
        const auto lengths = g5r_v4_layout_lengths(e);
        // Fatal on purpose: the lines below dereference the result, which is empty for a kind
        // without a layout.
        ASSERT_TRUE(lengths);
        EXPECT_EQ(lengths->reals, static_cast<std::int64_t>(c.r));
        EXPECT_EQ(lengths->words, static_cast<std::int64_t>(c.w));
        EXPECT_EQ(lengths->shorts, static_cast<std::int64_t>(c.s));
        EXPECT_EQ(lengths->bytes, static_cast<std::int64_t>(c.b));
        // The return value of 0 does not prove a recognised layout, since refused elements return
        // it too. The presentable flag checked next is what tells them apart.
        EXPECT_EQ(Decode(e, Coded(c.r, c.w, c.s, c.b)), 0);
        EXPECT_TRUE(e.presentable);
        // Exact comparison of doubles is fine here, as small whole numbers are represented
        // exactly.
        for (const auto& [name, at] : c.fields) EXPECT_EQ(FieldValue(e, name), at) << name;

        // One word more: not presentable, the fields still read.
        g5r_V4Element longer;
        longer.variant = c.variant;
        longer.kind = c.kind;
        c.options(longer);
        // The surplus word is the last one, with nothing shifted before it. With 33 words offset
        // is 25, and with 34 it must still be 25, which shows that positions are counted from the
        // start and not from the actual length.
        Decode(longer, Coded(c.r, c.w + 1, c.s, c.b));
        EXPECT_FALSE(longer.presentable);
        EXPECT_EQ(longer.offset, e.offset);
    }
}

TEST(V4LayoutDecoders, CodedFieldsMapTheirCodes)
{
    // A-1/2 plain: mainDirMode at BY[18], mainDirKind at BY[14], offsetMode
    // at BY[24]; filler bytes of 9 map to nothing.
    g5r_V4LayoutArrays a = Coded(6, 33, 6, 41);
    // Only the bytes are overwritten. Words and reals keep their indices, so mainDirAngle and
    // offset2 below still show positions.
    std::fill(a.bytes.begin(), a.bytes.end(), std::int8_t{9});
    a.bytes[18] = 3;
    a.bytes[14] = 5;
    a.bytes[24] = 1;  // m = 1
    g5r_V4Element e;
    e.variant = 1;
    e.kind = 1;
    g5r_v4_decode_family_a(e, a);
    // The stored code is not the byte itself: 3 becomes 2 here, and 5 becomes 4 for mainDirKind.
    EXPECT_EQ(e.mainDirMode, 2);
    EXPECT_EQ(e.mainDirKind, 4);
    EXPECT_EQ(e.mainDirAngle, 5.0);
    EXPECT_EQ(e.offsetMode, 1);
    // The mode moves the place offset2 is read from: in the table above, byte 24 holds 24 and the
    // result is 21, while mode 1 gives 23.
    EXPECT_EQ(e.offset2, 23.0);     // shape 0 with m = 1
    EXPECT_EQ(e.secondDirKind, 2);  // no second offset: left at its reset

    // Dual value in family B: dualCode1 is fixed at 2, the placement from
    // two bytes.
    g5r_V4Element d;
    d.variant = 5;
    d.kind = 1;
    d.dualValue = true;
    // The lengths depend on the options, so dualValue has to be set before they are asked for.
    // They are then used as the array sizes, which keeps the element presentable.
    const auto lengths = g5r_v4_layout_lengths(d);
    ASSERT_TRUE(lengths);
    g5r_V4LayoutArrays b =
        Coded(static_cast<std::size_t>(lengths->reals), static_cast<std::size_t>(lengths->words),
              static_cast<std::size_t>(lengths->shorts), static_cast<std::size_t>(lengths->bytes));
    b.bytes[8] = 1;  // bp + 8 with bp = b7 = 0
    b.bytes[9] = 2;
    g5r_v4_decode_family_b(d, b);
    EXPECT_TRUE(d.presentable);
    EXPECT_EQ(d.dualCode1, 2);
    EXPECT_EQ(d.dualPlacement, 2);
    // Byte 10 was not overwritten and still holds its index, unlike bytes 8 and 9.
    EXPECT_EQ(d.dualCode2, 10);
    EXPECT_EQ(d.dualReal1, 16.0);

    // Option 19 with an unknown flag code clears presentable.
    g5r_V4Element o;
    o.variant = 1;
    o.kind = 1;
    o.option19 = true;
    const auto o19 = g5r_v4_layout_lengths(o);
    ASSERT_TRUE(o19);
    // The arrays have exactly the implied lengths, so a length mismatch cannot be what clears
    // presentable; the index-coded flag is.
    g5r_v4_decode_family_a(
        o, Coded(static_cast<std::size_t>(o19->reals), static_cast<std::size_t>(o19->words),
                 static_cast<std::size_t>(o19->shorts), static_cast<std::size_t>(o19->bytes)));
    EXPECT_FALSE(o.presentable);
    // The unknown code is still stored as it was read, although the element is refused for
    // display.
    EXPECT_EQ(o.o19Code1, 42);
}

TEST(V4LayoutDecoders, TextLinesTakeTheirPlacementsAndDropTheSurplus)
{
    // Both passes decode the same two placements; the split only changes which text line receives
    // the first one.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "line split 2" : "no split");
        g5r_V4Element e;
        e.variant = 1;
        e.kind = 1;
        // Two mask bits stand for two placed lines. Against the plain layout of 33 words, 6 shorts
        // and 41 bytes this needs 38, 7 and 45, the sizes passed below.
        e.maskBitCount = 2;
        e.textLines.resize(split ? 2 : 3);  // split: line 2 has no entry
        g5r_V4LayoutArrays a = Coded(6, 38, 7, 45);
        if (split) a.bytes[5] = 2;  // lineSplitCode at BY[b7 + 5], b7 = 0
        g5r_v4_decode_family_a(e, a);
        EXPECT_TRUE(e.presentable);
        // Without the overwrite the byte holds its own index, 5, which causes no split.
        EXPECT_EQ(e.lineSplitCode, split ? 2 : 5);
        const std::size_t first = split ? 1 : 0;
        EXPECT_EQ(e.textLines[first].x, 14.0);
        EXPECT_EQ(e.textLines[first].y, 15.0);
        EXPECT_EQ(e.textLines[first].lineCode, 11);
        if (first == 0) {
            // Each line takes two words and two bytes: x moves from 14 to 16 and lineCode from 11
            // to 13.
            EXPECT_EQ(e.textLines[1].x, 16.0);
            EXPECT_EQ(e.textLines[1].lineCode, 13);
        } else {
            EXPECT_EQ(e.textLines[0].x, 0.0);  // line 0 keeps its placement
        }
    }
}

TEST(V4LayoutDecoders, UnknownKindsAndShortArraysAreRefusedCleanly)
{
    for (const std::int32_t variant : {1, 5}) {
        g5r_V4Element e;
        e.variant = variant;
        e.kind = 7;
        // A marker value: it must survive, showing that a refused element does not have its offset
        // overwritten.
        e.offset = 3.5;
        EXPECT_EQ(Decode(e, Coded(6, 40, 6, 50)), 0);
        EXPECT_FALSE(e.presentable);
        EXPECT_EQ(e.offset, 3.5);
        EXPECT_FALSE(g5r_v4_layout_lengths(e));
    }
    for (const std::int32_t variant : {1, 5}) {
        for (std::int32_t kind = 1; kind <= 6; ++kind) {
            SCOPED_TRACE(kind);
            g5r_V4Element e;
            e.variant = variant;
            e.kind = kind;
            // Switching on many option groups at once makes the decoder ask for far more positions
            // than the tiny arrays below can supply.
            e.option13 = e.option19 = e.dualValue = e.fakeValue = e.option12 = true;
            e.hasHighMark = e.hasSecondOffset = e.hasThirdOffset = true;
            e.frameKind = 1;
            e.maskBitCount = 3;
            e.maskHighCount = 1;
            e.textLines.resize(4);
            e.offset = 3.5;
            // No reals, three words, one short and two bytes. Positions inside these are still
            // read, while fields beyond them keep what they had, as offset does.
            EXPECT_EQ(Decode(e, Coded(0, 3, 1, 2)), 0);
            EXPECT_FALSE(e.presentable);
            EXPECT_EQ(e.offset, 3.5);
            EXPECT_EQ(e.layoutCode6, 0);  // BY[0] is inside and holds 0
            EXPECT_EQ(e.frameReal1, 0.0);
            // Word 2 is the last one present, so this checks the upper edge of what may be read.
            EXPECT_EQ(e.frameReal2, 2.0);
        }
    }
}

// Words a damaged element holds where codes and counts are read (too large
// for 32 bits, infinite, not numbers) give codes no rule knows, never an
// undefined conversion (the sanitizer build checks it).
TEST(V4LayoutDecoders, WordsBeyondThirtyTwoBitsGiveNoCode)
{
    // The first two are finite but outside the 32-bit range, which ends at -2147483648 on the
    // negative side. Converting any of the four directly to a 32-bit integer is undefined in C++.
    for (const float word : {1.27606e38F, -3e9F, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(word);
        for (const std::int32_t variant : {1, 5}) {
            for (std::int32_t kind = 1; kind <= 6; ++kind) {
                g5r_V4Element e;
                e.variant = variant;
                e.kind = kind;
                e.option13 = e.option19 = e.dualValue = e.fakeValue = e.option12 = true;
                // Larger than every row of the first table, whose maxima are 8 reals, 43 words, 8
                // shorts and 55 bytes, so the bad values are actually reached and not skipped as
                // out of range.
                g5r_V4LayoutArrays a = Coded(20, 80, 20, 80);
                std::fill(a.words.begin(), a.words.end(), word);
                std::fill(a.reals.begin(), a.reals.end(), static_cast<double>(word));
                // Only the return value is compared. An undefined conversion shows up as a
                // sanitizer report, not as a failed expectation.
                EXPECT_EQ(Decode(e, a), 0);
            }
        }
    }
}

// Reading a whole element goes through global reading state, which the decoder tests above do not
// set up, hence the fixture.
class V4LayoutReadTest : public ::testing::Test {
protected:
    // Clears whatever earlier tests left in the global state, so that the result does not depend
    // on the order of the tests.
    void SetUp() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        g5r_drw_reset_view_scale();
    }
    // Runs even when a fatal assertion ends the test early, so the streams made current here do
    // not reach later tests.
    void TearDown() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        g5r_drw_reset_view_scale();
    }
};

TEST_F(V4LayoutReadTest, AFamilyBElementIsDecodedThroughItsBlocksInBothByteOrders)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        // SetUp runs once per test, not per pass, so the state of the first byte order has to be
        // cleared here before the second.
        g5r_v5_state().reset();
        V4TestDimension d;
        d.options.variant = 5;
        d.options.kind = 1;
        d.options.option8 = 18;
        // The same lengths as the B-1/2 row with option 8 of 18, so the values expected below can
        // be compared with that row. Options and arrays have to be changed together.
        d.arrays = V4IndexCodedArrays(6, 33, 6, 34);
        std::vector<V4TestElement> elements;
        V4TestStyleTables styles;
        styles.fonts = {V4TestFont{}};
        elements.push_back(V4StyleElement(styles, little));
        elements.push_back(V4DimensionElement(77, d, little));
        // The order matters: the streams are written and made current, then the directory is
        // loaded from them, and only then can element 77 be read.
        MakeV4StreamsCurrent(WriteV4Streams(elements, little));
        ASSERT_EQ(g5r_v4_load_directory(), 1);
        g5r_V4Element e;
        ASSERT_EQ(e.Read(77, true), 0);
        // The new element was given no variant by hand, so family 2 shows that the variant was
        // taken from the element's stored options.
        EXPECT_EQ(e.decoderFamily, 2);
        EXPECT_EQ(e.offset, 25.0);
        EXPECT_EQ(e.offsetCode, 25);
        EXPECT_EQ(e.layoutReal1, 17.0);
        EXPECT_EQ(e.variantReal, 2.0);
        EXPECT_EQ(e.layoutCode1, 2);
        // Index-coded codes are out of their ranges: the consistency check
        // clears presentable.
        EXPECT_FALSE(e.presentable);
    }
}

}  // namespace
