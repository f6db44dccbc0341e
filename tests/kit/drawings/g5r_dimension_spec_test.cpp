// A dimension's spec read into its record: every field from its list entry,
// defaults kept for what is missing or of another kind, packed colours,
// show flags, view-scaled lengths.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_dimension_spec.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// A list value (value kind 9) holding the values.
template <class... Values>
g5r_SpecValue List(Values&&... values)
{
    // The comma fold pushes the arguments from left to right, so their order is the entry index
    // that the reader uses. Without arguments the list is empty.
    auto nested = g5r_spec_attribute_new();
    (nested->values.push_back(std::forward<Values>(values)), ...);
    return g5r_SpecValue::Nested(std::move(nested));
}

// Whole numbers written in the braces become doubles here, so each entry is of the real kind,
// which matters because the reader does not accept an integer in place of a real.
g5r_SpecValue Reals(const std::vector<double>& values)
{
    auto nested = g5r_spec_attribute_new();
    for (const double v : values) nested->values.push_back(SpecReal(v));
    return g5r_SpecValue::Nested(std::move(nested));
}

// An empty list, standing for a value the attribute does not fill.
g5r_SpecValue None() { return List(); }

// Null and empty strings must stay distinguishable, since some tests expect an empty text and not
// a null one.
std::string Text(const Kit_string& s) { return s.IsNull() ? "<null>" : s.Utf8(); }

// Copies into a standard vector so that gtest can compare whole tables and print them when they
// differ.
std::vector<std::string> Texts(const Kit_tab<Kit_string>& table)
{
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < table.size(); ++i) out.push_back(Text(table[i]));
    return out;
}

// An alpha of -1 means a colour unpacked from an integer, whose alpha is left unset; the default
// colour of a value has 255.
void ExpectColour(const Kit_RGB& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.red(), r);
    EXPECT_EQ(c.green(), g);
    EXPECT_EQ(c.blue(), b);
    EXPECT_EQ(c.alpha(), a);
}

// Red goes to the top byte and alpha to the lowest. The shifts are done unsigned because 255 << 24
// does not fit a signed int; the final cast then makes any red of 128 or more a negative integer.
// Each component must be within 0 to 255 or it spills into its neighbour.
constexpr std::int32_t Packed(int r, int g, int b, int a)
{
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
        (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(a));
}

// A dimension spec object: "DimensionEarly" links an object whose links
// name the lines and value objects.
struct Dimension {
    // Builds the smallest tree that can be read: spec links early, and early links the lines and
    // value objects. Tests then add attributes to lines and value only, and call Read.
    Dimension() : spec(store.Add()), early(store.Add()), lines(store.Add()), value(store.Add())
    {
        // The reader tells the two linked objects apart by these names; with either one renamed it
        // returns -1001.
        SetName(lines, "CATDrwDimLinesEarly");
        SetName(value, "CATDrwDimValueEarly");
        AddAttribute(spec, "DimensionEarly", SpecLink(early));
        auto links = g5r_spec_attribute_new();
        links->values.push_back(SpecLink(lines));
        links->values.push_back(SpecLink(value));
        // These links are added as a link attribute, without a name such as the DimensionEarly of
        // the outer link.
        g5r_spec_object_add_link_attribute(early, std::move(links));
    }

    // Gives 0 on success. The scale affects the extension line lengths, and the default 1.0 leaves
    // them as stored. The record is kept between calls, so a test can preset fields before
    // reading.
    int Read(double scale = 1.0) { return g5r_dim_read_spec(record, &spec, scale); }

    // Must stay declared before the references: members are initialised in declaration order, and
    // the references are bound to objects that the store creates and holds.
    SpecObjectStore store;
    g5r_SpecObject& spec;
    g5r_SpecObject& early;
    g5r_SpecObject& lines;
    g5r_SpecObject& value;
    g5r_DimensionRecord record;
};

TEST(DimensionSpecColour, PackedColoursLeaveAlphaUnset)
{
    // The packed alpha 68 is dropped and reported as -1.
    ExpectColour(g5r_rgb_from_packed(Packed(17, 34, 51, 68)), 17, 34, 51, -1);
    // The top byte is read unsigned: a negative integer is a red of 255.
    ExpectColour(g5r_rgb_from_packed(Packed(255, 0, 128, 255)), 255, 0, 128, -1);
    // Zero is a real colour, black, and not a sign for an unset one.
    ExpectColour(g5r_rgb_from_packed(0), 0, 0, 0, -1);
}

// Values are addressed by position: 0 holds integers, 1 reals, 2 strings and 4 further integers,
// with None() keeping the place of a skipped one. Checked entries mostly carry distinct numbers,
// so reading a neighbouring entry gives a wrong result.
TEST(DimensionSpec, EveryFieldFromItsEntry)
{
    Dimension f;
    // In value 4 the first entry becomes styleInt0 and the fifth styleFlag4; in value 1 only the
    // sixth real is checked.
    AddAttribute(f.lines, "DimLine",
                 List(SpecInt(3), SpecInt(Packed(1, 2, 3, 0)), SpecInt(-4),
                      SpecInt(Packed(4, 5, 6, 0)), SpecInt(Packed(7, 8, 9, 0))),
                 Reals({0, 0, 0, 0, 0, 2.5}), None(), None(),
                 List(SpecInt(11), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0x101)));
    // Entry 1, the 99.0, belongs to no field checked below; entries 3 and 4 form the point.
    AddAttribute(f.lines, "FShortLine", None(), Reals({30.0, 99.0, 0.25, 4.0, 5.0}));
    // Reals 3 to 6 are the four lengths. In value 4, entry 1 is the flag and entries 2 and 3 are
    // the show flags of the two lines.
    AddAttribute(f.lines, "ExtensionLine", List(SpecInt(Packed(10, 20, 30, 40))),
                 Reals({0, 0, 0, 1.0, 2.0, 3.0, 4.0}), None(), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(2)));
    // Twelve reals make six x, y pairs, and the thirteenth is the value. The points take no part
    // in the view scale.
    AddAttribute(f.lines, "DimMath", None(), Reals({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 42.5}));
    // The -1 lands in an unsigned field, hence the 0xFFFFFFFF expected below.
    AddAttribute(f.lines, "Funnel", List(SpecInt(-1), SpecInt(2)), Reals({15.0, 3.0, 1.5}));
    // Entries 1 and 2 of the reals are the offset and the second value; the fake mode is entry 2
    // of value 4.
    AddAttribute(f.value, "DimValInst", None(), Reals({0, 0.75, -2.0}),
                 List(SpecText("main"), SpecText("dual")), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(1)));
    // The fields checked start at entry 5, so the five zeros only hold the places before them.
    AddAttribute(f.value, "DimValStyle", None(), None(), None(), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(5),
                      SpecInt(6), SpecInt(7), SpecInt(3)));
    // The first string is the font and the next six are the side texts, in table order. The
    // display code is entry 2 of value 4, after int1.
    AddAttribute(f.value, "DimValCompMain", List(SpecInt(Packed(0, 0, 255, 0))), Reals({0.01, 5.0}),
                 List(SpecText("Arial"), SpecText("L"), SpecText("R"), SpecText("U"), SpecText("D"),
                      SpecText("P"), SpecText("S")),
                 None(), List(SpecInt(0), SpecInt(2), SpecInt(16)));
    AddAttribute(f.value, "DimValCompDual", None(), Reals({0.5}));
    // Both the reals and the texts are ordered lower, then upper. As with the values, the display
    // code is entry 2 of value 4.
    AddAttribute(f.value, "DimTolMain", None(), Reals({-0.1, 0.2}),
                 List(SpecText("lo"), SpecText("hi")), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(24)));
    AddAttribute(f.value, "DimTolDual", None(), Reals({-1.0}));
    AddAttribute(f.value, "DimValChfFmt", None(), Reals({0.1, 0.001}), None(), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(9), SpecInt(4)));

    // A scale other than 1.0 shows which fields are scaled: length 3 goes from 1.0 to 2.0, while
    // the character height stays 5.0 and the offset 0.75.
    ASSERT_EQ(f.Read(2.0), 0);

    const g5r_DimColorSet& line = f.record.lineStyle;
    EXPECT_EQ(line.lineInt0, 3);
    ExpectColour(line.color1, 1, 2, 3, -1);
    EXPECT_EQ(line.lineInt2, -4);
    ExpectColour(line.color2, 4, 5, 6, -1);
    ExpectColour(line.color3, 7, 8, 9, -1);
    EXPECT_DOUBLE_EQ(line.lineReal5, 2.5);
    EXPECT_EQ(line.styleInt0, 11);
    EXPECT_EQ(line.styleFlag4, 1);  // the low byte of 0x101

    EXPECT_DOUBLE_EQ(f.record.shortLine.real0, 30.0);
    EXPECT_DOUBLE_EQ(f.record.shortLine.real2, 0.25);
    EXPECT_DOUBLE_EQ(f.record.shortLine.point.x, 4.0);
    EXPECT_DOUBLE_EQ(f.record.shortLine.point.y, 5.0);

    ExpectColour(f.record.extLineColor, 10, 20, 30, -1);
    // Lengths times the view scale, each from its own entry.
    EXPECT_DOUBLE_EQ(f.record.extLineLength3, 2.0);
    EXPECT_DOUBLE_EQ(f.record.extLineLength4, 4.0);
    EXPECT_DOUBLE_EQ(f.record.extLineLength5, 6.0);
    EXPECT_DOUBLE_EQ(f.record.extLineLength6, 8.0);
    EXPECT_EQ(f.record.extLineFlag, 0);
    EXPECT_EQ(f.record.showExtLine1, 0);
    EXPECT_EQ(f.record.showExtLine2, 2);

    const g5r_DimGeometry& g = f.record.geometry;
    const Kit_pnt points[6] = {g.point0, g.point1, g.point2, g.point3, g.point4, g.point5};
    // Point i takes reals 2i and 2i+1, which hold 2i+1 and 2i+2: point 2 is (5, 6). No z is
    // stored, so it stays 0.
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, 2 * i + 1) << "point " << i;
        EXPECT_DOUBLE_EQ(points[i].y, 2 * i + 2) << "point " << i;
        EXPECT_DOUBLE_EQ(points[i].z, 0.0) << "point " << i;
    }
    EXPECT_DOUBLE_EQ(g.value, 42.5);

    EXPECT_EQ(f.record.funnel.int0, 0xFFFFFFFFu);
    EXPECT_EQ(f.record.funnel.int1, 2);
    EXPECT_DOUBLE_EQ(f.record.funnel.real0, 15.0);
    EXPECT_DOUBLE_EQ(f.record.funnel.real1, 3.0);
    EXPECT_DOUBLE_EQ(f.record.funnel.real2, 1.5);

    EXPECT_DOUBLE_EQ(f.record.offset, 0.75);
    EXPECT_DOUBLE_EQ(f.record.value2, -2.0);
    EXPECT_EQ(f.record.fakeMode, 1);
    EXPECT_EQ(Text(f.record.fakeMainText), "main");
    EXPECT_EQ(Text(f.record.fakeDualText), "dual");

    EXPECT_EQ(f.record.style.styleInt5, 5);
    EXPECT_EQ(f.record.style.frameElement, 6);
    EXPECT_EQ(f.record.style.frameGroup, 7);
    EXPECT_EQ(f.record.style.showDual, 3);

    const g5r_DimValueData& main = f.record.mainValue;
    ExpectColour(main.color, 0, 0, 255, -1);
    EXPECT_DOUBLE_EQ(main.precision, 0.01);
    EXPECT_DOUBLE_EQ(main.charHeight, 5.0);
    EXPECT_EQ(Text(main.fontName), "Arial");
    EXPECT_EQ(Texts(main.sideTexts), (std::vector<std::string>{"L", "R", "U", "D", "P", "S"}));
    EXPECT_EQ(main.int1, 2);
    EXPECT_EQ(main.displayCode, 16u);

    // The dual value has only its precision: the rest keeps the defaults.
    const g5r_DimValueData& dual = f.record.dualValue;
    EXPECT_DOUBLE_EQ(dual.precision, 0.5);
    EXPECT_DOUBLE_EQ(dual.charHeight, 3.5);
    // Opaque white with alpha 255 is the untouched default; a colour read from the spec would have
    // alpha -1.
    ExpectColour(dual.color, 255, 255, 255, 255);
    EXPECT_EQ(dual.int1, 1);
    // Without a string list the table is not even sized; compare the six empty texts that a list
    // with just a font gives.
    EXPECT_EQ(dual.sideTexts.size(), 0u);

    EXPECT_DOUBLE_EQ(f.record.mainTolerance.tolerance1, -0.1);
    EXPECT_DOUBLE_EQ(f.record.mainTolerance.tolerance2, 0.2);
    EXPECT_EQ(f.record.mainTolerance.displayCode, 24);
    EXPECT_EQ(Texts(f.record.mainTolerance.texts), (std::vector<std::string>{"lo", "hi"}));
    EXPECT_DOUBLE_EQ(f.record.dualTolerance.tolerance1, -1.0);
    // A list with one real fills the lower tolerance and leaves the upper one at 0.
    EXPECT_DOUBLE_EQ(f.record.dualTolerance.tolerance2, 0.0);

    EXPECT_DOUBLE_EQ(f.record.chamferFormat.precision1, 0.1);
    EXPECT_DOUBLE_EQ(f.record.chamferFormat.precision2, 0.001);
    EXPECT_EQ(f.record.chamferFormat.int4, 9u);
    EXPECT_EQ(f.record.chamferFormat.displayCode2, 4u);
}

TEST(DimensionSpec, MissingObjectsReadNothing)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(Dimension&);
    };
    const Case cases[] = {
        {"no DimensionEarly", [](Dimension& f) { f.spec.attributes.clear(); }},
        {"DimensionEarly not a link",
         [](Dimension& f) {
             f.spec.attributes.clear();
             AddAttribute(f.spec, "DimensionEarly", SpecInt(2));
         }},
        {"no lines object", [](Dimension& f) { SetName(f.lines, "Other"); }},
        {"no value object", [](Dimension& f) { SetName(f.value, "Other"); }},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since the damage cannot be undone.
        Dimension fixture;
        // Both objects get readable data, so a read that stops halfway would leave a trace in the
        // record.
        AddAttribute(fixture.lines, "DimMath", None(), Reals({5.0, 6.0}));
        AddAttribute(fixture.value, "DimValStyle", None(), None(), None(), None(),
                     List(SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0),
                          SpecInt(9)));
        c.damage(fixture);
        EXPECT_EQ(fixture.Read(), -1001) << c.what;
        // Nothing is stored unless both objects are found: with only the value object missing, the
        // 5.0 waiting in the lines object must still not arrive.
        EXPECT_DOUBLE_EQ(fixture.record.geometry.point0.x, 0.0) << c.what;
        // 2 is the record's default, against the 9 in the spec.
        EXPECT_EQ(fixture.record.style.frameElement, 2) << c.what;
    }
}

TEST(DimensionSpec, ShortListsFillWhatTheyHold)
{
    Dimension f;
    // Five reals: point 0, point 1 and the x of point 2.
    AddAttribute(f.lines, "DimMath", None(), Reals({1, 2, 3, 4, 5}));
    // Only the font: six empty (not null) side texts.
    AddAttribute(f.value, "DimValCompMain", None(), None(), List(SpecText("Mono")));
    // Only the lower tolerance text.
    AddAttribute(f.value, "DimTolMain", None(), None(), List(SpecText("lo")));
    ASSERT_EQ(f.Read(), 0);

    const g5r_DimGeometry& g = f.record.geometry;
    EXPECT_DOUBLE_EQ(g.point0.x, 1);
    EXPECT_DOUBLE_EQ(g.point0.y, 2);
    EXPECT_DOUBLE_EQ(g.point1.x, 3);
    EXPECT_DOUBLE_EQ(g.point1.y, 4);
    EXPECT_DOUBLE_EQ(g.point2.x, 5);
    // A point may be filled in part: x came from the fifth real and y keeps its default.
    EXPECT_DOUBLE_EQ(g.point2.y, 0);
    EXPECT_DOUBLE_EQ(g.point5.x, 0);
    EXPECT_DOUBLE_EQ(g.value, 0);

    EXPECT_EQ(Text(f.record.mainValue.fontName), "Mono");
    // Once a string list exists the side texts are sized to six, and missing ones become empty
    // strings.
    EXPECT_EQ(Texts(f.record.mainValue.sideTexts), std::vector<std::string>(6, ""));
    // The tolerance texts likewise come as a pair, with the upper one empty.
    EXPECT_EQ(Texts(f.record.mainTolerance.texts), (std::vector<std::string>{"lo", ""}));
}

TEST(DimensionSpec, ExtensionLineShowFlags)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> integers;  // value 4
        // False puts a plain integer where the list belongs, which counts as no list.
        bool list;
        std::uint8_t flag, show1, show2;
    };
    // In the first row the stored 7 comes out as 1, and the show flags, which have no entries,
    // become 1. In the low byte row 0x200 gives 0 and 0x1FF gives 0xFF.
    const Case cases[] = {
        // Entry 1 alone: funnels on, both lines shown.
        {"entry 1 only", {0, 7}, true, 1, 1, 1},
        {"flags given", {0, 0, 0, 1}, true, 0, 0, 1},
        {"low byte", {0, 1, 0x200, 0x1FF}, true, 1, 0, 0xFF},
        // A missing list touches nothing.
        {"no list", {}, false, 0, 5, 5},
    };
    for (const Case& c : cases) {
        Dimension f;
        auto integers = g5r_spec_attribute_new();
        for (const std::int32_t v : c.integers) integers->values.push_back(SpecInt(v));
        AddAttribute(f.lines, "ExtensionLine", None(), None(), None(), None(),
                     c.list ? g5r_SpecValue::Nested(std::move(integers)) : SpecInt(1));
        // 5 is neither a default nor a result of any row that has a list, so it tells a flag left
        // alone from one that was written.
        f.record.showExtLine1 = 5;
        f.record.showExtLine2 = 5;
        ASSERT_EQ(f.Read(), 0) << c.what;
        EXPECT_EQ(f.record.extLineFlag, c.flag) << c.what;
        EXPECT_EQ(f.record.showExtLine1, c.show1) << c.what;
        EXPECT_EQ(f.record.showExtLine2, c.show2) << c.what;
    }
}

TEST(DimensionSpec, EntriesOfAnotherKindKeepTheDefaults)
{
    Dimension f;
    // Reals where integers belong, an integer where a real belongs, a list
    // where a string belongs.
    AddAttribute(f.value, "DimValStyle", None(), None(), None(), None(),
                 List(SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecInt(0), SpecReal(5),
                      SpecReal(6), SpecReal(7)));
    // Each of the three values is a proper list, so the mismatch is in the entries and is judged
    // entry by entry.
    AddAttribute(f.value, "DimValCompMain", List(SpecReal(1.0)), List(SpecInt(1), SpecInt(7)),
                 List(List()));
    // A f.value 1 that is no list: nothing of it is read.
    AddAttribute(f.lines, "DimMath", None(), SpecReal(3.0));
    // Wrong kinds are not an error: the read succeeds and passes over them.
    ASSERT_EQ(f.Read(), 0);
    EXPECT_EQ(f.record.style.styleInt5, 0);
    EXPECT_EQ(f.record.style.frameElement, 2);
    EXPECT_EQ(f.record.style.frameGroup, 0);
    ExpectColour(f.record.mainValue.color, 255, 255, 255, 255);
    EXPECT_DOUBLE_EQ(f.record.mainValue.precision, 0.0);
    EXPECT_DOUBLE_EQ(f.record.mainValue.charHeight, 3.5);
    EXPECT_TRUE(f.record.mainValue.fontName.IsNull());
    // The string list exists, so the side texts are sized to six although its only entry is
    // unusable and the font stays null.
    EXPECT_EQ(f.record.mainValue.sideTexts.size(), 6u);
    EXPECT_DOUBLE_EQ(f.record.geometry.point0.x, 0.0);
}

TEST(DimensionSpec, FakeTextsFollowTheirList)
{
    Dimension f;
    // Preset so that clearing the texts can be told from leaving them alone.
    f.record.fakeMainText = Kit_string("before");
    f.record.fakeDualText = Kit_string("before");
    // The third argument is value 2, the string list: present, but with no entries.
    AddAttribute(f.value, "DimValInst", None(), None(), List());
    ASSERT_EQ(f.Read(), 0);
    // A string list without entries empties both.
    EXPECT_EQ(Text(f.record.fakeMainText), "");
    EXPECT_EQ(Text(f.record.fakeDualText), "");
}

TEST(DimensionSpec, LinesWithoutDimLineKeepColoursUnset)
{
    Dimension f;
    AddAttribute(f.lines, "ExtensionLine", List(SpecInt(Packed(1, 2, 3, 4))));
    ASSERT_EQ(f.Read(), 0);
    // Line colours start out unset, unlike the value colours, which start as opaque white.
    EXPECT_TRUE(f.record.lineStyle.color1.IsUnset());
    EXPECT_TRUE(f.record.lineStyle.color2.IsUnset());
    EXPECT_TRUE(f.record.lineStyle.color3.IsUnset());
    // The extension line colour is read from its own attribute and does not depend on DimLine.
    ExpectColour(f.record.extLineColor, 1, 2, 3, -1);
}

}  // namespace

namespace {

// The type code as files keep it: entry 0 of the list that is value 0 of
// "DimInst" (the second entry and the empty values after it as measured on
// real drawings), plus 100, plus 100 more with "DimCumul".
TEST(DimensionTypeCode, FromTheInstanceList)
{
    // The result is the return value, 1 when a kind was found and 0 otherwise; the code is what
    // arrives in the output argument.
    struct Case {
        const char* what;
        std::vector<std::int32_t> entries;
        bool cumulated;
        int result, code;
    };
    // Only the first entry counts: {4, 3} gives 4 + 100 = 104, and 204 when cumulated. An empty
    // list has no kind, so the code is a plain 0 without the 100.
    const Case cases[] = {
        {"linear", {0, 3}, false, 1, 100},   {"angular", {4, 3}, false, 1, 104},
        {"cumulated", {0, 3}, true, 1, 200}, {"cumulated angular", {4, 3}, true, 1, 204},
        {"empty list", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SpecObjectStore store;
        g5r_SpecObject& spec = store.Add();
        g5r_SpecObject& instance = store.Add();
        AddAttribute(spec, "DimensionEarly", SpecLink(instance));
        auto list = g5r_spec_attribute_new();
        for (const std::int32_t v : c.entries) list->values.push_back(SpecInt(v));
        // Here the kind sits inside a nested list, while the records test stores it as a direct
        // integer; the reader takes both forms.
        AddAttribute(instance, "DimInst", g5r_SpecValue::Nested(std::move(list)),
                     g5r_SpecValue::Empty(), g5r_SpecValue::Empty());
        if (c.cumulated) AddAttribute(instance, "DimCumul", SpecInt(1));
        // Starts at -1 so that the 0 expected for the empty list has to be written by the call.
        int code = -1;
        EXPECT_EQ(g5r_dim_read_cumulate(&spec, code), c.result) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

}  // namespace
