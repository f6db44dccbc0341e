// The scene graph of a CGR stream on hand-written streams: groups and their
// children, instancing by reference keys, the records without geometry of
// their own and point sets, and the limits that refuse hostile streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_dispatch.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrEscaped;
using rivu_test::CgrReadErrorOf;
using rivu_test::CgrTestCursor;

struct GroupSpec {
    std::uint8_t type;
    std::int32_t children;            // -1: the body declares none
    std::vector<std::int32_t> keys;   // reference keys of the body
    std::uint8_t selector;
    std::int32_t word;                // the attribute word
};

// A group header (b = 0xFF) and its placement body.
void Group(ByteWriter& w, std::uint8_t type, std::int32_t children,
           std::vector<std::int32_t> keys = {}, std::uint8_t selector = 0)
{
    const GroupSpec g{type, children, std::move(keys), selector, 0x01020304};
    w.U8(g.type).U8(0xFF).U32(0);
    if (g.type == 147 || g.type == 154 || g.type == 163) w.U8(0);
    rivu_test::CgrColour(w, 0x10203040);
    w.Filler(2);
    if (g.type == 112) {
        w.Filler(16);
    } else {
        w.Filler(20).U32(static_cast<std::uint32_t>(g.word)).U16(7).Filler(1).U8(g.selector);
    }
    if (g.selector == 255) {
        w.Filler(4);
        return;
    }
    w.U8(0);  // no placement matrix
    if (g.children >= 0) {
        w.U8(0xFF).U32(static_cast<std::uint32_t>(g.children));
    } else {
        w.U8(0);
    }
    if (g.type == 112 || g.type == 102) return;
    for (const std::int32_t key : g.keys) {
        w.U8(1);
        CgrEscaped(w, key);
    }
}

// A type-97 record, stepped over by its length.
void Leaf(ByteWriter& w) { w.U8(97).U8(0).U32(4); }

int Read(const std::vector<std::uint8_t>& graph, std::int32_t release = 19)
{
    rivu_test::CgrStreamSet set;
    set.release = release;
    set.streams[51] = graph;
    return rivu_test::ReadCgrStreamSet(set);
}

g5r_CgrTree& Tree()
{
    g5r_CgrReader* reader = g5r_cgr_current();
    EXPECT_NE(reader, nullptr);
    EXPECT_TRUE(reader && reader->tree);
    return *reader->tree;
}

class CgrDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { kit_reading_diagnostics().Clear(); }
    void TearDown() override
    {
        g5r_cgr_state().reset();
        kit_reading_diagnostics().Clear();
    }
};

TEST_F(CgrDispatchTest, RootGroupWithItsChildren)
{
    ByteWriter w(true);
    Group(w, 163, 3);
    for (int i = 0; i < 3; ++i) Leaf(w);
    rivu_test::CgrMarker(w);
    ASSERT_EQ(Read(w.Take()), 0);
    g5r_CgrTree& root = Tree();
    ASSERT_TRUE(root.value);
    EXPECT_EQ(root.value->type, 163);
    EXPECT_EQ(root.value->childCount, 3);
    EXPECT_EQ(root.value->category, 26);
    EXPECT_EQ(root.value->attributeWord, 0x01020304);
    EXPECT_EQ(root.value->attributeShort, 7);
    ASSERT_EQ(root.GetNumChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        const g5r_CgrTree* child = root.GetChild(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->value->type, 97);
        EXPECT_EQ(child->value->category, 25);
        EXPECT_EQ(child->value->serial, i + 1);
        EXPECT_EQ(child->value->recordOffset, 51 + 6 * i);
    }
}

TEST_F(CgrDispatchTest, GroupHeaderFormsByRelease)
{
    // The byte after the type: 0xFF and an int (and for 163 one more byte);
    // otherwise, from release 14, only b when the int at p + 1 is not zero,
    // else that int; below 14 always four bytes. The attribute word read
    // further on shows where the colour started.
    const struct {
        const char* what;
        std::int32_t release;
        std::vector<std::uint8_t> lead;  // bytes between the type and the colour
        std::uint8_t type;
    } cases[] = {
        {"escaped", 19, {0xFF, 9, 9, 9, 9}, 98},
        {"escaped, extra byte", 19, {0xFF, 9, 9, 9, 9, 0}, 163},
        {"escaped, extra escape", 19, {0xFF, 9, 9, 9, 9, 0xFF, 1, 2, 3, 4}, 154},
        {"int at p + 1 not zero", 19, {0x05}, 98},
        {"int at p + 1 zero", 19, {0, 0, 0, 0}, 98},
        {"below release 14", 13, {0x05, 1, 1, 1}, 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter w(true);
        w.U8(c.type).Bytes(c.lead);
        rivu_test::CgrColour(w, 0x10203040);
        w.Filler(2).Filler(20).U32(0x0A0B0C0D).U16(3).Filler(1).U8(0);
        w.U8(0).U8(0);  // no matrix, no child count
        rivu_test::CgrMarker(w);
        CgrTestCursor cursor(w.Take(), c.release);
        Pcgrr::Cgr_node node;
        std::int32_t children = -1;
        g5r_cgr_read_group_header(cursor.reader, &node, children);
        EXPECT_EQ(node.attributeWord, 0x0A0B0C0D);
        EXPECT_EQ(children, -1);
        // A group of type 98 with b = 0xFF takes the header's colour.
        const bool coloured = c.type == 98 && c.lead[0] == 0xFF;
        EXPECT_EQ(node.colour, coloured ? Kit_RGB(0x10, 0x20, 0x30, 0x40) : Kit_RGB()) << c.what;
    }
}

TEST_F(CgrDispatchTest, InstanceOfAnEarlierGroupsSubtree)
{
    // Group A lists key 5 and holds a group of two leaves; group B lists the
    // same key and declares one child, which is a copy of A's first child
    // and is not read from the stream.
    ByteWriter w(true);
    Group(w, 163, 2);
    Group(w, 98, 1, {5});
    Group(w, 98, 2);
    Leaf(w);
    Leaf(w);
    Group(w, 98, 1, {5});
    ASSERT_EQ(Read(w.Take()), 0);
    g5r_CgrTree& root = Tree();
    ASSERT_EQ(root.GetNumChildren(), 2);
    const g5r_CgrTree* a = root.GetChild(0)->GetChild(0);
    const g5r_CgrTree* b = root.GetChild(1)->GetChild(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->value, b->value);  // the same node shown twice
    ASSERT_EQ(b->GetNumChildren(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b->GetChild(i)->value, a->GetChild(i)->value);
        EXPECT_EQ(a->GetChild(i)->value->shareCount, 1);
    }
    EXPECT_EQ(a->value->shareCount, 1);
    EXPECT_EQ(root.GetChild(0)->value->shareCount, 0);
    // The whole stream was read: the instance read no record.
    EXPECT_EQ(g5r_cgr_current()->in.Remaining(), 0);
}

TEST_F(CgrDispatchTest, InstanceThatCannotBeFoundLeavesTheSlotEmpty)
{
    // A group that lists key 5 twice queues its own key: its first slot asks
    // for the node at its first child's offset, which is not read yet. The
    // slot stays empty, the count drops by one, the next slot is read.
    ByteWriter w(true);
    Group(w, 163, 1);
    Group(w, 98, 2, {5, 5});
    Leaf(w);
    ASSERT_EQ(Read(w.Take()), 0);
    const g5r_CgrTree* group = Tree().GetChild(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->value->childCount, 1);
    EXPECT_EQ(group->GetChild(0), nullptr);
    ASSERT_NE(group->GetChild(1), nullptr);
    EXPECT_EQ(group->GetChild(1)->value->type, 97);
}

TEST_F(CgrDispatchTest, UnknownTypeBytesLeaveSlotsEmptyWithoutLooping)
{
    // A group that declares two billion children, the first a leaf, the
    // second an unknown type byte: the rest stay empty and the read ends.
    ByteWriter w(true);
    Group(w, 163, 0x7FFFFFFF);
    Leaf(w);
    w.U8(66);
    ASSERT_EQ(Read(w.Take()), 0);
    g5r_CgrTree& root = Tree();
    EXPECT_EQ(root.GetNumChildren(), 1);
    ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    const Kit_Diagnostic& report = kit_reading_diagnostics().Kept()[0];
    EXPECT_EQ(report.offset, 57u);
    EXPECT_EQ(report.record, 1);
    EXPECT_NE(report.message.find("record type 66 is no node type"), std::string::npos);
}

TEST_F(CgrDispatchTest, EndRecordEndsTheWholeGraph)
{
    // The end record inside a nested group: its siblings' slots and those of
    // the groups around it stay empty; no node is made for it. Where groups
    // still declare children (no real graph has an end record there; zeroed
    // bytes read as one), the nodes after it are lost: an error.
    struct Case {
        const char* name;
        std::int32_t outer, inner;  // children declared
        std::size_t innerRead;      // children the inner group holds
        bool lost;
    };
    const Case cases[] = {
        {"slots left in both groups", 3, 3, 1, true},
        {"slots left in the outer group", 3, 2, 1, true},
        {"the last slot of every group", 1, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        ByteWriter w(true);
        Group(w, 163, c.outer);
        Group(w, 98, c.inner);
        w.U8(113).U8(0).U32(static_cast<std::uint32_t>(-5));  // a record without a tail
        const std::size_t end = w.Size();
        w.U8(0);
        w.Filler(20, 98);  // never read
        ASSERT_EQ(Read(w.Take()), 0);
        g5r_CgrTree& root = Tree();
        ASSERT_EQ(root.GetNumChildren(), 1);
        EXPECT_EQ(root.GetChild(0)->GetNumChildren(), c.innerRead);
        EXPECT_EQ(g5r_cgr_current()->in.Remaining(), 0);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), c.lost ? 1u : 0u);
        if (!c.lost) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_EQ(kept[0].offset, end);
        EXPECT_NE(kept[0].message.find("stands where its groups declare more children: the "
                                       "nodes after it are not read (20 bytes of the stream)"),
                  std::string::npos)
            << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
    // A stream that stops among the children is refused.
    ByteWriter cut(true);
    Group(cut, 163, 3);
    Leaf(cut);
    const std::string message = CgrReadErrorOf([&] { Read(cut.Take()); });
    EXPECT_NE(message.find("declares 3 children; the stream ends at child 1"), std::string::npos)
        << message;
}

TEST_F(CgrDispatchTest, GraphClosingBeforeTheStreamEndsIsReported)
{
    // A graph closes on its stream's last byte, or in the zeros that fill
    // the stream's last 4096-byte block. Zeroed bytes read as empty counts
    // close it early: what the bytes left hold is lost, an error said once
    // (a stray record byte has its own report). The graph below takes 63
    // bytes before the bytes left.
    struct Case {
        const char* name;
        std::int32_t declared;
        std::uint8_t stray;     // 0: none
        std::size_t left;       // bytes after the last record read
        std::uint8_t last;      // the stream's last byte, when left is above 0
        const char* said;       // null: nothing reported
    };
    const Case cases[] = {
        {"closes on the last byte", 2, 0, 0, 0, nullptr},
        {"zeroed bytes after the last child", 2, 0, 40, 0,
         "stream 51: the scene graph closes 38 of its 103 bytes before the stream ends: the "
         "tessellation held there is not read"},
        {"a byte of no node type in a slot", 3, 66, 39, 0, "record type 66 is no node type"},
        {"zeros fill the last block", 2, 0, 4096 - 63, 0, nullptr},
        {"a block's fill ending in another byte", 2, 0, 4096 - 63, 1,
         "closes 4031 of its 4096 bytes before the stream ends"},
        {"zeros a byte short of a whole block", 2, 0, 4095 - 63, 0,
         "closes 4030 of its 4095 bytes before the stream ends"},
        {"zeros over more than the last block", 2, 0, 8192 - 63, 0,
         "closes 8127 of its 8192 bytes before the stream ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        ByteWriter w(true);
        Group(w, 163, c.declared);
        Leaf(w);
        Leaf(w);
        const std::size_t closed = w.Size();
        if (c.stray != 0) w.U8(c.stray);
        if (c.left > 0) {
            w.Filler(c.left - 1, 0);
            w.U8(c.last);
        }
        ASSERT_EQ(Read(w.Take()), 0);
        EXPECT_EQ(Tree().GetNumChildren(), 2u);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), c.said ? 1u : 0u);
        if (!c.said) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        // The leaf's tail takes two of the bytes left.
        EXPECT_EQ(kept[0].offset, closed + (c.stray != 0 ? 0 : 2));
        EXPECT_NE(kept[0].message.find(c.said), std::string::npos) << kept[0].message;
    }
}

TEST_F(CgrDispatchTest, Record113MovesByItsNegativeLength)
{
    ByteWriter w(true);
    Group(w, 163, 2);
    w.U8(113).U8(0).U32(static_cast<std::uint32_t>(-9)).Filler(4);  // ends at p + 10
    Leaf(w);
    ASSERT_EQ(Read(w.Take()), 0);
    g5r_CgrTree& root = Tree();
    ASSERT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(root.GetChild(0)->value->type, 113);
    EXPECT_EQ(root.GetChild(0)->value->category, 32);
    EXPECT_EQ(root.GetChild(0)->value->headerEndOffset, 51 + 10);
    EXPECT_EQ(root.GetChild(1)->value->type, 97);
    // A length that does not move forward would read the stream again.
    for (const std::int32_t length : {0, 5}) {
        ByteWriter back(true);
        Group(back, 163, 1);
        back.U8(113).U8(0).U32(static_cast<std::uint32_t>(length));
        const std::string message = CgrReadErrorOf([&] { Read(back.Take()); });
        EXPECT_NE(message.find("record 113 at 0x33 has length " + std::to_string(length)),
                  std::string::npos)
            << message;
    }
}

TEST_F(CgrDispatchTest, Group112AndSelector255)
{
    // A group 112 takes no attribute word and always the placement body; a
    // selector 255 declares no children.
    ByteWriter w(true);
    Group(w, 163, 2);
    Group(w, 112, 1);
    Leaf(w);
    Group(w, 98, 5, {}, 255);
    ASSERT_EQ(Read(w.Take()), 0);
    g5r_CgrTree& root = Tree();
    ASSERT_EQ(root.GetNumChildren(), 2);
    const Pcgrr::Cgr_node& g112 = *root.GetChild(0)->value;
    EXPECT_EQ(g112.type, 112);
    EXPECT_EQ(g112.attributeWord, 0);
    EXPECT_EQ(g112.attributeShort, -1);
    EXPECT_EQ(g112.childCount, 1);
    ASSERT_EQ(root.GetChild(0)->GetNumChildren(), 1);
    const Pcgrr::Cgr_node& g255 = *root.GetChild(1)->value;
    EXPECT_EQ(g255.childCount, -1);
    EXPECT_EQ(root.GetChild(1)->GetNumChildren(), 0);
    EXPECT_EQ(g5r_cgr_current()->in.Remaining(), 0);
}

TEST_F(CgrDispatchTest, DepthLimitRefusesDeepNesting)
{
    ByteWriter w(true);
    for (int i = 0; i < 300; ++i) Group(w, 98, 1);
    Leaf(w);
    const std::string message = CgrReadErrorOf([&] { Read(w.Take()); });
    EXPECT_NE(message.find("groups nested deeper than 256"), std::string::npos) << message;
    // 256 levels are read.
    ByteWriter fits(true);
    for (int i = 0; i < 256; ++i) Group(fits, 98, 1);
    Leaf(fits);
    EXPECT_EQ(Read(fits.Take()), 0);
}

TEST_F(CgrDispatchTest, NodeBudgetRefusesInstancingBlowUp)
{
    // A subtree of 101 nodes instanced in 200 slots of a stream of about
    // 1.4 kB: more tree nodes than its bytes can describe.
    ByteWriter w(true);
    Group(w, 163, 2);
    Group(w, 98, 1, {5});
    Group(w, 98, 100);
    for (int i = 0; i < 100; ++i) Leaf(w);
    Group(w, 98, 200, std::vector<std::int32_t>(200, 5));
    const std::vector<std::uint8_t> graph = w.Take();
    const std::string message = CgrReadErrorOf([&] { Read(graph); });
    EXPECT_NE(message.find("more tree nodes than its " + std::to_string(graph.size()) +
                           " bytes can describe"),
              std::string::npos)
        << message;
}

TEST_F(CgrDispatchTest, SkippedRecordsEndWhereTheirLengthsSay)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> record;
        std::int64_t end;  // where the next record starts
    } cases[] = {
        {"97, L = 10", {97, 0, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6}, 12},
        {"104, escaped count 20", {104, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 18},
        {"104, wide count 20", {104, 0xFF, 20, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 22},
        {"116, L = 4", {116, 0, 4, 0, 0, 0}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool markers : {false, true}) {
            ByteWriter w(true);
            w.Bytes(c.record);
            if (markers) {
                rivu_test::CgrMarker(w);
                if (c.record[0] != 97) rivu_test::CgrMarker(w);
            }
            w.U8(1).U8(9).U8(98);  // a record prefix with key 9, then a record
            CgrTestCursor cursor(w.Take());
            Pcgrr::Cgr_node node;
            int answer = -1;
            switch (c.record[0]) {
                case 97: answer = g5r_cgr_read_skipped_97(cursor.reader, &node); break;
                case 104: answer = g5r_cgr_read_skipped_104(cursor.reader, &node); break;
                default: answer = g5r_cgr_read_skipped_116(cursor.reader, &node); break;
            }
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(cursor.reader.in.PeekByte(), 98);
            const std::int64_t markerBytes = markers ? (c.record[0] == 97 ? 4 : 8) : 0;
            EXPECT_EQ(node.headerEndOffset, c.end + markerBytes + 2);
        }
    }
    // Lengths that would move backwards are refused.
    CgrTestCursor negative({97, 0, 0xF0, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(g5r_cgr_read_skipped_97(negative.reader, nullptr), Pcatiav5r::Binary::g5r_ReadError);
    CgrTestCursor below({104, 3});
    EXPECT_THROW(g5r_cgr_read_skipped_104(below.reader, nullptr), Pcatiav5r::Binary::g5r_ReadError);
    // A length past the data is refused.
    CgrTestCursor past({116, 0, 40, 0, 0, 0});
    EXPECT_THROW(g5r_cgr_read_skipped_116(past.reader, nullptr), Pcatiav5r::Binary::g5r_ReadError);
}

// A point set: identifier at p + 37 (p + 40 below release 14), markers c
// and d, then e points.
std::vector<std::uint8_t> PointSet(std::int32_t release, std::int8_t c, std::int8_t d,
                                   const std::vector<std::array<float, 3>>& points)
{
    ByteWriter w(true);
    w.U8(115).U8(0).U32(0);  // length, patched
    w.Filler(release >= 14 ? 31 : 34);
    w.U32(77).Filler(4).U8(static_cast<std::uint8_t>(c));
    if (c == 1) {
        w.Filler(6).U8(static_cast<std::uint8_t>(d));
        if (d == 8) {
            w.U8(static_cast<std::uint8_t>(points.size()));
            for (const auto& p : points) {
                for (const float v : p) rivu_test::CgrFloat(w, v);
            }
        }
    } else {
        w.Filler(10);
    }
    w.PatchU32(2, static_cast<std::uint32_t>(w.Size() - 2));
    if (release >= 18) rivu_test::CgrMarker(w);
    return w.Take();
}

TEST_F(CgrDispatchTest, PointSetByModeAndRelease)
{
    const std::vector<std::array<float, 3>> points = {{1, 2, 3}, {4, 5, 6}};
    for (const std::int32_t release : {13, 19}) {
        SCOPED_TRACE(release);
        // Index mode: the keys and the element kind, no mesh.
        CgrTestCursor index(PointSet(release, 1, 8, points), release);
        Pcgrr::Cgr_node node;
        // The record marker that ends the data answers 1 from release 18.
        EXPECT_EQ(g5r_cgr_read_point_set(index.reader, &node), release >= 18 ? 1 : 0);
        EXPECT_EQ(node.geometry->keys, (std::vector<std::int32_t>{0, 77, 0}));
        EXPECT_EQ(node.geometry->elementKinds, std::vector<std::int32_t>{6});
        EXPECT_FALSE(node.geometry->mesh);
        EXPECT_EQ(index.reader.in.Remaining(), 0);
        // Mesh query: a face of the points.
        CgrTestCursor build(PointSet(release, 1, 8, points), release, true, g5r_kCgrBuild);
        Pcgrr::Cgr_node built;
        g5r_cgr_read_point_set(build.reader, &built);
        ASSERT_TRUE(built.geometry->mesh);
        const Kit_mesh& mesh = *built.geometry->mesh;
        EXPECT_EQ(g5r_cgr_mesh_id(mesh), 77);
        ASSERT_EQ(mesh.GetNumFaces(), 1u);
        EXPECT_EQ(mesh.GetFace(0)->GetNumPoints(), 2);
        EXPECT_EQ(mesh.GetVertexPosition(1).z, 6.0);
    }
    // e = 0 gives a face without points.
    CgrTestCursor empty(PointSet(19, 1, 8, {}), 19, true, g5r_kCgrBuild);
    Pcgrr::Cgr_node node;
    g5r_cgr_read_point_set(empty.reader, &node);
    ASSERT_EQ(node.geometry->mesh->GetNumFaces(), 1u);
    EXPECT_EQ(node.geometry->mesh->GetFace(0)->GetNumPoints(), 0);
    // Other markers: stepped over by the length.
    for (const auto& [c, d] : {std::pair<std::int8_t, std::int8_t>{0, 0}, {1, 7}}) {
        CgrTestCursor other(PointSet(19, c, d, {}), 19);
        Pcgrr::Cgr_node skipped;
        EXPECT_EQ(g5r_cgr_read_point_set(other.reader, &skipped), 1);
        EXPECT_TRUE(skipped.geometry->elementKinds.empty());
    }
}

}  // namespace

// The indexes a node enters when it is attached, by the reader's mode and
// the node's key: the root is never indexed, offsets and keys keep the
// first tree node that carried them, and only index and colour modes keep
// keys.
TEST(CgrAttachNode, IndexesByModeKeyAndPosition)
{
    struct Case {
        int options;
        std::int32_t key;   // 0: no key
        bool geometry;      // the node has a geometry record
        bool keyIndexed;
    };
    const Case cases[] = {
        {g5r_kCgrIndex, 77, true, true},  {g5r_kCgrColour, 77, true, true},
        {g5r_kCgrBuild, 77, true, false}, {g5r_kCgrBuildDrawing, 77, true, false},
        {g5r_kCgrIndex, 0, true, false},  {g5r_kCgrIndex, 77, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " key " << c.key);
        g5r_CgrReader reader;
        reader.options = c.options;
        reader.nodeBudget = 8;
        reader.tree = std::make_unique<g5r_CgrTree>(g5r_CgrNodePtr());
        auto Node = [&](std::int32_t offset) {
            auto node = std::make_shared<Pcgrr::Cgr_node>();
            node->recordOffset = offset;
            if (c.geometry) node->Geometry().keys = {offset, c.key, offset};
            return node;
        };

        g5r_CgrTree* root = nullptr;
        const auto rootNode = Node(40);
        g5r_cgr_attach_node(reader, rootNode, nullptr, 0, -1, root);
        ASSERT_EQ(root, reader.tree.get());
        EXPECT_EQ(root->value, rootNode);
        EXPECT_TRUE(reader.offsetIndex.empty());
        EXPECT_TRUE(reader.geometryIndex.empty());

        // Two children with the same offset and key: the first is kept.
        g5r_CgrTree* first = nullptr;
        g5r_CgrTree* second = nullptr;
        g5r_cgr_attach_node(reader, Node(90), root, 1, 0, first);
        g5r_cgr_attach_node(reader, Node(90), root, 2, 2, second);
        ASSERT_EQ(root->GetNumChildren(), 3);
        EXPECT_EQ(root->GetChild(0), first);
        EXPECT_EQ(root->GetChild(1), nullptr);
        EXPECT_EQ(root->GetChild(2), second);
        EXPECT_EQ(second->GetParent(), root);
        ASSERT_EQ(reader.offsetIndex.count(90), 1u);
        EXPECT_EQ(reader.offsetIndex[90], first);
        if (c.keyIndexed) {
            ASSERT_EQ(reader.geometryIndex.size(), 1u);
            EXPECT_EQ(reader.geometryIndex[static_cast<std::uint32_t>(c.key)], first);
        } else {
            EXPECT_TRUE(reader.geometryIndex.empty());
        }
        // Two tree nodes were counted against the budget.
        EXPECT_EQ(reader.nodeBudget, 6u);
    }
}
