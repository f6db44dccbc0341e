/*
 * Implements a curve of straight segments through a table of points, where parameter i falls on
 * point i and the fraction runs along the segment after it. The polygon and NURBS forms are built
 * on first request and kept in m_curve, so code that changes the points has to deal with them: the
 * writable Point drops them and Reverse calls ReverseCaches. EvaluatePoint works on the whole
 * domain, while the start point, the end point and the NURBS form follow the trim.
 */
#include "kit/curves/kit_polyline.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbscurve.h"

Kit_Polyline::Kit_Polyline(const Kit_tab<Kit_pnt>& points)
{
    for (const Kit_pnt& p : points) m_points.push_back(p);
}

Kit_Polyline::Kit_Polyline(const Kit_pnt& start, const Kit_pnt& end)
{
    m_points.push_back(start);
    m_points.push_back(end);
}

Kit_Polyline::Kit_Polyline(const Kit_Polyline& other) : Kit_Curve(other), m_points(other.m_points)
{
}

Kit_Polyline::~Kit_Polyline() = default;

Kit_SmartPtr<Kit_Polyline> Kit_Polyline::create(const Kit_tab<Kit_pnt>& points)
{
    // An empty table gives a null pointer, which callers must test for; a single point is
    // accepted.
    if (points.size() == 0) return Kit_SmartPtr<Kit_Polyline>();
    return Kit_SmartPtr<Kit_Polyline>(new Kit_Polyline(points));
}

Kit_SmartPtr<Kit_Polyline> Kit_Polyline::create(const Kit_pnt& start, const Kit_pnt& end)
{
    return Kit_SmartPtr<Kit_Polyline>(new Kit_Polyline(start, end));
}

Kit_SmartPtr<Kit_Polyline> Kit_Polyline::createCopy(const Kit_Polyline& polyline)
{
    return Kit_SmartPtr<Kit_Polyline>(new Kit_Polyline(polyline));
}

Kit_Polyline* Kit_Polyline::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Polyline>(object);
}

bool Kit_Polyline::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

int Kit_Polyline::GetSize() const
{
    // An empty polyline is counted as if it held one point.
    const int count = std::max(1, GetNumPoints());
    return Kit_Curve::GetSize() + count * static_cast<int>(sizeof(Kit_pnt)) +
           static_cast<int>(sizeof(m_points));
}

Kit_ErrorStatus Kit_Polyline::Transform(const Kit_transfo& placement)
{
    Kit_Curve::Transform(placement);
    for (Kit_pnt& p : m_points) p = Kit_transfo::applyToPoint(placement, p);
    return kitNoError;
}

Kit_Polyline* Kit_Polyline::Clone() const { return new Kit_Polyline(*this); }

const Kit_pnt& Kit_Polyline::Point(int i) const
{
    // The cast turns a negative index into a very large one, so a single comparison refuses both
    // ends.
    if (static_cast<unsigned>(i) >= m_points.size()) Kit_ThrowOutOfRange();
    return m_points[i];
}

Kit_pnt& Kit_Polyline::Point(int i)
{
    // The caller may write through the returned reference, so cached forms are dropped beforehand.
    // Fetch the reference anew for each change: a write through one kept from earlier drops
    // nothing, and a form cached in between would go stale.
    DropCaches();
    if (static_cast<unsigned>(i) >= m_points.size()) Kit_ThrowOutOfRange();
    return m_points[i];
}

Kit_ErrorStatus Kit_Polyline::GetBoundingBox(Kit_pnt& min, Kit_pnt& max)
{
    Kit_BoxOfPoints(m_points.data(), m_points.size(), GetDimension() >= 3, min, max);
    return kitNoError;
}

Kit_ErrorStatus Kit_Polyline::GetDomain(double& t0, double& t1)
{
    t0 = 0.0;
    // One unit per segment: 5 points give the domain 0 to 4.
    t1 = GetNumPoints() - 1;
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_Polyline::GetPolyline(std::uint8_t, double)
{
    // The points already are the polygon, so both arguments are ignored. A copy is cached, not
    // this object, which would otherwise hold a pointer to itself; later calls return that same
    // copy.
    if (!m_curve.polyline) m_curve.polyline = createCopy(*this);
    return m_curve.polyline;
}

Kit_ErrorStatus Kit_Polyline::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_Polyline::EvaluatePoint(double t, Kit_pnt& point)
{
    const int n = GetNumPoints();
    if (n == 0) return kitErrorOutOfRange;
    const double d0 = 0.0;
    const double d1 = n - 1;
    // The domain's ends are the first and last points, whatever the trim.
    if (std::fabs(t - d0) < 1e-10) {
        point = m_points[0];
        return kitNoError;
    }
    if (std::fabs(t - d1) < 1e-10) {
        point = m_points[n - 1];
        return kitNoError;
    }
    // Written as a negation so that a NaN is refused too. A single point has the domain 0 to 0 and
    // gets no further than this, so at least two points remain below.
    if (!(t >= d0 && t <= d1)) return kitErrorOutOfRange;
    int s = static_cast<int>(t - d0);
    // A parameter on an inner point, or barely past it, is taken as the end of the segment before:
    // with 5 points, t = 2 gives s = 1 and a factor of 1, which is point 2. The clamp brings back
    // the -1 this makes for a t just above 0, and keeps s + 1 within the table.
    if (t - d0 - s < 1e-10 * (n - 1)) --s;
    s = std::clamp(s, 0, n - 2);
    const Kit_pnt& a = m_points[s];
    const Kit_pnt& b = m_points[s + 1];
    point = a + (b - a) * (t - d0 - s);
    return kitNoError;
}

Kit_pnt Kit_Polyline::GetStartPoint()
{
    if (IsTrimmed()) return StartPoint();
    return m_points.size() > 0 ? m_points[0] : Kit_pnt();
}

Kit_pnt Kit_Polyline::GetEndPoint()
{
    if (IsTrimmed()) return EndPoint();
    return m_points.size() > 0 ? m_points[m_points.size() - 1] : Kit_pnt();
}

bool Kit_Polyline::IsStraight() const
{
    const int n = GetNumPoints();
    if (n < 3) return true;
    for (int i = 0; i + 2 < n; ++i) {
        // Compares the directions from the first point to each two successive points. The cosine
        // may fall short of 1 by 1e-6, an angle of about 0.0014 radians; a point on the far side
        // of the first gives -1 and ends the test.
        Kit_pnt u = m_points[i + 1] - m_points[0];
        Kit_pnt v = m_points[i + 2] - m_points[0];
        u.Normalize();
        v.Normalize();
        if (std::fabs(u.Dot(v) - 1.0) > 1e-6) return false;
    }
    return true;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_Polyline::ToNurbs()
{
    if (!m_curve.nurbs) {
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsCurve::createPolygon(m_points);
        if (!nurbs) return nurbs;
        nurbs->SetSourceCurveType(kClassId);
        nurbs->SetDimension(GetDimension());
        // The NURBS form must have the polyline's own domain before the trim is set, since the
        // trim parameters are passed over unconverted.
        nurbs->Reparametrize(0.0, GetNumPoints() - 1);
        if (IsTrimmed()) {
            nurbs->SetTrimParameters(GetStartParameter(), GetEndParameter());
            // Cache the trimmed piece itself, from the first call on.
            nurbs = nurbs->ToNurbs();
            if (!nurbs) return nurbs;
        }
        m_curve.nurbs = nurbs;
    }
    // Outside the cache test, so that a form built by an earlier call is given the attributes too.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}

Kit_ErrorStatus Kit_Polyline::Reverse()
{
    const int n = GetNumPoints();
    // Swaps pairs from the ends inwards; with 5 points, 0 and 4, then 1 and 3 change places and
    // point 2 stays.
    for (int i = 0; i < n / 2; ++i) std::swap(m_points[i], m_points[n - 1 - i]);
    if (IsTrimmed()) ReverseTrim();
    ReverseCaches();
    return kitNoError;
}

Kit_ErrorStatus Kit_Polyline::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Curve::Serialize(stream);
    if (status != kitNoError) return status;
    std::uint32_t count = m_points.size();
    stream.Serialize4(count);
    if (stream.IsWriting()) {
        for (Kit_pnt& p : m_points) Kit_SerializePoint(stream, p);
        return stream.Status();
    }
    if (count > kKitMaxStreamCount) {
        stream.FailCorrupt("polyline point count", std::to_string(count),
                           "exceeds " + std::to_string(kKitMaxStreamCount));
    }
    if (!stream.CheckCount(count, 24, "polyline point count")) return stream.Status();
    // Points are appended as they arrive, so a short stream cannot make the
    // table grow beyond what it holds.
    Kit_tab<Kit_pnt> points;
    for (std::uint32_t i = 0; i < count && !stream.Failed(); ++i) {
        Kit_pnt p;
        Kit_SerializePoint(stream, p);
        points.push_back(p);
    }
    // The table is replaced only after every point has arrived, so a read that breaks off keeps
    // the former points.
    if (!stream.Failed()) m_points = points;
    return stream.Status();
}
