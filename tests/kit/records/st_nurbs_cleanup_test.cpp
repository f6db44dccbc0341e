// Surface evaluation through references, the ruled reduction of huge
// surfaces, and removal of degenerate end spans keeping shape and range.
#include "kit/records/st_nurbs_cleanup.h"

#include <gtest/gtest.h>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_grid.h"
#include "records_fixture.h"

namespace {

using NurbsCleanupTest = RecordsTest;

// Degree 1 in u over `rows` rows along x (a straight first column), two
// columns along y.
St_bspline_surface* Strip(int32_t rows)
{
    St_bspline_surface* s = st_new_nurbs_surface();
    st_nurbs_surface_alloc(s, rows, 2);
    s->form = 12;
    s->u_degree = s->v_degree = 1;
    std::vector<double> u;
    std::vector<int32_t> m;
    for (int32_t i = 0; i < rows; ++i) {
        u.push_back(i);
        // Degree 1 is clamped with double end knots. The multiplicities add up to rows + 2, which
        // is the row count plus degree plus 1; for two rows they are just 2 and 2.
        m.push_back(i == 0 || i == rows - 1 ? 2 : 1);
        for (int32_t j = 0; j < 2; ++j) {
            // Each coordinate equals the knot its point belongs to, so the surface maps (u, v) to
            // the point (u, v, 0). The tests rely on this to read expected points straight from
            // the parameters.
            s->grid[i][j]->x = i;
            s->grid[i][j]->y = j;
        }
    }
    // The flag picks the direction: true sets the u knots, false the v knots. The last argument is
    // the number of distinct values, not the expanded length.
    st_nurbs_surface_set_knots(s, true, u.data(), m.data(), rows);
    const double v[2] = {0, 1};
    const int32_t vm[2] = {2, 2};
    st_nurbs_surface_set_knots(s, false, v, vm, 2);
    return s;
}

TEST_F(NurbsCleanupTest, SurfaceEvaluationThroughReferences)
{
    St_surface_entity* e = st_new_surface_entity();
    e->kind = 236;
    e->item = Strip(2);
    St_coords p;
    ASSERT_EQ(st_surface_eval(e, 0.5, 0.5, &p), 0);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(p.y, 0.5, 1e-12);
    // Parameters outside the surface are clamped to its range: u = -1 becomes 0 and v = 2 becomes
    // 1.
    ASSERT_TRUE(st_surface_eval_ok(e, -1.0, 2.0, &p));
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    EXPECT_EQ(st_surface_eval(nullptr, 0, 0, &p), -1);
    e = st_free_surface_entity(e);
    auto* plane = st_make<St_plane>();
    e = st_new_surface_entity();
    e->kind = 201;
    e->item = plane;
    // An entity holding a plane is refused with its own code, distinct from the -1 of a null
    // entity.
    EXPECT_EQ(st_surface_eval(e, 0, 0, &p), -1001);
    st_free_surface_entity(e);
}

TEST_F(NurbsCleanupTest, HugeStraightSurfacesBecomeRuled)
{
    // The limit is strict: 1000 rows give no ruled surface and a null result, while 1001 rows are
    // reduced.
    for (int32_t rows : {1000, 1001}) {
        SCOPED_TRACE(rows);
        St_bspline_surface* s = Strip(rows);
        St_bspline_surface* ruled = st_nurbs_surface_simplify_ruled(s);
        EXPECT_EQ(ruled != nullptr, rows > 1000);
        if (ruled) {
            EXPECT_EQ(ruled->u_count, 2);
            EXPECT_EQ(ruled->v_count, 2);
            // The reduced surface keeps the far edge and the parameter range: with 1001 rows both
            // the last x and the last knot are 1000, not rescaled to 1.
            EXPECT_EQ(ruled->grid[1][0]->x, rows - 1.0);
            EXPECT_EQ(ruled->u_knots[1], rows - 1.0);
        }
        st_free_bspline_surface(ruled);
        st_free_bspline_surface(s);
    }
}

TEST_F(NurbsCleanupTest, SimplifiedIntoABoxOrCopied)
{
    // A huge straight surface: ruled, then cut to the box.
    St_bspline_surface* huge = Strip(1001);
    St_bspline_surface* target = st_new_nurbs_surface();
    // The box lists the u range first and then the v range, so this cuts u to 100..200 and keeps
    // the whole of v.
    const double box[4] = {100, 200, 0, 1};
    // The return value tells the outcomes apart: 0 for a surface cut to the box, 1 for one stored
    // whole, -1 when the source or the target is null.
    EXPECT_EQ(st_nurbs_surface_simplify_into(huge, box, target), 0);
    EXPECT_EQ(target->u_count, 2);
    EXPECT_NEAR(target->u_knots[0], 100, 1e-9);
    EXPECT_NEAR(target->u_knots[target->u_knot_count - 1], 200, 1e-9);
    double xyz[3];
    // The cut keeps the source's parameters, so u = 150 still gives x = 150 instead of a position
    // measured from the start of the box.
    ASSERT_TRUE(st_nurbs_surface_eval_point(target, 150, 0.5, xyz));
    EXPECT_NEAR(xyz[0], 150, 1e-9);
    EXPECT_NEAR(xyz[1], 0.5, 1e-9);
    // Without a box: the ruled surface whole.
    St_bspline_surface* whole = st_new_nurbs_surface();
    EXPECT_EQ(st_nurbs_surface_simplify_into(huge, nullptr, whole), 1);
    EXPECT_EQ(whole->u_count, 2);
    EXPECT_EQ(whole->u_knots[whole->u_knot_count - 1], 1000.0);
    // A surface that does not qualify: a copy of itself.
    St_bspline_surface* small = Strip(1000);
    St_bspline_surface* copy = st_new_nurbs_surface();
    // The box is given but has no effect here: at 1000 rows the surface is not reduced, and all
    // rows are copied with the full range.
    EXPECT_EQ(st_nurbs_surface_simplify_into(small, box, copy), 1);
    EXPECT_EQ(copy->u_count, 1000);
    EXPECT_EQ(copy->u_knot_count, 1000);
    EXPECT_EQ(st_nurbs_surface_simplify_into(nullptr, box, copy), -1);
    EXPECT_EQ(st_nurbs_surface_simplify_into(small, box, nullptr), -1);
    for (St_bspline_surface* s : {huge, target, whole, small, copy}) st_free_bspline_surface(s);
}

TEST_F(NurbsCleanupTest, KnotVectorExpansion)
{
    const double values[] = {0, 0.5, 1};
    const int32_t mults[] = {3, 1, 3};
    // The output must already have the expanded length, 3 + 1 + 3 = 7. The fill of -1 makes any
    // entry that is not written stand out.
    std::vector<double> full(7, -1);
    ASSERT_TRUE(st_knot_vector_expand(full, 3, mults, values));
    EXPECT_EQ(full, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    // Stored full already (every multiplicity 1): the same values.
    const int32_t ones[] = {1, 1, 1};
    std::vector<double> same(3);
    ASSERT_TRUE(st_knot_vector_expand(same, 3, ones, values));
    EXPECT_EQ(same, (std::vector<double>{0, 0.5, 1}));
    // Multiplicities that do not add up, or are not positive: untouched.
    std::vector<double> wrong(6, -1);
    EXPECT_FALSE(st_knot_vector_expand(wrong, 3, mults, values));
    std::vector<double> longer(8, -1);
    EXPECT_FALSE(st_knot_vector_expand(longer, 3, mults, values));
    // These add up to 7, the right length, so only the check for a zero multiplicity can reject
    // them.
    const int32_t bad[] = {3, 0, 4};
    EXPECT_FALSE(st_knot_vector_expand(full, 3, bad, values));
    EXPECT_EQ(wrong, std::vector<double>(6, -1));
    EXPECT_EQ(longer, std::vector<double>(8, -1));
    // The sum is 4294967297, which does not fit in 32 bits, so adding these up in an int32_t would
    // overflow.
    const int32_t huge[] = {0x7FFFFFFF, 0x7FFFFFFF, 3};
    EXPECT_FALSE(st_knot_vector_expand(full, 3, huge, values));
    EXPECT_FALSE(st_knot_vector_expand(full, 3, nullptr, values));
    EXPECT_FALSE(st_knot_vector_expand(full, -1, mults, values));
}

TEST_F(NurbsCleanupTest, ShortEndSpansAreRemoved)
{
    const double tolerance = 0.001;
    // The first span is only 0.00001 long and its first two points coincide. Dropping it removes
    // one point and one inner knot, leaving 5 points and 4 + 1 + 4 = 9 knots, which still fits
    // degree 3.
    St_bspline_curve* first =
        MakeNurbs(3, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}},
                  {0, 0.00001, 1, 2}, {4, 1, 1, 4});
    // The call takes the address of the pointer, so the curve must be reached through this
    // variable afterwards and not through an older copy of the pointer.
    st_nurbs_curve_remove_short_end_spans(&first, &tolerance);
    EXPECT_EQ(first->count, 5);
    ASSERT_EQ(first->knot_count, 3);
    // The inner knot 0.00001 is the one that goes; the end value 0 stays, so the parameter range
    // is still 0 to 2.
    EXPECT_EQ(first->knots[0], 0.0);
    EXPECT_EQ(first->knots[2], 2.0);
    EXPECT_EQ(first->points[0]->x, 0.0);
    EXPECT_EQ(first->points[4]->x, 4.0);
    st_free_bspline_curve(first);
    // At the end of a rational curve the end point keeps its weight.
    St_bspline_curve* last =
        MakeNurbs(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
                  {0, 1, 1.99999, 2}, {4, 1, 1, 4}, {1, 1, 1, 1, 1, 3});
    // The end point is evaluated before the call, since the curve may be altered by it.
    St_coords end_before;
    ASSERT_EQ(st_nurbs_curve_eval_point_derivative(last, 2.0, &end_before, nullptr), 0);
    st_nurbs_curve_remove_short_end_spans(&last, &tolerance);
    EXPECT_EQ(last->count, 5);
    // The weight 3 belonged to point 5 and moves with the end point to index 4. With another
    // weight the end would keep its place, but the curve near it would change shape.
    EXPECT_EQ(last->weights[4], 3.0);
    EXPECT_EQ(last->knots[last->knot_count - 1], 2.0);
    St_coords end_after;
    ASSERT_EQ(st_nurbs_curve_eval_point_derivative(last, 2.0, &end_after, nullptr), 0);
    EXPECT_NEAR(end_after.x, end_before.x, 1e-12);
    st_free_bspline_curve(last);
    // The only span is shorter than the tolerance, yet it must stay, because removing it would
    // leave no curve.
    St_bspline_curve* two = MakeNurbs(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1e-6}, {2, 2});
    st_nurbs_curve_remove_short_end_spans(&two, &tolerance);
    EXPECT_EQ(two->count, 2);
    st_free_bspline_curve(two);
}

}  // namespace
