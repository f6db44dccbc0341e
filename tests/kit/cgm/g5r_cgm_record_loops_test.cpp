// Face loops fitted into the surface's box and oriented: outer loops
// counter-clockwise, inner loops clockwise, whatever sense they come in.
#include "kit/cgm/g5r_cgm_record_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"

namespace {

St_curve_entity* Line(double x0, double y0, double x1, double y1)
{
    St_line* line = st_new_line();
    line->start = st_new_coords_xyz(x0, y0, 0);
    line->end = st_new_coords_xyz(x1, y1, 0);
    line->further_point = st_new_coords_xyz(x0, y0, 0);
    line->direction = st_make<St_vector>();
    line->direction->orientation = st_new_cartesian_point_xyz(x1 - x0, y1 - y0, 0);
    line->direction->magnitude = 1;
    St_curve_entity* curve = st_make<St_curve_entity>();
    curve->kind = 100;
    curve->item = line;
    return curve;
}

// A closed polygon of lines through the points, each segment flagged as read.
struct Loop {
    St_composite_curve* composite = st_new_composite_curve();
    explicit Loop(const std::vector<std::pair<double, double>>& points, std::uint8_t flag = 1)
    {
        const auto n = static_cast<std::int32_t>(points.size());
        composite->count = n;
        composite->segments = st_new_ptr_array<void>(n);
        for (std::int32_t i = 0; i < n; ++i) {
            const auto& a = points[static_cast<std::size_t>(i)];
            const auto& b = points[static_cast<std::size_t>((i + 1) % n)];
            St_composite_curve_segment* segment = st_new_composite_curve_segment();
            segment->parent = Line(a.first, a.second, b.first, b.second);
            segment->flag = flag;
            composite->segments[i] = segment;
        }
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
