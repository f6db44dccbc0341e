/*
 * Evaluates points and first derivatives on curves and surfaces and turns these entities into
 * NURBS form. The public functions pick a routine by the entity's kind or the surface's type;
 * surfaces built on other entities resolve them in the host database and then evaluate the curve,
 * or recurse into the base surface with a depth count. Results go into flat arrays: the point in
 * the first three doubles, then one derivative for a curve or the u and v derivatives for a
 * surface. Conversion fills a fresh record whose arrays come from the pool, and release_ent_data
 * gives such arrays back.
 */
#include "platform/host/host_eval.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_pool.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "platform/host/nurbs_math.h"

using namespace rivu::host;

namespace {

// Offset and trimmed surfaces refer to other surfaces, so a chain that loops back on itself would
// recurse without end. Depths 0 to 8 are accepted, which allows nine nested surfaces.
constexpr int kMaxSurfaceDepth = 8;
// As a signed 16-bit value this is -32768, so it cannot be confused with the 0 of success.
constexpr int16_t kEvalFailed = static_cast<int16_t>(0x8000);
constexpr double kPi = 3.141592653589793;

// The result points into the database's own node, not at a copy. It is null when the reference
// does not resolve, which callers must check.
const ent* Referenced(const db_list_ent_type* p)
{
    const db_list_ent_type* n = host_state().in().db.Resolve(p);
    return n ? &n->rec : nullptr;
}

bool EvalSpline(const spline& sp, double t, int order, double* out)
{
    if (sp.n_segs < 1 || sp.order < 1 || sp.coef == nullptr || !std::isfinite(t)) return false;
    int seg = static_cast<int>(std::floor(t));
    seg = std::clamp(seg, 0, sp.n_segs - 1);
    const double s = t - seg;
    // Coefficients are stored segment by segment, lowest power first, with sp.dim values for each
    // power.
    const double* c = sp.coef + static_cast<size_t>(seg) * sp.order * sp.dim;
    // Clearing first starts the Horner sums at zero and leaves z at 0 for a spline of two
    // dimensions.
    std::fill(out, out + (order >= 1 ? 6 : 3), 0.0);
    const int dim = std::min<int>(sp.dim, 3);
    for (int k = sp.order - 1; k >= 0; --k)
        for (int i = 0; i < dim; ++i) out[i] = out[i] * s + c[k * sp.dim + i];
    if (order >= 1) {
        for (int i = 0; i < dim; ++i) {
            double d = 0.0;
            // Horner's rule on the derivative: a cubic gives 3*c3, then 3*c3*s + 2*c2, then that
            // times s plus c1. No rescaling is needed because one segment spans one unit of t.
            for (int k = sp.order - 1; k >= 1; --k) d = d * s + k * c[k * sp.dim + i];
            out[3 + i] = d;
        }
    }
    return true;
}

// The parameter runs from 0 to 1 over the sweep, whatever the angle: a start of 0 and a sweep of
// pi put t = 0.5 at pi/2. The circle lies in the coordinates of the arc's view and is mapped to
// world at the end.
bool EvalArc(const arc_type& a, double t, int order, double* out)
{
    const double ang = a.sa + t * a.sweep;
    const double pv[3] = {a.c[0] + a.r * std::cos(ang), a.c[1] + a.r * std::sin(ang), a.c[2]};
    if (!view_to_world(pv, a.view, out)) return false;
    if (order >= 1) {
        // The sweep factor comes from the chain rule, as the angle changes by a.sweep per unit of
        // t. Sending a direction through the point mapping relies on that mapping having no
        // translation.
        const double dv[3] = {-a.r * a.sweep * std::sin(ang), a.r * a.sweep * std::cos(ang), 0};
        view_to_world(dv, a.view, out + 3);
    }
    return true;
}

bool EvalPatches(const surf_type& s, int order, double u, double v, double* out)
{
    const auto& p = s.patch;
    if (p.coef == nullptr || p.n_u < 1 || p.n_v < 1) return false;
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, p.n_u - 1);
    const int j = std::clamp(static_cast<int>(std::floor(v)), 0, p.n_v - 1);
    const double a = u - i, b = v - j;
    const double* c =
        p.coef + (static_cast<size_t>(j) * p.n_u + i) * p.u_order * p.v_order * p.dim;
    std::fill(out, out + (order >= 1 ? 9 : 3), 0.0);
    const int dim = std::min<int>(p.dim, 3);
    for (int bi = 0; bi < p.v_order; ++bi) {
        for (int ai = 0; ai < p.u_order; ++ai) {
            // Within a patch the power of u runs fastest, then the power of v.
            const double* cv = c + (static_cast<size_t>(bi) * p.u_order + ai) * p.dim;
            const double pa = std::pow(a, ai), pb = std::pow(b, bi);
            // The zero power is handled apart: at a patch corner pow(0, -1) is infinite, and
            // multiplying it by 0 would put NaN into the sum.
            const double da = ai > 0 ? ai * std::pow(a, ai - 1) : 0.0;
            const double db = bi > 0 ? bi * std::pow(b, bi - 1) : 0.0;
            for (int k = 0; k < dim; ++k) {
                out[k] += cv[k] * pa * pb;
                if (order >= 1) {
                    out[3 + k] += cv[k] * da * pb;
                    out[6 + k] += cv[k] * pa * db;
                }
            }
        }
    }
    return true;
}

// Declared ahead because the recursion is mutual: an offset surface evaluates its basis through
// the same dispatcher that called it.
bool EvalSurfAt(const surf_type& s, int order, double u, double v, double* out, int depth);

// Rodrigues' rotation of a vector about the axis k by ang radians. The axis must have unit length,
// since k enters the cross and dot terms unscaled.
void Rotate(const double k[3], double ang, const double in[3], double out[3])
{
    const double c = std::cos(ang), sn = std::sin(ang);
    const double kv = k[0] * in[0] + k[1] * in[1] + k[2] * in[2];
    const double kx[3] = {k[1] * in[2] - k[2] * in[1], k[2] * in[0] - k[0] * in[2],
                          k[0] * in[1] - k[1] * in[0]};
    for (int i = 0; i < 3; ++i) out[i] = in[i] * c + kx[i] * sn + k[i] * kv * (1 - c);
}

// The parameter u is passed to the profile curve unchanged and v is the rotation angle in radians,
// so v = 0 gives the profile itself.
bool EvalRevolution(const surf_type& s, int order, double u, double v, double* out)
{
    const ent* profile = Referenced(s.rev.profile);
    double k[3] = {s.rev.axis[0], s.rev.axis[1], s.rev.axis[2]};
    const double len = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    // Written as a negated comparison so that a NaN length is refused along with a zero axis.
    if (profile == nullptr || !(len > 0)) return false;
    for (double& x : k) x /= len;
    double c[6];
    if (eval_curve(profile, u, 1, c) != 0) return false;
    // The rotation works about the origin, so the axis point is subtracted here and added back
    // afterwards.
    const double rel[3] = {c[0] - s.rev.point[0], c[1] - s.rev.point[1], c[2] - s.rev.point[2]};
    double r[3];
    Rotate(k, v, rel, r);
    for (int i = 0; i < 3; ++i) out[i] = s.rev.point[i] + r[i];
    if (order >= 1) {
        // The profile's tangent is a direction, so it is rotated without the axis point.
        Rotate(k, v, c + 3, out + 3);
        // The derivative by angle is the axis crossed with the rotated offset: for the z axis and
        // an offset of (2, 0, 0) it is (0, 2, 0). On the axis it vanishes.
        out[6] = k[1] * r[2] - k[2] * r[1];
        out[7] = k[2] * r[0] - k[0] * r[2];
        out[8] = k[0] * r[1] - k[1] * r[0];
    }
    return true;
}

// Joins equal values of u on two curves by straight lines; v = 0 lies on the first curve and v = 1
// on the second.
bool EvalRuled(const surf_type& s, int order, double u, double v, double* out)
{
    const ruled_data* d = s.ruled.data;
    if (d == nullptr) return false;
    double c[2][6];
    for (int k = 0; k < 2; ++k) {
        const ent* curve = Referenced(d->entry[k].curve);
        if (curve == nullptr) return false;
        double t1 = 0, t2 = 0;
        curve_t1t2(curve, &t1, &t2);
        // Each entry uses a stretch of its curve, measured from the start of the curve's range.
        // With t1 = 0, start = 0.25 and length = 0.5, u = 0.5 evaluates the curve at 0.5.
        if (eval_curve(curve, t1 + d->entry[k].start + u * d->entry[k].length, 1, c[k]) != 0)
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = (1 - v) * c[0][i] + v * c[1][i];
        if (order >= 1) {
            // Each tangent is scaled by its own length, because the two curves may move at
            // different rates for the same change of u.
            out[3 + i] = (1 - v) * c[0][3 + i] * d->entry[0].length +
                         v * c[1][3 + i] * d->entry[1].length;
            out[6 + i] = c[1][i] - c[0][i];
        }
    }
    return true;
}

// The curve is moved along the vector by v, so v = 1 is a shift by the full vector. The u
// derivative is the curve's tangent and does not depend on v.
bool EvalExtrusion(const surf_type& s, int order, double u, double v, double* out)
{
    const ent* curve = Referenced(s.extr.curve);
    double c[6];
    if (curve == nullptr || eval_curve(curve, u, 1, c) != 0) return false;
    for (int i = 0; i < 3; ++i) {
        out[i] = c[i] + v * s.extr.vec[i];
        if (order >= 1) {
            out[3 + i] = c[3 + i];
            out[6 + i] = s.extr.vec[i];
        }
    }
    return true;
}

// Moves a basis point along the unit normal by the offset distance. The direction vector merely
// chooses the side and its length has no effect; a direction at right angles to the normal counts
// as the positive side.
bool OffsetPoint(const surf_type& s, const surf_type& basis, double u, double v, double* p,
                 int depth)
{
    double b[9];
    if (!EvalSurfAt(basis, 1, u, v, b, depth + 1)) return false;
    // The normal is the cross product of the u derivative in b[3..5] and the v derivative in
    // b[6..8], which is why the basis is evaluated with order 1 even for a plain point.
    double n[3] = {b[4] * b[8] - b[5] * b[7], b[5] * b[6] - b[3] * b[8],
                   b[3] * b[7] - b[4] * b[6]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Where a derivative vanishes or the two are parallel, as at a pole, there is no normal and
    // the point fails.
    if (!(len > 0)) return false;
    const double* dir = s.offset.dir;
    const double side = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2];
    const double sign = side < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i) p[i] = b[i] + sign * s.offset.dist * n[i] / len;
    return true;
}

// The derivatives are central differences of offset points, since exact ones would need second
// derivatives of the basis. The point may already be in out when a later sample fails, so callers
// must go by the result.
bool EvalOffset(const surf_type& s, int order, double u, double v, double* out, int depth)
{
    const ent* basis = Referenced(s.offset.basis);
    if (basis == nullptr || basis->kind != ENT_SURFACE) return false;
    if (!OffsetPoint(s, basis->surf, u, v, out, depth)) return false;
    if (order < 1) return true;
    // The step grows with the parameter range but never drops below 1e-6: a range of 500 gives
    // 5e-4. On a border of the range one sample lies just outside it.
    const double hu = 1e-6 * std::max(1.0, std::fabs(s.u1 - s.u0));
    const double hv = 1e-6 * std::max(1.0, std::fabs(s.v1 - s.v0));
    double a[3], b[3];
    if (!OffsetPoint(s, basis->surf, u + hu, v, a, depth) ||
        !OffsetPoint(s, basis->surf, u - hu, v, b, depth))
        return false;
    for (int i = 0; i < 3; ++i) out[3 + i] = (a[i] - b[i]) / (2 * hu);
    if (!OffsetPoint(s, basis->surf, u, v + hv, a, depth) ||
        !OffsetPoint(s, basis->surf, u, v - hv, b, depth))
        return false;
    for (int i = 0; i < 3; ++i) out[6 + i] = (a[i] - b[i]) / (2 * hv);
    return true;
}

// The caller provides 3 doubles for order 0 and 9 for order 1. Depth goes only to the offset and
// trimmed cases; the other references lead to curves, which refer to no further entity.
bool EvalSurfAt(const surf_type& s, int order, double u, double v, double* out, int depth)
{
    if (depth > kMaxSurfaceDepth || !std::isfinite(u) || !std::isfinite(v)) return false;
    switch (s.type) {
    case SURF_NURBS: {
        const auto& n = s.nurbs;
        if (n.knots == nullptr || n.pts == nullptr) return false;
        return EvalNurbsSurface(n.u_degree, n.v_degree, n.n_u_knots, n.n_v_knots, n.knots,
                                n.n_u_pts, n.n_v_pts, n.dim, n.pts, u, v, order, out);
    }
    case SURF_PATCHES:
        return EvalPatches(s, order, u, v, out);
    case SURF_REVOLUTION:
        return EvalRevolution(s, order, u, v, out);
    case SURF_RULED:
        return EvalRuled(s, order, u, v, out);
    case SURF_EXTRUSION:
        return EvalExtrusion(s, order, u, v, out);
    case SURF_OFFSET:
        return EvalOffset(s, order, u, v, out, depth);
    case SURF_TRIMMED: {
        const ent* base = Referenced(s.trim.base);
        if (base == nullptr || base->kind != ENT_SURFACE) return false;
        // Parameters pass to the base unchanged and the trimming boundary is not consulted, so
        // points outside it are evaluated too.
        return EvalSurfAt(base->surf, order, u, v, out, depth + 1);
    }
    default:
        return false;
    }
}

// Arc to a rational quadratic NURBS curve over [0, 1].
bool ArcToNurbs(const arc_type& a, nb_type* nb)
{
    if (!(std::fabs(a.sweep) > 1e-12) || !(a.r > 0)) return false;
    // Splits the sweep into pieces of at most a quarter turn, which keeps the middle weight well
    // above zero. The small subtraction stops rounding from adding a piece. A full circle gives 4
    // pieces, 9 poles and 12 knots.
    const int narcs = std::max(1, static_cast<int>(std::ceil(std::fabs(a.sweep) / (kPi / 2) - 1e-9)));
    const double dth = a.sweep / narcs;
    const double w1 = std::cos(dth / 2);
    const int n_poles = 2 * narcs + 1;
    nb->degree = 2;
    nb->dim = 4;
    nb->n_poles = static_cast<int16_t>(n_poles);
    nb->n_knots = static_cast<int16_t>(n_poles + 3);
    nb->t0 = 0;
    nb->t1 = 1;
    nb->one = 1;
    // One block holds the knots and then four doubles for each pole: 12 + 36 = 48 for a full
    // circle.
    nb->data = PoolDoubles(static_cast<size_t>(nb->n_knots) + 4 * n_poles);
    double* k = nb->data;
    int ki = 0;
    for (int i = 0; i < 3; ++i) k[ki++] = 0.0;
    // Inner knots are doubled so that the quadratic pieces meet at a pole on the arc; for a full
    // circle they are 0.25, 0.5 and 0.75, twice each.
    for (int i = 1; i < narcs; ++i) {
        k[ki++] = static_cast<double>(i) / narcs;
        k[ki++] = static_cast<double>(i) / narcs;
    }
    for (int i = 0; i < 3; ++i) k[ki++] = 1.0;
    double* p = nb->data + nb->n_knots;
    for (int i = 0; i < n_poles; ++i) {
        const bool mid = (i % 2) == 1;
        const double ang = a.sa + i * dth / 2;
        // Odd poles sit where the end tangents of a piece meet, outside the circle: a quarter turn
        // of radius 1 puts them at about 1.414 with weight 0.707.
        const double rr = mid ? a.r / w1 : a.r;
        const double w = mid ? w1 : 1.0;
        const double pv[3] = {a.c[0] + rr * std::cos(ang), a.c[1] + rr * std::sin(ang), a.c[2]};
        double pw[3];
        view_to_world(pv, a.view, pw);
        // The weight comes first and the coordinates are stored already multiplied by it.
        p[4 * i] = w;
        for (int c = 0; c < 3; ++c) p[4 * i + 1 + c] = w * pw[c];
    }
    return true;
}

// Rewrites each segment from powers to Bezier poles, with neighbours sharing their joint pole.
// Three cubic segments give 3 * 3 + 1 = 10 poles and 14 knots.
bool SplineToNurbs(const spline& sp, nb_type* nb)
{
    if (sp.n_segs < 1 || sp.order < 2 || sp.coef == nullptr) return false;
    const int deg = sp.order - 1;
    const int n_poles = sp.n_segs * deg + 1;
    const int n_knots = n_poles + deg + 1;
    // The counts are kept in 16-bit fields; the knot count is the larger, so testing it covers the
    // poles as well.
    if (n_knots > INT16_MAX) return false;
    nb->degree = static_cast<uint8_t>(deg);
    nb->dim = 3;
    nb->n_poles = static_cast<int16_t>(n_poles);
    nb->n_knots = static_cast<int16_t>(n_knots);
    nb->t0 = sp.t0;
    nb->t1 = sp.t1 > sp.t0 ? sp.t1 : sp.n_segs;
    nb->one = 1;
    nb->data = PoolDoubles(static_cast<size_t>(n_knots) + 3 * n_poles);
    double* k = nb->data;
    int ki = 0;
    // Knots count segments, as the spline's own parameter does, so a value of t keeps its place on
    // the curve. Two cubic segments give 0 four times, 1 three times and 2 four times.
    for (int i = 0; i <= deg; ++i) k[ki++] = 0.0;
    for (int s = 1; s < sp.n_segs; ++s)
        for (int i = 0; i < deg; ++i) k[ki++] = s;
    for (int i = 0; i <= deg; ++i) k[ki++] = sp.n_segs;
    double* p = nb->data + n_knots;
    std::vector<double> power(static_cast<size_t>(sp.order) * 3), bez(power.size());
    for (int s = 0; s < sp.n_segs; ++s) {
        for (int i = 0; i < sp.order; ++i)
            for (int c = 0; c < 3; ++c)
                power[i * 3 + c] = c < sp.dim ? sp.coef[(static_cast<size_t>(s) * sp.order + i) * sp.dim + c] : 0.0;
        PowerToBezier(sp.order, 3, power.data(), bez.data());
        // Each segment writes deg + 1 poles but the next starts deg poles later and overwrites the
        // last one. This holds the shape only for segments that join.
        std::memcpy(p + static_cast<size_t>(s) * deg * 3, bez.data(), bez.size() * sizeof(double));
    }
    return true;
}

bool PatchesToNurbs(const surf_type& s, surf_type* out)
{
    const auto& p = s.patch;
    if (p.coef == nullptr || p.u_order < 2 || p.v_order < 2) return false;
    const int du = p.u_order - 1, dv = p.v_order - 1;
    const int nu = p.n_u * du + 1, nv = p.n_v * dv + 1;
    // Staying within half of the 16-bit range leaves room for the knot counts, which exceed the
    // pole counts by the degree plus one.
    if (nu > UINT16_MAX / 2 || nv > UINT16_MAX / 2) return false;
    *out = surf_type{};
    out->type = SURF_NURBS;
    out->flags = s.flags;
    out->u0 = 0;
    out->u1 = p.n_u;
    out->v0 = 0;
    out->v1 = p.n_v;
    auto& n = out->nurbs;
    n.u_degree = static_cast<uint8_t>(du);
    n.v_degree = static_cast<uint8_t>(dv);
    n.n_u_pts = static_cast<uint16_t>(nu);
    n.n_v_pts = static_cast<uint16_t>(nv);
    n.n_u_knots = static_cast<uint16_t>(nu + du + 1);
    n.n_v_knots = static_cast<uint16_t>(nv + dv + 1);
    n.dim = 3;
    n.rat_flags = 1;
    n.one = 1;
    n.knots = PoolDoubles(static_cast<size_t>(n.n_u_knots) + n.n_v_knots);
    n.pts = PoolDoubles(static_cast<size_t>(nu) * nv * 3);
    double* k = n.knots;
    // Writes one clamped knot vector at the shared cursor k. The u call must come before the v
    // call, because both vectors lie in one array in that order.
    auto knots = [&](int segs, int deg) {
        for (int i = 0; i <= deg; ++i) *k++ = 0;
        for (int sgi = 1; sgi < segs; ++sgi)
            for (int i = 0; i < deg; ++i) *k++ = sgi;
        for (int i = 0; i <= deg; ++i) *k++ = segs;
    };
    knots(p.n_u, du);
    knots(p.n_v, dv);
    // Per patch: power basis in u for every v power, then in v per column.
    const int pdim = std::min<int>(p.dim, 3);
    // The change of basis is done one direction at a time: block holds Bezier values in u that are
    // still powers in v, and the column pass finishes them.
    std::vector<double> block(static_cast<size_t>(p.u_order) * p.v_order * 3);
    std::vector<double> col(static_cast<size_t>(p.v_order) * 3), colb(col.size());
    std::vector<double> row(static_cast<size_t>(p.u_order) * 3), rowb(row.size());
    for (int j = 0; j < p.n_v; ++j) {
        for (int i = 0; i < p.n_u; ++i) {
            const double* c = p.coef + (static_cast<size_t>(j) * p.n_u + i) * p.u_order * p.v_order * p.dim;
            for (int b = 0; b < p.v_order; ++b) {
                for (int a = 0; a < p.u_order; ++a)
                    for (int d = 0; d < 3; ++d)
                        row[a * 3 + d] = d < pdim ? c[(static_cast<size_t>(b) * p.u_order + a) * p.dim + d] : 0.0;
                PowerToBezier(p.u_order, 3, row.data(), rowb.data());
                for (int a = 0; a < p.u_order; ++a)
                    for (int d = 0; d < 3; ++d) block[(b * p.u_order + a) * 3 + d] = rowb[a * 3 + d];
            }
            for (int a = 0; a < p.u_order; ++a) {
                for (int b = 0; b < p.v_order; ++b)
                    for (int d = 0; d < 3; ++d) col[b * 3 + d] = block[(b * p.u_order + a) * 3 + d];
                PowerToBezier(p.v_order, 3, col.data(), colb.data());
                for (int b = 0; b < p.v_order; ++b) {
                    // Adjacent patches share their border poles, hence the steps of du and dv; the
                    // later patch overwrites the shared ones. Two by three bicubic patches make a
                    // 7 by 10 grid.
                    const size_t idx = static_cast<size_t>(j * dv + b) * nu + (i * du + a);
                    for (int d = 0; d < 3; ++d) n.pts[idx * 3 + d] = colb[b * 3 + d];
                }
            }
        }
    }
    return true;
}

// Any other surface: a bicubic B-spline through a grid of its points at
// equally spaced host parameters.
bool SampleToNurbs(const surf_type& s, surf_type* out)
{
    // The result meets the surface at 17 by 17 points and is an approximation between them. For a
    // range of 0 to 32 the samples are 2 apart.
    constexpr int kGrid = 17;
    if (!(s.u1 > s.u0) || !(s.v1 > s.v0)) return false;
    std::vector<double> grid(static_cast<size_t>(kGrid) * kGrid * 3);
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const double u = s.u0 + (s.u1 - s.u0) * i / (kGrid - 1);
            const double v = s.v0 + (s.v1 - s.v0) * j / (kGrid - 1);
            if (!EvalSurfAt(s, 0, u, v, &grid[(static_cast<size_t>(j) * kGrid + i) * 3], 0))
                return false;
        }
    }
    std::vector<double> uk, vk, tmp(grid.size()), poles(grid.size()), line, lp;
    // Interpolates along each row first, then along the columns of those intermediate poles. One
    // knot vector is kept per direction, which relies on the knots being the same for each line of
    // samples.
    for (int j = 0; j < kGrid; ++j) {
        InterpolateUniform(kGrid, 3, &grid[static_cast<size_t>(j) * kGrid * 3], &uk, &lp);
        std::copy(lp.begin(), lp.end(), tmp.begin() + static_cast<size_t>(j) * kGrid * 3);
    }
    line.resize(static_cast<size_t>(kGrid) * 3);
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j)
            for (int d = 0; d < 3; ++d) line[j * 3 + d] = tmp[(static_cast<size_t>(j) * kGrid + i) * 3 + d];
        InterpolateUniform(kGrid, 3, line.data(), &vk, &lp);
        for (int j = 0; j < kGrid; ++j)
            for (int d = 0; d < 3; ++d) poles[(static_cast<size_t>(j) * kGrid + i) * 3 + d] = lp[j * 3 + d];
    }
    *out = surf_type{};
    out->type = SURF_NURBS;
    out->flags = s.flags;
    out->u0 = s.u0;
    out->u1 = s.u1;
    out->v0 = s.v0;
    out->v1 = s.v1;
    auto& n = out->nurbs;
    n.u_degree = n.v_degree = 3;
    n.n_u_pts = n.n_v_pts = kGrid;
    n.n_u_knots = n.n_v_knots = kGrid + 4;
    n.dim = 3;
    n.rat_flags = 1;
    n.one = 1;
    n.knots = PoolDoubles(uk.size() + vk.size());
    // Maps the knots linearly from 0 to 1 onto the surface's own range, so u and v mean the same
    // on the converted surface.
    for (size_t i = 0; i < uk.size(); ++i) n.knots[i] = s.u0 + uk[i] * (s.u1 - s.u0);
    for (size_t i = 0; i < vk.size(); ++i) n.knots[uk.size() + i] = s.v0 + vk[i] * (s.v1 - s.v0);
    n.pts = PoolDoubles(poles.size());
    std::copy(poles.begin(), poles.end(), n.pts);
    return true;
}

bool CopyNurbsSurface(const surf_type& s, surf_type* out)
{
    *out = s;
    const size_t nk = static_cast<size_t>(s.nurbs.n_u_knots) + s.nurbs.n_v_knots;
    const size_t np = static_cast<size_t>(s.nurbs.n_u_pts) * s.nurbs.n_v_pts * s.nurbs.dim;
    if (s.nurbs.knots == nullptr || s.nurbs.pts == nullptr) return false;
    // New arrays replace the pointers taken over by the structure copy, so the copy and its source
    // can be released separately.
    out->nurbs.knots = PoolDoubles(nk);
    out->nurbs.pts = PoolDoubles(np);
    std::copy(s.nurbs.knots, s.nurbs.knots + nk, out->nurbs.knots);
    std::copy(s.nurbs.pts, s.nurbs.pts + np, out->nurbs.pts);
    return true;
}

// A trimmed surface becomes its whole base, without the boundary. Types with no exact conversion
// here are sampled.
bool SurfaceToNurbs(const surf_type& s, surf_type* out, int depth)
{
    if (depth > kMaxSurfaceDepth) return false;
    switch (s.type) {
    case SURF_NURBS:
        return CopyNurbsSurface(s, out);
    case SURF_PATCHES:
        return PatchesToNurbs(s, out);
    case SURF_TRIMMED: {
        const ent* base = Referenced(s.trim.base);
        if (base == nullptr || base->kind != ENT_SURFACE) return false;
        return SurfaceToNurbs(base->surf, out, depth + 1);
    }
    default:
        return SampleToNurbs(s, out);
    }
}

}  // namespace

// Returns 0, or -1 for a null entity, a parameter that is not finite or a kind that is no curve.
// Lines and arcs take t from 0 to 1, splines count segments and NURBS curves use their own knots.
// The caller provides 3 doubles, or 6 with the tangent.
int eval_curve(const ent* e, double t, int order, double* out)
{
    if (e == nullptr || !std::isfinite(t)) return -1;
    std::fill(out, out + (order >= 1 ? 6 : 3), 0.0);
    switch (e->kind) {
    case ENT_LINE:
        for (int i = 0; i < 3; ++i) {
            out[i] = e->ln.p1[i] + t * (e->ln.p2[i] - e->ln.p1[i]);
            if (order >= 1) out[3 + i] = e->ln.p2[i] - e->ln.p1[i];
        }
        return 0;
    case ENT_ARC:
        return EvalArc(e->arc, t, order, out) ? 0 : -1;
    case ENT_SPLINE:
        return EvalSpline(e->sp, t, order, out) ? 0 : -1;
    case ENT_NURBS: {
        const nb_type& nb = e->nb;
        if (nb.data == nullptr) return -1;
        return EvalNurbsCurve(nb.degree, nb.n_knots, nb.data, nb.n_poles, nb.dim,
                              nb.data + nb.n_knots, t, order, out)
                   ? 0
                   : -1;
    }
    default:
        return -1;
    }
}

// Returns 0 on success and the negative failure code otherwise; out needs 9 doubles when
// derivatives are asked for.
int16_t eval_surf(const surf_type* s, int order, double u, double v, double* out, int a, int b)
{
    if (s == nullptr) return kEvalFailed;
    return EvalSurfAt(*s, order, u, v, out, 0) ? 0 : kEvalFailed;
}

// Gives the range that eval_curve expects; anything but a spline or NURBS curve gets 0 to 1. The
// entity must not be null.
void curve_t1t2(const ent* e, double* t1, double* t2)
{
    *t1 = 0.0;
    *t2 = 1.0;
    if (e->kind == ENT_SPLINE) {
        *t1 = e->sp.t0;
        *t2 = e->sp.t1 > e->sp.t0 ? e->sp.t1 : e->sp.n_segs;
    } else if (e->kind == ENT_NURBS) {
        // An empty stored range falls back to the knots at the ends of the valid span: a cubic
        // with 8 knots uses those at index 3 and 4.
        if (e->nb.t1 > e->nb.t0) {
            *t1 = e->nb.t0;
            *t2 = e->nb.t1;
        } else if (e->nb.data != nullptr && e->nb.n_knots > 2 * e->nb.degree + 1) {
            *t1 = e->nb.data[e->nb.degree];
            *t2 = e->nb.data[e->nb.n_knots - e->nb.degree - 1];
        }
    }
}

// Lines and arcs have closed formulas; other curves are integrated numerically from their speed.
// On failure the length stays 0 and the result is -1.
int length_ent(const ent* e, double* length)
{
    *length = 0.0;
    if (e->kind == ENT_LINE) {
        double s = 0;
        for (int i = 0; i < 3; ++i) s += (e->ln.p2[i] - e->ln.p1[i]) * (e->ln.p2[i] - e->ln.p1[i]);
        *length = std::sqrt(s);
        return 0;
    }
    if (e->kind == ENT_ARC) {
        *length = std::fabs(e->arc.sweep) * e->arc.r;
        return 0;
    }
    // Gauss-Legendre over equal pieces of the parameter range.
    static constexpr double kX[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                     -0.9061798459386640, 0.9061798459386640};
    // The weights add up to 2, the width of the standard interval from -1 to 1, so each piece is
    // scaled by h / 2. A constant speed of 3 over a range of 2 sums to 6.
    static constexpr double kW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};
    constexpr int kPieces = 64;
    double t1, t2;
    curve_t1t2(e, &t1, &t2);
    const double h = (t2 - t1) / kPieces;
    double sum = 0.0;
    for (int k = 0; k < kPieces; ++k) {
        const double mid = t1 + (k + 0.5) * h;
        for (int g = 0; g < 5; ++g) {
            double out[6];
            if (eval_curve(e, mid + kX[g] * h / 2, 1, out) != 0) return -1;
            sum += kW[g] * h / 2 * std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5]);
        }
    }
    *length = std::fabs(sum);
    return 0;
}

// Builds the result in a local record and assigns it only on success, so a failed conversion
// leaves out untouched. The caller then owns the new arrays and gives them back with
// release_ent_data.
int convert_entity_to_nurbs(const ent* in, ent* out)
{
    ent r{};
    zero_ent(r);
    r.kind = in->kind;
    r.status = in->status;
    r.color = in->color;
    r.level = in->level;
    r.attrib = in->attrib;
    bool ok = false;
    if (in->kind == ENT_SURFACE) {
        r.kind = ENT_SURFACE;
        ok = SurfaceToNurbs(in->surf, &r.surf, 0);
    } else {
        r.kind = ENT_NURBS;
        switch (in->kind) {
        case ENT_LINE:
            r.nb.degree = 1;
            r.nb.dim = 3;
            r.nb.n_poles = 2;
            r.nb.n_knots = 4;
            r.nb.t1 = 1.0;
            r.nb.one = 1;
            // Four knots and two poles of three coordinates. Only the last two knots are set, so
            // the 0, 0, 1, 1 vector relies on the pool handing out zeroed memory.
            r.nb.data = PoolDoubles(10);
            r.nb.data[2] = r.nb.data[3] = 1.0;
            std::copy(in->ln.p1, in->ln.p1 + 3, r.nb.data + 4);
            std::copy(in->ln.p2, in->ln.p2 + 3, r.nb.data + 7);
            ok = true;
            break;
        case ENT_ARC:
            ok = ArcToNurbs(in->arc, &r.nb);
            break;
        case ENT_SPLINE:
            ok = SplineToNurbs(in->sp, &r.nb);
            break;
        case ENT_NURBS: {
            r.nb = in->nb;
            const size_t n = static_cast<size_t>(in->nb.n_knots) + static_cast<size_t>(in->nb.n_poles) * in->nb.dim;
            ok = in->nb.data != nullptr;
            if (ok) {
                r.nb.data = PoolDoubles(n);
                std::copy(in->nb.data, in->nb.data + n, r.nb.data);
            }
            break;
        }
        default:
            break;
        }
    }
    if (!ok) {
        release_ent_data(&r);
        return -1;
    }
    *out = r;
    return 0;
}

// Returns the arrays an entity holds to the pool, leaving pointers the pool does not own alone.
// Referenced profiles, bases and curves are separate entities and are not released here.
void release_ent_data(ent* e)
{
    auto rel = [](auto*& p) {
        if (PoolOwns(p)) PoolReleaseField(p);
    };
    switch (e->kind) {
    case ENT_SPLINE:
        rel(e->sp.coef);
        break;
    case ENT_NURBS:
        rel(e->nb.data);
        break;
    case ENT_NOTE:
        rel(e->note.text);
        break;
    case ENT_SURFACE:
        // The surface type decides which arrays are present, so it must still be intact when the
        // entity is released.
        if (e->surf.type == SURF_NURBS) {
            rel(e->surf.nurbs.knots);
            rel(e->surf.nurbs.pts);
        } else if (e->surf.type == SURF_PATCHES) {
            rel(e->surf.patch.coef);
        } else if (e->surf.type == SURF_RULED) {
            rel(e->surf.ruled.data);
        }
        break;
    default:
        break;
    }
}
