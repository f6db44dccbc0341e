/*
 * Evaluates, inverts and converts a straight curve given by an origin plus t times a direction
 * whose length is kept, so that length sets the parameter scale. The trim and the cached polyline
 * and NURBS forms sit in m_curve. ToNurbs and the two-point case of GetPolyline fill those caches
 * on first use. Code that changes the direction therefore has to bring trim and caches along, as
 * Reverse and Normalize do.
 */
#include "kit/curves/kit_line.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"

namespace {

// Half length of the segment that stands for an unbounded line: far beyond
// any part, yet small enough that the origin survives in double precision.
constexpr double kUnboundedHalfLength = 1e10;

}  // namespace

Kit_Line::Kit_Line(const Kit_pnt& origin, const Kit_vec& direction)
    : m_origin(origin), m_direction(direction)
{
}

Kit_Line::Kit_Line(const Kit_pnt& start, const Kit_pnt& end)
    : m_origin(start), m_direction(Kit_vec(start, end))
{
    // The direction is the whole difference end - start, so from (0, 0, 0) to (4, 0, 0) the
    // parameter 0.5 gives (2, 0, 0).
    SetTrimParameters(0.0, 1.0);
}

Kit_Line::Kit_Line(const Kit_Line& other)
    : Kit_Curve(other), m_origin(other.m_origin), m_direction(other.m_direction)
{
}

Kit_Line::~Kit_Line() = default;

Kit_SmartPtr<Kit_Line> Kit_Line::create(const Kit_pnt& start, const Kit_pnt& end)
{
    return Kit_SmartPtr<Kit_Line>(new Kit_Line(start, end));
}

Kit_SmartPtr<Kit_Line> Kit_Line::create(const Kit_pnt& origin, const Kit_vec& direction)
{
    return Kit_SmartPtr<Kit_Line>(new Kit_Line(origin, direction));
}

Kit_Line* Kit_Line::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Line>(object); }

bool Kit_Line::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

int Kit_Line::GetSize() const
{
    return Kit_Curve::GetSize() + static_cast<int>(sizeof(m_origin) + sizeof(m_direction));
}

Kit_ErrorStatus Kit_Line::Transform(const Kit_transfo& placement)
{
    Kit_Curve::Transform(placement);
    m_origin = Kit_transfo::applyToPoint(placement, m_origin);
    m_direction = Kit_transfo::applyToDir(placement, m_direction);
    return kitNoError;
}

Kit_ErrorStatus Kit_Line::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    // The base part comes first in the stream; after a failure there, origin and direction are
    // left alone.
    if (status != kitNoError) return status;
    Kit_SerializePoint(stream, m_origin);
    Kit_SerializePoint(stream, m_direction);
    return stream.Status();
}

Kit_Line* Kit_Line::Clone() const { return new Kit_Line(*this); }

Kit_ErrorStatus Kit_Line::GetDomain(double& t0, double& t1)
{
    return UnboundedOrTrimDomain(t0, t1);
}

Kit_ErrorStatus Kit_Line::InvertPoint(const Kit_pnt& point, double& t)
{
    const double squared = m_direction.SquareNorm();
    // Projects onto the line; dividing by the squared length gives t in units of the direction.
    // With origin 0, direction (2, 0, 0) and point (3, 1, 0), t = 6 / 4 = 1.5. A zero direction
    // yields t = 0, the origin. The parameter is written even when the distance test below fails.
    t = squared > 0.0 ? (point - m_origin).Dot(m_direction) / squared : 0.0;
    Kit_pnt foot;
    EvaluatePoint(t, foot);
    return (foot - point).Norm() < 0.001 ? kitNoError : kitErrorCannotCompute;
}

Kit_ErrorStatus Kit_Line::EvaluatePoint(double t, Kit_pnt& point)
{
    point = m_origin + m_direction * t;
    return kitNoError;
}

Kit_ErrorStatus Kit_Line::EvaluateDerivative(double, Kit_vec& derivative)
{
    derivative = m_direction;
    derivative.Normalize();
    return kitNoError;
}

Kit_ErrorStatus Kit_Line::EvaluateNthDerivative(double t, int order, Kit_vec& vector)
{
    // A negative order leaves the vector untouched yet reports success.
    if (order < 0) return kitNoError;
    if (order == 0) {
        Kit_pnt p;
        EvaluatePoint(t, p);
        vector = Kit_vec(p.x, p.y, p.z);
    } else if (order == 1) {
        // Unlike EvaluateDerivative, this keeps the direction's length, the true derivative with
        // respect to t.
        vector = m_direction;
    } else {
        vector = Kit_vec(0.0, 0.0, 0.0);
    }
    return kitNoError;
}

Kit_pnt Kit_Line::GetStartPoint()
{
    if (IsTrimmed()) return StartPoint();
    // A marker, not a point on the line: the coordinates are the same whatever the direction, so
    // callers should check IsTrimmed first.
    return Kit_pnt(-kKitUnbounded, -kKitUnbounded, -kKitUnbounded);
}

Kit_pnt Kit_Line::GetEndPoint()
{
    if (IsTrimmed()) return EndPoint();
    return Kit_pnt(kKitUnbounded, kKitUnbounded, kKitUnbounded);
}

Kit_ErrorStatus Kit_Line::GetBoundingBox(Kit_pnt& min, Kit_pnt& max)
{
    // An unbounded line has no finite box; min and max stay as passed in.
    if (!IsTrimmed()) return kitErrorNotProcessed;
    const Kit_pnt ends[] = {m_curve.startPoint, m_curve.endPoint};
    Kit_BoxOfPoints(ends, 2, GetDimension() >= 3, min, max);
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_Line::GetPolyline(std::uint8_t count, double tolerance)
{
    // A cached polyline is returned whatever count and tolerance ask for.
    if (m_curve.polyline) return m_curve.polyline;
    if (count >= 3) return SamplePolyline(count, tolerance);
    // Without a trim, the polyline covers only t = 0 to 1.
    Kit_pnt a = m_origin;
    Kit_pnt b = m_origin + m_direction;
    if (IsTrimmed()) {
        EvaluatePoint(GetStartParameter(), a);
        EvaluatePoint(GetEndParameter(), b);
    }
    m_curve.polyline = Kit_Polyline::create(a, b);
    return m_curve.polyline;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_Line::ToNurbs()
{
    if (!m_curve.nurbs) {
        Kit_tab<Kit_pnt> points;
        double s = -kKitUnbounded, e = kKitUnbounded;
        if (IsTrimmed()) {
            points.push_back(GetStartPoint());
            points.push_back(GetEndPoint());
            s = GetStartParameter();
            e = GetEndParameter();
        } else {
            // A long segment centred on the origin, parametrised like the line.
            const double norm = m_direction.Norm();
            // Dividing by the length places the ends 1e10 from the origin in distance: a direction
            // of length 2 gives reach 5e9.
            const double reach = norm > 0.0 ? kUnboundedHalfLength / norm : kUnboundedHalfLength;
            points.push_back(m_origin - m_direction * reach);
            points.push_back(m_origin + m_direction * reach);
            s = -reach;
            e = reach;
        }
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsCurve::createPolygon(points);
        // A failed conversion is not cached, so the next call tries again.
        if (!nurbs) return nurbs;
        nurbs->SetSourceCurveType(kClassId);
        nurbs->SetDimension(GetDimension());
        nurbs->Reparametrize(std::min(s, e), std::max(s, e));
        m_curve.nurbs = nurbs;
    }
    // Done on cached curves too, not just new ones.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}

Kit_ErrorStatus Kit_Line::Reverse()
{
    m_direction = Kit_vec(-m_direction.x, -m_direction.y, -m_direction.z);
    if (m_curve.domainState != kitCurveUntrimmed) {
        std::swap(m_curve.startPoint, m_curve.endPoint);
    }
    // Negating the direction negates parameters, so a trim over [2, 5] becomes [-5, -2]: the new
    // start -5 is the old end. A trim by points needs only the swap above.
    if (m_curve.domainState == kitCurveTrimmedByParameters) {
        const double start = m_curve.startParameter;
        m_curve.startParameter = -m_curve.endParameter;
        m_curve.endParameter = -start;
    }
    ReverseCaches();
    return kitNoError;
}

void Kit_Line::Normalize()
{
    const double s = m_direction.Norm();
    // Parameters are read before the direction changes: a trim by points
    // would otherwise be resolved on the new scale.
    const bool trimmed = IsTrimmed();
    const double a = trimmed ? GetStartParameter() : 0.0;
    const double b = trimmed ? GetEndParameter() : 0.0;
    // If the direction cannot be normalized, trim and caches stay as they were.
    if (!m_direction.Normalize()) return;
    DropCaches();
    // Scaling by the old length keeps the ends in place: length 4 turns [0, 1] into [0, 4]. A trim
    // by points becomes one by parameters.
    if (trimmed) SetTrimParameters(s * a, s * b);
}
