#include "kit/properties/g5r_measure_display.h"

#include <cmath>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

struct Build {
    const g5r_MeasureDisplayInput& in;
    Kit_AnnotationTextList texts;
    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    Kit_transfo placement;
};

bool Same(const Kit_string& a, const char* b) { return a.CompareNoCase(Kit_string(b)) == 0; }

Kit_pnt Unit(Kit_pnt v)
{
    v.Normalize();
    return v;
}

Kit_string Number(double value, const char* unit)
{
    Kit_string text(value);
    text += Kit_string(unit);
    return text;
}

// The entry's table, or an empty one when the reader gave fewer entries
// than the displays read.
template <class T>
const T* Entry(const Kit_tab<T>& table, std::uint32_t i)
{
    return i < table.size() ? &table[i] : nullptr;
}

Kit_pnt PointAt(const Kit_tab<Kit_tab<Kit_pnt>>& table, std::uint32_t i, std::uint32_t k)
{
    const Kit_tab<Kit_pnt>* entry = Entry(table, i);
    return entry != nullptr && k < entry->size() ? (*entry)[k] : Kit_pnt();
}

// Which lines a display shows, by the customisation and the version of
// the spec stream.
enum class Scheme { Full, A, B };

Scheme SchemeOf(const Kit_tab<std::uint8_t>& flags)
{
    if (flags.size() == 0) return Scheme::Full;
    const std::int32_t version = g5r_spec_get_current_version();
    if (version >= 12 && version <= 17) return Scheme::A;
    if (version >= 18 && version <= 20) return Scheme::B;
    return Scheme::Full;
}

// A byte beyond the list counts as not set.
bool Flag(const Kit_tab<std::uint8_t>& flags, std::uint32_t k)
{
    return k < flags.size() && flags[k] == 1;
}

}  // namespace

void g5r_measure_points_to_frame(Kit_tab<Kit_pnt>& points, const Kit_transfo& placement)
{
    if (points.size() == 0) return;
    Kit_transfo inverse(placement);
    inverse.invert();
    for (Kit_pnt& p : points) p = Kit_transfo::applyToPoint(inverse, p);
}

void g5r_measure_display_frame(const Kit_pnt frame[3], Kit_tab<Kit_pnt>* lists[5],
                               Kit_transfo& placement, Kit_pnt& textOrigin)
{
    Kit_pnt x = Unit(frame[0] - frame[1]);
    Kit_pnt y = Unit(frame[2] - frame[1]);
    Kit_pnt z = x.Cross(y);
    y = z.Cross(x);
    y.Normalize();
    z.Normalize();
    if (z.Norm() < 1e-8) {
        const Kit_pnt q = lists[0] != nullptr && lists[0]->size() > 0 ? (*lists[0])[0] : Kit_pnt();
        x = Unit(q - (q + Kit_pnt(100, 0, 0)));
        y = Unit(q - (q + Kit_pnt(0, 100, 0)));
        z = x.Cross(y);
        y = z.Cross(x);
        y.Normalize();
        z.Normalize();
    }
    placement = Kit_transfo(Kit_vec(x), Kit_vec(y), Kit_vec(z), frame[1], 1.0);
    for (int k = 0; k < 5; ++k)
        if (lists[k] != nullptr) g5r_measure_points_to_frame(*lists[k], placement);
    Kit_tab<Kit_pnt> origin;
    origin.push_back(textOrigin);
    g5r_measure_points_to_frame(origin, placement);
    textOrigin = origin[0];
}

void g5r_measure_add_text_line(const Kit_string& text, Kit_pnt& position, int spacing,
                               Kit_AnnotationTextList& texts)
{
    if (text.len() < 1) return;
    position.y -= spacing;
    Kit_OrientedBox box;
    box.Set(position, 2.8 * text.len(), 3.5, Kit_vec(1, 0, 0), Kit_vec(0, 0, -1));
    Kit_AnnotationText line;
    line.Init(text, box, box, 6, 2, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    texts.AddText(line);
}

void g5r_measure_add_leader(const Kit_tab<Kit_pnt>& points, const Kit_tab<Kit_pnt>& second,
                            bool arrow, bool straight, std::uint8_t arcSide, double radius,
                            const Kit_pnt& centre, Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders)
{
    if (points.size() < 2 || (points[1] - points[0]).Norm() <= 0.0001) return;
    const int terminator = arrow ? 4 : 0;
    Kit_SmartPtr<Kit_Leader> leader =
        straight ? Kit_Leader::Create(1.0, 1.0, points[1], terminator, points)
                 : Kit_Leader::CreateWithArrow(1.0, 1.0, points[1], radius, terminator, points[0],
                                               centre, arcSide);
    if (!leader) return;
    if (second.size() >= 2 && (second[1] - second[0]).Norm() > 1e-8) leader->SetSecondPoints(second);
    leaders.push_back(leader);
}

namespace {

Kit_tab<Kit_pnt> Pair(const Kit_pnt& a, const Kit_pnt& b)
{
    Kit_tab<Kit_pnt> table;
    table.push_back(a);
    table.push_back(b);
    return table;
}

// A distance or thickness between two selections: the dimension line
// moved off the measured segment, its value, what it measures between and
// where.
void DisplayDistance(Build& b, std::uint32_t i)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = PointAt(in.points, i, 0), p1 = PointAt(in.points, i, 1);
    const Kit_pnt o1 = PointAt(in.offsets, i, 1), o2 = PointAt(in.offsets, i, 2);
    const Kit_pnt a = p0 + o2, bEnd = p1 + o2;
    const Kit_pnt m = a + (bEnd - a) * 0.5;
    const Kit_pnt t = m + o1;
    Kit_tab<Kit_pnt> l1 = Pair(t, m), l2 = Pair(m, a), l3 = Pair(m, bEnd), l4 = Pair(p0, a),
                     l5 = Pair(p1, bEnd);
    Kit_pnt frame[3] = {a, t, bEnd};
    if (in.points.size() > 1) {
        frame[0] = PointAt(in.points, 1, 0);
        frame[1] = in.refPoints.size() > 1 ? in.refPoints[1] : Kit_pnt();
        frame[2] = PointAt(in.points, 1, 1);
    }
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt text = t;
    g5r_measure_display_frame(frame, lists, b.placement, text);
    const Kit_pnt r0 = in.refPoints.size() > 0 ? in.refPoints[0] : Kit_pnt();
    const Kit_string value = in.values.size() > 0 ? Number(in.values[0], "mm") : Kit_string("");
    Kit_string where = Kit_string("X = ") + Number(r0.x, "mm") + Kit_string(" Y = ") +
                       Number(r0.y, "mm") + Kit_string(" Z = ") + Number(r0.z, "mm");
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool valueLine = true, selections = true, coordinates = true, leaders = true;
    switch (SchemeOf(f)) {
        case Scheme::Full:
            break;
        case Scheme::A:
            valueLine = leaders = Flag(f, 2);
            selections = coordinates = false;
            break;
        case Scheme::B:
            valueLine = Flag(f, 15);
            selections = Flag(f, 18) && (Flag(f, 15) || Flag(f, 17));
            coordinates = Flag(f, 17);
            leaders = Flag(f, 15) || Flag(f, 17);
            break;
    }
    if (valueLine) g5r_measure_add_text_line(value, text, 0, b.texts);
    if (selections) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    if (coordinates) g5r_measure_add_text_line(where, text, 5, b.texts);
    if (!leaders) return;
    const Kit_tab<Kit_pnt> none;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(l2, l4, true, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(l3, l5, true, true, 0, 0.0, Kit_pnt(), b.leaders);
}

}  // namespace

int g5r_measure_build_display(const g5r_MeasureDisplayInput& input, Kit_SmartPtr<Kit_Fdt>& out)
{
    Build build{input, {}, {}, Kit_transfo()};
    for (std::uint32_t i = 0; i < input.points.size(); ++i) {
        const Kit_string type = i < input.types.size() ? input.types[i] : Kit_string("");
        if (Same(type, "Distance between") || Same(type, "Thickness")) DisplayDistance(build, i);
        // Angles between and item measures have no display of their own
        // yet: their entries show nothing (the values are on the nodes).
    }
    Kit_SmartPtr<Kit_Dimension> dimension = Kit_Dimension::Create(1, build.texts);
    const int lineColour = kit_color_table_get_id(input.lineColor);
    for (const Kit_SmartPtr<Kit_Leader>& leader : build.leaders) {
        if (!leader->GetInfo()) leader->GetInfo() = Kit_Info::create();
        leader->GetInfo()->SetColorId(lineColour);
        leader->GetInfo()->SetCurveThickNess(input.lineThickness);
        dimension->AddLeader(leader, nullptr);
    }
    if (!dimension->info()) dimension->GetRecord()->info = Kit_Info::create();
    dimension->info()->SetColorId(kit_color_table_get_id(input.annotationColor));
    dimension->info()->SetBlankedStatus(static_cast<std::int8_t>(input.blanked));
    out = Kit_Fdt::CreateWithTransfo(build.placement, dimension);
    if (out) {
        if (!out->info()) out->GetRecord()->info = Kit_Info::create();
        out->info()->SetValue(Kit_string("KitDisplayParallelToScreen"), Kit_Val(1));
    }
    return 0;
}
