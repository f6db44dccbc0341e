// Curves from their layout structs to kit units, once for both roads.
#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_bspline_core.h"

namespace {

// The conic tests against this are written !(x > kTiny), so that a NaN fails them too; x <= kTiny
// would let one through.
constexpr double kTiny = 1e-8;

// One NaN or infinite coordinate makes the sum non-finite, and opposite infinities add to NaN, so
// a single test covers all three.
bool Finite(const g5r_CgmXyz& p) { return std::isfinite(p.x + p.y + p.z); }

double Norm(const g5r_CgmXyz& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

g5r_CgmXyz Scaled(const g5r_CgmXyz& p, double s) { return {p.x * s, p.y * s, p.z * s}; }

g5r_CgmXyz Cross(const g5r_CgmXyz& a, const g5r_CgmXyz& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit frame of a conic from its two stored directions: x along the
// first, z normal to both, y completing it. False when either is too short
// or they are parallel.
bool Frame(const g5r_CgmXyz& first, const g5r_CgmXyz& second, g5r_CgmCurveValues& out)
{
    const double lf = Norm(first), ls = Norm(second);
    if (!(lf > kTiny) || !(ls > kTiny) || !std::isfinite(lf + ls)) return false;
    out.x = Scaled(first, 1 / lf);
    // Both factors have unit length here, so the length of z is the sine of the angle between
    // them: the test below measures how parallel they are, whatever their stored sizes.
    const g5r_CgmXyz z = Cross(out.x, Scaled(second, 1 / ls));
    const double lz = Norm(z);
    if (!(lz > kTiny)) return false;
    out.z = Scaled(z, 1 / lz);
    // The second direction need not be perpendicular to the first; it only picks the plane and the
    // side. First (2, 0, 0) and second (1, 1, 0) give x (1, 0, 0), z (0, 0, 1) and y (0, 1, 0). z
    // and x are perpendicular units, so y needs no scaling.
    out.y = Cross(out.z, out.x);
    return true;
}

// A conic's semi-axes and angle per unit of the stream's parameter, which
// runs along the arc: the angle is t k / r for a circle (k its stored
// parameter scale, 1 when that is 0 or unusable), t / (sqrt(a^2 + b^2) s)
// for an ellipse (s its stored scale where it has one above 1e-8).
bool Conic(double a, double b, bool ellipse, double scale, g5r_CgmCurveValues& out,
           std::string& why)
{
    const double divisor = ellipse ? std::hypot(a, b) : a;
    if (!(a > kTiny) || !(b > kTiny) || !std::isfinite(divisor)) {
        why = "conic without positive radii";
        return false;
    }
    out.form = g5r_CgmCurveValues::Form::conic;
    out.a = a;
    out.b = b;
    const bool usable = std::isfinite(scale) && (ellipse ? scale > kTiny : scale != 0);
    // A circle keeps its scale here with its sign, so a negative one runs the angle backwards. An
    // ellipse has its scale folded into the divisor instead, which lets g5r_cgm_conic_values_angle
    // use one formula for both.
    out.parameterScale = ellipse || !usable ? 1 : scale;
    // An ellipse with semi-axes 3 and 4 has the divisor 5, and 10 with a stored scale of 2: t = 10
    // is then an angle of 1 radian.
    out.divisor = ellipse && usable ? divisor * scale : divisor;
    return true;
}

// Expands the knots first, since that call also refuses fewer than two knots, and the trims below
// read them. out is filled as the checks pass, so after a false it holds a partial curve.
bool Nurbs(const g5r_CgmNurbsCurve& in, bool wholeKnots, g5r_CgmCurveValues& out, std::string& why)
{
    out.form = g5r_CgmCurveValues::Form::nurbs;
    g5r_CgmNurbsForm& form = out.nurbs;
    if (!g5r_cgm_expand_knots(in.knots, in.multiplicities, in.degree,
                              static_cast<std::int64_t>(in.points.size()), form.knots, why)) {
        return false;
    }
    for (const double w : in.weights) {
        if (!(w > 0) || !std::isfinite(w)) {
            why = "weight not positive";
            return false;
        }
    }
    // No weights at all means a plain B-spline. Otherwise the counts must agree, because
    // g5r_cgm_curve_values_point reads weights by the index of the point.
    if (!in.weights.empty() && in.weights.size() != in.points.size()) {
        why = "weights do not pair with the points";
        return false;
    }
    form.degree = in.degree;
    form.points = in.points;
    form.weights = in.weights;
    out.distinctKnots = in.knots;
    out.multiplicities = in.multiplicities;
    out.knotBase = in.knotBase;
    out.trailer[0] = in.trailer[0];
    out.trailer[1] = in.trailer[1];
    // The trims are knot-relative: knots[base + k - 1] + d. Compressed
    // p-curves store none and run over their whole knots.
    const auto knot = [&](std::int32_t k, double d, double& value) {
        // The sum is done in 64 bits, so that an extreme k cannot overflow before the bounds test.
        // With base 0, k = 3, d = 0.25 and the distinct knots 0, 1, 2 the index is 2 and the trim
        // 2.25. The index counts distinct knots, not the expanded ones.
        const std::int64_t index = std::int64_t{in.knotBase} + k - 1;
        if (index < 0 || index >= static_cast<std::int64_t>(in.knots.size())) return false;
        value = in.knots[static_cast<std::size_t>(index)] + d;
        return true;
    };
    if (wholeKnots) {
        out.range[0] = in.knots.front();
        out.range[1] = in.knots.back();
    } else {
        // A trim that points outside the knots is no failure: the curve still decodes, only
        // unranged. A bad first trim also skips the second, so range is to be read only when
        // ranged is set.
        out.ranged = knot(in.k1, in.d1, out.range[0]) && knot(in.k2, in.d2, out.range[1]);
    }
    return true;
}

bool Spline(const g5r_CgmHermite& in, g5r_CgmCurveValues& out, std::string& why)
{
    out.form = g5r_CgmCurveValues::Form::nurbs;
    if (!g5r_cgm_hermite_nurbs(in, out.nurbs, why)) return false;
    // The stored spline is kept next to its NURBS form, so nodes and derivatives stay available
    // after the conversion.
    out.spline = in;
    out.range[0] = in.t0;
    out.range[1] = in.t1;
    return true;
}

// Farther out a p-curve's points lose every digit of the parameter plane.
constexpr double kFarthest = 1e12;

// A stored range too wide or empty leaves the p-curve unranged: the
// edge's ends may still bound it.
bool PlaneRange(double t0, double t1, g5r_CgmCurveValues& out)
{
    out.range[0] = t0;
    out.range[1] = t1;
    // The width is taken without sign, so a descending range such as 5 .. 2 counts as ranged and
    // keeps its order. A NaN or infinite end makes the width non-finite and so leaves the curve
    // unranged.
    const double width = std::fabs(t1 - t0);
    out.ranged = std::isfinite(width) && width > 0 && width < kFarthest;
    return true;
}

// 153, 154: the frame from the first stored direction, turned by the sense
// of the second.
bool PlaneConic(const g5r_CgmConicPlane& in, bool parabola, g5r_CgmCurveValues& out,
                std::string& why)
{
    out.form = parabola ? g5r_CgmCurveValues::Form::parabola : g5r_CgmCurveValues::Form::hyperbola;
    const double lx = std::hypot(in.dx, in.dy);
    // The cross product of the two directions: its sign tells on which side of the first the
    // second lies, and its size how far they are from parallel. The limit below grows with both
    // lengths, so large directions are not accepted for their size alone.
    const double turn = in.dx * in.ey - in.dy * in.ex;
    if (!std::isfinite(in.x + in.y) || !(lx > 1e-12) || !std::isfinite(lx) ||
        !(std::fabs(turn) > 1e-12 * lx * std::max(1.0, std::hypot(in.ex, in.ey))) ||
        !std::isfinite(turn)) {
        why = "conic without a centre or a frame";
        return false;
    }
    out.origin = {in.x, in.y, 0};
    out.x = {in.dx / lx, in.dy / lx, 0};
    // Directions (1, 0) and (0, -3) give turn = -3, so z is (0, 0, -1) and y becomes (0, -1, 0).
    // The second direction lends only its side, not its length or exact angle.
    out.z = {0, 0, turn > 0 ? 1.0 : -1.0};
    out.y = Cross(out.z, out.x);
    out.a = in.p;
    // A parabola has no second semi-axis, and its branch in g5r_cgm_curve_values_point does not
    // divide by b as the hyperbola's does.
    out.b = parabola ? 0 : in.q;
    const bool sized = parabola ? in.p > 1e-12 && std::isfinite(in.p)
                                : in.p > 1e-12 && in.q > 1e-12 && std::isfinite(in.p + in.q);
    if (!sized) {
        why = parabola ? "parabola without a positive parameter"
                       : "hyperbola without positive semi-axes";
        return false;
    }
    return PlaneRange(in.t0, in.t1, out);
}

bool Equation(const g5r_CgmEquationPCurve& in, g5r_CgmCurveValues& out, std::string& why)
{
    out.form = g5r_CgmCurveValues::Form::equation;
    // The layout call has already judged the form of the equation; without that the five
    // coefficients have no meaning for the evaluation.
    if (!in.valid) {
        why = "degenerate fin whose equation is not of the one known form";
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (!std::isfinite(in.coefficients[i])) {
            why = "equation coefficients not finite";
            return false;
        }
        out.coefficients[i] = in.coefficients[i];
    }
    return PlaneRange(in.t0, in.t1, out);
}

}  // namespace

// Repeats each distinct knot by its multiplicity, giving the pointCount + degree + 1 entries a
// B-spline needs. Degree 3 with 4 points, knots 0, 1 and multiplicities 4, 4 gives 0 0 0 0 1 1 1
// 1. Every check comes before out is touched, so a refusal leaves the old contents in place.
bool g5r_cgm_expand_knots(const std::vector<double>& knots,
                          const std::vector<std::int32_t>& multiplicities, std::int32_t degree,
                          std::int64_t pointCount, std::vector<double>& out, std::string& why)
{
    if (degree < 1 || degree > 25) {
        why = "degree " + std::to_string(degree) + " outside 1..25";
        return false;
    }
    if (knots.size() < 2 || knots.size() != multiplicities.size()) {
        why = "knots and multiplicities do not pair";
        return false;
    }
    const std::int64_t wanted = pointCount + degree + 1;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        const std::int32_t m = multiplicities[i];
        // The increase must be strict: a repeated knot is expressed by its multiplicity, so two
        // equal neighbours are refused.
        if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1]))) {
            why = "knots not finite and increasing";
            return false;
        }
        if (m < 1 || m > degree + 1) {
            why = "multiplicity " + std::to_string(m) + " outside 1..degree+1";
            return false;
        }
        total += m;
        // Each multiplicity is at least 1, so a total past the wanted count can never come back to
        // it. Stopping here keeps the sum small, and the test below then refuses it.
        if (total > wanted) break;
    }
    if (total != wanted) {
        why = "knot count does not match " + std::to_string(pointCount) + " points";
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < knots.size(); ++i) {
        out.insert(out.end(), static_cast<std::size_t>(multiplicities[i]), knots[i]);
    }
    return true;
}

// Turns a spline given by value, first and second derivative at each node into a degree 5 NURBS
// with one Bezier piece per span. n nodes give 5(n - 1) + 1 points and 5n + 2 knots: 3 nodes make
// 11 points and 17 knots. On failure out may hold the spans built so far.
bool g5r_cgm_hermite_nurbs(const g5r_CgmHermite& in, g5r_CgmNurbsForm& out, std::string& why)
{
    const std::size_t n = in.nodes.size();
    const int dimensions = in.dimension == 3 ? 3 : 2;
    // The lambda below indexes the arrays without a check, so each used coordinate must first be
    // shown to have one entry per node.
    bool sized = n >= 2;
    for (int c = 0; c < dimensions; ++c) {
        sized =
            sized && in.value[c].size() == n && in.first[c].size() == n && in.second[c].size() == n;
    }
    if (!sized) {
        why = "spline of fewer than two nodes or short of values";
        return false;
    }
    const auto at = [&](const std::vector<double>* values, std::size_t i) {
        return g5r_CgmXyz{values[0][i], values[1][i], dimensions == 3 ? values[2][i] : 0.0};
    };
    // Each span's Bezier points from its ends' values and derivatives.
    const auto plus = [](const g5r_CgmXyz& p, const g5r_CgmXyz& d, double s) {
        return g5r_CgmXyz{p.x + d.x * s, p.y + d.y * s, p.z + d.z * s};
    };
    out = g5r_CgmNurbsForm();
    out.degree = 5;
    out.knots.assign(6, in.nodes[0]);
    out.points.push_back(at(in.value, 0));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = in.nodes[i + 1] - in.nodes[i];
        // Every node bounds some span, so this also refuses non-finite nodes: a difference with a
        // NaN or infinite end is never finite.
        if (!(h > 0) || !std::isfinite(h)) {
            why = "spline nodes not increasing";
            return false;
        }
        const g5r_CgmXyz p0 = at(in.value, i), p1 = at(in.value, i + 1);
        const g5r_CgmXyz d0 = at(in.first, i), d1 = at(in.first, i + 1);
        const g5r_CgmXyz s0 = at(in.second, i), s1 = at(in.second, i + 1);
        // A quintic Bezier leaves its start with derivative 5(P1 - P0) / h, hence the step of h /
        // 5. The next point also has to match the second derivative, 20(P2 - 2 P1 + P0) / h^2,
        // which adds s h^2 / 20. With p0 = 0, d0 = 1, s0 = 2 and h = 5 they are 1 and 4.5.
        out.points.push_back(plus(p0, d0, h / 5));
        out.points.push_back(plus(plus(p0, d0, 2 * h / 5), s0, h * h / 20));
        // The same rule from the far end, with the first derivative reversed. The point further
        // from the end goes in first, so that the net runs along the curve.
        out.points.push_back(plus(plus(p1, d1, -2 * h / 5), s1, h * h / 20));
        out.points.push_back(plus(p1, d1, -h / 5));
        // The end is added once and serves as the start of the next span, which is why inner nodes
        // get 5 knots. The last node gets 6, like the first, so the curve ends on its last point.
        out.points.push_back(p1);
        out.knots.insert(out.knots.end(), i + 2 == n ? 6 : 5, in.nodes[i + 1]);
    }
    // Testing the finished points covers the inputs as well as overflow in the products with h.
    for (const g5r_CgmXyz& p : out.points) {
        if (!Finite(p)) {
            why = "spline values not finite";
            return false;
        }
    }
    return true;
}

bool g5r_cgm_decode_derived_curve(g5r_CgmRecordCursor& in, g5r_CgmDerivedValues& out,
                                  std::string& why)
{
    // The early returns below leave later members unset, so the reset keeps values of an earlier
    // record from showing through.
    out = g5r_CgmDerivedValues();
    g5r_cgm_layout_derived_curve(in, out.stored);
    const g5r_CgmDerivedCurve& d = out.stored;
    const auto finite = [](const g5r_CgmXyz& p) { return std::isfinite(p.x + p.y + p.z); };
    if (d.mode == 3 || d.mode == 2) {
        if (!finite(d.origin) || !finite(d.axes[0]) || !finite(d.axes[1]) || !finite(d.axes[2])) {
            why = "derived curve frame not finite";
            return false;
        }
    }
    // A placed curve is done here: its distance and direction are neither tested nor passed on.
    if (d.mode == 3) {
        out.placed = true;
        return true;
    }
    if (!std::isfinite(d.distance) || !finite(d.direction)) {
        why = "derived curve offset not finite";
        return false;
    }
    // A distance of 1e-10 or less still decodes, but does not count as an offset.
    out.offset = std::fabs(d.distance) > 1e-10;
    out.sideGiven = std::fabs(d.direction.x) > 1e-8 || std::fabs(d.direction.y) > 1e-8 ||
                    std::fabs(d.direction.z) > 1e-8;
    out.side = d.direction;
    if (d.mode == 2) {
        const g5r_CgmXyz& a = d.axes[0];
        const g5r_CgmXyz& b = d.axes[1];
        const g5r_CgmXyz& c = d.axes[2];
        // a x b - c vanishes for a right-handed unit frame. With a = (1, 0, 0), b = (0, 1, 0) and
        // c = (0, 0, -1) it is (0, 0, 2), so a direction of (0, 0, 1) is turned to (0, 0, -1).
        const double x = a.y * b.z - a.z * b.y - c.x, y = a.z * b.x - a.x * b.z - c.y,
                     z = a.x * b.y - a.y * b.x - c.z;
        if (std::sqrt(x * x + y * y + z * z) > 1e-9) {
            out.side = {-d.direction.x, -d.direction.y, -d.direction.z};
        }
    }
    return true;
}

// These are the types with a case in g5r_cgm_decode_curve, so the two switches must change
// together. True promises an attempt only: the decode can still refuse the values.
bool g5r_cgm_decodes_curve(std::int32_t type)
{
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Line:
        case g5r_CgmType::Circle:
        case g5r_CgmType::Ellipse:
        case g5r_CgmType::Hermite:
        case g5r_CgmType::Nurbs:
        case g5r_CgmType::Line2D:
        case g5r_CgmType::Circle2D:
        case g5r_CgmType::Ellipse2D:
        case g5r_CgmType::Hermite2D:
        case g5r_CgmType::Nurbs2D:
        case g5r_CgmType::Parabola2D:
        case g5r_CgmType::Hyperbola2D:
        case g5r_CgmType::EquationPCurve:
            return true;
        default:
            return false;
    }
}

// Reads the record through the layout call of its type, then checks and converts it with the
// helper for that form. A false comes with why set, and out may then be half filled.
bool g5r_cgm_decode_curve(g5r_CgmRecordCursor& in, std::int32_t type, g5r_CgmCurveValues& out,
                          std::string& why)
{
    out = g5r_CgmCurveValues();
    out.type = type;
    // This rests on the numeric order of the types: those below Line2D are read with three
    // coordinates, the others with two. The Hermite and NURBS layouts take the dimension from
    // here.
    out.dimension = type < g5r_CgmType::Line2D ? 3 : 2;
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Line: {
            g5r_CgmLine line;
            g5r_cgm_layout_line(in, line);
            // The stream's parameter runs at scale times the direction.
            out.origin = line.origin;
            out.direction = Scaled(line.direction, line.scale);
            // The direction and scale are also kept apart, since the product above cannot be split
            // again.
            out.storedDirection = line.direction;
            out.storedScale = line.scale;
            out.range[0] = line.t0;
            out.range[1] = line.t1;
            return true;
        }
        case g5r_CgmType::Circle:
        case g5r_CgmType::Ellipse: {
            g5r_CgmConic3D conic;
            const bool ellipse = type == g5r_CgmType::Ellipse;
            ellipse ? g5r_cgm_layout_ellipse(in, conic) : g5r_cgm_layout_circle(in, conic);
            if (!Frame(conic.first, conic.second, out) || !Finite(conic.centre)) {
                why = "conic without a centre or frame";
                return false;
            }
            out.origin = conic.centre;
            out.secondValue = conic.secondValue;
            out.range[0] = conic.t0;
            out.range[1] = conic.t1;
            // A circle passes its radius for both semi-axes and its second value as the parameter
            // scale. The ellipse of this layout passes 1, so its divisor is just sqrt(a^2 + b^2).
            return Conic(conic.radius, ellipse ? conic.semiAxis2 : conic.radius, ellipse,
                         ellipse ? 1.0 : conic.secondValue, out, why);
        }
        case g5r_CgmType::Line2D: {
            g5r_CgmLine2D line;
            g5r_cgm_layout_line_2d(in, line);
            out.origin = {line.uo, line.vo, 0};
            out.direction = {line.du, line.dv, 0};
            out.range[0] = line.t0;
            out.range[1] = line.t1;
            return true;
        }
        case g5r_CgmType::Circle2D:
        case g5r_CgmType::Ellipse2D: {
            g5r_CgmConic2D conic;
            const bool ellipse = type == g5r_CgmType::Ellipse2D;
            ellipse ? g5r_cgm_layout_ellipse_2d(in, conic) : g5r_cgm_layout_circle_2d(in, conic);
            out.origin = {conic.u, conic.v, 0};
            if (ellipse) {
                out.x = {std::cos(conic.angle), std::sin(conic.angle), 0};
                // y is x turned a quarter turn to the left: an angle of 90 degrees gives x = (0,
                // 1) and y = (-1, 0). A non-finite angle makes x NaN, which the test below
                // refuses. A circle keeps the axes it had after the reset.
                out.y = {-out.x.y, out.x.x, 0};
            }
            if (!Finite(out.origin) || !Finite(out.x)) {
                why = "conic without a centre or frame";
                return false;
            }
            out.secondValue = conic.secondValue;
            out.range[0] = conic.t0;
            out.range[1] = conic.t1;
            return Conic(conic.a, ellipse ? conic.b : conic.a, ellipse,
                         ellipse ? conic.scale : conic.secondValue, out, why);
        }
        case g5r_CgmType::Hermite:
        case g5r_CgmType::Hermite2D: {
            g5r_CgmHermite spline;
            g5r_cgm_layout_hermite(in, out.dimension, spline);
            return Spline(spline, out, why);
        }
        case g5r_CgmType::Nurbs:
        case g5r_CgmType::Nurbs2D: {
            g5r_CgmNurbsCurve nurbs;
            g5r_cgm_layout_nurbs_curve(in, out.dimension, nurbs);
            const bool whole = nurbs.untrimmed && !nurbs.knots.empty();
            return Nurbs(nurbs, whole, out, why);
        }
        case g5r_CgmType::Parabola2D:
        case g5r_CgmType::Hyperbola2D: {
            g5r_CgmConicPlane conic;
            const bool parabola = type == g5r_CgmType::Parabola2D;
            parabola ? g5r_cgm_layout_parabola_2d(in, conic)
                     : g5r_cgm_layout_hyperbola_2d(in, conic);
            return PlaneConic(conic, parabola, out, why);
        }
        case g5r_CgmType::EquationPCurve: {
            g5r_CgmEquationPCurve equation;
            g5r_cgm_layout_equation_pcurve(in, equation);
            return Equation(equation, out, why);
        }
        default:
            why = "no curve decode for type " + std::to_string(type);
            return false;
    }
}

// Holds for the conic form only, where Conic has made the divisor positive. A circle of radius 2
// with scale 1 has the angle 1.5 at t = 3.
double g5r_cgm_conic_values_angle(const g5r_CgmCurveValues& conic, double t)
{
    return t * conic.parameterScale / conic.divisor;
}

g5r_CgmXyz g5r_cgm_curve_values_point(const g5r_CgmCurveValues& curve, double t)
{
    switch (curve.form) {
        case g5r_CgmCurveValues::Form::line:
            return {curve.origin.x + t * curve.direction.x, curve.origin.y + t * curve.direction.y,
                    curve.origin.z + t * curve.direction.z};
        case g5r_CgmCurveValues::Form::conic: {
            const double s = g5r_cgm_conic_values_angle(curve, t);
            const double c = curve.a * std::cos(s), d = curve.b * std::sin(s);
            return {curve.origin.x + c * curve.x.x + d * curve.y.x,
                    curve.origin.y + c * curve.x.y + d * curve.y.y,
                    curve.origin.z + c * curve.x.z + d * curve.y.z};
        }
        case g5r_CgmCurveValues::Form::parabola:
        case g5r_CgmCurveValues::Form::hyperbola: {
            double u = 0, v = t;
            if (curve.form == g5r_CgmCurveValues::Form::parabola) {
                // The point satisfies v^2 = 2 a u. With a = 1.5 and t = 4 the root is 5, u = 16 /
                // 5 = 3.2 and v = sqrt(9.6), about 3.098; t = -4 gives the same u and the opposite
                // v.
                const double den = std::sqrt(4 * curve.a * curve.a + t * t);
                u = den > 0 ? t * t / den : 0.0;
                v = std::copysign(std::sqrt(2 * curve.a * u), t);
            } else {
                // v is t itself and u follows from the hyperbola's equation, on the branch towards
                // positive x. With a = 3, b = 4 and t = 3 the ratio is 0.75 and u = 3 * 1.25 =
                // 3.75.
                const double ratio = t / curve.b;
                u = curve.a * std::sqrt(1 + ratio * ratio);
            }
            return {curve.origin.x + u * curve.x.x + v * curve.y.x,
                    curve.origin.y + u * curve.x.y + v * curve.y.y, 0};
        }
        case g5r_CgmCurveValues::Form::equation: {
            const double* c = curve.coefficients;
            return {t, c[0] * std::atan(c[1] * std::cos(c[2] * t + c[3])) + c[4], 0};
        }
        case g5r_CgmCurveValues::Form::nurbs:
            break;
    }
    const g5r_CgmNurbsForm& form = curve.nurbs;
    const std::vector<double>& U = form.knots;
    const int p = form.degree;
    const int m = static_cast<int>(U.size()) - 1;
    // Without at least p + 2 knots the two domain ends below could not be read, so an empty form
    // yields a default point.
    if (p < 1 || m - p < 1 || !std::isfinite(t)) return {};
    // The domain runs from U[p] to U[m - p], and a t outside it gives the nearer end. For 0 0 0 0
    // 1 1 1 1 with p = 3 and m = 7 that is 0 .. 1, so t = 1.5 is evaluated at 1.
    t = std::fmin(std::fmax(t, U[static_cast<std::size_t>(p)]), U[static_cast<std::size_t>(m - p)]);
    const int span = Kit_FindKnotSpan(U.data(), m, t);
    std::vector<double> N(static_cast<std::size_t>(p + 1));
    Kit_SpanBasis(U.data(), span, p, t, N.data(), nullptr);
    double x = 0, y = 0, z = 0, w = 0;
    for (int j = 0; j <= p; ++j) {
        const auto i = static_cast<std::size_t>(span - p + j);
        // A negative index has become a huge one in the cast, so this one test covers both ends of
        // the net.
        if (i >= form.points.size()) continue;
        const double f =
            N[static_cast<std::size_t>(j)] * (form.weights.empty() ? 1.0 : form.weights[i]);
        x += f * form.points[i].x;
        y += f * form.points[i].y;
        z += f * form.points[i].z;
        // w sums the weighted basis values that the result is divided by. Basis values 0.5 and 0.5
        // with weights 1 and 3 at x = 0 and 4 give x = 6, w = 2 and the point 3.
        w += f;
    }
    if (!(std::fabs(w) > 0)) w = 1;
    return {x / w, y / w, z / w};
}
