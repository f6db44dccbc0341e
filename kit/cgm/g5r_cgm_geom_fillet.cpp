// Rolling-ball fillets (216) on the direct road and the fillet carrier
// (241) that may hold one with its own extent across the ball. The record's
// three quintic Hermite curves become chains of polynomial segments (the
// two rails and the path of the ball's centre); the fillet is skinned over
// the u range the face needs, snapped to whole spans, and v runs across the
// ball. The stream's parameters are the fillet's own.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_parametric_curve.h"

namespace {

constexpr std::uint32_t kOrder = 6;
constexpr int kDegree = 5;
constexpr double kUnbounded = g5r_kCgmUnboundedReach;
// A stored end this far from the face's box gives way to the box.
constexpr double kEndSlack = 0.1;
// Ends this close to a break snap to whole spans.
constexpr double kSnap = 0.01;

// Curve i of the fillet as its polynomial segments; empty when the kit
// refuses them.
Kit_SmartPtr<Kit_ParametricCurve> Chain(const g5r_CgmFilletValues& f, int i)
{
    const std::vector<double>& breaks = f.stored.breaks;
    const std::size_t n = breaks.size();
    Kit_SmartPtr<Kit_ParametricCurve> curve =
        Kit_ParametricCurve::create(kOrder, static_cast<std::uint32_t>(n - 1));
    if (!curve) return curve;
    for (std::size_t s = 0; s + 1 < n; ++s) {
        for (int c = 0; c < 3; ++c) {
            const std::array<double, 6>& values = f.spans[i][3 * s + static_cast<std::size_t>(c)];
            for (std::uint32_t k = 0; k < kOrder; ++k) {
                curve->SetSegmentValue(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(c),
                                       k, values[k]);
            }
        }
    }
    if (curve->SetBreakParameters(breaks.data(), static_cast<std::uint32_t>(n)) != kitNoError) {
        return {};
    }
    return curve;
}

}  // namespace

void g5r_cgm_fillet_u_range(const std::vector<double>& breaks, double a, double b,
                            const double* faceBox, double range[2])
{
    double n = a, o = b;
    if (faceBox != nullptr) {
        if (std::abs(a - faceBox[0]) > kEndSlack) n = faceBox[0];
        if (std::abs(b - faceBox[1]) > kEndSlack) o = faceBox[1];
    }
    // Ends near a break take in the whole span they touch: the start goes
    // down to the last break below it, the end up to the first break above
    // it. Breaks closer together than the snap (a fillet along a tight
    // curve) are all near an end; taking the innermost of them would cut
    // the fillet short of its own ends and of the face's edges.
    const double n0 = n, o0 = o;
    const std::size_t count = breaks.size();
    auto near = [&](double t) {
        return std::any_of(breaks.begin(), breaks.end(),
                           [&](double x) { return std::abs(x - t) < kSnap; });
    };
    if (near(n0)) {
        n = breaks.front();
        for (double x : breaks)
            if (x < n0) n = x;
    }
    if (near(o0)) {
        o = breaks.back();
        for (std::size_t i = count; i-- > 0;)
            if (breaks[i] > o0) o = breaks[i];
    }
    if (std::abs(n - o) < kSnap && count > 0) {
        n = breaks.front();
        o = breaks.back();
    }
    range[0] = n;
    range[1] = o;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeFilletSurface(g5r_CgmRecordCursor& in,
                                                                  double limit, std::string& why)
{
    g5r_CgmFilletValues values;
    if (!g5r_cgm_decode_fillet_surface(in, values, why)) return {};
    g5r_CgmFilletSurface& f = values.stored;
    const double radius = values.radius;
    if (f.breaks.size() - 1 > Kit_ParametricCurve::kMaxSegmentCount) {
        why = "fillet of too many spans";
        return {};
    }
    if (std::isnan(limit)) {
        why = "fillet reach not a number";
        return {};
    }
    // Inside a face the fillet reaches as far as the face's p-curves.
    const double* faceBox = faceContext.HasBox() ? faceContext.box : nullptr;
    double b = f.t1;
    if (faceBox != nullptr && f.breaks.back() < faceBox[1]) {
        f.breaks.back() = faceBox[1];
        b = faceBox[1];
    }
    Kit_SmartPtr<Kit_ParametricCurve> curves[3];
    for (int i = 0; i < 3; ++i) {
        curves[i] = Chain(values, i);
        if (!curves[i]) {
            why = "fillet curve refused by the kit";
            return {};
        }
    }
    double range[2];
    g5r_cgm_fillet_u_range(f.breaks, f.t0, b, faceBox, range);
    double n = range[0], o = range[1];
    int first = 0, last = 0;
    Kit_ParametricCurve::SegmentRange(curves[0], n, o, first, last);
    const int spans = last != first ? last - first : 1;
    Kit_tab<double> knots, samples;
    Kit_ParametricCurve::BuildKnotVector(curves[0], kDegree, n, o, first, spans, knots);
    Kit_ParametricCurve::BuildSampleParameters(curves[0], kDegree, n, o, first, last, spans,
                                               samples);
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    rails.push_back(Kit_SmartPtr<Kit_Curve>(curves[0]));
    rails.push_back(Kit_SmartPtr<Kit_Curve>(curves[1]));
    const Kit_SmartPtr<Kit_Curve> spine(curves[2]);
    const Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    Kit_SmartPtr<Kit_FilletSurface> skinned = Kit_FilletSurface::create(
        spine, radius, radius, rails, supports, samples, knots, limit, {});
    if (!skinned) {
        why = "fillet radius below 1e-10";
        return {};
    }
    // Across the ball from 0 (or below, as the face needs) up to the
    // radius, the face's extent or the carrier's limit, whichever is most.
    double box[4] = {range[0], range[1], 0, radius};
    if (faceBox != nullptr) {
        if (faceBox[2] < 0) box[2] = faceBox[2];
        box[3] = radius < faceBox[3] ? faceBox[3] : radius;
    }
    if (limit < kUnbounded && limit > box[3]) box[3] = limit;
    if (radius > box[3]) box[3] = radius;
    skinned->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = skinned->ToNurbs(nullptr);
    if (!nurbs) {
        // A fillet without its NURBS form evaluates nowhere.
        why = "fillet not skinned over its range";
        return {};
    }
    Kit_SmartPtr<Kit_FilletSurface> fillet = Kit_FilletSurface::create(
        spine, radius, radius, rails, supports, samples, knots, limit, nurbs);
    fillet->SetTrimUVBox(box);
    return fillet;
}

Kit_SmartPtr<Kit_Surface> g5r_CgmGeomDecoder::DecodeFilletCarrier(const g5r_CgmObject& object,
                                                                  g5r_CgmParameterMap* map)
{
    if (!g5r_cgm_carries_fillet(reader, object)) return DecodeReferencedSurface(object, map);
    const g5r_CgmObject* fillet = Object(object.children[0], "fillet");
    if (fillet == nullptr) return {};
    std::string why;
    Kit_SmartPtr<Kit_Surface> surface;
    try {
        g5r_CgmRecordCursor carrier(reader, object);
        g5r_CgmWrappedValues wrapped;
        if (!g5r_cgm_decode_wrapped_surface(carrier, object, wrapped, why)) {
            Report(object.key, g5r_CgmFailure::refusedGeometry, why);
            return {};
        }
        g5r_CgmRecordCursor in(reader, *fillet);
        surface = DecodeFilletSurface(in, wrapped.reach, why);
    } catch (const std::exception& error) {
        Report(object.key, g5r_CgmFailure::unreadable, error.what());
        return {};
    }
    if (!surface) {
        Report(fillet->key, g5r_CgmFailure::refusedGeometry, why);
        return {};
    }
    if (map != nullptr) *map = g5r_CgmParameterMap();
    return surface;
}
