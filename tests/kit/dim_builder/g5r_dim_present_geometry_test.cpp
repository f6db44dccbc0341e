// The arc operations of the dimension presentation: pieces of an arc
// outside a text box (both senses, terminator under the box, text at the
// far end, two passes through a band), the drop of pieces after a gap
// through the box, the lengthening of an arc to the box, and the sort by
// polar angle. Every expected point is worked by hand on a circle of
// radius 10 about the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/dim_builder/g5r_dim_present_geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Crossings are found within 0.001 radian: 0.01 on a radius of 10.
constexpr double kCrossTol = 0.011;

std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Kit_pnt& got, const Kit_pnt& want, double tol)
{
    if ((got - want).Norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

Kit_OrientedBox Box(double x0, double y0, double x1, double y1)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x0, y0, 0), x1 - x0, y1 - y0, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    return box;
}

Kit_pnt Polar(double radius, double angle)
{
    return Kit_pnt(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}

const Kit_pnt kCentre(0, 0, 0);
const Kit_pnt kArrow(10, 0, 0);

TEST(DimPresentGeometry, SortPointsByAngleAscendingFromPositiveX)
{
    Kit_tab<Kit_pnt> points;
    for (const Kit_pnt& p :
         {Kit_pnt(-1, 0, 0), Kit_pnt(0, -1, 0), Kit_pnt(1, 1, 0), Kit_pnt(2, 0, 0),
          Kit_pnt(0, 1, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, -1e-3, 0)})
        points.push_back(p);
    g5r_dim_sort_points_by_angle(points);
    // (1, -0.001) lies just below the X axis: last, near 2 pi. Equal angles
    // keep their order.
    const std::vector<Kit_pnt> want = {{2, 0, 0},  {1, 0, 0},  {1, 1, 0},    {0, 1, 0},
                                       {-1, 0, 0}, {0, -1, 0}, {1, -1e-3, 0}};
    ASSERT_EQ(points.size(), want.size());
    for (std::uint32_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(Near(points[i], want[i], 0.0)) << i;
}

struct ArcCase {
    const char* name;
    Kit_OrientedBox box;
    Kit_pnt farPoint;
    int sense;
    std::vector<Kit_pnt> want;  // empty: the arc is left alone (result 0)
};

TEST(DimPresentGeometry, ArcOutsideBox)
{
    const double a1 = std::atan2(6.0, 8.0);  // (8, 6) on the circle
    const double a2 = std::atan2(8.0, 6.0);  // (6, 8)
    const double b1 = std::asin(0.1);        // (9.95, 1)
    const double c1 = kPi / 6, c2 = std::asin(0.6);
    const std::vector<ArcCase> cases = {
        {"text box across the arc, counter-clockwise",
         Box(6, 6, 8, 8),
         {0, 10, 0},
         1,
         {kArrow, Polar(10, a1), Polar(10, a2), {0, 10, 0}}},
        {"the same mirrored, clockwise",
         Box(6, -8, 8, -6),
         {0, -10, 0},
         0,
         {kArrow, Polar(10, -a1), Polar(10, -a2), {0, -10, 0}}},
        {"terminator under the box keeps a stub of 0.01 radian",
         Box(9, -1, 11, 1),
         {0, 10, 0},
         1,
         {kArrow, Polar(10, 0.01), Polar(10, b1), {0, 10, 0}}},
        {"far end under the box",
         Box(-1, 9, 1, 11),
         {0, 10, 0},
         1,
         {kArrow, Polar(10, kPi / 2 - b1)}},
        {"a band met twice on a half circle: crossings in arc order",
         Box(-11, 5, 11, 6),
         {-10, 0, 0},
         1,
         {kArrow,
          Polar(10, c1),
          Polar(10, c2),
          Polar(10, kPi - c2),
          Polar(10, kPi - c1),
          {-10, 0, 0}}},
        {"whole arc under the box: the stub alone",
         Box(-1, -1, 11, 11),
         {0, 10, 0},
         1,
         {kArrow, Polar(10, 0.01)}},
        {"box beside the arc", Box(20, 0, 22, 2), {0, 10, 0}, 1, {}},
        {"box on the other side of the circle than the arc", Box(6, 6, 8, 8), {0, -10, 0}, 0, {}},
        {"far point on the centre", Box(-1, -1, 11, 11), {0, 0, 0}, 1, {}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_pnt> result;
        result.push_back(Kit_pnt(99, 99, 99));  // stale content is cleared
        const int n = g5r_dim_arc_outside_box(c.box, kCentre, c.farPoint, kArrow, c.sense, result);
        ASSERT_EQ(n, static_cast<int>(c.want.size()));
        ASSERT_EQ(result.size(), c.want.size());
        for (std::uint32_t i = 0; i < result.size(); ++i)
            EXPECT_TRUE(Near(result[i], c.want[i], kCrossTol)) << "point " << i;
    }
}

TEST(DimPresentGeometry, ArcOutsideBoxOfDegenerateArcOrBoxIsNothing)
{
    Kit_tab<Kit_pnt> result;
    // Arrow point on the centre: no frame.
    EXPECT_EQ(g5r_dim_arc_outside_box(Box(-1, -1, 1, 1), kCentre, {0, 10, 0}, kCentre, 1, result),
              0);
    EXPECT_EQ(result.size(), 0u);
    // A far point that is no number: left alone.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(g5r_dim_arc_outside_box(Box(9, -1, 11, 1), kCentre, {nan, nan, 0}, kArrow, 1, result),
              0);
    EXPECT_EQ(result.size(), 0u);
    // A flat box hides nothing.
    EXPECT_EQ(g5r_dim_arc_outside_box(Box(6, 6, 6, 8), kCentre, {0, 10, 0}, kArrow, 1, result), 0);
    EXPECT_EQ(result.size(), 0u);
}

TEST(DimPresentGeometry, DropArcPiecesAfterTheFirstGapThroughTheBox)
{
    // The band cuts the half circle twice: three pairs. The gap between the
    // first two pairs runs through the band, so only the first pair stays.
    const Kit_OrientedBox band = Box(-11, 5, 11, 6);
    Kit_tab<Kit_pnt> pairs;
    ASSERT_EQ(g5r_dim_arc_outside_box(band, kCentre, {-10, 0, 0}, kArrow, 1, pairs), 6);
    const Kit_pnt first = pairs[0], second = pairs[1];
    EXPECT_EQ(g5r_dim_drop_arc_pieces_through_box(band, kCentre, 1, pairs), 1);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_TRUE(Near(pairs[0], first, 0.0));
    EXPECT_TRUE(Near(pairs[1], second, 0.0));

    // Cut by a grown band, tested against a box the gaps never reach: all
    // pairs stay.
    ASSERT_EQ(g5r_dim_arc_outside_box(band, kCentre, {-10, 0, 0}, kArrow, 1, pairs), 6);
    EXPECT_EQ(g5r_dim_drop_arc_pieces_through_box(Box(20, 20, 21, 21), kCentre, 1, pairs), 0);
    EXPECT_EQ(pairs.size(), 6u);

    // One pair has no gap.
    Kit_tab<Kit_pnt> one;
    one.push_back(kArrow);
    one.push_back(Kit_pnt(0, 10, 0));
    EXPECT_EQ(g5r_dim_drop_arc_pieces_through_box(band, kCentre, 1, one), 0);
    EXPECT_EQ(one.size(), 2u);
}

TEST(DimPresentGeometry, ExtendArcToBox)
{
    struct Case {
        const char* name;
        Kit_OrientedBox box;
        Kit_pnt farPoint;
        int sense;
        int moved;
        Kit_pnt want;
    };
    const double a2 = std::atan2(8.0, 6.0);  // the corner (6, 8): farthest
    const std::vector<Case> cases = {
        {"box beyond the far point", Box(6, 6, 8, 8), Polar(10, 0.5), 1, 1, Polar(10, a2)},
        {"clockwise", Box(6, -8, 8, -6), Polar(10, -0.5), 0, 1, Polar(10, -a2)},
        {"far point nearer the centre keeps its radius", Box(6, 6, 8, 8), Polar(5, 0.5), 1, 1,
         Polar(5, a2)},
        {"box already within the arc", Box(6, 6, 8, 8), Polar(10, kPi / 2), 1, 0,
         Polar(10, kPi / 2)},
        {"far point on the centre", Box(6, 6, 8, 8), kCentre, 1, 0, kCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_pnt farPoint = c.farPoint;
        EXPECT_EQ(g5r_dim_extend_arc_to_box(c.box, kCentre, farPoint, kArrow, c.sense), c.moved);
        EXPECT_TRUE(Near(farPoint, c.want, 1e-9));
    }
}

}  // namespace
