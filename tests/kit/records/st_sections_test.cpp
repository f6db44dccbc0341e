/*
 * Checks the rolling ball sections between two straight rails around a straight centre line, where
 * each section must be a quarter circle, and checks that a centre curve with inconsistent knots is
 * refused without leaving sections behind.
 */
#include "kit/records/st_sections.h"

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_conic_eval.h"
#include "records_fixture.h"

namespace {

using SectionsTest = RecordsTest;

// Degree 1 with the end knots 0 and 1 doubled, so a parameter t maps linearly: on a rail from z 0
// to 10, t = 0.5 gives z = 5.
St_bspline_curve* Straight(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return MakeNurbs(1, {{x0, y0, z0}, {x1, y1, z1}}, {0, 1}, {2, 2});
}

TEST_F(SectionsTest, QuarterCircleSectionsAlongAStraightBlend)
{
    // Rails on the x and y axes at distance 2 from a centre line along z.
    St_bspline_curve* rail1 = Straight(2, 0, 0, 2, 0, 10);
    St_bspline_curve* rail2 = Straight(0, 2, 0, 0, 2, 10);
    St_bspline_curve* centre = Straight(0, 0, 0, 0, 0, 10);
    std::vector<St_rolling_ball_section> sections;
    double largest = 0;
    ASSERT_TRUE(
        st_rolling_ball_sections(rail1, rail2, centre, {0.0, 0.5, 1.0}, &sections, &largest));
    ASSERT_EQ(sections.size(), 3u);
    // Seen from the centre line the rails lie at (2, 0) and (0, 2), a right angle at each
    // parameter.
    EXPECT_NEAR(largest, std::numbers::pi / 2, 1e-12);
    for (const St_rolling_ball_section& s : sections) {
        EXPECT_NEAR(s.end_angle, std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(s.axis->z, 1.0, 1e-12);
        St_coords end;
        st_circle_eval_point_derivative(s.circle, s.end_angle, &end, nullptr);
        EXPECT_NEAR(end.x, 0.0, 1e-12);
        EXPECT_NEAR(end.y, 2.0, 1e-12);
        EXPECT_NEAR(end.z, 10 * s.parameter, 1e-12);
    }
    st_free_rolling_ball_sections(&sections);
    // A broken centre curve stops the construction cleanly.
    centre->multiplicities[0] = 1;
    // Two points of degree 1 need 2 + 1 + 1 = 4 knots, but the multiplicities now add up to 3.
    ASSERT_FALSE(st_rolling_ball_sections(rail1, rail2, centre, {0.0, 0.5}, &sections, &largest));
    EXPECT_TRUE(sections.empty());
    for (St_bspline_curve* c : {rail1, rail2, centre}) st_free_bspline_curve(c);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
