// Degenerate fins (155) made from their edge's points: the points (the
// edge's point list, else its own curve sampled) are put on the face's
// surface, decoded over the box of the loop's other fins, and the p-curve
// runs through where they land. A free edge over such a fin is the
// polyline of its point list.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/base/kit_matrix.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/records/st_constructors.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// The grid the first point is looked for on, per direction.
constexpr int kGrid = 17;
constexpr int kNewtonSteps = 40;
constexpr int kHalvings = 20;
// An exact curve is sampled this close (its chords' sag).
constexpr double kSampled = 0.0001;
// Points closer than this are one.
constexpr double kSamePoint = 1e-9;
// How far an edge's point may lie off its face's surface; points no
// farther apart than this are one place (a fin along a pole).
constexpr double kOnSurface = 0.01;
// Beyond this many points the polyline itself is close enough; below it a
// cubic runs through them.
constexpr std::size_t kMostInterpolated = 64;

bool At(Kit_Surface& surface, double u, double v, Kit_pnt& p)
{
    return std::isfinite(u) && std::isfinite(v) && surface.EvaluatePoint(u, v, p) == kitNoError &&
           std::isfinite(p.x + p.y + p.z);
}

// Newton steps on the distance from the surface point at (u, v) to the
// target, derivatives by differences; the distance reached.
double Refine(Kit_Surface& surface, const Kit_pnt& target, const double step[2], double& u,
              double& v)
{
    Kit_pnt at;
    if (!At(surface, u, v, at)) return std::numeric_limits<double>::infinity();
    double distance = (target - at).Norm();
    for (int i = 0; i < kNewtonSteps && distance > 0; ++i) {
        Kit_pnt pu, pv;
        // Differences forward, or backward at the end of a bounded domain.
        double hu = step[0], hv = step[1];
        if (!At(surface, u + hu, v, pu)) {
            hu = -hu;
            if (!At(surface, u + hu, v, pu)) break;
        }
        if (!At(surface, u, v + hv, pv)) {
            hv = -hv;
            if (!At(surface, u, v + hv, pv)) break;
        }
        const Kit_vec su = (pu - at) / hu, sv = (pv - at) / hv, r = target - at;
        const double a = su.Dot(su), b = su.Dot(sv), c = sv.Dot(sv);
        const double det = a * c - b * b;
        // A pole: one direction says nothing there.
        if (!(det > 1e-12 * a * c)) break;
        double du = (c * su.Dot(r) - b * sv.Dot(r)) / det;
        double dv = (a * sv.Dot(r) - b * su.Dot(r)) / det;
        bool moved = false;
        for (int h = 0; h < kHalvings && !moved; ++h, du /= 2, dv /= 2) {
            Kit_pnt next;
            if (At(surface, u + du, v + dv, next) && (target - next).Norm() < distance) {
                u += du;
                v += dv;
                at = next;
                distance = (target - next).Norm();
                moved = true;
            }
        }
        if (!moved || (std::abs(du) < 1e-3 * step[0] && std::abs(dv) < 1e-3 * step[1])) break;
    }
    return distance;
}

// The nearest point of a grid over the box.
void Seed(Kit_Surface& surface, const Kit_pnt& target, const double box[4], double& u, double& v)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const double a = box[0] + (box[1] - box[0]) * i / (kGrid - 1);
            const double b = box[2] + (box[3] - box[2]) * j / (kGrid - 1);
            Kit_pnt p;
            if (!At(surface, a, b, p)) continue;
            const double d = (target - p).Norm();
            if (d < best) {
                best = d;
                u = a;
                v = b;
            }
        }
    }
}

// value a whole number of periods on or back, nearest to.
double Nearest(double value, double to, double period)
{
    return value + period * std::round((to - value) / period);
}

// Chord lengths of the points, from 0 to 1.
std::vector<double> ChordParameters(const std::vector<Kit_pnt>& points)
{
    std::vector<double> t(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i)
        t[i] = t[i - 1] + (points[i] - points[i - 1]).Norm();
    const double length = t.back();
    for (double& value : t) value /= length;
    t.back() = 1.0;
    return t;
}

}  // namespace

bool g5r_cgm_points_on_surface(Kit_Surface& surface, const std::vector<Kit_pnt>& points,
                               const double box[4], double tolerance, std::vector<Kit_pnt>& uv,
                               std::string& why)
{
    uv.clear();
    if (!(box[0] <= box[1] && box[2] <= box[3]) ||
        !std::isfinite(box[1] - box[0] + box[3] - box[2])) {
        why = "no finite box to look for its points in";
        return false;
    }
    const double step[2] = {1e-7 * std::max(1.0, box[1] - box[0]),
                            1e-7 * std::max(1.0, box[3] - box[2])};
    double domain[4] = {0, 0, 0, 0};
    const bool known = surface.GetDomain(domain) == kitNoError;
    const auto period = [&](int d) {
        const bool closed = d == 0 ? surface.IsUClosed() : surface.IsVClosed();
        const double length = domain[2 * d + 1] - domain[2 * d];
        return known && closed && std::isfinite(length) && length > 0 ? length : 0.0;
    };
    const double periods[2] = {period(0), period(1)};
    double u = (box[0] + box[1]) / 2, v = (box[2] + box[3]) / 2;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point starts where the one before landed; the first, or one
        // that lands off the surface from there, from the grid.
        double a = u, b = v;
        if (i == 0) Seed(surface, points[i], box, a, b);
        double distance = Refine(surface, points[i], step, a, b);
        if (i > 0 && !(distance <= tolerance)) {
            a = u;
            b = v;
            Seed(surface, points[i], box, a, b);
            distance = Refine(surface, points[i], step, a, b);
        }
        if (!(distance <= tolerance)) {
            why = "a point of its edge lies " + std::to_string(distance) + " off its surface";
            uv.clear();
            return false;
        }
        // Across a closed surface's seam the course goes on a period further.
        if (i > 0 && periods[0] > 0) a = Nearest(a, u, periods[0]);
        if (i > 0 && periods[1] > 0) b = Nearest(b, v, periods[1]);
        u = a;
        v = b;
        uv.emplace_back(u, v, 0);
    }
    // A course that starts on the seam may have set off a period out: the
    // whole course goes the periods that bring its middle nearest the box's.
    for (int d = 0; d < 2; ++d) {
        if (!(periods[d] > 0)) continue;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const Kit_pnt& p : uv) {
            lo = std::min(lo, d == 0 ? p.x : p.y);
            hi = std::max(hi, d == 0 ? p.x : p.y);
        }
        const double shift =
            Nearest((lo + hi) / 2, (box[2 * d] + box[2 * d + 1]) / 2, periods[d]) - (lo + hi) / 2;
        for (Kit_pnt& p : uv) (d == 0 ? p.x : p.y) += shift;
    }
    return true;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_pcurve_through_points(const std::vector<Kit_pnt>& uv,
                                                      const std::vector<Kit_pnt>& points)
{
    // Points that repeat the one before say nothing.
    std::vector<Kit_pnt> plane, space;
    for (std::size_t i = 0; i < uv.size() && i < points.size(); ++i) {
        if (!space.empty() && (points[i] - space.back()).Norm() <= kSamePoint) continue;
        plane.push_back(uv[i]);
        space.push_back(points[i]);
    }
    const std::size_t n = plane.size();
    if (n < 2) return {};
    const std::vector<double> t = ChordParameters(space);
    Kit_tab<Kit_pnt> controls;
    Kit_tab<double> knots, none;
    if (n == 2 || n > kMostInterpolated) {
        for (const Kit_pnt& p : plane) controls.push_back(p);
        knots.push_back(0);
        for (double value : t) knots.push_back(value);
        knots.push_back(1);
        return Kit_NurbsCurve::createFromData(1, knots, controls, none);
    }
    // A cubic (quadratic through three points) through the points at their
    // chord lengths, its inner knots the averages of those.
    const int degree = std::min<int>(3, static_cast<int>(n) - 1);
    for (int i = 0; i <= degree; ++i) knots.push_back(0);
    for (std::size_t j = 1; j + degree < n; ++j) {
        double sum = 0;
        for (std::size_t i = j; i < j + degree; ++i) sum += t[i];
        knots.push_back(sum / degree);
    }
    for (int i = 0; i <= degree; ++i) knots.push_back(1);
    Kit_tab<double> parameters;
    for (double value : t) parameters.push_back(value);
    Kit_matrix inverse;
    Kit_ErrorStatus status = kitNoError;
    Kit_NurbsBasisMatrix(static_cast<int>(n), degree, parameters, knots, inverse, status);
    if (status != kitNoError) return {};
    for (std::size_t i = 0; i < n; ++i) {
        Kit_pnt c(0, 0, 0);
        for (std::size_t j = 0; j < n; ++j) {
            const double w = inverse.at(static_cast<unsigned>(i), static_cast<unsigned>(j));
            c.x += w * plane[j].x;
            c.y += w * plane[j].y;
        }
        controls.push_back(c);
    }
    return Kit_NurbsCurve::createFromData(degree, knots, controls, none);
}

void g5r_CgmParameterMap::ToStream(double& u, double& v) const
{
    const double a = (u - uOffset) / uScale, b = (v - vOffset) / vScale;
    u = swap ? b : a;
    v = swap ? a : b;
}

bool g5r_CgmGeomDecoder::EdgePoints(g5r_CgmCoedgeItem& item, std::vector<Kit_pnt>& points)
{
    points.clear();
    if (item.points.empty()) g5r_cgm_read_object_points(reader, item.edge, item.points);
    if (item.points.empty()) {
        // No list: the edge's own curve, sampled.
        const g5r_CgmObject* edge = reader.FindObject(item.edge);
        const std::int32_t curveKey = edge != nullptr ? WireCurveKey(*edge) : -1;
        double range[2] = {0, 0};
        const bool ranged = curveKey >= 0 && EdgeRange(item.edge, curveKey, range);
        const Kit_SmartPtr<Kit_Curve> curve =
            curveKey >= 0 ? DecodeSpaceCurve(curveKey, ranged ? range : nullptr) : nullptr;
        const Kit_SmartPtr<Kit_Polyline> polyline =
            curve ? curve->SamplePolyline(0, kSampled) : nullptr;
        for (int i = 0; polyline && i < polyline->GetNumPoints(); ++i) {
            const Kit_pnt& p = polyline->Point(i);
            item.points.push_back(st_new_coords_xyz(p.x, p.y, p.z));
        }
    }
    for (const St_coords* p : item.points) points.emplace_back(p->x, p->y, p->z);
    return points.size() >= 2;
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DegenerateFinCurve(std::int32_t faceKey,
                                                               g5r_CgmCoedgeItem& item,
                                                               const double box[4],
                                                               std::string& why)
{
    std::vector<Kit_pnt> points;
    if (!EdgePoints(item, points)) {
        why = "its edge gives no points";
        return {};
    }
    Kit_pnt lo = points.front(), hi = lo;
    for (const Kit_pnt& p : points) {
        lo = Kit_pnt(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Kit_pnt(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const double extent = (hi - lo).Norm();
    // A fin along a pole: its points are one point and tell no course.
    if (!(extent > kOnSurface)) {
        why = "its edge's points are one point";
        return {};
    }
    // The face's surface over the box of the loop's other fins; what its
    // decode reports is said again when the face reads it.
    const std::int32_t surfaceKey = reader.GetChild(faceKey, 0);
    const FaceContext savedContext = faceContext;
    const std::int32_t savedType = surfaceType;
    const std::size_t reports = report.diagnostics.size();
    const int dropped = report.diagnosticsDropped;
    faceContext = FaceContext();
    faceContext.key = faceKey;
    std::copy(box, box + 4, faceContext.box);
    g5r_CgmParameterMap map;
    const Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(surfaceKey, &map);
    faceContext = savedContext;
    surfaceType = savedType;
    report.diagnostics.resize(reports);
    report.diagnosticsDropped = dropped;
    if (!surface) {
        why = "its surface does not decode";
        return {};
    }
    // The points are looked for in the box of the other fins, widened by a
    // tenth (the surface's parameters); without one, in the surface's own.
    double look[4];
    if (box[0] <= box[1] && box[2] <= box[3]) {
        double corners[2][2] = {{box[0], box[2]}, {box[1], box[3]}};
        for (auto& c : corners) {
            const double u = map.swap ? c[1] : c[0], v = map.swap ? c[0] : c[1];
            c[0] = map.uOffset + u * map.uScale;
            c[1] = map.vOffset + v * map.vScale;
        }
        look[0] = std::min(corners[0][0], corners[1][0]);
        look[1] = std::max(corners[0][0], corners[1][0]);
        look[2] = std::min(corners[0][1], corners[1][1]);
        look[3] = std::max(corners[0][1], corners[1][1]);
        const double du = (look[1] - look[0]) / 10, dv = (look[3] - look[2]) / 10;
        look[0] -= du;
        look[1] += du;
        look[2] -= dv;
        look[3] += dv;
    } else if (surface->GetDomain(look) != kitNoError) {
        why = "no box to look for its points in";
        return {};
    }
    std::vector<Kit_pnt> uv;
    if (!g5r_cgm_points_on_surface(*surface, points, look, kOnSurface, uv, why)) {
        return {};
    }
    for (Kit_pnt& p : uv) map.ToStream(p.x, p.y);
    Kit_SmartPtr<Kit_Curve> pcurve = g5r_cgm_pcurve_through_points(uv, points);
    if (!pcurve) why = "no p-curve runs through its points";
    return pcurve;
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::WireEdgePolyline(std::int32_t edgeKey,
                                                             std::int32_t curveKey)
{
    // The curve itself, or a curve on surfaces carried by such a fin.
    const g5r_CgmObject* curve = reader.FindObject(curveKey);
    if (curve == nullptr) return {};
    std::int32_t carried = curveKey;
    if (g5r_cgm_is_curve_on_surface(curve->type) && !curve->children.empty())
        carried = curve->children[g5r_cgm_on_surface_carrier(reader, *curve)];
    if (TypeOf(carried) != g5r_CgmType::EquationPCurve) return {};
    std::vector<St_coords*> listed;
    if (!g5r_cgm_read_object_points(reader, edgeKey, listed)) return {};
    Kit_tab<Kit_pnt> points;
    for (St_coords* p : listed) {
        points.push_back(Kit_pnt(p->x, p->y, p->z));
        st_release_coords(p);
    }
    if (points.size() < 2) return {};
    Kit_SmartPtr<Kit_Curve> polyline = Kit_Polyline::create(points);
    if (polyline) polyline->SetDimension(3);
    return polyline;
}
