// Surfaces of the direct road: the plane, the elementary surfaces and the
// NURBS surface, from the shared layout readers, and the references that
// stand for a child surface. Each says how the stream's p-curves on it
// become the kit surface's parameters. A surface type without a
// conversion, or values no kit surface takes, is reported with its reason.
#include <algorithm>
#include <cmath>
#include <exception>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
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
// Profile limits this far apart are no range (a swept surface marks an
// unlimited end with 1e6).
constexpr double kFarthestLimit = 1e6;

Kit_vec Vec(const g5r_CgmXyz& p) { return Kit_vec(p.x, p.y, p.z); }
Kit_pnt Pnt(const g5r_CgmXyz& p) { return Kit_pnt(p.x, p.y, p.z); }

// The kit parameter of the profile `key` per unit of the stream's: a
// conic's angle per unit of arc, also under offsets and placements (they
// keep their basis' parameter) and curves on surfaces carried by child 0
// (which shares their parameter); 1 for any other profile.
double ProfileScale(const g5r_CgmReader& reader, std::int32_t key, int depth)
{
    for (; depth < g5r_CgmGeomDecoder::kMaxSurfaceNesting; ++depth) {
        const g5r_CgmObject* object = reader.FindObject(key);
        if (object == nullptr) return 1;
        const g5r_CgmType type{object->type};
        if (type == g5r_CgmType::Circle || type == g5r_CgmType::Ellipse) {
            g5r_CgmCurveValues conic;
            std::string why;
            try {
                g5r_CgmRecordCursor in(reader, *object);
                if (!g5r_cgm_decode_curve(in, object->type, conic, why)) return 1;
            } catch (const std::exception&) {
                return 1;
            }
            return g5r_cgm_conic_values_angle(conic, 1);
        }
        const bool carried = g5r_cgm_is_curve_on_surface(object->type) &&
                             g5r_cgm_on_surface_carrier(reader, *object) == 0;
        if (object->children.empty() || (type != g5r_CgmType::DerivedCurve && !carried)) return 1;
        key = object->children[0];
    }
    return 1;
}

bool Finite(const Kit_pnt& p) { return std::isfinite(p.x + p.y + p.z); }

// The kit surface of decoded values; its parameter map is the values'.
Kit_SmartPtr<Kit_Surface> FromValues(const g5r_CgmSurfaceValues& v, std::string& why)
{
    switch (g5r_CgmType{v.type}) {
        case g5r_CgmType::Plane:
            return Kit_PlaneSurface::Create(Pnt(v.plane.origin), Vec(v.normal),
                                            Vec(v.first) * v.uLength, Vec(v.second) * v.vLength);
        case g5r_CgmType::Cylinder: {
            const g5r_CgmCylinder& c = v.cylinder;
            const Kit_vec a = Vec(c.first), b = Vec(c.second);
            const Kit_vec axis = a.Cross(b) * (std::isfinite(c.t) && c.t != 0 ? c.t : 1.0);
            if (!Finite(axis)) break;
            return Kit_CylindricalSurface::Create(Pnt(c.origin), axis, a, c.r, b);
        }
        case g5r_CgmType::Cone: {
            const g5r_CgmCone& c = v.cone;
            return Kit_ConicalSurface::Create(Pnt(c.origin), Vec(c.third), Vec(c.first) / c.t, c.r,
                                              kHalfPi - c.angle, Vec(c.second) / c.t);
        }
        case g5r_CgmType::Sphere: {
            const g5r_CgmSphere& s = v.sphere;
            Kit_vec a = Vec(s.first), b = Vec(s.second), n = Vec(s.third);
            a.Normalize();
            b.Normalize();
            n.Normalize();
            return Kit_SphericalSurface::Create(Pnt(s.origin), n, a, s.r, b);
        }
        case g5r_CgmType::Torus: {
            const g5r_CgmTorus& t = v.torus;
            return Kit_ToroidalSurface::Create(Pnt(t.origin), Vec(t.third), Vec(t.first), t.major,
                                               t.minor, Vec(t.second));
        }
        case g5r_CgmType::NurbsSurface: {
            Kit_tab<double> knots[2];
            for (int d = 0; d < 2; ++d) {
                for (double k : v.knots[d]) knots[d].push_back(k);
            }
            Kit_tab<Kit_pnt> points;
            for (const g5r_CgmXyz& p : v.stored.net) points.push_back(Pnt(p));
            Kit_tab<double> weights;
            for (double w : v.stored.weights) weights.push_back(w);
            Kit_SmartPtr<Kit_Surface> surface = Kit_NurbsSurface::CreateFromStream(
                v.stored.degree[0], v.stored.degree[1], knots[0], knots[1], points, weights, 231);
            if (!surface) why = "NURBS surface refused by the kit";
            return surface;
        }
        default:
            break;
    }
    return {};
}

}  // namespace

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeSurface(std::int32_t key,
                                                            g5r_CgmParameterMap* map)
{
    const Kit_FailureSubject subject(key);
    g5r_CgmParameterMap scales;
    const g5r_CgmObject* object = Object(key, "surface");
    if (object == nullptr) return {};
    // A reference records the type of what it stands for after its own.
    surfaceType = object->type;
    // Only references pass the face's support on to what they stand for;
    // a surface met under any other (a basis, a profile's carrier) is not
    // cut to the face.
    const bool support = faceSupport;
    struct SupportScope {
        bool& flag;
        bool saved;
        ~SupportScope() { flag = saved; }
    } supportScope{faceSupport, faceSupport};
    faceSupport = false;
    std::string why;
    Kit_SmartPtr<Kit_Surface> surface;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        switch (g5r_CgmType{object->type}) {
            case g5r_CgmType::Plane:
            case g5r_CgmType::Cylinder:
            case g5r_CgmType::Cone:
            case g5r_CgmType::Sphere:
            case g5r_CgmType::Torus:
            case g5r_CgmType::NurbsSurface: {
                g5r_CgmSurfaceValues values;
                if (!g5r_cgm_decode_surface(in, object->type, values, why)) break;
                surface = FromValues(values, why);
                Kit_NurbsSurface* nurbs = surface && support && faceContext.HasBox() &&
                                                  object->type == g5r_CgmType::NurbsSurface
                                              ? Kit_NurbsSurface::CheckedCast(surface.get())
                                              : nullptr;
                if (nurbs != nullptr) {
                    double domain[4];
                    g5r_cgm_extend_support(*nurbs, values.stored.knots, faceContext.box, domain);
                }
                scales.uScale = values.uScale;
                scales.uOffset = values.uOffset;
                scales.vScale = values.vScale;
                scales.vOffset = values.vOffset;
                break;
            }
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
                surface = DecodeFilletSurface(in, g5r_kCgmUnboundedReach, why);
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
                faceSupport = support;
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
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_decode_surface(in, object.type, values, why)) return {};
    // The extrusion stores the profile's limits, span by span as points on
    // curves count them. They may reach past the profile curve's own range
    // (a wing's skin extruded from a spline that holds the whole section but
    // is limited to its upper half, with faces on the lower half too): the
    // profile then runs over both.
    double limits[2] = {0, 0};
    bool limited = false;
    double own[2] = {0, 0};
    if (!object.children.empty() && g5r_cgm_curve_range(reader, object.children[0], 0, own) &&
        std::isfinite(own[0]) && std::isfinite(own[1])) {
        const g5r_CgmExtrusion& e = values.extrusion;
        limits[0] = g5r_cgm_span_parameter(reader, object.children[0], e.p0, e.span0);
        limits[1] = g5r_cgm_span_parameter(reader, object.children[0], e.p1, e.span1);
        const double lo = std::min(own[0], own[1]), hi = std::max(own[0], own[1]);
        limited = std::isfinite(limits[0]) && std::isfinite(limits[1]) && limits[1] > limits[0] &&
                  limits[1] - limits[0] < kFarthestLimit && (limits[0] < lo || limits[1] > hi);
        limits[0] = std::min(limits[0], lo);
        limits[1] = std::max(limits[1], hi);
    }
    double scale = 1;
    Kit_SmartPtr<Kit_Curve> profile = DecodeProfile(object, scale, why, limited ? limits : nullptr);
    if (!profile) return {};
    map.uScale = values.uScale * scale;
    map.uOffset = values.uOffset * scale;
    return Kit_LinearExtrusionSurface::Create(profile, Vec(values.extrusion.direction));
}

Kit_SmartPtr<Kit_Curve> g5r_CgmGeomDecoder::DecodeProfile(const g5r_CgmObject& object,
                                                          double& scale, std::string& why,
                                                          const double* range)
{
    scale = 1;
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
        const g5r_CgmObject* child = Object(object.children[0], "profile");
        if (child == nullptr) return {};
        g5r_CgmRecordCursor lineIn(reader, *child);
        g5r_CgmCurveValues line;
        if (!g5r_cgm_decode_curve(lineIn, 100, line, why)) return {};
        const Kit_vec d = Vec(line.direction);
        if (!(d.Norm() > 1e-12) || !std::isfinite(d.Norm())) {
            why = "profile line without a direction";
            return {};
        }
        profile = Kit_Line::create(Pnt(line.origin), d);
    } else {
        // The profile's own surfaces are not the face's.
        const std::int32_t type = surfaceType;
        ++depth_;
        // A profile drawn on a surface is its image there, at its own
        // parameter, over its own range or the one asked for.
        const std::int32_t child = object.children[0];
        profile = g5r_cgm_is_pcurve(TypeOf(child)) ? PCurveImage(object.key, child, range)
                                                   : DecodeSpaceCurve(child, range);
        --depth_;
        surfaceType = type;
    }
    if (!profile) {
        why = "profile not decoded";
        return {};
    }
    scale = ProfileScale(reader, object.children[0], depth_);
    return profile;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeRevolution(const g5r_CgmObject& object,
                                                               g5r_CgmRecordCursor& in,
                                                               g5r_CgmParameterMap& map,
                                                               std::string& why)
{
    g5r_CgmSurfaceValues values;
    if (!g5r_cgm_decode_surface(in, object.type, values, why)) return {};
    const g5r_CgmRevolution& r = values.revolution;
    double scale = 1;
    Kit_SmartPtr<Kit_Curve> profile = DecodeProfile(object, scale, why);
    if (!profile) return {};
    Kit_SmartPtr<Kit_Surface> surface = Kit_RevolutionSurface::Create(
        profile, Pnt(r.origin), Vec(r.axis), Vec(r.first), Vec(r.second));
    if (!surface) {
        why = "revolution frame refused";
        return {};
    }
    // The kit's surface takes the angle first.
    map.swap = values.angleFirst;
    map.uScale = values.vScale;
    map.uOffset = values.vOffset;
    map.vScale = values.uScale * scale;
    map.vOffset = values.uOffset * scale;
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
    // The first carrier that decodes stands for the wrapper (a set's last
    // surface, or an earlier one when that does not decode).
    const std::vector<std::size_t> carriers = g5r_cgm_wrapped_carriers(reader, object);
    const std::vector<std::int32_t> children = object.children;
    Kit_SmartPtr<Kit_Surface> surface;
    ++depth_;
    for (const std::size_t i : carriers) {
        g5r_CgmParameterMap childMap;
        Kit_SmartPtr<Kit_Surface> child = DecodeSurface(children[i], &childMap);
        if (!child) continue;
        surface = child;
        if (map != nullptr) *map = childMap;
        break;
    }
    --depth_;
    if (!surface) {
        Report(object.key, g5r_CgmFailure::refusedGeometry,
               "surface reference without a surface child");
    }
    return surface;
}
