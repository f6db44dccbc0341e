// Natural ranges and boxes of curve and surface records, and their remapping.
#include "kit/records/st_surface_domain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/records/st_conic_bspline.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_vector.h"

namespace {

// Computes the natural parameter range of a curve record and the natural box of a surface record,
// remaps stored knots and trims to a new range, and grows plane bounding boxes. Range and box
// queries dispatch on the record's kind and recurse through trimmed, offset and replica records
// down to one that carries its own numbers, with a depth count to stop them. The public functions
// wrap these recursive helpers and start them at depth 0. The remapping helpers edit records in
// place and run their range checks before writing knots. The bounding boxes read control points
// instead, converting other curves to B-splines first.
constexpr double kPi = std::numbers::pi;
constexpr int kNotSupported = -1000;
// Records point to other records, so a chain could lead back to itself. Depths 0 to 64 are
// followed; the next level is refused, which ends a cycle with an error status instead of a stack
// overflow.
constexpr int kMaxDepth = 64;

// Declared ahead because trimmed_range and range_of call each other.
int range_of(const St_curve_entity* curve, double* s, double* e, int depth);

// Writes only the ends that differ from 0, so it relies on range_of having zeroed both outputs
// first. A refusal writes nothing.
int bspline_range(int32_t kind, const St_bspline_curve* c, double* s, double* e)
{
    if (!c) return kNotSupported;
    switch (kind) {
        // No knots are read here: the range is the number of spans, each of length 1. Six points
        // of degree 3 give 0 to 3.
        case 121:
        case 125:
            *e = c->count - c->degree;
            return 0;
        // Counts segments that share their end points, each segment adding degree new points.
        // Seven points of degree 3 give (7 - 3 - 1) / 3 + 1 = 2, and four points give 1.
        case 122:
            // The degree is the divisor below, so 0 must be refused here.
            if (c->degree < 1) return kNotSupported;
            *e = (c->count - c->degree - 1) / c->degree + 1;
            return 0;
        case 123:
            *e = 1.0;
            return 0;
        default:
            // The knots are stored as distinct values with separate multiplicities, so the first
            // and last entries are the ends of the range.
            if (c->knot_count < 1 || !c->knots) return kNotSupported;
            *s = c->knots[0];
            *e = c->knots[c->knot_count - 1];
            return 0;
    }
}

// Only the first value of each trim is looked at. An end that is not given as a parameter falls
// back to the matching end of the basis curve's range: with a first trim of 0.5 and a second trim
// given otherwise on a basis of range 0 to 3, the result is 0.5 to 3.
int trimmed_range(const St_trimmed_curve* t, double* s, double* e, int depth)
{
    const bool p1 = t->trim1[0].kind == kStTrimParameter;
    const bool p2 = t->trim2[0].kind == kStTrimParameter;
    double bs = 0.0;
    double be = 0.0;
    // The basis is consulted only when an end needs it, so a curve trimmed by two parameters has a
    // range even if its basis has none.
    if (!p1 || !p2) {
        if (range_of(t->basis_curve, &bs, &be, depth + 1) != 0) return kNotSupported;
    }
    *s = p1 ? t->trim1[0].parameter() : bs;
    *e = p2 ? t->trim2[0].parameter() : be;
    return 0;
}

// Zeroes the outputs before any check, so the failing paths leave 0 and 0. reparametrize depends
// on this: it reads a failed query as an empty range.
int range_of(const St_curve_entity* curve, double* s, double* e, int depth)
{
    *s = 0.0;
    *e = 0.0;
    if (!curve || !curve->item || depth > kMaxDepth) return kNotSupported;
    const void* item = curve->item;
    switch (curve->kind) {
        case 100:
            *e = 1.0;
            return 0;
        case 101:
            *e = static_cast<const St_polyline*>(item)->count;
            return 0;
        case 110:
        case 111:
            *e = 2 * kPi;
            return 0;
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
            return bspline_range(curve->kind, static_cast<const St_bspline_curve*>(item), s, e);
        case 130:
            return trimmed_range(static_cast<const St_trimmed_curve*>(item), s, e, depth);
        // A replica takes its parent's range unchanged.
        case 150:
            return range_of(static_cast<const St_curve_replica*>(item)->parent, s, e, depth + 1);
        case 180:
        case 181:
            return range_of(static_cast<const St_offset_curve*>(item)->basis_curve, s, e,
                            depth + 1);
        default:
            return kNotSupported;
    }
}

// Writes through four separate pointers in the order umin, umax, vmin, vmax.
void set_box(double* b[4], double u0, double u1, double v0, double v1)
{
    *b[0] = u0;
    *b[1] = u1;
    *b[2] = v0;
    *b[3] = v1;
}

// Applies the rules of bspline_range to u and v independently. Nothing is written on refusal, so
// the zeros set by domain_of remain.
int box_of_bspline(int32_t kind, const St_bspline_surface* s, double* b[4])
{
    if (!s) return kNotSupported;
    switch (kind) {
        case 231:
        case 236:
            // Both directions must have knots before the box is written, so it is never half
            // filled.
            if (s->u_knot_count < 1 || s->v_knot_count < 1 || !s->u_knots || !s->v_knots)
                return kNotSupported;
            set_box(b, s->u_knots[0], s->u_knots[s->u_knot_count - 1], s->v_knots[0],
                    s->v_knots[s->v_knot_count - 1]);
            return 0;
        case 232:
        case 235:
            // With 6 by 5 points of degrees 3 and 2 the box is 0 to 3 by 0 to 3.
            set_box(b, 0, s->u_count - s->u_degree, 0, s->v_count - s->v_degree);
            return 0;
        case 233:
            // Both degrees are divisors in the segment counts below.
            if (s->u_degree < 1 || s->v_degree < 1) return kNotSupported;
            set_box(b, 0, (s->u_count - s->u_degree - 1) / s->u_degree + 1, 0,
                    (s->v_count - s->v_degree - 1) / s->v_degree + 1);
            return 0;
        case 234:
            set_box(b, 0, 1, 0, 1);
            return 0;
        default:
            return kNotSupported;
    }
}

// The surface counterpart of range_of: the box is zeroed first, then filled by kind, with one more
// level of depth for each basis surface or profile curve entered.
int domain_of(const St_surface_entity* surface, double* b[4], int depth)
{
    set_box(b, 0, 0, 0, 0);
    if (!surface || !surface->item || depth > kMaxDepth) return kNotSupported;
    const void* item = surface->item;
    switch (surface->kind) {
        case 201: {
            const auto* p = static_cast<const St_plane*>(item);
            set_box(b, 0, p->first, 0, p->second);
            return 0;
        }
        case 205:
            set_box(b, 0, 2 * kPi, -kPi, kPi);
            return 0;
        case 211:
        case 213:
            set_box(b, 0, 1, 0, 1);
            return 0;
        case 212: {
            const auto* r = static_cast<const St_revolution_surface*>(item);
            // A status of its own lets the caller tell a missing profile from a profile whose kind
            // has no range.
            if (!r->swept_curve) return -1001;
            double s = 0.0;
            double e = 0.0;
            // u runs along the profile curve and v is the angle of revolution, so u takes the
            // profile's range and the status of that query becomes the result.
            const int status = range_of(r->swept_curve, &s, &e, depth + 1);
            set_box(b, s, e, 0, 2 * kPi);
            return status;
        }
        // The trimmed surface's own limits are the box; its basis is not consulted.
        case 221: {
            const auto* t = static_cast<const St_rectangular_trimmed_surface*>(item);
            set_box(b, t->u_start, t->u_end, t->v_start, t->v_end);
            return 0;
        }
        case 230: {
            const auto* sel = static_cast<const St_bspline_surface_select*>(item);
            // The select either wraps a surface of kinds 231 to 236, whose own rule then applies,
            // or describes the net itself, in which case its counts and degrees are treated as a
            // uniform surface below.
            if (sel->kind >= 231 && sel->kind <= 236)
                return box_of_bspline(sel->kind, static_cast<const St_bspline_surface*>(sel->item),
                                      b);
            set_box(b, 0, sel->u_count - sel->u_degree, 0, sel->v_count - sel->v_degree);
            return 0;
        }
        case 231:
        case 232:
        case 233:
        case 234:
        case 235:
        case 236:
            return box_of_bspline(surface->kind, static_cast<const St_bspline_surface*>(item), b);
        case 240:
            return domain_of(static_cast<const St_offset_surface*>(item)->basis_surface, b,
                             depth + 1);
        case 245: {
            const auto* g = static_cast<const St_kind245*>(item);
            set_box(b, g->values[0], g->values[1], g->values[2], g->values[3]);
            return 0;
        }
        case 250:
            return domain_of(static_cast<const St_kind250*>(item)->surface, b, depth + 1);
        case 251:
            return domain_of(static_cast<const St_kind251*>(item)->surface2, b, depth + 1);
        default:
            return kNotSupported;
    }
}

// Maps k from (a0, a1) onto (b0, b1); the caller has refused a0 == a1.
double remap(double k, double a0, double a1, double b0, double b1)
{
    // A linear map: 2 taken from (0, 5) onto (0, 1) gives 0.4. Values outside the old range are
    // extrapolated, and a descending new range reverses the order.
    return b0 + (b1 - b0) * (k - a0) / (a1 - a0);
}

// The negated comparison also counts a NaN difference as empty. A descending range such as (5, 0)
// is not empty, because only the distance matters.
bool empty_range(double a0, double a1) { return !(std::fabs(a1 - a0) > 0.0); }

int remap_surface(St_surface_entity* surface, const double* old_box, const double* new_box,
                  int depth)
{
    if (!surface || !surface->item || depth > kMaxDepth) return 1;
    static const double kUnit[4] = {0, 1, 0, 1};
    // Without a new box the target is the unit square.
    const double* nb = new_box ? new_box : kUnit;
    // An empty range has no image: remapping it would divide by zero.
    if (old_box && (empty_range(old_box[0], old_box[1]) || empty_range(old_box[2], old_box[3])))
        return 1;
    if (surface->kind == 221) {
        auto* t = static_cast<St_rectangular_trimmed_surface*>(surface->item);
        remap_surface(t->basis_surface, old_box, new_box, depth + 1);
        t->u_start = nb[0];
        t->u_end = nb[1];
        t->v_start = nb[2];
        t->v_end = nb[3];
        return 0;
    }
    // Only these two kinds store knot values that can be rewritten; the other B-spline kinds
    // derive their range from counts and degrees.
    if (surface->kind != 231 && surface->kind != 236) return 1;
    auto* s = static_cast<St_bspline_surface*>(surface->item);
    if (!s->u_knots || !s->v_knots || s->u_knot_count < 1 || s->v_knot_count < 1) return 1;
    // The ends are copied before the loops because the first pass overwrites knot 0. Reading them
    // from the record inside the loop would change the map halfway through.
    const double ob[4] = {old_box ? old_box[0] : s->u_knots[0],
                          old_box ? old_box[1] : s->u_knots[s->u_knot_count - 1],
                          old_box ? old_box[2] : s->v_knots[0],
                          old_box ? old_box[3] : s->v_knots[s->v_knot_count - 1]};
    // Repeats the test for a box taken from the knots themselves. Both directions are checked
    // before either is written, so a refusal leaves all knots as they were.
    if (empty_range(ob[0], ob[1]) || empty_range(ob[2], ob[3])) return 1;
    // Multiplicities stay as they are, since only the distinct values move. Knots 0, 2, 5 remapped
    // onto (0, 1) become 0, 0.4, 1.
    for (int32_t i = 0; i < s->u_knot_count; ++i)
        s->u_knots[i] = remap(s->u_knots[i], ob[0], ob[1], nb[0], nb[1]);
    for (int32_t i = 0; i < s->v_knot_count; ++i)
        s->v_knots[i] = remap(s->v_knots[i], ob[2], ob[3], nb[2], nb[3]);
    return 0;
}

int reparametrize(St_curve_entity* curve, const double* old_range, const double* new_range,
                  int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) return 1;
    static const double kUnit[2] = {0, 1};
    const double* nr = new_range ? new_range : kUnit;
    if (curve->kind == 124 || curve->kind == 126) {
        auto* c = static_cast<St_bspline_curve*>(curve->item);
        if (!c->knots || c->knot_count < 1) return 1;
        // Held in locals because the loop below overwrites the end knots it would otherwise read.
        const double o0 = old_range ? old_range[0] : c->knots[0];
        const double o1 = old_range ? old_range[1] : c->knots[c->knot_count - 1];
        if (empty_range(o0, o1)) return 1;
        for (int32_t i = 0; i < c->knot_count; ++i)
            c->knots[i] = remap(c->knots[i], o0, o1, nr[0], nr[1]);
        return 0;
    }
    if (curve->kind != 130) return 1;
    auto* t = static_cast<St_trimmed_curve*>(curve->item);
    double o0 = 0.0;
    double o1 = 0.0;
    if (old_range) {
        o0 = old_range[0];
        o1 = old_range[1];
    } else {
        // The basis range must be read before the recursive call below changes the basis knots.
        // The status can be ignored: a failed query leaves 0 and 0, which the next test refuses as
        // empty.
        st_curve_get_range(t->basis_curve, &o0, &o1);
    }
    if (empty_range(o0, o1)) return 1;
    reparametrize(t->basis_curve, old_range, new_range, depth + 1);
    // Each trim has two slots, and only those holding a parameter are remapped with the same map
    // as the knots. With an old range of (0, 10) and the default new one, a trim at 2.5 moves to
    // 0.25.
    for (St_trim_value* end : {t->trim1, t->trim2})
        for (int i = 0; i < 2; ++i)
            if (end[i].kind == kStTrimParameter)
                end[i].set_parameter(remap(end[i].parameter(), o0, o1, nr[0], nr[1]));
    return 0;
}

// Only ever widens the box, so a caller wanting a fresh one must start from an inverted box, as
// st_composite_curve_bounding_box does.
void grow(double box[4], double x, double y)
{
    box[0] = std::min(box[0], x);
    box[1] = std::max(box[1], x);
    box[2] = std::min(box[2], y);
    box[3] = std::max(box[3], y);
}

void grow_by_points(double box[4], St_coords* const* points, int32_t count)
{
    if (!points) return;
    for (int32_t i = 0; i < count; ++i)
        if (points[i]) grow(box, points[i]->x, points[i]->y);
}

}  // namespace

int st_curve_parameter_range(const St_curve_entity* curve, double* start, double* end)
{
    // Locals let the caller pass null for an end it does not need. The values are handed out even
    // when the status reports failure.
    double s = 0.0;
    double e = 0.0;
    const int status = range_of(curve, &s, &e, 0);
    if (start) *start = s;
    if (end) *end = e;
    return status;
}

bool st_curve_get_range(const St_curve_entity* curve, double* start, double* end)
{
    return st_curve_parameter_range(curve, start, end) == 0;
}

int st_surface_domain_status(const St_surface_entity* surface, double* umin, double* umax,
                             double* vmin, double* vmax)
{
    double values[4] = {};
    // domain_of writes through pointers, so it gets the addresses of a local array, and null
    // outputs are filtered afterwards.
    double* b[4] = {&values[0], &values[1], &values[2], &values[3]};
    const int status = domain_of(surface, b, 0);
    double* outs[4] = {umin, umax, vmin, vmax};
    for (int i = 0; i < 4; ++i)
        if (outs[i]) *outs[i] = values[i];
    return status;
}

bool st_surface_get_domain(const St_surface_entity* surface, double* umin, double* umax,
                           double* vmin, double* vmax)
{
    return st_surface_domain_status(surface, umin, umax, vmin, vmax) == 0;
}

int st_surface_set_domain(St_surface_entity* surface, const double* old_box, const double* new_box)
{
    return remap_surface(surface, old_box, new_box, 0);
}

int st_bspline_curve_reparametrize(St_curve_entity* curve, const double* old_range,
                                   const double* new_range)
{
    return reparametrize(curve, old_range, new_range, 0);
}

// Does not reset the box, so several curves can be gathered into one. A null curve, a curve
// without an item or a null box changes nothing.
void st_curve_bounding_box(const St_curve_entity* curve, double box[4])
{
    if (!curve || !curve->item || !box) return;
    const void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(item);
            if (line->start) grow(box, line->start->x, line->start->y);
            if (line->end) grow(box, line->end->x, line->end->y);
            return;
        }
        case 101: {
            const auto* p = static_cast<const St_polyline*>(item);
            grow_by_points(box, p->points, p->count);
            return;
        }
        // With positive weights a B-spline lies inside the hull of its control points, so this box
        // encloses the curve but may be larger than it.
        case 124:
        case 126: {
            const auto* c = static_cast<const St_bspline_curve*>(item);
            grow_by_points(box, c->points, c->count);
            return;
        }
        // The conversion is temporary: its control points widen the box, then it is released. The
        // box is therefore that of the control polygon, which can reach beyond the conic.
        case 111:
        case 112: {
            const auto* conic = static_cast<const St_conic*>(item);
            St_bspline_curve* b = curve->kind == 111
                                      ? st_circle_to_bspline(conic, nullptr, nullptr)
                                      : st_ellipse_to_bspline(conic, nullptr, nullptr);
            if (b) grow_by_points(box, b->points, b->count);
            st_free_bspline_curve(b);
            return;
        }
        default: {
            // Trimmed curves included: the exact conversion cuts them to their trims.
            int32_t status = -1;
            St_bspline_curve* b = st_curve_to_bspline(curve, &status);
            if (b) grow_by_points(box, b->points, b->count);
            // A result that comes with status 1 is not released here, so the status has to be
            // tested before the curve is freed.
            if (b && status != 1) st_free_bspline_curve(b);
            return;
        }
    }
}

void st_composite_curve_bounding_box(const St_composite_curve* composite, double box[4])
{
    if (!box) return;
    // Inverted limits let the first point set both ends of each axis. If no segment contributes a
    // point, the box stays inverted, with xmin above xmax.
    box[0] = 1e8;
    box[1] = -1e8;
    box[2] = 1e8;
    box[3] = -1e8;
    if (!composite) return;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* segment = composite->segment(i);
        if (segment) st_curve_bounding_box(segment->parent, box);
    }
}

// All tests come before the first change, so a false result leaves the record untouched.
bool st_nurbs_curve_simplify_to_line(St_curve_entity* curve, double tolerance)
{
    if (!curve || curve->kind != 126 || !curve->item) return false;
    auto* c = static_cast<St_bspline_curve*>(curve->item);
    const int32_t n = c->count;
    if (n <= 2 || !c->points || !c->knots || c->knot_count < 2) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!c->points[i]) return false;
    // The first, middle and last points, for instance 0, 3 and 6 of seven, reject most bent curves
    // cheaply. This also catches a slow bend whose neighbouring triples could each pass the loop
    // below.
    if (!st_points_collinear(c->points[0], c->points[n / 2], c->points[n - 1], tolerance))
        return false;
    for (int32_t i = 0; i + 2 < n; ++i)
        if (!st_points_collinear(c->points[i], c->points[i + 1], c->points[i + 2], tolerance))
            return false;
    // Unequal weights move points along the line: a uniform line would carry
    // another parametrisation.
    if (c->weights)
        for (int32_t i = 1; i < n; ++i)
            if (std::fabs(c->weights[i] - c->weights[0]) > 1e-12 * std::fabs(c->weights[0]))
                return false;
    // Both end knots are read now because the knot array is freed further down.
    const double first = c->knots[0];
    const double last = c->knots[c->knot_count - 1];
    // The two end points move to the new array and keep their identity; only the points between
    // them are released.
    St_coords* start = c->points[0];
    St_coords* end = c->points[n - 1];
    for (int32_t i = 1; i < n - 1; ++i) c->points[i] = st_release_coords(c->points[i]);
    c->points[n - 1] = nullptr;
    st_free(c->points);
    c->points = st_new_ptr_array<St_coords>(2);
    c->points[0] = start;
    c->points[1] = end;
    c->count = 2;
    c->degree = 1;
    st_free(c->knots);
    st_free(c->multiplicities);
    const double knots[2] = {first, last};
    // Two points of degree 1 need 2 + 1 + 1 = 4 knots, which the two distinct values supply with
    // multiplicity 2 each. The parameter range stays the same.
    const int32_t mults[2] = {2, 2};
    c->knots = st_dup_values(knots, 2);
    c->multiplicities = st_dup_values(mults, 2);
    c->knot_count = 2;
    st_free(c->weights);
    // The old weights were equal within the tolerance above, and a common factor cancels in a
    // rational curve, so 1 can replace them.
    const double weights[2] = {1.0, 1.0};
    c->weights = st_dup_values(weights, 2);
    return true;
}
