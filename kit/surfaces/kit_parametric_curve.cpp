/*
 * Stores a curve as a chain of polynomial segments and evaluates it by finding the segment that
 * holds the global parameter, then summing its powers at the local one. A new curve has zero
 * coefficients and no usable intervals, so breaks and coefficients must be set before it is
 * evaluated. Both setters drop the cached NURBS form, which ToNurbs rebuilds on demand by turning
 * each segment into Bezier points and joining them at the breaks.
 */
#include "kit/surfaces/kit_parametric_curve.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/st_numeric.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"

Kit_ParametricSegment::Kit_ParametricSegment(std::uint32_t order)
{
    // One coefficient per power from 0 to order - 1, so order 4 holds a cubic.
    for (auto& row : coefficients) row.assign(order, 0.0);
}

Kit_ParametricSegment::~Kit_ParametricSegment() = default;

Kit_ParametricCurve::Kit_ParametricCurve(std::uint32_t order, std::uint32_t segmentCount)
    : m_segments(segmentCount, Kit_ParametricSegment(order)), m_order(order)
{
}

Kit_ParametricCurve::Kit_ParametricCurve(const Kit_ParametricCurve& other)
    : Kit_Curve(other), m_segments(other.m_segments), m_order(other.m_order)
{
}

Kit_ParametricCurve::~Kit_ParametricCurve() = default;

Kit_SmartPtr<Kit_ParametricCurve> Kit_ParametricCurve::create(const std::uint32_t& order,
                                                              const std::uint32_t& segmentCount)
{
    // Refusing zero segments lets the other methods call front() and back() without a test.
    if (order == 0 || segmentCount == 0 || order > kMaxOrder || segmentCount > kMaxSegmentCount) {
        return Kit_SmartPtr<Kit_ParametricCurve>();
    }
    return Kit_SmartPtr<Kit_ParametricCurve>(new Kit_ParametricCurve(order, segmentCount));
}

Kit_ParametricCurve* Kit_ParametricCurve::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_ParametricCurve>(object);
}

bool Kit_ParametricCurve::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

Kit_ErrorStatus Kit_ParametricCurve::Transform(const Kit_transfo&)
{
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus Kit_ParametricCurve::Serialize(Kit_Stream&) { return kitErrorNotYetImplemented; }

Kit_ParametricCurve* Kit_ParametricCurve::Clone() const { return new Kit_ParametricCurve(*this); }

Kit_ErrorStatus Kit_ParametricCurve::GetDomain(double& t0, double& t1)
{
    // The whole chain's range, regardless of any trim.
    t0 = m_segments.front().startParameter;
    t1 = m_segments.back().endParameter;
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_ParametricCurve::GetPolyline(std::uint8_t, double)
{
    return Kit_SmartPtr<Kit_Polyline>();
}

Kit_ErrorStatus Kit_ParametricCurve::InvertPoint(const Kit_pnt&, double&)
{
    return kitErrorNotYetImplemented;
}

// Each inner break is stored twice, as one segment's end and the next one's start, which keeps the
// chain free of gaps. For three segments, 0, 1, 3, 4 gives [0, 1], [1, 3] and [3, 4]. The values
// are not sorted or checked, so the caller must pass them in ascending order for EvaluatePoint to
// find its segment.
Kit_ErrorStatus Kit_ParametricCurve::SetBreakParameters(const double* values, std::uint32_t count)
{
    if (values == nullptr || count != m_segments.size() + 1) return kitErrorOutOfRange;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        m_segments[i].startParameter = values[i];
        m_segments[i].endParameter = values[i + 1];
    }
    DropNurbs();
    return kitNoError;
}

Kit_ErrorStatus Kit_ParametricCurve::GetBreakParameters(Kit_tab<double>& table) const
{
    table.resize(static_cast<std::uint32_t>(m_segments.size() + 1));
    table[0] = m_segments.front().startParameter;
    // Inner breaks are read from segment ends only, relying on the next start being equal.
    for (std::size_t i = 0; i < m_segments.size(); ++i) table[i + 1] = m_segments[i].endParameter;
    return kitNoError;
}

void Kit_ParametricCurve::SetSegmentValue(std::uint32_t segment, std::uint32_t coordinate,
                                          std::uint32_t power, double value)
{
    if (coordinate > 2 || segment >= m_segments.size() || power >= m_order) Kit_ThrowOutOfRange();
    m_segments[segment].coefficients[coordinate][power] = value;
    // The cached NURBS form was computed from the old coefficient.
    DropNurbs();
}

double Kit_ParametricCurve::GetSegmentValue(std::uint32_t segment, std::uint32_t coordinate,
                                            std::uint32_t power) const
{
    if (coordinate > 2 || segment >= m_segments.size() || power >= m_order) Kit_ThrowOutOfRange();
    return m_segments[segment].coefficients[coordinate][power];
}

// With a segment starting at 2, a relative 0.5 means 2.5, while an absolute 0.5 stays 0.5. Both
// segment indexes must be valid even when their end is absolute. The ends are sorted, so they may
// come in either order.
Kit_ErrorStatus Kit_ParametricCurve::SetTrimBySegment(std::uint32_t segmentA, double parameterA,
                                                      bool absoluteA, std::uint32_t segmentB,
                                                      double parameterB, bool absoluteB)
{
    if (segmentA >= m_segments.size() || segmentB >= m_segments.size()) return kitErrorOutOfRange;
    const double a = absoluteA ? parameterA : m_segments[segmentA].startParameter + parameterA;
    const double b = absoluteB ? parameterB : m_segments[segmentB].startParameter + parameterB;
    return SetTrimParameters(std::min(a, b), std::max(a, b));
}

Kit_ErrorStatus Kit_ParametricCurve::SetTrimBySegmentOffsets(std::uint32_t segmentA, double offsetA,
                                                             std::uint32_t segmentB, double offsetB)
{
    if (segmentA >= m_segments.size() || segmentB >= m_segments.size()) return kitErrorOutOfRange;
    // Both offsets are relative, each to its own segment's start.
    const double a = m_segments[segmentA].startParameter + offsetA;
    const double b = m_segments[segmentB].startParameter + offsetB;
    SetTrimParameters(std::min(a, b), std::max(a, b));
    return kitNoError;
}

Kit_ErrorStatus Kit_ParametricCurve::EvaluateSegment(double s, std::uint32_t index,
                                                     Kit_pnt& point) const
{
    if (index >= m_segments.size()) return kitErrorNullPointer;
    const Kit_ParametricSegment& segment = m_segments[index];
    double value[3] = {0.0, 0.0, 0.0};
    // A planar curve gets z = 0 whatever its third row of coefficients holds.
    const int coordinates = GetDimension() == 2 ? 2 : 3;
    for (int c = 0; c < coordinates; ++c) {
        // So close to the segment's start, the constant term alone is taken as the value.
        if (std::fabs(s) < 1e-10) {
            value[c] = segment.coefficients[c][0];
            continue;
        }
        // Horner's scheme.
        double sum = 0.0;
        // Runs from the highest power down; k is tested before it is decremented, so the unsigned
        // index stops after 0 without wrapping. Coefficients 1, 2, 3 at s = 2 give 3, then 8, then
        // 17.
        for (std::size_t k = m_order; k-- > 0;) sum = sum * s + segment.coefficients[c][k];
        value[c] = sum;
    }
    point.set(value[0], value[1], value[2]);
    return kitNoError;
}

double Kit_ParametricCurve::LocalParameter(double t, std::size_t i) const
{
    // The previous segment's end equals this one's start once the breaks are set, so both forms
    // give t - start(i).
    return i == 0 ? t - m_segments[0].startParameter : t - m_segments[i - 1].endParameter;
}

Kit_ErrorStatus Kit_ParametricCurve::EvaluatePoint(double t, Kit_pnt& point)
{
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        // The interval is half open, so an inner break belongs to the later segment: with breaks
        // 0, 1, 3, t = 1 is evaluated in segment 1 at s = 0.
        if (m_segments[i].startParameter <= t && t < m_segments[i].endParameter) {
            return EvaluateSegment(LocalParameter(t, i), static_cast<std::uint32_t>(i), point);
        }
    }
    const Kit_ParametricSegment& last = m_segments.back();
    // The half-open test never accepts the curve's own end, so it is handled here with a tolerance
    // of 1e-8. The parameter is not clamped: slightly past the end, the last polynomial is
    // extended.
    if (std::fabs(t - last.endParameter) < 1e-8) {
        return EvaluateSegment(t - last.startParameter,
                               static_cast<std::uint32_t>(m_segments.size() - 1), point);
    }
    return kitErrorOutOfRange;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_ParametricCurve::ToNurbs()
{
    if (!m_curve.nurbs) {
        const int p = static_cast<int>(m_order) - 1;
        const std::size_t count = m_segments.size();
        std::size_t f = 0, g = count - 1;
        double t0 = 0.0, t1 = 0.0;
        if (IsTrimmed()) {
            t0 = m_curve.startParameter;
            t1 = m_curve.endParameter;
            for (std::size_t i = 0; i < count; ++i) {
                const Kit_ParametricSegment& s = m_segments[i];
                // The two tests are open on opposite sides so that a trim ending on a break adds
                // no neighbouring segment. With breaks 0, 1, 3, the trim [0, 1] gives f = g = 0
                // and [1, 3] gives f = g = 1.
                if (s.startParameter <= t0 && t0 < s.endParameter) f = i;
                if (s.startParameter < t1 && t1 <= s.endParameter) g = i;
            }
        } else {
            GetDomain(t0, t1);
        }
        // Order 1 means constant segments, for which no curve is built.
        if (p < 1 || f > g) return Kit_SmartPtr<Kit_NurbsCurve>();
        Kit_tab<double> knots;
        Kit_tab<std::uint8_t> multiplicities;
        Kit_tab<Kit_pnt> points;
        knots.push_back(m_segments[f].startParameter);
        // Multiplicity p + 1 clamps the ends and p at inner breaks separates the Bezier pieces.
        // Two cubic segments give 4 + 3 + 4 = 11 knots, which matches 7 points plus order 4.
        multiplicities.push_back(static_cast<std::uint8_t>(p + 1));
        for (std::size_t i = f + 1; i <= g; ++i) {
            knots.push_back(m_segments[i].startParameter);
            multiplicities.push_back(static_cast<std::uint8_t>(p));
        }
        knots.push_back(m_segments[g].endParameter);
        multiplicities.push_back(static_cast<std::uint8_t>(p + 1));

        std::vector<double> storage(static_cast<std::size_t>((p + 1) * (p + 1)));
        std::vector<double*> matrix(static_cast<std::size_t>(p + 1));
        for (int r = 0; r <= p; ++r)
            matrix[static_cast<std::size_t>(r)] = &storage[static_cast<std::size_t>(r * (p + 1))];
        // The matrix depends on the degree alone, so one serves all segments and coordinates.
        st_power_to_bezier_matrix(p, matrix.data());
        const int coordinates = GetDimension() == 2 ? 2 : 3;
        for (std::size_t i = f; i <= g; ++i) {
            const Kit_ParametricSegment& segment = m_segments[i];
            const double length = segment.endParameter - segment.startParameter;
            std::vector<double> rows[3];
            for (int c = 0; c < 3; ++c) {
                // Works on a copy, since the steps below overwrite the row and the stored
                // coefficients must survive.
                rows[c] = segment.coefficients[c];
                if (c >= coordinates) std::fill(rows[c].begin(), rows[c].end(), 0.0);
                // Bezier points belong to a unit interval, while the stored powers are in s from 0
                // to length, so the change of range must precede the change of basis. Over a
                // length of 3, the term 2s is 6u for u from 0 to 1.
                st_polynomial_rebase(0.0, length, p, rows[c].data());
                st_power_to_bezier_apply(p, rows[c].data(), matrix.data());
            }
            // Later segments skip their first point because it coincides with the previous
            // segment's last one. This counts on the segments meeting at their breaks, and it
            // keeps the number of points in step with the knots.
            for (int k = i == f ? 0 : 1; k <= p; ++k) {
                const auto j = static_cast<std::size_t>(k);
                points.push_back(Kit_pnt(rows[0][j], rows[1][j], rows[2][j]));
            }
        }
        Kit_SmartPtr<Kit_NurbsCurve> nurbs =
            Kit_NurbsCurve::create(p, knots, multiplicities, points, Kit_tab<double>());
        if (!nurbs) return nurbs;
        nurbs->SetDimension(GetDimension());
        // The knots span whole segments, so a trim starting or ending inside one has to be applied
        // to the result. For the trim [0.5, 2] over breaks 0, 1, 3, the knots still run from 0 to
        // 3.
        if (IsTrimmed()) nurbs->SetTrimParameters(t0, t1);
        m_curve.nurbs = nurbs;
    }
    // Done on each successful call, also when the curve comes from the cache.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}
