// Face fix-ups: the surface frame made unit, the face box remapped, U and V
// exchanged, and the boundary built from the box. Each must leave the face
// where it was in space: its pcurves keep landing on the same 3D points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "tests/kit/model/topology_fixture.h"

namespace {

using FaceFixupsTest = TopologyTest;

// Bounds go in pairs by direction, u first, not corner by corner. A minimum above its maximum, as
// in (1, 0, 1, 0), stands for an unset box.
Kit_UVBox Box(double umin, double umax, double vmin, double vmax)
{
    return Kit_UVBox{umin, umax, vmin, vmax};
}

// A face on the surface with the boundary of its box.
Kit_SmartPtr<Kit_Face> FaceOn(const Kit_SmartPtr<Kit_Body>& body,
                              const Kit_SmartPtr<Kit_Surface>& surface, const Kit_UVBox& box)
{
    // Surface and box have to be in place before the boundary is built, since the pcurves come
    // from the box and the edge curves from the surface.
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    face->SetSurface(surface);
    face->SetDomain(box);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. A failure is recorded and the face is still handed back.
    EXPECT_EQ(face->BuildBoundaryFromDomain(), kitNoError);
    return face;
}

// Coedges come out loop by loop in their stored order, and callers rely on that: index 1 is the
// second side of the box. The orientation is fetched only because the call requires it.
std::vector<Kit_SmartPtr<Kit_Coedge>> Coedges(const Kit_Face& face)
{
    std::vector<Kit_SmartPtr<Kit_Coedge>> out;
    for (int l = 0; l < face.GetNumChildren(); ++l) {
        Kit_SmartPtr<Kit_Loop> loop;
        face.GetLoop(l, loop);
        for (int k = 0; k < loop->GetNumChildren(); ++k) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t orientation = 0;
            loop->GetCoedge(k, coedge, orientation);
            out.push_back(coedge);
        }
    }
    return out;
}

// The 3D points of every pcurve at five parameters, through the face's
// surface.
std::vector<Kit_pnt> PCurveImages(const Kit_Face& face)
{
    // The samples include both ends of a pcurve, so a box boundary gives 4 x 5 = 20 points with
    // every corner appearing twice. The surface is fetched anew on each call, so calls before and
    // after a fix-up each pair the pcurves with the surface of that moment.
    std::vector<Kit_pnt> points;
    Kit_SmartPtr<Kit_Surface> surface = face.GetSurface();
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : Coedges(face)) {
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
        for (int i = 0; i <= 4; ++i) {
            Kit_pnt uv, p;
            pcurve->EvaluatePoint(t0 + (t1 - t0) * i / 4, uv);
            surface->EvaluatePoint(uv.x, uv.y, p);
            points.push_back(p);
        }
    }
    return points;
}

// Points are compared index by index, so a fix-up that reordered the coedges or reversed a pcurve
// would fail even if the outline stayed the same. The size check keeps b[i] in range; it leaves
// only this helper, and the calling test goes on.
void ExpectSamePoints(const std::vector<Kit_pnt>& a, const std::vector<Kit_pnt>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((a[i] - b[i]).Norm(), 0.0, 1e-9);
    }
}

TEST_F(FaceFixupsTest, BoundaryOfARectangularBoxIsOneClosedLoopOfFourCoedges)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    // The box passed in is unset, so the corners expected below, 0 to 1 in u and 0 to 2 in v, have
    // to come from the plane's own trim box.
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, SamplePlane(0, 1, 0, 2), Box(1, 0, 1, 0));
    ASSERT_EQ(face->GetNumChildren(), 1);
    EXPECT_EQ(face->GetOuterLoopCount(), 1);
    // The face, and its body, say that the boundary came from the box.
    EXPECT_EQ(face->GetStatus(), kitTopoFaceFromDomain);
    EXPECT_EQ(body->GetStatus(), kitTopoFaceFromDomain);
    const std::vector<Kit_SmartPtr<Kit_Coedge>> coedges = Coedges(*face);
    ASSERT_EQ(coedges.size(), 4u);
    // Counter-clockwise in (u, v) through the corners of the box.
    const Kit_pnt corners[4] = {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, 2, 0),
                                Kit_pnt(0, 2, 0)};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Kit_SmartPtr<Kit_Curve> pcurve = coedges[k]->GetPCurve();
        ASSERT_TRUE(pcurve);
        EXPECT_EQ(pcurve->GetDimension(), 2);
        EXPECT_NEAR((pcurve->StartPoint() - corners[k]).Norm(), 0.0, 1e-12);
        // The modulo closes the ring: for k = 3 the pcurve runs from (0, 2) back to corner 0.
        EXPECT_NEAR((pcurve->EndPoint() - corners[(k + 1) % 4]).Norm(), 0.0, 1e-12);
        // Each edge ends where the next one starts, the last at the first.
        Kit_SmartPtr<Kit_Edge> edge, next;
        ASSERT_EQ(coedges[k]->GetEdge(edge), kitNoError);
        ASSERT_EQ(coedges[(k + 1) % 4]->GetEdge(next), kitNoError);
        // Comparing ids rather than positions shows that neighbouring edges share one vertex, not
        // two that happen to coincide.
        EXPECT_EQ(edge->GetEndVertexId(), next->GetStartVertexId());
        EXPECT_NE(edge->GetStartVertexId(), edge->GetEndVertexId());
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(curve);
        // The same corner table serves for 3D points because this sample plane maps (u, v) to (u,
        // v, 0).
        EXPECT_NEAR((curve->StartPoint() - corners[k]).Norm(), 0.0, 1e-12);
    }
}

TEST_F(FaceFixupsTest, BoundaryEdgesOfACurvedSurfaceLieOnIt)
{
    // A chord between the corners of a cylinder face leaves the cylinder.
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Surface> cylinder(Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 2.0, Kit_vec(0, 1, 0)));
    ASSERT_TRUE(cylinder);
    // u is an angle here, so 0 to pi covers half the cylinder: two half circles at the ends and
    // two straight lines along the axis.
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, cylinder, Box(0, std::numbers::pi, 0, 3));
    const std::vector<Kit_SmartPtr<Kit_Coedge>> coedges = Coedges(*face);
    ASSERT_EQ(coedges.size(), 4u);
    int curved = 0;
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : coedges) {
        Kit_SmartPtr<Kit_Edge> edge;
        coedge->GetEdge(edge);
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
        ASSERT_TRUE(curve);
        const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
        Kit_pnt middle;
        curve->EvaluatePoint((t0 + t1) / 2, middle);
        // The middle tells an arc from a chord: a chord across the half circle has its middle on
        // the axis, at distance 0 instead of the radius 2.
        EXPECT_NEAR(std::hypot(middle.x, middle.y), 2.0, 1e-6);
        // Equal heights at both ends mark a half circle; the straight edges climb from one end of
        // the v range to the other.
        if (std::fabs(curve->StartPoint().z - curve->EndPoint().z) < 1e-9) ++curved;
    }
    EXPECT_EQ(curved, 2);  // the two half circles
}

TEST_F(FaceFixupsTest, ResolvingAScaledPlaneDoublesBoxAndPCurvesAndKeepsThePoints)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Surface> shared(Kit_PlaneSurface::Create(Kit_pnt(1, 1, 0), Kit_vec(0, 0, 1),
                                                              Kit_vec(2, 0, 0), Kit_vec(0, 2, 0)));
    // The plane's directions have length 2, so u = 1 lies at x = 1 + 1 * 2 = 3. With a unit
    // direction the same point needs u = 2, which is why box and pcurves must double together.
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, shared, Box(0, 1, 0, 1));
    Kit_SmartPtr<Kit_Face> other = FaceOn(body, shared, Box(0, 0.5, 0, 1));
    const std::vector<Kit_pnt> before = PCurveImages(*face);
    const std::vector<Kit_pnt> otherBefore = PCurveImages(*other);

    // Only this face is resolved. The other one still has its old parameters, so the frame must
    // not be made unit on the surface they share.
    ASSERT_EQ(face->ResolveSurface(), kitNoError);
    Kit_UVBox box;
    face->GetDomain(box);
    EXPECT_DOUBLE_EQ(box.umax, 2.0);
    EXPECT_DOUBLE_EQ(box.vmax, 2.0);
    auto* plane = Kit_PlaneSurface::CheckedCast(face->GetStoredSurface().get());
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->GetUDirection().Norm(), 1.0, 1e-12);
    EXPECT_NEAR(plane->GetVDirection().Norm(), 1.0, 1e-12);
    // Coedge 1 runs up the side at the largest u, so its end is the corner with the largest v,
    // moved from 1 to 2.
    EXPECT_NEAR(Coedges(*face)[1]->GetPCurve()->EndPoint().y, 2.0, 1e-12);
    ExpectSamePoints(PCurveImages(*face), before);
    // The face that shares the surface keeps its own parameters.
    ExpectSamePoints(PCurveImages(*other), otherBefore);
    // A second pass finds a unit frame and changes nothing.
    ASSERT_EQ(face->ResolveSurface(), kitNoError);
    // Scaling a second time would show here as 4.
    face->GetDomain(box);
    EXPECT_DOUBLE_EQ(box.umax, 2.0);
}

TEST_F(FaceFixupsTest, ResolvingAfterAScalingPlacementKeepsThePoints)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_Surface> surface;
        Kit_UVBox box;
    };
    // The cases need different treatment: the cylinder's u is an angle that a uniform scale leaves
    // alone, and the offset surface's distance has to grow with its basis, from 0.5 to 1.5.
    const Case cases[] = {
        {"plane", SamplePlane(0, 1, 0, 1), Box(0, 1, 0, 1)},
        {"cylinder",
         Kit_SmartPtr<Kit_Surface>(Kit_CylindricalSurface::Create(
             Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 1.0, Kit_vec(0, 1, 0))),
         Box(0, 2, 0, 1)},
        {"offset of a plane",
         Kit_SmartPtr<Kit_Surface>(Kit_OffsetSurface::create(SamplePlane(0, 1, 0, 1), 0.5)),
         Box(0, 1, 0, 1)},
    };
    Kit_transfo scale;
    scale.SetScale(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        // Two faces on one surface: each resolves once, the surface moves once.
        Kit_SmartPtr<Kit_Face> faces[2] = {FaceOn(body, c.surface, c.box),
                                           FaceOn(body, c.surface, c.box)};
        // Taken before the body is transformed, then scaled point by point as an independent
        // reference. One list serves both faces because they have the same surface and box. If the
        // shared surface were scaled once per face, the points would land at 9 times their place
        // instead of 3.
        std::vector<Kit_pnt> expected = PCurveImages(*faces[0]);
        for (Kit_pnt& p : expected) p = Kit_transfo::applyToPoint(scale, p);
        ASSERT_EQ(body->Transform(scale), kitNoError);
        ExpectSamePoints(PCurveImages(*faces[0]), expected);
        ExpectSamePoints(PCurveImages(*faces[1]), expected);
    }
}

TEST_F(FaceFixupsTest, RemappedBoxKeepsTheFacePointsOnTheRemappedSurface)
{
    // The plane over (0, 1) x (0, 1) and the same plane over (0, 4) x (10, 12).
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, SamplePlane(0, 1, 0, 1), Box(0, 1, 0, 0.5));
    const std::vector<Kit_pnt> before = PCurveImages(*face);
    Kit_SmartPtr<Kit_Surface> remapped(Kit_PlaneSurface::Create(
        Kit_pnt(0, -5, 0), Kit_vec(0, 0, 1), Kit_vec(0.25, 0, 0), Kit_vec(0, 0.5, 0)));

    Kit_UVBox target = Box(0, 4, 10, 12);
    // The map from old to new range is u' = 4u and v' = 10 + 2v, so the box's vmax of 0.5 becomes
    // 11. It is taken from the ranges passed in, not from the face's own box, which covers only
    // half of the old v range.
    ASSERT_EQ(face->RemapDomain(Box(0, 1, 0, 1), target), kitNoError);
    Kit_UVBox box;
    face->GetDomain(box);
    EXPECT_DOUBLE_EQ(box.umax, 4.0);
    EXPECT_DOUBLE_EQ(box.vmin, 10.0);
    EXPECT_DOUBLE_EQ(box.vmax, 11.0);
    // Until the matching surface is set, the new parameters do not fit the old one, so points are
    // compared only after this. On the new plane v = 11 gives y = -5 + 11 * 0.5 = 0.5, as before.
    face->SetSurface(remapped);
    ExpectSamePoints(PCurveImages(*face), before);
}

TEST_F(FaceFixupsTest, RemapKeepsADirectionMarkedToKeepOrWithoutRangeAndPCurvesFollowTheBox)
{
    struct Case {
        const char* name;
        Kit_UVBox from;
        Kit_UVBox to;
        Kit_UVBox expectedBox;
        Kit_UVBox expectedTarget;
    };
    // A minimum of -1e50 in the target marks a direction to keep: its other bound, 7 or 9, is
    // ignored and the old range is written back into the target. In the last case the old u range
    // has zero width, so u stays as it was and the target keeps 0 to 5, while v is still doubled.
    const Case cases[] = {
        {"u kept, old bounds copied", Box(0, 1, 0, 1), Box(-1e50, 7, 0, 2), Box(0, 1, 0, 2),
         Box(0, 1, 0, 2)},
        {"both kept", Box(0, 1, 0, 1), Box(-1e50, 7, -1e50, 9), Box(0, 1, 0, 1), Box(0, 1, 0, 1)},
        {"a collapsed old range is not divided by", Box(0, 0, 0, 1), Box(0, 5, 0, 2),
         Box(0, 1, 0, 2), Box(0, 5, 0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        Kit_SmartPtr<Kit_Face> face = FaceOn(body, SamplePlane(0, 1, 0, 1), Box(0, 1, 0, 1));
        // A copy, because the call may write the kept bounds back into its second argument.
        Kit_UVBox target = c.to;
        ASSERT_EQ(face->RemapDomain(c.from, target), kitNoError);
        Kit_UVBox box;
        face->GetDomain(box);
        EXPECT_DOUBLE_EQ(box.umax, c.expectedBox.umax);
        EXPECT_DOUBLE_EQ(box.vmax, c.expectedBox.vmax);
        EXPECT_DOUBLE_EQ(target.umin, c.expectedTarget.umin);
        EXPECT_DOUBLE_EQ(target.umax, c.expectedTarget.umax);
        // The pcurves follow the box: their corners are the box's.
        double umax = -1e300, vmax = -1e300;
        // Taking only end points is enough: the loop is closed, so every corner of the box is the
        // end of some pcurve.
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : Coedges(*face)) {
            const Kit_pnt end = coedge->GetPCurve()->EndPoint();
            umax = std::max(umax, end.x);
            vmax = std::max(vmax, end.y);
        }
        EXPECT_DOUBLE_EQ(umax, box.umax);
        EXPECT_DOUBLE_EQ(vmax, box.vmax);
    }
}

TEST_F(FaceFixupsTest, SwappedFacePCurvesStillMapOntoTheSameEdges)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    // The sides differ, 3 by 1, so an exchange of u and v shows in the box.
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, SamplePlane(0, 3, 0, 1), Box(0, 3, 0, 1));
    const std::vector<Kit_pnt> before = PCurveImages(*face);
    Kit_SmartPtr<Kit_Loop> loop;
    face->GetLoop(0, loop);
    ASSERT_EQ(loop->GetOrientation(), 1);

    ASSERT_EQ(face->SwapUV(), kitNoError);
    // Exchanging u and v mirrors the parameter plane, which turns a counter-clockwise loop
    // clockwise. The flag changes to say so, while the pcurves keep their direction and order, as
    // the point comparison below requires.
    EXPECT_EQ(loop->GetOrientation(), 0);
    Kit_UVBox box;
    face->GetDomain(box);
    EXPECT_DOUBLE_EQ(box.umax, 1.0);
    EXPECT_DOUBLE_EQ(box.vmax, 3.0);
    ExpectSamePoints(PCurveImages(*face), before);
    // The pcurves still start on their edges' vertices.
    for (const Kit_SmartPtr<Kit_Coedge>& coedge : Coedges(*face)) {
        Kit_SmartPtr<Kit_Edge> edge;
        coedge->GetEdge(edge);
        Kit_SmartPtr<Kit_Vertex> start;
        edge->GetStartVertex(start);
        const Kit_pnt uv = coedge->GetPCurve()->StartPoint();
        Kit_pnt p;
        face->GetSurface()->EvaluatePoint(uv.x, uv.y, p);
        EXPECT_NEAR((p - start->GetPosition()).Norm(), 0.0, 1e-9);
    }
}

TEST_F(FaceFixupsTest, SwapOnASurfaceWithoutSwappedFormChangesNothing)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Surface> cylinder(Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 1.0, Kit_vec(0, 1, 0)));
    Kit_SmartPtr<Kit_Face> face = FaceOn(body, cylinder, Box(0, 1, 0, 2));
    const std::vector<Kit_pnt> before = PCurveImages(*face);
    // The refusal has to come before anything is touched. Box, loop orientation and pcurves only
    // make sense together, so each is checked: an exchanged box would have a umax of 2, and a
    // flipped loop an orientation of 0.
    EXPECT_EQ(face->SwapUV(), kitTypeNotSupported);
    Kit_UVBox box;
    face->GetDomain(box);
    EXPECT_DOUBLE_EQ(box.umax, 1.0);
    Kit_SmartPtr<Kit_Loop> loop;
    face->GetLoop(0, loop);
    EXPECT_EQ(loop->GetOrientation(), 1);
    ExpectSamePoints(PCurveImages(*face), before);
}

}  // namespace
