/*
 * Gives a conic frame the shape of a parabola through one extra value, the focal length, which is
 * scaled, streamed and copied along with the frame. Points are computed along the frame's x and y
 * directions from the vertex and then placed in space. The parameter runs both ways from 0 at the
 * vertex, and its sign picks the branch.
 */
#include "kit/curves/kit_parabola.h"

#include <cmath>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"

Kit_Parabola::Kit_Parabola(const Kit_pnt& vertex, const Kit_vec& normal, const Kit_vec& xDirection,
                           double focal)
    : Kit_Conic(vertex, normal, xDirection), m_focal(focal)
{
}

Kit_Parabola::Kit_Parabola(const Kit_Parabola& other) : Kit_Conic(other), m_focal(other.m_focal) {}

Kit_Parabola::~Kit_Parabola() = default;

Kit_SmartPtr<Kit_Parabola> Kit_Parabola::create(const Kit_pnt& vertex, const Kit_vec& normal,
                                                const Kit_vec& xDirection, double focal)
{
    return Kit_SmartPtr<Kit_Parabola>(new Kit_Parabola(vertex, normal, xDirection, focal));
}

Kit_Parabola* Kit_Parabola::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Parabola>(object);
}

bool Kit_Parabola::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Conic::IsKindOf(classId);
}

int Kit_Parabola::GetSize() const
{
    return Kit_Conic::GetSize() + static_cast<int>(sizeof(m_focal));
}

Kit_Parabola* Kit_Parabola::Clone() const { return new Kit_Parabola(*this); }

Kit_ErrorStatus Kit_Parabola::Transform(const Kit_transfo& placement)
{
    Kit_Conic::Transform(placement);
    // The focal value is a length, so it must grow with the frame to keep y^2 = 4 f x: at scale 3,
    // a focal of 2 becomes 6.
    m_focal *= placement.GetScale();
    return kitNoError;
}

Kit_ErrorStatus Kit_Parabola::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Conic::Serialize(stream);
    if (status != kitNoError) return status;
    stream.Serialize8(m_focal);
    return stream.Status();
}

Kit_ErrorStatus Kit_Parabola::GetDomain(double& t0, double& t1)
{
    t0 = -kKitUnbounded;
    t1 = kKitUnbounded;
    return kitNoError;
}

Kit_ErrorStatus Kit_Parabola::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_Parabola::EvaluatePoint(double t, Kit_pnt& point)
{
    // With focal 1 and t = 3, den is 5, x is 9 / 5 = 1.8 and y is sqrt(7.2), about 2.68; t = -3
    // gives the same x with y negated. The test on den covers focal and t both being zero, which
    // yields the vertex.
    const double den = std::sqrt(16 * m_focal * m_focal + t * t);
    const double x = den > 0.0 ? t * t / den : 0.0;
    double y = std::sqrt(4 * m_focal * x);
    if (t < 0) y = -y;
    point = m_centre + m_xDirection * x + GetYDirection() * y;
    return kitNoError;
}

Kit_pnt Kit_Parabola::GetStartPoint() { return StartPoint(); }

Kit_pnt Kit_Parabola::GetEndPoint() { return EndPoint(); }

Kit_ErrorStatus Kit_Parabola::Reverse() { return ReverseByParameterSign(); }
