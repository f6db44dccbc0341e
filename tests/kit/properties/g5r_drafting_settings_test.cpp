// The drafting standard's settings: numerical displays, tolerance displays,
// dress-up symbols and symbol sizes from the parameter tree.
#include "kit/properties/g5r_drafting_settings.h"

#include <gtest/gtest.h>

#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/properties/g5r_std_tree.h"
#include "tests/support/std_stream_writer.h"

namespace {

using rivu_test::StdRaw;
using rivu_test::StdRecord;
using rivu_test::StdTableValue;
using Ints = std::vector<std::int32_t>;
using Doubles = std::vector<double>;
using Texts = std::vector<std::string>;

// Describes parameter trees as lists of records, writes them to a stream and reads them back, so
// the builders work on parsed nodes rather than on hand-made ones. A read failure is reported here
// but the root is still returned, and the test goes on with it. The builders take the root as a
// plain pointer and give back tables that are checked field by field, including what absent or
// ill-typed values turn into. The roughness lookup instead finds its tree in the shared properties
// state, which has to be filled before the call and is reset afterwards.
std::unique_ptr<g5r_StdNode> Tree(const std::vector<StdRecord>& records)
{
    g5r_StdReadResult result;
    auto root = g5r_std_read_stream(rivu_test::WriteStdStream(records), result);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    return root;
}

TEST(DraftingSettingsTest, NumericalDisplaySetsAndTheCurrentOne)
{
    // "ISO" stands in the table's name and not in the record names, so the lookup of the current
    // set further down can only get it from here.
    const StdTableValue mm{"drafting:ISO.NumericalDisplay",
                           {{"Name", Texts{"mm"}},
                            {"NDType", Ints{3}},
                            {"NDUnit", Ints{2}},
                            {"NDGlobFact", Doubles{0.5}},
                            {"NDFinZer", Ints{0}},
                            {"NDNulFac_2", Ints{1}}}};
    const StdTableValue bare{"drafting:ISO.NumericalDisplay", {}};
    const auto root = Tree({{"S.ND1", "NumericalDisplay", std::vector<StdTableValue>{mm, bare}},
                            {"S.ND2", "NumericalDisplay", std::vector<StdTableValue>{bare}},
                            {"S.Other", "ToleranceDisplay", StdRaw{}}});
    const auto sets = g5r_numerical_display_build(root.get());
    ASSERT_TRUE(sets);
    // One set per NumericalDisplay record, plus the empty "NONE" set in front. The
    // ToleranceDisplay record adds nothing.
    ASSERT_EQ(sets->size(), 3u);
    EXPECT_EQ((*sets)[0].name.Utf8(), "NONE");
    EXPECT_TRUE((*sets)[0].list.empty());
    ASSERT_EQ((*sets)[1].list.size(), 2u);
    const g5r_NumericalDisplay& read = (*sets)[1].list[0];
    EXPECT_EQ(read.name.Utf8(), "mm");
    EXPECT_EQ(read.NDType, 3);
    EXPECT_EQ(read.NDUnit, 2);
    EXPECT_EQ(read.NDGlobFact, 0.5);
    EXPECT_EQ(read.NDFinZer, 1);    // a value other than 1
    EXPECT_EQ(read.NDNulFac_2, 0);  // exactly 1
    const g5r_NumericalDisplay& defaults = (*sets)[1].list[1];
    EXPECT_EQ(defaults.NDUnit, 1);
    EXPECT_EQ(defaults.NDGlobFact, 1.0);
    // A missing column gives 1 just as a stored 0 does, so the result does not tell the two apart.
    EXPECT_EQ(defaults.NDFinZer, 1);

    // The set named after the drawing's standard is current; of two such,
    // the later; without a name, "NONE".
    EXPECT_EQ(g5r_numerical_display_current_of(*sets, Kit_string("ISO")), 2u);
    // An unknown standard and an empty name both fall back to index 0, which is why "NONE" has to
    // stay the first set.
    EXPECT_EQ(g5r_numerical_display_current_of(*sets, Kit_string("ANSI")), 0u);
    EXPECT_EQ(g5r_numerical_display_current_of(*sets, Kit_string()), 0u);
    // With no NumericalDisplay record there is no result at all, not a list with just "NONE", so a
    // caller must test it before use.
    EXPECT_FALSE(g5r_numerical_display_build(Tree({{"S.X", "", StdRaw{}}}).get()));
}

TEST(DraftingSettingsTest, ToleranceDisplaysFillTheirFieldsOverDefaults)
{
    const StdTableValue row{"T",
                            {{"Name", Texts{"TOL_1"}},
                             {"TolType", Ints{2}},
                             {"TolSepTo_3", Ints{5}},
                             {"TolScale", Doubles{0.7}},
                             {"TolIntY", Ints{9}}}};  // of the wrong kind: default stays
    // The parsed tree is a temporary that is gone after this statement, so the entries must hold
    // their own copies of names and values.
    const auto list = g5r_tolerance_display_build(
        Tree({{"S.Tol", "ToleranceDisplay", std::vector<StdTableValue>{row, {"U", {}}}}}).get());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name.Utf8(), "TOL_1");
    EXPECT_EQ(list[0].TolType, 2);
    EXPECT_EQ(list[0].TolSepTo_3, 5);
    EXPECT_EQ(list[0].TolScale, 0.7);
    // The field is a double and the column held the integer 9; no conversion is made.
    EXPECT_EQ(list[0].TolIntY, 0.0);
    EXPECT_EQ(list[1].TolType, 0);
    // Defaults are not uniform: the type starts at 0, but the separator and the null display start
    // at -1.
    EXPECT_EQ(list[1].TolSepar_1, -1);
    EXPECT_EQ(list[1].TolShowNull, -1);
}

TEST(DraftingSettingsTest, DressUpSymbolsByCode)
{
    const auto root = Tree({
        {"ISO.DressUp.Symbols.Cross.Size", "", Doubles{2.5}},
        {"ISO.DressUp.Symbols.Cross.Label", "", Texts{"x"}},  // no double: left out
        {"ISO.DressUp.Symbols.Spiral.Size", "", Doubles{1.0}},
        {"ISO.DressUp.Symbols.Slash.Size", "", Doubles{3.0}},
    });
    const g5r_DressUpSymbols symbols = g5r_dress_up_symbols_build(root.get());
    // Three symbol names give two codes. Cross is 1, while Spiral and Slash both land on 0, where
    // the later Slash record replaces the earlier one.
    ASSERT_EQ(symbols.size(), 2u);
    Kit_StatusValue status = 0;
    EXPECT_EQ(symbols.at(1).at(Kit_string("Size")).GetDouble(status), 2.5);
    EXPECT_EQ(symbols.at(1).count(Kit_string("Label")), 0u);
    // No record declares a "Name"; the builder adds the symbol's own name under that key.
    EXPECT_EQ(symbols.at(1).at(Kit_string("Name")).GetString(status).Utf8(), "Cross");
    // An unknown name counts as "Slash"; the later symbol of a code wins.
    EXPECT_EQ(symbols.at(0).at(Kit_string("Name")).GetString(status).Utf8(), "Slash");
    EXPECT_EQ(g5r_dress_up_symbol_code(Kit_string("DoubleFilledArrow")), 32);
    // Two "DressUp.Symbols" nodes: no table.
    const auto two = Tree({{"A.DressUp.Symbols.Cross", "", StdRaw{}},
                           {"B.DressUp.Symbols.Plus", "", StdRaw{}}});
    // With two candidate nodes neither is preferred, and the result is empty.
    EXPECT_TRUE(g5r_dress_up_symbols_build(two.get()).empty());
}

TEST(DraftingSettingsTest, SymbolSizesNeedOneDimensionNode)
{
    const auto root = Tree({
        {"ISO.Dimension.SYMBSymetricArrowSide", "", Doubles{4.25}},
        {"ISO.Dimension.SYMBSymetricArrowAngle", "", Doubles{30.0}},
        {"ISO.Dimension.SYMBUnknown", "", Doubles{1.0}},
        {"ISO.Dimension.TXTThickness", "", Ints{2}},  // not doubles
    });
    const auto sizes = g5r_dim_symbol_sizes_build(root.get());
    ASSERT_TRUE(sizes);
    // The sizes are kept as floats. 4.25 and 30.0 are exact in that type, so they can be compared
    // without a tolerance.
    EXPECT_EQ(sizes->values[6], 4.25f);
    EXPECT_EQ(sizes->values[22], -1.0f);
    double length = 0, diameter = 0, angle = 0;
    EXPECT_EQ(sizes->GetByType(15, length, diameter, angle), 0);
    EXPECT_EQ(length, 4.25);
    EXPECT_EQ(diameter, -1.0);
    EXPECT_EQ(angle, 30.0);
    // A known type with no declared sizes still returns 0, so the caller has to look for -1 in the
    // outputs as well.
    EXPECT_EQ(sizes->GetByType(14, length, diameter, angle), 0);
    EXPECT_EQ(length, -1.0);  // not declared
    // An unknown type leaves -1 in the outputs too; only the status separates it from a type whose
    // sizes were not declared.
    EXPECT_EQ(sizes->GetByType(18, length, diameter, angle), kitErrorUnspecified);
    EXPECT_EQ(length, -1.0);
    EXPECT_EQ(angle, -1.0);

    const auto two = Tree({{"A.Dimension", "", StdRaw{}}, {"B.Dimension", "", StdRaw{}}});
    EXPECT_FALSE(g5r_dim_symbol_sizes_build(two.get()));
}

TEST(DraftingSettingsTest, RoughnessLeaderAnchor)
{
    using Pairs = std::vector<std::pair<std::string, std::int32_t>>;
    struct Case {
        const char* what;
        rivu_test::StdValues values;
        bool anchored;
    };
    const Case cases[] = {
        {"by the standard", Pairs{{"Yes", 2}}, true},
        {"otherwise", Pairs{{"No", 1}}, false},
        {"not a pair", Ints{2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state takes over the new tree and drops the one from the previous case.
        g5r_properties_state().standardRoot = Tree(
            {{"ISO.Annotation.Roughness.LeaderAnchorAccordingToStandard", "", c.values}});
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // check.
        bool anchored = !c.anchored;
        EXPECT_EQ(g5r_drafting_get_roughness_leader_anchor(Kit_string("ISO"), anchored), 0);
        EXPECT_EQ(anchored, c.anchored);
    }
    g5r_properties_state().reset();
    bool anchored = true;
    EXPECT_EQ(g5r_drafting_get_roughness_leader_anchor(Kit_string("ISO"), anchored),
              kitErrorNullPointer);
    // The output is written even on failure: without a tree it turns from true to false.
    EXPECT_FALSE(anchored);
}

}  // namespace
