/*
 * Turns the loops of a face into trim polygons in the parameters of a host surface. TryBuild
 * drives the work: the parameter map and the base record come first, then each coedge is sampled
 * on its edge curve, carried to its p-curve and refined against the host surface. The runs of a
 * loop are chained end to end and closed, and the finished points are clamped to the domain.
 * GetTrimData then packs them as bytes. The tolerance, domain and point list are shared state, so
 * the whole sampling can be repeated with a coarser tolerance. A failure at any depth leaves its
 * code in status and throws, and TryBuild catches it.
 */
#include "plugin/import_v5/cat5_face_trim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/surfaces/kit_surface.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/mc_tools_surface_eval.h"

namespace {

// Ends closer than this are the same point in the second pass over a face
// whose points the first pass merged below a polygon.
constexpr double kSameUVExact = 1e-9;
// Depths 0 to 6 each halve a span, so at most 127 points (1 + 2 + ... + 64) go between two
// neighbouring samples.
constexpr int kMaxRefineDepth = 6;
// An edge's samples are spaced this far inside the chordal tolerance.
// Spaced at the tolerance itself (as they come on a smooth spline arc), the
// check on the surface finds most spans a hair over it and halves each one:
// on an R21 tank of radius 433 mm, 1,463 points a half circle where 732 do.
constexpr double kEdgeSampleMargin = 0.95;
// The tolerance doubles at most this many times, to 256 times what it was.
constexpr int kMaxEnlargePasses = 8;

bool SameUV(const std::pair<double, double>& a, const std::pair<double, double>& b, double within)
{
    return std::fabs(a.first - b.first) <= within && std::fabs(a.second - b.second) <= within;
}

// Starting parameters for the sampler: both ends and the thirds of each knot span between them.
// Knots 0, 0, 3, 3 over 0 to 3 give 0, 1, 2, 3. A repeated inner knot gives equal values in a row.
void NurbsParams(Kit_NurbsCurve& nurbs, double t0, double t1, std::vector<double>& out)
{
    out.reserve(out.size() + 3 * static_cast<std::size_t>(std::max(nurbs.GetNumKnots(), 1)) + 2);
    out.push_back(t0);
    for (int i = 0; i + 1 < nurbs.GetNumKnots(); ++i) {
        const double a = nurbs.GetKnotValue(i), b = nurbs.GetKnotValue(i + 1);
        for (int j = 0; j < 3; ++j) {
            const double t = a + j * (b - a) / 3;
            // The margins keep a knot lying at an end from repeating that end, which is pushed
            // separately.
            if (t > t0 + 1e-6 && t < t1 - 1e-7) out.push_back(t);
        }
    }
    out.push_back(t1);
}

using Point3 = std::array<double, 3>;

double Distance(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    return std::hypot(a.first - b.first, a.second - b.second);
}

double Distance3(const Point3& a, const Point3& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The parameters and the two 3D ends must turn together, since chaining compares both.
void Reverse(Cat5TrimRun& run)
{
    std::reverse(run.uv.begin(), run.uv.end());
    std::swap(run.first, run.last);
}

}  // namespace

// Turns runs where needed so that each starts where the one before ends; their order is never
// changed. With fewer than two runs, an empty run or a size that is not finite, everything stays
// as it came.
void cat5_ChainTrimRuns(std::vector<Cat5TrimRun>& runs)
{
    const std::size_t n = runs.size();
    if (n < 2) return;
    // Slots 0 and 1 bound the parameters, slots 2 to 4 the 3D ends of the runs.
    double lo[5], hi[5];
    std::fill(lo, lo + 5, HUGE_VAL);
    std::fill(hi, hi + 5, -HUGE_VAL);
    const auto widen = [&](int from, const double* x, int count) {
        for (int c = 0; c < count; ++c) {
            lo[from + c] = std::min(lo[from + c], x[c]);
            hi[from + c] = std::max(hi[from + c], x[c]);
        }
    };
    for (const Cat5TrimRun& run : runs) {
        if (run.uv.empty()) return;
        for (const auto& [u, v] : run.uv) {
            const double uv[2] = {u, v};
            widen(0, uv, 2);
        }
        widen(2, run.first.data(), 3);
        widen(2, run.last.data(), 3);
    }
    // The diagonals give the scale for judging gaps, so the same shares serve small and large
    // loops.
    const double size_uv = std::hypot(hi[0] - lo[0], hi[1] - lo[1]);
    const double size_xyz = std::hypot(hi[2] - lo[2], hi[3] - lo[3], hi[4] - lo[4]);
    if (!std::isfinite(size_uv) || !std::isfinite(size_xyz)) return;
    // The far end meets (within a twentieth of the loop) and the near end
    // clearly misses (by more than rounding: a ten-thousandth still meets).
    const auto turns = [](double near, double far, double size) {
        // With a size of 100, a far gap of 1 against a near gap of 8 turns the run; a far gap of 5
        // does not, being more than half of 8.
        return size > 0 && far <= 0.05 * size && near > 1e-4 * size && far < 0.5 * near;
    };
    // The surface decides where it tells (a cone's apex, a seam: ends that
    // meet there lie apart in the parameters); the parameters decide where
    // it does not (a run along a pole).
    const auto turn = [&](const Point3& end3, const Point3& first3, const Point3& last3,
                          const std::pair<double, double>& end, const Cat5TrimPoints& next) {
        const double near3 = Distance3(end3, first3), far3 = Distance3(end3, last3);
        if (turns(near3, far3, size_xyz)) return true;
        // The same test with the gaps exchanged: the surface says the run already lies right, so
        // the parameters are not asked.
        if (turns(far3, near3, size_xyz)) return false;
        return turns(Distance(end, next.front()), Distance(end, next.back()), size_uv);
    };
    // The first run turns when its start, not its end, meets the second.
    Cat5TrimRun& first = runs[0];
    const Cat5TrimRun& second = runs[1];
    // Gaps from a point to the nearer end of the second run, in 3D and in parameters. The nearer
    // end is taken because the second run's own direction is not settled yet.
    const auto meets = [&](const Point3& p3, const std::pair<double, double>& p) {
        return std::make_pair(std::min(Distance3(p3, second.first), Distance3(p3, second.last)),
                              std::min(Distance(p, second.uv.front()), Distance(p, second.uv.back())));
    };
    const auto [end3, end] = meets(first.last, first.uv.back());
    const auto [start3, start] = meets(first.first, first.uv.front());
    if (turns(end3, start3, size_xyz) ||
        (!turns(start3, end3, size_xyz) && turns(end, start, size_uv))) {
        Reverse(first);
    }
    // Goes strictly forward: each run is compared with the end of the previous one after that one
    // has been turned.
    for (std::size_t k = 1; k < n; ++k) {
        const Cat5TrimRun& previous = runs[k - 1];
        if (turn(previous.last, runs[k].first, runs[k].last, previous.uv.back(), runs[k].uv)) {
            Reverse(runs[k]);
        }
    }
}

// Gives parameters from the curve's start to its end whose chords keep within the tolerance, which
// is in the curve's units. An empty result means no usable curve, and AddCoedge fails on it.
std::vector<double> cat5_SampleEdgeParams(const Kit_SmartPtr<Kit_Curve>& curve, double tolerance)
{
    std::vector<double> out;
    const double t0 = curve->GetStartParameter();
    const double t1 = curve->GetEndParameter();
    switch (curve->GetType()) {
        case Kit_Line::kClassId:
            return {t0, t1};
        case Kit_Polyline::kClassId: {
            const Kit_Polyline* polyline = Kit_Polyline::CheckedCast(curve.get());
            const int n = polyline != nullptr ? polyline->GetNumPoints() : 2;
            // One sample for each vertex, taking the vertices as evenly spread over the parameter
            // range: 5 points over 0 to 8 give 0, 2, 4, 6, 8.
            for (int i = 0; i + 1 < n; ++i) out.push_back(t0 + i * (t1 - t0) / (n - 1));
            out.push_back(t1);
            return out;
        }
        case Kit_Ellipse::kClassId: {
            const Kit_Ellipse* ellipse = Kit_Ellipse::CheckedCast(curve.get());
            // An ellipse that is not a circle has no constant step and goes on to the NURBS path
            // below.
            if (ellipse == nullptr || !ellipse->IsCircle()) break;
            const double r = ellipse->GetMajorRadius();
            // A circle this small gets a single chord. The negated test also catches a radius that
            // is not a number.
            if (!(r > 2 * tolerance)) return {t0, t1};
            // A chord spanning 2 * alpha has a sag of r * (1 - cos(alpha)), which is set equal to
            // the tolerance. For r = 100 and 0.05, alpha is about 0.0316, so a full turn of 6.283
            // takes floor(99.3) + 1 = 100 steps.
            const double alpha = std::acos(1 - tolerance / r);
            const double steps = std::floor(std::fabs(t1 - t0) / (2 * alpha)) + 1;
            // A zero tolerance makes the step count infinite, so one step is used. The cap is
            // applied to the double, before the cast could overflow an int.
            const int k = std::isfinite(steps)
                              ? static_cast<int>(std::min<double>(steps, kMaxCircleSteps))
                              : 1;
            for (int i = 0; i < k; ++i) out.push_back(t0 + i * (t1 - t0) / k);
            out.push_back(t1);
            return out;
        }
        default:
            break;
    }
    Kit_SmartPtr<Kit_NurbsCurve> nurbs;
    if (curve->GetType() == Kit_NurbsCurve::kClassId) {
        nurbs = Kit_SmartPtr<Kit_NurbsCurve>(Kit_NurbsCurve::CheckedCast(curve.get()));
    } else {
        nurbs = curve->ToNurbs();
    }
    if (!nurbs) return out;  // the caller treats it as a missing curve
    std::vector<double> first;
    NurbsParams(*nurbs, t0, t1, first);
    // The NURBS form only supplies the knots; points are evaluated on the curve itself, so the
    // knot values are read as its own parameters.
    CatiaCurveEval eval(curve);
    cat_SampleCurve(out, first, eval, tolerance);
    return out;
}

namespace mc {

// The values are in the face's own parameters, before any exchange or scaling. Setting them also
// switches on the clamping in Finish.
void CDomain::SetDomain(double u0, double u1, double v0, double v1)
{
    m_domain[0] = u0;
    m_domain[1] = u1;
    m_domain[2] = v0;
    m_domain[3] = v1;
    m_domainSet = true;
}

bool CDomain::GetDomain(double* u0, double* u1, double* v0, double* v1) const
{
    if (!m_domainSet) return false;
    *u0 = m_domain[0];
    *u1 = m_domain[1];
    *v0 = m_domain[2];
    *v1 = m_domain[3];
    return true;
}

// Takes over everything from the other domain except the base surface and its face reference,
// which stay this object's own. Members added to the class are copied too unless they are saved
// and restored here.
void CDomain::CopyFrom(const CDomain& other)
{
    db_list_ent_type* keep_base = base;
    const Cat5FaceReference keep_reference = reference;
    const bool keep_filled = reference_filled;
    *this = other;
    base = keep_base;
    reference = keep_reference;
    reference_filled = keep_filled;
}

// Never returns, and callers rely on that: they use the checked pointer straight after the test.
void CDomain::Fail(int code)
{
    status = code;
    throw DomainException{};
}

// Only DomainException stops here; other exceptions pass to the caller. Success is read afterwards
// from GetTrimData, and the reason for a failure from FailureText.
void CDomain::TryBuild(const Kit_SmartPtr<Kit_Face>& face, double tolerance_host)
{
    m_tolerance.SetHostUnits(tolerance_host);
    try {
        Build(face);
    } catch (const DomainException&) {
        m_built = false;
    }
}

void CDomain::Build(const Kit_SmartPtr<Kit_Face>& face)
{
    if (!face) Fail(3);
    // Must precede the sampling, which divides by the range set here and evaluates the surface
    // record read next.
    PrepareParameterMap();
    ReadBaseRecord();
    SampleLoops(face);
    LimitPoints([&] { SampleLoops(face); });
    // A strip narrower than the merge in parameters (0.0065 across, 7 mm by
    // 0.004 mm, on an R20 pulley's teeth) loses its corners to it: its ends
    // are kept apart then, merged only where they coincide.
    if (m_points.size() < 4) {
        m_sameUV = kSameUVExact;
        SampleLoops(face);
    }
    Finish();
}

// Only the host's first parameter is normalised. With exchange that is the face's v, so its range
// comes from the second half of the domain.
void CDomain::PrepareParameterMap()
{
    if (!normalise) return;
    m_offset = exchange ? m_domain[2] : m_domain[0];
    m_end = exchange ? m_domain[3] : m_domain[1];
    m_range = m_end - m_offset;
    // Written as a negation so that a reversed domain or one that is not a number fails too, not
    // just a zero width.
    if (!(m_range >= 1e-16)) Fail(5);
}

// Swaps first and scales second, because the offset and range belong to the parameter that ends up
// first. With both flags set and v running from 10 to 30, (5, 20) becomes (20, 5) and then (0.5,
// 5).
std::pair<double, double> CDomain::ToHostUV(double u, double v) const
{
    if (exchange) std::swap(u, v);
    if (normalise) u = (u - m_offset) / m_range;
    return {u, v};
}

void CDomain::ReadBaseRecord()
{
    zero_ent(m_baseRecord);
    if (base == nullptr || get_ent_from_eptr(base, &m_baseRecord) != 0 ||
        m_baseRecord.kind != ENT_SURFACE) {
        Fail(3);
    }
}

// Coarsens the tolerance until the count falls below kTrimPointsEnlarge, and fails if it is still
// at or over kTrimPointsRefused. A count between the two limits is accepted with a warning. The
// coarser tolerance stays in force for later sampling of this face.
void CDomain::LimitPoints(const std::function<void()>& resample)
{
    int n = static_cast<int>(m_points.size());
    if (n < kTrimPointsEnlarge) return;
    for (int pass = 0; pass < kMaxEnlargePasses && n >= kTrimPointsEnlarge; ++pass) {
        m_tolerance.SetHostUnits(m_tolerance.GetHostUnits() * 2);
        resample();
        const int now = static_cast<int>(m_points.size());
        const bool lowered = now < n;
        n = now;
        // When doubling no longer lowers the count, further passes would most likely be wasted.
        if (!lowered) break;
    }
    if (n >= kTrimPointsRefused) {
        cat5_LogError(
            "Too many trim points to create the trimmed surface (nb_boundaries=%d, "
            "nb_trim_pts=%d)",
            m_loopCount, n);
        Fail(1);
    }
    cat5_LogWarning(
        "Trim points limit exceeded for a face, chordaltolerance locally lowered "
        "to %lf (reduced_nb_trim_pts=%d)",
        m_tolerance.GetHostUnits(), n);
}

// Starts from empty lists, so it can be run again after the tolerance or the merge distance
// changes.
void CDomain::SampleLoops(const Kit_SmartPtr<Kit_Face>& face)
{
    m_points.clear();
    m_boundaries.clear();
    m_loopCount = face->GetNumChildren();
    const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    m_surface = surface.get();
    // The raw pointer is valid only while the local smart pointer lives. The guard clears it on
    // every way out, including a throw from Fail, and runs before the smart pointer is released.
    struct Forget {
        Kit_Surface*& surface;
        ~Forget() { surface = nullptr; }
    } forget{m_surface};
    for (int i = 0; i < m_loopCount; ++i) {
        Kit_SmartPtr<Kit_Loop> loop;
        if (face->GetLoop(i, loop) != kitNoError || !loop) Fail(3);
        AddLoop(loop);
    }
}

// Collects one run for each coedge, chains them, then joins them into one closed polygon appended
// to m_points.
void CDomain::AddLoop(const Kit_SmartPtr<Kit_Loop>& loop)
{
    // A loop of one vertex bounds nothing.
    if (loop->IsVertexLoop()) return;
    const int coedges = loop->GetNumChildren();
    if (coedges <= 0) Fail(3);
    const std::size_t s = m_points.size();
    std::vector<Cat5TrimRun> runs(static_cast<std::size_t>(coedges));
    for (int i = 0; i < coedges; ++i) {
        Kit_SmartPtr<Kit_Coedge> coedge;
        std::uint8_t orientation = 1;
        if (loop->GetCoedge(i, coedge, orientation) != kitNoError || !coedge) Fail(4);
        Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
        if (!pcurve) Fail(6);
        AddCoedge(coedge, pcurve, runs[static_cast<std::size_t>(i)], orientation == 0);
    }
    cat5_ChainTrimRuns(runs);
    for (const Cat5TrimRun& run : runs) {
        const Cat5TrimPoints& list = run.uv;
        // Where two runs meet, the earlier run's last point gives way to the next run's first. The
        // size test keeps the points of the loops before this one untouched.
        if (!list.empty() && m_points.size() > s &&
            SameUV(m_points.back(), list.front(), m_sameUV)) {
            m_points.pop_back();
        }
        m_points.insert(m_points.end(), list.begin(), list.end());
    }
    const std::size_t count = m_points.size() - s;
    // The polygon is closed by repeating its first point, unless its ends already coincide within
    // the merge distance.
    if (count >= 2 && !SameUV(m_points.back(), m_points[s], m_sameUV))
        m_points.push_back(m_points[s]);
    const std::size_t total = m_points.size() - s;
    // A loop that collapsed to one point bounds nothing either: its points
    // go and it gets no boundary (whose count would be -1).
    if (total < 2) {
        m_points.resize(s);
        return;
    }
    // Stores the index of the first point and the number of points less two: a loop of 5 points
    // starting at index 10 becomes (10, 3).
    m_boundaries.emplace_back(static_cast<int>(s), static_cast<int>(total) - 2);
}

// The 3D point comes from the host's surface record, not the kit surface, so deviations can be
// compared with the tolerance in host units.
CDomain::Sample CDomain::EvalSample(Kit_Curve& pcurve, double t)
{
    Sample sample;
    sample.t = t;
    Kit_pnt q;
    pcurve.EvaluatePoint(t, q);
    const auto [u, v] = ToHostUV(q.x, q.y);
    sample.uv[0] = u;
    sample.uv[1] = v;
    MCSurfEval eval(&m_baseRecord.surf);
    eval.Eval(sample.uv, sample.p);
    return sample;
}

// Adds the points needed strictly between a and b, in order; the ends are the caller's to add. The
// test takes the surface point at the middle of the straight parameter segment and measures how
// far it lies from the 3D line through a and b.
void CDomain::RefineSpan(Kit_Curve& pcurve, const Sample& a, const Sample& b, int depth,
                         Cat5TrimPoints& list)
{
    if (depth > kMaxRefineDepth) return;
    const double mid[3] = {(a.uv[0] + b.uv[0]) / 2, (a.uv[1] + b.uv[1]) / 2, 0};
    double m[3];
    MCSurfEval eval(&m_baseRecord.surf);
    eval.Eval(mid, m);
    double dir[3], rel[3];
    double len = 0;
    for (int c = 0; c < 3; ++c) {
        dir[c] = a.p[c] - b.p[c];
        rel[c] = a.p[c] - m[c];
        len += dir[c] * dir[c];
    }
    len = std::sqrt(len);
    double deviation;
    if (len > 0) {
        // With a unit direction, the length of the cross product is the distance from the line.
        // For a = (0, 0, 0), b = (10, 0, 0) and m = (5, 0.2, 0) it is 0.2.
        for (double& x : dir) x /= len;
        const double cx = dir[1] * rel[2] - dir[2] * rel[1];
        const double cy = dir[2] * rel[0] - dir[0] * rel[2];
        const double cz = dir[0] * rel[1] - dir[1] * rel[0];
        deviation = std::sqrt(cx * cx + cy * cy + cz * cz);
    } else {
        // The ends coincide in 3D, as on a closed edge, so there is no line and the distance to
        // that point is taken.
        deviation = std::sqrt(rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2]);
    }
    if (!(deviation > m_tolerance.GetHostUnits())) return;
    // The new point is taken on the p-curve, at its middle parameter, so halving follows the true
    // curve and not the chord.
    const Sample s = EvalSample(pcurve, (a.t + b.t) / 2);
    RefineSpan(pcurve, a, s, depth + 1, list);
    list.emplace_back(s.uv[0], s.uv[1]);
    RefineSpan(pcurve, s, b, depth + 1, list);
}

// Samples the edge curve and carries the parameters linearly to the p-curve. The coedge's own
// orientation says how it runs along the edge, and backwards says that the loop takes the coedge
// in reverse.
void CDomain::AddCoedge(const Kit_SmartPtr<Kit_Coedge>& coedge,
                        const Kit_SmartPtr<Kit_Curve>& pcurve, Cat5TrimRun& run, bool backwards)
{
    Cat5TrimPoints& list = run.uv;
    Kit_SmartPtr<Kit_Edge> edge;
    if (coedge->GetEdge(edge) != kitNoError || !edge) Fail(4);
    Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true);
    if (!curve) Fail(6);
    std::vector<double> params = cat5_SampleEdgeParams(curve, kEdgeSampleMargin * m_tolerance.mm());
    if (params.empty()) Fail(6);
    double a = curve->GetStartParameter(), b = curve->GetEndParameter();
    const bool forward = coedge->GetOrientation() != 0;
    if (!forward) std::swap(a, b);
    // The list must follow the loop. With an edge over 0 to 4 sampled at 0, 1, 4, a p-curve over 0
    // to 1 and a coedge against its edge, a = 4 and b = 0: the reversed list 4, 1, 0 maps to 0,
    // 0.75, 1.
    if ((forward && backwards) || (!forward && !backwards)) {
        std::reverse(params.begin(), params.end());
    }
    double c = pcurve->GetStartParameter(), d = pcurve->GetEndParameter();
    const std::size_t n = params.size();
    const bool degenerate = !(std::fabs(b - a) > 1e-300);
    // A p-curve turned the wrong way (two edges that meet at both ends
    // chain either way round) would trim the face to the wrong side.
    if (!degenerate &&
        (backwards ? RunsAgainstEdge(*curve, params.front(), params.back(), *pcurve, d, c)
                   : RunsAgainstEdge(*curve, params.front(), params.back(), *pcurve, c, d))) {
        std::swap(c, d);
    }
    Sample previous;
    for (std::size_t k = 0; k < n; ++k) {
        double t;
        if (degenerate) {
            // An edge whose ends share one parameter: spread the samples
            // evenly along the p-curve instead of dividing by zero.
            const double f = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
            t = backwards ? d - f * (d - c) : c + f * (d - c);
        } else {
            t = (params[k] - a) / (b - a) * (d - c) + c;
        }
        const Sample sample = EvalSample(*pcurve, t);
        // The 3D ends are kept for chaining, which trusts them before the parameters.
        if (k == 0) std::copy(sample.p, sample.p + 3, run.first.begin());
        if (k + 1 == n) std::copy(sample.p, sample.p + 3, run.last.begin());
        // Refinement comes before the sample is appended, which keeps the list in running order.
        if (k > 0) RefineSpan(*pcurve, previous, sample, 0, list);
        list.emplace_back(sample.uv[0], sample.uv[1]);
        previous = sample;
    }
}

// Tells whether the p-curve followed from p0 to p1 fits the edge clearly worse than followed from
// p1 to p0. For a straight edge of length 10 with the p-curve turned round, along is 10 + 5 + 5 +
// 10 = 30 and against is 0. A failed evaluation gives false, which leaves the p-curve as it is.
bool CDomain::RunsAgainstEdge(Kit_Curve& edge, double e0, double e1, Kit_Curve& pcurve, double p0,
                              double p1) const
{
    if (m_surface == nullptr) return false;
    const auto on_surface = [&](double t, Kit_pnt& out) {
        Kit_pnt q;
        return pcurve.EvaluatePoint(t, q) == kitNoError &&
               m_surface->EvaluatePoint(q.x, q.y, out) == kitNoError;
    };
    // Ends and quarters: the quarters tell the way round a closed edge.
    double along = 0, against = 0;
    // The middle is left out because it is the same point either way.
    for (const double f : {0.0, 0.25, 0.75, 1.0}) {
        Kit_pnt e, same, other;
        if (edge.EvaluatePoint(e0 + f * (e1 - e0), e) != kitNoError ||
            !on_surface(p0 + f * (p1 - p0), same) || !on_surface(p1 + f * (p0 - p1), other)) {
            return false;
        }
        along += (e - same).Norm();
        against += (e - other).Norm();
    }
    if (!std::isfinite(along) || !std::isfinite(against)) return false;
    // Asks for a clear win, so a near tie, or two sums of zero, turns nothing.
    return against < 0.5 * along;
}

void CDomain::Finish()
{
    // The domain goes through the same exchange and scaling as the points, or the clamp would
    // compare different parameters.
    double box[4] = {m_domain[0], m_domain[2], m_domain[1], m_domain[3]};  // u0 v0 u1 v1
    if (exchange) {
        box[0] = m_domain[2];
        box[1] = m_domain[0];
        box[2] = m_domain[3];
        box[3] = m_domain[1];
    }
    if (normalise) {
        box[0] = (box[0] - m_offset) / m_range;
        box[2] = (box[2] - m_offset) / m_range;
    }
    if (m_points.size() < 4) Fail(2);
    if (m_domainSet) {
        // The bounds are sorted because std::clamp requires the lower one first.
        const double lo0 = std::min(box[0], box[2]), hi0 = std::max(box[0], box[2]);
        const double lo1 = std::min(box[1], box[3]), hi1 = std::max(box[1], box[3]);
        for (auto& [u, v] : m_points) {
            u = std::clamp(u, lo0, hi0);
            v = std::clamp(v, lo1, hi1);
        }
    }
    cat_ResampleCurve(m_points, m_boundaries);
    m_built = true;
}

const char* CDomain::FailureText() const
{
    switch (status) {
        case 0:
            // A built trim without a failure code is turned down by GetTrimData only for its
            // number of points.
            return m_built ? "too many trim points" : "the trim was not built";
        case 1:
            return "too many trim points";
        case 2:
            return "fewer than 4 trim points";
        case 3:
            return "no face, loop or base surface to trim";
        case 4:
            return "a coedge or edge without its curve";
        case 5:
            return "a domain without width";
        case 6:
            return "an edge without a parameter-space curve or samples";
        case 7:
            return "a loop segment against its curve";
        default:
            return "trim failure";
    }
}

// Packs the points first, as two doubles each, then the boundaries, as two 16-bit integers each: 5
// points and 1 boundary take 84 bytes. The outputs are untouched when it returns false. The limit
// is tested again because Finish resamples the points after LimitPoints has counted them.
bool CDomain::GetTrimData(std::vector<std::uint8_t>* buffer, int* points, int* boundaries) const
{
    if (status != 0 || !m_built ||
        m_points.size() >= static_cast<std::size_t>(kTrimPointsRefused)) {
        return false;
    }
    buffer->assign(m_points.size() * 16 + m_boundaries.size() * 4, 0);
    std::uint8_t* out = buffer->data();
    for (const auto& [u, v] : m_points) {
        std::memcpy(out, &u, 8);
        std::memcpy(out + 8, &v, 8);
        out += 16;
    }
    for (const auto& [first, count] : m_boundaries) {
        // The first index and the count fit 16 bits only while kTrimPointsRefused is no greater
        // than 32768.
        const std::int16_t f = static_cast<std::int16_t>(first);
        const std::int16_t c = static_cast<std::int16_t>(count);
        std::memcpy(out, &f, 2);
        std::memcpy(out + 2, &c, 2);
        out += 4;
    }
    *points = static_cast<int>(m_points.size());
    *boundaries = static_cast<int>(m_boundaries.size());
    return true;
}

}  // namespace mc
