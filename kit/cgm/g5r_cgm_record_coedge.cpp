#include "kit/cgm/g5r_cgm_record_coedge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/cgm/g5r_cgm_curve_math.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_header.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr double kTiny = 1e-8;
// Wrappers of curves on surfaces nest only a few levels.
constexpr int kMaxWrapperDepth = 16;

bool Found(double value) { return std::fabs(value - g5r_kCgmUnlimited) > kTiny; }

// The vertex use at a vertex of the neighbouring edge: its child 3 when the
// vertex is its start (child 1), child 4 when it is its end (child 2).
std::int32_t VertexUse(g5r_CgmReader& reader, std::int32_t edge, std::int32_t vertex)
{
    if (reader.GetChild(edge, 1) == vertex) return reader.GetChild(edge, 3);
    if (reader.GetChild(edge, 2) == vertex) return reader.GetChild(edge, 4);
    return -1;
}

// A half of a closed edge split in two may list one end only on the
// p-curve: completed from the other half (g5r_cgm_complete_split_half).
void CompleteSplitHalf(g5r_CgmReader& reader, std::int32_t edge, std::int32_t pcurve,
                       double value[2], std::int32_t span[2], std::uint8_t found[2])
{
    const std::vector<std::int32_t> partners = g5r_cgm_split_partners(reader, edge);
    double range[2] = {0, 0};
    if (partners.empty() || !g5r_cgm_curve_range(reader, pcurve, 0, range)) return;
    g5r_CgmHalfEnds own;
    for (int i = 0; i < 2; ++i) {
        own.t[i] = value[i];
        own.listed[i] = found[i] != 0;
    }
    for (std::int32_t partner : partners) {
        g5r_CgmHalfEnds other;
        std::int32_t spans[2] = {1, 1};
        for (int i = 0; i < 2; ++i) {
            other.t[i] =
                g5r_cgm_vertex_parameter(reader, reader.GetChild(partner, 3 + i), pcurve, spans[i]);
            other.listed[i] = Found(other.t[i]);
        }
        if (!other.listed[0] && !other.listed[1]) continue;
        std::int32_t a = 0, b = 0, c = 0, d = 0;
        const bool crossed = g5r_cgm_edge_vertices(reader, edge, a, b) &&
                             g5r_cgm_edge_vertices(reader, partner, c, d) && c == b;
        g5r_cgm_complete_split_half(own, other, crossed, range, edge < partner);
        for (int i = 0; i < 2; ++i) {
            if (!found[i] && own.listed[i]) span[i] = spans[crossed ? 1 - i : i];
            value[i] = own.t[i];
            found[i] = own.listed[i] ? 1 : 0;
        }
        return;
    }
}

// The parameters of a p-curve at its edge's two ends, as the edge's points
// on curves give them (a range end named by its code, or a parameter
// carried through the curves on surfaces the point lists); false unless
// both read.
bool EdgeEndsOn(const g5r_CgmReader& reader, std::int32_t edge, std::int32_t pcurve, double t[2])
{
    const g5r_CgmHalfEnds ends = g5r_cgm_edge_ends_on(reader, edge, pcurve);
    if (!ends.listed[0] || !ends.listed[1]) return false;
    t[0] = ends.t[0];
    t[1] = ends.t[1];
    return true;
}

}  // namespace

g5r_CgmCoedgeItem::g5r_CgmCoedgeItem(g5r_CgmCoedgeItem&& other) noexcept
{
    *this = std::move(other);
}

g5r_CgmCoedgeItem& g5r_CgmCoedgeItem::operator=(g5r_CgmCoedgeItem&& other) noexcept
{
    if (this != &other) {
        Release();
        pcurve = other.pcurve;
        edge = other.edge;
        curve = std::exchange(other.curve, nullptr);
        points = std::move(other.points);
        other.points.clear();
        start = other.start;
        end = other.end;
        startSpan = other.startSpan;
        endSpan = other.endSpan;
        startFound = other.startFound;
        endFound = other.endFound;
        startRelative = other.startRelative;
        endRelative = other.endRelative;
    }
    return *this;
}

void g5r_CgmCoedgeItem::Release()
{
    for (St_coords* point : points) st_release_coords(point);
    points.clear();
    if (curve) {
        st_free_curve_entity(curve);
        curve = nullptr;
    }
}

std::uint8_t g5r_cgm_read_edge_sense(g5r_CgmReader& reader, std::int32_t edge)
{
    g5r_CgmObject* object = reader.LoadObject(edge);
    if (!object) return 1;
    g5r_CgmRecordCursor in(reader, *object);
    // Edges of 2011Spring hold no data: they run with their curve.
    if (in.AtEnd()) return 1;
    try {
        return g5r_cgm_layout_edge_sense(in);
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("edge %d: ", edge) + error.what());
        return 1;
    }
}

bool g5r_cgm_read_curve_knots(g5r_CgmReader& reader, std::int32_t key, std::vector<double>& knots,
                              std::int32_t& offset)
{
    knots.clear();
    offset = 0;
    const std::int32_t type = reader.GetObjectType(key);
    if (type != g5r_CgmType::Hermite && type != g5r_CgmType::Nurbs &&
        type != g5r_CgmType::Hermite2D && type != g5r_CgmType::Nurbs2D)
        return false;
    g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return false;
    g5r_CgmRecordCursor in(reader, *object);
    if (!g5r_cgm_spans_count_from_stored_knots(in.Context())) return false;
    try {
        if (type == g5r_CgmType::Hermite || type == g5r_CgmType::Hermite2D) {
            g5r_CgmHermite spline;
            g5r_cgm_layout_hermite(in, type == g5r_CgmType::Hermite ? 3 : 2, spline);
            knots = std::move(spline.nodes);
            offset = spline.spanBase == -9999 ? 0 : spline.spanBase;
        } else {
            g5r_CgmNurbsCurve nurbs;
            g5r_cgm_layout_nurbs_curve(in, type == g5r_CgmType::Nurbs ? 3 : 2, nurbs);
            knots = std::move(nurbs.knots);
            offset = nurbs.knotBase;
        }
        return true;
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("knots of object %d: ", key) + error.what());
        knots.clear();
        return false;
    }
}

bool g5r_cgm_find_vertex_parameter(g5r_CgmReader& reader, std::int32_t loop,
                                   std::int32_t coedgeIndex, std::int32_t pcurve,
                                   std::int32_t vertex, double& parameter, std::int32_t& span,
                                   std::uint8_t& foundFlag)
{
    if (vertex == -1) return false;
    const std::int32_t b = (reader.GetChildCount(loop) - 1) / 2;
    if (b < 1) return false;
    const std::int32_t a = coedgeIndex;
    const std::int32_t previous = a >= 1 ? 2 * a - 1 : 2 * b - 1;
    std::int32_t neighbourEdge = reader.GetChild(loop, previous);
    std::int32_t neighbourCurve = reader.GetChild(loop, previous - 1);
    std::int32_t use = VertexUse(reader, neighbourEdge, vertex);
    if (use == -1) {
        const std::int32_t next = a < b - 1 ? 2 * a + 3 : 1;
        neighbourEdge = reader.GetChild(loop, next);
        neighbourCurve = reader.GetChild(loop, next - 1);
        use = VertexUse(reader, neighbourEdge, vertex);
    }
    // Another curve would have to be evaluated and inverted; only the same
    // p-curve's own parameter is taken.
    if (use == -1 || neighbourCurve != pcurve) return false;
    parameter = g5r_cgm_vertex_parameter(reader, use, pcurve, span);
    foundFlag = 1;
    return true;
}

int g5r_cgm_add_coedge_item(g5r_CgmReader& reader, std::int32_t loop, std::int32_t coedgeIndex,
                            std::int32_t edge, std::int32_t& counter, std::int32_t pcurve,
                            std::vector<g5r_CgmCoedgeItem>& items)
{
    g5r_CgmCoedgeItem item;
    const std::int32_t w = reader.GetChild(edge, 0);
    g5r_CgmParameterList list;
    if (w != -1 && g5r_cgm_is_curve_on_surface(reader.GetObjectType(w))) {
        g5r_cgm_read_curve_parameter_list(reader, w, -1, list);
    }
    std::vector<double>& L = list.values;
    const std::int32_t kind = list.lastKind;

    const std::int32_t uses[2] = {reader.GetChild(edge, 3), reader.GetChild(edge, 4)};
    double value[2];
    std::int32_t span[2];
    std::uint8_t found[2];
    // Whether an end counts from its span's start (a vertex's own pair) or
    // is already a value on the curve's knots.
    bool relative[2] = {true, true};
    for (int i = 0; i < 2; ++i) {
        value[i] = g5r_cgm_vertex_parameter(reader, uses[i], pcurve, span[i]);
        // A point that does not list the p-curve may list a curve on a
        // surface holding it, which carries the parameter onto it: a value
        // on the p-curve's knots (spline spans already counted), whose
        // knots the bounding must not add once more (a part whose knots
        // start at 500000 had two fins cut outside their curves).
        if (!Found(value[i])) {
            value[i] = g5r_cgm_vertex_parameter_through_wrappers(reader, uses[i], pcurve);
            relative[i] = !Found(value[i]);
        }
        found[i] = Found(value[i]) ? 1 : 0;
    }
    if (reader.GetChild(edge, 1) != reader.GetChild(edge, 2)) {
        CompleteSplitHalf(reader, edge, pcurve, value, span, found);
    }
    if (kind == 1 && L.size() >= 5) {
        L[0] = L[3];
        L[1] = L[4];
    }
    for (int i = 0; i < 2; ++i) {
        if (!found[i]) value[i] = g5r_cgm_vertex_parameter(reader, uses[i], w, span[i]);
    }

    // Span-local parameters of the curve under the wrappers become knot values.
    std::int32_t inner = reader.GetChild(w, 0);
    for (int depth = 0;
         depth < kMaxWrapperDepth && g5r_cgm_is_curve_on_surface(reader.GetObjectType(inner));
         ++depth) {
        inner = reader.GetChild(inner, 0);
    }
    std::vector<double> knots;
    std::int32_t offset = 0;
    if (g5r_cgm_read_curve_knots(reader, inner, knots, offset) && !knots.empty()) {
        for (int i = 0; i < 2; ++i) {
            if (found[i] || !Found(value[i])) continue;
            const std::int64_t index = std::int64_t{span[i]} + offset - 1;
            if (index >= 0 && index < static_cast<std::int64_t>(knots.size())) {
                value[i] += knots[static_cast<std::size_t>(index)];
                span[i] = 1;
                relative[i] = false;
            }
        }
    }

    double range[4] = {value[0], value[1], L.size() >= 9 ? L[7] : 0.0, L.size() >= 9 ? L[8] : 0.0};
    // The list bounds the edge curve's own parameters: an end read on the
    // p-curve itself runs over the p-curve's and is not held to them.
    if (kind == 3 && L.size() >= 2) {
        if (!found[0] && range[0] < L[0] - kTiny) range[0] = L[0];
        if (!found[1] && range[1] > L[1] + kTiny) range[1] = L[1];
        value[0] = range[0];
        value[1] = range[1];
    }
    if (g5r_cgm_map_range_to_curve(reader, pcurve, w, range, 4) == -1002) {
        for (int i = 0; i < 2; ++i) {
            const std::int32_t vertex = found[i] ? -1 : reader.GetChild(edge, 1 + i);
            double parameter = range[i];
            std::int32_t fallbackSpan = span[i];
            std::uint8_t flag = 0;
            if (g5r_cgm_find_vertex_parameter(reader, loop, coedgeIndex, pcurve, vertex, parameter,
                                              fallbackSpan, flag) &&
                Found(parameter)) {
                range[i] = parameter;
                found[i] = flag;
                span[i] = fallbackSpan;
                relative[i] = true;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!found[i]) value[i] = range[i];
    }

    // On a p-curve of one span (a line or conic), the edge's points on
    // curves say where the edge's ends lie, read as the kit reads them: the
    // vertex's own value misses a range end named by its code whose other end
    // the edge reaches, and a fin the point lists only through a curve on a
    // surface. A spline's value counts from its span, which this does not
    // keep. A half of a closed edge is completed from its partner again.
    double ends[2] = {0, 0};
    const std::int32_t pcurveType = reader.GetObjectType(pcurve);
    if (pcurveType >= g5r_CgmType::Line2D && pcurveType <= g5r_CgmType::Hyperbola2D &&
        EdgeEndsOn(reader, edge, pcurve, ends)) {
        for (int i = 0; i < 2; ++i) {
            value[i] = ends[i];
            span[i] = 1;
            found[i] = 1;
        }
        if (reader.GetChild(edge, 1) != reader.GetChild(edge, 2)) {
            CompleteSplitHalf(reader, edge, pcurve, value, span, found);
        }
    }
    // Both ends at one parameter of a line between two vertices are no
    // range (the points name another curve's parameter): the line's own
    // stored range stands for the edge.
    double stored[2] = {0, 0};
    if (pcurveType == g5r_CgmType::Line2D && Found(value[0]) && Found(value[1]) &&
        std::fabs(value[1] - value[0]) <= kTiny * std::max(1.0, std::fabs(value[0])) &&
        reader.GetChild(edge, 1) != reader.GetChild(edge, 2) &&
        g5r_cgm_curve_range(reader, pcurve, 0, stored) &&
        std::fabs(stored[1] - stored[0]) > kTiny) {
        for (int i = 0; i < 2; ++i) {
            value[i] = stored[i];
            span[i] = 1;
            found[i] = 1;
        }
    }

    item.pcurve = pcurve;
    item.edge = edge;
    const bool reversed = g5r_cgm_read_edge_sense(reader, edge) == 0;
    const int first = reversed ? 1 : 0, second = 1 - first;
    item.start = value[first];
    item.end = value[second];
    item.startSpan = span[first];
    item.endSpan = span[second];
    item.startFound = found[first];
    item.endFound = found[second];
    item.startRelative = relative[first] ? 1 : 0;
    item.endRelative = relative[second] ? 1 : 0;
    items.push_back(std::move(item));
    ++counter;
    return 0;
}
