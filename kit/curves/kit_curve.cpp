/*
 * Manages the trim and the cached NURBS and polyline forms common to all curves, and supplies
 * numeric fallbacks for derivatives and bounding boxes. A trim is set either by parameters, which
 * are evaluated to points at once, or by points, whose parameters are found by inversion when
 * first needed. The domain state records which of the two holds, and resolving moves it from
 * points to parameters. Setting a new trim or transforming the curve drops the caches, since they
 * describe the earlier shape.
 */
#include "kit/curves/kit_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"

namespace {

// Adds whole periods to both ends until the later one lies beyond d0.
void ShiftAbove(double d0, double period, double& start, double& end)
{
    // The negated comparison also rejects a NaN period. Infinite ends are left alone because no
    // number of periods would bring them into range.
    if (!(period > 0.0) || !std::isfinite(start) || !std::isfinite(end)) return;
    const double later = std::max(start, end);
    if (later > d0) return;
    // The extra 1 puts the later end strictly beyond d0 even when it starts exactly on it. With d0
    // = 0 and period 1, the pair (-2.5, -1.7) moves by 2 to (-0.5, 0.3); the earlier end may stay
    // below d0.
    const double periods = std::floor((d0 - later) / period) + 1.0;
    start += periods * period;
    end += periods * period;
    // Rounding may leave the later end on d0.
    for (int guard = 0; guard < 2 && d0 >= start && d0 >= end; ++guard) {
        start += period;
        end += period;
    }
}

}  // namespace

void Kit_BoxOfPoints(const Kit_pnt* points, std::size_t count, bool space, Kit_pnt& min,
                     Kit_pnt& max)
{
    // Starting from reversed bounds lets the first point set both corners. With no points the box
    // stays reversed, min above max, and a planar box has z = 0 at both corners.
    Kit_pnt lo(kKitUnbounded, kKitUnbounded, space ? kKitUnbounded : 0.0);
    Kit_pnt hi(-kKitUnbounded, -kKitUnbounded, space ? -kKitUnbounded : 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const Kit_pnt& p = points[i];
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
        if (space) {
            lo.z = std::min(lo.z, p.z);
            hi.z = std::max(hi.z, p.z);
        }
    }
    min = lo;
    max = hi;
}

Kit_Curve::Kit_Curve() = default;

Kit_Curve::Kit_Curve(const Kit_Curve& other) : Kit_Entity(other) { CopyCurveData(other); }

Kit_Curve::~Kit_Curve() = default;

Kit_Curve* Kit_Curve::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Curve>(object);
}

bool Kit_Curve::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

int Kit_Curve::GetSize() const
{
    int size = Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_CurveRecord));
    // The caches count towards the size, so it grows once a NURBS or polyline form has been built.
    if (m_curve.nurbs) size += m_curve.nurbs->GetSize();
    if (m_curve.polyline) size += m_curve.polyline->GetSize();
    return size;
}

void Kit_Curve::CopyCurveData(const Kit_Curve& source)
{
    m_curve.dimension = source.m_curve.dimension;
    m_curve.domainState = source.m_curve.domainState;
    m_curve.startParameter = source.m_curve.startParameter;
    m_curve.endParameter = source.m_curve.endParameter;
    m_curve.startPoint = source.m_curve.startPoint;
    m_curve.endPoint = source.m_curve.endPoint;
    // The caches are cleared before cloning so that none of this curve's former shape survives.
    // Copying a curve onto itself would therefore lose its caches.
    m_curve.nurbs.Clear();
    m_curve.polyline.Clear();
    source.m_curve.nurbs.CloneFrom(m_curve.nurbs);
    source.m_curve.polyline.CloneFrom(m_curve.polyline);
}

void Kit_Curve::DropNurbs() { m_curve.nurbs.Clear(); }

void Kit_Curve::DropCaches()
{
    m_curve.nurbs.Clear();
    m_curve.polyline.Clear();
}

void Kit_Curve::ReverseCaches()
{
    if (m_curve.nurbs) m_curve.nurbs->Reverse();
    if (m_curve.polyline) m_curve.polyline->Reverse();
}

void Kit_Curve::GiveAttributesTo(Kit_Entity& target) const
{
    const Kit_SmartPtr<Kit_Info> own = info();
    // The target gets its own clone, and a curve without info clears what the target had, so
    // removed attributes do not linger on a cached form.
    target.GetRecord()->info =
        own ? Kit_SmartPtr<Kit_Info>(own->Clone()) : Kit_SmartPtr<Kit_Info>();
}

Kit_ErrorStatus Kit_Curve::Transform(const Kit_transfo& placement)
{
    // Only the trim points move here; the trim parameters stay as they are, and a derived class
    // has to transform its own geometry.
    if (IsTrimmed()) {
        m_curve.startPoint = Kit_transfo::applyToPoint(placement, m_curve.startPoint);
        m_curve.endPoint = Kit_transfo::applyToPoint(placement, m_curve.endPoint);
    }
    DropCaches();
    return kitNoError;
}

Kit_ErrorStatus Kit_Curve::SetTrimParameters(double t0, double t1)
{
    // An empty range is refused before anything is changed.
    if (std::fabs(t0 - t1) < 1e-15) return kitErrorCannotCompute;
    const int type = GetType();
    auto reset = [this] {
        m_curve.domainState = kitCurveUntrimmed;
        m_curve.startParameter = 1.0;
        m_curve.endParameter = 0.0;
        m_curve.startPoint = Kit_pnt();
        m_curve.endPoint = Kit_pnt();
    };
    // A line asked for its whole unbounded range goes back to the untrimmed state; other lines
    // continue as ordinary trims.
    if (type == kitClassLine && std::fabs(t1 - kKitUnbounded) < 1e-10 &&
        std::fabs(t0 + kKitUnbounded) < 1e-10) {
        reset();
        DropCaches();
        return kitNoError;
    }
    double d0 = 0.0, d1 = 0.0;
    GetDomain(d0, d1);
    const bool coversStart = d0 > t0 || std::fabs(d0 - t0) < 1e-8;
    const bool coversEnd = d1 < t1 || std::fabs(d1 - t1) < 1e-8;
    // A range that covers the whole domain means no trim at all: on a domain [0, 1], asking for
    // [-0.5, 2] leaves the curve untrimmed. Lines and hyperbolas are excluded and keep the given
    // range as a trim.
    if (coversStart && coversEnd && type != kitClassLine && type != kitClassHyperbola) {
        // Caches of an untrimmed curve already show the full shape and can stay. The test must
        // come before the reset, which erases the old state.
        if (IsTrimmed()) DropCaches();
        reset();
        return kitNoError;
    }
    // An end within 1e-10 of the domain's end is stored as exactly that end, so rounding leaves no
    // sliver.
    double start = std::fabs(d0 - t0) < 1e-10 ? d0 : t0;
    double end = std::fabs(d1 - t1) < 1e-10 ? d1 : t1;
    const bool periodic = IsPeriodic();
    if (periodic && type == kitClassNurbsCurve) ShiftAbove(d0, d1 - d0, start, end);

    // Only these copies are wrapped into the domain for evaluation. The stored ends keep their
    // span across the seam: on a periodic domain [0, 1], a trim from 0.75 to 1.25 is stored that
    // way while its end is evaluated at 0.25.
    double u0 = t0, u1 = t1;
    if (periodic) {
        Kit_WrapPeriodicParameter(u0, d0, d1);
        Kit_WrapPeriodicParameter(u1, d0, d1);
    }
    // Evaluate first: a trim whose points cannot be computed is refused.
    Kit_pnt p0, p1;
    Kit_ErrorStatus status = EvaluatePoint(u0, p0);
    if (status != kitNoError) return status;
    status = EvaluatePoint(u1, p1);
    if (status != kitNoError) return status;

    // Nothing in the record is written before both points are known, so a refused trim leaves the
    // earlier one in place.
    m_curve.startParameter = start;
    m_curve.endParameter = end;
    m_curve.startPoint = p0;
    m_curve.endPoint = p1;
    m_curve.domainState = kitCurveTrimmedByParameters;
    DropCaches();
    return kitNoError;
}

void Kit_Curve::SetTrimPoints(const Kit_pnt& start, const Kit_pnt& end)
{
    const Kit_pnt s = GetStartPoint();
    const Kit_pnt e = GetEndPoint();
    // Unchanged ends keep the domain state, and with it any parameters already resolved and the
    // caches.
    if (start == s && end == e) {
        m_curve.endPoint = end;
        m_curve.startPoint = start;
        return;
    }
    // A closed periodic curve trimmed at one point stays as it is.
    if (start == end && IsPeriodic()) return;
    m_curve.startPoint = start;
    m_curve.endPoint = end;
    // New points: their parameters are found again on demand.
    m_curve.domainState = kitCurveTrimmedByPoints;
    DropCaches();
}

bool Kit_Curve::ResolveTrimPoints()
{
    // A line's inversion refuses a point more than 0.001 off it, yet the
    // foot it gives is where the trim ends: a tolerant edge's vertex lies a
    // few thousandths off its line, and the fallback, the domain's ends,
    // would make the edge an unbounded line.
    const auto parameter = [this](const Kit_pnt& point, double& t) {
        const Kit_ErrorStatus status = InvertPoint(point, t);
        return status == kitNoError ||
               (status == kitErrorCannotCompute && GetType() == kitClassLine && std::isfinite(t));
    };
    // Both parameters go into locals first. If either inversion fails, the record stays trimmed by
    // points and a later request tries again.
    double a = 0.0, b = 0.0;
    if (!parameter(m_curve.startPoint, a)) return false;
    if (!parameter(m_curve.endPoint, b)) return false;
    m_curve.startParameter = a;
    m_curve.endParameter = b;
    m_curve.domainState = kitCurveTrimmedByParameters;
    return true;
}

Kit_ErrorStatus Kit_Curve::UnboundedOrTrimDomain(double& t0, double& t1)
{
    // The result is not checked here because the state tells it: after a failed resolution the
    // test below does not hold and the unbounded range is returned.
    if (m_curve.domainState == kitCurveTrimmedByPoints) ResolveTrimPoints();
    if (m_curve.domainState == kitCurveTrimmedByParameters) {
        t0 = m_curve.startParameter;
        t1 = m_curve.endParameter;
    } else {
        t0 = -kKitUnbounded;
        t1 = kKitUnbounded;
    }
    return kitNoError;
}

double Kit_Curve::GetStartParameter() { return TrimParameter(true); }

double Kit_Curve::GetEndParameter() { return TrimParameter(false); }

double Kit_Curve::TrimParameter(bool start)
{
    // These are references, so the seam correction below is stored in the record and not just
    // returned.
    double& a = m_curve.startParameter;
    double& b = m_curve.endParameter;
    if (m_curve.domainState == kitCurveTrimmedByParameters) return start ? a : b;
    double d0 = 0.0, d1 = 0.0;
    // This branch runs only on the call that resolves the points; later calls find the parameters
    // state and return the stored values unchanged.
    if (m_curve.domainState == kitCurveTrimmedByPoints && ResolveTrimPoints()) {
        // A periodic curve trimmed across its seam: whichever parameter is
        // asked first moves by one period.
        if (b < a && IsPeriodic()) {
            GetDomain(d0, d1);
            if (start) {
                if (std::fabs(b) < 1e-8) {
                    b = d1;
                } else {
                    // On a domain [0, 1] with ends at 0.75 and 0.25, asking for the start first
                    // stores [-0.25, 0.25], while asking for the end first stores [0.75, 1.25].
                    // Both describe the same arc, one period apart.
                    a -= d1 - d0;
                }
            } else if (std::fabs(a - d1) < 1e-8) {
                // A start lying on the domain's far end is the seam itself, so it moves to d0 and
                // the end needs no shift: 1 and 0.25 become [0, 0.25].
                a = d0;
            } else {
                b += d1 - d0;
            }
        }
        return start ? a : b;
    }
    GetDomain(d0, d1);
    return start ? d0 : d1;
}

Kit_pnt Kit_Curve::StartPoint()
{
    // The stored point is returned directly, so a trim by points needs no inversion here.
    if (IsTrimmed()) return m_curve.startPoint;
    Kit_pnt point;
    EvaluatePoint(GetStartParameter(), point);
    return point;
}

Kit_pnt Kit_Curve::EndPoint()
{
    if (IsTrimmed()) return m_curve.endPoint;
    Kit_pnt point;
    EvaluatePoint(GetEndParameter(), point);
    return point;
}

Kit_ErrorStatus Kit_Curve::ReverseTrim()
{
    if (!IsTrimmed()) return kitNoError;
    std::swap(m_curve.startPoint, m_curve.endPoint);
    double d0 = 0.0, d1 = 0.0;
    GetDomain(d0, d1);
    const double oldStart = m_curve.startParameter;
    // Reversal mirrors parameters about the middle of the domain and exchanges the ends, which
    // keeps start below end: on [0, 10] a trim [2, 5] becomes [5, 8].
    m_curve.startParameter = d0 + d1 - m_curve.endParameter;
    m_curve.endParameter = d0 + d1 - oldStart;
    DropNurbs();
    return kitNoError;
}

bool Kit_Curve::IsPeriodic() { return GetType() == kitClassEllipse; }

bool Kit_Curve::IsClosed(double tolerance)
{
    const Kit_pnt s = StartPoint();
    const Kit_pnt e = EndPoint();
    // The comparison is strict, so a tolerance of 0 reports even coinciding ends as open.
    return (e - s).Norm() < tolerance;
}

Kit_ErrorStatus Kit_Curve::EvaluateDerivative(double t, Kit_vec& derivative)
{
    // The difference is taken forwards, except within 2e-6 of the end, where it is taken backwards
    // so that the second point does not pass the end. Dividing by the signed step keeps the
    // derivative pointing towards growing t.
    const double direction = GetEndParameter() < t + 2e-6 ? -1.0 : 1.0;
    const double h = direction * 1e-6;
    Kit_pnt p, q;
    Kit_ErrorStatus status = EvaluatePoint(t, p);
    if (status != kitNoError) return status;
    status = EvaluatePoint(t + h, q);
    if (status != kitNoError) return status;
    const Kit_pnt d = (q - p) / h;
    derivative = Kit_vec(d.x, d.y, d.z);
    return kitNoError;
}

Kit_ErrorStatus Kit_Curve::EvaluatePointAndDerivative(double t, Kit_pnt& point, Kit_vec& derivative)
{
    const Kit_ErrorStatus status = EvaluatePoint(t, point);
    if (status != kitNoError) return status;
    return EvaluateDerivative(t, derivative);
}

void Kit_Curve::Normalize() {}

Kit_ErrorStatus Kit_Curve::EvaluateNthDerivative(double, int, Kit_vec&)
{
    // The base has no general method for higher orders and leaves the output untouched; a class
    // that supports them must override this.
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_Curve::GetBoundingBox(Kit_pnt& min, Kit_pnt& max)
{
    const Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs();
    if (!nurbs) return kitTypeNotSupported;
    const std::vector<Kit_pnt>& points = nurbs->GetControlPoints();
    // With positive weights the control points enclose the NURBS form, so the box contains it but
    // can be larger than the tightest one. Asking for the box may build and cache that form.
    Kit_BoxOfPoints(points.data(), points.size(), GetDimension() > 2, min, max);
    return kitNoError;
}

Kit_ErrorStatus Kit_Curve::GetBoundingBox(Kit_pnt& min, Kit_pnt& max, const Kit_transfo& placement)
{
    const Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs();
    if (!nurbs) return kitTypeNotSupported;
    Kit_transfo inverse(placement);
    // The box is measured in the frame of the placement, so points go through its inverse: with a
    // shift of 10 along x, a control point at x = 12 counts as x = 2.
    inverse.invert();
    bool first = true;
    Kit_pnt lo, hi;
    for (const Kit_pnt& p : nurbs->GetControlPoints()) {
        const Kit_pnt q = Kit_transfo::applyToPoint(inverse, p);
        if (first) {
            lo = hi = q;
            first = false;
            continue;
        }
        // z is always taken into account here, since a planar curve can leave z = 0 once seen from
        // another frame.
        lo = Kit_pnt(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
        hi = Kit_pnt(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    }
    min = lo;
    max = hi;
    return kitNoError;
}
