// Section skinning of fillet surfaces: circular sections fitted as quintic
// arcs sharing one knot structure, then each row of their control points
// fitted across the sections in U.

#include <algorithm>
#include <cmath>

#include "kit/base/kit_matrix.h"
#include "kit/curves/kit_conic.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// The collapsed sections in Skin and the final surface both use this degree with the reference
// arc's knots, so it must match the degree of the arcs that FitArc produces.
constexpr int kArcDegree = 5;

// Writes each distinct knot as many times as its multiplicity: knots 0 and 1 with multiplicity 6
// give twelve values.
Kit_tab<double> ExpandedKnots(const Kit_NurbsCurve& curve)
{
    Kit_tab<double> knots;
    for (int i = 0; i < curve.GetNumKnots(); ++i) {
        for (int m = 0; m < curve.GetMultiplicity(i); ++m) knots.push_back(curve.GetKnotValue(i));
    }
    return knots;
}

// The arc of a section fitted over [start, end] with count segments.
Kit_SmartPtr<Kit_NurbsCurve> FitArc(const Kit_FilletSection& section, int& count, double start,
                                    double end)
{
    auto* circle = Kit_Conic::CheckedCast(section.circle.get());
    Kit_tab<double> parameters, knots;
    if (circle == nullptr ||
        Kit_Conic::BuildSampling(circle, count, start, end, 1.0, parameters, knots) != kitNoError) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    return Kit_NurbsInterpolateCurve(*circle, parameters, knots);
}

}  // namespace

// Builds one circle per parameter, centred on the spine and starting at rail0. The radius is the
// distance from spine to rail0; rail1 supplies only the direction where the arc ends.
void Kit_FilletSurface::BuildSections(Kit_Curve& rail0, Kit_Curve& rail1, Kit_Curve& spine,
                                      const Kit_tab<double>& parameters,
                                      Kit_tab<Kit_FilletSection>& sections)
{
    for (double t : parameters) {
        Kit_pnt a, b, m;
        rail0.EvaluatePoint(t, a);
        rail1.EvaluatePoint(t, b);
        spine.EvaluatePoint(t, m);
        Kit_vec d = a - m, f = b - m;
        Kit_FilletSection section;
        section.radius = d.Norm();
        d.Normalize();
        f.Normalize();
        // The cross product is the circle's axis, so angles grow from rail0 towards rail1. For d =
        // (1,0,0) and f = (0,1,0) it is (0,0,1) and the end angle is pi/2. Parallel directions
        // give no axis, and the section gets angle 0.
        Kit_vec e = d.Cross(f);
        const bool flat = e.x == 0.0 && e.y == 0.0 && e.z == 0.0;
        e.Normalize();
        section.circle = Kit_Ellipse::createCircle(m, e, d, section.radius);
        // Rounding can push the dot product of two unit vectors just past 1, where acos would
        // return NaN.
        section.endAngle = flat ? 0.0 : std::acos(std::clamp(d.Dot(f), -1.0, 1.0));
        section.parameter = t;
        sections.push_back(section);
    }
}

// Converts the V range into start and end angles per section, then finds w, the widest range, and
// r, the largest radius. Ties keep the earlier section.
void Kit_FilletSurface::ArcRanges(const Kit_tab<Kit_FilletSection>& sections, double scaleRadius,
                                  double vmin, double vmax, Kit_tab<double>& starts,
                                  Kit_tab<double>& ends, std::uint32_t& w, std::uint32_t& r)
{
    // V is measured against scaleRadius: with end angle 1.2, scaleRadius 2 and V from 0 to 1, the
    // arc runs from 0 to 0.6. Without a usable vmax or scale the full arc is taken.
    const bool mapV = vmax > 1e-8 && std::fabs(scaleRadius) > 1e-8;
    for (const Kit_FilletSection& s : sections) {
        starts.push_back(mapV ? s.endAngle * vmin / scaleRadius : 0.0);
        ends.push_back(mapV ? s.endAngle * vmax / scaleRadius : s.endAngle);
    }
    w = 0;
    r = 0;
    for (std::uint32_t k = 1; k < sections.size(); ++k) {
        if (ends[k] - starts[k] > ends[w] - starts[w]) w = k;
        if (sections[k].radius > sections[r].radius) r = k;
    }
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_FilletSurface::Skin(
    Kit_Curve& rail0, Kit_Curve& rail1, Kit_Curve& spine, const Kit_tab<double>& parameters,
    const Kit_tab<double>& knots, double scaleRadius, double vmin, double vmax, int segmentCount)
{
    const Kit_SmartPtr<Kit_NurbsSurface> none;
    const auto n = static_cast<int>(parameters.size());
    // The U fit interpolates every section: its degree is what the knots leave.
    const int uDegree = static_cast<int>(knots.size()) - n - 1;
    // Ten parameters with sixteen knots leave degree 5. Interpolation needs more points than the
    // degree, hence the last test.
    if (n < 2 || n > static_cast<int>(kMaxSections) || uDegree < 3 || uDegree >= n) return none;

    Kit_tab<Kit_FilletSection> sections;
    BuildSections(rail0, rail1, spine, parameters, sections);
    Kit_tab<double> starts, ends;
    std::uint32_t w = 0, r = 0;
    ArcRanges(sections, scaleRadius, vmin, vmax, starts, ends, w, r);
    // The reference arc fixes the segment count every section shares.
    int count = segmentCount;
    // FitArc may replace count, and the value it leaves is used for the sections below.
    Kit_SmartPtr<Kit_NurbsCurve> reference = FitArc(sections[r], count, starts[w], ends[w]);
    if (!reference) return none;
    const int vCount = reference->GetNumPoints();
    const Kit_tab<double> vKnots = ExpandedKnots(*reference);

    Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>> arcs;
    for (std::uint32_t k = 0; k < sections.size(); ++k) {
        Kit_SmartPtr<Kit_NurbsCurve> arc;
        // An arc with almost no angle has no range to sample, so it is built directly with vCount
        // equal points to keep its place in the net.
        if (std::fabs(ends[k] - starts[k]) < 1e-6) {
            // A degenerate section: every point at the rail.
            Kit_pnt at;
            rail0.EvaluatePoint(sections[k].parameter, at);
            Kit_tab<Kit_pnt> points;
            for (int j = 0; j < vCount; ++j) points.push_back(at);
            arc = Kit_NurbsCurve::createFromData(kArcDegree, vKnots, points, Kit_tab<double>());
        } else {
            // A copy, so that fitting one section cannot change the count used for the next.
            int shared = count;
            arc = FitArc(sections[k], shared, starts[k], ends[k]);
        }
        // Row j takes control point j of every arc, so all arcs must have the same number of
        // points.
        if (!arc || arc->GetNumPoints() != vCount) return none;
        arcs.push_back(arc);
    }

    // The matrix depends only on the parameters and knots, so it is inverted once and reused for
    // each row.
    Kit_matrix inverse;
    Kit_ErrorStatus status = kitNoError;
    Kit_NurbsBasisMatrix(n, uDegree, parameters, knots, inverse, status);
    if (status != kitNoError) return none;
    Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>> rows;
    for (int j = 0; j < vCount; ++j) {
        Kit_tab<Kit_pnt> samples;
        for (const Kit_SmartPtr<Kit_NurbsCurve>& arc : arcs) {
            samples.push_back(arc->GetControlPoints()[static_cast<std::size_t>(j)]);
        }
        Kit_SmartPtr<Kit_NurbsCurve> row = Kit_NurbsFitPoints(samples, n, uDegree, knots, inverse);
        if (!row || row->GetNumPoints() != n) return none;
        rows.push_back(row);
    }
    // The net is stored with V running fastest: point (i, j) sits at i * vCount + j, so with
    // vCount 6 point (2, 3) is at 15.
    Kit_tab<Kit_pnt> net;
    for (int i = 0; i < n; ++i) {
        for (const Kit_SmartPtr<Kit_NurbsCurve>& row : rows) {
            net.push_back(row->GetControlPoints()[static_cast<std::size_t>(i)]);
        }
    }
    // All rows were fitted on the same U knots, so the first row's serve for the surface. In V the
    // reference arc's knots replace those of the separate arcs.
    return Kit_NurbsSurface::CreateFromStream(uDegree, kArcDegree, ExpandedKnots(*rows[0]), vKnots,
                                              net, Kit_tab<double>(), kClassId);
}
