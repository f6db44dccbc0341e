// Surfaces converted to NURBS records and checked on a grid of parameters:
// distances to the axis, extrusion rows, quadric radii, and the dispatch
// rules of both converters.
#include "kit/records/st_surface_bspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "records_fixture.h"

namespace {

using SurfaceBsplineTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// The entity takes over the item, so the tests free the entity and not the item. The kind must
// match the record behind the pointer, because converters and release go by it.
St_surface_entity* Entity(int32_t kind, void* item)
{
    St_surface_entity* e = st_new_surface_entity();
    e->kind = kind;
    e->item = item;
    return e;
}

// Revolution of a line profile about the Z axis.
St_surface_entity* Revolution(std::initializer_list<double> from, std::initializer_list<double> to)
{
    // The location is a default point, taken as the origin, and the axis points along z. A profile
    // in the xz plane therefore has its x coordinate as the radius and keeps its z.
    auto* rev = st_make<St_revolution_surface>();
    rev->swept_curve = Wrap(100, MakeLine(from, to));
    rev->axis = st_make<St_axis1_placement>();
    rev->axis->location = st_new_coords();
    rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
    return Entity(212, rev);
}

double AxisDistance(const double p[3]) { return std::hypot(p[0], p[1]); }

// Every grid point of the surface's parameter range, 7 by 7.
template <class Check>
void OnGrid(const St_bspline_surface* s, Check&& check)
{
    // A failed ASSERT leaves this function but not the calling test, so the caller goes on to its
    // frees and must not count on the surface being non-null afterwards.
    ASSERT_NE(s, nullptr);
    // The knot arrays hold distinct values with separate multiplicities, so the first and last
    // entries are the ends of the parameter range.
    const double u0 = s->u_knots[0], u1 = s->u_knots[s->u_knot_count - 1];
    const double v0 = s->v_knots[0], v1 = s->v_knots[s->v_knot_count - 1];
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            // Steps 0 and 6 land on the two ends, so the borders are tested along with the inside.
            // For a range from 0 to 2 pi, step 3 gives pi.
            const double u = u0 + (u1 - u0) * i / 6.0;
            const double v = v0 + (v1 - v0) * j / 6.0;
            double p[3];
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, p)) << u << " " << v;
            for (double c : p) ASSERT_TRUE(std::isfinite(c));
            check(u, v, p);
        }
}

TEST_F(SurfaceBsplineTest, RevolutionIsExactAndFullTurnHasNineColumns)
{
    St_surface_entity* e = Revolution({2, 0, 0}, {3, 0, 5});
    // Starts at -1 so that a status the converter never wrote cannot pass for the 0 expected
    // below.
    int32_t status = -1;
    St_bspline_surface* s = st_surface_to_bspline(e, &status);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(status, 0);
    // A full turn is four quadratic arcs of 90 degrees that share their end columns: 2 * 4 + 1 =
    // 9. The multiplicities 3 + 2 + 2 + 2 + 3 = 12 agree with 9 columns + degree 2 + 1.
    EXPECT_EQ(s->v_count, 9);
    ASSERT_EQ(s->v_knot_count, 5);
    const int32_t mults[5] = {3, 2, 2, 2, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->v_multiplicities[i], mults[i]);
    // The middle column of an arc carries the cosine of half the arc angle, here cos 45 degrees,
    // about 0.7071. This weight is what makes the circle exact rather than approximate.
    EXPECT_NEAR(s->weights[0][1], std::cos(kPi / 4), 1e-12);
    // The profile has radius 2 at z = 0 and 3 at z = 5, so the radius at height z is 2 + z / 5.
    OnGrid(s, [](double, double, const double p[3]) {
        EXPECT_NEAR(AxisDistance(p), 2.0 + p[2] / 5.0, 1e-9);
    });
    st_free_bspline_surface(s);
    st_free_surface_entity(e);
}

// A profile closing on its axis: its point there stays on the axis.
TEST_F(SurfaceBsplineTest, ProfilePointOnTheAxisDoesNotBreakTheNet)
{
    St_surface_entity* e = Revolution({0, 0, 0}, {2, 0, 2});
    int32_t status = -1;
    St_bspline_surface* s = st_surface_to_bspline(e, &status);
    // The profile runs from the origin to (2, 0, 2), so radius and height are equal along it, down
    // to zero on the axis.
    OnGrid(s, [](double, double, const double p[3]) { EXPECT_NEAR(AxisDistance(p), p[2], 1e-9); });
    st_free_bspline_surface(s);
    st_free_surface_entity(e);
}

TEST_F(SurfaceBsplineTest, AngleRangeChoosesTheArcCount)
{
    // One arc covers at most 90 degrees, and n arcs give 2n + 1 columns. The range 1.6 pi is 3.2
    // quarter turns, so it needs four arcs and 9 columns, while 1.5 pi fits three arcs and 7.
    const struct {
        double range;
        int32_t columns;
    } cases[] = {{kPi / 2, 3}, {kPi, 5}, {3 * kPi / 2, 7}, {1.6 * kPi, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        St_surface_entity* e = Revolution({1, 0, 0}, {1, 0, 1});
        // st_revolution_surface_to_bspline fills a surface that the caller provides and goes on
        // owning, unlike st_surface_to_bspline, which returns one.
        St_bspline_surface* s = st_new_nurbs_surface();
        st_revolution_surface_to_bspline(static_cast<St_revolution_surface*>(e->item), s, 0.0,
                                         c.range);
        EXPECT_EQ(s->v_count, c.columns);
        double end[3];
        // The v parameter is the angle itself at the ends of the range, so on this profile of
        // radius 1 the last v gives the point (cos, sin) of the range.
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, 0.0, c.range, end));
        EXPECT_NEAR(end[0], std::cos(c.range), 1e-12);
        EXPECT_NEAR(end[1], std::sin(c.range), 1e-12);
        st_free_bspline_surface(s);
        st_free_surface_entity(e);
    }
}

// The extrusion vector is the unit direction times the magnitude, however
// long the stored direction is.
TEST_F(SurfaceBsplineTest, ExtrusionRowsAreParallel)
{
    // With a stored direction of length 2 and magnitude 3, a converter that skipped the
    // normalising would move the second row by 6 instead of 3.
    for (double stored : {1.0, 2.0}) {
        SCOPED_TRACE(stored);
        auto* ext = st_make<St_linear_extrusion_surface>();
        ext->swept_curve = Wrap(111, MakeConic(TestFrame{}, 1.0));
        ext->extrusion_axis = st_make<St_vector>();
        ext->extrusion_axis->orientation = st_new_cartesian_point_xyz(0, 0, stored);
        ext->extrusion_axis->magnitude = 3.0;
        St_surface_entity* e = Entity(211, ext);
        int32_t status = -1;
        St_bspline_surface* s = st_surface_to_bspline(e, &status);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->v_degree, 1);
        EXPECT_EQ(s->v_count, 2);
        for (int32_t i = 0; i < s->u_count; ++i) {
            EXPECT_NEAR(s->grid[i][1]->x - s->grid[i][0]->x, 0.0, 1e-12);
            EXPECT_NEAR(s->grid[i][1]->z - s->grid[i][0]->z, 3.0, 1e-12);
        }
        // The v range is 0 to 1 over the whole extrusion, hence z = 3v, and the swept unit circle
        // keeps its distance of 1 from the axis.
        OnGrid(s, [](double, double v, const double p[3]) {
            EXPECT_NEAR(AxisDistance(p), 1.0, 1e-9);
            EXPECT_NEAR(p[2], 3.0 * v, 1e-9);
        });
        // The normalising must happen on a copy: the stored direction keeps its length.
        EXPECT_EQ(ext->extrusion_axis->orientation->z, stored);
        st_free_bspline_surface(s);
        st_free_surface_entity(e);
    }
}

// Quadrics through the box converter, with and without a box: the distance
// of each point to the quadric's defining axis or circle.
struct QuadricCase {
    const char* name;
    int32_t kind;
    double radius;
    // The meaning depends on the kind: the half angle for the cone (203) and the tube radius for
    // the torus (205). The checks for the cylinder and the sphere do not use it.
    double second;
    bool with_box;
    // For the cylinder this is the angle range followed by the height range, so its box covers
    // angles 0.5 to 2 and heights -1 to 4. The values are passed on only when with_box is set.
    double box[4];
};

class QuadricTest : public RecordsTest, public ::testing::WithParamInterface<QuadricCase> {};

TEST_P(QuadricTest, PointsLieOnTheQuadric)
{
    const QuadricCase& c = GetParam();
    auto* q = st_make<St_elementary_surface>();
    q->position = st_make<St_axis2_placement_3d>();
    // Placed away from the origin so that a converter that ignored the position would fail; the
    // check below subtracts the same (1, 2, 3).
    q->position->location = st_new_coords_xyz(1, 2, 3);
    q->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
    q->position->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
    q->radius = c.radius;
    q->second = c.second;
    St_surface_entity* e = Entity(c.kind, q);
    // A null box leaves the choice of ranges to the converter.
    St_bspline_surface* s = st_surface_to_bspline_box(e, c.with_box ? c.box : nullptr);
    OnGrid(s, [&](double, double, const double p[3]) {
        const double x = p[0] - 1, y = p[1] - 2, z = p[2] - 3;
        switch (c.kind) {
            case 202:
                EXPECT_NEAR(std::hypot(x, y), c.radius, 1e-9);
                break;
            case 203:
                // The radius grows by tan(second) per unit of height: with radius 1 and angle 0.3
                // it is about 1.309 at z = 1. A distance cannot be negative, so the formula holds
                // just above the apex, at about z = -3.23.
                EXPECT_NEAR(std::hypot(x, y), c.radius + z * std::tan(c.second), 1e-9);
                break;
            case 204:
                EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), c.radius, 1e-9);
                break;
            default:
                // The inner term is the distance to the centre circle within the axis plane,
                // combined with the height. For radius 4, a local point (5, 0, 0) gives hypot(5 -
                // 4, 0) = 1, the tube radius.
                EXPECT_NEAR(std::hypot(std::hypot(x, y) - c.radius, z), c.second, 1e-9);
                break;
        }
    });
    // The test for s is needed because a null surface ends OnGrid but not this test.
    if (c.kind == 202 && c.with_box && s) {
        // u the angle over the first range, v the height over the second.
        EXPECT_NEAR(s->u_knots[0], c.box[0], 1e-12);
        EXPECT_NEAR(s->v_knots[s->v_knot_count - 1], c.box[3], 1e-12);
        double p[3];
        ASSERT_TRUE(st_nurbs_surface_eval_point(s, c.box[0], c.box[3], p));
        // Heights count from the quadric's own location: at v = 4 the point lies at z = 7, and 7 -
        // 3 gives back the 4.
        EXPECT_NEAR(p[2] - 3, c.box[3], 1e-9);
    }
    st_free_bspline_surface(s);
    st_free_surface_entity(e);
}

// The last argument turns the name field into the test name suffix, so new cases need unique names
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuadricTest,
    ::testing::Values(QuadricCase{"cylinderBox", 202, 2.0, 0.0, true, {0.5, 2.0, -1.0, 4.0}},
                      QuadricCase{"cylinderNoBox", 202, 2.0, 0.0, false, {}},
                      QuadricCase{"cone", 203, 1.0, 0.3, false, {}},
                      QuadricCase{"coneBox", 203, 1.0, 0.3, true, {-0.5, 2.0, 0.0, kPi}},
                      QuadricCase{"sphereNoBox", 204, 3.0, 0.0, false, {}},
                      QuadricCase{"torus", 205, 4.0, 1.0, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SurfaceBsplineTest, RuledSurfaceNeedsMatchingCurves)
{
    auto* ruled = st_make<St_ruled_surface>();
    // The second line is the first moved by (0, 1, 1). With u along the lines and v from the first
    // curve to the second, x equals u and y equals v.
    ruled->curve1 = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    ruled->curve2 = Wrap(100, MakeLine({0, 1, 1}, {1, 1, 1}));
    St_surface_entity* e = Entity(213, ruled);
    int32_t status = -1;
    St_bspline_surface* s = st_surface_to_bspline(e, &status);
    OnGrid(s, [](double u, double v, const double p[3]) {
        EXPECT_NEAR(p[0], u, 1e-12);
        EXPECT_NEAR(p[1], v, 1e-12);
    });
    st_free_bspline_surface(s);
    // A line and a circle differ in degree.
    st_free_curve_entity(ruled->curve2);
    // The old curve was released just before, so the slot is refilled before anything reads it
    // again. The new circle belongs to the ruled surface and goes with e.
    ruled->curve2 = Wrap(111, MakeConic(TestFrame{}, 1.0));
    EXPECT_EQ(st_surface_to_bspline(e, &status), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(st_surface_to_bspline_box(e, nullptr), nullptr);
    st_free_surface_entity(e);
}

TEST_F(SurfaceBsplineTest, DispatchOfPlanesAndNurbsRecords)
{
    auto* plane = st_make<St_plane>();
    St_surface_entity* e = Entity(201, plane);
    // Starts at 0 here so that the -1 below can only come from the converter reporting the refused
    // plane.
    int32_t status = 0;
    EXPECT_EQ(st_surface_to_bspline(e, &status), nullptr);
    EXPECT_EQ(status, -1);
    st_free_surface_entity(e);

    St_surface_entity* rev = Revolution({1, 0, 0}, {1, 0, 1});
    St_bspline_surface* nurbs = st_surface_to_bspline(rev, &status);
    // From here on the surface belongs to this entity, so it must not be freed on its own.
    St_surface_entity* own = Entity(236, nurbs);
    // A record that already is NURBS comes back as the same pointer, and status 1 tells the caller
    // that it is borrowed. Freeing it as a result would free the entity's own item.
    EXPECT_EQ(st_surface_to_bspline(own, &status), nurbs);
    EXPECT_EQ(status, 1);
    // The box converter returns a separate surface even for a NURBS record, so this result does
    // have to be freed.
    St_bspline_surface* copy = st_surface_to_bspline_box(own, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, nurbs);
    EXPECT_EQ(copy->u_count, nurbs->u_count);

    // A placed NURBS surface: the result moves, the stored record does not.
    auto* placed = st_make<St_kind250>();
    placed->surface = own;
    placed->transformation = st_new_identity_transformation();
    placed->transformation->origin->z = 10.0;
    St_surface_entity* e250 = Entity(250, placed);
    St_bspline_surface* moved = st_surface_to_bspline(e250, &status);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(moved->grid[0][0]->z, nurbs->grid[0][0]->z + 10.0, 1e-12);
    EXPECT_NEAR(nurbs->grid[0][0]->z, 0.0, 1e-12);
    st_free_bspline_surface(moved);
    st_free_bspline_surface(copy);
    // Releases the placed record, the wrapped entity and the nurbs surface inside it. The
    // revolution was merely read by the conversion and is released separately.
    st_free_surface_entity(e250);
    st_free_surface_entity(rev);
}

TEST_F(SurfaceBsplineTest, SwappingTwiceRestoresTheSurface)
{
    St_surface_entity* e = Revolution({2, 0, 0}, {3, 0, 5});
    int32_t status = -1;
    St_bspline_surface* s = st_surface_to_bspline(e, &status);
    ASSERT_NE(s, nullptr);
    double before[3];
    double swapped[3];
    double after[3];
    // Two different parameter values are used, so that a swap that failed to exchange the
    // directions would land on another point.
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, 0.3, 1.1, before));
    // Works in place: afterwards the old v comes first, so the same point is found at (1.1, 0.3).
    st_nurbs_surface_swap_uv(s);
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, 1.1, 0.3, swapped));
    st_nurbs_surface_swap_uv(s);
    ASSERT_TRUE(st_nurbs_surface_eval_point(s, 0.3, 1.1, after));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(swapped[k], before[k], 1e-12);
        EXPECT_NEAR(after[k], before[k], 1e-12);
    }
    st_free_bspline_surface(s);
    st_free_surface_entity(e);
}

}  // namespace
