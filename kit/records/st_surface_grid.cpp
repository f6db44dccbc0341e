// NURBS surface records: filling a fresh net, exchanging u and v, and
// evaluating a point.
#include <algorithm>
#include <vector>

#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_grid.h"

// Fills the point net and knots of a NURBS surface record, exchanges its two directions, and
// evaluates points and first derivatives. The net is an array of u rows, each an array of v point
// pointers, with weights in a parallel layout. Records store distinct knots with multiplicities,
// whereas the basis functions need the repeated vector, so the evaluator expands and checks both
// directions once in its constructor. Each evaluation then finds the span and basis values in u
// and v and sums the weighted control points under them. The evaluator keeps a pointer to the
// record, which must outlive it.
bool st_nurbs_surface_alloc(St_bspline_surface* s, int32_t u_count, int32_t v_count)
{
    if (!s || u_count < 1 || v_count < 1) return false;
    s->u_count = u_count;
    s->v_count = v_count;
    s->grid = st_new_ptr_array<St_coords*>(u_count);
    s->weights = st_new_ptr_array<double>(u_count);
    if (!s->grid || !s->weights) return false;
    for (int32_t i = 0; i < u_count; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(v_count);
        s->weights[i] = st_new_value_array<double>(v_count);
        if (!s->grid[i] || !s->weights[i]) return false;
        for (int32_t j = 0; j < v_count; ++j) {
            s->grid[i][j] = st_new_coords();
            s->weights[i][j] = 1.0;
        }
    }
    s->form = 0;
    s->u_closed = s->v_closed = 0;
    s->self_intersect = 0;
    return true;
}

// Replaces the pointers of one direction without releasing earlier arrays, so that direction
// should hold none yet. The record gets its own copies and the caller keeps its arrays.
void st_nurbs_surface_set_knots(St_bspline_surface* s, bool u, const double* knots,
                                const int32_t* multiplicities, int32_t count)
{
    double* values = st_dup_values(knots, count);
    int32_t* mults = st_dup_values(multiplicities, count);
    if (u) {
        s->u_knot_count = count;
        s->u_knots = values;
        s->u_multiplicities = mults;
    } else {
        s->v_knot_count = count;
        s->v_knots = values;
        s->v_multiplicities = mults;
    }
}

int st_nurbs_surface_swap_uv(St_bspline_surface* s)
{
    if (!s) return 1;
    // The old counts are kept because the loops need them and the fields are swapped at the end.
    const int32_t rows = s->u_count;
    const int32_t columns = s->v_count;
    St_coords*** grid = nullptr;
    double** weights = nullptr;
    if (s->grid && rows > 0 && columns > 0) {
        grid = st_new_ptr_array<St_coords*>(columns);
        weights = s->weights ? st_new_ptr_array<double>(columns) : nullptr;
        // Element [i][j] goes to [j][i]: a net of 2 rows by 3 columns becomes 3 by 2, and the
        // point at [0][2] lands at [2][0].
        for (int32_t j = 0; grid && j < columns; ++j) {
            grid[j] = st_new_ptr_array<St_coords>(rows);
            if (weights) weights[j] = st_new_value_array<double>(rows);
            for (int32_t i = 0; i < rows; ++i) {
                // The points move to the new grid; nothing is copied.
                if (grid[j] && s->grid[i]) grid[j][i] = s->grid[i][j];
                if (weights && weights[j] && s->weights[i]) weights[j][i] = s->weights[i][j];
            }
        }
        // Only the old row arrays and the outer arrays are freed, and only after every column has
        // been read; the points now belong to the new grid.
        for (int32_t i = 0; i < rows; ++i) {
            st_free(s->grid[i]);
            if (s->weights) st_free(s->weights[i]);
        }
        st_free(s->grid);
        st_free(s->weights);
        s->grid = grid;
        s->weights = weights;
    }
    // These fields are exchanged even when there is no net, so that degrees, counts, flags and
    // knots stay matched to their direction.
    std::swap(s->u_degree, s->v_degree);
    std::swap(s->u_count, s->v_count);
    std::swap(s->u_closed, s->v_closed);
    std::swap(s->u_knot_count, s->v_knot_count);
    std::swap(s->u_multiplicities, s->v_multiplicities);
    std::swap(s->u_knots, s->v_knots);
    return 1;
}

namespace {

// The knots repeated by their multiplicities into out; false when they do
// not fit the degree and point count.
template <class Out>
bool expand_knots(const double* knots, const int32_t* mults, int32_t count, int32_t degree,
                  int32_t points, Out& out)
{
    out.clear();
    // The limit of 64 matches the 65-entry tables used by st_basis_at and the evaluator.
    if (!knots || !mults || count < 2 || degree < 1 || degree > 64 || points < degree + 1)
        return false;
    long long total = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (mults[i] < 1 || mults[i] > degree + 1) return false;
        // Written as a negated comparison so that a NaN knot is refused along with a decreasing
        // one.
        if (i > 0 && !(knots[i] >= knots[i - 1])) return false;
        total += mults[i];
    }
    // A knot vector has points + degree + 1 entries: five points of degree 3 need 9, for example
    // multiplicities 4, 1, 4.
    if (total != static_cast<long long>(points) + degree + 1) return false;
    out.resize(static_cast<size_t>(total));
    return st_knot_vector_expand({out.data(), out.size()}, count, mults, knots);
}

}  // namespace

// Works in two passes: the first checks the multiplicities and their sum, the second writes, so a
// failure leaves the array untouched.
bool st_knot_vector_expand(std::span<double> full, int32_t count, const int32_t* multiplicities,
                           const double* values)
{
    if (count < 0 || (count > 0 && (!multiplicities || !values))) return false;
    size_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (multiplicities[i] < 1) return false;
        total += static_cast<size_t>(multiplicities[i]);
        // Stopping as soon as the sum exceeds the array also keeps it from overflowing on huge
        // multiplicities.
        if (total > full.size()) return false;
    }
    if (total != full.size()) return false;
    size_t at = 0;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < multiplicities[i]; ++k) full[at++] = values[i];
    return true;
}

std::vector<double> st_expanded_knots(const double* knots, const int32_t* mults, int32_t count,
                                      int32_t degree, int32_t points)
{
    std::vector<double> u;
    expand_knots(knots, mults, count, degree, points, u);
    return u;
}

// Sizes the vectors to p + 1 entries, then hands over to the pointer version below.
int st_basis_at(const std::vector<double>& u, int p, int n, double& t, std::vector<double>& values,
                std::vector<double>* derivatives)
{
    values.assign(static_cast<size_t>(p + 1), 0.0);
    if (derivatives) derivatives->assign(static_cast<size_t>(p + 1), 0.0);
    return st_basis_at(u.data(), p, n, t, values.data(), derivatives ? derivatives->data() : nullptr);
}

// Builds the basis values by the Cox-de Boor recurrence and returns the span. values[r] belongs to
// control point span - p + r, which is how the evaluator picks its rows and columns. Knots up to
// u[n + p - 1] may be read, and t comes back clamped.
int st_basis_at(const double* u, int p, int n, double& t, double* values, double* derivatives)
{
    t = std::clamp(t, u[p], u[n]);
    // The first span s from p on with t < u[s + 1] (the knots do not
    // decrease), else the last.
    const double* above = std::upper_bound(u + p + 1, u + n + 1, t);
    // With knots 0, 0, 0, 1, 2, 2, 2, p = 2 and n = 4, t = 1 gives span 3. At t = 2 the search
    // finds no larger knot and the last span, again 3, is used. The loop below then steps back
    // over spans of zero length.
    int span = above == u + n + 1 ? n - 1 : static_cast<int>(above - u) - 1;
    while (span > p && u[span] == u[span + 1]) --span;
    // Degree 64 at most: the tables stay on the stack.
    double lower[65];  // degree p - 1, for the derivatives
    // left[j] and right[j] hold the distances from t to the j-th knot behind and ahead; entry 0 is
    // unused.
    double left[65];
    double right[65];
    for (int r = 0; r <= p; ++r) values[r] = 0.0;
    values[0] = 1.0;
    // Each pass raises the degree by one in place, with saved carrying the share that goes to the
    // next function. The values of degree p - 1 are copied just before the last pass destroys
    // them.
    for (int j = 1; j <= p; ++j) {
        if (j == p)
            for (int r = 0; r < p; ++r) lower[r] = values[r];
        left[j] = t - u[span + 1 - j];
        right[j] = u[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            // Repeated knots can make the denominator 0; such a term counts as 0 by convention.
            const double temp = den != 0.0 ? values[r] / den : 0.0;
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
    // The derivative of a degree p function is p times the difference of two degree p - 1
    // functions, each divided by its knot distance. For degree 1 on knots 0, 0, 2, 2 this gives
    // -0.5 and 0.5.
    if (derivatives) {
        for (int r = 0; r <= p; ++r) {
            double d = 0.0;
            if (r > 0) {
                const double den = u[span + r] - u[span + r - p];
                if (den != 0.0) d += lower[r - 1] / den;
            }
            if (r < p) {
                const double den = u[span + r + 1] - u[span + r + 1 - p];
                if (den != 0.0) d -= lower[r] / den;
            }
            derivatives[r] = p * d;
        }
    }
    return span;
}

St_NurbsSurfaceEvaluator::St_NurbsSurfaceEvaluator(const St_bspline_surface* s)
{
    if (!s || !s->grid) return;
    if (!expand_knots(s->u_knots, s->u_multiplicities, s->u_knot_count, s->u_degree, s->u_count,
                      u_knots_) ||
        !expand_knots(s->v_knots, s->v_multiplicities, s->v_knot_count, s->v_degree, s->v_count,
                      v_knots_))
        return;
    // Set last, so a record whose knots do not fit leaves the pointer null and both evaluation
    // methods refuse.
    surface_ = s;
}

// u and v are passed by value, so clamping them does not reach the caller. out is written only on
// success.
bool St_NurbsSurfaceEvaluator::point(double u, double v, double out[3]) const
{
    const St_bspline_surface* s = surface_;
    if (!s) return false;
    double bu[65];
    double bv[65];
    const int su = st_basis_at(u_knots_.data(), s->u_degree, s->u_count, u, bu, nullptr);
    const int sv = st_basis_at(v_knots_.data(), s->v_degree, s->v_count, v, bv, nullptr);
    double a[4] = {0, 0, 0, 0};
    for (int i = 0; i <= s->u_degree; ++i) {
        const int r = su - s->u_degree + i;
        if (!s->grid[r]) return false;
        for (int j = 0; j <= s->v_degree; ++j) {
            const int c = sv - s->v_degree + j;
            const St_coords* p = s->grid[r][c];
            if (!p) return false;
            const double w = (s->weights && s->weights[r]) ? s->weights[r][c] : 1.0;
            // Sums are kept in homogeneous form, with the weighted coordinates in the first three
            // entries and the weight sum in the fourth; the division comes once at the end.
            const double f = bu[i] * bv[j] * w;
            a[0] += f * p->x;
            a[1] += f * p->y;
            a[2] += f * p->z;
            a[3] += f;
        }
    }
    if (a[3] == 0.0) return false;
    for (int k = 0; k < 3; ++k) out[k] = a[k] / a[3];
    return true;
}

int St_NurbsSurfaceEvaluator::point_derivatives(double* u, double* v, double p[3], double pu[3],
                                                double pv[3]) const
{
    // Cleared first so that every failing return leaves zeros in all three outputs.
    for (int k = 0; k < 3; ++k) p[k] = pu[k] = pv[k] = 0.0;
    const St_bspline_surface* s = surface_;
    if (!s) return 1;
    double nu[65], du[65], nv[65], dv[65];
    const int su = st_basis_at(u_knots_.data(), s->u_degree, s->u_count, *u, nu, du);
    const int sv = st_basis_at(v_knots_.data(), s->v_degree, s->v_count, *v, nv, dv);
    double a[4] = {}, au[4] = {}, av[4] = {};
    for (int i = 0; i <= s->u_degree; ++i) {
        const int r = su - s->u_degree + i;
        if (!s->grid[r]) return 1;
        for (int j = 0; j <= s->v_degree; ++j) {
            const int c = sv - s->v_degree + j;
            const St_coords* q = s->grid[r][c];
            if (!q) return 1;
            const double w = (s->weights && s->weights[r]) ? s->weights[r][c] : 1.0;
            const double xyzw[4] = {q->x * w, q->y * w, q->z * w, w};
            for (int k = 0; k < 4; ++k) {
                a[k] += nu[i] * nv[j] * xyzw[k];
                au[k] += du[i] * nv[j] * xyzw[k];
                av[k] += nu[i] * dv[j] * xyzw[k];
            }
        }
    }
    // Stricter than point(), which refuses only a sum of exactly 0: here small and negative weight
    // sums are refused as well.
    if (a[3] <= 1e-8) return 1;
    for (int k = 0; k < 3; ++k) {
        p[k] = a[k] / a[3];
        // The quotient rule for a point A / w: (A' - w' P) / w, with P the point just computed.
        pu[k] = (au[k] - au[3] * p[k]) / a[3];
        pv[k] = (av[k] - av[3] * p[k]) / a[3];
    }
    return 0;
}

// Expands the knots again on each call; for many points on one surface, keep one evaluator
// instead.
bool st_nurbs_surface_eval_point(const St_bspline_surface* s, double u, double v, double out[3])
{
    return St_NurbsSurfaceEvaluator(s).point(u, v, out);
}
