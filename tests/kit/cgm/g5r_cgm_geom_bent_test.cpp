// Surfaces bent about an axis (245) on the direct road: the basis's NURBS
// form over the face's box, its control points turned through k times
// their y between two frames. Outside a face there is no box to bend over.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "tests/support/cgm_body_writer.h"

namespace {

// Checks the bent surface record by building small object streams, a plane under a 245 object, and
// asking the decoder for the 245 by key. The decoder reaches the plane through the record's child
// list and takes the extent to bend from its faceContext, so key and box must be set before
// DecodeSurface. One test evaluates the resulting surface at two corners of that box; the other
// expects no surface and a matching entry in the report.
constexpr std::int32_t kPlane = 1, kBent = 2;
const double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

TEST(CgmGeomBentTest, ControlPointsTurnAboutTheAxis)
{
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const double half = std::numbers::pi / 2;
    // Nine axis values come first and the origin last, so this is the identity frame lifted by 5
    // in z.
    const double raised[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
    struct Case {
        const char* name;
        double k;
        const double* second;
        Kit_pnt corner;  // the image of the plane's point (2, pi / 2)
    };
    // A point's x acts as the radius and k times y as the angle: with k = 1, (2, pi / 2) goes to
    // (2 cos(pi / 2), 2 sin(pi / 2)) = (0, 2). With k = 0 the angle is 0 whatever y is, which
    // leaves (2, 0). The second frame is applied after the turn.
    const Case cases[] = {
        {"a quarter turn", 1, kIdentity, Kit_pnt(0, 2, 0)},
        {"no bend flattens y", 0, kIdentity, Kit_pnt(2, 0, 0)},
        {"placed again", 1, raised, Kit_pnt(0, 2, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
            {200, kPlane, {}, rivu_test::CgmPlaneData(origin, u, v)},
            {245, kBent, {kPlane}, rivu_test::CgmBentSurfaceData(c.k, kIdentity, c.second)},
        });
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        decoder.faceContext.key = 99;
        // The order is u start, u end, v start, v end.
        const double box[4] = {0, 2, 0, half};
        for (int i = 0; i < 4; ++i) decoder.faceContext.box[i] = box[i];
        g5r_CgmParameterMap map;
        Kit_SmartPtr<Kit_Surface> surface = decoder.DecodeSurface(kBent, &map);
        ASSERT_TRUE(surface) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        EXPECT_TRUE(surface->IsKindOf(Kit_NurbsSurface::kClassId));
        // An identity map lets the plane's own (u, v) be passed to EvaluatePoint below
        // unconverted.
        EXPECT_TRUE(map.IsIdentity());
        // The plane's points keep their parameters: the corners of the box
        // land where their control points were turned to.
        Kit_pnt at;
        ASSERT_EQ(surface->EvaluatePoint(2, half, at), kitNoError);
        EXPECT_NEAR((at - c.corner).Norm(), 0, 1e-9);
        // At v = 0 the angle is 0 for every k, so only the second frame's lift in z can show.
        ASSERT_EQ(surface->EvaluatePoint(2, 0, at), kitNoError);
        EXPECT_NEAR((at - Kit_pnt(2, 0, c.corner.z)).Norm(), 0, 1e-9);
    }
}

TEST(CgmGeomBentTest, BendsOutsideAFaceOrWithoutBasisAreRefused)
{
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    // One bad number in the first frame is enough; the second frame stays valid.
    const double nan[12] = {NAN, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const auto data = rivu_test::CgmBentSurfaceData(1, kIdentity, kIdentity);
    struct Case {
        const char* name;
        std::vector<rivu_test::CgmRecord> records;
        bool inFace;
        g5r_CgmFailure kind;
    };
    const std::vector<Case> cases = {
        {"outside a face",
         {{200, kPlane, {}, rivu_test::CgmPlaneData(origin, u, v)}, {245, kBent, {kPlane}, data}},
         false,
         g5r_CgmFailure::refusedGeometry},
        {"no basis", {{245, kBent, {}, data}}, true, g5r_CgmFailure::refusedGeometry},
        {"frame not finite",
         {{200, kPlane, {}, rivu_test::CgmPlaneData(origin, u, v)},
          {245, kBent, {kPlane}, rivu_test::CgmBentSurfaceData(1, nan, kIdentity)}},
         true,
         g5r_CgmFailure::refusedGeometry},
        {"cut short",
         {{200, kPlane, {}, rivu_test::CgmPlaneData(origin, u, v)},
          {245, kBent, {kPlane}, std::vector<std::uint8_t>(data.begin(), data.end() - 8)}},
         true,
         g5r_CgmFailure::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(c.records);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        // The case outside a face leaves faceContext as constructed, its only difference from a
        // record that decodes.
        if (c.inFace) {
            decoder.faceContext.key = 99;
            const double box[4] = {0, 1, 0, 1};
            for (int i = 0; i < 4; ++i) decoder.faceContext.box[i] = box[i];
        }
        EXPECT_FALSE(decoder.DecodeSurface(kBent));
        bool found = false;
        for (const g5r_CgmDiagnostic& d : report.diagnostics) {
            // Kind and key must match in the same entry, so a complaint about the plane does not
            // count; further entries are allowed.
            found = found || (d.kind == c.kind && d.key == kBent);
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
