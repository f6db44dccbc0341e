// Fillets whose rails are chains of polynomial segments: skinned a chunk of
// at most 500 segments at a time, the chunks joined in U and smoothed.

#include <algorithm>
#include <cmath>

#include "kit/base/kit_matrix.h"
#include "kit/curves/kit_conic.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_nurbssurface_join.h"
#include "kit/surfaces/kit_parametric_curve.h"

namespace {

// Upper limit on the segments extracted for one chunk, which bounds the size of the basis matrix
// solved for it.
constexpr int kChunkSegments = 500;
// A rail with more segments than this skips the trial sampling in ReferenceSegmentCount and takes
// 2 arc segments.
constexpr std::uint32_t kManySegments = 1000;
// Once a fitted rail has more control points than this, SkinChunk uses 2 arc segments whatever
// count it was given.
constexpr int kManyRailPoints = 4000;

}  // namespace

// Copies count segments starting at first into a new curve that keeps the source's parameter
// values. count is in and out: the caller must read it back to know how many segments were taken.
// Returns an empty pointer when the range is not valid.
Kit_SmartPtr<Kit_ParametricCurve> Kit_ParametricCurve::ExtractSegments(
    const Kit_ParametricCurve& curve, int& count, int first, int last)
{
    const int total = static_cast<int>(curve.GetSegmentCount());
    // Shortens the run only when it would pass the end of the curve, not when it merely passes
    // last. With 1200 segments, first 1000, count 500 and last 1200, count becomes 200. With first
    // 600 and last 800 the run of 500 still fits, so it reaches beyond last and the caller has to
    // clip by parameter.
    if (total < first + count) count = last - first;
    if (first < 0 || count < 1 || first + count > total) return Kit_SmartPtr<Kit_ParametricCurve>();
    Kit_SmartPtr<Kit_ParametricCurve> out =
        create(curve.GetOrder(), static_cast<std::uint32_t>(count));
    if (!out) return out;
    for (int k = 0; k < count; ++k) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            for (std::uint32_t p = 0; p < curve.GetOrder(); ++p) {
                out->SetSegmentValue(
                    static_cast<std::uint32_t>(k), c, p,
                    curve.GetSegmentValue(static_cast<std::uint32_t>(first + k), c, p));
            }
        }
    }
    Kit_tab<double> breaks;
    curve.GetBreakParameters(breaks);
    // n segments have n + 1 breaks, hence the extra one: 200 segments from 1000 take breaks 1000
    // to 1200. They are not shifted to zero, so pieces of the rails and spine still match each
    // other and the trim by parameter.
    std::vector<double> own(breaks.begin() + first, breaks.begin() + first + count + 1);
    out->SetBreakParameters(own.data(), static_cast<std::uint32_t>(own.size()));
    out->SetTrimBySegment(0, own.front(), true, static_cast<std::uint32_t>(count - 1), own.back(),
                          true);
    return out;
}

// Finds the number of arc segments needed across the fillet by sampling sections along the trimmed
// rail and laying out one reference arc. Returns -1 when a curve is null or a step fails; the
// caller passes that value on as the count.
int Kit_FilletSurface::ReferenceSegmentCount(const Kit_SmartPtr<Kit_ParametricCurve>& rail0,
                                             const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
                                             const Kit_SmartPtr<Kit_ParametricCurve>& spine,
                                             double scaleRadius, const double trim[4])
{
    if (!rail0 || !rail1 || !spine) return -1;
    if (rail0->GetSegmentCount() > kManySegments) return 2;
    double t0 = trim[0], t1 = trim[1];
    int first = 0, last = 0;
    Kit_ParametricCurve::SegmentRange(rail0, t0, t1, first, last);
    Kit_SmartPtr<Kit_NurbsCurve> n0 = rail0->ToNurbs(), n1 = rail1->ToNurbs(),
                                 ns = spine->ToNurbs();
    if (!n0 || !n1 || !ns) return -1;
    const int order = static_cast<int>(rail0->GetOrder());
    // Orders 3 and 4 both give 3, and order 6 gives 5.
    const int q = order == 3 ? 3 : order - 1;
    Kit_tab<double> parameters;
    Kit_ParametricCurve::BuildSampleParameters(rail0, q, t0, t1, first, last, last - first,
                                               parameters);
    // ArcRanges and the indexing of sections below need at least one section.
    if (parameters.size() == 0) return -1;
    Kit_tab<Kit_FilletSection> sections;
    BuildSections(*n0, *n1, *ns, parameters, sections);
    Kit_tab<double> starts, ends;
    std::uint32_t w = 0, r = 0;
    ArcRanges(sections, scaleRadius, trim[2], trim[3], starts, ends, w, r);
    // The circle of largest radius is paired with the widest angular range, even when they come
    // from different sections. Skin picks its reference arc the same way.
    auto* circle = Kit_Conic::CheckedCast(sections[r].circle.get());
    int count = -1;
    Kit_tab<double> samples, knots;
    if (circle == nullptr || Kit_Conic::BuildSampling(circle, count, starts[w], ends[w], 1.0,
                                                      samples, knots) != kitNoError) {
        return -1;
    }
    return count;
}

// Fits the two rails and the spine of one chunk over [t0, t1], then skins them. All three are
// interpolated at the same parameters with the same knots, so one inverse basis matrix serves them
// all and a parameter means the same section on each curve.
Kit_SmartPtr<Kit_NurbsSurface> Kit_FilletSurface::SkinChunk(
    const Kit_SmartPtr<Kit_ParametricCurve>& rail0, const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
    const Kit_SmartPtr<Kit_ParametricCurve>& spine, double t0, double t1, double scaleRadius,
    double vmin, double vmax, int segmentCount)
{
    const Kit_SmartPtr<Kit_NurbsSurface> none;
    int first = 0, last = 0;
    double a = t0, b = t1;
    Kit_ParametricCurve::SegmentRange(rail0, a, b, first, last);
    Kit_tab<double> parameters, knots;
    Kit_tab<Kit_pnt> p0, p1, ps;
    int degree = 0;
    if (Kit_ParametricCurve::PrepareFit(
            rail0, Kit_SmartPtr<Kit_Curve>(rail1), Kit_SmartPtr<Kit_Curve>(spine), a, b, first,
            last, last - first, parameters, knots, degree, p0, p1, ps) != kitNoError) {
        return none;
    }
    const int n = static_cast<int>(parameters.size());
    Kit_matrix inverse;
    Kit_ErrorStatus status = kitNoError;
    Kit_NurbsBasisMatrix(n, degree, parameters, knots, inverse, status);
    if (status != kitNoError) return none;
    Kit_SmartPtr<Kit_NurbsCurve> r0 = Kit_NurbsFitPoints(p0, n, degree, knots, inverse);
    Kit_SmartPtr<Kit_NurbsCurve> r1 = Kit_NurbsFitPoints(p1, n, degree, knots, inverse);
    Kit_SmartPtr<Kit_NurbsCurve> s = Kit_NurbsFitPoints(ps, n, degree, knots, inverse);
    if (!r0 || !r1 || !s) return none;
    const int count = r0->GetNumPoints() > kManyRailPoints ? 2 : segmentCount;
    return Skin(*r0, *r1, *s, parameters, knots, scaleRadius, vmin, vmax, count);
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_FilletSurface::ToNurbsBySegments(
    const Kit_SmartPtr<Kit_ParametricCurve>& rail0, const Kit_SmartPtr<Kit_ParametricCurve>& rail1,
    const Kit_SmartPtr<Kit_ParametricCurve>& spine, double scaleRadius, const double trim[4])
{
    const Kit_SmartPtr<Kit_NurbsSurface> none;
    if (!rail0 || !rail1 || !spine) return none;
    // Taken once over the whole trim, so that a valid count is common to the chunks instead of
    // each one choosing its own from its local arcs.
    const int m0 = ReferenceSegmentCount(rail0, rail1, spine, scaleRadius, trim);
    double t0 = trim[0], t1 = trim[1];
    int first = 0, last = 0;
    Kit_ParametricCurve::SegmentRange(rail0, t0, t1, first, last);
    // The trim ends may come in either order; the clipping below needs them sorted.
    const double umin = std::min(trim[0], trim[1]), umax = std::max(trim[0], trim[1]);
    Kit_tab<Kit_SmartPtr<Kit_NurbsSurface>> chunks;
    int length = std::min(kChunkSegments, last - first);
    // Walks the segment range in steps of length. For 1200 untrimmed segments the chunks start at
    // 0, 500 and 1000, and the last is cut to 200.
    for (int start = first; start < last && length > 0; start += length) {
        // Each extraction gets its own count because ExtractSegments may change it. The spine's
        // count becomes the step.
        int c0 = length, c1 = length, cs = length;
        Kit_SmartPtr<Kit_ParametricCurve> e0 =
            Kit_ParametricCurve::ExtractSegments(*rail0, c0, start, last);
        Kit_SmartPtr<Kit_ParametricCurve> e1 =
            Kit_ParametricCurve::ExtractSegments(*rail1, c1, start, last);
        Kit_SmartPtr<Kit_ParametricCurve> es =
            Kit_ParametricCurve::ExtractSegments(*spine, cs, start, last);
        if (!e0 || !e1 || !es) break;
        length = cs;
        Kit_tab<double> breaks;
        es->GetBreakParameters(breaks);
        double b0 = breaks[0], b1 = breaks[breaks.size() - 1];
        // A chunk can reach outside the trim because extraction works in whole segments, so it is
        // skipped or clipped by parameter here.
        if (b0 > umax || b1 < umin) continue;
        b0 = std::max(b0, umin);
        b1 = std::min(b1, umax);
        // A chunk that only touches the trim at a break leaves no interval to fit.
        if (std::fabs(b1 - b0) < 1e-8) continue;
        Kit_SmartPtr<Kit_NurbsSurface> chunk =
            SkinChunk(e0, e1, es, b0, b1, scaleRadius, trim[2], trim[3], m0);
        if (chunk) chunks.push_back(chunk);
    }
    if (chunks.size() == 0) return none;
    Kit_SmartPtr<Kit_NurbsSurface> result = chunks[0];
    if (chunks.size() > 1) {
        result = Kit_SmoothSurfaceJunctions(Kit_JoinNurbsSurfacesU(chunks), true, 0.001);
    }
    if (!result) return result;
    double domain[4];
    result->GetDomain(domain);
    // The arcs were laid out in angle, so V is mapped back to the caller's trim range here. U
    // keeps the range it already has.
    result->Reparametrize(domain[0], domain[1], trim[2], trim[3]);
    return result;
}
