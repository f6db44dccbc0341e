#include "kit/records/st_nurbs_resample.h"

#include <cmath>

#include "curve_builders.h"
#include "kit/records/st_curve_eval.h"
#include "records_fixture.h"

namespace {

using NurbsResampleTest = RecordsTest;

// The basis of a trimmed curve cut to its trims: a B-spline cut in place
// (its new ends at the trims), a circle turned into a B-spline first, and
// the trims that leave the basis whole.
TEST_F(NurbsResampleTest, TrimmedCurveBasisCutToItsTrims)
{
    struct Case {
        bool circle;
        double t1, t2;
        bool cut;
    };
    for (const Case& c : {Case{false, 0.25, 0.75, true}, Case{false, 0.0, 1.0 + 5e-7, false},
                          Case{false, 0.6, 0.4, false}, Case{false, 0.5, 0.5 + 1e-9, false},
                          Case{true, 0.0, M_PI / 2, true}}) {
        SCOPED_TRACE(c.t1);
        St_trimmed_curve* trimmed = st_new_trimmed_curve();
        trimmed->basis_curve =
            c.circle ? Wrap(111, MakeConic(TestFrame{}, 2.0))
                     : Wrap(126, MakeNurbs(2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 1}, {3, 3}));
        SetTrimParameter(&trimmed->trim1[0], c.t1);
        SetTrimParameter(&trimmed->trim2[0], c.t2);
        const void* before = trimmed->basis_curve->item;
        St_coords expected;
        st_curve_eval_point(trimmed->basis_curve, c.t1, &expected);
        EXPECT_EQ(st_trimmed_curve_cut_basis(trimmed), 0);
        ASSERT_EQ(trimmed->basis_curve->kind, 126);
        const auto* basis = static_cast<const St_bspline_curve*>(trimmed->basis_curve->item);
        EXPECT_EQ(basis != before, c.cut || c.circle);
        EXPECT_EQ(trimmed->trim1[0].parameter(), c.t1) << "the trims stay";
        if (c.cut && !c.circle) {
            EXPECT_NEAR(basis->knots[0], c.t1, 1e-12);
            EXPECT_NEAR(basis->knots[basis->knot_count - 1], c.t2, 1e-12);
            St_coords start;
            st_curve_eval_point(trimmed->basis_curve, c.t1, &start);
            EXPECT_NEAR(start.x, expected.x, 1e-9);
            EXPECT_NEAR(start.y, expected.y, 1e-9);
        }
        if (c.circle) {
            St_coords start;
            St_coords end;
            st_curve_start_point(trimmed->basis_curve, &start);
            st_curve_end_point(trimmed->basis_curve, &end);
            EXPECT_NEAR(std::hypot(start.x, start.y), 2.0, 1e-6);
            EXPECT_NEAR(std::hypot(end.x, end.y), 2.0, 1e-6);
        }
        st_free_trimmed_curve(trimmed);
    }
    St_trimmed_curve* empty = st_new_trimmed_curve();
    EXPECT_EQ(st_trimmed_curve_cut_basis(empty), -1003);
    EXPECT_EQ(st_trimmed_curve_cut_basis(nullptr), -1003);
    st_free_trimmed_curve(empty);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
