// Joint connector texts resolved on a small part shaped like the base of a
// real manipulator: a pad of two lugs whose tops lie in one plane, a shaft
// pad standing on each lug (its circle cut into two arcs, so two
// half-cylinder faces), and the solid that takes them all over. Each naming
// record stores the records it was made from, as real parts write them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/product/g5r_brep_reference_texts.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/product/corresp_naming_records.h"
#include "tests/kit/spec/fake_cgm_table.h"

namespace {

// Spec ids: the lug outline sketch, the lug pad, the shaft circles sketch,
// the shaft pad and the solid (the document's default id, 0xDC = 220).
constexpr std::int32_t kLugSketch = 0x2B, kLugPad = 0x74, kShaftSketch = 0x84, kShaftPad = 0xDB;

// Faces of the solid: the two lug tops (one plane), each lug's rounded
// side, a bottom face touching neither top, the two halves of each shaft;
// then loops and edges.
constexpr std::int32_t kTopA = 100, kTopB = 101, kSideA = 102, kSideB = 103, kBottom = 104;
constexpr std::int32_t kShaftA1 = 110, kShaftA2 = 111, kShaftB1 = 112, kShaftB2 = 113;
constexpr std::int32_t kPlane = 200, kCylinder = 201;
constexpr std::int32_t kRimA = 300, kRimB = 301;  // lug top / side
constexpr std::int32_t kFootA1 = 310, kFootA2 = 311, kFootB1 = 312, kFootB2 = 313;  // shaft / top
constexpr std::int32_t kSeamA = 320, kSeamB = 321;  // shaft half / half
constexpr std::int32_t kUnder = 330;                // the bottom's own

class BrepJointReferencesTest : public ::testing::Test {
protected:
    spec_test::FakeCgmTable table;
    g5r_CorrespReader* reader = nullptr;

    void SetUp() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
        reader = g5r_spec_link_state().corresp.get();
        Feature(1, kLugSketch, {10, 11});
        Record(10, 1, u"1", {}, 1000);
        Record(11, 1, u"2", {}, 1001);
        // Each lug's top is named "2"; its side is made from an outline curve.
        Feature(2, kLugPad, {20, 21, 22, 23, 24});
        Record(20, 2, u"2", {}, 1100);
        Record(21, 2, u"2", {}, 1101);
        Record(22, 2, u"0", {11}, kSideA);
        Record(23, 2, u"0", {10}, kSideB);
        Record(24, 2, u"1", {}, kBottom);
        // Circles "3" (on lug A) and "2" (on lug B), each two arcs.
        Feature(3, kShaftSketch, {30, 31, 32, 33});
        Record(30, 3, u"3", {}, 1200);
        Record(31, 3, u"3", {}, 1201);
        Record(32, 3, u"2", {}, 1202);
        Record(33, 3, u"2", {}, 1203);
        Feature(4, kShaftPad, {40, 41, 42, 43});
        Record(40, 4, u"0", {30}, kShaftA1);
        Record(41, 4, u"0", {31}, kShaftA2);
        Record(42, 4, u"0", {32}, kShaftB1);
        Record(43, 4, u"0", {33}, kShaftB2);
        // The solid keeps the sides and shafts as they are and makes new
        // tops (each now holed by its shaft) from the lug's.
        Feature(5, 220, {50, 51, 22, 23, 24, 40, 41, 42, 43});
        Record(50, 5, u"", {20}, kTopA);
        Record(51, 5, u"", {21}, kTopB);
        reader->LinkParents();

        table.Add(900, 520,
                  {kTopA, kTopB, kSideA, kSideB, kBottom, kShaftA1, kShaftA2, kShaftB1, kShaftB2});
        table.Add(kPlane, 200).Add(kCylinder, 201);
        // A lug top: the rim it shares with its side, then the inner loop
        // its shaft stands on.
        Face(kTopA, kPlane, {{kRimA}, {kFootA1, kFootA2}});
        Face(kTopB, kPlane, {{kRimB}, {kFootB1, kFootB2}});
        Face(kSideA, kCylinder, {{kRimA}});
        Face(kSideB, kCylinder, {{kRimB}});
        Face(kBottom, kPlane, {{kUnder}});
        Face(kShaftA1, kCylinder, {{kFootA1, kSeamA}});
        Face(kShaftA2, kCylinder, {{kFootA2, kSeamA}});
        Face(kShaftB1, kCylinder, {{kFootB1, kSeamB}});
        Face(kShaftB2, kCylinder, {{kFootB2, kSeamB}});
        for (const std::int32_t edge :
             {kRimA, kRimB, kFootA1, kFootA2, kFootB1, kFootB2, kSeamA, kSeamB, kUnder})
            table.Add(edge, g5r_kCgmEdge);
        g5r_cgm_table_set(&table);
    }
    void TearDown() override
    {
        g5r_cgm_table_set(nullptr);
        g5r_spec_link_state().reset();
    }

    void Feature(std::int32_t block, std::int32_t specId, std::vector<std::int32_t> keys)
    {
        product_test::AddFeatureRecord(*reader, block, specId, std::move(keys));
    }
    void Record(std::int32_t key, std::int32_t feature, const std::u16string& name,
                std::vector<std::int32_t> madeFrom, std::int32_t cell)
    {
        product_test::AddNamingRecord(*reader, key, feature, name, std::move(madeFrom), {cell});
    }
    // A face on a surface with one loop per edge list.
    void Face(std::int32_t face, std::int32_t surface, const std::vector<g5r_IdList>& loops)
    {
        std::vector<std::int32_t> children{surface};
        for (const g5r_IdList& edges : loops) {
            const std::int32_t loop = face * 10 + static_cast<std::int32_t>(children.size());
            table.Add(loop, g5r_kCgmLoop, edges);
            children.push_back(loop);
        }
        table.Add(face, g5r_kCgmFace, children);
    }
};

// The texts the joints of the real product carry: an axis names a shaft by
// the sketch circle it was padded from, an offset names the lug top whose
// neighbours are that shaft and the lug's side.
TEST_F(BrepJointReferencesTest, JointConnectorTextsNameTheirFaces)
{
    struct Case {
        const char* what;
        std::u16string text;
        g5r_IdList cells;
        std::int32_t kind;
    };
    const std::vector<Case> cases = {
        {"axis of shaft A", u"220 Z10G45250A11.S.17.2(E,DB,0(E,84,3))0.", {kShaftA1, kShaftA2}, 7},
        {"axis of shaft B", u"220 Z10G45250A11.S.17.2(E,DB,0(E,84,2))0.", {kShaftB1, kShaftB2}, 7},
        {"axis of lug A's rounded side", u"220 Z10G45250A11.S.17.2(E,74,0(E,2B,2))0.", {kSideA}, 7},
        {"top of lug A",
         u"220 Z10G45250B11.S.9.2(E,74,2)1.17.2(E,DB,0(E,84,3))17.2(E,74,0(E,2B,2))",
         {kTopA},
         4},
        {"top of lug B",
         u"220 Z10G45250B11.S.9.2(E,74,2)1.17.2(E,DB,0(E,84,2))17.2(E,74,0(E,2B,1))",
         {kTopB},
         4},
        // One neighbour is enough; both agree here.
        {"top of lug B by its shaft alone",
         u"220 Z10G45250B11.S.9.2(E,74,2)1.17.2(E,DB,0(E,84,2))",
         {kTopB},
         4},
        // Neighbours around both tops, or around neither, say nothing about
        // which: both, as their shared shell gives them.
        {"neighbours around both tops",
         u"220 Z10G45250B11.S.9.2(E,74,2)1.17.2(E,DB,0(E,84,3))17.2(E,DB,0(E,84,2))",
         {kTopA, kTopB},
         4},
        {"a neighbour touching no top",
         u"220 Z10G45250B11.S.9.2(E,74,2)1.9.2(E,74,1)",
         {kTopA, kTopB},
         4},
        {"no neighbours", u"220 Z10G45250B11.S.9.2(E,74,2)0.", {kTopA, kTopB}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t kind = 0;
        EXPECT_EQ(g5r_resolve_reference_name(c.text, kind), c.cells);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(BrepJointReferencesTest, CellsTouchAcrossEveryLoop)
{
    EXPECT_EQ(g5r_cgm_boundary_cells(kTopA), (g5r_IdList{kRimA, kFootA1, kFootA2}));
    EXPECT_EQ(g5r_cgm_sub_cells(kTopA), (g5r_IdList{kRimA}));  // the first loop only
    EXPECT_TRUE(g5r_cgm_cells_touch(kTopA, kShaftA2));         // through the inner loop
    EXPECT_TRUE(g5r_cgm_cells_touch(kShaftA1, kShaftA2));
    EXPECT_TRUE(g5r_cgm_cells_touch(kFootA1, kTopA));  // an edge bounding the face
    EXPECT_FALSE(g5r_cgm_cells_touch(kTopA, kTopB));   // one plane, no edge in common
    EXPECT_FALSE(g5r_cgm_cells_touch(kTopB, kShaftA1));
    EXPECT_TRUE(g5r_cgm_boundary_cells(kPlane).empty());
    EXPECT_TRUE(g5r_cgm_boundary_cells(424242).empty());
    g5r_cgm_table_set(nullptr);
    EXPECT_FALSE(g5r_cgm_cells_touch(kTopA, kShaftA1));
}

}  // namespace
