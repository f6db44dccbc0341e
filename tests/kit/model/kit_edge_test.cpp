// An edge's curve trimmed to its vertices: on a copy, so that edges sharing
// a curve never change each other's results.
#include <gtest/gtest.h>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/surfaces/kit_offset_curve.h"
#include "kit/surfaces/kit_surface_kernel.h"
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

// A kernel whose planar offset of a line is the polygon through its ends
// moved by the offset; with `unusable` set, one pole lies where no host
// can take it. In place of the registered kernel while alive.
class PolygonOffsetKernel {
public:
    explicit PolygonOffsetKernel(bool unusable) : saved_(Kit_SurfaceKernel())
    {
        Unusable() = unusable;
        Kit_SurfaceKernel().registered = true;
        Kit_SurfaceKernel().services.offsetCurvePlanar =
            [](const Kit_SmartPtr<Kit_Curve>& basis, double distance, const Kit_pnt& side) {
                Kit_tab<Kit_pnt> poles;
                poles.push_back(basis->StartPoint() + side * distance);
                poles.push_back(Unusable() ? Kit_pnt(1e60, 0, 0)
                                           : basis->EndPoint() + side * distance);
                return Kit_NurbsCurve::createPolygon(poles);
            };
    }
    ~PolygonOffsetKernel() { Kit_SurfaceKernel() = saved_; }
    PolygonOffsetKernel(const PolygonOffsetKernel&) = delete;
    PolygonOffsetKernel& operator=(const PolygonOffsetKernel&) = delete;

private:
    static bool& Unusable()
    {
        static bool unusable = false;
        return unusable;
    }
    Kit_SurfaceKernelState saved_;
};

// A built body holds offset curves in their NURBS form, each edge and fin
// its own copy; a form no host can take leaves the edge without a curve.
TEST_F(EdgeTest, ResolvedOffsetCurvesTakeTheirNurbsForm)
{
    for (const bool unusable : {false, true}) {
        SCOPED_TRACE(unusable ? "unusable form" : "usable form");
        const PolygonOffsetKernel kernel(unusable);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        const Kit_SmartPtr<Kit_OffsetCurve> offset = Kit_OffsetCurve::create(
            Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0)), 2.0, Kit_pnt(0, 1, 0));
        kit_reading_context_delete();
        Kit_SmartPtr<Kit_Edge> first = EdgeBetween(body, 0, 10, offset);
        first->GetRecord()->info = Kit_Info::create();
        first->info()->SetId(7);
        Kit_SmartPtr<Kit_Edge> second = EdgeBetween(body, 0, 10, offset);
        Kit_SmartPtr<Kit_Coedge> fin = Kit_Coedge::Create(body);
        fin->SetPCurve(offset);
        ASSERT_EQ(body->ResolveGeometry(), kitNoError);
        const Kit_SmartPtr<Kit_Curve> a = first->GetCurve(false), b = second->GetCurve(false);
        const Kit_SmartPtr<Kit_Curve> p = fin->GetPCurve();
        if (unusable) {
            EXPECT_FALSE(a);
            EXPECT_FALSE(b);
            EXPECT_FALSE(p);
            // Each loss is said, with the key of the edge or fin.
            const auto& kept = kit_reading_diagnostics().Kept();
            ASSERT_EQ(kept.size(), 3u);
            EXPECT_EQ(Kit_Diagnostics::Format(kept[0]),
                      "warning: offset curve at 0x0, record 7: its NURBS form has a pole no "
                      "host can take: the edge's curve is left without one");
            EXPECT_EQ(kept[2].message,
                      "its NURBS form has a pole no host can take: the fin's p-curve is left "
                      "without one");
            continue;
        }
        ASSERT_TRUE(a && b && p);
        for (const Kit_SmartPtr<Kit_Curve>& c : {a, b, p}) {
            EXPECT_EQ(c->GetType(), kitClassNurbsCurve);
            EXPECT_NE(c.get(), offset->ToNurbs().get());
        }
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(a->StartPoint().y, 2.0);
        EXPECT_EQ(p->GetDimension(), 2);
    }
}

}  // namespace
