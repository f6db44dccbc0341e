/*
 * Checks that evaluating a line, circle or ellipse at a parameter and turning the point back into
 * a parameter agree with each other, and pins down the points that have no parameter. Points come
 * from the derivative evaluators with a null derivative, then go straight into the matching
 * inverse. A last test covers the table of circle samples. Each test frees what it builds before
 * asking that Outstanding() be 0, so a leaked record fails it as well.
 */
#include "kit/records/st_conic_eval.h"

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "records_fixture.h"

namespace {

using ConicEvalTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// A tilted frame, so that no test passes by lying in the xy plane.
TestFrame Tilted()
{
    // Both axes must stay unit length and perpendicular: s squared is 0.5, so each has length 1
    // and their dot product is -0.5 + 0.5 = 0.
    TestFrame frame;
    frame.origin[0] = 1;
    frame.origin[1] = -2;
    frame.origin[2] = 3;
    const double s = std::sqrt(0.5);
    frame.x[0] = s;
    frame.x[1] = 0;
    frame.x[2] = s;
    frame.z[0] = -s;
    frame.z[1] = 0;
    frame.z[2] = s;
    return frame;
}

TEST_F(ConicEvalTest, PointParameterPointRoundTrips)
{
    St_conic* circle = MakeConic(Tilted(), 2.5);
    St_conic* ellipse = MakeConic(Tilted(), 4, 1.5);
    St_line* line = MakeLine({1, 1, 1}, {4, 5, 1});
    // Angle 0 is left out because a circle point on the reference axis gives kStAbsent instead of
    // 0, as the next test shows.
    for (double t : {0.3, 1.0, 2.0, 3.5, 5.9}) {
        St_coords p;
        ASSERT_EQ(st_circle_eval_point_derivative(circle, t, &p, nullptr), 0);
        EXPECT_NEAR(st_circle_point_parameter(circle, &p), t, 1e-9) << t;
        ASSERT_EQ(st_ellipse_eval_point_derivative(ellipse, t, &p, nullptr), 0);
        EXPECT_NEAR(st_ellipse_point_parameter(ellipse, &p), t, 1e-9) << t;
    }
    for (double t : {-0.5, 0.0, 0.25, 1.0, 2.0}) {
        St_coords p;
        ASSERT_EQ(st_line_eval_point_derivative(line, t, &p, nullptr), 0);
        EXPECT_NEAR(st_line_point_parameter(line, &p), t, 1e-12);
    }
    st_free_conic(circle);
    st_free_conic(ellipse);
    st_free_line(line);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicEvalTest, SpecialAnglesOfCirclesAndEllipses)
{
    St_conic* circle = MakeConic(TestFrame{}, 2);
    St_coords on_reference{3, 0, 0, 2, 0, 0};
    St_coords opposite{3, 0, 0, -2, 0, 0};
    St_coords quarter{3, 0, 0, 0, 2, 0};
    St_coords centre{3, 0, 0, 0, 0, 0};
    EXPECT_EQ(st_circle_point_parameter(circle, &on_reference), kStAbsent);
    EXPECT_DOUBLE_EQ(st_circle_point_parameter(circle, &opposite), kPi);
    EXPECT_NEAR(st_circle_point_parameter(circle, &quarter), kPi / 2, 1e-12);
    // The centre has no angle: no division by its zero distance.
    EXPECT_EQ(st_circle_point_parameter(circle, &centre), kStAbsent);
    // Turning z over turns the in-plane second axis to -y, so the same point (0, 2, 0) moves from
    // a quarter turn to three quarters.
    TestFrame reversed;
    reversed.z[2] = -1;
    St_conic* flipped = MakeConic(reversed, 2);
    EXPECT_NEAR(st_circle_point_parameter(flipped, &quarter), 3 * kPi / 2, 1e-12);
    St_conic* ellipse = MakeConic(TestFrame{}, 3, 2);
    St_coords minor_end{3, 0, 0, 0, 2, 0};
    EXPECT_DOUBLE_EQ(st_ellipse_point_parameter(ellipse, &minor_end), kPi / 2);
    St_parabola* parabola = MakeParabola(TestFrame{}, 0.5);
    // The points differ only in x, 1 against 7, so equal results show that the distance along the
    // parabola's axis plays no part in the parameter.
    St_coords p1{3, 0, 0, 1, 3, 0};
    St_coords p2{3, 0, 0, 7, 3, 0};
    EXPECT_EQ(st_parabola_point_parameter(parabola, &p1),
              st_parabola_point_parameter(parabola, &p2));
    St_parabola* flat = MakeParabola(TestFrame{}, 0.0);
    EXPECT_EQ(st_parabola_point_parameter(flat, &p1), kStAbsent);
    st_free_conic(circle);
    st_free_conic(flipped);
    st_free_conic(ellipse);
    st_free_parabola(parabola);
    st_free_parabola(flat);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicEvalTest, SampleTableCounts)
{
    // A count of 0 leaves the number of samples to the function, while the counts 5 and 1 come
    // back as asked.
    struct Case {
        double radius, t0, t1;
        int count, expected;
    };
    const Case cases[] = {
        {0.1, 0, 2 * kPi, 0, 300},
        {1.0, 0, 0.0105, 0, 10},
        {1.0, 0, 1, 5, 5},
        // A single sample sits at t0 instead of dividing by zero.
        {1.0, 0.5, 1, 1, 1},
    };
    // One slot for each row of cases; a fifth row needs a larger array, since i runs on with the
    // rows.
    St_conic* circles[4] = {};
    int i = 0;
    for (const Case& c : cases) {
        circles[i] = MakeConic(TestFrame{}, c.radius);
        St_point_samples* table = st_circle_sample_table(circles[i], c.t0, c.t1, c.count);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->count, c.expected);
        EXPECT_FALSE(st_point_table_has_absent(table));
        EXPECT_NEAR(table->points[0]->x, c.radius * std::cos(c.t0), 1e-12);
        EXPECT_TRUE(std::isfinite(table->points[table->count - 1]->y));
        st_free_point_samples(table);
        st_free_conic(circles[i++]);
    }
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
