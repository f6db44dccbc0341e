// Mesh construction, vertex formats and access, copies and transforms.
#include <gtest/gtest.h>

#include "kit/base/kit_base_state.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_model_state.h"

namespace {

// Builds small meshes and checks which attributes a vertex format lets through, how a face's
// normal and attributes take effect, what a copy shares with its source and how the two transforms
// differ. Quad makes the square of two triangles that the copy and transform tests start from.
// Vertices go in before the triangles that index them, and a face meant for a mesh is made with
// new and handed over with AddMeshFace. The fixture resets the shared kit state after each test.
class MeshTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        kit_model_state().reset();
        Kit_GetBaseState().reset();
    }
};

TEST_F(MeshTest, PositionsAreAlwaysInTheFormat)
{
    struct Case {
        int given, reported;
    };
    // The format is a bit mask and creation adds the positions bit, 1, when it is missing: 0
    // becomes 1, 2 becomes 3, 8 becomes 9, and 15 already has it.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{15, 15}, Case{8, 9}}) {
        Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(c.given, 0);
        EXPECT_EQ(mesh->GetVertexFormat(), c.reported) << c.given;
        EXPECT_TRUE(mesh->HasVertexFormat(kitMeshPositions));
    }
}

TEST_F(MeshTest, VertexAccessByFormat)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshNormals, 0);
    const Kit_pnt position(0.1, 0.2, 0.3), normal(0, 0, 1);
    const Kit_RGB red(255, 0, 0, 255);
    // The format holds positions and normals only, so the colour and the texture coordinates given
    // here are not kept, as the getters below show.
    mesh->AddVertex(&position, &normal, &red, 0.5f, 0.5f);

    Kit_pnt p;
    ASSERT_EQ(mesh->GetVertexPosition(0, p), kitMeshOk);
    // 0.1 changes when narrowed to float, so the expected value takes the same route through
    // float; comparing with the double 0.1 would fail.
    EXPECT_EQ(p.x, static_cast<double>(0.1f));  // stored as float
    EXPECT_EQ(mesh->GetVertexPosition(1, p), kitMeshBadIndex);
    // This overload has no status to return; past the end it gives a point whose x is 0.
    EXPECT_EQ(mesh->GetVertexPosition(1).x, 0.0);
    Kit_RGB colour;
    EXPECT_EQ(mesh->GetVertexColor(0, colour), kitMeshNoSuchAttribute);
    EXPECT_EQ(mesh->SetVertexUV(0, 1, 1), kitMeshNoSuchAttribute);
    EXPECT_EQ(mesh->SetVertex(3, &position, nullptr, nullptr, 0, 0), kitMeshBadIndex);
    // Index 0 is valid here; a null normal is reported with the same code as a bad index.
    EXPECT_EQ(mesh->SetVertexNormal(0, nullptr), kitMeshBadIndex);

    // A wider format keeps positions and normals; colours come out unset.
    ASSERT_EQ(mesh->SetVertexFormat(15), 0);
    EXPECT_EQ(mesh->SetVertexUV(0, 0.25f, 0.75f), kitMeshOk);
    // The status says that the format has colours, not that one was ever set, so callers have to
    // test IsUnset as well.
    ASSERT_EQ(mesh->GetVertexColor(0, colour), kitMeshOk);
    EXPECT_TRUE(colour.IsUnset());
    Kit_pnt n;
    ASSERT_EQ(mesh->GetVertexNormal(0, n, nullptr), kitMeshOk);
    EXPECT_EQ(n.z, 1.0);
    EXPECT_EQ(mesh->GetVertexPosition(0).y, static_cast<double>(0.2f));
}

TEST_F(MeshTest, FaceNormalOverridesVertexNormal)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshNormals, 0);
    const Kit_pnt position(0, 0, 0), normal(0, 1, 0);
    mesh->AddVertex(&position, &normal, nullptr, 0, 0);
    auto* face = new Kit_mesh_face(mesh.get());
    mesh->AddMeshFace(face);
    Kit_pnt n;
    // The face is passed in but has no normal of its own, so the vertex's (0,1,0) comes back.
    mesh->GetVertexNormal(0, n, face);  // no "norm" yet
    EXPECT_EQ(n.y, 1.0);
    face->SetNormal(Kit_pnt(1, 0, 0));
    // Same vertex, same face, but now the face's (1,0,0) wins over the vertex normal.
    mesh->GetVertexNormal(0, n, face);
    EXPECT_EQ(n.x, 1.0);
    EXPECT_EQ(mesh->AddMeshFace(nullptr), 1);
}

TEST_F(MeshTest, FaceAttributes)
{
    // A face without a mesh can still carry attributes.
    Kit_mesh_face face(nullptr);
    face.SetColor(Kit_RGB());  // unset: nothing stored
    face.SetName(Kit_string());
    // The attribute map appears only with the first value that is really stored, so GetInfo stays
    // null after the two calls above.
    EXPECT_FALSE(face.GetInfo());
    EXPECT_EQ(face.GetInfoId(), -1);
    EXPECT_TRUE(face.GetColor().IsUnset());

    face.SetColor(Kit_RGB(10, 20, 30, 255));
    face.SetName(Kit_string("skin"));
    face.SetInfoId(7);
    Kit_CylinderInfo cylinder;
    cylinder.SetRadius(2.5);
    face.SetCylinderInfo(cylinder);
    EXPECT_EQ(face.GetColor(), Kit_RGB(10, 20, 30, 255));
    EXPECT_EQ(face.GetName(), Kit_string("skin"));
    EXPECT_EQ(face.GetInfoId(), 7);
    Kit_Val radius;
    // The cylinder data goes into the face's own attribute map, where the radius can be read back
    // under "cd_rad".
    ASSERT_EQ(face.GetInfo()->GetValue(Kit_string("cd_rad"), radius), kitNoError);
    Kit_StatusValue status;
    EXPECT_EQ(radius.GetDouble(status), 2.5);
}

// Makes a unit square of two triangles, (0,1,2) and (0,2,3), that share a diagonal. The normals
// are given length 2 on purpose of the transform test, which can then tell a renormalised normal
// from one that was only scaled. The flag 3 is looked for again in the clone.
Kit_SmartPtr<Kit_mesh> Quad(int format)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(format, 3);
    const Kit_pnt corners[4] = {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, 1, 0),
                                Kit_pnt(0, 1, 0)};
    const Kit_pnt up(0, 0, 2);
    for (const Kit_pnt& p : corners) mesh->AddVertex(&p, &up, nullptr, 0.5f, 0.25f);
    auto* face = new Kit_mesh_face(mesh.get());
    Kit_MeshIndices triangles;
    for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(i);
    face->AddTriangles(triangles);
    mesh->AddMeshFace(face);
    return mesh;
}

TEST_F(MeshTest, CopiesShareTheAttributesAndAppendShiftsIndices)
{
    Kit_SmartPtr<Kit_mesh> source = Quad(kitMeshNormals);
    // Gives the mesh an attribute map, so that the pointer comparison below has something to
    // compare.
    source->GetRecord()->info = Kit_Info::create();
    source->GetFace(0)->SetName(Kit_string("a"));
    Kit_SmartPtr<Kit_mesh> copy(source->Clone());
    EXPECT_EQ(copy->GetFlag(), 3);
    EXPECT_EQ(copy->GetNumVertices(), 4u);
    EXPECT_EQ(copy->info().get(), source->info().get());
    copy->GetFace(0)->SetName(Kit_string("b"));  // the face map is shared too
    EXPECT_EQ(source->GetFace(0)->GetName(), Kit_string("b"));

    // The copy already has 4 vertices, so the appended indices move up by 4: the second triangle
    // (0,2,3) becomes (4,6,7), which is the 7 checked below.
    copy->Append(source.get());
    ASSERT_EQ(copy->GetNumFaces(), 2u);
    EXPECT_EQ(copy->GetNumVertices(), 8u);
    EXPECT_EQ(copy->GetFace(1)->GetTriangleIndices(1)[2], 7);
    EXPECT_EQ(copy->GetFace(1)->GetTriangleVertex(0, 1).x, 1.0);
    // Source and target are the same object here, so 8 vertices become 16 and 2 faces become 4,
    // without the loop chasing its own additions.
    copy->Append(copy.get());  // onto itself: a snapshot is appended
    EXPECT_EQ(copy->GetNumVertices(), 16u);
    EXPECT_EQ(copy->GetNumFaces(), 4u);
}

TEST_F(MeshTest, TransformsRenormaliseOrKeep)
{
    Kit_transfo scaled;
    // The scale applies before the shift: vertex 1 at x = 1 goes to 1 * 3 + 1 = 4.
    scaled.SetOrigin(1, 0, 0);
    scaled.SetScale(3);

    Kit_SmartPtr<Kit_mesh> mesh = Quad(15);
    mesh->SetVertexUV(1, 0.5f, 0.5f);
    mesh->Transform(scaled);
    Kit_pnt n;
    mesh->GetVertexNormal(1, n, nullptr);
    // The normal goes in with length 2 and comes out with length 1, whatever the scale.
    EXPECT_FLOAT_EQ(static_cast<float>(n.z), 1.0f);
    EXPECT_EQ(mesh->GetVertexPosition(1).x, 4.0);
    EXPECT_EQ(mesh->GetFace(0)->GetTriangleVertex(0, 1).x, 4.0);
    // Both start at 1, so the 0 expected below must have been written by the getter.
    float u = 1, v = 1;
    ASSERT_EQ(mesh->GetVertexUV(1, u, v), kitMeshOk);
    EXPECT_EQ(u, 0.0f);  // texture coordinates do not survive Transform

    Kit_SmartPtr<Kit_mesh> kept = Quad(15);
    kept->SetVertexUV(1, 0.5f, 0.5f);
    kept->TransformVertices(scaled);
    kept->GetVertexNormal(1, n, nullptr);
    // Length 2 times scale 3 gives 6.
    EXPECT_FLOAT_EQ(static_cast<float>(n.z), 6.0f);  // not renormalised
    EXPECT_EQ(kept->GetVertexPosition(1).x, 4.0);
    ASSERT_EQ(kept->GetVertexUV(1, u, v), kitMeshOk);
    EXPECT_EQ(u, 0.5f);
}

}  // namespace
