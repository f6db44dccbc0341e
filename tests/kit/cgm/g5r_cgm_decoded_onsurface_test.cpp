// The decode step of the p-curves of forms of their own (153-155) and of
// curves on surfaces (191-193): their values, the child that carries the
// curve and the maps onto each child, and both roads placing the same
// points from them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "tests/kit/cgm/cgm_decoded_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_road_compare.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmDoubles;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using CgmDecodedOnSurfaceTest = rivu_test::CgmFreshStateTest;

constexpr std::int32_t kPlane = 10, kCylinder = 11, kProfile = 12, kExtrusion = 13,
                       kThinCylinder = 14;

// 151: radius 2 about (1, 1), t 1 .. 5.
std::vector<std::uint8_t> Circle2D()
{
    CgmValues v;
    v.Doubles({1, 1}).Int32(0).Int32(0).Doubles({2, 1, 5, 1, 0});
    return v.Take();
}

// 153 about (1, 2), its axis along (0, 1) (y then along (-1, 0)), p 0.5.
std::vector<std::uint8_t> Parabola(double p, double t0, double t1)
{
    return CgmDoubles({1, 2, 0, 1, -1, 0, p, t0, t1});
}

// 154 about (0.5, 0.5) along (1, 0), semi-axes a and b.
std::vector<std::uint8_t> Hyperbola(double a, double b, double t0, double t1)
{
    return CgmDoubles({0.5, 0.5, 1, 0, 0, 1, a, b, t0, t1});
}

// 155: v = 0.2 atan(3 cos(2 t + 0.1)) + 0.5 over t0 .. t1; another first
// kind is not the one known form.
std::vector<std::uint8_t> Equation(double t0, double t1, std::int16_t kind = 1)
{
    CgmValues v;
    v.Doubles({t0, t1, 0, 0}).Short(static_cast<std::uint16_t>(kind)).Tagged(0);
    v.Doubles({0, 1, 0}).Short(7).Doubles({0.2, 3, 2, 0.1, 0.5});
    return v.Take();
}

// 210 along (0, 0, 1) over 0 .. 5, the profile's parameter the stream's u,
// its stored limits 1 .. 3.
std::vector<std::uint8_t> Extrusion()
{
    CgmValues v;
    v.Doubles({0, 0, 1, 0, 5, 1, 0, 1, 3}).Int32(0).Int32(0);
    return v.Take();
}

// An older curve on surfaces: its entries (kind 1: the same parameter; 2:
// linear from (a0, a1) onto (b0, b1); 5: through breaks onto targets), its
// range t0 .. t1.
struct Entry {
    std::int16_t kind;
    std::vector<double> values, breaks, targets;
};
std::vector<std::uint8_t> OnSurfaces(const std::vector<Entry>& entries, double t0, double t1)
{
    CgmValues v;
    v.Tagged(static_cast<std::int32_t>(entries.size()));
    for (const Entry& e : entries) {
        v.Short(static_cast<std::uint16_t>(e.kind));
        for (double value : e.values) v.Double(value);
        if (e.kind == 5) {
            v.Tagged(static_cast<std::int32_t>(e.breaks.size()));
            for (double b : e.breaks) v.Double(b);
            for (double b : e.targets) v.Double(b);
        }
    }
    v.Doubles({t0, t1, 1e-6}).Int32(0);
    return v.Take();
}

const Entry kSame{1, {0, 1, 0}, {}, {}};

// Every sample placed by both roads, and alike.
void ExpectAgreed(const rivu_test::CgmRoadComparison& c, int samples)
{
    EXPECT_EQ(c.agreed, samples) << "worst " << c.worst << " at " << c.where << "; direct only "
                                 << c.directOnly << ", record only " << c.recordOnly;
}

// The object's record through the decode step.
bool Decode(const g5r_CgmReader& reader, std::int32_t key, g5r_CgmCurveValues& values)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    g5r_CgmRecordCursor in(reader, *object);
    std::string why;
    return g5r_cgm_decode_curve(in, object->type, values, why);
}
bool Decode(const g5r_CgmReader& reader, std::int32_t key, g5r_CgmCurveOnSurfaceValues& values)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    g5r_CgmRecordCursor in(reader, *object);
    std::string why;
    return g5r_cgm_decode_curve_on_surface(in, *object, values, why);
}

// A quintic spline p-curve from (0.047, -0.59) along (-0.55, -0.35) over 0 .. 0.0286.
std::vector<std::uint8_t> ThinCorner()
{
    std::vector<rivu_test::CgmHermiteNode> nodes;
    for (const double t : {0.0, 0.0143, 0.0286})
        nodes.push_back({t, 0.047 - 0.55 * t, -0.59 - 0.35 * t, -0.55, -0.35, 0, 0});
    return rivu_test::CgmHermite2DData(nodes, 0, 0.0286, 0);
}

// The plane and a cylinder (radius 2 about z, its u along the arc) that
// the p-curves lie on, and one object of every kind over them.
rivu_test::CgmTestStream Objects()
{
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const double lineOrigin[3] = {1, 2, 3}, lineDirection[3] = {0, 0, 1};
    return rivu_test::ReadCgmObjects({
        {200, kPlane, {}, rivu_test::CgmPlaneData(origin, u, v)},
        {201, kCylinder, {}, CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6, -1, 4, 1, 1, 0})},
        // Along x from (0, 3, 0), swept along z over 0 .. 5, its profile
        // limited to 1 .. 3.
        {100, kProfile, {}, CgmDoubles({0, 3, 0, 1, 0, 0, 1, 0, 4})},
        {210, kExtrusion, {kProfile}, Extrusion()},
        {150, 20, {kPlane}, rivu_test::CgmLine2DData(0, 0, 0.6, 0.8, 0, 10)},
        {151, 21, {kPlane}, Circle2D()},
        {153, 22, {kPlane}, Parabola(0.5, -1, 2)},
        {154, 23, {kPlane}, Hyperbola(1, 2, -1, 3)},
        {155, 24, {kPlane}, Equation(0, 3)},
        {150, 25, {kCylinder}, rivu_test::CgmLine2DData(0, 0, 1, 0.5, 0, 3)},
        {150, 26, {kPlane}, rivu_test::CgmLine2DData(5, 0, 0, 1, 20, 40)},
        {100, 27, {}, rivu_test::CgmLineData(lineOrigin, lineDirection, -1e6, 1e6)},
        // Over each of them; 36 over a degenerate fin before the line
        // (26) its parameter reaches as 2 t + 20; 37 nested over 30.
        {192, 30, {20}, OnSurfaces({kSame}, 1, 9)},
        {191, 31, {21}, OnSurfaces({kSame}, 1.5, 4)},
        {193, 32, {22}, OnSurfaces({kSame}, -1, 2)},
        {192, 33, {23}, OnSurfaces({kSame}, -0.5, 2.5)},
        {192, 34, {24}, OnSurfaces({kSame}, 0.5, 2.5)},
        {192, 35, {25}, OnSurfaces({kSame}, 0, 3)},
        {192, 36, {24, 26}, OnSurfaces({{2, {0, 10, 0, 20, 40}, {}, {}}}, 0, 10)},
        {193, 37, {30, 21}, OnSurfaces({kSame}, 2, 8)},
        // The stream's "unbounded" range: no range to sample or bound by.
        {192, 38, {27}, OnSurfaces({kSame}, -5e5, 5e5)},
        // Across the extrusion: u 1.2 .. 2.7 along the profile, v 0.5 .. 2.5.
        {150, 39, {kExtrusion}, rivu_test::CgmLine2DData(1.2, 0.5, 0.6, 0.8, 0, 2.5)},
        {192, 40, {39}, OnSurfaces({kSame}, 0, 2.5)},
        // A fillet's corner: a cylinder of radius 0.01, on which the
        // record road's box about a curve (0.1 of arc either side) reaches
        // round more than one turn; the spline read whole (span base 0).
        {201,
         kThinCylinder,
         {},
         CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0.01, 0.0314, 0.0628, -1e7, 1e7, 1, 1, 0})},
        {160, 41, {kThinCylinder}, ThinCorner()},
        {192, 42, {41}, OnSurfaces({kSame}, 0, 0.0286)},
    });
}

TEST_F(CgmDecodedOnSurfaceTest, PlaneCurvesOfTheirOwnFormsAtTheStreamsParameter)
{
    auto stream = Objects();
    g5r_CgmCurveValues parabola, hyperbola, equation;
    ASSERT_TRUE(Decode(*stream.reader, 22, parabola));
    ASSERT_TRUE(Decode(*stream.reader, 23, hyperbola));
    ASSERT_TRUE(Decode(*stream.reader, 24, equation));
    for (double t : {-1.0, 0.0, 0.7, 2.0}) {
        SCOPED_TRACE(t);
        // y^2 = 2 p x in the frame at (1, 2) turned a quarter.
        const double x = t * t / std::sqrt(1 + t * t), y = std::copysign(std::sqrt(x), t);
        const g5r_CgmXyz p = g5r_cgm_curve_values_point(parabola, t);
        EXPECT_NEAR(p.x, 1 - y, 1e-12);
        EXPECT_NEAR(p.y, 2 + x, 1e-12);
        const g5r_CgmXyz h = g5r_cgm_curve_values_point(hyperbola, t);
        EXPECT_NEAR(h.x, 0.5 + std::sqrt(1 + t * t / 4), 1e-12);
        EXPECT_NEAR(h.y, 0.5 + t, 1e-12);
        const g5r_CgmXyz e = g5r_cgm_curve_values_point(equation, t);
        EXPECT_NEAR(e.x, t, 1e-12);
        EXPECT_NEAR(e.y, 0.2 * std::atan(3 * std::cos(2 * t + 0.1)) + 0.5, 1e-12);
    }
    EXPECT_TRUE(parabola.ranged);
    EXPECT_EQ(hyperbola.range[1], 3);
    // Both roads trim each to its range, and place its ends alike.
    for (const std::int32_t key : {22, 23, 24}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareCurveEnds(*stream.reader, key, 1e-6, c));
        ExpectAgreed(c, 2);
    }
}

TEST_F(CgmDecodedOnSurfaceTest, PlaneCurvesWithoutAShapeAreRefused)
{
    struct Case {
        const char* name;
        CgmRecord record;
        const char* reason;
        bool ranged;
    };
    const Case cases[] = {
        {"parabola of parameter 0", {153, 1, {}, Parabola(0, 0, 1)}, "positive parameter", true},
        {"hyperbola of a negative axis",
         {154, 1, {}, Hyperbola(1, -2, 0, 1)},
         "positive semi-axes",
         true},
        {"conic along one direction twice",
         {154, 1, {}, CgmDoubles({0, 0, 1, 0, 2, 0, 1, 1, 0, 1})},
         "frame",
         true},
        {"equation of another form", {155, 1, {}, Equation(0, 1, 2)}, "known form", true},
        // Decoded, but with no range of its own: an edge's ends bound it.
        {"parabola of an empty range", {153, 1, {}, Parabola(0.5, 1, 1)}, "", false},
        {"equation of a range past any plane", {155, 1, {}, Equation(-1e13, 1e13)}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        auto stream = rivu_test::ReadCgmObjects({c.record});
        const g5r_CgmObject* object = stream.reader->FindObject(1);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        std::string why;
        g5r_CgmCurveValues values;
        const bool decoded = g5r_cgm_decode_curve(in, object->type, values, why);
        EXPECT_EQ(decoded, !c.ranged);
        if (decoded) {
            EXPECT_FALSE(values.ranged);
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

TEST_F(CgmDecodedOnSurfaceTest, BothRoadsPlaceTheSamePointsOnCurvesOnSurfaces)
{
    auto stream = Objects();
    // Over a line, circle, parabola and hyperbola on the plane, a line on
    // the cylinder (the image of a p-curve: 1e-4, the record road's is
    // fitted), past a degenerate fin, and nested. (Over a lone degenerate
    // fin, 34, only the direct road places points: the record road reads
    // no degenerate fin as an edge's curve.) Across an extrusion, whose
    // record runs its profile over 0 .. 1 whatever the profile's range.
    // Around the corner of a thin cylinder.
    for (const std::int32_t key : {30, 31, 32, 33, 35, 36, 37, 40, 42}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareCurveRoads(*stream.reader, key, 1e-4, c));
        ExpectAgreed(c, 5);
    }
    // No usable range: nothing to sample.
    rivu_test::CgmRoadComparison c;
    EXPECT_FALSE(rivu_test::CompareCurveRoads(*stream.reader, 38, 1e-4, c));
}

TEST_F(CgmDecodedOnSurfaceTest, CarrierRangeAndTheMapsOntoEachChild)
{
    auto stream = Objects();
    g5r_CgmCurveOnSurfaceValues plain, degenerate, unbounded;
    ASSERT_TRUE(Decode(*stream.reader, 30, plain));
    ASSERT_TRUE(Decode(*stream.reader, 36, degenerate));
    ASSERT_TRUE(Decode(*stream.reader, 38, unbounded));
    EXPECT_EQ(plain.carrier, 0u);
    EXPECT_TRUE(plain.ranged);
    EXPECT_EQ(plain.range[1], 9);
    EXPECT_EQ(degenerate.carrier, 1u);
    EXPECT_FALSE(unbounded.ranged);
    double t = 0;
    ASSERT_TRUE(g5r_cgm_child_parameter(degenerate, 1, 2.5, t));
    EXPECT_DOUBLE_EQ(t, 25);
    // Child 0 shares the parameter whatever the entries.
    ASSERT_TRUE(g5r_cgm_child_parameter(degenerate, 0, 2.5, t));
    EXPECT_EQ(t, 2.5);
    EXPECT_FALSE(g5r_cgm_child_parameter(degenerate, 2, 2.5, t));

    struct Range {
        double t0, t1;
        bool usable;
    };
    const Range ranges[] = {{0, 1, true},        {3, -2, true},      {1, 1, false},
                            {-5e5, 5e5, false},  {-1e7, 1e7, false}, {0, NAN, false},
                            {0, INFINITY, false}};
    for (const Range& r : ranges) {
        EXPECT_EQ(g5r_cgm_usable_range(r.t0, r.t1), r.usable) << r.t0 << " .. " << r.t1;
    }
}

TEST_F(CgmDecodedOnSurfaceTest, EntriesMapTheParameterOntoTheirChild)
{
    struct Case {
        const char* name;
        Entry entry;
        double t;
        bool mapped;
        double want;
    };
    const Case cases[] = {
        {"same", kSame, 3, true, 3},
        {"linear", {2, {0, 10, 0, 100, 110}, {}, {}}, 4, true, 104},
        {"scaled", {3, {0, 10, 0, 0, 10, 2, 1}, {}, {}}, 5, true, 2},
        {"between breaks", {5, {0, 4, 0, 0, 8}, {0, 1, 4}, {0, 4, 8}}, 2.5, true, 6},
        // Past the breaks: the line from the first to the last.
        {"past the breaks", {5, {0, 4, 0, 0, 8}, {0, 1, 4}, {0, 4, 8}}, 6, true, 12},
        // Fewer than two breaks: the linear map of its values.
        {"one break", {5, {0, 4, 0, 10, 18}, {1}, {2}}, 1, true, 12},
        {"linear over nothing", {2, {3, 3, 0, 100, 110}, {}, {}}, 3, false, 0},
        {"unknown kind", {4, {}, {}, {}}, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        auto stream = rivu_test::ReadCgmObjects({
            {192, 1, {2, 3}, OnSurfaces({c.entry}, 0, 10)},
            {150, 2, {}, rivu_test::CgmLine2DData(0, 0, 1, 0, 0, 10)},
            {150, 3, {}, rivu_test::CgmLine2DData(0, 0, 1, 0, 0, 10)},
        });
        g5r_CgmCurveOnSurfaceValues values;
        ASSERT_TRUE(Decode(*stream.reader, 1, values));
        double t = 0;
        EXPECT_EQ(g5r_cgm_child_parameter(values, 1, c.t, t), c.mapped);
        if (c.mapped) {
            EXPECT_DOUBLE_EQ(t, c.want);
        }
    }
}

}  // namespace
