/*
 * Checks operations on composite curves and the curves they hold: reversal, orientation into a
 * chain, gap tests, signed area, bridging of gaps and moving of seam points. The tests build small
 * records whose answers can be worked out by hand, run an operation on them, and read fields or
 * evaluated points back. Ownership passes upwards as records are wrapped, so releasing the
 * outermost one releases the rest. Pointers kept to inner records are therefore read only before
 * that release, and each test ends by expecting Outstanding() to be 0.
 */
#include "kit/records/st_composite.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_surface_domain.h"
#include "records_fixture.h"

namespace {

using CompositeTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

St_curve_entity* Line(double x0, double y0, double x1, double y1)
{
    return Wrap(100, MakeLine({x0, y0, 0}, {x1, y1, 0}));
}

// The result takes over the basis, so callers release only what this returns. Only the first entry
// of each trim is filled, with a parameter and not a point.
St_curve_entity* Trimmed(St_curve_entity* basis, double t0, double t1)
{
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = basis;
    SetTrimParameter(&trimmed->trim1[0], t0);
    SetTrimParameter(&trimmed->trim2[0], t1);
    return Wrap(130, trimmed);
}

// Reversal keeps the trimmed curve's point set and swaps its ends.
TEST_F(CompositeTest, ReversedTrimmedCurvesKeepTheirEnds)
{
    // The last entry has its trims in different spans: 0.5 gives (0.5, 0.25) in the first, while
    // 2.5 is s = 1.5 in the second and gives (2.5, 6.25). Its reversal has to turn the order of
    // the spans as well as the coefficients in each.
    St_curve_entity* curves[] = {
        Trimmed(Line(0, 0, 4, 2), 0.25, 0.75),
        Trimmed(Wrap(111, MakeConic(TestFrame{}, 2)), 0.5, 1.5),
        Trimmed(Wrap(112, MakeConic(TestFrame{}, 3, 1)), 0.5, 2.5),
        Trimmed(Wrap(126, MakeNurbs(2, {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 0, 0}}, {2, 3, 5},
                                    {3, 1, 3})),
                2.5, 4.0),
        // Two polynomial spans: (t, t^2) over 0..1, then (1 + s, 1 + 2s + s^2) over 1..3.
        Trimmed(Wrap(151, MakePolynomial({{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
                                          {{1, 1, 0}, {1, 2, 1}, {0, 0, 0}}},
                                         {{0, 1}, {1, 3}})),
                0.5, 2.5),
    };
    for (St_curve_entity* curve : curves) {
        St_coords start;
        St_coords end;
        st_curve_start_point(curve, &start);
        st_curve_end_point(curve, &end);
        // The reversal rewrites the record in place, so both ends have to be read before this
        // call.
        st_curve_entity_reverse(curve);
        St_coords new_start;
        St_coords new_end;
        st_curve_start_point(curve, &new_start);
        st_curve_end_point(curve, &new_end);
        // The trims and the basis must turn together: if only one of them did, the new start would
        // in general not land on the old end.
        EXPECT_NEAR(new_start.x, end.x, 1e-9)
            << static_cast<St_trimmed_curve*>(curve->item)->basis_curve->kind;
        EXPECT_NEAR(new_start.y, end.y, 1e-9);
        EXPECT_NEAR(new_end.x, start.x, 1e-9);
        EXPECT_NEAR(new_end.y, start.y, 1e-9);
        st_free_curve_entity(curve);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// A reversed polynomial runs over the same range the other way: its point
// at start + end - t is the one it had at t, in every span.
TEST_F(CompositeTest, ReversedPolynomialsKeepTheirPoints)
{
    // The spans have lengths 1 and 2, so after reversal the joint lies at 2 and no longer at 1.
    // Only the second span has a z term, 3s^2, which shows up a span whose coefficients were left
    // in the wrong place.
    St_curve_entity* curve = Wrap(
        151, MakePolynomial({{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{1, 1, 0}, {1, 2, 1}, {0, 0, 3}}},
                            {{0, 1}, {1, 3}}));
    // Both ends, the joint at 1 and points inside each span. The two spans agree at the joint, at
    // (1, 1, 0), so it does not matter which of them evaluates it.
    const double ts[] = {0, 0.25, 1, 1.5, 2.75, 3};
    St_coords before[6];
    for (int i = 0; i < 6; ++i) ASSERT_EQ(st_curve_eval_point(curve, ts[i], &before[i]), 0);
    st_curve_entity_reverse(curve);
    for (int i = 0; i < 6; ++i) {
        St_coords after;
        // The range is 0..3, so start + end - t is 3 - t. For example t = 2.75 has z = 3 * 1.75^2
        // = 9.1875, and that value is expected at 0.25.
        ASSERT_EQ(st_curve_eval_point(curve, 3 - ts[i], &after), 0);
        EXPECT_NEAR(after.x, before[i].x, 1e-12) << ts[i];
        EXPECT_NEAR(after.y, before[i].y, 1e-12) << ts[i];
        EXPECT_NEAR(after.z, before[i].z, 1e-12) << ts[i];
    }
    st_free_curve_entity(curve);
    EXPECT_EQ(Outstanding(), 0);
}

// A polynomial whose segment holds more coefficients than any real degree
// (a damaged record) is left as it is, trims and all, not turned at a cost
// of the square of that count.
TEST_F(CompositeTest, OverlongPolynomialsAreNotReversed)
{
    // With these two coefficients the curve is (t, t^2). Turning it would give x = 1 - t, so x[0]
    // would become 1 and x[1] would become -1, which the checks below would notice.
    std::vector<double> x(1025, 0.0), y(1025, 0.0), z(1025, 0.0);
    x[1] = 1;
    y[2] = 1;
    St_curve_entity* curve = Trimmed(Wrap(151, MakePolynomial({{x, y, z}}, {{0, 1}})), 0.25, 0.5);
    st_curve_entity_reverse(curve);
    const auto* trimmed = static_cast<St_trimmed_curve*>(curve->item);
    // Trims and coefficients have to stay put together. Mirrored trims on an unturned basis would
    // pick out another piece, 0.5..0.75 in place of 0.25..0.5.
    EXPECT_EQ(trimmed->trim1[0].value.parameter, 0.25);
    EXPECT_EQ(trimmed->trim2[0].value.parameter, 0.5);
    const auto* poly = static_cast<St_polynomial_curve*>(trimmed->basis_curve->item);
    EXPECT_EQ(poly->segments[0]->x[1], 1.0);
    EXPECT_EQ(poly->segments[0]->y[2], 1.0);
    EXPECT_EQ(poly->segments[0]->x[0], 0.0);
    st_free_curve_entity(curve);
    EXPECT_EQ(Outstanding(), 0);
}

// Looks at the stored fields after a reversal, where the tests above compare evaluated points.
TEST_F(CompositeTest, ReversalOfRecordsInPlace)
{
    St_bspline_curve* nurbs = MakeNurbs(2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {2, 3, 5},
                                        {3, 1, 3}, {1, 2, 3, 4});
    st_nurbs_curve_reverse(nurbs);
    // Each new knot is the old end less the old knot, taken backwards: 5 - 5 = 0, 5 - 3 = 2, 5 - 2
    // = 3. The range therefore starts at 0 afterwards, not at the old 2, while points and weights
    // just swap order.
    EXPECT_EQ(nurbs->knots[0], 0.0);
    EXPECT_EQ(nurbs->knots[1], 2.0);
    EXPECT_EQ(nurbs->knots[2], 3.0);
    EXPECT_EQ(nurbs->points[0]->x, 3.0);
    EXPECT_EQ(nurbs->weights[0], 4.0);
    st_free_bspline_curve(nurbs);
    St_conic* circle = MakeConic(TestFrame{}, 1);
    St_curve_entity* trimmed = Trimmed(Wrap(111, circle), 0.5, 1.5);
    st_curve_entity_reverse(trimmed);
    const auto* t = static_cast<St_trimmed_curve*>(trimmed->item);
    // The reversed circle has both its axis and its reference direction negated, which leaves the
    // y direction as it was. The point at angle t is then found at pi - t, so 0.5..1.5 becomes pi
    // - 1.5..pi - 0.5 and the trims still ascend.
    EXPECT_NEAR(t->trim1[0].value.parameter, kPi - 1.5, 1e-12);
    EXPECT_NEAR(t->trim2[0].value.parameter, kPi - 0.5, 1e-12);
    const auto* placement = static_cast<St_axis2_placement_3d*>(circle->position->item);
    EXPECT_EQ(placement->axis->z, -1.0);
    EXPECT_EQ(placement->ref_direction->x, -1.0);
    st_free_curve_entity(trimmed);
    // A kind-127 curve is reversed with its mirrored trims.
    St_bspline_curve_select* select = st_new_bspline_curve_select();
    select->count = 3;
    select->points = st_new_ptr_array<St_coords>(3);
    for (int i = 0; i < 3; ++i) select->points[i] = st_new_coords_xyz(i, 0, 0);
    St_curve_entity* wrapped = Trimmed(Wrap(127, select), 0.25, 0.5);
    st_curve_entity_reverse(wrapped);
    EXPECT_EQ(select->points[0]->x, 2.0);
    // Over a range of 0..1 the old end 0.5 mirrors to 1 - 0.5 = 0.5, which becomes the new start.
    EXPECT_EQ(static_cast<St_trimmed_curve*>(wrapped->item)->trim1[0].value.parameter, 0.5);
    st_free_curve_entity(wrapped);
    // Three segments: the order and every curve, the middle one too.
    St_composite_curve* three =
        MakeComposite({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1)});
    St_curve_entity* composite = Wrap(160, three);
    st_curve_entity_reverse(composite);
    St_coords p;
    st_curve_start_point(three->segment(1)->parent, &p);
    // The new order is (0,1)-(1,1), (1,1)-(1,0), (1,0)-(0,0). The middle segment keeps its place
    // but now starts at (1, 1), where before it started at (1, 0).
    EXPECT_EQ(p.y, 1.0);
    st_curve_start_point(composite, &p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 1.0);
    st_free_curve_entity(composite);
    EXPECT_EQ(Outstanding(), 0);
}

// A face boundary's surface curve turns its 3D curve and its curve in the
// surface's parameter plane together.
TEST_F(CompositeTest, ReversedSurfaceCurvesTurnTheirParameterCurveToo)
{
    auto* boundary = st_make<St_composite_curve_163>();
    ASSERT_TRUE(st_build_pcurve_boundary(1, boundary));
    St_curve_entity* reference = boundary->segments[0]->parent;
    ASSERT_EQ(reference->kind, 190);
    auto* surface_curve = static_cast<St_surface_curve*>(reference->item);
    surface_curve->curve_3d = Line(0, 0, 10, 0);
    const auto* pcurve = static_cast<const St_pcurve*>(surface_curve->geometry[0]->item);
    // The parameter curve hangs several levels down: surface curve, pcurve, reference, item. The
    // builder made these levels, and the test only puts a line into the last one, which the
    // boundary then owns.
    St_kind_select* slot = pcurve->reference->items[0];
    slot->item = Line(0, 0, 1, 0.5);
    st_curve_entity_reverse(reference);
    St_coords start;
    st_curve_start_point(surface_curve->curve_3d, &start);
    // Both curves describe the same edge, so they must go on running the same way. The old ends
    // (10, 0) and (1, 0.5) are now the starts.
    EXPECT_EQ(start.x, 10.0);
    st_curve_start_point(static_cast<St_curve_entity*>(slot->item), &start);
    EXPECT_EQ(start.x, 1.0);
    EXPECT_EQ(start.y, 0.5);
    st_free_composite_curve_163(boundary);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CompositeTest, ChainsOrientationAndGaps)
{
    // The middle line stored backwards is turned round.
    St_composite_curve* chain =
        MakeComposite({Line(0, 0, 1, 0), Line(1, 1, 1, 0), Line(1, 1, 0, 1)});
    st_composite_curve_orient_segments(chain, 1e-6);
    St_coords p;
    st_curve_start_point(chain->segment(1)->parent, &p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 0.0);
    // The last segment is also compared with the first: the chain ends at (0, 1) but starts at (0,
    // 0).
    EXPECT_TRUE(st_composite_curve_has_gap(chain, 1e-6));  // open chain
    st_free_composite_curve(chain);
    // Two lines forming a loop are left alone.
    St_composite_curve* loop = MakeComposite({Line(0, 0, 1, 0), Line(1, 0, 0, 0)});
    // Each line touches both ends of the other, so either direction of the second would join the
    // first. The stored direction has to win.
    st_composite_curve_orient_segments(loop, 1e-6);
    st_curve_start_point(loop->segment(1)->parent, &p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_FALSE(st_composite_curve_has_gap(loop, 1e-6));
    // The two functions answer in opposite senses: this one gives 1 when the list is closed within
    // the tolerance, the one above gives true when it is not. Ends that coincide exactly pass even
    // at tolerance 0.
    EXPECT_EQ(st_curve_list_check_gaps(loop, 0.0), 1);
    st_free_composite_curve(loop);
    // A gap exactly at the tolerance is none.
    St_composite_curve* edge = MakeComposite({Line(0, 0, 1, 0), Line(1.5, 0, 0, 0)});
    // The gap runs from x = 1 to x = 1.5. These values and 0.5 are exact in binary, so the
    // comparison really is made at equality.
    EXPECT_FALSE(st_composite_curve_has_gap(edge, 0.5));
    EXPECT_EQ(st_curve_list_check_gaps(edge, 0.5), 1);
    EXPECT_EQ(st_curve_list_check_gaps(edge, 0.25), 0);
    // Segments without a curve are closed up.
    St_curve_entity* moved = edge->segment(1)->parent;
    st_free_curve_entity(edge->segment(0)->parent);
    edge->segment(0)->parent = nullptr;
    st_composite_curve_drop_empty_segments(edge);
    EXPECT_EQ(edge->count, 1);
    EXPECT_EQ(edge->segment(0)->parent, moved);
    // The dropping lowered the count to 1. It goes back to the size the composite was built with,
    // so that the release covers both segments.
    edge->count = 2;
    st_free_composite_curve(edge);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

TEST_F(CompositeTest, SignedAreasOfLoops)
{
    St_composite_curve* ccw =
        MakeComposite({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, 0)});
    // The sign is the opposite of the usual convention: a counter-clockwise loop measures
    // negative, a clockwise one positive.
    EXPECT_NEAR(st_composite_curve_measure(ccw), -1.0, 1e-12);
    St_composite_curve* cw =
        MakeComposite({Line(0, 0, 0, 1), Line(0, 1, 1, 1), Line(1, 1, 1, 0), Line(1, 0, 0, 0)});
    EXPECT_NEAR(st_composite_curve_measure(cw), 1.0, 1e-12);
    // A gap is closed by a straight piece: three sides still make the square.
    St_composite_curve* open =
        MakeComposite({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1)});
    EXPECT_NEAR(st_composite_curve_measure(open), -1.0, 1e-12);
    St_composite_curve* circle =
        MakeComposite({Trimmed(Wrap(111, MakeConic(TestFrame{}, 2)), 0, 2 * kPi)});
    // Curved segments are measured on their sample polygon, a little inside.
    const double disc = st_composite_curve_measure(circle);
    // The full disc has area 4 * pi, about 12.57. A polygon with its corners on the circle covers
    // less, so the result lies between -12.57 and 95% of that.
    EXPECT_LT(disc, -0.95 * kPi * 4);
    EXPECT_GT(disc, -kPi * 4);
    EXPECT_EQ(st_composite_curve_measure(nullptr), 0.0);
    for (St_composite_curve* c : {ccw, cw, open, circle}) st_free_composite_curve(c);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CompositeTest, ChainingInsertsStraightSegments)
{
    St_composite_curve* gap = MakeComposite({Line(0, 0, 1, 0), Line(1.5, 0, 0, 0)});
    st_composite_curve_chain_segments(gap, 1e-6);
    ASSERT_EQ(gap->count, 3);
    St_curve_entity* inserted = gap->segment(1)->parent;
    ASSERT_EQ(inserted->kind, 126);
    St_coords p;
    st_curve_start_point(inserted, &p);
    EXPECT_EQ(p.x, 1.0);
    st_curve_end_point(inserted, &p);
    EXPECT_EQ(p.x, 1.5);
    // The inserted piece takes its ends from its neighbours, so the loop is closed far within the
    // tolerance used for chaining. This is why the second call finds nothing to add.
    EXPECT_EQ(st_curve_list_check_gaps(gap, 1e-9), 1);
    st_composite_curve_chain_segments(gap, 1e-6);
    EXPECT_EQ(gap->count, 3);
    st_free_composite_curve(gap);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CompositeTest, SeamPointsMoveOntoOneBound)
{
    // The loop meets the seam twice: the second line ends at x = 1 and the third starts at x = 0,
    // which are the same place on a closed surface. Boundary 331 collects these points at the
    // lower bound and 330 at the upper one.
    struct Case {
        int32_t boundary;
        double seam;
    };
    const Case cases[] = {{331, 0.0}, {330, 1.0}};
    for (const Case& c : cases) {
        St_composite_curve* loop =
            MakeComposite({Line(0, 0, 0.5, 0), Line(0.5, 0, 1, 1), Line(0, 1, 0, 0)});
        EXPECT_EQ(st_composite_curve_close_gaps(loop, c.boundary, 0, 0.0, 1.0, 1e-6), 0);
        St_coords p;
        st_curve_start_point(loop->segment(0)->parent, &p);
        // For 331 only the end of the second line has to move, from 1 to 0. For 330 that end
        // stays, and the starts of the first and third lines move from 0 to 1.
        EXPECT_EQ(p.x, c.seam) << c.boundary;
        st_curve_end_point(loop->segment(1)->parent, &p);
        EXPECT_EQ(p.x, c.seam) << c.boundary;
        st_curve_start_point(loop->segment(2)->parent, &p);
        EXPECT_EQ(p.x, c.seam) << c.boundary;
        st_free_composite_curve(loop);
    }
    // A polyline cannot be moved: nothing changes.
    St_polyline* polyline = st_make<St_polyline>();
    polyline->count = 2;
    polyline->points = st_new_ptr_array<St_coords>(2);
    polyline->points[0] = st_new_coords_xyz(0.5, 0, 0);
    polyline->points[1] = st_new_coords_xyz(1, 1, 0);
    St_composite_curve* mixed =
        MakeComposite({Line(0, 0, 0.5, 0), Wrap(101, polyline), Line(0, 1, 0, 0)});
    // The polyline ends at x = 1, which would have to move to 0 for 331. The call returns 1 for
    // this, where a completed move returns 0.
    EXPECT_EQ(st_composite_curve_close_gaps(mixed, 331, 0, 0.0, 1.0, 1e-6), 1);
    St_coords p;
    st_curve_start_point(mixed->segment(0)->parent, &p);
    EXPECT_EQ(p.x, 0.0);
    st_free_composite_curve(mixed);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
