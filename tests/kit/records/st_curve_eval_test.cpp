/*
 * Evaluates curves at a parameter and at their two ends, and checks how failures are reported.
 * Sources are wrapped in curve references, so st_curve_eval_point has to choose by kind and the
 * reference frees its curve. Several tests fill the output with an odd value beforehand, which
 * shows whether the call wrote it or left it alone. Kinds without a point evaluation, such as
 * composites, can still answer for their start and end.
 */
#include "kit/records/st_curve_eval.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "curve_builders.h"
#include "kit/base/st_numeric.h"
#include "records_fixture.h"

namespace {

using CurveEvalTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

TEST_F(CurveEvalTest, PointsOfLinesAndConics)
{
    St_line* line = MakeLine({1, 0, 0}, {4, 4, 0});
    line->end->x += 1e-7;  // t = 1 gives the stored end exactly
    St_curve_entity* l = Wrap(100, line);
    St_curve_entity* circle = Wrap(111, MakeConic(TestFrame{}, 2));
    TestFrame upright;  // the xz plane: the conic's points leave z = 0
    upright.x[0] = 1;
    upright.z[1] = -1;
    upright.z[2] = 0;
    upright.origin[2] = 5;
    St_curve_entity* parabola = Wrap(114, MakeParabola(upright, 1));
    St_curve_entity* hyperbola = Wrap(113, MakeConic(upright, 2, 1));
    struct Case {
        const St_curve_entity* curve;
        double t;
        double x, y, z;
    };
    // With t = 2 and focal distance 1 this is 4 / sqrt(16 + 4), about 0.894. The second coordinate
    // is then sqrt(4a), about 1.89, with the sign of t, so the point lies at z = 6.89 or 3.11.
    const double a = 4.0 / std::sqrt(20.0);  // t^2 / sqrt(16 f^2 + t^2)
    // The line's midpoint stays at exactly 2.5 although the stored end was moved by 1e-7: only t =
    // 1 uses that end. The hyperbola gives 2 * sqrt(1 + t * t) and 1 * t, so t = 1 lands at x =
    // 2.83 and z = 5 + 1.
    const Case cases[] = {
        {l, 1.0, 4 + 1e-7, 4, 0},
        {l, 0.5, 2.5, 2, 0},
        {circle, 0, 2, 0, 0},
        {circle, kPi / 2, 0, 2, 0},
        {parabola, 0, 0, 0, 5},
        {parabola, 2, a, 0, 5 + std::sqrt(4 * a)},
        {parabola, -2, a, 0, 5 - std::sqrt(4 * a)},
        {hyperbola, 1, 2 * std::sqrt(2.0), 0, 6},
    };
    for (const Case& c : cases) {
        St_coords p;
        // Curves in the xy plane must write z as well; a call that skipped it would leave 99.
        p.z = 99;
        ASSERT_EQ(st_curve_eval_point(c.curve, c.t, &p), 0);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.curve->kind << " " << c.t;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.curve->kind << " " << c.t;
        EXPECT_NEAR(p.z, c.z, 1e-12) << c.curve->kind << " " << c.t;
    }
    St_coords exact_end;
    st_curve_eval_point(l, 1.0, &exact_end);
    EXPECT_EQ(exact_end.x, line->end->x);
    st_free_curve_entity(l);
    st_free_curve_entity(circle);
    st_free_curve_entity(parabola);
    st_free_curve_entity(hyperbola);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveEvalTest, BsplinesCompositesAndFailures)
{
    // Seven points of degree 3 make two cubic pieces that share the point at x = 3. The parameter
    // runs from 0 to 2, one unit for each piece, and -1 is held at the start.
    St_bspline_curve* pieces = MakeBspline(
        3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}});
    St_curve_entity* bezier = Wrap(122, pieces);
    St_coords p;
    st_curve_eval_point(bezier, -1, &p);
    EXPECT_EQ(p.x, 0.0);
    st_curve_eval_point(bezier, 1, &p);
    EXPECT_NEAR(p.x, 3.0, 1e-12);
    st_curve_eval_point(bezier, 2, &p);
    EXPECT_NEAR(p.x, 6.0, 1e-12);
    // A NURBS record that cannot be evaluated is reported.
    St_bspline_curve* broken = MakeNurbs(2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1}, {3, 2});
    // The knots fall one short: three points of degree 2 need 6, and the multiplicities 3 and 2
    // give 5.
    St_curve_entity* bad = Wrap(126, broken);
    p.x = 42;
    EXPECT_EQ(st_curve_eval_point(bad, 0.5, &p), 1);
    St_composite_curve* two = MakeComposite(
        {Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0})), Wrap(100, MakeLine({1, 0, 0}, {1, 2, 0}))});
    St_curve_entity* composite = Wrap(160, two);
    p.x = 42;
    EXPECT_EQ(st_curve_eval_point(composite, 0.5, &p), kStEvalUnsupported);
    // An unsupported kind leaves the output as it was, so the caller's earlier value survives.
    EXPECT_EQ(p.x, 42);
    st_curve_end_point(composite, &p);
    EXPECT_EQ(p.y, 2.0);
    st_curve_start_point(composite, &p);
    EXPECT_EQ(p.x, 0.0);
    st_free_curve_entity(bezier);
    st_free_curve_entity(bad);
    st_free_curve_entity(composite);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveEvalTest, StartAndEndPointsByKind)
{
    TestFrame frame;
    frame.origin[0] = 1;
    St_curve_entity* ellipse = Wrap(112, MakeConic(frame, 3, 1));
    St_coords start;
    St_coords end;
    // A starting value no ellipse here can reach, so the check below proves that the end was
    // written.
    end.x = -7;
    st_curve_start_point(ellipse, &start);
    st_curve_end_point(ellipse, &end);
    EXPECT_EQ(start.x, 4.0);
    EXPECT_EQ(end.x, 4.0);  // a full ellipse ends where it starts
    // A trimmed circle with parameter trims and the sense clear starts at
    // the parameter of its second pair.
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = Wrap(111, MakeConic(TestFrame{}, 1));
    SetTrimParameter(&trimmed->trim1[0], 0);
    SetTrimParameter(&trimmed->trim2[0], kPi / 2);
    // With the sense clear the arc runs from pi / 2 back to 0, so it starts at (0, 1) and ends at
    // (1, 0).
    trimmed->sense = 0;
    St_curve_entity* t = Wrap(130, trimmed);
    st_curve_start_point(t, &start);
    EXPECT_NEAR(start.y, 1.0, 1e-12);
    double xyz[3] = {0, 0, 0};
    st_curve_end_xyz(t, xyz);
    EXPECT_NEAR(xyz[0], 1.0, 1e-12);
    St_coords moved{3, 0, 0, 0, 1, 0};
    EXPECT_EQ(st_curve_set_start_point(t, moved), 1);
    // The new start goes into the first trim pair even though the sense is clear: the point (0, 1)
    // lies at pi / 2, replacing the 0 stored there.
    EXPECT_NEAR(trimmed->trim1[0].value.parameter, kPi / 2, 1e-12);
    St_coords wide{7, 0, 0, 1, 1, 1};
    St_coords other{3, 0, 0, 1, 1, 5};
    EXPECT_TRUE(st_coords_equal(&wide, &other, 1e-8) == false);
    // The comparison also changes its argument, bringing the dimension 7 down to 3.
    EXPECT_EQ(wide.dimension, 3);
    EXPECT_EQ(st_double_is_invalid(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(st_double_is_invalid(-std::numeric_limits<double>::infinity()), 1);
    // Very large but still finite, so it counts as valid.
    EXPECT_EQ(st_double_is_invalid(1e308), 0);
    st_free_curve_entity(ellipse);
    st_free_curve_entity(t);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveEvalTest, CyclicReferencesStopInsteadOfRecursing)
{
    St_curve_entity* reference = st_new_curve_entity();
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    reference->kind = 130;
    reference->item = trimmed;
    trimmed->basis_curve = reference;  // a loop only a hostile file makes
    St_coords p;
    EXPECT_EQ(st_curve_eval_point(reference, 0.5, &p), 1);
    // No result is checked; the point is that the call returns at all.
    st_curve_start_point(reference, &p);
    // The loop has to be cut before freeing, since the trimmed curve would otherwise lead back to
    // the reference that is being freed.
    trimmed->basis_curve = nullptr;
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
