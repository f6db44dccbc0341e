/*
 * Describes one branch of a hyperbola as O + R1 sqrt(1 + (t/R2)^2) X + t Y, and evaluates,
 * inverts, transforms and streams it. The parameter is a length along Y, not an angle, so
 * evaluation and inversion mirror each other directly. The curve has no natural ends: the domain,
 * the end points and the reversal are left to the base classes, which hold the trim data.
 */
#include "kit/curves/kit_hyperbola.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"

Kit_Hyperbola::Kit_Hyperbola(const Kit_pnt& centre, const Kit_vec& normal,
                             const Kit_vec& xDirection, double firstRadius, double secondRadius)
    : Kit_Conic(centre, normal, xDirection),
      m_firstRadius(firstRadius),
      m_secondRadius(secondRadius)
{
}

Kit_Hyperbola::Kit_Hyperbola(const Kit_Hyperbola& other)
    : Kit_Conic(other), m_firstRadius(other.m_firstRadius), m_secondRadius(other.m_secondRadius)
{
}

Kit_Hyperbola::~Kit_Hyperbola() = default;

Kit_SmartPtr<Kit_Hyperbola> Kit_Hyperbola::create(const Kit_pnt& centre, const Kit_vec& normal,
                                                  const Kit_vec& xDirection, double firstRadius,
                                                  double secondRadius)
{
    return Kit_SmartPtr<Kit_Hyperbola>(
        new Kit_Hyperbola(centre, normal, xDirection, firstRadius, secondRadius));
}

Kit_Hyperbola* Kit_Hyperbola::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Hyperbola>(object);
}

bool Kit_Hyperbola::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Conic::IsKindOf(classId);
}

int Kit_Hyperbola::GetSize() const
{
    return Kit_Conic::GetSize() + static_cast<int>(2 * sizeof(double));
}

Kit_Hyperbola* Kit_Hyperbola::Clone() const { return new Kit_Hyperbola(*this); }

Kit_ErrorStatus Kit_Hyperbola::Transform(const Kit_transfo& placement)
{
    Kit_Conic::Transform(placement);
    // Scaling both radii alike keeps the shape: 3 and 4 become 6 and 8 at scale 2.
    m_firstRadius *= placement.GetScale();
    m_secondRadius *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_Hyperbola::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Conic::Serialize(stream);
    // The radii follow the conic's data, and are not touched when that part fails.
    if (status != kitNoError) return status;
    stream.Serialize8(m_firstRadius);
    stream.Serialize8(m_secondRadius);
    return stream.Status();
}

// Unlike the ellipse, a trimmed hyperbola reports its trim as the domain.
Kit_ErrorStatus Kit_Hyperbola::GetDomain(double& t0, double& t1)
{
    return UnboundedOrTrimDomain(t0, t1);
}

Kit_ErrorStatus Kit_Hyperbola::InvertPoint(const Kit_pnt& point, double& t)
{
    // The parameter is the Y coordinate; no distance test, as for ellipses.
    t = (point - m_centre).Dot(GetYDirection());
    return kitNoError;
}

Kit_ErrorStatus Kit_Hyperbola::EvaluatePoint(double t, Kit_pnt& point)
{
    // The second radius must not be zero. With radii 3 and 4, t = 3 gives the ratio 0.75 and the
    // point 3.75 X + 3 Y from the centre.
    const double ratio = t / m_secondRadius;
    point = m_centre + m_xDirection * (m_firstRadius * std::sqrt(1 + ratio * ratio)) +
            GetYDirection() * t;
    return kitNoError;
}

Kit_pnt Kit_Hyperbola::GetStartPoint() { return StartPoint(); }

Kit_pnt Kit_Hyperbola::GetEndPoint() { return EndPoint(); }

// The X part depends on t squared, so changing the sign of t and of Y together gives the same
// point.
Kit_ErrorStatus Kit_Hyperbola::Reverse() { return ReverseByParameterSign(); }
