// Node types 99 and 101 read from byte fixtures laid out field by field.
#include <gtest/gtest.h>

#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgrWriter;
using rivu_test::CgrReaderOn;
using rivu_test::InfoInt;

// Header writes this key after the colour. It comes back as the mesh id when a mesh is built, and
// between two copies of the record offset in index mode.
constexpr std::int32_t kKey = 0x5150;
// The record holds only the three colour values; the alpha of 255 is what the reader is expected
// to add.
const Kit_RGB kTubeColour(10, 20, 30, 255);

// Bytes before the record, so that its offset is not 0.
constexpr std::int64_t kLead = 3;

// The header of both tube types up to the counted entries (two of them).
// From release 14 a byte (255: four more bytes follow), before it 4 bytes.
void Header(CgrWriter& w, std::uint8_t type, int release, bool wideByte)
{
    w.U8(type);  // p
    w.U8(0);     // p + 1
    w.U32(0x01020304);
    // `wideByte` has no effect below release 14, where four plain bytes stand here in every case.
    if (release >= 14) {
        w.U8(wideByte ? 0xFF : 7);
        if (wideByte) w.U32(0xDEADBEEF);
    } else {
        w.Filler(4);
    }
    w.Colour(10, 20, 30);
    w.Filler(22);
    w.U32(kKey);
    w.U32(0);  // not used
    w.U8(2).U32(0).U32(0);
}

// Ring of four points at radius 2 round the origin in the plane z = 0.
const std::vector<Kit_pnt> kRing = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};

// Writes a section with its centre at the origin. The cross product of `e1` and `e2` gives the
// tube's direction when its axis yields none, so their order matters.
void Section(CgrWriter& w, const std::vector<Kit_pnt>& ring, const Kit_pnt& e1, const Kit_pnt& e2)
{
    w.Filler(40);
    w.U16(static_cast<std::uint16_t>(ring.size()));
    w.Point({0, 0, 0});
    for (const Kit_pnt& p : ring) w.Point(p);
    w.Point(e1).Point(e2);
}

// The default tube runs along z from 0 to 10 with one axis point between its ends. Tests change
// single fields and leave the rest as they are.
struct Straight {
    // Sets the header layout only. The reader gets its release separately through ReadNode, and
    // the two must agree or the fields after the header are read from the wrong place.
    int release = 19;
    bool wideByte = false;
    std::vector<Kit_pnt> ring = kRing;
    Kit_pnt e1{1, 0, 0};
    Kit_pnt e2{0, 1, 0};
    // Stored as it stands and not taken from the size of `axis`, so a test can write a negative
    // count with no points behind it.
    std::int16_t axisCount = 3;
    std::vector<Kit_pnt> axis = {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}};
    bool prefix = true;  // a record prefix with reference key 77, else the marker at the end
};

// A type-101 record; `end` is where its record end starts.
std::vector<std::uint8_t> StraightTube(const Straight& s, std::size_t* end = nullptr)
{
    CgrWriter w;
    w.Filler(kLead);
    Header(w, 101, s.release, s.wideByte);
    w.Filler(6);
    // Of the three sections in the record, this one supplies the ring that gets meshed.
    Section(w, s.ring, s.e1, s.e2);
    w.Filler(6);
    // If this section were used by mistake, its point (9, 9, 9) would show up among the checked
    // vertex positions.
    Section(w, {{9, 9, 9}}, {0, 0, 1}, {0, 0, 1});  // read and dropped
    w.Filler(6);
    Section(w, {}, {0, 0, 1}, {0, 0, 1});
    w.Filler(6);
    w.U16(static_cast<std::uint16_t>(s.axisCount));
    for (const Kit_pnt& p : s.axis) w.Point(p);
    // Taken before the prefix or marker is written, so that tests can work out offsets behind the
    // record and limit cuts to the record itself.
    if (end) *end = w.Size();
    if (s.prefix) {
        w.U8(1).U8(77).U8(0);  // reference key 77, then the closing 0
        // This byte belongs to the next record and must stay unread, which is why tests with a
        // prefix expect the offset to be the size less 1.
        w.U8(98);              // the next record
    } else {
        w.Marker();
    }
    return w.Take();
}

// Keeps the bytes next to the reader made from them. Members are destroyed in reverse order, so
// the reader goes first. The result starts at -1, which is neither of the two expected answers, 0
// and 1.
struct Read {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<g5r_CgrReader> reader;
    Pcgrr::Cgr_node node;
    int result = -1;
};

void ReadNode(Read& read, int release, int options, std::uint8_t type)
{
    read.reader = CgrReaderOn(read.bytes, release, options);
    // The node starts behind the lead bytes, so its recorded offset is 3 and cannot be mistaken
    // for an unset 0.
    read.reader->in.Seek(kLead);
    read.node.Geometry();
    // Any type other than 101 goes to the reader for type 99; the bytes must have been built for
    // the same type.
    read.result = type == 101 ? g5r_cgr_read_node_101(*read.reader, &read.node)
                              : g5r_cgr_read_node_99(*read.reader, &read.node);
}

// Type 99: three tube records, the first meshed in the mesh query.
std::vector<std::uint8_t> Tube99(int release, bool marker)
{
    CgrWriter w;
    w.Filler(kLead);
    Header(w, 99, release, false);
    w.Filler(46);
    // Tube record 1: two rings of four points, z = 0 and z = 10.
    w.Escaped(2).Point({0, 0, 0}).Point({0, 0, 10}).Escaped(4);
    // Both rings are the ring of the straight tube, the second moved up by 10, so the two node
    // types can share the check of their end rings.
    for (const double z : {0.0, 10.0}) {
        for (const Kit_pnt& q : kRing) w.Point(q + Kit_pnt(0, 0, z));
    }
    w.Filler(35);
    // Another 40 bytes separate one tube record from the next; none follow the third.
    w.Filler(40);
    // Tube record 2: one ring of three points; record 3: nothing.
    w.Escaped(1).Point({0, 0, 0}).Escaped(3).Point({1, 0, 0}).Point({0, 1, 0}).Point({0, 0, 1});
    w.Filler(35);
    w.Filler(40);
    // Zero rings and zero points: both counts have to be present even in an empty tube record.
    w.Escaped(0).Escaped(0);
    w.Filler(35);
    // Two trailing points.
    w.Escaped(2).U8(0).Point({1, 2, 3}).Point({4, 5, 6});
    if (marker) {
        w.Marker();
    } else {
        w.U8(0).U8(98);  // an empty record prefix, then the next record
    }
    return w.Take();
}

class TubesTest : public ::testing::Test {
protected:
    void SetUp() override { kit_reading_diagnostics().Clear(); }
    void TearDown() override { kit_reading_diagnostics().Clear(); }
};

// Used for both node types. A failed ASSERT in here leaves only this helper, and the calling test
// goes on.
void ExpectEndRingFace(const Kit_mesh& mesh, const Kit_mesh_face& face, double farZ)
{
    ASSERT_EQ(face.GetNumPolylines(), 2);
    ASSERT_EQ(face.GetNumSubEntities(), 2);
    // The tube's colour goes to the surface faces. The outlines carry black on their own
    // sub-entities, and the face that holds them stays without a colour.
    EXPECT_TRUE(face.GetColor().IsUnset());
    for (int i = 0; i < 2; ++i) {
        const Kit_MeshIndices& polyline = *face.GetPolyline(i);
        ASSERT_EQ(polyline.size(), 5u);
        const Kit_pnt first = mesh.GetVertexPosition(static_cast<unsigned>(polyline[0]));
        // The first polyline is the ring at z = 0 and the second the one at `farZ`; both start at
        // the ring's first point.
        EXPECT_EQ(first, Kit_pnt(2, 0, i == 0 ? 0 : farZ));
        EXPECT_EQ(mesh.GetVertexPosition(static_cast<unsigned>(polyline[4])), first);
        const Kit_Info* info = Kit_Info::CheckedCast(face.GetSubEntity(i)->get());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetColorId(), kit_color_table_get_id_rgba(0, 0, 0, 255));
        EXPECT_EQ(InfoInt(*info, "Type"), 3);
        EXPECT_EQ(InfoInt(*info, "CurveType"), 2);
    }
}

TEST_F(TubesTest, StraightTubeBuildsSideCapsAndEndRings)
{
    // A straight tube gives the same mesh in both build modes. That differs from type 99, which
    // keeps only element kinds for the drawing views.
    for (const int options : {g5r_kCgrBuildDrawing, g5r_kCgrBuild}) {
        SCOPED_TRACE(options);
        Read read;
        read.bytes = StraightTube(Straight());
        ReadNode(read, 19, options, 101);
        EXPECT_EQ(read.result, 0);
        EXPECT_EQ(read.reader->in.Offset(), static_cast<std::int64_t>(read.bytes.size()) - 1);
        EXPECT_EQ(read.node.recordOffset, kLead);
        EXPECT_TRUE(read.node.Geometry().elementKinds.empty());

        const Kit_SmartPtr<Kit_mesh>& mesh = read.node.Geometry().mesh;
        ASSERT_TRUE(mesh);
        EXPECT_EQ(g5r_cgr_mesh_id(*mesh), kKey);
        // Side, start cap, end cap and end ring outlines, in this order.
        ASSERT_EQ(mesh->GetNumFaces(), 4u);
        const Kit_mesh_face& side = *mesh->GetFace(0);
        const Kit_mesh_face& start = *mesh->GetFace(1);
        const Kit_mesh_face& end = *mesh->GetFace(2);
        ASSERT_EQ(side.GetNumTriangleStrips(), 1);
        EXPECT_EQ(side.GetNumElements(), 1u);
        ASSERT_EQ(start.GetNumTriangleFans(), 1);
        ASSERT_EQ(end.GetNumTriangleFans(), 1);
        // Four triangles round each centre (vertices 8 and 9).
        for (const auto& [cap, centre] : {std::pair{&start, 8}, std::pair{&end, 9}}) {
            // Exploding the fan yields three indices for each triangle, so four triangles give 12.
            Kit_MeshIndices fans;
            cap->ExplodeFans(&fans);
            ASSERT_EQ(fans.size(), 12u);
            for (std::uint32_t t = 0; t < 12; t += 3) {
                EXPECT_EQ(fans[t], centre);
                // The start ring has the even numbers and centre 8, the end ring the odd ones and
                // centre 9. Equal parity therefore proves that a cap was not built on the opposite
                // ring.
                EXPECT_EQ(fans[t + 1] % 2, centre % 2);  // the cap's own ring
            }
        }
        for (const Kit_mesh_face* face : {&side, &start, &end}) {
            EXPECT_EQ(face->GetColor(), kTubeColour);
        }
        // The axis from (0, 0, 0) to (0, 0, 10) gives the direction (0, 0, 1). The start cap faces
        // against it and the end cap along it, so both point out of the tube.
        EXPECT_EQ(start.GetNormal(), Kit_pnt(0, 0, -1));
        EXPECT_EQ(end.GetNormal(), Kit_pnt(0, 0, 1));
        EXPECT_EQ(InfoInt(*start.GetInfo(), "type"), 1);
        EXPECT_EQ(InfoInt(*end.GetInfo(), "type"), 1);

        // Section ring at even numbers, far ring at odd ones in z = 10, then
        // the two centres: the first and the last axis point.
        for (unsigned j = 0; j < 4; ++j) {
            EXPECT_EQ(mesh->GetVertexPosition(2 * j), kRing[j]);
            // The far ring is the section ring moved by the last axis point less the first, here
            // (0, 0, 10). The axis point at z = 4 adds no ring of its own.
            EXPECT_EQ(mesh->GetVertexPosition(2 * j + 1), kRing[j] + Kit_pnt(0, 0, 10));
            // The caps share these vertices with the side, yet the vertex normals stay radial; the
            // direction of a cap is held as its face normal.
            for (const unsigned v : {2 * j, 2 * j + 1}) {
                Kit_pnt normal;
                mesh->GetVertexNormal(v, normal, nullptr);
                EXPECT_EQ(normal, Kit_pnt(kRing[j].x / 2, kRing[j].y / 2, 0)) << "vertex " << v;
            }
        }
        EXPECT_EQ(mesh->GetVertexPosition(8), Kit_pnt(0, 0, 0));
        EXPECT_EQ(mesh->GetVertexPosition(9), Kit_pnt(0, 0, 10));
        ExpectEndRingFace(*mesh, *mesh->GetFace(3), 10);
        // Eight ring vertices, two centres and twice five polyline vertices.
        EXPECT_EQ(mesh->GetNumVertices(), 20u);
    }
}

// When the axis gives no direction, the section's further points do.
TEST_F(TubesTest, StraightTubeWithoutAnAxisTakesTheSectionPlane)
{
    struct Case {
        const char* name;
        std::int16_t count;
        std::vector<Kit_pnt> axis;
        Kit_pnt centre;
        std::size_t reports;
    };
    // In all four cases the first and last axis points give no distance to follow. Only the
    // negative count is reported; a count of 0 or 1 passes quietly.
    const Case cases[] = {
        {"coincident ends", 2, {{1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, 0},
        {"one point", 1, {{1, 1, 1}}, {1, 1, 1}, 0},
        {"no point", 0, {}, {0, 0, 0}, 0},
        {"a negative count", -4, {}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture clears the reports once for each test, but every case here counts its own.
        kit_reading_diagnostics().Clear();
        Straight s;
        // The default order would give (0, 0, 1), the same direction as the usual axis. Swapping
        // the two points turns it round, so the cap normals show that the section was used.
        s.e1 = {0, 1, 0};
        s.e2 = {1, 0, 0};  // (0, 1, 0) x (1, 0, 0) = (0, 0, -1)
        s.axisCount = c.count;
        s.axis = c.axis;
        s.prefix = false;
        Read read;
        read.bytes = StraightTube(s);
        ReadNode(read, 19, g5r_kCgrBuild, 101);
        EXPECT_EQ(read.result, 1);
        // With the marker at the end the header end lies behind it, at the full size of the data.
        EXPECT_EQ(read.node.headerEndOffset, static_cast<std::int32_t>(read.bytes.size()));
        EXPECT_EQ(kit_reading_diagnostics().Count(), c.reports);
        const Kit_SmartPtr<Kit_mesh>& mesh = read.node.Geometry().mesh;
        ASSERT_TRUE(mesh);
        // The start cap faces against the tube's direction: the reverse of (0, 0, -1) is (0, 0,
        // 1).
        EXPECT_EQ(mesh->GetFace(1)->GetNormal(), Kit_pnt(0, 0, 1));
        EXPECT_EQ(mesh->GetFace(2)->GetNormal(), Kit_pnt(0, 0, -1));
        for (unsigned j = 0; j < 4; ++j) {
            EXPECT_EQ(mesh->GetVertexPosition(2 * j + 1), kRing[j]);  // d = 0
        }
        EXPECT_EQ(mesh->GetVertexPosition(8), c.centre);
        // One axis point serves as both first and last, so the two centres coincide; with no point
        // at all both sit at the origin.
        EXPECT_EQ(mesh->GetVertexPosition(9), c.centre);
    }
}

TEST_F(TubesTest, StraightTubeOfAnEmptySectionHasNoEndRings)
{
    Straight s;
    s.ring.clear();
    Read read;
    read.bytes = StraightTube(s);
    ReadNode(read, 19, g5r_kCgrBuild, 101);
    const Kit_SmartPtr<Kit_mesh>& mesh = read.node.Geometry().mesh;
    ASSERT_TRUE(mesh);
    // Side and caps are made but stay without elements, and the face for the end rings is left
    // out.
    ASSERT_EQ(mesh->GetNumFaces(), 3u);
    // Not even the two cap centres are added when there is no ring to go round them.
    EXPECT_EQ(mesh->GetNumVertices(), 0u);
    for (unsigned f = 0; f < 3; ++f) EXPECT_EQ(mesh->GetFace(f)->GetNumElements(), 0u);
}

// Outside build mode a tube is its keys (index mode) and one element kind.
TEST_F(TubesTest, IndexAndColourModesKeepKeysAndOneKind)
{
    struct Case {
        const char* name;
        std::uint8_t type;
        int options;
        std::vector<std::int32_t> keys;
        std::vector<std::int32_t> kinds;
    };
    const std::int32_t p = kLead;
    // Index mode keeps the record's offset, its key and the offset again, here 3, 0x5150, 3. Type
    // 99 notes one kind for each of its three tube records, including the one without rings.
    const Case cases[] = {
        {"101 index", 101, g5r_kCgrIndex, {p, kKey, p}, {2}},
        {"101 colour", 101, g5r_kCgrColour, {}, {2}},
        {"99 index", 99, g5r_kCgrIndex, {p, kKey, p}, {2, 2, 2}},
        {"99 colour", 99, g5r_kCgrColour, {}, {2, 2, 2}},
        {"99 drawing views", 99, g5r_kCgrBuildDrawing, {}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read read;
        read.bytes = c.type == 101 ? StraightTube(Straight()) : Tube99(19, true);
        ReadNode(read, 19, c.options, c.type);
        EXPECT_EQ(read.node.Geometry().keys, c.keys);
        EXPECT_EQ(read.node.Geometry().elementKinds, c.kinds);
        // Holds for the drawing views of type 99 as well: that mode meshes straight tubes but not
        // tube nodes.
        EXPECT_FALSE(read.node.Geometry().mesh);
    }
}

// The bytes between the unused int and the colour by release.
TEST_F(TubesTest, HeaderByteOfRecentReleasesMayCarryFourMore)
{
    struct Case {
        int release;
        bool wideByte;
    };
    // Covers both sides of the change at release 14, and from there on the byte with and without
    // its extension.
    for (const Case c : {Case{13, false}, Case{14, false}, Case{14, true}, Case{19, true}}) {
        SCOPED_TRACE(c.release);
        Straight s;
        s.release = c.release;
        s.wideByte = c.wideByte;
        s.prefix = false;
        Read read;
        read.bytes = StraightTube(s);
        ReadNode(read, c.release, g5r_kCgrBuild, 101);
        ASSERT_TRUE(read.node.Geometry().mesh);
        // Colour and key both lie behind the bytes that vary in length, so they come out right
        // only if exactly that many bytes were skipped.
        EXPECT_EQ(g5r_cgr_mesh_id(*read.node.Geometry().mesh), kKey);
        EXPECT_EQ(read.node.Geometry().mesh->GetFace(0)->GetColor(), kTubeColour);
    }
}

TEST_F(TubesTest, RecordEndRegistersReferenceKeysOrReportsTheDataEnd)
{
    std::size_t end = 0;
    Read read;
    read.bytes = StraightTube(Straight(), &end);
    ReadNode(read, 19, g5r_kCgrIndex, 101);
    EXPECT_EQ(read.result, 0);
    // The prefix takes three bytes, 1, 77 and 0, so the next record starts at `end` + 3. Key 77 is
    // registered with that offset and not with the start of the tube.
    const auto after = static_cast<std::int32_t>(end + 3);
    EXPECT_EQ(read.node.headerEndOffset, after);
    ASSERT_EQ(read.reader->referenceMap.count(77), 1u);
    EXPECT_EQ(read.reader->referenceMap.at(77), after);

    Straight s;
    s.prefix = false;
    Read last;
    last.bytes = StraightTube(s);
    ReadNode(last, 19, g5r_kCgrIndex, 101);
    // The marker closes the data: the answer is 1, and no reference key is registered.
    EXPECT_EQ(last.result, 1);
    EXPECT_TRUE(last.reader->referenceMap.empty());
}

TEST_F(TubesTest, TubeNodeColoursItsStripFaceInTheMeshQuery)
{
    Read read;
    read.bytes = Tube99(19, false);
    ReadNode(read, 19, g5r_kCgrBuild, 99);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.reader->in.Offset(), static_cast<std::int64_t>(read.bytes.size()) - 1);
    const Kit_SmartPtr<Kit_mesh>& mesh = read.node.Geometry().mesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(g5r_cgr_mesh_id(*mesh), kKey);
    // Two faces from three tube records: only the first record is meshed, while the other two are
    // read to keep the offset right.
    ASSERT_EQ(mesh->GetNumFaces(), 2u);
    const Kit_mesh_face& strip = *mesh->GetFace(0);
    ASSERT_EQ(strip.GetNumTriangleStrips(), 1);
    // The type 99 colour comes from the node's header, not from the tube record, so it is set on
    // the strip face after the record has been meshed.
    EXPECT_EQ(strip.GetColor(), kTubeColour);
    ExpectEndRingFace(*mesh, *mesh->GetFace(1), 10);
    EXPECT_TRUE(read.node.Geometry().elementKinds.empty());
    EXPECT_TRUE(read.node.Geometry().keys.empty());
}

TEST_F(TubesTest, TubeNodeEndingAtTheDataEndAnswersOne)
{
    for (const int release : {13, 19}) {
        SCOPED_TRACE(release);
        Read read;
        read.bytes = Tube99(release, true);
        ReadNode(read, release, g5r_kCgrIndex, 99);
        // Before release 18 the four bytes are no marker: a record prefix
        // reads them and the data goes on.
        EXPECT_EQ(read.result, release >= 18 ? 1 : 0);
        // The keys do not depend on how the record ends, so both releases give the same three.
        EXPECT_EQ(read.node.Geometry().keys, (std::vector<std::int32_t>{kLead, kKey, kLead}));
    }
}

// A record cut anywhere before its end throws; it never reads past the data.
TEST_F(TubesTest, CutTubeNodesThrow)
{
    std::size_t straightEnd = 0;
    const std::vector<std::uint8_t> straight = StraightTube(Straight(), &straightEnd);
    const std::vector<std::uint8_t> tube = Tube99(19, true);
    struct Case {
        std::uint8_t type;
        const std::vector<std::uint8_t>* bytes;
        std::size_t end;
    };
    // The limits leave out what follows each record: the prefix of the straight tube, and the four
    // marker bytes of type 99.
    for (const Case& c : {Case{101, &straight, straightEnd}, Case{99, &tube, tube.size() - 4}}) {
        // Index mode builds no mesh but walks the same bytes, so it has to notice a cut just as
        // build mode does.
        for (const int options : {g5r_kCgrBuild, g5r_kCgrIndex}) {
            // Starts at the lead because ReadNode seeks there first; at that length not one byte
            // of the record is left.
            for (std::size_t cut = kLead; cut < c.end; ++cut) {
                Read read;
                read.bytes.assign(c.bytes->begin(), c.bytes->begin() + static_cast<long>(cut));
                EXPECT_THROW(ReadNode(read, 19, options, c.type), g5r_ReadError)
                    << "type " << int{c.type} << " cut at " << cut;
            }
        }
    }
}

}  // namespace
