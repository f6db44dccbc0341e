// B-rep locations resolved through the naming data of a Corresp reader
// built in memory: which cells each form of location names.
#include "kit/product/g5r_brep_location_resolve.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/product/g5r_brep_corresp_naming.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/product/corresp_naming_records.h"

namespace {

constexpr std::int32_t kA = 0xA;  // the feature the locations belong to
constexpr std::int32_t kB = 0xB;
constexpr std::int32_t kC = 0xC;
constexpr std::int32_t kD = 0xD;

class BrepLocationResolveTest : public ::testing::Test {
protected:
    g5r_CorrespReader* reader = nullptr;

    void SetUp() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
        reader = g5r_spec_link_state().corresp.get();
        // Each naming record stores the records it was made from, as real
        // parts write them; the reader links the other way.
        // Feature A: named faces, faces made from B's faces, two faces of
        // one name, a face named by a number, a face two generations below C.
        Feature(1, kA, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {900});
        Record(10, 1, u"Face", {}, {100});
        Record(11, 1, u"Side", {}, {101});
        Record(12, 1, u"", {20}, {102});
        Record(13, 1, u"", {20, 21}, {103});
        Record(14, 1, u"42", {}, {104});
        Record(15, 1, u"", {31}, {105});
        Record(16, 1, u"Dup", {}, {106});
        Record(17, 1, u"Dup", {}, {107});
        Record(18, 1, u"", {62}, {108});
        // Feature B: 12 made from 20 alone, 13 from 20 and 21 together.
        Feature(2, kB, {20, 21});
        Record(20, 2, u"Top", {}, {200});
        Record(21, 2, u"Bot", {}, {201});
        // Feature C: 30 -> 31 -> A's 15.
        Feature(3, kC, {30});
        Record(30, 3, u"Edge", {}, {300});
        Record(31, 3, u"", {30}, {301});
        // Feature D: 62 made from P, Q and a third record, and A's 18 from 62.
        Feature(4, kD, {60, 61, 63});
        Record(60, 4, u"P", {}, {600});
        Record(61, 4, u"Q", {}, {601});
        Record(63, 4, u"", {}, {603});
        Record(62, 4, u"", {60, 61, 63}, {602});
        reader->LinkParents();
    }
    void TearDown() override { g5r_spec_link_state().reset(); }

    void Feature(std::int32_t block, std::int32_t specId, std::vector<std::int32_t> keys,
                 std::vector<std::int32_t> geometry = {})
    {
        product_test::AddFeatureRecord(*reader, block, specId, std::move(keys), std::move(geometry));
    }
    // made from: the keys the record stores, its parents.
    void Record(std::int32_t key, std::int32_t feature, const std::u16string& name,
                std::vector<std::int32_t> madeFrom, std::vector<std::int32_t> cells)
    {
        product_test::AddNamingRecord(*reader, key, feature, name, std::move(madeFrom),
                                      std::move(cells));
    }
};

TEST_F(BrepLocationResolveTest, LocationsNameTheirCells)
{
    struct Case {
        std::u16string location;
        g5r_IdList cells;
    };
    const std::vector<Case> cases = {
        {u"(E,A,Face)", {100}},
        {u"(E,A,Nope)", {}},
        // A "*" name also matches its number in decimal (0x2A = 42).
        {u"(E,A,*2A)", {104}},
        // A face of A made from a face of B.
        {u"(E,A,(E,B,Top))", {102}},
        // Made from two faces of B: the record whose parents are both.
        {u"(E,A,(E,B,Top)(E,B,Bot))", {103}},
        // A location of another feature maps to the records of A below it.
        {u"(E,B,Top)", {102}},
        // No record of A has C's 30 as parent: one generation further down.
        {u"(E,A,(E,C,Edge))", {105}},
        // Shared by all the named elements.
        {u"(S(E,B,Top)(E,B,Bot))", {103}},
        // No record has exactly P and Q as parents: the record whose
        // ancestry meets both is taken.
        {u"(S(E,D,P)(E,D,Q))", {108}},
        // Counted back from the end of the keys found.
        {u"(T,1,(E,A,Dup))", {107}},
        {u"(T,2,(E,A,Dup))", {106}},
        {u"(T,3,(E,A,Dup))", {}},
        {u"E,A,Face", {}},
        {u"(X,A,Face)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location.begin(), c.location.end()));
        EXPECT_EQ(g5r_resolve_brep_location(kA, c.location, u"", 0), c.cells);
    }
}

TEST_F(BrepLocationResolveTest, WireFlagTakesTheFeaturesGeometry)
{
    // A wire location of another feature stands for A's own geometry.
    EXPECT_EQ(g5r_resolve_brep_location(kA, u"(E,B,Top)", u"", 1), (g5r_IdList{900}));
    EXPECT_EQ(g5r_resolve_brep_location(kA, u"(E,A,Face)", u"", 1), (g5r_IdList{100}));
    // Without geometry of its own the naming data decides.
    EXPECT_EQ(g5r_resolve_brep_location(kB, u"(E,A,Face)", u"", 1), (g5r_IdList{100}));
}

TEST_F(BrepLocationResolveTest, NeighbourTagCountsEqualElementsOnce)
{
    const std::u16string location = u"(S(E,B,Top)(E,B,Bot)(E,B,Top))";
    EXPECT_EQ(g5r_resolve_brep_location(kA, location, u"148", 0), (g5r_IdList{103}));
    // Read as a plain location, the repeated element names nothing more.
    EXPECT_EQ(g5r_resolve_brep_location(kA, location, u"", 0), (g5r_IdList{103}));
}

TEST_F(BrepLocationResolveTest, CyclesInTheNamingDataEnd)
{
    // 50 and 51 each the only parent of the other.
    Record(50, 3, u"Loop", {51}, {500});
    Record(51, 3, u"", {50}, {501});
    reader->part2Blocks[50].parents = {51};
    reader->part2Blocks[51].parents = {50};
    EXPECT_TRUE(g5r_corresp_leaf_keys(50).empty());
    EXPECT_TRUE(g5r_corresp_descend_to_feature_keys(kA, {50}).empty());
    Feature(3, kC, {30, 50});
    EXPECT_EQ(g5r_resolve_brep_location(kA, u"(E,A,(E,C,Loop))", u"", 0), (g5r_IdList{}));
}

TEST_F(BrepLocationResolveTest, BudgetBoundsTheWork)
{
    // C's 30 names A's 15 only after widening one generation down.
    const g5r_BrepNameNode node = g5r_brep_parse_name_tree(kA, u"(E,A,(E,C,Edge))");
    std::int64_t budget = 100;
    EXPECT_EQ(g5r_brep_node_candidates(node, budget), (g5r_IdList{15}));
    EXPECT_LT(budget, 100);
    // Spent on the first picks: no widening.
    budget = 4;
    EXPECT_TRUE(g5r_brep_node_candidates(node, budget).empty());
    budget = 0;
    EXPECT_TRUE(
        g5r_brep_node_candidates(g5r_brep_parse_name_tree(kA, u"(E,A,Face)"), budget).empty());
}

TEST_F(BrepLocationResolveTest, WithoutCorrespNothingIsNamed)
{
    g5r_spec_link_state().corresp.reset();
    EXPECT_TRUE(g5r_resolve_brep_location(kA, u"(E,A,Face)", u"", 0).empty());
    EXPECT_TRUE(g5r_corresp_feature_keys(kA).empty());
    EXPECT_FALSE(g5r_corresp_block_has_name(10, u"Face"));
}

TEST_F(BrepLocationResolveTest, InstalledAsTheSpecLayersHook)
{
    g5r_spec_link_state().resolveBrepLocation = nullptr;
    g5r_brep_references_register_hooks();
    ASSERT_TRUE(g5r_spec_link_state().resolveBrepLocation);
    EXPECT_EQ(g5r_spec_link_state().resolveBrepLocation(kA, u"(E,A,Side)", u"", 0),
              (std::vector<std::uint32_t>{101}));
    g5r_spec_link_state().resolveBrepLocation = nullptr;
}

}  // namespace
