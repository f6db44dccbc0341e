// Fins whose edge gives no parameters for them: the edge's point-on-curves
// objects list the edge's curve and one fin only, so the other fin of a
// shared edge is trimmed where its image on its surface meets the ends of
// the edge's curve (built from the listed fin).
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/surfaces/kit_surface.h"

namespace {

constexpr int kSamples = 192;
constexpr int kRefinements = 60;
constexpr double kLongest = 1e9;  // a stored range longer than this is unbounded
constexpr std::size_t kMaxReaches = 8;
constexpr int kChords = 128;
constexpr double kLineReach = 2;

struct Image {
    Kit_Surface& surface;
    Kit_Curve& pcurve;

    bool At(double t, Kit_pnt& out) const
    {
        Kit_pnt uv;
        return pcurve.EvaluatePoint(t, uv) == kitNoError &&
               surface.EvaluatePoint(uv.x, uv.y, out) == kitNoError &&
               std::isfinite(out.x + out.y + out.z);
    }
    double Distance(double t, const Kit_pnt& p) const
    {
        Kit_pnt q;
        return At(t, q) ? (q - p).Norm() : HUGE_VAL;
    }
};

// The parameters in [t0, t1] whose images come within tolerance of p: each
// local minimum of evenly spaced samples, refined by a golden-section
// search between its neighbours. A p-curve that runs round its surface's
// seam reaches a point more than once.
std::vector<double> Nearest(const Image& image, double t0, double t1, const Kit_pnt& p,
                            double tolerance)
{
    const double step = (t1 - t0) / kSamples;
    double distances[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i) distances[i] = image.Distance(t0 + step * i, p);
    std::vector<double> found;
    for (int i = 0; i <= kSamples && found.size() < kMaxReaches; ++i) {
        const double before = i > 0 ? distances[i - 1] : HUGE_VAL;
        const double after = i < kSamples ? distances[i + 1] : HUGE_VAL;
        if (!(distances[i] <= before && distances[i] < after)) continue;
        double a = t0 + step * (i > 0 ? i - 1 : 0);
        double b = t0 + step * (i < kSamples ? i + 1 : kSamples);
        const double g = 0.6180339887498949;
        for (int k = 0; k < kRefinements; ++k) {
            const double c = b - g * (b - a), d = a + g * (b - a);
            if (image.Distance(c, p) < image.Distance(d, p)) {
                b = d;
            } else {
                a = c;
            }
        }
        double t = (a + b) / 2;
        if (image.Distance(t, p) > distances[i]) t = t0 + step * i;
        if (image.Distance(t, p) <= tolerance) found.push_back(t);
    }
    return found;
}

// Distance from p to the edge's curve, through chords of it.
double DistanceToCurve(Kit_Curve& curve, double t0, double t1, const Kit_pnt& p)
{
    double best = HUGE_VAL;
    Kit_pnt previous;
    for (int i = 0; i <= kChords; ++i) {
        Kit_pnt q;
        if (curve.EvaluatePoint(t0 + (t1 - t0) * i / kChords, q) != kitNoError) return HUGE_VAL;
        if (i > 0) {
            const Kit_vec d = q - previous;
            const double length = d.SquareNorm();
            const double s = length > 0 ? std::clamp((p - previous).Dot(d) / length, 0.0, 1.0) : 0;
            best = std::min(best, (previous + d * s - p).Norm());
        }
        previous = q;
    }
    return best;
}

}  // namespace

bool g5r_CgmGeomDecoder::TrimPCurveToEdge(const Kit_SmartPtr<Kit_Coedge>& coedge,
                                          const Kit_SmartPtr<Kit_Curve>& edgeCurve)
{
    Kit_SmartPtr<Kit_Face> face;
    if (coedge->GetFace(face) != kitNoError || !face || !edgeCurve) return false;
    Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
    if (!surface || !pcurve) return false;
    const bool periodic = pcurve->IsPeriodic();
    double t0 = 0, t1 = 0;
    if (periodic) {
        pcurve->GetDomain(t0, t1);
    } else {
        t0 = pcurve->GetStartParameter();
        t1 = pcurve->GetEndParameter();
    }
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(std::abs(t1 - t0) < kLongest) || t0 == t1) {
        return false;
    }
    const double e0 = edgeCurve->GetStartParameter(), e1 = edgeCurve->GetEndParameter();
    Kit_pnt from, to, middle;
    if (edgeCurve->EvaluatePoint(e0, from) != kitNoError ||
        edgeCurve->EvaluatePoint(e1, to) != kitNoError ||
        edgeCurve->EvaluatePoint((e0 + e1) / 2, middle) != kitNoError) {
        return false;
    }
    const double size = std::max((to - from).Norm(), (middle - from).Norm());
    // A surface built between curves (a ruled one) may stand off its
    // edges by a few ten-thousandths of them: 0.05 mm on a 168 mm circle.
    const double tolerance = 1e-3 * std::max(size, 1.0);
    const Image image{*surface, *pcurve};
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    double w0 = 0, w1 = 0;
    if (!periodic && pcurve->GetDomain(w0, w1) == kitNoError && std::isfinite(w0) &&
        std::isfinite(w1) && std::abs(w1 - w0) < kLongest) {
        // One fin object of a closed curve may serve both halves of its
        // split edge with the range of the other half stored: the whole
        // curve is looked over.
        lo = std::min({lo, w0, w1});
        hi = std::max({hi, w0, w1});
    }
    if (pcurve->GetType() == kitClassLine) {
        // One fin object may serve several edges round a closed surface (the
        // two halves of a turn) with the range of the first stored: look a
        // little beyond it both ways.
        const double length = hi - lo;
        lo -= kLineReach * length;
        hi += kLineReach * length;
    }
    const std::vector<double> starts = Nearest(image, lo, hi, from, tolerance);
    const std::vector<double> ends = Nearest(image, lo, hi, to, tolerance);
    // Of the arcs between a reach of each end whose middle lies on the edge
    // (either way round a periodic p-curve), the shortest: a longer one
    // winds round its surface.
    double a = 0, b = 0;
    auto consider = [&](double s, double e) {
        if (!(e - s > 1e-12) || (b > a && e - s >= b - a)) return;
        Kit_pnt p;
        if (!image.At((s + e) / 2, p)) return;
        if (DistanceToCurve(*edgeCurve, e0, e1, p) <= 10 * tolerance) {
            a = s;
            b = e;
        }
    };
    for (double s : starts) {
        for (double e : ends) {
            consider(std::min(s, e), std::max(s, e));
            if (periodic) consider(std::max(s, e), std::min(s, e) + (t1 - t0));
        }
    }
    if (!(b > a)) return false;
    return pcurve->SetTrimParameters(a, b) == kitNoError;
}
