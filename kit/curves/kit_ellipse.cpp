/*
 * Evaluates, inverts, reverses, bounds and streams an ellipse given by a centre, a normal, an X
 * direction and two radii; a circle is the case of equal radii. The parameter is the angle from
 * the X direction, measured about the normal. The domain stays one full turn even when the curve
 * is trimmed, because the arc is described by the trim data of the base class. Evaluation leads
 * from angle to point and InvertPoint leads back. Whatever changes the frame must keep the trim
 * data in step with it, as Reverse does.
 */
#include "kit/curves/kit_ellipse.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_polyline.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Whole turns that bring value to the other side of limit (0 when already
// there), so that parameter loops never run long on huge values.
double TurnsAbove(double value, double limit)
{
    // Rounding up leaves value - turns * 2pi in (limit - 2pi, limit]. A value of 7 against the
    // limit 2pi gives ceil(0.114) = 1 turn.
    return value > limit ? std::ceil((value - limit) / kTwoPi) : 0.0;
}

}  // namespace

Kit_Ellipse::Kit_Ellipse(const Kit_pnt& centre, const Kit_vec& normal, const Kit_vec& xDirection,
                         double firstRadius, double secondRadius)
    : Kit_Conic(centre, normal, xDirection),
      m_firstRadius(firstRadius),
      m_secondRadius(secondRadius)
{
}

Kit_Ellipse::Kit_Ellipse(const Kit_Ellipse& other)
    : Kit_Conic(other), m_firstRadius(other.m_firstRadius), m_secondRadius(other.m_secondRadius)
{
}

Kit_Ellipse::~Kit_Ellipse() = default;

Kit_SmartPtr<Kit_Ellipse> Kit_Ellipse::create(const Kit_pnt& centre, const Kit_vec& normal,
                                              const Kit_vec& xDirection, double firstRadius,
                                              double secondRadius)
{
    return Kit_SmartPtr<Kit_Ellipse>(
        new Kit_Ellipse(centre, normal, xDirection, firstRadius, secondRadius));
}

Kit_SmartPtr<Kit_Ellipse> Kit_Ellipse::createCircle(const Kit_pnt& centre, const Kit_vec& normal,
                                                    const Kit_vec& xDirection, double radius)
{
    return create(centre, normal, xDirection, radius, radius);
}

Kit_Ellipse* Kit_Ellipse::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Ellipse>(object);
}

bool Kit_Ellipse::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Conic::IsKindOf(classId);
}

int Kit_Ellipse::GetSize() const
{
    return Kit_Conic::GetSize() + static_cast<int>(2 * sizeof(double));
}

Kit_Ellipse* Kit_Ellipse::Clone() const { return new Kit_Ellipse(*this); }

// The tolerance is absolute, so it does not grow with the radii.
bool Kit_Ellipse::IsCircle() const { return std::fabs(m_firstRadius - m_secondRadius) < 1e-10; }

Kit_ErrorStatus Kit_Ellipse::Transform(const Kit_transfo& placement)
{
    Kit_Conic::Transform(placement);
    // With unit axes in the placement only its scale counts: radius 2 at scale 3 becomes 6.
    m_firstRadius *= placement.GetScale() * placement.GetX().Norm();
    m_secondRadius *= placement.GetScale() * placement.GetY().Norm();
    return kitNoError;
}

Kit_ErrorStatus Kit_Ellipse::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Conic::Serialize(stream);
    if (status != kitNoError) return status;
    stream.Serialize8(m_firstRadius);
    stream.Serialize8(m_secondRadius);
    return stream.Status();
}

// Gives the full turn whatever the trim; callers that want the arc ask GetStartParameter and
// GetEndParameter.
Kit_ErrorStatus Kit_Ellipse::GetDomain(double& t0, double& t1)
{
    t0 = 0.0;
    t1 = kTwoPi;
    return kitNoError;
}

// Rescales t from the domain's length to one turn. With the domain [0, 2pi] the factor a is 1 and
// theta equals t.
bool Kit_Ellipse::AngleOf(double t, double& theta)
{
    double d0 = 0.0, d1 = 0.0;
    GetDomain(d0, d1);
    const double a = (d1 - d0) / kTwoPi;
    if (std::fabs(a) <= 1e-10) return false;
    theta = t / a;
    return true;
}

Kit_ErrorStatus Kit_Ellipse::EvaluatePoint(double t, Kit_pnt& point)
{
    double theta = 0.0;
    if (!AngleOf(t, theta)) return kitErrorCannotCompute;
    point = m_centre + m_xDirection * (m_firstRadius * std::cos(theta)) +
            GetYDirection() * (m_secondRadius * std::sin(theta));
    return kitNoError;
}

// Differentiates the point formula term by term. With radii 3 and 2 the result is 2Y at t = 0 and
// -3X at t = pi/2.
Kit_ErrorStatus Kit_Ellipse::EvaluateDerivative(double t, Kit_vec& derivative)
{
    double theta = 0.0;
    if (!AngleOf(t, theta)) return kitErrorCannotCompute;
    Kit_vec x = m_xDirection;
    Kit_vec y = GetYDirection();
    x.Normalize();
    y.Normalize();
    const Kit_pnt d =
        y * (m_secondRadius * std::cos(theta)) - x * (m_firstRadius * std::sin(theta));
    derivative = Kit_vec(d.x, d.y, d.z);
    return kitNoError;
}

// Handles orders 0 to 2 in closed form. A negative order leaves vector untouched and reports no
// error; orders from 3 up also leave it untouched but return kitErrorNotYetImplemented.
Kit_ErrorStatus Kit_Ellipse::EvaluateNthDerivative(double t, int order, Kit_vec& vector)
{
    if (order < 0) return kitNoError;
    const Kit_vec x = m_xDirection;
    const Kit_vec y = GetYDirection();
    const double c = std::cos(t), s = std::sin(t);
    Kit_pnt v;
    switch (order) {
        case 0:
            EvaluatePoint(t, v);
            break;
        case 1:
            v = y * (m_secondRadius * c) - x * (m_firstRadius * s);
            break;
        case 2:
            // The second derivative is the vector from the point back to the centre.
            v = x * (-m_firstRadius * c) - y * (m_secondRadius * s);
            break;
        default:
            return kitErrorNotYetImplemented;
    }
    vector = Kit_vec(v.x, v.y, v.z);
    return kitNoError;
}

Kit_ErrorStatus Kit_Ellipse::InvertPoint(const Kit_pnt& point, double& t)
{
    const Kit_pnt v = point - m_centre;
    const double x = m_xDirection.Dot(v);
    const Kit_pnt cross = m_xDirection.Cross(v);
    // The length of the cross product is the distance from the X axis; the normal tells which side
    // the point is on. This needs a unit X direction.
    const double y = cross.Dot(m_normal) > 0 ? cross.Norm() : -cross.Norm();
    const double r1 = m_firstRadius, r2 = m_secondRadius;
    double theta = 0.0;
    // The ends of the axes are matched first, within 1e-6, so that they give exact angles. At the
    // seam the result is 0 and not 2pi, even when y is slightly negative from rounding.
    if (std::fabs(r1 - x) < 1e-6) {
        theta = 0.0;
    } else if (std::fabs(r1 + x) < 1e-6) {
        theta = kPi;
    } else if (std::fabs(r2 - y) < 1e-6) {
        theta = kPi / 2;
    } else if (std::fabs(r2 + y) < 1e-6) {
        theta = 3 * kPi / 2;
    } else if (std::fabs(x * r2) < DBL_MIN) {
        Kit_pnt up, down;
        EvaluatePoint(kPi / 2, up);
        EvaluatePoint(3 * kPi / 2, down);
        theta = (up - point).Norm() < (down - point).Norm() ? kPi / 2 : 3 * kPi / 2;
    } else {
        // On the ellipse x = R1 cos and y = R2 sin, so y R1 / (x R2) is the tangent of the angle.
        // The arctangent covers only half a turn, and the signs of x and y choose the rest. With
        // radii 2 and 1, the point (-1.414, 0.707) gives -pi/4, then 3pi/4.
        const double r = std::atan(y * r1 / (x * r2));
        if (x < 0) {
            theta = r + kPi;
        } else if (y > 0) {
            theta = r;
        } else {
            theta = r + kTwoPi;
        }
    }
    // No distance test: a point off the ellipse gets the angle of its
    // projection, and a caller that needs the point on the curve compares
    // the distance itself. A trim's end at a tolerant vertex a few
    // thousandths off still ends the arc there.
    t = theta;
    return kitNoError;
}

Kit_pnt Kit_Ellipse::GetStartPoint()
{
    if (IsTrimmed()) return StartPoint();
    // Without a trim the curve starts and ends at the seam, the point at angle 0.
    return m_centre + m_xDirection * m_firstRadius;
}

Kit_pnt Kit_Ellipse::GetEndPoint()
{
    if (IsTrimmed()) return EndPoint();
    return m_centre + m_xDirection * m_firstRadius;
}

// Flipping the normal turns the direction of travel. An untrimmed ellipse keeps its X direction,
// and so its seam point. A trimmed one flips X as well, which leaves Y alone and makes the new
// point at t the old one at pi - t. The trim [0, pi/2] becomes [pi/2, pi], and [0, 3pi/2] becomes
// [-pi/2, pi], so a start can turn negative.
Kit_ErrorStatus Kit_Ellipse::Reverse()
{
    m_normal = Kit_vec(-m_normal.x, -m_normal.y, -m_normal.z);
    if (IsTrimmed()) {
        std::swap(m_curve.startPoint, m_curve.endPoint);
        m_xDirection = Kit_vec(-m_xDirection.x, -m_xDirection.y, -m_xDirection.z);
        const double start = m_curve.startParameter;
        m_curve.startParameter = kPi - m_curve.endParameter;
        m_curve.endParameter = kPi - start;
    }
    ReverseCaches();
    return kitNoError;
}

// Collects the arc's ends and its extreme points, then takes their box. The closed formulas hold
// only in the XY plane with the normal along +z; other ellipses in space use the box of their
// polyline.
Kit_ErrorStatus Kit_Ellipse::GetBoundingBox(Kit_pnt& min, Kit_pnt& max)
{
    const Kit_pnt zAxis(0.0, 0.0, 1.0);
    if (GetDimension() == 3 && m_normal != zAxis) {
        Kit_SmartPtr<Kit_Polyline> polyline = GetPolyline(0, 0.0001);
        return polyline->GetBoundingBox(min, max);
    }
    const double alpha = Kit_pnt(1.0, 0.0, 0.0).SignedAngle(m_xDirection, zAxis);
    std::vector<Kit_pnt> points = {StartPoint(), EndPoint()};
    double t0 = GetStartParameter();
    double t1 = GetEndParameter();
    if (!std::isfinite(t0) || !std::isfinite(t1)) return kitErrorCannotCompute;
    // Brings the start below the end, as an arc may run across the seam: 3pi/2 to pi/2 becomes
    // -pi/2 to pi/2.
    t0 -= TurnsAbove(t0, t1) * kTwoPi;
    auto addAt = [&](double angle) {
        Kit_pnt p;
        EvaluatePoint(angle, p);
        points.push_back(p);
    };
    if (std::fabs(alpha) > 1e-6) {
        if (t0 < 0 && t1 < 0) {
            // Raise both until t1 >= 0.
            const double turns = std::ceil(-t1 / kTwoPi);
            t0 += turns * kTwoPi;
            t1 += turns * kTwoPi;
        }
        const double down = TurnsAbove(t1, kTwoPi);
        t0 -= down * kTwoPi;
        t1 -= down * kTwoPi;
        const double e = std::tan(alpha);
        const double r1 = m_firstRadius, r2 = m_secondRadius;
        // These are the angles where the derivative in world x and in world y is zero; the
        // opposite extremes lie pi further. For radii 2 and 1 turned by 45 degrees, thetaX is
        // atan(-0.5) = -0.464, where x reaches 1.581.
        const double thetaX = std::atan(-e * r2 / r1);
        const double thetaY = std::atan(r2 / (e * r1));
        for (double c : {thetaX, thetaY, thetaX + kPi, thetaY + kPi}) {
            // The arctangents can be negative while the arc ends as late as 2pi, so each candidate
            // is also tried one turn later. Both angles give the same point.
            if ((t0 < c && c < t1) || (t0 < c + kTwoPi && c + kTwoPi < t1)) addAt(c);
        }
    }
    const double quarter = kPi / 2;
    // Finds the first quarter turn of the arc: t0 = 1 gives k = 1, t0 = -2 gives k = -1. For an
    // unrotated ellipse these quarters are the extremes; for a rotated one they are further points
    // of the arc, which cannot enlarge its true box.
    const double k = t0 > 0 ? 1 + std::trunc(t0 / quarter) : std::trunc(t0 / quarter);
    // Points before the start of the arc do not belong to it.
    double phi = alpha + k * quarter;
    for (int step = 0; step < 16 && phi < t1 && points.size() < 10; ++step, phi += quarter) {
        if (phi >= t0) addAt(phi);
    }
    Kit_BoxOfPoints(points.data(), points.size(), true, min, max);
    return kitNoError;
}
