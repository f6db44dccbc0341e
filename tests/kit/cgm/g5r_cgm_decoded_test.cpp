// The one decode step of CGM curves and surfaces: its values, and both roads
// built from them placing the same points at the same stream parameters.
#include "kit/cgm/g5r_cgm_decoded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/records/st_constructors.h"
#include "kit/surfaces/kit_surface.h"
#include "tests/kit/cgm/cgm_decoded_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_road_compare.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmDoubles;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using CgmDecodedTest = rivu_test::CgmFreshStateTest;

// A quadratic NURBS curve (knots 0, 1, 2 with base 1, multiplicities 3, 1,
// 3) through four points, trimmed at knot-relative (1, 0.5) and (2, -0.25);
// weights when rational.
std::vector<std::uint8_t> Nurbs(const std::vector<double>& knots, bool rational = false)
{
    CgmValues v;
    v.Int32(2).Double(0).Int32(3).Int32(1);
    for (double k : knots) v.Double(k);
    v.Int32(3).Int32(1).Int32(3);
    v.Short(rational ? 1 : 0).Doubles({0, 0, 0, 1, 2, 0, 2, 2, 1, 3, 0, 1});
    if (rational) v.Doubles({1, 0.5, 2, 1});
    v.Short(1).Short(2).Doubles({0.5, -0.25, 0, 0});
    return v.Take();
}

// A 3D quintic Hermite spline over nodes 0, 1, 3 of x = t^2, y = t, z = 2
// (values, first and second derivatives), its range at its end nodes (as
// every real one's: the record road trims space splines there).
std::vector<std::uint8_t> Spline()
{
    CgmValues v;
    v.Int32(5).Double(0).Int32(3).Int32(-1).Doubles({0, 1, 3}).Int32(0).Int32(0).Int32(0);
    v.Short(3);
    v.Doubles({0, 1, 9, 0, 1, 3, 2, 2, 2});  // values x, y, z
    v.Doubles({0, 2, 6, 1, 1, 1, 0, 0, 0});  // first derivatives
    v.Short(1);
    v.Doubles({2, 2, 2, 0, 0, 0, 0, 0, 0});  // second derivatives
    v.Doubles({0, 3});
    return v.Take();
}

// A bilinear NURBS surface over u knots 5, 7 and v knots 3, 4.
std::vector<std::uint8_t> NurbsSurface(double lastUKnot = 7)
{
    CgmValues v;
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({5, lastUKnot}).Int32(2).Int32(2);
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({3, 4}).Int32(2).Int32(2);
    v.Short(0);
    for (int i = 0; i < 4; ++i) v.Doubles({2.0 * (i / 2), 1.0 * (i % 2), 0.5 * i});
    for (int i = 0; i < 4; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    for (int i = 0; i < 3; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    return v.Take();
}

// A plane at (1, 0, 0) along the two directions, u max = v max = 1 (this
// release's planes have a flags byte, 0: every value present).
std::vector<std::uint8_t> Plane(std::initializer_list<double> directions)
{
    CgmValues v;
    v.Doubles({1, 0, 0}).Byte(0).Doubles(directions).Doubles({1, 1, 0, 0, 0, 0});
    return v.Take();
}

std::vector<std::uint8_t> Circle2D()
{
    CgmValues v;
    v.Doubles({1, 1}).Int32(0).Int32(0).Doubles({2, 1, 5, 1, 0});
    return v.Take();
}

std::vector<std::uint8_t> Ellipse2D()
{
    CgmValues v;
    v.Doubles({1, 1}).Int32(0).Int32(0).Doubles({3, 1, 0.5, -2, 2, 2, 0});
    return v.Take();
}

// The 2D form of the NURBS curve above: rational flag first, no trailer.
std::vector<std::uint8_t> Nurbs2D()
{
    CgmValues v;
    v.Short(0).Int32(2).Double(0).Int32(3).Int32(1).Doubles({0, 1, 2}).Int32(3).Int32(1).Int32(3);
    v.Doubles({0, 0, 1, 2, 2, 2, 3, 0});
    v.Short(1).Short(2).Doubles({0.5, -0.25, 0, 0}).Byte(0);
    return v.Take();
}

// A quintic Hermite p-curve, u = t, v = t^3 - t over nodes 0, 0.5, 2,
// trimmed to 0.25 .. 1.5.
std::vector<std::uint8_t> Hermite2D()
{
    std::vector<rivu_test::CgmHermiteNode> nodes;
    for (double t : {0.0, 0.5, 2.0})
        nodes.push_back({t, t, t * t * t - t, 1, 3 * t * t - 1, 0, 6 * t});
    return rivu_test::CgmHermite2DData(nodes, 0.25, 1.5);
}

// One object of every decoded type, in an older release's stream.
rivu_test::CgmTestStream EveryType()
{
    return rivu_test::ReadCgmObjects({
        // 100: origin (1, 2, 3), direction (0.6, 0.8, 0), scale 1, t 0.5 .. 3.
        {100, 1, {}, CgmDoubles({1, 2, 3, 0.6, 0.8, 0, 1, 0.5, 3})},
        // 101: radius 2 about (1, 2, 3) in a tilted plane, t 0.5 .. 4.
        {101, 2, {}, CgmDoubles({1, 2, 3, 1, 0, 1, 0, 1, 0, 2, 0.5, 4, 1, 0})},
        // 102: semi-axes 3 and 1 about (0, 0, 1), t -1 .. 4.
        {102, 3, {}, CgmDoubles({0, 0, 1, 0, 1, 0, 0, 0, 1, 3, 1, -1, 4, 0, 0})},
        {120, 4, {}, Spline()},
        // 100 of scale 2: the stream's t runs at twice the direction.
        {100, 7, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 2, 0.5, 3})},
        {130, 5, {}, Nurbs({0, 1, 2})},
        {130, 6, {}, Nurbs({0, 1, 2}, true)},
        {200, 10, {}, Plane({1, 0, 0, 0, 1, 0})},
        // 201: radius 2 about the z axis; k 1.5, t 1; s 0 .. 6, l -1 .. 4.
        {201, 11, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6, -1, 4, 1.5, 1, 0})},
        // 202: half-angle 0.3 from the axis, radius 1, h 2, k 2, t 1, m 0.
        {202, 12, {}, CgmDoubles({0,   0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
                                  0.3, 1, 0, 6, 0, 2, 2, 1, 0, 0, 0})},
        // 203: radius 3 at (1, 1, 1); longitude 0 .. 6, latitude -1 .. 1.2; k 2.
        {203, 13, {}, CgmDoubles({1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 6, -1, 1.2, 2, 0})},
        // 204: radii 5 and 1, j 2, c 0.5.
        {204, 14, {}, CgmDoubles({0, 0, 0, 1, 0,    0, 0,    1, 0,    0, 0,   1, 5,
                                  1, 0, 0, 0, 6.28, 0, 6.28, 0, 6.28, 2, 0.5, 0})},
        {231, 15, {}, NurbsSurface()},
        // 151: radius 2 about (1, 1), knot indexes 0, t 1 .. 5, second value 1.
        {151, 20, {}, Circle2D()},
        // 152: semi-axes 3 and 1 at 0.5 rad about (1, 1), t -2 .. 2, placement scale 2.
        {152, 21, {}, Ellipse2D()},
        {170, 22, {}, Nurbs2D()},
        {160, 23, {}, Hermite2D()},
    });
}

TEST_F(CgmDecodedTest, BothRoadsPlaceTheSamePointsOnEveryType)
{
    auto stream = EveryType();
    // Not 7: the record road places a point on a line without its scale.
    for (const std::int32_t key : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareCurveRoads(*stream.reader, key, 1e-9, c));
        EXPECT_EQ(c.agreed, 5) << "worst " << c.worst << " at " << c.where << "; direct only "
                               << c.directOnly << ", record only " << c.recordOnly;
    }
    // Both ends of every curve, plane ones included, trimmed to their range.
    for (const std::int32_t key : {1, 2, 3, 4, 5, 6, 7, 20, 21, 22, 23}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareCurveEnds(*stream.reader, key, 1e-9, c));
        EXPECT_EQ(c.agreed, 2) << "worst " << c.worst << " at " << c.where << "; direct only "
                               << c.directOnly << ", record only " << c.recordOnly;
    }
    for (const std::int32_t key : {10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareSurfaceRoads(*stream.reader, key, 1e-9, c));
        EXPECT_EQ(c.agreed, 9) << "worst " << c.worst << " at " << c.where << "; direct only "
                               << c.directOnly << ", record only " << c.recordOnly;
    }
}

// A mirrored part stores each cone, sphere and torus with its frame
// mirrored: origin and all three directions, so the frame is left-handed
// (second opposite third x first). Each still turns from its first
// direction towards its second and its profile towards its third: at every
// stream parameter it places the mirror image of its original's point (the
// edges of a real mirrored part meet their vertices only so), on both roads.
TEST_F(CgmDecodedTest, MirroredFramesPlaceTheMirrorImageOnBothRoads)
{
    // A tilted right-handed frame and its mirror image in the plane x = 0.
    const std::vector<double> frame = {1,       2,      3,      2. / 3, 2. / 3,  1. / 3,
                                       -2. / 3, 1. / 3, 2. / 3, 1. / 3, -2. / 3, 2. / 3};
    std::vector<double> mirrored = frame;
    for (std::size_t i = 0; i < mirrored.size(); i += 3) mirrored[i] = -mirrored[i];
    const auto record = [](std::vector<double> values, std::initializer_list<double> rest) {
        values.insert(values.end(), rest);
        CgmValues out;
        for (const double d : values) out.Double(d);
        return out.Take();
    };
    struct Kind {
        std::int32_t type;
        std::initializer_list<double> rest;  // the values after the frame
    };
    const Kind kinds[] = {
        // Half-angle 0.3, radius 1, s 0 .. 6, h 2, k 2, t 1.
        {202, {0.3, 1, 0, 6, 0, 2, 2, 1, 0, 0, 0}},
        // Radius 3, longitude 0 .. 6, latitude -1 .. 1.2, k 2.
        {203, {3, 0, 6, -1, 1.2, 2, 0}},
        // Radii 5 and 1, turn 0.5 .. 4, profile 0.5 .. 2.5, j 2, c 0.5.
        {204, {5, 1, 0, 0, 0.5, 4, 0.5, 2.5, 0.5, 2.5, 2, 0.5, 0}},
    };
    std::vector<rivu_test::CgmRecord> records;
    std::int32_t key = 1;
    for (const Kind& kind : kinds) {
        records.push_back({kind.type, key++, {}, record(frame, kind.rest)});
        records.push_back({kind.type, key++, {}, record(mirrored, kind.rest)});
    }
    auto stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(*stream.reader, *body, report);
    const auto point = [&](std::int32_t surface, double u, double v) {
        g5r_CgmObject object;
        object.type = 12;
        object.children = {surface};
        g5r_CgmPointOnSurface uv;
        uv.u = u;
        uv.v = v;
        Kit_pnt p(1e300, 1e300, 1e300);
        if (Kit_SmartPtr<Kit_Point> made = direct.PointOnSurface(object, uv))
            made->GetCoordinates(p);
        return p;
    };
    for (std::int32_t original = 1; original < key; original += 2) {
        SCOPED_TRACE(stream.reader->GetObjectType(original));
        for (const double u : {0.7, 2.1, 3.9}) {
            for (const double v : {-0.6, 0.4, 1.1}) {
                const Kit_pnt a = point(original, u, v), b = point(original + 1, u, v);
                EXPECT_TRUE(b.IsEqual(Kit_pnt(-a.x, a.y, a.z), 1e-9))
                    << "at (" << u << ", " << v << "): (" << b.x << " " << b.y << " " << b.z
                    << ") for (" << -a.x << " " << a.y << " " << a.z << ")";
            }
        }
        for (const std::int32_t k : {original, original + 1}) {
            rivu_test::CgmRoadComparison c;
            ASSERT_TRUE(rivu_test::CompareSurfaceRoads(*stream.reader, k, 1e-9, c));
            EXPECT_EQ(c.agreed, 9) << "key " << k << " worst " << c.worst << " at " << c.where;
        }
    }
    EXPECT_TRUE(report.diagnostics.empty());
}

// Extrusion along (0, 0, 1) from 0 to 5 of a profile whose own parameter
// is u * scale + offset, stored limits p0 .. p1 of the profile.
std::vector<std::uint8_t> Extrusion(double scale, double offset, double start = 0,
                                    double length = 5, double dz = 1)
{
    CgmValues v;
    v.Doubles({0, 0, dz, start, length, scale, offset, 1, 3}).Int32(0).Int32(0);
    return v.Take();
}

// Turned about the x axis from (0, 0, 0), frame y, z; the stream's v over
// w0 .. w1 with n / m of its units per radian; the profile limited to
// u0 .. u1.
std::vector<std::uint8_t> Revolution(double n, double m, double w0 = 0.5, double w1 = 5,
                                     double u0 = 1, double u1 = 4)
{
    CgmValues v;
    v.Doubles({0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, w0, w1, u0, u1}).Int32(1).Int32(1);
    v.Doubles({n, m, 1, 0}).Int32(0).Doubles({0});
    return v.Take();
}

// Rails bowed in z (a cubic, so the spline's quintic form is exact) over
// nodes 0, 1, 2: the first along x at y 0, the second at y 4.
std::vector<rivu_test::CgmRuledNode> Rails()
{
    std::vector<rivu_test::CgmRuledNode> nodes;
    for (double t : {0.0, 1.0, 2.0}) {
        const double z = t * (2 - t), dz = 2 - 2 * t;
        nodes.push_back({t, {t, 0, z}, {1, 0, dz}, {t, 4, 1 + z}, {1, 0, dz}});
    }
    return nodes;
}

// The ruled surface over Rails() with its stored v range r0 .. r1 (the
// faces' across the rulings) set apart from the curves' 1 and 3.
std::vector<std::uint8_t> RuledReaching(double r0, double r1)
{
    std::vector<std::uint8_t> data = rivu_test::CgmRuledSurfaceData(Rails(), 1, 3, false);
    // The record ends u0 u1 r0 r1 w z.
    const double values[2] = {r0, r1};
    std::memcpy(data.data() + data.size() - 4 * sizeof(double), values, sizeof values);
    return data;
}

// The cylinder of EveryType (radius 2 about z, k 1.5).
std::vector<std::uint8_t> Cylinder()
{
    return CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6, -1, 4, 1.5, 1, 0});
}

// An offset by distance, its basis box u0 .. u1, v0 .. v1 (stored u0, v0,
// u1, v1).
std::vector<std::uint8_t> Offset(double distance)
{
    return CgmDoubles({distance, 0.5, -0.5, 5, 3});
}

// A placement: axes as given (rows), origin (1, 2, 3).
std::vector<std::uint8_t> Placement(std::initializer_list<double> axes)
{
    CgmValues v;
    v.Doubles({0, 0, 0, 0}).Int32(0).Int32(0).Int32(0).Int32(0);
    v.Doubles(axes).Doubles({1, 2, 3});
    return v.Take();
}

// A derived curve's record: mode 1 (distance, side), mode 2 (distance,
// side, frame, two more doubles) or mode 3 (frame only).
std::vector<std::uint8_t> Derived(std::int32_t mode, double distance, g5r_CgmXyz side,
                                  std::initializer_list<double> axes = {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                  g5r_CgmXyz origin = {})
{
    CgmValues v;
    v.Doubles({0, 0}).Int(mode);
    if (mode != 3) v.Doubles({distance, side.x, side.y, side.z});
    if (mode == 2) v.Doubles({origin.x, origin.y, origin.z});
    v.Doubles(axes);
    if (mode == 3) v.Doubles({origin.x, origin.y, origin.z});
    if (mode == 2) v.Doubles({0, 0});
    return v.Take();
}

// One object of every swept, ruled and placed type, over profiles and
// bases of their own.
rivu_test::CgmTestStream SweptAndPlaced()
{
    return rivu_test::ReadCgmObjects({
        // Profiles: along x from (0, 3, 0), t 0 .. 4 (scale 1).
        {100, 40, {}, CgmDoubles({0, 3, 0, 1, 0, 0, 1, 0, 4})},
        {210, 1, {40}, Extrusion(1, 0)},
        // The profile's parameter at twice the stream's u, from 1.
        {210, 2, {40}, Extrusion(2, 1)},
        // Written as unlimited: the caller's range stands.
        {210, 3, {40}, Extrusion(1, 0, -1e6, 1e6)},
        {211, 4, {40}, Revolution(1, 1)},
        // v runs at 2 units per radian.
        {211, 5, {40}, Revolution(2, 1)},
        {243, 6, {}, rivu_test::CgmRuledSurfaceData(Rails(), 1, 3, false)},
        {240, 7, {}, rivu_test::CgmRuledSurface240Data(Rails(), 1, 3)},
        {201, 41, {}, Cylinder()},
        {215, 8, {41}, Offset(0.5)},
        // Axes of one length (2): a unit frame scaled by 2.
        {246, 9, {41}, Placement({0, 2, 0, -2, 0, 0, 0, 0, 2})},
        // Axes of different lengths stay as stored.
        {246, 10, {41}, Placement({1, 0, 0, 0, 3, 0, 0, 0, 1})},
        {246, 11, {1}, Placement({0, 1, 0, -1, 0, 0, 0, 0, 1})},
        // Faces across v -2 .. 8, past both curves.
        {243, 12, {}, RuledReaching(-2, 8)},
        // A profile drawn on a plane: a circle of its parameter plane.
        {200, 42, {}, Plane({1, 0, 0, 0, 1, 0})},
        {151, 43, {42}, Circle2D()},
        {210, 13, {43}, Extrusion(1, 0)},
        // Conic profiles, whose parameter runs along the arc: a circle of
        // radius 2 about (0, 3, 0) in the xy plane, an ellipse of semi-axes
        // 3 and 1 about (0, 5, 0) in the xz plane.
        {101, 44, {}, CgmDoubles({0, 3, 0, 1, 0, 0, 0, 1, 0, 2, 0, 12, 1, 0})},
        {102, 45, {}, CgmDoubles({0, 5, 0, 1, 0, 0, 0, 0, 1, 3, 1, 0, 19, 0, 0})},
        {210, 14, {44}, Extrusion(1, 0)},
        {210, 15, {45}, Extrusion(2, 1)},
        {211, 16, {44}, Revolution(1, 1)},
        {211, 17, {45}, Revolution(2, 1)},
        // The circle placed where it is: a derived curve keeps its basis'
        // parameter.
        {110, 46, {44}, Derived(3, 0, {})},
        {210, 18, {46}, Extrusion(1, 0)},
    });
}

TEST_F(CgmDecodedTest, BothRoadsPlaceTheSamePointsOnSweptAndPlacedSurfaces)
{
    auto stream = SweptAndPlaced();
    // The record road places a point on a swept or ruled surface by reading
    // it over a box 0.001 either side of the point and evaluating at the
    // box's own parameter: within 0.001 of the point per unit of the
    // profile's parameter. Placed surfaces over a cylinder: exact.
    const struct {
        std::int32_t key;
        double tolerance;
    } cases[] = {{1, 3e-3},  {2, 3e-3},  {3, 3e-3},  {4, 3e-3},  {5, 3e-3},  {6, 3e-3},
                 {7, 3e-3},  {9, 1e-9},  {10, 1e-9}, {11, 3e-3}, {12, 3e-3}, {13, 3e-3},
                 {14, 3e-3}, {15, 3e-3}, {16, 3e-3}, {17, 3e-3}, {18, 3e-3}};
    for (const auto& [key, tolerance] : cases) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareSurfaceRoads(*stream.reader, key, tolerance, c));
        EXPECT_EQ(c.agreed, 9) << "worst " << c.worst << " at " << c.where << "; direct only "
                               << c.directOnly << ", record only " << c.recordOnly;
    }
    EXPECT_TRUE(stream.reader->report.problems.empty());
}

// The direct road sweeps a conic profile at the stream's parameter along
// its arc (the kit conic runs by angle): the surface's point at the
// stream's (u, v) is the profile's point at t = offset + u * scale, moved
// along the extrusion or turned about the axis.
TEST_F(CgmDecodedTest, SweptConicsRunAtTheStreamsArcParameter)
{
    auto stream = SweptAndPlaced();
    const auto profileAt = [&](std::int32_t key, double t) {
        const g5r_CgmObject* object = stream.reader->FindObject(key);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_CgmCurveValues values;
        std::string why;
        EXPECT_TRUE(g5r_cgm_decode_curve(in, object->type, values, why)) << why;
        return g5r_cgm_curve_values_point(values, t);
    };
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(*stream.reader, *body, report);
    const struct {
        std::int32_t surface, profile;
        double scale, offset;
    } cases[] = {{14, 44, 1, 0}, {15, 45, 2, 1}, {16, 44, 1, 0}, {17, 45, 1, 0}, {18, 44, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        g5r_CgmParameterMap map;
        Kit_SmartPtr<Kit_Surface> surface = direct.DecodeSurface(c.surface, &map);
        ASSERT_TRUE(surface);
        // Extrusions at v 0 are the profile itself; a revolution (about x)
        // keeps the point's place along the axis and distance from it.
        const bool turned = c.surface == 16 || c.surface == 17;
        for (const double u : {1.25, 2.0, 2.75}) {
            const g5r_CgmXyz want = profileAt(c.profile, c.offset + u * c.scale);
            const double ku = map.swap ? map.uOffset : u * map.uScale + map.uOffset;
            const double kv = map.swap ? u * map.vScale + map.vOffset : map.vOffset;
            Kit_pnt p;
            ASSERT_EQ(surface->EvaluatePoint(ku, kv, p), kitNoError);
            if (turned) {
                EXPECT_NEAR(p.x, want.x, 1e-9) << "u " << u;
                EXPECT_NEAR(std::hypot(p.y, p.z), std::hypot(want.y, want.z), 1e-9) << "u " << u;
            } else {
                EXPECT_NEAR((p - Kit_pnt(want.x, want.y, want.z)).Norm(), 0, 1e-9) << "u " << u;
            }
        }
    }
}

TEST_F(CgmDecodedTest, SweptAndPlacedValues)
{
    auto stream = SweptAndPlaced();
    const auto decode = [&](std::int32_t key) {
        const g5r_CgmObject* object = stream.reader->FindObject(key);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_CgmSurfaceValues values;
        std::string why;
        EXPECT_TRUE(g5r_cgm_decode_surface(in, object->type, values, why)) << key << ": " << why;
        return values;
    };
    const g5r_CgmSurfaceValues scaled = decode(2), open = decode(3);
    EXPECT_EQ(scaled.uScale, 2);
    EXPECT_EQ(scaled.uOffset, 1);
    EXPECT_FALSE(scaled.linearOpen);
    EXPECT_EQ(scaled.linear[1], 5);
    EXPECT_TRUE(open.linearOpen);
    // 2 units of v per radian: the stored 0.5 .. 5 is 0.25 .. 2.5 rad.
    const g5r_CgmSurfaceValues turned = decode(5);
    EXPECT_TRUE(turned.angleFirst);
    EXPECT_EQ(turned.vScale, 0.5);
    EXPECT_EQ(turned.angles[0], 0.25);
    EXPECT_EQ(turned.angles[1], 2.5);
    EXPECT_FALSE(turned.profileOpen[0] || turned.profileOpen[1]);
    // The rails at v 1 and 3: the kit's v 0 and 1.
    for (const std::int32_t key : {6, 7}) {
        const g5r_CgmSurfaceValues ruled = decode(key);
        EXPECT_NEAR(1 * ruled.vScale + ruled.vOffset, 0, 1e-15) << key;
        EXPECT_NEAR(3 * ruled.vScale + ruled.vOffset, 1, 1e-15) << key;
        EXPECT_EQ(ruled.rails[1].degree, 5) << key;
    }
    // Stored across v -2 .. 8: the kit's 0 .. 1 spans that, the curves
    // moved along the rulings to its ends (v -2 is 1.5 rulings before the
    // first curve at y 0, the second 4 apart in y).
    const g5r_CgmSurfaceValues reaching = decode(12);
    EXPECT_NEAR(-2 * reaching.vScale + reaching.vOffset, 0, 1e-15);
    EXPECT_NEAR(8 * reaching.vScale + reaching.vOffset, 1, 1e-15);
    EXPECT_NEAR(reaching.rails[0].points.front().y, -6, 1e-12);
    EXPECT_NEAR(reaching.rails[1].points.front().y, 14, 1e-12);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(*stream.reader, *body, report);
    g5r_CgmParameterMap map;
    Kit_SmartPtr<Kit_Surface> surface = direct.DecodeSurface(12, &map);
    ASSERT_TRUE(surface);
    // The stream's (1, 0): the first curve at t 1 (1, 0, 1), a half of the
    // way back along the ruling to (1, -2, 0.5).
    Kit_pnt p;
    ASSERT_EQ(surface->EvaluatePoint(1, 0 * map.vScale + map.vOffset, p), kitNoError);
    EXPECT_NEAR((p - Kit_pnt(1, -2, 0.5)).Norm(), 0, 1e-9);

    const g5r_CgmSurfaceValues offset = decode(8);
    EXPECT_EQ(offset.offset.distance, 0.5);
    EXPECT_EQ(offset.offset.box[1], 5);
    EXPECT_EQ(offset.offset.box[2], -0.5);
    const g5r_CgmSurfaceValues uniform = decode(9), stretched = decode(10);
    EXPECT_TRUE(uniform.uniform);
    EXPECT_EQ(uniform.scale, 2);
    EXPECT_EQ(uniform.axes[1].x, -1);
    EXPECT_FALSE(stretched.uniform);
    EXPECT_EQ(stretched.scale, 1);
    EXPECT_EQ(stretched.axes[1].y, 3);
}

// A torus whose turn about the axis starts off 0 within one turn is
// re-based by the record road: the start, and the frame turned by it.
TEST_F(CgmDecodedTest, TorusTurnStart)
{
    constexpr double kPi = std::numbers::pi;
    const struct {
        double start, end, want;
    } cases[] = {
        {0.5, 0.5 + 2 * kPi, 0.5},  // a full turn from 0.5
        {-1, 2, -1},
        {0, 2 * kPi, 0},          // already at 0
        {0.5, 0.5 + 3 * kPi, 0},  // more than a turn: left alone
        {std::nan(""), 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g5r_cgm_torus_turn_start(c.start, c.end), c.want) << c.start << " " << c.end;
    }
    // A quarter turn about z takes x to y; about -z to -y.
    const g5r_CgmXyz y = g5r_cgm_turn_about_axis({0, 0, 1}, {1, 0, 0}, kPi / 2);
    EXPECT_NEAR(y.x, 0, 1e-15);
    EXPECT_NEAR(y.y, 1, 1e-15);
    const g5r_CgmXyz minusY = g5r_cgm_turn_about_axis({0, 0, -1}, {1, 0, 0}, kPi / 2);
    EXPECT_NEAR(minusY.y, -1, 1e-15);
    // A direction along the axis stays.
    const g5r_CgmXyz z = g5r_cgm_turn_about_axis({0, 0, 1}, {0, 0, 2}, 1);
    EXPECT_NEAR(z.z, 2, 1e-15);
    EXPECT_NEAR(std::hypot(z.x, z.y), 0, 1e-15);
}

TEST_F(CgmDecodedTest, ValuesAtTheStreamsParameters)
{
    auto stream = EveryType();
    const auto decode = [&](std::int32_t key, g5r_CgmCurveValues& values) {
        const g5r_CgmObject* object = stream.reader->FindObject(key);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        std::string why;
        return g5r_cgm_decode_curve(in, object->type, values, why);
    };
    g5r_CgmCurveValues line, circle, spline, nurbs;
    ASSERT_TRUE(decode(1, line));
    ASSERT_TRUE(decode(2, circle));
    ASSERT_TRUE(decode(4, spline));
    ASSERT_TRUE(decode(5, nurbs));
    const g5r_CgmXyz p = g5r_cgm_curve_values_point(line, 2);
    EXPECT_NEAR(p.x, 2.2, 1e-12);
    EXPECT_NEAR(p.y, 3.6, 1e-12);
    // The circle's parameter runs along its arc: t = 2 is one radian from
    // its first direction (1, 0, 1) towards its second (0, 1, 0).
    const g5r_CgmXyz q = g5r_cgm_curve_values_point(circle, 2);
    EXPECT_NEAR(q.x, 1 + 2 * std::cos(1.0) / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(q.y, 2 + 2 * std::sin(1.0), 1e-12);
    EXPECT_NEAR(q.z, 3 + 2 * std::cos(1.0) / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(circle.range[0], 0.5);
    EXPECT_EQ(circle.range[1], 4);
    // The spline's NURBS form is the polynomial it interpolates.
    EXPECT_EQ(spline.nurbs.degree, 5);
    EXPECT_EQ(spline.range[1], 3);
    for (double t : {0.0, 0.4, 1.0, 2.2, 3.0}) {
        const g5r_CgmXyz s = g5r_cgm_curve_values_point(spline, t);
        EXPECT_NEAR(s.x, t * t, 1e-12) << t;
        EXPECT_NEAR(s.y, t, 1e-12) << t;
        EXPECT_NEAR(s.z, 2, 1e-12) << t;
    }
    // Knot-relative trims resolved: knots[1 + 1 - 1] + 0.5, knots[1 + 2 - 1] - 0.25.
    EXPECT_TRUE(nurbs.ranged);
    EXPECT_EQ(nurbs.range[0], 1.5);
    EXPECT_EQ(nurbs.range[1], 1.75);
    EXPECT_EQ(nurbs.nurbs.knots, (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
}

// A bad knot vector is refused by both roads with the same reason, in the
// record road's reports, and no record is built.
TEST_F(CgmDecodedTest, BadKnotsAreReportedOnBothRoads)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::int32_t type;
        const char* reason;
    };
    const Case cases[] = {
        {"decreasing", Nurbs({0, 2, 1}), 130, "knots not finite and increasing"},
        {"repeated", Nurbs({0, 1, 1}), 130, "knots not finite and increasing"},
        {"not a number", Nurbs({0, std::nan(""), 2}), 130, "knots not finite and increasing"},
        {"surface knots decreasing", NurbsSurface(4), 231, "knots not finite and increasing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        auto stream = rivu_test::ReadCgmObjects({{c.type, 4, {}, c.data}});
        g5r_CgmReader& reader = *stream.reader;
        if (c.type == 130) {
            St_curve_entity* curve = st_make<St_curve_entity>();
            double range[2] = {};
            EXPECT_EQ(g5r_cgm_read_space_curve(reader, 4, curve, range), 1);
            EXPECT_EQ(curve->item, nullptr);
            st_free_curve_entity(curve);
        } else {
            g5r_CgmSurfaceHolder surface;
            double box[4] = {-1e50, 1e50, -1e50, 1e50};
            std::int32_t type = 0, bases[2] = {};
            EXPECT_EQ(g5r_cgm_read_surface(reader, 4, surface.reference, box, type, bases, 0), 1);
            EXPECT_EQ(surface.reference->item, nullptr);
        }
        ASSERT_FALSE(reader.report.problems.empty());
        EXPECT_NE(reader.report.problems.back().find(c.reason), std::string::npos)
            << reader.report.problems.back();
        EXPECT_NE(reader.report.problems.back().find("object 4"), std::string::npos);

        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder direct(reader, *body, report);
        const bool built = c.type == 130 ? static_cast<bool>(direct.DecodeSpaceCurve(4))
                                         : static_cast<bool>(direct.DecodeSurface(4));
        EXPECT_FALSE(built);
        ASSERT_EQ(report.diagnostics.size(), 1u);
        EXPECT_EQ(report.diagnostics[0].kind, g5r_CgmFailure::refusedGeometry);
        EXPECT_NE(report.diagnostics[0].reason.find(c.reason), std::string::npos);
    }
}

TEST_F(CgmDecodedTest, ValuesThatMakeNoGeometryAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        CgmRecord record;
        const char* reason;
    };
    const Case cases[] = {
        {"circle of radius 0",
         {101, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0})},
         "positive radii"},
        {"circle without a frame",
         {101, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 2, 0, 0, 1, 0, 1, 1, 0})},
         "frame"},
        {"ellipse with a negative axis",
         {102, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, -1, 0, 1, 0, 0})},
         "positive radii"},
        {"cylinder of angular scale 0",
         {201, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6, -1, 4, 0, 1, 0})},
         "angular scale of 0"},
        {"sphere of radius 0",
         {203, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 1, 0, 6, 1, 0})},
         "sphere without a radius"},
        {"torus of profile scale 0",
         {204, 1, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5,
                                  1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0})},
         "profile scale of 0"},
        {"plane without directions", {200, 1, {}, Plane({0, 0, 0, 0, 1, 0})}, "plane without"},
        {"extrusion without a direction", {210, 1, {}, Extrusion(1, 0, 0, 5, 0)}, "direction"},
        {"extrusion of profile scale 0", {210, 1, {}, Extrusion(0, 0)}, "profile scale of 0"},
        {"revolution of turn scale 0", {211, 1, {}, Revolution(0, 1)}, "turn scale"},
        {"revolution of divisor 0", {211, 1, {}, Revolution(1, 0)}, "turn scale"},
        {"ruled surface with its curves at one v",
         {243, 1, {}, rivu_test::CgmRuledSurfaceData(Rails(), 2, 2, false)},
         "share one v"},
        {"offset by no number", {215, 1, {}, Offset(std::nan(""))}, "offset distance"},
        {"placement with an axis of length 0",
         {246, 1, {}, Placement({1, 0, 0, 0, 0, 0, 0, 0, 1})},
         "placement axes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        auto stream = rivu_test::ReadCgmObjects({c.record});
        const g5r_CgmObject* object = stream.reader->FindObject(1);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        std::string why;
        bool decoded = true;
        if (g5r_cgm_decodes_curve(object->type)) {
            g5r_CgmCurveValues values;
            decoded = g5r_cgm_decode_curve(in, object->type, values, why);
        } else {
            g5r_CgmSurfaceValues values;
            decoded = g5r_cgm_decode_surface(in, object->type, values, why);
        }
        EXPECT_FALSE(decoded);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The decode step of derived curves: what moves the basis and to which
// side; a left-handed frame turns a mode-2 side over, a right-handed one
// and mode 1 keep it.
TEST_F(CgmDecodedTest, DerivedCurveValues)
{
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        bool decoded, placed, offset, sideGiven;
        g5r_CgmXyz side;
    } cases[] = {
        {"placed",
         Derived(3, 0, {}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {1, 2, 3}),
         true,
         true,
         false,
         false,
         {}},
        {"offset to its side", Derived(1, 2, {0, 0, 1}), true, false, true, true, {0, 0, 1}},
        {"offset by nothing", Derived(1, 0, {0, 0, 1}), true, false, false, true, {0, 0, 1}},
        {"offset without a side", Derived(1, 2, {}), true, false, true, false, {}},
        {"right-handed frame", Derived(2, 2, {0, 1, 0}), true, false, true, true, {0, 1, 0}},
        {"left-handed frame",
         Derived(2, 2, {0, 1, 0}, {1, 0, 0, 0, 1, 0, 0, 0, -1}),
         true,
         false,
         true,
         true,
         {0, -1, 0}},
        {"distance not a number", Derived(1, nan, {0, 0, 1}), false, false, false, false, {}},
        {"frame not a number",
         Derived(3, 0, {}, {nan, 0, 0, 0, 1, 0, 0, 0, 1}),
         false,
         false,
         false,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        auto stream = rivu_test::ReadCgmObjects({{110, 1, {}, c.data}});
        g5r_CgmRecordCursor in(*stream.reader, *stream.reader->FindObject(1));
        g5r_CgmDerivedValues values;
        std::string why;
        ASSERT_EQ(g5r_cgm_decode_derived_curve(in, values, why), c.decoded) << why;
        if (!c.decoded) {
            EXPECT_NE(why.find("not finite"), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(values.placed, c.placed);
        EXPECT_EQ(values.offset, c.offset);
        EXPECT_EQ(values.sideGiven, c.sideGiven);
        EXPECT_DOUBLE_EQ(values.side.x, c.side.x);
        EXPECT_DOUBLE_EQ(values.side.y, c.side.y);
        EXPECT_DOUBLE_EQ(values.side.z, c.side.z);
    }
    // A mode the layout does not know does not read.
    auto unknown = rivu_test::ReadCgmObjects({{110, 1, {}, Derived(4, 0, {})}});
    g5r_CgmRecordCursor in(*unknown.reader, *unknown.reader->FindObject(1));
    g5r_CgmDerivedValues values;
    std::string why;
    EXPECT_THROW(g5r_cgm_decode_derived_curve(in, values, why), Pcatiav5r::Binary::g5r_ReadError);
}

// Both roads place a derived curve that moves its basis by a frame (mode
// 3) over the basis' parameter, the range asked for reaching the basis.
TEST_F(CgmDecodedTest, BothRoadsPlaceTheSamePointsOnPlacedDerivedCurves)
{
    auto stream = rivu_test::ReadCgmObjects({
        // Along (0.6, 0.8, 0) from (1, 2, 3), t 0.5 .. 3.
        {100, 1, {}, CgmDoubles({1, 2, 3, 0.6, 0.8, 0, 1, 0.5, 3})},
        {110, 4, {1}, Derived(3, 0, {}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {1, 2, 3})},
    });
    rivu_test::CgmRoadComparison c;
    ASSERT_TRUE(rivu_test::CompareCurveRoads(*stream.reader, 4, 1e-9, c));
    EXPECT_EQ(c.agreed, 5) << "worst " << c.worst << " at " << c.where << "; direct only "
                           << c.directOnly << ", record only " << c.recordOnly;
    EXPECT_TRUE(stream.reader->report.problems.empty());
}

}  // namespace
