// Surfaces of the direct road: the plane, the elementary surfaces and the
// NURBS surface, from the shared layout readers, and the references that
// stand for a child surface. Each says how the stream's p-curves on it
// become the kit surface's parameters. A surface type without a
// conversion, or values no kit surface takes, is reported with its reason.
#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

Kit_vec Vec(const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); }
Kit_pnt Pnt(const g5r_CgmXyz& p) { return Kit_pnt(p.x, p.y, p.z); }

bool Finite(const Kit_pnt& p) { return std::isfinite(p.x + p.y + p.z); }

// A length read from the stream, or 1 when it is absent or unusable (a
// zero length would collapse the surface).
double Length(double value) { return std::isfinite(value) && std::abs(value) > 1e-12 ? value : 1; }

Kit_SmartPtr<Kit_Surface> Plane(g5r_CgmRecordCursor& in)
{
    g5r_CgmPlane plane;
    g5r_cgm_layout_plane(in, plane);
    Kit_vec a = Vec(plane.first), b = Vec(plane.second);
    if (a.Normalize() == 0 || b.Normalize() == 0 || !Finite(Pnt(plane.origin))) return {};
    const double lu = Length(plane.uMax), lv = Length(plane.vMax);
    return Kit_PlaneSurface::Create(Pnt(plane.origin), a.Cross(b), a * lu, b * lv);
}

Kit_SmartPtr<Kit_Surface> Cylinder(g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map)
{
    g5r_CgmCylinder c;
    g5r_cgm_layout_cylinder(in, c);
    const Kit_vec a = Vec(c.first), b = Vec(c.second);
    const Kit_vec axis = a.Cross(b) * Length(c.t);
    if (!(c.r > 0) || !Finite(axis) || !Finite(Pnt(c.origin))) return {};
    // The stream's u runs along the arc: R / Su per radian.
    map.uScale = Length(c.k) / c.r;
    return Kit_CylindricalSurface::Create(Pnt(c.origin), axis, a, c.r, b);
}

Kit_SmartPtr<Kit_Surface> Cone(g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map)
{
    g5r_CgmCone c;
    g5r_cgm_layout_cone(in, c);
    // k: the stream's u per radian; t: the linear scale of the frame; m:
    // the offset of the stream's v.
    const double k = Length(c.t);
    if (!std::isfinite(c.angle) || !std::isfinite(c.r) || !Finite(Pnt(c.origin))) return {};
    map.uScale = 1 / Length(c.k);
    if (std::isfinite(c.m)) map.vOffset = -c.m;
    return Kit_ConicalSurface::Create(Pnt(c.origin), Vec(c.third), Vec(c.first) / k, c.r,
                                      kHalfPi - c.angle, Vec(c.second) / k);
}

Kit_SmartPtr<Kit_Surface> Sphere(g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map)
{
    g5r_CgmSphere s;
    g5r_cgm_layout_sphere(in, s);
    Kit_vec a = Vec(s.first), b = Vec(s.second), n = Vec(s.third);
    a.Normalize();
    b.Normalize();
    n.Normalize();
    if (!(s.r > 0) || !Finite(Pnt(s.origin))) return {};
    // Both angles times k in the stream.
    map.uScale = map.vScale = 1 / Length(s.k);
    return Kit_SphericalSurface::Create(Pnt(s.origin), n, a, s.r, b);
}

Kit_SmartPtr<Kit_Surface> Torus(g5r_CgmRecordCursor& in, g5r_CgmParameterMap& map)
{
    g5r_CgmTorus t;
    g5r_cgm_layout_torus(in, t);
    if (!(t.major > 0) || !(t.minor > 0) || !Finite(Pnt(t.origin))) return {};
    // The stream's angles times the longitude and profile scales.
    map.uScale = 1 / Length(t.j);
    map.vScale = 1 / Length(t.c);
    return Kit_ToroidalSurface::Create(Pnt(t.origin), Vec(t.third), Vec(t.first), t.major, t.minor,
                                       Vec(t.second));
}

Kit_SmartPtr<Kit_Surface> Nurbs(g5r_CgmRecordCursor& in, std::string& why)
{
    g5r_CgmNurbsSurface s;
    g5r_cgm_layout_nurbs_surface(in, s);
    Kit_tab<double> knots[2];
    for (int d = 0; d < 2; ++d) {
        if (!g5r_cgm_expand_knots(s.knots[d], s.multiplicities[d], s.degree[d], s.count[d],
                                  knots[d], why)) {
            why = (d == 0 ? "u: " : "v: ") + why;
            return {};
        }
    }
    Kit_tab<Kit_pnt> points;
    for (const g5r_CgmXyz& p : s.net) points.push_back(Pnt(p));
    Kit_tab<double> weights;
    for (double w : s.weights) {
        if (!(w > 0) || !std::isfinite(w)) {
            why = "weight not positive";
            return {};
        }
        weights.push_back(w);
    }
    Kit_SmartPtr<Kit_Surface> surface = Kit_NurbsSurface::CreateFromStream(
        s.degree[0], s.degree[1], knots[0], knots[1], points, weights, 231);
    if (!surface) why = "NURBS surface refused by the kit";
    return surface;
}

}  // namespace

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeSurface(std::int32_t key,
                                                            g5r_CgmParameterMap* map)
{
    g5r_CgmParameterMap scales;
    const g5r_CgmObject* object = Object(key, "surface");
    if (object == nullptr) return {};
    // A reference records the type of what it stands for after its own.
    surfaceType = object->type;
    std::string why;
    Kit_SmartPtr<Kit_Surface> surface;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        switch (g5r_CgmType{object->type}) {
            case g5r_CgmType::Plane:
                surface = Plane(in);
                break;
            case g5r_CgmType::Cylinder:
                surface = Cylinder(in, scales);
                break;
            case g5r_CgmType::Cone:
                surface = Cone(in, scales);
                break;
            case g5r_CgmType::Sphere:
                surface = Sphere(in, scales);
                break;
            case g5r_CgmType::Torus:
                surface = Torus(in, scales);
                break;
            case g5r_CgmType::NurbsSurface:
                surface = Nurbs(in, why);
                break;
            case g5r_CgmType::Extrusion:
                surface = DecodeExtrusion(*object, in, scales, why);
                break;
            case g5r_CgmType::Revolution:
                surface = DecodeRevolution(*object, in, scales, why);
                break;
            case g5r_CgmType::Ruled:
            case g5r_CgmType::GenericRuled:
                surface = DecodeRuledSurface(object->type, in, scales, why);
                break;
            case g5r_CgmType::ProcOffset:
                surface = DecodeOffsetSurface(*object, in, scales, why);
                break;
            case g5r_CgmType::Transformed:
                surface = DecodeTransformedSurface(*object, in, scales, why);
                break;
            case g5r_CgmType::GenericFillet:
                surface = DecodeFilletSurface(in, 1e50, why);
                break;
            case g5r_CgmType::Bent:
                surface = DecodeBentSurface(*object, in, scales, why);
                break;
            case g5r_CgmType::Fillet:
                return DecodeFilletCarrier(*object, map);
            case g5r_CgmType::Sweep:
            case g5r_CgmType::Offset:
            case g5r_CgmType::Directional:
            case g5r_CgmType::Draft:
            case g5r_CgmType::Chamfer:
            case g5r_CgmType::SweepSegment:
            case g5r_CgmType::SurfaceSet:
                return DecodeReferencedSurface(*object, map);
            default:
                Report(key, g5r_CgmFailure::unsupportedType,
                       "no surface conversion for type " + std::to_string(object->type));
                return {};
        }
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    if (!surface) {
        Report(key, g5r_CgmFailure::refusedGeometry, why.empty() ? "surface values refused" : why);
    } else if (map != nullptr) {
        *map = scales;
    }
    return surface;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeExtrusion(const g5r_CgmObject& object,
                                                              g5r_CgmRecordCursor& in,
                                                              g5r_CgmParameterMap& map,
                                                              std::string& why)
{
    g5r_CgmExtrusion e;
    g5r_cgm_layout_extrusion(in, e);
    const Kit_vec direction(e.direction.x, e.direction.y, e.direction.z);
    if (!(direction.Norm() > 1e-12) || !std::isfinite(direction.Norm()) ||
        !std::isfinite(e.scale) || !std::isfinite(e.offset) || e.scale == 0) {
        why = "extrusion direction or profile scale refused";
        return {};
    }
    Kit_SmartPtr<Kit_Curve> profile = DecodeProfile(object, why);
    if (!profile) return {};
    map.uScale = e.scale;
    map.uOffset = e.offset;
    return Kit_LinearExtrusionSurface::Create(profile, direction);
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeProfile(const g5r_CgmObject& object,
                                                          std::string& why)
{
    if (object.children.empty() || TypeOf(object.children[0]) < g5r_CgmType::Line ||
        TypeOf(object.children[0]) > g5r_CgmType::MergedCurve) {
        why = "swept surface without a profile curve";
        return {};
    }
    // The profile may itself lie on surfaces that are extrusions: bounded.
    if (depth_ >= kMaxSurfaceNesting) {
        why = "profiles nest too deep";
        return {};
    }
    Kit_SmartPtr<Kit_Curve> profile;
    if (TypeOf(object.children[0]) == g5r_CgmType::Line) {
        // A line's own parameter: the kit line made from its two ends would
        // run over (0, 1) instead.
        g5r_CgmLine line;
        const g5r_CgmObject* child = Object(object.children[0], "profile");
        if (child == nullptr) return {};
        g5r_CgmRecordCursor lineIn(reader, *child);
        g5r_cgm_layout_line(lineIn, line);
        const double scale = line.scale != 0 ? line.scale : 1.0;
        const Kit_vec d(line.direction.x / scale, line.direction.y / scale,
                        line.direction.z / scale);
        if (!(d.Norm() > 1e-12) || !std::isfinite(d.Norm())) {
            why = "profile line without a direction";
            return {};
        }
        profile = Kit_Line::create(Kit_pnt(line.origin.x, line.origin.y, line.origin.z), d);
    } else {
        // The profile's own surfaces are not the face's.
        const std::int32_t type = surfaceType;
        ++depth_;
        profile = DecodeSpaceCurve(object.children[0]);
        --depth_;
        surfaceType = type;
    }
    if (!profile) {
        why = "profile not decoded";
        return {};
    }
    return profile;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeRevolution(const g5r_CgmObject& object,
                                                               g5r_CgmRecordCursor& in,
                                                               g5r_CgmParameterMap& map,
                                                               std::string& why)
{
    g5r_CgmRevolution r;
    g5r_cgm_layout_revolution(in, r);
    const Kit_vec axis(r.axis.x, r.axis.y, r.axis.z);
    const Kit_vec x(r.first.x, r.first.y, r.first.z);
    const Kit_vec y(r.second.x, r.second.y, r.second.z);
    // A full turn runs over v in (0, 2 pi n / m): the angle is v m / n.
    const double perRadian = r.divisor != 0 ? r.numerator / r.divisor : 0;
    if (!(axis.Norm() > 1e-12) || !(x.Norm() > 1e-12) || !(y.Norm() > 1e-12) ||
        !std::isfinite(axis.Norm() + x.Norm() + y.Norm()) || !(perRadian > 0) ||
        !std::isfinite(perRadian)) {
        why = "revolution axis, frame or turn refused";
        return {};
    }
    Kit_SmartPtr<Kit_Curve> profile = DecodeProfile(object, why);
    if (!profile) return {};
    Kit_SmartPtr<Kit_Surface> surface = Kit_RevolutionSurface::Create(
        profile, Kit_pnt(r.origin.x, r.origin.y, r.origin.z), axis, x, y);
    if (!surface) {
        why = "revolution frame refused";
        return {};
    }
    map.swap = true;
    map.uScale = 1 / perRadian;
    return surface;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeReferencedSurface(const g5r_CgmObject& object,
                                                                      g5r_CgmParameterMap* map)
{
    // The children may be references again: the nesting is bounded (a
    // cycle of references ends here too).
    if (depth_ >= kMaxSurfaceNesting) {
        Report(object.key, g5r_CgmFailure::refusedGeometry, "surface references nest too deep");
        return {};
    }
    if (depth_ == 0) referenceVisits_ = 0;
    if (++referenceVisits_ > kMaxSurfaceReferenceVisits) {
        Report(object.key, g5r_CgmFailure::refusedGeometry, "too many surface references");
        return {};
    }
    // A set holds several surfaces: the last that decodes stands for it
    // (an empty last child does not lose an earlier surface).
    const std::vector<std::int32_t> children = object.children;
    const std::size_t count = object.type == g5r_CgmType::SurfaceSet
                                  ? children.size()
                                  : std::min<std::size_t>(1, children.size());
    Kit_SmartPtr<Kit_Surface> surface;
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        if (TypeOf(children[i]) < g5r_CgmType::Plane) continue;
        g5r_CgmParameterMap childMap;
        Kit_SmartPtr<Kit_Surface> child = DecodeSurface(children[i], &childMap);
        if (!child) continue;
        surface = child;
        if (map != nullptr) *map = childMap;
    }
    --depth_;
    if (!surface) {
        Report(object.key, g5r_CgmFailure::refusedGeometry,
               "surface reference without a surface child");
    }
    return surface;
}
