// Face loops fitted into the surface's box and oriented: outer loops
// counter-clockwise, inner loops clockwise, whatever sense they come in;
// loops of three segments and gaps of outer loops across a surface's seam.
#include "kit/cgm/g5r_cgm_record_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_surface_records.h"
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

    // Computed segments of an outer loop (a fin made from its edge's points)
    // are in the surface's own parameters already: the swap leaves them too.
    Loop computed(kCounterClockwise, 0);
    orientation = 1;
    ASSERT_EQ(
        g5r_cgm_fit_face_uv_box(nullptr, computed.composite, orientation, face, face, true, true),
        0);
    EXPECT_EQ(computed.Start(1).x, 1);
    EXPECT_EQ(computed.Start(1).y, 0);
}

// Half an ellipse about (1, 1), semi-axes 1 along u and 0.5 along v, from
// (2, 1) over (1, 1.5) to (0, 1), closed by a line. Swapped and mapped from
// 0..2 x 0..2 onto 0..1 x 0..4 (u scale 0.5, v scale 2), every point (u, v)
// of the arc must land on the image of the ellipse: (4U - 2)^2 + (V/2 - 1)^2
// = 1, which scaling the conic by the u scale alone misses.
TEST(CgmRecordLoopsTest, SwappedEllipseKeepsItsShapeInTheTargetBox)
{
    constexpr double kPi = 3.141592653589793;
    St_curve_entity* arc = rivu_test::RecordTrimmedConic(112, 1, 1, 1, 0.5, 0, kPi);

    Loop loop({{2, 1}, {0, 1}});
    St_composite_curve_segment* first = loop.composite->segment(0);
    st_free_curve_entity(first->parent);
    first->parent = arc;

    const double face[4] = {0, 2, 0, 2}, target[4] = {0, 1, 0, 4};
    std::int32_t orientation = 1;
    ASSERT_EQ(
        g5r_cgm_fit_face_uv_box(nullptr, loop.composite, orientation, face, target, true, true), 0);
    St_polyline* points = st_make<St_polyline>();
    st_curve_points(st_composite_segment_curve(loop.composite, 0), points);
    ASSERT_GT(points->count, 2);
    for (std::int32_t i = 0; i < points->count; ++i) {
        const St_coords* p = points->points[i];
        EXPECT_NEAR(std::pow(4 * p->x - 2, 2) + std::pow(p->y / 2 - 1, 2), 1, 1e-3)
            << p->x << ", " << p->y;
    }
    st_free_polyline(points);
}

// Loops whose coedges turn some p-curves the wrong way do not chain; put in
// chain order first, they come out chained and in their sense.
TEST(CgmRecordLoopsTest, SegmentsTurnedAgainstTheLoopAreChainedFirst)
{
    const double box[4] = {0, 1, 0, 2};
    for (const bool outer : {true, false}) {
        SCOPED_TRACE(outer ? "outer" : "inner");
        Loop loop(outer ? kClockwise : kCounterClockwise);
        st_curve_entity_reverse(st_composite_segment_curve(loop.composite, 1));
        st_curve_entity_reverse(st_composite_segment_curve(loop.composite, 3));
        ASSERT_TRUE(st_composite_curve_has_gap(loop.composite, 0.001));
        std::int32_t orientation = 1;
        const int result = outer ? g5r_cgm_fit_face_uv_box(nullptr, loop.composite, orientation,
                                                           box, box, false, false)
                                 : g5r_cgm_orient_face_loops(nullptr, loop.composite, orientation,
                                                             box, box, false, false);
        ASSERT_EQ(result, 0);
        EXPECT_FALSE(st_composite_curve_has_gap(loop.composite, 0.001));
        EXPECT_EQ(loop.Area() < 0, outer);
    }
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

// A degree-1 B-spline (kind 124 or 126) through the points, knots 0..1.
St_curve_entity* RecordSpline(std::int32_t kind, const rivu_test::RecordPoints& points)
{
    St_bspline_curve* nurbs = st_new_bspline_curve();
    nurbs->degree = 1;
    nurbs->count = static_cast<std::int32_t>(points.size());
    nurbs->points = st_new_ptr_array<St_coords>(nurbs->count);
    for (std::int32_t i = 0; i < nurbs->count; ++i) {
        const auto& p = points[static_cast<std::size_t>(i)];
        nurbs->points[i] = st_new_coords_xyz(p.first, p.second, 0);
    }
    const double knots[2] = {0, 1};
    const std::int32_t multiplicities[2] = {2, 2};
    nurbs->knot_count = 2;
    nurbs->knots = st_dup_values(knots, 2);
    nurbs->multiplicities = st_dup_values(multiplicities, 2);
    St_curve_entity* curve = st_make<St_curve_entity>();
    curve->kind = kind;
    curve->item = nurbs;
    return curve;
}

struct Surface {
    St_surface_entity* record = st_new_surface_entity();
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { st_free_surface_entity(record); }
};

// A trimmed surface (221) over nothing with the v range given.
void MakeTrimmed(Surface& surface, double v0, double v1)
{
    St_rectangular_trimmed_surface* trimmed = st_new_rectangular_trimmed_surface();
    trimmed->v_start = v0;
    trimmed->v_end = v1;
    surface.record->kind = 221;
    surface.record->item = trimmed;
}

// A linear extrusion (211) of a degree-1 profile over the knots 0..1,
// closed (its ends meet) or not.
void MakeExtrusion(Surface& surface, bool closed)
{
    St_linear_extrusion_surface* extrusion = st_make<St_linear_extrusion_surface>();
    extrusion->swept_curve = RecordSpline(126, {{0, 0}, {1, 0}, {0, closed ? 0.0 : 1.0}});
    surface.record->kind = 211;
    surface.record->item = extrusion;
}

// Replaces segment i's curve of the loop.
void SetSegment(St_composite_curve* loop, std::int32_t i, St_curve_entity* curve, std::uint8_t flag)
{
    St_composite_curve_segment* segment = loop->segment(i);
    st_free_curve_entity(segment->parent);
    segment->parent = curve;
    segment->flag = flag;
}

TEST(CgmRecordLoopsTest, ComputedSegmentsStayInTheSurfacesOwnParameters)
{
    // Segments made from edge points (flag 0) are in the surface's own
    // parameters: the exchange of the stream's loop leaves them, on a trimmed
    // sphere as on a record whose basis is not a quadric (a fillet over one).
    for (const bool quadric : {true, false}) {
        SCOPED_TRACE(quadric);
        Surface surface;
        MakeTrimmed(surface, 0, 10);
        if (quadric) {
            auto* trimmed = static_cast<St_rectangular_trimmed_surface*>(surface.record->item);
            trimmed->basis_surface = st_make<St_surface_entity>();
            trimmed->basis_surface->kind = 204;
            trimmed->basis_surface->item = st_make<St_elementary_surface>();
        }
        Loop loop(kCounterClockwise, 0);
        std::int32_t orientation = 1;
        const double box[4] = {0, 1, 0, 2};
        ASSERT_EQ(g5r_cgm_fit_face_uv_box(surface.record, loop.composite, orientation, box, box,
                                          true, true),
                  0);
        EXPECT_EQ(loop.Start(1).x, 1);
        EXPECT_EQ(loop.Start(1).y, 0);
    }
}

TEST(CgmRecordLoopsTest, ThreeSegmentLoopsWidenTheTrimmedVRange)
{
    // A triangle over v 0.5..3 on a trimmed surface: a v range that does not
    // hold it takes the triangle's when that is less than a turn.
    struct Case {
        const char* name;
        double v0, v1, top;
        double after0, after1;
    };
    const Case cases[] = {
        {"range below the loop", 0, 1, 3, 0.5, 3},
        {"range holding the loop", 0, 4, 3, 0, 4},
        {"loop of a turn or more", 0, 1, 7, 0, 1},
    };
    const double box[4] = {0, 10, 0, 10};
    for (const Case& c : cases) {
        Surface surface;
        MakeTrimmed(surface, c.v0, c.v1);
        Loop loop({{0, 0.5}, {1, 0.5}, {0.5, c.top}});
        std::int32_t orientation = 1;
        ASSERT_EQ(g5r_cgm_fit_face_uv_box(surface.record, loop.composite, orientation, box, box,
                                          false, true),
                  0)
            << c.name;
        const auto* trimmed =
            static_cast<const St_rectangular_trimmed_surface*>(surface.record->item);
        EXPECT_EQ(trimmed->v_start, c.after0) << c.name;
        EXPECT_EQ(trimmed->v_end, c.after1) << c.name;
    }
}

TEST(CgmRecordLoopsTest, ComputedSplinesOfAThreeSegmentLoopGoUpATurnOnlyToCloseIt)
{
    constexpr double turn = 6.283185307179586;
    const double box[4] = {0, 10, -10, 10};
    for (const bool below : {true, false}) {
        SCOPED_TRACE(below ? "computed segments a turn below" : "loop already closed");
        const double shift = below ? -turn : 0;
        Loop loop({{0, 1}, {1, 1}, {0.5, 2}});
        SetSegment(loop.composite, 1, RecordSpline(124, {{1, 1 + shift}, {0.5, 2 + shift}}), 0);
        SetSegment(loop.composite, 2, RecordSpline(124, {{0.5, 2 + shift}, {0, 1 + shift}}), 0);
        std::int32_t orientation = 1;
        ASSERT_EQ(
            g5r_cgm_fit_face_uv_box(nullptr, loop.composite, orientation, box, box, false, true),
            0);
        EXPECT_FALSE(st_composite_curve_has_gap(loop.composite, 0.001));
        EXPECT_NEAR(loop.Start(1).y, 1, 1e-12);
    }
}

TEST(CgmRecordLoopsTest, OuterLoopsCloseAcrossTheSeam)
{
    // Two strips of a loop on a surface periodic in u (0..1) or in v
    // (0..2 pi) that meet only across the seam: the loop closes when the
    // surface is closed there, and stays open otherwise.
    constexpr double turn = 6.283185307179586;
    const double box[4] = {-10, 10, -10, 10};
    const rivu_test::RecordPoints acrossU = {{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}};
    const rivu_test::RecordPoints acrossV = {{0, 0}, {0, 3}, {1, 3}, {1, turn}};
    struct Case {
        const char* name;
        int surface;  // 0 closed extrusion, 1 open extrusion, 2 trimmed over a turn, 3 less
        const rivu_test::RecordPoints* points;
        bool closed;
    };
    const Case cases[] = {
        {"extrusion of a closed profile", 0, &acrossU, true},
        {"extrusion of an open profile", 1, &acrossU, false},
        {"trimmed surface over a turn", 2, &acrossV, true},
        {"trimmed surface over less", 3, &acrossV, false},
    };
    for (const Case& c : cases) {
        Surface surface;
        if (c.surface < 2) {
            MakeExtrusion(surface, c.surface == 0);
        } else {
            MakeTrimmed(surface, 0, c.surface == 2 ? turn : 5);
        }
        // The points in order, then back along the last one's other
        // coordinate: the last segment ends across the seam from the first.
        const rivu_test::RecordPoints& p = *c.points;
        Loop loop(p, 0);
        const auto last = p.back();
        const auto first = p.front();
        const std::pair<double, double> seam = c.surface < 2
                                                   ? std::make_pair(last.first, first.second)
                                                   : std::make_pair(first.first, last.second);
        SetSegment(loop.composite, 3,
                   rivu_test::RecordLine(last.first, last.second, seam.first, seam.second), 0);
        ASSERT_TRUE(st_composite_curve_has_gap(loop.composite, 0.001)) << c.name;
        std::int32_t orientation = 1;
        ASSERT_EQ(g5r_cgm_fit_face_uv_box(surface.record, loop.composite, orientation, box, box,
                                          false, false),
                  0)
            << c.name;
        EXPECT_EQ(!st_composite_curve_has_gap(loop.composite, 0.001), c.closed) << c.name;
    }
}

}  // namespace
