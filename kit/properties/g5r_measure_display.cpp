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
    // The last "Angle" and "Radius" results (-1 when none).
    double angle = -1.0;
    double radius = -1.0;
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


double ValueAt(const Kit_tab<double>& table, std::uint32_t i)
{
    return i < table.size() ? table[i] : 0.0;
}

// The three coordinate lines of a point, each 5 below the one before.
void Coordinates(const Kit_pnt& p, Kit_pnt& at, Kit_AnnotationTextList& texts)
{
    g5r_measure_add_text_line(Kit_string("X = ") + Number(p.x, "mm"), at, 5, texts);
    g5r_measure_add_text_line(Kit_string("Y = ") + Number(p.y, "mm"), at, 5, texts);
    g5r_measure_add_text_line(Kit_string("Z = ") + Number(p.z, "mm"), at, 5, texts);
}

// The extension lines of an angle: from the farther of the measured point
// and the arc's end to where the legs meet (the apex), or the legs
// themselves when they do not meet.
void AngleExtensionLines(const Kit_pnt& p0, const Kit_pnt& p1, const Kit_pnt& r, const Kit_pnt& a1,
                         const Kit_pnt& a2, Kit_tab<Kit_pnt>& l4, Kit_tab<Kit_pnt>& l5)
{
    const Kit_pnt u1 = p0 - r, u2 = p1 - r;
    if (u1.Norm() <= 1e-8 || u2.Norm() <= 1e-8 || Unit(u1).Cross(Unit(u2)).Norm() <= 1e-8) {
        l4 = Pair(p0, r);
        l5 = Pair(p1, r);
        return;
    }
    const auto farther = [&](const Kit_pnt& measured, const Kit_pnt& end) {
        return (end - r).Norm() > (measured - r).Norm() ? end : measured;
    };
    l4 = Pair(farther(p0, a1), r);
    l5 = Pair(farther(p1, a2), r);
}

// An angle between two selections: an arc about the apex through the
// offset point, its value and what it measures between.
void DisplayAngleBetween(Build& b, std::uint32_t i)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = PointAt(in.points, i, 0), p1 = PointAt(in.points, i, 1);
    const Kit_pnt r = i < in.refPoints.size() ? in.refPoints[i] : Kit_pnt();
    const Kit_pnt o1 = PointAt(in.offsets, i, 1), o2 = PointAt(in.offsets, i, 2);
    const double v2 = ValueAt(in.values2, i);
    const Kit_pnt n(in.initialDirection[0], in.initialDirection[1], in.initialDirection[2]);
    const Kit_pnt u1 = Unit(p0 - r), u2 = Unit(p1 - r);
    const Kit_pnt w = std::abs(n.Norm() - 1.0) > 1e-8 ? o2 - n : o2 - n * v2;
    const Kit_pnt q = r + Unit(n) * v2 + w;
    const double rho = (q - r).Norm();
    const Kit_pnt a1 = r + u1 * rho, a2 = r + u2 * rho;
    const Kit_pnt t = q + o1;
    Kit_tab<Kit_pnt> l1 = Pair(t, q), l2 = Pair(q, a1), l3 = Pair(q, a2), l4, l5;
    AngleExtensionLines(p0, p1, r, a1, a2, l4, l5);
    const Kit_pnt frame[3] = {p0, r, p1};
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt centre = r;
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    Kit_pnt text = l1[0];
    const double angle = ValueAt(in.values, i);
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool shown = true, selections = true;
    switch (SchemeOf(f)) {
        case Scheme::Full:
            break;
        case Scheme::A:
            shown = Flag(f, 6);
            selections = false;
            break;
        case Scheme::B:
            shown = Flag(f, 14);
            selections = Flag(f, 18);
            break;
    }
    if (!shown) return;
    g5r_measure_add_text_line(Number(angle, "deg"), text, 0, b.texts);
    if (selections) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    const Kit_tab<Kit_pnt> none;
    const bool acute = angle < 180.0;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(l2, l4, true, false, acute ? 1 : 0, rho, centre, b.leaders);
    g5r_measure_add_leader(l3, l5, true, false, acute ? 0 : 1, rho, centre, b.leaders);
}

bool HasAngle(const g5r_MeasureDisplayInput& in)
{
    for (const Kit_string& type : in.types) {
        Kit_string lower = type;
        for (int k = 0; k < lower.len(); ++k)
            if (lower.at(k) >= u'A' && lower.at(k) <= u'Z') lower.at(k) += u'a' - u'A';
        if (lower.find(Kit_string("angle")) >= 0) return true;
    }
    return false;
}

// The measure of one item in the plain layout: a text leader from the
// offset text point to the measured point, the lines of the item's kind.
void DisplayPlain(Build& b, std::uint32_t i, const Kit_string& type)
{
    const g5r_MeasureDisplayInput& in = b.in;
    enum Kind { Point, Length, Plane, Cylinder, Surface, Volume } kind;
    if (Same(type, "Point")) kind = Point;
    else if (Same(type, "Length")) kind = Length;
    else if (Same(type, "Plane")) kind = Plane;
    else if (Same(type, "Cylinder")) kind = Cylinder;
    else if (Same(type, "Surface")) kind = Surface;
    else kind = Volume;
    const Kit_pnt p0 = PointAt(in.points, i, 0), p1 = PointAt(in.points, i, 1);
    const Kit_pnt r0 = in.refPoints.size() > 0 ? in.refPoints[0] : Kit_pnt();
    const Kit_pnt o1 = PointAt(in.offsets, i, 1), o2 = PointAt(in.offsets, i, 2);
    const bool arc = (kind == Length || kind == Plane) && HasAngle(in);
    const Kit_pnt a = r0 + o2, bEnd = p1 + o2;
    const Kit_pnt measured = arc ? p0 + o2 : p0;
    const Kit_pnt t = arc ? a + o1 : p0 + o1;
    Kit_tab<Kit_pnt> leader = Pair(t, measured);
    Kit_tab<Kit_pnt> second;
    if (kind == Point) second = Pair(p1, bEnd);
    if (kind == Cylinder || kind == Surface || kind == Volume) second = Pair(p0, bEnd);
    Kit_pnt frame[3] = {a, t, bEnd};
    if ((kind == Point || kind == Length || kind == Plane) && in.points.size() > 1) {
        frame[0] = PointAt(in.points, 1, 0);
        frame[1] = in.refPoints.size() > 1 ? in.refPoints[1] : Kit_pnt();
        frame[2] = PointAt(in.points, 1, 1);
    }
    Kit_tab<Kit_pnt>* lists[5] = {&leader, &second, nullptr, nullptr, nullptr};
    Kit_pnt text = t;
    g5r_measure_display_frame(frame, lists, b.placement, text);
    const Kit_tab<std::uint8_t>& f = in.customization;
    const bool full = f.size() == 0 || (kind == Plane && HasAngle(in));
    const auto on = [&](std::uint32_t k) { return full || Flag(f, k); };
    const double value = ValueAt(in.values, i);
    bool any = false;
    const auto group = [&](std::uint32_t k) {
        const bool shown = on(k);
        any = any || shown;
        return shown;
    };
    switch (kind) {
        case Point:
            if (group(1)) Coordinates(p0, text, b.texts);
            break;
        case Length:
            if (group(3)) g5r_measure_add_text_line(Number(value, "mm"), text, 0, b.texts);
            break;
        case Plane:
            // The type names what the plane measure is about.
            if (group(18)) g5r_measure_add_text_line(type, text, 0, b.texts);
            if (group(16))
                g5r_measure_add_text_line(Kit_string("Area = ") + Number(value, "m2"), text, 5,
                                          b.texts);
            if (group(17)) Coordinates(measured, text, b.texts);
            break;
        case Cylinder: {
            g5r_measure_add_text_line(type, text, 0, b.texts);
            const Kit_string radius = Kit_string("Radius = ") + Number(b.radius, "mm");
            if (group(16)) {
                g5r_measure_add_text_line(Kit_string("Area = ") + Number(value, "m2"), text, 5,
                                          b.texts);
                g5r_measure_add_text_line(radius, text, 5, b.texts);
            }
            if (group(17)) {
                g5r_measure_add_text_line(radius, text, 5, b.texts);
                Coordinates(p0, text, b.texts);
            }
            break;
        }
        case Surface:
            if (group(16))
                g5r_measure_add_text_line(Kit_string("Area = ") + Number(value, "m2"), text, 5,
                                          b.texts);
            if (group(17)) Coordinates(p0, text, b.texts);
            break;
        case Volume:
            if (group(20))
                g5r_measure_add_text_line(Kit_string("Volume = ") + Number(value, "m3"), text, 0,
                                          b.texts);
            if (group(21))
                g5r_measure_add_text_line(
                    Kit_string("Area = ") + Number(ValueAt(in.values2, i), "m2"), text, 5,
                    b.texts);
            if (group(22)) Coordinates(p0, text, b.texts);
            break;
    }
    if (any) g5r_measure_add_leader(leader, second, false, true, 0, 0.0, Kit_pnt(), b.leaders);
}

// The polar angle of the point about the centre, in the plane of the axis
// and the reference direction (0 on a degenerate frame).
double AngleAbout(const Kit_pnt& centre, const Kit_pnt& axis, const Kit_pnt& reference,
                  const Kit_pnt& point)
{
    return Kit_AngleInFrame(centre, Kit_vec(reference), Kit_vec(axis.Cross(reference)), point);
}

// The reference direction of an item measured after the first entry:
// from the centre to the first entry's first point. The first entry has
// none (the zero vector).
Kit_pnt ReferenceDirection(const g5r_MeasureDisplayInput& in, std::uint32_t i, const Kit_pnt& r)
{
    return i >= 1 ? Unit(PointAt(in.points, 0, 0) - r) : Kit_pnt();
}

// A radius: the radius line from the centre to the measured point of the
// circle, an arc on to the selection, the radius and diameter and the
// centre's coordinates.
void DisplayRadius(Build& b, std::uint32_t i)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = PointAt(in.points, i, 0), p1 = PointAt(in.points, i, 1);
    const Kit_pnt r = i < in.refPoints.size() ? in.refPoints[i] : Kit_pnt();
    const Kit_pnt o1 = PointAt(in.offsets, i, 1), o3 = PointAt(in.offsets, i, 3);
    const Kit_pnt e0 = PointAt(in.entityPoints, i, 0);
    const Kit_pnt h = ReferenceDirection(in, i, r);
    const Kit_pnt n = Unit(p0 - r);
    const Kit_pnt u = Unit(n.Cross(h));
    const Kit_pnt v = Unit(u.Cross(h));
    const double theta = std::abs(AngleAbout(r, n, h, e0));
    const double rho = (e0 - r).Norm();
    const Kit_pnt d = Unit(e0 - r);
    // Where P0, E0 and P1 fall on the circle through E0 (not shown).
    const Kit_vec uDir(u), vDir(v);
    const double t0 = Kit_AngleInFrame(r, uDir, vDir, p0);
    const double tE = Kit_AngleInFrame(r, uDir, vDir, e0);
    const double t1 = Kit_AngleInFrame(r, uDir, vDir, p1);
    const Kit_pnt t(e0.x + o3.x * d.x, e0.y + o3.y * d.y, e0.z + o3.z * d.z);
    const Kit_pnt textPoint = t + o1;
    const bool wide = theta > M_PI / 2 && theta <= 3 * M_PI / 2;
    Kit_tab<Kit_pnt> leader = Pair(textPoint, t), radiusLine = Pair(r, e0), leg = Pair(r, p0);
    Kit_tab<Kit_pnt> arc = !wide ? Pair(e0, p0) : (t1 < tE && tE < t0) ? Pair(e0, p1) : Pair(p1, e0);
    Kit_tab<Kit_pnt> textSecond = Pair(t, e0);
    Kit_tab<Kit_pnt> toSelection = Pair(r, p1);
    const Kit_pnt frame[3] = {p1, r, p0};
    Kit_tab<Kit_pnt>* lists[5] = {&leader, &radiusLine, &leg, &arc, &textSecond};
    Kit_pnt centre = r;
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    g5r_measure_points_to_frame(toSelection, b.placement);
    Kit_pnt text = leader[0];
    const double value = ValueAt(in.values, i);
    const Kit_string radiusText = Kit_string("R = ") + Number(value, "mm");
    const Kit_string diameterText = Kit_string("D = ") + Number(2.0 * value, "mm");
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool any = true;
    if (f.size() == 0) {
        g5r_measure_add_text_line(radiusText, text, 0, b.texts);
        g5r_measure_add_text_line(diameterText, text, 5, b.texts);
        Coordinates(r, text, b.texts);
    } else {
        any = Flag(f, 13) || Flag(f, 14) || Flag(f, 11);
        if (Flag(f, 13))
            g5r_measure_add_text_line(radiusText, text, 0, b.texts);
        else if (Flag(f, 14))
            g5r_measure_add_text_line(diameterText, text, 0, b.texts);
        if (Flag(f, 11)) Coordinates(r, text, b.texts);
    }
    if (!any) return;
    g5r_measure_add_leader(leader, textSecond, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(radiusLine, toSelection, true, true, 0, 0.0, Kit_pnt(), b.leaders);
    if (theta <= 2 * M_PI)
        g5r_measure_add_leader(arc, leg, false, false, theta <= 3 * M_PI / 2 ? 1 : 0, rho, centre,
                               b.leaders);
}

// The angle of an arc: two arc halves from the offset point to the radii
// through the arc's ends, its value and the two selections.
void DisplayArcAngle(Build& b, std::uint32_t i)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = PointAt(in.points, i, 0), p1 = PointAt(in.points, i, 1);
    const Kit_pnt r = i < in.refPoints.size() ? in.refPoints[i] : Kit_pnt();
    const Kit_pnt o1 = PointAt(in.offsets, i, 1), o2 = PointAt(in.offsets, i, 2);
    const double rho = o2.Norm();
    const Kit_pnt a1 = r + Unit(p0 - r) * rho, a2 = r + Unit(p1 - r) * rho;
    // The offset measured from the centre (the initial direction's part
    // added and taken off again).
    const Kit_pnt q = r + o2;
    const Kit_pnt t = q + o1;
    const Kit_pnt h = ReferenceDirection(in, i, r);
    const double theta = std::abs(AngleAbout(r, Unit(p0 - r), h, q));
    Kit_tab<Kit_pnt> l1 = Pair(t, q), l2 = Pair(q, a1), l3 = Pair(q, a2), l4 = Pair(a1, r),
                     l5 = Pair(a2, r);
    const Kit_pnt frame[3] = {p1, r, p0};
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt centre = r;
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    Kit_pnt text = l1[0];
    const Kit_tab<std::uint8_t>& f = in.customization;
    const bool full = f.size() == 0;
    if (!full && !Flag(f, 13)) return;
    g5r_measure_add_text_line(Number(ValueAt(in.values, i), "deg"), text, 0, b.texts);
    if (full || Flag(f, 8)) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    const Kit_tab<Kit_pnt> none;
    const bool reflex = theta > M_PI && theta < 2 * M_PI;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(l2, l4, true, false, reflex ? 0 : 1, rho, centre, b.leaders);
    g5r_measure_add_leader(l3, l5, true, false, reflex ? 1 : 0, rho, centre, b.leaders);
}

// The display of a measure of one item, by its type.
void DisplayItem(Build& b, std::uint32_t i)
{
    const Kit_string type = i < b.in.types.size() ? b.in.types[i] : Kit_string("");
    if (Same(type, "Radius")) {
        DisplayRadius(b, i);
        return;
    }
    if (Same(type, "Angle")) {
        DisplayArcAngle(b, i);
        return;
    }
    for (const char* plain : {"Point", "Length", "Plane", "Cylinder", "Surface", "Volume"}) {
        if (Same(type, plain)) {
            DisplayPlain(b, i, type);
            return;
        }
    }
}
}  // namespace

int g5r_measure_build_display(const g5r_MeasureDisplayInput& input, Kit_SmartPtr<Kit_Fdt>& out)
{
    Build build{input, {}, {}, Kit_transfo()};
    for (std::uint32_t k = 0; k < input.resultNames.size() && k < input.resultValues.size(); ++k) {
        if (Same(input.resultNames[k], "Angle")) build.angle = input.resultValues[k];
        if (Same(input.resultNames[k], "Radius")) build.radius = input.resultValues[k];
    }
    for (std::uint32_t i = 0; i < input.points.size(); ++i) {
        const Kit_string type = i < input.types.size() ? input.types[i] : Kit_string("");
        if (Same(type, "Distance between") || Same(type, "Thickness")) {
            DisplayDistance(build, i);
        } else if (Same(type, "Angle Between")) {
            if (std::abs(ValueAt(input.values, i)) >= 1e-8) DisplayAngleBetween(build, i);
        } else {
            DisplayItem(build, i);
        }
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
