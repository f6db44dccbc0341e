/*
 * Feeds hand-built byte records to the readers of one tube record and one tube section, and calls
 * the helpers for ring strips, ring index tables and radial normals directly. TubeRecord and
 * SectionRecord lay out the bytes, CgrReaderOn opens them with a release and a mode, and the tests
 * then compare the mesh or section, the element kinds and the reader's final offset with worked
 * values. The helper tests fix the vertex numbering first; the record tests rely on the same
 * numbering when they count vertices and check normals. Damaged records must throw, while odd but
 * complete ones give empty results, some with a report in the shared diagnostics.
 */
#include "kit/cgr/g5r_cgr_tube_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using rivu_test::CgrWriter;
using rivu_test::CgrReaderOn;

// Copies an index table into a plain vector, so that a whole table can be compared with a braced
// list in one check.
std::vector<int> Indices(const Kit_MeshIndices& table) { return {table.begin(), table.end()}; }

// Ring k: four points at radius 2 round (0, 0, 5k), in the plane z = 5k.
g5r_CgrRing Ring(int k)
{
    // The points sit on the axes at radius 2, so the outward normals come out without rounding:
    // (2, 0, z) gives (1, 0, 0).
    const double z = 5.0 * k;
    return {{2, 0, z}, {0, 2, z}, {-2, 0, z}, {0, -2, z}};
}

std::vector<g5r_CgrRing> Rings(int count)
{
    std::vector<g5r_CgrRing> rings;
    for (int k = 0; k < count; ++k) rings.push_back(Ring(k));
    return rings;
}

// A tube record of `count` rings of Ring(k), with its 35 closing bytes.
std::vector<std::uint8_t> TubeRecord(int count, int points = 4)
{
    CgrWriter w;
    // Record order: ring count, one centre for each ring, the point count shared by all rings,
    // then the points ring by ring.
    w.Escaped(static_cast<std::uint32_t>(count));
    for (int k = 0; k < count; ++k) w.Point({0, 0, 5.0 * k});
    // Written even when there is no ring, so a record of zero rings still carries both counts.
    w.Escaped(static_cast<std::uint32_t>(points));
    for (int k = 0; k < count; ++k) {
        // Ring(k) has four points, so `points` must stay within 0 to 4; a larger value would index
        // past its end.
        for (int j = 0; j < points; ++j) w.Point(Ring(k)[static_cast<std::size_t>(j)]);
    }
    w.Filler(35);
    return w.Take();
}

// EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failed lookup the caller still gets whatever the normal
// holds.
Kit_pnt Normal(const Kit_mesh& mesh, unsigned vertex)
{
    Kit_pnt normal;
    EXPECT_EQ(mesh.GetVertexNormal(vertex, normal, nullptr), kitMeshOk);
    return normal;
}

// The diagnostics list outlives a single test. Clearing it before keeps checks such as Count() ==
// 1 to this test's own reports, and clearing it after leaves nothing behind for other tests.
class TubeRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { kit_reading_diagnostics().Clear(); }
    void TearDown() override { kit_reading_diagnostics().Clear(); }
};

// The numbering of the rings: ring 0 and 1 interleaved by strip 0, every
// later ring numbered after them in its order.
TEST_F(TubeRecordsTest, RingStripsNumberTheRingsInTheirOrder)
{
    struct Case {
        int rings;
        std::vector<std::vector<int>> strips;
        int vertices;
    };
    // Each strip alternates between two neighbouring rings and repeats its first two numbers to
    // close the tube: 10 indices make 8 triangles, two for each of the four sides. Ring 1 keeps
    // its odd numbers when the second strip uses it, so that strip reads 1, 8, 3, 9 and so on, and
    // the new ring takes 8 to 11.
    const Case cases[] = {
        {2, {{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}}, 8},
        {3, {{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}, {1, 8, 3, 9, 5, 10, 7, 11, 1, 8}}, 12},
        {4,
         {{0, 1, 2, 3, 4, 5, 6, 7, 0, 1},
          {1, 8, 3, 9, 5, 10, 7, 11, 1, 8},
          {8, 12, 9, 13, 10, 14, 11, 15, 8, 12}},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rings);
        const std::vector<g5r_CgrRing> rings = Rings(c.rings);
        const g5r_CgrRingStrips strips = g5r_cgr_build_ring_strips(rings);
        ASSERT_EQ(strips.strips.size(), c.strips.size());
        for (std::size_t s = 0; s < c.strips.size(); ++s) {
            EXPECT_EQ(Indices(strips.strips[s]), c.strips[s]);
        }
        EXPECT_EQ(strips.vertexCount, c.vertices);
        // Stops the case on a wrong size, because the loops below index the points up to
        // vertexCount - 1.
        ASSERT_EQ(strips.points.size(), static_cast<std::size_t>(c.vertices));
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(strips.points[2 * j], rings[0][j]);
            EXPECT_EQ(strips.points[2 * j + 1], rings[1][j]);
            for (std::size_t k = 2; k < rings.size(); ++k) {
                // From ring 2 on, each ring takes four numbers in a row. For k = 3 and j = 1 the
                // index is 8 + 4 * 1 + 1 = 13, which is also the fourth entry of the third strip.
                EXPECT_EQ(strips.points[8 + 4 * (k - 2) + j], rings[k][j]);
            }
        }
    }
}

TEST_F(TubeRecordsTest, RingStripsNeedTwoRingsWithPoints)
{
    EXPECT_TRUE(g5r_cgr_build_ring_strips({}).strips.empty());
    const g5r_CgrRingStrips one = g5r_cgr_build_ring_strips(Rings(1));
    EXPECT_TRUE(one.strips.empty());
    // The points of a lone ring are not numbered either, so a caller cannot take the count for
    // usable vertices.
    EXPECT_EQ(one.vertexCount, 0);
    // Empty rings: a strip would close on numbers never given out.
    const g5r_CgrRingStrips empty = g5r_cgr_build_ring_strips({{}, {}, {}});
    EXPECT_TRUE(empty.strips.empty());
    EXPECT_TRUE(empty.points.empty());
    // A short ring: the rings are joined over the points they all have.
    g5r_CgrRing shortRing = Ring(1);
    // Leaves three points in the second ring against four in the first.
    shortRing.pop_back();
    const g5r_CgrRingStrips joined = g5r_cgr_build_ring_strips({Ring(0), shortRing});
    ASSERT_EQ(joined.strips.size(), 1u);
    // Ring 0 supplies 0, 2, 4 and the short ring 1, 3, 5. The fourth point of ring 0 stays out of
    // the strip, which closes straight after the third pair.
    EXPECT_EQ(Indices(joined.strips[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(TubeRecordsTest, RingIndexTablesLeadWithTheirCentre)
{
    g5r_CgrRingStrips strips = g5r_cgr_build_ring_strips(Rings(2));
    std::vector<Kit_MeshIndices> tables;
    // Passed through all the calls as the next free vertex number. It starts at 8 for two rings of
    // four points, and each table made takes one number for its lead.
    std::int32_t count = strips.vertexCount;
    const Kit_pnt a(0, 0, 0);
    const Kit_pnt b(0, 0, 5);

    // The straight tube's way: both rings, centres added as vertices 8 and 9.
    g5r_cgr_collect_ring_indices(strips.strips[0], strips.points, count, a, b, tables, true, true);
    ASSERT_EQ(tables.size(), 2u);
    // The even places of the strip 0, 1, 2, ... 7, 0, 1 give the first ring and the odd places the
    // second. The repeated last entry comes from the strip's own closing pair, so lead and ring
    // together form a closed fan.
    EXPECT_EQ(Indices(tables[0]), (std::vector<int>{8, 0, 2, 4, 6, 0}));
    EXPECT_EQ(Indices(tables[1]), (std::vector<int>{9, 1, 3, 5, 7, 1}));
    EXPECT_EQ(count, 10);
    ASSERT_EQ(strips.points.size(), 10u);
    EXPECT_EQ(strips.points[8], a);
    EXPECT_EQ(strips.points[9], b);

    // The tube record's way: one table, its lead a number with no vertex.
    g5r_cgr_collect_ring_indices(strips.strips[0], strips.points, count, a, b, tables, false,
                                 false);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(Indices(tables[2]), (std::vector<int>{10, 0, 2, 4, 6, 0}));
    // The lead used up number 10 although no point was added. From here on the count runs one
    // ahead of the points, so it can no longer serve as their size.
    EXPECT_EQ(count, 11);
    EXPECT_EQ(strips.points.size(), 10u);

    // An empty strip yields no table and takes no number, even with both rings and their centres
    // asked for.
    g5r_cgr_collect_ring_indices(Kit_MeshIndices(), strips.points, count, a, b, tables, true, true);
    EXPECT_EQ(tables.size(), 3u);
    EXPECT_EQ(count, 11);
}

TEST_F(TubeRecordsTest, RadialNormalsPointAwayFromTheCentre)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions | kitMeshNormals, 1);
    // Vertex 0 lies off the centre on purpose, so a normal wrongly computed for the lead would not
    // be zero. The next two differ from the centre (0, 0, 1) by (3, 0, 0) and (0, -0.5, 0), which
    // normalise to (1, 0, 0) and (0, -1, 0). The last is only 5e-9 away.
    const Kit_pnt points[] = {{7, 7, 7}, {3, 0, 1}, {0, -0.5, 1}, {5e-9, 0, 1}};
    for (const Kit_pnt& p : points) mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
    Kit_MeshIndices table;
    // The mesh has four vertices, so 99 names none of them; the call has to get past it.
    for (const int i : {0, 1, 2, 3, 99}) table.push_back(i);
    g5r_cgr_set_radial_normals({0, 0, 1}, table, *mesh);

    EXPECT_EQ(Normal(*mesh, 0), Kit_pnt(0, 0, 0));  // the lead: untouched
    EXPECT_EQ(Normal(*mesh, 1), Kit_pnt(1, 0, 0));
    EXPECT_EQ(Normal(*mesh, 2), Kit_pnt(0, -1, 0));
    // Too near the centre to normalise: the difference itself.
    EXPECT_NEAR(Normal(*mesh, 3).x, 5e-9, 1e-12);
}

TEST_F(TubeRecordsTest, TubeRecordMeshesItsRingsInTheMeshQuery)
{
    const std::vector<std::uint8_t> bytes = TubeRecord(3);
    auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
    Pcgrr::Cgr_node node;
    EXPECT_EQ(g5r_cgr_read_tube(*reader, node, true), 0);
    // The closing bytes carry nothing that is checked here, but they must be consumed so that the
    // reader stands where the next data begins.
    EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()));
    // In the mesh query the mesh stands in place of the element kinds.
    EXPECT_TRUE(node.Geometry().elementKinds.empty());

    const Kit_SmartPtr<Kit_mesh>& mesh = node.Geometry().mesh;
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->HasVertexFormat(kitMeshPositions | kitMeshNormals));
    ASSERT_EQ(mesh->GetNumFaces(), 2u);
    const Kit_mesh_face* strips = mesh->GetFace(0);
    // Three rings make two strips, and both go into the one face.
    EXPECT_EQ(strips->GetNumTriangleStrips(), 2);
    EXPECT_EQ(strips->GetNumSubEntities(), 0);
    // 12 ring vertices, then the two end rings' polylines on 5 new ones each.
    ASSERT_EQ(mesh->GetNumVertices(), 22u);
    // A normal is the position less its own ring's centre, divided by the radius 2. Halving x and
    // y and setting z to 0 therefore holds for all three rings, whatever their height.
    for (unsigned v = 0; v < 12; ++v) {
        const Kit_pnt p = mesh->GetVertexPosition(v);
        const Kit_pnt n = Normal(*mesh, v);
        EXPECT_EQ(n, Kit_pnt(p.x / 2, p.y / 2, 0)) << "vertex " << v;
    }

    const Kit_mesh_face* ends = mesh->GetFace(1);
    ASSERT_EQ(ends->GetNumPolylines(), 2);
    ASSERT_EQ(ends->GetNumSubEntities(), 2);
    const int black = kit_color_table_get_id_rgba(0, 0, 0, 255);
    for (int i = 0; i < 2; ++i) {
        const Kit_MeshIndices& polyline = *ends->GetPolyline(i);
        ASSERT_EQ(polyline.size(), 5u);
        // Five entries for four points: the closing point is a vertex of its own at the position
        // of the first, not a repeated index.
        const Kit_pnt first = mesh->GetVertexPosition(static_cast<unsigned>(polyline[0]));
        EXPECT_EQ(mesh->GetVertexPosition(static_cast<unsigned>(polyline[4])), first);
        // Only the first and the last ring are outlined; ring 1 in the middle gets no polyline.
        EXPECT_EQ(first, Ring(i == 0 ? 0 : 2)[0]);
        Kit_Info* info = Kit_Info::CheckedCast(ends->GetSubEntity(i)->get());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetId(), 0);
        EXPECT_EQ(info->GetColorId(), black);
        EXPECT_EQ(rivu_test::InfoInt(*info, "Type"), 3);
        EXPECT_EQ(rivu_test::InfoInt(*info, "CurveType"), 2);
    }
}

// What each mode keeps of one tube record of three rings.
TEST_F(TubeRecordsTest, TubeRecordKeepsByMode)
{
    struct Case {
        const char* name;
        int options;
        bool build;
        bool mesh;
        std::vector<std::int32_t> kinds;
    };
    // A mesh appears only where the mesh query and the build flag come together. The other modes
    // keep a single kind for the record, and the mesh query without building keeps nothing at all.
    const Case cases[] = {
        {"mesh query, built", g5r_kCgrBuild, true, true, {}},
        {"mesh query, read only", g5r_kCgrBuild, false, false, {}},
        {"index", g5r_kCgrIndex, true, false, {2}},
        {"colour", g5r_kCgrColour, false, false, {2}},
        {"drawing views", g5r_kCgrBuildDrawing, true, false, {2}},
    };
    const std::vector<std::uint8_t> bytes = TubeRecord(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = CgrReaderOn(bytes, 19, c.options);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_tube(*reader, node, c.build);
        // What is kept may differ, but the bytes consumed may not: whatever follows the record is
        // read from this offset.
        EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(static_cast<bool>(node.Geometry().mesh), c.mesh);
        EXPECT_EQ(node.Geometry().elementKinds, c.kinds);
    }
}

TEST_F(TubeRecordsTest, TubeRecordOfFewRingsOrPointsStaysEmpty)
{
    {
        SCOPED_TRACE("one ring: no strip, the ring twice as the end rings");
        const std::vector<std::uint8_t> bytes = TubeRecord(1);
        auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_tube(*reader, node, true);
        const Kit_SmartPtr<Kit_mesh>& mesh = node.Geometry().mesh;
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->GetNumFaces(), 2u);
        // The strip face is made even though a single ring has no neighbour to join with.
        EXPECT_EQ(mesh->GetFace(0)->GetNumElements(), 0u);
        EXPECT_EQ(mesh->GetFace(1)->GetNumPolylines(), 2);
        // Two polylines of five vertices each. The ring's own four points are not added, since no
        // strip uses them.
        EXPECT_EQ(mesh->GetNumVertices(), 10u);
        EXPECT_TRUE(kit_reading_diagnostics().Empty());
    }
    {
        SCOPED_TRACE("rings of no point: an empty face, reported");
        // Three centres are still written and have to be read before the point count of 0 is met.
        const std::vector<std::uint8_t> bytes = TubeRecord(3, 0);
        auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_tube(*reader, node, true);
        EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()));
        const Kit_SmartPtr<Kit_mesh>& mesh = node.Geometry().mesh;
        ASSERT_TRUE(mesh);
        // Without points there are no end rings to outline, so the second face is missing.
        ASSERT_EQ(mesh->GetNumFaces(), 1u);
        EXPECT_EQ(mesh->GetFace(0)->GetNumElements(), 0u);
        EXPECT_EQ(mesh->GetNumVertices(), 0u);
        ASSERT_EQ(kit_reading_diagnostics().Count(), 1u);
        EXPECT_NE(kit_reading_diagnostics().Kept()[0].message.find("rings of 0 points"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("no ring at all");
        const std::vector<std::uint8_t> bytes = TubeRecord(0);
        auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_tube(*reader, node, true);
        ASSERT_TRUE(node.Geometry().mesh);
        EXPECT_EQ(node.Geometry().mesh->GetNumFaces(), 1u);
    }
}

TEST_F(TubeRecordsTest, CutOrOverlongTubeRecordsThrow)
{
    const std::vector<std::uint8_t> bytes = TubeRecord(2);
    // Runs over every shorter length, from no byte at all to one byte missing. That includes cuts
    // inside the closing bytes, so a record that lacks only part of those is refused too.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        auto reader = CgrReaderOn(part, 19, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        EXPECT_THROW(g5r_cgr_read_tube(*reader, node, true), Pcatiav5r::Binary::g5r_ReadError)
            << "cut at " << cut;
    }
    // Counts the bytes left cannot hold are refused before anything is made.
    CgrWriter rings;
    // Announces 2147483647 rings with a single centre behind the count.
    rings.Escaped(0x7FFFFFFF).Point({0, 0, 0});
    CgrWriter points;
    // Here the ring count of 1 is sound, and only the point count is far beyond the bytes left.
    points.Escaped(1).Point({0, 0, 0}).Escaped(0x7FFFFFFF).Point({1, 0, 0});
    for (const std::vector<std::uint8_t>& damaged : {rings.Take(), points.Take()}) {
        auto reader = CgrReaderOn(damaged, 19, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        EXPECT_THROW(g5r_cgr_read_tube(*reader, node, true), Pcatiav5r::Binary::g5r_ReadError);
    }
}

// `count` is the number stored in the record and `points` the number of ring points really
// written. They are separate so that a test can store a count which matches no points.
std::vector<std::uint8_t> SectionRecord(std::int16_t count, int points)
{
    CgrWriter w;
    w.Filler(40);
    // The cast keeps the bit pattern: -2 is stored as 0xFFFE and comes back as -2 when read as a
    // signed 16-bit value.
    w.U16(static_cast<std::uint16_t>(count));
    w.Point({0, 0, 1});
    for (int j = 0; j < points; ++j) w.Point({static_cast<double>(j), 1, 1});
    // These two points follow the ring whatever the count was.
    w.Point({1, 0, 0}).Point({0, 1, 0});
    return w.Take();
}

TEST_F(TubeRecordsTest, SectionRecordKeepsItsCentreRingAndEnds)
{
    const std::vector<std::uint8_t> bytes = SectionRecord(3, 3);
    auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
    g5r_CgrTubeSection section;
    EXPECT_EQ(g5r_cgr_read_tube_section(*reader, &section), 0);
    EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(section.centre, Kit_pnt(0, 0, 1));
    ASSERT_EQ(section.ring.size(), 3u);
    // Ring point j was written as (j, 1, 1), so this also checks the order of the points.
    EXPECT_EQ(section.ring[2], Kit_pnt(2, 1, 1));
    ASSERT_EQ(section.ends.size(), 2u);
    EXPECT_EQ(section.ends[1], Kit_pnt(0, 1, 0));

    // Read and dropped: the same bytes.
    auto again = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
    g5r_cgr_read_tube_section(*again, nullptr);
    EXPECT_EQ(again->in.Offset(), static_cast<std::int64_t>(bytes.size()));

    // Every cut fails.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        auto cutReader = CgrReaderOn(part, 19, g5r_kCgrBuild);
        EXPECT_THROW(g5r_cgr_read_tube_section(*cutReader, nullptr),
                     Pcatiav5r::Binary::g5r_ReadError);
    }
}

TEST_F(TubeRecordsTest, SectionRecordWithANegativeCountHasNoPoint)
{
    const std::vector<std::uint8_t> bytes = SectionRecord(-2, 0);
    auto reader = CgrReaderOn(bytes, 19, g5r_kCgrBuild);
    g5r_CgrTubeSection section;
    g5r_cgr_read_tube_section(*reader, &section);
    // After the negative count the reader goes straight from the centre to the two end points, so
    // it still finishes exactly at the end of the record.
    EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(section.ring.empty());
    EXPECT_EQ(section.ends.size(), 2u);
    ASSERT_EQ(kit_reading_diagnostics().Count(), 1u);
    EXPECT_NE(kit_reading_diagnostics().Kept()[0].message.find("negative point count -2: read as no point"),
              std::string::npos);
}

}  // namespace
