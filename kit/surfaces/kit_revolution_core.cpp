/*
 * Sweeps a profile curve about an axis. Kit_RevolutionCore holds the frame and the profile and
 * does the geometry, while Kit_RevolutionBase puts it behind the surface interface and adds the
 * cache. Points and derivatives are closed forms; Convert builds a NURBS surface without weights,
 * whose circles are quintic fits and therefore approximate. Both ways take their sense of rotation
 * from TurningAxis and have to stay in agreement. A profile must be in place first: without one,
 * evaluation returns an error and conversion an empty pointer.
 */
#include "kit/surfaces/kit_revolution_core.h"

#include <cmath>

#include "kit/base/kit_matrix.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_conic.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_surface_utils.h"

namespace {

// Each circle gets 3 * n + 3 control points for n segments, a count that belongs to this degree;
// changing one means changing the other.
constexpr int kCircleDegree = 5;
// Most samples a rational profile is refitted through: the fit inverts a
// dense square matrix of that size.
constexpr std::uint32_t kMaxRefitSamples = 1000;

// Takes its argument by value, so the caller's vector keeps its length.
Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

// Centre and the two half-axes of the circle through p about the axis.
struct Circle {
    Kit_pnt centre;
    // Perpendicular and equally long, so centre + r cos + w sin stays on the circle and turns from
    // r towards w.
    Kit_vec r, w;
};

// The axis must have unit length, or w would not be as long as r. For p = (3, 0, 5) and the z axis
// the centre is (0, 0, 5), r = (3, 0, 0) and w = (0, 3, 0). A point on the axis gives zero r and
// w, a circle shrunk to one point.
Circle CircleThrough(const Kit_pnt& p, const Kit_pnt& origin, const Kit_vec& axis)
{
    Circle c;
    Kit_ProjectPointOnLine(c.centre, p, origin, origin + axis);
    c.r = p - c.centre;
    c.w = axis.Cross(c.r);
    return c;
}

void Knots(const Kit_NurbsCurve& curve, Kit_tab<double>& knots, Kit_tab<std::uint8_t>& mults)
{
    for (int i = 0; i < curve.GetNumKnots(); ++i) {
        knots.push_back(curve.GetKnotValue(i));
        mults.push_back(static_cast<std::uint8_t>(curve.GetMultiplicity(i)));
    }
}

// The curve of that degree and expanded knots through the samples, from the
// inverted basis matrix; any degree (the profile may be a degree-1 line).
Kit_SmartPtr<Kit_NurbsCurve> Fit(const Kit_tab<Kit_pnt>& samples, int count, int degree,
                                 const Kit_tab<double>& knots, Kit_matrix& inverse)
{
    unsigned rows = 0, cols = 0;
    inverse.GetDimensions(rows, cols);
    // The inverse must be count by count and the knots must number count + degree + 1. Extra
    // samples are tolerated, but just the first count of them are used.
    if (static_cast<int>(samples.size()) < count || rows != unsigned(count) ||
        cols != unsigned(count) || static_cast<int>(knots.size()) != count + degree + 1) {
        return nullptr;
    }
    Kit_tab<Kit_pnt> points;
    for (int j = 0; j < count; ++j) {
        Kit_pnt p(0.0, 0.0, 0.0);
        // The samples are the basis matrix times the control points, so row j of the inverse
        // applied to the samples gives control point j. The matrix depends on parameters and knots
        // alone, which lets callers reuse one inverse for many curves.
        for (int k = 0; k < count; ++k) p += samples[k] * inverse.at(j, k);
        points.push_back(p);
    }
    return Kit_NurbsCurve::createFromData(degree, knots, points, Kit_tab<double>());
}

}  // namespace

// Nothing is stored until the tests pass, so a refused frame leaves the record as it was. The
// profile is shared with the caller and not copied, and yDirection is not tested against the other
// two.
bool Kit_RevolutionCore::SetFrame(const Kit_SmartPtr<Kit_Curve>& profile, const Kit_pnt& origin,
                                  const Kit_vec& axis, const Kit_vec& xDirection,
                                  const Kit_vec& yDirection)
{
    if (!profile) return false;
    const Kit_vec a = Unit(axis), x = Unit(xDirection);
    if (std::fabs(a.Dot(x)) > 1e-10) return false;
    record.profile = profile;
    record.axis = a;
    record.origin = origin;
    record.yDirection = Unit(yDirection);
    record.xDirection = x;
    return true;
}

// The profile is cloned because Transform moves it in place; with a shared one, moving the copy
// would move the original as well.
void Kit_RevolutionCore::CopyFrom(const Kit_RevolutionCore& other)
{
    record.axis = other.record.axis;
    record.origin = other.record.origin;
    record.yDirection = other.record.yDirection;
    record.xDirection = other.record.xDirection;
    record.profile = other.record.profile ? Kit_CloneCurve(other.record.profile) : nullptr;
}

// Fills a missing y direction on first use and stores it, which is why the method is not const.
// The result is right-handed, so TurningAxis does not reverse the axis for it.
Kit_vec Kit_RevolutionCore::YDirection()
{
    if (record.yDirection == Kit_vec(0, 0, 0)) {
        record.yDirection = record.axis.Cross(record.xDirection);
    }
    return record.yDirection;
}

Kit_vec Kit_RevolutionCore::TurningAxis() const
{
    Kit_vec a = Unit(record.axis);
    const Kit_vec x = Unit(record.xDirection), y = Unit(record.yDirection);
    // Makes positive angles turn from x towards y. With axis z, x = (1, 0, 0) and y = (0, -1, 0)
    // the triple product is -1, so the axis becomes -z, and -z x x is indeed y. A zero y gives no
    // sense of its own and leaves the axis alone.
    if (!(y == Kit_vec(0, 0, 0)) && a.Cross(x).Dot(y) < 0) a = -a;
    return a;
}

Kit_ErrorStatus Kit_RevolutionCore::PointAt(double angle, double t, Kit_pnt& point) const
{
    if (!record.profile) return kitErrorNullPointer;
    Kit_pnt p;
    const Kit_ErrorStatus status = record.profile->EvaluatePoint(t, p);
    if (status != kitNoError) return status;
    // The angle is counted from the profile point itself and not from xDirection, so angle 0
    // returns the profile.
    const Circle c = CircleThrough(p, record.origin, TurningAxis());
    point = c.centre + c.r * std::cos(angle) + c.w * std::sin(angle);
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionCore::Derivatives(double angle, double t, bool angleFirst, int maxI,
                                                int maxJ, int maxOrder, Kit_vec* vectors) const
{
    if (!record.profile) return kitErrorNullPointer;
    const Kit_vec A = TurningAxis();
    Kit_pnt C[3];
    record.profile->EvaluatePoint(t, C[0]);
    Kit_vec d1, d2;
    record.profile->EvaluateNthDerivative(t, 1, d1);
    record.profile->EvaluateNthDerivative(t, 2, d2);
    C[1] = d1;
    C[2] = d2;
    // Splits the profile point and its two derivatives into a part along the axis (a0, a1, a2) and
    // a radial part (R). The surface is then Q0 + R cos + W sin, where rotation affects R and W
    // alone.
    const double a0 = (C[0] - record.origin).Dot(A), a1 = C[1].Dot(A), a2 = C[2].Dot(A);
    const Kit_pnt Q0 = record.origin + A * a0;
    const Kit_vec R[3] = {C[0] - Q0, C[1] - A * a1, C[2] - A * a2};
    const Kit_vec W[3] = {A.Cross(R[0]), A.Cross(R[1]), A.Cross(R[2])};
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i <= maxI; ++i) {
        for (int j = 0; j <= maxJ; ++j) {
            // Entries above maxOrder are skipped and keep what the caller had put there.
            if (i + j > maxOrder) continue;
            // Orders in the angle (k) and in the profile (l).
            const int k = angleFirst ? i : j, l = angleFirst ? j : i;
            Kit_vec v;
            if (k == 0 && l == 0) {
                v = Q0 + R[0] * c + W[0] * s;
            } else if (k == 0 && l <= 2) {
                // The axial part moves with the profile parameter, so it appears in these orders;
                // the origin is constant and drops out.
                v = A * (l == 1 ? a1 : a2) + R[l] * c + W[l] * s;
            } else if (k == 1 && l <= 1) {
                // Differentiating by the angle removes the axial part and turns cos, sin into
                // -sin, cos. The case l = 1 is the mixed derivative.
                v = R[l] * -s + W[l] * c;
            } else if (k == 2 && l == 0) {
                v = R[0] * -c - W[0] * s;
            } else {
                // Reached from total order 3 on, for example two in the angle and one in the
                // profile. Entries computed before it have already been written.
                return kitErrorNotYetImplemented;
            }
            // Rows run over i with maxJ + 1 entries each: for maxJ = 2 the pair (1, 0) goes to
            // index 3. The caller provides (maxI + 1) * (maxJ + 1) vectors.
            vectors[i * (maxJ + 1) + j] = v;
        }
    }
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RevolutionCore::Convert(const double angles[2],
                                                           const double profileRange[2],
                                                           int segments, bool angleInU,
                                                           int sourceType) const
{
    if (!record.profile) return nullptr;
    // Both ranges must be finite, and the profile range must also stay below kKitUnbounded, since
    // an endless profile has no finite net.
    for (int k = 0; k < 2; ++k) {
        if (!std::isfinite(angles[k]) || !std::isfinite(profileRange[k])) return nullptr;
        if (std::fabs(profileRange[k]) >= kKitUnbounded) return nullptr;
    }
    // The profile is trimmed on a copy: the shared curve keeps its own trim.
    Kit_SmartPtr<Kit_Curve> profile = Kit_CloneCurve(record.profile);
    if (!profile) return nullptr;
    // The trim is set before ToNurbs so that the conversion covers the requested range.
    profile->SetTrimParameters(profileRange[0], profileRange[1]);
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = profile->ToNurbs();
    if (!nurbs) return nullptr;

    // Profile direction. Turning a point about the axis is an affine map,
    // so a polynomial profile is swept exactly by turning its control
    // points. A rational one is first refitted by a polynomial curve
    // through samples (circles are then built through the samples and
    // fitted across).
    const bool refit = nurbs->IsRational();
    Kit_tab<double> profileParameters, profileKnots;
    Kit_tab<Kit_pnt> samples;
    Kit_matrix profileInverse;
    Kit_ErrorStatus status = kitNoError;
    int p = nurbs->GetDegree();
    if (refit) {
        if (Kit_NurbsCurveRefitLayout(nurbs, 1, profileParameters, profileKnots, p) != kitNoError) {
            return nullptr;
        }
        if (profileParameters.size() > kMaxRefitSamples) return nullptr;
        Kit_SampleCurveAt(Kit_SmartPtr<Kit_Curve>(nurbs), profileParameters, samples);
        Kit_NurbsBasisMatrix(static_cast<int>(profileParameters.size()), p, profileParameters,
                             profileKnots, profileInverse, status);
        // The inverse has one column for each parameter, so a lost sample would make the later
        // fits across the profile impossible.
        if (status != kitNoError || samples.size() != profileParameters.size()) return nullptr;
    } else {
        // These points generally lie off the profile, yet they may be turned like points on it,
        // for the reason given above.
        for (const Kit_pnt& pt : nurbs->GetControlPoints()) samples.push_back(pt);
    }
    const int m = static_cast<int>(samples.size());

    const Kit_vec A = TurningAxis();
    std::vector<Circle> circles;
    double largest = 0.0;
    for (const Kit_pnt& pt : samples) {
        circles.push_back(CircleThrough(pt, record.origin, A));
        // One knot vector serves every circle, so the largest radius is the one that sets the
        // number of segments.
        largest = std::max(largest, circles.back().r.Norm());
    }
    int n = segments;
    if (n < 1) Kit_ArcSegmentCount(largest, angles[0], angles[1], n);
    // Whatever the count came to, one segment remains, so q is at least 6, the fewest control
    // points a quintic can have.
    if (n < 1) n = 1;
    Kit_tab<double> circleParameters, circleKnots;
    Kit_AppendSampleParameters(n, angles[0], angles[1], 1.0, circleParameters);
    Kit_AppendSegmentKnots(n, angles[0], angles[1], 1.0, circleKnots);
    // Must agree with the two lists appended above. For n = 4 there are 15 control points and Fit
    // expects 15 + 5 + 1 = 21 knots.
    const int q = 3 * n + 3;
    Kit_matrix circleInverse;
    // Inverted once and used for each circle, which works because they are all sampled at the same
    // angles.
    Kit_NurbsBasisMatrix(q, kCircleDegree, circleParameters, circleKnots, circleInverse, status);
    if (status != kitNoError) return nullptr;

    // One fitted circle per profile point, all on one knot vector.
    std::vector<Kit_SmartPtr<Kit_NurbsCurve>> fitted;
    for (const Circle& c : circles) {
        Kit_tab<Kit_pnt> points;
        for (double angle : circleParameters) {
            points.push_back(c.centre + c.r * std::cos(angle) + c.w * std::sin(angle));
        }
        fitted.push_back(Fit(points, q, kCircleDegree, circleKnots, circleInverse));
        if (!fitted.back() || fitted.back()->GetNumPoints() != q) return nullptr;
    }
    // net[h][k]: control point h of the circles, k along the profile.
    std::vector<std::vector<Kit_pnt>> net(q);
    Kit_tab<double> profileValues;
    Kit_tab<std::uint8_t> profileMults;
    // For a polynomial profile the row is finished once collected. For a refitted one its entries
    // still belong to samples along the profile, so a second fit turns them into control points in
    // that direction too.
    for (int h = 0; h < q; ++h) {
        for (const auto& g : fitted) net[h].push_back(g->GetControlPoints()[h]);
        if (!refit) continue;
        Kit_tab<Kit_pnt> points;
        for (const Kit_pnt& pt : net[h]) points.push_back(pt);
        Kit_SmartPtr<Kit_NurbsCurve> across = Fit(points, m, p, profileKnots, profileInverse);
        if (!across || across->GetNumPoints() != m) return nullptr;
        net[h] = across->GetControlPoints();
        // The curves fitted across share profileKnots, so the first one supplies the knots for the
        // whole surface.
        if (h == 0) Knots(*across, profileValues, profileMults);
    }
    // Without a refit the net follows the profile's own control points, so its own knots belong to
    // it.
    if (!refit) Knots(*nurbs, profileValues, profileMults);

    Kit_tab<double> angleKnots;
    Kit_tab<std::uint8_t> angleMults;
    Knots(*fitted[0], angleKnots, angleMults);
    Kit_tab<Kit_tab<Kit_pnt>> rows;
    // Create takes the outer index of the net as u. With the angle in u the rows are the h rows as
    // they stand; otherwise the net is transposed below, and degrees, knots and multiplicities
    // change places with it.
    if (angleInU) {
        for (int h = 0; h < q; ++h) {
            Kit_tab<Kit_pnt> row;
            for (const Kit_pnt& pt : net[h]) row.push_back(pt);
            rows.push_back(row);
        }
        return Kit_NurbsSurface::Create(kCircleDegree, p, angleKnots, profileValues, angleMults,
                                        profileMults, rows, {}, sourceType);
    }
    for (int k = 0; k < m; ++k) {
        Kit_tab<Kit_pnt> row;
        for (int h = 0; h < q; ++h) row.push_back(net[h][k]);
        rows.push_back(row);
    }
    return Kit_NurbsSurface::Create(p, kCircleDegree, profileValues, angleKnots, profileMults,
                                    angleMults, rows, {}, sourceType);
}

void Kit_RevolutionCore::Transform(const Kit_transfo& placement)
{
    // Moves the profile object itself, so another holder of the same curve sees it move.
    if (record.profile) record.profile->Transform(placement);
    record.axis = Kit_transfo::applyToDir(placement, record.axis);
    record.xDirection = Kit_transfo::applyToDir(placement, record.xDirection);
    record.yDirection = Kit_transfo::applyToDir(placement, record.yDirection);
    // A mirror leaves the frame left-handed, which every evaluator takes as
    // it is: reversing the axis would run the closed forms along the
    // profile's mirror image.
    record.origin = Kit_transfo::applyToPoint(placement, record.origin);
}

Kit_ErrorStatus Kit_RevolutionCore::Serialize(Kit_Stream& stream)
{
    // A read goes into a copy that replaces the record at the end, so a failure on the way does
    // not leave a half-read frame behind.
    Kit_RevolutionSurfaceRecord copy = record;
    Kit_SerializePoint(stream, copy.origin);
    Kit_SerializePoint(stream, copy.axis);
    Kit_SerializePoint(stream, copy.xDirection);
    Kit_SerializePoint(stream, copy.yDirection);
    if (stream.Failed()) return stream.Status();
    const Kit_ErrorStatus status = Kit_Curve::SerializeAny(stream, copy.profile);
    if (status != kitNoError) return status;
    if (!stream.IsWriting()) record = copy;
    return kitNoError;
}

int Kit_RevolutionCore::Size() const
{
    // Four vectors, the profile pointer and the record pointer.
    return 4 * 24 + 8 + (record.profile ? record.profile->GetSize() : 0);
}

Kit_RevolutionBase::Kit_RevolutionBase(const Kit_RevolutionBase& other) : Kit_Surface(other)
{
    // Gives the new surface a profile of its own.
    m_core.CopyFrom(other.m_core);
}

int Kit_RevolutionBase::GetSize() const { return Kit_Surface::GetSize() + m_core.Size(); }

Kit_ErrorStatus Kit_RevolutionBase::Transform(const Kit_transfo& placement)
{
    // The cached patch was made from the old position and has to go along with it.
    m_core.Transform(placement);
    ClearCache();
    return kitNoError;
}

Kit_ErrorStatus Kit_RevolutionBase::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Surface::Serialize(stream);
    if (status != kitNoError) return status;
    return m_core.Serialize(stream);
}

Kit_ErrorStatus Kit_RevolutionBase::EvaluatePartialDerivative(const double& u, const double& v,
                                                              int i, int j, Kit_vec& vector,
                                                              int mode)
{
    // Tested before the table is sized, because a negative order would turn into a huge unsigned
    // count.
    if (i < 0 || j < 0) return kitErrorOutOfRange;
    // Asks for the whole table up to (i, j) and takes its last entry, which is the wanted one: i =
    // j = 1 makes 4 vectors and the result is index 3. On an error the caller's vector is left
    // alone.
    std::vector<Kit_vec> table(static_cast<std::size_t>(i + 1) * (j + 1), Kit_vec(0, 0, 0));
    const Kit_ErrorStatus status = EvaluateDerivatives(u, v, i, j, i + j, table.data(), mode);
    if (status == kitNoError) vector = table.back();
    return status;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_RevolutionBase::RevolutionToNurbs(const double* given,
                                                                     bool angleInU, int segments)
{
    const Kit_SmartPtr<Kit_Curve>& profile = m_core.record.profile;
    // An untrimmed line has no ends, so with neither a box nor a trim there is nothing to bound
    // the patch.
    if (given == nullptr && !IsTrimmed() && profile && !profile->IsTrimmed() &&
        profile->GetType() == kitClassLine) {
        return nullptr;
    }
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) {
        double box[4];
        GetTrimUVBox(box);
        if (given != nullptr) {
            for (int k = 0; k < 4; ++k) box[k] = given[k];
        }
        // Offsets into u0, u1, v0, v1: with the angle in v, the angles are box[2] and box[3] and
        // the profile range is box[0] and box[1].
        const int a = angleInU ? 0 : 2, p = angleInU ? 2 : 0;
        const double angles[2] = {box[a], box[a + 1]}, range[2] = {box[p], box[p + 1]};
        Kit_SmartPtr<Kit_NurbsSurface> made =
            m_core.Convert(angles, range, segments, angleInU, GetType());
        // A surface made for a given box is the caller's alone.
        if (given != nullptr || !made) return made;
        cache = made;
    }
    // Runs on each call that returns the cached patch, not just when it is made.
    Kit_GiveAttributes(*this, *cache);
    return cache;
}
