/*
 * Reads the arrows of a drawing in two output forms, a draughting record for a view or a symbol
 * with a leader for the annotation dispatcher. Both forms classify the arrow by its late type and
 * then share the same readers. Plain and markup arrows become a list of points with the tip last,
 * plus a turn applied about that tip once the arrow exists. Leaders get their start from the
 * attached object and leave the rest to the text leader readers. Display or status is applied
 * last.
 */
#include "kit/drawing_reader/g5r_drw_arrows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_transfo.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_text_literal.h"
#include "kit/records/st_transform.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_place.h"

using namespace g5r_drw;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points of one arrow read at most; a longer list is cut there.
constexpr int kMaxArrowPoints = 100000;

// None rejects an object in both builders; Plain and Markup go through ReadPoints, and Leader
// takes a path of its own.
enum class ArrowKind { None, Plain, Markup, Leader };

ArrowKind KindOf(const g5r_SpecObject* arrow)
{
    const std::string_view late = LateType(arrow);
    if (late == "DrwArrow" || late == "DftArrow") return ArrowKind::Plain;
    if (late == "MarkupArrow") return ArrowKind::Markup;
    if (late == "DrwLeader") return ArrowKind::Leader;
    return ArrowKind::None;
}

// The start point of a leader: values 4 and 5 of its attached object's
// "2DPosition".
bool LeaderStart(const g5r_SpecObject* leader, Kit_pnt& start)
{
    const g5r_SpecObject* attached = LinkOf(leader, "AttachElem");
    const g5r_SpecAttribute* position = Find(attached, "2DPosition");
    if (position == nullptr) return false;
    double x = 0.0;
    double y = 0.0;
    if (!RealAt(position, 4, x) || !RealAt(position, 5, y)) return false;
    start = Kit_pnt(x, y, 0.0);
    return true;
}

// A missing or unreadable symbol type counts as 0 and is mapped like a stored one.
int TerminatorOf(const g5r_SpecObject* arrow)
{
    int terminator = 0;
    g5r_terminator_type_from_symbol(IntOrCharOr(arrow, "SymbolType", 0), terminator);
    return terminator;
}

// Points and turn of an arrow of the plain or markup kind.
bool ReadPoints(const g5r_SpecObject* arrow, ArrowKind kind, std::vector<double>& x,
                std::vector<double>& y, int& count, double& angle)
{
    // Set here because the plain reader has no turn to report. The callers compare it with 0 to
    // decide whether to transform.
    angle = 0.0;
    if (kind == ArrowKind::Plain)
        g5r_drw_read_arrow_points(arrow, x, y, count);
    else
        g5r_drw_read_markup_arrow(arrow, x, y, count, angle);
    // The readers return 0 in every case, so the count is the only sign of success. Callers rely
    // on it being at least 1 when they index n - 1.
    return count > 0 && std::isfinite(angle);
}

// The two placements that turn about the tip: the tip to the origin, then
// the turn placed back at the tip.
void TurnAboutTip(const Kit_pnt& tip, double angle, Kit_transfo& toOrigin, Kit_transfo& back)
{
    // With the tip at (10, 5) and a quarter turn, the point (7, 5) first moves to (-3, 0), then
    // turns to (0, -3) and lands at (10, 2). The tip itself ends where it was. Applying the two in
    // the other order would move the arrow away.
    const Kit_vec z(0.0, 0.0, 1.0);
    toOrigin = Kit_transfo(Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), z,
                           Kit_pnt(-tip.x, -tip.y, -tip.z), 1.0);
    back = Kit_transfo(Kit_vec(std::cos(angle), std::sin(angle), 0.0),
                       Kit_vec(-std::sin(angle), std::cos(angle), 0.0), z, tip, 1.0);
}

// Takes over the record and frees it when the outer one cannot be made, so callers only return on
// null.
St_kind_select* Wrap(St_kind816* record)
{
    auto* select = static_cast<St_kind_select*>(st_new_entity(264));
    if (select == nullptr) {
        st_free_entity(816, record);
        return nullptr;
    }
    select->kind = 816;
    select->item = record;
    return select;
}

void ApplyDisplay(const g5r_SpecObject* arrow, St_kind_select* select)
{
    g5r_spec_get_status_display(arrow, select->header);
    if (select->item != nullptr)
        g5r_spec_get_status_display(arrow, static_cast<St_kind816*>(select->item)->header);
}

// Adapts g5r_drw_build_arrow to the signature the dispatcher calls; an arrow needs no text source.
int BuildArrowRow(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                  const g5r_SpecObject* /*textSource*/)
{
    return g5r_drw_build_arrow(object, out, nullptr).code();
}

}  // namespace

double g5r_drw_markup_angle(double stored) { return stored * (kPi / 180.0) * (kPi / 180.0); }

Kit_StatusValue g5r_drw_read_arrow_points(const g5r_SpecObject* arrow, std::vector<double>& x,
                                          std::vector<double>& y, int& count)
{
    x.clear();
    y.clear();
    count = 0;
    // The presence of "XList" settles which form is read. If its lists turn out unusable, the
    // result is no points, without falling back to the head and bottom values.
    if (const g5r_SpecAttribute* xs = Find(arrow, "XList")) {
        const g5r_SpecAttribute* ys = Find(arrow, "YList");
        const int n = std::min(xs->ValueCount(), kMaxArrowPoints);
        if (ys == nullptr || ys->ValueCount() < n) return 0;
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
        // Stored tip first: the tip becomes the last point.
        for (int i = 0; i < n; ++i) {
            // With n = 3, stored points 0, 1, 2 go to places 2, 1, 0. Both builders take the last
            // point as the tip, so this order must hold.
            const auto at = static_cast<std::size_t>(n - 1 - i);
            if (!RealAt(xs, i, x[at]) || !RealAt(ys, i, y[at])) {
                // One unreadable value discards the whole arrow, so no half-filled list reaches a
                // caller; count is still 0 here.
                x.clear();
                y.clear();
                return 0;
            }
        }
        count = n;
        return 0;
    }
    double head[2] = {0.0, 0.0};
    double bottom[2] = {0.0, 0.0};
    if (!RealOf(arrow, "XHead", head[0]) || !RealOf(arrow, "YHead", head[1]) ||
        !RealOf(arrow, "XBottom", bottom[0]) || !RealOf(arrow, "YBottom", bottom[1]))
        return 0;
    // Bottom first and head last, to give the same tip-last order as the lists above.
    x = {bottom[0], head[0]};
    y = {bottom[1], head[1]};
    count = 2;
    return 0;
}

Kit_StatusValue g5r_drw_read_markup_arrow(const g5r_SpecObject* arrow, std::vector<double>& x,
                                          std::vector<double>& y, int& count, double& angle)
{
    // Two points come back whatever is missing, with absent values left at 0. The second lies
    // along x from the first; the turn is only reported, and the builders apply it.
    x.assign(2, 0.0);
    y.assign(2, 0.0);
    count = 2;
    angle = 0.0;
    double value = 0.0;
    if (ParameterOf(arrow, "XHead", value)) x[0] = value / g5r_kMarkupLengthUnit;
    if (ParameterOf(arrow, "YHead", value)) y[0] = value / g5r_kMarkupLengthUnit;
    x[1] = x[0];
    y[1] = y[0];
    // When "ArrowLength" exists, "Length" and "Angle" are not looked at. Its value is used as it
    // stands, while the parameters are divided by the markup length unit.
    if (Find(arrow, "ArrowLength") != nullptr) {
        if (RealOf(arrow, "ArrowLength", value)) x[1] = x[0] + value;
        if (Find(arrow, "ArrowAngle") != nullptr && RealOf(arrow, "ArrowAngle", value))
            angle = value * -4.0 * 3.14 / 180.0;
        return 0;
    }
    if (ParameterOf(arrow, "Length", value)) x[1] = x[0] + value / g5r_kMarkupLengthUnit;
    if (ParameterOf(arrow, "Angle", value)) angle = g5r_drw_markup_angle(value);
    return 0;
}

int g5r_drw_build_arrow_record(const g5r_SpecObject* arrow, St_kind_select*& out, Kit_pnt* first)
{
    out = nullptr;
    const ArrowKind kind = KindOf(arrow);
    if (kind == ArrowKind::None) return 0;
    if (kind == ArrowKind::Leader) {
        Kit_pnt start;
        if (!LeaderStart(arrow, start)) return 0;
        St_kind816* record = nullptr;
        const int read = g5r_ann_read_xy_lists(arrow, &record, &start, 1);
        if (read != 1 || record == nullptr) {
            // A reader that fails may still have made a record, which has to be released here
            // because it was never wrapped.
            if (record != nullptr) st_free_entity(816, record);
            return 0;
        }
        out = Wrap(record);
        if (out == nullptr) return 0;
        ApplyDisplay(arrow, out);
        return 1;
    }
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    double angle = 0.0;
    if (!ReadPoints(arrow, kind, x, y, n, angle)) return 0;
    auto* record = static_cast<St_kind816*>(st_new_entity(816));
    if (record == nullptr) return 0;
    const auto tip = static_cast<std::size_t>(n - 1);
    st_build_annotation_text(record, 1.0, 1.0, x[tip], y[tip], 0.0, 0.0, n, TerminatorOf(arrow),
                             x.data(), y.data(), 0.0);
    out = Wrap(record);
    if (out == nullptr) return 0;
    // Filled for plain and markup arrows only, with the point as read, before any turn.
    if (first != nullptr) *first = Kit_pnt(x[0], y[0], 0.0);
    if (angle != 0.0) {
        Kit_transfo toOrigin;
        Kit_transfo back;
        TurnAboutTip(Kit_pnt(x[tip], y[tip], 0.0), angle, toOrigin, back);
        // The record is wrapped before this because the transform is given the outer kind 264. An
        // angle of exactly 0 skips both steps.
        st_transform_entity_by_transfo(toOrigin, 264, out, 0);
        st_transform_entity_by_transfo(back, 264, out, 0);
    }
    ApplyDisplay(arrow, out);
    return 1;
}

Kit_StatusValue g5r_drw_build_arrow(const g5r_SpecObject* arrow, Kit_SmartPtr<Kit_2dEntity>& out,
                                    Kit_pnt* first)
{
    out.Clear();
    const ArrowKind kind = KindOf(arrow);
    if (kind == ArrowKind::None) return -1;
    if (kind == ArrowKind::Leader) {
        Kit_pnt start;
        if (!LeaderStart(arrow, start)) return -1;
        Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
        // Both pointers refer to the same object, so the leaders read into the annotation end up
        // in the symbol that is returned.
        Kit_SmartPtr<Kit_Annotation> annotation = symbol;
        Kit_tab<Kit_pnt> attachments;
        attachments.push_back(start);
        const Kit_StatusValue status = g5r_ann_read_arrow_leaders(arrow, annotation, attachments);
        // Only -1 counts as failure; any other status is passed on to the caller together with the
        // symbol.
        if (status.code() == -1) return -1;
        g5r_spec_read_status_attr(arrow, InfoOf(*symbol));
        out = symbol;
        return status;
    }
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    double angle = 0.0;
    if (!ReadPoints(arrow, kind, x, y, n, angle)) return -1;
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i < n; ++i)
        points.push_back(
            Kit_pnt(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 0.0));
    const Kit_pnt tip = points[static_cast<std::uint32_t>(n - 1)];
    Kit_SmartPtr<Kit_Leader> leader =
        Kit_Leader::Create(1.0, 1.0, tip, TerminatorOf(arrow), points);
    if (!leader) return -1;
    if (first != nullptr) *first = points[0];
    if (angle != 0.0) {
        Kit_transfo toOrigin;
        Kit_transfo back;
        TurnAboutTip(tip, angle, toOrigin, back);
        leader->Transform(toOrigin);
        leader->Transform(back);
    }
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->AddLeader(leader);
    g5r_spec_read_status_attr(arrow, InfoOf(*symbol));
    // Assigned only once everything has succeeded; after a failure out stays cleared from the
    // start of the function.
    out = symbol;
    return 0;
}

Kit_StatusValue g5r_drw_read_arrows(const g5r_SpecObject* dressUp,
                                    const Kit_SmartPtr<Kit_View>& view)
{
    const g5r_SpecAttribute* list = Find(dressUp, "DrwArrowList");
    if (list == nullptr || !view) return 0;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* arrow = LinkAt(list, i);
        if (!Shown(arrow)) continue;
        St_kind_select* record = nullptr;
        // An arrow that gives no record is passed over without ending the loop, and only arrows
        // added to the view are counted.
        if (g5r_drw_build_arrow_record(arrow, record, nullptr) != 1 || record == nullptr) continue;
        view->AddAnnotation(record);
        g5r_drw_count(g5r_DrwElement::Arrow);
    }
    return 0;
}

void g5r_drw_register_arrow_builder()
{
    // Only this type name is bound to the builder here. The other types KindOf knows are still
    // handled when they appear in a dress-up's arrow list.
    g5r_drw_register_annotation_builder("DrwArrow", BuildArrowRow);
}
