/*
 * Rounds the corners of a pipe run and turns its straight and bent pieces into tube faces,
 * centre-line curves or run records. A corner is first found from two segment lines, then the bend
 * search walks its bisector, and the resulting centre and tangent points feed the makers of bent
 * tubes, arc wires and arc records. Tubes end in one face maker and wires in one curve maker, and
 * both put their result into the body's first shell. Nothing is kept between calls; the body
 * passed in carries the result.
 */
#include "kit/assembly/g5r_piping_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Levels of the bisector search: steps 1, 0.1, ... 1e-9 of its parameter.
constexpr int kSearchLevels = 10;
// Steps per level: the distance grows linearly along the bisector, so one
// level brackets the radius within ten steps of the level before.
constexpr int kStepsPerLevel = 12;

bool Degenerate(const g5r_PipingLine& line)
{
    return (line.end - line.start).Norm() <= g5r_kPipingLengthTolerance;
}

// The foot of the perpendicular from x on the line, with its parameter.
Kit_pnt Project(const Kit_pnt& x, const g5r_PipingLine& line, double& parameter)
{
    // The parameter is a fraction of the segment and is not clamped, so a value below 0 or above 1
    // tells the caller that the foot lies outside it. The line must have length, or the division
    // is by zero.
    const Kit_pnt d = line.end - line.start;
    parameter = (x - line.start).Dot(d) / d.SquareNorm();
    return line.start + d * parameter;
}

// The angle from d to e in [0, pi] and their unit normal; false when the
// vectors are too short or parallel.
bool AngleBetween(const Kit_pnt& d, const Kit_pnt& e, double& angle, Kit_pnt& normal)
{
    if (d.Norm() <= g5r_kPipingLengthTolerance || e.Norm() <= g5r_kPipingLengthTolerance)
        return false;
    normal = d.Cross(e);
    const double sine = normal.Norm();
    // Both arguments carry the factor |d||e|, which cancels, so the vectors need no normalizing
    // first; a norm is never negative, which keeps the angle within 0 to pi.
    angle = std::atan2(sine, d.Dot(e));
    // Compares the sine of the angle with the tolerance, whatever the vector lengths. It rejects
    // angles near 0 and pi alike, where the plane of the bend is undefined.
    if (sine <= g5r_kPipingLengthTolerance * d.Norm() * e.Norm() || !normal.Normalize())
        return false;
    return true;
}

Kit_SmartPtr<Kit_Shell> FirstShell(Kit_Body& body)
{
    Kit_SmartPtr<Kit_Shell> shell;
    if (body.GetNumShells() > 0 && body.GetShell(0, shell) == kitNoError && shell) return shell;
    shell = Kit_Shell::Create(&body);
    if (!shell) return shell;
    shell->SetClosed(0);
    body.AddOpenShell(shell);
    return shell;
}

}  // namespace

int g5r_piping_corner_lines(const g5r_PipingLine& incoming, const g5r_PipingLine& outgoing,
                            g5r_PipingCorner& out)
{
    const Kit_pnt& a0 = incoming.start;
    const Kit_pnt& a1 = incoming.end;
    const Kit_pnt& b0 = outgoing.start;
    const Kit_pnt& b1 = outgoing.end;
    const double tol = g5r_kPipingPointTolerance;
    // Segments may be stored in either direction, so all four end pairings are tried and the first
    // match wins. With incoming (0,0) to (100,0) and outgoing (100,80) to (100,0) only the last
    // pairing fits: the corner is (100,0), farIn (0,0) and farOut (100,80).
    if (a0.IsEqual(b0, tol)) {
        out.corner = a0, out.farIn = a1, out.farOut = b1;
    } else if (a1.IsEqual(b0, tol)) {
        out.corner = a1, out.farIn = a0, out.farOut = b1;
    } else if (a0.IsEqual(b1, tol)) {
        out.corner = a0, out.farIn = a1, out.farOut = b0;
    } else if (a1.IsEqual(b1, tol)) {
        out.corner = a1, out.farIn = a0, out.farOut = b0;
    } else {
        return -1;
    }
    // A zero-length segment keeps a zero direction (Normalize leaves it), so
    // the bisector degenerates and the bend search refuses it.
    Kit_pnt u = out.farIn - out.corner;
    Kit_pnt v = out.farOut - out.corner;
    u.Normalize();
    v.Normalize();
    out.bisector.start = out.corner;
    // A point at parameter t lies 1000 t sin(w) from both lines, w being the angle between u and
    // v, so a right-angled corner takes radii up to 1000 and sharper or flatter ones less.
    out.bisector.end = out.corner + (u + v) * 1000.0;
    return 0;
}

int g5r_piping_find_bend(const g5r_PipingLine& incoming, const g5r_PipingLine& outgoing,
                         const g5r_PipingLine& bisector, double turnRadius, g5r_PipingBend& out)
{
    if (!(turnRadius > 0.0) || !std::isfinite(turnRadius)) return -1;
    if (Degenerate(incoming) || Degenerate(outgoing) || Degenerate(bisector)) return -1;
    const Kit_pnt axis = bisector.end - bisector.start;
    double t = 0.0;
    double direction = 1.0;
    double step = 1.0;
    Kit_pnt x, p1, p2;
    double s1 = 0.0, s2 = 0.0;
    // Each level reverses the direction and steps ten times finer, stopping once it has reached or
    // crossed the radius. For a right angle and radius 234, t goes to 1, back to 0.2 (distance
    // 200), up to 0.24 (240), then down towards 0.234, closing in from alternate sides.
    for (int level = 0; level < kSearchLevels; ++level, step *= 0.1) {
        for (int n = 0; n < kStepsPerLevel; ++n) {
            t += direction * step;
            // The search never leaves the bisector.
            t = std::clamp(t, 0.0, 1.0);
            x = bisector.start + axis * t;
            p1 = Project(x, incoming, s1);
            p2 = Project(x, outgoing, s2);
            const double d = (x - p1).Norm();
            const bool goOn = direction > 0 ? d < turnRadius : d > turnRadius;
            if (!goOn || t <= 0.0 || t >= 1.0) break;
        }
        // The bisector's far end is still nearer the line than the radius.
        if (level == 0 && (x - p1).Norm() < turnRadius) return -1;
        direction = -direction;
    }
    // Tangent points beyond the segments: the radius is too large for them.
    const double slack = g5r_kPipingPointTolerance;
    const double len1 = (incoming.end - incoming.start).Norm();
    const double len2 = (outgoing.end - outgoing.start).Norm();
    // s1 and s2 are fractions, so the point tolerance is divided by each length: on a 50 mm
    // segment it becomes 0.000002. Without this slack, rounding could refuse a tangent point that
    // falls exactly on a segment end.
    if (s1 < -slack / len1 || s1 > 1.0 + slack / len1 || s2 < -slack / len2 ||
        s2 > 1.0 + slack / len2)
        return -1;
    out.centre = x;
    out.first = p1;
    out.second = p2;
    return 0;
}

int g5r_piping_add_face(Kit_Body& body, const Kit_SmartPtr<Kit_Surface>& surface, double umin,
                        double umax, double vmin, double vmax)
{
    if (!surface) return -1;
    const double box[4] = {umin, umax, vmin, vmax};
    surface->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = surface->ToNurbs(nullptr);
    if (!nurbs) return -1;
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
    Kit_SmartPtr<Kit_Shell> shell = FirstShell(body);
    if (!face || !shell) return -1;
    face->SetSurface(Kit_SmartPtr<Kit_Surface>(nurbs.get()));
    // The import identifies and colours a face by its own info, and trims
    // it by its loops: each face takes a copy of the run's info and an
    // outer loop along the sides of its parameter box.
    if (const Kit_SmartPtr<Kit_Info> info = body.info())
        face->GetRecord()->info = Kit_Info::create(*info);
    if (face->BuildBoundaryFromDomain() != kitNoError || face->GetNumChildren() == 0) return -1;
    shell->AddFace(face, 1, kitShellBoundedFaces);
    return 0;
}

int g5r_piping_add_straight_tube(const Kit_pnt& a, const Kit_pnt& b, double tubeRadius,
                                 Kit_Body& body)
{
    Kit_vec axis = b - a;
    const double length = axis.Norm();
    if (length <= g5r_kPipingLengthTolerance || !(tubeRadius > 0.0)) return -1;
    // The reference is whichever of X and Y the tube leans on less, so the cross product cannot
    // vanish: for a tube along Y it is X, for one along Z it is Y.
    const Kit_vec reference =
        std::fabs(axis.y) > std::fabs(axis.x) ? Kit_vec(1, 0, 0) : Kit_vec(0, 1, 0);
    Kit_vec e = reference.Cross(axis);
    axis.Normalize();
    e.Normalize();
    int status = 0;
    // When one half fails the other is still tried, and the status reports the failure.
    for (const double u0 : {0.0, kPi}) {
        Kit_SmartPtr<Kit_CylindricalSurface> cylinder =
            Kit_CylindricalSurface::Create(a, axis, e, tubeRadius, Kit_vec(0, 0, 0));
        if (g5r_piping_add_face(body, Kit_SmartPtr<Kit_Surface>(cylinder.get()), u0, u0 + kPi, 0.0,
                                length) != 0)
            status = -1;
    }
    return status;
}

int g5r_piping_add_bent_tube(const Kit_pnt& centre, const Kit_pnt& start, const Kit_pnt& end,
                             double turnRadius, double tubeRadius, Kit_Body& body)
{
    Kit_pnt d = start - centre;
    const Kit_pnt e = end - centre;
    double angle = 0.0;
    Kit_pnt axis;
    // The normal is d x e, so a positive turn from d reaches end the short way. Only the direction
    // of start is used; its distance from the centre must already equal the turn radius for the
    // bend to meet the straight pieces.
    if (!(turnRadius > 0.0) || !(tubeRadius > 0.0) || !AngleBetween(d, e, angle, axis)) return -1;
    d.Normalize();
    int status = 0;
    for (const double v0 : {0.0, kPi}) {
        Kit_SmartPtr<Kit_ToroidalSurface> torus = Kit_ToroidalSurface::Create(
            centre, axis, d, turnRadius, tubeRadius, Kit_vec(axis.Cross(d)));
        if (g5r_piping_add_face(body, Kit_SmartPtr<Kit_Surface>(torus.get()), 0.0, angle, v0,
                                v0 + kPi) != 0)
            status = -1;
    }
    return status;
}

int g5r_piping_add_wire(Kit_Body& body, const Kit_SmartPtr<Kit_Curve>& curve)
{
    if (!curve) return -1;
    Kit_SmartPtr<Kit_Shell> shell = FirstShell(body);
    if (!shell) return -1;
    Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
    curves.push_back(curve);
    shell->AddWireframeCurves(curves);
    return 0;
}

int g5r_piping_add_straight_wire(const Kit_pnt& a, const Kit_pnt& b, Kit_Body& body)
{
    if ((b - a).Norm() <= g5r_kPipingLengthTolerance) return -1;
    Kit_SmartPtr<Kit_Polyline> line = Kit_Polyline::create(a, b);
    return g5r_piping_add_wire(body, Kit_SmartPtr<Kit_Curve>(line.get()));
}

int g5r_piping_add_arc_wire(const Kit_pnt& centre, const Kit_pnt& start, const Kit_pnt& end,
                            double radius, Kit_Body& body)
{
    Kit_pnt d = start - centre;
    double angle = 0.0;
    Kit_pnt normal;
    if (!(radius > 0.0) || !AngleBetween(d, end - centre, angle, normal)) return -1;
    d.Normalize();
    Kit_SmartPtr<Kit_Ellipse> circle = Kit_Ellipse::createCircle(centre, normal, d, radius);
    // Parameter 0 lies towards start, so this trim leaves just the arc up to end.
    if (!circle || circle->SetTrimParameters(0.0, angle) != kitNoError) return -1;
    return g5r_piping_add_wire(body, Kit_SmartPtr<Kit_Curve>(circle.get()));
}

std::unique_ptr<Kit_feat_run_segment> g5r_piping_new_straight_record(const Kit_pnt& a,
                                                                     const Kit_pnt& b)
{
    auto record = std::make_unique<Kit_feat_run_segment>();
    record->points[0] = a;
    record->points[1] = b;
    record->kind = g5r_kPipingRecordStraight;
    return record;
}

std::unique_ptr<Kit_feat_run_segment> g5r_piping_new_arc_record(const Kit_pnt& centre,
                                                                const Kit_pnt& start,
                                                                const Kit_pnt& end)
{
    auto record = std::make_unique<Kit_feat_run_segment>();
    // Start and end take the same slots as in a straight record, so the ends of a piece can be
    // read without checking its kind.
    record->points[0] = start;
    record->points[1] = end;
    record->points[2] = centre;
    record->kind = g5r_kPipingRecordArc;
    return record;
}
