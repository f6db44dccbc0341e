// Corresp numbers: the numbering of naming records (the two worked chains,
// cycles), owners of shared geometry, face groups with odd numbers and edge
// groups with even ones, equivalent edge numbers, colours, and the queries.
#include <gtest/gtest.h>

#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/spec/fake_cgm_table.h"
#include "tests/support/read_options_scope.h"

namespace {

using spec_test::FakeCgmTable;

class CorrespNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().substituteNumbers = false;
    }
    void TearDown() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().substituteNumbers = false;
    }

    // A naming record with its chain flag, children and geometry.
    static void Block(g5r_CorrespReader& r, std::int32_t id, std::uint8_t chained,
                      std::vector<std::int32_t> children = {},
                      std::vector<std::int32_t> geometry = {})
    {
        Mfbrp_BlockPart2& b = r.part2Blocks[id];
        b.id = id;
        b.flags[0] = chained;
        b.children = std::move(children);
        b.geometryIds = std::move(geometry);
    }

    static std::vector<std::int32_t> Numbers(const g5r_CorrespReader& r)
    {
        std::vector<std::int32_t> out;
        for (const auto& [id, b] : r.part2Blocks) {
            out.push_back(b.number);
        }
        return out;
    }
    static std::vector<int> Heads(const g5r_CorrespReader& r)
    {
        std::vector<int> out;
        for (const auto& [id, b] : r.part2Blocks) {
            out.push_back(b.head);
        }
        return out;
    }
};

TEST_F(CorrespNumbersTest, ChainsOfNamingRecords)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<std::int32_t, std::uint8_t, std::vector<std::int32_t>>> blocks;
        std::vector<std::int32_t> numbers;  // in id order
        std::vector<int> heads;
    };
    const std::vector<Case> cases = {
        // The parent has the lower id: 10 numbers the chain, then 20 and 30
        // come in id order already numbered and head groups of their own.
        {"parent first", {{10, 1, {20}}, {20, 1, {30}}, {30, 0, {}}}, {1, 3, 5}, {1, 1, 1}},
        // The children have the lower ids: 20 and 30 find 1 through them.
        {"children first", {{30, 1, {20}}, {20, 1, {10}}, {10, 0, {}}}, {1, 1, 1}, {0, 0, 1}},
        {"unchained", {{1, 0, {2}}, {2, 0, {}}, {3, 0, {}}}, {1, 3, 5}, {1, 1, 1}},
        {"missing child", {{1, 1, {99, 2}}, {2, 0, {}}}, {1, 3}, {1, 1}},
        // A cycle of unnumbered chained records ends the search.
        {"cycle", {{1, 1, {2}}, {2, 1, {3}}, {3, 1, {1}}}, {1, 3, 5}, {1, 1, 1}},
        {"self", {{1, 1, {1}}, {2, 1, {1}}}, {1, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CorrespReader r;
        for (const auto& [id, chained, children] : c.blocks) {
            Block(r, id, chained, children);
        }
        r.Resolve();
        EXPECT_EQ(Numbers(r), c.numbers);
        EXPECT_EQ(Heads(r), c.heads);
    }
}

TEST_F(CorrespNumbersTest, LongChainsAndCyclesAreWalkedWithoutRecursion)
{
    g5r_CorrespReader r;
    const int n = 50000;
    for (int i = 1; i <= n; ++i) {
        Block(r, i, 1, {i + 1});
    }
    Block(r, n + 1, 1, {1});  // closes a cycle
    EXPECT_EQ(r.FindGroupNumber(1), -1);
    r.PropagateGroupNumber(1, 7);
    EXPECT_EQ(r.part2Blocks.at(n).number, 7);
    r.Resolve();
    EXPECT_EQ(r.part2Blocks.at(1).number, 1);
}

// Faces 101-103 come from one chain, 201 from another; edges 301-304.
FakeCgmTable TwoFaceGroups()
{
    FakeCgmTable t;
    t.Add(101, g5r_kCgmFace, {111}).Add(102, g5r_kCgmFace, {112}).Add(103, g5r_kCgmFace, {113});
    t.Add(201, g5r_kCgmFace, {211});
    // Loops: 101 and 201 share edge 301; 102 and 201 share 302; 101 and
    // 102 (one group) share 303; 103 has 304 alone.
    t.Add(111, g5r_kCgmLoop, {301, 303}).Add(112, g5r_kCgmLoop, {302, 303});
    t.Add(113, g5r_kCgmLoop, {304}).Add(211, g5r_kCgmLoop, {301, 302, 999});
    for (const std::int32_t e : {301, 302, 303, 304}) {
        t.Add(e, g5r_kCgmEdge);
    }
    t.Add(999, g5r_kCgmVertex);
    return t;
}

TEST_F(CorrespNumbersTest, FaceGroupsAreOddAndEdgeGroupsEven)
{
    FakeCgmTable table = TwoFaceGroups();
    g5r_cgm_table_set(&table);
    g5r_CorrespReader r;
    Block(r, 1, 1, {2}, {101});
    Block(r, 2, 1, {3}, {102});
    Block(r, 3, 0, {}, {103});
    Block(r, 4, 0, {}, {201});
    r.Resolve();
    // One chain: the first record heads it; the later ones head their own
    // numbers, so only 101 is in the face set of number 1.
    EXPECT_EQ(Numbers(r), (std::vector<std::int32_t>{1, 3, 5, 7}));
    ASSERT_EQ(r.faceGroups.count(101), 1u);
    EXPECT_EQ(*r.faceGroups.at(101), (std::set<std::uint32_t>{101}));
    EXPECT_EQ(r.cellNumbers.at(201), 7u);
    for (const auto& [cell, number] : r.cellNumbers) {
        EXPECT_EQ(number % 2, 1u) << cell;
    }
    // Edges between face 101's group and 201's: 301 only, even.
    ASSERT_EQ(r.edgeNumbers.count(301), 1u);
    EXPECT_EQ(r.edgeNumbers.at(301) % 2, 0u);
    EXPECT_EQ(r.edgeGroups.at(301), (std::set<std::uint32_t>{301}));
    EXPECT_EQ(r.edgeNumbers.count(304), 0u);  // one face only
}

TEST_F(CorrespNumbersTest, EdgesBetweenTheSameGroupsShareANumber)
{
    FakeCgmTable table = TwoFaceGroups();
    g5r_cgm_table_set(&table);
    g5r_CorrespReader r;
    // Faces 101 and 102 in one group (the chain propagates with the head
    // kept on both: children first).
    Block(r, 2, 1, {1}, {101});
    Block(r, 1, 0, {}, {102});
    Block(r, 4, 0, {}, {201});
    r.Resolve();
    ASSERT_EQ(r.part2Blocks.at(1).number, r.part2Blocks.at(2).number);
    // The two faces of the group each meet 201 across one edge: 301 and
    // 302 stand for each other and share one even number.
    r.faceGroups.clear();
    r.edgeNumbers.clear();
    r.edgeGroups.clear();
    const auto group =
        std::make_shared<const std::set<std::uint32_t>>(std::set<std::uint32_t>{101, 102});
    r.faceGroups[101] = r.faceGroups[102] = group;
    r.faceGroups[201] =
        std::make_shared<const std::set<std::uint32_t>>(std::set<std::uint32_t>{201});
    std::int32_t counter = 2;
    r.GroupEdges(counter);
    ASSERT_EQ(r.edgeNumbers.count(301), 1u);
    ASSERT_EQ(r.edgeNumbers.count(302), 1u);
    EXPECT_EQ(r.edgeNumbers.at(301), r.edgeNumbers.at(302));
    EXPECT_EQ(r.edgeNumbers.at(301) % 2, 0u);
    EXPECT_EQ(r.edgeGroups.at(301), (std::set<std::uint32_t>{301, 302}));
    EXPECT_EQ(r.edgeGroups.at(302), (std::set<std::uint32_t>{301, 302}));
    // 303 lies inside the group: a number of its own.
    EXPECT_NE(r.edgeNumbers.at(303), r.edgeNumbers.at(301));

    // Without the option no edge is grouped.
    rivu_test::ReadOptionsScope options;
    options->correspExtraPass = 0;
    g5r_CorrespReader off;
    Block(off, 1, 0, {}, {101});
    Block(off, 2, 0, {}, {201});
    off.Resolve();
    EXPECT_TRUE(off.edgeNumbers.empty());
}

TEST_F(CorrespNumbersTest, SharedGeometryGoesToTheLargerGroup)
{
    FakeCgmTable table;
    table.Add(50, g5r_kCgmEdge).Add(60, g5r_kCgmEdge);
    g5r_cgm_table_set(&table);
    g5r_CorrespReader r;
    Block(r, 1, 0, {}, {50, 60});  // number 1, alone
    Block(r, 2, 1, {3}, {});       // 2 and 3 share number 3
    Block(r, 3, 0, {}, {50});
    Block(r, 4, 0, {}, {60});
    r.Resolve();
    // 3 was numbered by 2's propagation, then renumbered in id order.
    EXPECT_EQ(Numbers(r), (std::vector<std::int32_t>{1, 3, 5, 7}));
    // Every number has one record: ties keep the earlier record.
    EXPECT_EQ(r.cellNumbers.at(50), 1u);
    EXPECT_EQ(r.cellNumbers.at(60), 1u);

    g5r_CorrespReader s;
    Block(s, 1, 0, {}, {50});
    Block(s, 3, 1, {2}, {});
    Block(s, 2, 0, {}, {50});  // 2 then 3: they share number 3, 1 has 1 alone
    s.Resolve();
    ASSERT_EQ(s.part2Blocks.at(2).number, s.part2Blocks.at(3).number);
    EXPECT_EQ(s.cellNumbers.at(50), static_cast<std::uint32_t>(s.part2Blocks.at(2).number));
}

TEST_F(CorrespNumbersTest, EquivalencesResolveToTheSmallestNumber)
{
    using Map = std::map<std::int32_t, std::set<std::int32_t>>;
    using Rep = std::map<std::int32_t, std::int32_t>;
    struct Case {
        Map in;
        Rep out;
    };
    const std::vector<Case> cases = {
        {{{8, {4}}}, {{4, 4}, {8, 4}}},
        {{{8, {4}}, {12, {8}}}, {{4, 4}, {8, 4}, {12, 4}}},
        {{{10, {2, 6}}}, {{2, 2}, {6, 2}, {10, 2}}},
        {{{6, {4}}, {10, {2, 6}}}, {{2, 2}, {4, 4}, {6, 2}, {10, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_corresp_resolve_equivalences(c.in), c.out);
    }
}

TEST_F(CorrespNumbersTest, ColoursFromAttributeRecords)
{
    g5r_CorrespReader r;
    Mfbrp_BlockPart3& colour = r.part3Blocks[7];
    colour.values[1] = 2;
    colour.text = std::u16string(16, u'\0');
    colour.text[2] = u'\xFF0A';  // low byte taken
    colour.text[6] = 20;
    colour.text[10] = 30;
    colour.text[14] = 255;
    Mfbrp_BlockPart3& shortText = r.part3Blocks[8];
    shortText.values[1] = 2;
    shortText.text = u"abc";  // too short: no colour
    Block(r, 1, 0, {}, {500, 501});
    r.part2Blocks[1].attributeIds = {8, 7};
    Block(r, 2, 0, {}, {502});
    r.part2Blocks[2].attributeIds = {8};
    std::map<std::uint32_t, Kit_RGB> colours;
    r.CollectColours(colours);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.at(500), Kit_RGB(10, 20, 30, 255));
    EXPECT_EQ(colours.at(501), Kit_RGB(10, 20, 30, 255));
}

TEST_F(CorrespNumbersTest, QueriesOnTheCurrentReader)
{
    std::uint32_t number = 99;
    EXPECT_EQ(g5r_corresp_query(5, number), -1003);
    EXPECT_EQ(number, 0u);
    std::vector<std::uint32_t> cells{1};
    EXPECT_EQ(g5r_corresp_get_ids_of_block(3, cells), -1003);
    int status = 0;
    EXPECT_THROW(g5r_corresp_get_cell_ids(status, 5, cells), Kit_Exception);

    FakeCgmTable table;
    table.Add(10, g5r_kCgmBody, {20}).Add(20, 513, {30, 31, 32, 33});
    table.Add(30, g5r_kCgmFace).Add(31, g5r_kCgmEdge).Add(32, g5r_kCgmVertex).Add(33, 520);
    g5r_cgm_table_set(&table);
    auto& reader = g5r_spec_link_state().corresp;
    reader = std::make_unique<g5r_CorrespReader>();
    reader->part1Blocks[0] = Mfbrp_BlockPart1{0, {}, {10}, {}, 3, 1};
    reader->part1Blocks[4] = Mfbrp_BlockPart1{4, {40, 41, 42}, {10}, {}, 5, 1};
    reader->part1Blocks[6] = Mfbrp_BlockPart1{6, {}, {}, {}, 7, 1};
    Block(*reader, 40, 0, {1, 2});
    reader->part2Blocks[40].text1 = u"FACE";
    Block(*reader, 41, 0);
    reader->part2Blocks[41].text1 = u"EDGE";
    reader->cellNumbers = {{30, 5}, {31, 7}};
    reader->edgeNumbers = {{31, 8}, {32, 10}};
    reader->faceGroups[30] =
        std::make_shared<const std::set<std::uint32_t>>(std::set<std::uint32_t>{30, 34});
    reader->edgeGroups[31] = {31, 35};

    EXPECT_EQ(g5r_corresp_query(31, number), 0);
    EXPECT_EQ(number, 7u);  // cells before edges
    EXPECT_EQ(g5r_corresp_query(32, number), 0);
    EXPECT_EQ(number, 10u);
    EXPECT_EQ(g5r_corresp_query(33, number), -1001);
    EXPECT_EQ(number, 10u);

    g5r_corresp_get_cell_ids(status, 30, cells);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{30, 34}));
    g5r_corresp_get_cell_ids(status, 31, cells);
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{31, 35}));
    g5r_corresp_get_cell_ids(status, 36, cells);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(cells.empty());

    // Cells of a spec object: the face, edge and vertex grandchildren.
    EXPECT_EQ(g5r_corresp_get_ids_of_block(5, cells), 0);
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{30, 31, 32}));
    g5r_spec_link_state().substituteNumbers = true;
    EXPECT_EQ(g5r_corresp_get_ids_of_block(5, cells), 0);
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{5, 7, 10}));
    EXPECT_EQ(g5r_corresp_get_ids_of_block(3, cells), -1001);  // its record has id 0
    EXPECT_EQ(g5r_corresp_get_ids_of_block(7, cells), -1001);  // no geometry
    EXPECT_EQ(g5r_corresp_get_ids_of_block(9, cells), -1001);

    EXPECT_EQ(g5r_corresp_find_block_of_spec_object(5), 4);
    EXPECT_EQ(g5r_corresp_find_block_of_spec_object(9), -1);
    EXPECT_NE(g5r_corresp_find_block_by_id(6), nullptr);
    EXPECT_EQ(g5r_corresp_find_block_by_key(6), nullptr);
    std::vector<std::int32_t> ids;
    g5r_corresp_get_block_ids(ids, 4);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{40, 41, 42}));
    g5r_corresp_collect_block_ids(ids, 5, u"FACE");
    EXPECT_EQ(ids, (std::vector<std::int32_t>{40}));
    g5r_corresp_collect_block_ids(ids, 9, u"FACE");
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(g5r_corresp_block_matches_ids(40, {2, 1}));
    EXPECT_FALSE(g5r_corresp_block_matches_ids(40, {1}));
    EXPECT_FALSE(g5r_corresp_block_matches_ids(40, {1, 3}));
    EXPECT_FALSE(g5r_corresp_block_matches_ids(77, {}));
}

}  // namespace
