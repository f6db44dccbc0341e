// Construction points, lines, planes, circles and cylinders: wireframe
// bodies for the first three curves and points, one trimmed face for planes
// and cylinders.
#include <cmath>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/fdt/g5r_tps_construction.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points inside construction objects are kept in metres.
constexpr double kToMillimetres = 1000.0;

// Gives a curve or surface a colour info of its own, apart from the body's; the line and plane
// builders use it.
Kit_SmartPtr<Kit_Info> ColourInfo(int colorId)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetColorId(colorId);
    return info;
}

// Wraps a single curve in a wire shell of the body; the shell is filled before it is added.
void AddWireCurve(const Kit_SmartPtr<Kit_Body>& body, const Kit_SmartPtr<Kit_Curve>& curve)
{
    Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
    curves.push_back(curve);
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    shell->AddWireframeCurves(curves);
    body->AddWireShell(shell);
}

// A unit vector across the axis, for a reference point that lies on it.
Kit_vec AnyNormalTo(const Kit_vec& axis)
{
    // Expects a unit axis. Crossing with X fails when the axis runs along X, as the product
    // shrinks to zero, so from 0.9 on Y is used. The axis (0,0,1) gives (0,1,0), and (1,0,0) gives
    // (0,0,1).
    Kit_vec across = std::fabs(axis.x) < 0.9 ? Kit_vec(axis.Cross(Kit_pnt(1, 0, 0)))
                                             : Kit_vec(axis.Cross(Kit_pnt(0, 1, 0)));
    across.Normalize();
    return across;
}

}  // namespace

int g5r_tps_read_line_points(const g5r_SpecObject* object, Kit_pnt& start, Kit_pnt& end,
                             int& colorId, double factor)
{
    g5r_tps_read_color(object, colorId);
    g5r_tps_read_point(object, "StartPoint", start, factor);
    // EndPoint alone decides the result; a StartPoint that can't be read leaves `start` as the
    // caller set it.
    return g5r_tps_read_point(object, "EndPoint", end, factor);
}

int g5r_tps_read_plane_corners(const g5r_SpecObject* object, Kit_pnt& leftDown, Kit_pnt& leftUp,
                               Kit_pnt& rightDown, Kit_pnt& rightUp, int& colorId, double factor)
{
    g5r_tps_read_color(object, colorId);
    g5r_tps_read_point(object, "RightDownPoint", rightDown, factor);
    g5r_tps_read_point(object, "LeftDownPoint", leftDown, factor);
    g5r_tps_read_point(object, "RightUpPoint", rightUp, factor);
    // LeftUpPoint is read last because its result is the one returned; the other corners do not
    // affect it.
    return g5r_tps_read_point(object, "LeftUpPoint", leftUp, factor);
}

// Gives two unit vectors that start at the linked object's point: `first` towards its local axis
// point, `second` towards this object's UpPoint. Without the link both stay untouched.
int g5r_tps_read_ttrs_axes(const g5r_SpecObject* object, Kit_vec& first, Kit_vec& second,
                           double factor)
{
    Kit_pnt up;
    g5r_tps_read_point(object, "UpPoint", up, factor);
    const g5r_SpecObject* ttrs = nullptr;
    const int linked = g5r_tps_follow_link(object, "TTRS", 0, ttrs);
    if (linked != 1) return linked;
    Kit_pnt origin;
    Kit_pnt local;
    // The linked object's points are taken unscaled while UpPoint got `factor`, so the vectors are
    // right only if both end up in the same unit.
    g5r_tps_read_list_point(ttrs, "MRGEPoint", 1, origin, 1.0);
    g5r_tps_read_list_point(ttrs, "LocalAxis", 1, local, 1.0);
    first = Kit_vec(origin, local);
    first.Normalize();
    second = Kit_vec(origin, up);
    second.Normalize();
    return 1;
}

// Reads the circle from the linked plane if there is one, else from the object's own values and
// its TTRS link. The colour comes from the circle object in both cases.
int g5r_tps_read_circle(const g5r_SpecObject* object, Kit_pnt& centre, Kit_vec& xDirection,
                        Kit_vec& normal, double& radius, int& colorId)
{
    g5r_tps_read_color(object, colorId);
    double diameter = 0.0;
    int result = 0;
    const g5r_SpecObject* plane = nullptr;
    if (g5r_tps_follow_link(object, "AssocPlane", 0, plane) == 1 && plane != nullptr) {
        g5r_tps_read_linked_length(plane, "Diameter", diameter, 1.0);
        g5r_tps_read_point(plane, "Position", centre, kToMillimetres);
        Kit_pnt leftDown, leftUp, rightDown, rightUp;
        // Takes the plane's colour so that it does not replace the circle's in `colorId`.
        int unused = 0;
        g5r_tps_read_plane_corners(plane, leftDown, leftUp, rightDown, rightUp, unused,
                                   kToMillimetres);
        xDirection = Kit_vec(leftDown, rightDown);
        // Neither vector is made unit length on this path. Corners at (0,0,0), (10,0,0) to the
        // right and (0,5,0) above give x (10,0,0) and normal (0,0,50).
        normal = Kit_vec(xDirection.Cross(leftUp - leftDown));
        result = 1;
    } else {
        // Lengths are read with the factor 1.0 and only points are scaled, so a diameter of 12
        // gives the radius 6 below.
        g5r_tps_read_linked_length(object, "Diameter", diameter, 1.0);
        g5r_tps_read_point(object, "Position", centre, kToMillimetres);
        result = g5r_tps_read_ttrs_axes(object, xDirection, normal, kToMillimetres);
    }
    radius = diameter / 2.0;
    return result;
}

// Returns the cylinder's base point, an axis as long as the cylinder, and a reference vector as
// long as the radius. The result is that of the "Start" length alone.
int g5r_tps_read_cylinder(const g5r_SpecObject* object, Kit_pnt& origin, Kit_vec& reference,
                          Kit_vec& axis, double& radius, int& colorId, double factor)
{
    g5r_tps_read_color(object, colorId);
    Kit_pnt start, end, position;
    g5r_tps_read_point(object, "StartPoint", start, factor);
    g5r_tps_read_point(object, "EndPoint", end, factor);
    g5r_tps_read_point(object, "Position", position, factor);
    double diameter = 0.0, endLength = 0.0, startLength = 0.0;
    g5r_tps_read_linked_length(object, "Diameter", diameter, 1.0);
    g5r_tps_read_linked_length(object, "End", endLength, 1.0);
    const int found = g5r_tps_read_linked_length(object, "Start", startLength, 1.0);

    radius = diameter / 2.0;
    Kit_vec direction(start, end);
    direction.Normalize();
    // The axis is lengthened by both extensions. From (0,0,0) to (0,0,10) with a start length of 2
    // and an end length of 3 it becomes (0,0,15).
    axis = Kit_vec((end - start) + direction * (startLength + endLength));
    const Kit_pnt middle = (start + end) / 2.0;
    Kit_pnt foot;
    Kit_ProjectPointOnLine(foot, position, start, end);
    // Points from the start-end line to Position. If Position lies on that line there is no
    // direction, and the zero vector tells the builder to choose one.
    reference = Kit_vec(foot, position);
    if (reference.Normalize() == 0) reference = Kit_vec(0, 0, 0);
    reference = reference * radius;
    // Puts the axis through Position, parallel to the start-end line: back by half the distance,
    // then by the start length. In the example above, Position (0,0,5) gives the origin (0,0,-2),
    // and the far end is at 13, which is 10 + 3.
    origin = position + start - middle - direction * startLength;
    return found;
}

Kit_SmartPtr<Kit_Body> g5r_tps_build_point(const g5r_SpecObject* object, double factor)
{
    Kit_pnt position;
    int colorId = 0;
    // Tested before a body is made, so a missing position gives the empty pointer and not a body
    // without content.
    if (g5r_tps_read_point_and_color(object, "Position", position, colorId, factor) != 1) return {};
    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    Kit_tab<Kit_SmartPtr<Kit_Point>> points;
    points.push_back(Kit_Point::create(position));
    Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(body);
    shell->AddWireframePoints(points);
    body->AddWireShell(shell);
    return body;
}

Kit_SmartPtr<Kit_Body> g5r_tps_build_line(const g5r_SpecObject* object, double factor)
{
    Kit_pnt start, end;
    int colorId = 0;
    if (g5r_tps_read_line_points(object, start, end, colorId, factor) != 1) return {};
    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    Kit_SmartPtr<Kit_Line> line = Kit_Line::create(start, end);
    line->GetRecord()->info = ColourInfo(colorId);
    AddWireCurve(body, line);
    return body;
}

Kit_SmartPtr<Kit_Body> g5r_tps_build_plane(const g5r_SpecObject* object, double factor)
{
    Kit_pnt leftDown, leftUp, rightDown, rightUp;
    int colorId = 0;
    if (g5r_tps_read_plane_corners(object, leftDown, leftUp, rightDown, rightUp, colorId, factor) !=
        1)
        return {};
    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    // Both edges leave the right lower corner at full length, and the trim box below runs from 0
    // to 1 each way, so the two belong together. The left upper corner does not shape the surface;
    // it only has to be readable.
    const Kit_vec x(rightDown, leftDown);
    const Kit_vec y(rightDown, rightUp);
    Kit_vec normal(x.Cross(y));
    Kit_SmartPtr<Kit_PlaneSurface> surface = Kit_PlaneSurface::Create(rightDown, normal, x, y);
    if (!surface) {
        // On a large plane the rounding of the unscaled cross product can
        // exceed the factory's square test; the unit normal does not.
        normal.Normalize();
        surface = Kit_PlaneSurface::Create(rightDown, normal, x, y);
    }
    // A body without a face is still returned, so the caller sees success and keeps the name and
    // colour.
    if (!surface) return body;
    const double box[4] = {0.0, 1.0, 0.0, 1.0};
    surface->SetTrimUVBox(box);
    surface->GetRecord()->info = ColourInfo(colorId);
    body->AddSurfaceAsFace(surface);
    return body;
}

// The factor is unnamed because g5r_tps_read_circle applies its own scale to the points.
Kit_SmartPtr<Kit_Body> g5r_tps_build_circle(const g5r_SpecObject* object, double)
{
    Kit_pnt centre;
    Kit_vec xDirection, normal;
    double radius = 0.0;
    int colorId = 0;
    if (g5r_tps_read_circle(object, centre, xDirection, normal, radius, colorId) != 1) return {};
    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    AddWireCurve(body, Kit_Ellipse::createCircle(centre, normal, xDirection, radius));
    return body;
}

Kit_SmartPtr<Kit_Body> g5r_tps_build_cylinder(const g5r_SpecObject* object, double factor)
{
    Kit_pnt origin;
    Kit_vec reference, axis;
    double radius = 0.0;
    int colorId = 0;
    if (g5r_tps_read_cylinder(object, origin, reference, axis, radius, colorId, factor) != 1)
        return {};
    Kit_SmartPtr<Kit_Body> body = g5r_tps_new_body(object, colorId);
    // Must be taken before the axis is normalized, since the length is lost after that.
    const double height = axis.Norm();
    axis.Normalize();
    // Zero when Position lay on the line or the radius is 0. AnyNormalTo needs the unit axis made
    // just above.
    if (reference.Normalize() == 0) reference = AnyNormalTo(axis);
    // Keep the reference square to the axis however the points were rounded.
    reference = Kit_vec(reference - axis * reference.Dot(axis));
    reference.Normalize();
    Kit_SmartPtr<Kit_CylindricalSurface> surface =
        Kit_CylindricalSurface::Create(origin, axis, reference, radius, Kit_vec(0, 0, 0));
    if (!surface) return body;
    // A full turn in the first parameter and the saved height in the second, measured from the
    // origin along the unit axis.
    const double box[4] = {0.0, 2.0 * kPi, 0.0, height};
    surface->SetTrimUVBox(box);
    body->AddSurfaceAsFace(surface);
    return body;
}
