// Adaptive polyline approximation shared by the curve classes.

#include <cmath>
#include <vector>

#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_polyline.h"

namespace {

constexpr size_t kMaxSamples = 5000;

struct Sample {
    Kit_pnt point;
    double t;
};

}  // namespace

// Starts from at least three evenly spaced samples and halves each span until its midpoint lies
// within the tolerance of the chord's midpoint. A unit circle at tolerance 0.01 ends with 32
// spans, where the gap is 1 - cos(pi/32) = 0.0048.
Kit_SmartPtr<Kit_Polyline> Kit_Curve::SamplePolyline(std::uint8_t count, double tolerance)
{
    // Count and tolerance matter only on the call that builds the polyline; later calls get the
    // cached one.
    if (m_curve.polyline) return m_curve.polyline;
    const double t0 = GetStartParameter();
    const double t1 = GetEndParameter();
    const int n = count > 3 ? count : 3;
    const double minLength = std::fabs(t1 - t0) / 1000.0;

    std::vector<Sample> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i) {
        Sample s{Kit_pnt(), t0 + i * (t1 - t0) / (n - 1)};
        EvaluatePoint(s.t, s.point);
        samples.push_back(s);
    }
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        for (;;) {
            const Sample& a = samples[i];
            const Sample& b = samples[i + 1];
            Sample mid{Kit_pnt(), (a.t + b.t) / 2};
            EvaluatePoint(mid.t, mid.point);
            const Kit_pnt chordMid = (a.point + b.point) / 2.0;
            if ((mid.point - chordMid).Norm() <= tolerance) break;
            // Starting from two spans, halving stops at 1/1024 of the range, the first size not
            // above 1/1000.
            if (samples.size() >= kMaxSamples || !(std::fabs(b.t - a.t) > minLength)) break;
            // The insertion can invalidate a and b, so the next pass binds them anew and tests the
            // left half.
            samples.insert(samples.begin() + i + 1, mid);
        }
    }

    Kit_tab<Kit_pnt> points;
    for (const Sample& s : samples) points.push_back(s.point);
    Kit_SmartPtr<Kit_Polyline> polyline(new Kit_Polyline(points));
    GiveAttributesTo(*polyline);
    polyline->SetDimension(GetDimension());
    m_curve.polyline = polyline;
    return polyline;
}
