// Offset curves placed in a frame without a stored side (110, mode 2, zero
// direction): the side is the normal of the plane through the frame's axis
// and the curve, and a face swept over such a curve takes the side on
// which its edge's ends lie.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "kit/surfaces/kit_surface.h"
#include "tests/kit/cgm/geom_test_faces.h"
#include "tests/support/cgm_body_writer.h"

namespace {

using rivu_test::CgmRecord;

// The expected side is the direction from the axis to the curve crossed with the axis. For the
// first line that is (1, 0, 0) x (0, 0, 1) = (0, -1, 0), and for a line lying towards +y it is (0,
// 1, 0) x (0, 0, 1) = (1, 0, 0). The sign matters for the lines, since it decides which way a
// positive distance moves the curve.
TEST(CgmGeomOffsetDirectionTest, NormalOfThePlaneOfTheAxisAndTheCurve)
{
    const Kit_transfo identity;
    // Same axes as the identity, with the origin 7 up the z axis. The axis is still the same line
    // in space, so the side must not depend on where along it the frame sits.
    const Kit_transfo raised(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 7),
                             1.0);
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_Curve> curve;
        const Kit_transfo* frame;
        Kit_vec want;
        bool eitherSign;
    };
    // A line on the axis spans no single plane with it, so the result expected there is the zero
    // vector and not an arbitrary normal.
    const Case cases[] = {
        {"line beside the axis", Kit_Line::create(Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)), &identity,
         Kit_vec(0, -1, 0), false},
        {"line starting on the axis", Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0)),
         &identity, Kit_vec(1, 0, 0), false},
        {"frame moved along its axis", Kit_Line::create(Kit_pnt(0, 3, 7), Kit_pnt(0, 3, 9)),
         &raised, Kit_vec(1, 0, 0), false},
        {"line on the axis", Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(0, 0, 1)), &identity,
         Kit_vec(0, 0, 0), false},
        // A circle in the xz plane about (3, 0, 0): it sweeps a torus about z.
        {"circle beside the axis",
         Kit_Ellipse::createCircle(Kit_pnt(3, 0, 0), Kit_vec(0, 1, 0), Kit_vec(1, 0, 0), 1),
         &identity, Kit_vec(0, 1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.curve);
        const Kit_vec d = g5r_cgm_offset_direction(c.curve, *c.frame);
        // The circle has points on either side of its centre, so both normals of its plane are
        // accepted: the smaller of the distances to want and to -want has to vanish.
        if (c.eitherSign) {
            EXPECT_NEAR(std::min((d - c.want).Norm(), (d + c.want).Norm()), 0, 1e-6);
        } else {
            EXPECT_NEAR((d - c.want).Norm(), 0, 1e-12);
        }
    }
}

// A face on the extrusion along y of the basis line from (1, 0, 0) to
// (2, 0, 0) offset by 0.5 with no side stored: one fin, u along the line at
// v = 0, its edge between two vertices at the given height.
std::vector<CgmRecord> SweptFace(double height, double distance)
{
    // The keys run from 1 in this order, which makes face 8. The caller passes that number as its
    // own constant, so a key inserted before face has to be followed there.
    enum : std::int32_t { basis = 1, derived, extrusion, fin, curve, edge, loop, face };
    const std::int32_t vertex[2] = {20, 21}, point[2] = {22, 23}, where[2] = {24, 25};
    const double origin[3] = {1, 0, 0}, along[3] = {1, 0, 0}, at[3] = {1, 0, height};
    rivu_test::CgmValues offset;
    offset.Doubles({0, 0}).Int(2);
    // After the distance come the zero direction, then the frame: origin (0, 0, 0) and the axes x,
    // y and z. The zeros in the direction are what make the decoder compute the side.
    offset.Doubles({distance, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0});
    rivu_test::CgmValues sweep;
    sweep.Doubles({0, 1, 0, 0, 5, 1, 0, 0, 1}).Int(0).Int(0);
    rivu_test::CgmValues sense;
    sense.Byte(1).Byte(0);
    rivu_test::CgmValues loopData;
    loopData.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1).Short(0).Short(1).Short(1);
    // Records refer to one another by key, not by position: the edge names vertices 20 and 21,
    // whose records are appended only below.
    std::vector<CgmRecord> records = {
        {100, basis, {}, rivu_test::CgmLineData(origin, along, 0, 1)},
        {110, derived, {basis}, offset.Take()},
        {210, extrusion, {derived}, sweep.Take()},
        {150, fin, {extrusion}, rivu_test::CgmLine2DData(0, 0, 1, 0, 0, 1)},
        {100, curve, {}, rivu_test::CgmLineData(at, along, 0, 1)},
        {511, edge, {curve, vertex[0], vertex[1]}, sense.Take()},
        {521, loop, {fin, edge}, loopData.Take()},
        {512, face, {extrusion, loop}, {}},
    };
    // Adds the two ends (1, 0, height) and (2, 0, height), each as a chain of vertex 510, point 13
    // and coordinates 10. These heights tell on which side of the basis line the face lies.
    for (int i = 0; i < 2; ++i) {
        rivu_test::CgmValues xyz, none;
        xyz.Doubles({1.0 + i, 0, height});
        none.Tagged(0);
        records.push_back({10, where[i], {}, xyz.Take()});
        records.push_back({13, point[i], {where[i]}, {}});
        records.push_back({510, vertex[i], {point[i]}, none.Take()});
    }
    return records;
}

// The computed side is (0, -1, 0), which puts the offset at z = -0.5, as the mode 2 case of the
// next test shows. Height -0.5 agrees with it, while height 0.5 needs the opposite side, so the
// pair covers both keeping and turning the computed direction.
TEST(CgmGeomOffsetDirectionTest, FaceTakesTheSideItsEdgeLiesOn)
{
    constexpr std::int32_t faceKey = 8;
    for (const double height : {0.5, -0.5}) {
        SCOPED_TRACE(height);
        const rivu_test::ConvertedFace converted =
            rivu_test::ConvertFace(SweptFace(height, 0.5), faceKey);
        ASSERT_EQ(converted.status, kitNoError);
        const Kit_SmartPtr<Kit_Face>& face = converted.face;
        ASSERT_TRUE(face && face->GetSurface()) << converted.Why();
        for (const double u : {0.0, 0.5, 1.0}) {
            Kit_pnt p;
            ASSERT_EQ(face->GetSurface()->EvaluatePoint(u, 0, p), kitNoError);
            // The line v = 0 of the surface is the offset curve itself, from (1, 0, height) to (2,
            // 0, height). A surface on the wrong side would miss by 1, far more than the tolerance
            // of 1e-3.
            EXPECT_NEAR((p - Kit_pnt(1 + u, 0, height)).Norm(), 0, 1e-3) << u;
        }
    }
}

// Whether or not an offset applies, a curve has to come out. Without a side or a usable distance
// it lies on the basis line at z = 0.
TEST(CgmGeomOffsetDirectionTest, NoOffsetWithoutDistanceOrSide)
{
    constexpr std::int32_t basis = 1, derived = 2;
    const double origin[3] = {1, 0, 0}, along[3] = {1, 0, 0};
    const auto data = [](std::int32_t mode, double distance) {
        rivu_test::CgmValues v;
        v.Doubles({0, 0}).Int(mode).Doubles({distance, 0, 0, 0});
        // Only mode 2 carries the frame after the direction. In mode 1 the record ends with the
        // zero direction, so there is no axis to compute a side from.
        if (mode == 2) v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0});
        return v.Take();
    };
    struct Case {
        const char* name;
        std::int32_t mode;
        double distance;
        double z;  // of the result's start
    };
    // In the last case the tangent (1, 0, 0) crossed with the side (0, -1, 0) gives (0, 0, -1),
    // and 0.5 along it is z = -0.5. The distance 1e-11 is far below the tolerance used here, so
    // that case asks for a curve still lying on the basis.
    const Case cases[] = {
        {"no side in mode 1", 1, 0.5, 0},
        {"no distance", 2, 1e-11, 0},
        {"side computed in mode 2", 2, 0.5, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
            {100, basis, {}, rivu_test::CgmLineData(origin, along, 0, 1)},
            {110, derived, {basis}, data(c.mode, c.distance)},
        });
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Curve> curve = decoder.DecodeSpaceCurve(derived);
        ASSERT_TRUE(curve) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        // Both ends are compared, so the result has to keep the basis line's length and direction
        // as well as its height.
        EXPECT_NEAR((curve->GetStartPoint() - Kit_pnt(1, 0, c.z)).Norm(), 0, 1e-6);
        EXPECT_NEAR((curve->GetEndPoint() - Kit_pnt(2, 0, c.z)).Norm(), 0, 1e-6);
    }
}

}  // namespace
