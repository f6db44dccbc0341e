// Parameters through curves on surfaces. A curve on a surface (191-193)
// shares its parameter with its child 0; each further child i has an entry
// i - 1 in the curve's list that maps that parameter onto the child's:
//  kind | values   | map
//  1    | 3        | the same parameter
//  2    | 5: a0 a1 . b0 b1 | linear from a0..a1 to b0..b1
//  3    | 7: ... a b | (t - b) / a (the same when |a| <= 1e-8)
//  5    | 5, n breaks, n targets | piecewise linear from breaks to targets
//       |                        | (outside them: first to last break; with
//       |                        | fewer than two: as kind 2)
// A point on curves (14) often lists the curve on a surface and one of its
// children, not the other child: an edge's ends on the second face's fin
// come through this map, down through curves on surfaces nested in each
// other (V5R19: a 193 over a 192 over the fins). Where a compressed point
// names an end of a closed fin's range by its code, the map picks the end.
// A point's stored parameter on a spline (120, 160) or a NURBS curve in
// parameter space (170), or on a curve on a surface over one, counts from
// the start of its span (1-based; a NURBS curve's spans lie between its
// distinct knots) in every release: from 2011Spring on, an edge's ends at
// t = 2.789 in span 3 and t = 1.760 in span 8 of a spline with nodes 0, 3.38,
// 7.77, ... 29.94 are the curve on a surface's own range ends 10.563 and
// 31.703; in V5R19 an end at 0.647 in span 6 of nodes 0, 0.648, ... 3.240,
// 3.887 is the spline's end. A spline that stores the index of its node at
// 0 counts span 1 from that node and span 0 from the one before: an end at
// 5.188 in span 0 of nodes -89.8 ... -7.484, 0, 0.487 with index 9 is
// -2.297, where the vertex's other curves on the same surfaces put it.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"

namespace {

constexpr int kMaxWrapperDepth = 8;
// Wrappers entered in one search: real edges nest a handful.
constexpr int kMaxWrappersEntered = 1024;

double Linear(double t, double a0, double a1, double b0, double b1)
{
    return b0 + (t - a0) * (b1 - b0) / (a1 - a0);
}

// Piecewise linear through the breaks; outside them, the line from the
// first break to the last.
bool Segments(const g5r_CgmParameterEntry& entry, double t, double& out)
{
    const std::vector<double>& a = entry.breaks;
    const std::vector<double>& b = entry.targets;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t j = 1; j < n; ++j) {
        const double lo = std::min(a[j - 1], a[j]), hi = std::max(a[j - 1], a[j]);
        if (t < lo || t > hi || a[j] == a[j - 1]) continue;
        out = Linear(t, a[j - 1], a[j], b[j - 1], b[j]);
        return true;
    }
    if (n < 2 || a[n - 1] == a[0]) return false;
    out = Linear(t, a[0], a[n - 1], b[0], b[n - 1]);
    return true;
}

// The point's parameter on curve key: counted from its span's start when
// stored, else as given (a range end).
double Absolute(const g5r_CgmReader& reader, std::int32_t key, const g5r_CgmCurveParameter& p)
{
    const bool stored =
        p.from == g5r_CgmCurveParameter::stored || p.from == g5r_CgmCurveParameter::sameAsNext;
    return stored ? g5r_cgm_span_parameter(reader, key, p.t, p.span) : p.t;
}

// Child j's parameter; one that child 0 takes from child 1 is what child 1
// has, a range end included (no span to count from then).
g5r_CgmCurveParameter Parameter(const g5r_CgmPointOnCurves& values, std::size_t j)
{
    g5r_CgmCurveParameter p = values.parameters[j];
    if (p.from == g5r_CgmCurveParameter::sameAsNext && j + 1 < values.parameters.size()) {
        p.from = values.parameters[j + 1].from;
    }
    return p;
}

}  // namespace

double g5r_cgm_span_parameter(const g5r_CgmReader& reader, std::int32_t key, double t,
                              std::int32_t span)
{
    const g5r_CgmObject* curve = reader.FindObject(key);
    // A curve on a surface counts as the curve it shares its parameter with.
    for (int depth = 0; curve != nullptr && g5r_cgm_is_curve_on_surface(curve->type) &&
                        !curve->children.empty() && depth < kMaxWrapperDepth;
         ++depth) {
        curve = reader.FindObject(curve->children[0]);
    }
    if (curve == nullptr) return t;
    const bool nurbs = curve->type == g5r_CgmType::Nurbs2D;
    if (!nurbs && curve->type != g5r_CgmType::Hermite && curve->type != g5r_CgmType::Hermite2D) {
        return t;
    }
    // Only a spline whose nodes run below 0 has spans before span 1.
    if (nurbs && span < 1) return t;
    try {
        g5r_CgmRecordCursor in(reader, *curve);
        if (nurbs) {
            // Spans over the distinct knots, as a spline's over its nodes.
            g5r_CgmNurbsCurve spline;
            g5r_cgm_layout_nurbs_curve(in, 2, spline);
            const auto index = static_cast<std::size_t>(span);
            if (spline.knotBase == 0 && index < spline.knots.size()) {
                return spline.knots[index - 1] + t;
            }
            return t;
        }
        g5r_CgmHermite spline;
        g5r_cgm_layout_hermite_head(in, spline);
        // Earlier heads carry a span base, 0 in every part seen (whose
        // spans count from 1 as later); another base is left as stored.
        if (spline.spanBaseStored && !spline.zeroNodeStored && spline.spanBase != 0) return t;
        // A stored node at 0 starts span 1, the spans before it count down
        // to span 0 and below; else span 1 starts at the first node.
        const std::int64_t base = spline.zeroNodeStored ? spline.spanBase : 0;
        const std::int64_t index = base + std::int64_t{span} - 1;
        if (index >= 0 && index + 1 < static_cast<std::int64_t>(spline.nodes.size())) {
            return spline.nodes[static_cast<std::size_t>(index)] + t;
        }
    } catch (const std::exception& error) {
        g5r_cgm_report(curve->key,
                       "spans of curve " + std::to_string(curve->key) +
                           " do not read, a parameter on it is left as stored: " + error.what());
    }
    return t;
}

bool g5r_cgm_map_wrapped_parameter(const g5r_CgmCurveOnSurface& curve, std::size_t index, double t,
                                   double& out)
{
    if (index == 0) {
        out = t;
        return true;
    }
    if (index > curve.entries.size()) return false;
    const g5r_CgmParameterEntry& entry = curve.entries[index - 1];
    const std::vector<double>& v = entry.values;
    switch (entry.kind) {
        case 1:
            out = t;
            return true;
        case 2:
            if (v.size() < 5 || v[1] == v[0]) return false;
            out = Linear(t, v[0], v[1], v[3], v[4]);
            return true;
        case 3:
            if (v.size() < 7) return false;
            out = std::abs(v[5]) > 1e-8 ? (t - v[6]) / v[5] : t;
            return true;
        case 5:
            // Without two breaks, the linear map its values hold.
            if (entry.breaks.size() >= 2) return Segments(entry, t, out);
            if (v.size() < 5 || v[1] == v[0]) return false;
            out = Linear(t, v[0], v[1], v[3], v[4]);
            return true;
        default:
            return false;
    }
}

namespace {

// The parameter on curve key below the wrapper, whose own parameter is t:
// through the entry of the child that is key, or of the child wrapper that
// holds it (nested curves on surfaces share one edge's ends).
// budget: wrappers still to be entered; a damaged stream whose wrappers name
// each other many times over would otherwise be walked once per path.
bool MapDown(const g5r_CgmReader& reader, const g5r_CgmObject& wrapper, double t, std::int32_t key,
             int depth, double& out, int& budget)
{
    if (depth > kMaxWrapperDepth || wrapper.children.empty() || budget <= 0) return false;
    --budget;
    // Child 0 shares the wrapper's parameter: down it no record is read
    // (nor its layout needed).
    const std::int32_t first = wrapper.children[0];
    if (first == key) {
        out = t;
        return std::isfinite(out);
    }
    const g5r_CgmObject* inner = reader.FindObject(first);
    if (inner != nullptr && inner != &wrapper && g5r_cgm_is_curve_on_surface(inner->type) &&
        MapDown(reader, *inner, t, key, depth + 1, out, budget)) {
        return true;
    }
    g5r_CgmCurveOnSurface curve;
    try {
        g5r_CgmRecordCursor in(reader, wrapper);
        g5r_cgm_layout_curve_on_surface(in, wrapper.ChildCount(), curve);
    } catch (const std::exception& error) {
        g5r_cgm_report(wrapper.key, "curve on surface " + std::to_string(wrapper.key) +
                                        " does not read, a parameter is not carried through it: " +
                                        error.what());
        return false;
    }
    for (std::size_t i = 1; i < wrapper.children.size(); ++i) {
        if (wrapper.children[i] == key) {
            return g5r_cgm_map_wrapped_parameter(curve, i, t, out) && std::isfinite(out);
        }
    }
    for (std::size_t i = 1; i < wrapper.children.size(); ++i) {
        inner = reader.FindObject(wrapper.children[i]);
        double at = 0;
        if (inner == nullptr || inner == &wrapper || !g5r_cgm_is_curve_on_surface(inner->type) ||
            !g5r_cgm_map_wrapped_parameter(curve, i, t, at) || !std::isfinite(at)) {
            continue;
        }
        if (MapDown(reader, *inner, at, key, depth + 1, out, budget)) return true;
    }
    return false;
}

}  // namespace

namespace {

// The parameter on curve key through the curves on surfaces the point lists.
bool ThroughWrappers(const g5r_CgmReader& reader, const g5r_CgmObject& point,
                     const g5r_CgmPointOnCurves& values, std::int32_t key, double& t)
{
    const std::size_t count = std::min(point.children.size(), values.parameters.size());
    for (std::size_t j = 0; j < count; ++j) {
        const g5r_CgmObject* wrapper = reader.FindObject(point.children[j]);
        if (wrapper == nullptr || !g5r_cgm_is_curve_on_surface(wrapper->type) ||
            wrapper->children.empty() || !std::isfinite(values.parameters[j].t)) {
            continue;
        }
        // The wrapper's parameter is its child 0's.
        const double at = Absolute(reader, wrapper->children[0], Parameter(values, j));
        int budget = kMaxWrappersEntered;
        if (MapDown(reader, *wrapper, at, key, 0, t, budget)) return true;
    }
    return false;
}

}  // namespace

bool g5r_cgm_point_parameter(const g5r_CgmReader& reader, const g5r_CgmObject& point,
                             const g5r_CgmPointOnCurves& values, std::int32_t key, double& t)
{
    const std::size_t count = std::min(point.children.size(), values.parameters.size());
    for (std::size_t j = 0; j < count; ++j) {
        const g5r_CgmCurveParameter p = Parameter(values, j);
        if (point.children[j] != key || !std::isfinite(p.t)) continue;
        t = Absolute(reader, key, p);
        // An end of a closed fin's range is also its other end: the curve on
        // a surface over the fin says which one the edge reaches.
        double range[2] = {0, 0}, mapped = 0;
        if ((p.from == g5r_CgmCurveParameter::rangeStart ||
             p.from == g5r_CgmCurveParameter::rangeEnd) &&
            g5r_cgm_curve_range(reader, key, 0, range) &&
            ThroughWrappers(reader, point, values, key, mapped)) {
            const double other = p.from == g5r_CgmCurveParameter::rangeStart ? range[1] : range[0];
            if (std::abs(mapped - other) <= 1e-9 * std::max(1.0, std::abs(range[1] - range[0]))) {
                t = mapped;
            }
        }
        return true;
    }
    return ThroughWrappers(reader, point, values, key, t);
}
