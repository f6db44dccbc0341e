// The value formatter's composition of a dimension's texts from the value
// data: rounding and trimming of decimals, fractions, unit levels and the
// hiding of zero levels, unit names, decoding of stored texts, tolerances
// (signs, symmetric values, zero rules, parentheses, limits, text
// tolerances), texts typed around the value, the chamfer's second value,
// frames and the dual value.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_formatter_texts.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/g5r_text_state.h"

namespace {

using F = g5r_DimValueFormatter;
using Tree = Kit_GrDimTextTree;
// The angle tests write degrees and multiply by this, because the records hold angles in radians:
// 0.5 degrees is stored as about 0.008727.
constexpr double kDeg = std::numbers::pi / 180.0;

// The leaf texts of a tree, pre-order, joined by '|'.
std::string Leaves(Tree* tree)
{
    std::string out;
    if (tree == nullptr) return out;
    // An explicit stack replaces recursion. The node on top is handled next, so the order of
    // pushing decides the order of the output.
    std::vector<Tree*> stack{tree};
    while (!stack.empty()) {
        Tree* node = stack.back();
        stack.pop_back();
        // A childless node counts as a leaf even when its text is empty. Its bar is still written
        // if something came before it, so "10|0.1|+|| " holds five leaves, the fourth of them
        // empty.
        if (node->GetNumChildren() == 0) {
            if (!out.empty()) out += "|";
            out += node->value.text.Utf8();
            continue;
        }
        // Children are pushed last to first so that the first child is popped first. A forward
        // loop would list siblings backwards.
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            if (node->GetChild(i) != nullptr) stack.push_back(node->GetChild(i));
        }
    }
    return out;
}

// The leaf holding the text, or null.
Tree* LeafWith(Tree* tree, const char* text)
{
    // The callback answers 0 at the wanted piece and 1 to go on. It compares the text and rules
    // out the root, but does not ask whether the piece has children.
    return tree->Visit(
        [&](Kit_GrDimText* p, void*) {
            return p->text.Utf8() == text && p->kind != kGrDimRoot ? 0 : 1;
        },
        nullptr, false);
}

// Reads a number from a piece's map, or gives -12345.0 when there is no map or the key is missing,
// a value that no test here expects.
double Real(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val v;
    Kit_StatusValue st;
    // The null test has to come first, since the second operand dereferences the handle. GetValue
    // answers 0 when the key was found.
    if (info.IsNull() || info->GetValue(Kit_string(key), v) != 0) return -12345.0;
    return v.GetDouble(st);
}

// The integer counterpart of Real, with the same fallback number, so a missing sign or zero flag
// cannot pass for 0, 1 or -1.
int Int(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val v;
    Kit_StatusValue st;
    if (info.IsNull() || info->GetValue(Kit_string(key), v) != 0) return -12345;
    return v.GetInt(st);
}

std::string Str(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val v;
    Kit_StatusValue st;
    if (info.IsNull() || info->GetValue(Kit_string(key), v) != 0) return "<none>";
    return v.GetString(st).Utf8();
}

// Holds one text style and one number format at index 0. Tests change them through the settings
// pointer and call the formatter again, which then works with the changed values.
class Formatter : public testing::Test {
protected:
    void SetUp() override
    {
        // The text state is global, so it is reset both before and after each test. Otherwise what
        // one test leaves behind could change the texts or sizes of the next.
        g5r_text_state().reset();
        settings = std::make_shared<g5r_DimDraftingSettings>();
        settings->styles.push_back(g5r_DimTextStyle{});
        settings->formats.push_back(g5r_DimNumberFormat{});
        data.settings = settings;
        data.dimKind = 1;
        // FormatValue and AddTolerance take no field data as argument, so tests that call them
        // directly rely on this pointer. BuildTexts is handed its data instead.
        formatter.fields = &data;
    }
    void TearDown() override { g5r_text_state().reset(); }

    // Builds a record with a text height of 3.5. The precision is the rounding step and not a
    // count of digits: 0.01 means two decimals.
    g5r_DimValueRecord Value(double value, double precision = 0.01)
    {
        g5r_DimValueRecord v;
        v.value = value;
        v.precision = precision;
        v.height = 3.5;
        return v;
    }

    std::shared_ptr<g5r_DimDraftingSettings> settings;
    // Declared before the formatter, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the data outlives that pointer.
    g5r_DimV4Fields data;
    F formatter;
};

}  // namespace

TEST_F(Formatter, DecimalRoundingAndTrimming)
{
    struct Case {
        double value;
        double precision;
        bool lead;
        bool final;
        bool whole;
        char separator;
        const char* text;
        int nonZero;
    };
    // The flags are leading zero, final zeros and whole numbers without decimals. 7.0 with final
    // zeros gives "7.00", but "7" once the whole flag is set. 2.345 goes up to "2.35" while
    // 2.3449999 stays at "2.34", so any slack at the half step must be below 0.0000001.
    const Case cases[] = {
        {12.5, 0.01, true, true, false, '.', "12.50", 1},
        {12.5, 0.01, true, false, false, '.', "12.5", 1},
        {7.0, 0.01, true, true, true, '.', "7", 1},
        {7.0, 0.01, true, true, false, '.', "7.00", 1},
        {0.25, 0.01, false, false, false, '.', ".25", 1},
        {0.25, 0.01, true, false, false, ',', "0,25", 1},
        {2.345, 0.01, true, false, false, '.', "2.35", 1},
        {2.3449, 0.01, true, false, false, '.', "2.34", 1},
        {2.3449999, 0.01, true, false, false, '.', "2.34", 1},
        {0.000001, 0.01, true, true, false, '.', "0.00", 0},
        {40.0, 1.0, true, true, false, '.', "40", 1},
        // A step that is not positive: the finest step printed.
        {1.25, 0.0, true, false, false, '.', "1.25", 1},
        {1.25, -3.0, true, false, false, '.', "1.25", 1},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no row expects, so a call that leaves the flag unwritten fails. The
        // flag describes the rounded number: 0.000001 at step 0.01 prints "0.00" and reports 0.
        int nonZero = -1;
        Tree* t =
            formatter.DecimalText(c.value, c.precision, 3.5, 1.0, Kit_string("f"), c.separator,
                                  c.lead, c.final, c.whole, Kit_string(""), 0.0, &nonZero);
        EXPECT_EQ(Leaves(t), c.text) << c.value << " step " << c.precision;
        EXPECT_EQ(t->value.kind, kGrDimValue);
        EXPECT_EQ(nonZero, c.nonZero) << c.value;
        delete t;
    }
}

TEST_F(Formatter, DecimalsOfAStep)
{
    // The count follows the digits needed to write the step, so 0.125 needs three. Steps of 1 and
    // above need none, and a step as small as 0.0000001 also gives 0 rather than 7.
    const std::pair<double, int> cases[] = {{0.01, 2},  {0.5, 1},       {1.0, 0},
                                            {0.125, 3}, {0.0000001, 0}, {10.0, 0}};
    for (auto [step, decimals] : cases) EXPECT_EQ(F::DecimalsOf(step), decimals) << step;
}

TEST_F(Formatter, FractionPieces)
{
    formatter.defaultHeight = 3.5;
    formatter.defaultWidthRatio = 1.0;
    // 2.75 in sixteenths is 2 and 12/16, which is reduced to 3/4 before the pieces are made. The
    // last argument, false here, asks for the stacked form with a horizontal bar.
    Tree* t =
        formatter.FractionText(2.75, 16, 3.5, 1.0, Kit_string("f"), Kit_string(""), 0.0, false);
    EXPECT_EQ(Leaves(t), "2|3|4");
    Tree* fraction = F::FindKind(kGrDimFraction, t);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(fraction->value.hBar, 1);
    EXPECT_EQ(LeafWith(t, "3")->value.kind, kGrDimNumerator);
    EXPECT_EQ(LeafWith(t, "4")->value.kind, kGrDimDenominator);
    // The numerator stands above the denominator.
    EXPECT_GT(LeafWith(t, "3")->value.y, LeafWith(t, "4")->value.y);
    delete t;

    // 3.01 times 16 is 48.16, which rounds to 48 sixteenths, exactly 3. With nothing left over,
    // the fraction's pieces are left out altogether.
    t = formatter.FractionText(3.01, 16, 3.5, 1.0, Kit_string("f"), Kit_string(""), 0.0, false);
    EXPECT_EQ(Leaves(t), "3");
    delete t;

    // With the last argument true the fraction is slanted and carries a slash. The whole part 0 is
    // still written, and the unit symbol follows the fraction as a piece of its own.
    t = formatter.FractionText(0.75, 16, 3.5, 1.0, Kit_string("f"), Kit_string("\""), 0.0, true);
    EXPECT_EQ(Leaves(t), "0|3|4|\"");
    EXPECT_EQ(F::FindKind(kGrDimFractionSymbol, t)->value.kind, kGrDimFractionSymbol);
    Tree* slanted = F::FindKind(kGrDimFraction, t);
    ASSERT_NE(slanted, nullptr);
    EXPECT_EQ(slanted->value.slashBar, 1);
    delete t;

    // No usable denominator: decimals.
    t = formatter.FractionText(2.5, 0.0, 3.5, 1.0, Kit_string("f"), Kit_string(""), 0.0, false);
    EXPECT_EQ(Leaves(t), "2.5");
    delete t;
}

TEST_F(Formatter, UnitLevelsAndZeroLevels)
{
    // The levels are stored smallest first (seconds, minutes, degrees), each factor in degrees,
    // whereas the text runs from the largest level down.
    g5r_DimNumberFormat dms;
    dms.unitKind = 2;
    dms.unitCode = 4;
    dms.levelCount = 3;
    dms.finalZeroMode = 0;
    dms.levels[0].factor = 1.0 / 3600.0;
    dms.levels[0].symbol = Kit_string("\"");
    dms.levels[1].factor = 1.0 / 60.0;
    dms.levels[1].symbol = Kit_string("'");
    dms.levels[2].factor = 1.0;
    dms.levels[2].symbol = Kit_string(u"\u00B0");
    settings->formats[0] = dms;
    struct Case {
        double degrees;
        int zeroLevelMode;
        int lowestLevel;
        const char* text;
    };
    // 0.5 degrees is 0 degrees, 30 minutes, 0 seconds: mode 0 drops the leading zero level, mode 2
    // keeps it, and the zero seconds go either way. Zero minutes between 10 degrees and 30 seconds
    // stay. 10.9999999 degrees leaves 3599.99964 seconds, which round to 3600 and carry up to 11
    // degrees.
    const Case cases[] = {
        {0.5, 0, 1, "30|'"},
        {0.5, 2, 1, "0|°|30|'"},
        {10.0 + 30.0 / 3600.0, 0, 1, "10|°|0|'|30|\""},
        {10.0, 0, 1, "10|°"},
        {10.9999999, 0, 1, "11|°"},
        // Minutes as the last level keep their fraction: no carry into degrees.
        {10.0 + 59.99 / 60.0, 0, 2, "10|°|60|'"},
    };
    for (const Case& c : cases) {
        settings->formats[0].zeroLevelMode = c.zeroLevelMode;
        g5r_DimValueRecord v = Value(c.degrees * kDeg, 1.0);
        // The lowest level counts from 1: with 1 the text may go down to seconds, with 2 it ends
        // at minutes.
        v.lowestLevel = c.lowestLevel;
        // The second argument is the index of a tolerance display whose zero rule may override the
        // format's. Here -1 stands for no display.
        Tree* t = formatter.FormatValue(v, -1);
        EXPECT_EQ(Leaves(t), c.text) << c.degrees;
        delete t;
    }
    // Each level names its unit; the minutes of 0.5 degrees.
    g5r_DimValueRecord v = Value(0.5 * kDeg, 1.0);
    settings->formats[0].zeroLevelMode = 2;
    Tree* t = formatter.FormatValue(v, -1);
    // The unit is recorded on the piece of each level, because one value is spread over several
    // units. The original value sits once on the group, still in radians.
    EXPECT_EQ(Str(LeafWith(t, "30")->value.info, "KitUnit"), "KIT_UNIT_DMS_MIN");
    EXPECT_EQ(Str(LeafWith(t, "0")->value.info, "KitUnit"), "KIT_UNIT_DMS");
    EXPECT_EQ(LeafWith(t, "30")->value.kind, kGrDimValue);
    EXPECT_NEAR(Real(t->value.info, "KitLocalOriginalValue"), 0.5 * kDeg, 1e-12);
    delete t;
}

TEST_F(Formatter, HideZeroLevelsByTable)
{
    // Flags of the shown levels (largest first) -> levels kept, with L the
    // ones kept only when leading zero levels are shown.
    struct Case {
        int n;
        int flags[3];
        const char* kept;
    };
    // A flag of 1 marks a level that is not zero. If all are zero the largest stays, so something
    // is shown; trailing zeros go; a zero between two others stays, as in {1, 0, 1}. In the
    // two-level rows the third flag lies outside the count.
    const Case cases[] = {
        {2, {0, 0, 1}, "10"},  {2, {0, 1, 1}, "L1"},  {2, {1, 0, 1}, "10"},  {2, {1, 1, 1}, "11"},
        {3, {0, 0, 0}, "100"}, {3, {0, 0, 1}, "LL1"}, {3, {0, 1, 0}, "L10"}, {3, {0, 1, 1}, "L11"},
        {3, {1, 0, 0}, "100"}, {3, {1, 0, 1}, "111"}, {3, {1, 1, 0}, "110"}, {3, {1, 1, 1}, "111"},
    };
    const char* names[3] = {"a", "b", "c"};
    for (const Case& c : cases) {
        for (bool lead : {false, true}) {
            // Unused slots stay null, so a two-level row can be read back and deleted over all
            // three slots; deleting null does nothing.
            Tree* slots[3] = {nullptr, nullptr, nullptr};
            int flags[3] = {c.flags[0], c.flags[1], c.flags[2]};
            std::string want;
            for (int k = 0; k < c.n; ++k) {
                slots[k] = formatter.NewPiece(kGrDimValue, Kit_string(names[k]), 1.0);
                const char keep = c.kept[k];
                if (keep == '1' || (keep == 'L' && lead)) want += names[k];
            }
            // With flags {0, 1, 0} and no leading zeros, a and c are dropped and b moves to slot
            // 0. The first kept level has to end up there, which the checks below confirm.
            F::HideZeroLevels(lead, slots, flags, c.n);
            std::string got;
            for (Tree* s : slots) {
                if (s != nullptr) got += s->value.text.Utf8();
            }
            EXPECT_EQ(got, want) << c.n << " " << c.kept << " lead " << lead;
            ASSERT_NE(slots[0], nullptr);
            EXPECT_EQ(slots[0]->value.text.Utf8(), std::string(1, want[0]));
            for (Tree* s : slots) delete s;
        }
    }
}

TEST_F(Formatter, UnitNames)
{
    struct Case {
        double factor;
        int kind;
        const char* name;
    };
    // The factor is the size of one unit, in millimetres for kind 1 and in radians for kind 2: a
    // minute is pi / 180 / 60, about 0.00029089. The same factor needs its kind, since 1.0 is a
    // millimetre in one and a radian in the other.
    const Case cases[] = {
        {1.0, 1, "KIT_UNIT_MM"},
        {304.8, 1, "KIT_UNIT_FEET"},
        {25.4, 1, "KIT_UNIT_INCH"},
        {0.0002908882086657216, 2, "KIT_UNIT_DMS_MIN"},
        {4.84813681109536e-06, 2, "KIT_UNIT_DMS_SEC"},
        {1.0, 2, "KIT_UNIT_RADIAN"},
        {2.0, 1, "KIT_UNIT_UNKNOWN"},
        {25.4, 2, "KIT_UNIT_UNKNOWN"},
    };
    for (const Case& c : cases) EXPECT_STREQ(F::UnitName(c.factor, c.kind), c.name) << c.factor;
}

TEST_F(Formatter, DecodingStoredTexts)
{
    Kit_string degree;
    // C2 B0 is the two-byte UTF-8 form of the degree sign, so decoding must turn two stored units
    // into one character.
    degree.assign("\xC2\xB0");
    Kit_string out;
    ASSERT_EQ(F::DecodeUtf8(degree, out), 0);
    EXPECT_EQ(out, Kit_string(u"\u00B0"));
    Kit_string cut;
    // E2 opens a three-byte sequence, but the text ends there. The decoder must answer -1 and
    // leave its output as it was, so a caller can keep what it had.
    cut.assign("AB\xE2");
    Kit_string untouched("x");
    EXPECT_EQ(F::DecodeUtf8(cut, untouched), -1);
    EXPECT_EQ(untouched, Kit_string("x"));
    // Neither a code page nor UTF-8: the stored text as it is.
    EXPECT_EQ(F::DecodeText(cut, Kit_string("")), cut);
    EXPECT_EQ(F::DecodeText(degree, Kit_string("")), Kit_string(u"\u00B0"));
}

TEST_F(Formatter, SeparatorAndFinalZerosOfTheFormat)
{
    // The comma inside the format's name selects the decimal separator. Together with the two zero
    // modes below, 0.5 is first "0.50" and then ",50".
    settings->formats[0].name = Kit_string("MM,2");
    settings->formats[0].finalZeroMode = 2;
    settings->formats[0].leadingZeroMode = 1;
    Tree* t = formatter.FormatValue(Value(0.5), -1);
    EXPECT_EQ(Leaves(t), ",50");
    // The map records the zero rules that were applied, as 1 for shown and 0 for hidden. The
    // format's own mode numbers, 2 and 1 here, are not copied.
    EXPECT_EQ(Int(t->value.info, "KitDisplayFinalZeros"), 1);
    EXPECT_EQ(Int(t->value.info, "KitDisplayLeadingZeros"), 0);
    delete t;
    // A tolerance display's final-zero choice wins when it is 0 or 1.
    g5r_DimToleranceDisplay hide;
    hide.finalZeroMode = 1;
    settings->tolerances.push_back(hide);
    // Index 0 now names the display just added, whose mode 1 hides the final zero that the format
    // would show.
    t = formatter.FormatValue(Value(0.5), 0);
    EXPECT_EQ(Leaves(t), ",5");
    delete t;
    // Inches: the value is shown in the unit of the format.
    settings->formats[0] = g5r_DimNumberFormat{};
    // The fresh format also drops the comma name and the zero modes set above. 50.8 / 25.4 gives
    // 2.
    settings->formats[0].unitCode = 2;
    t = formatter.FormatValue(Value(50.8), -1);
    EXPECT_EQ(Leaves(t), "2");
    EXPECT_EQ(Str(t->value.info, "KitUnit"), "KIT_UNIT_INCH");
    delete t;
}

namespace {

// Adds a value of 10 and one stacked tolerance display to the base fixture. Tests set the
// deviations with Pair, adjust the display, then call Build.
class Tolerances : public Formatter {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because it creates the settings object that the display
        // is added to.
        Formatter::SetUp();
        data.values.push_back(Value(10.0));
        g5r_DimToleranceDisplay d;
        d.name = Kit_string("TOL_NUM2");
        d.layoutType = 2;
        d.heightRatio = 0.5;
        d.offsetRatio = 1.0;
        d.stackedGapRatio = 0.2;
        settings->tolerances.push_back(d);
        formatter.defaultHeight = 3.5;
        formatter.defaultWidthRatio = 1.0;
    }
    // Replaces the entries, so it can be called again within a test. The order matters: the first
    // entry is read as the upper deviation, the second as the lower.
    void Pair(double upper, double lower)
    {
        data.tolerances.clear();
        for (double dev : {upper, lower}) {
            g5r_DimToleranceEntry e;
            e.deviation = dev;
            data.tolerances.push_back(e);
        }
    }
    // The value is formatted first and then wrapped. Its tree becomes part of the returned group,
    // so the tests delete just the result.
    Tree* Build() { return formatter.AddTolerance(formatter.FormatValue(data.values[0], -1), 0); }
    g5r_DimToleranceDisplay& Display() { return settings->tolerances[0]; }
};

}  // namespace

TEST_F(Tolerances, SignsAndSymmetricValues)
{
    struct Case {
        double upper;
        double lower;
        int symmetric;
        int zeroMode;
        const char* leaves;
        bool plusMinus;
    };
    // The leaves follow the order of the tree, where each sign comes after its number. The
    // plus-minus form needs the symmetric mode and deviations that differ only in sign, so 0.2 and
    // 0.1 remain a pair with two plus signs. For an upper of zero, mode 3 writes "+", mode 0 a
    // blank, and mode 1 omits the piece.
    const Case cases[] = {
        {0.1, -0.1, 1, 0, "10|0.1|±", true},        {0.1, -0.1, 0, 0, "10|0.1|+|0.1|-", false},
        {0.0, 0.0, 1, 0, "10|0|±", true},           {0.0, -0.05, 0, 3, "10|0|+|0.05|-", false},
        {0.0, -0.05, 0, 0, "10|0| |0.05|-", false}, {0.0, -0.05, 0, 1, "10|0.05|-", false},
        {0.2, 0.1, 1, 0, "10|0.2|+|0.1|+", false},
    };
    for (const Case& c : cases) {
        Pair(c.upper, c.lower);
        Display().symmetricMode = c.symmetric;
        Display().zeroMode = c.zeroMode;
        Tree* t = Build();
        EXPECT_EQ(t->value.kind, kGrDimValueWithTolerance);
        EXPECT_EQ(Leaves(t), c.leaves) << c.upper << " " << c.lower;
        EXPECT_EQ(F::FindKind(kGrDimSymmetricTolerance, t) != nullptr, c.plusMinus);
        EXPECT_EQ(F::FindKind(kGrDimLowerTolerance, t) != nullptr,
                  !c.plusMinus && !(c.zeroMode == 1 && c.lower == 0.0));
        delete t;
    }
}

TEST_F(Tolerances, StackedPairAndItsAttributes)
{
    Pair(0.1, -0.2);
    Tree* t = Build();
    Tree* upper = F::FindKind(kGrDimUpperTolerance, t);
    Tree* lower = F::FindKind(kGrDimLowerTolerance, t);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // Stacked: the upper above the lower, left edges aligned, at half height.
    EXPECT_GT(upper->value.y, lower->value.y);
    EXPECT_NEAR(upper->value.x, lower->value.x, 1e-9);
    // The tolerance text is 3.5 * 0.5 = 1.75 high, from the value's height and the display's
    // height ratio.
    EXPECT_NEAR(LeafWith(t, "0.1")->value.height, 1.75, 1e-9);
    // The block stands right of the value, one default height away.
    Tree* value = LeafWith(t, "10");
    Tree* block = F::FindKind(kGrDimToleranceBlock, t);
    EXPECT_NEAR(block->value.x - (value->value.x + value->value.width), 3.5, 1e-9);
    // The lower leaf is read here, yet its map describes both tolerances, so either piece can be
    // understood without the other.
    const Kit_SmartPtr<Kit_Info>& info = LeafWith(t, "0.2")->value.info;
    EXPECT_EQ(Str(info, "KitCatiaV5Tolerance"), "TOL_NUM2");
    EXPECT_EQ(Str(info, "KitCatiaV5ToleranceDisplay"), "ToleranceDisplayTypeUnknown");
    EXPECT_NEAR(Real(info, "KitOriginalTolMax"), 0.1, 1e-12);
    // A deviation is stored as a magnitude with a separate sign: -0.2 becomes 0.2 under one key
    // and -1 under the other.
    EXPECT_NEAR(Real(info, "KitOriginalTolMin"), 0.2, 1e-12);
    EXPECT_EQ(Int(info, "KitOriginalTolMaxSign"), 1);
    EXPECT_EQ(Int(info, "KitOriginalTolMinSign"), -1);
    EXPECT_EQ(Str(info, "KitUnit"), "KIT_UNIT_MM");
    delete t;
}

TEST_F(Tolerances, ParenthesesSlashAndTextTolerances)
{
    Pair(0.1, -0.2);
    Display().name = Kit_string("ISONUM");
    Tree* t = Build();
    Tree* open = LeafWith(t, "(");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->value.kind, kGrDimParenthesis);
    // The parentheses span both stacked texts and a little more: 2 * 1.75 + 2 = 5.5.
    EXPECT_NEAR(open->value.height, 2.0 * 1.75 + 2.0, 1e-9);
    // The pair's group holds the pair, then "(" and ")".
    Tree* group = F::FindKind(kGrDimTolerancePairGroup, t);
    ASSERT_EQ(group->GetNumChildren(), 3);
    EXPECT_EQ(group->GetChild(1), open);
    EXPECT_EQ(group->GetChild(2)->value.text.Utf8(), ")");
    delete t;

    // The name is put back first, because it alone switched the parentheses on and would do so for
    // the cases below too.
    Display().name = Kit_string("TOL_NUM2");
    Display().layoutType = 1;
    t = Build();
    EXPECT_EQ(F::FindKind(kGrDimTolerancePair, t)->value.slashBar, 1);
    delete t;

    Display().layoutType = 2;
    data.tolerances.clear();
    for (const char* text : {"H7  ", "g6"}) {
        g5r_DimToleranceEntry e;
        // Entry type 2 makes the formatter show the entry's text in place of its deviation.
        // Trailing blanks are cut, so "H7  " appears as "H7".
        e.entryType = 2;
        e.text = Kit_string(text);
        data.tolerances.push_back(e);
    }
    t = Build();
    EXPECT_EQ(Leaves(t), "10|H7|g6");
    EXPECT_EQ(Str(LeafWith(t, "H7")->value.info, "KitOriginalTolMax"), "H7");
    // The sign key holds 2 for a text tolerance, which sets it apart from the 1 and -1 of numeric
    // ones.
    EXPECT_EQ(Int(LeafWith(t, "H7")->value.info, "KitOriginalTolMaxSign"), 2);
    delete t;
}

TEST_F(Tolerances, LimitsInPlaceOfTheValue)
{
    Pair(0.2, -0.1);
    // Layouts 3 and 4 replace the value by its limits: 10 + 0.2 = 10.2 and 10 - 0.1 = 9.9. The
    // nominal 10 no longer appears as a leaf.
    Display().layoutType = 3;
    Tree* t = Build();
    // The dash is moved behind the second limit in the group.
    EXPECT_EQ(Leaves(t), "10.2|9.9|-");
    Tree* low = LeafWith(t, "9.9");
    Tree* dash = LeafWith(t, "-");
    // The dash comes last in the tree but stands between the limits in the drawing, so its
    // position is checked by coordinates and not by leaf order.
    EXPECT_LT(LeafWith(t, "10.2")->value.x, dash->value.x);
    EXPECT_LT(dash->value.x, low->value.x);
    delete t;

    Display().layoutType = 4;
    t = Build();
    EXPECT_EQ(Leaves(t), "10.2|9.9");
    EXPECT_GT(LeafWith(t, "10.2")->value.y, LeafWith(t, "9.9")->value.y);
    delete t;
}

TEST_F(Tolerances, LayoutZeroWorksOnACopyOfTheDisplay)
{
    data.tolerances.clear();
    for (double dev : {0.0, 0.1, -0.1}) {
        g5r_DimToleranceEntry e;
        e.deviation = dev;
        data.tolerances.push_back(e);
    }
    // Layout 0 takes its ratios as 1.0, so the text is 3.5 high and not the 1.75 that the
    // display's ratio of 0.5 would give.
    Display().layoutType = 0;
    Tree* t = Build();
    EXPECT_NE(F::FindKind(kGrDimTolerancePrefix, t), nullptr);
    // Ratios of 1.0 for this dimension: the tolerance at full height...
    EXPECT_NEAR(LeafWith(t, "0.1")->value.height, 3.5, 1e-9);
    delete t;
    // ...while the shared display keeps its own.
    EXPECT_EQ(Display().heightRatio, 0.5);
    EXPECT_EQ(Display().stackedGapRatio, 0.2);
}

TEST_F(Tolerances, MissingEntriesAndDisplays)
{
    // No entry: a value group alone.
    data.tolerances.clear();
    Tree* t = Build();
    EXPECT_EQ(t->value.kind, kGrDimValueWithTolerance);
    EXPECT_EQ(Leaves(t), "10");
    delete t;
    // An entry whose display the settings lack: no tolerance either.
    Pair(0.1, -0.1);
    // The settings hold one display, so index 7 lies past the end. It must be checked before the
    // display is read, and the value then stands alone.
    data.tolerances[0].displayIndex = 7;
    t = Build();
    EXPECT_EQ(Leaves(t), "10");
    delete t;
    // A pair cut short: the missing lower tolerance is empty.
    Pair(0.1, -0.1);
    data.tolerances.pop_back();
    t = Build();
    // The missing lower tolerance still takes its place in the pair, as an empty number followed
    // by a blank sign.
    EXPECT_EQ(Leaves(t), "10|0.1|+|| ");
    delete t;
}

TEST_F(Formatter, TextsAroundTheValueAndTheChamfer)
{
    data.values.push_back(Value(10.0));
    // The code decides where a text goes: 0 before the value, 1 behind it, 5 above, 3 to the
    // right. The vertical gap of 1.0 and the horizontal gap of 2.0 differ, so a mix-up of the two
    // would show in the position checks.
    auto text = [&](const char* s, int code) {
        g5r_DimTextRecord r;
        r.text = Kit_string(s);
        r.height = 3.5;
        r.placementCode = code;
        r.verticalGap = 1.0;
        r.horizontalGap = 2.0;
        data.texts.push_back(r);
    };
    text("P1", 0);
    text("P2", 0);
    text("S", 1);
    text("U1", 5);
    text("U2", 5);
    text("R", 3);
    // The finished tree is reached through the formatter's root and is not deleted by the tests.
    // Pieces are looked up afresh after each build, as the previous tree may be gone.
    formatter.BuildTexts(data);
    Tree* root = formatter.root;
    // The later prefix, the earlier upper text.
    EXPECT_EQ(Leaves(root), "10|P2|S|U1|R");
    EXPECT_EQ(LeafWith(root, "P2")->value.kind, kGrDimPrefix);
    EXPECT_LT(LeafWith(root, "P2")->value.x, LeafWith(root, "10")->value.x);
    EXPECT_GT(LeafWith(root, "S")->value.x, LeafWith(root, "10")->value.x);
    Tree* value = F::FindKind(kGrDimPrefixSuffixBlock, root);
    Tree* upper = LeafWith(root, "U1");
    // The upper text starts one vertical gap above the top of the whole prefix and suffix block,
    // so a taller prefix would push it up as well.
    EXPECT_NEAR(upper->value.y, value->value.y + value->value.height + 1.0, 1e-9);
    Tree* right = LeafWith(root, "R");
    EXPECT_NEAR(right->value.x, value->value.x + value->value.width + 2.0, 1e-9);

    // A dual value gets no prefix or suffix.
    data.dualShown = 1;
    data.dualValuePosition = 1;
    // The dual value is taken from the fourth record here, and 0.3937 at step 0.01 becomes "0.39".
    // The texts added above are still in the data, which shows that they belong to the main value
    // alone.
    data.values = {Value(10.0), Value(0.5), Value(0.0), Value(0.3937)};
    formatter.BuildTexts(data);
    EXPECT_EQ(Leaves(formatter.root->GetChild(1)), "0.39");
    EXPECT_EQ(formatter.root->GetChild(1)->value.kind, kGrDimSurroundedBlock);

    // Chamfer 2 x 45 degrees, no dual: value, "X" 2.5 right of the right
    // text, then the second value 2.5 further.
    g5r_DimV4Fields chamfer;
    chamfer.settings = settings;
    // Dimension kind 6 makes the second record the chamfer's second value, with the "X" set
    // between the two.
    chamfer.dimKind = 6;
    chamfer.values = {Value(2.0), Value(45.0)};
    formatter.BuildTexts(chamfer);
    EXPECT_EQ(Leaves(formatter.root), "2|X|45");
    Tree* x = LeafWith(formatter.root, "X");
    Tree* first = LeafWith(formatter.root, "2");
    Tree* second = F::FindKind(kGrDimChamferSecond, formatter.root);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(x->value.kind, kGrDimChamferSeparator);
    EXPECT_NEAR(x->value.x, first->value.x + first->value.width + 2.5, 1e-9);
    EXPECT_NEAR(second->value.x, x->value.x + x->value.width + 2.5, 1e-9);
}

TEST_F(Formatter, FramesBySettings)
{
    struct Row {
        int type;
        int code;
        double mx;
        double my;
    };
    // Each known frame type maps to an outline code and its margins, and the call answers 1. Code
    // 4, whose rounded ends reach beyond the box, gets no horizontal margin. Types without an
    // outline, such as 5 and 0, answer 0 and leave code and margins at zero.
    const Row rows[] = {{1, 1, 3, 2}, {4, 2, 1, 1},  {2, 3, 3, 2},  {3, 4, 0, 2}, {7, 5, 3, 2},
                        {9, 6, 3, 2}, {21, 7, 3, 2}, {19, 8, 3, 2}, {5, 0, 0, 0}, {0, 0, 0, 0}};
    for (const Row& r : rows) {
        Kit_GrDimText p;
        Tree node(p);
        g5r_DimFrameSettings frame;
        frame.frameType = r.type;
        EXPECT_EQ(F::SetFrame(frame, &node), r.code != 0 ? 1 : 0) << r.type;
        EXPECT_EQ(node.value.frameCode, r.code);
        EXPECT_EQ(node.value.marginX, r.mx);
        EXPECT_EQ(node.value.marginY, r.my);
    }

    data.values = {Value(10.0), Value(0.39), Value(0.0), Value(0.39)};
    data.dualShown = 1;
    data.dualValuePosition = 1;
    data.frame.enabled = 1;
    data.frame.frameType = 1;
    struct Scope {
        int scope;
        int selector;
        int rootCode;
        int mainCode;
        int dualCode;
    };
    // Scope 1 frames the whole, 2 both values, 3 the main one, 4 the dual one, and an unknown
    // scope nothing. With scope 1, selector 1 frames the inner blocks too, while selector 3 leaves
    // them bare.
    const Scope scopes[] = {{1, 3, 1, 0, 0}, {1, 1, 1, 1, 1}, {2, 1, 0, 1, 1}, {3, 1, 0, 1, 0},
                            {4, 1, 0, 0, 1}, {2, 3, 0, 1, 1}, {9, 1, 0, 0, 0}};
    for (const Scope& s : scopes) {
        data.frame.scope = s.scope;
        data.frame.partSelector = s.selector;
        formatter.BuildTexts(data);
        Tree* root = formatter.root;
        // The selector decides which block carries the frame: 3 takes the one that includes the
        // surrounding texts, 1 the narrower one with prefix and suffix.
        const int kind = s.selector == 3 ? kGrDimSurroundedBlock : kGrDimPrefixSuffixBlock;
        EXPECT_EQ(root->value.frameCode, s.rootCode) << s.scope << "/" << s.selector;
        EXPECT_EQ(F::FindKind(kind, root->GetChild(0))->value.frameCode, s.mainCode);
        EXPECT_EQ(F::FindKind(kind, root->GetChild(1))->value.frameCode, s.dualCode);
    }
    // A framed block's box takes its margins.
    data.frame.scope = 3;
    data.frame.partSelector = 1;
    formatter.BuildTexts(data);
    Tree* framed = F::FindKind(kGrDimPrefixSuffixBlock, formatter.root);
    Tree* value = F::FindKind(kGrDimValue, framed);
    // Frame type 1 has margins of 3 and 2 on each side, so the block is 2 * 3 = 6 wider and 2 * 2
    // = 4 higher than the value inside it.
    EXPECT_NEAR(framed->value.width, value->value.width + 6.0, 1e-9);
    EXPECT_NEAR(framed->value.height, value->value.height + 4.0, 1e-9);
}

TEST_F(Formatter, DualValueArrangementsAndShownFlag)
{
    data.values = {Value(25.4), Value(2.0), Value(0.0), Value(1.0)};
    data.dualShown = 1;
    struct Case {
        int mode;
        bool right;
        int bar;
    };
    // Position 1 puts the dual value below, 2 does the same with a bar between, and 3 puts it on
    // the right without one.
    for (const Case& c : {Case{1, false, 0}, Case{2, false, 1}, Case{3, true, 0}}) {
        data.dualValuePosition = c.mode;
        formatter.BuildTexts(data);
        Tree* root = formatter.root;
        EXPECT_EQ(root->value.kind, kGrDimRoot);
        EXPECT_EQ(root->value.hBar, c.bar);
        Tree* main = LeafWith(root, "25.4");
        // The search is limited to the second child, which holds the dual value, so a match in the
        // main value cannot be taken for it.
        Tree* dual = LeafWith(root->GetChild(1), "1");
        ASSERT_NE(dual, nullptr);
        if (c.right) {
            EXPECT_GT(dual->value.x, main->value.x + main->value.width);
        } else {
            EXPECT_LT(dual->value.y + dual->value.height, main->value.y);
            // Centred under the main value.
            EXPECT_NEAR(dual->value.x + dual->value.width / 2,
                        main->value.x + main->value.width / 2, 1e-9);
        }
    }
    // The dual record is the second one when the first record says so.
    data.values[0].dualRecordFlag = 1;
    formatter.BuildTexts(data);
    EXPECT_EQ(Leaves(formatter.root->GetChild(1)), "2");
    // The result is an index into the records: 1 when the first record's flag is set, otherwise 3.
    EXPECT_EQ(formatter.DualValueRecord(1), 1);
    data.values[0].dualRecordFlag = 0;
    EXPECT_EQ(formatter.DualValueRecord(1), 3);

    data.shownCode = 1;
    formatter.BuildTexts(data);
    EXPECT_EQ(formatter.root->value.shown, 1);
    data.shownCode = 0;
    formatter.BuildTexts(data);
    EXPECT_EQ(formatter.root->value.shown, 0);
}

TEST_F(Formatter, FakeValues)
{
    // A fake dimension shows something other than its measured value. Here the 99 of the last
    // record stands in for 12, and the piece is marked as fake.
    data.fakeDimension = 1;
    data.values = {Value(12.0), Value(99.0)};
    // Without a fake text the last record is shown in place of the value.
    formatter.BuildTexts(data);
    Tree* value = F::FindKind(kGrDimValue, formatter.root);
    EXPECT_EQ(Leaves(formatter.root), "99");
    EXPECT_EQ(value->value.fake, 1);
    EXPECT_NEAR(Real(value->value.info, "KitOriginalFakeValue"), 99.0, 1e-12);

    g5r_DimTextRecord fake;
    fake.text = Kit_string("MAX");
    fake.height = 3.5;
    // Placement code 12 marks a text as the fake value itself. It is preferred to the last record,
    // so "MAX" appears and 99 does not.
    fake.placementCode = 12;
    data.texts.push_back(fake);
    formatter.BuildTexts(data);
    EXPECT_EQ(Leaves(formatter.root), "MAX");
    Tree* leaf = LeafWith(formatter.root, "MAX");
    EXPECT_EQ(leaf->value.fake, 1);
    // It carries the keys of the value it stands for.
    EXPECT_NEAR(Real(leaf->value.info, "KitLocalOriginalValue"), 12.0, 1e-12);

    // No value record at all: an empty value, no crash.
    data.fakeDimension = 0;
    // With no records left, the build must not reach for the first one. It still has to produce a
    // root, which the next check passes to Leaves.
    data.values.clear();
    data.texts.clear();
    formatter.BuildTexts(data);
    EXPECT_EQ(Leaves(formatter.root), "");
}

TEST(DimFormatterHelpers, ToleranceFormatRules)
{
    // The comparison respects case: "ISONUM" gets parentheses, "isonum" does not.
    for (const char* name : {"SGL_NUM2", "ISONUM", "MTL_A1N2", "ISOCOMB"})
        EXPECT_EQ(g5r_dim_is_parenthesized_tolerance(Kit_string(name)), 1) << name;
    for (const char* name : {"TOL_NUM2", "isonum", ""})
        EXPECT_EQ(g5r_dim_is_parenthesized_tolerance(Kit_string(name)), 0) << name;
    double a = 0.3, b = 0.2, c = 5.0;
    // All three arguments are overwritten with 1.0, whatever they held, whether smaller like 0.3
    // or larger like 5.0.
    g5r_dim_reset_tolerance_scales(a, b, c);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, 1.0);
    // The same variable passes through the three calls. A name without a comma leaves it alone, so
    // "INCH" keeps the '.' and the final "MM" keeps the ',' set by the call before.
    char sep = '.';
    g5r_dim_separator_of_format(Kit_string("INCH"), sep);
    EXPECT_EQ(sep, '.');
    g5r_dim_separator_of_format(Kit_string("MM,"), sep);
    EXPECT_EQ(sep, ',');
    g5r_dim_separator_of_format(Kit_string("MM"), sep);
    EXPECT_EQ(sep, ',');
}
