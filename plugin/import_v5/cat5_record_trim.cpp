// The trim builder over a face record: its outer and inner boundaries are
// composite curves whose segments are curves in the surface's parameter
// plane, sampled into trim points and checked against the surface.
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
    const std::size_t s = m_points.size();
    for (int32_t i = 0; i < segments; ++i) {
        const St_composite_curve_segment* segment = loop->segment(i);
        if (segment != nullptr && segment->same_sense == 0) Fail(7);
        const St_curve_entity* curve = st_composite_curve_segment_curve(loop, i);
        if (curve == nullptr) Fail(4);
        // Consecutive segments share their joint point.
        if (i > 0 && m_points.size() > s) m_points.pop_back();
        AddRecordCurve(curve);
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
        m_points.emplace_back(u0, v0);
        m_points.emplace_back((u0 + u1) / 2, (v0 + v1) / 2);
        m_points.emplace_back(u1, v1);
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
    Cat5TrimPoints out;
    MCSurfEval eval(&m_baseRecord.surf);
    if (cat_SampleCurveOnSurface(out, in, eval, m_tolerance.GetHostUnits())) in = std::move(out);
    m_points.insert(m_points.end(), in.begin(), in.end());
}

}  // namespace mc
