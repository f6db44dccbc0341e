// The text-position layouts of a linear V4 dimension and the arc-length
// helpers of a curved dimension line.

#include "kit/dim_builder/g5r_dim_linear_layouts.h"

#include <cmath>
#include <vector>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/text/g5r_text_state.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);
// The tolerance of the mid tangent of a curved line.
constexpr double kMidTangentTolerance = 0.01;
// The text leader's terminator: the element's third.
constexpr int kTextLeader = 2;

// Lengths divide out here only above the threshold, so a direction between coincident points comes
// back practically zero and moves nothing it is multiplied by.
Kit_vec Unit(const Kit_pnt& v)
{
    Kit_vec u(v);
    u.Normalize();  // a vector of 1e-8 or less stays as it is
    return u;
}

// The view scale, 1 where it could not divide.
double ViewScale()
{
    const double scale = g5r_drw_get_view_scale();
    return scale != 0.0 && std::isfinite(scale) ? scale : 1.0;
}

// An element without a curve gives an empty pointer, which g5r_dim_parameterize_curve counts as a
// line of no points and so finds no segment on it.
Kit_SmartPtr<Kit_Polyline> CurvePolyline(const g5r_V4Element& element, double tolerance)
{
    g5r_DimV4ConstView e(element);
    if (!e.leaderCurve) return Kit_SmartPtr<Kit_Polyline>();
    return e.leaderCurve->GetPolyline(1, tolerance);
}

// The dimension's work keys, made on first use; null for an empty slot.
Kit_Info* WorkKeys(g5r_DimSlot& slot)
{
    if (!slot) return nullptr;
    Kit_SmartPtr<Kit_Info> info = slot->info();
    if (!info) {
        info = Kit_Info::create();
        slot->GetRecord()->info = info;
    }
    return info.get();
}

// With an empty slot the key is dropped, so the layouts need no check before setting one.
void SetKey(g5r_DimSlot& slot, const char* key, const Kit_Val& value)
{
    if (Kit_Info* info = WorkKeys(slot)) info->SetValue(key, value);
}

void RemoveKey(g5r_DimSlot& slot, const char* key)
{
    if (Kit_Info* info = WorkKeys(slot)) info->RemoveValue(key);
}

// A leader from the anchor through the points (terminator index 2 unless
// given), added with no drawn polyline.
void AddTextLeader(g5r_DimSlot& slot, const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (slot && leader) slot->AddPolyline(leader, Kit_tab<Kit_pnt>());
}

// 0 when the text is between the ends, else the index of the leader on
// its side.
int LeaderOnTextSide(int side) { return side == 0 ? 0 : side - 1; }

}  // namespace

// The side that reverses depends on the mode. With onLeader unset it is side 2 for a text on the
// line and side 1 for one off it; with onLeader set it is side 1, and only for a text on the line.
// For ends (0,0,0) and (10,0,0), a text on the line at side 2 with onLeader unset gives (-1,0,0)
// and reversed true.
Kit_vec g5r_dim_end_to_end_direction(const g5r_V4Element& element, bool* reversed)
{
    g5r_DimV4ConstView e(element);
    Kit_vec d = Unit(e.lineEnd2 - e.lineEnd1);
    bool reverse = false;
    if (!e.onLeader)
        reverse = (!e.textOffLine && e.textSide == 2) || (e.textOffLine && e.textSide == 1);
    else
        reverse = !e.textOffLine && e.textSide == 1;
    if (reverse) d = -d;
    if (reversed) *reversed = reverse;
    return d;
}

Kit_vec g5r_dim_extension_direction(const g5r_V4Element& element, const Kit_vec& d)
{
    g5r_DimV4ConstView e(element);
    const Kit_vec toLine = e.lineEnd1 - e.attachPoint1;
    // The double cross product leaves the part of toLine perpendicular to d. For d (1,0,0) and
    // toLine (3,5,0) the first product is (0,0,5), the second (0,5,0), and the result (0,1,0). A
    // toLine parallel to d leaves no direction at all.
    return Unit(d.Cross(toLine).Cross(d));
}

int g5r_dim_asme_flip_direction(const g5r_V4Element& element, Kit_vec& d)
{
    g5r_DimV4ConstView e(element);
    if (e.asmeDirection == 1) d = -d;
    return 0;
}

Kit_pnt g5r_dim_parameterize_curve(const Kit_SmartPtr<Kit_Polyline>& polyline, double a, double b,
                                   double* length, int* segment, Kit_vec* tangent)
{
    const int n = polyline ? polyline->GetNumPoints() : 0;
    std::vector<double> s(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s[k] = s[k - 1] + (polyline->Point(i) - polyline->Point(i - 1)).Norm();
    }
    const double total = n > 0 ? s.back() : 0.0;
    // Written ahead of the checks, so the caller gets the total even when no segment is found;
    // g5r_dim_point_along_curve needs it then to stop at an end.
    if (length) *length = total;
    // A line of no length has no parameter to find.
    if (n < 2 || !(total > 0.0) || !std::isfinite(total)) return Kit_pnt();
    for (double& si : s) si /= total;
    const double t = a + b / total;
    for (int i = 0; i + 1 < n; ++i) {
        const double s0 = s[static_cast<std::size_t>(i)];
        const double s1 = s[static_cast<std::size_t>(i) + 1];
        // The range is open at its start, so a segment of no length never matches and the division
        // below has no zero divisor. It also means that t = 0, the very first point, is not found.
        if (!(s0 < t && t <= s1)) continue;
        const Kit_pnt& p0 = polyline->Point(i);
        const Kit_pnt& p1 = polyline->Point(i + 1);
        if (segment) *segment = i;
        if (tangent) *tangent = Unit(p1 - p0);
        const double lambda = (t - s0) / (s1 - s0);
        return p0 * (1.0 - lambda) + p1 * lambda;
    }
    return Kit_pnt();
}

int g5r_dim_curve_midpoint(g5r_V4Element& element, double tolerance)
{
    const Kit_SmartPtr<Kit_Polyline> polyline = CurvePolyline(element, tolerance);
    if (!polyline) return -1;
    int segment = -1;
    const Kit_pnt middle = g5r_dim_parameterize_curve(polyline, 0.5, 0.0, nullptr, &segment);
    // A curve of no length has no middle: the text stays where it is.
    if (segment < 0) return -1;
    g5r_DimV4View e(element);
    // The element itself is changed, so whatever reads textPoint after this call gets the middle
    // of the curve.
    e.textPoint = middle;
    return 0;
}

Kit_pnt g5r_dim_point_along_curve(const g5r_V4Element& element, Kit_vec& direction, double distance,
                                  double tolerance, bool backwards, int& segment)
{
    const Kit_SmartPtr<Kit_Polyline> polyline = CurvePolyline(element, tolerance);
    double length = 0.0;
    int found = -1;
    Kit_vec tangent;
    // The distance is signed and counted from the middle in the order of the polyline's points;
    // backwards turns only the direction handed back.
    Kit_pnt point = g5r_dim_parameterize_curve(polyline, 0.5, distance, &length, &found, &tangent);
    const int n = polyline ? polyline->GetNumPoints() : 0;
    if (found < 0 && n >= 2 && length > 0.0 && std::isfinite(distance)) {
        // A distance beyond an end of the line stops at that end rather
        // than at the origin.
        const bool pastEnd = distance > 0.0;
        // On a line of length 10, a distance of 8 gives t = 1.3 and ends on the last point with
        // the last segment's tangent. A distance of -5 gives t = 0, which the search does not
        // match either, and ends on the first point.
        const int i = pastEnd ? n - 2 : 0;
        found = i;
        point = polyline->Point(pastEnd ? n - 1 : 0);
        tangent = Unit(polyline->Point(i + 1) - polyline->Point(i));
    }
    if (found < 0) return Kit_pnt();
    segment = found;
    direction = backwards ? Kit_vec(-tangent) : tangent;
    return point;
}

// Without a usable curve the tangent carries no direction and segment is untouched, so a caller
// has to preset segment to a negative number and test it before using the result.
Kit_vec g5r_dim_curve_mid_tangent(const g5r_V4Element& element, bool backwards, int& segment)
{
    Kit_vec tangent;
    g5r_dim_point_along_curve(element, tangent, 0.0, kMidTangentTolerance, backwards, segment);
    return tangent;
}

int g5r_dim_layout_on_line(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines,
                           double tolerance)
{
    bool reversed = false;
    Kit_vec d = g5r_dim_end_to_end_direction(element, &reversed);
    int segment = -1;
    Kit_pnt t;
    const bool curved = static_cast<bool>(g5r_DimV4ConstView(element).leaderCurve);
    if (curved) {
        // This has to come before textPoint is read below, because the distance along the curve is
        // counted from the middle and that middle is also the fallback for the text.
        g5r_dim_curve_midpoint(element, tolerance);
        g5r_DimV4ConstView e(element);
        t = e.textPoint;
        const Kit_pnt along =
            g5r_dim_point_along_curve(element, d, e.leaderLength, tolerance, reversed, segment);
        // If no segment was found, t stays at the text point and d keeps the straight end-to-end
        // direction.
        if (segment >= 0) t = along;
    } else {
        g5r_DimV4ConstView e(element);
        // On a straight line the length is divided by the view scale: a leaderLength of 20 at
        // scale 2 moves the text by 10.
        t = e.textPoint + d * (e.leaderLength / ViewScale());
    }
    const int side = g5r_dim_build_lines(element, t, slot, polylines, segment);
    g5r_dim_set_layout_options(element, t, d, slot);
    SetKey(slot, "__kitf_extendleader", Kit_Val(LeaderOnTextSide(side)));
    // Removed as the last step, so that the key does not survive from any step before it.
    if (curved) RemoveKey(slot, "__kitf_active_prolonge");
    return 0;
}

int g5r_dim_layout_outside(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines)
{
    Kit_vec d = g5r_dim_end_to_end_direction(element);
    g5r_DimV4ConstView e(element);
    if (e.leaderCurve) {
        Kit_vec outward;
        g5r_dim_curve_end_direction(outward, e.leaderCurve, e.textPoint);
        d = outward;
    }
    // The text is placed in two moves. From (0,0,0) with d (1,0,0), textShift 5, m (0,1,0) and
    // leaderLength 3, f is (5,0,0) and w is (5,3,0). The lines are built for f, while the text
    // options get w.
    const Kit_pnt f = e.textPoint + d * e.textShift;
    const Kit_vec m = g5r_dim_text_direction(element, d, d, e.offLineOrientRef, e.offLineOrientMode,
                                             e.offLineOrientAngle, -1);
    const Kit_pnt w = f + m * e.leaderLength;
    const int side = g5r_dim_build_lines(element, f, slot, polylines, -1);
    // Side 0 means a text between the ends, where no leader is carried on to w and no key is set;
    // sides 1 and 2 extend leaders 0 and 1.
    if (side != 0 && slot) {
        g5r_dim_append_leader_point(*slot, side - 1, w);
        SetKey(slot, "__kitf_extendleader", Kit_Val(side - 1));
    }
    g5r_dim_set_layout_options(element, w, m, slot);
    return 0;
}

namespace {

// Steps 1 and 2 of the leader layouts: the line direction at the text
// point (the mid tangent of a curved line) and the extension direction.
void LeaderFrame(const g5r_V4Element& element, Kit_vec& d, Kit_vec& b, int& segment)
{
    bool reversed = false;
    d = g5r_dim_end_to_end_direction(element, &reversed);
    g5r_DimV4ConstView e(element);
    if (e.leaderCurve) {
        int found = -1;
        const Kit_vec tangent = g5r_dim_curve_mid_tangent(element, reversed, found);
        // A curve of no length keeps the straight direction.
        if (found >= 0) {
            d = tangent;
            segment = found;
        }
    }
    // This follows the curve tangent because b must be perpendicular to the d in use. The flip
    // after it does not disturb b: d enters the double cross product twice, so its sign cancels.
    b = g5r_dim_extension_direction(element, d);
    if (e.asme) g5r_dim_asme_flip_direction(element, d);
}

}  // namespace

int g5r_dim_layout_leader(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines)
{
    Kit_vec d;
    Kit_vec b;
    // Stays 0 for a straight line, since LeaderFrame changes it only when it finds the middle of a
    // curve.
    int segment = 0;
    LeaderFrame(element, d, b, segment);
    const Kit_pnt start = g5r_DimV4ConstView(element).textPoint;
    const double angle = g5r_DimV4ConstView(element).leaderAngle;
    // The angle, in radians, turns from d towards b: 0 runs along the dimension line and a quarter
    // turn runs along b. With b (0,1,0), a quarter turn and length 10, a leader from (0,0,0) ends
    // at (0,10,0).
    const Kit_vec l = d * std::cos(angle) + b * std::sin(angle);
    const Kit_pnt end = start + l * g5r_DimV4ConstView(element).leaderLength;
    g5r_dim_build_lines(element, start, slot, polylines, segment);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader1(leader, element, kTextLeader, end, start, true);
    AddTextLeader(slot, leader);
    g5r_dim_set_layout_options(element, end, l, slot);
    SetKey(slot, "__kitf_extendleader", Kit_Val(kTextLeader));
    return 0;
}

int g5r_dim_layout_leader2(g5r_V4Element& element, g5r_DimSlot& slot, g5r_DimPolylines& polylines)
{
    Kit_vec d;
    Kit_vec b;
    int segment = 0;
    LeaderFrame(element, d, b, segment);
    g5r_DimV4ConstView e(element);
    const Kit_pnt start = e.textPoint;
    const Kit_vec g = d * std::cos(e.leaderAngle) + b * std::sin(e.leaderAngle);
    // The bend j lies leaderFirstLength from the text point at the leader's angle. The second
    // segment then takes its own direction n from the orientation settings, and the text goes to
    // its end s, not to the bend.
    const Kit_pnt j = start + g * e.leaderFirstLength;
    const Kit_vec n = g5r_dim_text_direction(element, g, d, e.leaderOrientRef, e.leaderOrientMode,
                                             e.leaderOrientAngle, -1);
    const Kit_pnt s = j + n * e.leaderLength;
    g5r_dim_build_lines(element, start, slot, polylines, segment);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader2(leader, element, kTextLeader, s, j, start, true);
    AddTextLeader(slot, leader);
    g5r_dim_set_layout_options(element, s, n, slot);
    SetKey(slot, "__kitf_extendleader", Kit_Val(kTextLeader));
    return 0;
}

int g5r_dim_layout_outside_asme(g5r_V4Element& element, g5r_DimSlot& slot,
                                g5r_DimPolylines& polylines)
{
    g5r_DimV4ConstView e(element);
    // The base direction runs from the second end to the first, opposite to that of
    // g5r_dim_layout_on_line_asme, and here it is halfSense 1 that reverses it.
    Kit_vec d = Unit(e.lineEnd1 - e.lineEnd2);
    if (e.halfSense == 1) d = -d;
    const Kit_pnt g = e.textPoint + d * e.textShift;
    const Kit_vec m = g5r_dim_text_direction(element, d, d, e.offLineOrientRef, e.offLineOrientMode,
                                             e.offLineOrientAngle, -1);
    const Kit_pnt w = g + m * e.leaderLength;
    // A half dimension fills one extension line, and its entry must exist before polylines[0] is
    // passed on; a longer table is not shortened.
    if (polylines.size() < 1) polylines.resize(1);
    g5r_dim_build_half_lines(element, g, slot, polylines[0]);
    if (slot) g5r_dim_append_leader_point(*slot, 0, w);
    SetKey(slot, "__kitf_extendleader", Kit_Val(0));
    g5r_dim_set_layout_options(element, w, m, slot);
    return 0;
}

int g5r_dim_layout_on_line_asme(g5r_V4Element& element, g5r_DimSlot& slot,
                                g5r_DimPolylines& polylines)
{
    g5r_DimV4ConstView e(element);
    Kit_vec d = Unit(e.lineEnd2 - e.lineEnd1);
    // Only halfSense 2 reverses here, so for the same element this direction is opposite to that
    // of the outside form when halfSense is neither 1 nor 2, and the same when it is 1 or 2.
    if (e.halfSense == 2) d = -d;
    const Kit_pnt t = e.textPoint + d * (e.leaderLength / ViewScale());
    if (polylines.size() < 1) polylines.resize(1);
    g5r_dim_build_half_lines(element, t, slot, polylines[0]);
    g5r_dim_set_layout_options(element, t, d, slot);
    SetKey(slot, "__kitf_extendleader", Kit_Val(0));
    // The other half of the line, from the second end to the text, bare.
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader1(leader, element, 1, t, e.lineEnd2, false);
    AddTextLeader(slot, leader);
    return 0;
}
