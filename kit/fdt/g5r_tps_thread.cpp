// The drawing symbol of a construction thread: three-quarter circles of the
// thread's inner radius at its start, end and middle, joined by two lines
// at the ends of the arcs.
#include <cmath>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/fdt/g5r_tps_construction.h"
#include "kit/model/kit_shell.h"

namespace {

// Three quarters of a full turn in radians (3 * pi / 2). It serves both as the arcs' trim end and
// as the angle of the second joining line, so the two must keep the same value for that line to
// meet the arc ends.
constexpr double kThreeQuarterTurn = 4.71238898038469;

// The radius and in-plane axes one profile component gives.
struct Profile {
    double radius = 0.0;
    Kit_vec x;
    Kit_vec y;
};

// Reads one profile component: its plane corners give the two in-plane axes, its linked diameter
// the radius. The axes are made unit length because the caller scales them by the radius.
Profile ReadProfile(const g5r_SpecObject* component, double pitch, double factor)
{
    Kit_pnt leftDown, leftUp, rightDown, rightUp;
    int unused = 0;
    g5r_tps_read_plane_corners(component, leftDown, leftUp, rightDown, rightUp, unused, factor);
    double diameter = 0.0;
    g5r_tps_read_linked_length(component, "Diameter", diameter, 1.0);
    Profile profile;
    // The thread's inner radius: one pitch comes off the diameter before halving. A diameter of 10
    // with a pitch of 1.5 gives 4.25.
    profile.radius = (diameter - pitch) * 0.5;
    profile.x = Kit_vec(leftUp, rightUp);
    profile.x.Normalize();
    profile.y = Kit_vec(leftDown, leftUp);
    profile.y.Normalize();
    return profile;
}

// Makes a new record on each call, so no two curves of the symbol share one.
Kit_SmartPtr<Kit_Info> CurveInfo(int colorId, int blanked)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetBlankedStatus(blanked);
    info->SetColorId(colorId);
    return info;
}

}  // namespace

// `start` and `end` are angles in radians counted from `xDirection`, which is therefore where an
// arc trimmed from 0 begins.
Kit_SmartPtr<Kit_Curve> g5r_tps_build_arc(const Kit_pnt& centre, const Kit_vec& xDirection,
                                          const Kit_vec& normal, double radius, int colorId,
                                          int blanked, double start, double end)
{
    Kit_SmartPtr<Kit_Ellipse> circle =
        Kit_Ellipse::createCircle(centre, normal, xDirection, radius);
    circle->GetRecord()->info = CurveInfo(colorId, blanked);
    circle->SetTrimParameters(start, end);
    return circle;
}

Kit_SmartPtr<Kit_Body> g5r_tps_build_thread(const g5r_SpecObject* object, double factor)
{
    int colorId = 0;
    g5r_tps_read_color(object, colorId);
    const g5r_SpecObject* thread = nullptr;
    double pitch = 0.0;
    // Without a "PartThread" link the pitch stays 0, and the arcs then get the full half diameter.
    if (g5r_tps_follow_link(object, "PartThread", 0, thread) == 1)
        g5r_tps_read_linked_length(thread, "Pitch", pitch, 1.0);

    const g5r_SpecObject* axis = nullptr;
    g5r_tps_follow_link(object, "Component", 2, axis);
    Kit_pnt start, end, position;
    g5r_tps_read_point(axis, "StartPoint", start, factor);
    g5r_tps_read_point(axis, "EndPoint", end, factor);
    // An axis with both ends exactly at the origin has no length, so it counts as not given and
    // the ends are read from the object itself. This has to come before the middle and the normal
    // are computed from them.
    if (start.x == 0.0 && start.y == 0.0 && start.z == 0.0 && end.x == 0.0 && end.y == 0.0 &&
        end.z == 0.0) {
        g5r_tps_read_point(object, "StartPoint", start, factor);
        g5r_tps_read_point(object, "EndPoint", end, factor);
    }
    g5r_tps_read_point(axis, "Position", position, factor);
    const Kit_pnt middle = (start + end) / 2.0;
    Kit_vec normal(position, middle);
    normal.Normalize();

    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    // Taken from the new body so that its curves are blanked or shown together with it.
    const int blanked = body->GetRecord()->info->GetBlankedStatus();

    // A profile component that is missing is stood for by the other one.
    const g5r_SpecObject* first = nullptr;
    const g5r_SpecObject* second = nullptr;
    g5r_tps_follow_link(object, "Component", 0, first);
    g5r_tps_follow_link(object, "Component", 1, second);
    if (first == nullptr) first = second;
    if (second == nullptr) second = first;
    Profile profile = ReadProfile(first, pitch, factor);
    Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
    curves.push_back(g5r_tps_build_arc(start, profile.x, normal, profile.radius, colorId, blanked,
                                       0.0, kThreeQuarterTurn));
    // From here on `profile` is the second component's: the end arc, the middle arc and both lines
    // use its radius and axes, while the start arc keeps the first's.
    profile = ReadProfile(second, pitch, factor);
    curves.push_back(g5r_tps_build_arc(end, profile.x, normal, profile.radius, colorId, blanked,
                                       0.0, kThreeQuarterTurn));
    curves.push_back(g5r_tps_build_arc(middle, profile.x, normal, profile.radius, colorId, blanked,
                                       0.0, kThreeQuarterTurn));
    // Angle 0 gives an offset of one radius along x; three quarters of a turn has cosine 0 and
    // sine -1, so one radius against y. With a radius of 4.25 the lines run 4.25 from the axis
    // ends in those two directions.
    for (const double angle : {0.0, kThreeQuarterTurn}) {
        const Kit_pnt offset =
            (profile.x * std::cos(angle) + profile.y * std::sin(angle)) * profile.radius;
        Kit_SmartPtr<Kit_Line> line = Kit_Line::create(start + offset, end + offset);
        line->GetRecord()->info = CurveInfo(colorId, blanked);
        curves.push_back(line);
    }
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    shell->AddWireframeCurves(curves);
    body->AddWireShell(shell);
    return body;
}
