/*
 * Checks the cubic spline and bicubic patch routines by evaluating the polynomials they write and
 * comparing values, slopes and second derivatives with known ones. Segments and Patches each own a
 * flat block of coefficients plus the pointer tables through which the routines address it, so the
 * numerical tests need no kit records. Coefficients are in local parameters, measured from the
 * start of a segment or cell. The last test works on real kit records instead and ends by checking
 * that no block is still held.
 */
#include "kit/records/st_bicubic.h"

#include <cmath>
#include <functional>
#include <vector>

#include "kit/records/st_constructors.h"
#include "records_fixture.h"

namespace {

using BicubicTest = RecordsTest;

// Coefficients of n - 1 segments, addressed as the routines expect.
struct Segments {
    // Each node takes 12 doubles, 3 coordinates of 4 coefficients, and seg[i][c][q] is the factor
    // of s^q. With n = 3, seg[1][2] starts at values[20]. Space is made for n nodes although only
    // n - 1 segments are used. The tables point into values, so a copied object would still
    // address the storage of the original.
    explicit Segments(int n) : values(static_cast<std::size_t>(n) * 12, 0.0), coords(n * 3), seg(n)
    {
        for (int i = 0; i < n * 3; ++i) coords[i] = &values[static_cast<std::size_t>(i) * 4];
        for (int i = 0; i < n; ++i) seg[i] = &coords[static_cast<std::size_t>(i) * 3];
    }
    const double* k(int i, int c) const { return seg[i][c]; }
    // Value (order 0), slope (1) or second derivative (2) at local s.
    double at(int i, int c, double s, int order) const
    {
        const double* q = k(i, c);
        if (order == 0) return q[0] + s * (q[1] + s * (q[2] + s * q[3]));
        if (order == 1) return q[1] + s * (2 * q[2] + 3 * s * q[3]);
        return 2 * q[2] + 6 * s * q[3];
    }
    std::vector<double> values;
    std::vector<double*> coords;
    std::vector<double**> seg;
};

TEST_F(BicubicTest, SplineFormsThroughPoints)
{
    {  // natural: x = t, y = 1.5 t - 0.5 t^3 on the first segment
        const double p[] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
        const double t[] = {0, 1, 2};
        Segments s(3);
        ASSERT_EQ(st_spline_interpolate(p, 3, nullptr, 0, t, 0, s.seg.data()), 0);
        // By hand, with unit steps and zero second derivatives at the ends, the middle one
        // satisfies 4M = 6(0 - 2 + 0), so M = -3. The cubic factor is then M / 6 = -0.5 and the
        // slope 1 - M / 6 = 1.5.
        const double x[4] = {0, 1, 0, 0}, y[4] = {0, 1.5, 0, -0.5};
        for (int q = 0; q < 4; ++q) {
            EXPECT_NEAR(s.k(0, 0)[q], x[q], 1e-12) << q;
            EXPECT_NEAR(s.k(0, 1)[q], y[q], 1e-12) << q;
        }
        EXPECT_NEAR(s.at(1, 1, 1.0, 0), 0.0, 1e-12);
        EXPECT_NEAR(s.at(1, 1, 1.0, 2), 0.0, 1e-12);  // natural end
    }
    {  // clamped with the chord as both tangents: a straight line
        const double p[] = {1, 2, 3, 3, 6, 3};
        // The chord (2, 4, 0) divided by the parameter length 2 gives (1, 2, 0).
        const double tan[] = {1, 2, 0, 1, 2, 0};
        const double t[] = {0, 2};
        Segments s(2);
        ASSERT_EQ(st_spline_interpolate(p, 2, tan, 2, t, 0, s.seg.data()), 0);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(s.k(0, c)[1], tan[c], 1e-12);
            EXPECT_NEAR(s.k(0, c)[2], 0.0, 1e-12);
            EXPECT_NEAR(s.k(0, c)[3], 0.0, 1e-12);
        }
    }
    {  // clamped through several points meets its end tangents
        const double p[] = {0, 0, 0, 1, 2, 0, 3, 1, 1, 4, 4, 2};
        const double tan[] = {1, 0, 0, 0, 1, -1};
        const double t[] = {0, 1, 2.5, 3};
        Segments s(4);
        ASSERT_EQ(st_spline_clamped(p, 4, tan, t, s.seg.data()), 0);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(s.at(0, c, 0.0, 1), tan[c], 1e-12);
            // The last segment runs from 2.5 to 3, so its end is at local s = 0.5; the 1.5 used
            // below is likewise the length of the middle one.
            EXPECT_NEAR(s.at(2, c, 0.5, 1), tan[3 + c], 1e-12);
            EXPECT_NEAR(s.at(2, c, 0.5, 0), p[9 + c], 1e-12);
            // C2 at the inner nodes
            EXPECT_NEAR(s.at(0, c, 1.0, 2), s.at(1, c, 0.0, 2), 1e-10);
            EXPECT_NEAR(s.at(1, c, 1.5, 2), s.at(2, c, 0.0, 2), 1e-10);
        }
    }
    {  // Hermite: every segment meets its end points and tangents
        const double p[] = {0, 0, 0, 2, 1, 0, 3, -1, 2};
        const double tan[] = {1, 1, 0, 0, 2, 1, -1, 0, 3};
        const double t[] = {0, 0.5, 2};
        Segments s(3);
        ASSERT_EQ(st_spline_interpolate(p, 3, tan, 3, t, 0, s.seg.data()), 0);
        for (int i = 0; i < 2; ++i) {
            // The steps are 0.5 and 1.5, so the tangents must be taken per unit of the parameter,
            // not per segment; with equal unit steps both readings would agree.
            const double h = t[i + 1] - t[i];
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(s.at(i, c, 0, 0), p[3 * i + c], 1e-12);
                EXPECT_NEAR(s.at(i, c, h, 0), p[3 * i + 3 + c], 1e-12);
                EXPECT_NEAR(s.at(i, c, 0, 1), tan[3 * i + c], 1e-12);
                EXPECT_NEAR(s.at(i, c, h, 1), tan[3 * i + 3 + c], 1e-12);
            }
        }
    }
    {  // periodic square: value, slope and curvature agree at the seam
        const double p[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
        const double t[] = {0, 1, 2, 3, 4};
        Segments s(5);
        ASSERT_EQ(st_spline_interpolate(p, 5, nullptr, 0, t, 1, s.seg.data()), 0);
        // The last point repeats the first, so segment 3 at s = 1 must join segment 0 at s = 0.
        // The z coordinate is zero throughout and is left out.
        for (int c = 0; c < 2; ++c)
            for (int order = 0; order < 3; ++order)
                EXPECT_NEAR(s.at(3, c, 1.0, order), s.at(0, c, 0.0, order), 1e-12) << c << order;
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c) EXPECT_NEAR(s.at(i, c, 0, 0), p[3 * i + c], 1e-12);
    }
}

TEST_F(BicubicTest, SplineRefusals)
{
    const double p[] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    const double tan[9] = {};
    const double t[] = {0, 1, 2};
    const double flat[] = {0, 1, 1};
    Segments s(3);
    // Refilling at the same size keeps the vector's storage, so the pointer tables stay valid. The
    // 7.0 serves as a marker that would be lost if a refused call wrote its first coefficient.
    s.values.assign(s.values.size(), 7.0);
    struct Case {
        const char* name;
        int n;
        int k;
        const double* params;
        int periodic;
    };
    // The tests above pass no tangent, one for each end, or one per point; a single tangent for
    // three points fits none of these. The flat parameters make the second interval zero long,
    // which would mean a division by zero.
    const Case cases[] = {
        {"one tangent", 3, 1, t, 0},
        {"single point", 1, 0, t, 0},
        {"repeated parameter", 3, 0, flat, 0},
        {"periodic repeated", 3, 0, flat, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(st_spline_interpolate(p, c.n, tan, c.k, c.params, c.periodic, s.seg.data()), -1)
            << c.name;
        EXPECT_EQ(s.values[0], 7.0) << c.name;  // nothing written
    }
}

// Row i reads sub[i], diag[i] and sup[i], so sub[0] and sup[2] lie outside the matrix and are only
// fillers.
TEST_F(BicubicTest, TridiagonalSolve)
{
    // 2x + y = 3; x + 3y + z = 6; y + 2z = 5  ->  (1, 1, 2)
    const double sub[] = {0, 1, 1}, diag[] = {2, 3, 2}, sup[] = {1, 1, 0}, rhs[] = {3, 6, 5};
    double out[6] = {};
    // The last argument is the output stride: with 2, the three unknowns land in out[0], out[2]
    // and out[4].
    ASSERT_TRUE(st_tridiagonal_solve(sub, diag, sup, rhs, 3, out, 2));
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    EXPECT_NEAR(out[2], 1.0, 1e-12);
    EXPECT_NEAR(out[4], 2.0, 1e-12);
    // With a zero first pivot the matrix still has determinant -2, so the refusal is about the
    // pivot and not about a singular system.
    const double zero[] = {0, 3, 2};
    EXPECT_FALSE(st_tridiagonal_solve(sub, zero, sup, rhs, 3, out, 1));
}

// Patch storage for a grid, addressed as st_bicubic_interpolate_grid writes it.
struct Patches {
    // A cell takes 48 doubles: 3 coordinates, 4 powers of du, 4 powers of dv, addressed as
    // cell[c][coord][p][q]. For instance, cell[1][2][3] is row (1 * 3 + 2) * 4 + 3 = 23 and starts
    // at values[92]. As in Segments, the tables point into the object's own storage.
    explicit Patches(int cells)
        : values(static_cast<std::size_t>(cells) * 48, 0.0),
          rows(cells * 12),
          coords(cells * 3),
          cell(cells)
    {
        for (int i = 0; i < cells * 12; ++i) rows[i] = &values[static_cast<std::size_t>(i) * 4];
        for (int i = 0; i < cells * 3; ++i) coords[i] = &rows[static_cast<std::size_t>(i) * 4];
        for (int i = 0; i < cells; ++i) cell[i] = &coords[static_cast<std::size_t>(i) * 3];
    }
    // The parameters are offsets from the low corner of the cell, not grid parameters. At that
    // corner pow(0, 0) is 1, so the constant term remains.
    double eval(int c, int coord, double du, double dv) const
    {
        double s = 0.0;
        for (int p = 0; p < 4; ++p)
            for (int q = 0; q < 4; ++q)
                s += cell[c][coord][p][q] * std::pow(du, p) * std::pow(dv, q);
        return s;
    }
    std::vector<double> values;
    std::vector<double*> rows;
    std::vector<double**> coords;
    std::vector<double** const*> cell;
};

TEST_F(BicubicTest, OnePatchFromGivenCornerData)
{
    // The corners run with v fastest: (0, 0), (0, 2), (3, 0), (3, 2). The derivative and twist
    // arrays follow the same order, three doubles per corner.
    const double p[] = {0, 0, 0, 0, 2, 1, 3, 0, 2, 3, 2, 0};
    const double du[] = {3, 0, 1, 3, 0, -1, 3, 0, 0, 3, 0, 2};
    const double dv[] = {0, 2, 0, 0, 2, 1, 0, 2, 3, 0, 2, 0};
    const double tw[] = {0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8};
    const double u[] = {0, 3}, v[] = {0, 2};
    Patches out(1);
    st_bicubic_interpolate_grid(p, 2, 2, u, v, du, 12, dv, 12, tw, 12, 0, 0, out.cell.data());
    for (int c = 0; c < 3; ++c) {
        // At the low corner the four lowest coefficients are the value, the two slopes and the
        // twist themselves, so they can be compared without evaluating.
        EXPECT_DOUBLE_EQ(out.cell[0][c][0][0], p[c]);
        EXPECT_DOUBLE_EQ(out.cell[0][c][1][0], du[c]);
        EXPECT_DOUBLE_EQ(out.cell[0][c][0][1], dv[c]);
        EXPECT_DOUBLE_EQ(out.cell[0][c][1][1], tw[c]);
        // All four corners are met.
        for (int k = 0; k < 4; ++k) {
            // k / 2 chooses the u end and k % 2 the v end, matching the point order: k = 2 gives
            // (3, 0), whose point is (3, 0, 2).
            const double hu = (k / 2) * 3.0, hv = (k % 2) * 2.0;
            EXPECT_NEAR(out.eval(0, c, hu, hv), p[3 * k + c], 1e-12) << c << k;
        }
    }
}

// z = u v + u: derivatives and twists estimated by the splines are exact
// (linear along each grid line), so the patches reproduce the surface.
TEST_F(BicubicTest, GridOfBilinearSurfaceIsReproduced)
{
    const std::vector<double> u = {0, 0.5, 2, 3}, v = {-1, 0, 1.5};
    const int a = 4, b = 3;
    auto f = [](double x, double y) { return x * y + x; };
    std::vector<double> pts;
    for (double x : u)
        for (double y : v) pts.insert(pts.end(), {x, y, f(x, y)});
    // The mixed derivative of (u, v, uv + u) is (0, 0, 1) everywhere, repeated here for the four
    // corners of the grid.
    const double corners[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    Patches out((a - 1) * (b - 1));
    st_bicubic_interpolate_grid(pts.data(), a, b, u.data(), v.data(), nullptr, 0, nullptr, 0,
                                corners, 12, 0, 0, out.cell.data());
    for (int i = 0; i + 1 < a; ++i)
        for (int j = 0; j + 1 < b; ++j)
            for (double s : {0.0, 0.3, 1.0})
                for (double r : {0.0, 0.6, 1.0}) {
                    const double du = s * (u[i + 1] - u[i]), dv = r * (v[j + 1] - v[j]);
                    // Cells are numbered with v fastest, two per u step, so i = 2 and j = 1 is
                    // cell 5, the last of six. Fractions 0 and 1 are among the samples, so an edge
                    // between two cells is tested from both sides.
                    const int c = i * (b - 1) + j;
                    EXPECT_NEAR(out.eval(c, 0, du, dv), u[i] + du, 1e-10);
                    EXPECT_NEAR(out.eval(c, 1, du, dv), v[j] + dv, 1e-10);
                    EXPECT_NEAR(out.eval(c, 2, du, dv), f(u[i] + du, v[j] + dv), 1e-10) << i << j;
                }
}

// Unlike Patches::eval, this takes surface parameters and subtracts the patch's own start,
// values[0] in u and values[2] in v. A change of either start therefore has to come with new
// coefficients if the shape is to stay.
double eval_patch(const St_kind245_patch* p, int coord, double u, double v)
{
    double** k = coord == 0 ? p->x : coord == 1 ? p->y : p->z;
    double s = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            s += k[i][j] * std::pow(u - p->values[0], i) * std::pow(v - p->values[2], j);
    return s;
}

TEST_F(BicubicTest, PatchSurfaceFromGridAndWidening)
{
    const std::vector<double> u = {0, 0.5, 1}, v = {0, 1};
    std::vector<double> pts;
    for (double x : u)
        for (double y : v) pts.insert(pts.end(), {x, y, x * x + y});
    St_kind245* grid = st_new_kind245();
    const double box[4] = {0, 0, 1, 1};
    // The expected -1 is no sign of an empty result: the record is filled, as the checks after it
    // show.
    EXPECT_EQ(st_patch_surface_from_grid(pts.data(), 3, 2, u.data(), v.data(), nullptr, 0, nullptr,
                                         0, nullptr, 0, box, 0, 0, grid),
              -1);
    ASSERT_EQ(grid->u_count, 2);
    ASSERT_EQ(grid->v_count, 1);
    EXPECT_EQ(grid->u_ints[0], 4);
    EXPECT_EQ(grid->u_ints[1], 3);
    EXPECT_EQ(grid->u_ints[2], 4);
    EXPECT_EQ(grid->u_doubles[1], 0.5);
    // Kept to compare the first row before and after its start moves.
    const double before = eval_patch(grid->patches[0][0], 2, 0.0, 0.5);
    EXPECT_NEAR(eval_patch(grid->patches[1][0], 2, 1.0, 1.0), 2.0, 1e-12);

    // Widening u to [-1, 1] and v to [0, 3]: the first row starts at -1 and
    // still gives the same points; v end moves, the polynomials continue.
    st_bicubic_extend_range(grid, -1.0, 1.0, 0.0, 3.0);
    EXPECT_EQ(grid->values[0], -1.0);
    EXPECT_EQ(grid->u_doubles[0], -1.0);
    EXPECT_EQ(grid->values[3], 3.0);
    EXPECT_EQ(grid->v_doubles[1], 3.0);
    // With the start moved from 0 to -1, the local offset at u = 0 grows from 0 to 1. The old
    // coefficients would give another point there, so the row must have been expanded again about
    // -1.
    EXPECT_EQ(grid->patches[0][0]->values[0], -1.0);
    EXPECT_EQ(grid->patches[1][0]->values[0], 0.5);  // inner row untouched
    // Moving an end needs only the stored range, because offsets are measured from the start.
    EXPECT_EQ(grid->patches[1][0]->values[3], 3.0);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(eval_patch(grid->patches[0][0], c, 0.0, 0.5),
                    c == 2 ? before : (c == 0 ? 0.0 : 0.5), 1e-12);
    // Widening inward changes nothing.
    st_bicubic_extend_range(grid, 0.0, 0.5, 1.0, 2.0);
    // The requested u range [0, 0.5] lies within the present [-1, 1], so both ends stay where the
    // first call put them.
    EXPECT_EQ(grid->values[0], -1.0);
    EXPECT_EQ(grid->values[1], 1.0);
    st_free_kind245(grid);

    // A single row of points has no cell: refused, the record stays empty.
    St_kind245* empty = st_new_kind245();
    st_patch_surface_from_grid(pts.data(), 1, 2, u.data(), v.data(), nullptr, 0, nullptr, 0,
                               nullptr, 0, nullptr, 0, 0, empty);
    EXPECT_EQ(empty->patches, nullptr);
    EXPECT_EQ(empty->u_count, 0);
    st_free_kind245(empty);
    // Zero means that both records and whatever the routines allocated for them have been given
    // back, on the refused path too.
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
