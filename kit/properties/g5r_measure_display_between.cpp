/*
 * Draws the two measures that relate two selections, a distance and an angle. Both work in the
 * same order: they compute all points in model coordinates, pass them through
 * g5r_measure_display_frame, which also sets the build's placement, then add text lines and
 * leaders from the converted points as the customisation flags allow. A display whose flags hide
 * everything has therefore still set the placement. The angle also needs the meeting point of its
 * legs for its extension lines.
 */
#include "kit/properties/g5r_measure_display_between.h"

#include <cmath>

#include "kit/properties/g5r_measure_display_build.h"

namespace {

// Where the line through a and b meets the line through c and d: false
// when either has no length, they are parallel, or they pass each other
// more than 1e-5 apart. The legs of an angle share its apex, so they meet
// whenever they are not parallel: no looser projection onto the other
// line is needed, which could only find a meeting for legs that have none.
bool LinesMeet(const Kit_pnt& a, const Kit_pnt& b, const Kit_pnt& c, const Kit_pnt& d,
               Kit_pnt& meeting)
{
    const Kit_pnt u = b - a, v = d - c;
    if (u.Norm() <= 1e-8 || v.Norm() <= 1e-8) return false;
    const Kit_pnt n = u.Cross(v);
    // Unit vectors make this a test of the sine of the angle between the lines, whatever their
    // lengths. It also keeps nn, the divisor below, away from zero.
    if (g5r_measure_unit(u).Cross(g5r_measure_unit(v)).Norm() <= 1e-8) return false;
    // Closest points a + s u and c + t v of the two lines.
    const Kit_pnt w = c - a;
    const double nn = n.Dot(n);
    // For a = (0, 0, 0), b = (1, 0, 0), c = (3, -1, 0) and d = (3, 1, 0), n is (0, 0, 2) and nn is
    // 4, so s = 12 / 4 = 3 and t = 2 / 4 = 0.5; both closest points are (3, 0, 0).
    const double s = w.Cross(v).Dot(n) / nn;
    const double t = w.Cross(u).Dot(n) / nn;
    const Kit_pnt p = a + u * s, q = c + v * t;
    if ((p - q).Norm() > 1e-5) return false;
    // Written on success alone; after a false return the caller must not use the meeting point.
    meeting = p;
    return true;
}

}  // namespace

void g5r_measure_angle_extension_lines(const Kit_tab<Kit_pnt>& refPoints,
                                       const Kit_tab<Kit_tab<Kit_pnt>>& points, std::uint32_t i,
                                       const Kit_pnt& a1, const Kit_pnt& a2,
                                       Kit_tab<Kit_pnt>& first, Kit_tab<Kit_pnt>& second)
{
    // The points here are model coordinates, so a1 and a2 must be too: the caller has to ask for
    // these lines before it converts its tables to the frame.
    const Kit_pnt p0 = g5r_measure_entry_point(points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(points, i, 1);
    const Kit_pnt r = g5r_measure_entry_point(refPoints, i);
    Kit_pnt j;
    if (!LinesMeet(p0, r, p1, r, j)) {
        first = g5r_measure_pair(p0, r);
        second = g5r_measure_pair(p1, r);
        return;
    }
    // On a tie the measured point stays.
    const auto farther = [&j](const Kit_pnt& measured, const Kit_pnt& end) {
        // With the apex at j, a measured point 10 away and an arc of radius 15, the line starts at
        // the arc end; with radius 6 it starts at the measured point, so it covers both.
        return (end - j).Norm() > (measured - j).Norm() ? end : measured;
    };
    first = g5r_measure_pair(farther(p0, a1), j);
    second = g5r_measure_pair(farther(p1, a2), j);
}

void g5r_measure_display_distance(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = g5r_measure_entry_point(in.points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(in.points, i, 1);
    const Kit_pnt o1 = g5r_measure_entry_point(in.offsets, i, 1);
    const Kit_pnt o2 = g5r_measure_entry_point(in.offsets, i, 2);
    // The second offset moves the measured segment sideways, the first moves the text off its
    // middle. For p0 = (0, 0, 0), p1 = (40, 0, 0), o2 = (0, 10, 0) and o1 = (5, 5, 0), the line
    // runs from (0, 10, 0) to (40, 10, 0), its middle is (20, 10, 0) and the text stands at (25,
    // 15, 0).
    const Kit_pnt a = p0 + o2, end = p1 + o2;
    const Kit_pnt m = a + (end - a) * 0.5;
    const Kit_pnt t = m + o1;
    Kit_tab<Kit_pnt> l1 = g5r_measure_pair(t, m), l2 = g5r_measure_pair(m, a),
                     l3 = g5r_measure_pair(m, end), l4 = g5r_measure_pair(p0, a),
                     l5 = g5r_measure_pair(p1, end);
    // A measure of several entries shows every distance in the frame of its
    // second entry.
    Kit_pnt frame[3] = {a, t, end};
    // The build keeps a single placement, so distances of one measure must share a frame to fit
    // together. These three points are also the frame the angle display takes for itself when it
    // shows entry 1.
    if (in.points.size() > 1) {
        frame[0] = g5r_measure_entry_point(in.points, 1, 0);
        frame[1] = g5r_measure_entry_point(in.refPoints, 1);
        frame[2] = g5r_measure_entry_point(in.points, 1, 1);
    }
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt text = t;
    g5r_measure_display_frame(frame, lists, b.placement, text);

    // Every distance entry shows the first entry's value and point.
    const Kit_pnt r0 = g5r_measure_entry_point(in.refPoints, 0);
    // A missing value gives an empty text, which adds no line, where g5r_measure_entry_value would
    // have shown a 0.
    const Kit_string value =
        in.values.size() > 0 ? g5r_measure_number_text(in.values[0], "mm") : Kit_string("");
    // The point is printed in model coordinates, since r0 is not among the tables put into the
    // frame.
    const Kit_string where = Kit_string("X = ") + g5r_measure_number_text(r0.x, "mm") +
                             Kit_string(" Y = ") + g5r_measure_number_text(r0.y, "mm") +
                             Kit_string(" Z = ") + g5r_measure_number_text(r0.z, "mm");
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool valueLine = true, selections = true, coordinates = true, leaders = true;
    // Under A one flag rules the value and the leaders together. Under B the value and the
    // coordinates have their own flags, and either brings the leaders; the selections flag alone
    // shows nothing.
    switch (g5r_measure_scheme(f)) {
        case g5r_MeasureScheme::Full:
            break;
        case g5r_MeasureScheme::A:
            valueLine = leaders = g5r_measure_flag(f, 2);
            selections = coordinates = false;
            break;
        case g5r_MeasureScheme::B:
            valueLine = g5r_measure_flag(f, 15);
            coordinates = g5r_measure_flag(f, 17);
            leaders = valueLine || coordinates;
            selections = g5r_measure_flag(f, 18) && leaders;
            break;
    }
    // Spacing 0 puts the value at the text point itself; with all lines shown the others follow 5,
    // 10 and 15 below it.
    if (valueLine) g5r_measure_add_text_line(value, text, 0, b.texts);
    if (selections) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    if (coordinates) g5r_measure_add_text_line(where, text, 5, b.texts);
    if (!leaders) return;
    const Kit_tab<Kit_pnt> none;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    // Both halves start in the middle and end at a moved end point, where the line from the
    // measured point arrives as extension.
    g5r_measure_add_leader(l2, l4, true, true, 0, 0.0, Kit_pnt(), b.leaders);
    g5r_measure_add_leader(l3, l5, true, true, 0, 0.0, Kit_pnt(), b.leaders);
}

void g5r_measure_display_angle_between(std::uint32_t i, g5r_MeasureDisplayBuild& b)
{
    const g5r_MeasureDisplayInput& in = b.in;
    const Kit_pnt p0 = g5r_measure_entry_point(in.points, i, 0);
    const Kit_pnt p1 = g5r_measure_entry_point(in.points, i, 1);
    const Kit_pnt r = g5r_measure_entry_point(in.refPoints, i);
    const Kit_pnt o1 = g5r_measure_entry_point(in.offsets, i, 1);
    const Kit_pnt o2 = g5r_measure_entry_point(in.offsets, i, 2);
    const double v2 = g5r_measure_entry_value(in.values2, i);
    const Kit_pnt n(in.initialDirection[0], in.initialDirection[1], in.initialDirection[2]);
    const Kit_pnt u1 = g5r_measure_unit(p0 - r), u2 = g5r_measure_unit(p1 - r);
    // The offset point: R + O2 for a unit initial direction.
    const Kit_pnt w = std::abs(n.Norm() - 1.0) > 1e-8 ? o2 - n : o2 - n * v2;
    // For a unit n the two v2 terms cancel and q is r + o2; the same holds for a zero n. For n =
    // (0, 0, 2) and v2 = 5 they do not, and q lies (0, 0, 3) beyond r + o2.
    const Kit_pnt q = r + g5r_measure_unit(n) * v2 + w;
    const double rho = (q - r).Norm();
    // The arc has its centre at r and passes through q, so its ends lie on the legs at that same
    // distance rho.
    const Kit_pnt a1 = r + u1 * rho, a2 = r + u2 * rho;
    const Kit_pnt t = q + o1;
    Kit_tab<Kit_pnt> l1 = g5r_measure_pair(t, q), l2 = g5r_measure_pair(q, a1),
                     l3 = g5r_measure_pair(q, a2), l4, l5;
    g5r_measure_angle_extension_lines(in.refPoints, in.points, i, a1, a2, l4, l5);
    const Kit_pnt frame[3] = {p0, r, p1};
    Kit_tab<Kit_pnt>* lists[5] = {&l1, &l2, &l3, &l4, &l5};
    Kit_pnt centre = r;
    // The apex is the frame's origin, so centre comes back as the zero point, which is what the
    // arcs need in frame coordinates.
    g5r_measure_display_frame(frame, lists, b.placement, centre);
    // Read after the conversion, so that the text lines step down along the frame's y.
    Kit_pnt text = l1[0];

    const double angle = g5r_measure_entry_value(in.values, i);
    const Kit_tab<std::uint8_t>& f = in.customization;
    bool shown = true, selections = true;
    switch (g5r_measure_scheme(f)) {
        case g5r_MeasureScheme::Full:
            break;
        case g5r_MeasureScheme::A:
            shown = g5r_measure_flag(f, 6);
            selections = false;
            break;
        case g5r_MeasureScheme::B:
            shown = g5r_measure_flag(f, 14);
            selections = g5r_measure_flag(f, 18);
            break;
    }
    // Unlike the distance display, a hidden value here hides the selections and the leaders as
    // well.
    if (!shown) return;
    g5r_measure_add_text_line(g5r_measure_number_text(angle, "deg"), text, 0, b.texts);
    if (selections) {
        g5r_measure_add_text_line(in.selectionText2, text, 5, b.texts);
        g5r_measure_add_text_line(in.selectionText1, text, 5, b.texts);
    }
    // The arc halves sweep the angle's side: the smaller one below 180.
    const bool below = angle < 180.0;
    const Kit_tab<Kit_pnt> none;
    g5r_measure_add_leader(l1, none, false, true, 0, 0.0, Kit_pnt(), b.leaders);
    // The halves leave q in opposite directions, so their side flags are opposite: 1 and 0 for 90
    // degrees, 0 and 1 for 270.
    g5r_measure_add_leader(l2, l4, true, false, below ? 1 : 0, rho, centre, b.leaders);
    g5r_measure_add_leader(l3, l5, true, false, below ? 0 : 1, rho, centre, b.leaders);
}
