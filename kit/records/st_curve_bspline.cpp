/*
 * Turns curve references, each a kind with an item, into NURBS curves by two recursive routes, and
 * finds parameters and points on such curves. The exact route reports ownership through its
 * status: 0 for a new record the caller frees, 1 for the curve's own record, which must be neither
 * freed nor changed, and -1 for a failure. The resampled route takes a span count and a scale and
 * copies a NURBS source instead of lending it. The routes meet in the trimmed curve code, where
 * the exact one falls back on the resampled cut. Parameter search and evaluation borrow the same
 * converters and free their temporary curves.
 */
#include "kit/records/st_curve_bspline.h"

#include <cmath>

#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_conic_bspline.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_nurbs_resample.h"
#include "kit/records/st_polynomial.h"

namespace {

// Nested replicas, trims and single-segment composites are followed this
// deep at most.
constexpr int kMaxDepth = 64;

// A new record filled by the converter of a B-spline or straight kind;
// null for other kinds or when the source did not fit its kind.
St_bspline_curve* convert_simple(int32_t kind, const void* item)
{
    St_bspline_curve* result = st_new_nurbs_curve();
    // The cast comes before the kind is known, so b may be read in the B-spline cases alone; the
    // other cases cast the item to their own layout.
    const auto* b = static_cast<const St_bspline_curve*>(item);
    switch (kind) {
        case 100:
            st_line_to_bspline(static_cast<const St_line*>(item), result);
            break;
        case 101:
            st_polyline_to_bspline(static_cast<const St_polyline*>(item), result);
            break;
        case 121:
            st_bspline_curve_121_to_nurbs(b, result);
            break;
        case 122:
            st_bspline_curve_122_to_nurbs(b, result);
            break;
        case 123:
            st_bspline_curve_123_to_nurbs(b, result);
            break;
        case 124:
            st_bspline_curve_knots_to_nurbs(b, result);
            break;
        case 125:
            st_rational_bspline_curve_to_nurbs(b, result);
            break;
        case 151:
            st_polynomial_curve_to_bspline(static_cast<const St_polynomial_curve*>(item), result,
                                           0);
            break;
        default:
            break;
    }
    // The converters' outcome is judged by the control point count. A source that did not fit
    // leaves it at 0, as does an unlisted kind, and the empty record is freed here so that callers
    // need to test for null alone.
    if (result->count == 0) return st_free_bspline_curve(result);
    return result;
}

// Kinds that both routes convert the same way. 126 is left out because it is already NURBS and may
// be lent or copied, and 151 because the exact route converts it while the resampled route
// interpolates it.
bool is_simple(int32_t kind) { return kind == 100 || kind == 101 || (kind >= 121 && kind <= 125); }

// The copy belongs to the caller and can be changed without touching the source.
St_bspline_curve* copy_nurbs(const St_bspline_curve* source)
{
    St_bspline_curve* copy = st_new_nurbs_curve();
    st_copy_nurbs_curve(copy, source);
    return copy;
}

// The kind-22 transformation of a replica applied to the control points.
void transform_points(St_bspline_curve* curve, const St_transformation_select* select)
{
    // An incomplete transformation leaves the points as they are and reports nothing, so the
    // replica then coincides with its parent.
    if (!curve || !select || select->kind != 22 || !select->item) return;
    const auto* t = static_cast<const St_transformation*>(select->item);
    if (!t->x_axis || !t->y_axis || !t->z_axis || !t->origin) return;
    for (int32_t i = 0; i < curve->count; ++i) {
        St_coords* p = curve->points[i];
        if (!p) continue;
        // All three coordinates are saved first, since p->x is overwritten before the y and z sums
        // need its old value. The scale acts on the rotated point but not on the origin: with
        // scale 2, unit axes along x, y and z and origin (10, 0, 0), the point (1, 2, 3) becomes
        // (12, 4, 6).
        const double x = p->x;
        const double y = p->y;
        const double z = p->z;
        p->x = t->scale * (x * t->x_axis->x + y * t->y_axis->x + z * t->z_axis->x) + t->origin->x;
        p->y = t->scale * (x * t->x_axis->y + y * t->y_axis->y + z * t->z_axis->y) + t->origin->y;
        p->z = t->scale * (x * t->x_axis->z + y * t->y_axis->z + z * t->z_axis->z) + t->origin->z;
    }
}

// The parameter of a trim: its own, its companion's, or its point's on
// the basis.
double trim_parameter(const St_trim_value* trim, const St_curve_entity* basis)
{
    if (trim[0].kind == kStTrimParameter) return trim[0].value.parameter;
    if (trim[0].kind == kStTrimPoint) {
        // A stored companion parameter goes before a search for the point, which costs more and
        // works for fewer basis kinds. On a polyline or a polynomial curve, for example,
        // st_conic_point_parameter finds nothing and the result is kStAbsent.
        if (trim[1].kind == kStTrimParameter) return trim[1].value.parameter;
        double t = kStAbsent;
        if (trim[0].value.point && st_conic_point_parameter(trim[0].value.point, basis, &t) == 0)
            return t;
    }
    return kStAbsent;
}

// Both trims' parameters, when each trim carries one (in either entry).
bool trim_parameters(const St_trimmed_curve* trimmed, double* t1, double* t2)
{
    const St_trim_value* ends[2] = {trimmed->trim1, trimmed->trim2};
    double* out[2] = {t1, t2};
    for (int side = 0; side < 2; ++side) {
        const St_trim_value* trim = ends[side];
        if (trim[0].kind == kStTrimParameter)
            *out[side] = trim[0].value.parameter;
        else if (trim[1].kind == kStTrimParameter)
            *out[side] = trim[1].value.parameter;
        else
            return false;
        // An infinite, NaN or missing value counts as no parameter, which keeps it away from the
        // kernel's cut.
        if (!std::isfinite(*out[side]) || *out[side] == kStAbsent) return false;
    }
    return true;
}

// Bases whose exact NURBS form keeps the basis's own parameters, so that
// the trims' parameters hold on it; a polynomial curve's exact form runs
// over 0, 1, 2... whatever its segments' own parameters.
bool exact_form_keeps_parameters(int32_t kind)
{
    // Polylines, 101, are not in the list, so a trimmed polyline goes to the resampled cut like a
    // polynomial curve.
    return kind == 100 || (kind >= 121 && kind <= 126);
}

St_bspline_curve* exact(const St_curve_entity* curve, int32_t* status, int depth);

// A replica's parent converted exactly; a parent's own NURBS record is
// copied before the transformation so that the parent is never changed.
St_bspline_curve* replica_to_bspline(const St_curve_replica* replica, int32_t* status, int depth)
{
    // The status must be valid on entry, because exact writes it when it fails or lends a record
    // and otherwise leaves it alone.
    St_bspline_curve* result = exact(replica->parent, status, depth + 1);
    if (!result) return nullptr;
    // After the copy the status returns to 0, since the result is now the caller's to free. A
    // replica of a replica needs no second copy: the inner call has already returned a record of
    // its own.
    if (*status == 1) {
        result = copy_nurbs(result);
        *status = 0;
    }
    transform_points(result, replica->transformation);
    return result;
}

// Conic bases take the trims directly in their converters, while other bases are converted and
// then cut. A null result leaves with status -1.
St_bspline_curve* trimmed_exact(const St_trimmed_curve* trimmed, int32_t* status, int depth)
{
    const St_curve_entity* basis = trimmed->basis_curve;
    if (!basis || !basis->item) {
        *status = -1;
        return nullptr;
    }
    St_bspline_curve* result = nullptr;
    switch (basis->kind) {
        case 111: {
            const auto* circle = static_cast<const St_conic*>(basis->item);
            // When the sense is false the trims change places, so the converter receives trim2 as
            // its first end and trim1 as its second.
            result = trimmed->sense ? st_circle_to_bspline(circle, trimmed->trim1, trimmed->trim2)
                                    : st_circle_to_bspline(circle, trimmed->trim2, trimmed->trim1);
            break;
        }
        case 112:
            result = st_ellipse_to_bspline(static_cast<const St_conic*>(basis->item),
                                           trimmed->trim1, trimmed->trim2);
            break;
        case 113:
            result = st_hyperbola_to_bspline(static_cast<const St_conic*>(basis->item),
                                             trimmed->trim1, trimmed->trim2);
            break;
        case 114:
            result = st_parabola_to_bspline(static_cast<const St_parabola*>(basis->item),
                                            trimmed->trim1, trimmed->trim2);
            break;
        default: {
            if (depth > kMaxDepth) break;
            // The kernel cuts the basis's exact form between the trims. A
            // basis whose exact form has other parameters, trims given by
            // points alone, and a cut the kernel refuses are cut from the
            // basis's resampled form instead.
            double t1 = 0.0, t2 = 0.0;
            if (exact_form_keeps_parameters(basis->kind) && trim_parameters(trimmed, &t1, &t2))
                result = kit_iwapi_bounded_curve_to_bspline(trimmed);
            if (!result) {
                int32_t spans = -1;
                // A span count of -1 and a scale of 1.0 are the same settings
                // st_curve_to_bspline_default uses. The returned span count is not needed here.
                result = st_trimmed_curve_to_bspline_tol(trimmed, &spans, 1.0);
            }
            if (result) {
                // Attachments already on the result's header are freed before the trimmed curve's
                // header is copied over it; in the reverse order the freshly copied ones would be
                // freed instead.
                st_free_header_attachments(&result->header);
                st_copy_header(&result->header, &trimmed->header);
            }
            break;
        }
    }
    // A trimmed curve that gave nothing is a failed conversion.
    if (!result) *status = -1;
    return result;
}

// Recursion passes depth + 1 through replicas and composites, so a chain that refers back to
// itself ends with -1 instead of running on. Untrimmed hyperbolas and parabolas, 113 and 114,
// reach the default case and fail here; they convert through a trimmed curve.
St_bspline_curve* exact(const St_curve_entity* curve, int32_t* status, int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) {
        *status = -1;
        return nullptr;
    }
    const void* item = curve->item;
    const int32_t kind = curve->kind;
    St_bspline_curve* result = nullptr;
    if (is_simple(kind) || kind == 151) {
        result = convert_simple(kind, item);
        // The source's header is copied onto the result when its kind has one, so the converted
        // curve keeps the header data of the record it came from.
        const St_header* header = st_header_of_kind(kind, curve->item);
        if (result && header) st_copy_header(&result->header, header);
        if (!result) *status = -1;
        return result;
    }
    switch (kind) {
        case 111:
        case 112: {
            const auto* conic = static_cast<const St_conic*>(item);
            // Null trims ask for the whole circle or ellipse.
            result = kind == 111 ? st_circle_to_bspline(conic, nullptr, nullptr)
                                 : st_ellipse_to_bspline(conic, nullptr, nullptr);
            if (result)
                st_copy_header(&result->header, &conic->header);
            else
                *status = -1;
            return result;
        }
        case 126:
            *status = 1;
            // Lends the curve's own record without copying. Callers that want to alter or free it
            // must look for status 1 first, as replica_to_bspline and st_curve_entity_eval do.
            return static_cast<St_bspline_curve*>(curve->item);
        case 130:
            return trimmed_exact(static_cast<const St_trimmed_curve*>(item), status, depth);
        case 150: {
            const auto* replica = static_cast<const St_curve_replica*>(item);
            result = replica_to_bspline(replica, status, depth);
            // The header comes from the parent reference, not from the replica, and replaces the
            // one the inner conversion set.
            if (result && replica->parent)
                st_copy_header(&result->header, &replica->parent->header);
            return result;
        }
        case 160: {
            const auto* composite = static_cast<const St_composite_curve*>(item);
            const St_composite_curve_segment* segment = composite->segment(0);
            // A composite of several segments gives null here without setting the status, so
            // callers have to test the pointer as well as the status.
            if (composite->count != 1 || !segment) return nullptr;
            // The segment's status passes through unchanged: a single segment lying on a NURBS
            // curve lends that curve's record with status 1.
            return exact(segment->parent, status, depth + 1);
        }
        case 181: {
            // The kernel's planar offset of the exact basis.
            const auto* offset = static_cast<const St_offset_curve*>(item);
            result = kit_iwapi_offset_curve_planar(offset);
            if (result)
                st_copy_header(&result->header, &offset->header);
            else
                *status = -1;
            return result;
        }
        default:
            *status = -1;
            return nullptr;
    }
}

// The counterpart of exact without a status; failure shows as null. The span count and scale
// matter to the circle, ellipse and trimmed cases, and the other kinds convert without them.
St_bspline_curve* resampled(const St_curve_entity* curve, int32_t* span_count, double scale,
                            int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) return nullptr;
    const void* item = curve->item;
    const int32_t kind = curve->kind;
    if (is_simple(kind)) return convert_simple(kind, item);
    switch (kind) {
        case 111:
            return st_conic_arc_to_bspline(static_cast<const St_conic*>(item), span_count, scale,
                                           nullptr, nullptr);
        case 112:
            return st_ellipse_arc_to_bspline(static_cast<const St_conic*>(item), span_count, scale,
                                             nullptr, nullptr);
        case 113:
            return st_hyperbola_to_bspline(static_cast<const St_conic*>(item), nullptr, nullptr);
        case 114:
            return st_parabola_to_bspline(static_cast<const St_parabola*>(item), nullptr, nullptr);
        case 126:
            // Copied, where exact would lend the record, because this route has no status to tell
            // the caller that the result is not its own.
            return copy_nurbs(static_cast<const St_bspline_curve*>(item));
        case 130: {
            const auto* trimmed = static_cast<const St_trimmed_curve*>(item);
            const St_curve_entity* basis = trimmed->basis_curve;
            if (basis && basis->kind == 113)
                return st_hyperbola_to_bspline(static_cast<const St_conic*>(basis->item),
                                               trimmed->trim1, trimmed->trim2);
            if (basis && basis->kind == 114)
                return st_parabola_to_bspline(static_cast<const St_parabola*>(basis->item),
                                              trimmed->trim1, trimmed->trim2);
            // A NURBS basis is cut by the kernel first. Its cut keeps the
            // whole curve for trims that run backwards, which the
            // resampled cut takes in order.
            double t1 = 0.0, t2 = 0.0;
            // Trims of 0.2 and 0.8 go to the kernel, while 0.8 and 0.2 skip it. A null from the
            // kernel is no failure yet, as the cut below is tried next.
            if (basis && basis->kind == 126 && trim_parameters(trimmed, &t1, &t2) && t1 < t2) {
                if (St_bspline_curve* cut = kit_iwapi_trimmed_curve_to_bspline(trimmed)) return cut;
            }
            return st_trimmed_curve_to_bspline_or_kernel(trimmed, span_count, scale);
        }
        case 150: {
            int32_t status = 0;
            // Replicas use the exact route even here. The status can be dropped because
            // replica_to_bspline has already copied a lent record, so the result belongs to the
            // caller either way.
            return replica_to_bspline(static_cast<const St_curve_replica*>(item), &status, depth);
        }
        case 151:
            return st_polynomial_curve_interpolate_bspline(
                static_cast<St_polynomial_curve*>(curve->item));
        case 160: {
            // The caller's span count is overwritten with -1 and its scale replaced by 1.0 for the
            // segment, so settings given for a composite have no effect on the result.
            if (span_count) *span_count = -1;
            const auto* composite = static_cast<const St_composite_curve*>(item);
            const St_composite_curve_segment* segment = composite->segment(0);
            if (composite->count != 1 || !segment) return nullptr;
            return resampled(segment->parent, span_count, 1.0, depth + 1);
        }
        case 181:
            return kit_iwapi_offset_curve_planar_any(static_cast<const St_offset_curve*>(item));
        default:
            return nullptr;
    }
}

}  // namespace

St_bspline_curve* st_curve_to_bspline(const St_curve_entity* curve, int32_t* status)
{
    int32_t local = 0;
    // The status may be null, but then the caller cannot tell a lent record from a new one and
    // does not know whether to free it.
    if (!status) status = &local;
    *status = 0;
    return exact(curve, status, 0);
}

St_bspline_curve* st_curve_to_bspline_ex(const St_curve_entity* curve, int32_t* span_count,
                                         double scale)
{
    // The result is a new record even for a NURBS source, so the caller can change it.
    return resampled(curve, span_count, scale, 0);
}

St_bspline_curve* st_curve_to_bspline_entry(const St_curve_entity* curve, int32_t* status)
{
    return st_curve_to_bspline(curve, status);
}

St_bspline_curve* st_curve_to_bspline_default(const St_curve_entity* curve)
{
    int32_t spans = -1;
    return st_curve_to_bspline_ex(curve, &spans, 1.0);
}

// Conics are built directly between their trims. Other bases are first converted whole and then
// cut at the trims' parameters. A basis that is itself trimmed, a replica or a composite has no
// case here and gives null, on which st_trimmed_curve_to_bspline_or_kernel turns to the kernel.
St_bspline_curve* st_trimmed_curve_to_bspline_tol(const St_trimmed_curve* trimmed,
                                                  int32_t* span_count, double scale)
{
    if (!trimmed || !trimmed->basis_curve || !trimmed->basis_curve->item) return nullptr;
    const St_curve_entity* basis = trimmed->basis_curve;
    const void* item = basis->item;
    St_bspline_curve* whole = nullptr;
    switch (basis->kind) {
        case 111:
            return st_conic_arc_to_bspline(static_cast<const St_conic*>(item), span_count, scale,
                                           trimmed->trim1, trimmed->trim2);
        case 112:
            return st_ellipse_arc_to_bspline(static_cast<const St_conic*>(item), span_count, scale,
                                             trimmed->trim1, trimmed->trim2);
        case 113:
            return st_hyperbola_to_bspline(static_cast<const St_conic*>(item), trimmed->trim1,
                                           trimmed->trim2);
        case 114:
            return st_parabola_to_bspline(static_cast<const St_parabola*>(item), trimmed->trim1,
                                          trimmed->trim2);
        case 126:
            whole = copy_nurbs(static_cast<const St_bspline_curve*>(item));
            break;
        case 151:
            whole = st_polynomial_curve_interpolate_bspline(
                static_cast<St_polynomial_curve*>(basis->item));
            break;
        default:
            if (is_simple(basis->kind)) whole = convert_simple(basis->kind, item);
            break;
    }
    if (!whole) return nullptr;
    const double t1 = trim_parameter(trimmed->trim1, basis);
    const double t2 = trim_parameter(trimmed->trim2, basis);
    // Equal or absent trims leave the whole curve.
    if (std::fabs(t1 - t2) < 0.0001 || t1 == kStAbsent || t2 == kStAbsent) return whole;
    St_bspline_curve* cut = st_nurbs_curve_cut_range(whole, t1, t2);
    // The whole curve was made in this function in each branch that reaches this point, so it is
    // freed once the cut exists.
    st_free_bspline_curve(whole);
    return cut;
}

// Returns 0 with the parameter in t, or 1 when the input is missing or the kind has no search.
// Trimmed curves are followed down to their basis, so the parameter is the basis's own and is not
// checked against the trims.
int st_conic_point_parameter(const St_coords* point, const St_curve_entity* curve, double* t)
{
    if (!point || !t || !curve || !curve->item) return 1;
    for (int depth = 0; depth < kMaxDepth && curve && curve->item; ++depth) {
        void* item = curve->item;
        switch (curve->kind) {
            case 100:
                *t = st_line_point_parameter(static_cast<St_line*>(item), point);
                return 0;
            case 111:
                *t = st_circle_point_parameter(static_cast<St_conic*>(item), point);
                return 0;
            case 112:
                *t = st_ellipse_point_parameter(static_cast<St_conic*>(item), point);
                return 0;
            case 113:
                *t = st_hyperbola_point_parameter(static_cast<St_conic*>(item), point);
                return 0;
            case 124: {
                // The search needs a NURBS curve, so a temporary one is built for it and freed
                // before returning.
                St_bspline_curve* nurbs = convert_simple(124, item);
                const int result = st_nurbs_curve_point_parameter(point, nurbs, t);
                st_free_bspline_curve(nurbs);
                return result;
            }
            case 126:
                return st_nurbs_curve_point_parameter(point, static_cast<St_bspline_curve*>(item),
                                                      t);
            case 130:
                curve = static_cast<St_trimmed_curve*>(item)->basis_curve;
                // Leaves the switch but not the loop, which goes on with the basis. After 64
                // nested trims, or at a basis without an item, the function returns 1.
                break;
            default:
                return 1;
        }
    }
    return 1;
}

// Returns 0, or 1 when the kind has no evaluation or a record is missing. B-spline kinds other
// than 126 are converted anew on each call, so code that needs many points does better to convert
// once and evaluate the result.
int st_curve_entity_eval(const St_curve_entity* curve, double t, St_coords* point,
                         St_cartesian_point* derivative)
{
    if (!curve || !curve->item) return 1;
    void* item = curve->item;
    switch (curve->kind) {
        case 100:
            return st_line_eval_point_derivative(static_cast<St_line*>(item), t, point, derivative);
        case 111:
            return st_circle_eval_point_derivative(static_cast<St_conic*>(item), t, point,
                                                   derivative);
        case 112:
            return st_ellipse_eval_point_derivative(static_cast<St_conic*>(item), t, point,
                                                    derivative);
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126: {
            int32_t status = 0;
            St_bspline_curve* nurbs = st_curve_to_bspline(curve, &status);
            if (status == -1 || !nurbs) return 1;
            const int result = st_nurbs_curve_eval_point_derivative(nurbs, t, point, derivative);
            // Status 0 means the conversion made a new record, which is freed here. With status 1
            // the pointer is the curve's own record, and freeing it would destroy the source.
            if (status == 0) st_free_bspline_curve(nurbs);
            return result;
        }
        case 130: {
            const auto* trimmed = static_cast<const St_trimmed_curve*>(item);
            const St_curve_entity* basis = trimmed->basis_curve;
            if (!basis || !basis->item) return 1;
            // Hyperbolas and parabolas are evaluated on the NURBS curve built between their trims,
            // so t is a parameter of that curve, not of the conic.
            if (basis->kind == 113 || basis->kind == 114) {
                St_bspline_curve* nurbs =
                    basis->kind == 113
                        ? st_hyperbola_to_bspline(static_cast<const St_conic*>(basis->item),
                                                  trimmed->trim1, trimmed->trim2)
                        : st_parabola_to_bspline(static_cast<const St_parabola*>(basis->item),
                                                 trimmed->trim1, trimmed->trim2);
                if (!nurbs) return 1;
                const int result =
                    st_nurbs_curve_eval_point_derivative(nurbs, t, point, derivative);
                st_free_bspline_curve(nurbs);
                return result;
            }
            // A trimmed basis is refused, so the call below recurses one level at most. It
            // evaluates the basis at t as given, without limiting t to the trims or applying the
            // sense.
            if (basis->kind == 130) return 1;
            return st_curve_entity_eval(basis, t, point, derivative);
        }
        default:
            return 1;
    }
}

St_bspline_curve* st_trimmed_curve_to_bspline_or_kernel(const St_trimmed_curve* trimmed,
                                                        int32_t* span_count, double scale)
{
    if (St_bspline_curve* cut = st_trimmed_curve_to_bspline_tol(trimmed, span_count, scale))
        return cut;
    // Reached when the basis has no conversion above or its conversion gave nothing; a null
    // trimmed curve ends here as null.
    return trimmed ? kit_iwapi_bounded_curve_to_bspline(trimmed) : nullptr;
}

// Makes the reference point at the selected curve and adds a hold on it. A kind of 0, or a nested
// select without an item, leaves the reference as it was; a kind that is no curve empties it.
void st_curve_entity_copy_kind(const St_kind_select* select, St_curve_entity* reference)
{
    if (!select || !reference) return;
    auto is_curve_kind = [](int32_t kind) {
        return kind == 100 || kind == 101 || (kind >= 111 && kind <= 114) ||
               (kind >= 121 && kind <= 127) || kind == 130 || kind == 140 || kind == 150 ||
               kind == 151 || (kind >= 160 && kind <= 163) || kind == 170 || kind == 171 ||
               kind == 180 || kind == 181 || (kind >= 190 && kind <= 192);
    };
    int32_t kind = select->kind;
    void* item = select->item;
    if (kind == 0) return;
    // Kind 120 wraps another reference, and one level is unwrapped: an inner kind 126 makes the
    // reference a 126 with the inner item. If the inner kind is no curve, the reference takes that
    // kind with a null item.
    if (kind == 120) {
        const auto* inner = static_cast<const St_curve_entity*>(item);
        if (!inner) return;
        kind = inner->kind;
        item = is_curve_kind(kind) ? inner->item : nullptr;
    } else if (!is_curve_kind(kind)) {
        // Our hold is given back; other holders keep the item.
        st_release_item(reference->kind, reference->item, st_kinds::kCurveEntity, nullptr);
        reference->item = nullptr;
        reference->kind = 0;
        return;
    }
    // The reference's previous item is given back before it takes the new one.
    st_release_item(reference->kind, reference->item, st_kinds::kCurveEntity, nullptr);
    reference->kind = kind;
    reference->item = item;
    St_header* header = item ? st_header_of_kind(kind, item) : nullptr;
    // The reference is now one more holder, and this count balances the release made when it later
    // takes another item. A null item has no header and is not counted.
    if (header) ++header->ref_count;
}
