// Angular layouts of a V4 element laid out into a dimension: the dimension
// line is made of arc leaders about the element's arc centre.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "kit/dim_builder/g5r_dim_arc_helpers.h"
#include "kit/dim_builder/g5r_dim_kind_layout_steps.h"
#include "kit/dim_builder/g5r_dim_kind_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

using namespace g5r_dim_kind_steps;

namespace {

// Gives the extension line of end i, or an empty table when i is out of range. The empty table is
// static, so the returned reference outlives the call, and a negative i becomes a huge unsigned
// value that fails the same bound check.
const Kit_tab<Kit_pnt>& PolylineOf(const g5r_DimPolylines& polylines, int i)
{
    static const Kit_tab<Kit_pnt> kEmpty;
    return static_cast<std::uint32_t>(i) < polylines.size() ? polylines[static_cast<std::size_t>(i)]
                                                            : kEmpty;
}

// Adds the arc leader anchor => end (terminator index, sense) with the
// polyline.
void AddArc(Kit_SmartPtr<Kit_Dimension>& slot, const g5r_V4Element& element, int index,
            const Kit_pnt& anchor, const Kit_pnt& end, int sense, bool withTerminator,
            const Kit_tab<Kit_pnt>& polyline)
{
    g5r_DimV4ConstView f(element);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_arc_leader(leader, element, index, f.arcCentre, end, anchor, sense,
                            withTerminator);
    AddLeader(slot, leader, polyline);
}

// Records the index of the leader added last, so it must run straight after the call that adds the
// leader reaching the text; another leader in between would move the mark to the wrong one.
void SetExtendLeader(Kit_SmartPtr<Kit_Dimension>& slot, const char* key)
{
    SetKey(slot, key, Kit_Val(LeaderCount(slot) - 1));
}

// The text off the arc or on a leader: steps shared by the plain and the
// ASME layouts. Returns false when the text is on the arc.
bool LayOutTextAwayFromArc(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                           const g5r_DimPolylines& polylines)
{
    g5r_DimV4View f(element);
    const Kit_pnt& O = f.arcCentre;
    const Kit_pnt E[2] = {f.lineEnd1, f.lineEnd2};
    const Kit_tab<Kit_pnt> none;
    if (f.onLeader) {
        Kit_pnt A;
        // A zero arc length projects the text point radially onto the arc. Side 0 then marks
        // neither end as having the text beyond it, so the arcs of both ends run to A.
        g5r_dim_arc_point_at_length(A, element, f.textPoint, 0.0);
        g5r_dim_build_angular_lines(element, slot, 0, A, polylines, false);
        const Kit_vec outward = Unit(A - O);
        const Kit_vec g = CrossZ(outward);
        const Kit_vec D = Turn(g, outward, f.leaderAngle);
        Kit_SmartPtr<Kit_Leader> leader;
        if (!f.twoSegmentLeader) {
            const Kit_pnt T = A + D * f.leaderLength;
            g5r_dim_make_leader1(leader, element, 2, T, A, true);
            AddLeader(slot, leader, none);
            g5r_dim_set_layout_options(element, T, D, slot);
        } else {
            const Kit_pnt K = A + D * f.leaderFirstLength;
            const Kit_vec G = g5r_dim_text_direction(element, D, g, f.leaderOrientRef,
                                                     f.leaderOrientMode, f.leaderOrientAngle, 1);
            const Kit_pnt T = K + G * f.leaderLength;
            g5r_dim_make_leader2(leader, element, 2, T, K, A, true);
            AddLeader(slot, leader, none);
            g5r_dim_set_layout_options(element, T, G, slot);
        }
        SetExtendLeader(slot, "__kitf_extendleader");
        return true;
    }
    if (!f.textOffLine) return false;

    double s = f.textShift;
    int side = 1;
    // The nearer line end decides which way the shift runs: with textShift 5 and the text point
    // nearer lineEnd1, s becomes -5 (clockwise) and side -1. Equal distances keep side 1.
    if ((f.textPoint - E[1]).Norm() > (f.textPoint - E[0]).Norm()) {
        side = -1;
        s = -s;
    }
    Kit_pnt P;
    g5r_dim_arc_point_at_length(P, element, f.textPoint, s);
    g5r_dim_build_angular_lines(element, slot, side, P, polylines, false);
    Kit_vec e = CrossZ(Unit(P - O));
    if (s > 0.0) e = Kit_vec(-e);
    Kit_vec q = g5r_dim_text_direction(element, e, e, f.offLineOrientRef, f.offLineOrientMode,
                                       f.offLineOrientAngle, 1);
    // In these modes the segment must not head back towards the centre in x (mode 2) or y (mode
    // 3). With O.x 0, P.x 10 and q.x -1 the product is 10, so q is reversed.
    if ((f.offLineOrientMode == 2 && (O.x - P.x) * q.x > 0.0) ||
        (f.offLineOrientMode == 3 && (O.y - P.y) * q.y > 0.0))
        q = Kit_vec(-q);
    const Kit_pnt Q = P + q * f.leaderLength;
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader1(leader, element, 0, Q, P, false);
    AddLeader(slot, leader, none);
    g5r_dim_set_layout_options(element, Q, q, slot);
    SetExtendLeader(slot, "__kitf_extendleader");
    return true;
}

}  // namespace

// The result is cleared before the index is checked, so an index outside 0 to 2 yields a null
// leader rather than the caller's previous one, and the terminator arrays are not read out of
// bounds.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_arc_leader(Kit_SmartPtr<Kit_Leader>& result,
                                                  const g5r_V4Element& element, int index,
                                                  const Kit_pnt& centre, const Kit_pnt& endPoint,
                                                  const Kit_pnt& anchor, int sense,
                                                  bool withTerminator)
{
    result = Kit_SmartPtr<Kit_Leader>();
    if (index < 0 || index > 2) return result;
    g5r_DimV4ConstView f(element);
    const auto i = static_cast<std::size_t>(index);
    double width = f.terminatorSize[i];
    double height = 0.0;
    int type = g5r_dim_terminator_from_v4(f.terminatorCode[i], width, f.terminatorAngle[i], height);
    if (!withTerminator) type = 0;
    // The radius comes from lineEnd1 wherever the arc starts, as in g5r_dim_arc_point_at_length,
    // which keeps the element's arcs on one circle.
    const double radius = (f.lineEnd1 - f.arcCentre).Norm();
    result =
        Kit_Leader::CreateWithArrow(width, height, anchor, radius, type, endPoint, centre, sense);
    return result;
}

// Creates the dimension and joins each line end to the text point t by one or two arcs. Side -1
// puts t beyond lineEnd1, 1 beyond lineEnd2 and 0 between them. Sense 1 runs counter-clockwise and
// 0 clockwise, so 1 - e leads from end e into the measured arc and e leads out of it. An end's
// extension line goes with just one of its arcs.
void g5r_dim_build_angular_lines(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                 int side, const Kit_pnt& t, const g5r_DimPolylines& polylines,
                                 bool writeKey)
{
    g5r_DimV4View f(element);
    CreateDimension(slot, g5r_dim_kind_from_v4(element));
    const Kit_pnt E[2] = {f.lineEnd1, f.lineEnd2};
    const Kit_tab<Kit_pnt> none;
    for (int e = 0; e < 2; ++e) {
        // Placement 1 keeps both arrows inside, 4 just the one at lineEnd1 (e = 0) and 5 just the
        // one at lineEnd2.
        const bool inside = f.arrowPlacement == 1 || f.arrowPlacement == e + 4;
        const bool beyond = side == (e == 0 ? -1 : 1);
        const Kit_tab<Kit_pnt>& polyline = PolylineOf(polylines, e);
        // The first arc carries the terminator and spans to the other end; the second starts there
        // and sweeps back past end e to the text. With arrowPlacement 1 and side 1, end 0 adds
        // leader 0 and end 1 adds leaders 1 and 2, so the key becomes 2.
        if (inside && beyond) {
            AddArc(slot, element, e, E[e], E[1 - e], 1 - e, true, polyline);
            AddArc(slot, element, e, E[1 - e], t, e, false, none);
            if (writeKey) SetExtendLeader(slot, "__kitf_extendleader_angular");
        } else if (inside) {
            AddArc(slot, element, e, E[e], t, 1 - e, true, polyline);
        } else if (beyond) {
            AddArc(slot, element, e, E[e], t, e, true, polyline);
            if (writeKey) SetExtendLeader(slot, "__kitf_extendleader_angular");
        } else {
            double a = f.outsideArrowLength;
            // An outside arc of no length would have no direction to draw.
            if (std::fabs(a) < 0.00001) a = 0.001;
            Kit_pnt X;
            // X lies outside the measured arc: clockwise from lineEnd1, counter-clockwise from
            // lineEnd2. The plain arc from X to t passes back over the end, while the short one
            // from E[e] to X holds the terminator.
            g5r_dim_arc_point_at_length(X, element, E[e], e == 1 ? a : -a);
            AddArc(slot, element, e, X, t, 1 - e, false, none);
            AddArc(slot, element, e, E[e], X, e, true, polyline);
        }
    }
}

// Draws the arcs with a terminator at one end alone, F, and hands back the text point T. In every
// branch the first arc added ends at T; g5r_dim_layout_angular_asme relies on this when it stores
// leader index 0, so the order of the AddArc calls matters.
Kit_pnt& g5r_dim_build_angular_half_lines(Kit_pnt& result, g5r_V4Element& element,
                                          Kit_SmartPtr<Kit_Dimension>& slot,
                                          const g5r_DimPolylines& polylines)
{
    g5r_DimV4View f(element);
    int s0 = 1;
    double g = 1.0;
    // T leaves F into the measured arc for halfSense 1 and away from it for 2. With textSide 1, F
    // is lineEnd2: halfSense 1 sets T clockwise from it (s0 = 0, g = -1), halfSense 2
    // counter-clockwise.
    if (f.halfSense == f.textSide) {
        s0 = 0;
        g = -1.0;
    }
    const int i = f.textSide != 2 ? 1 : 0;
    const Kit_pnt F = i == 0 ? f.lineEnd1 : f.lineEnd2;
    const Kit_pnt N = i == 0 ? f.lineEnd2 : f.lineEnd1;

    Kit_pnt T;
    g5r_dim_arc_point_at_length(T, element, F, Unscaled(f.leaderLength) * g);
    CreateDimension(slot, g5r_dim_kind_from_v4(element));
    const bool out = f.arrowPlacement == 2;
    const int c = g5r_dim_arc_side(f.arcCentre, f.lineEnd1, f.lineEnd2, T);
    const Kit_tab<Kit_pnt>& polyline = PolylineOf(polylines, i);
    const Kit_tab<Kit_pnt> none;

    if (f.halfSense == 1) {
        if (out) {
            Kit_pnt X;
            g5r_dim_arc_point_at_length(X, element, F, -Unscaled(f.outsideArrowLength) * g);
            AddArc(slot, element, i, X, T, s0, false, none);
            AddArc(slot, element, i, F, X, 1 - s0, true, polyline);
        } else {
            AddArc(slot, element, i, F, T, s0, true, polyline);
        }
        // With T on the arc, the stretch between N and T is still undrawn; once T has passed N,
        // the arc from F already covers it.
        if (c == 0) AddArc(slot, element, i, N, T, 1 - s0, false, none);
    } else if (out) {
        // T lies outside the measured arc here, so a second arc must cover that arc: from F to N
        // with the terminator for outside arrows, otherwise from T back over F to N without one.
        AddArc(slot, element, i, F, T, s0, false, polyline);
        AddArc(slot, element, i, F, N, 1 - s0, true, none);
    } else {
        AddArc(slot, element, i, F, T, s0, true, polyline);
        AddArc(slot, element, i, T, N, 1 - s0, false, none);
    }
    result = T;
    return result;
}

int g5r_dim_layout_angular_asme(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                g5r_DimPolylines& polylines)
{
    g5r_DimV4View f(element);
    if (!LayOutTextAwayFromArc(element, slot, polylines)) {
        Kit_pnt T;
        g5r_dim_build_angular_half_lines(T, element, slot, polylines);
        // The tangent of the arc at the text, as for a text on the arc of
        // a plain angular dimension: a zero direction would leave the text
        // placement without an offset side or a reading direction.
        const Kit_vec direction = CrossZ(Unit(T - f.arcCentre));
        g5r_dim_set_layout_options(element, T, direction, slot);
        SetKey(slot, "__kitf_extendleader_angular", Kit_Val(0));
        SetKey(slot, "__kitf_active_ASME_radiusmove", Kit_Val(0));
    }
    SetKey(slot, "SemanticCenterPoint", Kit_Val(f.arcCentre));
    return 0;
}

int g5r_dim_layout_angular(int /*unused*/, g5r_V4Element& element,
                           Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4View f(element);
    g5r_DimPolylines polylines;
    polylines.push_back(Kit_tab<Kit_pnt>());
    polylines.push_back(Kit_tab<Kit_pnt>());
    g5r_dim_build_extension_lines(element, polylines);
    if (f.asme) return g5r_dim_layout_angular_asme(element, slot, polylines);

    if (!LayOutTextAwayFromArc(element, slot, polylines)) {
        int side = 0;
        Kit_pnt T;
        g5r_dim_arc_text_point(T, element, side);
        // The side found together with T selects the arcs, so the text point must be computed
        // first. With side 0 no leader index is written, although writeKey is true.
        g5r_dim_build_angular_lines(element, slot, side, T, polylines, true);
        g5r_dim_set_layout_options(element, T, CrossZ(Unit(T - f.arcCentre)), slot);
    }
    SetKey(slot, "SemanticCenterPoint", Kit_Val(f.arcCentre));
    return 0;
}
