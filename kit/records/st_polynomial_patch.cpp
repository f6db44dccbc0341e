// Power-basis polynomials to Bezier form: polynomial curves as kit NURBS
// curves, bi-polynomial patches as Bezier nets, patch grids as B-spline
// surfaces.
#include "kit/records/st_polynomial_patch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/base/st_numeric.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_polynomial.h"

namespace {

// Upper bound for both degrees of a patch, so a patch holds at most 64 coefficients in each
// direction.
constexpr int32_t kMaxDegree = 63;
// A grid's net is bounded like any other control net of the layer.
constexpr int64_t kMaxNetPoints = 1 << 22;

// Zero-filled r by c storage with a table of row pointers, the form the conversion routines take.
// The pointers lead into this object's own `values`, so a copy would still point at the source's
// storage; build it in place and don't copy it.
struct Matrix {
    Matrix(int32_t r, int32_t c) : values(static_cast<std::size_t>(r) * c, 0.0), rows(r)
    {
        for (int32_t i = 0; i < r; ++i) rows[i] = &values[static_cast<std::size_t>(i) * c];
    }
    std::vector<double> values;
    std::vector<double*> rows;
};

// Written as a negated comparison so that a NaN also fails. A single value passes, an empty list
// does not.
bool strictly_increasing(const std::vector<double>& k)
{
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
        if (!(k[i + 1] > k[i])) return false;
    return !k.empty();
}

// Coefficient (i, j) of a patch: u power i, v power j; 0 beyond what it
// holds. A grid marked -999 keeps its arrays v first.
double coefficient(double* const* rows, const St_kind245_patch* p, bool transposed, int32_t i,
                   int32_t j)
{
    const int32_t r = transposed ? j : i;
    const int32_t c = transposed ? i : j;
    // Reading zero beyond the stored counts raises a low-degree patch to the grid's common size
    // without changing it, since a zero high power adds nothing. A null row also reads as zeros.
    if (!rows || r >= p->count || c >= p->n || !rows[r]) return 0.0;
    return rows[r][c];
}

// The count limits match the degree limit of `st_polynomial_patch_to_bezier`: 1 to 64 coefficients
// give degrees 0 to 63. Row pointers are not examined here; `coefficient` deals with null ones.
bool patch_complete(const St_kind245_patch* p)
{
    return p && p->x && p->y && p->z && p->count >= 1 && p->n >= 1 && p->count <= kMaxDegree + 1 &&
           p->n <= kMaxDegree + 1;
}

}  // namespace

// The return value is 0 on every path, so callers must look at `out` to learn whether a curve was
// made.
int st_polynomial_curve_convert(const St_polynomial_curve* curve, Kit_SmartPtr<Kit_NurbsCurve>& out,
                                int32_t unit)
{
    // Cleared before anything can fail, so an early exit never leaves the caller's former curve in
    // place.
    out = Kit_SmartPtr<Kit_NurbsCurve>();
    St_bspline_curve* bezier = st_new_nurbs_curve();
    if (!bezier) return 0;
    // Multiplicities are stored in 8 bits and the end ones are degree + 1, so 254 is the highest
    // degree that fits (255).
    if (st_polynomial_curve_to_bspline(curve, bezier, unit) && bezier->degree <= 254) {
        std::vector<double> knots;
        knots.push_back(curve->segments[0]->start);
        for (int32_t i = 0; i < curve->count; ++i) knots.push_back(curve->segments[i]->end);
        // A segment of zero or negative length would give a repeated or falling knot, so no curve
        // is built from it.
        if (strictly_increasing(knots) && bezier->points) {
            Kit_tab<double> values;
            Kit_tab<std::uint8_t> multiplicities;
            Kit_tab<Kit_pnt> points;
            const Kit_tab<double> weights;
            for (std::size_t k = 0; k < knots.size(); ++k) {
                values.push_back(knots[k]);
                const bool end = k == 0 || k + 1 == knots.size();
                // An interior knot of multiplicity `degree` lets neighbouring Bezier pieces share
                // just their joint point. Two cubic segments give multiplicities 4, 3, 4: the sum
                // 11 equals 7 points + degree 3 + 1.
                multiplicities.push_back(
                    static_cast<std::uint8_t>(end ? bezier->degree + 1 : bezier->degree));
            }
            for (int32_t i = 0; i < bezier->count; ++i) {
                const St_coords* p = bezier->points[i];
                points.push_back(Kit_pnt(p->x, p->y, p->z));
            }
            out = Kit_NurbsCurve::create(bezier->degree, values, multiplicities, points, weights);
        }
    }
    // The intermediate record is only a source of values; its points were copied into `points`, so
    // it is released whether or not a curve came out.
    st_free_bspline_curve(bezier);
    return 0;
}

bool st_polynomial_patch_to_bezier(double* const* const* net, int32_t m, int32_t n,
                                   const double* const* x, const double* const* y,
                                   const double* const* z, int32_t* rows, int32_t* columns,
                                   const double* u0, const double* u1, const double* v0,
                                   const double* v1)
{
    if (!net || !x || !y || !z || !u0 || !u1 || !v0 || !v1 || m < 0 || n < 0 || m > kMaxDegree ||
        n > kMaxDegree)
        return false;
    const double lu = *u1 - *u0;
    const double lv = *v1 - *v0;
    // The negated test also rejects NaN. A reversed range passes, as only its length must differ
    // from zero.
    if (!(std::fabs(lu) > 0.0) || !(std::fabs(lv) > 0.0)) return false;
    if (rows) *rows = m + 1;
    if (columns) *columns = n + 1;
    Matrix bu(m + 1, m + 1), bv(n + 1, n + 1);
    st_power_to_bezier_matrix(m, bu.rows.data());
    st_power_to_bezier_matrix(n, bv.rows.data());
    const double* const* sources[3] = {x, y, z};
    std::vector<double> column(m + 1);
    for (int c = 0; c < 3; ++c) {
        // A working copy, because the rescaling and the basis change overwrite their input while
        // the caller's coefficients are const.
        Matrix a(m + 1, n + 1);
        for (int32_t i = 0; i <= m; ++i)
            for (int32_t j = 0; j <= n; ++j) a.rows[i][j] = sources[c][i][j];
        // Rows are polynomials in v, columns in u: each rescaled to [0, 1],
        // then turned into Bezier values.
        for (int32_t i = 0; i <= m; ++i) {
            // With v - v0 = lv * t, the coefficient of power j gains a factor lv^j. For 2 + 3(v -
            // v0) over a length of 2 this gives 2 + 6t, whose Bezier values are 2 and 8. A range
            // already of unit length skips the step.
            if (std::fabs(lv - 1.0) > 1e-10) st_polynomial_rebase(0.0, lv, n, a.rows[i]);
            st_power_to_bezier_apply(n, a.rows[i], bv.rows.data());
        }
        // The second pass works on the results of the first, which makes the net a tensor product.
        // Columns are not contiguous in `a`, so each goes through a buffer.
        for (int32_t j = 0; j <= n; ++j) {
            for (int32_t i = 0; i <= m; ++i) column[i] = a.rows[i][j];
            if (std::fabs(lu - 1.0) > 1e-10) st_polynomial_rebase(0.0, lu, m, column.data());
            st_power_to_bezier_apply(m, column.data(), bu.rows.data());
            for (int32_t i = 0; i <= m; ++i) net[i][j][c] = column[i];
        }
    }
    return true;
}

// All checks and all arithmetic run on local storage, and `out` is first written after the last
// patch has converted. That is what keeps the record empty on failure.
bool st_kind245_to_bspline_knots(const St_kind245* grid, St_bspline_surface* out)
{
    if (!grid || !out || out->grid || !grid->patches || grid->u_count < 1 || grid->v_count < 1)
        return false;
    const int32_t pr = grid->u_count, pc = grid->v_count;
    const bool transposed = grid->header.second_id == -999;
    int32_t cu = 1, cv = 1;
    for (int32_t i = 0; i < pr; ++i) {
        if (!grid->patches[i]) return false;
        for (int32_t j = 0; j < pc; ++j) {
            const St_kind245_patch* p = grid->patches[i][j];
            if (!patch_complete(p)) return false;
            // `cu` and `cv` are coefficient counts, that is orders (degree + 1). In a transposed
            // grid the stored row count belongs to v, so the two swap.
            cu = std::max(cu, transposed ? p->n : p->count);
            cv = std::max(cv, transposed ? p->count : p->n);
        }
    }
    // A constant direction still needs two control rows.
    cu = std::max(cu, 2);
    cv = std::max(cv, 2);
    // Neighbouring patches share one border row, so each adds cu - 1 rows and the first one more.
    // Three cubic patches give 3 * 3 + 1 = 10 rows.
    const int64_t nu = static_cast<int64_t>(pr) * (cu - 1) + 1;
    const int64_t nv = static_cast<int64_t>(pc) * (cv - 1) + 1;
    if (nu * nv > kMaxNetPoints) return false;
    std::vector<double> uk, vk;
    // A patch keeps its range as u start, u end, v start, v end. The u breaks are read along the
    // first column of patches and the v breaks along the first row, each closed by the end of the
    // last patch.
    for (int32_t i = 0; i < pr; ++i) uk.push_back(grid->patches[i][0]->values[0]);
    uk.push_back(grid->patches[pr - 1][0]->values[1]);
    for (int32_t j = 0; j < pc; ++j) vk.push_back(grid->patches[0][j]->values[2]);
    vk.push_back(grid->patches[0][pc - 1]->values[3]);
    if (!strictly_increasing(uk) || !strictly_increasing(vk)) return false;

    std::vector<double> values(static_cast<std::size_t>(nu * nv) * 3, 0.0);
    // Reused for each patch; `coefficient` supplies a value for every cell, so nothing of the
    // previous patch remains.
    Matrix cx(cu, cv), cy(cu, cv), cz(cu, cv);
    std::vector<double*> cells(static_cast<std::size_t>(cu) * cv);
    std::vector<double**> net(cu);
    for (int32_t i = 0; i < pr; ++i) {
        for (int32_t j = 0; j < pc; ++j) {
            const St_kind245_patch* p = grid->patches[i][j];
            for (int32_t a = 0; a < cu; ++a) {
                for (int32_t b = 0; b < cv; ++b) {
                    cx.rows[a][b] = coefficient(p->x, p, transposed, a, b);
                    cy.rows[a][b] = coefficient(p->y, p, transposed, a, b);
                    cz.rows[a][b] = coefficient(p->z, p, transposed, a, b);
                    // Patch i begins at row i * (cu - 1), which is also the last row of patch i -
                    // 1. With cu = 4, patch 1 starts at row 3. The shared points are written twice
                    // and the later patch's values stay.
                    const int64_t r = static_cast<int64_t>(i) * (cu - 1) + a;
                    const int64_t c = static_cast<int64_t>(j) * (cv - 1) + b;
                    // The net is a table of pointers straight into `values`, so the patch
                    // conversion writes its points to their final place in the whole grid.
                    cells[static_cast<std::size_t>(a) * cv + b] =
                        &values[static_cast<std::size_t>(r * nv + c) * 3];
                }
                net[a] = &cells[static_cast<std::size_t>(a) * cv];
            }
            if (!st_polynomial_patch_to_bezier(
                    net.data(), cu - 1, cv - 1, cx.rows.data(), cy.rows.data(), cz.rows.data(),
                    nullptr, nullptr, &p->values[0], &p->values[1], &p->values[2], &p->values[3]))
                return false;
        }
    }
    st_copy_header(&out->header, &grid->header);
    out->u_degree = cu - 1;
    out->v_degree = cv - 1;
    out->u_count = static_cast<int32_t>(nu);
    out->v_count = static_cast<int32_t>(nv);
    out->grid = st_new_ptr_array<St_coords*>(out->u_count);
    for (int32_t r = 0; r < out->u_count; ++r) {
        out->grid[r] = st_new_ptr_array<St_coords>(out->v_count);
        for (int32_t c = 0; c < out->v_count; ++c) {
            const double* q = &values[static_cast<std::size_t>(r * nv + c) * 3];
            out->grid[r][c] = st_new_coords_xyz(q[0], q[1], q[2]);
        }
    }
    auto knots = [](const std::vector<double>& k, int32_t order, int32_t* count, double** v,
                    int32_t** mult) {
        *count = static_cast<int32_t>(k.size());
        *v = st_new_value_array<double>(*count);
        *mult = st_new_value_array<int32_t>(*count);
        // End knots get the full order, interior ones the degree. Three cubic patches give 4, 3,
        // 3, 4, and the sum 14 equals 10 control rows + order 4.
        for (int32_t i = 0; i < *count; ++i) {
            (*v)[i] = k[static_cast<std::size_t>(i)];
            (*mult)[i] = i == 0 || i + 1 == *count ? order : order - 1;
        }
    };
    knots(uk, cu, &out->u_knot_count, &out->u_knots, &out->u_multiplicities);
    knots(vk, cv, &out->v_knot_count, &out->v_knots, &out->v_multiplicities);
    out->knot_spec = 1;
    return true;
}

// Goes through a temporary record with distinct knots and multiplicities. `out` is not touched
// when that first step fails, and the temporary is freed either way.
bool st_kind245_to_nurbs(const St_kind245* grid, St_bspline_surface* out)
{
    if (!out) return false;
    St_bspline_surface* knots = st_new_bspline_surface_knots();
    const bool ok = knots && st_kind245_to_bspline_knots(grid, knots);
    if (ok) st_bspline_surface_knots_to_nurbs(knots, out);
    st_free_bspline_surface(knots);
    return ok && out->grid;
}

void st_kind245_fill_knots(St_kind245* grid)
{
    // `u_ints` stands for all four arrays: when it is present nothing is filled in, so existing
    // values are not replaced.
    if (!grid || grid->u_ints || !grid->patches || grid->u_count < 1 || grid->v_count < 1) return;
    const int32_t pr = grid->u_count, pc = grid->v_count;
    // Only the first column and the first row of patches are read below, so only those must be
    // present. The check comes before any allocation, so a gap leaves the record as it was.
    for (int32_t i = 0; i < pr; ++i)
        if (!grid->patches[i] || !grid->patches[i][0]) return;
    for (int32_t j = 0; j < pc; ++j)
        if (!grid->patches[0][j]) return;
    const St_kind245_patch* first = grid->patches[0][0];
    grid->u_ints = st_new_value_array<int32_t>(pr + 1);
    grid->u_doubles = st_new_value_array<double>(pr + 1);
    grid->v_ints = st_new_value_array<int32_t>(pc + 1);
    grid->v_doubles = st_new_value_array<double>(pc + 1);
    for (int32_t i = 0; i <= pr; ++i) {
        // The same end and interior pattern as in the B-spline conversion, taken from the first
        // patch: 4 coefficients over 2 patches give 4, 3, 4.
        grid->u_ints[i] = i == 0 || i == pr ? first->count : first->count - 1;
        grid->u_doubles[i] =
            i < pr ? grid->patches[i][0]->values[0] : grid->patches[pr - 1][0]->values[1];
    }
    for (int32_t j = 0; j <= pc; ++j) {
        grid->v_ints[j] = j == 0 || j == pc ? first->n : first->n - 1;
        grid->v_doubles[j] =
            j < pc ? grid->patches[0][j]->values[2] : grid->patches[0][pc - 1]->values[3];
    }
}
