// Copies, transforms and size estimates of whole bodies.
#include <gtest/gtest.h>

#include "tests/kit/model/topology_fixture.h"

namespace {

using BodyTest = TopologyTest;

// Puts non-default values on the source first, so that the checks can tell what a clone carries
// over (ids, body tolerance, curves, info) from what it resets (the tolerances of vertices and
// faces).
TEST_F(BodyTest, CloneKeepsIdsAndCopiesGeometry)
{
    Kit_SmartPtr<Kit_Body> source = BoxBuilder::Build(false);
    source->SetTolerance(0.5);
    source->FindEntity(1)->GetRecord()->info = Kit_Info::create();
    for (int id = 1; id <= source->GetLastId(); ++id) {
        Kit_TopologicalEntity* e = source->FindEntity(id).get();
        if (auto* v = Kit_CheckedCastTo<Kit_Vertex>(e)) v->SetTolerance(0.25);
        if (auto* f = Kit_CheckedCastTo<Kit_Face>(e)) f->SetTolerance(0.25);
    }
    Kit_SmartPtr<Kit_Body> copy(source->Clone());

    EXPECT_NE(copy->GetSerial(), source->GetSerial());
    EXPECT_EQ(copy->GetLastId(), source->GetLastId());
    EXPECT_EQ(copy->GetKind(), kitBodyKindSolid);
    EXPECT_FLOAT_EQ(copy->GetTolerance(), 0.5f);
    for (int id = 1; id <= source->GetLastId(); ++id) {
        SCOPED_TRACE(id);
        Kit_SmartPtr<Kit_TopologicalEntity> a = source->FindEntity(id), b = copy->FindEntity(id);
        ASSERT_TRUE(b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(b->GetType(), a->GetType());
        EXPECT_EQ(b->GetId(), id);
        EXPECT_EQ(b->GetBody(), copy.get());
        // The 0.25 given to vertices and faces above does not come through: in the clone they
        // report 1e-8, as edges do, and the other entity types report 0.
        EXPECT_FLOAT_EQ(b->GetTolerance(), b->GetType() == kitClassVertex ||
                                                   b->GetType() == kitClassEdge ||
                                                   b->GetType() == kitClassFace
                                               ? 1e-8f
                                               : 0.0f);
        if (auto* edge = Kit_CheckedCastTo<Kit_Edge>(b.get())) {
            Kit_SmartPtr<Kit_Edge> original = Kit_SmartPtr<Kit_Edge>::CheckedCast(a);
            // The curve has to be a second object. Transform() moves geometry in place, so a curve
            // shared by both bodies would move the source along with the copy.
            ASSERT_TRUE(edge->GetCurve());
            EXPECT_NE(edge->GetCurve().get(), original->GetCurve().get());
        }
        if (auto* coedge = Kit_CheckedCastTo<Kit_Coedge>(b.get())) {
            Kit_SmartPtr<Kit_Loop> loop;
            coedge->GetLoop(loop);
            ASSERT_TRUE(loop);
            EXPECT_EQ(loop.get(), copy->FindEntity(loop->GetId()).get());  // the copy's loop
        }
    }
    EXPECT_TRUE(copy->FindEntity(1)->info());
    EXPECT_NE(copy->FindEntity(1)->info().get(), source->FindEntity(1)->info().get());

    // The copy walks like its source.
    const BodyWalk walk = BodyWalk::Solid(*copy);
    // These are the counts of a box: 6 faces, 12 edges, 8 vertices. Reaching them by walking shows
    // that the links between the copied entities work, not just the lookup by id.
    EXPECT_EQ(walk.faces, 6);
    EXPECT_EQ(walk.coedgesPerEdge.size(), 12u);
    EXPECT_EQ(walk.vertices.size(), 8u);
}

TEST_F(BodyTest, TransformMovesSharedGeometryOnce)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_PlaneSurface> shared = Plane(0, 1, 0, 1);
    Kit_SmartPtr<Kit_PlaneSurface> own = Plane(0, 1, 0, 1);
    Kit_SmartPtr<Kit_Face> a = Kit_Face::Create(body), b = Kit_Face::Create(body),
                           c = Kit_Face::Create(body);
    // Two faces share one surface, and below two edges share one curve. A shift of 10 applied once
    // per user would leave them at 20, so the expected 10 proves that each geometry is visited
    // once.
    a->SetSurface(shared);
    b->SetSurface(shared);
    c->SetSurface(own);
    // Face boxes that differ from the surface must not divert the move to a copy.
    a->SetDomain(Kit_UVBox{0, 0.5, 0, 1});
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    Kit_SmartPtr<Kit_Edge> e1 = Kit_Edge::Create(body), e2 = Kit_Edge::Create(body);
    e1->SetCurve(line);
    e2->SetCurve(line);
    Kit_SmartPtr<Kit_Vertex> placed = Kit_Vertex::Create(body), unplaced = Kit_Vertex::Create(body);
    placed->SetPosition(Kit_pnt(1, 1, 1));

    Kit_transfo shift;
    shift.SetOrigin(10, 0, 0);
    ASSERT_EQ(body->Transform(shift), kitNoError);
    EXPECT_EQ(shared->GetOrigin().x, 10.0);  // moved once, not twice
    EXPECT_EQ(own->GetOrigin().x, 10.0);
    EXPECT_EQ(line->StartPoint().x, 10.0);  // moved once, not twice
    EXPECT_EQ(placed->GetPosition().x, 11.0);
    // A vertex without a position must stay without one, rather than come out placed at the shift.
    EXPECT_FALSE(unplaced->HasPosition());

    ASSERT_EQ(body->Transform(Kit_transfo()), kitNoError);  // identity: nothing at all
    EXPECT_EQ(shared->GetOrigin().x, 10.0);
}

TEST_F(BodyTest, SizeShrinksTheMainListToItsLength)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    // SetEdge() on the coedge also adds an entry to the edge's own id list, which is the list
    // whose capacity is watched here.
    for (int i = 0; i < 3; ++i) Kit_Coedge::Create(body)->SetEdge(edge);
    // Three coedges grew the room for two to four.
    ASSERT_EQ(edge->GetCoedgeIds().capacity(), 4u);
    // GetSize() is more than a query: it trims the spare room of the list, here from 4 to 3. The
    // second call finds nothing left to trim and must return the same number.
    const int size = edge->GetSize();
    EXPECT_EQ(edge->GetCoedgeIds().capacity(), 3u);
    EXPECT_EQ(edge->GetSize(), size);
    EXPECT_GT(body->GetSize(), size);
}

}  // namespace
