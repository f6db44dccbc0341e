// The layout of one member of a cumulated (common origin) dimension: kind
// 7, the element's cumulated terminator at the origin end, the value text
// at the far end of the measured side, in line with the extension line or
// carried by a leader.

#include <cmath>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_linear_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);
constexpr int kCumulatedKind = 7;
constexpr int kTextLeader = 2;
// The origin terminator sits on a leader this long.
constexpr double kStubLength = 0.00001;

Kit_vec Unit(const Kit_pnt& v)
{
    Kit_vec u(v);
    u.Normalize();  // a vector of 1e-8 or less stays as it is
    return u;
}

Kit_Info* WorkKeys(Kit_Dimension& dimension)
{
    Kit_SmartPtr<Kit_Info> info = dimension.info();
    if (!info) {
        info = Kit_Info::create();
        dimension.GetRecord()->info = info;
    }
    return info.get();
}

void SetKey(g5r_DimSlot& slot, const char* key, const Kit_Val& value)
{
    if (slot) WorkKeys(*slot)->SetValue(key, value);
}

void RemoveKey(g5r_DimSlot& slot, const char* key)
{
    if (slot) WorkKeys(*slot)->RemoveValue(key);
}

void AddTextLeader(g5r_DimSlot& slot, const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (slot && leader) slot->AddPolyline(leader, Kit_tab<Kit_pnt>());
}

const Kit_tab<Kit_pnt>& Side(const g5r_DimPolylines& polylines, int side)
{
    static const Kit_tab<Kit_pnt> none;
    const auto i = static_cast<std::uint32_t>(side);
    return i < polylines.size() ? polylines[i] : none;
}

// The direction of the first leader segment of a cumulated text: the line
// direction turned by the leader angle towards the dimension line.
Kit_vec FirstLeaderDirection(const g5r_V4Element& element, Kit_vec& d)
{
    d = -g5r_dim_end_to_end_direction(element);
    const Kit_vec b = g5r_dim_extension_direction(element, d);
    const double angle = g5r_DimV4ConstView(element).leaderAngle;
    return d * std::cos(angle) + b * std::sin(angle);
}

void EndLeaderLayout(g5r_DimSlot& slot)
{
    SetKey(slot, "__kitf_extendleader", Kit_Val(kTextLeader));
    RemoveKey(slot, "__kitf_active_cumulate_replace_ydir");
    RemoveKey(slot, "__kitf_active_cumulate_replace_xdir");
}

}  // namespace

// The option-19 group holds one sub-group per cumulate mode: the first
// (mode 1, text in line with the dimension) always gives its fourth word
// (the text gap) and, for end positions, its third (the end shift); the
// second (mode 2, text beyond the extension line) always gives its sixth
// word (the extension) and, by its variant, the text distance.
g5r_DimCumulateView::g5r_DimCumulateView(g5r_V4Element& element)
    : terminatorSize(element.o19Real1),
      textGap(element.o19aReal4),
      endShift(element.o19aReal3),
      extension(element.o19bReal6),
      textDistance(element.o19bKind2 == 4 ? element.o19bReal3 : element.o19bReal2)
{
}

Kit_pnt g5r_dim_cumulate_origin(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline, int side,
                                Kit_vec& direction)
{
    g5r_DimV4View e(element);
    g5r_DimCumulateView c(element);
    const Kit_pnt p = side == 1 ? e.attachPoint2 : e.attachPoint1;
    const Kit_pnt a = side == 1 ? e.lineEnd2 : e.lineEnd1;
    const Kit_pnt b = side == 1 ? e.lineEnd1 : e.lineEnd2;
    const Kit_vec f = Unit(a - b);
    Kit_vec n = f.Cross(kZ);
    // Away from the measured point.
    if (n.Dot(p - a) > 0.0) n = -n;
    Kit_pnt x;
    if (e.cumulateMode == 1) {
        x = a - f * c.endShift;
        n = -f;
        if (e.onLeader) {
            const double g = c.textGap + e.jogShift;
            x = a - f * (g / 2.0);
            e.textPoint = a - f * g;
        }
    } else {
        const Kit_pnt w = a + n * c.extension;
        const Kit_pnt v = w + n * c.textDistance;
        // A drawn extension line is carried on to the text.
        if (polyline.size() > 0) polyline.push_back(w);
        x = e.onLeader ? Kit_pnt(e.textPoint) : v;
    }
    direction = n;
    return x;
}

int g5r_dim_cumulate_lines(g5r_V4Element& element, Kit_Dimension& dimension, const Kit_pnt& t,
                           const Kit_pnt& x, const Kit_pnt& e, const Kit_pnt& o, int side,
                           g5r_DimPolylines& polylines)
{
    g5r_DimV4View v(element);
    g5r_DimCumulateView c(element);
    v.terminatorSize[0] = c.terminatorSize;
    Kit_SmartPtr<Kit_Leader> origin;
    Kit_SmartPtr<Kit_Leader> measured;
    if (v.cumulateMode != 1) {
        g5r_dim_make_leader1(origin, element, 0, t, e, true);
        dimension.AddPolyline(origin, Side(polylines, side));
        g5r_dim_make_leader1(measured, element, 1, t, o, true);
        dimension.AddPolyline(measured, Side(polylines, 1 - side));
        return 0;
    }
    const double g = c.textGap + v.jogShift;
    const Kit_vec towardOrigin = Unit(e - o);
    const Kit_pnt h = o + towardOrigin * g;
    g5r_dim_make_leader1(origin, element, 0, e - towardOrigin * kStubLength, e, true);
    dimension.AddPolyline(origin, Kit_tab<Kit_pnt>());
    g5r_dim_make_leader2(measured, element, 1, x, h, o, true);
    dimension.AddPolyline(measured, Side(polylines, 1 - side));
    // The text placement cuts the measured leader under the text.
    if (!v.onLeader) WorkKeys(dimension)->SetValue("__kitf_cumulateclip", Kit_Val(1));
    return 0;
}

int g5r_dim_cumulate_leader(g5r_V4Element& element, g5r_DimSlot& slot, const Kit_vec& direction,
                            const Kit_pnt& x)
{
    Kit_vec d;
    const Kit_vec l = FirstLeaderDirection(element, d);
    const Kit_pnt f = x + l * g5r_DimV4ConstView(element).leaderLength;
    g5r_dim_set_layout_options(element, f, l, slot);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader1(leader, element, kTextLeader, f, x, true);
    AddTextLeader(slot, leader);
    SetKey(slot, "__kitf_active_ASME_radiusmove", Kit_Val(direction));
    EndLeaderLayout(slot);
    return 0;
}

int g5r_dim_cumulate_leader2(g5r_V4Element& element, g5r_DimSlot& slot,
                             const Kit_vec& /*direction*/, const Kit_pnt& x)
{
    Kit_vec d;
    const Kit_vec g = FirstLeaderDirection(element, d);
    g5r_DimV4ConstView e(element);
    const Kit_pnt j = x + g * e.leaderFirstLength;
    const Kit_vec m = g5r_dim_text_direction(element, g, d, e.leaderOrientRef, e.leaderOrientMode,
                                             e.leaderOrientAngle, -1);
    const Kit_pnt s = j + m * e.leaderLength;
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader2(leader, element, kTextLeader, s, j, x, true);
    AddTextLeader(slot, leader);
    g5r_dim_set_layout_options(element, s, m, slot);
    EndLeaderLayout(slot);
    return 0;
}

int g5r_dim_layout_cumulate(int /*unused*/, g5r_V4Element& element, g5r_DimSlot& slot)
{
    g5r_DimPolylines polylines;
    polylines.resize(2);
    g5r_dim_build_extension_lines(element, polylines);
    g5r_DimV4View e(element);
    e.terminatorCode[0] = e.cumulateTerminatorCode;
    slot = Kit_Dimension::Create(kCumulatedKind, Kit_AnnotationTextList());
    Kit_Dimension& dimension = *slot;

    Kit_vec n;
    Kit_pnt x;
    if (e.textSide == 1) {
        x = g5r_dim_cumulate_origin(element, polylines[1], 1, n);
        g5r_dim_cumulate_lines(element, dimension, e.textPoint, x, e.lineEnd1, e.lineEnd2, 0,
                               polylines);
    } else {
        x = g5r_dim_cumulate_origin(element, polylines[0], 0, n);
        g5r_dim_cumulate_lines(element, dimension, e.textPoint, x, e.lineEnd2, e.lineEnd1, 1,
                               polylines);
    }
    if (e.onLeader) {
        if (e.twoSegmentLeader) return g5r_dim_cumulate_leader2(element, slot, n, x);
        return g5r_dim_cumulate_leader(element, slot, n, x);
    }
    e.orientAngle = e.cumulateOrientAngle;
    e.textPositionKind = 2;
    e.orientRef = 2;
    e.orientMode = e.cumulateOrientMode;
    g5r_dim_set_layout_options(element, x, n, slot);
    RemoveKey(slot, "__kitf_active_prolonge");
    RemoveKey(slot, "__kitf_active_autotextiftoosmall");
    RemoveKey(slot, "__kitf_active_iftoosmall_sensout");
    return 0;
}
