// Tessellated objects read into meshes: vertices, point sets and triangle
// sets in streams of plain and compact integers, the colour, and children
// whose counts or numbers do not fit the object or the vertices read.
#include "kit/cgm/g5r_cgm_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_mesh.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/support/cgm_mesh_writer.h"

namespace {

using rivu_test::CgmMeshWriter;
using rivu_test::CgmValues;

// Each coordinate is exactly representable as a float, so the tests can compare positions with
// EXPECT_EQ and need no tolerance. There are four points, so vertex numbers 1 to 4 are valid and 5
// is the first one out of range; the expected indices and the damaged cases below depend on that
// count.
const std::vector<rivu_test::CgmMeshPoint> kPoints = {
    {0.5f, -1.25f, 3.0f}, {10.0f, 0.0f, -2.5f}, {1e3f, 2.0f, 0.125f}, {-7.0f, 8.0f, 9.0f}};

// Holds the stream and the mesh as members because the current reader is registered globally as a
// raw pointer, and the tests go on inspecting both after a read.
class CgmMeshTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override
    {
        // The colour test fills the spec table and sets specLoaded, both of them global. Left in
        // place, they could reach a later test in the same process, such as the one expecting the
        // default colour.
        g5r_cgm_spec_table().reset();
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
    }

    // Reads the writer's root into a fresh mesh; the reader stays current.
    int Read(const CgmMeshWriter& writer) { return Read(writer.Read(), writer.RootKey()); }
    int Read(rivu_test::CgmTestStream read, std::int32_t root)
    {
        // Moving the stream into the member first keeps the reader alive beyond this call; a
        // pointer taken from a local stream would dangle on return.
        stream = std::move(read);
        EXPECT_TRUE(stream.reader);
        g5r_cgm_set_current_reader(stream.reader.get());
        mesh = Kit_mesh::Create(kitMeshPositions, 1);
        mesh->GetRecord()->info = Kit_Info::create();
        // The id is the mesh's link to its object: g5r_cgm_read_mesh gets no key, so the root key
        // has to be in the info before the call.
        mesh->GetRecord()->info->SetId(root);
        return g5r_cgm_read_mesh(*stream.reader, *mesh);
    }
    // Flattens the face to three mesh vertex indices per triangle, counted from 0, in a vector
    // that EXPECT_EQ can compare and print.
    std::vector<int> Triangles(unsigned face) const
    {
        const Kit_MeshIndices& t = mesh->GetFace(face)->GetTriangles();
        return std::vector<int>(t.begin(), t.end());
    }
    std::vector<int> Points(unsigned face) const
    {
        const Kit_MeshIndices& p = mesh->GetFace(face)->GetPoints();
        return std::vector<int>(p.begin(), p.end());
    }

    rivu_test::CgmTestStream stream;
    Kit_SmartPtr<Kit_mesh> mesh;
};

TEST_F(CgmMeshTest, ReadsVerticesAndSetsWithPlainOrCompactIntegers)
{
    // Both encodings must give the same mesh, so a single set of expectations serves the two
    // passes.
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "plain");
        CgmMeshWriter writer(5, compact);
        // The second triangle repeats a corner on purpose: local numbers 3, 3, 2 are vertex
        // numbers 4, 4, 1 and mesh vertices 3, 3, 0, and it must be kept. Children 403 and 13 add
        // neither a face nor a problem.
        writer.Vertices(kPoints)
            .PointSet({4, 1})
            .Child(403, {1, 2, 3})  // another type: passed over
            .TriangleSet({3, 1, 4}, {{1, 2, 3}, {3, 3, 2}})
            .Child(13, {});
        ASSERT_EQ(Read(writer), g5r_kCgmMeshRead);
        // Confirms that the writer's flag reached the stream; otherwise both passes could exercise
        // the same encoding unnoticed.
        EXPECT_EQ(stream.reader->Cursor().IsCompact(), compact);
        // ASSERT rather than EXPECT, so that a short mesh ends the test before the loop asks for
        // missing vertices.
        ASSERT_EQ(mesh->GetNumVertices(), kPoints.size());
        for (unsigned i = 0; i < kPoints.size(); ++i) {
            const Kit_pnt p = mesh->GetVertexPosition(i);
            EXPECT_EQ(p.x, kPoints[i][0]) << i;
            EXPECT_EQ(p.y, kPoints[i][1]) << i;
            EXPECT_EQ(p.z, kPoints[i][2]) << i;
        }
        // One face per set, in child order: the point set is face 0 and the triangle set face 1.
        ASSERT_EQ(mesh->GetNumFaces(), 2u);
        // Vertex number 1 is mesh vertex 0.
        EXPECT_EQ(Points(0), (std::vector<int>{3, 0}));
        EXPECT_EQ(mesh->GetFace(0)->GetNumTriangles(), 0);
        // Local numbers 1, 2, 3 stand for vertex numbers 3, 1, 4.
        EXPECT_EQ(Triangles(1), (std::vector<int>{2, 0, 3, 3, 3, 0}));
        EXPECT_EQ(mesh->GetFace(1)->GetNumPoints(), 0);
        EXPECT_TRUE(stream.reader->report.problems.empty());
    }
}

TEST_F(CgmMeshTest, RootsWithFewChildren)
{
    // Only the vertex child: vertices and no faces.
    CgmMeshWriter vertices;
    vertices.Vertices(kPoints);
    EXPECT_EQ(Read(vertices), g5r_kCgmMeshRead);
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    EXPECT_EQ(mesh->GetNumFaces(), 0u);

    // No children: -1003 and a mesh with its colour only (the default
    // colour when the object has none).
    EXPECT_EQ(Read(CgmMeshWriter()), g5r_kCgmMeshNoChildren);
    EXPECT_EQ(mesh->GetNumVertices(), 0u);
    const Kit_RGB colour = mesh->GetColor();
    EXPECT_EQ(colour.red(), 190);
    EXPECT_EQ(colour.green(), 155);
    EXPECT_EQ(colour.blue(), 105);
    EXPECT_EQ(colour.alpha(), 255);

    // A mesh naming no object, or nothing at all.
    mesh->GetRecord()->info->SetId(77);
    EXPECT_EQ(g5r_cgm_read_mesh(*stream.reader, *mesh), g5r_kCgmMeshNoChildren);
    // Unlike the mesh above, this one is never given an info here, so there is no id to look up;
    // the result must still be the same code.
    Kit_SmartPtr<Kit_mesh> bare = Kit_mesh::Create(kitMeshPositions, 1);
    EXPECT_EQ(g5r_cgm_read_mesh(*stream.reader, *bare), g5r_kCgmMeshNoChildren);
}

TEST_F(CgmMeshTest, TakesTheObjectsColourWhenItReads)
{
    // Read() is not used here, because the properties must be in the table before the mesh is
    // read. The key 3 has to agree in three places: the writer's root, ApplyGraphicProps and the
    // mesh's info.
    CgmMeshWriter writer(3);
    writer.Vertices(kPoints);
    stream = writer.Read();
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_cgm_spec_table_install();
    g5r_spec_link_state().specLoaded = true;
    g5r_GraphicProps props;
    props.red = 12;
    props.green = 34;
    props.blue = 56;
    g5r_cgm_spec_table().ApplyGraphicProps(3, props);
    mesh = Kit_mesh::Create(kitMeshPositions, 1);
    mesh->GetRecord()->info = Kit_Info::create();
    mesh->GetRecord()->info->SetId(3);
    ASSERT_EQ(g5r_cgm_read_mesh(*stream.reader, *mesh), g5r_kCgmMeshRead);
    // The three channels differ from each other and from the default 190, 155, 105, so a swapped
    // channel or a fallback to the default would show.
    EXPECT_EQ(mesh->GetColor().red(), 12);
    EXPECT_EQ(mesh->GetColor().green(), 34);
    EXPECT_EQ(mesh->GetColor().blue(), 56);
}

// Drops bytes from the end of a copy. The drop must not exceed the size, since the unsigned
// subtraction would wrap to a huge length.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> data, std::size_t drop)
{
    data.resize(data.size() - drop);
    return data;
}

// Each damaged child sits between the vertices and a good triangle set: it
// is reported and left out, and the set after it is still read.
TEST_F(CgmMeshTest, DamagedSetsAreReportedAndLeftOut)
{
    using rivu_test::CgmMeshPointSetData;
    using rivu_test::CgmMeshTriangleSetData;
    struct Case {
        const char* name;
        int type;
        std::vector<std::uint8_t> data;
    };
    // Type 401 is a point set and 404 a triangle set. The oversized counts, such as 1 << 28 points
    // with a single number following, must be rejected against the bytes left. In "local number
    // past L" three local vertices are listed, so corner 4 has no entry.
    const Case cases[] = {
        {"point beyond the vertices", 401, CgmMeshPointSetData({1, 5})},
        {"point number 0", 401, CgmMeshPointSetData({0})},
        {"point count beyond the bytes", 401,
         CgmValues().Byte(0).Int(1 << 28).Int(1).Byte(0).Take()},
        {"negative point count", 401, CgmValues().Byte(0).Int(-3).Take()},
        {"point set cut short", 401, Cut(CgmMeshPointSetData({1, 2}), 1)},
        {"local vertex beyond the vertices", 404, CgmMeshTriangleSetData({1, 9}, {{1, 2, 1}})},
        {"local number 0", 404, CgmMeshTriangleSetData({1, 2, 3}, {{0, 1, 2}})},
        {"local number past L", 404, CgmMeshTriangleSetData({1, 2, 3}, {{1, 2, 4}})},
        {"negative local number", 404, CgmMeshTriangleSetData({1, 2, 3}, {{1, -1, 2}})},
        {"local count beyond the bytes", 404,
         CgmValues().Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Int(0x7fffffff).Take()},
        {"triangle count beyond the bytes", 404,
         CgmValues()
             .Byte(0)
             .Byte(0)
             .Byte(0)
             .Byte(0)
             .Byte(0)
             .Int(1)
             .Int(1)
             .Byte(0)
             .Int(100000)
             .Take()},
        {"triangle set cut short", 404, Cut(CgmMeshTriangleSetData({1, 2, 3}, {{1, 2, 3}}), 4)},
        {"empty record", 404, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgmMeshWriter writer;
        writer.Vertices(kPoints).Child(c.type, c.data).TriangleSet({2, 3, 4}, {{1, 2, 3}});
        EXPECT_EQ(Read(writer), g5r_kCgmMeshDamaged);
        EXPECT_EQ(mesh->GetNumVertices(), 4u);
        // Exactly one face: the damaged set must not leave an empty face behind. The good set's
        // vertex numbers 2, 3, 4 become indices 1, 2, 3.
        ASSERT_EQ(mesh->GetNumFaces(), 1u);
        EXPECT_EQ(Triangles(0), (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(stream.reader->report.problems.size(), 1u);
        // Children take the keys after the root, so the vertices are root + 1 and the damaged
        // child root + 2; the report must name that key.
        EXPECT_NE(stream.reader->report.problems[0].find(std::to_string(writer.RootKey() + 2)),
                  std::string::npos)
            << stream.reader->report.problems[0];
    }
}

// A root listing its sets many times over reads each once.
TEST_F(CgmMeshTest, SetListedAgainIsReadOnce)
{
    CgmMeshWriter writer(1);
    writer.Vertices(kPoints).TriangleSet({1, 2, 3}, {{1, 2, 3}}).PointSet({4});
    std::vector<rivu_test::CgmRecord> records = writer.Records();
    // Record 0 is the root, and keys 3 and 4 are the triangle set and the point set. The loop
    // lists each 25 more times, and each of the 50 repeats must give one problem and no face.
    for (int i = 0; i < 50; ++i) records[0].children.push_back(i % 2 == 0 ? 3 : 4);
    EXPECT_EQ(Read(rivu_test::ReadCgmObjects(records), 1), g5r_kCgmMeshDamaged);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetNumTriangles(), 1u);
    EXPECT_EQ(stream.reader->report.problems.size(), 50u);
}

// Vertices that do not read leave the mesh without vertices or faces.
TEST_F(CgmMeshTest, DamagedVerticesStopTheMesh)
{
    // In turn: a count far beyond the bytes that follow, a negative count, and valid data missing
    // its last byte.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        CgmValues().Int(1 << 27).Int(0).Take(),
        CgmValues().Int(-1).Take(),
        Cut(rivu_test::CgmMeshVerticesData(kPoints), 1),
    };
    for (const auto& data : damaged) {
        CgmMeshWriter writer;
        // The point set is well formed, but number 1 has no vertex to refer to. The single problem
        // expected below is for the vertices, so the set must not add a second one.
        writer.Child(402, data).PointSet({1});
        EXPECT_EQ(Read(writer), g5r_kCgmMeshDamaged);
        EXPECT_EQ(mesh->GetNumVertices(), 0u);
        EXPECT_EQ(mesh->GetNumFaces(), 0u);
        EXPECT_EQ(stream.reader->report.problems.size(), 1u);
    }
}

}  // namespace
