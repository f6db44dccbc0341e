// The record road's face trim: loops fitted and oriented whatever order
// they come in, each p-curve kept with its own edge curve, a face of a
// single closed segment trimmed like any other, and a face whose trim
// fails kept as read.
#include "kit/cgm/g5r_cgm_record_face_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_domain.h"
#include "tests/kit/cgm/record_test_samples.h"

namespace {

using rivu_test::RecordPoints;

// A closed polyline through the points in one curve reference.
St_curve_entity* RecordRing(const RecordPoints& points)
{
    auto* polyline = st_make<St_polyline>();
    const auto n = static_cast<std::int32_t>(points.size());
    polyline->count = n + 1;
    polyline->points = st_new_ptr_array<St_coords>(n + 1);
    for (std::int32_t i = 0; i <= n; ++i) {
        const auto& p = points[static_cast<std::size_t>(i % n)];
        polyline->points[i] = st_new_coords_xyz(p.first, p.second, 0);
    }
    St_curve_entity* curve = st_make<St_curve_entity>();
    curve->kind = 101;
    curve->item = polyline;
    return curve;
}

// One boundary: per segment a p-curve and the same curve as its edge curve,
// or (ring) one closed polyline; the orientation word in its header.
St_composite_curve_162* Boundary(const RecordPoints& points, bool outer, bool ring,
                                 std::int32_t orientation)
{
    St_composite_curve_162* boundary = st_new_composite_curve_162();
    boundary->header.sense = orientation;
    const auto n = ring ? 1 : static_cast<std::int32_t>(points.size());
    St_composite_curve_segment** segments = nullptr;
    if (outer) {
        boundary->form = kStBoundaryOuter;
        boundary->boundary = st_new_composite_curve_163();
        EXPECT_TRUE(st_build_pcurve_boundary(n, boundary->boundary));
        segments = boundary->boundary->segments;
    } else {
        EXPECT_TRUE(st_build_restricted_surface_boundary(n, boundary));
        segments = boundary->segments;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& a = points[static_cast<std::size_t>(i)];
        const auto& b = points[static_cast<std::size_t>((i + 1) % n)];
        St_curve_entity* pcurve =
            ring ? RecordRing(points) : rivu_test::RecordLine(a.first, a.second, b.first, b.second);
        St_curve_entity* edge =
            ring ? RecordRing(points) : rivu_test::RecordLine(a.first, a.second, b.first, b.second);
        g5r_cgm_set_boundary_segment(segments[i], pcurve, edge, 1);
    }
    return boundary;
}

// A face over the unit parameter patch with the given boundaries.
struct Face {
    St_curve_bounded_surface* record = st_new_curve_bounded_surface();
    explicit Face(const std::vector<St_composite_curve_162*>& boundaries)
    {
        record->basis_surface = st_new_surface_entity();
        g5r_cgm_new_parameter_plane(record->basis_surface, 0, 1, 0, 1);
        record->count = static_cast<std::int32_t>(boundaries.size());
        record->boundaries = st_new_ptr_array<St_composite_curve_162>(record->count);
        for (std::int32_t b = 0; b < record->count; ++b)
            record->boundaries[b] = boundaries[static_cast<std::size_t>(b)];
    }
    ~Face() { st_free_curve_bounded_surface(record); }

    // Signed area of boundary b's p-curves: negative counter-clockwise.
    double Area(std::int32_t b) const
    {
        std::vector<const void*> origins;
        St_composite_curve* loop = g5r_cgm_face_boundary_loop(record, b, origins);
        const double area = st_composite_curve_measure(loop);
        st_free_composite_curve(loop);
        return area;
    }
};

const St_surface_curve* SurfaceCurve(const St_composite_curve_segment* segment)
{
    return static_cast<const St_surface_curve*>(segment->parent->item);
}

// Whether every segment's p-curve runs between the ends of its edge curve.
void ExpectEachPCurveOnItsEdge(const St_curve_bounded_surface* face, std::int32_t b)
{
    std::vector<const void*> origins;
    St_composite_curve* loop = g5r_cgm_face_boundary_loop(face, b, origins);
    ASSERT_NE(loop, nullptr);
    const St_composite_curve_162* boundary = face->boundaries[b];
    St_composite_curve_segment** segments =
        boundary->form == kStBoundaryOuter ? boundary->boundary->segments : boundary->segments;
    for (std::int32_t k = 0; k < loop->count; ++k) {
        SCOPED_TRACE(k);
        const St_curve_entity* edge = SurfaceCurve(segments[k])->curve_3d;
        ASSERT_NE(edge, nullptr);
        St_coords p, q, a, e;
        st_curve_start_point(st_composite_segment_curve(loop, k), &p);
        st_curve_end_point(st_composite_segment_curve(loop, k), &q);
        st_curve_start_point(edge, &a);
        st_curve_end_point(edge, &e);
        const auto same = [](const St_coords& x, const St_coords& y) {
            return std::hypot(x.x - y.x, x.y - y.y) < 1e-9;
        };
        EXPECT_TRUE((same(p, a) && same(q, e)) || (same(p, e) && same(q, a)));
    }
    st_free_composite_curve(loop);
}

const RecordPoints kClockwise = {{0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.2}};
const RecordPoints kCounterClockwise = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}};
const RecordPoints kHoleCounterClockwise = {{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}};

TEST(CgmRecordFaceTrimTest, LoopsOrientedAndEachPCurveKeepsItsEdge)
{
    const double unit[4] = {0, 1, 0, 1};
    struct Case {
        const char* name;
        const RecordPoints* outer;
        bool ring;
        std::int32_t orientation;
    };
    const Case cases[] = {
        {"clockwise outer loop", &kClockwise, false, 1},
        {"counter-clockwise loop, orientation word 0", &kCounterClockwise, false, 0},
        {"counter-clockwise outer loop", &kCounterClockwise, false, 1},
        {"a single closed segment", &kClockwise, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Face face({Boundary(*c.outer, true, c.ring, c.orientation),
                   Boundary(kHoleCounterClockwise, false, false, 1)});
        std::string problem;
        ASSERT_EQ(g5r_cgm_trim_record_face(face.record, unit, 231, problem), 0) << problem;
        EXPECT_TRUE(problem.empty());
        EXPECT_LT(face.Area(0), 0);
        EXPECT_GT(face.Area(1), 0);
        for (std::int32_t b = 0; b < 2; ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(face.record->boundaries[b]->header.sense, 1);
            ExpectEachPCurveOnItsEdge(face.record, b);
        }
        ASSERT_EQ(face.record->boundaries[0]->form, kStBoundaryOuter);
        EXPECT_EQ(face.record->boundaries[0]->boundary->count, c.ring ? 1 : 4);
    }
}

TEST(CgmRecordFaceTrimTest, FaceWhoseTrimFailsIsKeptAsRead)
{
    // A face box of no extent in u: the loop cannot be fitted.
    const double flat[4] = {0.5, 0.5, 0, 1};
    Face face({Boundary(kClockwise, true, false, 1)});
    const St_composite_curve_162* before = face.record->boundaries[0];
    std::string problem;
    EXPECT_NE(g5r_cgm_trim_record_face(face.record, flat, 0, problem), 0);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(face.record->boundaries[0], before);
    EXPECT_GT(face.Area(0), 0);

    // A segment without a p-curve: its loop is fitted but not rebuilt.
    const double unit[4] = {0, 1, 0, 1};
    Face gap({Boundary(kClockwise, true, false, 1)});
    St_composite_curve_segment* empty = gap.record->boundaries[0]->boundary->segments[1];
    auto* pcurve = static_cast<St_pcurve*>(SurfaceCurve(empty)->geometry[0]->item);
    st_free_entity(pcurve->reference->items[0]->kind, pcurve->reference->items[0]->item);
    pcurve->reference->items[0]->kind = 0;
    pcurve->reference->items[0]->item = nullptr;
    const St_composite_curve_162* kept = gap.record->boundaries[0];
    EXPECT_EQ(g5r_cgm_trim_record_face(gap.record, unit, 231, problem), 0);
    EXPECT_EQ(gap.record->boundaries[0], kept);
    EXPECT_EQ(gap.record->boundaries[0]->boundary->count, 4);

    // A face without coedges has nothing to fit and nothing to report.
    Face bare({st_new_composite_curve_162()});
    EXPECT_EQ(g5r_cgm_trim_record_face(bare.record, unit, 231, problem), 0);
    EXPECT_TRUE(problem.empty());
}

}  // namespace
