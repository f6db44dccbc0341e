/*
 * Builds kernel points, curves and surfaces from the geometry records of a solid import. SldPoint,
 * SldCurve and SldSurface are the entry points; the last two pick a builder by record type and
 * turn a kernel exception into a SldFailure. Numbers, counts and pointers are tested before the
 * kernel gets them, and a failure carries the error code of the geometry kind with the index the
 * caller passed in. The helpers for frames, knots and poles are shared, so they take that code as
 * an argument.
 */
#include "platform/host/sld_geometry.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <utility>

namespace rivu::host {

namespace {

// Lengths beyond this are no geometry of a part (host units).
constexpr double kMaxLength = 1e9;

// Refuses NaN, infinities and magnitudes above kMaxLength. It is used for directions as well as
// positions, as neither needs to be of unit length.
bool Finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxLength) return false;
    return true;
}

bool Length(double r)
{
    // Zero and kMaxLength itself are both refused, and a NaN fails the first test.
    return std::isfinite(r) && r > 0 && r < kMaxLength;
}

gp_Pnt P(const double* v)
{
    return gp_Pnt(v[0], v[1], v[2]);
}

// The placement of an analytic record: origin, axis and reference
// direction (made normal to the axis when it is slightly off).
gp_Ax3 Frame(const double* loc, const double* axis, const double* ref, int32_t code, int index)
{
    if (!Finite(loc, 3) || !Finite(axis, 3) || !Finite(ref, 3)) throw SldFailure{code, index};
    const gp_Vec z(axis[0], axis[1], axis[2]), x(ref[0], ref[1], ref[2]);
    // The lengths are tested first because the angle between vectors is undefined when one has no
    // length, and gp_Dir cannot normalise such a vector. Parallel includes opposite directions: in
    // both cases the reference gives no X direction across the axis.
    if (z.Magnitude() < 1e-12 || x.Magnitude() < 1e-12 || z.IsParallel(x, 1e-9))
        throw SldFailure{code, index};
    // Only the part of x normal to z is used: axis (0,0,1) with reference (1,0,0.1) gives the X
    // direction (1,0,0).
    return gp_Ax3(P(loc), gp_Dir(z), gp_Dir(x));
}

// Distinct knots and multiplicities of a record, checked against the
// degree and the pole count before the kernel sees them.
void Knots(int n, const double* k, const int32_t* m, int degree, int poles, int32_t code, int index,
           TColStd_Array1OfReal* knots, TColStd_Array1OfInteger* mults)
{
    // Each knot counts at least once, so there can be no more distinct knots than poles + degree +
    // 1. This also limits the loops below before they read the arrays.
    if (n < 2 || n > poles + degree + 1 || k == nullptr || m == nullptr) throw SldFailure{code, index};
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        // A cubic may have multiplicity 4 at its two ends and 3 inside; more inside would break
        // the curve apart.
        const int limit = i == 0 || i == n - 1 ? degree + 1 : degree;
        // Knots must rise strictly. A repeated knot has to be given by its multiplicity, not by
        // listing the value twice.
        if (!std::isfinite(k[i]) || (i > 0 && !(k[i] > k[i - 1])) || m[i] < 1 || m[i] > limit)
            throw SldFailure{code, index};
        sum += m[i];
    }
    // The rule that ties knots to poles. Degree 3 with 5 poles and multiplicities 4, 1, 4 fits, as
    // 9 = 5 + 3 + 1. The sum is kept in 64 bits so that large counts cannot overflow it.
    if (sum != int64_t{poles} + degree + 1) throw SldFailure{code, index};
    // The callers pass arrays of a placeholder size, which get their real bounds here; `false`
    // means that the old contents need not be kept. Nothing is written to them until all checks
    // have passed.
    knots->Resize(1, n, false);
    mults->Resize(1, n, false);
    for (int i = 0; i < n; ++i) {
        knots->SetValue(i + 1, k[i]);
        mults->SetValue(i + 1, m[i]);
    }
}

// A homogeneous vertex (x.w, y.w, z.w, w) or a plain one as pole and weight.
void Pole(const double* v, int dim, int32_t code, int index, gp_Pnt* pole, double* weight)
{
    const double w = dim == 4 ? v[3] : 1.0;
    // The weight must be clearly positive, since the coordinates are divided by it next. Zero,
    // negative and NaN weights all fail here.
    if (!std::isfinite(w) || !(w > 1e-12) || !std::isfinite(v[0]) || !std::isfinite(v[1]) ||
        !std::isfinite(v[2]))
        throw SldFailure{code, index};
    // The vertex (4, 6, 2, 2) becomes the pole (2, 3, 1) with weight 2. The range test comes after
    // the division because only then are these real coordinates.
    const double c[3] = {v[0] / w, v[1] / w, v[2] / w};
    if (!Finite(c, 3)) throw SldFailure{code, index};
    *pole = P(c);
    *weight = w;
}

Handle(Geom_Curve) Bcurve(const sld_geom_struct& g, int index)
{
    const auto& c = g.bcurve;
    // Degree and pole count are limited before any array is made from them, and the dimension is
    // fixed to 3 or 4 because it is the stride through `vertex`.
    if (c.degree < 1 || c.degree > kSldMaxDegree || c.n_vertices < 2 || c.n_vertices > kSldMaxPoles ||
        (c.vertex_dim != 3 && c.vertex_dim != 4) || c.vertex == nullptr)
        throw SldFailure{kSldErrBcurve, index};
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    Knots(c.n_knots, c.knots, c.knots_mult, c.degree, c.n_vertices, kSldErrBcurve, index, &knots, &mults);
    TColgp_Array1OfPnt poles(1, c.n_vertices);
    TColStd_Array1OfReal weights(1, c.n_vertices);
    for (int i = 0; i < c.n_vertices; ++i) {
        gp_Pnt p;
        double w = 1;
        // The offset is computed as size_t, so it is not limited to the range of int.
        Pole(c.vertex + static_cast<size_t>(i) * c.vertex_dim, c.vertex_dim, kSldErrBcurve, index, &p, &w);
        poles.SetValue(i + 1, p);
        weights.SetValue(i + 1, w);
    }
    return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);
}

Handle(Geom_Surface) Bsurf(const sld_geom_struct& g, int index)
{
    const auto& s = g.bsurf;
    // The product of the two counts is taken in 64 bits: 50000 by 50000 poles is 2.5e9, which does
    // not fit a 32-bit int and could otherwise slip under the limit.
    if (s.u_degree < 1 || s.v_degree < 1 || s.u_degree > kSldMaxDegree || s.v_degree > kSldMaxDegree ||
        s.n_u_vertices < 2 || s.n_v_vertices < 2 || int64_t{s.n_u_vertices} * s.n_v_vertices > kSldMaxPoles ||
        (s.vertex_dim != 3 && s.vertex_dim != 4) || s.vertex == nullptr)
        throw SldFailure{kSldErrBsurf, index};
    TColStd_Array1OfReal uk(1, 2), vk(1, 2);
    TColStd_Array1OfInteger um(1, 2), vm(1, 2);
    Knots(s.n_u_knots, s.u_knots, s.u_knots_mult, s.u_degree, s.n_u_vertices, kSldErrBsurf, index, &uk, &um);
    Knots(s.n_v_knots, s.v_knots, s.v_knots_mult, s.v_degree, s.n_v_vertices, kSldErrBsurf, index, &vk, &vm);
    TColgp_Array2OfPnt poles(1, s.n_u_vertices, 1, s.n_v_vertices);
    TColStd_Array2OfReal weights(1, s.n_u_vertices, 1, s.n_v_vertices);
    // With 4 poles in v and dimension 3, the pole at i = 1, j = 2 starts at value (1 * 4 + 2) * 3
    // = 18. Kernel indices are one higher than i and j.
    for (int i = 0; i < s.n_u_vertices; ++i) {
        for (int j = 0; j < s.n_v_vertices; ++j) {
            // The v index runs fastest.
            const double* v = s.vertex + (static_cast<size_t>(i) * s.n_v_vertices + j) * s.vertex_dim;
            gp_Pnt p;
            double w = 1;
            Pole(v, s.vertex_dim, kSldErrBsurf, index, &p, &w);
            poles.SetValue(i + 1, j + 1, p);
            weights.SetValue(i + 1, j + 1, w);
        }
    }
    return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.u_degree, s.v_degree);
}

Handle(Geom_Curve) Curve(const sld_geom_struct& g, int index)
{
    switch (g.type) {
    case SLD_GEOM_TYPE_LINE: {
        const gp_Vec d(g.line.axis[0], g.line.axis[1], g.line.axis[2]);
        // The direction may have any length above the limit; gp_Dir normalises it, so the
        // parameter of the line is a true distance from `location`.
        if (!Finite(g.line.location, 3) || !Finite(g.line.axis, 3) || d.Magnitude() < 1e-12)
            throw SldFailure{kSldErrLine, index};
        return new Geom_Line(P(g.line.location), gp_Dir(d));
    }
    case SLD_GEOM_TYPE_CIRCLE: {
        const auto& c = g.circle;
        const gp_Ax3 f = Frame(c.location, c.axis, c.ref_direction, kSldErrCircle, index);
        if (!Length(c.radius)) throw SldFailure{kSldErrCircle, index};
        return new Geom_Circle(f.Ax2(), c.radius);
    }
    case SLD_GEOM_TYPE_ELLIPSE: {
        const auto& e = g.ellipse;
        gp_Ax3 f = Frame(e.location, e.axis, e.ref_direction, kSldErrEllipse, index);
        double r1 = e.radius1, r2 = e.radius2;
        if (!Length(r1) || !Length(r2)) throw SldFailure{kSldErrEllipse, index};
        // The kernel's major radius runs along the X direction.
        if (r1 < r2) {
            // Turns the frame a quarter turn about its axis. Radii 2 and 5 become 5 and 2 with X
            // along the old Y: the same ellipse, but its parameter now starts a quarter turn
            // further on.
            f = gp_Ax3(f.Location(), f.Direction(), f.YDirection());
            std::swap(r1, r2);
        }
        return new Geom_Ellipse(f.Ax2(), r1, r2);
    }
    case SLD_GEOM_TYPE_BCURVE:
        return Bcurve(g, index);
    default:
        throw SldFailure{kSldErrUnknown, index};
    }
}

// Builds the surface and reports through `sense`, which must not be null, whether the record's
// sense is nonzero. The surface itself is not reversed, so a caller has to apply the flag.
Handle(Geom_Surface) Surface(const sld_geom_struct& g, int index, bool* sense)
{
    switch (g.type) {
    case SLD_GEOM_TYPE_PLANE:
        *sense = g.plane.sense != 0;
        return new Geom_Plane(Frame(g.plane.location, g.plane.axis, g.plane.ref_direction, kSldErrPlane, index));
    case SLD_GEOM_TYPE_CYL: {
        const auto& c = g.cyl;
        *sense = c.sense != 0;
        if (!Length(c.radius)) throw SldFailure{kSldErrCyl, index};
        return new Geom_CylindricalSurface(Frame(c.location, c.axis, c.ref_direction, kSldErrCyl, index),
                                           c.radius);
    }
    case SLD_GEOM_TYPE_CONE: {
        // `location` is the axis point where the cone has `radius`; a
        // positive sine widens it along `axis`.
        const auto& c = g.cone;
        *sense = c.sense != 0;
        const double s = c.sine_angle;
        // A sine of 0 would be a cylinder and a sine of 1 a plane, so both ends are cut off. 0.5
        // gives a half angle of 30 degrees. Radius 0 is allowed, unlike for the other kinds,
        // because `location` is then the apex.
        if (!std::isfinite(s) || !(std::fabs(s) > 1e-9 && std::fabs(s) < 1.0 - 1e-9) ||
            !std::isfinite(c.radius) || !(c.radius >= 0) || !(c.radius < kMaxLength))
            throw SldFailure{kSldErrCone, index};
        return new Geom_ConicalSurface(Frame(c.location, c.axis, c.ref_direction, kSldErrCone, index),
                                       std::asin(s), c.radius);
    }
    case SLD_GEOM_TYPE_SPHERE: {
        const auto& c = g.sphere;
        *sense = c.sense != 0;
        if (!Length(c.radius)) throw SldFailure{kSldErrSphere, index};
        return new Geom_SphericalSurface(Frame(c.location, c.axis, c.ref_direction, kSldErrSphere, index),
                                         c.radius);
    }
    case SLD_GEOM_TYPE_TORUS: {
        const auto& c = g.torus;
        *sense = c.sense != 0;
        // Both radii must be positive, but no order between them is asked for here.
        if (!Length(c.major_radius) || !Length(c.minor_radius)) throw SldFailure{kSldErrTorus, index};
        return new Geom_ToroidalSurface(Frame(c.location, c.axis, c.ref_direction, kSldErrTorus, index),
                                        c.major_radius, c.minor_radius);
    }
    case SLD_GEOM_TYPE_BSURF:
        *sense = g.bsurf.sense != 0;
        return Bsurf(g, index);
    default:
        throw SldFailure{kSldErrUnknown, index};
    }
}

// Gives the code for a failure that comes from the kernel itself. The cases mirror those of Curve,
// so a new curve type needs a line in both.
int32_t CurveError(int32_t type)
{
    switch (type) {
    case SLD_GEOM_TYPE_LINE: return kSldErrLine;
    case SLD_GEOM_TYPE_CIRCLE: return kSldErrCircle;
    case SLD_GEOM_TYPE_ELLIPSE: return kSldErrEllipse;
    case SLD_GEOM_TYPE_BCURVE: return kSldErrBcurve;
    default: return kSldErrUnknown;
    }
}

// The counterpart for surfaces; its cases have to keep up with those of Surface.
int32_t SurfaceError(int32_t type)
{
    switch (type) {
    case SLD_GEOM_TYPE_PLANE: return kSldErrPlane;
    case SLD_GEOM_TYPE_CYL: return kSldErrCyl;
    case SLD_GEOM_TYPE_CONE: return kSldErrCone;
    case SLD_GEOM_TYPE_SPHERE: return kSldErrSphere;
    case SLD_GEOM_TYPE_TORUS: return kSldErrTorus;
    case SLD_GEOM_TYPE_BSURF: return kSldErrBsurf;
    default: return kSldErrUnknown;
    }
}

}  // namespace

// A record of another type is an error here, not just a bad coordinate. No kernel failure is
// caught, as a gp_Pnt takes any three numbers.
gp_Pnt SldPoint(const sld_geom_struct& g, int index)
{
    if (g.type != SLD_GEOM_TYPE_POINT || !Finite(g.point.x, 3)) throw SldFailure{kSldErrPoint, index};
    return P(g.point.x);
}

Handle(Geom_Curve) SldCurve(const sld_geom_struct& g, int index)
{
    try {
        return Curve(g, index);
    } catch (const Standard_Failure&) {
        // The kernel refused what passed the checks above.
        throw SldFailure{CurveError(g.type), index};
    }
}

Handle(Geom_Surface) SldSurface(const sld_geom_struct& g, int index, bool* sense)
{
    try {
        return Surface(g, index, sense);
    } catch (const Standard_Failure&) {
        // `sense` may already have been written by now, so it means nothing after a failure.
        throw SldFailure{SurfaceError(g.type), index};
    }
}

}  // namespace rivu::host
