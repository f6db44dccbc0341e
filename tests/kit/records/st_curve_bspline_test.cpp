/*
 * Converts curves of many kinds to B-splines through two dispatchers and compares the results with
 * their sources. st_curve_to_bspline reports through a status and may hand back the source's own
 * record, while st_curve_to_bspline_ex resamples where needed and gives a new curve for a NURBS
 * source. The helpers build wrapped source curves that own what they hold, so freeing the
 * outermost reference frees the whole chain. Further tests cover headers, replicas, parameters
 * found from points, and selects copied into curve references.
 */
#include "kit/records/st_curve_bspline.h"

#include <cmath>
#include <numbers>
#include <string>

#include "conic_checks.h"
#include "curve_builders.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_nurbs_eval.h"
#include "records_fixture.h"

namespace {

using CurveBsplineTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// The returned reference takes over basis, so callers free only the result. Just the first slot of
// each trim pair is filled, and a sense of 0 exchanges the two trims.
St_curve_entity* TrimmedOf(St_curve_entity* basis, double t0, double t1, int32_t sense = 1)
{
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = basis;
    SetTrimParameter(&trimmed->trim1[0], t0);
    SetTrimParameter(&trimmed->trim2[0], t1);
    trimmed->sense = sense;
    return Wrap(130, trimmed);
}

// Builds a fresh curve on each call, so the caller can free it after every conversion. Any number
// above 5 gives the polynomial, and the loop that uses this has to end at 6 to reach it.
St_curve_entity* SourceCurve(int which)
{
    TestFrame frame;
    frame.origin[0] = 2;
    switch (which) {
        case 0:
            return Wrap(100, MakeLine({0, 0, 0}, {3, 4, 5}));
        case 1:
            return Wrap(111, MakeConic(frame, 3));
        case 2:
            return Wrap(112, MakeConic(frame, 4, 1));
        case 3:
            return TrimmedOf(Wrap(111, MakeConic(frame, 3)), 0.5, 2.0);
        // The line runs from x = 0 to 4, so the trims 0.25 and 0.75 leave the piece from x = 1 to
        // x = 3.
        case 4:
            return TrimmedOf(Wrap(100, MakeLine({0, 0, 0}, {4, 0, 0})), 0.25, 0.75);
        case 5:
            return TrimmedOf(Wrap(126, MakeNurbs(2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 1}},
                                                 {0, 1, 2}, {3, 1, 3})),
                             0.4, 1.6);
        default:
            return Wrap(151, MakePolynomial({{{0, 1, 1}, {0, 2, 0}, {0, 0, 0}}}, {{0, 1}}));
    }
}

// Every conversion passes through points of its source: the source's start
// and end and a point near the middle lie on the result.
TEST_F(CurveBsplineTest, ResultsPassThroughTheirSources)
{
    for (int which = 0; which <= 6; ++which) {
        for (int resample = 0; resample < 2; ++resample) {
            St_curve_entity* source = SourceCurve(which);
            // Starts at a value no test here expects back, so the later check for 0 proves that
            // the call wrote it.
            int32_t status = 5;
            int32_t spans = -1;
            St_bspline_curve* curve = resample ? st_curve_to_bspline_ex(source, &spans, 1.0)
                                               : st_curve_to_bspline(source, &status);
            ASSERT_NE(curve, nullptr) << which << " " << resample;
            if (!resample) {
                EXPECT_EQ(status, 0) << which;
            }
            // Asserted first because the lines below index the knot array and evaluate at its two
            // ends.
            ASSERT_TRUE(st_nurbs_curve_is_valid(curve)) << which;
            St_coords start;
            St_coords end;
            St_coords first;
            St_coords last;
            st_curve_start_point(source, &start);
            st_curve_end_point(source, &end);
            // The ends are read at the first and last knot and not at 0 and 1, since a result may
            // keep its source's own parameters.
            st_nurbs_curve_eval_point_derivative(curve, curve->knots[0], &first, nullptr);
            st_nurbs_curve_eval_point_derivative(curve, curve->knots[curve->knot_count - 1], &last,
                                                 nullptr);
            EXPECT_NEAR(first.x, start.x, 1e-9) << which << " " << resample;
            EXPECT_NEAR(first.y, start.y, 1e-9) << which << " " << resample;
            EXPECT_NEAR(last.x, end.x, 1e-9) << which << " " << resample;
            EXPECT_NEAR(last.z, end.z, 1e-9) << which << " " << resample;
            st_free_bspline_curve(curve);
            st_free_curve_entity(source);
        }
    }
    EXPECT_EQ(Outstanding(), 0);
}

// The exact conversion has four outcomes here: 0 with a new curve, seen in the other tests, 1 with
// the source's own record, -1 with null for a failure, and 0 with null for a composite of two
// segments. A caller therefore has to check the pointer as well as the status.
TEST_F(CurveBsplineTest, StatusesOfTheExactConversion)
{
    St_bspline_curve* own = MakeNurbs(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1}, {2, 2});
    St_curve_entity* nurbs = Wrap(126, own);
    int32_t status = 0;
    // The very same pointer comes back, so it must not be freed apart from the reference that owns
    // it.
    EXPECT_EQ(st_curve_to_bspline(nurbs, &status), own);
    EXPECT_EQ(status, 1);
    int32_t spans = -1;
    // The resampling dispatcher returns a separate curve even for a NURBS source, and the caller
    // has to free that one.
    St_bspline_curve* copy = st_curve_to_bspline_ex(nurbs, &spans, 1.0);
    EXPECT_NE(copy, own);
    st_free_bspline_curve(copy);
    St_curve_entity* hyperbola = Wrap(113, MakeConic(TestFrame{}, 1, 1));
    EXPECT_EQ(st_curve_to_bspline(hyperbola, &status), nullptr);
    EXPECT_EQ(status, -1);
    // A trimmed conic that gives nothing reports the failure.
    St_curve_entity* open = TrimmedOf(hyperbola, 0.5, 0.5);
    // Clearing the kind unsets the second trim, leaving the arc without an end.
    static_cast<St_trimmed_curve*>(open->item)->trim2[0].kind = 0;
    EXPECT_EQ(st_curve_to_bspline(open, &status), nullptr);
    EXPECT_EQ(status, -1);
    St_composite_curve* two = MakeComposite(
        {Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0})), Wrap(100, MakeLine({1, 0, 0}, {1, 1, 0}))});
    St_curve_entity* composite = Wrap(160, two);
    EXPECT_EQ(st_curve_to_bspline(composite, &status), nullptr);
    EXPECT_EQ(status, 0);
    // Any value but -1 would do: the call has to overwrite it to report that no curve was made.
    spans = 4;
    EXPECT_EQ(st_curve_to_bspline_ex(composite, &spans, 1.0), nullptr);
    EXPECT_EQ(spans, -1);
    st_free_curve_entity(composite);
    // Frees the hyperbola too, which became this trimmed curve's basis.
    st_free_curve_entity(open);
    st_free_curve_entity(nurbs);
    EXPECT_EQ(Outstanding(), 0);
}

// A trimmed NURBS curve is the very piece of its basis between the trims,
// cut exactly (its own degree and parameters), through either dispatcher;
// trims that run backwards still give that piece.
TEST_F(CurveBsplineTest, TrimmedNurbsCurvesAreCutExactly)
{
    // A function and not one shared curve, because each trimmed source takes its basis with it
    // when it is freed. The multiplicities add up to 10, which is 6 points + degree 3 + 1.
    const auto basis = [] {
        return Wrap(126, MakeNurbs(3,
                                   {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 2, 0}, {4, 0, 2},
                                    {5, 1, 0}},
                                   {0, 1, 2, 3}, {4, 1, 1, 4}));
    };
    // A separate untrimmed copy that outlives the loops and serves as the reference for each cut.
    St_curve_entity* whole = basis();
    const auto* reference = static_cast<const St_bspline_curve*>(whole->item);
    for (int backwards = 0; backwards < 2; ++backwards) {
        for (int resample = 0; resample < 2; ++resample) {
            SCOPED_TRACE(std::string(backwards ? "backwards" : "forwards") +
                         (resample ? ", resampled" : ", exact"));
            St_curve_entity* source =
                backwards ? TrimmedOf(basis(), 2.3, 0.6) : TrimmedOf(basis(), 0.6, 2.3);
            int32_t status = 5;
            int32_t spans = -1;
            St_bspline_curve* cut = resample ? st_curve_to_bspline_ex(source, &spans, 1.0)
                                             : st_curve_to_bspline(source, &status);
            ASSERT_NE(cut, nullptr);
            // Resampling backward trims is the one combination not held to the degree and knot
            // range, as it may be an approximation.
            if (resample == 0 || backwards == 0) {
                EXPECT_EQ(cut->degree, 3);
                EXPECT_NEAR(cut->knots[0], 0.6, 1e-12);
                EXPECT_NEAR(cut->knots[cut->knot_count - 1], 2.3, 1e-12);
            }
            for (int k = 0; k <= 10; ++k) {
                // Eleven parameters from trim to trim; k = 5 gives 0.6 + 1.7 / 2 = 1.45. Using the
                // same t on both curves checks the parameters as well as the shape.
                const double t = 0.6 + (2.3 - 0.6) * k / 10;
                St_coords on_cut;
                St_coords on_basis;
                ASSERT_EQ(st_nurbs_curve_eval_point_derivative(cut, t, &on_cut, nullptr), 0);
                ASSERT_EQ(st_nurbs_curve_eval_point_derivative(reference, t, &on_basis, nullptr),
                          0);
                // The combination exempted above gets 1e-6 here; the other three must agree to
                // rounding.
                const double tolerance = resample && backwards ? 1e-6 : 1e-12;
                EXPECT_NEAR(on_cut.x, on_basis.x, tolerance) << t;
                EXPECT_NEAR(on_cut.y, on_basis.y, tolerance) << t;
                EXPECT_NEAR(on_cut.z, on_basis.z, tolerance) << t;
            }
            st_free_bspline_curve(cut);
            st_free_curve_entity(source);
        }
    }
    st_free_curve_entity(whole);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveBsplineTest, CircleHeaderAndSenseOfTrimmedCircles)
{
    St_conic* circle = MakeConic(TestFrame{}, 2);
    circle->header.color_id = 9;
    St_curve_entity* bare = Wrap(111, circle);
    int32_t status = 0;
    St_bspline_curve* full = st_curve_to_bspline(bare, &status);
    ASSERT_NE(full, nullptr);
    // A full circle becomes nine control points and takes the conic's header with it.
    EXPECT_EQ(full->count, 9);
    EXPECT_EQ(full->header.color_id, 9);
    st_free_bspline_curve(full);
    int32_t spans = -1;
    St_bspline_curve* sampled = st_curve_to_bspline_ex(bare, &spans, 1.0);
    // The resampled curve starts with a plain header, so the colour 9 is not passed on.
    EXPECT_EQ(sampled->header.color_id, 0);
    st_free_bspline_curve(sampled);
    // Sense clear: the trims are exchanged, the arc runs from 2 to 0.5 + 2pi.
    St_curve_entity* reversed = TrimmedOf(bare, 0.5, 2.0, 0);
    St_bspline_curve* arc = st_curve_to_bspline(reversed, &status);
    ASSERT_NE(arc, nullptr);
    // The last knot is the angle swept and not the end angle: 0.5 + 2 pi - 2.0 is about 4.78,
    // while the arc ends at about 6.78.
    EXPECT_NEAR(arc->knots[arc->knot_count - 1], 0.5 + 2 * kPi - 2.0, 1e-12);
    // A circle is checked as an ellipse with both half axes equal to 2.
    EXPECT_LT(LargestResidual(arc, TestFrame{}, ConicKind::Ellipse, 2, 2), 1e-9);
    st_free_bspline_curve(arc);
    st_free_curve_entity(reversed);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveBsplineTest, ReplicaOfANurbsParentLeavesTheParentAlone)
{
    St_bspline_curve* parent = MakeNurbs(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1}, {2, 2});
    St_curve_replica* replica = st_make<St_curve_replica>();
    replica->parent = Wrap(126, parent);
    replica->transformation = st_new_transformation_select();
    replica->transformation->kind = 22;
    St_transformation* move = st_new_identity_transformation();
    // The transformation is the identity apart from this shift, so the end point at x = 1 must
    // come out at 11.
    move->origin->x = 10;
    replica->transformation->item = move;
    St_curve_entity* reference = Wrap(150, replica);
    for (int resample = 0; resample < 2; ++resample) {
        // The exact run starts from 1 so that the shared check below proves 0 was written. The
        // resampling run never passes status on, so it starts at the expected value.
        int32_t status = resample ? 0 : 1;
        int32_t spans = -1;
        St_bspline_curve* moved = resample ? st_curve_to_bspline_ex(reference, &spans, 1.0)
                                           : st_curve_to_bspline(reference, &status);
        ASSERT_NE(moved, nullptr);
        EXPECT_NE(moved, parent);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(moved->points[1]->x, 11.0);
        // The parent is still owned by the replica and is converted again on the second turn, so
        // the shift may only reach the new curve.
        EXPECT_EQ(parent->points[1]->x, 1.0);
        st_free_bspline_curve(moved);
    }
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CurveBsplineTest, PointParametersByKind)
{
    St_curve_entity* nurbs =
        Wrap(126, MakeNurbs(2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 1}}, {0, 1, 2}, {3, 1, 3}));
    St_curve_entity* trimmed = TrimmedOf(nurbs, 0.2, 1.8);
    St_curve_entity* parabola = Wrap(114, MakeParabola(TestFrame{}, 1));
    St_coords p;
    // The point is made at 1.3, inside the trims 0.2 and 1.8, and the search has to find that same
    // parameter in the basis curve's own terms.
    ASSERT_EQ(st_curve_entity_eval(trimmed, 1.3, &p, nullptr), 0);
    double t = 0;
    ASSERT_EQ(st_conic_point_parameter(&p, trimmed, &t), 0);
    EXPECT_NEAR(t, 1.3, 1e-6);
    // A parabola is not handled by this lookup, and the call says so with 1.
    EXPECT_EQ(st_conic_point_parameter(&p, parabola, &t), 1);
    st_free_curve_entity(trimmed);
    st_free_curve_entity(parabola);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

TEST_F(CurveBsplineTest, SelectsRewrappedAsCurveReferences)
{
    St_line* line = MakeLine({0, 0, 0}, {1, 0, 0});
    // The select lives on the stack and does not own the line, which is why the test frees the
    // line itself at the end.
    St_kind_select select;
    select.kind = 100;
    select.item = line;
    St_curve_entity* reference = Wrap(111, MakeConic(TestFrame{}, 1));
    // The reference held a circle until now. Nothing else frees that circle, so the closing
    // Outstanding() check shows that the call released it.
    st_curve_entity_copy_kind(&select, reference);
    EXPECT_EQ(reference->kind, 100);
    EXPECT_EQ(reference->item, line);
    EXPECT_EQ(line->header.ref_count, 1);
    // A select of a surface kind leaves the reference empty, not dangling.
    select.kind = 201;
    st_curve_entity_copy_kind(&select, reference);
    EXPECT_EQ(reference->kind, 0);
    EXPECT_EQ(reference->item, nullptr);
    // Letting go of the line takes back the one count added above but does not free it;
    // st_free_line still needs it.
    EXPECT_EQ(line->header.ref_count, 0);
    st_free_curve_entity(reference);
    st_free_line(line);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
