// The value text of a dimension (lengths in model or display units, angles
// in degrees, trailing zeros, fake texts, chamfers) and its layout record
// read from the spec objects and the current dimension record.
#include "kit/dim_builder/g5r_dim_record_readers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "kit/model/kit_reading_context.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/dim_builder/dim_builder_fixture.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;
using dim_builder_test::List;

// The cases give angles in radians and expect degrees, so kPi / 4 has to come out as 45.
constexpr double kPi = std::numbers::pi;
// Built-in numerical displays: 3 inches keeping final zeros, 4 inches
// dropping them, 5 millimetres keeping them, 0 millimetres dropping them.
constexpr std::uint32_t kInchKeep = 3;
constexpr std::uint32_t kInchTrim = 4;
constexpr std::uint32_t kMmKeep = 5;
constexpr std::uint32_t kMmTrim = 0;

// Zeros are cut only behind a point, and a point left bare goes with them: 12.000 becomes 12,
// while 100 keeps its zeros. A comma does not count as the point, so 2,500 comes back unchanged.
// An empty string stays empty.
TEST(DimTrimTrailingZeros, DropsZerosAfterThePointOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {"100", "100"},       {"100.", "100"},
        {"0.0", "0"},       {"-3.000", "-3"}, {"10.0100", "10.01"}, {"", ""},
        {".50", ".5"},      {"1.05", "1.05"}, {"2,500", "2,500"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        g5r_dim_trim_trailing_zeros(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// Runs the value text function on the fixture's dimension. The output string starts as "stale", so
// an empty result proves that the function cleared it and did not merely leave it alone.
class DimValueText : public dim_builder_test::DimensionSpecFixture {
protected:
    // The return value goes to made when the caller passes one, because an empty text alone does
    // not tell a type without text from a failed read.
    std::string Text(int type, const g5r_AnnotTextRecord* layout = nullptr, bool* made = nullptr)
    {
        Kit_string text("stale");
        const bool result = g5r_dim_value_text(&Dimension(), text, type, layout);
        if (made) *made = result;
        return text.Utf8();
    }
};

TEST_F(DimValueText, LengthsAndAnglesByUnitOptionAndZeros)
{
    // The display code gives the unit and whether final zeros stay, and the precision gives the
    // number of decimals: 0.01 makes two, 1.0 none. With an inch display, 25.4 is divided by 25.4
    // and printed as 1.00, then trimmed to 1 by kInchTrim. Angles skip the division whatever the
    // display.
    const struct {
        int type;
        double value;
        std::uint32_t display;
        double precision;
        bool modelUnits;
        const char* text;
    } cases[] = {
        {100, 25.4, kInchTrim, 0.01, false, "1"},       // 1.00 in inches, trimmed
        {100, 25.4, kInchKeep, 0.01, false, "1.00"},    //
        {100, 25.4, kInchTrim, 0.01, true, "25.4"},     // kept in model units
        {103, 12.5, kMmTrim, 0.001, false, "12.5"},     //
        {105, 12.5, kMmKeep, 0.001, true, "12.500"},    //
        {109, 7.0, kMmTrim, 1.0, true, "7"},            //
        {200, 0.126, kMmKeep, 0.01, true, "0.13"},      // rounded to the decimals
        {104, kPi / 4, kMmKeep, 0.1, true, "45.0"},     // degrees
        {104, kPi / 4, kMmKeep, 0.1, false, "45.0"},    // never divided by the factor
        {104, kPi / 4, kInchKeep, 0.1, false, "45.0"},  //
        {104, kPi / 2, kMmTrim, 0.1, false, "90"},      //
        {101, 5.0, kMmKeep, 0.01, true, ""},            // no value text for this type
        {102, 5.0, kMmKeep, 0.01, true, ""},            //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        Restart();
        record.mainValue.displayCode = c.display;
        record.mainValue.precision = c.precision;
        // A value of 1 shows the length in model units and 0 divides it by the factor of the
        // display unit, which is why the same 25.4 reads 25.4 in one case and 1 in another.
        options.dimensionValuesUnscaled = c.modelUnits ? 1 : 0;
        MeasuredValue(c.value);
        bool made = false;
        EXPECT_EQ(Text(c.type, nullptr, &made), c.text);
        // Types 101 and 102 succeed too, with an empty text: having nothing to show is not a
        // failure.
        EXPECT_TRUE(made);
    }
}

// Mode 1 reads the fake text as a number, with the comma as decimal point, and formats it like a
// measured value. Mode 2 shows the text as typed. An empty fake text becomes a single space in
// both modes, so the measured value does not come back in its place.
TEST_F(DimValueText, FakeTextsOverrideTheMeasuredValue)
{
    // For "25,4" in inches the text is read as 25.4, divided to 1.00, then shown as 1. The zeros
    // go even though kInchKeep asks for them, because the number is read back and printed again in
    // %g form.
    const struct {
        int mode;
        const char* fake;
        std::uint32_t display;
        const char* text;
    } cases[] = {
        {1, "1,5", kMmKeep, "1.5"},   // 1.50 read back and shown in %g form
        {1, "25,4", kInchKeep, "1"},  // divided by the unit factor
        {1, "abc", kMmKeep, "0"},     // no number
        {1, "", kMmKeep, " "},        //
        {2, "", kMmKeep, " "},        //
        {2, "1,5 mm", kMmKeep, "1,5 mm"},
    };
    // Set once for the whole loop, since the cases change only the fake fields and the display
    // code. A text of 3 in this loop would mean that the fake text was ignored.
    MeasuredValue(3.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fake);
        record.fakeMode = c.mode;
        record.fakeMainText = Kit_string(c.fake);
        record.mainValue.displayCode = c.display;
        bool made = false;
        EXPECT_EQ(Text(100, nullptr, &made), c.text);
        EXPECT_TRUE(made);
    }
    // Modes other than 1 and 2 show the measured value.
    record.fakeMode = 3;
    // The display code is still kMmKeep from the last case, so 3.0 keeps its final zeros.
    EXPECT_EQ(Text(100), "3.00");
}

// The spec data grows step by step, so each call fails at a later point than the one before. All
// of these failures return false and leave an empty text.
TEST_F(DimValueText, MissingSpecDataMakesNoText)
{
    bool made = true;
    // No instance at all.
    g5r_SpecObject& bare = store->Add();
    Kit_string text("stale");
    EXPECT_FALSE(g5r_dim_value_text(&bare, text, 100, nullptr));
    // The old text is cleared even when the call fails at once, so a caller cannot go on showing a
    // former value.
    EXPECT_EQ(text.len(), 0);
    // An instance without its lines child.
    EXPECT_EQ(Text(100, nullptr, &made), "");
    EXPECT_FALSE(made);
    // A lines child whose last item is not a real.
    g5r_SpecObject& lines = Child("CATDrwDimLinesEarly");
    std::vector<g5r_SpecValue> values;
    values.push_back(List(SpecInt(0)));
    values.push_back(List(SpecReal(1.0), SpecInt(4)));
    AddAttributeValues(lines, "DimMath", std::move(values));
    EXPECT_EQ(Text(100, nullptr, &made), "");
    EXPECT_FALSE(made);
    // A chamfer needs the layout record for its kind.
    EXPECT_EQ(Text(114, nullptr, &made), "");
    EXPECT_FALSE(made);
}

// A value in the layout record replaces the measured one when the two are more than 0.0001 apart.
// Here 30 against 25 shows 30.00, while 25.00005 is only 0.00005 away and counts as equal.
TEST_F(DimValueText, LayoutValueWinsWhenItDiffers)
{
    record.mainValue.displayCode = kMmKeep;
    MeasuredValue(25.0);
    g5r_AnnotTextRecord layout;
    layout.value = 30.0;
    EXPECT_EQ(Text(100, &layout), "30.00");
    layout.value = 25.00005;  // within 0.0001: the measured value stays
    EXPECT_EQ(Text(100, &layout), "25.00");
}

TEST_F(DimValueText, ChamferTextsByKind)
{
    // Kind 1 shows the first length, kind 2 both lengths, kind 3 the length and then the angle,
    // kind 4 the angle and then the length. The angle is the one whose tangent is second over
    // first: 1 and the root of 3 give 60, 0 and 2 give 90. A missing length leaves its place empty
    // in kind 2 but counts as 0 in kind 3.
    const struct {
        int kind;
        std::optional<double> first, second;
        const char* text;
    } cases[] = {
        {1, 2.0, 3.0, "2.00"},
        {2, 2.0, 3.0, "2.00 x 3.00"},
        {2, std::nullopt, 3.0, " x 3.00"},
        {3, 2.0, 2.0, "2.00 x 45.00"},
        {4, 2.0, 2.0, "45.00 x 2.00"},
        {3, 1.0, std::sqrt(3.0), "1.00 x 60.00"},
        {3, std::nullopt, std::nullopt, "0.00 x 0.00"},  // no NaN from 0 / 0
        {3, 0.0, 2.0, "0.00 x 90.00"},
        {5, 2.0, 2.0, ""},  // no text, but found
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Restart();
        record.mainValue.displayCode = kMmKeep;
        ChamferValues(c.first, c.second);
        Kit_string text("stale");
        // The chamfer function returns 0 when it finds the chamfer data and -1 when it does not.
        // An unknown kind such as 5 still returns 0.
        EXPECT_EQ(g5r_dim_chamfer_text(&Dimension(), c.kind, text), 0);
        // For kind 5 the chamfer function leaves the string as it was, whereas the value text
        // below is empty because that function clears its output first.
        EXPECT_EQ(text.Utf8(), c.kind == 5 ? "stale" : c.text);
        g5r_AnnotTextRecord layout;
        // Type 114 takes its chamfer kind from the layout record, so the same case can be checked
        // through both functions.
        layout.chamferKind = c.kind;
        bool made = false;
        EXPECT_EQ(Text(114, &layout, &made), c.text);
        EXPECT_TRUE(made);
    }
}

TEST_F(DimValueText, ChamferWithoutValuesFails)
{
    // The child exists but holds no chamfer values, so the search gets past the child and fails on
    // its contents.
    Child("ConstraintDRW");
    Kit_string text("stale");
    EXPECT_EQ(g5r_dim_chamfer_text(&Dimension(), 1, text), -1);
    EXPECT_EQ(text.Utf8(), "stale");
    g5r_AnnotTextRecord layout;
    layout.chamferKind = 1;
    bool made = true;
    // The -1 of the chamfer function turns into false here, and the stale text is gone.
    EXPECT_EQ(Text(114, &layout, &made), "");
    EXPECT_FALSE(made);
}

// The code is 100 plus the "DimInst" number, and another 100 when the instance has "DimCumul": 3
// gives 103, and 9 with the attribute gives 209. A number so large that the sum would pass
// INT32_MAX is refused, with result and code both 0.
TEST_F(DimValueText, TypeCodeFromTheInstance)
{
    // The table holds functions and not values, so each spec value is made when its case runs. An
    // empty optional stands for an instance without the attribute.
    const struct {
        std::optional<g5r_SpecValue (*)()> instance;
        bool cumulated;
        int result, code;
    } cases[] = {
        {[] { return SpecInt(0); }, true, 1, 200},
        {[] { return SpecInt(3); }, false, 1, 103},
        {[] { return SpecInt(9); }, true, 1, 209},
        {[] { return SpecReal(3.0); }, false, 0, 0},           // not an integer
        {std::nullopt, true, 0, 0},                            // no "DimInst"
        {[] { return SpecInt(INT32_MAX - 50); }, true, 0, 0},  // would wrap
    };
    for (const auto& c : cases) {
        // One case expects no "DimInst" although earlier cases added one, so every case has to
        // begin with fresh spec objects.
        Restart();
        if (c.instance) AddAttribute(Instance(), "DimInst", (*c.instance)());
        // The attribute holds 0 and still adds 100: its presence counts, not its value.
        if (c.cumulated) AddAttribute(Instance(), "DimCumul", SpecInt(0));
        // Starting at -1 shows that a failed read writes 0 to the code.
        int code = -1;
        EXPECT_EQ(g5r_dim_read_cumulate(&Dimension(), code), c.result);
        EXPECT_EQ(code, c.code);
    }
    int code = -1;
    g5r_SpecObject& bare = store->Add();
    EXPECT_EQ(g5r_dim_read_cumulate(&bare, code), 0);
    EXPECT_EQ(code, 0);
}

// The layout record read from the spec objects and the current record.
class DimReadV4Data : public dim_builder_test::DimensionSpecFixture {
protected:
    void SetUp() override
    {
        DimensionSpecFixture::SetUp();
        // The dimension line runs from point3 to point4, with point2 at its middle. The extension
        // lines run from point0 to point3 and from point1 to point4. Most numbers here differ from
        // one another, so a field copied to the wrong place is noticed.
        g5r_DimGeometry& g = record.geometry;
        g.point0 = Kit_pnt(0, -10, 0);
        g.point1 = Kit_pnt(40, -10, 0);
        g.point2 = Kit_pnt(20, 0, 0);
        g.point3 = Kit_pnt(0, 0, 0);
        g.point4 = Kit_pnt(40, 0, 0);
        g.point5 = Kit_pnt(20, 5, 0);
        g.value = 40.0;
        record.lineStyle.lineInt0 = 7;
        record.lineStyle.lineInt2 = 9;
        record.lineStyle.color3 = Kit_RGB(1, 2, 3, 4);
        record.lineStyle.styleInt0 = 3;
        record.extLineColor = Kit_RGB(5, 6, 7, 8);
        record.extLineLength3 = 3.0;
        record.extLineLength4 = 4.0;
        record.extLineLength5 = 5.0;
        record.extLineLength6 = 6.0;
        record.style.styleInt5 = 6;
        record.style.showDual = 2;
        record.offset = 1.5;
        record.value2 = 2.5;
    }
    // Every attribute the reader needs.
    void Complete()
    {
        // An integer is enough for the attribute to be present, but it names no element, so the
        // read goes on without V4 data.
        AddAttribute(Dimension(), "JeleV4Elt", SpecInt(0));
        AddAttribute(Dimension(), "AnnPositionX", SpecReal(11.0));
        AddAttribute(Dimension(), "AnnPositionY", SpecReal(12.0));
        std::vector<g5r_SpecValue> style;
        // In the first list the third item sets secondEndFlag (2 gives 1, while 1 gives 0) and the
        // fourth is the chamfer kind.
        style.push_back(List(SpecInt(0), SpecInt(0), SpecInt(2), SpecInt(3)));
        // These three lists only fill the places up to the fifth list, whose third item is the
        // style code 17.
        for (int i = 1; i < 4; ++i) style.push_back(List(SpecInt(0)));
        style.push_back(List(SpecInt(0), SpecInt(0), SpecInt(17)));
        AddAttributeValues(Instance(), "DimStyle", std::move(style));
        MeasuredValue(40.0);
    }
};

TEST_F(DimReadV4Data, CopiesTheCurrentRecord)
{
    Complete();
    // With a scale other than 1 the test can tell scaled fields from plain ones: the offset 1.5
    // stays 1.5 for type 100 and becomes 3.0 for type 105.
    g5r_drw_set_view_scale(2.0);
    g5r_AnnotTextRecord r;
    ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 1);
    EXPECT_EQ(r.value, 40.0);
    EXPECT_EQ(r.annotationPosition, Kit_pnt(11, 12, 0));
    EXPECT_EQ(r.chamferKind, 3);
    EXPECT_EQ(r.secondEndFlag, 1);
    EXPECT_EQ(r.dimStyleCode, 17);
    EXPECT_EQ(r.lineInt0, 7);
    EXPECT_EQ(r.lineInt2, 9);
    EXPECT_EQ(r.color3, Kit_RGB(1, 2, 3, 4));
    EXPECT_EQ(r.extLineColor, Kit_RGB(5, 6, 7, 8));
    EXPECT_EQ(r.lineStyleCode, 3);
    EXPECT_EQ(r.shortLineShown, 1);
    EXPECT_EQ(r.point4, Kit_pnt(40, 0, 0));
    EXPECT_EQ(r.point5, Kit_pnt(20, 5, 0));
    EXPECT_EQ(r.showExtLine1, 1);
    EXPECT_EQ(r.showExtLine2, 1);
    EXPECT_EQ(r.extLineLength3, 3.0);
    EXPECT_EQ(r.extLineLength5, 5.0);
    EXPECT_EQ(r.extLineLength4, 4.0);
    EXPECT_EQ(r.extLineLength6, 6.0);
    EXPECT_EQ(r.valueStyleCode, 6);
    EXPECT_EQ(r.showDual, 2);
    EXPECT_EQ(r.valueOffset, 1.5);  // scaled for type 105 only
    EXPECT_EQ(r.textOffset, 5.0);
    EXPECT_EQ(r.hasV4Data, 0);  // "JeleV4Elt" holds no element
    EXPECT_EQ(r.v4TextOffset, 0.0);
    EXPECT_EQ(r.textSideToggle, 0);
    EXPECT_EQ(r.textPoint, Kit_pnt(20, 0, 0));  // the line's middle
    ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 105), 1);
    EXPECT_EQ(r.valueOffset, 3.0);
}

// The attributes are added in the order in which the reader asks for them: element, position,
// style, lines child. A read that stops returns 0 but keeps what it had filled by then, so a
// caller must check the result before using the record.
TEST_F(DimReadV4Data, StopsAtTheFirstMissingAttribute)
{
    g5r_AnnotTextRecord r;
    // These values stand for an earlier use of the record. They must be gone even when the very
    // first attribute is missing.
    r.value = 99.0;
    r.color1 = Kit_RGB(9, 9, 9, 9);
    EXPECT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 0);
    // Cleared, colours included.
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(r.color1, Kit_RGB(0, 0, 0, 0));

    AddAttribute(Dimension(), "JeleV4Elt", SpecInt(0));
    EXPECT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 0);  // no position
    AddAttribute(Dimension(), "AnnPositionX", SpecReal(11.0));
    AddAttribute(Dimension(), "AnnPositionY", SpecReal(12.0));
    EXPECT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 0);  // no style
    EXPECT_EQ(r.annotationPosition, Kit_pnt(11, 12, 0));
    std::vector<g5r_SpecValue> style;
    style.push_back(List(SpecInt(0), SpecInt(0), SpecInt(1), SpecInt(4)));
    AddAttributeValues(Instance(), "DimStyle", std::move(style));
    EXPECT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 0);  // no lines child
    EXPECT_EQ(r.chamferKind, 4);
    EXPECT_EQ(r.secondEndFlag, 0);
    EXPECT_EQ(r.dimStyleCode, 0);  // "DimStyle" has no fifth value
    // The geometry comes from the current record, yet it is copied only once the measured value
    // has been found, so point4 is still zero here.
    EXPECT_EQ(r.point4, Kit_pnt(0, 0, 0));
    MeasuredValue(1.0);
    EXPECT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 1);
    EXPECT_EQ(r.point4, Kit_pnt(40, 0, 0));
}

TEST_F(DimReadV4Data, ExtensionLinesWithoutLengthAreHidden)
{
    Complete();
    // With point3 on point0 the first extension line has no length and is hidden, while the second
    // still runs from point1 to point4.
    record.geometry.point3 = record.geometry.point0;
    g5r_AnnotTextRecord r;
    ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 1);
    EXPECT_EQ(r.showExtLine1, 0);
    EXPECT_EQ(r.showExtLine2, 1);
    record.geometry.point3 = Kit_pnt(0, 0, 0);
    // A length of 1e-9 counts as none, so rounding noise does not bring the line back.
    record.geometry.point4 = record.geometry.point1 + Kit_pnt(1e-9, 0, 0);
    // The first line has a length again, but the record's own flag hides it: a line is shown only
    // if both the flag and the length allow it.
    record.showExtLine1 = 0;
    ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 1);
    EXPECT_EQ(r.showExtLine1, 0);  // as the record says
    EXPECT_EQ(r.showExtLine2, 0);
}

TEST_F(DimReadV4Data, ForeshortenedLineKeepsItsZigZagAtTheMiddlePoint)
{
    Complete();
    record.lineStyle.styleFlag4 = 1;
    record.lineStyle.styleInt0 = 2;
    record.shortLine.real0 = 30.0;
    record.shortLine.real2 = 0.5;
    // This point must not reach the layout record, because the place of the zig-zag is taken from
    // point5 of the geometry.
    record.shortLine.point = Kit_pnt(-1, -1, 0);
    g5r_AnnotTextRecord r;
    ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, 100), 1);
    EXPECT_EQ(r.styleFlag4, 1);
    EXPECT_EQ(r.shortLineShown, 0);
    EXPECT_EQ(r.shortLineReal0, 30.0);
    EXPECT_EQ(r.shortLineReal2, 0.5);
    EXPECT_EQ(r.shortLinePoint, Kit_pnt(20, 5, 0));  // the old point5
    EXPECT_EQ(r.point5, Kit_pnt(20, 0, 0));          // point2
}

TEST_F(DimReadV4Data, TextPointByType)
{
    Complete();
    // Cosine and sine of 45 degrees, for points halfway along the arcs.
    const double r2 = std::sqrt(0.5);
    // The arc runs counter-clockwise. From (0, 10) to (10, 0) it sweeps 270 degrees from 90, so
    // its middle lies at 90 + 135 = 225 degrees, with both coordinates negative. Type 200 puts the
    // text at point4, the other length types at the middle of the line: (0, 0) and (40, 10) give
    // (20, 5). Only the angle cases set a radius.
    const struct {
        int type;
        Kit_pnt p3, p4, p5;
        Kit_pnt text;
        double radius;
    } cases[] = {
        // Angles: halfway along the arc from point3 to point4 about point5.
        {104, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {10 * r2, 10 * r2, 0}, 10.0},
        {104, {0, 10, 0}, {10, 0, 0}, {0, 0, 0}, {-10 * r2, -10 * r2, 0}, 10.0},  // 270 degrees
        {104, {12, 2, 0}, {2, -8, 0}, {2, 2, 0}, {2 - 10 * r2, 2 + 10 * r2, 0}, 10.0},
        {104, {2, 2, 0}, {5, 5, 0}, {2, 2, 0}, {2, 2, 0}, 0.0},  // no radius
        {200, {0, 0, 0}, {40, 0, 0}, {0, 0, 0}, {40, 0, 0}, 0.0},
        {100, {0, 0, 0}, {40, 10, 0}, {0, 0, 0}, {20, 5, 0}, 0.0},
        {105, {0, 0, 0}, {40, 10, 0}, {0, 0, 0}, {20, 5, 0}, 0.0},  // no side flag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        record.geometry.point3 = c.p3;
        record.geometry.point4 = c.p4;
        record.geometry.point5 = c.p5;
        g5r_AnnotTextRecord r;
        ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, c.type), 1);
        EXPECT_NEAR((r.textPoint - c.text).Norm(), 0.0, 1e-9)
            << r.textPoint.x << ", " << r.textPoint.y;
        EXPECT_NEAR(r.arcRadius, c.radius, 1e-12);
    }
}

// With the V4 dimension data of the element that "JeleV4Elt" names.
class DimReadV4DataSides : public DimReadV4Data {
protected:
    // The written element and the reference in "JeleV4Elt" share this number, which is how the
    // reader finds the element.
    static constexpr std::int32_t kKey = 4321;
    void TearDown() override
    {
        // The V5 state and the reading context do not belong to the test object, so they would
        // carry over into the next test if they were not dropped here.
        g5r_v5_state().reset();
        kit_reading_context_delete();
        DimReadV4Data::TearDown();
    }
    // Q (point A of block 163) and the two side codes.
    void LoadV4(Kit_pnt q, std::uint8_t firstSide, std::uint8_t secondSide)
    {
        // The side test loads new data for each case, so the state of the case before has to go
        // first.
        g5r_v5_state().reset();
        kit_reading_context_delete();
        V4TestDimension d;
        d.arrays.reals = {1.0};
        d.arrays.words.assign(30, 2.5F);
        d.arrays.bytes.assign(41, 1);
        d.geometry.line[0] = q.x;
        d.geometry.line[1] = q.y;
        d.geometry.anchorEnd = firstSide;
        d.symbolArrayFlag = secondSide;
        // The streams must be current before the directory is loaded, since the loader takes no
        // argument and reads what is current.
        MakeV4StreamsCurrent(WriteV4Streams({V4DimensionElement(kKey, d, true)}, true));
        ASSERT_EQ(g5r_v4_load_directory(), 1);
    }
    void CompleteWithElement()
    {
        g5r_SpecReference reference;
        reference.objectNumber = kKey;
        AddAttribute(Dimension(), "JeleV4Elt", g5r_SpecValue::Reference(reference));
        AddAttribute(Dimension(), "AnnPositionX", SpecReal(11.0));
        AddAttribute(Dimension(), "AnnPositionY", SpecReal(12.0));
        // A single short list is enough for the read to succeed; the style fields it lacks do not
        // stop it.
        AddAttribute(Instance(), "DimStyle", List(SpecInt(0)));
        MeasuredValue(40.0);
    }
};

TEST_F(DimReadV4DataSides, SideToggleFromTheV4Data)
{
    CompleteWithElement();
    g5r_drw_set_view_scale(2.0);
    // point3 (0, 0), point4 (40, 0).
    const Kit_pnt nearFirst(5, 3, 0);
    const Kit_pnt nearSecond(35, 3, 0);
    // For type 100 the toggle is 1 when exactly one of two things holds: the first code is not 2,
    // or Q lies nearer the second end. Type 105 adds a third, a second code other than 2, and
    // gives 1 for an odd count: codes 0 and 0 near the second end meet all three. The side flag is
    // set only for type 105 with second code 2.
    const struct {
        int type;
        Kit_pnt q;
        std::uint8_t first, second;
        int toggle, sideFlag;
    } cases[] = {
        {100, nearFirst, 2, 0, 0, 0},   // nothing toggles
        {100, nearFirst, 1, 0, 1, 0},   // first side code not 2
        {100, nearSecond, 2, 0, 1, 0},  // Q not farther from the second end
        {100, nearSecond, 1, 2, 0, 0},  // both
        {105, nearFirst, 2, 2, 0, 1},   // toggled twice
        {105, nearFirst, 1, 2, 1, 1},  {105, nearFirst, 2, 1, 1, 0},
        {105, nearSecond, 0, 0, 1, 0}, {105, nearSecond, 2, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " codes " << int(c.first) << ", "
                                        << int(c.second) << " q.x " << c.q.x);
        LoadV4(c.q, c.first, c.second);
        g5r_AnnotTextRecord r;
        ASSERT_EQ(g5r_dim_read_v4_data(&Dimension(), r, c.type), 1);
        EXPECT_EQ(r.hasV4Data, 1);
        EXPECT_EQ(r.v4Value, 2.5);
        EXPECT_EQ(r.v4TextOffset, 30.0);
        EXPECT_EQ(r.textSideToggle, c.toggle);
        EXPECT_EQ(r.sideFlag, c.sideFlag);
        // A second side code 2 puts the text of type 105 half the V4 offset
        // beyond point4, away from point3.
        const Kit_pnt text = c.type == 105 && c.sideFlag ? Kit_pnt(55, 0, 0) : Kit_pnt(20, 0, 0);
        // With the side flag, x is 40 + 30 / 2 = 55; otherwise the text stays at the middle of the
        // line, x 20.
        EXPECT_EQ(r.textPoint, text);
    }
}

}  // namespace
