// Knot insertion keeps the shape, and removal undoes it exactly; a knot that
// carries shape is kept.
#include "kit/records/st_knot_removal.h"

#include <gtest/gtest.h>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "records_fixture.h"

namespace {

using KnotRemovalTest = RecordsTest;

St_bspline_curve* Rational()
{
    // Six points of degree 3 need 6 + 3 + 1 = 10 knots, which the multiplicities 4 + 1 + 1 + 4
    // supply. The unequal weights make the checks cover the rational case.
    return MakeNurbs(3, {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 2, 0}, {4, 0, 2}, {5, 1, 0}},
                     {0, 1, 2, 3}, {4, 1, 1, 4}, {1, 0.5, 2, 1, 0.8, 1});
}

void ExpectSameShape(const St_bspline_curve* a, const St_bspline_curve* b)
{
    // Steps of 0.1 over the range 0 to 3 take in both ends and, at i = 10 and 20, the inner knots
    // 1 and 2.
    for (int i = 0; i <= 30; ++i) {
        const double t = 3.0 * i / 30;
        St_coords pa;
        St_coords pb;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(a, t, &pa, nullptr), 0);
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(b, t, &pb, nullptr), 0);
        EXPECT_NEAR(pa.x, pb.x, 1e-9);
        EXPECT_NEAR(pa.y, pb.y, 1e-9);
        EXPECT_NEAR(pa.z, pb.z, 1e-9);
    }
}

TEST_F(KnotRemovalTest, RemovalUndoesInsertion)
{
    // 0.5 and 2.25 are new knots, while 1.0 is already present once, so two more bring it to
    // multiplicity 3, equal to the degree.
    for (double value : {0.5, 1.0, 2.25}) {
        SCOPED_TRACE(value);
        St_bspline_curve* original = Rational();
        St_bspline_curve* curve = Rational();
        const int32_t times = 2;
        ASSERT_TRUE(st_nurbs_curve_insert_knot(curve, value, times));
        EXPECT_EQ(curve->count, original->count + times);
        ExpectSameShape(original, curve);
        const double tolerance = 1e-9;
        EXPECT_EQ(st_nurbs_curve_remove_knot(curve, value, times, &tolerance), times);
        ASSERT_EQ(curve->count, original->count);
        // knot_count counts distinct values, so the entry added for 0.5 or 2.25 must disappear
        // again, not just lose its multiplicity.
        ASSERT_EQ(curve->knot_count, original->knot_count);
        for (int32_t i = 0; i < curve->count; ++i) {
            EXPECT_NEAR(curve->points[i]->x, original->points[i]->x, 1e-9);
            EXPECT_NEAR(curve->points[i]->y, original->points[i]->y, 1e-9);
            EXPECT_NEAR(curve->weights[i], original->weights[i], 1e-9);
        }
        ExpectSameShape(original, curve);
        st_free_bspline_curve(curve);
        st_free_bspline_curve(original);
    }
}

TEST_F(KnotRemovalTest, ShapeCarryingKnotsAndBadRequestsAreKept)
{
    St_bspline_curve* curve = Rational();
    const double tolerance = 1e-9;
    // The knot at 1.0 belongs to the original curve, so no removal keeps the shape within the
    // tolerance; the result is the number removed, here 0.
    EXPECT_EQ(st_nurbs_curve_remove_knot(curve, 1.0, 1, &tolerance), 0);
    EXPECT_EQ(curve->count, 6);
    // End knots, absent knots, values outside and over-full insertions.
    EXPECT_EQ(st_nurbs_curve_remove_knot(curve, 0.0, 1, &tolerance), 0);
    EXPECT_EQ(st_nurbs_curve_remove_knot(curve, 1.5, 1, &tolerance), 0);
    EXPECT_FALSE(st_nurbs_curve_insert_knot(curve, 3.0, 1));
    // One existing knot plus three more would give multiplicity 4, above the degree 3.
    EXPECT_FALSE(st_nurbs_curve_insert_knot(curve, 1.0, 3));
    EXPECT_EQ(curve->count, 6);
    st_free_bspline_curve(curve);
}

}  // namespace
