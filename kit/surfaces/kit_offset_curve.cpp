/*
 * Represents a curve at a fixed distance from a basis curve, on the side given by tangent x
 * direction. The object holds only the basis, the distance and the direction; points, end points
 * and polylines come from a NURBS form that the surface kernel builds on first use and that is
 * then kept. Trim, transformation and reversal are passed on to the basis, and whatever changes
 * the shape must drop the kept form, or later evaluations would answer for the old curve.
 */
#include "kit/surfaces/kit_offset_curve.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_surface_kernel.h"

// Reads the basis at once, so it must not be null; create checks that. The basis is stored without
// cloning it, and the offset starts out trimmed to the basis's own parameter range.
Kit_OffsetCurve::Kit_OffsetCurve(const Kit_SmartPtr<Kit_Curve>& basis, double distance,
                                 const Kit_pnt& direction)
    : m_distance(distance), m_basis(basis), m_direction(direction)
{
    SetTrimParameters(m_basis->GetStartParameter(), m_basis->GetEndParameter());
}

Kit_OffsetCurve::Kit_OffsetCurve(const Kit_OffsetCurve& other)
    : Kit_Curve(other), m_distance(other.m_distance), m_direction(other.m_direction)
{
    if (other.m_basis) {
        m_basis = Kit_CloneCurve(other.m_basis);
        // Classes the clone table does not list still copy themselves: a
        // copy must never share its basis with the curve it was made from.
        if (!m_basis) other.m_basis.CloneFrom(m_basis);
    }
}

Kit_OffsetCurve::~Kit_OffsetCurve() = default;

Kit_SmartPtr<Kit_OffsetCurve> Kit_OffsetCurve::create(const Kit_SmartPtr<Kit_Curve>& basis,
                                                      const double& distance,
                                                      const Kit_pnt& direction)
{
    // A direction of almost no length leaves the cross product with the tangent without a side to
    // offset to.
    const bool zeroDirection = std::fabs(direction.x) < 1e-8 && std::fabs(direction.y) < 1e-8 &&
                               std::fabs(direction.z) < 1e-8;
    // The distance may be negative, which selects the other side. The negated comparison also
    // refuses NaN.
    if (!basis || zeroDirection || !(std::fabs(distance) >= 1e-10)) {
        return Kit_SmartPtr<Kit_OffsetCurve>();
    }
    return Kit_SmartPtr<Kit_OffsetCurve>(new Kit_OffsetCurve(basis, distance, direction));
}

Kit_OffsetCurve* Kit_OffsetCurve::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_OffsetCurve>(object);
}

bool Kit_OffsetCurve::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

int Kit_OffsetCurve::GetSize() const
{
    return Kit_Curve::GetSize() + (m_basis ? m_basis->GetSize() : 0) +
           static_cast<int>(sizeof(m_distance) + sizeof(m_basis) + sizeof(m_direction));
}

Kit_OffsetCurve* Kit_OffsetCurve::Clone() const { return new Kit_OffsetCurve(*this); }

Kit_ErrorStatus Kit_OffsetCurve::Transform(const Kit_transfo& placement)
{
    if (m_basis) m_basis->Transform(placement);
    // The distance is a length and scales with the basis: 3 under a scale of 2 becomes 6.
    m_distance *= placement.GetScale();
    // The side is tangent x direction: the direction turns with the basis,
    // and over as well where the placement mirrors, since the cross product
    // of two mirrored vectors is the mirror of theirs turned over.
    const Kit_pnt turned = Kit_transfo::applyToDir(placement, m_direction);
    m_direction = placement.IsRightHanded() ? turned : turned * -1.0;
    DropNurbs();
    return kitNoError;
}

Kit_ErrorStatus Kit_OffsetCurve::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    if (status != kitNoError) return status;
    stream.Serialize8(m_distance);
    Kit_SerializePoint(stream, m_direction);
    if (stream.Failed()) return stream.Status();
    return Kit_Curve::SerializeAny(stream, m_basis);
}

// The trim is held twice, by the basis and in this curve's own record, so both are set together.
// The caches go because they were built for the previous range.
Kit_ErrorStatus Kit_OffsetCurve::SetTrimParameters(double t0, double t1)
{
    if (!m_basis) return kitErrorNullPointer;
    const Kit_ErrorStatus status = m_basis->SetTrimParameters(t0, t1);
    m_curve.startParameter = t0;
    m_curve.endParameter = t1;
    m_curve.domainState = kitCurveTrimmedByParameters;
    DropCaches();
    return status;
}

Kit_ErrorStatus Kit_OffsetCurve::ReverseTrim()
{
    if (!m_basis) return kitErrorNullPointer;
    DropCaches();
    return m_basis->ReverseTrim();
}

bool Kit_OffsetCurve::IsPeriodic() { return m_basis && m_basis->GetType() == kitClassEllipse; }

Kit_ErrorStatus Kit_OffsetCurve::GetDomain(double& t0, double& t1)
{
    if (!m_basis) return kitErrorNullPointer;
    return m_basis->GetDomain(t0, t1);
}

// The polyline is taken from the NURBS form, so it is empty whenever the kernel yields no offset.
Kit_SmartPtr<Kit_Polyline> Kit_OffsetCurve::GetPolyline(std::uint8_t count, double tolerance)
{
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs();
    if (!nurbs) return Kit_SmartPtr<Kit_Polyline>();
    return nurbs->GetPolyline(count, tolerance);
}

// Builds the form once and returns the kept object itself, not a copy. A failed build is not
// remembered, so the next call tries again.
Kit_SmartPtr<Kit_NurbsCurve> Kit_OffsetCurve::ToNurbs()
{
    if (!m_curve.nurbs) {
        m_curve.nurbs = Kit_SurfaceKernelOffsetCurve(m_basis, m_distance, m_direction);
        if (!m_curve.nurbs) return m_curve.nurbs;
    }
    // Done on every call, not just after building, so that attributes changed in the meantime
    // reach the kept form too.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}

Kit_ErrorStatus Kit_OffsetCurve::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_OffsetCurve::EvaluatePoint(double t, Kit_pnt& point)
{
    // The kernel's offset is built once and kept: building it for every
    // point would repeat the whole approximation per evaluation.
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs();
    if (!nurbs) return kitErrorCannotCompute;
    return nurbs->EvaluatePoint(t, point);
}

Kit_pnt Kit_OffsetCurve::EndOfTrim(bool start)
{
    // The trim stores no points of its own (they are the offset's, which
    // only the kernel gives): they are evaluated at the trim's parameters.
    Kit_pnt point;
    if (IsTrimmed()) {
        EvaluatePoint(start ? GetStartParameter() : GetEndParameter(), point);
    } else if (Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs()) {
        point = start ? nurbs->GetStartPoint() : nurbs->GetEndPoint();
    }
    return point;
}

Kit_pnt Kit_OffsetCurve::GetStartPoint() { return EndOfTrim(true); }

Kit_pnt Kit_OffsetCurve::GetEndPoint() { return EndOfTrim(false); }

bool Kit_OffsetCurve::IsClosed(double tolerance)
{
    // The NURBS form is asked for first because without it both end points would be the same
    // default point, and their distance of 0 would count as closed.
    return ToNurbs() && (GetEndPoint() - GetStartPoint()).Norm() < tolerance;
}

Kit_ErrorStatus Kit_OffsetCurve::Reverse()
{
    if (!m_basis) return kitErrorNullPointer;
    m_basis->Reverse();
    // Reversing can change the parameters of the basis, so this curve's trim is read from it
    // afresh; the same call drops the caches.
    SetTrimParameters(m_basis->GetStartParameter(), m_basis->GetEndParameter());
    // The reversed basis has the opposite tangent, which turns tangent x direction over. Negating
    // the distance cancels that: 2 along a side equals -2 along its opposite, so the offset stays
    // where it was.
    m_distance = -m_distance;
    return kitNoError;
}
