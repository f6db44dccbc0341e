// Layers and layer filters: the filter expressions, the tables a standard
// declares, and the document tree's layer set made from them.
#include "kit/properties/g5r_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "tests/support/std_stream_writer.h"

namespace {

// The visible layers as runs "a-b", comma-separated ("" for none).
std::string Runs(const g5r_LayerFilter& filter)
{
    // The loop moves from run to run: a hidden layer advances i by one, a visible one advances it
    // past the whole run it starts. Layers 0, 1, 2 and 998 give "0-2,998", so a case can state any
    // set of layers in a short text.
    std::string text;
    for (int i = 0; i < g5r_kLayerCount;) {
        if (!filter.visible[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < g5r_kLayerCount && filter.visible[static_cast<std::size_t>(j + 1)]) ++j;
        // The right side is built before it is appended, so text.empty() still refers to the runs
        // written so far and the first one gets no comma. A single layer stands alone, as "7"; two
        // neighbours already form a run, as "1-2".
        text += (text.empty() ? "" : ",") + std::to_string(i) + (j > i ? "-" + std::to_string(j) : "");
        i = j + 1;
    }
    return text;
}

// The default of -1 stands for no current layer, under which "$" selects nothing.
std::string Eval(const std::string& text, std::int32_t current = -1)
{
    return Runs(g5r_filter_evaluate_text(Kit_string(text.c_str()), current));
}

TEST(LayerFilterTest, ExpressionsSelectTheirLayers)
{
    struct Case {
        const char* text;
        std::int32_t current;
        const char* layers;
    };
    // The number after an operator is read from its leading digits: "12abc" counts as 12, no
    // digits as 0. A number outside 0 to 999 is not clamped: "Layer<1000" selects nothing, though
    // each layer is below 1000, while "Layer!=1000" selects them all. Parentheses set the
    // grouping: in "(Layer=1+Layer=2)&Layer<=1" the union {1, 2} meets {0, 1} and leaves 1.
    const Case cases[] = {
        {"Layer>=5&Layer<10", -1, "5-9"},
        {"Layer=1+Layer=3", -1, "1,3"},
        {"(Layer>5)", -1, "6-999"},
        // Split at the "+": the right operand marks nothing.
        {"Layer=1+Layer=2&Layer=3", -1, "1"},
        {"(Layer=1+Layer=2)&Layer<=1", -1, "1"},
        {"((Layer<3))+(Layer=998)", -1, "0-2,998"},
        {"*", -1, "0-999"},
        {"$", 7, "7"},
        {"$", -1, ""},
        {"Layer<0", -1, ""},
        {"Layer>999", -1, ""},
        {"Layer<1000", -1, ""},
        {"Layer!=1000", -1, "0-999"},
        {"Layer!=4", -1, "0-3,5-999"},
        {"Layer=12abc", -1, "12"},
        {"Layer=-5", -1, ""},
        // A sign "+" is an operator before it is a sign.
        {"Layer=+12", -1, "0"},
        {"Layer=", -1, "0"},
        {"Layer=99999999999999", -1, ""},
        {"Layer", -1, ""},
        {"", -1, ""},
        // An operator first, or last, counts its one operand.
        {"+Layer=1", -1, "1"},
        {"Layer=1+", -1, "1"},
        // A ")" with no "(" before it cannot be stripped: read as a condition.
        {")Layer=2", -1, "2"},
        {"Layer=2)", -1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Eval(c.text, c.current), c.layers);
    }
}

TEST(LayerFilterTest, BuildingBlocksAtTheirBounds)
{
    using Set = void (g5r_LayerFilter::*)(std::int32_t);
    struct Case {
        const char* what;
        Set set;
        std::int32_t n;
        const char* layers;
    };
    // An empty result has two causes: 999 is a valid number with no layer above it, while -1 is
    // refused as a number, though each layer is above it. Only "!=" turns an outside number into
    // the full set, since no layer has that number.
    const Case cases[] = {
        {"=", &g5r_LayerFilter::SetEqual, 999, "999"},
        {"= outside", &g5r_LayerFilter::SetEqual, 1000, ""},
        {"!= outside", &g5r_LayerFilter::SetNotEqual, -1, "0-999"},
        {"> 999", &g5r_LayerFilter::SetGreater, 999, ""},
        {"> -1", &g5r_LayerFilter::SetGreater, -1, ""},
        {">= 0", &g5r_LayerFilter::SetGreaterOrEqual, 0, "0-999"},
        {"< 0", &g5r_LayerFilter::SetLess, 0, ""},
        {"< 1", &g5r_LayerFilter::SetLess, 1, "0"},
        {"<= 999", &g5r_LayerFilter::SetLessOrEqual, 999, "0-999"},
        {"<= -1", &g5r_LayerFilter::SetLessOrEqual, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With each layer marked beforehand, a setter must clear as well as set: "= outside" has
        // to end with none of the marks left.
        g5r_LayerFilter filter;
        filter.visible.fill(1);  // each starts afresh
        (filter.*c.set)(c.n);
        EXPECT_EQ(Runs(filter), c.layers);
    }
    // A filter as constructed shows no layer, yet a number outside 0 to 999 is answered with 1, so
    // IsVisible does not tell whether a layer number is valid.
    g5r_LayerFilter filter;
    EXPECT_EQ(filter.IsVisible(-1), 1);
    EXPECT_EQ(filter.IsVisible(1000), 1);
    EXPECT_EQ(filter.IsVisible(5), 0);
}

TEST(LayerFilterTest, HostileExpressionsEndWithoutExhaustingTheStack)
{
    // The 5000 terms run through 0 to 999 five times, as term 1000 is "Layer=0" again. A long
    // chain of "+" has no nesting, so it must be evaluated in full and not refused like the deep
    // parentheses below.
    std::string chain = "Layer=0";
    for (int i = 1; i < 5000; ++i) chain += "+Layer=" + std::to_string(i % 1000);
    EXPECT_EQ(Eval(chain), "0-999");
    const std::string deep = std::string(100000, '(') + "Layer=3" + std::string(100000, ')');
    EXPECT_EQ(Eval(deep), "");  // too deep: selects nothing
    // Nesting of 200 is still read, so the depth limit lies somewhere between 200 and 100000
    // pairs.
    const std::string fine = std::string(200, '(') + "Layer=3" + std::string(200, ')');
    EXPECT_EQ(Eval(fine), "3");
}

class LayersTablesTest : public ::testing::Test {
protected:
    std::unique_ptr<g5r_StdNode> Tree(const std::vector<rivu_test::StdRecord>& records)
    {
        // The read result lives only in this call: a failure is reported here with its text, but
        // the root is returned all the same and belongs to the caller.
        g5r_StdReadResult result;
        auto root = g5r_std_read_stream(rivu_test::WriteStdStream(records), result);
        EXPECT_TRUE(result.failure.empty()) << result.failure;
        return root;
    }
};

TEST_F(LayersTablesTest, RowsBecomeLayersAndFiltersWithTheStandardsNames)
{
    auto records = rivu_test::StdLayersRecords(
        {{0, "General"}, {12, "Holes"}},
        {{"None", ""}, {"None", "Layer=4"}, {"All", "*"}, {"Current", "$"}, {"Mine", "Layer >= 10"}},
        12, "Current");
    const auto root = Tree(records);
    const auto tables = g5r_layers_build(root.get());
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->layers.size(), 2u);
    EXPECT_EQ(tables->layers[1].number, 12);
    EXPECT_EQ(tables->layers[1].name.Utf8(), "Holes");
    ASSERT_EQ(tables->filters.size(), 5u);
    struct Expect {
        const char* name;
        const char* layers;
    };
    // The stored name can differ from the row's: "None" with an empty expression becomes "No
    // Filter Applied" and shows all layers, where an empty expression evaluated by itself selects
    // nothing. "$" is evaluated against the standard's current layer, hence "12".
    const Expect expected[] = {
        {"No Filter Applied", "0-999"},
        {"None", "4"},  // a "None" with an expression keeps its name
        {"All layers visible", "0-999"},
        {"Only current layer visible", "12"},
        {"Mine", "10-999"},  // blanks removed
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tables->filters[i].name.Utf8(), expected[i].name);
        EXPECT_EQ(Runs(tables->filters[i]), expected[i].layers);
    }
    EXPECT_EQ(g5r_layers_current_layer_of(root.get()), 12);
    // The index counts from 0 over the filter rows. "Current" gives 3 although that filter is now
    // stored as "Only current layer visible", so a plain comparison with the stored names would
    // not find it.
    EXPECT_EQ(g5r_layers_current_filter_of(root.get(), tables.get()), 3);
    // No filter is ever made active: every layer counts as visible.
    EXPECT_TRUE(tables->IsLayerVisible(500));
}

TEST_F(LayersTablesTest, MissingEntriesAndNodesKeepDefaults)
{
    using rivu_test::StdRaw;
    using rivu_test::StdTableValue;
    // A filter row without "Value" keeps its defaults and uses its entry; a
    // layer row without entries too.
    const std::vector<rivu_test::StdRecord> records = {
        {"CATDftStdLayersAndFilters.Layers", "", std::vector<StdTableValue>{{"L", {}}}},
        {"CATDftStdLayersAndFilters.LayersFilters", "",
         std::vector<StdTableValue>{{"F", {{"Name", std::vector<std::string>{"Lost"}}}},
                                    rivu_test::StdFilterRow("Next", "Layer=2")}},
        {"CATDftStdLayersAndFilters.Current.Layer", "", std::vector<std::int32_t>{2}},
    };
    const auto root = Tree(records);
    const auto tables = g5r_layers_build(root.get());
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->layers[0].number, 0);
    EXPECT_TRUE(tables->layers[0].name.IsNull() || tables->layers[0].name.len() == 0);
    ASSERT_EQ(tables->filters.size(), 2u);
    // The row carries the name "Lost", but without a "Value" entry the name is not taken over
    // either. The filter still takes index 0, so "Next" is at 1.
    EXPECT_EQ(tables->filters[0].name.len(), 0);
    EXPECT_EQ(Runs(tables->filters[0]), "");
    EXPECT_EQ(tables->filters[1].name.Utf8(), "Next");
    // The current layer and filter are looked up under the first name only.
    EXPECT_EQ(g5r_layers_current_layer_of(root.get()), -1);
    EXPECT_EQ(g5r_layers_current_filter_of(root.get(), tables.get()), -1);

    // Without the filter list there are no tables at all.
    const auto noFilters = Tree({{"CATStdLayersAndFilters.Layers", "", StdRaw{}}});
    // This tree lists layers but has no filter record. A caller must expect a null result for it,
    // just as for a null root.
    EXPECT_EQ(g5r_layers_build(noFilters.get()), nullptr);
    EXPECT_EQ(g5r_layers_build(nullptr), nullptr);
    EXPECT_EQ(g5r_layers_current_layer_of(nullptr), -1);
}

// The damaged name literal is split after its escape, because a hex escape takes in every hex
// digit that follows and would swallow the "a" of "ame". That row keeps its number, 1, since only
// the name entry is affected.
TEST_F(LayersTablesTest, LevelsWhoseNameDoesNotReadAreSaid)
{
    using rivu_test::StdTableValue;
    using Numbers = std::vector<std::int32_t>;
    using Names = std::vector<std::string>;
    // A flipped byte in the entry name "Name" (seen on a real part) leaves
    // the level unnamed; a row without entries is no level.
    const std::vector<rivu_test::StdRecord> records = {
        {"CATStdLayersAndFilters.Layers", "",
         std::vector<StdTableValue>{
             {"CATLayer", {{"Number", Numbers{0}}, {"Name", Names{"General"}}}},
             {"CATLayer", {{"Number", Numbers{1}}, {"\xb1" "ame", Names{"Basic geometry"}}}},
             {"CATLayer", {{"Number", Numbers{2}}, {"Name", Names{"Holes"}}}},
             {"CATLayer", {}}}},
        {"CATStdLayersAndFilters.LayersFilters", "",
         std::vector<StdTableValue>{rivu_test::StdFilterRow("All", "*")}},
    };
    // Messages left by an earlier read would be counted by the size check below, so the collection
    // is emptied first.
    kit_reading_diagnostics().Clear();
    // The tree is a temporary that dies at the end of this statement, while the tables are used
    // after it. They must therefore hold their own numbers and names, not pointers into the tree.
    const auto tables = g5r_layers_build(Tree(records).get());
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->layers[1].number, 1);
    EXPECT_EQ(tables->layers[2].name.Utf8(), "Holes");
    const auto& kept = kit_reading_diagnostics().Kept();
    // The row without entries counts in the total of 4 but not among the unnamed, so the message
    // says 1 and not 2.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].severity, Kit_Severity::Warning);
    EXPECT_EQ(kept[0].message,
              "1 of the 4 levels the standard lists have no name that reads (the first "
              "numbered 1): they come unnamed");
    // Every level named: nothing said.
    kit_reading_diagnostics().Clear();
    EXPECT_NE(g5r_layers_build(Tree(rivu_test::StdLayersRecords({{0, "General"}, {1, "Basic"}},
                                                                {{"All", "*"}}, 0, "All"))
                                   .get()),
              nullptr);
    EXPECT_TRUE(kit_reading_diagnostics().Kept().empty());
}

TEST_F(LayersTablesTest, TheTreesLayerSetNamesLayersByNumberAndMarksTheCurrentFilter)
{
    const auto root = Tree(rivu_test::StdLayersRecords(
        {{0, "General"}, {250, "Wires"}, {1200, "Beyond"}}, {{"All", "*"}, {"Low", "Layer<2"}}, 250,
        "Low"));
    const auto tables = g5r_layers_build(root.get());
    ASSERT_NE(tables, nullptr);
    const Kit_SmartPtr<Kit_LayerInfosSet> set =
        g5r_layer_infos_set_of(tables.get(), g5r_layers_current_layer_of(root.get()),
                               g5r_layers_current_filter_of(root.get(), tables.get()));
    ASSERT_TRUE(set);
    // Layer 1200 is listed by the standard but lies outside the 1000 layers; it neither enlarges
    // the set nor stops it from being made.
    EXPECT_EQ(set->GetLayerCount(), 1000);
    Kit_string name;
    ASSERT_EQ(set->GetLayerName(250, name), kitNoError);
    EXPECT_EQ(name.Utf8(), "Wires");
    // A layer the standard does not name answers with an error code, not with an empty name and
    // success.
    EXPECT_EQ(set->GetLayerName(1, name), kitErrorNullPointer);
    EXPECT_EQ(set->GetDefaultLayer(), 250);
    EXPECT_EQ(set->GetDefaultFilter(), 1);
    ASSERT_EQ(set->GetLayerFilters().size(), 2u);
    Kit_tab<int> selected;
    // "Layer<2" selects layers 0 and 1, so the second entry of the list is layer 1.
    set->GetLayerFilters()[1]->GetSelectedLayers(selected);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1], 1);
    EXPECT_EQ(set->GetLayerFilters()[1]->GetName().Utf8(), "Low");
    EXPECT_FALSE(g5r_layer_infos_set_of(nullptr, 0, 0));
}

}  // namespace
