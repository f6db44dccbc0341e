/*
 * Builds curve records from stored curve objects, both for curves in a surface's parameter plane
 * and for curves in space. The two entry functions filter by type, then OnObject loads the object,
 * opens a cursor and runs a reader that decodes the values and fills the caller's curve reference
 * and range. Lines are stored directly with their ends, while circles, ellipses, polynomial
 * splines and NURBS are wrapped in a trimmed curve. A bad record is thrown as g5r_ReadError, which
 * OnObject turns into a report and a 1. Plane circles and ellipses may have their centre moved
 * afterwards.
 */
#include "kit/cgm/g5r_cgm_record_curves.h"

#include <cmath>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_pcurves.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

using namespace g5r_cgm_geometry;

// A kind stands beside an untyped item pointer and tells which type to cast it to, so kind and
// item must be set together and must agree.
constexpr int32_t kKindLine = 100;
constexpr int32_t kKindCircle = 111;
constexpr int32_t kKindEllipse = 112;
constexpr int32_t kKindNurbs = 126;
constexpr int32_t kKindPolynomial = 151;
constexpr int32_t kKindPlacement = 13;

// The vector is stored with the length it has; g5r_cgm_conic_point scales directions to unit
// length itself when it uses them.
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

// The kind is not tested: the cast relies on the position having been made by PlacementSelect,
// which stores this type. A conic without a position gives null.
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

// The ends are kept as points of their own, while further_point takes the line's stored origin,
// which need not be either end. The magnitude is given apart from the direction, and the scale
// goes to last.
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

// Decodes the object's values; values that make no curve are a bad record.
g5r_CgmCurveValues Decode(g5r_CgmRecordCursor& in, std::int32_t type)
{
    g5r_CgmCurveValues values;
    std::string why;
    // The reason is passed as an argument of "%s", so a percent sign in it cannot be taken for a
    // format.
    if (!g5r_cgm_decode_curve(in, type, values, why)) {
        Pcatiav5r::Binary::g5r_throw_read_error("%s", why.c_str());
    }
    return values;
}

St_coords* Coords(const g5r_CgmXyz& p) { return st_new_coords_xyz(p.x, p.y, p.z); }

// Copies the decoded form into a record with arrays of its own, so the decoded values can go out
// of scope afterwards. Knots are stored once each with a multiplicity: 0, 0, 0, 1, 1, 1 becomes
// knots 0, 1 with multiplicities 3, 3.
St_bspline_curve* NurbsRecord(const g5r_CgmCurveValues& nurbs)
{
    const g5r_CgmNurbsForm& form = nurbs.nurbs;
    St_bspline_curve* record = st_new_nurbs_curve();
    record->degree = form.degree;
    record->count = static_cast<int32_t>(form.points.size());
    record->points = st_new_ptr_array<St_coords>(record->count);
    for (int32_t i = 0; i < record->count; ++i) {
        record->points[i] = Coords(form.points[static_cast<std::size_t>(i)]);
    }
    record->form = 5;
    record->closed = -1;
    record->self_intersect = -1;
    record->knot_count = static_cast<int32_t>(nurbs.distinctKnots.size());
    // Both arrays are copied with the one knot_count, so there must be a multiplicity for each
    // distinct knot.
    record->multiplicities = st_dup_values(nurbs.multiplicities.data(), record->knot_count);
    record->knots = st_dup_values(nurbs.distinctKnots.data(), record->knot_count);
    record->knot_spec = 1;
    std::vector<double> weights = form.weights;
    // The record holds one weight per point. Missing ones are filled with 1: four points with no
    // weights get 1, 1, 1, 1, which is the curve without weights.
    weights.resize(form.points.size(), 1.0);
    record->weights = st_dup_values(weights.data(), record->count);
    return record;
}

void ReadNurbs(g5r_CgmRecordCursor& in, std::int32_t type, St_curve_entity* curve, double range[2],
               std::int32_t* trailer)
{
    const g5r_CgmCurveValues nurbs = Decode(in, type);
    // Tested before anything is built, since without a range there are no parameters at which to
    // compute the two trim points.
    if (!nurbs.ranged) {
        Pcatiav5r::Binary::g5r_throw_read_error("trim knot index outside %d knots from base %d",
                                                static_cast<int>(nurbs.distinctKnots.size()),
                                                nurbs.knotBase);
    }
    const double t1 = nurbs.range[0], t2 = nurbs.range[1];
    St_trimmed_curve* trimmed = Trim(curve, kKindNurbs, NurbsRecord(nurbs));
    // The knot base travels with the trimmed curve, because the basis record has no place filled
    // with it.
    trimmed->value = nurbs.knotBase;
    SetTrim(trimmed->trim1, t1, Coords(g5r_cgm_curve_values_point(nurbs, t1)));
    SetTrim(trimmed->trim2, t2, Coords(g5r_cgm_curve_values_point(nurbs, t2)));
    range[0] = t1;
    range[1] = t2;
    // Null when the caller has no use for the two numbers, as for space curves.
    if (trailer) {
        trailer[0] = nurbs.trailer[0];
        trailer[1] = nurbs.trailer[1];
    }
}

// A conic at the decoded values: trims at the record's parameters of the
// stored range (given so for space conics, as stored for plane ones).
void ReadConic(g5r_CgmRecordCursor& in, std::int32_t type, St_curve_entity* curve, double range[2])
{
    const g5r_CgmCurveValues c = Decode(in, type);
    const bool ellipse = type == g5r_CgmType::Ellipse || type == g5r_CgmType::Ellipse2D;
    St_conic* conic = st_make<St_conic>();
    conic->position = PlacementSelect(c.origin, c.x, c.z);
    conic->first = c.a;
    // An ellipse has its second radius here. For a circle the field carries another stored value,
    // so it must not be read as a radius; g5r_cgm_conic_point uses first for both axes then.
    conic->second = ellipse ? c.b : c.secondValue;
    // Trims at t / divisor: a circle record keeps its parameter scale apart.
    const double a0 = c.range[0] / c.divisor, a1 = c.range[1] / c.divisor;
    // Comes after position, first and second are set, because the trim points are computed from
    // the conic itself.
    TrimConic(curve, conic, ellipse, a0, a1);
    // With a stored range of 0 to 20 and a divisor of 10 the trims run from 0 to 2 in both cases;
    // the caller gets 0 to 2 for a space conic but 0 to 20 for a plane one.
    range[0] = c.dimension == 3 ? a0 : c.range[0];
    range[1] = c.dimension == 3 ? a1 : c.range[1];
}

void ReadLine2D(g5r_CgmRecordCursor& in, St_curve_entity* curve, double range[2])
{
    const g5r_CgmCurveValues l = Decode(in, 150);
    const g5r_CgmXyz start = g5r_cgm_curve_values_point(l, l.range[0]);
    const g5r_CgmXyz end = g5r_cgm_curve_values_point(l, l.range[1]);
    // No trimmed curve is made for a line: its record already carries both ends, computed at the
    // two limits of the range.
    curve->kind = kKindLine;
    curve->item = NewLine(start, end, l.origin, l.direction, Distance(start, end), 1.0);
    range[0] = l.range[0];
    range[1] = l.range[1];
}

// Parabola (153) and hyperbola (154): placement from the two directions.
}  // namespace

// Makes one segment for each pair of neighbouring nodes, with six coefficients per axis. Nodes 0,
// 1, 3 give two segments, from 0 to 1 and from 1 to 3. The spline needs at least one node, as its
// first and last are read at the end, and its value, first and second arrays must reach as far as
// the nodes.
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
            // A plane spline fills x and y only, but the z array is still allocated, so that each
            // segment has three arrays of six.
            if (c < h.dimension) {
                const auto a = static_cast<std::size_t>(i), b = a + 1;
                // The order is what the conversion takes: the values at both ends, then the two
                // first and the two second entries. The call replaces them in place by the
                // coefficients.
                double values[6] = {h.value[c][a], h.value[c][b],  h.first[c][a],
                                    h.first[c][b], h.second[c][a], h.second[c][b]};
                if (g5r_cgm_hermite_span_to_polynomial(values, segment->end - segment->start) !=
                    0) {
                    // A span that cannot be converted keeps only its first number; the others are
                    // cleared so that node data is not taken for coefficients.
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

void ReadHermite(g5r_CgmRecordCursor& in, std::int32_t type, St_curve_entity* curve,
                 double range[2])
{
    const g5r_CgmCurveValues values = Decode(in, type);
    const g5r_CgmHermite& h = values.spline;
    St_trimmed_curve* trimmed = Trim(curve, kKindPolynomial, g5r_cgm_hermite_polynomial(h));
    trimmed->value = h.spanBase;
    // The 2D spline is trimmed where the record says; the 3D one at its nodes.
    const bool plane = values.dimension == 2;
    const double t0 = plane ? values.range[0] : h.nodes.front();
    const double t1 = plane ? values.range[1] : h.nodes.back();
    // Only the parameters are set here; unlike the conics and NURBS, a spline gets no trim points.
    trimmed->trim1[0].set_parameter(t0);
    trimmed->trim2[0].set_parameter(t1);
    // For a plane spline trims and range differ on purpose of the caller's use: with nodes from 0
    // to 10 and a record range of 2 to 7, the trims are 2 and 7 while the range returned is 0 to
    // 10. A space spline gives 0 and 10 for both.
    range[0] = plane ? h.nodes.front() : t0;
    range[1] = plane ? h.nodes.back() : t1;
}

// Up to 2010Fall the centre of a circle or ellipse in the parameter plane
// of a NURBS surface is stored relative to the knots at its two knot
// indexes: it is moved by those knot values. Indexes outside the knots, or
// a support that is not a NURBS surface, leave it as stored.
void CorrectConicCentre(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve)
{
    // Must run just once on a curve that was freshly read, since the knot values are added to what
    // is there and a second run would move it again.
    const std::int32_t type = reader.GetObjectType(key);
    St_trimmed_curve* trimmed =
        curve && curve->kind == kStKindTrimmedCurve && curve->item
            ? static_cast<St_trimmed_curve*>(curve->item)
            : nullptr;
    if ((type != g5r_CgmType::Circle2D && type != g5r_CgmType::Ellipse2D) || !trimmed ||
        reader.GetChildCount(key) < 1)
        return;
    // The record is read a second time because the finished curve no longer holds the knot indexes
    // or the flag that says the centre is relative.
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return;
    g5r_CgmConic2D conic;
    {
        g5r_CgmRecordCursor in(reader, *object);
        try {
            type == g5r_CgmType::Circle2D ? g5r_cgm_layout_circle_2d(in, conic)
                                          : g5r_cgm_layout_ellipse_2d(in, conic);
        } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
            // A failure here is reported but does not undo the curve: the caller still returns
            // success, with the centre unmoved.
            reader.Problem(
                Pcatiav5r::Binary::g5r_format("conic %d: its centre is left as stored: ", key) +
                error.what());
            return;
        }
    }
    if (!conic.knotRelative) return;
    g5r_CgmSurfaceHolder support;
    // The support is asked for without limits, as only its knots are wanted and not a part of it.
    double box[4] = {-g5r_kCgmUnlimited, g5r_kCgmUnlimited, -g5r_kCgmUnlimited, g5r_kCgmUnlimited};
    std::int32_t supportType = -1;
    std::int32_t bases[2] = {0, 0};
    if (g5r_cgm_read_surface(reader, reader.GetChild(key, 0), support.reference, box, supportType,
                             bases, 0) != 0 ||
        support.reference->kind != 236 || !support.reference->item) {
        return;
    }
    const auto* nurbs = static_cast<const St_bspline_surface*>(support.reference->item);
    // The indexes count from 1 on top of the base: base 0 and ku 3 give place 2, so knots 0, 5, 12
    // yield a shift of 12. The sum is made in 64 bits so that large stored numbers cannot overflow
    // before the range test.
    const std::int64_t iu = std::int64_t{bases[0]} + conic.ku - 1;
    const std::int64_t iv = std::int64_t{bases[1]} + conic.kv - 1;
    if (!nurbs->u_knots || !nurbs->v_knots || iu < 0 || iu >= nurbs->u_knot_count || iv < 0 ||
        iv >= nurbs->v_knot_count) {
        return;
    }
    const double du = nurbs->u_knots[iu], dv = nurbs->v_knots[iv];
    const St_curve_entity* basis = trimmed->basis_curve;
    if (!basis || !basis->item) return;
    // The basis is a conic because the type was tested above and ReadConic builds nothing else for
    // these two types.
    const auto* shape = static_cast<const St_conic*>(basis->item);
    if (shape->position && shape->position->item) {
        St_coords* location = static_cast<St_axis2_placement_3d*>(shape->position->item)->location;
        if (location) {
            location->x += du;
            location->y += dv;
        }
    }
    // The trim points were computed from the centre as stored, so they need the same shift to stay
    // on the curve: a shift of (12, 4) takes (1, 2) to (13, 6). The trim angles stay, since moving
    // a conic does not change them.
    for (St_trim_value* trim : {trimmed->trim1, trimmed->trim2}) {
        if (St_coords* point = trim[1].point()) {
            point->x += du;
            point->y += dv;
        }
    }
}

// Runs a reader on an object's data; a bad record is reported and gives 1.
template <class Read>
int OnObject(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve, Read&& read)
{
    g5r_CgmObject* object = reader.LoadObject(key);
    // Returns 1 with no report from here, unlike a record that fails while it is read.
    if (!object || !curve) {
        return 1;
    }
    g5r_CgmRecordCursor in(reader, *object);
    try {
        read(in, object->type);
        return 0;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("object %d of type %d: ", key, object->type) + error.what());
        // A reader may throw after it has begun to fill the curve, so the curve is dropped before
        // 1 is returned. Exceptions of other types are not caught here.
        Drop(curve);
        return 1;
    }
}

}  // namespace

// Computes centre + a cos(angle) x + b sin(angle) y, with y built as z cross x. With centre (1, 0,
// 0), x (1, 0, 0), z (0, 0, 1), radius 2 and scale 1, a quarter turn gives (1, 2, 0). The point is
// newly made on each call and is handed to the caller; a conic with an incomplete placement gives
// the origin.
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
    // The placement's scale applies to both radii but not to the centre.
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
    const Kit_FailureSubject subject(key);
    // Cleared before the type is tested, so the caller finds zeros for refused types, for failures
    // in decoding and for curves other than NURBS.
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
        // Other types are turned away without a report, before the object is loaded.
        default:
            return 1;
    }
    const int read = OnObject(reader, key, curve, [&](g5r_CgmRecordCursor& in, std::int32_t type) {
        switch (g5r_CgmType{type}) {
            case g5r_CgmType::EquationPCurve:
            case g5r_CgmType::Parabola2D:
            case g5r_CgmType::Hyperbola2D:
                g5r_cgm_record_fitted_pcurve(in, type, curve, range);
                break;
            case g5r_CgmType::Line2D:
                ReadLine2D(in, curve, range);
                break;
            case g5r_CgmType::Circle2D:
            case g5r_CgmType::Ellipse2D:
                ReadConic(in, type, curve, range);
                break;
            case g5r_CgmType::Hermite2D:
                ReadHermite(in, type, curve, range);
                break;
            // Only Nurbs2D is left for this branch, as the switch above lets no other type
            // through. A type added there needs its own case here, or it would be read as a NURBS.
            default:
                ReadNurbs(in, type, curve, range, trailer);
                break;
        }
    });
    // Every reader of a p-curve (face loops, edges, single entities) gets
    // the centre on the support's knots.
    if (read == 0) CorrectConicCentre(reader, key, curve);
    return read;
}

int g5r_cgm_read_space_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                             double range[2])
{
    const Kit_FailureSubject subject(key);
    switch (g5r_CgmType{reader.GetObjectType(key)}) {
        case g5r_CgmType::Line:
        case g5r_CgmType::Circle:
        case g5r_CgmType::Ellipse:
        case g5r_CgmType::Hermite:
        case g5r_CgmType::Nurbs:
            break;
        // Plane curves are refused here just as space curves are in g5r_cgm_read_curve, so a
        // caller has to choose the function by the kind of curve it expects.
        default:
            return 1;
    }
    return OnObject(reader, key, curve, [&](g5r_CgmRecordCursor& in, std::int32_t type) {
        if (type == g5r_CgmType::Line) {
            const g5r_CgmCurveValues l = Decode(in, type);
            const g5r_CgmXyz start = g5r_cgm_curve_values_point(l, l.range[0]);
            const g5r_CgmXyz end = g5r_cgm_curve_values_point(l, l.range[1]);
            curve->kind = kKindLine;
            // A space line keeps the direction and scale as the record stores them, where a plane
            // line takes the decoded direction and a scale of 1. The ends are computed from the
            // decoded values in both cases.
            curve->item = NewLine(start, end, l.origin, l.storedDirection, Distance(start, end),
                                  l.storedScale);
            range[0] = l.range[0];
            range[1] = l.range[1];
        } else if (type == g5r_CgmType::Circle || type == g5r_CgmType::Ellipse) {
            ReadConic(in, type, curve, range);
        } else if (type == g5r_CgmType::Hermite) {
            ReadHermite(in, type, curve, range);
        } else {
            // Reached by Nurbs alone. This function has no trailer to give back, hence the null.
            ReadNurbs(in, type, curve, range, nullptr);
        }
    });
}
