/*
 * Builds fillets whose exact shape is known, converts them to B-spline surfaces and measures
 * sampled points against the rolling ball. MakeFillet supplies two rails and a centre curve as
 * polynomial curves; these go either straight to the fillet conversion or, inside a fillet record,
 * through the surface dispatcher, and ExpectOnRollingBall samples the result. Other tests join
 * surfaces, thin out the knots at a joint and turn a pair of curves into B-splines on shared
 * knots. The tests end by expecting no outstanding records, so everything must be released before
 * that check.
 */
#include "kit/records/st_fillet_surface.h"

#include <cmath>
#include <functional>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_bspline.h"
#include "records_fixture.h"

namespace {

using FilletSurfaceTest = RecordsTest;

// A rolling ball of radius r(x) about the x axis: rail A in the plane z = 0,
// rail B in y = 0, centre on the axis. Segment j covers [j, j + 1] with
// x = j + s; `order` coefficients per coordinate (zeros above the data).
struct Fillet {
    // In order: rail A, rail B, centre. A test that hands a curve to a record sets its slot to
    // null, so that the destructor does not free it a second time.
    St_polynomial_curve* curves[3] = {};
    ~Fillet() { release(); }
    // Tests call this themselves because the destructor runs only at the end of the body, after
    // the Outstanding() check. The slots take the result of the free call, so the destructor can
    // go over them again.
    void release()
    {
        for (St_polynomial_curve*& c : curves) c = st_free_polynomial_curve(c);
    }
};

// r(j + s) = r0 + r1 s + r2 s^2 on segment j, from the callback per segment.
void MakeFillet(Fillet& f, int segments, int order,
                const std::function<std::vector<double>(int)>& radius)
{
    // The three curves share x = j + s. Curve 0 puts the radius in y, giving (x, r, 0); curve 1
    // puts it in z, giving (x, 0, r); curve 2 gets no radius and stays on the axis.
    for (int k = 0; k < 3; ++k) {
        St_polynomial_curve* c = st_new_polynomial_curve();
        c->count = segments;
        c->segments = st_new_ptr_array<St_polynomial_segment>(segments);
        for (int j = 0; j < segments; ++j) {
            St_polynomial_segment* s = st_new_polynomial_segment(order, j, j + 1);
            s->x[0] = j;
            // This needs an order of at least 2, and the radius row below needs an order no
            // smaller than the number of coefficients the callback returns.
            s->x[1] = 1;
            const std::vector<double> r = radius(j);
            double* row = k == 0 ? s->y : k == 1 ? s->z : nullptr;
            if (row)
                for (std::size_t i = 0; i < r.size(); ++i) row[i] = r[i];
            c->segments[j] = s;
        }
        c->start = 0;
        c->end = segments;
        f.curves[k] = c;
    }
}

double Radius(double x) { return 1.0 + 0.1 * x * x; }

// Expands 1 + 0.1 (j + s)^2 in powers of s, so the pieces join into one smooth radius. For j = 2
// this gives 1.4, 0.4 and 0.1, and s = 1 yields 1.9, which is Radius(3).
std::vector<double> GrowingRadius(int j) { return {Radius(j), 0.2 * j, 0.1}; }

// Every point of the surface lies on its section circle: at distance r(x)
// from the axis, in the quarter y >= 0, z >= 0; the first v row on rail A.
void ExpectOnRollingBall(const St_bspline_surface* s, const std::function<double(double)>& r,
                         double tolerance)
{
    // The first and last knots are taken as the ends of the domain, which is then sampled on a 13
    // by 7 grid including its borders.
    const double u0 = s->u_knots[0], u1 = s->u_knots[s->u_knot_count - 1];
    const double v0 = s->v_knots[0], v1 = s->v_knots[s->v_knot_count - 1];
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 6; ++j) {
            const double u = u0 + (u1 - u0) * i / 12.0, v = v0 + (v1 - v0) * j / 6.0;
            double p[3];
            // ASSERT leaves only this helper, so after a failure here the calling test still goes
            // on to release its records.
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, p));
            // The radius is taken at the point's own x rather than at u. Only the first v row is
            // required to have x equal to u.
            EXPECT_NEAR(std::hypot(p[1], p[2]), r(p[0]), tolerance) << u << " " << v;
            // The bounds are slightly negative because the rails lie exactly on y = 0 and z = 0,
            // where rounding may fall on either side.
            EXPECT_GT(p[1], -tolerance);
            EXPECT_GT(p[2], -tolerance);
            if (j == 0) {
                EXPECT_NEAR(p[2], 0.0, tolerance);
                EXPECT_NEAR(p[0], u, tolerance);
            }
        }
}

TEST_F(FilletSurfaceTest, RollingBallOverTheWholeRailsAndWithinABox)
{
    Fillet f;
    // Order 4 means cubic segments, hence the u degree of 3 below, and three segments give the u
    // range [0, 3].
    MakeFillet(f, 3, 4, GrowingRadius);
    St_bspline_surface* whole = st_new_nurbs_surface();
    St_fillet_ends ends;
    ASSERT_EQ(st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], whole, {}, &ends),
              1);
    EXPECT_EQ(whole->form, 11);
    EXPECT_EQ(whole->u_degree, 3);
    EXPECT_EQ(whole->v_degree, 5);
    EXPECT_EQ(whole->u_knots[0], 0.0);
    EXPECT_EQ(whole->u_knots[whole->u_knot_count - 1], 3.0);
    // The radius is at least 1 along the whole fillet, so neither end counts as a place where the
    // rails meet.
    EXPECT_EQ(ends.flags[0], 0);
    EXPECT_EQ(ends.flags[1], 0);
    ExpectOnRollingBall(whole, Radius, 1e-4);
    st_free_bspline_surface(whole);

    // The first two values limit u. Both cuts fall inside a segment, so the surface must start and
    // end between breakpoints and still follow the ball.
    const double box[4] = {0.5, 2.5, 0, 0};
    St_fillet_options options;
    options.box = box;
    St_bspline_surface* part = st_new_nurbs_surface();
    ASSERT_EQ(
        st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], part, options, nullptr),
        1);
    EXPECT_EQ(part->u_knots[0], 0.5);
    EXPECT_EQ(part->u_knots[part->u_knot_count - 1], 2.5);
    ExpectOnRollingBall(part, Radius, 1e-4);
    st_free_bspline_surface(part);

    // A window on an angle reference: the half arc ends at 45 degrees.
    St_fillet_options half;
    half.angle_reference = 1.0;
    // Half of the quarter circle ends at 45 degrees, where y equals z; that is why the last v row
    // is tested by comparing the two coordinates.
    half.window[1] = 0.5;
    St_bspline_surface* narrow = st_new_nurbs_surface();
    ASSERT_EQ(
        st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], narrow, half, nullptr),
        1);
    double p[3];
    ASSERT_TRUE(
        st_nurbs_surface_eval_point(narrow, 1.0, narrow->v_knots[narrow->v_knot_count - 1], p));
    EXPECT_NEAR(p[1], p[2], 1e-6);
    st_free_bspline_surface(narrow);

    // Missing curves build nothing.
    St_bspline_surface* none = st_new_nurbs_surface();
    EXPECT_EQ(st_fillet_surface_to_bspline(f.curves[0], nullptr, f.curves[2], none, {}, nullptr),
              0);
    // A refused build leaves the surface without a grid, and the caller still owns it and frees
    // it.
    EXPECT_EQ(none->grid, nullptr);
    st_free_bspline_surface(none);
    f.release();
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(FilletSurfaceTest, RailsMeetingAtAnEndAreReported)
{
    // r = x: the rails meet the centre at x = 0.
    Fillet f;
    // Segment j has the radius j + s, which is x itself, so the ball shrinks to a point at the
    // start and has radius 2 at the far end. Only the first flag should be set.
    MakeFillet(f, 2, 4, [](int j) { return std::vector<double>{double(j), 1.0}; });
    St_fillet_options options;
    options.radius_threshold = 1e-3;
    St_fillet_ends ends;
    St_bspline_surface* s = st_new_nurbs_surface();
    ASSERT_EQ(
        st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], s, options, &ends), 1);
    EXPECT_EQ(ends.flags[0], 1);
    // The second sample: half a step of (1 / 2) into the first segment.
    EXPECT_NEAR(ends.parameters[0], 0.25, 1e-12);
    EXPECT_EQ(ends.flags[1], 0);
    ExpectOnRollingBall(
        s, [](double x) { return x; }, 1e-4);
    st_free_bspline_surface(s);
    f.release();
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(FilletSurfaceTest, JoiningInUAndCleaningTheJoints)
{
    Fillet f;
    // Order 6 gives degree 5 in u, and the constant radius makes the exact surface a quarter
    // cylinder.
    MakeFillet(f, 4, 6, [](int) { return std::vector<double>{2.0}; });
    std::vector<St_bspline_surface*> pieces;
    // The boxes share u = 2, so the two pieces meet along one row of poles.
    const double boxes[2][4] = {{0, 2, 0, 0}, {2, 4, 0, 0}};
    for (const auto& box : boxes) {
        St_fillet_options options;
        options.box = box;
        St_bspline_surface* piece = st_new_nurbs_surface();
        ASSERT_EQ(st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], piece,
                                               options, nullptr),
                  1);
        ASSERT_EQ(piece->u_degree, 5);
        pieces.push_back(piece);
    }
    // Taken before the join, which empties the list. The shared row is kept once, hence the sum
    // less one.
    const int32_t counts = pieces[0]->u_count + pieces[1]->u_count;
    St_bspline_surface* joined = st_new_nurbs_surface();
    ASSERT_TRUE(st_nurbs_surfaces_join_u(&pieces, joined));
    // After a successful join the pieces are no longer the test's to free; on a refusal, further
    // down, they are.
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(joined->u_count, counts - 1);
    ASSERT_EQ(joined->u_knot_count, 5);
    // The end knots are clamped with degree + 1 = 6. The joint at u = 2 has 5, while the ordinary
    // breakpoints at 1 and 3 have 3. The sum of 23 less 6 gives 17 poles, which is 9 + 9 - 1.
    const int32_t joint[5] = {6, 3, 5, 3, 6};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(joined->u_multiplicities[k], joint[k]) << k;
    ExpectOnRollingBall(
        joined, [](double) { return 2.0; }, 1e-4);

    St_bspline_surface* clean = st_new_nurbs_surface();
    const int32_t check = 1;
    const double tolerance = 0.001;
    // Lowers the joint from multiplicity 5 to 3, which takes away two poles, 17 to 15. The result
    // goes into a separate surface, so both are freed. Removing knots may shift the shape, so the
    // check after it allows 1e-3 instead of 1e-4.
    st_nurbs_surface_remove_joint_knots(clean, joined, &check, &tolerance);
    ASSERT_EQ(clean->u_knot_count, 5);
    EXPECT_EQ(clean->u_multiplicities[2], 3);
    EXPECT_EQ(clean->u_count, joined->u_count - 2);
    ExpectOnRollingBall(
        clean, [](double) { return 2.0; }, 1e-3);
    st_free_bspline_surface(clean);
    st_free_bspline_surface(joined);

    // Surfaces of different degrees are not joined and stay listed.
    std::vector<St_bspline_surface*> unlike = {st_new_nurbs_surface(), st_new_nurbs_surface()};
    St_bspline_surface* out = st_new_nurbs_surface();
    EXPECT_FALSE(st_nurbs_surfaces_join_u(&unlike, out));
    EXPECT_EQ(unlike.size(), 2u);
    for (St_bspline_surface* s : unlike) st_free_bspline_surface(s);
    st_free_bspline_surface(out);
    f.release();
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(FilletSurfaceTest, LongRailsAreBuiltInChunks)
{
    Fillet f;
    // With joints at 500 and 1000, the 1401 segments fall into runs of 500, 500 and 401, so the
    // last run is a shorter one.
    MakeFillet(f, 1401, 6, [](int) { return std::vector<double>{2.0}; });
    St_bspline_surface* s = st_new_nurbs_surface();
    ASSERT_EQ(st_fillet_surface_to_bspline(f.curves[0], f.curves[1], f.curves[2], s, {}, nullptr),
              1);
    EXPECT_EQ(s->form, 11);
    EXPECT_EQ(s->u_degree, 5);
    EXPECT_EQ(s->u_knots[0], 0.0);
    EXPECT_EQ(s->u_knots[s->u_knot_count - 1], 1401.0);
    // The chunk joints at 500 and 1000 are cleaned to the inner multiplicity.
    for (int32_t k = 1; k + 1 < s->u_knot_count; ++k) EXPECT_EQ(s->u_multiplicities[k], 3) << k;
    double p[3];
    // Samples both ends, a joint itself and places close to the joints. On the first v row, rail
    // A, the expected point is (u, 2, 0).
    for (double u : {0.0, 499.7, 500.0, 1000.2, 1401.0}) {
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, s->v_knots[0], p));
        EXPECT_NEAR(p[0], u, 1e-4);
        EXPECT_NEAR(p[1], 2.0, 1e-4);
    }
    st_free_bspline_surface(s);
    f.release();
    EXPECT_EQ(Outstanding(), 0);
}

// A fillet record reached through the surface conversion: u along the
// rails, v across the ball from 0 to the record's radius, the first v row
// on rail A and the last on rail B.
TEST_F(FilletSurfaceTest, FilletRecordsConvertThroughTheSurfaceDispatcher)
{
    // This value sets only the v range, [0, 2.5]. The size of the ball still comes from the
    // curves, so the points are compared with Radius(x) and not with 2.5.
    const double radius = 2.5;
    St_surface_entity* e = st_new_surface_entity();
    e->kind = 244;
    St_fillet_surface* fillet = st_new_fillet_surface();
    fillet->values[0] = radius;
    e->header.source_id = 77;
    e->item = fillet;
    Fillet f;
    MakeFillet(f, 3, 4, GrowingRadius);
    for (int i = 0; i < 3; ++i) {
        fillet->curves[i] = st_make<St_curve_entity>();
        fillet->curves[i]->kind = 151;
        fillet->curves[i]->item = f.curves[i];
        // The record owns the curve from here on and st_free_surface_entity releases it; leaving
        // the pointer in f would free it twice.
        f.curves[i] = nullptr;
    }
    // Starts at a value other than the expected 0, so the check shows that the call wrote it.
    int32_t status = -1;
    St_bspline_surface* s = st_surface_to_bspline(e, &status);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(status, 0);
    // The source id is set on the surface entity, and the new surface must carry it over.
    EXPECT_EQ(s->header.source_id, 77);
    EXPECT_EQ(s->u_knots[0], 0.0);
    EXPECT_EQ(s->u_knots[s->u_knot_count - 1], 3.0);
    EXPECT_EQ(s->v_knots[0], 0.0);
    EXPECT_EQ(s->v_knots[s->v_knot_count - 1], radius);
    ExpectOnRollingBall(s, Radius, 1e-4);
    for (double u : {0.0, 0.7, 1.5, 3.0}) {
        double a[3], b[3];
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, 0.0, a));
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, radius, b));
        const double ra = Radius(a[0]), rb = Radius(b[0]);
        EXPECT_NEAR(a[0], u, 1e-4);
        EXPECT_NEAR(a[1], ra, 1e-4);
        EXPECT_NEAR(a[2], 0.0, 1e-4);
        EXPECT_NEAR(b[0], u, 1e-4);
        EXPECT_NEAR(b[1], 0.0, 1e-4);
        EXPECT_NEAR(b[2], rb, 1e-4);
    }
    st_free_bspline_surface(s);
    st_free_surface_entity(e);
    EXPECT_EQ(Outstanding(), 0);
}

// Fillet records that cannot give a surface answer null with status -1.
TEST_F(FilletSurfaceTest, DamagedFilletRecordsGiveNoSurface)
{
    // Each case spoils one thing in an otherwise valid record, so a null result can be put down to
    // that alone.
    struct Case {
        const char* what;
        std::function<void(St_fillet_surface*)> damage;
    };
    const Case cases[] = {
        {"a missing curve",
         [](St_fillet_surface* r) {
             // Freed before the pointer is cleared; otherwise the record could no longer reach the
             // curve and the final count would not be zero.
             st_free_curve_entity(r->curves[1]);
             r->curves[1] = nullptr;
         }},
        {"a curve that is not polynomial", [](St_fillet_surface* r) { r->curves[2]->kind = 126; }},
        {"a curve without segments",
         [](St_fillet_surface* r) {
             static_cast<St_polynomial_curve*>(r->curves[0]->item)->count = 0;
         }},
        {"a segment of no coefficients",
         [](St_fillet_surface* r) {
             static_cast<St_polynomial_curve*>(r->curves[0]->item)->segments[1]->n = 0;
         }},
        {"a curve without its record",
         [](St_fillet_surface* r) {
             St_curve_entity* c = r->curves[1];
             st_free_polynomial_curve(static_cast<St_polynomial_curve*>(c->item));
             c->item = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        St_surface_entity* e = st_new_surface_entity();
        e->kind = 244;
        auto* fillet = st_new_fillet_surface();
        fillet->values[0] = 1.0;
        e->item = fillet;
        Fillet f;
        MakeFillet(f, 2, 4, GrowingRadius);
        for (int i = 0; i < 3; ++i) {
            fillet->curves[i] = st_make<St_curve_entity>();
            fillet->curves[i]->kind = 151;
            fillet->curves[i]->item = f.curves[i];
            f.curves[i] = nullptr;
        }
        // Fetched before the damage, together with the values to restore. This holds because no
        // case removes curve 0 or curve 2; a new case that does so would break the restore below.
        St_polynomial_curve* first = static_cast<St_polynomial_curve*>(fillet->curves[0]->item);
        const int32_t count = first->count;
        const int32_t kind = fillet->curves[2]->kind;
        c.damage(fillet);
        int32_t status = 0;
        EXPECT_EQ(st_surface_to_bspline(e, &status), nullptr);
        EXPECT_EQ(status, -1);
        // This variant reports no status, so null is the only sign of failure.
        EXPECT_EQ(st_surface_to_bspline_nobox(e), nullptr);
        // Put back what the release reads.
        first->count = count;
        // 4 is the order given to MakeFillet above. It is written back in every case, which
        // changes nothing where the segment was left alone.
        first->segments[1]->n = 4;
        fillet->curves[2]->kind = kind;
        st_free_surface_entity(e);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(FilletSurfaceTest, PolynomialCurvePairsAsCompatibleBsplines)
{
    // One smooth cubic cut into three segments, so that the C2 B-splines
    // can follow it exactly: f(j + s) expanded about each breakpoint j.
    auto taylor = [](double c1, double c2, double c3, int j) {
        const double t = j;
        return std::vector<double>{c1 * t + c2 * t * t + c3 * t * t * t,
                                   c1 + 2 * c2 * t + 3 * c3 * t * t, c2 + 3 * c3 * t, c3};
    };
    std::vector<std::vector<std::vector<double>>> sa, sb;
    for (int j = 0; j < 3; ++j) {
        // The first row comes to {j, 1, 0, 0}, so x equals the parameter. Curve a varies in y and
        // curve b in z, which is why only those coordinates are compared below.
        sa.push_back({taylor(1, 0, 0, j), taylor(0.5, 0.2, 0.1, j), {0, 0, 0, 0}});
        sb.push_back({taylor(1, 0, 0, j), {0, 0, 0, 0}, taylor(2, -0.3, 0.05, j)});
    }
    St_polynomial_curve* a = MakePolynomial(sa, {{0, 1}, {1, 2}, {2, 3}});
    St_polynomial_curve* b = MakePolynomial(sb, {{0, 1}, {1, 2}, {2, 3}});
    struct Case {
        double t0, t1;
    };
    // The second range cuts into the first and last segments, so the end knots have to come from
    // the range and not from the breakpoints.
    for (const Case c : {Case{0, 3}, Case{0.5, 2.5}}) {
        St_bspline_curve* na = nullptr;
        St_bspline_curve* nb = nullptr;
        ASSERT_EQ(st_polynomial_curves_to_compatible_bsplines(a, b, c.t0, c.t1, &na, &nb), 1);
        EXPECT_EQ(na->degree, 3);
        EXPECT_EQ(nb->degree, 3);
        ASSERT_EQ(na->knot_count, nb->knot_count);
        // Compatible means the same knots with the same multiplicities, compared exactly and
        // without a tolerance.
        for (int32_t k = 0; k < na->knot_count; ++k) {
            EXPECT_EQ(na->knots[k], nb->knots[k]);
            EXPECT_EQ(na->multiplicities[k], nb->multiplicities[k]);
        }
        EXPECT_EQ(na->knots[0], c.t0);
        EXPECT_EQ(na->knots[na->knot_count - 1], c.t1);
        for (double t : {c.t0, 1.3, 2.0, c.t1}) {
            St_coords pa, pb, qa, qb;
            st_polynomial_curve_eval_point(a, t, &pa, a->count);
            st_polynomial_curve_eval_point(b, t, &pb, b->count);
            // This evaluator returns 0 on success, unlike st_nurbs_surface_eval_point, whose
            // result is tested as true.
            ASSERT_EQ(st_nurbs_curve_eval_point_derivative(na, t, &qa, nullptr), 0);
            ASSERT_EQ(st_nurbs_curve_eval_point_derivative(nb, t, &qb, nullptr), 0);
            EXPECT_NEAR(qa.y, pa.y, 1e-9) << t;
            EXPECT_NEAR(qb.z, pb.z, 1e-9) << t;
        }
        st_free_bspline_curve(na);
        st_free_bspline_curve(nb);
    }
    St_bspline_curve* na = nullptr;
    St_bspline_curve* nb = nullptr;
    // With one curve absent the call returns 0 and leaves na null, so there is nothing to free.
    EXPECT_EQ(st_polynomial_curves_to_compatible_bsplines(a, nullptr, 0, 3, &na, &nb), 0);
    EXPECT_EQ(na, nullptr);
    st_free_polynomial_curve(a);
    st_free_polynomial_curve(b);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
