/*
 * Keeps the placement shared by the conic classes and turns a conic into its NURBS form. The frame
 * is a centre with a unit X direction and a unit normal; Y is computed from them on demand, so
 * every change of the frame must keep the two directions consistent. ToNurbs works out the
 * parameter range, BuildSampling picks the segments and fills parameters and knots, and the
 * interpolated curve is kept in the record that Kit_Curve manages. Transform drops that cached
 * form through the base class, while reversal turns it around in place.
 */
#include "kit/curves/kit_conic.h"

#include <cmath>
#include <numbers>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"

namespace {

// Beyond this a conic has more segments than any real part needs.
constexpr int kMaxSegments = 64;

Kit_vec Normalized(const Kit_vec& v)
{
    Kit_vec copy = v;
    copy.Normalize();
    return copy;
}

}  // namespace

// Both directions are scaled to unit length but not made perpendicular to each other. Callers must
// pass them perpendicular, or the Y direction computed from them is shorter than 1.
Kit_Conic::Kit_Conic(const Kit_pnt& centre, const Kit_vec& normal, const Kit_vec& xDirection)
    : m_centre(centre), m_xDirection(Normalized(xDirection)), m_normal(Normalized(normal))
{
}

Kit_Conic::Kit_Conic(const Kit_Conic& other)
    : Kit_Curve(other),
      m_centre(other.m_centre),
      m_xDirection(other.m_xDirection),
      m_normal(other.m_normal)
{
}

Kit_Conic::~Kit_Conic() = default;

Kit_Conic* Kit_Conic::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Conic>(object);
}

bool Kit_Conic::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

int Kit_Conic::GetSize() const
{
    return Kit_Curve::GetSize() + static_cast<int>(sizeof(m_centre) + sizeof(m_xDirection) +
                                                   sizeof(m_normal) + sizeof(m_auxiliaryValue));
}

Kit_vec Kit_Conic::GetYDirection() const { return Kit_vec(m_normal.Cross(m_xDirection)); }

Kit_ErrorStatus Kit_Conic::Transform(const Kit_transfo& placement)
{
    // The base class moves the trim points and drops the caches, which still describe the old
    // placement.
    Kit_Curve::Transform(placement);
    m_centre = Kit_transfo::applyToPoint(placement, m_centre);
    m_xDirection = Normalized(Kit_transfo::applyToDir(placement, m_xDirection));
    m_normal = Normalized(Kit_transfo::applyToDir(placement, m_normal));
    // A mirror reverses the sense of a cross product, so the normal is flipped to keep Y the image
    // of the old Y. Mirroring x with X = (1,0,0) and normal (0,0,1) gives X = (-1,0,0); only with
    // normal (0,0,-1) does Y stay (0,1,0).
    if (!placement.IsRightHanded()) m_normal = Kit_vec(-m_normal.x, -m_normal.y, -m_normal.z);
    return kitNoError;
}

Kit_ErrorStatus Kit_Conic::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    if (status != kitNoError) return status;
    // The order of these three calls fixes the record layout. Y is not streamed because it follows
    // from the other two directions.
    Kit_SerializePoint(stream, m_centre);
    Kit_SerializePoint(stream, m_xDirection);
    Kit_SerializePoint(stream, m_normal);
    return stream.Status();
}

Kit_SmartPtr<Kit_Polyline> Kit_Conic::GetPolyline(std::uint8_t count, double tolerance)
{
    // A cached polyline is returned whatever count and tolerance are asked for; they matter only
    // when there is none.
    if (m_curve.polyline) return m_curve.polyline;
    return SamplePolyline(count, tolerance);
}

Kit_ErrorStatus Kit_Conic::ReverseByParameterSign()
{
    m_normal = Kit_vec(-m_normal.x, -m_normal.y, -m_normal.z);
    if (IsTrimmed()) {
        std::swap(m_curve.startPoint, m_curve.endPoint);
        const double start = m_curve.startParameter;
        // Negating the parameters reverses their order, so the ends also trade places: a trim [1,
        // 3] becomes [-3, -1].
        m_curve.startParameter = -m_curve.endParameter;
        m_curve.endParameter = -start;
    }
    ReverseCaches();
    return kitNoError;
}

void Kit_ArcSegmentCount(double radius, double t0, double t1, int& count)
{
    const double w = std::fabs(t1 - t0);
    const double pi = std::numbers::pi;
    int q = 4;
    if (w <= pi / 2) {
        q = 1;
    } else if (w <= pi) {
        q = 2;
    } else if (w <= 3 * pi / 2) {
        q = 3;
    }
    const double logarithm = std::log10(radius);
    int k = 0;
    // A zero, negative or infinite radius has no finite logarithm and keeps k at 0, so the count
    // stays at one per quarter turn. The cap is applied before the cast.
    if (std::isfinite(logarithm) && logarithm >= 1.0) {
        k = static_cast<int>(std::min(std::trunc(logarithm), double(kMaxSegments)));
    }
    // Radius 250 over a half turn gives k = 2 and q = 2, hence 8 segments; radius 5 gives 2.
    count = k > 0 ? std::min(2 * k * q, kMaxSegments) : q;
}

Kit_ErrorStatus Kit_Conic::BuildSampling(Kit_Conic* conic, int& n, double u0, double u1,
                                         double scale, Kit_tab<double>& parameters,
                                         Kit_tab<double>& knots)
{
    if (conic == nullptr) return kitErrorNullPointer;
    const int type = conic->GetType();
    if (type != kitClassEllipse && type != kitClassHyperbola && type != kitClassParabola) {
        return kitTypeNotSupported;
    }
    if (n == -1) Kit_ArcSegmentCount(conic->FirstValue(), u0, u1, n);
    // The doubled count goes back to the caller through n, so passing it in again would double it
    // again. This is also why the limit below is twice kMaxSegments.
    if (type != kitClassEllipse) n *= 2;
    if (n < 1 || n > 2 * kMaxSegments) return kitErrorInvalidRange;
    Kit_AppendSampleParameters(n, u0, u1, scale, parameters);
    Kit_AppendSegmentKnots(n, u0, u1, scale, knots);
    return kitNoError;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_Conic::ToNurbs()
{
    if (!m_curve.nurbs) {
        double t0 = 0.0, t1 = 0.0;
        GetDomain(t0, t1);
        if (std::fabs(t0 + kKitUnbounded) < 1e-8 && std::fabs(t1 - kKitUnbounded) < 1e-8) {
            t0 = GetStartParameter();
            t1 = GetEndParameter();
        }
        const double twoPi = 2 * std::numbers::pi;
        // For an ellipse, a is the number of domain units per radian, so dividing by it gives
        // angles, which the segment count needs. A domain of [0, 360] trimmed to [0, 90] yields u0
        // = 0 and u1 = pi/2.
        const double a = GetType() == kitClassEllipse ? (t1 - t0) / twoPi : 1.0;
        double u0 = 0.0, u1 = twoPi;
        if (std::fabs(a) >= 1e-10) {
            u0 = (IsTrimmed() ? GetStartParameter() : t0) / a;
            u1 = (IsTrimmed() ? GetEndParameter() : t1) / a;
        }
        int n = -1;
        Kit_tab<double> parameters, knots;
        const double scale = std::fabs(a) >= 1e-10 ? a : 1.0;
        if (BuildSampling(this, n, u0, u1, scale, parameters, knots) != kitNoError) {
            return Kit_SmartPtr<Kit_NurbsCurve>();
        }
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsInterpolateCurve(*this, parameters, knots);
        // A failed fit is not cached, so the next call tries again.
        if (!nurbs) return nurbs;
        nurbs->SetSourceCurveType(GetType());
        nurbs->SetDimension(GetDimension());
        m_curve.nurbs = nurbs;
    }
    // Done on cached results too, so attributes changed since the conversion still reach the NURBS
    // curve.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}

int Kit_folded_set_record_double72(Kit_Conic& conic, double value)
{
    conic.SetAuxiliaryValue(value);
    return 0;
}
