// Bodies built through the builders and walked back through the getters,
// and the statuses the builders leave on faces, shells and bodies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/curves/kit_point.h"
#include "tests/kit/model/topology_fixture.h"

namespace {

using BodyBuilderTest = TopologyTest;

TEST_F(BodyBuilderTest, ClosedCubeWalksToSixFacesTwelveSharedEdgesEightVertices)
{
    // Build takes whether to leave the box open: false gives all six faces, true leaves one out.
    Kit_SmartPtr<Kit_Body> body = BoxBuilder::Build(false);
    EXPECT_EQ(body->GetKind(), kitBodyKindSolid);
    EXPECT_EQ(body->GetNumLumps(), 1);
    EXPECT_EQ(body->GetNumShells(), 0);  // a solid's shells are reached through its lumps
    Kit_SmartPtr<Kit_Shell> none;
    // The solid does have a shell, but asking the body for it directly reports a null pointer
    // instead of finding it.
    EXPECT_EQ(body->GetShell(0, none), kitErrorNullPointer);

    const BodyWalk walk = BodyWalk::Solid(*body);
    EXPECT_EQ(walk.shells, 1);
    EXPECT_EQ(walk.faces, 6);
    EXPECT_EQ(walk.loops, 6);
    // Six faces with four sides give 24 coedges. Two of them meet on each edge, hence 12 edges,
    // and every coedge has its mate on a neighbouring face.
    EXPECT_EQ(walk.coedges, 24);
    EXPECT_EQ(walk.coedgesPerEdge.size(), 12u);
    for (const auto& [edge, count] : walk.coedgesPerEdge) EXPECT_EQ(count, 2) << "edge " << edge;
    EXPECT_EQ(walk.matesOnOtherFace, 24);
    ASSERT_EQ(walk.vertices.size(), 8u);
    Kit_pnt sum(0, 0, 0);
    for (const auto& [id, p] : walk.vertices) sum += p;
    // As for a unit cube at the origin: four of the eight corners lie at 1 and four at 0, so a
    // misplaced or repeated corner would shift the sum.
    EXPECT_EQ(sum.x, 4.0);
    EXPECT_EQ(sum.z, 4.0);

    // The way down a solid is body, lump, volume, shell. The way back up is by id, which the last
    // two checks compare.
    Kit_SmartPtr<Kit_Lump> lump;
    body->GetLump(0, lump);
    Kit_SmartPtr<Kit_Volume> volume;
    lump->GetVolume(0, volume);
    Kit_SmartPtr<Kit_Shell> shell;
    volume->GetShell(0, shell);
    EXPECT_EQ(shell->IsClosed(), 1);
    EXPECT_EQ(shell->IsOuter(), 1);
    EXPECT_EQ(shell->GetVolumeId(), volume->GetId());
    EXPECT_EQ(volume->GetLumpId(), lump->GetId());
}

TEST_F(BodyBuilderTest, OpenBoxIsASheetWithFourFreeEdges)
{
    Kit_SmartPtr<Kit_Body> body = BoxBuilder::Build(true);
    EXPECT_EQ(body->GetKind(), kitBodyKindSheet);
    EXPECT_EQ(body->GetNumLumps(), 0);  // hidden on a sheet body
    EXPECT_EQ(body->GetNumShells(), 1);

    const BodyWalk walk = BodyWalk::Sheet(*body);
    EXPECT_EQ(walk.faces, 5);
    EXPECT_EQ(walk.coedgesPerEdge.size(), 12u);
    int free = 0, shared = 0;
    for (const auto& [edge, count] : walk.coedgesPerEdge) (count == 1 ? free : shared)++;
    // Five faces have 20 coedges: the four rim edges of the missing face are used once and the
    // other eight twice, 4 + 16 = 20. Only those 16 have a mate.
    EXPECT_EQ(free, 4);
    EXPECT_EQ(shared, 8);
    EXPECT_EQ(walk.vertices.size(), 8u);
    EXPECT_EQ(walk.matesOnOtherFace, 16);
}

TEST_F(BodyBuilderTest, NewEntitiesTakeIdsInCreationOrder)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(body);
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    EXPECT_EQ(vertex->GetId(), 1);
    EXPECT_EQ(edge->GetId(), 2);
    EXPECT_EQ(face->GetId(), 3);
    EXPECT_EQ(body->FindEntity(2).get(), edge.get());
    // Ids run from 1 to 3 here, so 0, the one past the last, a negative and a huge id must all
    // come back empty and not index outside the table.
    for (int id : {0, 4, -1, 1 << 30}) EXPECT_FALSE(body->FindEntity(id)) << id;
    EXPECT_EQ(body->AddEntity(Kit_SmartPtr<Kit_TopologicalEntity>(edge)), 2);  // not added twice
    // The repeated AddEntity used up no id.
    EXPECT_EQ(body->GetLastId(), 3);
}

// One builder call on fresh entities, what it returns and the statuses it
// leaves on the face it names and on the body.
struct StatusCase {
    const char* name;
    // Gets a new body and a face already in it with id 1. Rows that build nothing on the face
    // leave the parameter unnamed.
    std::function<Kit_ErrorStatus(Kit_Body&, Kit_SmartPtr<Kit_Face>&)> act;
    // Plain integers, so a row can list status codes and body kinds side by side.
    int returned;
    // 200 is what a face shows when the call did not touch it.
    int faceStatus;
    // -1001 stands for a body status that was not set, and in the next field for a kind that was
    // not set.
    int bodyStatus;
    int bodyKind;
};

TEST_F(BodyBuilderTest, BuilderStatuses)
{
    const std::vector<StatusCase> cases = {
        {"second outer loop warns 208 and links it",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>& face) {
             face->AddOuterLoop(Kit_Loop::Create(&body));
             // The call returns 0 and links the second loop, so the problem shows only in the
             // statuses: 208 on the face and, passed up, on the body.
             Kit_ErrorStatus status = face->AddLoop(Kit_Loop::Create(&body), 1);
             EXPECT_EQ(face->GetNumChildren(), 2);
             return status;
         },
         0, 208, 208, -1001},
        {"face in a second shell warns 202",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>& face) {
             Kit_Shell::Create(&body)->AddFace(face, 1, kitShellBoundedFaces);
             // Again a warning and not a refusal: the return is 0 while the face and the body are
             // marked 202.
             return Kit_Shell::Create(&body)->AddFace(face, 1, kitShellBoundedFaces);
         },
         0, 202, 202, -1001},
        {"third coedge on an edge marks its face 202",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>& face) {
             Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
             Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
             // The loop is hung on the face, and the coedge on the loop, before the edge is set.
             // That chain leads from the edge to the face to be marked; the next case leaves it
             // out and no status changes.
             face->AddOuterLoop(loop);
             Kit_ErrorStatus last = kitNoError;
             for (int i = 0; i < 3; ++i) {
                 Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
                 loop->AddCoedge(coedge, 1);
                 last = coedge->SetEdge(edge);
             }
             // A loop id is turned away by its type, and the refusal leaves the 202 in place.
             EXPECT_EQ(edge->AddCoedgeId(loop->GetId()), 209);  // not a coedge
             return last;
         },
         0, 202, 202, -1001},
        {"third coedge without a face changes no status",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
             Kit_ErrorStatus last = kitNoError;
             for (int i = 0; i < 3; ++i) {
                 Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(&body);
                 coedge->SetEdge(edge);
                 // Asked directly because this call returns the 202, whereas SetEdge above
                 // returned 0 for its third coedge. With no loop there is no face to carry the
                 // status.
                 last = edge->AddCoedgeId(coedge->GetId());
             }
             return last;
         },
         202, 200, -1001, -1001},
        {"second outer shell is refused with -1004",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(&body);
             volume->AddOuterShell(Kit_Shell::Create(&body));
             // Refused outright, unlike a second outer loop: the volume keeps its one shell and
             // the statuses stay unset.
             Kit_ErrorStatus status = volume->AddOuterShell(Kit_Shell::Create(&body));
             EXPECT_EQ(volume->GetNumChildren(), 1);
             return status;
         },
         -1004, 200, -1001, -1001},
        {"outer shell on a sheet body is refused with 205",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             // The kind is set first because the volume judges the shell by its body's kind. The
             // 205 returned is the same number as the sheet kind in the last column.
             body.SetKind(kitBodyKindSheet);
             return Kit_Volume::Create(&body)->AddOuterShell(Kit_Shell::Create(&body));
         },
         205, 200, -1001, 205},
        {"inner shell on a sheet body is refused with 205",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             body.SetKind(kitBodyKindSheet);
             return Kit_Volume::Create(&body)->AddInnerShell(Kit_Shell::Create(&body));
         },
         205, 200, -1001, 205},
        {"open shell on a solid body is refused with 206",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             // The mirror case: the volume of a solid refuses an open shell, and the 206 returned
             // is the number of the solid kind.
             body.SetKind(kitBodyKindSolid);
             return Kit_Volume::Create(&body)->AddOpenShell(Kit_Shell::Create(&body));
         },
         206, 200, -1001, 206},
        {"open shell on an unset body makes it a sheet",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             // With the kind still at -1001 there is nothing to contradict, so the shell decides
             // it and the body becomes 205.
             return body.AddOpenShell(Kit_Shell::Create(&body));
         },
         0, 200, -1001, 205},
        {"an open shell of a solid body makes it a sheet",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             body.SetKind(kitBodyKindSolid);
             // Opening a shell changes the kind of the whole body from 206 to 205 and returns 0,
             // although a volume of the same solid would refuse to be given an open shell.
             return Kit_Shell::Create(&body)->SetClosed(0);
         },
         0, 200, -1001, 205},
        {"a loop of another body is refused with 209",
         [](Kit_Body&, Kit_SmartPtr<Kit_Face>& face) {
             Kit_SmartPtr<Kit_Body> other = Kit_Body::Create();
             Kit_Face::Create(other);  // the same id, another entity
             Kit_SmartPtr<Kit_Loop> stranger = Kit_Loop::Create(other);
             Kit_ErrorStatus status = face->AddOuterLoop(stranger);
             // The refusal comes before anything is linked, so neither the children nor the outer
             // loop count has moved.
             EXPECT_EQ(face->GetNumChildren(), 0);
             EXPECT_EQ(face->GetOuterLoopCount(), 0);
             return status;
         },
         209, 200, -1001, -1001},
        {"a coedge of another body keeps the loop id but is refused",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             Kit_SmartPtr<Kit_Body> other = Kit_Body::Create();
             Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(&body);
             Kit_SmartPtr<Kit_Coedge> stranger = Kit_Coedge::Create(other);
             Kit_ErrorStatus status = loop->AddCoedge(stranger, 1);
             // The loop id is written into the coedge before the ownership check, so a refused
             // coedge is not untouched: it names a loop that does not list it.
             EXPECT_EQ(stranger->GetLoopId(), loop->GetId());
             EXPECT_EQ(loop->GetNumChildren(), 0);
             return status;
         },
         209, 200, -1001, -1001},
        {"a volume id that names no lump is refused with 209",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>& face) {
             Kit_SmartPtr<Kit_Volume> volume = Kit_Volume::Create(&body);
             // 99 names nothing at all, and the face id below names an entity of the wrong type;
             // both get the same 209.
             EXPECT_EQ(volume->SetLumpId(99), 209);
             return volume->SetLumpId(face->GetId());
         },
         209, 200, -1001, -1001},
        {"a vertex id that names an edge is refused with 209",
         [](Kit_Body& body, Kit_SmartPtr<Kit_Face>&) {
             Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(&body);
             Kit_ErrorStatus status = edge->SetStartVertexId(edge->GetId());
             // The edge was offered its own id. The slot keeps 0, the value for no vertex.
             EXPECT_EQ(edge->GetStartVertexId(), 0);
             return status;
         },
         209, 200, -1001, -1001},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New entities for every row, since statuses and ids left by one case would change the
        // next.
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
        EXPECT_EQ(c.act(*body, face), c.returned);
        EXPECT_EQ(face->GetStatus(), c.faceStatus);
        EXPECT_EQ(body->GetStatus(), c.bodyStatus);
        EXPECT_EQ(body->GetKind(), c.bodyKind);
    }
}

TEST_F(BodyBuilderTest, SurfacesAddedAsFacesShareOneOpenShell)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Surface> first = SamplePlane(0, 2, 0, 1);
    // Attributes are attached before the surface is added, so the face can be checked for the very
    // same object.
    first->GetRecord()->info = Kit_Info::create();
    ASSERT_EQ(body->AddSurfaceAsFace(first), kitNoError);
    ASSERT_EQ(body->AddSurfaceAsFace(SamplePlane(0, 1, 0, 1)), kitNoError);

    EXPECT_EQ(body->GetKind(), kitBodyKindSheet);
    // The second surface joins the lump and shell made for the first; the faces are not kept in
    // separate shells.
    ASSERT_EQ(body->GetLumpIds().size(), 1u);
    ASSERT_EQ(body->GetNumShells(), 1);
    Kit_SmartPtr<Kit_Shell> shell;
    body->GetShell(0, shell);
    EXPECT_EQ(shell->IsClosed(), 0);
    ASSERT_EQ(shell->GetNumFaces(kitShellBoundedFaces), 2);

    Kit_SmartPtr<Kit_Face> face;
    std::uint8_t orientation = 0;
    ASSERT_EQ(shell->GetFace(0, face, orientation, kitShellBoundedFaces), kitNoError);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(face->info().get(), first->info().get());  // shared, not copied
    Kit_UVBox box;
    face->GetDomain(box);
    EXPECT_EQ(box.umax, 2.0);

    // The boundary runs round the box; its corners lie on the surface.
    const BodyWalk walk = BodyWalk::Sheet(*body);
    // Two faces of four sides give 8 coedges on 8 edges and 8 vertices: sharing a shell does not
    // join the faces, so no edge is used twice.
    EXPECT_EQ(walk.coedges, 8);
    EXPECT_EQ(walk.coedgesPerEdge.size(), 8u);
    ASSERT_EQ(walk.vertices.size(), 8u);
    EXPECT_EQ(walk.vertices.begin()->second.x, 0.0);
    // The corners are made in order round the box, so the third is opposite the first, at the
    // upper u bound of 2.
    EXPECT_EQ(std::next(walk.vertices.begin(), 2)->second.x, 2.0);
    Kit_SmartPtr<Kit_Loop> loop;
    face->GetLoop(0, loop);
    Kit_SmartPtr<Kit_Coedge> coedge;
    loop->GetCoedge(1, coedge, orientation);
    ASSERT_TRUE(coedge->GetPCurve());
    // The coedge's curve has two dimensions because it lies in the parameter plane of the surface,
    // not in space.
    EXPECT_EQ(coedge->GetPCurve()->GetDimension(), 2);
}

TEST_F(BodyBuilderTest, WireframeFacesCarryFreeCurvesAndPoints)
{
    // Three free lines x = 0, 1, 2 and the free points (1, 2, 3), (4, 5, 6).
    Kit_SmartPtr<Kit_Body> body = BuildSampleWireframe();
    EXPECT_EQ(body->GetKind(), kitBodyKindSheet);  // a wire shell is open
    Kit_SmartPtr<Kit_Shell> shell;
    ASSERT_EQ(body->GetShell(0, shell), kitNoError);

    EXPECT_TRUE(shell->HasWireframeFaces());
    // Wireframe faces are left out of the bounded count. The full count finds two, one holding the
    // curves and one the points.
    EXPECT_EQ(shell->GetNumFaces(kitShellBoundedFaces), 0);
    EXPECT_EQ(shell->GetNumFaces(kitShellAllFaces), 2);
    Kit_SmartPtr<Kit_Face> face;
    std::uint8_t orientation = 0;
    ASSERT_EQ(shell->GetFace(0, face, orientation, kitShellAllFaces), kitNoError);
    // 255 takes the place of the usual orientation, so code that expects a plain 0 or 1 must test
    // for it. Nor does a wireframe face list the shell that holds it.
    EXPECT_EQ(orientation, 255);
    EXPECT_EQ(face->GetShellIds().size(), 0u);

    Kit_tab<Kit_SmartPtr<Kit_Entity>> found;
    ASSERT_EQ(shell->GetFaceOuterLoopCurves(0, found), kitNoError);
    ASSERT_EQ(found.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The table holds general entities because the same call returns curves for one face and
        // points for another, so the caller casts.
        Kit_SmartPtr<Kit_Curve> curve = Kit_SmartPtr<Kit_Curve>::CheckedCast(found[i]);
        ASSERT_TRUE(curve);
        EXPECT_EQ(curve->StartPoint().x, static_cast<double>(i));
    }
    // The table is reused on purpose: two entries and not five show that the call replaces its
    // contents.
    ASSERT_EQ(shell->GetFaceOuterLoopCurves(1, found), kitNoError);
    ASSERT_EQ(found.size(), 2u);
    Kit_pnt p;
    Kit_SmartPtr<Kit_Point>::CheckedCast(found[1])->GetCoordinates(p);
    EXPECT_EQ(p.z, 6.0);
    // The two faces have indices 0 and 1. An index past them reports the error and also empties
    // the table, so no old result is left to be used by mistake.
    EXPECT_EQ(shell->GetFaceOuterLoopCurves(2, found), kitErrorOutOfRange);
    EXPECT_EQ(found.size(), 0u);
}

}  // namespace
