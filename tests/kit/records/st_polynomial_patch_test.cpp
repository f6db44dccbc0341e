/*
 * Checks the conversions from power-form polynomial curves and patches to Bezier and NURBS form.
 * Coefficients go in by rising power of the distance from the start of each range. The results are
 * compared either with knots and control points worked out by hand or with the same polynomial
 * evaluated directly. The surface tests build a small patch grid, wrap it in a surface entity and
 * send it through the general dispatchers, including as the basis of an offset. An entity owns
 * what it wraps, so one free at the end has to bring the outstanding count back to zero.
 */
#include "kit/records/st_polynomial_patch.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "curve_builders.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_bicubic.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_kit.h"
#include "records_fixture.h"

namespace {

using PolynomialPatchTest = RecordsTest;

TEST_F(PolynomialPatchTest, PolynomialCurvesToKitNurbs)
{
    // The segments are indexed by segment, then coordinate, then power, and there is one range per
    // segment. In "two quadratics" the first x is s + s^2, whose Bezier points are 0, 0.5, 2. The
    // second is 2 + 3 s, which continues with 2, 3.5, 5. The joint value 2 is stored once, which
    // gives the expected 0, 0.5, 2, 3.5 and an inner knot of multiplicity 2.
    struct Case {
        const char* name;
        std::vector<std::vector<std::vector<double>>> segments;
        std::vector<std::vector<double>> ranges;
        int degree;
        std::vector<double> knots;
        std::vector<int> multiplicities;
        std::vector<double> first_x;  // x of the leading control points
    };
    // In the rescaled case x = s runs over a length of 2, so the last control point is 2 and not
    // 1. In the padded case a line takes the cubic degree of its neighbour, which puts its control
    // points at thirds.
    const Case cases[] = {
        {"line", {{{0, 1}, {0, 0}, {0, 0}}}, {{0, 1}}, 1, {0, 1}, {2, 2}, {0, 1}},
        {"two quadratics",
         {{{0, 1, 1}, {0, 0, 0}, {0, 0, 0}}, {{2, 3, 0}, {0, 1, 0}, {0, 0, 0}}},
         {{0, 1}, {1, 2}},
         2,
         {0, 1, 2},
         {3, 2, 3},
         {0, 0.5, 2, 3.5}},
        {"rescaled from [0, 2]", {{{0, 1}, {0, 0}, {0, 0}}}, {{0, 2}}, 1, {0, 2}, {2, 2}, {0, 2}},
        // x = s, y = s^2 padded to the degree of the cubic next to it
        {"padded",
         {{{0, 1}, {0, 0}, {0, 0}}, {{1, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
         {{0, 1}, {1, 2}},
         3,
         {0, 1, 2},
         {4, 3, 4},
         {0, 1.0 / 3, 2.0 / 3, 1}},
    };
    for (const Case& c : cases) {
        St_polynomial_curve* poly = MakePolynomial(c.segments, c.ranges);
        Kit_SmartPtr<Kit_NurbsCurve> out;
        EXPECT_EQ(st_polynomial_curve_convert(poly, out, 0), 0);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(out->GetDegree(), c.degree) << c.name;
        ASSERT_EQ(out->GetNumKnots(), static_cast<int>(c.knots.size())) << c.name;
        // Distinct knots and their multiplicities are read separately, so the index runs over
        // distinct values and not over the repeated knot vector.
        for (std::size_t k = 0; k < c.knots.size(); ++k) {
            EXPECT_EQ(out->GetKnotValue(static_cast<int>(k)), c.knots[k]) << c.name;
            EXPECT_EQ(out->GetMultiplicity(static_cast<int>(k)), c.multiplicities[k]) << c.name;
        }
        for (std::size_t i = 0; i < c.first_x.size(); ++i)
            EXPECT_NEAR(out->GetControlPoints()[i].x, c.first_x[i], 1e-12) << c.name << i;
        st_free_polynomial_curve(poly);
    }
    // Segments whose ranges run backwards give no curve.
    St_polynomial_curve* back =
        MakePolynomial({{{0, 1}, {0, 0}, {0, 0}}, {{1, 1}, {0, 0}, {0, 0}}}, {{0, 1}, {1, 0.5}});
    // The second range goes from 1 down to 0.5, so no increasing knot sequence can be made from
    // it. The smart pointer has to stay empty.
    Kit_SmartPtr<Kit_NurbsCurve> none;
    st_polynomial_curve_convert(back, none, 0);
    EXPECT_FALSE(none);
    st_free_polynomial_curve(back);
    EXPECT_EQ(Outstanding(), 0);
}

// A row, column, coordinate view over one flat block, in the triple-pointer shape the converter
// writes to. In Net(2, 2) the block has 12 doubles and rows[1][0] points at values[6]. The
// pointers lead into this object's own vectors, so a copy would still point into the original, and
// resizing values would leave them dangling.
struct Net {
    Net(int r, int c) : values(static_cast<std::size_t>(r) * c * 3, 0.0), cells(r * c), rows(r)
    {
        for (int i = 0; i < r * c; ++i) cells[i] = &values[static_cast<std::size_t>(i) * 3];
        for (int i = 0; i < r; ++i) rows[i] = &cells[static_cast<std::size_t>(i) * c];
    }
    std::vector<double> values;
    std::vector<double*> cells;
    std::vector<double**> rows;
};

// Bernstein value of the net at local (s, t) in [0, 1].
double bezier_at(const Net& net, int m, int n, int coord, double s, double t)
{
    double sum = 0.0;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j) {
            // tgamma(k + 1) is k factorial, so the quotient is the binomial coefficient, for
            // example 2 / (1 * 1) = 2 for m = 2, i = 1. At s = 0 the term with i = 0 relies on
            // pow(0, 0) being 1, which makes the sum return the corner point exactly.
            const double bu = std::tgamma(m + 1) / (std::tgamma(i + 1) * std::tgamma(m - i + 1)) *
                              std::pow(s, i) * std::pow(1 - s, m - i);
            const double bv = std::tgamma(n + 1) / (std::tgamma(j + 1) * std::tgamma(n - j + 1)) *
                              std::pow(t, j) * std::pow(1 - t, n - j);
            sum += bu * bv * net.rows[i][j][coord];
        }
    return sum;
}

// The first block checks the net's size and corner values for a patch simple enough to read off.
// The second checks a patch of unequal degrees over a shifted range by evaluating both forms at
// the same places.
TEST_F(PolynomialPatchTest, PatchToBezierNet)
{
    {  // bilinear x = u-local over the unit square
        // The first index is the power of u and the second the power of v. The lone 1 in r1[0]
        // therefore means x = u, and the net rises from 0 to 1 between rows while staying constant
        // along a row.
        const double r0[] = {0, 0}, r1[] = {1, 0};
        const double* x[] = {r0, r1};
        const double z0[] = {0, 0}, z1[] = {0, 0};
        const double* zero[] = {z0, z1};
        const double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        Net net(2, 2);
        int32_t rows = 0, cols = 0;
        ASSERT_TRUE(st_polynomial_patch_to_bezier(net.rows.data(), 1, 1, x, zero, zero, &rows,
                                                  &cols, &u0, &u1, &v0, &v1));
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(cols, 2);
        EXPECT_EQ(net.rows[0][0][0], 0.0);
        EXPECT_EQ(net.rows[0][1][0], 0.0);
        EXPECT_EQ(net.rows[1][0][0], 1.0);
        EXPECT_EQ(net.rows[1][1][0], 1.0);
    }
    {  // a quadratic-by-cubic patch over [1, 3] x [-1, 0.5] is reproduced
        // Three rows for the u powers 0 to 2 and four columns for the v powers 0 to 3. The
        // different sizes make an exchange of the two directions visible.
        const double cx[3][4] = {{1, 2, 0, 0.5}, {0.5, 0, 1, 0}, {0, -1, 0, 0.25}};
        const double cy[3][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
        const double cz[3][4] = {{3, 0, 0, 0}, {0, 1, 0, 0}, {0.5, 0, 0, 0}};
        const double* x[] = {cx[0], cx[1], cx[2]};
        const double* y[] = {cy[0], cy[1], cy[2]};
        const double* z[] = {cz[0], cz[1], cz[2]};
        const double u0 = 1, u1 = 3, v0 = -1, v1 = 0.5;
        // The net needs degree + 1 points each way, so degrees 2 and 3 take 3 by 4. The caller
        // provides this storage, and the row and column counts may be passed as null when they are
        // not wanted.
        Net net(3, 4);
        ASSERT_TRUE(st_polynomial_patch_to_bezier(net.rows.data(), 2, 3, x, y, z, nullptr, nullptr,
                                                  &u0, &u1, &v0, &v1));
        const double(*coeffs[3])[4] = {cx, cy, cz};
        for (double s : {0.0, 0.3, 1.0})
            for (double t : {0.0, 0.7, 1.0})
                for (int c = 0; c < 3; ++c) {
                    // The coefficients apply to distances from the range start, not to u and v
                    // themselves. For s = 0.3 and t = 0.7 the distances are 0.3 * 2 = 0.6 and 0.7
                    // * 1.5 = 1.05.
                    const double du = s * (u1 - u0), dv = t * (v1 - v0);
                    double expected = 0.0;
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 4; ++j)
                            expected += coeffs[c][i][j] * std::pow(du, i) * std::pow(dv, j);
                    EXPECT_NEAR(bezier_at(net, 2, 3, c, s, t), expected, 1e-9) << s << t << c;
                }
        // An empty range is refused.
        EXPECT_FALSE(st_polynomial_patch_to_bezier(net.rows.data(), 2, 3, x, y, z, nullptr, nullptr,
                                                   &u0, &u0, &v0, &v1));
    }
}

// A 3 x 3 grid of z = u v + u interpolated into four bicubic patches.
St_kind245* BilinearGrid()
{
    const std::vector<double> u = {0, 0.5, 2}, v = {-1, 0, 1};
    std::vector<double> pts;
    // The points are laid out with u as the outer index and v running fastest, three doubles per
    // point. This has to agree with the order of the two counts and parameter arrays passed below.
    for (double x : u)
        for (double y : v) pts.insert(pts.end(), {x, y, x * y + x});
    // Four triples of (0, 0, 1), which is the mixed uv derivative of (u, v, u v + u) everywhere.
    // With matching corner data the interpolation can reproduce the bilinear surface exactly.
    const double corners[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    St_kind245* grid = st_new_kind245();
    st_patch_surface_from_grid(pts.data(), 3, 3, u.data(), v.data(), nullptr, 0, nullptr, 0,
                               corners, 12, nullptr, 0, 0, grid);
    return grid;
}

// The entity takes over the item: freeing the entity releases it too, so callers must not free the
// item separately.
St_surface_entity* Entity(int32_t kind, void* item)
{
    St_surface_entity* e = st_new_surface_entity();
    e->kind = kind;
    e->item = item;
    return e;
}

// Since x = u and y = v on this surface, the check covers the parameters as well as the shape. The
// samples take in the ends, the inner u break at 0.5 and points on both sides of the v break at 0.
void ExpectOnBilinear(const St_bspline_surface* s)
{
    for (double u : {0.0, 0.3, 0.5, 1.7, 2.0})
        for (double v : {-1.0, -0.2, 0.4, 1.0}) {
            double p[3];
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, p));
            EXPECT_NEAR(p[0], u, 1e-9);
            EXPECT_NEAR(p[1], v, 1e-9);
            EXPECT_NEAR(p[2], u * v + u, 1e-9) << u << " " << v;
        }
}

TEST_F(PolynomialPatchTest, PatchGridToNurbsThroughTheDispatchers)
{
    St_kind245* grid = BilinearGrid();
    St_surface_entity* e = Entity(245, grid);
    std::strcpy(e->header.name, "grid");  // the reference's header prevails
    int32_t status = -1;
    St_bspline_surface* exact = st_surface_to_bspline(e, &status);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(exact->u_degree, 3);
    EXPECT_EQ(exact->v_degree, 3);
    // Two cubic patches in a row share their border points, so there are 2 * 3 + 1 = 7 control
    // points. The multiplicities 4, 3, 4 add up to 11 = 7 + 3 + 1.
    EXPECT_EQ(exact->u_count, 7);
    EXPECT_EQ(exact->v_count, 7);
    ASSERT_EQ(exact->u_knot_count, 3);
    EXPECT_EQ(exact->u_multiplicities[0], 4);
    EXPECT_EQ(exact->u_multiplicities[1], 3);
    EXPECT_EQ(exact->u_knots[1], 0.5);
    EXPECT_STREQ(exact->header.name, "grid");
    ExpectOnBilinear(exact);
    // This route accepts a null status and, unlike the one above, leaves the header name empty.
    St_bspline_surface* boxed = st_surface_to_bspline_box(e, nullptr);
    ASSERT_NE(boxed, nullptr);
    EXPECT_STREQ(boxed->header.name, "");
    ExpectOnBilinear(boxed);
    st_free_bspline_surface(exact);
    st_free_bspline_surface(boxed);

    // The same grid stored v first (marked -999) gives the same surface.
    for (int32_t i = 0; i < grid->u_count; ++i)
        for (int32_t j = 0; j < grid->v_count; ++j) {
            // Starting b at a + 1 swaps each pair once. Running over the full 4 by 4 square would
            // swap everything back again.
            St_kind245_patch* p = grid->patches[i][j];
            for (double** k : {p->x, p->y, p->z})
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b) std::swap(k[a][b], k[b][a]);
        }
    // The mark has to change together with the coefficients, because it is what tells the
    // converter to read them with the powers of v first.
    grid->header.second_id = -999;
    St_bspline_surface* transposed = st_surface_to_bspline(e, &status);
    ASSERT_NE(transposed, nullptr);
    ExpectOnBilinear(transposed);
    st_free_bspline_surface(transposed);

    // Patch ranges that do not follow each other give nothing.
    grid->patches[1][0]->values[0] = -5.0;
    // A refusal shows both as a null surface and as status -1. The grid still belongs to the
    // entity, so the one free below releases it.
    EXPECT_EQ(st_surface_to_bspline(e, &status), nullptr);
    EXPECT_EQ(status, -1);
    st_free_surface_entity(e);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(PolynomialPatchTest, FillKnotsOnlyWhenAbsent)
{
    St_kind245* grid = BilinearGrid();
    // The arrays are freed before their pointers are cleared. A null pointer is what the fill
    // function takes as absent.
    st_free(grid->u_ints);
    st_free(grid->u_doubles);
    st_free(grid->v_ints);
    st_free(grid->v_doubles);
    grid->u_ints = nullptr;
    grid->u_doubles = nullptr;
    grid->v_ints = nullptr;
    grid->v_doubles = nullptr;
    st_kind245_fill_knots(grid);
    ASSERT_NE(grid->u_ints, nullptr);
    // The expected integers are the clamped cubic multiplicities: 4 at the ends and 3 at the inner
    // break.
    const int32_t orders[3] = {4, 3, 4};
    const double u[3] = {0, 0.5, 2}, v[3] = {-1, 0, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(grid->u_ints[k], orders[k]);
        EXPECT_EQ(grid->v_ints[k], orders[k]);
        EXPECT_EQ(grid->u_doubles[k], u[k]);
        EXPECT_EQ(grid->v_doubles[k], v[k]);
    }
    // A value the fill would never compute, so finding it again after the second call proves that
    // existing arrays are left alone.
    grid->u_doubles[1] = 42.0;
    st_kind245_fill_knots(grid);
    EXPECT_EQ(grid->u_doubles[1], 42.0);
    st_free_kind245(grid);
    EXPECT_EQ(Outstanding(), 0);
}

// A flat bilinear NURBS square in z = 0.
St_bspline_surface* FlatSquare()
{
    // With the u power as first index, x = u and y = v, while z stays zero.
    const double x[2][2] = {{0, 0}, {1, 0}}, zero[2][2] = {};
    const double* xr[] = {x[0], x[1]};
    const double* zr[] = {zero[0], zero[1]};
    const double y[2][2] = {{0, 1}, {0, 0}};
    const double* yr[] = {y[0], y[1]};
    St_kind245* grid = st_new_kind245();
    grid->u_count = 1;
    grid->v_count = 1;
    grid->patches = st_new_ptr_array<St_kind245_patch*>(1);
    grid->patches[0] = st_new_ptr_array<St_kind245_patch>(1);
    auto* p = st_make<St_kind245_patch>();
    p->count = 2;
    p->n = 2;
    // The range ends sit at places 1 and 3, giving 0 to 1 both ways.
    p->values[1] = 1.0;
    p->values[3] = 1.0;
    // Copies the local arrays into separately allocated rows, because freeing the grid releases
    // them and stack memory could not be handed over.
    auto rows = [](const double* const* src) {
        double** r = st_new_ptr_array<double>(2);
        for (int i = 0; i < 2; ++i) {
            r[i] = st_new_value_array<double>(2);
            for (int j = 0; j < 2; ++j) r[i][j] = src[i][j];
        }
        return r;
    };
    p->x = rows(xr);
    p->y = rows(yr);
    p->z = rows(zr);
    grid->patches[0][0] = p;
    St_bspline_surface* out = st_new_nurbs_surface();
    // The result must hold its own data, since the grid is freed before the surface is returned.
    st_kind245_to_nurbs(grid, out);
    st_free_kind245(grid);
    return out;
}

TEST_F(PolynomialPatchTest, OffsetSurfacesThroughTheKit)
{
    St_bspline_surface* square = FlatSquare();
    ASSERT_EQ(square->u_degree, 1);
    St_offset_surface* offset = st_new_offset_surface();
    // Ownership nests here: the outer entity owns the offset, which owns the basis entity, which
    // owns the square. Only the outermost is freed at the end.
    offset->basis_surface = Entity(236, square);
    offset->distance = 2.0;
    St_surface_entity* e = Entity(240, offset);
    int32_t status = -1;
    St_bspline_surface* out = st_surface_to_bspline(e, &status);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(status, 0);
    for (double u : {0.0, 0.4, 1.0})
        for (double v : {0.0, 0.5, 1.0}) {
            double p[3];
            ASSERT_TRUE(st_nurbs_surface_eval_point(out, u, v, p));
            // The absolute value accepts an offset to either side, as the test does not fix the
            // direction of the normal.
            EXPECT_NEAR(std::fabs(p[2]), 2.0, 1e-6);
            EXPECT_NEAR(p[0], u, 1e-6);
            EXPECT_NEAR(p[1], v, 1e-6);
        }
    st_free_bspline_surface(out);
    St_bspline_surface* boxed = st_surface_to_bspline_box(e, nullptr);
    ASSERT_NE(boxed, nullptr);
    st_free_bspline_surface(boxed);
    // No distance: no surface.
    offset->distance = 0.0;
    EXPECT_EQ(st_surface_to_bspline(e, &status), nullptr);
    EXPECT_EQ(status, -1);
    st_free_surface_entity(e);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
