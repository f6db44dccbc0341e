/*
 * Turns the axis lines, centre lines and threads listed by a view's dress-up into wrapped curve
 * records and adds them to the view. The reading loop picks a builder by the element's late type;
 * the builder computes end points or trim parameters from the element's attributes and gives the
 * curve to Wrap, which owns it from then on. A thread uses two builders, one for its arc and one
 * for its cross. The annotation entry point reuses the cross builder but moves the curves into a
 * symbol. The current spec version changes axis line extensions and thread arc ranges, so it must
 * be set before these run.
 */
#include "kit/drawing_reader/g5r_drw_axis_lines.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "kit/annotations/kit_symbol.h"
#include "kit/drawing_reader/g5r_drw_axis_fill_support.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_numerical.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

using namespace g5r_drw;
using namespace g5r_drw_fill_values;

namespace {

// The three angles are rounded. A quarter turn is about 1.3e-6 below pi/2, so the two lines of a
// cross are perpendicular only to that accuracy.
constexpr double kQuarterTurn = 1.570795;
constexpr double kHalfTurn = 3.14159;
constexpr double kFullTurn = 6.28318;
// Documents of this spec version extend axis lines without extensions of
// their own, and start threads by quadrant.
constexpr int kOldVersion = 14;

St_kind_select* LineRecord(const g5r_SpecObject* element, const double start[3],
                           const double end[3])
{
    St_line* line = st_new_line_from_points(start, end);
    if (line == nullptr) return nullptr;
    return Wrap(element, 100, line);
}

// The line from s - (h + before)·u to s + (h + after)·u.
St_kind_select* CrossLine(const g5r_SpecObject* element, const double s[2], const double u[2],
                          double h, double before, double after)
{
    // With s = (0, 0), u = (1, 0), h = 10, before = 2 and after = 3 the line runs from (-12, 0) to
    // (13, 0). The lengths hold only when u has length 1.
    const double start[3] = {s[0] - (h + before) * u[0], s[1] - (h + before) * u[1], 0.0};
    const double end[3] = {s[0] + (h + after) * u[0], s[1] + (h + after) * u[1], 0.0};
    return LineRecord(element, start, end);
}

// Drops null, because a builder can report success with its second curve missing; callers
// therefore pass on both without a test.
void Add(const Kit_SmartPtr<Kit_View>& view, St_kind_select* record)
{
    if (record != nullptr) view->AddAnnotation(record);
}

// Moves a wrapped curve into a symbol as a curve reference of its kind.
void AddToSymbol(Kit_Symbol& symbol, St_kind_select* record)
{
    if (record == nullptr) return;
    St_curve_entity* curve = st_new_curve_entity();
    if (curve == nullptr) {
        st_free_entity(264, record);
        return;
    }
    curve->header = record->header;
    // The header was copied whole, pointers included. They are cleared so that the new curve does
    // not share them with the set released below, and the reference count starts afresh.
    curve->header.attribute = nullptr;
    curve->header.values = nullptr;
    curve->header.ref_count = 0;
    curve->kind = record->kind;
    curve->item = record->item;
    // Empties the set before it is released; otherwise the release would reach the curve that the
    // symbol's entity now holds.
    record->kind = 0;
    record->item = nullptr;
    st_free_entity(264, record);
    symbol.AddGeometry(curve);
}

}  // namespace

int g5r_drw_build_axis_single(const g5r_SpecObject* element, St_kind_select*& record)
{
    record = nullptr;
    if (element == nullptr) return 0;
    // Only the lowest bit hides the line: 1 and 3 hide it, 2 does not.
    if (const g5r_SpecValue* hide = Value(element, "AppNoShow", 0, g5r_kValueInteger);
        hide != nullptr && (hide->integer & 1) != 0)
        return 0;
    std::vector<double> c = Reals(element, "CoordVectList");
    // "DataBloc" stands in only when "CoordVectList" is absent. A list that is present but has
    // fewer than six values makes the build fail instead.
    if (Find(element, "CoordVectList") == nullptr) c = Reals(element, "DataBloc");
    if (c.size() < 6) return 0;
    const double d[2] = {c[2], c[3]};
    const double m = c[5];
    double start[3] = {c[0], c[1], 0.0};
    // The line starts at (c[0], c[1]) and runs m times the direction d. From (0, 0) with d = (1,
    // 0) and m = 50 it ends at (50, 0); extensions of 5 and 3 make it run from (-5, 0) to (53, 0).
    double end[3] = {c[0] + m * d[0], c[1] + m * d[1], 0.0};
    const g5r_SpecAttribute* overrun = Find(element, "OverRunList");
    double e0 = 0.0;
    const bool hasFirst = RealAt(overrun, 0, e0);
    if (hasFirst) {
        start[0] -= e0 * d[0];
        start[1] -= e0 * d[1];
    }
    if (double e1 = 0.0; RealAt(overrun, 1, e1)) {
        end[0] += e1 * d[0];
        end[1] += e1 * d[1];
    }
    // Only a missing first extension triggers this. Each end then moves out by a tenth of the
    // length: the line from 0 to 50 becomes -5 to 55.
    if (!hasFirst && g5r_spec_get_current_version() == kOldVersion) {
        for (int i = 0; i < 2; ++i) {
            start[i] -= 0.1 * m * d[i];
            end[i] += 0.1 * m * d[i];
        }
    }
    record = LineRecord(element, start, end);
    return record != nullptr ? 1 : 0;
}

int g5r_drw_build_axis_line(const g5r_SpecObject* element, St_kind_select*& first,
                            St_kind_select*& second)
{
    first = nullptr;
    second = nullptr;
    if (Find(element, "CoordVectList") == nullptr) return 0;
    const std::vector<double> c = Reals(element, "CoordVectList");
    if (c.size() < 4) return 0;
    double s[2] = {c[0], c[1]};
    double u[2] = {c[2], c[3]};
    const double length = std::hypot(u[0], u[1]);
    // A vector of almost no length is left as it is, which avoids dividing by zero.
    if (length > 1e-8) {
        u[0] /= length;
        u[1] /= length;
    }
    const double h = std::fabs(c[2]);
    const double r = c.size() > 4 ? c[4] : 0.0;

    const g5r_SpecAttribute* overrun = Find(element, "OverRunList");
    const std::vector<double> e = Reals(element, "OverRunList");
    double o[4] = {0.0, 0.0, 0.0, 0.0};
    if (overrun != nullptr) {
        // No "OverRunList" means no extensions. An empty one gives 0.3 h at all four ends, and one
        // value serves all four. With more, values go by position and missing ones are 0: {4, 5}
        // gives 4, 5, 0, 0.
        const double all = overrun->ValueCount() == 0 ? 0.3 * h : !e.empty() ? e[0] : 0.0;
        for (int i = 0; i < 4; ++i) o[i] = all;
        if (overrun->ValueCount() > 1)
            for (std::size_t i = 0; i < 4; ++i) o[i] = i < e.size() ? e[i] : 0.0;
    }

    // The extensions alternate between the lines: entries 2 and 0 are the back and front of this
    // one, 3 and 1 those of the line across.
    first = CrossLine(element, s, u, h, o[2], o[0]);
    if (first == nullptr) return 0;
    if (std::fabs(r) > 1e-6 && overrun != nullptr && overrun->ValueCount() > 0) {
        // The reference point moves only the circle. The first line is already built about the old
        // centre, so this must stay after it.
        if (const std::vector<double> p = Reals(element, "PtrefCoordList"); p.size() >= 2) {
            s[0] = p[0];
            s[1] = p[1];
        }
        St_conic* circle = st_new_circle_xy(s[0], s[1], r);
        second = circle != nullptr ? Wrap(element, 111, circle) : nullptr;
    } else {
        // Without extensions the second line stays on the first: the cross
        // is not completed, as the element asks for no more.
        if (overrun != nullptr) st_rotate_2d(&u[0], &u[1], kQuarterTurn);
        second = CrossLine(element, s, u, h, o[3], o[1]);
    }
    // Success depends on the first curve alone; second may still be null here.
    return 1;
}

int g5r_drw_build_thread_arc(const g5r_SpecObject* element, St_kind_select*& record,
                             const g5r_SpecObject* axisObject)
{
    record = nullptr;
    const g5r_SpecValue* typeValue = Value(element, "ThreadType", 0, g5r_kValueInteger);
    // A thread without "ThreadType" counts as type 33, so outside the old version it takes the
    // same range as other non-zero types.
    const int type = typeValue != nullptr ? typeValue->integer : 33;
    const g5r_SpecAttribute* coords = Find(element, "CoordVectList");
    double x = 0.0;
    double y = 0.0;
    if (coords == nullptr || !RealAt(coords, 0, x) || !RealAt(coords, 1, y)) return 0;
    double radius = 0.0;
    // The arc's radius is at index 5, whereas the cross builder reads its circle's radius at index
    // 4 of the same list.
    RealAt(coords, 5, radius);

    double first = 0.0;
    double last = kFullTurn;
    // The old version looks at the quadrant and ignores the type: 512 gives the range 1.570795 to
    // 6.28318, other values 0 to 6.28318. Later versions use the type: 0 keeps the whole turn,
    // other values trim from 3.14159 to 1.570795.
    if (g5r_spec_get_current_version() == kOldVersion) {
        const g5r_SpecValue* quadrant = Value(element, "Quadrant", 0, g5r_kValueInteger);
        if (quadrant != nullptr && quadrant->integer == 512) first = kQuarterTurn;
    } else if (type != 0) {
        first = kHalfTurn;
        last = kQuarterTurn;
    }

    St_conic* circle = st_new_circle_xy(x, y, radius);
    if (circle == nullptr) return 0;
    auto* placement = static_cast<St_axis2_placement_3d*>(circle->position->item);
    // Only the orientation is wanted from the axis object. Its read also fills the location, so
    // the thread's own centre is put back afterwards.
    if (axisObject != nullptr && g5r_wire_read_databloc_points(axisObject, *placement) == 1) {
        placement->location->x = x;
        placement->location->y = y;
        placement->location->z = 0.0;
    }
    St_curve_entity* basis = st_new_curve_entity();
    auto* trimmed = st_make<St_trimmed_curve>();
    St_curve_entity* curve = st_new_curve_entity();
    // None of the four records refers to another yet, so each has to be released by itself.
    if (basis == nullptr || trimmed == nullptr || curve == nullptr) {
        st_free_entity(111, circle);
        st_free_entity(120, basis);
        st_free_entity(130, trimmed);
        st_free_entity(120, curve);
        return 0;
    }
    basis->kind = 111;
    basis->item = circle;
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(first);
    trimmed->trim2[0].set_parameter(last);
    curve->kind = 130;
    curve->item = trimmed;
    // Wrap takes the curve over with the trimmed curve, basis and circle linked under it, and
    // releases it on failure, so nothing is freed here.
    record = Wrap(element, 120, curve);
    return record != nullptr ? 1 : 0;
}

Kit_StatusValue g5r_drw_read_axis_lines(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject)
{
    const g5r_SpecAttribute* list = Find(dressUp, "CenterAxisLine");
    if (list == nullptr || list->ValueCount() == 0 || !view) return 0;
    // Stays null for a negative object number, in which case thread arcs keep the circle's own
    // placement.
    g5r_SpecObject* axis = nullptr;
    if (axisObject >= 0) g5r_spec_get_object(axis, axisObject);
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* element = LinkAt(list, i);
        if (element == nullptr || !Shown(element)) continue;
        const std::string_view late = LateType(element);
        St_kind_select* first = nullptr;
        St_kind_select* second = nullptr;
        if (late == "DrwAxisLine") {
            if (g5r_drw_build_axis_single(element, first) == 1) {
                Add(view, first);
                g5r_drw_count(g5r_DrwElement::AxisLine);
            }
        } else if (late == "DrwCenterLine") {
            if (g5r_drw_build_axis_line(element, first, second) == 1) {
                Add(view, first);
                Add(view, second);
                g5r_drw_count(g5r_DrwElement::CentreLine);
            }
        } else if (late == "DrwThread") {
            St_kind_select* arc = nullptr;
            const bool built = g5r_drw_build_thread_arc(element, arc, axis) == 1;
            Add(view, arc);
            if (g5r_drw_build_axis_line(element, first, second) == 1) {
                Add(view, first);
                Add(view, second);
            }
            // Arc and cross are independent: either may fail, and the thread is counted once if at
            // least one was built.
            if (built || first != nullptr) g5r_drw_count(g5r_DrwElement::Thread);
        }
    }
    return 0;
}

int g5r_drw_build_center_line_annotation(const g5r_SpecObject* element,
                                         Kit_SmartPtr<Kit_2dEntity>& out,
                                         const g5r_SpecObject* /*textSource*/)
{
    out.Clear();
    St_kind_select* first = nullptr;
    St_kind_select* second = nullptr;
    // On failure both records are null, so returning here leaves nothing to release.
    if (g5r_drw_build_axis_line(element, first, second) != 1) return 0;
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    AddToSymbol(*symbol, first);
    AddToSymbol(*symbol, second);
    g5r_fdt_info_of(*symbol);
    Kit_SmartPtr<Kit_Info> info = symbol->info();
    g5r_spec_read_status_attr(element, info);
    out = symbol;
    return 1;
}
