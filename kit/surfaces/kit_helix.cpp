/*
 * Evaluates a curve directly from its angle and converts it to NURBS when a caller needs one.
 * ToNurbs picks the angle range, has the curve fitted, renames the parameters to the curve's
 * domain and caches the result, which GetPolyline also uses. Flat curves take a separate path:
 * their domain is the stored parameter range, whereas EvaluatePoint still expects an angle.
 * Transform changes the stored frame and drops the fitted curve, so the next conversion starts
 * from the new placement.
 */
#include "kit/surfaces/kit_helix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_procedural_fit.h"

namespace {

// Most segments a helix fit takes, whatever its span.
constexpr int kMaxHelixSegments = 1024;

// Tests each component rather than the length. A NaN component makes the result false.
bool IsZeroVector(const Kit_pnt& v)
{
    return std::fabs(v.x) < 1e-8 && std::fabs(v.y) < 1e-8 && std::fabs(v.z) < 1e-8;
}

}  // namespace

// Multiplies quarter turns (at most 4), a radius factor and the number of turns. Radius 5 over one
// turn gives 4 * 1 * 1 = 4; radius 100 over two turns has k = 2 and gives 4 * 4 * 2 = 32.
void Kit_HelixSegmentCount(double radius, double t0, double t1, int& count)
{
    const double pi = std::numbers::pi;
    const double w = std::fabs(t1 - t0);
    const double q = w >= 2 * pi ? 4.0 : std::ceil(w / (pi / 2));
    const double logarithm = std::log10(radius);
    // A zero or negative radius has no finite logarithm and counts as a small one.
    const double k = std::isfinite(logarithm) ? std::trunc(logarithm) : 0.0;
    const double e = k >= 1 ? 2 * k : 1.0;
    const double value = q * e * w / (2 * pi);
    if (!std::isfinite(value)) {
        count = kMaxHelixSegments;
        return;
    }
    // Clamping comes before the cast so that the value fits an int. Fractions are cut off, and the
    // result is at least 1.
    count = static_cast<int>(std::clamp(value, 1.0, double(kMaxHelixSegments)));
}

Kit_Helix::Kit_Helix(const Kit_HelixRecord& record) : m_helix(record) {}

Kit_Helix::Kit_Helix(const Kit_Helix& other) : Kit_Curve(other), m_helix(other.m_helix) {}

Kit_Helix::~Kit_Helix() = default;

Kit_SmartPtr<Kit_Helix> Kit_Helix::create(const Kit_pnt& origin, const Kit_pnt& axis,
                                          const Kit_pnt& reference, const std::uint8_t& orientation,
                                          const double& r0, const double& r1, const double& ts,
                                          const double& te, const double& angleSpan,
                                          const double& height)
{
    if (IsZeroVector(reference) || std::fabs(ts - te) < 1e-8) return Kit_SmartPtr<Kit_Helix>();
    // EvaluatePoint divides by the angle span for both radius and height, so a vanishing span has
    // to be refused here.
    if (!std::isfinite(angleSpan) || std::fabs(angleSpan) < 1e-12) {
        return Kit_SmartPtr<Kit_Helix>();
    }
    Kit_HelixRecord record;
    record.origin = origin;
    record.axis = axis;
    record.reference = reference;
    record.orientation = orientation;
    record.startRadius = r0;
    record.endRadius = r1;
    record.parameterStart = ts;
    record.parameterEnd = te;
    record.angleSpan = angleSpan;
    record.height = height;
    return Kit_SmartPtr<Kit_Helix>(new Kit_Helix(record));
}

Kit_Helix* Kit_Helix::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Helix>(object);
}

bool Kit_Helix::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

int Kit_Helix::GetSize() const
{
    return Kit_Curve::GetSize() + static_cast<int>(sizeof(Kit_HelixRecord));
}

Kit_Helix* Kit_Helix::Clone() const { return new Kit_Helix(*this); }

bool Kit_Helix::IsFlat() const { return std::fabs(m_helix.height) < 1e-8; }

Kit_ErrorStatus Kit_Helix::Transform(const Kit_transfo& placement)
{
    m_helix.origin = Kit_transfo::applyToPoint(placement, m_helix.origin);
    m_helix.axis = Kit_transfo::applyToDir(placement, m_helix.axis);
    m_helix.reference = Kit_transfo::applyToDir(placement, m_helix.reference);
    // The cached curve was fitted in the old frame; ToNurbs fits a new one on demand.
    DropNurbs();
    return kitNoError;
}

Kit_ErrorStatus Kit_Helix::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    if (status != kitNoError) return status;
    // The same calls read and write, so the order of these fields is the stream format.
    Kit_SerializePoint(stream, m_helix.origin);
    Kit_SerializePoint(stream, m_helix.axis);
    Kit_SerializePoint(stream, m_helix.reference);
    stream.Serialize1(m_helix.orientation);
    stream.Serialize8(m_helix.startRadius);
    stream.Serialize8(m_helix.endRadius);
    stream.Serialize8(m_helix.parameterStart);
    stream.Serialize8(m_helix.parameterEnd);
    // Span and height too: without them a helix read back has no point.
    stream.Serialize8(m_helix.angleSpan);
    stream.Serialize8(m_helix.height);
    return stream.Status();
}

Kit_ErrorStatus Kit_Helix::GetDomain(double& t0, double& t1)
{
    // A flat curve reports its stored range even when it has been trimmed, because this test comes
    // first.
    if (IsFlat()) {
        t0 = m_helix.parameterStart;
        t1 = m_helix.parameterEnd;
    } else if (GetDomainState() == kitCurveTrimmedByParameters) {
        t0 = m_curve.startParameter;
        t1 = m_curve.endParameter;
    } else {
        // Trim points cannot be inverted on a helix: its domain stays open.
        t0 = -kKitUnbounded;
        t1 = kKitUnbounded;
    }
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_Helix::GetPolyline(std::uint8_t count, double tolerance)
{
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = ToNurbs();
    if (!nurbs) return Kit_SmartPtr<Kit_Polyline>();
    return nurbs->GetPolyline(count, tolerance);
}

// Leaves the output parameter untouched.
Kit_ErrorStatus Kit_Helix::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

// Here t is an angle, and values outside the span extrapolate. With radii 2 and 4, height 10 and
// span 2 pi, t = pi gives radius 3 and a rise of 5 times the axis vector.
Kit_ErrorStatus Kit_Helix::EvaluatePoint(double t, Kit_pnt& point)
{
    const Kit_HelixRecord& h = m_helix;
    const double r = h.startRadius + (h.endRadius - h.startRadius) * t / h.angleSpan;
    const double s = h.orientation == 1 ? 1.0 : -1.0;
    const Kit_pnt local(r * std::cos(t), s * r * std::sin(t), 0.0);
    const Kit_pnt origin = IsFlat() ? h.origin : h.origin + h.axis * (h.height * t / h.angleSpan);
    // The reference direction is angle zero, and the cross product supplies the direction a
    // quarter turn on. Height is already in the origin, so the local point has z = 0.
    const Kit_transfo frame(h.reference, h.axis.Cross(h.reference), h.axis, origin, 1.0);
    point = Kit_transfo::applyToPoint(frame, local);
    return kitNoError;
}

// Returns the stored trim point, not an evaluated one; an untrimmed curve gives a default point.
Kit_pnt Kit_Helix::GetStartPoint() { return IsTrimmed() ? StartPoint() : Kit_pnt(); }

Kit_pnt Kit_Helix::GetEndPoint() { return IsTrimmed() ? EndPoint() : Kit_pnt(); }

// count is both input and output: one turn at radius 5 with count -1 becomes 4, then 8. The errors
// return before either table is touched.
Kit_ErrorStatus Kit_Helix::FitLayout(const Kit_Helix* helix, int& count, double t0, double t1,
                                     double scale, Kit_tab<double>& parameters,
                                     Kit_tab<double>& knots)
{
    if (helix == nullptr) return kitErrorNullPointer;
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::fabs(t1 - t0) >= kKitUnbounded) {
        return kitErrorInvalidRange;
    }
    if (count == -1) Kit_HelixSegmentCount(helix->m_helix.startRadius, t0, t1, count);
    // The limit applies before doubling, so the resulting count can reach 2048.
    if (count < 1 || count > kMaxHelixSegments) return kitErrorInvalidRange;
    count *= 2;
    Kit_AppendSampleParameters(count, t0, t1, scale, parameters);
    Kit_AppendSegmentKnots(count, t0, t1, scale, knots);
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_Helix::ToNurbs()
{
    if (!m_curve.nurbs) {
        double d0 = 0.0, d1 = 0.0;
        GetDomain(d0, d1);
        double t0 = d0, t1 = d1;
        // The fit has to run over angles, which a flat curve's domain need not be. With a stored
        // range of [0, 1] and a span of 2 pi, it is fitted over [0, 2 pi] and then relabelled [0,
        // 1].
        if (IsFlat()) {
            t0 = 0.0;
            t1 = m_helix.angleSpan;
        }
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_FitProceduralCurve(*this, t0, t1);
        // A failed fit is not cached, so a later call, perhaps after trimming, can still succeed.
        if (!nurbs) return nurbs;
        nurbs->Reparametrize(d0, d1);
        m_curve.nurbs = nurbs;
    }
    // Done on cached curves as well, so that attributes changed since the fit are passed on.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}
