// Meshes into the host: the triangles of a mesh node become one host mesh
// through a temporary STL file of the process's own, which is gone
// afterwards; its polylines become the curves their attributes name and
// its point sets host points, on the mesh's level and in its colour; and
// whole documents: a .cgr imports as meshes, a part's own tessellation never
// does, and a part whose tessellation does not read still comes in.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_mesh_import.h"
#include "plugin/shell/read_drivers.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;
// The colour given to one test face, so that a host mesh's colour can be traced back to it.
const Kit_RGB kSteel(90, 100, 110, 255);

// Runs each test against a fresh host database, with TMPDIR pointing into the test's own folder.
// The importer's temporary files can then be counted, and a folder that does not exist can be
// simulated. The helpers build kit meshes by hand, without a document.
class MeshImport : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        dbinit();
        cat5_ResetImportState();
        // As while a part is imported: its lines go to its log.
        cat5_ResetPartLog();
        // The temporary files go to a folder of the test's own.
        const char* tmp = std::getenv("TMPDIR");
        // The text is copied because the pointer from getenv may become invalid once setenv
        // changes the variable. had_tmp_ tells a variable that was unset from one that was empty.
        saved_tmp_ = tmp != nullptr ? tmp : "";
        had_tmp_ = tmp != nullptr;
        temp_ = folder.Path() + "/tmp";
        // The folder has to exist before the importer makes files in it; a missing one is a
        // failure case tested further down.
        fs::create_directories(temp_);
        setenv("TMPDIR", temp_.c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so later tests would inherit the changed
        // folder. A variable that was unset is removed again and not left as an empty text.
        if (had_tmp_) {
            setenv("TMPDIR", saved_tmp_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        ImportTest::TearDown();
    }

    static Kit_SmartPtr<Kit_mesh> NewMesh(int id)
    {
        Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 1);
        // The record gets its info before the id is set on it. This id is what the log and the
        // stored "Catia Id" text refer to.
        mesh->GetRecord()->info = Kit_Info::create();
        mesh->GetRecord()->info->SetId(id);
        return mesh;
    }
    static int Vertex(Kit_mesh& mesh, double x, double y, double z)
    {
        const Kit_pnt p(x, y, z);
        mesh.AddVertex(&p, nullptr, nullptr, 0, 0);
        // The new vertex is the last one, so its index is the count less one. Callers use these
        // indices for triangles and polylines.
        return static_cast<int>(mesh.GetNumVertices()) - 1;
    }
    static Kit_MeshIndices Indices(std::initializer_list<int> values)
    {
        Kit_MeshIndices out;
        for (int v : values) out.push_back(v);
        return out;
    }
    // A unit square as two triangles and a fan of two more, in steel.
    static void AddTriangles(Kit_mesh& mesh)
    {
        const int a = Vertex(mesh, 0, 0, 0), b = Vertex(mesh, 1, 0, 0);
        const int c = Vertex(mesh, 1, 1, 0), d = Vertex(mesh, 0, 1, 0);
        auto* square = new Kit_mesh_face(&mesh);
        // Six indices are two separate triangles, (a,b,c) and (a,c,d).
        square->AddTriangles(Indices({a, b, c, a, c, d}));
        square->SetColor(kSteel);
        mesh.AddMeshFace(square);
        auto* fan = new Kit_mesh_face(&mesh);
        // A fan shares its first vertex: a, b, c, d stands for (a,b,c) and (a,c,d). Together with
        // the square that makes four triangles in the host mesh.
        fan->AddTriangleFan(Indices({a, b, c, d}));
        mesh.AddMeshFace(fan);
    }
    // A face of curves: each polyline with its attribute record.
    static Kit_mesh_face* CurveFace(Kit_mesh& mesh)
    {
        auto* face = new Kit_mesh_face(&mesh);
        // The face of curves carries this name, while faces of triangles or points in these tests
        // have none.
        face->SetName(Kit_string("KIT_MESH_CURVE"));
        mesh.AddMeshFace(face);
        return face;
    }
    // The attribute record and the polyline are added one right after the other, so both stand at
    // the same position in their lists. The returned pointer refers to the record already
    // attached, which lets the caller fill in values afterwards.
    static Kit_SmartPtr<Kit_Info> AddPolyline(Kit_mesh_face& face, int id, const Kit_MeshIndices& at)
    {
        Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
        info->SetId(id);
        face.AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
        face.AddPolyline(at);
        return info;
    }
    static Kit_SmartPtr<Kit_Node> MeshNode(int blanked = 0)
    {
        Kit_SmartPtr<Kit_Node> node(new Kit_Node(1, Kit_string("Mesh.1"), kitNodeMesh, 0));
        node->SetInfoAttachment(Kit_SmartPtr<Kit_Object>());
        node->GetInfo()->SetBlankedStatus(blanked);
        return node;
    }
    // Lists what the import left in the temporary folder. An empty list after an import shows that
    // its STL file was removed.
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string temp_;
    std::string saved_tmp_;
    bool had_tmp_ = false;
};

TEST_F(MeshImport, TrianglesBecomeOneHostMeshAndTheTemporaryFileGoes)
{
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(77);
    AddTriangles(*mesh);
    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    const std::vector<ent> meshes = HostEntities(ENT_MESH);
    ASSERT_EQ(meshes.size(), 1u) << PartLog();
    EXPECT_EQ(meshes[0].mesh.n_triangles, 4);
    // The mesh takes the steel of its one coloured face, although the fan has no colour. The
    // comparison goes through the same mapping the import uses for host colours.
    EXPECT_EQ(meshes[0].color, cat5_MapColor(kit_color_table_get_id(kSteel), CAT5_ENT_SOLID));
    EXPECT_EQ(meshes[0].status & STATUS_BLANKED, 0);
    std::string text;
    EXPECT_TRUE(cat5_GetEntityImportInfo(meshes[0].eptr, &text));
    EXPECT_EQ(text, "Catia Id: 77");
    EXPECT_EQ(cat5_log_state().part.GetImported(CAT5_MESHES), 1);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(MeshImport, AnInchHostGetsItsMeshesAndTheirCurvesInInches)
{
    // Stands in for an inch host. The scale has to reach both the STL triangles and the curves,
    // which take separate paths.
    cat5_import_state().unit_scale = kInchPerMillimetre;
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(2);
    // 25.4 and 50.8 millimetres are exactly 1 and 2 inches.
    const int a = Vertex(*mesh, 0, 0, 0), b = Vertex(*mesh, 25.4, 0, 0), c = Vertex(*mesh, 0, 50.8, 0);
    auto* face = new Kit_mesh_face(mesh.get());
    face->AddTriangles(Indices({a, b, c}));
    mesh->AddMeshFace(face);
    CurveFace(*mesh)->AddPolyline(Indices({a, b}));
    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    const std::vector<ent> meshes = HostEntities(ENT_MESH);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].mesh.n_triangles, 1);
    // The vertices are one flat array of x, y, z, so v[3] is the x of the second corner and v[7]
    // the y of the third.
    const float* v = meshes[0].mesh.vertices;
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 2.0f);
    // The polyline's second pole (after four knots and the first pole).
    const std::vector<ent> curves = HostEntities(ENT_NURBS);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].nb.n_knots, 4);
    // Two poles of degree 1 need 2 + 1 + 1 = 4 knots, which come first. A pole takes four numbers
    // with x second, so the second pole's x is at 4 + 4 + 1 = 9.
    EXPECT_NEAR(curves[0].nb.data[4 + 4 + 1], 1.0, 1e-6);
}

TEST_F(MeshImport, ABlankedNodeStoresItsMeshBlankedAndAMeshOfNoTrianglesStoresNone)
{
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(5);
    AddTriangles(*mesh);
    cat5_ImportNodeMesh(*MeshNode(1), *mesh);
    const std::vector<ent> meshes = HostEntities(ENT_MESH);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_NE(meshes[0].status & STATUS_BLANKED, 0);

    // The mesh count staying at 1 shows that nothing was added. The empty log below shows that a
    // mesh without triangles is passed over and not reported as a failure.
    cat5_ImportNodeMesh(*MeshNode(), *NewMesh(6));
    EXPECT_EQ(HostEntities(ENT_MESH).size(), 1u);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(PartLog(), "");
}

TEST_F(MeshImport, PolylinesBecomeTheCurvesTheirAttributesName)
{
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(9);
    AddTriangles(*mesh);
    Kit_mesh_face& curves = *CurveFace(*mesh);
    // A line of three points is its two ends.
    const int l0 = Vertex(*mesh, 0, 0, 5), l1 = Vertex(*mesh, 1, 0, 5), l2 = Vertex(*mesh, 4, 0, 5);
    // The middle point at x = 1 must not appear in the result: the host line runs from 0 to 4.
    AddPolyline(curves, 11, Indices({l0, l1, l2}))->SetValue(Kit_string("CurveType"), Kit_Val(1));
    // A closed circle of radius 2 about (10, 0, 0), and a quarter of it.
    std::vector<int> ring;
    // Nine points for eight steps of 45 degrees, so the last one falls on the first and closes the
    // ring.
    for (int k = 0; k <= 8; ++k) {
        const double t = 2 * kPi * k / 8;
        ring.push_back(Vertex(*mesh, 10 + 2 * std::cos(t), 2 * std::sin(t), 0));
    }
    // Type 0 with a centre and a radius describes the circle but not how much of it is drawn. The
    // extent has to come from the polyline's points.
    const auto circle = [](Kit_Info& info) {
        info.SetValue(Kit_string("CurveType"), Kit_Val(0));
        info.SetValue(Kit_string("CenterX"), Kit_Val(10.0));
        info.SetValue(Kit_string("CenterY"), Kit_Val(0.0));
        info.SetValue(Kit_string("CenterZ"), Kit_Val(0.0));
        info.SetValue(Kit_string("Radius"), Kit_Val(2.0));
    };
    Kit_MeshIndices whole;
    for (int v : ring) whole.push_back(v);
    circle(*AddPolyline(curves, 12, whole));
    // Points 0 to 2 of the ring cover two steps of 45 degrees, hence the sweep of pi / 2 expected
    // below.
    circle(*AddPolyline(curves, 13, Indices({ring[0], ring[1], ring[2]})));
    // Any other curve, and a polyline without attributes: the polyline.
    const int p0 = Vertex(*mesh, 0, 0, 9), p1 = Vertex(*mesh, 1, 1, 9), p2 = Vertex(*mesh, 2, 0, 9);
    AddPolyline(curves, 14, Indices({p0, p1, p2}))->SetValue(Kit_string("CurveType"), Kit_Val(2));
    // The polyline without a record is added last, so the records before it keep the positions of
    // their own polylines.
    curves.AddPolyline(Indices({p0, p1, p2}));

    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    const ent host = HostEntities(ENT_MESH).at(0);
    const std::vector<ent> lines = HostEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u) << PartLog();
    EXPECT_DOUBLE_EQ(lines[0].ln.p2[0], 4.0);
    const std::vector<ent> arcs = HostEntities(ENT_ARC);
    ASSERT_EQ(arcs.size(), 2u) << PartLog();
    EXPECT_DOUBLE_EQ(arcs[0].arc.r, 2.0);
    // The sign of the sweep tells the direction, which is not what is tested here, so the sizes
    // are compared.
    EXPECT_NEAR(std::abs(arcs[0].arc.sweep), 2 * kPi, 1e-9);
    EXPECT_NEAR(std::abs(arcs[1].arc.sweep), kPi / 2, 1e-9);
    const std::vector<ent> polylines = HostEntities(ENT_NURBS);
    ASSERT_EQ(polylines.size(), 2u) << PartLog();
    for (const ent& e : polylines) {
        EXPECT_EQ(e.nb.degree, 1);
        EXPECT_EQ(e.nb.n_poles, 3);
    }
    // Every curve on the mesh's level and in its colour, recorded by its id.
    for (const std::vector<ent>* kind : {&lines, &arcs, &polylines}) {
        for (const ent& e : *kind) {
            EXPECT_EQ(e.color, host.color);
            EXPECT_EQ(e.level, host.level);
        }
    }
    std::string text;
    // The arcs come in the order of their polylines, so the second one is the quarter with id 13.
    ASSERT_TRUE(cat5_GetEntityImportInfo(arcs[1].eptr, &text));
    EXPECT_EQ(text, "Catia Id: 13");
    // One line, two arcs and two polylines.
    EXPECT_EQ(cat5_log_state().part.GetImported(CAT5_CURVES), 5);
}

TEST_F(MeshImport, PointSetsBecomePointsAndTextAnchorsDoNot)
{
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(3);
    auto* points = new Kit_mesh_face(mesh.get());
    Kit_tab<Kit_pnt> at;
    at.push_back(Kit_pnt(1, 2, 3));
    at.push_back(Kit_pnt(4, 5, 6));
    // The coordinates come with the call, so the points do not depend on the mesh having vertices
    // of its own.
    points->AddPointsWithVertices(Indices({0, 1}), at);
    mesh->AddMeshFace(points);
    auto* anchor = new Kit_mesh_face(mesh.get());
    Kit_SmartPtr<Kit_Info> text = Kit_Info::create();
    // Type -1 marks the face as the anchor of a text. Its point at the origin would otherwise show
    // up as a third host point.
    text->SetValue(Kit_string("Type"), Kit_Val(-1));
    anchor->AddSubEntity(Kit_SmartPtr<Kit_Object>(text.get()));
    Kit_tab<Kit_pnt> origin;
    origin.push_back(Kit_pnt(0, 0, 0));
    anchor->AddPointsWithVertices(Indices({0}), origin);
    mesh->AddMeshFace(anchor);

    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    const std::vector<ent> made = HostEntities(ENT_POINT);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_DOUBLE_EQ(made[1].pt.x[2], 6.0);
    // Points alone make no host mesh, since there are no triangles to write.
    EXPECT_TRUE(HostEntities(ENT_MESH).empty());
}

TEST_F(MeshImport, CurvesAndPointsFollowTheirSettings)
{
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(4);
    Kit_mesh_face& curves = *CurveFace(*mesh);
    curves.AddPolylineWithVertices(Indices({0, 1}), [] {
        Kit_tab<Kit_pnt> p;
        p.push_back(Kit_pnt(0, 0, 0));
        p.push_back(Kit_pnt(0, 3, 0));
        return p;
    }());
    // The mesh holds nothing but one polyline, so with curves switched off the host must stay
    // entirely empty.
    V5().load_curves = 0;
    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    EXPECT_TRUE(HostEntities().empty());
}

TEST_F(MeshImport, EachTemporaryFileIsANewFileOfTheProcesssOwn)
{
    // The file is really created and not just named, which is why the second call has to find
    // another name and why the test removes both files itself.
    const std::string first = cat5_MakeTempStlFile();
    const std::string second = cat5_MakeTempStlFile();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(temp_ + "/zendrix_tmp_stl_", 0), 0u) << first;
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    // The mask 0077 covers the group and other permissions, and none of them may be set.
    EXPECT_EQ(info.st_mode & 0077, 0u) << "no other user may read or replace it";
    fs::remove(first);
    fs::remove(second);
    // A folder where no file can be made gives none, and the mesh is
    // reported as not imported.
    setenv("TMPDIR", (folder.Path() + "/missing").c_str(), 1);
    // An empty name is the sign of failure. The import then counts the mesh as failed and logs its
    // id, 8, instead of stopping.
    EXPECT_EQ(cat5_MakeTempStlFile(), "");
    Kit_SmartPtr<Kit_mesh> mesh = NewMesh(8);
    AddTriangles(*mesh);
    cat5_ImportNodeMesh(*MeshNode(), *mesh);
    EXPECT_TRUE(HostEntities(ENT_MESH).empty());
    EXPECT_EQ(cat5_log_state().part.GetFailed(CAT5_MESHES), 1);
    EXPECT_NE(PartLog().find("Error: Cat5NodeImporter::OnMesh - no temporary STL file for mesh 8"),
              std::string::npos)
        << PartLog();
}

// Whole documents through the kit's V5 reader.
class MeshDocumentImport : public MeshImport {
protected:
    // Clears the host and the import state before writing and importing the document, so counts
    // belong to this file alone. The result is 1 for an imported document and -1 for a refused
    // one.
    int Import(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        dbinit();
        cat5_ResetImportState();
        return cat5_ImportFile(folder.Write(name, bytes), 0);
    }
    static rivu_test::CgrTestScene TwoBoxes()
    {
        rivu_test::CgrTestScene scene;
        scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
        scene.bodies.push_back(rivu_test::CgrBoxBody(80, {50, 0, 0}, {60, 10, 10}));
        return scene;
    }
};

TEST_F(MeshDocumentImport, ATessellatedDocumentImportsAsMeshesWithItsEdges)
{
    ASSERT_EQ(Import("boxes.cgr", rivu_test::WriteCgrContainer(TwoBoxes())), 1)
        << cat5_LastOpenError();
    const std::vector<ent> meshes = HostEntities(ENT_MESH);
    ASSERT_EQ(meshes.size(), 2u) << SessionLog();
    // Six faces of two triangles each.
    for (const ent& mesh : meshes) EXPECT_EQ(mesh.mesh.n_triangles, 12);
    // Every edge of a box is a line.
    EXPECT_EQ(HostEntities(ENT_LINE).size(), 24u);
    EXPECT_EQ(cat5_log_state().totals.GetImported(CAT5_MESHES), 2);
    EXPECT_NE(SessionLog().find("- Meshes                    2 imported,    0 failed"),
              std::string::npos)
        << SessionLog();
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(MeshDocumentImport, TheOpenStepTakesATessellatedDocumentAsAV5Document)
{
    // The capital extension checks that the choice of reader does not depend on case.
    const std::string path = folder.Write("boxes.CGR", rivu_test::WriteCgrContainer(TwoBoxes()));
    EXPECT_TRUE(cat_DoImport(path.c_str(), 0));
    EXPECT_EQ(read_driver_state().result, 1) << read_driver_state().reason;
    EXPECT_EQ(read_driver_state().reason, "") << "nothing was left out";
    EXPECT_EQ(HostEntities(ENT_MESH).size(), 2u);
    // The driver state outlives the test, so it is cleared for the next one.
    read_driver_state().reset();
}

// Meshes and curves of a tessellated document that the host did not get
// make the import fall short, each kind with its reason, as faces do.
TEST_F(MeshDocumentImport, MeshesAndCurvesThatFailMakeTheImportFallShort)
{
    rivu_test::CgrTestScene oneBox;
    oneBox.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
    rivu_test::CgrTestScene stub = oneBox;
    // A polyline that stays on one vertex.
    stub.bodies[0].polylines.push_back({.id = 99, .indices = {0, 0}});
    const struct {
        const char* name;
        rivu_test::CgrTestScene scene;
        bool noTemporaryFolder;
        // The reason the user sees, with the count in it: "2 meshes" but "1 curve". An empty text
        // means that nothing was lost.
        const char* shortfall;
        std::size_t meshes;
    } cases[] = {
        {"whole", oneBox, false, "", 1},
        {"no temporary folder", TwoBoxes(), true,
         "2 meshes not translated: no temporary STL file", 0},
        {"a polyline of one point", stub, false,
         "1 curve not translated: polyline has no length", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is missing for this one case, and the right one is set again straight after
        // the import so the next case is not affected.
        if (c.noTemporaryFolder) setenv("TMPDIR", (folder.Path() + "/missing").c_str(), 1);
        dbinit();
        const std::string path = folder.Write("boxes.cgr", rivu_test::WriteCgrContainer(c.scene));
        EXPECT_TRUE(cat_DoImport(path.c_str(), 0));
        setenv("TMPDIR", temp_.c_str(), 1);
        // Falling short is not failing: the result stays 1 and the loss is told in the shortfall
        // alone.
        EXPECT_EQ(read_driver_state().result, 1) << read_driver_state().reason;
        EXPECT_EQ(read_driver_state().shortfall, c.shortfall);
        EXPECT_EQ(HostEntities(ENT_MESH).size(), c.meshes);
        read_driver_state().reset();
    }
}

TEST_F(MeshDocumentImport, APartsOwnTessellationIsNeverImported)
{
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    rivu_test::CgrTestScene scene;
    // The tessellated box uses the key of the cube's own body, so it describes the same solid.
    // Importing both would give the part twice.
    scene.bodies.push_back(rivu_test::CgrBoxBody(rivu_test::CgmCubeKeys::body, {0, 0, 0}, {10, 10, 10}));
    part.cgr = rivu_test::WriteCgrContainer(scene);
    ASSERT_EQ(Import("cube.CATPart", rivu_test::WriteV5Part(part)), 1) << cat5_LastOpenError();
    // The cube's six faces come from its exact geometry.
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 6u);
    EXPECT_TRUE(HostEntities(ENT_MESH).empty());
    EXPECT_EQ(SessionLog().find("Error: "), std::string::npos) << SessionLog();
}

TEST_F(MeshDocumentImport, APartWhoseTessellationDoesNotReadComesInWithTheProblemLogged)
{
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    // 300 equal bytes do not form a readable container. The damage is limited to the tessellation,
    // so the exact geometry must still arrive complete.
    part.cgr = std::vector<std::uint8_t>(300, 0x41);
    ASSERT_EQ(Import("cube.CATPart", rivu_test::WriteV5Part(part)), 1) << cat5_LastOpenError();
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 6u);
    EXPECT_NE(SessionLog().find("Error: V5 reader - CGR container at 0x0: the part's tessellation "
                                "does not read"),
              std::string::npos)
        << SessionLog();
    // The problem is also passed on in the summary text, which quotes the first error of the log.
    EXPECT_NE(cat5_ProblemsText().find("1 error in the log, the first: V5 reader - CGR container"),
              std::string::npos)
        << cat5_ProblemsText();
}

TEST_F(MeshDocumentImport, ADocumentOfAReleaseNotReadIsRefusedWithItsReason)
{
    rivu_test::CgrTestScene scene = TwoBoxes();
    // The writer is given 905 and the message speaks of release 9. The refusal gives -1, and the
    // reason can be read from the last open error.
    EXPECT_EQ(Import("old.cgr", rivu_test::WriteRawCgrFile(scene, 905)), -1);
    EXPECT_EQ(cat5_LastOpenError(), "CGR release 9 is not read");
}

}  // namespace
