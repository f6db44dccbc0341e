// Surface evaluation through the NURBS form and NURBS clean-ups.
#include "kit/records/st_nurbs_cleanup.h"

#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_grid.h"

// Converts the surface to its NURBS form for each call and evaluates that. Returns -1 for missing
// input and -1001 when the conversion or the evaluation fails; out is written only on success.
int st_surface_eval(const St_surface_entity* surface, double u, double v, St_coords* out)
{
    if (!surface || !surface->item || !out) return -1;
    // A trimmed surface is evaluated on its basis, so u and v are taken as parameters of the basis
    // surface. Only one level of trimming is stripped.
    if (surface->kind == 221) {
        surface = static_cast<const St_rectangular_trimmed_surface*>(surface->item)->basis_surface;
        if (!surface || !surface->item) return -1;
    }
    int32_t status = -1;
    St_bspline_surface* nurbs = st_surface_to_bspline(surface, &status);
    if (!nurbs) return -1001;
    double p[3];
    const bool ok = st_nurbs_surface_eval_point(nurbs, u, v, p);
    // Comes before the check of ok, so a failed evaluation releases the converted surface as well.
    // With any other status the record is not released here.
    if (status == 0) st_free_bspline_surface(nurbs);
    if (!ok) return -1001;
    out->x = p[0];
    out->y = p[1];
    out->z = p[2];
    return 0;
}

bool st_surface_eval_ok(const St_surface_entity* surface, double u, double v, St_coords* out)
{
    return st_surface_eval(surface, u, v, out) == 0;
}

// Compares the direction from the first point to each later point of column 0 with the direction
// to the second point. A cosine below 0.9, about 26 degrees, fails: after (0, 0, 0) and (1, 0, 0),
// the point (2, 0.5, 0) passes with 0.97 and (1, 1, 0) fails with 0.71. Two rows always pass if
// their points exist.
int st_nurbs_surface_first_column_straight(const St_bspline_surface* s)
{
    if (!s || !s->grid || s->u_count < 2) return 0;
    for (int32_t i = 0; i < s->u_count; ++i)
        if (!s->grid[i] || !s->grid[i][0]) return 0;
    const St_coords* o = s->grid[0][0];
    auto unit = [o](const St_coords* p, double d[3]) {
        d[0] = p->x - o->x;
        d[1] = p->y - o->y;
        d[2] = p->z - o->z;
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A point that coincides with the first keeps a zero direction, which gives a cosine of 0
        // and so fails the test.
        if (n > 0.0)
            for (int k = 0; k < 3; ++k) d[k] /= n;
    };
    double d1[3];
    unit(s->grid[1][0], d1);
    for (int32_t i = 2; i < s->u_count; ++i) {
        double d[3];
        unit(s->grid[i][0], d);
        if (d[0] * d1[0] + d[1] * d1[1] + d[2] * d1[2] < 0.9) return 0;
    }
    return 1;
}

// Replaces a surface with more than 1000 distinct u knots and a nearly straight first column by
// one of degree 1 in u, built from its first and last rows. Returns null when the surface does not
// qualify or allocation fails; otherwise the caller owns the new record.
St_bspline_surface* st_nurbs_surface_simplify_ruled(const St_bspline_surface* s)
{
    if (!s || s->form == 11 || s->u_knot_count <= 1000 || !s->u_knots || !s->grid ||
        s->v_count < 1 || !st_nurbs_surface_first_column_straight(s))
        return nullptr;
    // The straightness test looked only at column 0, while the copy below reads both rows in full.
    for (int32_t row : {0, s->u_count - 1})
        for (int32_t j = 0; j < s->v_count; ++j)
            if (!s->grid[row][j]) return nullptr;
    St_bspline_surface* out = st_new_nurbs_surface();
    if (!out || !st_nurbs_surface_alloc(out, 2, s->v_count)) {
        st_free_bspline_surface(out);
        return nullptr;
    }
    out->form = 12;
    out->u_degree = 1;
    out->v_degree = s->v_degree;
    const int32_t rows[2] = {0, s->u_count - 1};
    for (int r = 0; r < 2; ++r)
        for (int32_t j = 0; j < s->v_count; ++j) {
            st_copy_coords(out->grid[r][j], s->grid[rows[r]][j]);
            out->grid[r][j]->dimension = 3;
            out->weights[r][j] = (s->weights && s->weights[rows[r]]) ? s->weights[rows[r]][j] : 1.0;
        }
    st_nurbs_surface_set_knots(out, false, s->v_knots, s->v_multiplicities, s->v_knot_count);
    // Keeping the first and last u knots preserves the parameter range. Multiplicities 2 + 2 match
    // two points plus degree 1 plus 1.
    const double u[2] = {s->u_knots[0], s->u_knots[s->u_knot_count - 1]};
    const int32_t m[2] = {2, 2};
    st_nurbs_surface_set_knots(out, true, u, m, 2);
    return out;
}

// Unless an argument is null, target is filled: with the plain copy, the simplified surface or its
// cut. Returns 0 only when the cut was made, 1 for the other two and -1 for a null argument.
int st_nurbs_surface_simplify_into(const St_bspline_surface* surface, const double box[4],
                                   St_bspline_surface* target)
{
    if (!surface || !target) return -1;
    St_bspline_surface* simplified = st_nurbs_surface_simplify_ruled(surface);
    if (!simplified) {
        st_copy_nurbs_surface(target, surface);
        return 1;
    }
    St_bspline_surface* restricted = nullptr;
    if (box) {
        // The restriction works on a local copy, so the caller's box cannot change.
        double cut[4] = {box[0], box[1], box[2], box[3]};
        restricted = kit_iwapi_restrict_surface(simplified, cut);
    }
    st_copy_nurbs_surface(target, restricted ? restricted : simplified);
    // The cut may hand back the same record with one more holder.
    st_free_bspline_surface(restricted);
    st_free_bspline_surface(simplified);
    return restricted ? 0 : 1;
}

namespace {

// Removes `j` control points (with their weights) starting at `from`.
void drop_points(St_bspline_curve* c, int32_t from, int32_t j)
{
    // Releases the dropped points before the tail moves over them. With count 6, from 0 and j 2,
    // points 2 to 5 move to 0 to 3 and slots 4 and 5 become null, so no record is held twice.
    for (int32_t i = from; i < from + j; ++i) c->points[i] = st_release_coords(c->points[i]);
    for (int32_t i = from; i + j < c->count; ++i) {
        c->points[i] = c->points[i + j];
        if (c->weights) c->weights[i] = c->weights[i + j];
    }
    for (int32_t i = c->count - j; i < c->count; ++i) c->points[i] = nullptr;
    c->count -= j;
}

// Takes out a distinct knot with its whole multiplicity. The caller must drop as many control
// points, or the knot total no longer fits the point count.
void drop_knot(St_bspline_curve* c, int32_t index)
{
    for (int32_t i = index; i + 1 < c->knot_count; ++i) {
        c->knots[i] = c->knots[i + 1];
        c->multiplicities[i] = c->multiplicities[i + 1];
    }
    --c->knot_count;
}

// Requires the multiplicities to add up to count + degree + 1: five points of degree 3 need 9,
// such as 4 + 1 + 4. The sum is 64-bit so that large multiplicities do not overflow it.
bool consistent(const St_bspline_curve* c)
{
    if (!c || !c->points || !c->knots || !c->multiplicities || c->degree < 1) return false;
    long long total = 0;
    for (int32_t i = 0; i < c->knot_count; ++i) {
        if (c->multiplicities[i] < 1) return false;
        total += c->multiplicities[i];
    }
    return total == static_cast<long long>(c->count) + c->degree + 1;
}

}  // namespace

// Edits the curve in place, dropping the knot next to each end when it lies closer than the
// tolerance. Needs at least three distinct knots, so that there is an inner one to drop.
void st_nurbs_curve_remove_short_end_spans(St_bspline_curve** curve, const double* tolerance)
{
    if (!curve || !tolerance) return;
    St_bspline_curve* c = *curve;
    if (!consistent(c) || c->knot_count < 3) return;
    const double t0 = c->knots[0];
    const double t1 = c->knots[c->knot_count - 1];
    const double tol = *tolerance;
    // First span: the end knot takes the place of the second; the first
    // control point takes the place of the last one dropped.
    if (std::fabs(c->knots[0] - c->knots[1]) < tol) {
        const int32_t j = c->multiplicities[1];
        // At least degree + 1 points must remain, the fewest a curve of that degree can have;
        // otherwise the short span stays.
        if (c->count - j >= c->degree + 1) {
            St_coords* first = c->points[0];
            const double w = c->weights ? c->weights[0] : 1.0;
            // The swap saves the end point from the release. With j = 1, P0 P1 P2 becomes P1 P0
            // P2, and dropping one point leaves P0 P2.
            c->points[0] = c->points[j];
            c->points[j] = first;
            if (c->weights) c->weights[j] = w;
            drop_points(c, 0, j);
            drop_knot(c, 1);
        }
    }
    // Read again because the first step may have removed a knot; with only two left there is no
    // inner knot to drop.
    const int32_t m = c->knot_count;
    if (m > 2 && std::fabs(c->knots[m - 2] - c->knots[m - 1]) < tol) {
        const int32_t j = c->multiplicities[m - 2];
        const int32_t n = c->count;
        if (n - j >= c->degree + 1) {
            // Mirrors the start: with six points and j = 1, points 4 and 5 change places and slot
            // 5 is dropped, so the end point survives with its weight.
            std::swap(c->points[n - 1], c->points[n - 1 - j]);
            if (c->weights) c->weights[n - 1 - j] = c->weights[n - 1];
            drop_points(c, n - j, j);
            // The end knot moves down with its own multiplicity, so the curve keeps its end value
            // and the inner knot disappears.
            c->knots[m - 2] = c->knots[m - 1];
            c->multiplicities[m - 2] = c->multiplicities[m - 1];
            --c->knot_count;
        }
    }
    // Back onto the remembered range.
    const double a = c->knots[0];
    const double b = c->knots[c->knot_count - 1];
    if (b != a && (a != t0 || b != t1))
        for (int32_t i = 0; i < c->knot_count; ++i)
            c->knots[i] = t0 + (t1 - t0) * (c->knots[i] - a) / (b - a);
}
