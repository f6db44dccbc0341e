/*
 * Turns a dimension spec into a Kit_Dimension, with g5r_dim_builder_of_type choosing the builder
 * for a type code. Each builder clears the slot, then runs LayOut first, because the later steps
 * work on the texts, record and text points it leaves in the WorkSet. If LayOut reports a merged
 * dimension, the builder ends there with success; otherwise Create stores a new dimension, and
 * leaders with their polylines are added to it. In the linear and cumulated builders steps after
 * Create can still fail, leaving a dimension without its lines in the slot, while the other
 * builders fail only when the slot is empty.
 */
#include "kit/dim_builder/g5r_dim_type_builders.h"

#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/dim_builder/g5r_dim_entry.h"
#include "kit/dim_builder/g5r_dim_formatter_texts.h"
#include "kit/dim_builder/g5r_dim_line_layout.h"
#include "kit/dim_builder/g5r_dim_line_layouts.h"
#include "kit/dim_builder/g5r_dim_text_frame.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Tolerance on 1 - |cosine|, not on an angle: 1e-6 accepts directions up to about 0.0014 radians,
// or 0.08 degrees, apart.
constexpr double kParallel = 1e-6;
// The text-width argument of the layouts that keep no text gap.
constexpr double kNoTextGap = 1.0;
// Leaders made here: terminator size and type.
constexpr double kTerminatorSize = 1.0;
constexpr int kArrowTerminator = 1;

const Kit_pnt kZ(0.0, 0.0, 1.0);

// The work set of one builder call.
struct WorkSet {
    Kit_AnnotationTextList texts;
    // Filled by the line layout, then edited in place by some builders, so the order of edits and
    // later steps matters.
    g5r_AnnotTextRecord record;
    Kit_TextStyle textStyle;
    Kit_pnt textOrigin;
    Kit_pnt textRefPoint;
    Kit_vec textDirection;
    double textWidth = 0.0;
    g5r_DimFrameRequest frameRequest;
    // Set after the layout means the merge exit: LayOut places the texts on it and the builder
    // adds no lines of its own.
    Kit_SmartPtr<Kit_Dimension> merged;
    Kit_SmartPtr<Kit_Leader> leader1;
    Kit_SmartPtr<Kit_Leader> leader2;
    // Paired with leader1, as extLine2 is with leader2; AddLeaders drops a line whose leader was
    // not made.
    Kit_tab<Kit_pnt> extLine1;
    Kit_tab<Kit_pnt> extLine2;

    // The nine corners of the texts' box (0 top-left ... 8 bottom-right).
    void Corners(Kit_pnt corners[Kit_OrientedBox::kAnchorCount]) const
    {
        texts.GetInnerBoxCorners(corners);
    }
    // Takes a displacement, not a destination. Corners fetched earlier are copies and keep the old
    // positions, so work out everything that needs them accordingly.
    void MoveTexts(const Kit_pnt& by)
    {
        Kit_transfo move;
        *move.Origin() = by;
        texts.ApplyScale(move);
    }
};

Kit_pnt Unit(Kit_pnt v)
{
    v.Normalize();
    return v;
}

// Foot of the perpendicular from a point to a line, in 2D: from (3, 4) to the line through the
// origin along (1, 0) it is (3, 0). Callers pass both unit and unnormalised directions.
Kit_pnt Foot(const Kit_pnt& from, const Kit_pnt& linePoint, const Kit_pnt& lineDirection)
{
    Kit_pnt foot;
    Kit_IntersectWithPerpendicular2D(foot, linePoint, lineDirection, from);
    return foot;
}

Kit_tab<Kit_pnt> Points(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return table;
}

void ColourLeader(const Kit_SmartPtr<Kit_Leader>& leader, const Kit_RGB& colour)
{
    // Bound by reference, so an info created on the next line is stored in the leader itself; an
    // existing one keeps its other attributes.
    Kit_SmartPtr<Kit_Info>& info = leader->GetInfo();
    if (!info) info = Kit_Info::create();
    info->SetColorId(kit_color_table_get_id(colour));
}

// The line layout and the merge exit: 0 to go on, 1 when the merge laid
// the dimension out (the slot holds it), -1 on failure. An angular value
// passes through the degree suffix step in between.
int LayOut(const g5r_SpecObject* spec, int code, WorkSet& w, Kit_SmartPtr<Kit_Dimension>& slot)
{
    if (g5r_dim_line_layout(spec, code, w.texts, w.record, w.textStyle, w.textOrigin,
                            w.textRefPoint, w.textDirection, w.textWidth, w.frameRequest,
                            w.merged) != 0)
        return -1;
    // Done before the merge exit, so that the suffix is part of the texts on both paths, placed on
    // a merged dimension or given to a new one.
    if (code == 104) g5r_dim_degree_suffix(w.texts, w.textStyle, Kit_string("<DEGREE>"));
    if (!w.merged) return 0;
    slot = g5r_dim_place_texts(w.merged, w.texts);
    return 1;
}

// The dimension from the texts with its keys, frame and indicators.
void Create(int kind, WorkSet& w, Kit_SmartPtr<Kit_Dimension>& slot)
{
    slot = Kit_Dimension::Create(kind, w.texts);
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    // These two keys lack the "__kitf_" mark, so g5r_dim_strip_work_keys leaves them in the map.
    info->SetValue(Kit_string("SemanticTextVerticalOffSet"), Kit_Val(w.record.textOffset));
    info->SetValue(Kit_string("SemanticTextRefPoint"), Kit_Val(w.textRefPoint));
    slot->GetRecord()->info = info;
    slot->GetFrameType() = g5r_dim_frame_kind_code(w.record.valueStyleCode);
    slot->GetCode() = g5r_dim_value_position_code(w.record.showDual);
    // The frame is built from the texts as they stand now, so a builder that moves its texts has
    // to do so before calling Create.
    g5r_dim_build_text_frame(w.texts, w.frameRequest);
    slot->AddGeometricSet(w.frameRequest.Release());
}

// Each leader made, coloured, with its line; shifted sideways first where
// the builder asks for it.
void AddLeaders(WorkSet& w, Kit_Dimension& dimension, bool shift)
{
    if (w.leader1) {
        ColourLeader(w.leader1, w.record.color3);
        // The two lines are shifted with opposite signs, and before AddPolyline, so that the
        // dimension receives the moved points.
        if (shift) g5r_dim_shift_last_segment(w.extLine1, w.leader1, +1);
        dimension.AddPolyline(w.leader1, w.extLine1);
    }
    if (w.leader2) {
        ColourLeader(w.leader2, w.record.color3);
        if (shift) g5r_dim_shift_last_segment(w.extLine2, w.leader2, -1);
        dimension.AddPolyline(w.leader2, w.extLine2);
    }
}

// The frame of the general builder and of type 114.
Kit_StatusValue BuildLinear(const g5r_SpecObject* spec, Kit_SmartPtr<Kit_Dimension>& slot, int kind,
                            int layoutCode, int lineCode, bool type114)
{
    WorkSet w;
    // Both 1 and -1 end the builder, but 1 is a success: the slot already holds the merged
    // dimension.
    const int laid = LayOut(spec, layoutCode, w, slot);
    if (laid != 0) return laid == 1 ? 0 : -1;
    Create(kind, w, slot);
    // A chamfer measured to its second end draws no first extension line.
    if (type114 && w.record.secondEndFlag != 0) w.record.showExtLine1 = 0;
    if (g5r_dim_extension_line_layout(w.record, w.extLine1, w.extLine2) != 0) return -1;
    if (g5r_dim_read_value_text_style(spec, w.textStyle) != 0) return -1;
    if (g5r_dim_dimension_line_layout(w.record, w.textRefPoint, w.textDirection, w.textWidth,
                                      lineCode, w.leader1, w.leader2) != 0)
        return -1;
    AddLeaders(w, *slot, !type114);
    return 0;
}

}  // namespace

Kit_StatusValue g5r_dim_build_general(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    int type = 0;
    g5r_dim_read_cumulate(spec, type);
    dimension.Clear();
    const int kind = g5r_dim_kind_of_type(type);
    const int layoutCode = type == 103 ? 103 : 100;
    // Chosen apart from the text layout code because type 122 mixes the two: texts laid out as
    // 100, dimension line as 103. A negative kind is passed on as 0.
    const int lineCode = type == 103 || type == 122 ? 103 : 100;
    return BuildLinear(spec, dimension, kind < 0 ? 0 : kind, layoutCode, lineCode, false);
}

Kit_StatusValue g5r_dim_build_type114(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    return BuildLinear(spec, dimension, 8, 114, 114, true);
}

Kit_StatusValue g5r_dim_build_angular(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    WorkSet w;
    const int laid = LayOut(spec, 104, w, dimension);
    if (laid != 0) return laid == 1 ? 0 : -1;
    if (g5r_dim_extension_line_layout(w.record, w.extLine1, w.extLine2) != 0) return -1;
    if (g5r_dim_dimension_line_layout(w.record, w.textRefPoint, w.textDirection, kNoTextGap, 104,
                                      w.leader1, w.leader2) != 0)
        return -1;
    Create(1, w, dimension);
    AddLeaders(w, *dimension, false);
    return 0;
}

Kit_StatusValue g5r_dim_build_type109(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    WorkSet w;
    const int laid = LayOut(spec, 109, w, dimension);
    if (laid != 0) return laid == 1 ? 0 : -1;
    // From the text along the line to the feet of the text box's bottom
    // corners on it.
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    w.Corners(corners);
    const Kit_pnt& end = w.record.point3;
    const Kit_pnt along = w.record.point4 - end;
    // No extension line layout runs for this type, so the polyline is made here and put in
    // extLine1, where AddLeaders gives it to leader1.
    w.extLine1 =
        Points({w.textRefPoint, end, Foot(corners[6], end, along), Foot(corners[8], end, along)});
    if (g5r_dim_dimension_line_layout(w.record, w.textRefPoint, w.textDirection, kNoTextGap, 109,
                                      w.leader1, w.leader2) != 0)
        return -1;
    Create(3, w, dimension);
    AddLeaders(w, *dimension, false);
    return 0;
}

Kit_StatusValue g5r_dim_build_type105(const g5r_SpecObject* spec,
                                      Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    WorkSet w;
    const int laid = LayOut(spec, 105, w, dimension);
    if (laid != 0) return laid == 1 ? 0 : -1;
    const g5r_AnnotTextRecord& r = w.record;
    Kit_SmartPtr<Kit_Leader> leader;
    Kit_tab<Kit_pnt> line;
    if (r.styleFlag4 != 0) {
        // Foreshortened: the zig-zag from the short-line point back to the
        // line, the texts moved along it by the ratio.
        const Kit_pnt& K = r.point5;
        const Kit_pnt& A = r.point4;
        const Kit_pnt& Z = r.shortLinePoint;
        const Kit_pnt u = Unit(A - K);
        const Kit_pnt P = Foot(Z, K, u);
        const double a = r.shortLineReal0 * kPi / 180.0;
        const double e = (Z - P).Norm();
        // A zig-zag angle of 0 has no run along the line.
        const double run = e / std::tan(a);
        // Dividing by tan(0) gives infinity, or NaN when e is 0 as well; both are refused before a
        // dimension is stored.
        if (!std::isfinite(run)) return -1;
        // With e = 3 an angle of 45 degrees gives a run of 3, so W lies 3 before P. If A is then
        // 10 from W and the ratio is 0.5, s is 5 along u: the first two points of the line shift
        // by 5, while the last stays at Z itself.
        const Kit_pnt W = P - u * run;
        const Kit_pnt s = u * ((A - W).Norm() * r.shortLineReal2);
        w.MoveTexts(s);
        Create(5, w, dimension);
        line = Points({W + s, Z + s, Z});
        leader = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, A, kArrowTerminator, line);
    } else {
        const Kit_pnt& T = r.annotationPosition;
        const Kit_pnt& A = r.point4;
        Kit_pnt u = Unit(r.point3 - T);
        // R and W must be taken before u may be reversed below, since both are measured back from
        // A along the original direction.
        const Kit_pnt R = A - u * r.v4Value;
        const Kit_pnt W = A - u * r.v4TextOffset;
        line = Points({T, R, W});
        leader = Kit_Leader::Create(kTerminatorSize, kTerminatorSize, A, kArrowTerminator, line);
        // The texts move along the line until their nearer bottom corner
        // meets the perpendicular through R.
        Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
        w.Corners(corners);
        const Kit_pnt n = kZ.Cross(u);
        const Kit_pnt F = Foot(corners[8], R, n);
        const Kit_pnt d8 = F - corners[8];
        const Kit_pnt d6 = F - corners[6];
        // With u along X, R at x = 20 and bottom corners at x = 5 and 12, the distances are 15 and
        // 8, so the texts move by +8. With corners at 22 and 30 the nearer one is 2 beyond R, u is
        // reversed and they move by -2.
        const Kit_pnt d = d6.Norm() > d8.Norm() ? d8 : d6;
        if (d.Dot(u) < 0.0) u = -u;
        w.MoveTexts(u * d.Norm());
        Create(5, w, dimension);
    }
    if (leader) {
        ColourLeader(leader, r.color3);
        dimension->AddPolyline(leader, line);
    }
    return 0;
}

Kit_StatusValue g5r_dim_build_cumulated(const g5r_SpecObject* spec,
                                        Kit_SmartPtr<Kit_Dimension>& dimension)
{
    dimension.Clear();
    WorkSet w;
    const int laid = LayOut(spec, 200, w, dimension);
    if (laid != 0) return laid == 1 ? 0 : -1;
    g5r_AnnotTextRecord& r = w.record;
    // Both pairs are swapped before any direction is derived, so everything below is measured from
    // the other end.
    if (r.textSideToggle != 0) {
        Kit_pnt_swap(r.point0, r.point1);
        Kit_pnt_swap(r.point3, r.point4);
    }
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    w.Corners(corners);
    const Kit_pnt b = Unit(r.point3 - r.point0);
    const Kit_pnt c = Unit(corners[0] - corners[6]);
    Kit_pnt N = Foot(w.textOrigin, r.point3, b);
    // Taken before N is raised by textOffset, so the end of the line stays on the line through
    // point0 and point3, and only the target of the texts leaves it.
    const Kit_pnt X = N - b * r.valueOffset;
    // c is the text box's own upward direction, so the offset follows the texts when they are
    // rotated.
    N = N + c * r.textOffset;
    // Moved before the side test and before the line is made, as both use the shifted point0.
    r.point0 = r.point0 + b * r.extLineLength3;
    r.point1 = r.point1 + b * r.extLineLength4;
    // The side of the text box that faces the measured point.
    const Kit_pnt& left = corners[3];
    const Kit_pnt& right = corners[5];
    const bool rightNearer = (right - r.point0).Norm() < (left - r.point0).Norm();
    // Brings the middle of the nearer side of the box onto N, so the texts extend away from
    // point0.
    w.MoveTexts(N - (rightNearer ? right : left));
    Create(7, w, dimension);
    const Kit_tab<Kit_pnt> line = Points({r.point0, X});
    dimension->AddGeometricSet(g5r_dim_cumulate_origin_symbol(r.point4, 1.0, c));
    r.textPoint = r.point4;
    if (g5r_dim_dimension_line_layout(r, w.textRefPoint, w.textDirection, w.textWidth, 200,
                                      w.leader1, w.leader2) != 0)
        return -1;
    // Only the second leader is used for this type, and it takes the line made above instead of an
    // extension line.
    if (w.leader2) {
        ColourLeader(w.leader2, r.color3);
        dimension->AddPolyline(w.leader2, line);
    }
    return 0;
}

g5r_DimTypeBuilder g5r_dim_builder_of_type(int typeCode)
{
    // The codes sharing the general builder need no argument to tell them apart, since it reads
    // the type again from the spec.
    switch (typeCode) {
        case 100:
        case 102:
        case 103:
        case 106:
        case 107:
        case 108:
        case 110:
        case 111:
        case 112:
        case 122:
        case 126:
            return g5r_dim_build_general;
        case 104:
            return g5r_dim_build_angular;
        case 105:
            return g5r_dim_build_type105;
        case 109:
            return g5r_dim_build_type109;
        case 114:
            return g5r_dim_build_type114;
        case 200:
            return g5r_dim_build_cumulated;
        default:
            return nullptr;
    }
}

int g5r_dim_shift_last_segment(Kit_tab<Kit_pnt>& points, const Kit_SmartPtr<Kit_Leader>& leader,
                               int side)
{
    const std::uint32_t n = points.size();
    // A missing leader gives the same code as too few points, because the test below needs its
    // anchor.
    if (n < 2 || !leader) return -1001;
    double width = 0.0;
    double height = 0.0;
    Kit_pnt anchor;
    int type = 0;
    leader->GetTerminatorInfo(width, height, anchor, type);
    // References into the table, so the shift changes the caller's points directly.
    Kit_pnt& last = points[n - 1];
    Kit_pnt& before = points[n - 2];
    // A last segment in line with the terminator stays.
    const double dot = Unit(last - anchor).Dot(Unit(before - anchor));
    // The dot product is the cosine between the directions from the anchor to both ends. Its
    // absolute value is used, so an anchor lying between the ends also counts as in line.
    if (std::fabs(1.0 - std::fabs(dot)) < kParallel) return 0;
    Kit_pnt turned = Unit(last - before);
    turned.Rotate(kZ, -kPi / 2.0);
    turned.Normalize();
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    // Without a current record the funnel is 0 and the points stay put. With a funnel of 1.5 and a
    // view scale of 2 the shift is 2 x 1.5 x 2 = 6.
    const double funnel = record != nullptr ? record->funnel.real2 : 0.0;
    const Kit_pnt offset = turned * (2.0 * side * funnel * g5r_drw_get_view_scale());
    // Both ends get the same offset, so the segment keeps its length and direction; in a longer
    // line the segment before it tilts to stay joined.
    last = last + offset;
    before = before + offset;
    return 0;
}
