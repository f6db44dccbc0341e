// An edge's curve trimmed to its vertices: on a copy, so that edges sharing
// a curve never change each other's results.
#include <gtest/gtest.h>

#include "tests/kit/model/topology_fixture.h"

namespace {

using EdgeTest = TopologyTest;

Kit_SmartPtr<Kit_Edge> EdgeBetween(const Kit_SmartPtr<Kit_Body>& body, double x0, double x1,
                                   const Kit_SmartPtr<Kit_Curve>& curve)
{
    Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(body);
    Kit_SmartPtr<Kit_Vertex> start = Kit_Vertex::Create(body), end = Kit_Vertex::Create(body);
    start->SetPosition(Kit_pnt(x0, 0, 0));
    end->SetPosition(Kit_pnt(x1, 0, 0));
    edge->SetStartVertex(start);
    edge->SetEndVertex(end);
    edge->SetCurve(curve);
    return edge;
}

TEST_F(EdgeTest, TrimmedCurvesAreCopiesOfTheSharedCurve)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Curve> shared = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    Kit_SmartPtr<Kit_Edge> first = EdgeBetween(body, 1, 2, shared);
    Kit_SmartPtr<Kit_Edge> second = EdgeBetween(body, 5, 8, shared);

    for (int round = 0; round < 2; ++round) {
        Kit_SmartPtr<Kit_Curve> b = second->GetCurve(true);
        Kit_SmartPtr<Kit_Curve> a = first->GetCurve(true);
        EXPECT_NE(a.get(), shared.get());
        EXPECT_EQ(a->StartPoint().x, 1.0);
        EXPECT_EQ(a->EndPoint().x, 2.0);
        EXPECT_EQ(b->StartPoint().x, 5.0);
        EXPECT_EQ(b->EndPoint().x, 8.0);
    }
    EXPECT_EQ(shared->StartPoint().x, 0.0);
    EXPECT_EQ(shared->EndPoint().x, 10.0);
    EXPECT_EQ(first->GetCurve(false).get(), shared.get());

    // Without both vertex points the stored curve comes back as it is.
    Kit_SmartPtr<Kit_Edge> bare = Kit_Edge::Create(body);
    bare->SetCurve(shared);
    EXPECT_EQ(bare->GetCurve(true).get(), shared.get());
}

TEST_F(EdgeTest, ResolvedEdgesKeepTheirOwnTrims)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Curve> shared = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    Kit_SmartPtr<Kit_Edge> first = EdgeBetween(body, 1, 2, shared);
    Kit_SmartPtr<Kit_Edge> second = EdgeBetween(body, 5, 8, shared);
    ASSERT_EQ(body->ResolveGeometry(), kitNoError);
    EXPECT_EQ(first->GetCurve(false)->StartPoint().x, 1.0);
    EXPECT_EQ(second->GetCurve(false)->StartPoint().x, 5.0);
    EXPECT_EQ(shared->StartPoint().x, 0.0);
    EXPECT_EQ(shared->EndPoint().x, 10.0);
}

}  // namespace
