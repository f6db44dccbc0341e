// Natural ranges and boxes, remapping (with empty ranges refused), plane
// bounding boxes and the reduction of straight NURBS curves.
#include "kit/records/st_surface_domain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "records_fixture.h"

namespace {

using SurfaceDomainTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

TEST_F(SurfaceDomainTest, CurveRangesByKind)
{
    // No points are allocated, since the range of a polyline is taken from the count alone: 5
    // entries give 0 to 5.
    auto* polyline = st_make<St_polyline>();
    polyline->count = 5;
    // Seven points of degree 3 make (7 - 1) / 3 = 2 segments, one unit of parameter each, so the
    // range ends at 2.
    St_bspline_curve* bezier = MakeBspline(
        3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    const struct {
        int32_t kind;
        void* item;
        double end;
    } cases[] = {{100, MakeLine({0, 0, 0}, {3, 0, 0}), 1.0},
                 {101, polyline, 5.0},
                 {111, MakeConic(TestFrame{}, 1.0), 2 * kPi},
                 {122, bezier, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        St_curve_entity* e = Wrap(c.kind, c.item);
        // Both start outside the expected values, so an output left unwritten is noticed.
        double s = -1.0;
        double t = -1.0;
        EXPECT_EQ(st_curve_parameter_range(e, &s, &t), 0);
        EXPECT_EQ(s, 0.0);
        EXPECT_NEAR(t, c.end, 1e-12);
        st_free_curve_entity(e);
    }
    // A trimmed line with a parameter start and a point end.
    auto* trimmed = st_make<St_trimmed_curve>();
    trimmed->basis_curve = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    SetTrimParameter(&trimmed->trim1[0], 0.25);
    // The end is given as a point and has to be turned into a parameter of the basis line: (1, 0,
    // 0) is the line's end, so it becomes 1. The start is a parameter already and passes through
    // unchanged.
    SetTrimPoint(&trimmed->trim2[0], 1, 0, 0);
    St_curve_entity* e = Wrap(130, trimmed);
    double s = 0.0;
    double t = 0.0;
    EXPECT_TRUE(st_curve_get_range(e, &s, &t));
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(t, 1.0);
    st_free_curve_entity(e);
    // A parabola runs on without end, so there is no natural range, and -1000 reports that.
    St_curve_entity* parabola = Wrap(114, MakeParabola(TestFrame{}, 1.0));
    EXPECT_EQ(st_curve_parameter_range(parabola, &s, &t), -1000);
    st_free_curve_entity(parabola);
}

TEST_F(SurfaceDomainTest, SurfaceBoxesByKind)
{
    // The natural box of a torus does not depend on its radii, so the record can stay without
    // them. The result order is first range, then second: 0 to 2 pi and -pi to pi.
    auto* torus = st_make<St_elementary_surface>();
    St_surface_entity* e = st_new_surface_entity();
    e->kind = 205;
    e->item = torus;
    double b[4];
    EXPECT_EQ(st_surface_domain_status(e, &b[0], &b[1], &b[2], &b[3]), 0);
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[1], 2 * kPi);
    EXPECT_EQ(b[2], -kPi);
    EXPECT_EQ(b[3], kPi);
    // The same record is relabelled as a cylinder, whose height has no natural limits, hence
    // -1000. The kind is set back before the release so that the record is freed under the number
    // it was made for.
    e->kind = 202;
    EXPECT_EQ(st_surface_domain_status(e, &b[0], &b[1], &b[2], &b[3]), -1000);
    e->kind = 205;
    st_free_surface_entity(e);
    // The revolution has no swept curve to take a range from, and this gets a code of its own,
    // -1001, apart from the -1000 for an unbounded surface.
    auto* rev = st_make<St_revolution_surface>();
    e = st_new_surface_entity();
    e->kind = 212;
    e->item = rev;
    EXPECT_EQ(st_surface_domain_status(e, &b[0], &b[1], &b[2], &b[3]), -1001);
    st_free_surface_entity(e);
}

// Makes a surface with knots and multiplicities but no grid, which is enough for the remapping but
// not for evaluation. Both directions get the same range, and the values are copied to the heap
// because the surface releases them.
St_bspline_surface* KnotSurface(double u0, double u1)
{
    St_bspline_surface* s = st_new_nurbs_surface();
    s->u_knot_count = 2;
    s->v_knot_count = 2;
    const double knots[2] = {u0, u1};
    const int32_t mults[2] = {2, 2};
    s->u_knots = st_dup_values(knots, 2);
    s->v_knots = st_dup_values(knots, 2);
    s->u_multiplicities = st_dup_values(mults, 2);
    s->v_multiplicities = st_dup_values(mults, 2);
    return s;
}

TEST_F(SurfaceDomainTest, SetDomainMapsKnotsAndRefusesEmptyRanges)
{
    St_surface_entity* e = st_new_surface_entity();
    e->kind = 236;
    e->item = KnotSurface(2, 5);
    auto* s = static_cast<St_bspline_surface*>(e->item);
    // Without ranges the surface's own range is the source and 0 to 1 the target, so the knots 2
    // and 5 become 0 and 1.
    EXPECT_EQ(st_surface_set_domain(e, nullptr, nullptr), 0);
    EXPECT_EQ(s->u_knots[0], 0.0);
    EXPECT_EQ(s->u_knots[1], 1.0);
    // From an empty range there is no image: nothing changes.
    const double empty[4] = {3, 3, 0, 1};
    const double target[4] = {0, 10, 0, 10};
    // The first source range, 3 to 3, has zero length, and mapping from it would divide by zero.
    // The result 1 means refused, and the knots keep their values from the call before.
    EXPECT_EQ(st_surface_set_domain(e, empty, target), 1);
    EXPECT_EQ(s->u_knots[1], 1.0);
    st_free_surface_entity(e);
    e = st_new_surface_entity();
    e->kind = 236;
    // Here the empty range is in the surface itself: with a null source it is read from the knots
    // 4 and 4 and must be refused in the same way.
    e->item = KnotSurface(4, 4);
    EXPECT_EQ(st_surface_set_domain(e, nullptr, target), 1);
    for (double k : {static_cast<St_bspline_surface*>(e->item)->u_knots[0],
                     static_cast<St_bspline_surface*>(e->item)->u_knots[1]})
        EXPECT_EQ(k, 4.0);
    st_free_surface_entity(e);
}

TEST_F(SurfaceDomainTest, ReparametrizeTrimmedCurveMapsBasisAndTrims)
{
    auto* trimmed = st_make<St_trimmed_curve>();
    trimmed->basis_curve = Wrap(126, MakeNurbs(1, {{0, 0, 0}, {10, 0, 0}}, {0, 10}, {2, 2}));
    SetTrimParameter(&trimmed->trim1[0], 2);
    SetTrimParameter(&trimmed->trim2[0], 8);
    St_curve_entity* e = Wrap(130, trimmed);
    // The basis knots go from 0..10 to 0..1, and the trims have to follow by the same map, 2 to
    // 0.2 and 8 to 0.8. Otherwise they would cut a different piece of the curve.
    EXPECT_EQ(st_bspline_curve_reparametrize(e, nullptr, nullptr), 0);
    const auto* basis = static_cast<St_bspline_curve*>(trimmed->basis_curve->item);
    EXPECT_EQ(basis->knots[0], 0.0);
    EXPECT_EQ(basis->knots[1], 1.0);
    EXPECT_NEAR(trimmed->trim1[0].parameter(), 0.2, 1e-12);
    EXPECT_NEAR(trimmed->trim2[0].parameter(), 0.8, 1e-12);
    const double empty[2] = {0.5, 0.5};
    EXPECT_EQ(st_bspline_curve_reparametrize(e, empty, nullptr), 1);
    // The refusal must come before either part is changed, so that trims and basis never drift
    // apart.
    EXPECT_NEAR(trimmed->trim1[0].parameter(), 0.2, 1e-12);
    st_free_curve_entity(e);
}

TEST_F(SurfaceDomainTest, StraightNurbsCurvesBecomeLines)
{
    // In offLine one point is 0.1 off the line, far beyond the tolerance of 1e-6. The twoPoints
    // curve is a line already, so there is nothing to reduce and the result is false. The rational
    // curve is straight too, but its uneven weights keep it from being replaced.
    const struct {
        const char* name;
        std::vector<std::vector<double>> points;
        std::vector<double> weights;
        bool simplified;
    } cases[] = {
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {}, true},
        {"offLine", {{0, 0, 0}, {1, 0.1, 0}, {2, 0, 0}, {3, 0, 0}}, {}, false},
        {"twoPoints", {{0, 0, 0}, {3, 0, 0}}, {}, false},
        {"rational", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {1, 3, 1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = static_cast<int32_t>(c.points.size());
        // The curve is a single span clamped at both ends: four points of degree 3 need 4 + 4 = 8
        // knots, and two points of degree 1 need 2 + 2 = 4.
        const int32_t degree = n > 2 ? 3 : 1;
        St_curve_entity* e =
            Wrap(126, MakeNurbs(degree, c.points, {0.5, 4.0}, {degree + 1, degree + 1}, c.weights));
        EXPECT_EQ(st_nurbs_curve_simplify_to_line(e, 1e-6), c.simplified);
        const auto* curve = static_cast<St_bspline_curve*>(e->item);
        if (c.simplified) {
            EXPECT_EQ(curve->count, 2);
            EXPECT_EQ(curve->degree, 1);
            // The reduced curve keeps the old parameter range 0.5 to 4, so parameters held
            // elsewhere stay within it.
            EXPECT_EQ(curve->knots[0], 0.5);
            EXPECT_EQ(curve->knots[1], 4.0);
            // The former last point must move up to index 1, since the two middle points are
            // dropped.
            EXPECT_EQ(curve->points[1]->x, 3.0);
        } else {
            EXPECT_EQ(curve->count, n);
        }
        st_free_curve_entity(e);
    }
}

TEST_F(SurfaceDomainTest, BoundingBoxes)
{
    // The zeros must be overwritten even for a null curve. The box then holds the inverted start
    // values, low ends at 1e8 and high ends at -1e8, so that a first point would replace both.
    double box[4] = {0, 0, 0, 0};
    st_composite_curve_bounding_box(nullptr, box);
    EXPECT_EQ(box[0], 1e8);
    EXPECT_EQ(box[1], -1e8);
    St_composite_curve* composite = MakeComposite(
        {Wrap(100, MakeLine({0, 0, 0}, {2, 1, 0})), Wrap(111, MakeConic(TestFrame{}, 1.0))});
    // The order is x low, x high, y low, y high. The line supplies the x high of 2 and the unit
    // circle both low ends; y high is 1 for either curve.
    st_composite_curve_bounding_box(composite, box);
    EXPECT_NEAR(box[0], -1.0, 1e-12);
    EXPECT_NEAR(box[1], 2.0, 1e-12);
    EXPECT_NEAR(box[2], -1.0, 1e-12);
    EXPECT_NEAR(box[3], 1.0, 1e-12);
    st_free_composite_curve(composite);
}

}  // namespace

namespace {

using BoundarySkeletonTest = RecordsTest;

// The pcurve slot of skeleton segment i, checked on the way down.
St_kind_select* SkeletonSlot(St_composite_curve_segment* const* segments, int i)
{
    // The checks are EXPECTs, which do not stop the test, so a missing link in the chain would be
    // dereferenced further down.
    const St_composite_curve_segment* s = segments[i];
    EXPECT_EQ(s->transition, 1);
    EXPECT_EQ(s->same_sense, 1);
    EXPECT_EQ(s->parent->kind, 190);
    const auto* sc = static_cast<const St_surface_curve*>(s->parent->item);
    EXPECT_EQ(sc->count, 1);
    EXPECT_EQ(sc->last, 1);
    EXPECT_EQ(sc->curve_3d, nullptr);
    EXPECT_EQ(sc->geometry[0]->kind, 140);
    const auto* pcurve = static_cast<const St_pcurve*>(sc->geometry[0]->item);
    EXPECT_EQ(pcurve->basis_surface, nullptr);
    const St_definitional_representation* r = pcurve->reference;
    EXPECT_EQ(r->count, 1);
    EXPECT_STREQ(r->context->identifier, "surface restreinte");
    EXPECT_STREQ(r->context->type, "Pcurve 2D");
    EXPECT_EQ(r->context->dimension, 2);
    EXPECT_EQ(r->items[0]->kind, 120);
    // The slot must still be empty, so this helper cannot be used a second time on a segment that
    // has been given its curve.
    EXPECT_EQ(r->items[0]->item, nullptr);
    return r->items[0];
}

TEST_F(BoundarySkeletonTest, SkeletonsAreBuiltAndReleasedWhole)
{
    St_composite_curve_163* outer = st_new_composite_curve_163();
    // The record comes from the caller and the builder fills it with four segments. It works only
    // on an empty record, as the refused second call below shows.
    ASSERT_TRUE(st_build_pcurve_boundary(4, outer));
    EXPECT_EQ(outer->count, 4);
    EXPECT_EQ(outer->first, -1);
    // The reader fills a slot with its curve; the release takes it along.
    SkeletonSlot(outer->segments, 3)->item = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    // Stops before segment 3, whose slot now holds a line and would fail the check for an empty
    // item.
    for (int i = 0; i < 3; ++i) SkeletonSlot(outer->segments, i);
    EXPECT_FALSE(st_build_pcurve_boundary(2, outer));  // already filled
    EXPECT_EQ(outer->count, 4);

    St_composite_curve_162* inner = st_new_composite_curve_162();
    // The other builder fills a record of a different type but produces the same segment layout,
    // so the same helper can check it.
    ASSERT_TRUE(st_build_restricted_surface_boundary(2, inner));
    EXPECT_EQ(inner->form, -1);
    EXPECT_EQ(inner->count, 2);
    SkeletonSlot(inner->segments, 1);

    St_composite_curve_163* none = st_new_composite_curve_163();
    // Zero, negative and very large counts are refused before anything is attached, so the record
    // can be tried again and then released while empty.
    for (int32_t count : {0, -3, 2000000}) EXPECT_FALSE(st_build_pcurve_boundary(count, none));
    EXPECT_EQ(none->segments, nullptr);
    st_free_composite_curve_163(none);
    // Frees the four segment chains down to their slots, including the line placed in the last
    // one.
    st_free_composite_curve_163(outer);
    st_free_composite_curve_162(inner);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
