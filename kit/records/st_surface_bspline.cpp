// Swept and elementary surfaces as NURBS surface records.
#include "kit/records/st_surface_bspline.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_surface_grid.h"

namespace {

// Builds NURBS surface records from swept surfaces (extrusion, revolution, ruled) and from the
// cylinder, cone, sphere and torus. A swept curve first goes through Converted, which also settles
// who frees the result, and its control points then become the rows of the surface net. The
// quadrics take one step more: frame_of gives a unit frame, a line or circle is laid out in it as
// the profile, and revolve_profile passes it to the same revolve that serves revolutions. The
// output record has to come in empty, because the void builders signal failure only by leaving it
// unfilled.
constexpr double kPi = std::numbers::pi;

// A converted curve and whether it is the reference's own record.
struct Converted {
    // Null when there was nothing to convert, the conversion failed or the result has no point
    // array, so callers test this one pointer first.
    St_bspline_curve* curve = nullptr;
    bool own = false;
    explicit Converted(const St_curve_entity* entity)
    {
        int32_t status = -1;
        curve = entity ? st_curve_to_bspline(entity, &status) : nullptr;
        // Status 1 marks a record that belongs to the reference. It must be noted before the check
        // below, since release frees whatever is not marked as own.
        own = status == 1;
        if (curve && (curve->count < 1 || !curve->points)) release();
    }
    ~Converted() { release(); }
    // A copy would leave two destructors freeing the same record.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    void release()
    {
        if (curve && !own) st_free_bspline_curve(curve);
        curve = nullptr;
    }
    // A curve without a weight array is non-rational, which is the same as weight 1 at each point.
    // The curve must not be null here.
    double weight(int32_t i) const { return curve->weights ? curve->weights[i] : 1.0; }
};

// The control points are separate pointers, so a valid array can still hold a null entry. The
// builders dereference each entry and therefore ask this first.
bool points_present(const St_bspline_curve* c)
{
    for (int32_t i = 0; i < c->count; ++i)
        if (!c->points[i]) return false;
    return true;
}

// Writes the coordinates into a point the grid already has instead of storing a pointer, so the
// surface shares no point with the curve it came from.
void set_xyz(St_coords* c, const double p[3])
{
    c->x = p[0];
    c->y = p[1];
    c->z = p[2];
}

double norm3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Arcs of at most a quarter turn: 1 to 4 of them.
int arc_count(double range)
{
    // Up to a full turn this keeps half an arc at 45 degrees or less, so the middle weight
    // cos(half) stays at about 0.7071 or above and can be divided by. A range of 2.0 gives 2 arcs.
    if (range <= 1.5707963267948966) return 1;
    if (range <= 3.141592653589793) return 2;
    if (range <= 4.71238898038469) return 3;
    return 4;
}

// The angle knots over (a, b) (or 0 to 1 when normalised) for k arcs.
void angle_knots(int k, double a, double b, bool normalised, std::vector<double>& knots,
                 std::vector<int32_t>& mults)
{
    // Indexed directly by the number of arcs, which is why row 0 is left empty.
    static const double fractions[5][5] = {{},
                                           {0.0, 1.0},
                                           {0.0, 0.5, 1.0},
                                           {0.0, 0.3333333333333333, 0.6666666666666666, 1.0},
                                           {0.0, 0.25, 0.5, 0.75, 1.0}};
    knots.clear();
    mults.clear();
    for (int j = 0; j <= k; ++j) {
        const double f = fractions[k][j];
        // The last knot is b itself, because a + 1.0 * (b - a) can round to a neighbouring value.
        knots.push_back(normalised ? f : (j == k ? b : a + f * (b - a)));
        // Multiplicity 3 clamps the degree 2 arcs at both ends, and 2 inside lets neighbouring
        // arcs meet at a shared control point. Four arcs give 3 + 2 + 2 + 2 + 3 = 12 knots,
        // matching 9 points + degree 2 + 1.
        mults.push_back(j == 0 || j == k ? 3 : 2);
    }
}

// The profile turned about the axis (A, unit D) from angle a to b: row i
// the arcs of profile point i. A point on the axis stays there: its arcs
// collapse to that point rather than dividing by its zero radius.
void revolve(const St_bspline_curve* profile, const double A[3], const double D[3], double a,
             double b, St_bspline_surface* out, bool angle_u)
{
    const double range = b - a;
    const int k = arc_count(std::fabs(range));
    // For a full turn k is 4, half is 45 degrees, middle_weight is 0.7071 and arc_points is 9,
    // with the last point landing on the first.
    const double half = range / (2.0 * k);
    const double middle_weight = std::cos(half);
    const int32_t arc_points = 2 * k + 1;
    const int32_t n = profile->count;
    const bool ok = angle_u ? st_nurbs_surface_alloc(out, arc_points, n)
                            : st_nurbs_surface_alloc(out, n, arc_points);
    if (!ok) return;
    std::vector<double> knots;
    std::vector<int32_t> mults;
    angle_knots(k, a, b, angle_u, knots, mults);
    const int32_t angle_knot_count = static_cast<int32_t>(knots.size());
    if (angle_u) {
        out->u_degree = 2;
        out->v_degree = profile->degree;
        st_nurbs_surface_set_knots(out, true, knots.data(), mults.data(), angle_knot_count);
        st_nurbs_surface_set_knots(out, false, profile->knots, profile->multiplicities,
                                   profile->knot_count);
    } else {
        out->u_degree = profile->degree;
        out->v_degree = 2;
        st_nurbs_surface_set_knots(out, true, profile->knots, profile->multiplicities,
                                   profile->knot_count);
        st_nurbs_surface_set_knots(out, false, knots.data(), mults.data(), angle_knot_count);
    }
    for (int32_t i = 0; i < n; ++i) {
        const St_coords* p = profile->points[i];
        const double w = profile->weights ? profile->weights[i] : 1.0;
        const double rel[3] = {p->x - A[0], p->y - A[1], p->z - A[2]};
        // h is the height along the axis and F the foot of the point on it, which holds only
        // because D has unit length. With the z axis through the origin, the point (3, 0, 5) gives
        // h = 5, F = (0, 0, 5), r = 3, X = (1, 0, 0) and Y = D x X = (0, 1, 0).
        const double h = rel[0] * D[0] + rel[1] * D[1] + rel[2] * D[2];
        const double F[3] = {A[0] + h * D[0], A[1] + h * D[1], A[2] + h * D[2]};
        double X[3] = {p->x - F[0], p->y - F[1], p->z - F[2]};
        const double r = norm3(X);
        if (r > 1e-12)
            for (double& c : X) c /= r;
        else
            X[0] = X[1] = X[2] = 0.0;
        const double Y[3] = {D[1] * X[2] - D[2] * X[1], D[2] * X[0] - D[0] * X[2],
                             D[0] * X[1] - D[1] * X[0]};
        for (int32_t j = 0; j < arc_points; ++j) {
            // Even points lie on the circle; odd ones are the meeting points
            // of the neighbours' tangents, at r / cos(half) on the bisector.
            const double theta = a + j * half;
            // Turning (3, 0, 5) about z from 0 to a quarter turn gives (3, 0, 5) for j = 0, then
            // rr = 3 / 0.7071 = 4.243 at 45 degrees, which is (3, 3, 5), and (0, 3, 5) for j = 2.
            const double rr = (j % 2 == 0) ? r : r / middle_weight;
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            double q[3];
            for (int m = 0; m < 3; ++m) q[m] = F[m] + rr * (c * X[m] + s * Y[m]);
            const int32_t row = angle_u ? j : i;
            const int32_t column = angle_u ? i : j;
            set_xyz(out->grid[row][column], q);
            // The net is the product of profile and arc, so their weights multiply. The grid holds
            // plain positions, not coordinates premultiplied by the weight.
            out->weights[row][column] = (j % 2 == 0) ? w : w * middle_weight;
        }
    }
}

bool axis_of(const St_axis1_placement* axis, double A[3], double D[3])
{
    // Gives the axis as origin A and unit direction D. A direction of almost no length is refused,
    // since it cannot be normalised and revolve depends on a unit D.
    if (!axis || !axis->location || !axis->axis) return false;
    A[0] = axis->location->x;
    A[1] = axis->location->y;
    A[2] = axis->location->z;
    D[0] = axis->axis->x;
    D[1] = axis->axis->y;
    D[2] = axis->axis->z;
    const double n = norm3(D);
    if (n <= 1e-12) return false;
    for (int m = 0; m < 3; ++m) D[m] /= n;
    return true;
}

void revolution(const St_revolution_surface* revolution, St_bspline_surface* out, double a,
                double b, bool angle_u)
{
    // Each check runs before revolve touches the output, so a missing axis or an unusable curve
    // leaves the record as it came in.
    if (!revolution || !out) return;
    double A[3];
    double D[3];
    if (!axis_of(revolution->axis, A, D)) return;
    Converted profile(revolution->swept_curve);
    if (!profile.curve || !points_present(profile.curve)) return;
    revolve(profile.curve, A, D, a, b, out, angle_u);
}

}  // namespace

void st_linear_extrusion_to_bspline(const St_linear_extrusion_surface* extrusion,
                                    St_bspline_surface* out)
{
    if (!extrusion || !out || !extrusion->extrusion_axis || !extrusion->extrusion_axis->orientation)
        return;
    // The vector is its unit direction times its magnitude, however the
    // direction was stored.
    const St_cartesian_point* d = extrusion->extrusion_axis->orientation;
    // A stored direction (0, 0, 2) with magnitude 5 gives E = (0, 0, 5). The length test keeps a
    // null direction from being divided by zero.
    double E[3] = {d->x, d->y, d->z};
    const double n = norm3(E);
    if (n > 1e-12)
        for (double& c : E) c = c / n * extrusion->extrusion_axis->magnitude;
    Converted curve(extrusion->swept_curve);
    if (!curve.curve || !points_present(curve.curve)) return;
    const St_bspline_curve* c = curve.curve;
    // One row for each control point of the curve and two columns: the point itself and the point
    // moved by E.
    if (!st_nurbs_surface_alloc(out, c->count, 2)) return;
    out->u_degree = c->degree;
    out->v_degree = 1;
    st_nurbs_surface_set_knots(out, true, c->knots, c->multiplicities, c->knot_count);
    const double v_knots[2] = {0.0, 1.0};
    // Two knots of multiplicity 2 make a clamped degree 1 direction: 4 knots for 2 points + degree
    // 1 + 1.
    const int32_t v_mults[2] = {2, 2};
    st_nurbs_surface_set_knots(out, false, v_knots, v_mults, 2);
    for (int32_t i = 0; i < c->count; ++i) {
        const double p[3] = {c->points[i]->x, c->points[i]->y, c->points[i]->z};
        const double q[3] = {p[0] + E[0], p[1] + E[1], p[2] + E[2]};
        set_xyz(out->grid[i][0], p);
        set_xyz(out->grid[i][1], q);
        // Moving a point leaves its weight alone, and equal weights at both ends keep each ruling
        // linear in v.
        out->weights[i][0] = out->weights[i][1] = curve.weight(i);
    }
}

// The call needs the leading :: because the parameter has the same name as the helper and hides
// it.
void st_revolution_surface_to_bspline(const St_revolution_surface* revolution,
                                      St_bspline_surface* out, double a, double b)
{
    ::revolution(revolution, out, a, b, false);
}

void st_revolution_surface_to_bspline_angle_u(const St_revolution_surface* revolution,
                                              St_bspline_surface* out, double a, double b)
{
    ::revolution(revolution, out, a, b, true);
}

int st_ruled_surface_to_bspline(const St_ruled_surface* ruled, St_bspline_surface* out,
                                const double* box)
{
    if (!ruled || !out) return 0;
    // The box's first range only relabels u. Both curves are used at full length, and the second
    // range is not read.
    const double s0 = box ? box[0] : 0.0;
    const double s1 = box ? box[1] : 1.0;
    Converted first(ruled->curve1);
    Converted second(ruled->curve2);
    const St_bspline_curve* c1 = first.curve;
    const St_bspline_curve* c2 = second.curve;
    // The rows pair control points: the counts must agree as well as the
    // degrees and knot counts, or the second curve would be read past its end.
    if (!c1 || !c2 || c1->degree != c2->degree || c1->knot_count != c2->knot_count ||
        c1->count != c2->count || c1->knot_count < 2 || !c1->knots || !points_present(c1) ||
        !points_present(c2))
        return 0;
    if (!st_nurbs_surface_alloc(out, c1->count, 2)) return 0;
    out->u_degree = c1->degree;
    out->v_degree = 1;
    // The knots are rescaled in a copy because c1 may be the reference's own record, which must
    // not change.
    std::vector<double> knots(c1->knots, c1->knots + c1->knot_count);
    const double k0 = knots.front();
    const double span = knots.back() - k0;
    // Linear map of the knots onto s0 to s1: knots 0, 2, 4 with a range of 10 to 20 become 10, 15,
    // 20. A zero span would divide by zero, so the knots all become s0.
    for (double& k : knots) k = span != 0.0 ? s0 + (k - k0) / span * (s1 - s0) : s0;
    st_nurbs_surface_set_knots(out, true, knots.data(), c1->multiplicities, c1->knot_count);
    const double v_knots[2] = {0.0, 1.0};
    const int32_t v_mults[2] = {2, 2};
    st_nurbs_surface_set_knots(out, false, v_knots, v_mults, 2);
    for (int32_t i = 0; i < c1->count; ++i) {
        const double p[3] = {c1->points[i]->x, c1->points[i]->y, c1->points[i]->z};
        const double q[3] = {c2->points[i]->x, c2->points[i]->y, c2->points[i]->z};
        set_xyz(out->grid[i][0], p);
        set_xyz(out->grid[i][1], q);
        out->weights[i][0] = out->weights[i][1] = first.weight(i);
    }
    return 1;
}

namespace {

// Origin L, axis Z and reference direction X. The defaults for X and Z stay in force when the
// placement leaves out that direction.
struct Frame {
    double L[3] = {0, 0, 0};
    double X[3] = {1, 0, 0};
    double Z[3] = {0, 0, 1};
};

bool frame_of(const St_elementary_surface* s, Frame& f)
{
    if (!s || !s->position || !s->position->location) return false;
    const St_axis2_placement_3d* p = s->position;
    f.L[0] = p->location->x;
    f.L[1] = p->location->y;
    f.L[2] = p->location->z;
    if (p->axis) {
        f.Z[0] = p->axis->x;
        f.Z[1] = p->axis->y;
        f.Z[2] = p->axis->z;
    }
    // Z must have unit length before the projection below, which subtracts dot * Z.
    const double nz = norm3(f.Z);
    if (nz <= 1e-12) return false;
    for (double& c : f.Z) c /= nz;
    if (p->ref_direction) {
        f.X[0] = p->ref_direction->x;
        f.X[1] = p->ref_direction->y;
        f.X[2] = p->ref_direction->z;
    }
    // The reference direction made normal to the axis.
    const double dot = f.X[0] * f.Z[0] + f.X[1] * f.Z[1] + f.X[2] * f.Z[2];
    // With Z = (0, 0, 1) and a reference direction (1, 0, 1), dot is 1 and X becomes (1, 0, 0). A
    // reference direction parallel to Z leaves nothing, so the length test below refuses the
    // frame.
    for (int m = 0; m < 3; ++m) f.X[m] -= dot * f.Z[m];
    const double nx = norm3(f.X);
    if (nx <= 1e-12) return false;
    for (double& c : f.X) c /= nx;
    return true;
}

// Turns a profile curve record (owned by the reference made here) about the
// frame's axis.
void revolve_profile(const Frame& f, int32_t kind, void* profile, double a, double b,
                     St_bspline_surface* out)
{
    St_curve_entity* entity = st_new_curve_entity();
    if (!entity) return;
    entity->kind = kind;
    entity->item = profile;
    {
        // The inner block ends the life of the converted curve before the reference is freed,
        // since that curve may be the reference's own record.
        Converted curve(entity);
        if (curve.curve && points_present(curve.curve))
            revolve(curve.curve, f.L, f.Z, a, b, out, false);
    }
    st_free_curve_entity(entity);
}

}  // namespace

int st_cylinder_to_bspline_box(const St_elementary_surface* cylinder, St_bspline_surface* out,
                               const double* box)
{
    Frame f;
    if (!out || !frame_of(cylinder, f)) return 0;
    const double b[4] = {box ? box[0] : 0.0, box ? box[1] : 2 * kPi, box ? box[2] : 0.0,
                         box ? box[3] : 1.0};
    double p0[3];
    double p1[3];
    for (int m = 0; m < 3; ++m) {
        // The profile is the straight line at distance radius along X, running from the start
        // height to the end height.
        p0[m] = f.L[m] + cylinder->radius * f.X[m] + b[2] * f.Z[m];
        p1[m] = f.L[m] + cylinder->radius * f.X[m] + b[3] * f.Z[m];
    }
    revolve_profile(f, 100, st_new_line_from_points(p0, p1), b[0], b[1], out);
    // The helper returns nothing, so the count tells whether the net was built.
    if (out->u_count < 1) return 0;
    // u the angle, v the height over the box's second range.
    st_nurbs_surface_swap_uv(out);
    if (out->v_knot_count >= 2 && out->v_knots) {
        const double k0 = out->v_knots[0];
        // After the swap the v knots are those of the profile line, in whatever range its
        // conversion gave. They are mapped to the heights so that v reads as height: knots 0 and 1
        // with heights 2 to 5 become 2 and 5.
        const double span = out->v_knots[out->v_knot_count - 1] - k0;
        for (int32_t i = 0; i < out->v_knot_count; ++i)
            out->v_knots[i] =
                span != 0.0 ? b[2] + (out->v_knots[i] - k0) / span * (b[3] - b[2]) : b[2];
    }
    return 1;
}

int st_cone_to_bspline_box(const St_elementary_surface* cone, St_bspline_surface* out,
                           const double* box)
{
    Frame f;
    if (!out || !frame_of(cone, f)) return 0;
    const double b[4] = {box ? box[0] : 0.0, box ? box[1] : 1.0, box ? box[2] : 0.0,
                         box ? box[3] : 2 * kPi};
    // The radius grows by t for each unit of height. Radius 2 with an angle of 45 degrees gives 2
    // at height 0 and 5 at height 3, and the line between those two points is the profile.
    const double t = std::tan(cone->second);
    double p0[3];
    double p1[3];
    for (int m = 0; m < 3; ++m) {
        p0[m] = f.L[m] + b[0] * f.Z[m] + (cone->radius + b[0] * t) * f.X[m];
        p1[m] = f.L[m] + b[1] * f.Z[m] + (cone->radius + b[1] * t) * f.X[m];
    }
    revolve_profile(f, 100, st_new_line_from_points(p0, p1), b[2], b[3], out);
    return out->u_count > 0 ? 1 : 0;
}

int st_sphere_to_bspline_box(const St_elementary_surface* sphere, St_bspline_surface* out,
                             const double* box)
{
    Frame f;
    if (!out || !frame_of(sphere, f)) return 0;
    // Half meridian from the south pole to the north pole, in the plane of
    // X and Z.
    const double axis[3] = {f.X[1] * f.Z[2] - f.X[2] * f.Z[1], f.X[2] * f.Z[0] - f.X[0] * f.Z[2],
                            f.X[0] * f.Z[1] - f.X[1] * f.Z[0]};
    St_conic* circle = st_new_circle_from_frame(f.L, f.X, axis, sphere->radius);
    St_curve_entity* basis = st_new_curve_entity();
    auto* trimmed = st_make<St_trimmed_curve>();
    // Nothing links the three pieces yet, so each has to be released separately.
    if (!circle || !basis || !trimmed) {
        st_free_conic(circle);
        st_free_curve_entity(basis);
        st_free_trimmed_curve(trimmed);
        return 0;
    }
    basis->kind = 111;
    basis->item = circle;
    // From here the circle hangs from basis and basis from trimmed, so handing over trimmed passes
    // on the whole chain.
    trimmed->basis_curve = basis;
    // The trim angles are in radians. Both ends of the half circle fall on the axis, where revolve
    // collapses the row of arcs to the pole.
    trimmed->trim1[0].set_parameter(-kPi / 2);
    trimmed->trim2[0].set_parameter(kPi / 2);
    revolve_profile(f, 130, trimmed, box ? box[0] : 0.0, box ? box[1] : 2 * kPi, out);
    return out->u_count > 0 ? 1 : 0;
}

int st_torus_to_bspline_box(const St_elementary_surface* torus, St_bspline_surface* out,
                            const double* box)
{
    Frame f;
    if (!out || !frame_of(torus, f)) return 0;
    double centre[3];
    // The minor circle is centred radius away from the origin along X and has radius second. With
    // 5 and 1 it reaches from 4 to 6 away from the axis.
    for (int m = 0; m < 3; ++m) centre[m] = f.L[m] + torus->radius * f.X[m];
    const double axis[3] = {f.Z[1] * f.X[2] - f.Z[2] * f.X[1], f.Z[2] * f.X[0] - f.Z[0] * f.X[2],
                            f.Z[0] * f.X[1] - f.Z[1] * f.X[0]};
    St_conic* circle = st_new_circle_from_frame(centre, f.X, axis, torus->second);
    if (!circle) return 0;
    revolve_profile(f, 111, circle, box ? box[2] : 0.0, box ? box[3] : 2 * kPi, out);
    return out->u_count > 0 ? 1 : 0;
}
