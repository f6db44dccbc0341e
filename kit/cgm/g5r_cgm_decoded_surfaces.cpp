// Surfaces from their layout structs to kit units, once for both roads.
#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_types.h"

namespace {

constexpr double kTiny = 1e-8;

bool Finite(const g5r_CgmXyz& p) { return std::isfinite(p.x + p.y + p.z); }

double Norm(const g5r_CgmXyz& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

// The unit vector along p; false when p is too short to give one.
bool Unit(const g5r_CgmXyz& p, g5r_CgmXyz& out)
{
    const double length = Norm(p);
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    out = {p.x / length, p.y / length, p.z / length};
    return true;
}

// A length per unit of a parameter, or 1 when the stream has none (a
// plane's are absent from 2011 streams) or an unusable one.
double Length(double value) { return std::isfinite(value) && std::abs(value) > 1e-12 ? value : 1; }

// Whether second lies opposite third x first.
bool LeftHanded(const g5r_CgmXyz& first, const g5r_CgmXyz& second, const g5r_CgmXyz& third)
{
    return (first.y * second.z - first.z * second.y) * third.x +
               (first.z * second.x - first.x * second.z) * third.y +
               (first.x * second.y - first.y * second.x) * third.z <
           0;
}

// A scale the stream divides by: zero and non-finite ones are refused.
bool Scale(double value, const char* what, std::string& why)
{
    if (std::fabs(value) > kTiny && std::isfinite(value)) return true;
    why = std::string(what) + " of 0";
    return false;
}

bool Plane(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_cgm_layout_plane(in, out.plane);
    const g5r_CgmPlane& p = out.plane;
    g5r_CgmXyz normal{p.first.y * p.second.z - p.first.z * p.second.y,
                      p.first.z * p.second.x - p.first.x * p.second.z,
                      p.first.x * p.second.y - p.first.y * p.second.x};
    if (!Unit(p.first, out.first) || !Unit(p.second, out.second) || !Unit(normal, out.normal) ||
        !Finite(p.origin)) {
        why = "plane without an origin or two directions";
        return false;
    }
    out.uLength = Length(p.uMax);
    out.vLength = Length(p.vMax);
    return true;
}

bool Nurbs(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_CgmNurbsSurface& s = out.stored;
    g5r_cgm_layout_nurbs_surface(in, s);
    for (int d = 0; d < 2; ++d) {
        if (!g5r_cgm_expand_knots(s.knots[d], s.multiplicities[d], s.degree[d], s.count[d],
                                  out.knots[d], why)) {
            why = (d == 0 ? "u: " : "v: ") + why;
            return false;
        }
    }
    for (const double w : s.weights) {
        if (!(w > 0) || !std::isfinite(w)) {
            why = "weight not positive";
            return false;
        }
    }
    return true;
}

constexpr double kUnlimitedMark = 1e6;
constexpr double kTwoPi = 6.283185307179586;

bool Extrusion(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_CgmExtrusion& e = out.extrusion;
    g5r_cgm_layout_extrusion(in, e);
    if (!Unit(e.direction, out.direction) || !std::isfinite(e.offset) ||
        !std::isfinite(e.start + e.length)) {
        why = "extrusion without a direction or a finite range";
        return false;
    }
    if (!Scale(e.scale, "profile scale", why)) return false;
    out.uScale = e.scale;
    out.uOffset = e.offset;
    // A start past 0 is where the range begins; at or before 0 the profile
    // itself is moved there.
    out.linear[0] = e.start > kTiny ? 0 : e.start;
    out.linear[1] = e.start > kTiny ? e.start + e.length : e.length;
    out.linearOpen = (std::fabs(out.linear[0] + kUnlimitedMark) < kTiny &&
                      std::fabs(out.linear[1] - kUnlimitedMark) < kTiny) ||
                     (std::fabs(out.linear[0]) > kUnlimitedMark &&
                      std::fabs(out.linear[1]) > kUnlimitedMark);
    return true;
}

bool Revolution(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_CgmRevolution& r = out.revolution;
    g5r_cgm_layout_revolution(in, r);
    g5r_CgmXyz unit;
    if (!Unit(r.axis, unit) || !Unit(r.first, unit) || !Unit(r.second, unit) ||
        !Finite(r.origin)) {
        why = "revolution without an axis, frame or origin";
        return false;
    }
    // A full turn runs over v in (0, 2 pi n / m): the angle is v m / n.
    const double perRadian = r.divisor != 0 ? r.numerator / r.divisor : 0;
    if (!(std::fabs(perRadian) > kTiny) || !std::isfinite(perRadian)) {
        why = "revolution without a turn scale";
        return false;
    }
    out.vScale = 1 / perRadian;
    out.angleFirst = true;
    out.angles[0] = r.w0 / perRadian;
    out.angles[1] = r.w1 / perRadian;
    out.profile[0] = r.u0;
    out.profile[1] = r.u1;
    // Open towards its own side: a start at or below -1e6, an end at or
    // above 1e6.
    out.profileOpen[0] = !(r.u0 > -kUnlimitedMark + kTiny);
    out.profileOpen[1] = !(r.u1 < kUnlimitedMark - kTiny);
    return true;
}

bool Offset(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_CgmOffsetSurface& o = out.offset;
    g5r_cgm_layout_offset_surface(in, o);
    if (!std::isfinite(o.distance)) {
        why = "offset distance not finite";
        return false;
    }
    return true;
}

bool Ruled(g5r_CgmRecordCursor& in, std::int32_t type, g5r_CgmSurfaceValues& out,
           std::string& why)
{
    g5r_CgmRuledSurface& r = out.ruled;
    // 240 is the same surface with first derivatives only.
    if (type == g5r_CgmType::Ruled) {
        g5r_cgm_layout_ruled_surface_240(in, r);
    } else {
        g5r_cgm_layout_ruled_surface(in, r);
    }
    for (double v : {r.u0, r.u1, r.r0, r.r1, r.w, r.z}) {
        if (!std::isfinite(v)) {
            why = "ruled surface range not finite";
            return false;
        }
    }
    const double length = r.z - r.w;
    if (!(std::fabs(length) > kTiny)) {
        why = "ruled surface whose curves share one v";
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (!g5r_cgm_hermite_nurbs(r.curves[i], out.rails[i], why)) {
            why = (i == 0 ? "first curve: " : "second curve: ") + why;
            return false;
        }
    }
    // The faces lie across the stored v range, which often reaches past
    // the curves (v -1 .. 10 between curves at 0 and 1): the rails move
    // along the rulings to its ends, so that the kit's v 0 .. 1 spans it.
    // Both curves share their nodes, hence their NURBS nets.
    double ends[2] = {r.w, r.z};
    if (std::fabs(r.r1 - r.r0) > kTiny && out.rails[0].points.size() == out.rails[1].points.size() &&
        out.rails[0].weights.size() == out.rails[1].weights.size()) {
        ends[0] = r.r0;
        ends[1] = r.r1;
        const std::vector<g5r_CgmXyz> p = out.rails[0].points, q = out.rails[1].points;
        for (int i = 0; i < 2; ++i) {
            const double a = (ends[i] - r.w) / length;
            for (std::size_t k = 0; k < p.size(); ++k) {
                out.rails[i].points[k] = {p[k].x + (q[k].x - p[k].x) * a,
                                          p[k].y + (q[k].y - p[k].y) * a,
                                          p[k].z + (q[k].z - p[k].z) * a};
            }
        }
    }
    out.vScale = 1 / (ends[1] - ends[0]);
    out.vOffset = -ends[0] / (ends[1] - ends[0]);
    return true;
}

bool Transformed(g5r_CgmRecordCursor& in, g5r_CgmSurfaceValues& out, std::string& why)
{
    g5r_CgmTransformedSurface& t = out.transformed;
    g5r_cgm_layout_transformed_surface(in, t);
    double norms[3];
    for (int i = 0; i < 3; ++i) {
        norms[i] = Norm(t.axes[i]);
        if (!(norms[i] > 1e-12) || !std::isfinite(norms[i])) {
            why = "placement axes refused";
            return false;
        }
    }
    if (!Finite(t.origin)) {
        why = "placement origin not finite";
        return false;
    }
    out.uniform = std::fabs(norms[0] - norms[1]) < kTiny && std::fabs(norms[0] - norms[2]) < kTiny;
    out.scale = out.uniform ? norms[0] : 1.0;
    for (int i = 0; i < 3; ++i) {
        const double n = out.uniform ? norms[0] : 1.0;
        out.axes[i] = {t.axes[i].x / n, t.axes[i].y / n, t.axes[i].z / n};
    }
    return true;
}

}  // namespace

bool g5r_cgm_written_unlimited(double value)
{
    return std::fabs(value) > kUnlimitedMark - kTiny;
}

double g5r_cgm_torus_turn_start(double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end) || std::fabs(start) < kTiny ||
        end - start > kTwoPi + 1e-6) {
        return 0;
    }
    return start;
}

g5r_CgmXyz g5r_cgm_turn_about_axis(const g5r_CgmXyz& axis, const g5r_CgmXyz& d, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const g5r_CgmXyz k = axis;
    const g5r_CgmXyz cross{k.y * d.z - k.z * d.y, k.z * d.x - k.x * d.z, k.x * d.y - k.y * d.x};
    const double along = (k.x * d.x + k.y * d.y + k.z * d.z) * (1 - c);
    return {d.x * c + cross.x * s + k.x * along, d.y * c + cross.y * s + k.y * along,
            d.z * c + cross.z * s + k.z * along};
}

bool g5r_cgm_decodes_surface(std::int32_t type)
{
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Plane:
        case g5r_CgmType::Cylinder:
        case g5r_CgmType::Cone:
        case g5r_CgmType::Sphere:
        case g5r_CgmType::Torus:
        case g5r_CgmType::Extrusion:
        case g5r_CgmType::Revolution:
        case g5r_CgmType::ProcOffset:
        case g5r_CgmType::NurbsSurface:
        case g5r_CgmType::Ruled:
        case g5r_CgmType::GenericRuled:
        case g5r_CgmType::Transformed:
            return true;
        default:
            return false;
    }
}

bool g5r_cgm_decode_surface(g5r_CgmRecordCursor& in, std::int32_t type, g5r_CgmSurfaceValues& out,
                            std::string& why)
{
    out = g5r_CgmSurfaceValues();
    out.type = type;
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Plane:
            return Plane(in, out, why);
        case g5r_CgmType::Cylinder: {
            g5r_CgmCylinder& c = out.cylinder;
            g5r_cgm_layout_cylinder(in, c);
            if (!(c.r > kTiny) || !Finite(c.origin) || !Scale(c.k, "angular scale", why)) {
                if (why.empty()) why = "cylinder without a radius or origin";
                return false;
            }
            // The stream's u runs along the arc: r / k per radian.
            out.uScale = c.k / c.r;
            return true;
        }
        case g5r_CgmType::Cone: {
            g5r_CgmCone& c = out.cone;
            g5r_cgm_layout_cone(in, c);
            if (!std::isfinite(c.angle) || !std::isfinite(c.r) || !Finite(c.origin)) {
                why = "cone without an angle, radius or origin";
                return false;
            }
            // k: the stream's u per radian; t: the linear scale of the
            // frame; m: the offset of the stream's v.
            if (!Scale(c.k, "angular scale", why) || !Scale(c.t, "linear scale", why)) return false;
            out.uScale = 1 / c.k;
            if (std::isfinite(c.m)) out.vOffset = -c.m;
            return true;
        }
        case g5r_CgmType::Sphere: {
            g5r_CgmSphere& s = out.sphere;
            g5r_cgm_layout_sphere(in, s);
            if (!(s.r > kTiny) || !Finite(s.origin)) {
                why = "sphere without a radius or origin";
                return false;
            }
            // Both angles times k in the stream.
            if (!Scale(s.k, "scale", why)) return false;
            out.uScale = out.vScale = 1 / s.k;
            out.leftHanded = LeftHanded(s.first, s.second, s.third);
            return true;
        }
        case g5r_CgmType::Torus: {
            g5r_CgmTorus& t = out.torus;
            g5r_cgm_layout_torus(in, t);
            if (!(t.major > 0) || !(t.minor > 0) || !Finite(t.origin)) {
                why = "torus without radii or an origin";
                return false;
            }
            // The stream's angles times the longitude and profile scales;
            // the records divide by the profile scale only (a longitude
            // scale of 0 is taken as 1).
            if (!Scale(t.c, "profile scale", why)) return false;
            out.uScale = 1 / Length(t.j);
            out.vScale = 1 / t.c;
            out.turnStart = g5r_cgm_torus_turn_start(t.v0, t.v1);
            out.leftHanded = LeftHanded(t.first, t.second, t.third);
            return true;
        }
        case g5r_CgmType::NurbsSurface:
            return Nurbs(in, out, why);
        case g5r_CgmType::Extrusion:
            return Extrusion(in, out, why);
        case g5r_CgmType::Revolution:
            return Revolution(in, out, why);
        case g5r_CgmType::ProcOffset:
            return Offset(in, out, why);
        case g5r_CgmType::Ruled:
        case g5r_CgmType::GenericRuled:
            return Ruled(in, type, out, why);
        case g5r_CgmType::Transformed:
            return Transformed(in, out, why);
        default:
            why = "no surface decode for type " + std::to_string(type);
            return false;
    }
}
