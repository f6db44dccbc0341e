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

}  // namespace

bool g5r_cgm_decodes_surface(std::int32_t type)
{
    return (type >= g5r_CgmType::Plane && type <= g5r_CgmType::Torus) ||
           type == g5r_CgmType::NurbsSurface;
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
            return true;
        }
        case g5r_CgmType::NurbsSurface:
            return Nurbs(in, out, why);
        default:
            why = "no surface decode for type " + std::to_string(type);
            return false;
    }
}
