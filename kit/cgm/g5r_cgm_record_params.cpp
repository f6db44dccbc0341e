#include "kit/cgm/g5r_cgm_record_params.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr double kTiny = 1e-8;
constexpr double kClose = 0.00001;
// Curves on surfaces nest only a few levels; a cycle in a hostile file
// must not recurse without end.
constexpr int kMaxPathDepth = 16;

// The list of a curve on a surface, its first `wanted` entries handed out
// (every one when wanted < 0), then the values after the entries (zeros
// when fewer entries were handed out than stored), a kind-1 last entry's
// start and end repeated.
void ReadList(const g5r_CgmObject& object, g5r_CgmRecordCursor& in, std::int32_t wanted,
              g5r_CgmParameterList& out)
{
    g5r_CgmCurveOnSurface list;
    g5r_cgm_layout_curve_on_surface(in, object.ChildCount(), list);
    const auto count = static_cast<std::int32_t>(list.entries.size());
    const std::int32_t handed = wanted < 0 || wanted > count ? count : wanted;
    out.arrays.resize(static_cast<std::size_t>(handed));
    for (std::int32_t i = 0; i < handed; ++i) {
        const g5r_CgmParameterEntry& entry = list.entries[static_cast<std::size_t>(i)];
        out.arrays[static_cast<std::size_t>(i)] = {entry.breaks, entry.targets};
        out.values = entry.values;
        out.lastKind = entry.kind;
    }
    const double tail[3] = {list.t0, list.t1, list.hasTolerance ? list.tolerance : 0.0};
    for (const double value : tail) out.values.push_back(handed < count ? 0.0 : value);
    if (out.lastKind == 1 && out.values.size() >= 5) {
        out.values[3] = out.values[0];
        out.values[4] = out.values[1];
    }
    out.count = handed;
    out.left = in.Remaining();
}

// The point-on-curves geometry (14) under a vertex's point (13); a vertex
// use may name the vertex, its point or that geometry. -1 when none.
std::int32_t PointOnCurvesOf(g5r_CgmReader& reader, std::int32_t vertex)
{
    std::int32_t geometry = vertex;
    for (int depth = 0; depth < 3 && geometry != -1 &&
                        reader.GetObjectType(geometry) != g5r_CgmType::PointOnCurves;
         ++depth) {
        geometry = reader.GetChild(geometry, 0);
    }
    return geometry != -1 && reader.GetObjectType(geometry) == g5r_CgmType::PointOnCurves ? geometry
                                                                                          : -1;
}

// failedAt: the least depth at which the search from an object found
// nothing. Objects shared by many parents (as a damaged stream can make
// them) are then searched once per depth, not once per path.
bool FindPath(g5r_CgmReader& reader, std::int32_t target, std::int32_t at, int depth,
              std::vector<std::int32_t>& objects, std::vector<std::int32_t>& indexes,
              std::unordered_map<std::int32_t, int>& failedAt)
{
    if (depth >= kMaxPathDepth) return false;
    if (const auto failed = failedAt.find(at); failed != failedAt.end() && failed->second <= depth)
        return false;
    const std::int32_t children = reader.GetChildCount(at);
    for (std::int32_t i = 0; i < children; ++i) {
        const std::int32_t child = reader.GetChild(at, i);
        const bool found = child == target;
        if (found || (g5r_cgm_is_curve_on_surface(reader.GetObjectType(child)) &&
                      FindPath(reader, target, child, depth + 1, objects, indexes, failedAt))) {
            objects.push_back(at);
            indexes.push_back(i);
            return true;
        }
    }
    failedAt[at] = depth;
    return false;
}

// Replaces a trim point (releasing the old one) by the basis point at t.
void SetTrimSelects(St_trim_value trim[2], const St_curve_entity* basis, double t)
{
    for (int i = 0; i < 2; ++i) {
        if (trim[i].kind == kStTrimParameter) {
            trim[i].set_parameter(t);
        } else if (trim[i].kind == kStTrimPoint) {
            St_coords point;
            if (st_curve_eval_point(basis, t, &point) == 0) {
                st_release_coords(trim[i].point());
                trim[i].set_point(st_new_coords_xyz(point.x, point.y, point.z));
            }
        }
    }
}

bool Limited(double value) { return !g5r_cgm_is_unbounded(value); }

// The span base of a B-spline basis: the record's, or the first zero knot.
std::int64_t SpanBase(const St_trimmed_curve& trimmed, const St_bspline_curve& spline)
{
    if (trimmed.value != -9999 && trimmed.value != -1) return trimmed.value;
    for (std::int32_t i = 0; i < spline.knot_count; ++i) {
        if (std::fabs(spline.knots[i]) < kTiny) return i;
    }
    return 0;
}

// Record parameters of a B-spline basis; false for a span outside the knots.
bool SplineParameters(const St_trimmed_curve& trimmed, const St_bspline_curve& spline,
                      double& start, std::int32_t startSpan, bool startRelative, double& end,
                      std::int32_t endSpan, bool endRelative)
{
    if (!spline.knots || spline.knot_count < 1) return false;
    const std::int64_t base = SpanBase(trimmed, spline);
    auto knot = [&](std::int64_t index, double& value) {
        if (index < 0 || index >= spline.knot_count) return false;
        value = spline.knots[index];
        return true;
    };
    double k0 = 0, k1 = 0;
    const bool haveStart = knot(base + startSpan - 1, k0);
    const bool haveEnd = knot(base + endSpan - 1, k1);
    if (Limited(start) && startRelative) {
        if (!haveStart) return false;
        start += k0;
    }
    if (Limited(end) && endRelative) {
        if (!haveEnd) return false;
        end += k1;
    }
    if (haveStart && haveEnd && std::fabs(start - end) < kClose && startSpan != endSpan) {
        start = k0;
        end = k1;
    }
    double n0 = 0, n1 = 0;
    // Two unlimited ends are not one parameter.
    if (Limited(start) && Limited(end) && std::fabs(start - end) < kTiny &&
        knot(base + startSpan, n0) && knot(base + endSpan, n1)) {
        start = n0;
        end = n1;
    }
    return true;
}

// Record parameters of a polynomial basis; false for a span outside it.
bool PolynomialParameters(const St_trimmed_curve& trimmed, const St_polynomial_curve& poly,
                          double& start, std::int32_t startSpan, bool startRelative, double& end,
                          std::int32_t endSpan, bool endRelative)
{
    if (!poly.segments || poly.count < 1) return false;
    const std::int64_t base = trimmed.value == -9999 ? 0 : trimmed.value;
    auto segmentStart = [&](std::int64_t index, double& value) {
        if (index < 0 || index >= poly.count || !poly.segments[index]) return false;
        value = poly.segments[index]->start;
        return true;
    };
    double s0 = 0, s1 = 0;
    if (Limited(start) && startRelative) {
        if (!segmentStart(base + startSpan - 1, s0)) return false;
        start += s0;
    }
    if (Limited(end) && endRelative) {
        if (!segmentStart(base + endSpan - 1, s1)) return false;
        end += s1;
    }
    if (std::fabs(end - start) < 2e-6 || (start >= poly.end - kTiny && end > poly.end + kTiny)) {
        start = poly.start;
        end = poly.end;
    }
    start = std::fmax(start, poly.start);
    end = std::fmin(end, poly.end);
    return true;
}

int BoundLine(St_line* line, double start, std::int32_t startSpan, double end, std::int32_t endSpan)
{
    if (!line->further_point || !line->direction || !line->direction->orientation) return 0;
    const St_coords& o = *line->further_point;
    St_cartesian_point& d = *line->direction->orientation;
    auto move = [&](St_coords*& point, double t) {
        st_release_coords(point);
        point = st_new_coords_xyz(o.x + t * line->last * d.x, o.y + t * line->last * d.y,
                                  o.z + t * line->last * d.z);
    };
    // A line has one span; compressed points on curves store none for it
    // (span 0), and left unbounded the line would be placed whole.
    if ((startSpan == 1 || startSpan == 0) && Limited(start)) move(line->start, start);
    if ((endSpan == 1 || endSpan == 0) && Limited(end)) move(line->end, end);
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0) {
        d.x /= length;
        d.y /= length;
        d.z /= length;
    }
    if (line->start && line->end) {
        const double dx = line->end->x - line->start->x, dy = line->end->y - line->start->y,
                     dz = line->end->z - line->start->z;
        line->direction->magnitude = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return 1;
}

}  // namespace

int g5r_cgm_read_curve_parameter_list(g5r_CgmReader& reader, std::int32_t key, std::int32_t wanted,
                                      g5r_CgmParameterList& out)
{
    out = g5r_CgmParameterList{};
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return 1;
    g5r_CgmRecordCursor in(reader, *object);
    try {
        ReadList(*object, in, wanted, out);
        return 0;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("parameter list of object %d: ", key) + error.what());
        out = g5r_CgmParameterList{};
        return 1;
    }
}

double g5r_cgm_vertex_parameter(g5r_CgmReader& reader, std::int32_t vertex, std::int32_t curve,
                                std::int32_t& span)
{
    span = 1;
    // The pairs sit in the point-on-curves geometry.
    const std::int32_t geometry = PointOnCurvesOf(reader, vertex);
    if (geometry == -1) return g5r_kCgmUnlimited;
    std::int32_t position = -1;
    const std::int32_t children = reader.GetChildCount(geometry);
    for (std::int32_t i = 0; i < children; ++i) {
        if (reader.GetChild(geometry, i) == curve) position = i;
    }
    g5r_CgmObject* object = position < 0 ? nullptr : reader.LoadObject(geometry);
    if (!object) return g5r_kCgmUnlimited;
    g5r_CgmRecordCursor in(reader, *object);
    try {
        g5r_CgmPointOnCurves pairs;
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), pairs);
        if (static_cast<std::size_t>(position) >= pairs.parameters.size()) {
            return g5r_kCgmUnlimited;
        }
        const g5r_CgmCurveParameter& pair = pairs.parameters[static_cast<std::size_t>(position)];
        // Compressed records store no span for lines and conics (they have
        // one), nor for a range end: spans count from 1, and a span of 0
        // would leave that end of the curve unbounded. A spline's stored
        // span stays as it is: one that stores its node at 0 counts span 0
        // and below from the nodes before it.
        const std::int32_t type = reader.GetObjectType(curve);
        const bool spline = type == g5r_CgmType::Hermite2D || type == g5r_CgmType::Nurbs2D ||
                            type == g5r_CgmType::Hermite || type == g5r_CgmType::Nurbs;
        span = pair.span >= 1 || (spline && pair.from == g5r_CgmCurveParameter::stored) ? pair.span
                                                                                        : 1;
        // A range end named by its code can be the other one (a line under
        // a curve on surfaces named by its start where that curve is at its
        // end): the curve on surfaces the point also lists says which.
        double t = pair.t;
        if ((pair.from == g5r_CgmCurveParameter::rangeStart ||
             pair.from == g5r_CgmCurveParameter::rangeEnd) &&
            !g5r_cgm_point_parameter(reader, *object, pairs, curve, t)) {
            t = pair.t;
        }
        // A closed p-curve that two edges share stores the range of one of
        // them: a range end named by its code then lies on the other edge.
        // Where the curve on surfaces the point lists carries the point off
        // that range, the point is there.
        double range[2] = {0, 0};
        if ((pair.from == g5r_CgmCurveParameter::rangeStart ||
             pair.from == g5r_CgmCurveParameter::rangeEnd) &&
            g5r_cgm_curve_range(reader, curve, 0, range) && std::isfinite(range[0]) &&
            std::isfinite(range[1])) {
            g5r_CgmPointOnCurves wrapped = pairs;
            wrapped.parameters[static_cast<std::size_t>(position)].t =
                std::numeric_limits<double>::quiet_NaN();
            double mapped = 0;
            const double slack = 1e-9 * std::max(1.0, std::fabs(range[1] - range[0]));
            const double low = std::min(range[0], range[1]) - slack;
            const double high = std::max(range[0], range[1]) + slack;
            if (g5r_cgm_point_parameter(reader, *object, wrapped, curve, mapped) &&
                std::isfinite(mapped) && (mapped < low || mapped > high)) {
                t = mapped;
            }
        }
        return t;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("vertex point %d: ", geometry) + error.what());
        span = 1;
        return g5r_kCgmUnlimited;
    }
}

double g5r_cgm_vertex_parameter_through_wrappers(g5r_CgmReader& reader, std::int32_t vertex,
                                                 std::int32_t curve)
{
    const std::int32_t geometry = PointOnCurvesOf(reader, vertex);
    if (geometry == -1) return g5r_kCgmUnlimited;
    g5r_CgmObject* object = reader.LoadObject(geometry);
    if (!object) return g5r_kCgmUnlimited;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        g5r_CgmPointOnCurves pairs;
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), pairs);
        double t = 0;
        if (g5r_cgm_point_parameter(reader, *object, pairs, curve, t) && std::isfinite(t)) return t;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("vertex point %d: ", geometry) + error.what());
    }
    return g5r_kCgmUnlimited;
}

bool g5r_cgm_find_object_path(g5r_CgmReader& reader, std::int32_t target, std::int32_t start,
                              std::vector<std::int32_t>& objects,
                              std::vector<std::int32_t>& childIndexes)
{
    objects.clear();
    childIndexes.clear();
    std::unordered_map<std::int32_t, int> failedAt;
    return FindPath(reader, target, start, 0, objects, childIndexes, failedAt);
}

int g5r_cgm_map_range_to_curve(g5r_CgmReader& reader, std::int32_t pcurve, std::int32_t edgeCurve,
                               double* values, int count)
{
    // The edge curve wraps the p-curve: the path runs from it down, and each
    // level maps its own parameter onto the child taken, the edge curve's
    // level first. (A p-curve wraps nothing, so no path runs the other way.)
    std::vector<std::int32_t> objects, indexes;
    if (!g5r_cgm_find_object_path(reader, pcurve, edgeCurve, objects, indexes)) return 0;
    int result = 0;
    for (std::size_t level = objects.size(); level-- > 0;) {
        const auto k = static_cast<std::size_t>(indexes[level]);
        if (indexes[level] <= 0) continue;
        g5r_CgmObject* object = reader.LoadObject(objects[level]);
        if (!object) continue;
        g5r_CgmCurveOnSurfaceValues list;
        try {
            g5r_CgmRecordCursor in(reader, *object);
            std::string why;
            if (!g5r_cgm_decode_curve_on_surface(in, *object, list, why)) continue;
        } catch (const g5r_ReadError& error) {
            reader.Problem(g5r_format("parameter list of object %d: ", objects[level]) +
                           error.what());
            continue;
        }
        if (k > list.stored.entries.size()) continue;
        // An unlimited end stays unlimited.
        for (int i = 0; i < count; ++i) {
            if (Limited(values[i])) g5r_cgm_child_parameter(list, k, values[i], values[i]);
        }
        // A level mapped by a plain range, not by its own breaks or scale.
        const g5r_CgmParameterEntry& entry = list.stored.entries[k - 1];
        if (entry.kind == 1 || entry.kind == 2 || (entry.kind == 5 && entry.breaks.size() < 2)) {
            result = -1002;
        }
    }
    return result;
}

int g5r_cgm_build_bounded_curve(St_curve_entity* curve, double& start, std::int32_t startSpan,
                                bool startRelative, double& end, std::int32_t endSpan,
                                bool endRelative, bool sort)
{
    if (!curve || !curve->item) return 0;
    if (curve->kind == 100) {
        return BoundLine(static_cast<St_line*>(curve->item), start, startSpan, end, endSpan);
    }
    St_curve_entity* holder = curve;
    if (curve->kind == 181) {
        holder = static_cast<St_offset_curve*>(curve->item)->basis_curve;
    }
    if (!holder || holder->kind != kStKindTrimmedCurve || !holder->item) return 0;
    St_trimmed_curve& trimmed = *static_cast<St_trimmed_curve*>(holder->item);
    const St_curve_entity* basis = trimmed.basis_curve;
    if (!basis || !basis->item) return 0;
    double a = start, b = end;
    double low = -g5r_kCgmUnlimited, high = g5r_kCgmUnlimited;
    switch (basis->kind) {
        case 111: {
            const auto& circle = *static_cast<const St_conic*>(basis->item);
            if (!(std::fabs(circle.first) > kTiny)) return 0;
            if (Limited(start)) a = start / circle.first * circle.second;
            if (Limited(end)) b = end / circle.first * circle.second;
            break;
        }
        case 112: {
            const auto& ellipse = *static_cast<const St_conic*>(basis->item);
            const double scale =
                ellipse.position && ellipse.position->item
                    ? static_cast<const St_axis2_placement_3d*>(ellipse.position->item)->scale
                    : 1.0;
            const double divisor =
                std::sqrt(ellipse.first * ellipse.first + ellipse.second * ellipse.second);
            if (!(divisor > kTiny)) return 0;
            if (Limited(start)) start *= scale;
            if (Limited(end)) end *= scale;
            a = Limited(start) ? start / divisor : start;
            b = Limited(end) ? end / divisor : end;
            break;
        }
        case 124:
        case 126: {
            const auto& spline = *static_cast<const St_bspline_curve*>(basis->item);
            double s = start, e = end;
            if (!SplineParameters(trimmed, spline, s, startSpan, startRelative, e, endSpan,
                                  endRelative)) {
                return 0;
            }
            start = a = s;
            end = b = e;
            low = spline.knots[0];
            high = spline.knots[spline.knot_count - 1];
            break;
        }
        case 113:
        case 114:
            break;
        case 151: {
            const auto& poly = *static_cast<const St_polynomial_curve*>(basis->item);
            double s = start, e = end;
            if (!PolynomialParameters(trimmed, poly, s, startSpan, startRelative, e, endSpan,
                                      endRelative)) {
                return 0;
            }
            start = a = s;
            end = b = e;
            break;
        }
        default:
            return 0;
    }
    if (sort && Limited(a) && Limited(b) && a > b) {
        std::swap(a, b);
        std::swap(start, end);
    }
    if (Limited(a)) {
        if (a < low || a > high) a = start = low;
        SetTrimSelects(trimmed.trim1, basis, a);
    }
    if (!Limited(b)) return 1;
    if (b < low || b > high) b = end = high;
    SetTrimSelects(trimmed.trim2, basis, b);
    return 1;
}

int g5r_cgm_set_curve_parameter_scale(St_curve_entity* curve, double scale)
{
    if (!curve || !curve->item) return 0;
    if (curve->kind == 100) {
        static_cast<St_line*>(curve->item)->last = scale;
        return 1;
    }
    St_curve_entity* holder = curve;
    if (curve->kind == 181) holder = static_cast<St_offset_curve*>(curve->item)->basis_curve;
    if (!holder || holder->kind != kStKindTrimmedCurve || !holder->item) return 0;
    St_curve_entity* basis = static_cast<St_trimmed_curve*>(holder->item)->basis_curve;
    if (basis && basis->kind == 111 && basis->item) {
        static_cast<St_conic*>(basis->item)->second = scale;
    }
    return 1;
}

int g5r_cgm_curve_point_at_parameter(const St_curve_entity* curve, double& t, std::int32_t span,
                                     St_coords* point)
{
    if (!curve || !curve->item || !point) return 0;
    if (curve->kind == 100) {
        const auto* line = static_cast<const St_line*>(curve->item);
        if (!line->further_point || !line->direction || !line->direction->orientation) return 0;
        const St_cartesian_point& d = *line->direction->orientation;
        point->dimension = 3;
        point->x = line->further_point->x + t * d.x;
        point->y = line->further_point->y + t * d.y;
        point->z = line->further_point->z + t * d.z;
        return 0;
    }
    if (curve->kind == 124 || curve->kind == 126) {
        st_curve_eval_point(curve, t, point);
        return 0;
    }
    if (curve->kind != kStKindTrimmedCurve) return 0;
    const auto& trimmed = *static_cast<const St_trimmed_curve*>(curve->item);
    const St_curve_entity* basis = trimmed.basis_curve;
    if (!basis || !basis->item) return -1002;
    double u = t;
    switch (basis->kind) {
        case 111: {
            const double r = static_cast<const St_conic*>(basis->item)->first;
            if (!(r > kTiny)) return -1002;
            u = t / r;
            break;
        }
        case 112: {
            const auto& ellipse = *static_cast<const St_conic*>(basis->item);
            if (!(std::fabs(ellipse.first) > kTiny)) return -1002;
            u = t / std::sqrt(ellipse.first * ellipse.first + ellipse.second * ellipse.second);
            break;
        }
        case 124:
        case 126: {
            const auto& spline = *static_cast<const St_bspline_curve*>(basis->item);
            if (span == 0) break;  // already a record parameter
            if (span < 1 || span > spline.knot_count || !spline.knots) return -1002;
            u = t + spline.knots[span - 1];
            break;
        }
        case 151: {
            // Each segment runs over its own local parameter; the record
            // parameter is the span's start plus t (t itself for span 0),
            // evaluated on the segment that holds it rather than on the
            // span's polynomial far beyond its end.
            const auto& poly = *static_cast<const St_polynomial_curve*>(basis->item);
            if (span < 0 || span > poly.count || !poly.segments || poly.count < 1) return -1002;
            for (std::int32_t i = 0; i < poly.count; ++i) {
                if (!poly.segments[i]) return -1002;
            }
            const double global = span == 0 ? t : t + poly.segments[span - 1]->start;
            std::int32_t at = span == 0 ? 0 : span - 1;
            while (at + 1 < poly.count && global > poly.segments[at]->end) ++at;
            while (at > 0 && global < poly.segments[at]->start) --at;
            t = global;
            st_polynomial_segment_eval(poly.segments[at], global - poly.segments[at]->start, point);
            return 0;
        }
        default:
            return -1002;
    }
    t = u;
    st_curve_eval_point(basis, u, point);
    return 0;
}
