// Strips, fans and polygons of a mesh face turned into plain triangles, and
// the indices a face refuses.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kit/base/kit_base_state.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_model_state.h"

namespace {

// Adds strips, fans, polygons, loop sets, polylines and points to mesh faces by vertex index and
// checks the triangles and counts that come out. Indices and Values convert between plain integers
// and the kit's index tables, and MeshOf supplies the vertices. Those must exist first, because a
// face compares each index with its mesh's vertex table when an element is added. The fixture
// resets the shared kit state after each test.
Kit_MeshIndices Indices(std::initializer_list<int> values)
{
    Kit_MeshIndices out;
    for (int v : values) out.push_back(v);
    return out;
}

std::vector<int> Values(const Kit_MeshIndices& indices)
{
    return std::vector<int>(indices.begin(), indices.end());
}

Kit_SmartPtr<Kit_mesh> MeshOf(int vertices)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 0);
    for (int i = 0; i < vertices; ++i) {
        // Lays the vertices out in two columns by integer division: 0 is (0,0), 1 is (1,0), 2 is
        // (0,1), 3 is (1,1), and 4 starts the next row at (0,2).
        const Kit_pnt p(i % 2, i / 2, 0);
        // The mesh was created with positions only, so normal and colour are passed as null.
        mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
    }
    return mesh;
}

class MeshExplodeTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so the meshes held by its local smart pointers have
    // already been let go when the states are reset.
    void TearDown() override
    {
        kit_model_state().reset();
        Kit_GetBaseState().reset();
    }
};

TEST_F(MeshExplodeTest, TriangleListsOfStripsFansAndPolygons)
{
    struct Case {
        const char* name;
        // A pointer to member lets one table drive the three Add functions, which share a
        // signature.
        int (Kit_mesh_face::*add)(const Kit_MeshIndices&);
        std::vector<Kit_MeshIndices> elements;
        std::vector<int> triangles;
        // Strips and fans reuse the vertices they name; a polygon adds one vertex for its
        // centroid, hence 11 instead of 10.
        unsigned verticesAfter;
    };
    // A strip of n indices gives n - 2 triangles, and every second one has two indices swapped: 0
    // 1 2 3 4 gives (0,1,2), (1,3,2), (2,3,4). A polygon gives one triangle per edge, so 0 1 2 3
    // gives four around the new vertex 10, the last one closing from 3 back to 0.
    const std::vector<Case> cases = {
        {"strip keeps the winding of its first triangle",
         &Kit_mesh_face::AddTriangleStrip,
         {Indices({0, 1, 2, 3, 4})},
         {0, 1, 2, 1, 3, 2, 2, 3, 4},
         10},
        {"a second strip starts again without a swap",
         &Kit_mesh_face::AddTriangleStrip,
         {Indices({0, 1, 2, 3}), Indices({5, 6, 7})},
         {0, 1, 2, 1, 3, 2, 5, 6, 7},
         10},
        {"fan around its first index",
         &Kit_mesh_face::AddTriangleFan,
         {Indices({5, 6, 7, 8})},
         {5, 6, 7, 5, 7, 8},
         10},
        {"polygon around a new centroid vertex",
         &Kit_mesh_face::AddPolygon,
         {Indices({0, 1, 2, 3})},
         {10, 0, 1, 10, 1, 2, 10, 2, 3, 10, 3, 0},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(10);
        // The test never deletes the face; it is handed to the mesh on the next line.
        auto* face = new Kit_mesh_face(mesh.get());
        mesh->AddMeshFace(face);
        for (const Kit_MeshIndices& element : c.elements) ASSERT_EQ((face->*c.add)(element), 0);
        ASSERT_EQ(face->ExplodeToTriangles(), 0);
        EXPECT_EQ(Values(face->GetTriangles()), c.triangles);
        // The list must be allocated to its exact size, with no spare room left over from growing.
        EXPECT_EQ(face->GetTriangles().capacity(), face->GetTriangles().size());
        EXPECT_EQ(mesh->GetNumVertices(), c.verticesAfter);
        // Once exploded, the face counts its triangles as its elements, at three indices each: the
        // 9 indices of the first case make 3.
        EXPECT_EQ(face->GetNumElements(), c.triangles.size() / 3);
    }
    // The centroid of the unit square (0,0) (1,0) (0,1) (1,1).
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(4);
    auto* face = new Kit_mesh_face(mesh.get());
    mesh->AddMeshFace(face);
    // The order 0 1 3 2 walks round the outline of the square. The centroid becomes vertex 4, the
    // next free index, at the mean of the corners: (0 + 1 + 1 + 0) / 4 = 0.5 for both x and y.
    face->AddPolygon(Indices({0, 1, 3, 2}));
    // Exploding through the mesh reaches its faces, so the face need not be called directly.
    mesh->ExplodeToTriangles();
    EXPECT_EQ(mesh->GetVertexPosition(4).x, 0.5);
    EXPECT_EQ(mesh->GetVertexPosition(4).y, 0.5);
}

TEST_F(MeshExplodeTest, ElementsCountBeforeAndTrianglesAfter)
{
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(10);
    auto* face = new Kit_mesh_face(mesh.get());
    mesh->AddMeshFace(face);
    // Twelve indices in one call make four triangles.
    face->AddTriangles(Indices({0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5}));
    face->AddTriangleStrip(Indices({0, 1, 2, 3, 4}));
    face->AddTriangleFan(Indices({5, 6, 7, 8}));
    face->AddTriangleFan(Indices({1, 6, 7, 8}));
    Kit_tab<Kit_MeshIndices> loops;
    loops.push_back(Indices({0, 1, 2}));
    face->AddLoopSet(loops);
    EXPECT_EQ(mesh->GetNumTriangles(), 8u);  // 4 triangles + 1 strip + 2 fans + 1 loop set
    mesh->ExplodeToTriangles();
    // The 4 triangles stay, the strip of five gives 3 and each fan of four gives 2: 4 + 3 + 2 + 2
    // = 11.
    EXPECT_EQ(mesh->GetNumTriangles(), 11u);  // the loop set is dropped
    EXPECT_EQ(face->GetNumLoopSets(), 0);
    // No strips are left at this point and the argument is null; the call answers 1, the value the
    // Add functions use for a refusal.
    EXPECT_EQ(face->ExplodeStrips(nullptr), 1);
}

TEST_F(MeshExplodeTest, IndicesOutsideTheVertexTableAreRefused)
{
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(4);
    // Lives on the stack and is never passed to AddMeshFace, yet it still checks indices against
    // the mesh it was built with, where 0 to 3 are valid.
    Kit_mesh_face face(mesh.get());
    struct Case {
        const char* name;
        int result;
    };
    // The calls run while the array is being initialised, one after another on the same face, so
    // the counts checked afterwards cover all of them together.
    const Case cases[] = {
        {"triangle past the table", face.AddTriangles(Indices({0, 1, 4}))},
        {"negative triangle index", face.AddTriangles(Indices({0, -1, 2}))},
        {"partial triangle", face.AddTriangles(Indices({0, 1}))},
        {"strip of two", face.AddTriangleStrip(Indices({0, 1}))},
        {"strip past the table", face.AddTriangleStrip(Indices({0, 1, 9}))},
        {"fan past the table", face.AddTriangleFan(Indices({0, 1, 2, 4}))},
        {"polygon of two", face.AddPolygon(Indices({0, 1}))},
        {"polyline past the table", face.AddPolyline(Indices({3, 4}))},
        {"point past the table", face.AddPointIndex(4)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, 1) << c.name;
    // A refusal is complete: {0, 1, 2, 4} starts with three valid indices, but nothing of it is
    // kept.
    EXPECT_EQ(face.GetNumElements(), 0u);
    EXPECT_EQ(face.GetNumPolylines(), 0);
    EXPECT_EQ(face.GetNumPoints(), 0);
    EXPECT_EQ(face.GetTriangleIndices(0), nullptr);
    EXPECT_EQ(face.GetPolyline(0), nullptr);
    EXPECT_EQ(face.GetSubEntity(0), nullptr);

    Kit_mesh_face orphan(nullptr);  // no mesh: no strips or fans at all
    EXPECT_EQ(orphan.AddTriangleStrip(Indices({0, 1, 2})), 1);
    EXPECT_EQ(orphan.AddTriangleFan(Indices({0, 1, 2})), 1);
}

TEST_F(MeshExplodeTest, PolylinesAndPointsWithTheirVertices)
{
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(3);
    Kit_mesh_face face(mesh.get());
    Kit_tab<Kit_pnt> positions;
    positions.push_back(Kit_pnt(5, 0, 0));
    positions.push_back(Kit_pnt(6, 0, 0));
    // The indices refer to the positions passed in, not to the mesh. The two positions are
    // appended as vertices 3 and 4, so {0, 1} is stored as {3, 4}.
    ASSERT_EQ(face.AddPolylineWithVertices(Indices({0, 1}), positions), 0);
    // Both positions are appended again, as vertices 5 and 6, although only index 1 is used; the
    // point is therefore stored as 5 + 1 = 6, and the mesh holds 3 + 2 + 2 = 7 vertices.
    ASSERT_EQ(face.AddPointsWithVertices(Indices({1}), positions), 0);
    EXPECT_EQ(mesh->GetNumVertices(), 7u);
    EXPECT_EQ(Values(*face.GetPolyline(0)), (std::vector<int>{3, 4}));
    EXPECT_EQ(Values(face.GetPoints()), (std::vector<int>{6}));
    EXPECT_EQ(face.AddPolylineWithVertices(Indices({0, 2}), positions),
              1);  // 2 is past the two given
    // Still 7: the indices are checked before any position is appended, so a refused call leaves
    // no stray vertices behind.
    EXPECT_EQ(mesh->GetNumVertices(), 7u);
    Kit_mesh_face orphan(nullptr);
    // Without a mesh there is nowhere to append the positions, so even a valid index is refused.
    EXPECT_EQ(orphan.AddPolylineWithVertices(Indices({0}), positions), 1);
}

}  // namespace
