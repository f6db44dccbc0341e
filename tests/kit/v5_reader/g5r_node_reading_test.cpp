// The data behind mesh nodes: a node on a tessellated object of the part
// gives its mesh, filled from the stream; a node on any other object gives
// none. A body node on an object that is no body gives none either, and
// says so. The bodies of a real part carry the names of their features.
#include "kit/v5_reader/g5r_node_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_mesh_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::CgmCubeKeys;

constexpr std::int32_t kMesh = 300;
constexpr std::int32_t kDamagedMesh = 310;

// The cube part with two tessellated objects beside it: a square of two
// triangles, and the same with a triangle naming a local vertex it lacks.
class MeshNodeTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        const std::vector<rivu_test::CgmMeshPoint> square = {
            {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        rivu_test::CgmMeshWriter mesh(kMesh);
        mesh.Vertices(square).TriangleSet({1, 2, 3, 4}, {{1, 2, 3}, {1, 3, 4}});
        rivu_test::CgmMeshWriter damaged(kDamagedMesh);
        damaged.Vertices(square).TriangleSet({1, 2, 3}, {{1, 2, 4}}).PointSet({2});
        for (const rivu_test::CgmMeshWriter* writer : {&mesh, &damaged}) {
            for (rivu_test::CgmRecord& record : writer->Records()) part.objects.push_back(record);
        }
        const std::string path = folder.Write("mesh.CATPart", rivu_test::WriteV5Part(part));
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> ignored;
        ASSERT_EQ(api->ReadComponent(component, ignored), kitNoError);
    }
    void TearDown() override
    {
        api->EndComponent(component);
        api->EndDocument(document);
        V5SessionTest::TearDown();
    }

    Kit_SmartPtr<Kit_Component> component;
};

TEST_F(MeshNodeTest, MeshNodeGivesTheMeshOfItsObject)
{
    Kit_SmartPtr<Kit_Node> node = component->CreateMeshNode(Kit_string("Mesh"), kMesh);
    ASSERT_TRUE(node);
    Kit_SmartPtr<Kit_mesh> mesh = node->GetMesh<Kit_mesh>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->info()->GetId(), kMesh);
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    ASSERT_EQ(mesh->GetNumFaces(), 1u);
    EXPECT_EQ(mesh->GetNumTriangles(), 2u);

    // A mesh node on the body, or on a key outside the table: no mesh.
    for (const std::int32_t key : {CgmCubeKeys::body, 999}) {
        node = component->CreateMeshNode(Kit_string("Other"), key);
        EXPECT_FALSE(node->GetMesh<Kit_mesh>()) << key;
        Kit_SmartPtr<Kit_mesh> untouched = Kit_mesh::Create(kitMeshPositions, 1);
        Kit_mesh* before = untouched.get();
        EXPECT_EQ(g5r_read_node_mesh(key, untouched), kitErrorNullPointer);
        EXPECT_EQ(untouched.get(), before);
    }
}

// A set that does not read is left out and the loss is reported: the mesh
// keeps the sets that read, and the status says it is not whole.
TEST_F(MeshNodeTest, DamagedSetIsLeftOutAndReported)
{
    Kit_SmartPtr<Kit_mesh> mesh;
    EXPECT_EQ(g5r_read_node_mesh(kDamagedMesh, mesh), kitErrorUnspecified);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    ASSERT_EQ(mesh->GetNumFaces(), 1u);
    EXPECT_EQ(mesh->GetFace(0)->GetNumPoints(), 1);
    EXPECT_EQ(mesh->GetNumTriangles(), 0u);
}

// A body node on an object that is no body (as a feature tree may name
// one) gives no body, and says so with the object's key.
TEST_F(MeshNodeTest, ABodyNodeOnAnotherObjectSaysItHasNoBody)
{
    struct Case {
        std::int32_t key;
        const char* reported;
    };
    const Case cases[] = {
        {kMesh, "is not a body: the node has none"},
        {999, "no object of this key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_Node> node = component->CreateBodyNode(Kit_string("Body"), c.key);
        EXPECT_FALSE(node->GetBody<Kit_Body>());
        ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
        const Kit_Diagnostic& report = kit_reading_diagnostics().Kept()[0];
        EXPECT_EQ(report.record, c.key);
        EXPECT_NE(report.message.find(c.reported), std::string::npos) << report.message;
    }
    kit_reading_diagnostics().Clear();
}

// A connector's further entities are the bodies of its keys, in key order;
// a key that is no body is passed over, and what the table held stays.
TEST_F(MeshNodeTest, ConnectorEntitiesAreTheBodiesOfItsKeys)
{
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    ASSERT_NE(reader, nullptr);
    const Kit_SmartPtr<Kit_NodeConnector> connector = Kit_NodeConnector::Create();
    Kit_tab<int32_t> keys, second;
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    for (const std::int32_t key : {CgmCubeKeys::body, kMesh, 999, CgmCubeKeys::body}) {
        keys.push_back(key);
        second.push_back(0);
        objects.push_back({});
    }
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    // None yet: nothing is added.
    EXPECT_EQ(reader->ReadNodeConnector(connector, entities), kitNoError);
    EXPECT_EQ(entities.size(), 0u);
    ASSERT_EQ(connector->SetAdditionalObjects(keys, second, objects), 0);
    const Kit_SmartPtr<Kit_Body> held = Kit_Body::Create();
    entities.push_back(Kit_SmartPtr<Kit_Entity>(held.get()));
    EXPECT_EQ(reader->ReadNodeConnector(connector, entities), kitNoError);
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0].get(), held.get());
    for (std::uint32_t i = 1; i < 3; ++i) {
        const Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(entities[i]);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->info()->GetId(), CgmCubeKeys::body);
    }
    kit_reading_diagnostics().Clear();
}

// A body node of an electrical internal splice gives the splice's point
// body, named after the node, whatever else the node carries: neither the
// CGM body of its data id nor a piping run.
TEST_F(MeshNodeTest, SpliceNodeGivesItsPointBody)
{
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    ASSERT_NE(reader, nullptr);
    const Kit_SmartPtr<Kit_Node> node =
        component->CreateBodyNode(Kit_string("Splice.1"), CgmCubeKeys::body);
    ASSERT_TRUE(node && node->GetInfo());
    node->GetInfo()->SetValue(Kit_string("ElecIntSpliceE"),
                              Kit_Val(Kit_string("ElecIntSpliceE/SP-1/Splice.1")));
    node->GetInfo()->SetValue(Kit_string("PipingRunId"), Kit_Val(7));
    Kit_SmartPtr<Kit_Object> entity;
    ASSERT_EQ(reader->ReadNodeEntityStatus(*node, entity), kitNoError);
    const Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(entity);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->GetNumShells(), 1);
    Kit_SmartPtr<Kit_Shell> shell;
    ASSERT_EQ(body->GetShell(0, shell), kitNoError);
    EXPECT_EQ(shell->GetNumFaces(1), 0) << "not the cube of the data id";
    ASSERT_EQ(shell->GetNumWireframeFaces(), 1);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> points;
    ASSERT_EQ(shell->GetFaceOuterLoopCurves(0, points), kitNoError);
    ASSERT_EQ(points.size(), 1u);
    const Kit_SmartPtr<Kit_Point> point = Kit_SmartPtr<Kit_Point>::CheckedCast(points[0]);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->info()->GetName().Utf8(), "Splice.1");

    // Without the splice mark the same node gives the cube of its data id.
    const Kit_SmartPtr<Kit_Node> plain =
        component->CreateBodyNode(Kit_string("Body"), CgmCubeKeys::body);
    ASSERT_EQ(reader->ReadNodeEntityStatus(*plain, entity), kitNoError);
    const Kit_SmartPtr<Kit_Body> cube = Kit_SmartPtr<Kit_Body>::CheckedCast(entity);
    ASSERT_TRUE(cube);
    EXPECT_EQ(v5_reader_test::Count(*cube).faces, 6);
    kit_reading_diagnostics().Clear();
}

// An axis system stored as a body: each shell's three bounded faces give
// the origin and X (first plane), Y and Z (the planes' normals); a face that
// is no plane keeps the identity's direction; a shell of another face count
// stops the read with -33, keeping what the shells before it gave.
TEST(AxisSystemFromBodyTest, PlanesOfEachShellGiveThePlacement)
{
    enum Face { kX, kY, kZ, kCylinder };
    struct Case {
        const char* name;
        std::vector<std::vector<Face>> shells;
        Kit_ErrorStatus status;
        bool made;
        Kit_vec x, y, z;
    };
    const Kit_vec ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    const Case cases[] = {
        {"three planes", {{kZ, kX, kY}}, kitNoError, true, ez, ex, ey},
        {"a cylinder keeps Y", {{kZ, kCylinder, kY}}, kitNoError, true, ez, ey, ey},
        {"two faces", {{kZ, kX}}, static_cast<Kit_ErrorStatus>(-33), false, ex, ey, ez},
        {"second shell of two faces",
         {{kZ, kX, kY}, {kZ, kX}},
         static_cast<Kit_ErrorStatus>(-33),
         true,
         ex,
         ey,
         ez},
    };
    const Kit_pnt origin(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        for (const std::vector<Face>& faces : c.shells) {
            const Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body.get());
            for (const Face kind : faces) {
                const Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
                if (kind == kCylinder) {
                    face->SetSurface(Kit_CylindricalSurface::Create(origin, ez, ex, 5.0, ey));
                } else {
                    const Kit_vec normal = kind == kX ? ex : kind == kY ? ey : ez;
                    const Kit_vec u = kind == kX ? ey : ex;
                    face->SetSurface(Kit_PlaneSurface::Create(origin, normal, u, Kit_vec()));
                }
                ASSERT_EQ(shell->AddFace(face, 1, kitShellBoundedFaces), kitNoError);
            }
            ASSERT_EQ(body->AddOpenShell(shell), kitNoError);
        }
        Kit_SmartPtr<Kit_AxisSystem> axis;
        EXPECT_EQ(g5r_axis_system_from_body(*body, axis), c.status);
        ASSERT_EQ(static_cast<bool>(axis), c.made);
        if (!axis || c.status != kitNoError) continue;
        const Kit_transfo placement = axis->GetMatrix();
        EXPECT_DOUBLE_EQ(placement.GetOrigin().x, 1.0);
        EXPECT_DOUBLE_EQ(placement.GetOrigin().z, 3.0);
        for (const auto& [got, want] :
             {std::pair{placement.GetX(), c.x}, std::pair{placement.GetY(), c.y},
              std::pair{placement.GetZ(), c.z}}) {
            EXPECT_DOUBLE_EQ(got.x, want.x);
            EXPECT_DOUBLE_EQ(got.y, want.y);
            EXPECT_DOUBLE_EQ(got.z, want.z);
        }
    }
}

// The body's name names the axis system; it is flagged when its key is the
// one the feature tree marked current.
TEST(AxisSystemFromBodyTest, NameAndCurrentFlagFromTheBodysInformation)
{
    const Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    const Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body.get());
    for (int i = 0; i < 3; ++i) shell->AddFace(Kit_Face::Create(body), 1, kitShellBoundedFaces);
    ASSERT_EQ(body->AddOpenShell(shell), kitNoError);
    body->GetRecord()->info = Kit_Info::create();
    body->GetRecord()->info->SetId(57);
    body->GetRecord()->info->SetName(Kit_string("Axis System.2"));
    g5r_FeatureTreeBuildState& tree = g5r_feature_tree_build_state();
    const int kept = tree.currentAxisSystemKey;
    for (const int current : {57, 58}) {
        tree.currentAxisSystemKey = current;
        Kit_SmartPtr<Kit_AxisSystem> axis;
        ASSERT_EQ(g5r_axis_system_from_body(*body, axis), kitNoError);
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->GetName().Utf8(), "Axis System.2");
        EXPECT_EQ(axis->GetFlag(), current == 57 ? 1 : 0) << current;
    }
    tree.currentAxisSystemKey = kept;
}

// A kinematics node gives the current kinematics object, none without one.
TEST_F(MeshNodeTest, KinematicsNodeGivesTheCurrentModel)
{
    CatiaV5Reader* reader = g5r_catia_v5_reader();
    ASSERT_NE(reader, nullptr);
    const Kit_SmartPtr<Kit_Node> node = component->CreateKinematicsNode(Kit_string("Mechanisms"), 0);
    Kit_SmartPtr<Kit_Object> entity;
    EXPECT_EQ(reader->ReadNodeEntityStatus(*node, entity), kitErrorNullPointer);
    EXPECT_TRUE(entity.IsNull());
    const Kit_SmartPtr<Kit_Kinematic> current = Kit_Kinematic::Create();
    Kit_Kinematic::SetCurrent(current);
    EXPECT_EQ(reader->ReadNodeEntityStatus(*node, entity), kitNoError);
    EXPECT_EQ(entity.get(), current.get());
    Kit_Kinematic::Release();
}

}  // namespace

namespace {

// Each body node of a part: its name and the name its body carries.
struct NamedBody {
    std::string node;
    std::string body;
};

void CollectBodies(const Kit_SmartPtr<Kit_DocElement>& element, std::vector<NamedBody>& out,
                   int depth)
{
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 32) return;
    if (node->GetNodeType() == kitNodeBody) {
        const Kit_SmartPtr<Kit_Body> body = node->GetBody();
        if (body && body->info())
            out.push_back({node->GetName().Utf8(), body->info()->GetName().Utf8()});
    }
    for (int i = 0; i < node->GetNumChildren(); ++i)
        CollectBodies(node->GetChild(i), out, depth + 1);
}

class RealPartBodiesTest : public v5_reader_test::V5SessionTest {
protected:
    // The path of a file of the corpus folders, empty when none holds it.
    static std::string CorpusPart(const std::string& file)
    {
        for (const std::string& corpus : rivu_test::CorpusDirectories())
            if (std::filesystem::exists(corpus + "/" + file)) return corpus + "/" + file;
        return {};
    }
};

// A real part's bodies take the names of the features that made them: a
// solid feature the name of the body it is in, wireframe and planes their
// own (not the geometry object's "Solid.1", "GSMCircle.1", "xy-plane").
TEST_F(RealPartBodiesTest, BodiesAreNamedAfterTheirFeatures)
{
    const std::string path = CorpusPart("evereux__pycatia/tests__CF_Part_1.CATPart");
    if (path.empty()) GTEST_SKIP() << "no corpus part";
    Kit_ErrorStatus status = kitNoError;
    const Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_TRUE(root) << status;
    std::vector<NamedBody> bodies;
    CollectBodies(root, bodies, 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"xy plane", "xy plane"}, {"yz plane", "yz plane"}, {"zx plane", "zx plane"},
        {"Pad.1", "PartBody"},    {"Circle.1", "Circle.1"}, {"Point.1", "Point.1"},
        {"Line.1", "Line.1"},     {"Circle.1", "Circle.1"},
    };
    ASSERT_EQ(bodies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bodies[i].node, expected[i].first) << i;
        EXPECT_EQ(bodies[i].body, expected[i].second) << bodies[i].node;
    }
    End();
}

}  // namespace

namespace {

// The entities of a node's tree with their node's name.
void CollectEntities(const Kit_SmartPtr<Kit_DocElement>& element,
                     std::vector<std::pair<std::string, Kit_SmartPtr<Kit_Entity>>>& out, int depth)
{
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 32) return;
    // The body is read when asked for: it is held while its entities are.
    const Kit_SmartPtr<Kit_Body> body =
        node->GetNodeType() == kitNodeBody ? node->GetBody() : Kit_SmartPtr<Kit_Body>();
    for (std::uint32_t i = 0; body && i < body->GetEntities().size(); ++i)
        if (body->GetEntities()[i]) out.emplace_back(node->GetName().Utf8(), body->GetEntities()[i]);
    for (int i = 0; i < node->GetNumChildren(); ++i)
        CollectEntities(node->GetChild(i), out, depth + 1);
}

// The points of a real part take the point style and the line values its
// feature tree gives their geometry, once that tree is read (a point body's
// vertex carries its point's values).
TEST_F(RealPartBodiesTest, PointsCarryTheirFeaturesStyleAndLineValues)
{
    const std::string path = CorpusPart("jason232228__CATIA_teaching_material/part__pin.CATPart");
    if (path.empty()) GTEST_SKIP() << "no corpus part";
    Kit_ErrorStatus status = kitNoError;
    const Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
    ASSERT_TRUE(root) << status;
    std::vector<std::pair<std::string, Kit_SmartPtr<Kit_Entity>>> entities;
    CollectEntities(root, entities, 0);
    int styled = 0;
    for (const auto& [node, entity] : entities) {
        if (!entity->IsKindOf(kitClassVertex) || !entity->info()) continue;
        Kit_Val pointType, symbol;
        if (entity->info()->GetValue(Kit_string("PointType"), pointType) != kitNoError) continue;
        ++styled;
        EXPECT_EQ(node, "center_of_circle");
        ASSERT_EQ(entity->info()->GetValue(Kit_string("Kit_PointSymbolType"), symbol), kitNoError);
        Kit_StatusValue a, b;
        EXPECT_EQ(pointType.GetInt(a), symbol.GetInt(b));
        EXPECT_EQ(a.code(), 0);
        EXPECT_EQ(b.code(), 0);
        EXPECT_EQ(entity->info()->GetCurveLineType(), 1);
        EXPECT_EQ(entity->info()->GetCurveThickNess(), 1);
    }
    EXPECT_EQ(styled, 1);
    End();
}

}  // namespace
