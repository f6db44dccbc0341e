// Bicubic Hermite interpolation of a grid of points: derivatives across the
// grid and twists (given, or estimated with splines), one patch per cell,
// the patch-grid record built from them and widened to a box.
#include "kit/records/st_bicubic.h"

#include <cmath>
#include <vector>

#include "kit/records/st_constructors.h"

namespace {

// Grids beyond this many points are refused: every node keeps four vectors.
constexpr int64_t kMaxGridPoints = 1 << 20;

using Vec3 = std::vector<double>;  // packed triples, one per node

// Spline coefficients of one grid line, held for st_spline_interpolate.
struct LineSpline {
    // Allocates n segments for a line of n points, one more than it has. segments[i][c][k] is
    // coefficient k of coordinate c on segment i: segments[2][1] is coords[7], which points at
    // values[28]. The pointers lead into this object's own vectors, so those must keep their size,
    // and a copy would still point into the original.
    explicit LineSpline(int32_t n)
        : values(static_cast<std::size_t>(n) * 12, 0.0), coords(n * 3), segments(n)
    {
        for (int32_t i = 0; i < n * 3; ++i) coords[i] = &values[static_cast<std::size_t>(i) * 4];
        for (int32_t i = 0; i < n; ++i) segments[i] = &coords[static_cast<std::size_t>(i) * 3];
    }
    // Twelve numbers per segment: four coefficients for each of three coordinates.
    std::vector<double> values;
    std::vector<double*> coords;
    std::vector<double**> segments;
};

// The derivative at every node of a line of n points from its spline:
// b of the segment starting there, and at the last node the end slope.
void node_derivatives(const LineSpline& s, const double* t, int32_t n, double* out)
{
    // Needs n of at least 2, because the last node reads t[n - 2] and segment n - 2.
    for (int32_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (i + 1 < n) {
                // At the start of a segment the local parameter is 0, so the slope of a + b s + c
                // s^2 + d s^3 is just b.
                out[3 * i + c] = s.segments[i][c][1];
            } else {
                // No segment of the curve starts at the last node, so the slope is taken at the
                // end of the one before. With b = 1, c = 2, d = 3 and h = 2 it is 1 + 8 + 36 = 45.
                const double h = t[n - 1] - t[n - 2];
                const double* k = s.segments[n - 2][c];
                out[3 * i + c] = k[1] + 2.0 * k[2] * h + 3.0 * k[3] * h * h;
            }
        }
    }
}

// Derivatives along one direction at every node. `lines` grid lines of
// `len` points; point k of line l sits at node(l, k). Partial inputs give a
// start and end tangent per line.
template <class Node>
void line_derivatives(const double* points, int32_t lines, int32_t len, const double* t,
                      const double* given, int32_t count, int periodic, Node node, Vec3& out)
{
    // A full set is taken over as it is, in the same node order as the points, and no spline is
    // built. With 4 lines of 5 points that takes 60 numbers.
    if (given && count >= static_cast<int64_t>(lines) * len * 3) {
        for (int32_t l = 0; l < lines; ++l)
            for (int32_t k = 0; k < len; ++k)
                for (int c = 0; c < 3; ++c) out[3 * node(l, k) + c] = given[3 * node(l, k) + c];
        return;
    }
    // Whole tangents available per line, rounded down: with 4 lines, 24 numbers give 2 each and 6
    // give 0, which leaves the ends to st_spline_interpolate.
    const int32_t per_line = given && count > 0 ? count / (lines * 3) : 0;
    std::vector<double> line(static_cast<std::size_t>(len) * 3), tangents(6), result(line.size());
    for (int32_t l = 0; l < lines; ++l) {
        // Gathers the line into consecutive triples, since in one of the two grid directions its
        // nodes are not adjacent in memory.
        for (int32_t k = 0; k < len; ++k)
            for (int c = 0; c < 3; ++c) line[3 * k + c] = points[3 * node(l, k) + c];
        if (per_line == 2) {
            for (int c = 0; c < 3; ++c) {
                tangents[c] = given[3 * l + c];
                tangents[3 + c] = given[3 * lines + 3 * l + c];
            }
        }
        LineSpline s(len);
        if (st_spline_interpolate(line.data(), len, tangents.data(), per_line, t, periodic,
                                  s.segments.data()) != 0)
            continue;  // no spline: the derivatives stay 0
        node_derivatives(s, t, len, result.data());
        for (int32_t k = 0; k < len; ++k)
            for (int c = 0; c < 3; ++c) out[3 * node(l, k) + c] = result[3 * k + c];
    }
}

// Twists at the inner nodes of one line from the continuity of the second
// derivative; the two end twists are known.
template <class Node>
void solve_twist_line(const Vec3& cross, const double* t, int32_t len, Node node, Vec3& twists)
{
    // With two points there is no inner node, and the known end twists are all there is.
    const int32_t inner = len - 2;
    if (inner <= 0) return;
    std::vector<double> sub(inner), diag(inner), sup(inner), rhs(inner), x(inner);
    for (int c = 0; c < 3; ++c) {
        // cross holds derivatives taken across the line, and the unknowns m are their slopes along
        // it. Equal second derivatives on both sides of node i give 2/h0 m0 + 4 (1/h0 + 1/h1) m1 +
        // 2/h1 m2 = 6 (y1 - y0)/h0^2 + 6 (y2 - y1)/h1^2. The steps must be positive, which also
        // makes the diagonal outweigh the other two entries.
        for (int32_t r = 0; r < inner; ++r) {
            const int32_t i = r + 1;
            const double h0 = t[i] - t[i - 1];
            const double h1 = t[i + 1] - t[i];
            const double y0 = cross[3 * node(i - 1) + c];
            const double y1 = cross[3 * node(i) + c];
            const double y2 = cross[3 * node(i + 1) + c];
            sub[r] = 2.0 / h0;
            diag[r] = 4.0 * (1.0 / h0 + 1.0 / h1);
            sup[r] = 2.0 / h1;
            rhs[r] = 6.0 * (y1 - y0) / (h0 * h0) + 6.0 * (y2 - y1) / (h1 * h1);
        }
        // The end twists are known, so their terms move to the right side. With unit steps, y = 0,
        // 1, 2 and both end twists 1, the single equation is 8 x = 12 - 2 - 2, so x = 1, the slope
        // of that straight line. With one inner node both corrections fall on rhs[0].
        rhs[0] -= sub[0] * twists[3 * node(0) + c];
        rhs[inner - 1] -= sup[inner - 1] * twists[3 * node(len - 1) + c];
        // Coordinates are solved separately; when one has no solution, its inner twists keep the
        // values they had.
        if (!st_tridiagonal_solve(sub.data(), diag.data(), sup.data(), rhs.data(), inner, x.data(),
                                  1))
            continue;
        for (int32_t r = 0; r < inner; ++r) twists[3 * node(r + 1) + c] = x[r];
    }
}

// Fills the twists from the outside in: corners, then border lines, then inner columns, where each
// line takes its end twists from an earlier step. A 4 x 5 grid runs columns 0 and 4, rows 0 and 3,
// then columns 1 to 3.
void grid_twists(int32_t a, int32_t b, const double* u, const double* v, const Vec3& du,
                 const Vec3& dv, const double* corners, Vec3& tw)
{
    auto at = [b](int32_t i, int32_t j) { return i * b + j; };
    // Corners come in the order (0, 0), (0, b - 1), (a - 1, 0), (a - 1, b - 1). Without them the
    // corner twists stay as the caller set them.
    if (corners) {
        const int32_t nodes[4] = {at(0, 0), at(0, b - 1), at(a - 1, 0), at(a - 1, b - 1)};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c) tw[3 * nodes[k] + c] = corners[3 * k + c];
    }
    // A column runs along u, so its twist is the u-slope of the v-derivatives; a row takes the
    // v-slope of the u-derivatives. Both estimate the same mixed derivative.
    auto column = [&](int32_t j) {
        solve_twist_line(
            dv, u, a, [&](int32_t i) { return at(i, j); }, tw);
    };
    auto row = [&](int32_t i) {
        solve_twist_line(
            du, v, b, [&](int32_t j) { return at(i, j); }, tw);
    };
    // With a = 2 a column consists of its two ends, so only the rows have something to solve.
    if (a > 2) {
        column(0);
        column(b - 1);
    }
    if (b > 2) {
        row(0);
        row(a - 1);
    }
    // Runs last because the ends of each inner column lie on rows 0 and a - 1, which must be
    // solved by then.
    if (a > 2)
        for (int32_t j = 1; j + 1 < b; ++j) column(j);
}

// The power coefficients (f0, f1, f0', f1') -> (a, b, c, d) of a cubic over h.
void hermite_rows(double h, double m[4][4])
{
    // h is a divisor below and must not be 0; the steps passed in come from a strictly increasing
    // grid.
    const double h2 = h * h;
    const double h3 = h2 * h;
    // For f = s^3 over h = 2 the inputs are 0, 8, 0, 12, which give c = 0.75 * 8 - 0.5 * 12 = 0
    // and d = -0.25 * 8 + 0.25 * 12 = 1.
    const double rows[4][4] = {{1.0, 0.0, 0.0, 0.0},
                               {0.0, 0.0, 1.0, 0.0},
                               {-3.0 / h2, 3.0 / h2, -2.0 / h, -1.0 / h},
                               {2.0 / h3, -2.0 / h3, 1.0 / h2, 1.0 / h2}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = rows[i][j];
}

// Writes the coefficients of each cell in powers of the offsets from its lower corner: k[r][q]
// goes with (u - u[i])^r (v - v[j])^q. They are the product of mu, g and the transpose of mv.
// Neighbouring cells use the same values, derivatives and twists at shared nodes, so they join
// without a gap or a jump in slope.
void patches_from_derivatives(const double* points, int32_t a, int32_t b, const double* u,
                              const double* v, const Vec3& du, const Vec3& dv, const Vec3& tw,
                              double** const* const* out)
{
    for (int32_t i = 0; i + 1 < a; ++i) {
        double mu[4][4];
        hermite_rows(u[i + 1] - u[i], mu);
        for (int32_t j = 0; j + 1 < b; ++j) {
            double mv[4][4];
            hermite_rows(v[j + 1] - v[j], mv);
            // With b = 4, cell (1, 2) has the corner nodes 6, 7, 10 and 11 and is entry 5 of out.
            const int32_t n00 = i * b + j, n01 = n00 + 1, n10 = n00 + b, n11 = n10 + 1;
            for (int c = 0; c < 3; ++c) {
                auto p = [&](int32_t n) { return points[3 * n + c]; };
                auto pu = [&](int32_t n) { return du[3 * n + c]; };
                auto pv = [&](int32_t n) { return dv[3 * n + c]; };
                auto puv = [&](int32_t n) { return tw[3 * n + c]; };
                // Rows: value at u0, u1, u-derivative at u0, u1; columns the
                // same in v.
                const double g[4][4] = {{p(n00), p(n01), pv(n00), pv(n01)},
                                        {p(n10), p(n11), pv(n10), pv(n11)},
                                        {pu(n00), pu(n01), puv(n00), puv(n01)},
                                        {pu(n10), pu(n11), puv(n10), puv(n11)}};
                double** k = out[i * (b - 1) + j][c];
                for (int r = 0; r < 4; ++r) {
                    for (int q = 0; q < 4; ++q) {
                        // mv is read as [q][y], that is transposed, because it acts on the columns
                        // of g.
                        double s = 0.0;
                        for (int x = 0; x < 4; ++x)
                            for (int y = 0; y < 4; ++y) s += mu[r][x] * g[x][y] * mv[q][y];
                        k[r][q] = s;
                    }
                }
            }
        }
    }
}

bool increasing(const double* t, int32_t n)
{
    // The negated comparison makes NaN fail as well, and an infinite step is refused too. Equal
    // neighbours also fail, since the steps are later used as divisors.
    for (int32_t i = 0; i + 1 < n; ++i)
        if (!(t[i + 1] - t[i] > 0.0) || !std::isfinite(t[i + 1] - t[i])) return false;
    return true;
}

bool grid_usable(const double* points, int32_t a, int32_t b, const double* u, const double* v)
{
    // Pointers and sizes are tested first, so increasing does not read through null. The product
    // is formed in 64 bits and cannot overflow before it is compared: 1024 x 1024 points pass,
    // 1024 x 1025 do not.
    return points && u && v && a >= 2 && b >= 2 && static_cast<int64_t>(a) * b <= kMaxGridPoints &&
           increasing(u, a) && increasing(v, b);
}

// Storage for one coordinate of a patch: four separately allocated rows of four coefficients.
double** new_rows()
{
    double** rows = st_new_ptr_array<double>(4);
    if (!rows) return nullptr;
    for (int r = 0; r < 4; ++r) rows[r] = st_new_value_array<double>(4);
    return rows;
}

// The cubic a + b s + c s^2 + d s^3 (values k[0], k[stride] ...) rebased
// delta away.
void shift_cubic(double* k0, double* k1, double* k2, double* k3, double delta)
{
    // Reads all four before any is overwritten, as the new lower coefficients need the old higher
    // ones. s^2, stored as 0, 0, 1, 0, rebased by 2 becomes 4, 4, 1, 0, which is (s + 2)^2.
    const double a = *k0, b = *k1, c = *k2, d = *k3;
    *k0 = a + b * delta + c * delta * delta + d * delta * delta * delta;
    *k1 = b + 2.0 * c * delta + 3.0 * d * delta * delta;
    *k2 = c + 3.0 * d * delta;
    *k3 = d;
}

}  // namespace

// Works in three steps: derivatives in both directions, twists, then cell coefficients. out needs
// (a - 1) * (b - 1) entries in row order, each leading to three coordinates of four rows of four
// numbers that are already allocated.
int st_bicubic_interpolate_grid(const double* points, int32_t a, int32_t b, const double* u,
                                const double* v, const double* du, int32_t du_count,
                                const double* dv, int32_t dv_count, const double* twists,
                                int32_t twist_count, int u_periodic, int v_periodic,
                                double** const* const* out)
{
    if (!out || !grid_usable(points, a, b, u, v)) return -1;
    const std::size_t nodes = static_cast<std::size_t>(a) * b;
    // The zeros matter: they are what remains for a line whose spline fails and for corner twists
    // that are not given.
    Vec3 pu(nodes * 3, 0.0), pv(nodes * 3, 0.0), tw(nodes * 3, 0.0);
    // u along each column (b lines of a points), v along each row.
    line_derivatives(
        points, b, a, u, du, du_count, u_periodic, [b](int32_t j, int32_t i) { return i * b + j; },
        pu);
    line_derivatives(
        points, a, b, v, dv, dv_count, v_periodic, [b](int32_t i, int32_t j) { return i * b + j; },
        pv);
    // The number of twists given decides their use. For a 3 x 4 grid, 36 or more are taken as one
    // per node, 12 to 35 supply the four corners from the first 12, and fewer are ignored, with
    // the corners at 0.
    if (twists && twist_count >= static_cast<int64_t>(nodes) * 3)
        for (std::size_t k = 0; k < nodes * 3; ++k) tw[k] = twists[k];
    else
        grid_twists(a, b, u, v, pu, pv, twists && twist_count >= 12 ? twists : nullptr, tw);
    patches_from_derivatives(points, a, b, u, v, pu, pv, tw, out);
    return -1;
}

// Fills in ranges and breaks, allocates one patch per cell, lets the interpolation write straight
// into the patches, and widens the result if a box is given.
int st_patch_surface_from_grid(const double* points, int32_t a, int32_t b, const double* u,
                               const double* v, const double* du, int32_t du_count,
                               const double* dv, int32_t dv_count, const double* twists,
                               int32_t twist_count, const double box[4], int u_periodic,
                               int v_periodic, St_kind245* record)
{
    // A record that already has patches is left alone, because the arrays below are assigned
    // without releasing earlier ones. The grid is checked before anything in the record changes.
    if (!record || record->patches || !grid_usable(points, a, b, u, v)) return -1;
    const int32_t rows = a - 1, cols = b - 1;
    record->u_count = rows;
    record->v_count = cols;
    // The order here is u first, u last, v first, v last, and the patches use the same.
    record->values[0] = u[0];
    record->values[1] = u[a - 1];
    record->values[2] = v[0];
    record->values[3] = v[b - 1];
    record->u_ints = st_new_value_array<int32_t>(a);
    record->u_doubles = st_new_value_array<double>(a);
    record->v_ints = st_new_value_array<int32_t>(b);
    record->v_doubles = st_new_value_array<double>(b);
    for (int32_t i = 0; i < a; ++i) {
        // With a = 4 the entries are 4, 3, 3, 4; with a = 2 they are 4, 4.
        record->u_ints[i] = i == 0 || i == a - 1 ? 4 : 3;
        record->u_doubles[i] = u[i];
    }
    for (int32_t j = 0; j < b; ++j) {
        record->v_ints[j] = j == 0 || j == b - 1 ? 4 : 3;
        record->v_doubles[j] = v[j];
    }
    record->patches = st_new_ptr_array<St_kind245_patch*>(rows);
    // Both vectors get their final size here, because cells keeps addresses into coords, and
    // growth would invalidate them.
    std::vector<double**> coords(static_cast<std::size_t>(rows) * cols * 3);
    std::vector<double** const*> cells(static_cast<std::size_t>(rows) * cols);
    for (int32_t i = 0; i < rows; ++i) {
        record->patches[i] = st_new_ptr_array<St_kind245_patch>(cols);
        for (int32_t j = 0; j < cols; ++j) {
            auto* patch = st_make<St_kind245_patch>();
            // These two counts mark the patch as 4 x 4, the only size that st_bicubic_extend_range
            // re-expands.
            patch->count = 4;
            patch->n = 4;
            patch->ints[0] = 4;
            patch->ints[1] = 4;
            patch->values[0] = u[i];
            patch->values[1] = u[i + 1];
            patch->values[2] = v[j];
            patch->values[3] = v[j + 1];
            patch->x = new_rows();
            patch->y = new_rows();
            patch->z = new_rows();
            record->patches[i][j] = patch;
            // Same numbering as in patches_from_derivatives. Three neighbouring entries of coords
            // hold x, y and z, so cells[cell][c] gives the rows of coordinate c. With 3 columns,
            // cell (1, 2) is number 5 and uses entries 15 to 17.
            const std::size_t cell = static_cast<std::size_t>(i) * cols + j;
            coords[cell * 3] = patch->x;
            coords[cell * 3 + 1] = patch->y;
            coords[cell * 3 + 2] = patch->z;
            cells[cell] = &coords[cell * 3];
        }
    }
    st_bicubic_interpolate_grid(points, a, b, u, v, du, du_count, dv, dv_count, twists, twist_count,
                                u_periodic, v_periodic, cells.data());
    // box holds u first, v first, u last, v last, hence the crossed indices. This comes after the
    // interpolation because moving a lower limit rewrites the coefficients, which must be there
    // already.
    if (box) st_bicubic_extend_range(record, box[0], box[2], box[1], box[3]);
    return -1;
}

// The first index is the power of u, so each of the four columns is a cubic in u and is rebased by
// itself.
int st_bicubic_shift_u(double* const* rows, double delta)
{
    for (int q = 0; q < 4; ++q)
        shift_cubic(&rows[0][q], &rows[1][q], &rows[2][q], &rows[3][q], delta);
    return 0;
}

// Here each row is a cubic in v, so the rebasing runs along the second index.
int st_bicubic_shift_v(double* const* rows, double delta)
{
    for (int p = 0; p < 4; ++p)
        shift_cubic(&rows[p][0], &rows[p][1], &rows[p][2], &rows[p][3], delta);
    return 0;
}

// Widens the record and its border patches and does not narrow them: a limit inside the present
// range is ignored. The surface keeps its shape, and the border cubics are simply continued
// outward.
void st_bicubic_extend_range(St_kind245* record, double u_first, double u_last, double v_first,
                             double v_last)
{
    if (!record || !record->patches || record->u_count < 1 || record->v_count < 1) return;
    const int32_t rows = record->u_count, cols = record->v_count;
    // Only 4 x 4 patches can be re-expanded; others keep their range.
    auto each = [](St_kind245_patch* p, auto&& f) {
        if (p && p->count == 4 && p->n == 4 && p->x && p->y && p->z) f(p);
    };
    auto shift = [](St_kind245_patch* p, int (*by)(double* const*, double), double delta) {
        for (double** k : {p->x, p->y, p->z})
            if (k[0] && k[1] && k[2] && k[3]) by(k, delta);
    };
    // Coefficients count from the start of their patch, so moving that start means re-expanding
    // them. With start 0 and u_first = -0.5, delta is -0.5 and the u-coefficients 0, 1, 0, 0
    // become -0.5, 1, 0, 0.
    if (u_first < record->values[0]) {
        const double delta = u_first - record->values[0];
        if (record->patches[0])
            for (int32_t j = 0; j < cols; ++j)
                each(record->patches[0][j], [&](St_kind245_patch* p) {
                    shift(p, st_bicubic_shift_u, delta);
                    p->values[0] = u_first;
                });
        record->values[0] = u_first;
        if (record->u_doubles) record->u_doubles[0] = u_first;
    }
    // The upper limit is not the origin of the powers, so only the range changes and the
    // coefficients stay.
    if (u_last > record->values[1]) {
        if (record->patches[rows - 1])
            for (int32_t j = 0; j < cols; ++j)
                each(record->patches[rows - 1][j],
                     [&](St_kind245_patch* p) { p->values[1] = u_last; });
        record->values[1] = u_last;
        // There are rows + 1 breaks, so the last one has index rows.
        if (record->u_doubles) record->u_doubles[rows] = u_last;
    }
    // Now the first column of patches. The corner patch may have been shifted in u above; the
    // shift in v acts on the other index, so the two do not disturb each other.
    if (v_first < record->values[2]) {
        const double delta = v_first - record->values[2];
        for (int32_t i = 0; i < rows; ++i)
            if (record->patches[i])
                each(record->patches[i][0], [&](St_kind245_patch* p) {
                    shift(p, st_bicubic_shift_v, delta);
                    p->values[2] = v_first;
                });
        record->values[2] = v_first;
        if (record->v_doubles) record->v_doubles[0] = v_first;
    }
    // As with u_last, the last column only gets a new limit, without a shift.
    if (v_last > record->values[3]) {
        for (int32_t i = 0; i < rows; ++i)
            if (record->patches[i])
                each(record->patches[i][cols - 1],
                     [&](St_kind245_patch* p) { p->values[3] = v_last; });
        record->values[3] = v_last;
        if (record->v_doubles) record->v_doubles[cols] = v_last;
    }
}
