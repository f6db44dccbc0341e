// V4 points, lines, arcs, conics, curves, composite curves, axis systems,
// polyhedra and 3D texts read from models the stand-in plug-in serves,
// checked against hand-worked numbers.
#include "plugin/catia_v4/cat4_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/host/host_views.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_colors.h"
#include "tests/plugin/catia_v4/cat4_read_fixture.h"
#include "tests/support/v4_model_wire.h"

using rivu::test::V4Attributes;
using rivu::test::V4ConicFrame;
using rivu::test::V4ModelBuilder;
using rivu::test::V4Point;
using rivu::test::V4PolyFace;
using rivu::test::V4Segment;

namespace {

constexpr double kPi = std::numbers::pi;

// Adds nothing to Cat4ReadTest but a name for the cases to run under. A reading case builds a
// model with V4ModelBuilder, sets the host's settings, passes the model to Read, which should
// return 1, and then picks the stored entities by type with Entities. The block checks skip the
// read and call the parsers directly.
class Cat4Wire : public Cat4ReadTest {};

TEST_F(Cat4Wire, PointsAreScaledByTheModelUnitForMillimetreAndInchHosts)
{
    // The unit is the length of one model unit in millimetres, and an inch host divides by 25.4
    // once more. An inch model in an inch host therefore comes back unchanged: 2 * 25.4 / 25.4 =
    // 2.
    const struct {
        double unit;
        bool metric;
        std::array<double, 3> want;
    } cases[] = {
        {1, true, {1, 2, 3}},
        {25.4, true, {25.4, 50.8, 76.2}},
        {1, false, {1 / 25.4, 2 / 25.4, 3 / 25.4}},
        {25.4, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The size check below expects one point per case, so the point of the previous case must
        // be gone before the next model is read.
        dbinit();
        SetMetric(c.metric);
        V4ModelBuilder m;
        m.unit(c.unit).point(m.set(m.master()), {1, 2, 3});
        ASSERT_EQ(Read(m), 1);
        const auto points = Entities(ENT_POINT);
        ASSERT_EQ(points.size(), 1u);
        ExpectPoint(points[0].pt.x, c.want, 1e-12);
    }
}

TEST_F(Cat4Wire, LinesRunFromOriginPlusT0TimesDirectionToT1)
{
    // An end is origin + t * direction, with the direction taken at its full length, not
    // normalised. For t0 = 2, direction (1, 2, 0) and origin (1, 1, 1) the start is (3, 5, 1), and
    // t1 = 5 gives (6, 11, 1). The third case runs from a negative parameter and has a direction
    // of length 2.
    const struct {
        double t0, t1;
        V4Point direction, origin;
        bool stored;
        std::array<double, 3> a, b;
    } cases[] = {
        {0, 1, {10, 0, 0}, {0, 0, 0}, true, {0, 0, 0}, {10, 0, 0}},
        {2, 5, {1, 2, 0}, {1, 1, 1}, true, {3, 5, 1}, {6, 11, 1}},
        {-1, 1, {0, 0, 2}, {4, 4, 4}, true, {4, 4, 2}, {4, 4, 6}},
        // Equal parameters: one point, no line.
        {3, 3, {1, 0, 0}, {0, 0, 0}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t1);
        dbinit();
        V4ModelBuilder m;
        m.line_block(m.set(m.master()), c.t0, c.t1, c.direction, c.origin);
        ASSERT_EQ(Read(m), 1);
        const auto lines = Entities(ENT_LINE);
        // The read still succeeds for the degenerate line; it just leaves no entity behind.
        ASSERT_EQ(lines.size(), c.stored ? 1u : 0u);
        if (!c.stored) continue;
        ExpectPoint(lines[0].ln.p1, c.a);
        ExpectPoint(lines[0].ln.p2, c.b);
        // Expected to be 1 on every stored case, so the count must start afresh for each model and
        // not add up over the loop.
        EXPECT_EQ(counters().lines, 1);
    }
    // A degenerate line is no loss of the file's geometry.
    EXPECT_EQ(cat4_ShortfallText(), "");
}

// Blocks shorter than their layout read as zero-filled to it.
TEST_F(Cat4Wire, ShortBlocksAreReadAsZeroFilled)
{
    V4ModelBuilder m;
    const int set = m.set(m.master());
    // Two of three coordinates are given, so z has to come out as 0.
    m.add_entity(set, 1, 0, {1, 2});
    // The values are t0 = 0, t1 = 1, the direction (3, 0, 0) and the x of the origin, 1. The
    // origin's missing y and z read as 0, which puts the line from (1, 0, 0) to (4, 0, 0).
    m.add_entity(set, 2, 0, {0, 1, 3, 0, 0, 1});
    // The leading 1 must not turn up in the origin, which is expected at (0, 0, 0): the origin
    // lies in the part of the layout that the block leaves out.
    m.add_entity(m.master(), 8, 0, {1, 0, 0, 0, 1});
    // The block stops at the radius, its eleventh value, so both angles are among the values
    // filled with zero.
    m.add_entity(set, 20, 0, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    ASSERT_EQ(Read(m), 1);
    const auto points = Entities(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0].pt.x, {1, 2, 0});
    const auto lines = Entities(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].ln.p1, {1, 0, 0});
    ExpectPoint(lines[0].ln.p2, {4, 0, 0});
    ASSERT_EQ(axis_plane_state().axes.size(), 1u);
    ExpectPoint(axis_plane_state().axes[0].origin, {0, 0, 0});
    // A full circle of radius 2 about the origin: start and end angle 0.
    const auto arcs = Entities(ENT_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].arc.r, 2);
    // The sign of the sweep depends on the view the arc is stored in, so the magnitude is
    // compared.
    EXPECT_NEAR(std::fabs(arcs[0].arc.sweep), 2 * kPi, 1e-12);
}

TEST_F(Cat4Wire, LineStylesMapOntoTheHostsStylesAndHiddenLinesAreBlanked)
{
    // Without this the line with show = 0 might not be stored, and the test needs it stored and
    // blanked.
    settings().load_hidden_ents = 1;
    const struct {
        int v4;
        std::uint32_t host;
    } styles[] = {{0, 1}, {1, 1}, {4, 3}, {5, 4}, {6, 5}, {7, 1}};
    // Styles 0 and 7 both end as host style 1, the same as style 1 itself, while 4, 5 and 6 map to
    // 3, 4 and 5.
    V4ModelBuilder m;
    const int set = m.set(m.master());
    for (const auto& s : styles) {
        V4Attributes a;
        a.line_style = s.v4;
        a.show = s.v4 == 5 ? 0 : 1;
        // The 1.0 keeps the line of style 0 from having zero length; a degenerate line is not
        // stored and would break the count below.
        m.line(set, {0, 0, 0}, {1.0 + s.v4, 0, 0}, a);
    }
    // The low half, 9, is none of the expected host styles, so a line that merely kept the host's
    // word would fail. Style 4 must give 0x00070003.
    host_state().main_attrib.style = 0x00070009;
    ASSERT_EQ(Read(m), 1);
    const auto lines = Entities(ENT_LINE);
    ASSERT_EQ(lines.size(), std::size(styles));
    // Matching by index relies on the entities coming back in the order in which the lines were
    // added to the set.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(styles[i].v4);
        // The high half of the style word stays the host's.
        EXPECT_EQ(lines[i].attrib.style, 0x00070000u | styles[i].host);
        EXPECT_EQ((lines[i].status & STATUS_BLANKED) != 0, styles[i].v4 == 5);
    }
}

TEST_F(Cat4Wire, ArcsRunFromTheirStartToTheirEndAngleInWorldSpace)
{
    // Cosine and sine of 30 degrees at radius 2 give sqrt(3) and 1. In the case seen from below, y
    // runs downwards, so the start is (sqrt(3), -1, 3).
    const double r3 = std::sqrt(3.0);
    const struct {
        const char* name;
        double unit;
        V4ConicFrame frame;
        double radius, start, end;
        // Stored arcs may run either way round, depending on their view. The sign is left open
        // here, and the first, middle and last points settle which way the arc really goes.
        double sweep;  // magnitude
        std::array<double, 3> first, middle, last;
    } cases[] = {
        {"quarter",
         1,
         {{1, 2, 0}, {1, 0, 0}, {0, 1, 0}},
         5,
         0,
         90,
         kPi / 2,
         {6, 2, 0},
         {1 + 5 / std::sqrt(2.0), 2 + 5 / std::sqrt(2.0), 0},
         {1, 7, 0}},
        {"full circle",
         1,
         {{1, 2, 0}, {1, 0, 0}, {0, 1, 0}},
         5,
         0,
         0,
         2 * kPi,
         {6, 2, 0},
         {-4, 2, 0},
         {6, 2, 0}},
        // The plane seen from below: its normal opposes the view's depth axis.
        {"from below",
         1,
         {{0, 0, 3}, {1, 0, 0}, {0, -1, 0}},
         2,
         30,
         90,
         kPi / 3,
         {r3, -1, 3},
         {1, -r3, 3},
         {0, -2, 3}},
        {"tilted",
         1,
         {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         1,
         0,
         180,
         kPi,
         {0, 1, 0},
         {0, 0, 1},
         {0, -1, 0}},
        {"scaled",
         2,
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
         3,
         90,
         180,
         kPi / 2,
         {-4, 0, 0},
         {2 - 3 * std::sqrt(2.0), -3 * std::sqrt(2.0), 0},
         {2, -6, 0}},
    };
    // In the scaled case centre and radius are both multiplied by 2, the axes are not. At 90
    // degrees the point is the centre (1, 0, 0) plus 3 * (-1, 0, 0), which is (-2, 0, 0), doubled
    // to (-4, 0, 0). In the full circle equal angles mean one whole turn, not an empty arc.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        V4ModelBuilder m;
        m.unit(c.unit);
        rivu::test::v4_circle(m, m.set(m.master()), c.frame, c.radius, c.start, c.end);
        ASSERT_EQ(Read(m), 1);
        const auto arcs = Entities(ENT_ARC);
        ASSERT_EQ(arcs.size(), 1u);
        const arc_type& arc = arcs[0].arc;
        EXPECT_NEAR(arc.r, c.radius * c.unit, 1e-12);
        EXPECT_NEAR(std::fabs(arc.sweep), c.sweep, 1e-12);
        // The start angle must be brought into [0, 2 pi), whatever the direction of the sweep.
        EXPECT_GE(arc.sa, 0);
        EXPECT_LT(arc.sa, 2 * kPi);
        ExpectPoint(ArcPoint(arc, 0).data(), c.first);
        // The middle point tells an arc from its complement: both share their end points, but the
        // complement passes on the other side of the centre.
        ExpectPoint(ArcPoint(arc, 0.5).data(), c.middle);
        ExpectPoint(ArcPoint(arc, 1).data(), c.last);
    }
}

// The table of arcs above compares magnitudes and points; here the signed values of one arc are
// pinned down.
TEST_F(Cat4Wire, ArcSeenFromBelowKeepsItsAnglesNegated)
{
    V4ModelBuilder m;
    rivu::test::v4_circle(m, m.set(m.master()), {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}, 2, 30, 90);
    ASSERT_EQ(Read(m), 1);
    const auto arcs = Entities(ENT_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    double m9[9];
    ASSERT_TRUE(get_view_matrix(arcs[0].arc.view, m9));
    // The start angle and sweep are measured in the arc's view, so the two numbers below hold only
    // if the view's depth axis points towards +z. In such a view 30 degrees along a downward y
    // axis is -30, stored as 330 degrees or 11 pi / 6.
    ASSERT_GT(m9[8], 0) << "a view looking down z";
    // 30 degrees below the x axis, sweeping clockwise by 60 degrees.
    EXPECT_NEAR(arcs[0].arc.sa, 11 * kPi / 6, 1e-12);
    EXPECT_NEAR(arcs[0].arc.sweep, -kPi / 3, 1e-12);
}

TEST_F(Cat4Wire, ArcOfRadiusZeroIsNotStored)
{
    V4ModelBuilder m;
    rivu::test::v4_circle(m, m.set(m.master()), {}, 0, 0, 90);
    ASSERT_EQ(Read(m), 1);
    EXPECT_TRUE(Entities(ENT_ARC).empty());
    // The counter records the arc that was read, even though nothing was stored for it.
    EXPECT_EQ(counters().arcs, 1);
}

// Distance of a point from a conic in the conic's plane, by kind.
struct ConicCase {
    const char* name;
    int type;
    V4ConicFrame frame;
    std::vector<double> block;
    std::array<double, 3> first, last;
    // The conic's equation in its frame's (x, y), divided by its gradient.
    double (*distance)(double x, double y);
};

// Coordinate of p along one axis of the frame, measured from its centre. The axis must have length
// 1, and p must be in the frame's units, as it is in a model of unit 1. For the ellipse's start
// (1, 2, 13), centre (1, 2, 3) and x axis (0, 0, 1) the result is 10.
double Local(const std::array<double, 3>& p, const V4ConicFrame& f, const V4Point& axis)
{
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (p[k] - f.centre[k]) * axis[k];
    return d;
}

TEST_F(Cat4Wire, ConicsArriveAsSplinesOnTheConicFromEndToEnd)
{
    const V4ConicFrame flat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const V4ConicFrame tilted{{1, 2, 3}, {0, 0, 1}, {1, 0, 0}};
    const V4ConicFrame vertex{{1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    // The hyperbola runs as (3 cosh t, 4 sinh t) from t = -1 to t = 1, so its ends share the x
    // value 3 cosh 1 and have opposite y values.
    const double c1 = std::cosh(1.0), s1 = std::sinh(1.0);
    // Circle and hyperbola are both sent with type 21, so the read has to tell them apart by the
    // block. The parabola is x = y * y / 8 from its vertex (1, 1, 0): y = -2 gives x = 0.5, the
    // world point (1.5, -1, 0), and y = 4 gives x = 2, the point (3, 5, 0).
    const std::vector<ConicCase> cases = {
        {"circle",
         21,
         flat,
         rivu::test::v4_conic_block(flat, 0, 100, 0, 0, 270),
         {100, 0, 0},
         {0, -100, 0},
         [](double x, double y) { return std::fabs(std::hypot(x, y) - 100); }},
        {"ellipse",
         22,
         tilted,
         rivu::test::v4_ellipse_block(tilted, 10, 5, 0, 180),
         {1, 2, 13},
         {1, 2, -7},
         [](double x, double y) {
             // The value of f is not a length, but divided by the length of its gradient it is
             // close to one near the curve. At (10.001, 0) f is about 0.0002 and the gradient 0.2,
             // which gives the expected 0.001.
             const double f = x * x / 100 + y * y / 25 - 1;
             return std::fabs(f) / std::hypot(2 * x / 100, 2 * y / 25);
         }},
        {"parabola",
         23,
         vertex,
         rivu::test::v4_parabola_block(vertex, 2, -2, 4),
         {1.5, -1, 0},
         {3, 5, 0},
         [](double x, double y) { return std::fabs(x - y * y / 8) / std::hypot(1, y / 4); }},
        {"hyperbola",
         21,
         flat,
         rivu::test::v4_hyperbola_block(flat, 3, 4, -1, 1),
         {3 * c1, -4 * s1, 0},
         {3 * c1, 4 * s1, 0},
         [](double x, double y) {
             const double f = x * x / 9 - y * y / 16 - 1;
             return std::fabs(f) / std::hypot(2 * x / 9, 2 * y / 16);
         }},
    };
    for (const ConicCase& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        V4ModelBuilder m;
        // The first value, 0.001, is the one the distances below are held to.
        m.tolerances({0.001, 0.01, 0.1, 0.001, 0.001});
        rivu::test::v4_conic(m, m.set(m.master()), c.type, c.block);
        ASSERT_EQ(Read(m), 1);
        const auto splines = Entities(ENT_SPLINE);
        ASSERT_EQ(splines.size(), 1u);
        const spline& sp = splines[0].sp;
        EXPECT_EQ(counters().conics, 1);
        // The whole conic: a spline of several segments keeps them all.
        EXPECT_NEAR(sp.t0, 0, 1e-12);
        // The parameter advances by 1 per segment, so the range of the whole conic ends at the
        // number of segments.
        EXPECT_NEAR(sp.t1, sp.n_segs, 1e-12);
        ExpectPoint(SplinePoint(sp, sp.t0).data(), c.first, 1e-9);
        ExpectPoint(SplinePoint(sp, sp.t1).data(), c.last, 1e-9);
        // Samples must fall inside the segments, since an approximation is usually worst between
        // its joints. With 97 steps, a prime number, they miss the inner joints unless the segment
        // count is a multiple of 97. Rounding in the repeated addition may drop the last sample,
        // but the end point has its own check above.
        for (double t = sp.t0; t <= sp.t1; t += (sp.t1 - sp.t0) / 97) {
            const auto p = SplinePoint(sp, t);
            const double x = Local(p, c.frame, c.frame.x), y = Local(p, c.frame, c.frame.y);
            // The cross product of the frame's axes. The distance functions see just the two
            // coordinates in the plane, so a spline that left the plane would pass them; the
            // component along the normal catches that.
            const V4Point normal = {c.frame.x[1] * c.frame.y[2] - c.frame.x[2] * c.frame.y[1],
                                    c.frame.x[2] * c.frame.y[0] - c.frame.x[0] * c.frame.y[2],
                                    c.frame.x[0] * c.frame.y[1] - c.frame.x[1] * c.frame.y[0]};
            EXPECT_NEAR(Local(p, c.frame, normal), 0, 1e-9);
            // The small factor leaves room for rounding and for the distance being a first-order
            // estimate.
            EXPECT_LE(c.distance(x, y), 0.001 * 1.0001) << "at " << t;
        }
    }
}

// The plug-in approximates in the model's units: an inch model's conic is
// held to its tolerance in inches, 25.4 times the tolerance in millimetres.
TEST_F(Cat4Wire, ConicOfAnInchModelIsHeldToTheModelTolerance)
{
    V4ModelBuilder m;
    m.unit(25.4).tolerances({0.001, 0.01, 0.1, 0.001, 0.001});
    rivu::test::v4_conic(m, m.set(m.master()), 21,
                         rivu::test::v4_conic_block({}, 0, 100, 0, 0, 300));
    ASSERT_EQ(Read(m), 1);
    // The tolerance of the read is kept in millimetres: 0.001 * 25.4 = 0.0254.
    EXPECT_NEAR(cat4_read_state().tolerance, 0.0254, 1e-15);
    const auto splines = Entities(ENT_SPLINE);
    ASSERT_EQ(splines.size(), 1u);
    const spline& sp = splines[0].sp;
    double worst = 0;
    for (double t = sp.t0; t <= sp.t1; t += (sp.t1 - sp.t0) / 301) {
        const auto p = SplinePoint(sp, t);
        // The circle's radius of 100 inches is 2540 in the host's millimetres, and its centre is
        // the origin, so the distance from the z axis can be compared directly.
        worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - 2540));
    }
    // This is an upper bound, so a finer approximation passes too. A spline held to 0.001
    // millimetres would not fail here; the check on the read's tolerance above covers that side.
    EXPECT_LE(worst, 0.0254 * 1.0001);
}

TEST_F(Cat4Wire, CurvesBecomeHostSplinesPaddedToTheirLargestOrder)
{
    // A segment in the model lists its coefficients by coordinate, while the host's spline lists
    // them by power. In the scaled case x = {1, 2}, y = {3, 4}, z = {5, 6} with unit 10 becomes
    // (10, 30, 50) for the constant term and (20, 40, 60) for the linear one.
    const struct {
        const char* name;
        double unit;
        std::vector<V4Segment> segments;
        // Counted from 1. With the second of three segments as the first used, start 0.25 and end
        // 0.5, the host's range is 1 + 0.25 = 1.25 to 2 + 0.5 = 2.5. The unused first segment
        // stays in the spline, and the range alone leaves it out.
        int first_used;
        double start, end;
        int spare;
        double t0, t1;
        // The largest order among the segments. In the case with two orders the first segment has
        // order 2 and the second order 4, so the first gets zero coefficients for its square and
        // cubic terms, which leaves its shape as it was.
        int order;
        std::vector<double> coefficients;  // n_segs x order x (x, y, z)
    } cases[] = {
        {"line-like", 1, {{{1, 2}, {0, 1}, {5, 0}}}, 1, 0, 1, 0, 0, 1, 2, {1, 0, 5, 2, 1, 0}},
        {"two orders",
         1,
         {{{0, 1}, {0, 0}, {0, 0}}, {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
         1,
         0,
         1,
         2,
         0,
         2,
         4,
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {"part of the range",
         1,
         {{{0, 1}, {0, 0}, {0, 0}}, {{1, 1}, {0, 0}, {0, 0}}, {{2, 1}, {0, 0}, {0, 0}}},
         2,
         0.25,
         0.5,
         0,
         1.25,
         2.5,
         2,
         {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 1, 0, 0}},
        {"scaled", 10, {{{1, 2}, {3, 4}, {5, 6}}}, 1, 0, 1, 1, 0, 1, 2, {10, 30, 50, 20, 40, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        V4ModelBuilder m;
        m.unit(c.unit);
        V4Attributes a;
        a.line_style = 4;
        rivu::test::v4_curve(
            m, m.set(m.master()),
            rivu::test::v4_curve_block(c.segments, c.first_used, c.start, c.end, c.spare), a);
        ASSERT_EQ(Read(m), 1);
        const auto splines = Entities(ENT_SPLINE);
        // The shortfall text is printed on failure because it names the reason why a curve was
        // left out.
        ASSERT_EQ(splines.size(), 1u) << cat4_ShortfallText();
        const spline& sp = splines[0].sp;
        EXPECT_EQ(sp.n_segs, static_cast<int>(c.segments.size()));
        EXPECT_EQ(sp.order, c.order);
        EXPECT_EQ(sp.dim, 3);
        EXPECT_DOUBLE_EQ(sp.t0, c.t0);
        EXPECT_DOUBLE_EQ(sp.t1, c.t1);
        // Curves go through the same style mapping as lines: model style 4 becomes host style 3.
        EXPECT_EQ(splines[0].attrib.style & 0xFFFF, 3u);
        // This must stop the test on a mismatch, as the loop indexes the spline's coefficients by
        // the length of the expected list.
        ASSERT_EQ(c.coefficients.size(), static_cast<std::size_t>(sp.n_segs) * sp.order * 3);
        for (std::size_t i = 0; i < c.coefficients.size(); ++i) {
            EXPECT_DOUBLE_EQ(sp.coef[i], c.coefficients[i]) << i;
        }
    }
}

// Unlike a degenerate line, a curve that cannot be converted counts as lost geometry and has to
// show up in the shortfall text. The read as a whole still succeeds.
TEST_F(Cat4Wire, CurveThePluginCannotStandardiseIsReportedAndNotStored)
{
    dbinit();
    V4ModelBuilder m;
    std::vector<double> block = rivu::test::v4_curve_block({{{1, 2}, {0, 1}, {5, 0}}});
    rivu::test::v4_put_short(block, 4 * 8 + 2, 0);  // the segment's order
    rivu::test::v4_curve(m, m.set(m.master()), block);
    ASSERT_EQ(Read(m), 1);
    EXPECT_TRUE(Entities(ENT_SPLINE).empty());
    EXPECT_EQ(cat4_ShortfallText(),
              "1 curve not imported: the plug-in could not put it in standard form");
}

TEST_F(Cat4Wire, CurveDataIsCheckedFieldByField)
{
    // One segment of order 2 at double 4: its length at byte 32, its order
    // at byte 34; 11 doubles in all.
    const std::vector<double> good = rivu::test::v4_curve_block({{{1, 2}, {0, 1}, {5, 0}}});
    // The shorts at bytes 0 and 2 are the first and last segment used. Raising the last to 2 makes
    // the parser look for a second record at double 4 + 7 = 11, just past the end. A record length
    // of 6 is one short of the 7 that order 2 needs.
    const struct {
        const char* name;
        std::size_t byte;
        int value;
        const char* why;
    } cases[] = {
        {"order 0", 34, 0, "curve data: segment 1 of order 0 in 7 doubles"},
        {"record shorter than its order", 32, 6, "curve data: segment 1 of order 2 in 6 doubles"},
        {"first segment after the last", 0, 3, "curve data: segments 3 to 1"},
        {"no segments", 2, 0, "curve data: segments 1 to 0"},
        {"second segment past the end", 2, 2,
         "curve data: segment 2 at double 11 lies past its 11 doubles"},
        {"order past the end", 34, 3,
         "curve data: the coefficients of segment 1 lie past its 11 doubles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> block = good;
        rivu::test::v4_put_short(block, c.byte, c.value);
        // Order 3 needs 1 + 3 * 3 = 10 doubles. With the length left at 7 the check of the record
        // against its order would fail first; at 10 the record agrees with itself but runs to
        // double 14 of 11.
        if (std::string(c.name) == "order past the end") rivu::test::v4_put_short(block, 32, 10);
        Cat4CurveData curve;
        std::string why;
        EXPECT_FALSE(cat4_ParseCurveData(block.data(), block.size(), curve, &why));
        // The texts count segments from 1, and the exact wording is part of what is checked.
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(Cat4Wire, CompositeCurveWritesItsElementsInItsColourOnTheirLevels)
{
    for (const bool curves_on : {true, false}) {
        SCOPED_TRACE(curves_on);
        dbinit();
        settings().load_curves = curves_on ? 1 : 0;
        V4ModelBuilder m;
        // Colour components run to 100 in the model and to 255 in the host, so colour 5 is
        // expected as (255, 0, 0).
        m.colour(5, 100, 0, 0).colour(6, 0, 0, 100);
        V4Attributes on3, on0;
        on3.layer = 3;
        on3.colour = 6;
        on0.colour = 6;
        const int line = m.line(m.master(), {0, 0, 0}, {4, 0, 0}, on3);
        // The arc starts at 270 degrees of a unit circle about (4, 1, 0), which is (4, 0, 0), the
        // end of the line, so the two elements join up.
        const int arc = rivu::test::v4_circle(m, m.master(), {{4, 1, 0}, {1, 0, 0}, {0, 1, 0}}, 1,
                                              270, 360, on0);
        V4Attributes composite;
        composite.colour = 5;
        composite.layer = 7;
        m.composite_curve(m.set(m.master()), {line, arc}, composite);
        ASSERT_EQ(Read(m), 1);
        // Both counters read 1 with curves switched off as well, so elements are counted even when
        // they are not stored. They also show that an element is not handled a second time apart
        // from its composite.
        EXPECT_EQ(counters().lines, 1);
        EXPECT_EQ(counters().arcs, 1);
        const auto lines = Entities(ENT_LINE);
        const auto arcs = Entities(ENT_ARC);
        ASSERT_EQ(lines.size(), curves_on ? 1u : 0u);
        ASSERT_EQ(arcs.size(), curves_on ? 1u : 0u);
        if (!curves_on) continue;
        const std::uint8_t red = mc_Rgb2MsColor(255, 0, 0);
        // The elements ask for colour 6 themselves; the colour of the composite takes its place.
        EXPECT_EQ(lines[0].color, red);
        EXPECT_EQ(arcs[0].color, red);
        // The level, unlike the colour, is the element's own: 3, not the composite's 7.
        EXPECT_EQ(lines[0].level, 3);
        // The arc's attributes set no layer, and that ends on level 255. It does not fall back to
        // the composite's level 7 either.
        EXPECT_EQ(arcs[0].level, 255);
    }
}

TEST_F(Cat4Wire, AxisSystemLevelFollowsTheUserLevelAndTheMainLevelWins)
{
    // The main level overrides the user level setting in both of its states. With it off, the
    // setting decides between level 249 and the axis system's own layer, 7.
    const struct {
        int user_level, main_level;
        int want;
    } cases[] = {{1, 0, 249}, {0, 0, 7}, {1, 1, 33}, {0, 1, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user_level << c.main_level);
        // Axis systems are kept apart from the entities in axis_plane_state, so it is emptied
        // here; otherwise the size check below would also count the axes of earlier cases.
        axis_plane_state().reset();
        settings().load_axis_plane_in_user_level = c.user_level;
        settings().load_in_main_level = c.main_level;
        host_state().main_level = 33;
        V4ModelBuilder m;
        m.unit(2);
        V4Attributes a;
        a.layer = 7;
        a.identifier = "AXIS_A";
        m.axis_system(m.master(), {1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, a);
        ASSERT_EQ(Read(m), 1);
        ASSERT_EQ(axis_plane_state().axes.size(), 1u);
        const StoredAxis& axis = axis_plane_state().axes[0];
        EXPECT_EQ(axis.name, "*AXIS_A");  // as the host files axis names
        EXPECT_EQ(axis.level, c.want);
        // The unit of 2 scales the origin, while the three directions below must keep their length
        // of 1.
        ExpectPoint(axis.origin, {2, 4, 6});
        ExpectPoint(axis.x, {0, 1, 0});
        ExpectPoint(axis.y, {-1, 0, 0});
        ExpectPoint(axis.z, {0, 0, 1});
    }
}

// The axis system sits in a set here rather than directly under the master, and it must not be
// filed again when the set is walked.
TEST_F(Cat4Wire, AxisSystemInASetIsFiledOnce)
{
    settings().load_axis_plane_in_user_level = 0;
    V4ModelBuilder m;
    V4Attributes a;
    a.layer = 4;
    a.identifier = "FRAME";
    m.axis_system(m.set(m.master()), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, a);
    ASSERT_EQ(Read(m), 1);
    ASSERT_EQ(axis_plane_state().axes.size(), 1u);
    EXPECT_EQ(axis_plane_state().axes[0].name, "*FRAME");
    EXPECT_EQ(axis_plane_state().axes[0].level, 4);
}

TEST_F(Cat4Wire, TwoTrianglesSharingAnEdgeGiveFiveLines)
{
    // Selects lines instead of surfaces as the form in which polyhedra are stored.
    settings().conv_polyhedral_to_lines = 1;
    V4ModelBuilder m;
    m.unit(2);
    // The triangles 1-2-3 and 1-3-4 have six sides between them, and side 1-3 belongs to both, so
    // five lines remain.
    const std::vector<V4Point> vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    rivu::test::v4_polyhedron(m, m.set(m.master()),
                              rivu::test::v4_polyhedron_block(
                                  vertices, {{{0, 0, 1}, {{1, 2, 3}}}, {{0, 0, 1}, {{1, 3, 4}}}}));
    ASSERT_EQ(Read(m), 1);
    const auto lines = Entities(ENT_LINE);
    ASSERT_EQ(lines.size(), 5u);
    // By vertex pair: 1-2, 1-3, 1-4, 2-3, 3-4.
    const std::array<std::array<double, 3>, 5> from = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}}};
    const std::array<std::array<double, 3>, 5> to = {
        {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 2, 0}, {0, 2, 0}}};
    // Lines are ordered by their lower vertex number, then by the higher one, and run from lower
    // to higher. The closing side 4-1 of the second triangle therefore appears as 1-4, from (0, 0,
    // 0) to (0, 2, 0).
    for (std::size_t i = 0; i < 5; ++i) {
        ExpectPoint(lines[i].ln.p1, from[i]);
        ExpectPoint(lines[i].ln.p2, to[i]);
    }
    // Counts the polyhedron as one, not its two faces.
    EXPECT_EQ(counters().poly_surfaces, 1);
}

TEST_F(Cat4Wire, PolyhedralFaceIsATrimmedPatchOverItsIntegerBox)
{
    // A square at z = 2, normal +z. Its frame: U = (0, 1, 0), V = (-1, 0,
    // 0), so (u, v) = (y, -x).
    const struct {
        // In the first case u runs from 1 to 4 and v = -x from -3 to -1, while the box runs from u
        // = 1 and v = -4 with sides of 3. Vertex (3, 1, 2) has u = 1 and v = -3, so its trim point
        // is (0, 1/3). In the second case the box is 4 long in u from 1000, so u = 1001 becomes
        // 0.25.
        const char* name;
        double y0;
        std::array<double, 3> origin;  // the base patch's corner
        double du;
        std::vector<std::array<double, 2>> trim;
    } cases[] = {
        {"near the origin", 1, {4, 1, 2}, 3, {{0, 1}, {0, 1.0 / 3}, {1, 1.0 / 3}, {1, 1}, {0, 1}}},
        // Every u above 1000: the box starts at 1000, not at the face.
        {"far out",
         1001,
         {4, 1000, 2},
         4,
         {{0.25, 1}, {0.25, 1.0 / 3}, {1, 1.0 / 3}, {1, 1}, {0.25, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        V4ModelBuilder m;
        const std::vector<V4Point> square = {
            {1, c.y0, 2}, {3, c.y0, 2}, {3, c.y0 + 3, 2}, {1, c.y0 + 3, 2}};
        rivu::test::v4_polyhedron(
            m, m.set(m.master()),
            rivu::test::v4_polyhedron_block(square, {{{0, 0, 1}, {{1, 2, 3, 4}}}}), true);
        ASSERT_EQ(Read(m), 1);
        // The true passed to the builder above makes this a solid, which has a counter of its own.
        EXPECT_EQ(counters().poly_solids, 1);
        const auto surfaces = Entities(ENT_SURFACE);
        ASSERT_EQ(surfaces.size(), 1u);
        const surf_type& t = surfaces[0].surf;
        ASSERT_EQ(t.type, SURF_TRIMMED);
        // Four corners plus the first one repeated, so that the loop closes.
        ASSERT_EQ(t.trim.n_pts, 5);
        ASSERT_EQ(t.trim.n_bnd, 1);
        for (std::size_t i = 0; i < c.trim.size(); ++i) {
            double uv[2];
            // The trim data is addressed in bytes, 16 for each pair of doubles, and copied out
            // instead of being read through a cast pointer.
            std::memcpy(uv, t.trim.trim + 16 * i, sizeof uv);
            EXPECT_NEAR(uv[0], c.trim[i][0], 1e-12) << i;
            EXPECT_NEAR(uv[1], c.trim[i][1], 1e-12) << i;
        }
        std::uint16_t table[2];
        // The table of shorts follows the points directly, at byte 16 * 5 = 80, so its position
        // moves with the number of points.
        std::memcpy(table, t.trim.trim + 16 * 5, sizeof table);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[1], 3);
        ent base;
        // The trimmed surface holds a pointer to its base patch, which is a separate entity that
        // has to be fetched before its fields can be checked.
        ASSERT_EQ(get_ent_from_eptr(t.trim.base, &base), 0);
        ASSERT_EQ(base.surf.type, SURF_PATCHES);
        EXPECT_EQ(base.color, host_state().main_color);
        // The four vectors are the constant, u, v and uv terms of a flat patch over [0, 1] in both
        // parameters. The trim point (0, 1/3) gives (4, 1, 2) + (-3, 0, 0) / 3 = (3, 1, 2), the
        // face's second vertex. A zero uv term makes the patch a parallelogram.
        const double* k = base.surf.patch.coef;
        ExpectPoint(k, c.origin);
        ExpectPoint(k + 3, {0, c.du, 0});
        ExpectPoint(k + 6, {-3, 0, 0});
        ExpectPoint(k + 9, {0, 0, 0});
    }
}

TEST_F(Cat4Wire, PolyhedronBlocksAreCheckedBeforeUse)
{
    const std::vector<double> good = rivu::test::v4_polyhedron_block(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{{0, 0, 1}, {{1, 2, 3}}}});
    Cat4Polyhedron poly;
    ASSERT_TRUE(cat4_ParsePolyhedron(good, poly, nullptr));
    ASSERT_EQ(poly.faces.size(), 1u);
    // Vertex numbers stay as in the block, counted from 1, so they need 1 taken off before they
    // index the vertices.
    EXPECT_EQ(poly.faces[0].loops, (std::vector<std::vector<int>>{{1, 2, 3}}));
    // The final double holds four shorts, the loop's count and its three vertices, so a count of 9
    // runs past the end. Counts are read as signed, which is why -1 must be reported as such and
    // not as 65535. Thirty vertices would need 90 doubles where the block has 15.
    const struct {
        const char* name;
        std::size_t byte;  // of the short broken
        int value;
        const char* why;
    } cases[] = {
        // The loop list starts at double 14: its count, then vertices 1, 2, 3.
        {"vertex number past the count", 14 * 8 + 6, 4,
         "polyhedron block: face 1 names vertex 4 of 3"},
        {"vertex number 0", 14 * 8 + 2, 0, "polyhedron block: face 1 names vertex 0 of 3"},
        {"more vertices than doubles", 0, 30,
         "polyhedron block: 30 vertices lie past its 15 doubles"},
        {"more faces", 2, 2, "polyhedron block: face 2 at double 15 lies past its end"},
        {"longer loop", 14 * 8, 9, "polyhedron block: loop 1 of face 1 lies past its end"},
        {"negative vertex count", 0, -1, "polyhedron block: -1 vertices, 1 faces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case breaks a fresh copy, so one wrong short accounts for the message.
        std::vector<double> block = good;
        rivu::test::v4_put_short(block, c.byte, c.value);
        std::string why;
        EXPECT_FALSE(cat4_ParsePolyhedron(block, poly, &why));
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(Cat4Wire, PlaneFrameTakesTheAxisLeastAlongTheNormal)
{
    // On a tie the later axis wins: the normal (0, 0, 1) is equally far from x and y, and u
    // becomes y. Then v is normal x u, here (0, 0, 1) x (0, 1, 0) = (-1, 0, 0). The normal of
    // length 5 must give the same frame, so the length of the input drops out.
    const struct {
        std::array<double, 3> normal, u, v;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 0, 5}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        double u[3], v[3], n[3];
        ASSERT_TRUE(cat4_PlaneFrameFromNormal(c.normal.data(), u, v, n));
        ExpectPoint(u, c.u);
        ExpectPoint(v, c.v);
    }
    const double zero[3] = {0, 0, 0};
    double u[3], v[3], n[3];
    // A zero normal has no direction to build a frame from, so the result must be false, and u, v
    // and n are not looked at.
    EXPECT_FALSE(cat4_PlaneFrameFromNormal(zero, u, v, n));
}

TEST_F(Cat4Wire, TextsOfAWrittenEntityBecomeNotesAtTheirScaledPoints)
{
    // Labels have to be switched on for the texts to become notes, and the user colours for the
    // label colour 42 to apply.
    settings().load_labels = 1;
    settings().use_user_colors = 1;
    settings().color_label = 42;
    V4ModelBuilder m;
    m.unit(2);
    const int point = m.point(m.set(m.master()), {0, 0, 0});
    m.text3d(point, "P1", {1, 2, 3}).text3d(point, "SECOND", {0, 0, 1});
    ASSERT_EQ(Read(m), 1);
    const auto notes = Entities(ENT_NOTE);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_STREQ(notes[0].note.text, "P1");
    EXPECT_STREQ(notes[1].note.text, "SECOND");
    double world[3];
    // A note's position is held in the coordinates of its view, so it is turned into world
    // coordinates before the comparison. The unit of 2 takes (1, 2, 3) to (2, 4, 6).
    view_to_world(notes[0].note.pos, notes[0].note.view, world);
    ExpectPoint(world, {2, 4, 6});
    EXPECT_EQ(notes[0].color, 42);
    EXPECT_EQ(notes[0].note.mode, 1);
    // The point itself takes the user's point colour.
    EXPECT_EQ(Entities(ENT_POINT).at(0).color, settings().color_point);
}

}  // namespace
