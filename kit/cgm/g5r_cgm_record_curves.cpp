#include "kit/cgm/g5r_cgm_record_curves.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_pcurves.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

using namespace g5r_cgm_geometry;

constexpr int32_t kKindLine = 100;
constexpr int32_t kKindCircle = 111;
constexpr int32_t kKindEllipse = 112;
constexpr int32_t kKindHyperbola = 113;
constexpr int32_t kKindParabola = 114;
constexpr int32_t kKindNurbs = 126;
constexpr int32_t kKindPolynomial = 151;
constexpr int32_t kKindPlacement = 13;
constexpr double kTiny = 1e-8;

St_cartesian_point* Direction(const g5r_CgmXyz& v)
{
    return st_new_cartesian_point_xyz(v.x, v.y, v.z);
}

// A placement select (kind 13) at o with reference direction x and axis z.
St_kind_select* PlacementSelect(const g5r_CgmXyz& o, const g5r_CgmXyz& x, const g5r_CgmXyz& z,
                                double scale = 1.0)
{
    St_axis2_placement_3d* placement = Placement(o, x, z, scale);
    St_kind_select* select = st_make<St_kind_select>();
    select->kind = kKindPlacement;
    select->item = placement;
    return select;
}

const St_axis2_placement_3d* PlacementOf(const St_conic& conic)
{
    return conic.position ? static_cast<const St_axis2_placement_3d*>(conic.position->item)
                          : nullptr;
}

// Sets both trims of one end: the parameter and the basis point there.
void SetTrim(St_trim_value trim[2], double parameter, St_coords* point)
{
    trim[0].set_parameter(parameter);
    trim[1].set_point(point);
}

// Gives the curve reference a trimmed curve on the basis.
St_trimmed_curve* Trim(St_curve_entity* curve, int32_t basisKind, void* basis)
{
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    St_curve_entity* reference = st_make<St_curve_entity>();
    reference->kind = basisKind;
    reference->item = basis;
    trimmed->basis_curve = reference;
    curve->kind = kStKindTrimmedCurve;
    curve->item = trimmed;
    return trimmed;
}

// A conic basis with its trims at the record angles a0, a1.
void TrimConic(St_curve_entity* curve, St_conic* conic, bool ellipse, double a0, double a1)
{
    St_trimmed_curve* trimmed = Trim(curve, ellipse ? kKindEllipse : kKindCircle, conic);
    SetTrim(trimmed->trim1, a0, g5r_cgm_conic_point(*conic, ellipse, a0));
    SetTrim(trimmed->trim2, a1, g5r_cgm_conic_point(*conic, ellipse, a1));
}

St_line* NewLine(const g5r_CgmXyz& start, const g5r_CgmXyz& end, const g5r_CgmXyz& origin,
                 const g5r_CgmXyz& direction, double magnitude, double scale)
{
    St_line* line = st_new_line();
    line->start = st_new_coords_xyz(start.x, start.y, start.z);
    line->end = st_new_coords_xyz(end.x, end.y, end.z);
    line->further_point = st_new_coords_xyz(origin.x, origin.y, origin.z);
    line->direction = st_make<St_vector>();
    line->direction->orientation = Direction(direction);
    line->direction->magnitude = magnitude;
    line->last = scale;
    return line;
}

double Distance(const g5r_CgmXyz& a, const g5r_CgmXyz& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The absolute value of a knot-relative parameter: knots[base + k - 1] + d.
double KnotValue(const g5r_CgmNurbsCurve& nurbs, std::int32_t k, double d)
{
    const std::int64_t index = std::int64_t{nurbs.knotBase} + k - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(nurbs.knots.size())) {
        Pcatiav5r::Binary::g5r_throw_read_error("knot index %d from base %d outside %d knots", k,
                                                nurbs.knotBase,
                                                static_cast<int>(nurbs.knots.size()));
    }
    return nurbs.knots[static_cast<std::size_t>(index)] + d;
}

// The expanded knot vector of distinct knots and multiplicities.
std::vector<double> Expanded(const g5r_CgmNurbsCurve& nurbs)
{
    std::vector<double> knots;
    for (std::size_t i = 0; i < nurbs.knots.size(); ++i) {
        knots.insert(knots.end(), static_cast<std::size_t>(nurbs.multiplicities[i]),
                     nurbs.knots[i]);
    }
    return knots;
}

// The NURBS point at t (clamped into the knot range).
St_coords* NurbsPoint(const g5r_CgmNurbsCurve& nurbs, double t)
{
    const std::vector<double> U = Expanded(nurbs);
    const int p = nurbs.degree;
    const int m = static_cast<int>(U.size()) - 1;
    const int count = static_cast<int>(nurbs.points.size());
    if (m - p - 1 + 1 != count || p < 1) {
        return st_new_coords_xyz(0, 0, 0);
    }
    // Hostile knots that decrease, or a parameter that is not a number,
    // would take the span search outside the knots.
    for (std::size_t i = 1; i < U.size(); ++i) {
        if (!(U[i] >= U[i - 1])) return st_new_coords_xyz(0, 0, 0);
    }
    if (!std::isfinite(t)) return st_new_coords_xyz(0, 0, 0);
    t = std::fmin(std::fmax(t, U[static_cast<std::size_t>(p)]), U[static_cast<std::size_t>(m - p)]);
    const int span = Kit_FindKnotSpan(U.data(), m, t);
    if (span < p || span > m - p - 1) return st_new_coords_xyz(0, 0, 0);
    std::vector<double> N(static_cast<std::size_t>(p + 1));
    Kit_SpanBasis(U.data(), span, p, t, N.data(), nullptr);
    double x = 0, y = 0, z = 0, w = 0;
    for (int j = 0; j <= p; ++j) {
        const int i = span - p + j;
        if (i < 0 || i >= count) continue;
        const double weight =
            nurbs.weights.empty() ? 1.0 : nurbs.weights[static_cast<std::size_t>(i)];
        const g5r_CgmXyz& P = nurbs.points[static_cast<std::size_t>(i)];
        const double f = N[static_cast<std::size_t>(j)] * weight;
        x += f * P.x;
        y += f * P.y;
        z += f * P.z;
        w += f;
    }
    if (!(std::fabs(w) > 0)) w = 1;
    return st_new_coords_xyz(x / w, y / w, z / w);
}

St_bspline_curve* NurbsRecord(const g5r_CgmNurbsCurve& nurbs)
{
    St_bspline_curve* record = st_new_nurbs_curve();
    record->degree = nurbs.degree;
    record->count = static_cast<int32_t>(nurbs.points.size());
    record->points = st_new_ptr_array<St_coords>(record->count);
    for (int32_t i = 0; i < record->count; ++i) {
        const g5r_CgmXyz& P = nurbs.points[static_cast<std::size_t>(i)];
        record->points[i] = st_new_coords_xyz(P.x, P.y, P.z);
    }
    record->form = 5;
    record->closed = -1;
    record->self_intersect = -1;
    record->knot_count = static_cast<int32_t>(nurbs.knots.size());
    record->multiplicities = st_dup_values(nurbs.multiplicities.data(), record->knot_count);
    record->knots = st_dup_values(nurbs.knots.data(), record->knot_count);
    record->knot_spec = 1;
    std::vector<double> weights = nurbs.weights;
    weights.resize(nurbs.points.size(), 1.0);
    record->weights = st_dup_values(weights.data(), record->count);
    return record;
}

void ReadNurbs(g5r_CgmRecordCursor& in, int dimension, St_curve_entity* curve, double range[2],
               std::int32_t* trailer)
{
    g5r_CgmNurbsCurve nurbs;
    g5r_cgm_layout_nurbs_curve(in, dimension, nurbs);
    // Compressed p-curves store no trims: they run over their whole knots.
    const bool whole = dimension == 2 && in.Context().IsCompressed() && !nurbs.knots.empty();
    const double t1 = whole ? nurbs.knots.front() : KnotValue(nurbs, nurbs.k1, nurbs.d1);
    const double t2 = whole ? nurbs.knots.back() : KnotValue(nurbs, nurbs.k2, nurbs.d2);
    St_trimmed_curve* trimmed = Trim(curve, kKindNurbs, NurbsRecord(nurbs));
    trimmed->value = nurbs.knotBase;
    SetTrim(trimmed->trim1, t1, NurbsPoint(nurbs, t1));
    SetTrim(trimmed->trim2, t2, NurbsPoint(nurbs, t2));
    range[0] = t1;
    range[1] = t2;
    if (trailer) {
        trailer[0] = nurbs.trailer[0];
        trailer[1] = nurbs.trailer[1];
    }
}

// Conic in a parameter plane: trims t / radius (circle) or t / sqrt(a² + b²).
void ReadConic2D(g5r_CgmRecordCursor& in, bool ellipse, St_curve_entity* curve, double range[2])
{
    g5r_CgmConic2D c;
    ellipse ? g5r_cgm_layout_ellipse_2d(in, c) : g5r_cgm_layout_circle_2d(in, c);
    const double divisor = ellipse ? std::sqrt(c.a * c.a + c.b * c.b) : c.a;
    if (!(std::fabs(divisor) > kTiny) || !std::isfinite(divisor)) {
        Pcatiav5r::Binary::g5r_throw_read_error("conic of radius 0");
    }
    St_conic* conic = st_make<St_conic>();
    const g5r_CgmXyz x =
        ellipse ? g5r_CgmXyz{std::cos(c.angle), std::sin(c.angle), 0} : g5r_CgmXyz{1, 0, 0};
    conic->position =
        PlacementSelect({c.u, c.v, 0}, x, {0, 0, 1}, ellipse && c.scale > kTiny ? c.scale : 1.0);
    conic->first = c.a;
    conic->second = ellipse ? c.b : c.secondValue;
    TrimConic(curve, conic, ellipse, c.t0 / divisor, c.t1 / divisor);
    range[0] = c.t0;
    range[1] = c.t1;
}

void ReadLine2D(g5r_CgmRecordCursor& in, St_curve_entity* curve, double range[2])
{
    g5r_CgmLine2D l;
    g5r_cgm_layout_line_2d(in, l);
    const g5r_CgmXyz start{l.uo + l.t0 * l.du, l.vo + l.t0 * l.dv, 0};
    const g5r_CgmXyz end{l.uo + l.t1 * l.du, l.vo + l.t1 * l.dv, 0};
    curve->kind = kKindLine;
    curve->item = NewLine(start, end, {l.uo, l.vo, 0}, {l.du, l.dv, 0}, Distance(start, end), 1.0);
    range[0] = l.t0;
    range[1] = l.t1;
}

// Parabola (153) and hyperbola (154): placement from the two directions.
void ReadPlaneConic(g5r_CgmRecordCursor& in, bool parabola, St_curve_entity* curve, double range[2])
{
    g5r_CgmConicPlane c;
    parabola ? g5r_cgm_layout_parabola_2d(in, c) : g5r_cgm_layout_hyperbola_2d(in, c);
    const g5r_CgmXyz d{c.dx, c.dy, 0};
    const g5r_CgmXyz axis = Cross(d, {c.ex, c.ey, 0});
    St_kind_select* position = PlacementSelect({c.x, c.y, 0}, d, axis);
    range[0] = c.t0;
    range[1] = c.t1;
    if (!parabola) {
        St_conic* hyperbola = st_make<St_conic>();
        hyperbola->position = position;
        hyperbola->first = c.p;
        hyperbola->second = c.q;
        St_trimmed_curve* trimmed = Trim(curve, kKindHyperbola, hyperbola);
        trimmed->trim1[0].set_parameter(c.t0);
        trimmed->trim2[0].set_parameter(c.t1);
        return;
    }
    St_parabola* record = st_make<St_parabola>();
    record->position = position;
    record->focal_distance = c.p / 2;
    St_trimmed_curve* trimmed = Trim(curve, kKindParabola, record);
    // Trim points on the parabola at the stored parameters; the trim
    // parameter is the point's angle about the parabola's placement.
    const double k = 4 * record->focal_distance;
    for (int end = 0; end < 2; ++end) {
        const double t = end == 0 ? c.t0 : c.t1;
        const double X = t * t / std::sqrt(k * k + t * t);
        double Y = std::sqrt(std::fabs(k * X));
        if (t < 0) Y = -Y;
        St_trim_value* trim = end == 0 ? trimmed->trim1 : trimmed->trim2;
        trim[0].set_parameter(std::atan2(Y, X));
        trim[1].set_point(
            st_new_coords_xyz(c.x + X * c.dx + Y * c.ex, c.y + X * c.dy + Y * c.ey, 0));
    }
}

}  // namespace

St_polynomial_curve* g5r_cgm_hermite_polynomial(const g5r_CgmHermite& h)
{
    const auto n = static_cast<int32_t>(h.nodes.size());
    St_polynomial_curve* curve = st_new_polynomial_curve();
    curve->dimension = 3;
    curve->code1 = 1;
    curve->count = n - 1;
    curve->segments = st_new_ptr_array<St_polynomial_segment>(n - 1);
    for (int32_t i = 0; i + 1 < n; ++i) {
        St_polynomial_segment* segment = st_make<St_polynomial_segment>();
        segment->n = 6;
        segment->start = h.nodes[static_cast<std::size_t>(i)];
        segment->end = h.nodes[static_cast<std::size_t>(i + 1)];
        double** axes[3] = {&segment->x, &segment->y, &segment->z};
        for (int c = 0; c < 3; ++c) {
            double* coefficients = st_new_value_array<double>(6);
            if (c < h.dimension) {
                const auto a = static_cast<std::size_t>(i), b = a + 1;
                double values[6] = {h.value[c][a], h.value[c][b],  h.first[c][a],
                                    h.first[c][b], h.second[c][a], h.second[c][b]};
                if (g5r_cgm_hermite_span_to_polynomial(values, segment->end - segment->start) !=
                    0) {
                    values[1] = values[2] = values[3] = values[4] = values[5] = 0;
                }
                for (int k = 0; k < 6; ++k) coefficients[k] = values[k];
            }
            *axes[c] = coefficients;
        }
        curve->segments[i] = segment;
    }
    curve->start = h.nodes.front();
    curve->end = h.nodes.back();
    return curve;
}

namespace {

void ReadHermite(g5r_CgmRecordCursor& in, int dimension, St_curve_entity* curve, double range[2])
{
    g5r_CgmHermite h;
    g5r_cgm_layout_hermite(in, dimension, h);
    for (std::size_t i = 1; i < h.nodes.size(); ++i) {
        if (!(h.nodes[i] > h.nodes[i - 1])) {
            Pcatiav5r::Binary::g5r_throw_read_error("spline nodes do not increase");
        }
    }
    St_trimmed_curve* trimmed = Trim(curve, kKindPolynomial, g5r_cgm_hermite_polynomial(h));
    trimmed->value = h.spanBase;
    // The 2D spline is trimmed where the record says; the 3D one at its nodes.
    const double t0 = dimension == 2 ? h.t0 : h.nodes.front();
    const double t1 = dimension == 2 ? h.t1 : h.nodes.back();
    trimmed->trim1[0].set_parameter(t0);
    trimmed->trim2[0].set_parameter(t1);
    range[0] = dimension == 2 ? h.nodes.front() : t0;
    range[1] = dimension == 2 ? h.nodes.back() : t1;
}

// Runs a reader on an object's data; a bad record is reported and gives 1.
template <class Read>
int OnObject(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve, Read&& read)
{
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object || !curve) {
        return 1;
    }
    g5r_CgmRecordCursor in(reader, *object);
    try {
        read(in, object->type);
        return 0;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("object %d of type %d: ", key, object->type) + error.what());
        Drop(curve);
        return 1;
    }
}

}  // namespace

St_coords* g5r_cgm_conic_point(const St_conic& conic, bool ellipse, double angle)
{
    const St_axis2_placement_3d* placement = PlacementOf(conic);
    if (!placement || !placement->location || !placement->ref_direction || !placement->axis) {
        return st_new_coords_xyz(0, 0, 0);
    }
    const St_cartesian_point& xr = *placement->ref_direction;
    const St_cartesian_point& zr = *placement->axis;
    g5r_CgmXyz x{xr.x, xr.y, xr.z}, z{zr.x, zr.y, zr.z};
    x = Unit(x);
    const g5r_CgmXyz y = Unit(Cross(Unit(z), x));
    const double scale = placement->scale;
    const double a = conic.first * scale;
    const double b = (ellipse ? conic.second : conic.first) * scale;
    const double c = std::cos(angle), s = std::sin(angle);
    const St_coords& o = *placement->location;
    return st_new_coords_xyz(o.x + a * c * x.x + b * s * y.x, o.y + a * c * x.y + b * s * y.y,
                             o.z + a * c * x.z + b * s * y.z);
}

int g5r_cgm_read_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                       double range[2], std::int32_t trailer[2])
{
    trailer[0] = trailer[1] = 0;
    switch (g5r_CgmType{reader.GetObjectType(key)}) {
        case g5r_CgmType::Line2D:
        case g5r_CgmType::Circle2D:
        case g5r_CgmType::Ellipse2D:
        case g5r_CgmType::Parabola2D:
        case g5r_CgmType::Hyperbola2D:
        case g5r_CgmType::EquationPCurve:
        case g5r_CgmType::Hermite2D:
        case g5r_CgmType::Nurbs2D:
            break;
        default:
            return 1;
    }
    return OnObject(reader, key, curve, [&](g5r_CgmRecordCursor& in, std::int32_t type) {
        switch (g5r_CgmType{type}) {
            case g5r_CgmType::EquationPCurve:
                g5r_cgm_record_equation_pcurve(in, curve, range);
                break;
            case g5r_CgmType::Line2D:
                ReadLine2D(in, curve, range);
                break;
            case g5r_CgmType::Circle2D:
                ReadConic2D(in, false, curve, range);
                break;
            case g5r_CgmType::Ellipse2D:
                ReadConic2D(in, true, curve, range);
                break;
            case g5r_CgmType::Parabola2D:
                ReadPlaneConic(in, true, curve, range);
                break;
            case g5r_CgmType::Hyperbola2D:
                ReadPlaneConic(in, false, curve, range);
                break;
            case g5r_CgmType::Hermite2D:
                ReadHermite(in, 2, curve, range);
                break;
            default:
                ReadNurbs(in, 2, curve, range, trailer);
                break;
        }
    });
}

int g5r_cgm_read_space_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                             double range[2])
{
    switch (g5r_CgmType{reader.GetObjectType(key)}) {
        case g5r_CgmType::Line:
        case g5r_CgmType::Circle:
        case g5r_CgmType::Ellipse:
        case g5r_CgmType::Hermite:
        case g5r_CgmType::Nurbs:
            break;
        default:
            return 1;
    }
    return OnObject(reader, key, curve, [&](g5r_CgmRecordCursor& in, std::int32_t type) {
        if (type == g5r_CgmType::Line) {
            g5r_CgmLine l;
            g5r_cgm_layout_line(in, l);
            auto at = [&l](double t) {
                return g5r_CgmXyz{l.origin.x + t * l.scale * l.direction.x,
                                  l.origin.y + t * l.scale * l.direction.y,
                                  l.origin.z + t * l.scale * l.direction.z};
            };
            const g5r_CgmXyz start = at(l.t0), end = at(l.t1);
            curve->kind = kKindLine;
            curve->item = NewLine(start, end, l.origin, l.direction, Distance(start, end), l.scale);
            range[0] = l.t0;
            range[1] = l.t1;
        } else if (type == g5r_CgmType::Circle || type == g5r_CgmType::Ellipse) {
            g5r_CgmConic3D c;
            const bool ellipse = type == g5r_CgmType::Ellipse;
            ellipse ? g5r_cgm_layout_ellipse(in, c) : g5r_cgm_layout_circle(in, c);
            const double divisor =
                ellipse ? std::sqrt(c.radius * c.radius + c.semiAxis2 * c.semiAxis2) : c.radius;
            if (!(std::fabs(divisor) > kTiny) || !std::isfinite(divisor)) {
                Pcatiav5r::Binary::g5r_throw_read_error("conic of radius 0");
            }
            St_conic* conic = st_make<St_conic>();
            conic->position = PlacementSelect(c.centre, c.first, Cross(c.first, c.second));
            conic->first = c.radius;
            conic->second = ellipse ? c.semiAxis2 : c.secondValue;
            TrimConic(curve, conic, ellipse, c.t0 / divisor, c.t1 / divisor);
            range[0] = c.t0 / divisor;
            range[1] = c.t1 / divisor;
        } else if (type == g5r_CgmType::Hermite) {
            ReadHermite(in, 3, curve, range);
        } else {
            ReadNurbs(in, 3, curve, range, nullptr);
        }
    });
}
