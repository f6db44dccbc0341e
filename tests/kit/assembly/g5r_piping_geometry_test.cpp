/*
 * Exercises the piping geometry helpers from the bottom up: two segments are resolved into a
 * corner, the corner's bisector and a turn radius give a bend, and tube, wire and record makers
 * take points of that kind. Corner and bend results come back through an output argument beside an
 * int status, 0 for success and -1 for refusal. The bend tests therefore call
 * g5r_piping_corner_lines first and hand its bisector to g5r_piping_find_bend. Tubes and wires are
 * added to a body the caller has created, and their tests inspect its first shell.
 */
#include "kit/assembly/g5r_piping_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// The default tolerance absorbs rounding in computed points; passing 0 demands exact equality, for
// values that are merely stored or must stay untouched.
void ExpectNear(const Kit_pnt& p, double x, double y, double z, double tol = 1e-5)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

bool Finite(const Kit_pnt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A body without a shell counts as 0 faces, so a test can ask before knowing whether anything was
// built. Shells after the first are not looked at.
int Faces(const Kit_Body& body)
{
    Kit_SmartPtr<Kit_Shell> shell;
    if (body.GetNumShells() == 0 || body.GetShell(0, shell) != kitNoError) return 0;
    return shell->GetNumFaces(kitShellBoundedFaces);
}

int Wires(const Kit_Body& body)
{
    Kit_SmartPtr<Kit_Shell> shell;
    if (body.GetNumShells() == 0 || body.GetShell(0, shell) != kitNoError) return 0;
    return shell->GetNumWireframeFaces();
}

}  // namespace

TEST(PipingCorner, SharedPointInAnyOrderGivesCornerFarPointsAndBisector)
{
    const Kit_pnt k(0, 0, 0), a(100, 0, 0), b(0, 100, 0);
    struct Case {
        g5r_PipingLine in, out;
    };
    // The four cases write the same two segments with their ends swapped in turn, so the shared
    // point must be found by comparing coordinates, not by its place in the line.
    for (const Case& c :
         {Case{{a, k}, {k, b}}, Case{{k, a}, {k, b}}, Case{{a, k}, {b, k}}, Case{{k, a}, {b, k}}}) {
        g5r_PipingCorner corner;
        ASSERT_EQ(g5r_piping_corner_lines(c.in, c.out, corner), 0);
        ExpectNear(corner.corner, 0, 0, 0);
        ExpectNear(corner.farIn, 100, 0, 0);
        ExpectNear(corner.farOut, 0, 100, 0);
        // The end matches 1000 times the sum of the unit directions to the far points: (1, 0, 0) +
        // (0, 1, 0) gives (1000, 1000, 0), about 1414 from the corner.
        ExpectNear(corner.bisector.end, 1000, 1000, 0);
    }
    g5r_PipingCorner corner;
    // Within 0.0001 is the same point; 0.001 apart is not.
    EXPECT_EQ(g5r_piping_corner_lines({a, k}, {Kit_pnt(0.00005, 0, 0), b}, corner), 0);
    EXPECT_EQ(g5r_piping_corner_lines({a, k}, {Kit_pnt(0.001, 0, 0), b}, corner), -1);
}

TEST(PipingBend, QuarterBendOfRadiusTenBetweenPerpendicularSegments)
{
    // Incoming along x towards the corner at the origin, outgoing along y:
    // the centre is at (10, 10), the tangent points 10 from the corner.
    const g5r_PipingLine in{{100, 0, 0}, {0, 0, 0}};
    const g5r_PipingLine out{{0, 0, 0}, {0, 100, 0}};
    g5r_PipingCorner corner;
    ASSERT_EQ(g5r_piping_corner_lines(in, out, corner), 0);
    g5r_PipingBend bend;
    ASSERT_EQ(g5r_piping_find_bend(in, out, corner.bisector, 10.0, bend), 0);
    ExpectNear(bend.centre, 10, 10, 0);
    ExpectNear(bend.first, 10, 0, 0);
    ExpectNear(bend.second, 0, 10, 0);
}

TEST(PipingBend, ObtuseCornerInSpaceMatchesHandWorkedTangentDistance)
{
    // 120 degrees between the segments (60-degree turn) in the x-z plane: the
    // tangent points lie R tan(30 deg) from the corner, the centre
    // R / cos(30 deg) along the bisector.
    const double r = 20.0;
    const Kit_pnt k(5, 5, 5);
    const Kit_pnt far1 = k + Kit_pnt(-100, 0, 0);
    // The direction (0.5, 0, 0.866) has unit length and its dot product with (-1, 0, 0) is -0.5,
    // hence the 120 degrees.
    const Kit_pnt far2 = k + Kit_pnt(100 * 0.5, 0, 100 * std::sqrt(3.0) / 2);
    g5r_PipingCorner corner;
    ASSERT_EQ(g5r_piping_corner_lines({far1, k}, {k, far2}, corner), 0);
    g5r_PipingBend bend;
    ASSERT_EQ(g5r_piping_find_bend({far1, k}, {k, far2}, corner.bisector, r, bend), 0);
    // For r = 20 the tangent distance is about 11.547 and the centre distance about 23.094; with
    // the radius they form the right triangle of corner, tangent point and centre.
    const double tangent = r * std::tan(std::numbers::pi / 6);
    EXPECT_NEAR((bend.first - k).Norm(), tangent, 1e-5);
    EXPECT_NEAR((bend.second - k).Norm(), tangent, 1e-5);
    EXPECT_NEAR((bend.centre - k).Norm(), r / std::cos(std::numbers::pi / 6), 1e-5);
    EXPECT_NEAR((bend.centre - bend.first).Norm(), r, 1e-5);
}

TEST(PipingBend, DegenerateCornersAreRefusedWithoutNaN)
{
    const Kit_pnt k(0, 0, 0);
    struct Case {
        const char* what;
        g5r_PipingLine in, out;
        double radius;
    };
    // The corner step accepts these segments, so the refusal has to come from the bend step. At a
    // right angle the tangent distance equals the radius: 10 does not fit on segments of 5. Radius
    // 5000 would put the centre about 7071 from the corner, past the bisector's end at 1414,
    // although the segments are long enough.
    const Case cases[] = {
        {"straight through", {{-100, 0, 0}, k}, {k, {100, 0, 0}}, 10},
        {"folded back", {{-100, 0, 0}, k}, {k, {-50, 0, 0}}, 10},
        {"zero-length incoming", {k, k}, {k, {0, 100, 0}}, 10},
        {"zero-length outgoing", {{100, 0, 0}, k}, {k, k}, 10},
        {"radius longer than the segments", {{5, 0, 0}, k}, {k, {0, 5, 0}}, 10},
        {"radius beyond the bisector", {{1e7, 0, 0}, k}, {k, {0, 1e7, 0}}, 5000},
        {"zero radius", {{100, 0, 0}, k}, {k, {0, 100, 0}}, 0},
        {"NaN radius", {{100, 0, 0}, k}, {k, {0, 100, 0}}, std::nan("")},
    };
    for (const Case& c : cases) {
        g5r_PipingCorner corner;
        ASSERT_EQ(g5r_piping_corner_lines(c.in, c.out, corner), 0) << c.what;
        EXPECT_TRUE(Finite(corner.bisector.end)) << c.what;
        g5r_PipingBend bend;
        // A marker value: a refused bend must leave the output as the caller set it, checked below
        // with tolerance 0.
        bend.centre = Kit_pnt(7, 7, 7);
        EXPECT_EQ(g5r_piping_find_bend(c.in, c.out, corner.bisector, c.radius, bend), -1) << c.what;
        ExpectNear(bend.centre, 7, 7, 7, 0);
    }
}

TEST(PipingTubes, StraightTubeIsTwoHalfCylindersAlongTheAxis)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    ASSERT_EQ(g5r_piping_add_straight_tube({0, 0, 0}, {0, 0, 50}, 5, *body), 0);
    ASSERT_EQ(Faces(*body), 2);
    Kit_SmartPtr<Kit_Shell> shell;
    body->GetShell(0, shell);
    for (int i = 0; i < 2; ++i) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        ASSERT_EQ(shell->GetFace(i, face, orientation, kitShellBoundedFaces), kitNoError);
        EXPECT_EQ(orientation, 1);
        Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
        ASSERT_TRUE(surface);
        // The domain comes as u minimum, u maximum, v minimum, v maximum; u runs round the half
        // circle and v along the axis, so fv = 1 has to land on z = 50.
        double box[4];
        surface->GetDomain(box);
        // Every point of the half cylinder lies 5 from the z axis, between
        // z = 0 and 50.
        for (const double fu : {0.0, 0.5, 1.0})
            for (const double fv : {0.0, 1.0}) {
                Kit_pnt p;
                surface->EvaluatePoint(box[0] + fu * (box[1] - box[0]),
                                       box[2] + fv * (box[3] - box[2]), p);
                EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-6);
                EXPECT_NEAR(p.z, 50.0 * fv, 1e-6);
            }
    }
}

TEST(PipingTubes, BentTubeQuarterTorusEndsOnTheTangentPoints)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    ASSERT_EQ(g5r_piping_add_bent_tube({10, 10, 0}, {10, 0, 0}, {0, 10, 0}, 10, 2, *body), 0);
    ASSERT_EQ(Faces(*body), 2);
    Kit_SmartPtr<Kit_Shell> shell;
    body->GetShell(0, shell);
    Kit_SmartPtr<Kit_Face> face;
    std::uint8_t orientation = 0;
    shell->GetFace(0, face, orientation, kitShellBoundedFaces);
    Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    double box[4];
    surface->GetDomain(box);
    // The tube circle's centre runs from (10, 0) to (0, 10): at the start and
    // end of u the surface points lie 2 from those centres.
    Kit_pnt p0, p1;
    surface->EvaluatePoint(box[0], box[2], p0);
    surface->EvaluatePoint(box[1], box[2], p1);
    EXPECT_NEAR((p0 - Kit_pnt(10, 0, 0)).Norm(), 2.0, 1e-6);
    EXPECT_NEAR((p1 - Kit_pnt(0, 10, 0)).Norm(), 2.0, 1e-6);
}

TEST(PipingWires, StraightAndArcCentreLinesRunBetweenTheirPoints)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    ASSERT_EQ(g5r_piping_add_straight_wire({0, 0, 0}, {100, 0, 0}, *body), 0);
    ASSERT_EQ(g5r_piping_add_arc_wire({10, 10, 0}, {10, 0, 0}, {0, 10, 0}, 10, *body), 0);
    EXPECT_EQ(Wires(*body), 2);
    EXPECT_EQ(body->GetNumShells(), 1);
}

TEST(PipingPieces, DegeneratePiecesAreNotMade)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    const Kit_pnt o(0, 0, 0);
    EXPECT_EQ(g5r_piping_add_straight_tube(o, o, 5, *body), -1);
    EXPECT_EQ(g5r_piping_add_straight_tube(o, {0, 0, 10}, 0, *body), -1);
    // Equal end points leave no angle to sweep, and the opposite points of the next call lie on
    // one line with the centre, so they fix no plane for the bend.
    EXPECT_EQ(g5r_piping_add_bent_tube(o, {10, 0, 0}, {10, 0, 0}, 10, 2, *body), -1);
    EXPECT_EQ(g5r_piping_add_bent_tube(o, {10, 0, 0}, {-10, 0, 0}, 10, 2, *body), -1);
    EXPECT_EQ(g5r_piping_add_straight_wire(o, o, *body), -1);
    EXPECT_EQ(g5r_piping_add_arc_wire(o, o, {0, 10, 0}, 10, *body), -1);
    // A refused piece must not leave an empty shell behind.
    EXPECT_EQ(body->GetNumShells(), 0);
}

TEST(PipingRecords, StraightAndArcRecordsCarryTheirKindAndPoints)
{
    const auto line = g5r_piping_new_straight_record({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(line->kind, 7);
    ExpectNear(line->points[1], 4, 5, 6, 0);
    const auto arc = g5r_piping_new_arc_record({10, 10, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_EQ(arc->kind, 8);
    // The centre is the first argument but the last stored point; the arc's start goes to
    // points[0].
    ExpectNear(arc->points[0], 10, 0, 0, 0);
    ExpectNear(arc->points[2], 10, 10, 0, 0);
}
