// Queries on the loaded CGR data: colours of faces and bodies by the
// geometry stream's current object, the points and curve type of an edge,
// the one-node cache, and damaged nodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_header.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/cgr_test_reader.h"

namespace {

// Two boxes: key 40 (faces 41-46, edges 140-151; edge 141 a circle) and
// key 500 (faces 501-506).
rivu_test::CgrTestScene TwoBoxes()
{
    rivu_test::CgrTestScene scene;
    scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {1, 2, 3}));
    scene.bodies.push_back(rivu_test::CgrBoxBody(500, {5, 0, 0}, {6, 2, 3}));
    scene.bodies[0].faces[1].rgba = 0x11223344;
    scene.bodies[0].polylines[1].curve = '7';
    scene.bodies[0].polylines[1].circle = {0.5f, 1, 0, 0.5f};
    scene.bodies[1].faces[0].rgba = 0x55667788;
    return scene;
}

class CgrQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_reading_diagnostics().Clear();
        scene_ = TwoBoxes();
        streams_ = rivu_test::WriteCgrStreams(scene_);
        ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(scene_)), 0);
        ASSERT_EQ(g5r_cgr_geometric_nodes().size(), 2u);
        ASSERT_TRUE(kit_reading_diagnostics().Kept().empty());
    }
    void TearDown() override
    {
        g5r_cgr_state().reset();
        kit_reading_diagnostics().Clear();
    }
    // Makes the record of body b unreadable: its vertex count escaped to two
    // billion.
    void Damage(std::size_t b)
    {
        g5r_ContainerStream* stream = g5r_container_find_stream(g5r_container_get_current(), 51);
        ASSERT_NE(stream, nullptr);
        const std::size_t at = streams_.nodeOffsets[b] + 46;  // the vertex count after the kind
        ASSERT_EQ(stream->payload[at - 1], 1);
        stream->payload[at] = 0xFF;
        stream->payload[at + 4] = 0x7F;
    }
    static int Colour(std::uint32_t current, std::uint32_t id, Kit_RGB& colour)
    {
        g5r_cgm_set_current_object(static_cast<std::int32_t>(current));
        return g5r_cgr_get_node_items2(&id, colour);
    }

    rivu_test::CgrTestScene scene_;
    rivu_test::CgrTestStreams streams_;
};

TEST_F(CgrQueriesTest, TwoQueriesOnOneNodeReadItOnce)
{
    Kit_RGB colour;
    ASSERT_EQ(Colour(40, 41, colour), 0);
    EXPECT_EQ(colour, Kit_RGB(0xB4, 0xB4, 0xB4, 0xFF));
    // With its record damaged the node still answers: the map was built.
    Damage(0);
    ASSERT_EQ(Colour(40, 42, colour), 0);
    EXPECT_EQ(colour, Kit_RGB(0x11, 0x22, 0x33, 0x44));
    EXPECT_TRUE(kit_reading_diagnostics().Kept().empty());
    // Another node rebuilds the map; back on the first, it is read again.
    ASSERT_EQ(Colour(500, 501, colour), 0);
    EXPECT_EQ(colour, Kit_RGB(0x55, 0x66, 0x77, 0x88));
    EXPECT_EQ(Colour(40, 41, colour), g5r_kCgrNotFound);
    EXPECT_TRUE(colour.IsUnset());
}

TEST_F(CgrQueriesTest, DamagedNodeIsReportedAndTheNextQueryGoesOn)
{
    Damage(1);
    Kit_RGB colour;
    EXPECT_EQ(Colour(500, 501, colour), g5r_kCgrNotFound);
    ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    const Kit_Diagnostic& report = kit_reading_diagnostics().Kept()[0];
    EXPECT_EQ(report.offset, streams_.nodeOffsets[1]);
    EXPECT_EQ(report.record, 149);
    EXPECT_NE(report.message.find("the node does not read again"), std::string::npos);
    EXPECT_EQ(Colour(40, 41, colour), 0);
    // An object the tessellation does not know, and an id the node lacks.
    EXPECT_EQ(Colour(41, 41, colour), g5r_kCgrNotFound);
    EXPECT_EQ(Colour(40, 999, colour), g5r_kCgrNotFound);
}

// A colour word of zero (black of no opacity) is not a colour CATIA writes
// (none of some 10,000 face colours of the corpus is): zeroed bytes read as
// colours. None of that node's colours is taken, said once; the other node
// answers.
TEST(CgrZeroColours, ANodeWithZeroColourWordsGivesNoColours)
{
    kit_reading_diagnostics().Clear();
    rivu_test::CgrTestScene scene = TwoBoxes();
    scene.bodies[1].faces[2].rgba = 0;
    const rivu_test::CgrTestStreams streams = rivu_test::WriteCgrStreams(scene);
    ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(scene)), 0);
    const auto colourOf = [](std::uint32_t current, std::uint32_t id, Kit_RGB& colour) {
        g5r_cgm_set_current_object(static_cast<std::int32_t>(current));
        return g5r_cgr_get_node_items2(&id, colour);
    };
    Kit_RGB colour;
    for (const std::uint32_t face : {501u, 503u, 501u}) {
        SCOPED_TRACE(face);
        EXPECT_EQ(colourOf(500, face, colour), g5r_kCgrNotFound);
        EXPECT_TRUE(colour.IsUnset());
    }
    ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    const Kit_Diagnostic& report = kit_reading_diagnostics().Kept()[0];
    EXPECT_EQ(report.severity, Kit_Severity::Error);
    EXPECT_EQ(report.offset, streams.nodeOffsets[1]);
    EXPECT_EQ(report.message, "1 colour reads as black of no opacity, which CATIA does not write: "
                              "the node's bytes are damaged, and its colours are not taken");
    ASSERT_EQ(colourOf(40, 42, colour), 0);
    EXPECT_EQ(colour, Kit_RGB(0x11, 0x22, 0x33, 0x44));
    g5r_cgr_state().reset();
    kit_reading_diagnostics().Clear();
}

TEST_F(CgrQueriesTest, EdgePointsAndCurveType)
{
    g5r_cgm_set_current_object(40);
    const struct {
        std::uint32_t edge;
        std::int32_t curveType;
        Kit_pnt first, second;
    } cases[] = {{140, 1, {0, 0, 0}, {1, 0, 0}}, {141, 0, {0, 2, 0}, {1, 2, 0}}};
    for (const auto& c : cases) {
        std::int32_t curveType = -1;
        const std::vector<St_coords*> points = g5r_cgr_get_edge_points(c.edge, curveType);
        ASSERT_EQ(points.size(), 2u) << c.edge;
        EXPECT_EQ(points[0]->x, c.first.x);
        EXPECT_EQ(points[1]->y, c.second.y);
        EXPECT_EQ(points[1]->x, c.second.x);
        for (St_coords* p : points) st_release_coords(p);
        // The curve type comes with the read that built the point tables
        // (the first query); a later one from the cache leaves it.
        if (c.edge == 140) {
            EXPECT_EQ(curveType, c.curveType);
        }
        if (c.edge == 141) {
            EXPECT_EQ(curveType, -1);
        }
    }
    std::int32_t curveType = -1;
    EXPECT_TRUE(g5r_cgr_get_edge_points(999, curveType).empty());
    // The mesh query read the node in build mode: the circle's attributes.
    g5r_cgr_state().reader->pointTables.clear();
    curveType = -1;
    for (St_coords* p : g5r_cgr_get_edge_points(141, curveType)) st_release_coords(p);
    EXPECT_EQ(curveType, 0);
    // The query on the node's own key gives the body's colour only when a
    // point set or sub-record gave it one.
    Kit_RGB colour;
    const std::uint32_t id = 0;
    EXPECT_EQ(g5r_cgr_get_node_items3(&id, colour), g5r_kCgrNotFound);
}

// Geometry streams from modeller version 10 on ask here, through the hook
// the registration sets, for the points of an object without an exact
// geometry: the edge polyline of the object being translated.
TEST_F(CgrQueriesTest, LaterGeometryStreamsTakeTheirPointListsFromHere)
{
    g5r_cgr_register_hooks();
    rivu_test::CgmTestStream geometry = rivu_test::ReadCgmObjects({{511, 140, {}, {1}}});
    geometry.reader->versionNumber = 20;
    g5r_cgm_set_current_object(40);
    std::vector<St_coords*> points;
    ASSERT_TRUE(g5r_cgm_read_object_points(*geometry.reader, 140, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->x, 0.0);
    EXPECT_EQ(points[1]->x, 1.0);
    for (St_coords* p : points) st_release_coords(p);
    points.clear();
    EXPECT_FALSE(g5r_cgm_read_object_points(*geometry.reader, 999, points));
    // Translating an object the tessellation does not hold: nothing.
    g5r_cgm_set_current_object(41);
    EXPECT_FALSE(g5r_cgm_read_object_points(*geometry.reader, 140, points));
    EXPECT_TRUE(points.empty());
    g5r_cgm_point_list_services().reset();
    g5r_cgm_spec_table().tessellationColour = nullptr;
}

// A body's triangles by its faces' keys, strips and fans taken apart, as
// stored: the six faces of the box enclose its volume. A body the
// tessellation does not know, or whose node does not read again, gives
// none.
TEST_F(CgrQueriesTest, BodyFaceTrianglesByFaceKey)
{
    const auto faces = g5r_cgr_body_face_triangles(40);
    ASSERT_EQ(faces.size(), 6u);
    double volume = 0;
    for (std::int32_t key = 41; key <= 46; ++key) {
        const auto found = faces.find(key);
        ASSERT_NE(found, faces.end()) << key;
        EXPECT_EQ(found->second.size(), 2u) << key;
        for (const g5r_CgrTriangle& t : found->second) volume += t[0].Dot(t[1].Cross(t[2])) / 6;
    }
    EXPECT_NEAR(volume, 1 * 2 * 3, 1e-9);
    EXPECT_EQ(g5r_cgr_body_face_triangles(500).begin()->first, 501);
    EXPECT_TRUE(g5r_cgr_body_face_triangles(41).empty());
    Damage(1);
    EXPECT_TRUE(g5r_cgr_body_face_triangles(500).empty());
    EXPECT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    g5r_cgr_state().reset();
    EXPECT_TRUE(g5r_cgr_body_face_triangles(40).empty());
}

TEST_F(CgrQueriesTest, NoReaderGives2301)
{
    g5r_cgr_state().reset();
    Kit_RGB colour;
    const std::uint32_t id = 41;
    g5r_cgm_set_current_object(40);
    EXPECT_EQ(g5r_cgr_get_node_items1(&id, colour), g5r_kCgrNoData);
    EXPECT_EQ(g5r_cgr_get_node_items2(&id, colour), g5r_kCgrNoData);
    EXPECT_EQ(g5r_cgr_get_node_items3(&id, colour), g5r_kCgrNoData);
    std::int32_t curveType = -1;
    EXPECT_TRUE(g5r_cgr_get_edge_points(140, curveType).empty());
    EXPECT_TRUE(g5r_cgr_document_meshes().meshes.empty());
}

}  // namespace
