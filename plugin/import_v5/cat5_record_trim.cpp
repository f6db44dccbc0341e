// The trim builder over a face record: its outer and inner boundaries are
// composite curves whose segments are curves in the surface's parameter
// plane, sampled into trim points and checked against the surface.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "kit/records/st_curve_points.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_record_lists.h"
#include "kit/records/st_surface_records.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/shell/mc_tools_surface_eval.h"

namespace {

constexpr int32_t kLineKind = 100;
constexpr int32_t kPolylineKind = 101;
constexpr int32_t kCompositeKind = 160;
constexpr double kJoint = 1e-6;
constexpr int kLineSamples = 32;

// Two trim points that are not one joint.
bool Apart(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    const auto far = [](double x, double y) {
        return std::fabs(x - y) > kJoint * std::max({1.0, std::fabs(x), std::fabs(y)});
    };
    return far(a.first, b.first) || far(a.second, b.second);
}

// Points along a segment straight in the parameters, to be thinned once
// laid on the surface (where it may bend).
Cat5TrimPoints StraightSamples(double u0, double v0, double u1, double v1)
{
    Cat5TrimPoints in;
    for (int k = 0; k <= kLineSamples; ++k) {
        const double t = static_cast<double>(k) / kLineSamples;
        in.emplace_back(u0 + t * (u1 - u0), v0 + t * (v1 - v0));
    }
    return in;
}

double Gap(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    return std::hypot(a.first - b.first, a.second - b.second);
}

// Turns the segments that run against the loop: each one starts where the
// one before it ends, or (across a gap) nearest to it; the first one ends
// where the second one lies.
void ChainPieces(std::vector<Cat5TrimPoints>& pieces)
{
    if (pieces.size() < 2) return;
    const Cat5TrimPoints& second = pieces[1];
    Cat5TrimPoints& first = pieces[0];
    const double ahead =
        std::min(Gap(first.back(), second.front()), Gap(first.back(), second.back()));
    const double behind =
        std::min(Gap(first.front(), second.front()), Gap(first.front(), second.back()));
    if (behind < ahead) std::reverse(first.begin(), first.end());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::pair<double, double>& end = pieces[i - 1].back();
        Cat5TrimPoints& piece = pieces[i];
        if (Gap(piece.back(), end) < Gap(piece.front(), end))
            std::reverse(piece.begin(), piece.end());
    }
}

// A composite curve the record layer made for the caller.
struct OwnedLoop {
    St_composite_curve* loop = nullptr;
    ~OwnedLoop()
    {
        if (loop != nullptr) st_free_entity(kCompositeKind, loop);
    }
};

}  // namespace

namespace mc {

void CDomain::TryBuildFromRecordFace(const St_curve_bounded_surface* face, double tolerance_host)
{
    m_tolerance.SetHostUnits(tolerance_host);
    try {
        BuildFromRecordFace(face);
    } catch (const DomainException&) {
        m_built = false;
    }
}

void CDomain::BuildFromRecordFace(const St_curve_bounded_surface* face)
{
    if (face == nullptr) Fail(3);
    PrepareParameterMap();
    ReadBaseRecord();
    SampleRecordLoops(face);
    LimitPoints([&] { SampleRecordLoops(face); });
    Finish();
}

void CDomain::SampleRecordLoops(const St_curve_bounded_surface* face)
{
    m_points.clear();
    m_boundaries.clear();
    const int32_t inner = st_bounded_surface_inner_count(face);
    m_loopCount = inner < 0 ? 1 : inner + 1;
    {
        OwnedLoop outer{st_bounded_surface_outer_loop(face)};
        AddRecordLoop(outer.loop);
    }
    for (int32_t i = 0; i < inner; ++i) {
        OwnedLoop loop{st_bounded_surface_inner_loop(face, i)};
        AddRecordLoop(loop.loop);
    }
}

void CDomain::AddRecordLoop(const St_composite_curve* loop)
{
    const int32_t segments = loop != nullptr ? st_composite_curve_segment_count(loop) : 0;
    if (segments <= 0) Fail(3);
    // Each segment sampled on its own, then chained.
    std::vector<Cat5TrimPoints> pieces;
    Cat5TrimPoints held;
    held.swap(m_points);
    for (int32_t i = 0; i < segments; ++i) {
        const St_composite_curve_segment* segment = loop->segment(i);
        if (segment != nullptr && segment->same_sense == 0) Fail(7);
        const St_curve_entity* curve = st_composite_curve_segment_curve(loop, i);
        if (curve == nullptr) Fail(4);
        m_points.clear();
        AddRecordCurve(curve);
        if (!m_points.empty()) pieces.push_back(std::move(m_points));
    }
    m_points.swap(held);
    ChainPieces(pieces);
    const std::size_t s = m_points.size();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Cat5TrimPoints& piece = pieces[i];
        // Consecutive segments share their joint point; where the next one
        // starts elsewhere (the edge between them, at an apex, a pole or on
        // the axis, has no segment) the previous end stays a corner.
        const bool joint = i > 0 && !Apart(piece.front(), m_points.back());
        m_points.insert(m_points.end(), piece.begin() + (joint ? 1 : 0), piece.end());
    }
    const std::size_t total = m_points.size() - s;
    // Fewer than two points bound nothing (the count would be -1).
    if (total < 2) {
        m_points.resize(s);
        return;
    }
    m_boundaries.emplace_back(static_cast<int>(s), static_cast<int>(total) - 2);
}

void CDomain::AddRecordCurve(const St_curve_entity* curve)
{
    if (curve->kind == kLineKind && curve->item != nullptr) {
        const auto* line = static_cast<const St_line*>(curve->item);
        if (line->start == nullptr || line->end == nullptr) Fail(4);
        const auto [u0, v0] = ToHostUV(line->start->x, line->start->y);
        const auto [u1, v1] = ToHostUV(line->end->x, line->end->y);
        // Straight in the parameters, a line may bend on the surface (a
        // circle about a revolution's axis): it is sampled along its length
        // and thinned to the chordal tolerance, as the edges are.
        Cat5TrimPoints in = StraightSamples(u0, v0, u1, v1);
        Cat5TrimPoints out;
        MCSurfEval eval(&m_baseRecord.surf);
        if (cat_SampleCurveOnSurface(out, in, eval, m_tolerance.GetHostUnits()))
            in = std::move(out);
        // A straight one keeps its ends and middle.
        if (in.size() < 3) in = {{u0, v0}, {(u0 + u1) / 2, (v0 + v1) / 2}, {u1, v1}};
        m_points.insert(m_points.end(), in.begin(), in.end());
        return;
    }
    if (curve->kind == kPolylineKind && curve->item != nullptr) {
        AddUVPolyline(*static_cast<const St_polyline*>(curve->item));
        return;
    }
    auto* polyline = static_cast<St_polyline*>(st_new_entity(kPolylineKind));
    st_curve_points_tol(curve, polyline, m_tolerance.mm(), 1);
    AddUVPolyline(*polyline);
    st_free_entity(kPolylineKind, polyline);
}

void CDomain::AddUVPolyline(const St_polyline& polyline)
{
    Cat5TrimPoints in;
    for (int32_t i = 0; i < polyline.count && polyline.points != nullptr; ++i) {
        const St_coords* p = polyline.points[i];
        if (p != nullptr) in.push_back(ToHostUV(p->x, p->y));
    }
    // Straight in the parameters (a spline of two points), a segment may
    // still bend on the surface (a circle about a revolution's axis): it is
    // sampled along its length like a line, then thinned to the chordal
    // tolerance.
    if (in.size() == 2) {
        const auto [u0, v0] = in.front();
        const auto [u1, v1] = in.back();
        in = StraightSamples(u0, v0, u1, v1);
    }
    Cat5TrimPoints out;
    MCSurfEval eval(&m_baseRecord.surf);
    if (cat_SampleCurveOnSurface(out, in, eval, m_tolerance.GetHostUnits())) in = std::move(out);
    m_points.insert(m_points.end(), in.begin(), in.end());
}

}  // namespace mc
