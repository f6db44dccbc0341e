// Edges and curves on surfaces: limits by p-curve type, an edge on a plane
// bounded by its vertices and placed in space, and the surfaces that cannot
// place a curve on the record road; an edge on a cylinder is the image of
// its p-curve.
#include "kit/cgm/g5r_cgm_record_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_surface_domain.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using Curve = rivu_test::RecordCurve;

// One (parameter, span) pair of a vertex point, older layout.
std::vector<std::uint8_t> Pairs(double t, std::int32_t span = 1)
{
    CgmValues v;
    v.Tagged(1).Double(t).Int(span);
    return v.Take();
}

std::vector<std::uint8_t> Bytes(CgmValues& values) { return values.Take(); }

struct VertexParameter {
    double t;
    std::int32_t span;
};

// Edge 60 on the curve on surface 61 over the p-curve 64 on support 65; its
// vertices list 61 at the parameters given.
rivu_test::CgmTestStream EdgeOver(int curveType, std::vector<std::uint8_t> curve, int supportType,
                                  std::vector<std::uint8_t> support, VertexParameter start,
                                  VertexParameter end)
{
    CgmValues list;
    list.Int32(0).Doubles({-1e6, 1e6, 0}).Int32(0);
    CgmValues vertex;
    vertex.Tagged(0);
    const std::vector<std::uint8_t> v = vertex.Take();
    return rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 62, 63}, {1}},
                                      {192, 61, {64}, Bytes(list)},
                                      {510, 62, {70}, v},
                                      {510, 63, {72}, v},
                                      {curveType, 64, {65}, std::move(curve)},
                                      {supportType, 65, {}, std::move(support)},
                                      {13, 70, {71}, {}},
                                      {14, 71, {61}, Pairs(start.t, start.span)},
                                      {13, 72, {73}, {}},
                                      {14, 73, {61}, Pairs(end.t, end.span)}});
}

// The edge over the line u = v = t (t 0..5) between the parameters 1 and 3.
rivu_test::CgmTestStream EdgeOn(int supportType, std::vector<std::uint8_t> support)
{
    CgmValues line;
    line.Doubles({0, 0, 1, 1, 0, 5});
    return EdgeOver(150, line.Take(), supportType, std::move(support), {1, 1}, {3, 1});
}

// Whether the curve runs between the two points, either way round.
bool RunsBetween(const St_curve_entity* curve, const St_coords& a, const St_coords& b)
{
    St_coords first, last;
    st_curve_start_point(curve, &first);
    st_curve_end_point(curve, &last);
    const auto near = [](const St_coords& p, const St_coords& q) {
        return std::hypot(p.x - q.x, std::hypot(p.y - q.y, p.z - q.z)) < 1e-6;
    };
    const bool on = (near(first, a) && near(last, b)) || (near(first, b) && near(last, a));
    if (!on) {
        ADD_FAILURE() << first.x << " " << first.y << " " << first.z << " -> " << last.x << " "
                      << last.y << " " << last.z;
    }
    return on;
}

St_coords Point(double x, double y, double z)
{
    St_coords p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// The plane x = 10 with u along y and v along z.
std::vector<std::uint8_t> PlaneData()
{
    CgmValues v;
    v.Doubles({10, 0, 0}).Byte(0).Doubles({0, 1, 0, 0, 0, 1, 20, 30, 0, 0, 0, 0});
    return v.Take();
}

class CgmRecordEdgesTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordEdgesTest, LimitsFollowThePCurveType)
{
    struct Case {
        std::int32_t type;
        double u0, u1;
        double start, end;
        std::uint8_t startRelative, endRelative;
        double box0, box1;
    };
    const Case cases[] = {
        {160, 2, 4, 2, 4, 0, 0, 1.8, 4.2},
        {160, -1, 12, 0, 0, 1, 1, 0, 10},  // wider than the read range: unchanged
        {150, 2, 4, 2, 4, 0, 0, 2, 4},
        {170, -1, 12, -1, 12, 0, 0, -2.3, 13.3},
        {170, 2, 4, 0, 0, 1, 1, 0, 10},
        {160, 1e50, -1e50, 0, 0, 1, 1, 0, 10},  // nothing wanted
        {151, 2, 4, 0, 0, 1, 1, 0, 10},
    };
    for (const Case& c : cases) {
        g5r_CgmCurveLimits limits;
        double box[2] = {0, 10};
        g5r_cgm_update_curve_limits(c.type, c.u0, c.u1, box, limits);
        EXPECT_DOUBLE_EQ(limits.start, c.start) << c.type << " " << c.u0;
        EXPECT_DOUBLE_EQ(limits.end, c.end) << c.type << " " << c.u0;
        EXPECT_EQ(limits.startRelative, c.startRelative) << c.type << " " << c.u0;
        EXPECT_EQ(limits.endRelative, c.endRelative) << c.type << " " << c.u0;
        EXPECT_NEAR(box[0], c.box0, 1e-12) << c.type << " " << c.u0;
        EXPECT_NEAR(box[1], c.box1, 1e-12) << c.type << " " << c.u0;
    }
}

TEST_F(CgmRecordEdgesTest, EdgeOnAPlaneIsBoundedByItsVerticesAndPlaced)
{
    auto stream = EdgeOn(200, PlaneData());
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
    ASSERT_EQ(curve.reference->kind, 100);
    EXPECT_EQ(curve.reference->header.source_id, 60);
    const auto* line = static_cast<const St_line*>(curve.reference->item);
    EXPECT_NEAR(line->start->x, 10, 1e-12);
    EXPECT_NEAR(line->start->y, 1, 1e-12);
    EXPECT_NEAR(line->start->z, 1, 1e-12);
    EXPECT_NEAR(line->end->x, 10, 1e-12);
    EXPECT_NEAR(line->end->y, 3, 1e-12);
    EXPECT_NEAR(line->end->z, 3, 1e-12);

    // End points only.
    St_coords start, end;
    double box[4] = {1e50, -1e50, 1e50, -1e50};
    ASSERT_EQ(
        g5r_cgm_read_surface_curve(*stream.reader, 61, nullptr, box, nullptr, &start, &end, 0), 0);
    EXPECT_NEAR(start.y, 0, 1e-12);
    EXPECT_NEAR(end.z, 5, 1e-12);
}

TEST_F(CgmRecordEdgesTest, EdgeOnACylinderIsTheImageOfItsPCurve)
{
    // The cylinder of radius 2 about the z axis; the p-curve is a diagonal
    // line in its parameters, so its image winds round the axis while it
    // climbs. The curve and the end points alone must agree.
    CgmValues cylinder;
    cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 1, 0, 1, 1, 1, 0});
    auto stream = EdgeOn(201, cylinder.Take());
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
    ASSERT_EQ(curve.reference->kind, 126);
    St_coords first, last;
    st_curve_start_point(curve.reference, &first);
    st_curve_end_point(curve.reference, &last);
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(st_curve_get_range(curve.reference, &t0, &t1));
    double angleSpan = 0, previous = std::atan2(first.y, first.x);
    for (int i = 0; i <= 20; ++i) {
        St_coords p;
        ASSERT_EQ(st_curve_eval_point(curve.reference, t0 + (t1 - t0) * i / 20, &p), 0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-6) << i;
        const double angle = std::atan2(p.y, p.x);
        angleSpan += std::remainder(angle - previous, 2 * M_PI);
        previous = angle;
    }
    EXPECT_GT(std::fabs(angleSpan), 0.1);
    EXPECT_GT(std::fabs(last.z - first.z), 0.1);

    // The whole curve on surface and its end points alone agree.
    Curve whole;
    double box[4] = {1e50, -1e50, 1e50, -1e50};
    ASSERT_EQ(g5r_cgm_read_surface_curve(*stream.reader, 61, whole.reference, box, nullptr, nullptr,
                                         nullptr, 0),
              0);
    St_coords start, end, wholeStart, wholeEnd;
    double endsBox[4] = {1e50, -1e50, 1e50, -1e50};
    ASSERT_EQ(
        g5r_cgm_read_surface_curve(*stream.reader, 61, nullptr, endsBox, nullptr, &start, &end, 0),
        0);
    st_curve_start_point(whole.reference, &wholeStart);
    st_curve_end_point(whole.reference, &wholeEnd);
    const auto distance = [](const St_coords& a, const St_coords& b) {
        return std::hypot(a.x - b.x, std::hypot(a.y - b.y, a.z - b.z));
    };
    EXPECT_NEAR(distance(start, wholeStart), 0, 1e-6);
    EXPECT_NEAR(distance(end, wholeEnd), 0, 1e-6);
    EXPECT_GT(distance(wholeStart, wholeEnd), distance(first, last));
}

TEST_F(CgmRecordEdgesTest, SplinePCurveOnACylinderTurnsWithItsAngle)
{
    // The cylinder of radius 2 about z stores angles times the radius. The
    // quintic spline p-curve passes its nodes at (angle 0, height 0),
    // (pi/2, 0.5) and (pi/4, 1): it turns a quarter and comes back to end
    // inside its own range. The image must end at the eighth turn: a spline
    // basis has no control points for the box mapping to move, so left as
    // it is its angle stays in stored units (twice the angle, clamped to
    // the surface's quarter). The second node starts span 2: the end is 1
    // into it.
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double pi = M_PI;
    const std::vector<rivu_test::CgmHermiteNode> nodes = {
        {0, 0, 0, 0, 0.5, 0, 0}, {1, pi, 0.5, 0, 0.5, 0, 0}, {2, pi / 2, 1, 0, 0.5, 0, 0}};
    auto stream =
        EdgeOver(160, rivu_test::CgmHermite2DData(nodes, 0, 2, 0), 201,
                 rivu_test::CgmCylinderData(origin, x, y, 2, 0, 4 * pi, 0, 1, 1), {0, 1}, {1, 2});
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
    const double r = std::sqrt(2.0);
    EXPECT_TRUE(RunsBetween(curve.reference, Point(2, 0, 0), Point(r, r, 1)));
}

TEST_F(CgmRecordEdgesTest, HelixOnACylinderClimbsWithItsAngle)
{
    // The p-curve climbs one unit per radian round the cylinder of radius 2
    // (angles stored times the radius), over two radians. The cylinder's
    // NURBS form runs its arcs unevenly in angle: taken as angles its
    // parameters put the image up to about 0.01 off the helix between the
    // arcs' ends.
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    CgmValues line;
    line.Doubles({0, 0, 2, 1, 0, 2});
    auto stream =
        EdgeOver(150, line.Take(), 201,
                 rivu_test::CgmCylinderData(origin, x, y, 2, 0, 4 * M_PI, 0, 2, 1), {0, 1}, {2, 1});
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
    EXPECT_TRUE(RunsBetween(curve.reference, Point(2, 0, 0),
                            Point(2 * std::cos(2.0), 2 * std::sin(2.0), 2)));
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(st_curve_get_range(curve.reference, &t0, &t1));
    for (int i = 0; i <= 40; ++i) {
        St_coords p;
        ASSERT_EQ(st_curve_eval_point(curve.reference, t0 + (t1 - t0) * i / 40, &p), 0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-6) << i;
        EXPECT_NEAR(std::atan2(p.y, p.x), p.z, 1e-6) << i;
    }
}

TEST_F(CgmRecordEdgesTest, EdgeAlongAConeRunsItsLine)
{
    // The cone through the unit circle about z whose lines leave it at 60
    // degrees to the plane (stored lengths run along those lines, towards
    // D3); the p-curve runs along the line at angle a over the lengths
    // 0..2. The record cone converts over a unit height unless given its
    // trims, and measures heights along its axis. Angles turn from D1
    // towards D2: with D2 = -y the frame is left-handed and the record's
    // axis D1 x D2 points against D3 (the lines went down).
    const double pi = M_PI;
    struct Case {
        const char* name;
        double d2y, angle;
        St_coords start, end;
    };
    const double h = std::sqrt(3.0);
    const Case cases[] = {
        {"right-handed", 1, 0, Point(1, 0, 0), Point(2, 0, h)},
        {"right-handed, quarter turn", 1, pi / 2, Point(0, 1, 0), Point(0, 2, h)},
        {"left-handed", -1, 0, Point(1, 0, 0), Point(2, 0, h)},
        {"left-handed, quarter turn", -1, pi / 2, Point(0, -1, 0), Point(0, -2, h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues cone;
        cone.Doubles({0, 0, 0, 1, 0, 0, 0, c.d2y, 0, 0, 0, 1});
        cone.Doubles({pi / 3, 1, 0, 2 * pi, 0, 2, 1, 1, 0, 0, 2 * pi});
        CgmValues line;
        line.Doubles({c.angle, 0, 0, 1, 0, 2});
        auto stream = EdgeOver(150, line.Take(), 202, cone.Take(), {0, 1}, {2, 1});
        Curve curve;
        ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
        EXPECT_TRUE(RunsBetween(curve.reference, c.start, c.end));
    }
}

TEST_F(CgmRecordEdgesTest, EdgeAcrossATorusTurnsItsProfileTowardsTheAxis)
{
    // The torus about z of radii 5 and 1; the p-curve runs at longitude a
    // (stored as a times the longitude scale 5) along the profile from 0
    // to a quarter turn, stored as the angle times the profile scale c.
    // The profile turns from the reference direction towards the axis:
    // (6, 0, 0) to (5, 0, 1) at longitude 0 (it ran to (5, 0, -1)), and the
    // profile's lengths are divided by c (with c = 2 the edge ended half a
    // turn round, at (4, 0, 0)).
    const double pi = M_PI;
    struct Case {
        double c, longitude;
        St_coords start, end;
    };
    const Case cases[] = {
        {1, 0, Point(6, 0, 0), Point(5, 0, 1)},
        {2, 0, Point(6, 0, 0), Point(5, 0, 1)},
        {2, pi / 2, Point(0, 6, 0), Point(0, 5, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "c " << c.c << " longitude " << c.longitude);
        CgmValues torus;
        torus.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 2 * pi, 0, 2 * pi});
        torus.Doubles({0, pi / 2, 0, 2 * pi, 5, c.c, 0});
        CgmValues line;
        line.Doubles({5 * c.longitude, 0, 0, 1, 0, c.c * pi / 2});
        auto stream = EdgeOver(150, line.Take(), 204, torus.Take(), {0, 1}, {c.c * pi / 2, 1});
        Curve curve;
        ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
        EXPECT_TRUE(RunsBetween(curve.reference, c.start, c.end));
    }
}

TEST_F(CgmRecordEdgesTest, EdgeAlongARulingKeepsTheRailsParameter)
{
    // Rail 1 runs along x, rail 2 along (1, 0, 1) two above it (nodes 0, 1,
    // 2; v 1 on rail 1, 3 on rail 2); the edge runs along the ruling at
    // u = 1.5. The surface read for it converts its rails around 1.5 only;
    // its NURBS form ran over (0, 1) along them and the edge landed at the
    // end of that piece (u 1.6).
    std::vector<rivu_test::CgmRuledNode> nodes;
    for (const double t : {0.0, 1.0, 2.0}) {
        nodes.push_back({t, {t, 0, 0}, {1, 0, 0}, {t, 2, t}, {1, 0, 1}});
    }
    CgmValues line;
    line.Doubles({1.5, 1, 0, 1, 0, 2});
    auto stream = EdgeOver(150, line.Take(), 243,
                           rivu_test::CgmRuledSurfaceData(nodes, 1, 3, false), {0, 1}, {2, 1});
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 0);
    EXPECT_TRUE(RunsBetween(curve.reference, Point(1.5, 0, 0), Point(1.5, 2, 1.5)));
}

TEST_F(CgmRecordEdgesTest, CurvesOnSurfacesKeepTheParametersOfTheirPCurves)
{
    // The image of a p-curve on a non-planar surface comes out over
    // parameters of its own: they must be carried onto the p-curve's, or a
    // stream parameter lands elsewhere on the curve. The edge bounded by
    // the vertex parameters t0..t1 runs over t0..t1, its point at the middle
    // parameter is the point on the curve there, and the vertex points
    // (read alone, as points on the curve) are its ends, also with no span
    // stored (0: a line has one; left unbounded, a point landed at the
    // whole line's end). Cylinder and cone, the line p-curve (0.6 t, 0.8 t)
    // (t 0..5) and the line along the cone's angle 0.
    const double pi = M_PI;
    CgmValues cylinder;
    cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6, 0, 6, 1, 1, 0});
    CgmValues cone;
    cone.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    cone.Doubles({pi / 3, 1, 0, 2 * pi, 0, 2, 1, 1, 0, 0, 2 * pi});
    CgmValues diagonal, along;
    diagonal.Doubles({0, 0, 0.6, 0.8, 0, 5});
    along.Doubles({0, 0, 0, 1, 0, 2});
    struct Case {
        const char* name;
        std::int32_t supportType;
        std::vector<std::uint8_t> support, line;
        double t0, t1;
    };
    const Case cases[] = {
        {"cylinder", 201, cylinder.Take(), diagonal.Take(), 1, 3},
        {"cone", 202, cone.Take(), along.Take(), 0.5, 1.5},
    };
    const auto distance = [](const St_coords& p, const St_coords& q) {
        return std::hypot(p.x - q.x, std::hypot(p.y - q.y, p.z - q.z));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bounded = EdgeOver(150, c.line, c.supportType, c.support, {c.t0, 1}, {c.t1, 1});
        Curve curve;
        ASSERT_EQ(g5r_cgm_read_edge(*bounded.reader, 60, curve.reference), 0);
        double r0 = 0, r1 = 0;
        ASSERT_TRUE(st_curve_get_range(curve.reference, &r0, &r1));
        EXPECT_NEAR(r0, c.t0, 1e-9);
        EXPECT_NEAR(r1, c.t1, 1e-9);
        const double middle = (c.t0 + c.t1) / 2;
        St_coords first, last, halfway, onCurve;
        st_curve_start_point(curve.reference, &first);
        st_curve_end_point(curve.reference, &last);
        ASSERT_EQ(st_curve_eval_point(curve.reference, middle, &halfway), 0);
        auto atMiddle = EdgeOver(150, c.line, c.supportType, c.support, {middle, 1}, {c.t1, 1});
        ASSERT_EQ(g5r_cgm_read_point_geometry(*atMiddle.reader, 70, &onCurve), 0);
        EXPECT_LT(distance(halfway, onCurve), 1e-3);
        for (const std::int32_t span : {1, 0}) {
            auto stream =
                EdgeOver(150, c.line, c.supportType, c.support, {c.t0, span}, {c.t1, span});
            St_coords a, b;
            ASSERT_EQ(g5r_cgm_read_point_geometry(*stream.reader, 70, &a), 0);
            ASSERT_EQ(g5r_cgm_read_point_geometry(*stream.reader, 72, &b), 0);
            EXPECT_LT(distance(a, first), 1e-3) << span;
            EXPECT_LT(distance(b, last), 1e-3) << span;
        }
    }
}

TEST_F(CgmRecordEdgesTest, CompressedVertexParametersWithoutASpanBoundTheEdge)
{
    // The compressed sheet over the box u 0..4, v 0..2; its first edge runs
    // along its fin v = 0. The start point's parameter is stored (1, span
    // 0) where the sheet's takes the start of the fin: spans count from 1,
    // and read as 0 the start was left unbounded (the whole fin).
    using K = rivu_test::CgmSheetKeys;
    const double box[4] = {0, 4, 0, 2};
    std::vector<CgmRecord> records = rivu_test::CgmCompressedSheetRecords(box, 5);
    CgmValues start(true, true);
    start.Byte(0x08).Double(1).Compact(0);
    for (CgmRecord& record : records) {
        if (record.key == K::start) record.data = start.Take();
    }
    auto stream = rivu_test::ReadCompressedObjects(records);
    Curve curve;
    ASSERT_EQ(g5r_cgm_read_edge(*stream.reader, K::edge, curve.reference), 0);
    EXPECT_TRUE(RunsBetween(curve.reference, Point(1, 0, 5), Point(4, 0, 5)));
}

TEST_F(CgmRecordEdgesTest, EdgesThatCannotBePlacedAreRefused)
{
    // A missing support and a bad plane fail the read; a non-edge is refused.
    CgmValues shortPlane;
    shortPlane.Doubles({10, 0});
    struct Case {
        const char* name;
        int type;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"cut plane", 200, shortPlane.Take()},
        {"no surface type", 13, {}},
    };
    for (const Case& c : cases) {
        auto stream = EdgeOn(c.type, c.data);
        Curve curve;
        EXPECT_EQ(g5r_cgm_read_edge(*stream.reader, 60, curve.reference), 1) << c.name;
        EXPECT_EQ(curve.reference->item, nullptr) << c.name;
        EXPECT_EQ(g5r_cgm_read_edge(*stream.reader, 61, curve.reference), 1) << c.name;
    }
}

TEST_F(CgmRecordEdgesTest, CirclesOnNurbsSurfacesTakeTheirCentreFromTheKnots)
{
    auto circle = [](std::int32_t ku, std::int32_t kv) {
        CgmValues v;
        v.Doubles({0.5, 0.25}).Int32(ku).Int32(kv).Doubles({2, 0, 4, 1, 0});
        return v.Take();
    };
    CgmValues plane;
    plane.Doubles({0, 0, 0}).Byte(0).Doubles({1, 0, 0, 0, 1, 0, 20, 30, 0, 0, 0, 0});
    auto stream = rivu_test::ReadCgmObjects({{151, 1, {10}, circle(2, 1)},
                                             {151, 2, {10}, circle(9, 1)},
                                             {151, 3, {11}, circle(2, 1)},
                                             {231, 10, {}, rivu_test::CgmNurbsSurfaceData()},
                                             {200, 11, {}, plane.Take()}});
    struct Case {
        std::int32_t key;
        double u, v;
    };
    // Knots 7 (u index 2) and 3 (v index 1); an index outside the knots and
    // a plane leave the centre as stored.
    const Case cases[] = {{1, 7.5, 3.25}, {2, 0.5, 0.25}, {3, 0.5, 0.25}};
    for (const Case& c : cases) {
        Curve curve;
        St_surface_entity* surface = st_make<St_surface_entity>();
        std::int32_t type = 0;
        double surfaceBox[4] = {};
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        ASSERT_EQ(g5r_cgm_read_pcurve_and_surface(*stream.reader, c.key, curve.reference, surface,
                                                  type, surfaceBox, box, nullptr, 0),
                  0)
            << c.key;
        st_free_surface_entity(surface);
        const auto* trimmed = static_cast<const St_trimmed_curve*>(curve.reference->item);
        const auto* conic = static_cast<const St_conic*>(trimmed->basis_curve->item);
        const auto* placement = static_cast<const St_axis2_placement_3d*>(conic->position->item);
        EXPECT_DOUBLE_EQ(placement->location->x, c.u) << c.key;
        EXPECT_DOUBLE_EQ(placement->location->y, c.v) << c.key;
        EXPECT_NEAR(trimmed->trim1[1].point()->x, c.u + 2, 1e-12) << c.key;
    }
}

}  // namespace

namespace {

// An edge whose only curve is a curve on a surface over a fin given by
// points (155): when that does not read, the edge's points stand for it.
TEST_F(CgmRecordEdgesTest, AnEdgeOverAFinOfPointsIsThePolylineOfItsPoints)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {200, 71, {}, PlaneData()},
        {155, 70, {71}, {}},
        {191, 72, {70}, {}},
        {511, 73, {72}, {}},
    });
    // From release 10 on the points are the tessellation's.
    stream.reader->versionNumber = 21;
    g5r_cgm_point_list_services().tessellationPoints = [](std::int32_t key) {
        if (key != 73) return std::vector<St_coords*>{};
        return std::vector<St_coords*>{st_new_coords_xyz(0, 0, 0), st_new_coords_xyz(1, 0, 0),
                                       st_new_coords_xyz(1, 2, 0)};
    };
    Curve curve;
    const int read = g5r_cgm_read_edge(*stream.reader, 73, curve.reference);
    g5r_cgm_point_list_services().reset();
    ASSERT_EQ(read, 0);
    ASSERT_EQ(curve.reference->kind, 101);
    EXPECT_EQ(curve.reference->header.source_id, 73);
    const auto* polyline = static_cast<const St_polyline*>(curve.reference->item);
    ASSERT_EQ(polyline->count, 3);
    EXPECT_EQ(polyline->points[2]->y, 2);
}

}  // namespace
