/*
 * Turns the B-spline surface kinds into NURBS surface records through one shared routine. The
 * public functions only choose how the knots are obtained and whether the source's weights are
 * used. The routine gathers and checks the knots of both directions first, and only then writes
 * the header, the grid with its weights and the knots. A source that is refused therefore leaves
 * the target as it was.
 */
#include <vector>

#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_constructors.h"

namespace {

constexpr int32_t kMaxDegree = 64;

// Knots takes the knots from the source; the other three derive them from degree and count alone.
enum class Form { Knots, QuasiUniform, PiecewiseBezier, OneSpan };

// The two lists run in parallel: multiplicities[i] belongs to values[i].
struct Knots {
    std::vector<double> values;
    std::vector<int32_t> multiplicities;
};

// The implicit knots of one direction; empty when the count does not fit.
Knots implicit_knots(Form form, int32_t d, int32_t n)
{
    Knots k;
    if (form == Form::QuasiUniform) {
        // For n = 5 and d = 2 this gives knots 0, 1, 2, 3 with multiplicities 3, 1, 1, 3, which
        // add up to 8 = n + d + 1.
        for (int32_t i = 0; i <= n - d; ++i) {
            k.values.push_back(i);
            k.multiplicities.push_back(i == 0 || i == n - d ? d + 1 : 1);
        }
    } else if (form == Form::PiecewiseBezier) {
        if ((n - 1) % d != 0) return k;
        // Interior knots between the pieces. For n = 7 and d = 2 there are 2, giving knots 0 to 3
        // with multiplicities 3, 2, 2, 3, in total 10 = n + d + 1.
        const int32_t s = (n - d - 1) / d;
        for (int32_t i = 0; i <= s + 1; ++i) {
            k.values.push_back(i);
            k.multiplicities.push_back(i == 0 || i == s + 1 ? d + 1 : d);
        }
    } else if (form == Form::OneSpan) {
        if (n != d + 1) return k;
        k.values = {0.0, 1.0};
        k.multiplicities = {d + 1, d + 1};
    }
    return k;
}

// The degree limits also protect implicit_knots, which divides by the degree. The null test has to
// stay first because the rest reads through s.
bool net_is_valid(const St_bspline_surface* s)
{
    return s && s->u_degree >= 1 && s->v_degree >= 1 && s->u_degree <= kMaxDegree &&
           s->v_degree <= kMaxDegree && s->u_count >= s->u_degree + 1 &&
           s->v_count >= s->v_degree + 1 && st_bspline_surface_grid_filled(s);
}

// Sets the count first, as it is the length for both copies. The target gets arrays of its own, so
// k may go out of scope afterwards.
void set_direction(const Knots& k, int32_t* count, int32_t** multiplicities, double** values)
{
    *count = static_cast<int32_t>(k.values.size());
    *values = st_dup_values(k.values.data(), *count);
    *multiplicities = st_dup_values(k.multiplicities.data(), *count);
}

void convert(const St_bspline_surface* source, St_bspline_surface* target, Form form, bool weighted)
{
    if (!target || !net_is_valid(source)) return;
    Knots u;
    Knots v;
    if (form == Form::Knots) {
        if (source->u_knot_count < 2 || source->v_knot_count < 2 || !source->u_knots ||
            !source->v_knots || !source->u_multiplicities || !source->v_multiplicities)
            return;
        // Each inner pair of braces holds two pointers, so the vectors are built from a range and
        // not from two elements.
        u = {{source->u_knots, source->u_knots + source->u_knot_count},
             {source->u_multiplicities, source->u_multiplicities + source->u_knot_count}};
        v = {{source->v_knots, source->v_knots + source->v_knot_count},
             {source->v_multiplicities, source->v_multiplicities + source->v_knot_count}};
    } else {
        u = implicit_knots(form, source->u_degree, source->u_count);
        v = implicit_knots(form, source->v_degree, source->v_count);
    }
    // An empty list means the count does not fit the form. One direction that fails is enough to
    // refuse the whole surface.
    if (u.values.empty() || v.values.empty()) return;
    if (weighted && !source->weights) return;
    // The copy below reads every row of weights, so a missing row has to be found before the
    // target is touched.
    if (weighted)
        for (int32_t i = 0; i < source->u_count; ++i)
            if (!source->weights[i]) return;
    st_copy_header(&target->header, &source->header);
    target->u_degree = source->u_degree;
    target->v_degree = source->v_degree;
    target->u_count = source->u_count;
    target->v_count = source->v_count;
    target->grid = st_new_ptr_array<St_coords*>(source->u_count);
    // The weights have the same layout as the grid: u is the outer index, v the inner one.
    target->weights = st_new_ptr_array<double>(source->u_count);
    for (int32_t i = 0; i < source->u_count; ++i) {
        target->grid[i] = st_new_ptr_array<St_coords>(source->v_count);
        target->weights[i] = st_new_value_array<double>(source->v_count);
        for (int32_t j = 0; j < source->v_count; ++j) {
            const St_coords* p = source->grid[i][j];
            target->grid[i][j] = st_new_coords_xyz(p->x, p->y, p->z);
            // An unweighted source gets 1.0 everywhere, which leaves the shape of the surface
            // unchanged.
            target->weights[i][j] = weighted ? source->weights[i][j] : 1.0;
        }
    }
    target->u_closed = source->u_closed;
    target->v_closed = source->v_closed;
    target->self_intersect = source->self_intersect;
    set_direction(u, &target->u_knot_count, &target->u_multiplicities, &target->u_knots);
    set_direction(v, &target->v_knot_count, &target->v_multiplicities, &target->v_knots);
}

}  // namespace

void st_bspline_surface_knots_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target)
{
    convert(source, target, Form::Knots, false);
}

void st_bspline_surface_232_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target)
{
    convert(source, target, Form::QuasiUniform, false);
}

void st_bspline_surface_233_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target)
{
    convert(source, target, Form::PiecewiseBezier, false);
}

void st_bspline_surface_234_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target)
{
    convert(source, target, Form::OneSpan, false);
}

void st_rational_bspline_surface_to_nurbs(const St_bspline_surface* source,
                                          St_bspline_surface* target)
{
    // The rational kind differs from the quasi-uniform one only in that it requires the source's
    // weights and copies them.
    convert(source, target, Form::QuasiUniform, true);
}
