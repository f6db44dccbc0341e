#include "tests/support/cgm_road_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"

namespace rivu_test {

namespace {

// The object's decoded values; false when it is missing, does not read or
// its values are refused.
template <class Values, class Decode>
bool Decoded(g5r_CgmReader& reader, std::int32_t key, Decode decode, Values& values)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) return false;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        std::string why;
        return decode(in, object->type, values, why);
    } catch (const std::exception&) {
        return false;
    }
}

// A curve's stored range in the stream's parameter: its decode's, or a
// curve on surfaces' own when usable (its child 0's parameter): across
// that the roads bound the curve by the range.
bool CurveRange(g5r_CgmReader& reader, std::int32_t key, double range[2])
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object != nullptr && g5r_cgm_is_curve_on_surface(object->type)) {
        g5r_CgmCurveOnSurfaceValues values;
        try {
            g5r_CgmRecordCursor in(reader, *object);
            std::string why;
            if (!g5r_cgm_decode_curve_on_surface(in, *object, values, why) || !values.ranged) {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
        range[0] = values.range[0];
        range[1] = values.range[1];
        return true;
    }
    // A derived curve runs over its basis' parameter.
    for (int depth = 0; object != nullptr && object->type == g5r_CgmType::DerivedCurve; ++depth) {
        if (object->children.empty() || depth >= 8) return false;
        key = object->children[0];
        object = reader.FindObject(key);
    }
    g5r_CgmCurveValues values;
    if (!Decoded(reader, key, g5r_cgm_decode_curve, values) || !values.ranged) return false;
    range[0] = values.range[0];
    range[1] = values.range[1];
    // A line "unbounded" at +-1e7 still places its points.
    return std::isfinite(range[0]) && std::isfinite(range[1]) && range[0] != range[1] &&
           std::fabs(range[1] - range[0]) < 1e9;
}

// One stream parameter's points from both roads.
struct Sample {
    bool direct = false, record = false;
    Kit_pnt a;
    St_coords b;
    std::string at;
};

double Distance(const Kit_pnt& a, const St_coords& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Counts the samples; distances are judged against size (at least 1).
void Count(const std::vector<Sample>& samples, double size, double tolerance,
           CgmRoadComparison& out)
{
    const double limit = tolerance * std::max(1.0, size);
    for (const Sample& s : samples) {
        ++out.parameters;
        if (s.direct && s.record) {
            const double distance = Distance(s.a, s.b);
            distance <= limit ? ++out.agreed : ++out.disagreed;
            if (!(distance <= out.worst)) {
                out.worst = distance;
                out.where = s.at;
            }
        } else if (s.direct) {
            ++out.directOnly;
        } else if (s.record) {
            ++out.recordOnly;
        } else {
            ++out.neither;
        }
    }
}

// Three fractions of [a, b].
std::vector<double> Across(double a, double b)
{
    return {a + 0.15 * (b - a), a + 0.5 * (b - a), a + 0.85 * (b - a)};
}

// Surfaces placed over a basis nest at most this deep in a sample.
constexpr int kMostNesting = 8;

// A finite range of some width, or false.
bool Usable(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && std::fabs(b - a) > 1e-9 &&
           std::fabs(b - a) < 1e9;
}

// The stream's (u, v) samples of a decoded surface, inside the ranges it
// stores (the record road's trimmed form holds nothing beyond them). size
// 0: judged by the size of what the samples span.
bool SurfaceSamples(g5r_CgmReader& reader, std::int32_t key, const g5r_CgmSurfaceValues& v,
                    std::vector<double>& us, std::vector<double>& vs, double& size, int depth = 0)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    const std::int32_t child =
        object != nullptr && !object->children.empty() ? object->children[0] : -1;
    const auto scaled = [](std::vector<double> values, double scale) {
        for (double& value : values) value *= scale;
        return values;
    };
    size = 1;
    switch (v.type) {
        case 200: {
            const double lu = v.plane.uMax > 0 ? v.plane.uMax : 1;
            const double lv = v.plane.vMax > 0 ? v.plane.vMax : 1;
            us = Across(0, lu);
            vs = Across(0, lv);
            size = std::max(lu, lv);
            return true;
        }
        case 201: {
            // u along the arc (s0 .. s1), v along the axis (l0 .. l1).
            const g5r_CgmCylinder& c = v.cylinder;
            us = Across(c.s0, c.s1);
            vs = Across(c.l0, c.l1);
            size = std::max(c.r, std::fabs(c.l1 - c.l0));
            return true;
        }
        case 202: {
            // u the angle (s0 .. s1) times k, v the height (0 .. h).
            const g5r_CgmCone& c = v.cone;
            us = scaled(Across(c.s0, c.s1), c.k);
            vs = Across(0, c.h);
            size = std::max(std::fabs(c.r), std::fabs(c.h));
            return true;
        }
        case 203: {
            // Longitude (g0 .. g1) and latitude (a0 .. a1), both times k.
            const g5r_CgmSphere& s = v.sphere;
            us = scaled(Across(s.g0, s.g1), s.k);
            vs = scaled(Across(s.a0, s.a1), s.k);
            size = s.r;
            return true;
        }
        case 204: {
            // About the axis (v0 .. v1) times j, the profile (b0 .. b1) times c.
            const g5r_CgmTorus& t = v.torus;
            us = scaled(Across(t.v0, t.v1), t.j);
            vs = scaled(Across(t.b0, t.b1), t.c);
            size = t.major + t.minor;
            return true;
        }
        case 231: {
            us = Across(v.knots[0].front(), v.knots[0].back());
            vs = Across(v.knots[1].front(), v.knots[1].back());
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            for (const g5r_CgmXyz& p : v.stored.net) {
                const double c[3] = {p.x, p.y, p.z};
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], c[i]);
                    hi[i] = std::max(hi[i], c[i]);
                }
            }
            size = std::max({1.0, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
            return true;
        }
        case 210: {
            // u through the profile's own range, v along the stored
            // linear range (or a span either side of the profile when
            // that is written as unlimited).
            double range[2];
            if (child < 0 || !CurveRange(reader, child, range)) return false;
            us = Across((range[0] - v.uOffset) / v.uScale, (range[1] - v.uOffset) / v.uScale);
            vs = v.linearOpen ? Across(-5, 5) : Across(v.linear[0], v.linear[1]);
            size = 0;
            return true;
        }
        case 211: {
            // u the profile's stored limits (its own range where they are
            // open), v the stored turn.
            double range[2] = {v.profile[0], v.profile[1]};
            if ((v.profileOpen[0] || v.profileOpen[1]) &&
                (child < 0 || !CurveRange(reader, child, range))) {
                return false;
            }
            const g5r_CgmRevolution& r = v.revolution;
            us = Across(range[0], range[1]);
            vs = Across(r.w0, r.w1);
            size = 0;
            return Usable(range[0], range[1]) && Usable(r.w0, r.w1);
        }
        case 240:
        case 243: {
            // Along the curves over the stored range, across the box.
            const g5r_CgmRuledSurface& r = v.ruled;
            us = Across(r.u0, r.u1);
            vs = Across(r.r0, r.r1);
            size = 0;
            return Usable(r.u0, r.u1) && Usable(r.r0, r.r1);
        }
        case 215:
        case 246: {
            // The basis' parameters: an offset over the box it stores (the
            // basis' own samples where the box is empty).
            g5r_CgmSurfaceValues basis;
            if (child < 0 || depth >= kMostNesting ||
                !Decoded(reader, child, g5r_cgm_decode_surface, basis) ||
                !SurfaceSamples(reader, child, basis, us, vs, size, depth + 1)) {
                return false;
            }
            const double* box = v.offset.box;
            if (v.type == 215 && Usable(box[0], box[1]) && Usable(box[2], box[3])) {
                us = Across(box[0], box[1]);
                vs = Across(box[2], box[3]);
            }
            size = 0;
            return true;
        }
        default:
            return false;
    }
}

// The samples of any surface object: a decoded one's own, a fillet's
// along its stored range and across its ball, and a wrapper's those of
// the first carrier that gives samples (as the roads take the first that
// builds).
bool SamplesOf(g5r_CgmReader& reader, std::int32_t key, std::vector<double>& us,
               std::vector<double>& vs, double& size, int depth)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr || depth >= kMostNesting) return false;
    if (g5r_cgm_is_surface_wrapper(object->type)) {
        const std::vector<std::int32_t> children = object->children;
        for (const std::size_t i : g5r_cgm_wrapped_carriers(reader, *object)) {
            if (SamplesOf(reader, children[i], us, vs, size, depth + 1)) return true;
        }
        return false;
    }
    if (object->type == g5r_CgmType::GenericFillet) {
        g5r_CgmFilletValues fillet;
        try {
            g5r_CgmRecordCursor in(reader, *object);
            std::string why;
            if (!g5r_cgm_decode_fillet_surface(in, fillet, why)) return false;
        } catch (const std::exception&) {
            return false;
        }
        if (!Usable(fillet.range[0], fillet.range[1]) || !Usable(0, fillet.radius)) return false;
        us = Across(fillet.range[0], fillet.range[1]);
        vs = Across(0, fillet.radius);
        size = 0;
        return true;
    }
    g5r_CgmSurfaceValues values;
    return Decoded(reader, key, g5r_cgm_decode_surface, values) &&
           SurfaceSamples(reader, key, values, us, vs, size, depth);
}

}  // namespace

bool CompareCurveRoads(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                       CgmRoadComparison& out)
{
    double range[2];
    if (!CurveRange(reader, key, range)) return false;
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(reader, *body, report);
    std::vector<Sample> samples;
    double size = 0;
    for (double f : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        Sample s;
        const double t = range[0] + f * (range[1] - range[0]);
        if (Kit_SmartPtr<Kit_Point> p = direct.PointOnCurve(key, t)) {
            s.direct = true;
            p->GetCoordinates(s.a);
        }
        s.record = g5r_cgm_record_point_on_curve(reader, key, t, 0, &s.b) == 0;
        char at[64];
        std::snprintf(at, sizeof at, "t %.9g", t);
        s.at = at;
        if (s.direct && !samples.empty() && samples.front().direct) {
            size = std::max(size, (s.a - samples.front().a).Norm());
        }
        samples.push_back(s);
    }
    Count(samples, size, tolerance, out);
    return true;
}

bool CurveOnDecodedSurfaces(const g5r_CgmReader& reader, std::int32_t key, std::int32_t* surface)
{
    if (surface != nullptr) *surface = -1;
    const g5r_CgmObject* object = reader.FindObject(key);
    for (int depth = 0; object != nullptr && depth < 8; ++depth) {
        if (g5r_cgm_is_space_curve(object->type)) return true;
        if (g5r_cgm_is_pcurve(object->type)) {
            if (object->children.empty()) return false;
            if (surface != nullptr) *surface = object->children[0];
            return g5r_cgm_decodes_surface(reader.GetObjectType(object->children[0]));
        }
        if (!g5r_cgm_is_curve_on_surface(object->type) || object->children.empty()) return false;
        const std::size_t carrier = g5r_cgm_on_surface_carrier(reader, *object);
        object = reader.FindObject(object->children[carrier]);
    }
    return false;
}

bool CompareCurveEnds(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                      CgmRoadComparison& out)
{
    g5r_CgmCurveValues values;
    if (!Decoded(reader, key, g5r_cgm_decode_curve, values) || !values.ranged) return false;
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(reader, *body, report);
    const Kit_SmartPtr<Kit_Curve> curve = values.dimension == 3
                                              ? direct.DecodeSpaceCurve(key, values.range)
                                              : direct.DecodePCurve(key, values.range);
    St_curve_entity* record = st_make<St_curve_entity>();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    const bool built = values.dimension == 3
                           ? g5r_cgm_read_space_curve(reader, key, record, range) == 0
                           : g5r_cgm_read_curve(reader, key, record, range, trailer) == 0;
    Sample ends[2];
    ends[0].at = "start";
    ends[1].at = "end";
    for (Sample& end : ends) {
        end.direct = static_cast<bool>(curve);
        end.record = built;
    }
    if (curve) {
        ends[0].a = curve->GetStartPoint();
        ends[1].a = curve->GetEndPoint();
    }
    if (built) {
        st_curve_start_point(record, &ends[0].b);
        st_curve_end_point(record, &ends[1].b);
    }
    st_free_curve_entity(record);
    const double size = curve ? (ends[1].a - ends[0].a).Norm() : 0;
    Count({ends[0], ends[1]}, size, tolerance, out);
    return true;
}

bool CompareSurfaceRoads(g5r_CgmReader& reader, std::int32_t key, double tolerance,
                         CgmRoadComparison& out)
{
    std::vector<double> us, vs;
    double size = 1;
    if (!SamplesOf(reader, key, us, vs, size, 0)) return false;
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder direct(reader, *body, report);
    // The direct road places a point on a surface through a point object
    // whose child is the surface.
    g5r_CgmObject point;
    point.type = 12;
    point.children = {key};
    std::vector<Sample> samples;
    for (double u : us) {
        for (double v : vs) {
            Sample s;
            g5r_CgmPointOnSurface uv;
            uv.u = u;
            uv.v = v;
            if (Kit_SmartPtr<Kit_Point> p = direct.PointOnSurface(point, uv)) {
                s.direct = true;
                p->GetCoordinates(s.a);
            }
            s.record = g5r_cgm_record_point_on_surface(reader, key, u, v, &s.b) == 0;
            char at[96];
            std::snprintf(at, sizeof at, "u %.9g v %.9g", u, v);
            s.at = at;
            samples.push_back(s);
        }
    }
    if (size == 0) {
        // The extent of the direct road's points.
        for (const Sample& a : samples) {
            for (const Sample& b : samples) {
                if (a.direct && b.direct) size = std::max(size, (a.a - b.a).Norm());
            }
        }
    }
    Count(samples, size, tolerance, out);
    return true;
}

}  // namespace rivu_test
