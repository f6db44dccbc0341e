// The record road's face trim: loops fitted and oriented whatever order
// they come in, each p-curve kept with its own edge curve, a face of a
// single closed segment trimmed like any other, a face whose trim fails
// kept as read, and the small gaps of loops of lines and arcs closed.
#include "kit/cgm/g5r_cgm_record_face_trim.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_domain.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/kit/spec/spec_test_helpers.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_stream_writer.h"
#include "tests/support/surface_record_samples.h"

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

TEST(CgmRecordFaceTrimTest, FaceOnARuledSurfaceRunsOverItsUnitSquare)
{
    // The rails run over 2..12 and the face over u 4..9 of them, as a
    // chamfer's p-curves give it; the ruled record runs over the unit
    // square in both directions (its rails over u 0..1), so the loop lands
    // at u 0.2..0.7 (4..9 lies outside the surface).
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {0, 6, 3}, d[3] = {10, 6, 3};
    const RecordPoints loop = {{4, 0.25}, {9, 0.25}, {9, 0.75}, {4, 0.75}};
    Face face({Boundary(loop, true, false, 1)});
    st_free_surface_entity(face.record->basis_surface);
    auto* ruled = st_make<St_ruled_surface>();
    ruled->curve1 = rivu_test::RailRecord(a, b, 2, 12);
    ruled->curve2 = rivu_test::RailRecord(c, d, 2, 12);
    face.record->basis_surface = st_new_surface_entity();
    face.record->basis_surface->kind = 213;
    face.record->basis_surface->item = ruled;
    const double box[4] = {4, 9, 0, 1};
    std::string problem;
    ASSERT_EQ(g5r_cgm_trim_record_face(face.record, box, 243, problem), 0) << problem;
    std::vector<const void*> origins;
    St_composite_curve* fitted = g5r_cgm_face_boundary_loop(face.record, 0, origins);
    double uv[4] = {1e50, -1e50, 1e50, -1e50};
    for (std::int32_t k = 0; k < st_composite_segment_count(fitted); ++k)
        st_curve_bounding_box(st_composite_segment_curve(fitted, k), uv);
    st_free_composite_curve(fitted);
    EXPECT_NEAR(uv[0], 0.2, 1e-9);
    EXPECT_NEAR(uv[1], 0.7, 1e-9);
    EXPECT_NEAR(uv[2], 0.25, 1e-9);
    EXPECT_NEAR(uv[3], 0.75, 1e-9);
}

TEST(CgmRecordFaceTrimTest, OffsetsOfNurbsSurfacesKeepTheirPCurvesInTheKnots)
{
    // A NURBS surface over u 10..20, v 30..40 read as such, and an offset
    // of it: the p-curves lie in the knots' own parameters, and stay there.
    const double box[4] = {10, 20, 30, 40};
    const RecordPoints square = {{12, 32}, {12, 38}, {18, 38}, {18, 32}};
    for (const bool offset : {false, true}) {
        SCOPED_TRACE(offset ? "offset" : "NURBS surface");
        Face face({Boundary(square, true, false, 1)});
        St_surface_entity* basis = face.record->basis_surface;
        st_free_entity(basis->kind, basis->item);
        g5r_cgm_new_parameter_plane(basis, 10, 20, 30, 40);
        if (offset) {
            St_offset_surface* surface = st_new_offset_surface();
            surface->basis_surface = face.record->basis_surface;
            surface->distance = 2;
            face.record->basis_surface = st_new_surface_entity();
            face.record->basis_surface->kind = 240;
            face.record->basis_surface->item = surface;
        }
        std::string problem;
        ASSERT_EQ(g5r_cgm_trim_record_face(face.record, box, offset ? 215 : 231, problem), 0)
            << problem;
        std::vector<const void*> origins;
        St_composite_curve* loop = g5r_cgm_face_boundary_loop(face.record, 0, origins);
        ASSERT_NE(loop, nullptr);
        double extent[4] = {1e50, -1e50, 1e50, -1e50};
        for (std::int32_t k = 0; k < loop->count; ++k)
            st_curve_bounding_box(st_composite_segment_curve(loop, k), extent);
        st_free_composite_curve(loop);
        EXPECT_NEAR(extent[0], 12, 1e-9);
        EXPECT_NEAR(extent[1], 18, 1e-9);
        EXPECT_NEAR(extent[2], 32, 1e-9);
        EXPECT_NEAR(extent[3], 38, 1e-9);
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

St_curve_entity* RecordArc(double cx, double cy, double radius, double a, double b)
{
    return rivu_test::RecordTrimmedConic(111, cx, cy, radius, radius, a, b);
}

double Gap(const St_composite_curve* loop, std::int32_t before, std::int32_t after)
{
    St_coords end, start;
    st_curve_end_point(st_composite_segment_curve(loop, before), &end);
    st_curve_start_point(st_composite_segment_curve(loop, after), &start);
    return std::hypot(end.x - start.x, end.y - start.y);
}

TEST(CgmRecordFaceTrimTest, SmallGapsOfLoopsOfLinesAndArcsAreClosed)
{
    constexpr double kHalfPi = 1.5707963267948966;
    struct Case {
        const char* name;
        std::int32_t moved;  // segment whose start is moved off
        double dx, dy;
        bool fourth;       // a fourth segment
        double radius;     // the arc of the second segment (0: a line)
        double arcOffset;  // its start angle moved by this much
        bool closed;
    };
    const Case cases[] = {
        {"gap of 0.1 in u", 2, 0.1, 0, true, 0, 0, true},
        {"gap of 0.1 in u and v", 2, 0.1, -0.2, true, 0, 0, true},
        {"the closing joint", 0, 0, 0.1, true, 0, 0, true},
        {"gap below the tolerance", 2, 0.05, 0, true, 0, 0, false},
        {"gap of 0.3 or more", 2, 0.5, 0, true, 0, 0, false},
        {"three segments", 2, 0.1, 0, false, 0, 0, false},
        {"arc: its trim follows", 0, 0, 0, true, 1, 0.1, true},
        {"arc of radius over 500", 0, 0, 0, true, 600, 0.1 / 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (0,0) -> (1,0) -> [line or quarter arc] -> (2,1) -> (0,1) [-> (0,0)].
        St_composite_curve* loop = rivu_test::RecordPolygon({{0, 0}, {1, 0}, {2, 1}, {0, 1}}, 1);
        if (c.radius > 0) {
            St_composite_curve_segment* arc = loop->segment(1);
            st_free_curve_entity(arc->parent);
            const double cx = 2 - c.radius, cy = c.radius;
            arc->parent = RecordArc(cx, cy, c.radius, -kHalfPi + c.arcOffset, 0);
            // The loop's other corners follow the arc's ends.
            st_free_curve_entity(loop->segment(0)->parent);
            loop->segment(0)->parent = rivu_test::RecordLine(0, 0, cx, 0);
            st_free_curve_entity(loop->segment(2)->parent);
            loop->segment(2)->parent = rivu_test::RecordLine(2, cy, 0, 1);
        }
        if (!c.fourth) loop->count = 3;
        const std::int32_t n = loop->count;
        if (c.dx != 0 || c.dy != 0) {
            auto* line = static_cast<St_line*>(loop->segment(c.moved)->parent->item);
            line->start->x += c.dx;
            line->start->y += c.dy;
        }
        const std::int32_t at = c.radius > 0 ? 1 : c.moved;
        const double before = Gap(loop, (at + n - 1) % n, at);
        EXPECT_GT(before, 0.04);
        g5r_cgm_snap_loop_gaps(loop, 0.085);
        const double after = Gap(loop, (at + n - 1) % n, at);
        if (c.closed && c.radius > 0) {
            // u snaps; the v gap of 1 - cos 0.1 is below the tolerance and
            // stays; the first trim follows its point back to -pi/2.
            EXPECT_NEAR(after, 1 - std::cos(0.1), 1e-9);
            const auto* trimmed =
                static_cast<const St_trimmed_curve*>(st_composite_segment_curve(loop, 1)->item);
            EXPECT_NEAR(trimmed->trim1[0].parameter(), -kHalfPi, 1e-9);
        } else if (c.closed) {
            EXPECT_LT(after, 1e-6);
        } else {
            EXPECT_NEAR(after, before, 1e-12);
        }
        if (!c.fourth) loop->count = 4;
        st_free_composite_curve(loop);
    }
}

TEST(CgmRecordFaceTrimTest, OnlyShortArcsBecomeNurbs)
{
    struct Case {
        double radius, sweep;
        bool replaced;
    };
    const Case cases[] = {{1, 0.01, true}, {1, 0.03, false}, {0.01, 1.5, true}, {10, 0.01, false}};
    for (const Case& c : cases) {
        St_curve_entity* arc = RecordArc(0, 0, c.radius, 0, c.sweep);
        St_coords start, end;
        st_curve_start_point(arc, &start);
        st_curve_end_point(arc, &end);
        EXPECT_EQ(g5r_cgm_small_arc_to_bspline(arc), c.replaced) << c.radius << " " << c.sweep;
        EXPECT_EQ(arc->kind, c.replaced ? 126 : 130);
        St_coords first, last;
        st_curve_start_point(arc, &first);
        st_curve_end_point(arc, &last);
        EXPECT_LT(std::hypot(first.x - start.x, first.y - start.y), 1e-9);
        EXPECT_LT(std::hypot(last.x - end.x, last.y - end.y), 1e-9);
        st_free_curve_entity(arc);
    }
    St_curve_entity* line = rivu_test::RecordLine(0, 0, 0.001, 0);
    EXPECT_FALSE(g5r_cgm_small_arc_to_bspline(line));
    st_free_curve_entity(line);
}

}  // namespace

namespace {

// The point of a face's basis as the record layer takes it (its NURBS
// form, the arcs run at even angles) at (u, v).
bool PointOfBasis(const St_surface_entity* surface, double u, double v, double out[3])
{
    const g5r_CgmSurfaceHolder nurbs;
    nurbs.reference->kind = 236;
    nurbs.reference->item = st_surface_to_bspline_box(surface, nullptr);
    if (!nurbs.reference->item) return false;
    const g5r_CgmArcDirections arcs = g5r_cgm_arc_directions(nurbs.reference);
    g5r_cgm_map_arc_angles(&arcs, u, v);
    return st_nurbs_surface_eval_point(
        static_cast<const St_bspline_surface*>(nurbs.reference->item), u, v, out);
}

TEST(CgmRecordFaceTrimTest, FaceOnATorusLandsWhereTheStreamPutsIt)
{
    // The torus about z of radii 5 and 1, longitude scale 5, profile scale
    // c, its turn about the axis running from s to s + 2 pi; the face spans
    // a quarter turn of longitudes from f and its profile from 0 to a
    // quarter turn, stored as (longitude times 5, angle times c). The
    // profile turns from the reference direction towards the axis: the
    // corners lie at radius 6 (height 0) and 5 (height 1) at longitudes f
    // and f + pi / 2, and the middle of the side at longitude f lies at 45
    // degrees up the profile. The face's p-curves, evaluated on its basis
    // as the record layer converts it, reach every one of them (they ran
    // away from the axis, for c = 2 half a turn round the profile, and past
    // 2 pi they stopped at the end of the record layer's turn).
    const double pi = M_PI;
    const double r = 5 + std::cos(pi / 4), h = std::sin(pi / 4);
    struct Case {
        double c, s, f;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {1, 0.5, 5}};
    for (const Case& one : cases) {
        SCOPED_TRACE(testing::Message() << "c " << one.c << " s " << one.s << " f " << one.f);
        const double c = one.c, f0 = one.f, f1 = one.f + pi / 2;
        const std::vector<std::array<double, 3>> corners = {
            {6 * std::cos(f0), 6 * std::sin(f0), 0},
            {6 * std::cos(f1), 6 * std::sin(f1), 0},
            {5 * std::cos(f1), 5 * std::sin(f1), 1},
            {5 * std::cos(f0), 5 * std::sin(f0), 1}};
        const std::array<double, 3> middle3 = {r * std::cos(f0), r * std::sin(f0), h};
        rivu_test::CgmValues torus;
        torus.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 2 * pi, one.s, one.s + 2 * pi});
        torus.Doubles({0, pi / 2, 0, 2 * pi, 5, c, 0});
        auto stream = rivu_test::ReadCgmObjects({{204, 3, {}, torus.Take()}});
        double box[4] = {-g5r_kCgmUnlimited, g5r_kCgmUnlimited, -g5r_kCgmUnlimited,
                         g5r_kCgmUnlimited};
        std::int32_t type = -1;
        std::int32_t bases[2] = {0, 0};
        St_surface_entity* surface = st_new_surface_entity();
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 3, surface, box, type, bases, 0), 0);
        ASSERT_EQ(type, 204);
        // The loop in the stream's order: (longitude length, profile length).
        const double a0 = 5 * f0, a1 = 5 * f1, b = c * pi / 2;
        const RecordPoints loop = {{a0, 0}, {a1, 0}, {a1, b}, {a0, b}};
        Face face({Boundary(loop, true, false, 1)});
        st_free_surface_entity(face.record->basis_surface);
        face.record->basis_surface = surface;
        std::string problem;
        ASSERT_EQ(g5r_cgm_trim_record_face(face.record, box, type, problem), 0) << problem;
        std::vector<const void*> origins;
        St_composite_curve* trimmed = g5r_cgm_face_boundary_loop(face.record, 0, origins);
        ASSERT_NE(trimmed, nullptr);
        std::vector<bool> reached(corners.size(), false);
        bool middle = false;
        for (std::int32_t k = 0; k < trimmed->count; ++k) {
            const St_curve_entity* pcurve = st_composite_segment_curve(trimmed, k);
            ASSERT_NE(pcurve, nullptr);
            double t0 = 0, t1 = 0;
            ASSERT_TRUE(st_curve_get_range(pcurve, &t0, &t1));
            for (const double t : {t0, (t0 + t1) / 2, t1}) {
                St_coords uv;
                ASSERT_EQ(st_curve_eval_point(pcurve, t, &uv), 0);
                double x[3];
                ASSERT_TRUE(PointOfBasis(face.record->basis_surface, uv.x, uv.y, x));
                for (std::size_t i = 0; i < corners.size(); ++i)
                    if (std::hypot(x[0] - corners[i][0], x[1] - corners[i][1],
                                   x[2] - corners[i][2]) < 1e-6)
                        reached[i] = true;
                if (std::hypot(x[0] - middle3[0], x[1] - middle3[1], x[2] - middle3[2]) < 1e-6)
                    middle = true;
            }
        }
        st_free_composite_curve(trimmed);
        for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(reached[i]) << "corner " << i;
        EXPECT_TRUE(middle);
    }
}

}  // namespace

namespace {

// A face on the plane z = 5 whose outer loop is the square of that half side
// about the plane's origin.
struct PlanarFace {
    St_curve_bounded_surface* record = st_new_curve_bounded_surface();
    explicit PlanarFace(double half)
    {
        St_plane* plane = st_new_plane();
        plane->position = st_new_axis2_placement_3d();
        plane->position->location = st_new_coords_xyz(0, 0, 5);
        plane->position->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
        plane->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
        record->basis_surface = st_new_surface_entity();
        record->basis_surface->kind = 201;
        record->basis_surface->item = plane;
        record->count = 1;
        record->boundaries = st_new_ptr_array<St_composite_curve_162>(1);
        const RecordPoints square = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        record->boundaries[0] = Boundary(square, true, false, 1);
    }
    ~PlanarFace() { st_free_curve_bounded_surface(record); }
    PlanarFace(const PlanarFace&) = delete;
    PlanarFace& operator=(const PlanarFace&) = delete;
};

}  // namespace

TEST(CgmRecordFaceTrimTest, UnboundedPlanesAreMarkedOnTheFaceAndKeptFromSpecVersion8)
{
    // The huge square CATIA writes for an unbounded plane marks the face;
    // its plane stays a plane only in documents of spec data version 8 or
    // later (a face read with no document counts as before 8).
    struct Case {
        const char* what;
        double half;
        std::int32_t version;  // 0: no spec reader
        std::uint8_t flag;
        std::int32_t basis;
    };
    const Case cases[] = {
        {"unbounded, version 8", 1000000, 8, 1, 201},
        {"unbounded, version 20", 1000000, 20, 1, 201},
        {"unbounded, version 7", 1000000, 7, 1, 236},
        {"unbounded, no document", 1000000, 0, 1, 236},
        {"bounded, version 8", 10, 8, 0, 236},
    };
    G5r_SpecReader* const before = g5r_spec_state().current;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rivu_test::SpecStreamWriter w(rivu_test::SpecKind::SPEC, c.version, true);
        const spec_test::Opened opened =
            c.version > 0 ? spec_test::OneObject(w, {}) : spec_test::Opened{};
        if (c.version > 0) {
            ASSERT_EQ(opened.error, 0) << opened.message;
        }
        g5r_spec_state().current = opened.reader.get();
        PlanarFace face(c.half);
        const double box[4] = {0, 1, 0, 1};
        std::string problem;
        EXPECT_EQ(g5r_cgm_trim_record_face(face.record, box, 0, problem), 0) << problem;
        EXPECT_EQ(face.record->flag, c.flag);
        EXPECT_EQ(face.record->basis_surface->kind, c.basis);
        g5r_spec_state().current = before;
    }
}
