// Chamfer layout of a V4 element laid out into a dimension: one main
// leader along the chamfer line from an end, and the text either on that
// line or on a leader of its own from the text point.
#include <cmath>
#include <utility>

#include "kit/dim_builder/g5r_dim_kind_layout_steps.h"
#include "kit/dim_builder/g5r_dim_kind_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

using namespace g5r_dim_kind_steps;

// Appends the points that follow end e on the main leader: for an outside arrow (placement above 1
// and not 4) a point beyond e on the side away from p, then p itself. With e at (0, 0), p at (10,
// 0) and an arrow length of 3 the table gains (-3, 0) and (10, 0).
int g5r_dim_chamfer_points(const g5r_V4Element& element, const Kit_pnt& p, const Kit_pnt& e,
                           Kit_tab<Kit_pnt>& table)
{
    g5r_DimV4ConstView f(element);
    if (f.arrowPlacement > 1 && f.arrowPlacement != 4) {
        // The outside point must not fall on the end itself.
        double length = f.outsideArrowLength;
        // The negated test also catches a length that is not a number; zero and negative lengths
        // are raised to the same minimum.
        if (!(length >= 1e-7)) length = 1e-7;
        table.push_back(e - Unit(p - e) * length);
    }
    table.push_back(p);
    return 0;
}

int g5r_dim_layout_chamfer_entry(int unused, g5r_V4Element& element,
                                 Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4View f(element);
    if (f.linearVariant == 2) return g5r_dim_layout_linear(unused, element, slot);
    return g5r_dim_layout_chamfer(element, slot);
}

int g5r_dim_layout_chamfer(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4View f(element);
    g5r_DimPolylines polylines;
    polylines.push_back(Kit_tab<Kit_pnt>());
    polylines.push_back(Kit_tab<Kit_pnt>());
    g5r_dim_build_extension_lines(element, polylines);
    while (polylines.size() < 2) polylines.push_back(Kit_tab<Kit_pnt>());

    CreateDimension(slot, g5r_dim_kind_from_v4(element));
    Kit_pnt A = f.lineEnd1;
    Kit_pnt B = f.lineEnd2;
    const Kit_tab<Kit_pnt> none;

    if (!f.onLeader) {
        // Ends and tables change places together, so that polylines[0] remains the extension line
        // belonging to A.
        if (f.textSide == 2) {
            std::swap(A, B);
            Kit_tab<Kit_pnt>::swap_tabs(polylines[0], polylines[1]);
        }
        Kit_vec H = Unit(B - A);
        // halfSense 2 puts the text beyond A instead of towards B: with A at (0, 0), B at (10, 0)
        // and leaderLength 4, P is (-4, 0) rather than (4, 0).
        if (f.halfSense == 2) H = Kit_vec(-H);
        Kit_tab<Kit_pnt> points;
        Kit_SmartPtr<Kit_Leader> leader;
        if (!f.textOffLine) {
            const Kit_pnt P = A + H * f.leaderLength;
            g5r_dim_chamfer_points(element, P, A, points);
            g5r_dim_make_leader(leader, element, 0, points, A, true);
            AddLeader(slot, leader, polylines[0]);
            g5r_dim_set_layout_options(element, P, H, slot);
        } else {
            const Kit_pnt P = A + H * f.textShift;
            g5r_dim_chamfer_points(element, P, A, points);
            const Kit_vec q = g5r_dim_text_direction(element, H, H, f.offLineOrientRef,
                                                     f.offLineOrientMode, f.offLineOrientAngle, 1);
            const Kit_pnt Q = P + q * f.leaderLength;
            // Q follows P in the same table, so the main leader itself bends at P and the text
            // needs no leader of its own.
            points.push_back(Q);
            g5r_dim_make_leader(leader, element, 0, points, A, true);
            AddLeader(slot, leader, polylines[0]);
            g5r_dim_set_layout_options(element, Q, q, slot);
        }
        SetKey(slot, "__kitf_extendleader", Kit_Val(0));
        return 0;
    }

    // A and B keep their order here. The swap has to come before polylines[0] is used, both for
    // the main leader and for choosing the side of D.
    if (f.textSide == 2) Kit_tab<Kit_pnt>::swap_tabs(polylines[0], polylines[1]);
    Kit_tab<Kit_pnt> points;
    g5r_dim_chamfer_points(element, B, A, points);
    Kit_SmartPtr<Kit_Leader> main;
    g5r_dim_make_leader(main, element, 0, points, A, true);
    AddLeader(slot, main, polylines[0]);

    const Kit_vec U = Unit(A - B);
    Kit_vec D = ZCross(U);
    // D leaves the chamfer line on the side away from the measured point
    // of the extension line that goes with the main leader.
    const Kit_tab<Kit_pnt>& extension = polylines[0];
    // A missing extension line also reverses D. With D at (0, 1) and extension points (0, 5) and
    // (0, 0) the product is 5, so D becomes (0, -1).
    if (extension.size() < 2 || D.Dot(extension[0] - extension[1]) > 0.0) D = Kit_vec(-D);
    const Kit_vec K = Turn(U, D, f.leaderAngle);
    const Kit_pnt& I = f.textPoint;
    Kit_SmartPtr<Kit_Leader> leader;
    if (!f.twoSegmentLeader) {
        const Kit_pnt T = I + K * f.leaderLength;
        g5r_dim_make_leader1(leader, element, 2, T, I, true);
        AddLeader(slot, leader, none);
        g5r_dim_set_layout_options(element, T, K, slot);
    } else {
        const Kit_pnt M = I + K * f.leaderFirstLength;
        const Kit_vec G = g5r_dim_text_direction(element, K, U, f.leaderOrientRef,
                                                 f.leaderOrientMode, f.leaderOrientAngle, 1);
        const Kit_pnt T = M + G * f.leaderLength;
        g5r_dim_make_leader2(leader, element, 2, T, M, I, true);
        AddLeader(slot, leader, none);
        g5r_dim_set_layout_options(element, T, G, slot);
    }
    // The main leader was added first and has index 0, so the text leader is 1; without a text
    // leader the branch above stores 0.
    SetKey(slot, "__kitf_extendleader", Kit_Val(1));
    return 0;
}
