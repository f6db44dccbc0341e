// Space boundaries turned into closed, oriented loops of quadratic segments
// in a surface's parameter plane.
#include "kit/records/st_pcurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_grid.h"
#include "records_fixture.h"

namespace {

using PcurvesTest = RecordsTest;

// The plane z = 0 as a bilinear NURBS surface: (u, v) = (x / 2, y / 2).
St_bspline_surface* Sheet()
{
    St_bspline_surface* s = st_new_nurbs_surface();
    st_nurbs_surface_alloc(s, 2, 2);
    s->u_degree = s->v_degree = 1;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            s->grid[i][j]->x = 8.0 * i;
            s->grid[i][j]->y = 8.0 * j;
        }
    const double k[2] = {0, 4};
    const int32_t m[2] = {2, 2};
    st_nurbs_surface_set_knots(s, true, k, m, 2);
    st_nurbs_surface_set_knots(s, false, k, m, 2);
    return s;
}

TEST_F(PcurvesTest, SquareBoundaryGivesFourChainedClosedSegments)
{
    for (int32_t orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        St_bspline_surface* sheet = Sheet();
        // Clockwise, out of order, one side running backwards.
        St_composite_curve* square = MakeComposite(
            {Wrap(100, MakeLine({2, 2, 0}, {2, 6, 0})), Wrap(100, MakeLine({6, 6, 0}, {6, 2, 0})),
             Wrap(100, MakeLine({2, 6, 0}, {6, 6, 0})), Wrap(100, MakeLine({2, 2, 0}, {6, 2, 0}))});
        St_composite_curve* loop =
            st_composite_curve_to_surface_pcurves_flag(sheet, square, orientation, 1);
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->count, 4);
        for (int32_t i = 0; i < 4; ++i) {
            const St_curve_entity* c = loop->segment(i)->parent;
            EXPECT_EQ(c->kind, 124);
            St_coords end;
            St_coords next;
            st_curve_end_point(c, &end);
            st_curve_start_point(loop->segment((i + 1) % 4)->parent, &next);
            EXPECT_NEAR(end.x, next.x, 1e-6);
            EXPECT_NEAR(end.y, next.y, 1e-6);
            EXPECT_TRUE(std::fabs(end.x - 1) < 1e-6 || std::fabs(end.x - 3) < 1e-6);
        }
        EXPECT_EQ(st_composite_curve_measure(loop) < 0, orientation == 1);
        st_free_composite_curve(loop);
        st_free_composite_curve(square);
        st_free_bspline_surface(sheet);
    }
}

// Without closing (flag 0) a boundary with a point on a closed surface's seam
// does not map: the marked empty composite comes back, not a curve through
// the absent parameter.
TEST_F(PcurvesTest, SeamPointsWithoutClosingGiveTheMarkedEmptyComposite)
{
    St_bspline_surface* sheet = Sheet();
    sheet->u_closed = 1;
    St_composite_curve* across =
        MakeComposite({Wrap(100, MakeLine({0, 2, 0}, {6, 2, 0}))});
    St_composite_curve* loop = st_composite_curve_to_surface_pcurves_flag(sheet, across, 1, 0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->count, 0);
    EXPECT_EQ(loop->self_intersect, 1);
    st_free_composite_curve(loop);
    // Away from the seam the same line maps.
    sheet->u_closed = 0;
    loop = st_composite_curve_to_surface_pcurves_flag(sheet, across, 1, 0);
    ASSERT_NE(loop, nullptr);
    EXPECT_GT(loop->count, 0);
    st_free_composite_curve(loop);
    st_free_composite_curve(across);
    st_free_bspline_surface(sheet);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(PcurvesTest, CornersSplitATable)
{
    // An L-shaped polyline as one table: two pieces, the corner span left out.
    St_point_samples* table = st_new_point_samples(2, 7, true);
    const double xy[7][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    for (int i = 0; i < 7; ++i) {
        table->points[i]->x = xy[i][0];
        table->points[i]->y = xy[i][1];
        table->values[i]->x = i <= 3 ? 1.0 : 0.0;
        table->values[i]->y = i <= 3 ? 0.0 : 1.0;
    }
    std::vector<St_point_samples*> tables{table};
    std::vector<St_point_samples*> pieces = st_point_tables_split_at_corners(tables);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->count, 4);
    EXPECT_EQ(pieces[1]->count, 3);
    EXPECT_EQ(pieces[1]->points[0]->y, 1.0);
    for (St_point_samples* p : pieces) st_free_point_samples(p);
}

}  // namespace

namespace {

// The cylinder of radius 1 about z, from z = 0 to 1, as a revolution.
St_revolution_surface* UnitCylinder()
{
    auto* rev = st_make<St_revolution_surface>();
    rev->swept_curve = Wrap(100, MakeLine({1, 0, 0}, {1, 0, 1}));
    rev->axis = st_make<St_axis1_placement>();
    rev->axis->location = st_new_coords();
    rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
    return rev;
}

// The circle around it at z = 0.5, starting at the angle 0.3.
St_composite_curve* CircleOffTheSeam()
{
    TestFrame frame;
    frame.origin[2] = 0.5;
    frame.x[0] = std::cos(0.3);
    frame.x[1] = std::sin(0.3);
    return MakeComposite({Wrap(111, MakeConic(frame, 1.0))});
}

// A circle about the axis of a revolution, starting off the seam: its image
// runs to the angle 2 pi, is cut there and goes on from 0.
TEST_F(PcurvesTest, CircleOnRevolutionIsSplitAtTheSeam)
{
    St_revolution_surface* rev = UnitCylinder();
    St_composite_curve* circle = CircleOffTheSeam();
    St_composite_curve* loop = st_composite_curve_to_surface_pcurves_tol(rev, circle, 1, 0, 1e-6);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->count, 2);
    double a[3];
    double b[3];
    st_curve_end_xyz(loop->segment(0)->parent, a);
    st_curve_start_xyz(loop->segment(1)->parent, b);
    EXPECT_NEAR(a[0], 2 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(b[0], 0.0, 1e-9);
    st_curve_start_xyz(loop->segment(0)->parent, a);
    st_curve_end_xyz(loop->segment(1)->parent, b);
    EXPECT_NEAR(a[0], 0.3, 1e-6);
    EXPECT_NEAR(b[0], 0.3, 1e-6);
    for (int32_t i = 0; i < 2; ++i) {
        const auto* curve = static_cast<St_bspline_curve*>(loop->segment(i)->parent->item);
        for (int32_t j = 0; j < curve->count; ++j) EXPECT_NEAR(curve->points[j]->y, 0.5, 1e-6);
    }
    st_free_composite_curve(loop);
    st_free_composite_curve(circle);
    st_free_revolution_surface(rev);
}

// The same circle on that cylinder in NURBS form, closed in u (the angle,
// over 0 to 1): its image is cut at the seam, the first piece ending on
// u = 1 and the second starting on u = 0, as the record road maps it
// (one segment, not closed).
TEST_F(PcurvesTest, CircleOnClosedNurbsIsSplitAtTheSeam)
{
    St_revolution_surface* rev = UnitCylinder();
    St_bspline_surface* cylinder = st_new_nurbs_surface();
    st_revolution_surface_to_bspline_angle_u(rev, cylinder, 0.0, 2 * std::numbers::pi);
    cylinder->u_closed = 1;
    St_composite_curve* circle = CircleOffTheSeam();
    St_composite_curve* mapped = st_composite_curve_to_surface_pcurves_flag(cylinder, circle, 1, 0);
    ASSERT_NE(mapped, nullptr);
    ASSERT_GE(mapped->count, 2);
    double a[3];
    double b[3];
    st_curve_end_xyz(mapped->segment(0)->parent, a);
    st_curve_start_xyz(mapped->segment(1)->parent, b);
    EXPECT_NEAR(a[0], 1.0, 1e-9);
    EXPECT_NEAR(b[0], 0.0, 1e-9);
    st_free_composite_curve(mapped);
    st_free_composite_curve(circle);
    st_free_bspline_surface(cylinder);
    st_free_revolution_surface(rev);
}

// A plane's boundary: one polyline of the sample count per segment, in
// the placement's (u, v): u along the reference direction, v along
// axis x reference.
TEST_F(PcurvesTest, PlaneSegmentsBecomeParameterPolylines)
{
    St_plane* plane = st_new_plane();
    plane->position = st_new_axis2_placement_3d();
    plane->position->location = st_new_coords_xyz(1, 2, 3);
    plane->position->ref_direction = st_new_cartesian_point_xyz(0, 1, 0);
    plane->position->axis = st_new_cartesian_point_xyz(1, 0, 0);
    St_composite_curve* boundary = MakeComposite({Wrap(100, MakeLine({1, 2, 3}, {1, 4, 7})),
                                                  Wrap(100, MakeLine({1, 4, 7}, {1, 2, 3}))});
    St_composite_curve* loop = st_composite_curve_to_surface_pcurves(plane, boundary);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->count, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const St_curve_entity* curve = loop->segment(i)->parent;
        ASSERT_EQ(curve->kind, 101);
        const auto* polyline = static_cast<const St_polyline*>(curve->item);
        ASSERT_EQ(polyline->count, 50);
        const St_coords* first = polyline->points[0];
        const St_coords* last = polyline->points[polyline->count - 1];
        EXPECT_NEAR(first->x, i == 0 ? 0 : 2, 1e-12);
        EXPECT_NEAR(first->y, i == 0 ? 0 : 4, 1e-12);
        EXPECT_NEAR(last->x, i == 0 ? 2 : 0, 1e-12);
        EXPECT_NEAR(last->y, i == 0 ? 4 : 0, 1e-12);
        EXPECT_EQ(first->dimension, 2);
    }
    st_free_composite_curve(loop);
    St_composite_curve* empty = MakeComposite({});
    EXPECT_EQ(st_composite_curve_to_surface_pcurves(plane, empty), nullptr);
    EXPECT_EQ(st_composite_curve_to_surface_pcurves(nullptr, boundary), nullptr);
    st_free_composite_curve(empty);
    st_free_composite_curve(boundary);
    st_free_plane(plane);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
