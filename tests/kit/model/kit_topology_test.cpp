// The read operations of the topological classes at the edges of their
// lists: out-of-range indices, empty ids, ids of the wrong class.
#include <gtest/gtest.h>

#include "kit/curves/kit_point.h"
#include "tests/kit/model/topology_fixture.h"

namespace {

using TopologyGetterTest = TopologyTest;

TEST_F(TopologyGetterTest, ShellFaceSelectors)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    Kit_SmartPtr<Kit_Face> faces[5];
    for (int i = 0; i < 5; ++i) {
        faces[i] = Kit_Face::Create(body);
        // Face 1 alone gets orientation 0, so a getter that returned a fixed orientation would
        // fail. Faces 3 and 4 are added with 7 instead of the bounded constant.
        shell->AddFace(faces[i], i == 1 ? 0 : 1, i < 3 ? kitShellBoundedFaces : 7);
    }
    // Selector 0 counts the whole list. Selectors 1 and 7 both count the three faces added as
    // bounded, and 2 counts the remaining two, although those were added with 7.
    EXPECT_EQ(shell->GetNumFaces(0), 5);
    EXPECT_EQ(shell->GetNumFaces(1), 3);
    EXPECT_EQ(shell->GetNumFaces(7), 3);
    EXPECT_EQ(shell->GetNumFaces(2), 2);

    struct Case {
        int index, selector;
        int status;
        int face;  // index into faces, -1 for none
        int orientation;
    };
    // The index counts within the selected faces, not within the whole list: index 0 under
    // selector 2 is face 3, and index 3 under selector 1 is past its three faces. Selector 3
    // matches nothing. Faces 3 and 4 went in with orientation 1 but read back as 255.
    const Case cases[] = {
        {0, 0, 0, 0, 1},       {1, 1, 0, 1, 0},        {3, 0, 0, 3, 255}, {4, 0, 0, 4, 255},
        {5, 0, -1005, -1, -1}, {3, 1, -1005, -1, -1},  {0, 2, 0, 3, 255}, {2, 2, -1005, -1, -1},
        {0, 3, -1005, -1, -1}, {-1, 0, -1005, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " selector " << c.selector);
        Kit_SmartPtr<Kit_Face> face;
        // No case expects 77, so an orientation left unwritten on success is noticed.
        std::uint8_t orientation = 77;
        EXPECT_EQ(shell->GetFace(c.index, face, orientation, c.selector), c.status);
        EXPECT_EQ(face.get(), c.face < 0 ? nullptr : faces[c.face].get());
        if (c.face >= 0) {
            EXPECT_EQ(orientation, c.orientation);
        }
    }
}

TEST_F(TopologyGetterTest, LoopCoedgesAndVertexLoops)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
    Kit_SmartPtr<Kit_Coedge> a = Kit_Coedge::Create(body), b = Kit_Coedge::Create(body);
    loop->AddCoedge(a, 1);
    loop->AddCoedge(b, 0);
    Kit_SmartPtr<Kit_Coedge> coedge;
    std::uint8_t bit = 9;
    EXPECT_EQ(loop->GetCoedge(1, coedge, bit), kitNoError);
    EXPECT_EQ(coedge.get(), b.get());
    EXPECT_EQ(bit, 0);
    // The pointer still holds b from the call before, so the next check shows that a failed call
    // clears it.
    EXPECT_EQ(loop->GetCoedge(2, coedge, bit), kitErrorOutOfRange);
    EXPECT_FALSE(coedge);

    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(body);
    // The face makes the loop itself. It holds a vertex in place of coedges, which is why asking
    // it for coedge 0 is refused with 204 below.
    face->AddVertexLoop(vertex);
    Kit_SmartPtr<Kit_Loop> vertexLoop;
    ASSERT_EQ(face->GetLoop(0, vertexLoop), kitNoError);
    EXPECT_TRUE(vertexLoop->IsVertexLoop());
    EXPECT_EQ(vertexLoop->GetCoedge(0, coedge, bit), 204);
    Kit_SmartPtr<Kit_Vertex> found;
    vertexLoop->GetVertex(found);
    EXPECT_EQ(found.get(), vertex.get());
    Kit_SmartPtr<Kit_Face> owner;
    EXPECT_EQ(vertexLoop->GetFace(owner), kitNoError);
    EXPECT_EQ(owner.get(), face.get());
    EXPECT_EQ(face->GetLoop(1, vertexLoop), kitErrorOutOfRange);
    // This loop was created in the body but never added to a face.
    EXPECT_EQ(loop->GetFace(owner), kitErrorUnspecified);  // no face yet
}

TEST_F(TopologyGetterTest, OtherCoedgesOfAnEdge)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    Kit_SmartPtr<Kit_Coedge> c[3];
    for (auto& coedge : c) coedge = Kit_Coedge::Create(body);
    c[0]->SetEdge(edge);
    c[1]->SetEdge(edge);
    Kit_SmartPtr<Kit_Coedge> other;
    // The index counts the other coedges of the edge, leaving out the one asked. With two on the
    // edge, 0 gives the partner from either side and 1 is already past the end.
    EXPECT_EQ(c[0]->GetOtherCoedge(0, other), kitNoError);
    EXPECT_EQ(other.get(), c[1].get());
    EXPECT_EQ(c[1]->GetOtherCoedge(0, other), kitNoError);
    EXPECT_EQ(other.get(), c[0].get());
    EXPECT_EQ(c[0]->GetOtherCoedge(1, other), kitErrorNullPointer);
    EXPECT_FALSE(other);
    // Without an edge, and with an edge id that names nothing, no exception.
    EXPECT_EQ(c[2]->GetOtherCoedge(0, other), kitErrorUnspecified);
    Kit_SmartPtr<Kit_Edge> none;
    EXPECT_EQ(c[2]->GetEdge(none), kitErrorUnspecified);
    Kit_SmartPtr<Kit_Face> face;
    EXPECT_EQ(c[2]->GetFace(face), kitErrorUnspecified);
    EXPECT_EQ(c[2]->SetEdgeId(42), 209);
}

TEST_F(TopologyGetterTest, EdgeVerticesAndVertexPoints)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    Kit_SmartPtr<Kit_Vertex> vertex;
    EXPECT_EQ(edge->GetStartVertex(vertex), kitErrorNullPointer);
    EXPECT_EQ(edge->GetEndVertex(vertex), 209);

    Kit_SmartPtr<Kit_Vertex> start = Kit_Vertex::Create(body);
    EXPECT_FALSE(start->GetPoint());  // never set
    // With an info object in place, the sharing check further down does not compare two null
    // pointers.
    start->GetRecord()->info = Kit_Info::create();
    start->SetPoint(Kit_Point::create(1, 2, 3));
    ASSERT_EQ(edge->SetStartVertex(start), kitNoError);
    EXPECT_EQ(edge->GetStartVertex(vertex), kitNoError);
    EXPECT_EQ(vertex.get(), start.get());
    // Setting the start vertex links both ways: the edge finds the vertex, and the vertex lists
    // the id of the edge.
    ASSERT_EQ(start->GetEdgeIds().size(), 1u);
    EXPECT_EQ(start->GetEdgeIds()[0], edge->GetId());

    Kit_SmartPtr<Kit_Point> point = start->GetPoint();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->info().get(), start->info().get());  // shared
    Kit_pnt p;
    point->GetCoordinates(p);
    EXPECT_EQ(p.y, 2.0);

    Kit_SmartPtr<Kit_Body> other = Kit_Body::Create();
    // The vertex belongs to another body than the edge, and a link across bodies is refused.
    EXPECT_EQ(Kit_Vertex::Create(other)->AddEdge(edge.get()), 209);
    EXPECT_EQ(edge->Transform(Kit_transfo()), kitTypeNotSupported);
}

TEST_F(TopologyGetterTest, EntitiesOutlivingTheirBodyNoLongerReachIt)
{
    // Declared outside the block so that the edge outlives the body, whose last reference held
    // here goes at the closing brace.
    Kit_SmartPtr<Kit_Edge> kept;
    {
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        kept = Kit_Edge::Create(body);
        kept->SetStartVertex(Kit_Vertex::Create(body));
    }
    EXPECT_EQ(kept->GetBody(), nullptr);
    Kit_SmartPtr<Kit_Vertex> vertex;
    // The vertex can no longer be found without the body, so the status is the same as for an edge
    // whose start was never set.
    EXPECT_EQ(kept->GetStartVertex(vertex), kitErrorNullPointer);
    EXPECT_FALSE(vertex);
}

TEST_F(TopologyGetterTest, IdsOfTheWrongClassCastToNull)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Lump> lump = Kit_Lump::Create(body);
    body->AddLump(lump);
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
    face->AddOuterLoop(loop);
    // Replaces the face id with that of an entity that does exist in the body, so the lookup
    // succeeds and the class is what fails to match.
    loop->SetFaceId(lump->GetId());  // a lump where a face belongs
    Kit_SmartPtr<Kit_Face> found;
    // The status is still kitNoError here, so a caller must test the pointer as well as the
    // status.
    EXPECT_EQ(loop->GetFace(found), kitNoError);
    EXPECT_FALSE(found);
    Kit_SmartPtr<Kit_Volume> volume;
    // The lump was given no volume, so even index 0 fails.
    EXPECT_EQ(lump->GetVolume(0, volume), kitErrorUnspecified);
    Kit_SmartPtr<Kit_Lump> firstLump;
    EXPECT_EQ(body->GetLump(1, firstLump), kitErrorUnspecified);
    EXPECT_EQ(body->GetLump(0, firstLump), kitNoError);
    EXPECT_EQ(firstLump.get(), lump.get());
}

}  // namespace
