// Face loops fitted into the surface's box and oriented: outer loops
// counter-clockwise, inner loops clockwise, whatever sense they come in.
#include "kit/cgm/g5r_cgm_record_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "tests/kit/cgm/record_test_samples.h"

namespace {

// A closed polygon of lines through the points, each segment flagged as read.
struct Loop {
    St_composite_curve* composite;
    explicit Loop(const rivu_test::RecordPoints& points, std::uint8_t flag = 1)
        : composite(rivu_test::RecordPolygon(points, flag))
    {
    }
    ~Loop() { st_free_composite_curve(composite); }
    double Area() const { return st_composite_curve_measure(composite); }
    St_coords Start(std::int32_t i) const
    {
        St_coords p;
        st_curve_start_point(st_composite_segment_curve(composite, i), &p);
        return p;
    }
};

const std::vector<std::pair<double, double>> kClockwise = {{0, 0}, {0, 2}, {1, 2}, {1, 0}};
const std::vector<std::pair<double, double>> kCounterClockwise = {{0, 0}, {1, 0}, {1, 2}, {0, 2}};

TEST(CgmRecordLoopsTest, OuterLoopsRunCounterClockwiseAndInnerLoopsClockwise)
{
    const double box[4] = {0, 1, 0, 2};
    struct Case {
        const char* name;
        bool outer;
        const std::vector<std::pair<double, double>>* points;
        std::int32_t orientation;
        bool keep;
        bool clockwiseAfter;
    };
    const Case cases[] = {
        {"outer given clockwise", true, &kClockwise, 1, false, false},
        {"outer given counter-clockwise", true, &kCounterClockwise, 1, false, false},
        {"outer, orientation word 0", true, &kCounterClockwise, 0, false, false},
        {"outer kept", true, &kClockwise, 1, true, true},
        {"inner given counter-clockwise", false, &kCounterClockwise, 1, false, true},
        {"inner given clockwise", false, &kClockwise, 0, false, true},
        {"inner kept", false, &kCounterClockwise, 1, true, false},
    };
    for (const Case& c : cases) {
        Loop loop(*c.points);
        std::int32_t orientation = c.orientation;
        const int result = c.outer ? g5r_cgm_fit_face_uv_box(nullptr, loop.composite, orientation,
                                                             box, box, false, c.keep)
                                   : g5r_cgm_orient_face_loops(nullptr, loop.composite, orientation,
                                                               box, box, false, c.keep);
        ASSERT_EQ(result, 0) << c.name;
        EXPECT_EQ(loop.Area() > 0, c.clockwiseAfter) << c.name;
        EXPECT_NEAR(std::fabs(loop.Area()), 2, 1e-12) << c.name;
    }
}

TEST(CgmRecordLoopsTest, LoopsAreMappedAndSwappedIntoTheTargetBox)
{
    // Face box u 0..1, v 0..2 onto the target 0..10 x 0..4: the points
    // double in v and grow tenfold in u. Computed segments (flag 0) of an
    // outer loop stay; inner loops map every segment.
    const double face[4] = {0, 1, 0, 2};
    const double target[4] = {0, 10, 0, 4};
    Loop outer(kCounterClockwise, 0);
    std::int32_t orientation = 1;
    ASSERT_EQ(
        g5r_cgm_fit_face_uv_box(nullptr, outer.composite, orientation, face, target, false, true),
        0);
    EXPECT_EQ(outer.Start(1).x, 1) << "computed segment left";
    Loop inner(kCounterClockwise, 0);
    ASSERT_EQ(
        g5r_cgm_orient_face_loops(nullptr, inner.composite, orientation, face, target, false, true),
        0);
    EXPECT_EQ(inner.Start(1).x, 10);
    EXPECT_EQ(inner.Start(2).y, 4);

    // The swap exchanges u and v and flips the orientation word.
    Loop swapped(kCounterClockwise);
    orientation = 1;
    ASSERT_EQ(
        g5r_cgm_fit_face_uv_box(nullptr, swapped.composite, orientation, face, face, true, true),
        0);
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(swapped.Start(1).y, 1);
    EXPECT_EQ(swapped.Start(1).x, 0);
}

TEST(CgmRecordLoopsTest, DegenerateBoxesAndMissingLoopsAreRefused)
{
    const double flat[4] = {0, 1, 3, 3};
    const double box[4] = {0, 1, 0, 1};
    Loop loop(kClockwise);
    std::int32_t orientation = 1;
    EXPECT_EQ(g5r_cgm_fit_face_uv_box(nullptr, loop.composite, orientation, flat, box, true, false),
              1);
    EXPECT_EQ(orientation, 1) << "nothing changed";
    EXPECT_GT(loop.Area(), 0);
    EXPECT_EQ(
        g5r_cgm_orient_face_loops(nullptr, loop.composite, orientation, flat, box, false, false),
        1);
    EXPECT_EQ(g5r_cgm_fit_face_uv_box(nullptr, nullptr, orientation, box, box, false, false), 1);
    EXPECT_EQ(g5r_cgm_orient_face_loops(nullptr, nullptr, orientation, box, box, false, false), 1);
}

}  // namespace
