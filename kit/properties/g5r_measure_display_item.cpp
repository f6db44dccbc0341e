/*
 * Draws an entry that measures one item. g5r_measure_display_item looks the type up in a table of
 * functions. Six of the types share DisplayPlain, which makes a text block with a straight leader,
 * while the radius and the arc angle have layouts of their own with arcs. All of them compute in
 * model coordinates, let g5r_measure_display_frame convert the points and set the build's
 * placement, and then add the lines that the flags allow. The flags are read here by index,
 * without asking for the version's scheme.
 */
#include "kit/properties/g5r_measure_display_item.h"

#include <cmath>
#include <numbers>

#include "kit/properties/g5r_measure_display_build.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The kinds DisplayPlain lays out; they differ in the offsets applied, the frame, the flag numbers
// and the lines shown.
enum class Plain { Point, Length, Plane, Cylinder, Surface, Volume };

void DisplayPlain(g5r_MeasureDisplayBuild& b, std::uint32_t i, Plain kind)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_string type = i < in.types.size() ? in.types[i] : Kit_string("");
    const Kit_pnt p0 = g5r_measure_entry_point(in.points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(in.points, i, 1);
    // The reference point is the first entry's, whatever entry is being shown.
    const Kit_pnt r0 = g5r_measure_entry_point(in.refPoints, 0);
    const Kit_pnt o1 = g5r_measure_entry_point(in.offsets, i, 1);
    const Kit_pnt o2 = g5r_measure_entry_point(in.offsets, i, 2);
    const bool withAngle = g5r_measure_has_angle_entry(in);
    // An angle entry anywhere in the measure changes how its lengths and planes are placed, not
    // just how the angle itself is.
    const bool arc = (kind == Plain::Length || kind == Plain::Plane) && withAngle;
    const Kit_pnt a = r0 + o2, end = p1 + o2;
    // Normally the leader ends at p0 and the text stands at p0 + o1: for p0 = (10, 0, 0) and o1 =
    // (0, 20, 0) that is (10, 20, 0). In a measure with an angle, o2 = (0, 0, 5) and a reference
    // point at the origin, the leader ends at (10, 0, 5) and the text stands at (0, 20, 5).
    const Kit_pnt measured = arc ? p0 + o2 : p0;
    const Kit_pnt t = arc ? a + o1 : p0 + o1;
    Kit_tab<Kit_pnt> leader = g5r_measure_pair(t, measured);
    // Stays empty for a length or a plane, and g5r_measure_add_leader then sets no extension line.
    Kit_tab<Kit_pnt> second;
    if (kind == Plain::Point) second = g5r_measure_pair(p1, end);
    if (kind == Plain::Cylinder || kind == Plain::Surface || kind == Plain::Volume)
        second = g5r_measure_pair(p0, end);
    Kit_pnt frame[3] = {a, t, end};
    const bool secondEntryFrame =
        kind == Plain::Point || kind == Plain::Length || kind == Plain::Plane;
    // Points, lengths and planes take their frame from the second entry when there is one, as the
    // distance display does, so that they agree with the build's single placement. The other kinds
    // keep the frame of their own points.
    if (secondEntryFrame && in.points.size() > 1) {
        frame[0] = g5r_measure_entry_point(in.points, 1, 0);
        frame[1] = g5r_measure_entry_point(in.refPoints, 1);
        frame[2] = g5r_measure_entry_point(in.points, 1, 1);
    }
    // The extension line goes with the leader, so into the same frame.
    Kit_tab<Kit_pnt>* lists[5] = {&leader, &second, nullptr, nullptr, nullptr};
    Kit_pnt text = t;
    g5r_measure_display_frame(frame, lists, b.placement, text);

    const Kit_tab<std::uint8_t>& f = in.customization;
    // A plane in a measure with an angle shows all its lines, even when the flags would hide them.
    const bool full = f.size() == 0 || (kind == Plain::Plane && withAngle);
    bool any = false;
    // Calling this has an effect: it records that something was shown, and that decides at the end
    // whether the leader is drawn. A line added without it does not bring the leader.
    const auto group = [&](std::uint32_t k) {
        const bool shown = full || g5r_measure_flag(f, k);
        any = any || shown;
        return shown;
    };
    const double value = g5r_measure_entry_value(in.values, i);
    const Kit_string area = Kit_string("Area = ") + g5r_measure_number_text(value, "m2");
    switch (kind) {
        case Plain::Point:
            // The coordinates are printed from the model point p0, while text is already a
            // position in the frame.
            if (group(1)) g5r_measure_add_coordinate_lines(p0, text, b.texts);
            break;
        case Plain::Length:
            if (group(3))
                g5r_measure_add_text_line(g5r_measure_number_text(value, "mm"), text, 0, b.texts);
            break;
        case Plain::Plane:
            // The plane's title: what it is, without a number.
            if (group(18)) g5r_measure_add_text_line(type, text, 0, b.texts);
            if (group(16)) g5r_measure_add_text_line(area, text, 5, b.texts);
            // In a measure with an angle this is the point moved by o2, the one the leader ends
            // at, and not p0.
            if (group(17)) g5r_measure_add_coordinate_lines(measured, text, b.texts);
            break;
        case Plain::Cylinder: {
            // Its type is its title, whatever the customisation.
            g5r_measure_add_text_line(type, text, 0, b.texts);
            // The radius is the measure's "Radius" result, gathered before any entry is shown; the
            // entry's own value is the area.
            const Kit_string radius =
                Kit_string("Radius = ") + g5r_measure_number_text(b.radius, "mm");
            if (group(16)) {
                g5r_measure_add_text_line(area, text, 5, b.texts);
                g5r_measure_add_text_line(radius, text, 5, b.texts);
            }
            if (group(17)) {
                g5r_measure_add_text_line(radius, text, 5, b.texts);
                g5r_measure_add_coordinate_lines(p0, text, b.texts);
            }
            break;
        }
        case Plain::Surface:
            // With no title above it, the first line shown stands 5 below the text point.
            if (group(16)) g5r_measure_add_text_line(area, text, 5, b.texts);
            if (group(17)) g5r_measure_add_coordinate_lines(p0, text, b.texts);
            break;
        case Plain::Volume:
            // A volume entry has two numbers: the volume in values and the area in values2, each
            // with its own flag.
            if (group(20))
                g5r_measure_add_text_line(
                    Kit_string("Volume = ") + g5r_measure_number_text(value, "m3"), text, 0,
                    b.texts);
            if (group(21))
                g5r_measure_add_text_line(
                    Kit_string("Area = ") +
                        g5r_measure_number_text(g5r_measure_entry_value(in.values2, i), "m2"),
                    text, 5, b.texts);
            if (group(22)) g5r_measure_add_coordinate_lines(p0, text, b.texts);
            break;
    }
    // No leader is drawn when none of the flagged groups was shown, even if the cylinder's title
    // was.
    if (any) g5r_measure_add_leader(leader, second, false, true, 0, 0.0, Kit_pnt(), b.leaders);
}

// The angle of the point about the centre, turning about the axis from the
// reference direction, in [0, 2 pi); 0 on a degenerate frame.
double AngleAbout(const Kit_pnt& centre, const Kit_pnt& axis, const Kit_pnt& reference,
                  const Kit_pnt& point)
{
    // The axis crossed with the reference gives the second direction of the plane. With the axis
    // along z and the reference along x, a point on the positive y axis has the angle pi / 2.
    return Kit_AngleInFrame(centre, Kit_vec(reference), Kit_vec(axis.Cross(reference)), point);
}

// From the centre to the first entry's first point for an item measured
// after it; the first entry has none (the zero vector), and its angles are 0.
Kit_pnt ReferenceDirection(const g5r_MeasureDisplayInput& in, std::uint32_t i, const Kit_pnt& r)
{
    return i >= 1 ? g5r_measure_unit(g5r_measure_entry_point(in.points, 0, 0) - r) : Kit_pnt();
}

}  // namespace

// This and the five wrappers below fix the kind, so that the table in g5r_measure_display_item can
// hold functions of one signature.
void g5r_measure_display_point(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Point);
}

void g5r_measure_display_length(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Length);
}

void g5r_measure_display_plane(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Plane);
}

void g5r_measure_display_cylinder(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Cylinder);
}

void g5r_measure_display_surface(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Surface);
}

void g5r_measure_display_volume(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    DisplayPlain(b, i, Plain::Volume);
}

void g5r_measure_display_radius(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = g5r_measure_entry_point(in.points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(in.points, i, 1);
    const Kit_pnt r = g5r_measure_entry_point(in.refPoints, i);
    const Kit_pnt o1 = g5r_measure_entry_point(in.offsets, i, 1);
    const Kit_pnt o3 = g5r_measure_entry_point(in.offsets, i, 3);
    const Kit_pnt e0 = g5r_measure_entry_point(in.entityPoints, i, 0);
    // For the first entry this is the zero vector, so the angles below come out as 0 and the plain
    // branch of the arc is taken.
    const Kit_pnt h = ReferenceDirection(in, i, r);
    const Kit_pnt n = g5r_measure_unit(p0 - r);
    const Kit_pnt u = g5r_measure_unit(n.Cross(h));
    const Kit_pnt v = g5r_measure_unit(u.Cross(h));
    const double theta = std::abs(AngleAbout(r, n, h, e0));
    // The circle's radius for drawing comes from the entity point; the number shown comes from
    // values instead.
    const double rho = (e0 - r).Norm();
    const Kit_pnt d = g5r_measure_unit(e0 - r);
    // Where P0, E0 and P1 fall on the circle about R in the plane of U and
    // V (the circle itself is not shown): their angles in that plane.
    const Kit_vec uDir(u), vDir(v);
    const double t0 = Kit_AngleInFrame(r, uDir, vDir, p0);
    const double tE = Kit_AngleInFrame(r, uDir, vDir, e0);
    const double t1 = Kit_AngleInFrame(r, uDir, vDir, p1);
    // The offset's three components are equal: the text leader ends that
    // far beyond E0 along the radius.
    const Kit_pnt t(e0.x + o3.x * d.x, e0.y + o3.y * d.y, e0.z + o3.z * d.z);
    const Kit_pnt textPoint = t + o1;
    // For example theta = 2.0 is wide, since it lies between about 1.571 and 4.712.
    const bool wide = theta > kPi / 2 && theta <= 3 * kPi / 2;
    Kit_tab<Kit_pnt> leader = g5r_measure_pair(textPoint, t);
    Kit_tab<Kit_pnt> radiusLine = g5r_measure_pair(r, e0), leg = g5r_measure_pair(r, p0);
    // The arc joins e0 to p0, or to p1 when theta is wide. The order of the ends sets the way it
    // runs: with t1 = 0.5, tE = 1.0 and t0 = 2.0 it goes from e0 to p1, with t1 = 1.5 from p1 to
    // e0.
    Kit_tab<Kit_pnt> arc = !wide                  ? g5r_measure_pair(e0, p0)
                           : (t1 < tE && tE < t0) ? g5r_measure_pair(e0, p1)
                                                  : g5r_measure_pair(p1, e0);
    Kit_tab<Kit_pnt> textSecond = g5r_measure_pair(t, e0);
    Kit_tab<Kit_pnt> toSelection = g5r_measure_pair(r, p1);
    const Kit_pnt frame[3] = {p1, r, p0};
    Kit_tab<Kit_pnt>* lists[5] = {&leader, &radiusLine, &leg, &arc, &textSecond};
    Kit_pnt centre = r;
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    // The frame call takes five tables, so this sixth one is converted apart; it has to come after
    // that call, which sets the placement.
    g5r_measure_points_to_frame(toSelection, b.placement);
    Kit_pnt text = leader[0];

    const double value = g5r_measure_entry_value(in.values, i);
    const Kit_string radiusText = Kit_string("R = ") + g5r_measure_number_text(value, "mm");
    // For a value of 12.5 the texts are "R = 12.500000mm" and "D = 25.000000mm".
    const Kit_string diameterText = Kit_string("D = ") + g5r_measure_number_text(2.0 * value, "mm");
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool any = true;
    if (f.size() == 0) {
        g5r_measure_add_text_line(radiusText, text, 0, b.texts);
        g5r_measure_add_text_line(diameterText, text, 5, b.texts);
        g5r_measure_add_coordinate_lines(r, text, b.texts);
    } else {
        any = g5r_measure_flag(f, 13) || g5r_measure_flag(f, 14) || g5r_measure_flag(f, 11);
        // With both flags set the radius wins and the diameter is not shown; without flags, above,
        // both are.
        if (g5r_measure_flag(f, 13))
            g5r_measure_add_text_line(radiusText, text, 0, b.texts);
        else if (g5r_measure_flag(f, 14))
            g5r_measure_add_text_line(diameterText, text, 0, b.texts);
        if (g5r_measure_flag(f, 11)) g5r_measure_add_coordinate_lines(r, text, b.texts);
    }
    // The placement has been set by now, so an entry with nothing to show still decides the frame
    // unless a later one replaces it.
    if (!any) return;
    g5r_measure_add_leader(leader, textSecond, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(radiusLine, toSelection, true, true, 0, 0.0, Kit_pnt(), b.leaders);
    // Up to 3 pi / 2 the side stays 1 and a wide arc is handled by the order of its ends; beyond
    // that the ends are e0 and p0 again and the side changes to 0.
    if (theta <= 2 * kPi)
        g5r_measure_add_leader(arc, leg, false, false, theta <= 3 * kPi / 2 ? 1 : 0, rho, centre,
                               b.leaders);
}

void g5r_measure_display_arc_angle(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = g5r_measure_entry_point(in.points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(in.points, i, 1);
    const Kit_pnt r = g5r_measure_entry_point(in.refPoints, i);
    const Kit_pnt o1 = g5r_measure_entry_point(in.offsets, i, 1);
    const Kit_pnt o2 = g5r_measure_entry_point(in.offsets, i, 2);
    // The arc passes through r + o2, so its radius is the length of that offset. With r at the
    // origin, legs along x and y and o2 = (3, 4, 0), rho is 5, the arc ends are (5, 0, 0) and (0,
    // 5, 0), and q lies on the arc between them.
    const double rho = o2.Norm();
    const Kit_pnt a1 = r + g5r_measure_unit(p0 - r) * rho;
    const Kit_pnt a2 = r + g5r_measure_unit(p1 - r) * rho;
    // The initial direction's part of the offset is added and taken off
    // again: the offset point is R + O2.
    const Kit_pnt q = r + o2;
    const Kit_pnt t = q + o1;
    const Kit_pnt h = ReferenceDirection(in, i, r);
    const double theta = std::abs(AngleAbout(r, g5r_measure_unit(p0 - r), h, q));
    // The extension lines run from the arc ends to the apex, and do not reach out to a measured
    // point that lies farther away.
    Kit_tab<Kit_pnt> l1 = g5r_measure_pair(t, q), l2 = g5r_measure_pair(q, a1),
                     l3 = g5r_measure_pair(q, a2), l4 = g5r_measure_pair(a1, r),
                     l5 = g5r_measure_pair(a2, r);
    const Kit_pnt frame[3] = {p1, r, p0};
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt centre = r;
    // The apex is the origin of this frame, so centre becomes the zero point the arcs are drawn
    // about.
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    Kit_pnt text = l1[0];

    const Kit_tab<std::uint8_t>& f = in.customization;
    const bool full = f.size() == 0;
    // The value's flag rules the whole display: without it neither the selections nor the arcs
    // appear.
    if (!full && !g5r_measure_flag(f, 13)) return;
    g5r_measure_add_text_line(g5r_measure_number_text(g5r_measure_entry_value(in.values, i), "deg"),
                              text, 0, b.texts);
    if (full || g5r_measure_flag(f, 8)) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    // The first entry has no reference direction, so its theta is 0 and it is drawn as not reflex.
    const bool reflex = theta > kPi && theta < 2 * kPi;
    const Kit_tab<Kit_pnt> none;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    // Both halves start at q and run apart, so one takes the side the other does not.
    g5r_measure_add_leader(l2, l4, true, false, reflex ? 0 : 1, rho, centre, b.leaders);
    g5r_measure_add_leader(l3, l5, true, false, reflex ? 1 : 0, rho, centre, b.leaders);
}

void g5r_measure_display_item(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    const Kit_string type = i < b.in.types.size() ? b.in.types[i] : Kit_string("");
    using Display = void (*)(std::uint32_t, g5r_MeasureDisplayBuild&);
    static constexpr struct {
        const char* type;
        Display display;
    } kDisplays[] = {
        {"Point", g5r_measure_display_point},     {"Length", g5r_measure_display_length},
        {"Radius", g5r_measure_display_radius},   {"Angle", g5r_measure_display_arc_angle},
        {"Plane", g5r_measure_display_plane},     {"Cylinder", g5r_measure_display_cylinder},
        {"Surface", g5r_measure_display_surface}, {"Volume", g5r_measure_display_volume},
    };
    // A type that is not in the table, an empty one included, adds nothing and leaves the
    // placement alone. "Angle Between" does not reach the "Angle" row, since whole names are
    // compared.
    for (const auto& entry : kDisplays) {
        if (g5r_measure_type_is(type, entry.type)) {
            entry.display(i, b);
            return;
        }
    }
}
