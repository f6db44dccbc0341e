// Points of the direct road: the point objects (13) of free vertices and of
// point bodies. A point object holds one geometry per set of curves through
// it: given coordinates (10), a place on curves (11, 14) or on a surface
// (12). Points on 3D curves are placed on the curves this road decodes,
// each made over a narrow window about the point's parameter; points on
// curves this road does not decode (parameter-plane curves, derived
// curves, ellipses) or cannot make there are placed by the record road's
// point reader.
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// Half the window a point's curve is decoded over; a curve that cannot be
// made over it is tried once more over the wider one.
constexpr double kPointWindow = 1e-4;
constexpr double kWidePointWindow = 1e-3;

bool Finite(const Kit_pnt& p) { return std::isfinite(p.x + p.y + p.z); }

bool IsPointGeometry(std::int32_t type)
{
    return type == g5r_CgmType::Point || type == g5r_CgmType::PointOnCurve ||
           type == g5r_CgmType::PointOnSurface || type == g5r_CgmType::PointOnCurves;
}

// The 3D curves whose kit parameter this road keeps as the stream's (or, for
// lines and circles, maps back here).
bool IsDirectCurve(std::int32_t type)
{
    return type == g5r_CgmType::Line || type == g5r_CgmType::Circle ||
           type == g5r_CgmType::Hermite || type == g5r_CgmType::Nurbs ||
           g5r_cgm_is_curve_on_surface(type);
}

// A geometry that lists a spline in a parameter plane (160, 170) is placed
// through that approximation and lands measurably off the exact curves, so
// the first geometry without one stands; the first of all when every one
// has one.
std::int32_t PreferredGeometry(const g5r_CgmReader& reader, const g5r_CgmObject& point)
{
    for (std::int32_t geometry : point.children) {
        const g5r_CgmObject* object = reader.FindObject(geometry);
        if (object == nullptr || !IsPointGeometry(object->type)) continue;
        const bool spline =
            std::any_of(object->children.begin(), object->children.end(), [&](std::int32_t c) {
                const std::int32_t type = reader.GetObjectType(c);
                return type == g5r_CgmType::Hermite2D || type == g5r_CgmType::Nurbs2D;
            });
        if (!spline) return geometry;
    }
    return point.children.front();
}

}  // namespace

double g5r_cgm_conic_angle(const Kit_Ellipse& conic, double t)
{
    // The stream runs a conic's parameter along (0, 2 pi r) for a circle
    // and (0, 2 pi sqrt(a^2 + b^2)) for an ellipse.
    const double a = conic.GetMajorRadius(), b = conic.GetMinorRadius();
    const double measure = a == b ? a : std::sqrt(a * a + b * b);
    return measure > 0 ? t / measure : t;
}

Kit_SmartPtr<Kit_Point> g5r_CgmGeomDecoder::DecodeRecord524(const g5r_CgmObject& object)
{
    if (object.children.empty() || TypeOf(object.children[0]) != g5r_CgmType::Vertex) return {};
    const g5r_CgmObject* vertex = reader.FindObject(object.children[0]);
    if (vertex == nullptr || vertex->children.empty()) return {};
    return DecodeContainer13(vertex->children[0]);
}

Kit_SmartPtr<Kit_Point> g5r_CgmGeomDecoder::DecodeContainer13(std::int32_t key)
{
    const g5r_CgmObject* point = reader.FindObject(key);
    if (point == nullptr || point->type != g5r_CgmType::MacroPoint || point->children.empty())
        return {};
    const std::int32_t preferred = PreferredGeometry(reader, *point);
    const std::int32_t first = point->children.front();
    const std::size_t reported = report.diagnostics.size();
    const int dropped = report.diagnosticsDropped;
    for (std::int32_t geometry : {preferred, first}) {
        if (Kit_SmartPtr<Kit_Point> at = DecodePointGeometry(geometry)) return at;
        if (preferred == first) break;
    }
    // Curves this road does not decode, or cannot make about the point:
    // the record road places the point, and what this road reported on
    // the way is no failure of the conversion.
    St_coords coords;
    if (g5r_cgm_read_point_geometry(reader, key, &coords) != 0 ||
        !std::isfinite(coords.x + coords.y + coords.z)) {
        return {};
    }
    report.diagnostics.resize(reported);
    report.diagnosticsDropped = dropped;
    return Kit_Point::create(coords.x, coords.y, coords.z);
}

Kit_SmartPtr<Kit_Point> g5r_CgmGeomDecoder::DecodePointGeometry(std::int32_t key)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr || !IsPointGeometry(object->type)) return {};
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (object->type == g5r_CgmType::Point) {
            g5r_CgmPoint p;
            g5r_cgm_layout_point(in, p);
            const Kit_pnt at(p.p.x, p.p.y, p.p.z);
            return Finite(at) ? Kit_Point::create(at) : Kit_SmartPtr<Kit_Point>();
        }
        if (object->type == g5r_CgmType::PointOnSurface) {
            g5r_CgmPointOnSurface uv;
            g5r_cgm_layout_point_on_surface(in, uv);
            return PointOnSurface(*object, uv);
        }
        if (object->children.empty()) return {};
        const std::int32_t curve = object->children[0];
        if (!IsDirectCurve(TypeOf(curve))) return {};
        g5r_CgmPointOnCurves values;
        if (object->type == g5r_CgmType::PointOnCurve) {
            values.parameters.emplace_back();
            g5r_cgm_layout_point_on_curve(in, values.parameters.back());
        } else {
            g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
        }
        double t = 0;
        if (!g5r_cgm_point_parameter(reader, *object, values, curve, t)) return {};
        return PointOnCurve(curve, t);
    } catch (const std::exception& error) {
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
}

Kit_SmartPtr<Kit_Point> g5r_CgmGeomDecoder::PointOnSurface(const g5r_CgmObject& object,
                                                           const g5r_CgmPointOnSurface& uv)
{
    // Evaluated on the surface this road decodes (compressed planes
    // included).
    if (object.children.empty()) return {};
    g5r_CgmParameterMap map;
    Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(object.children[0], &map);
    if (!surface) return {};
    double u = uv.u, v = uv.v;
    if (map.swap) std::swap(u, v);
    Kit_pnt p;
    if (surface->EvaluatePoint(map.uOffset + u * map.uScale, map.vOffset + v * map.vScale, p) !=
            kitNoError ||
        !Finite(p)) {
        return {};
    }
    return Kit_Point::create(p);
}

Kit_SmartPtr<Kit_Point> g5r_CgmGeomDecoder::PointOnCurve(std::int32_t curveKey, double t)
{
    if (!std::isfinite(t)) return {};
    // A curve that cannot be made over the narrow window (a line too short
    // to tell its ends apart) is made over the wider one; the failure of
    // the first try is no failure of the conversion.
    const std::size_t reported = report.diagnostics.size();
    const int dropped = report.diagnosticsDropped;
    double window = kPointWindow;
    double range[2] = {t - window, t + window};
    Kit_SmartPtr<Kit_Curve> curve = DecodeSpaceCurve(curveKey, range);
    if (!curve) {
        window = kWidePointWindow;
        range[0] = t - window;
        range[1] = t + window;
        curve = DecodeSpaceCurve(curveKey, range);
        if (!curve) return {};
        report.diagnostics.resize(reported);
        report.diagnosticsDropped = dropped;
    }
    double at = t;
    if (curve->IsKindOf(Kit_Line::kClassId)) {
        // A line is made between the window's ends.
        const Kit_pnt a = curve->GetStartPoint(), b = curve->GetEndPoint();
        const Kit_pnt middle = a + (b - a) * 0.5;
        return Finite(middle) ? Kit_Point::create(middle) : Kit_SmartPtr<Kit_Point>();
    }
    if (const Kit_Ellipse* conic = Kit_Ellipse::CheckedCast(curve.get())) {
        at = g5r_cgm_conic_angle(*conic, t);
    } else {
        // A point at a curve's end may lie a rounding past it.
        double d0 = 0, d1 = 0;
        if (curve->GetDomain(d0, d1) == kitNoError && d0 <= d1) {
            if (at < d0 && at >= d0 - window) at = d0;
            if (at > d1 && at <= d1 + window) at = d1;
        }
    }
    Kit_pnt p;
    if (curve->EvaluatePoint(at, p) != kitNoError || !Finite(p)) return {};
    return Kit_Point::create(p);
}
