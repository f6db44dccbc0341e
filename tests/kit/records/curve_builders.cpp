/*
 * Builds curve, placement and surface records in memory from plain numbers, so that tests can
 * state their geometry in a line or two. Conics and parabolas get their position from a frame
 * through MakePlacement, and MakeNurbs adds knots and weights to what MakeBspline makes. Wrap tags
 * a curve with its kind, and MakeComposite strings such references together. Lists are indexed
 * without size checks, so the caller must pass lengths that agree.
 */
#include "curve_builders.h"

#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"

// The frame's x goes into ref_direction and its z into axis. Its y is not stored, as it follows
// from the other two.
St_kind_select* MakePlacement(const TestFrame& frame)
{
    auto* placement = st_make<St_axis2_placement_3d>();
    placement->location = st_new_coords_from_array(frame.origin);
    placement->ref_direction = st_new_cartesian_point_xyz(frame.x[0], frame.x[1], frame.x[2]);
    placement->axis = st_new_cartesian_point_xyz(frame.z[0], frame.z[1], frame.z[2]);
    auto* select = st_make<St_kind_select>();
    select->kind = 13;
    select->item = placement;
    return select;
}

St_conic* MakeConic(const TestFrame& frame, double first, double second)
{
    auto* conic = st_make<St_conic>();
    conic->position = MakePlacement(frame);
    conic->first = first;
    conic->second = second;
    return conic;
}

St_parabola* MakeParabola(const TestFrame& frame, double focal)
{
    auto* parabola = st_make<St_parabola>();
    parabola->position = MakePlacement(frame);
    parabola->focal_distance = focal;
    return parabola;
}

// Sets no knots or weights. Each point needs three coordinates.
St_bspline_curve* MakeBspline(int32_t degree, const std::vector<std::vector<double>>& points)
{
    St_bspline_curve* curve = st_new_bspline_curve();
    curve->degree = degree;
    curve->count = static_cast<int32_t>(points.size());
    curve->points = st_new_ptr_array<St_coords>(curve->count);
    for (int32_t i = 0; i < curve->count; ++i)
        curve->points[i] = st_new_coords_xyz(points[i][0], points[i][1], points[i][2]);
    return curve;
}

// Knots are distinct values, each with its multiplicity, so both lists need the same length. For
// degree 3 and four points, knots 0 and 1 with multiplicities 4 and 4 fit: 8 = 4 + 3 + 1. Empty
// weights become 1.0 for each point.
St_bspline_curve* MakeNurbs(int32_t degree, const std::vector<std::vector<double>>& points,
                            const std::vector<double>& knots,
                            const std::vector<int32_t>& multiplicities,
                            const std::vector<double>& weights)
{
    St_bspline_curve* curve = MakeBspline(degree, points);
    curve->knot_spec = 1;
    curve->knot_count = static_cast<int32_t>(knots.size());
    curve->knots = st_dup_values(knots.data(), curve->knot_count);
    curve->multiplicities = st_dup_values(multiplicities.data(), curve->knot_count);
    std::vector<double> w = weights.empty() ? std::vector<double>(points.size(), 1.0) : weights;
    curve->weights = st_dup_values(w.data(), curve->count);
    return curve;
}

// Only bare pointers are passed on, so the lengths of the lists are lost.
St_line* MakeLine(std::initializer_list<double> from, std::initializer_list<double> to)
{
    return st_new_line_from_points(std::data(from), std::data(to));
}

// Nothing checks that kind matches the type behind item; the caller must pair them.
St_curve_entity* Wrap(int32_t kind, void* item)
{
    St_curve_entity* reference = st_new_curve_entity();
    reference->kind = kind;
    reference->item = item;
    return reference;
}

void SetTrimParameter(St_trim_value* trim, double value) { trim->set_parameter(value); }

void SetTrimPoint(St_trim_value* trim, double x, double y, double z)
{
    trim->set_point(st_new_coords_xyz(x, y, z));
}

// Each segment holds three rows, for x, y and z, and each range a start and an end.
St_polynomial_curve* MakePolynomial(const std::vector<std::vector<std::vector<double>>>& segments,
                                    const std::vector<std::vector<double>>& ranges)
{
    St_polynomial_curve* curve = st_new_polynomial_curve();
    curve->count = static_cast<int32_t>(segments.size());
    curve->segments = st_new_ptr_array<St_polynomial_segment>(curve->count);
    for (int32_t j = 0; j < curve->count; ++j) {
        const auto& rows = segments[j];
        // The x row sets the number of coefficients; the y and z rows must be at least as long.
        const auto n = static_cast<int32_t>(rows[0].size());
        St_polynomial_segment* s = st_new_polynomial_segment(n, ranges[j][0], ranges[j][1]);
        for (int32_t i = 0; i < n; ++i) {
            s->x[i] = rows[0][i];
            s->y[i] = rows[1][i];
            s->z[i] = rows[2][i];
        }
        curve->segments[j] = s;
    }
    // Ranges {0, 1} and {1, 3} give a curve from 0 to 3. At least one range is needed, since
    // front() and back() are undefined on an empty list.
    curve->start = ranges.front()[0];
    curve->end = ranges.back()[1];
    return curve;
}

St_composite_curve* MakeComposite(const std::vector<St_curve_entity*>& curves)
{
    St_composite_curve* composite = st_new_composite_curve();
    composite->count = static_cast<int32_t>(curves.size());
    composite->segments = st_new_ptr_array<void>(composite->count);
    for (int32_t i = 0; i < composite->count; ++i) {
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        // The segment points at the caller's entity itself, not at a copy.
        segment->parent = curves[i];
        composite->segments[i] = segment;
    }
    return composite;
}

// A flat square from (0, 0, 0) to (2, 2, 0), of degree 1 both ways. Each direction has two poles,
// so its knots 0 and 1 are doubled: 4 = 2 + 1 + 1. The result is null if the surface cannot be
// created.
St_bspline_surface* MakePlanePatch()
{
    Kit_tab<double> knots;
    knots.push_back(0.0);
    knots.push_back(1.0);
    Kit_tab<std::uint8_t> multiplicities;
    multiplicities.push_back(2);
    multiplicities.push_back(2);
    Kit_tab<Kit_tab<Kit_pnt>> net;
    for (int i = 0; i < 2; ++i) {
        Kit_tab<Kit_pnt> row;
        for (int j = 0; j < 2; ++j) row.push_back(Kit_pnt(2.0 * i, 2.0 * j, 0.0));
        net.push_back(row);
    }
    Kit_SmartPtr<Kit_NurbsSurface> kit = Kit_NurbsSurface::Create(
        1, 1, knots, knots, multiplicities, multiplicities, net, Kit_tab<Kit_tab<double>>(), 0);
    return kit ? st_nurbs_surface_from_kit(*kit) : nullptr;
}
