// Small records for the record-road tests: a curve reference released at
// the end of a test, and closed polygons of 2D lines as face loops.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

struct RecordCurve {
    St_curve_entity* reference = st_make<St_curve_entity>();
    RecordCurve() = default;
    RecordCurve(const RecordCurve&) = delete;
    RecordCurve& operator=(const RecordCurve&) = delete;
    ~RecordCurve() { st_free_curve_entity(reference); }
    St_trimmed_curve* Trimmed() const
    {
        return reference->kind == 130 ? static_cast<St_trimmed_curve*>(reference->item) : nullptr;
    }
};

// The line record from (x0, y0) to (x1, y1) in a curve reference.
inline St_curve_entity* RecordLine(double x0, double y0, double x1, double y1)
{
    St_line* line = st_new_line();
    line->start = st_new_coords_xyz(x0, y0, 0);
    line->end = st_new_coords_xyz(x1, y1, 0);
    line->further_point = st_new_coords_xyz(x0, y0, 0);
    line->direction = st_make<St_vector>();
    line->direction->orientation = st_new_cartesian_point_xyz(x1 - x0, y1 - y0, 0);
    line->direction->magnitude = 1;
    St_curve_entity* curve = st_make<St_curve_entity>();
    curve->kind = 100;
    curve->item = line;
    return curve;
}

// A 130 NURBS curve object of the older releases: quadratic, knots 0, 1, 2
// with the knot base 1, trimmed at knot-relative (1, d1) and (2, d2).
inline std::vector<std::uint8_t> CgmNurbsCurveData(double d1 = 0.5, double d2 = 0.25)
{
    CgmValues v;
    v.Int32(2).Double(0).Int32(3).Int32(1).Doubles({0, 1, 2}).Int32(3).Int32(1).Int32(3);
    v.Short(0).Doubles({0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0});
    v.Short(1).Short(2).Doubles({d1, d2, 0, 0});
    return v.Take();
}

// A bilinear 231 NURBS surface of the older releases: u knots 5, 7 and v
// knots 3, 4, both with the knot base 0.
inline std::vector<std::uint8_t> CgmNurbsSurfaceData()
{
    CgmValues v;
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({5, 7}).Int32(2).Int32(2);
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({3, 4}).Int32(2).Int32(2);
    v.Short(0);
    for (int i = 0; i < 4; ++i) v.Doubles({1.0 * (i / 2), 1.0 * (i % 2), 0});
    for (int i = 0; i < 4; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    for (int i = 0; i < 3; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    return v.Take();
}

// A 216 fillet surface over the breakpoints; curve c runs along x at y = c
// with unit speed; fillet values 5 and 7.
// Three straight curves along x over the breaks: the rails and the centre,
// each at its own (y, z) (by default y = 0, 1, 2, which is no rolling ball).
inline std::vector<std::uint8_t> CgmFilletData(const std::vector<double>& breaks = {0, 2},
                                               const std::array<std::array<double, 2>, 3>& at = {
                                                   {{0, 0}, {1, 0}, {2, 0}}})
{
    CgmValues v;
    const auto n = static_cast<std::int32_t>(breaks.size());
    v.Int32(n);
    for (int i = 0; i < 5; ++i) v.Int32(0);
    for (const double t : breaks) v.Double(t);
    for (std::int32_t i = 0; i < n; ++i) v.Int32(0);
    for (int block = 0; block < 3; ++block) {
        for (std::int32_t k = 0; k < n; ++k) {
            for (int c = 0; c < 3; ++c) {
                if (block == 0) {
                    const auto& yz = at[static_cast<std::size_t>(c)];
                    v.Doubles({breaks[static_cast<std::size_t>(k)], yz[0], yz[1]});
                }
                if (block == 1) v.Doubles({1, 0, 0});
                if (block == 2) v.Doubles({0, 0, 0});
            }
            v.Double(0);
        }
    }
    v.Doubles({0, 2, 0, 5, 7}).Int32(0).Doubles({0, 0}).Short(0);
    return v.Take();
}

// A trimmed circle (kind 111, semi-axes equal) or ellipse (112) about
// (cx, cy) with the semi-axes along u and v, from angle a to angle b.
inline St_curve_entity* RecordTrimmedConic(std::int32_t kind, double cx, double cy, double first,
                                           double second, double a, double b)
{
    auto* placement = st_new_axis2_placement_3d();
    placement->location = st_new_coords_xyz(cx, cy, 0);
    placement->axis = st_new_cartesian_point_xyz(0, 0, 1);
    placement->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
    auto* position = st_make<St_kind_select>();
    position->kind = 13;
    position->item = placement;
    auto* conic = st_make<St_conic>();
    conic->position = position;
    conic->first = first;
    conic->second = kind == 112 ? second : 0;
    auto* basis = st_make<St_curve_entity>();
    basis->kind = kind;
    basis->item = conic;
    auto* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(a);
    trimmed->trim1[1].set_point(
        st_new_coords_xyz(cx + first * std::cos(a), cy + second * std::sin(a), 0));
    trimmed->trim2[0].set_parameter(b);
    trimmed->trim2[1].set_point(
        st_new_coords_xyz(cx + first * std::cos(b), cy + second * std::sin(b), 0));
    auto* curve = st_make<St_curve_entity>();
    curve->kind = 130;
    curve->item = trimmed;
    return curve;
}

using RecordPoints = std::vector<std::pair<double, double>>;

// A closed polygon of lines through the points, each segment with the flag
// byte; with withFirst false the first segment has no curve.
inline St_composite_curve* RecordPolygon(const RecordPoints& points, std::uint8_t flag = 1,
                                         bool withFirst = true)
{
    St_composite_curve* composite = st_new_composite_curve();
    const auto n = static_cast<std::int32_t>(points.size());
    composite->count = n;
    composite->segments = st_new_ptr_array<void>(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& a = points[static_cast<std::size_t>(i)];
        const auto& b = points[static_cast<std::size_t>((i + 1) % n)];
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        segment->parent =
            withFirst || i > 0 ? RecordLine(a.first, a.second, b.first, b.second) : nullptr;
        segment->flag = flag;
        composite->segments[i] = segment;
    }
    return composite;
}

}  // namespace rivu_test
