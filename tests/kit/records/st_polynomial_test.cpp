/*
 * Checks piecewise polynomial curves and the B-spline, Bezier and interpolating forms they are
 * converted to and from. A segment is evaluated at the distance from its own start, so the tests
 * keep translating between that local value and the parameter of the whole curve. Most conversions
 * are verified by evaluating both forms at matching parameters, and the knot layouts by
 * multiplicities that add up to count + degree + 1. Further tests cover the expansion of B-spline
 * kinds whose knots are implied, the exchange of u and v, and inputs that must be refused. Most
 * tests end by requiring that no record is left outstanding, which also checks who owns what.
 */
#include "kit/records/st_polynomial.h"

#include <cmath>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "records_fixture.h"

namespace {

using PolynomialTest = RecordsTest;

// Three segments, the middle one quadratic (padded to cubic), over
// parameter ranges of different lengths.
St_polynomial_curve* ThreeSegments()
{
    // The segments join up: the first ends at x = 0 + 1 + 0.5 = 1.5 and the second at 1.5 + 2.5 +
    // 1 = 5, where the next ones start. The last range has length 2, so code that confuses local
    // distance with a 0 to 1 fraction gives wrong points there.
    return MakePolynomial({{{0, 1, 0, 0.5}, {0, 0, 1, 0}, {1, 0, 0, 0}},
                           {{1.5, 2.5, 1}, {1, 2, -1}, {1, 1, 0}},
                           {{5, 4.5, 0, 0}, {2, 0, 0, 0.25}, {2, 1, 0, 0}}},
                          {{0, 1}, {1, 2}, {2, 4}});
}

TEST_F(PolynomialTest, ExactBsplineOfCubicSegments)
{
    St_polynomial_curve* poly = ThreeSegments();
    St_bspline_curve* curve = st_new_nurbs_curve();
    ASSERT_TRUE(st_polynomial_curve_to_bspline_default(poly, curve));
    EXPECT_EQ(curve->degree, 3);
    // Three cubic segments sharing their joints give 3 * 3 + 1 = 10 control points, and the
    // multiplicities 4, 3, 3, 4 add up to 14 = 10 + 3 + 1.
    EXPECT_EQ(curve->count, 10);
    ASSERT_EQ(curve->knot_count, 4);
    const int32_t mult[4] = {4, 3, 3, 4};
    for (int k = 0; k < 4; ++k) {
        // The knots are the segment numbers 0 to 3, not the breakpoints 0, 1, 2, 4. This
        // conversion gives each segment a span of length one, whatever its own range.
        EXPECT_EQ(curve->knots[k], k);
        EXPECT_EQ(curve->multiplicities[k], mult[k]);
    }
    for (int i = 0; i < curve->count; ++i) EXPECT_EQ(curve->weights[i], 1.0);
    // Segment j at local s * length is the B-spline at j + s.
    for (int j = 0; j < 3; ++j) {
        const St_polynomial_segment* s = poly->segments[j];
        for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            St_coords expected;
            St_coords got;
            // The fraction u is scaled by the segment's length for the polynomial but added as it
            // is for the B-spline. In the last segment u = 0.5 means local distance 1 on one side
            // and parameter 2.5 on the other.
            st_polynomial_segment_eval(s, u * (s->end - s->start), &expected);
            ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, j + u, &got, nullptr), 0);
            EXPECT_NEAR(got.x, expected.x, 1e-9) << j << " " << u;
            EXPECT_NEAR(got.y, expected.y, 1e-9) << j << " " << u;
            EXPECT_NEAR(got.z, expected.z, 1e-9) << j << " " << u;
        }
    }
    st_free_bspline_curve(curve);
    st_free_polynomial_curve(poly);
    EXPECT_EQ(Outstanding(), 0);
}

// Unlike the exact conversion, this one keeps the breakpoints as parameters and meets the source
// curve at its sample parameters, so only those are compared.
TEST_F(PolynomialTest, InterpolatedBsplineAndEvaluation)
{
    St_polynomial_curve* poly = ThreeSegments();
    // A start inside the first segment shows that the conversion still covers the whole curve from
    // 0 and restores this value afterwards.
    poly->start = 0.5;
    St_bspline_curve* curve = st_polynomial_curve_interpolate_bspline(poly);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->degree, 3);
    EXPECT_EQ(poly->start, 0.5);  // the curve's own range is put back
    // Its samples: the start, half a step in, each segment's middle, the end.
    for (double t : {0.0, 0.25, 0.5, 1.5, 3.0, 4.0}) {
        St_coords expected;
        St_coords got;
        // The range is opened again before evaluating, since the samples 0 and 0.25 lie before the
        // start of 0.5 set above.
        poly->start = 0;
        ASSERT_TRUE(st_polynomial_curve_eval_point(poly, t, &expected, -1));
        st_nurbs_curve_eval_point_derivative(curve, t, &got, nullptr);
        EXPECT_NEAR(got.x, expected.x, 1e-9) << t;
        EXPECT_NEAR(got.y, expected.y, 1e-9) << t;
    }
    St_coords beyond;
    St_coords end;
    // A parameter past the end is held at the end, so 9 gives the same point as 4.
    st_polynomial_curve_eval_point(poly, 9, &beyond, -1);
    st_polynomial_curve_eval_point(poly, 4, &end, -1);
    EXPECT_EQ(beyond.x, end.x);
    st_free_bspline_curve(curve);
    // Straight segments: degree 1 through the breakpoints, header carried.
    St_polynomial_curve* straight =
        MakePolynomial({{{0, 1}, {0, 0}, {0, 0}}, {{1, 0}, {0, 2}, {0, 0}}}, {{0, 1}, {1, 2}});
    straight->header.color_id = 5;
    curve = st_polynomial_curve_interpolate_bspline(straight);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->degree, 1);
    // Two straight segments through (0, 0), (1, 0) and (1, 2) need just the three breakpoints as
    // control points.
    EXPECT_EQ(curve->count, 3);
    EXPECT_EQ(curve->points[2]->y, 2.0);
    EXPECT_EQ(curve->header.color_id, 5);
    st_free_bspline_curve(curve);
    st_free_polynomial_curve(straight);
    st_free_polynomial_curve(poly);
    St_polynomial_curve* empty = st_new_polynomial_curve();
    // A curve without segments gives null and not an empty curve.
    EXPECT_EQ(st_polynomial_curve_interpolate_bspline(empty), nullptr);
    st_free_polynomial_curve(empty);
    EXPECT_EQ(Outstanding(), 0);
}

// An open spline has one segment fewer than points, while a closed one adds a segment from the
// last point back to the first. Both must pass through the given points and have matching slopes
// at the joints inside the sequence.
TEST_F(PolynomialTest, CubicSplinesThroughPoints)
{
    struct Case {
        bool closed;
        double length;
        std::vector<std::vector<double>> points;
        int32_t segments;
    };
    const Case cases[] = {
        {true, 4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4},
        {false, 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3},
        // Without a length a closed spline measures its closing chord too.
        {true, 0, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 4},
        {false, 0, {{0, 0, 0}, {0.1, 1, 0}, {3, 1.2, 0}, {3.5, 0, 1}, {7, 1, 0}}, 4},
    };
    for (const Case& c : cases) {
        std::vector<St_coords*> points;
        for (const auto& p : c.points) points.push_back(st_new_coords_xyz(p[0], p[1], p[2]));
        const auto n = static_cast<int32_t>(points.size());
        int32_t status = 1;
        St_polynomial_curve* spline =
            st_cubic_spline_through_points(points.data(), n, c.length, c.closed, &status);
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(spline->count, c.segments);
        // The parameters are normalised to end at exactly 1, whether or not a length was given.
        EXPECT_EQ(spline->segments[c.segments - 1]->end, 1.0);
        for (int32_t i = 0; i < spline->count; ++i) {
            const St_polynomial_segment* s = spline->segments[i];
            St_coords a;
            St_coords b;
            st_polynomial_segment_eval(s, 0, &a);
            // The segment's end is reached at its length, because evaluation starts from 0 at the
            // segment's own start.
            st_polynomial_segment_eval(s, s->end - s->start, &b);
            const St_coords* p0 = points[i];
            // The remainder matters only for a closed spline, whose last segment ends on point 0.
            // In an open one i + 1 stays below n.
            const St_coords* p1 = points[(i + 1) % n];
            EXPECT_NEAR(a.x, p0->x, 1e-9);
            EXPECT_NEAR(a.y, p0->y, 1e-9);
            EXPECT_NEAR(b.x, p1->x, 1e-9);
            EXPECT_NEAR(b.y, p1->y, 1e-9);
            // First derivatives agree where segments meet.
            if (i + 1 < spline->count) {
                const St_polynomial_segment* next = spline->segments[i + 1];
                const double h = s->end - s->start;
                // The left side is the derivative x1 + 2 x2 h + 3 x3 h^2 at the segment's end. The
                // next segment starts at local 0, where its derivative is simply x[1].
                EXPECT_NEAR(s->x[1] + 2 * s->x[2] * h + 3 * s->x[3] * h * h, next->x[1], 1e-9);
            }
        }
        if (!c.closed) {
            // The second derivative at the start is 2 x[2], so this is the natural end condition
            // of an open spline. A closed one has no free end.
            EXPECT_NEAR(spline->segments[0]->x[2], 0.0, 1e-12);
        }
        st_free_polynomial_curve(spline);
        for (St_coords*& p : points) p = st_release_coords(p);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// The repeated point makes a chord of length zero, which would leave a segment with no parameter
// range. The other two calls have too few points: two for a closed spline and one for an open one.
TEST_F(PolynomialTest, DegenerateSplineInputsFail)
{
    std::vector<St_coords*> points = {st_new_coords_xyz(0, 0, 0), st_new_coords_xyz(1, 0, 0),
                                      st_new_coords_xyz(1, 0, 0), st_new_coords_xyz(2, 1, 0)};
    int32_t status = 0;
    EXPECT_EQ(st_cubic_spline_through_points(points.data(), 4, 0, false, &status), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(st_cubic_spline_through_points(points.data(), 2, 0, true, &status), nullptr);
    EXPECT_EQ(st_cubic_spline_through_points(points.data(), 1, 0, false, &status), nullptr);
    for (St_coords*& p : points) p = st_release_coords(p);
    EXPECT_EQ(Outstanding(), 0);
}

// Points within the tolerance merge (a hostile tolerance is capped), the
// rest are interpolated; a sequence coming back to its start closes.
TEST_F(PolynomialTest, ApproximatedPointsMergeAndClose)
{
    // The segment count follows from the points left after merging. In the second case 1e-9 is
    // below the tolerance of 1e-6, so four points become three and give two segments. In the
    // closed case the fifth point repeats the first and closes the curve, so four distinct points
    // give four segments.
    struct Case {
        std::vector<std::vector<double>> points;
        double tolerance;
        int32_t segments;  // 0: no curve
    };
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1e-6, 4},  // closed
        {{{0, 0, 0}, {1, 0, 0}, {1, 1e-9, 0}, {2, 1, 0}}, 1e-6, 2},          // merged
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 1e300, 3},            // capped
        {{{0, 0, 0}, {1e-7, 0, 0}}, 1e-6, 0},                                // one left
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1e-6, 0},                        // closed pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        std::vector<St_coords*> points;
        for (const auto& p : c.points) points.push_back(st_new_coords_xyz(p[0], p[1], p[2]));
        St_polynomial_curve* curve = st_bspline_approximate_points(
            points.data(), static_cast<int32_t>(points.size()), c.tolerance);
        if (c.segments == 0) {
            EXPECT_EQ(curve, nullptr);
        } else {
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->count, c.segments);
            St_coords q;
            // Evaluating at the curve's own end must give the last input point. For the closed
            // case that is also the first point.
            ASSERT_TRUE(st_polynomial_curve_eval_point(curve, curve->end, &q, -1));
            const std::vector<double>& last = c.points.back();
            EXPECT_NEAR(std::hypot(q.x - last[0], q.y - last[1]), 0.0, 1e-9);
            st_free_polynomial_curve(curve);
        }
        for (St_coords*& p : points) p = st_release_coords(p);
    }
    EXPECT_EQ(st_bspline_approximate_points(nullptr, 3, 0.0), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(PolynomialTest, ImplicitKnotKinds)
{
    // These kinds carry no knots in the source record; each converter derives them from degree and
    // count. In every row the multiplicities add up to count + degree + 1, for example 4 + 1 + 1 +
    // 4 = 10 = 6 + 3 + 1 for the first.
    struct Case {
        int32_t kind;
        int32_t degree, count;
        std::vector<double> knots;
        std::vector<int32_t> multiplicities;
    };
    const Case cases[] = {
        {121, 3, 6, {0, 1, 2, 3}, {4, 1, 1, 4}},
        {122, 3, 7, {0, 1, 2}, {4, 3, 4}},
        {123, 2, 3, {0, 1}, {3, 3}},
        {121, 2, 3, {0, 1}, {3, 3}},
        {125, 2, 4, {0, 1, 2}, {3, 1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<double>> xyz;
        for (int32_t i = 0; i < c.count; ++i) xyz.push_back({double(i), double(i % 2), 0});
        St_bspline_curve* source = MakeBspline(c.degree, xyz);
        if (c.kind == 125) {
            // The weights run 1, 2, 3, 4, so the check on weights[1] expects 2 for the rational
            // kind and the filled-in value 1 for the others.
            source->weights = st_new_value_array<double>(c.count);
            for (int32_t i = 0; i < c.count; ++i) source->weights[i] = 1 + i;
        }
        St_bspline_curve* target = st_new_nurbs_curve();
        if (c.kind == 121) st_bspline_curve_121_to_nurbs(source, target);
        if (c.kind == 122) st_bspline_curve_122_to_nurbs(source, target);
        if (c.kind == 123) st_bspline_curve_123_to_nurbs(source, target);
        if (c.kind == 125) st_rational_bspline_curve_to_nurbs(source, target);
        ASSERT_EQ(target->knot_count, static_cast<int32_t>(c.knots.size())) << c.kind;
        for (size_t k = 0; k < c.knots.size(); ++k) {
            EXPECT_EQ(target->knots[k], c.knots[k]);
            EXPECT_EQ(target->multiplicities[k], c.multiplicities[k]);
        }
        EXPECT_EQ(target->weights[1], c.kind == 125 ? 2.0 : 1.0);
        EXPECT_TRUE(st_nurbs_curve_is_valid(target));
        // The control points are copied and not shared. Both curves are freed below, so a shared
        // point would be released twice.
        EXPECT_NE(target->points[0], source->points[0]);
        st_free_bspline_curve(target);
        st_free_bspline_curve(source);
    }
    // A piecewise Bezier count that is no multiple of the degree is refused.
    St_bspline_curve* odd = MakeBspline(3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    St_bspline_curve* target = st_new_nurbs_curve();
    // Five points of degree 3 leave 5 - 1 = 4, which is no multiple of 3. The target stays empty,
    // and the split function reports 0 pieces for the same input.
    st_bspline_curve_122_to_nurbs(odd, target);
    EXPECT_EQ(target->count, 0);
    St_bspline_curve* pieces[4] = {};
    EXPECT_EQ(st_bspline_curve_split_bezier(odd, pieces, 4), 0);
    st_free_bspline_curve(target);
    st_free_bspline_curve(odd);
    St_bspline_curve* seven = MakeBspline(
        3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    // Seven points of degree 3 make (7 - 1) / 3 = 2 pieces.
    ASSERT_EQ(st_bspline_curve_split_bezier(seven, pieces, 4), 2);
    // Point 3 ends the first piece and starts the second. Both pieces hold the same value, here y
    // = 1, but in separate records, so that either can be freed alone.
    EXPECT_EQ(pieces[1]->points[0]->y, pieces[0]->points[3]->y);
    EXPECT_NE(pieces[1]->points[0], pieces[0]->points[3]);
    // Just two of the four slots were filled, so the loop also relies on the free function
    // accepting null.
    for (St_bspline_curve*& piece : pieces) piece = st_free_bspline_curve(piece);
    st_free_bspline_curve(seven);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

// Converts a piecewise Bezier curve to power form and then back to a B-spline inside a trimmed
// curve. The second half changes the segment ranges first, to show that they and not the segment
// numbers become the knots.
TEST_F(PolynomialTest, BezierPiecesToPowerSegmentsAndBack)
{
    St_bspline_curve* pieces = MakeBspline(
        3, {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}, {4, -2, 0}, {5, -1, 2}, {6, 0, 0}});
    St_polynomial_curve* poly = st_new_polynomial_curve();
    ASSERT_TRUE(st_bspline_to_polynomial_curve(pieces, poly));
    ASSERT_EQ(poly->count, 2);
    // Segment i is given the range i to i + 1, which lets the comparison below use s directly as
    // the local distance.
    EXPECT_EQ(poly->segments[1]->start, 1.0);
    EXPECT_EQ(poly->segments[1]->end, 2.0);
    EXPECT_EQ(poly->code1, 1);
    // Each segment at local s is the piecewise Bezier curve at i + s.
    St_curve_entity* reference = Wrap(122, pieces);
    for (int i = 0; i < 2; ++i) {
        for (double s : {0.0, 0.3, 0.7, 1.0}) {
            St_coords a;
            St_coords b;
            st_polynomial_segment_eval(poly->segments[i], s, &a);
            st_curve_eval_point(reference, i + s, &b);
            EXPECT_NEAR(a.x, b.x, 1e-12);
            EXPECT_NEAR(a.y, b.y, 1e-12);
            EXPECT_NEAR(a.z, b.z, 1e-12);
        }
    }
    // Back to a B-spline and onto a trimmed curve with the segments' own
    // parameters.
    poly->segments[0]->start = 10;
    // Both ranges move to 10 to 12 but keep their length of one. The coefficients refer to local
    // distance, so the shape is unchanged and the end point is still (6, 0, 0).
    poly->segments[0]->end = 11;
    poly->segments[1]->start = 11;
    poly->segments[1]->end = 12;
    poly->start = 10;
    poly->end = 12;
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    EXPECT_EQ(st_polynomial_curve_to_curve_entity(poly, trimmed, 0), 0);
    const auto* nurbs = static_cast<St_bspline_curve*>(trimmed->basis_curve->item);
    EXPECT_EQ(nurbs->knots[0], 10.0);
    EXPECT_EQ(nurbs->knots[2], 12.0);
    // The trims are stored in two forms, with the parameter in the first slot and the point in the
    // second. The kind has to be checked before the union member is read.
    EXPECT_EQ(trimmed->trim1[0].value.parameter, 10.0);
    ASSERT_EQ(trimmed->trim2[1].kind, kStTrimPoint);
    EXPECT_NEAR(trimmed->trim2[1].value.point->x, 6.0, 1e-12);
    st_free_trimmed_curve(trimmed);
    st_free_polynomial_curve(poly);
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

// Start, end and (where the kind evaluates) inner points of a curve.
std::vector<St_coords> CurveSamples(const St_curve_entity* curve)
{
    // The first two entries are the start and end points. Inner points are appended only when
    // evaluation returns 0, so the length of the result also tells whether the kind can be
    // evaluated.
    std::vector<St_coords> out(2);
    st_curve_start_point(curve, &out[0]);
    st_curve_end_point(curve, &out[1]);
    for (double t : {0.2, 0.7, 1.3}) {
        St_coords p;
        if (st_curve_eval_point(curve, t, &p) == 0) out.push_back(p);
    }
    return out;
}

// Samples a curve of each kind at the same parameters before and after the swap and expects x and
// y exchanged. This is stricter than comparing shapes: mirroring reverses the turning sense of a
// circle, yet each parameter must still give the mirrored point.
TEST_F(PolynomialTest, ParameterSpaceCurvesSwapTheirCoordinates)
{
    TestFrame frame;
    frame.origin[0] = 1;
    frame.origin[1] = 2;
    frame.x[0] = 0.6;
    frame.x[1] = 0.8;
    St_kind119* pair = st_make<St_kind119>();
    pair->first = Wrap(100, MakeLine({0, 0, 0}, {1, 3, 0}));
    pair->second = Wrap(122, MakeBspline(2, {{0, 1, 0}, {2, 2, 0}, {3, 0, 0}}));
    struct Case {
        const char* name;
        St_curve_entity* curve;
        int inner;  // inner points expected (kinds that evaluate)
    };
    const Case cases[] = {
        {"line", Wrap(100, MakeLine({1, 2, 0}, {3, 7, 0})), 3},
        {"circle", Wrap(111, MakeConic(frame, 1.5)), 3},
        {"ellipse", Wrap(112, MakeConic(frame, 2, 1)), 3},
        {"121", Wrap(121, MakeBspline(2, {{0, 0, 0}, {1, 2, 0}, {4, 1, 0}})), 0},
        {"123", Wrap(123, MakeBspline(1, {{0, 5, 0}, {1, 2, 0}})), 0},
        {"125", Wrap(125, MakeBspline(2, {{0, 0, 0}, {1, 2, 0}, {4, 1, 0}})), 0},
        {"polynomial", Wrap(151, MakePolynomial({{{0, 1, 1}, {2, 0, 3}, {0, 0, 0}}}, {{0, 2}})), 3},
        {"pair", Wrap(119, pair), 0},
        {"composite",
         Wrap(160, MakeComposite({Wrap(100, MakeLine({0, 5, 0}, {1, 5, 0})),
                                  Wrap(100, MakeLine({1, 5, 0}, {1, 9, 0}))})),
         0},
    };
    for (const Case& c : cases) {
        const std::vector<St_coords> before = CurveSamples(c.curve);
        ASSERT_GE(before.size(), 2u + c.inner) << c.name;
        EXPECT_EQ(st_curve_swap_uv(c.curve), 0) << c.name;
        const std::vector<St_coords> after = CurveSamples(c.curve);
        // The swap must leave a curve that evaluates wherever it did before, and the equal sizes
        // make the loop below pair up matching samples.
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].y, 1e-12) << c.name << i;
            EXPECT_NEAR(after[i].y, before[i].x, 1e-12) << c.name << i;
        }
        st_free_curve_entity(c.curve);
    }
    // A kind with no parameter-plane meaning is reported.
    St_curve_entity* none = st_new_curve_entity();
    none->kind = 190;
    none->item = st_new_surface_curve();
    // A return of 1 means the kind was not handled, while the successful swaps above return 0.
    EXPECT_EQ(st_curve_swap_uv(none), 1);
    st_free_curve_entity(none);
    St_composite_curve* chain = MakeComposite({Wrap(100, MakeLine({0, 5, 0}, {1, 5, 0}))});
    // The composite has its own entry point, which must reach the segments inside. The start (0,
    // 5) becomes (5, 0).
    EXPECT_EQ(st_composite_curve_swap_uv(chain), 0);
    St_coords p;
    st_curve_start_point(chain->segment(0)->parent, &p);
    EXPECT_EQ(p.x, 5.0);
    st_free_composite_curve(chain);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(PolynomialTest, SurfaceKindsToNurbs)
{
    // Along each direction the multiplicities add up to count + degree + 1, as in 4 + 3 + 4 = 11 =
    // 7 + 3 + 1 for the first row. Empty lists mark a conversion that must be refused, which
    // leaves the target without knots.
    struct Case {
        int32_t kind;
        int32_t du, nu, dv, nv;
        std::vector<int32_t> u_mult, v_mult;
    };
    const Case cases[] = {
        {233, 3, 7, 2, 5, {4, 3, 4}, {3, 2, 3}},
        {232, 3, 6, 1, 2, {4, 1, 1, 4}, {2, 2}},
        {234, 2, 3, 1, 2, {3, 3}, {2, 2}},
        {235, 2, 4, 2, 3, {3, 1, 3}, {3, 3}},
        {233, 3, 6, 2, 5, {}, {}},  // 6 - 1 is no multiple of 3: refused
    };
    for (const Case& c : cases) {
        St_bspline_surface* source = st_make<St_bspline_surface>();
        source->u_degree = c.du;
        source->v_degree = c.dv;
        source->u_count = c.nu;
        source->v_count = c.nv;
        source->grid = st_new_ptr_array<St_coords*>(c.nu);
        source->weights = st_new_ptr_array<double>(c.nu);
        for (int32_t i = 0; i < c.nu; ++i) {
            source->grid[i] = st_new_ptr_array<St_coords>(c.nv);
            source->weights[i] = st_new_value_array<double>(c.nv);
            for (int32_t j = 0; j < c.nv; ++j) {
                // With z = i * j the two directions can be told apart from a single value together
                // with the counts; grid[2][1] must have z = 2.
                source->grid[i][j] = st_new_coords_xyz(i, j, i * j);
                // The source has weights of 2 for all the kinds, but only the rational kind 235
                // may carry them over. The others must end up with 1.
                source->weights[i][j] = 2.0;
            }
        }
        St_bspline_surface* target = st_new_nurbs_surface();
        if (c.kind == 232) st_bspline_surface_232_to_nurbs(source, target);
        if (c.kind == 233) st_bspline_surface_233_to_nurbs(source, target);
        if (c.kind == 234) st_bspline_surface_234_to_nurbs(source, target);
        if (c.kind == 235) st_rational_bspline_surface_to_nurbs(source, target);
        ASSERT_EQ(target->u_knot_count, static_cast<int32_t>(c.u_mult.size())) << c.kind;
        ASSERT_EQ(target->v_knot_count, static_cast<int32_t>(c.v_mult.size())) << c.kind;
        for (size_t k = 0; k < c.u_mult.size(); ++k)
            EXPECT_EQ(target->u_multiplicities[k], c.u_mult[k]);
        for (size_t k = 0; k < c.v_mult.size(); ++k)
            EXPECT_EQ(target->v_multiplicities[k], c.v_mult[k]);
        if (!c.u_mult.empty()) {
            EXPECT_EQ(target->weights[1][1], c.kind == 235 ? 2.0 : 1.0);
            EXPECT_EQ(target->grid[2][1]->z, 2.0);
            // A separate point record in the target is required, as source and target are both
            // freed below.
            EXPECT_NE(target->grid[0][0], source->grid[0][0]);
        }
        st_free_bspline_surface(target);
        st_free_bspline_surface(source);
    }
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

// Follows a parameter range through the helpers: first to segment numbers, then to a knot vector
// for that range, and finally to a new curve made of the chosen segments.
TEST_F(PolynomialTest, SegmentRangesKnotsAndExtraction)
{
    St_polynomial_curve* poly = ThreeSegments();  // breakpoints 0, 1, 2, 4
    struct Case {
        double t0, t1;
        int32_t first, last;
    };
    // The result is a half-open pair, with last one past the final segment. From 0.5 to 3 the
    // range touches segments 0 to 2 and gives 0 and 3. The full range is reported as -1, -1, and a
    // reversed one is put in order first, so 3 to 1.5 gives 1 and 3.
    const Case cases[] = {{0, 4, -1, -1}, {1, 2, 1, 2}, {0.5, 3, 0, 3}, {3, 1.5, 1, 3}};
    for (const Case& c : cases) {
        // Starts from a value that none of the cases expects, so a result that was never written
        // is noticed.
        int32_t first = 9;
        int32_t last = 9;
        st_polynomial_segment_range(poly, c.t0, c.t1, &first, &last);
        EXPECT_EQ(first, c.first) << c.t0 << " " << c.t1;
        EXPECT_EQ(last, c.last) << c.t0 << " " << c.t1;
    }
    const std::vector<double> knots = st_polynomial_range_knots(poly, 5, 0.5, 3, 0, 3);
    // The range covers three segments, so there are two inner breakpoints. Each is repeated 5 - 2
    // = 3 times and each end 6 times, which makes 2 * 3 + 12 = 18 knots. The breakpoints 1 and 2
    // therefore begin at places 6 and 9.
    EXPECT_EQ(knots.size(), static_cast<size_t>((3 - 1) * (5 - 2) + 2 * 5 + 2));
    EXPECT_EQ(knots[6], 1.0);
    EXPECT_EQ(knots[9], 2.0);
    int32_t count = 5;
    St_polynomial_curve* tail = st_polynomial_curve_extract(&count, poly, 1, 4);
    ASSERT_NE(tail, nullptr);
    // The count is an output: the 5 it held before the call is replaced by the number of segments
    // taken.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tail->start, 1.0);
    EXPECT_EQ(tail->end, 4.0);
    // The extracted segments have four coefficients, so the quadratic gets a zero cubic term.
    // Segment 1 of the tail is segment 2 of the source, recognised by its 0.25.
    EXPECT_EQ(tail->segments[0]->n, 4);
    EXPECT_EQ(tail->segments[0]->x[3], 0.0);  // the quadratic padded
    EXPECT_EQ(tail->segments[1]->y[3], 0.25);
    St_bspline_curve* points = st_new_bspline_curve();
    ASSERT_TRUE(st_polynomial_curve_to_bezier_points_default(poly, points));
    EXPECT_EQ(points->count, 10);
    // This form holds just the Bezier points, 3 * 3 + 1 = 10 of them, and leaves the knots to be
    // implied by count and degree.
    EXPECT_EQ(points->knots, nullptr);
    st_free_bspline_curve(points);
    st_free_polynomial_curve(tail);
    st_free_polynomial_curve(poly);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

// Tests the sampling step of the interpolated conversion by itself: the parameters, the knots that
// go with them and the points on the curve.
TEST_F(PolynomialTest, SampleSetOfTheInterpolatedConversion)
{
    St_polynomial_curve* poly = ThreeSegments();
    int32_t degree = 0;
    std::vector<double> knots;
    std::vector<double> parameters;
    ASSERT_EQ(st_polynomial_sampling(poly, &degree, &knots, &parameters), 1);
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(parameters, (std::vector<double>{0, 0.25, 0.5, 1.5, 3, 4}));
    // Six samples at degree 3 need 6 + 3 + 1 = 10 knots. The ends 0 and 4 take four each, which
    // leaves one for each of the inner breakpoints 1 and 2.
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 4, 4, 4, 4}));
    std::vector<St_coords*> points =
        st_polynomial_curve_sample_points(1.0, parameters, poly, degree);
    ASSERT_EQ(points.size(), parameters.size());
    St_coords expected;
    // The sample at index 4 has parameter 3. Segment 2 starts at 2, so the local distance is 1 and
    // x is 5 + 4.5 = 9.5.
    st_polynomial_segment_eval(poly->segments[2], 1.0, &expected);
    EXPECT_EQ(points[4]->x, expected.x);
    st_free_sample_points(points);
    St_polynomial_curve* empty = st_new_polynomial_curve();
    // With no segments to sample the function returns 0, where it returned 1 for the curve above.
    EXPECT_EQ(st_polynomial_sampling(empty, &degree, &knots, &parameters), 0);
    st_free_polynomial_curve(empty);
    st_free_polynomial_curve(poly);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
