// Target boxes of surface types, 2D curve records mapped between boxes and
// the parameter plane.
#include "kit/cgm/g5r_cgm_face_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_polynomial.h"
#include "tests/kit/cgm/record_test_samples.h"

namespace {

TEST(CgmFaceTrimTest, TargetBoxesBySurfaceType)
{
    struct RangeCase {
        std::int32_t type;
        bool normalised;
        double face[4];
        double target[4];
        std::int32_t swap;
    };
    const double twoPi = 6.283185307179586;
    const RangeCase cases[] = {
        {200, true, {2, 3, 4, 5}, {0, 1, 0, 1}, 0},
        {201, true, {2, 3, 4, 5}, {0, 1, 0, twoPi}, 1},
        // A revolution's profile runs over 0..1 in its record, as an
        // extrusion's does.
        {211, false, {2, 3, 4, 5}, {0, 1, 0, twoPi}, 0},
        {210, false, {2, 3, 4, 5}, {0, 1, 0, 1}, 0},
        {231, false, {2, 3, 4, 5}, {0, 1, 0, 1}, 0},
        {204, false, {7, 8, 0, 1}, {0.7168146928204138, 1.7168146928204138, 0, twoPi}, 1},
        {204, false, {0.5, 8, 0, 1}, {0.5, 8, 0, twoPi}, 1},
        // A fillet's and an offset's records keep the parameters their
        // p-curves are read in.
        {216, false, {2, 3, 4, 5}, {2, 3, 4, 5}, 0},
        {215, false, {2, 3, -1, 66}, {2, 3, -1, 66}, 0},
        {216, true, {2, 3, 4, 5}, {0, 1, 0, 1}, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.type);
        double face[4] = {c.face[0], c.face[1], c.face[2], c.face[3]};
        double target[4] = {};
        std::int32_t swap = -1;
        EXPECT_EQ(g5r_cgm_prepare_surface_range(face, target, swap, c.type, c.normalised), 0);
        EXPECT_EQ(swap, c.swap);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(target[i], c.target[i], 1e-12) << i;
    }
}

TEST(CgmFaceTrimTest, CurvesMapWithTheirTrimPointsAndBases)
{
    // A trimmed circle of radius 1 at (1, 1) in the box 0..2 x 0..2, mapped
    // onto 0..1 x 0..4: centre (0.5, 2), radius scaled by the u scale 0.5.
    St_curve_entity* curve = rivu_test::RecordTrimmedConic(111, 1, 1, 1, 1, 0, 1);
    auto* trimmed = static_cast<St_trimmed_curve*>(curve->item);
    auto* circle = static_cast<St_conic*>(trimmed->basis_curve->item);
    auto* placement = static_cast<St_axis2_placement_3d*>(circle->position->item);
    trimmed->trim1[1].point()->z = 7;

    const double source[4] = {0, 2, 0, 2}, target[4] = {0, 1, 0, 4};
    g5r_cgm_map_curve_to_box(curve, source, target);
    EXPECT_EQ(placement->location->x, 0.5);
    EXPECT_EQ(placement->location->y, 2);
    EXPECT_EQ(circle->first, 0.5);
    const St_coords* point = trimmed->trim1[1].point();
    EXPECT_EQ(point->x, 1);
    EXPECT_EQ(point->y, 2);
    EXPECT_EQ(point->z, 7) << "z is not touched";

    // A box of no extent leaves the curve alone.
    const double flat[4] = {1, 1, 0, 2};
    g5r_cgm_map_curve_to_box(curve, flat, target);
    EXPECT_EQ(placement->location->x, 0.5);
    st_free_curve_entity(curve);

    // A diagonal line: unequal scales turn it, its direction follows.
    auto* line = st_new_line();
    line->start = st_new_coords_xyz(0, 0, 0);
    line->end = st_new_coords_xyz(2, 2, 0);
    line->direction = st_make<St_vector>();
    line->direction->orientation = st_make<St_cartesian_point>();
    line->direction->orientation->x = line->direction->orientation->y = std::sqrt(0.5);
    auto* lineRef = st_make<St_curve_entity>();
    lineRef->kind = 100;
    lineRef->item = line;
    g5r_cgm_map_curve_to_box(lineRef, source, target);
    EXPECT_EQ(line->end->x, 1);
    EXPECT_EQ(line->end->y, 4);
    EXPECT_DOUBLE_EQ(line->direction->magnitude, std::sqrt(17.0));
    EXPECT_DOUBLE_EQ(line->direction->orientation->x, 1 / std::sqrt(17.0));
    EXPECT_DOUBLE_EQ(line->direction->orientation->y, 4 / std::sqrt(17.0));
    st_free_curve_entity(lineRef);

    // A polynomial (1 + s, 2 s + s^2) over 0..1, under a trimmed curve: each
    // point lands where the box map puts it.
    St_polynomial_curve* poly = st_new_polynomial_curve();
    poly->count = 1;
    poly->segments = st_new_ptr_array<St_polynomial_segment>(1);
    poly->segments[0] = st_new_polynomial_segment(3, 0, 1);
    const double xs[3] = {1, 1, 0}, ys[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        poly->segments[0]->x[i] = xs[i];
        poly->segments[0]->y[i] = ys[i];
        poly->segments[0]->z[i] = 0;
    }
    poly->end = 1;
    auto* polyTrimmed = st_new_trimmed_curve();
    polyTrimmed->basis_curve = st_make<St_curve_entity>();
    polyTrimmed->basis_curve->kind = 151;
    polyTrimmed->basis_curve->item = poly;
    polyTrimmed->trim1[0].set_parameter(0);
    polyTrimmed->trim2[0].set_parameter(1);
    auto* polyRef = st_make<St_curve_entity>();
    polyRef->kind = 130;
    polyRef->item = polyTrimmed;
    g5r_cgm_map_curve_to_box(polyRef, source, target);
    for (const double t : {0.0, 0.5, 1.0}) {
        St_coords p;
        ASSERT_EQ(st_curve_eval_point(polyRef, t, &p), 0);
        EXPECT_DOUBLE_EQ(p.x, (1 + t) / 2) << t;
        EXPECT_DOUBLE_EQ(p.y, 2 * (2 * t + t * t)) << t;
    }
    st_free_curve_entity(polyRef);

    // A trimmed polynomial curve (a slot's half circle as a cylinder's
    // p-curves give it) maps like the others: its points land where the
    // box map puts them, z untouched; asked to, it stays as it is.
    for (const bool polynomials : {true, false}) {
        SCOPED_TRACE(polynomials);
        auto* polynomial = st_new_polynomial_curve();
        polynomial->count = 1;
        polynomial->segments = st_new_ptr_array<St_polynomial_segment>(1);
        St_polynomial_segment* segment = st_new_polynomial_segment(3, 0, 1);
        const double x[3] = {1, 0.5, 0.25}, y[3] = {0.5, 1, -0.5}, z[3] = {7, 1, 1};
        for (int i = 0; i < 3; ++i) {
            segment->x[i] = x[i];
            segment->y[i] = y[i];
            segment->z[i] = z[i];
        }
        polynomial->segments[0] = segment;
        polynomial->start = 0;
        polynomial->end = 1;
        St_curve_entity* basis = st_make<St_curve_entity>();
        basis->kind = 151;
        basis->item = polynomial;
        auto* cut = st_new_trimmed_curve();
        cut->basis_curve = basis;
        cut->trim1[0].set_parameter(0);
        cut->trim2[0].set_parameter(1);
        St_curve_entity* arc = st_make<St_curve_entity>();
        arc->kind = 130;
        arc->item = cut;
        std::vector<St_coords> before;
        for (const double t : {0.0, 0.5, 1.0}) {
            St_coords p;
            st_polynomial_segment_eval(segment, t, &p);
            before.push_back(p);
        }
        g5r_cgm_map_curve_to_box(arc, source, target, polynomials);
        for (std::size_t i = 0; i < before.size(); ++i) {
            St_coords p;
            st_polynomial_segment_eval(segment, 0.5 * static_cast<double>(i), &p);
            EXPECT_DOUBLE_EQ(p.x, polynomials ? before[i].x / 2 : before[i].x) << i;
            EXPECT_DOUBLE_EQ(p.y, polynomials ? before[i].y * 2 : before[i].y) << i;
            EXPECT_DOUBLE_EQ(p.z, before[i].z) << i;
        }
        st_free_curve_entity(arc);
    }
}

TEST(CgmFaceTrimTest, PolynomialBasesMapOnlyWhenAsked)
{
    // x = 1 + 2 s, y = s^2 over the box 0..2 x 0..2, mapped onto 0..1 x
    // 0..4: x = 0.5 + s, y = 2 s^2; left as it is unless polynomials are
    // asked for.
    const auto make = [] {
        auto* segment = st_make<St_polynomial_segment>();
        segment->n = 3;
        segment->x = st_new_value_array<double>(3);
        segment->y = st_new_value_array<double>(3);
        segment->x[0] = 1;
        segment->x[1] = 2;
        segment->y[2] = 1;
        segment->end = 1;
        St_polynomial_curve* polynomial = st_new_polynomial_curve();
        polynomial->count = 1;
        polynomial->segments = st_new_ptr_array<St_polynomial_segment>(1);
        polynomial->segments[0] = segment;
        St_curve_entity* curve = st_new_curve_entity();
        curve->kind = 151;
        curve->item = polynomial;
        return curve;
    };
    const double source[4] = {0, 2, 0, 2}, target[4] = {0, 1, 0, 4};
    for (const bool polynomials : {true, false}) {
        SCOPED_TRACE(polynomials);
        St_curve_entity* curve = make();
        g5r_cgm_map_curve_to_box(curve, source, target, polynomials);
        St_coords at{};
        st_polynomial_segment_eval(static_cast<St_polynomial_curve*>(curve->item)->segments[0], 0.5,
                                   &at);
        EXPECT_DOUBLE_EQ(at.x, polynomials ? 1.0 : 2.0);
        EXPECT_DOUBLE_EQ(at.y, polynomials ? 0.5 : 0.25);
        st_free_curve_entity(curve);
    }
}

// A trimmed polynomial p-curve (a spline of the stream in power form) maps
// like the lines beside it: every point of it goes where the box map puts
// it, its trims untouched.
TEST(CgmFaceTrimTest, PolynomialCurvesMapPointByPoint)
{
    // x = 1 + t, y = t^2 - t^3 over [0, 2], two segments meeting at t = 1.
    St_polynomial_curve* polynomial = st_new_polynomial_curve();
    polynomial->dimension = 2;
    polynomial->count = 2;
    polynomial->segments = st_new_ptr_array<St_polynomial_segment>(2);
    for (int k = 0; k < 2; ++k) {
        // Each segment in its own local parameter s = t - k.
        St_polynomial_segment* segment = st_new_polynomial_segment(4, k, k + 1.0);
        const double c = k;
        segment->x[0] = 1 + c;
        segment->x[1] = 1;
        segment->y[0] = c * c - c * c * c;
        segment->y[1] = 2 * c - 3 * c * c;
        segment->y[2] = 1 - 3 * c;
        segment->y[3] = -1;
        polynomial->segments[k] = segment;
    }
    polynomial->start = 0;
    polynomial->end = 2;
    St_curve_entity* basis = st_new_curve_entity();
    basis->kind = 151;
    basis->item = polynomial;
    auto* trimmed = static_cast<St_trimmed_curve*>(st_new_entity(kStKindTrimmedCurve));
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(0.25);
    trimmed->trim2[0].set_parameter(1.75);
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = kStKindTrimmedCurve;
    curve->item = trimmed;

    const double source[4] = {1, 3, -4, 0}, target[4] = {0, 1, 0, 6.283185307179586};
    const double su = (target[1] - target[0]) / (source[1] - source[0]);
    const double sv = (target[3] - target[2]) / (source[3] - source[2]);
    g5r_cgm_map_curve_to_box(curve, source, target);
    for (const double t : {0.0, 0.25, 0.9, 1.0, 1.6, 2.0}) {
        SCOPED_TRACE(t);
        const int k = t < 1 ? 0 : 1;
        St_coords p;
        st_polynomial_segment_eval(polynomial->segments[k], t - k, &p);
        EXPECT_NEAR(p.x, target[0] + (1 + t - source[0]) * su, 1e-12);
        EXPECT_NEAR(p.y, target[2] + (t * t - t * t * t - source[2]) * sv, 1e-12);
    }
    EXPECT_EQ(trimmed->trim1[0].parameter(), 0.25);
    EXPECT_EQ(trimmed->trim2[0].parameter(), 1.75);
    st_free_curve_entity(curve);
}

TEST(CgmFaceTrimTest, ParameterPlaneIsTheBilinearIdentity)
{
    auto* surface = st_make<St_surface_entity>();
    ASSERT_EQ(g5r_cgm_new_parameter_plane(surface, 1, 2, 3, 5), 0);
    EXPECT_EQ(surface->kind, 236);
    const auto* plane = static_cast<St_bspline_surface*>(surface->item);
    EXPECT_EQ(plane->grid[1][0]->x, 2);
    EXPECT_EQ(plane->grid[1][0]->y, 3);
    EXPECT_EQ(plane->grid[0][1]->y, 5);
    EXPECT_EQ(plane->u_multiplicities[1], 2);
    EXPECT_EQ(plane->v_knots[1], 5);
    EXPECT_EQ(plane->weights[1][1], 1);
    st_free_surface_entity(surface);
}

}  // namespace
