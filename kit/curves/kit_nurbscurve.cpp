/*
 * Builds, copies, edits and converts a B-spline curve held as distinct knots with byte
 * multiplicities, control points and optional weights. The factories check the counts first,
 * return null for a refused input, and fill a new object largely through the setters.
 * SetExpandedKnots, Reverse and Reparametrize call KnotsChanged, which empties the expanded knot
 * vector until CachedExpandedKnots rebuilds it. HomogeneousPoints and SetFromHomogeneous carry
 * points and weights together in and out of projective form. The trim, the polyline and the NURBS
 * form sit in the inherited m_curve, and ToNurbs turns a parameter trim into a curve of its own.
 */
#include "kit/curves/kit_nurbscurve.h"

#include <algorithm>
#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_polyline.h"

namespace {

// The tolerance is absolute and the common value must be 1: weights that are all 2 give false,
// although they describe the same shape. An empty table gives true.
bool WeightsAreOne(const double* weights, int count)
{
    for (int i = 0; i < count; ++i) {
        if (std::fabs(weights[i] - 1.0) > 1e-10) return false;
    }
    return true;
}

}  // namespace

Kit_NurbsCurve::Kit_NurbsCurve() = default;

// The expanded knot cache is left out on purpose of the list: m_expandedValid starts false in the
// copy, which rebuilds the vector from its own knots on first use.
Kit_NurbsCurve::Kit_NurbsCurve(const Kit_NurbsCurve& other)
    : Kit_Curve(other),
      m_points(other.m_points),
      m_weights(other.m_weights),
      m_knots(other.m_knots),
      m_multiplicities(other.m_multiplicities),
      m_degree(other.m_degree),
      m_sourceType(other.m_sourceType),
      m_rational(other.m_rational),
      m_periodic(other.m_periodic),
      m_closed(other.m_closed)
{
}

Kit_NurbsCurve::~Kit_NurbsCurve() = default;

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::create(int degree, const Kit_tab<double>& knots,
                                                    const Kit_tab<std::uint8_t>& multiplicities,
                                                    const Kit_tab<Kit_pnt>& points,
                                                    const Kit_tab<double>& weights)
{
    const std::uint32_t n = points.size();
    // The upper limit of 255 is what lets the degree be narrowed to a byte below without loss.
    if (degree < 1 || degree > 255 || n < 2 || knots.size() < 2 ||
        multiplicities.size() != knots.size()) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    if (weights.size() != 0 && weights.size() != n) return Kit_SmartPtr<Kit_NurbsCurve>();
    std::uint64_t sum = 0;
    for (std::uint8_t m : multiplicities) sum += m;
    // Four points of degree 3 need a sum of 8, for instance two knots of multiplicity 4 each.
    // Summing in 64 bits keeps a long table from wrapping round to a matching total.
    if (sum != std::uint64_t(n) + degree + 1) return Kit_SmartPtr<Kit_NurbsCurve>();

    Kit_SmartPtr<Kit_NurbsCurve> curve(new Kit_NurbsCurve());
    curve->m_degree = static_cast<std::uint8_t>(degree);
    curve->m_knots.assign(knots.begin(), knots.end());
    curve->m_multiplicities.assign(multiplicities.begin(), multiplicities.end());
    // Points go in before weights, because SetWeights compares its count with the number of points
    // already stored. An empty weight table passes a count of 0, which also settles m_rational to
    // 0.
    curve->SetControlPoints(points.data(), static_cast<int>(n));
    curve->SetWeights(weights.data(), static_cast<int>(weights.size()));
    // A degree 1 curve is its own control polygon, so the polyline is exact and can be stored at
    // once.
    if (degree == 1) curve->m_curve.polyline = Kit_Polyline::create(points);
    return curve;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::createFromData(int degree,
                                                            const Kit_tab<double>& expandedKnots,
                                                            const Kit_tab<Kit_pnt>& points,
                                                            const Kit_tab<double>& weights)
{
    const std::uint32_t n = points.size();
    // Three points of degree 2 need six values, such as 0, 0, 0, 1, 1, 1.
    if (degree < 1 || degree > 255 || n < 2 ||
        std::uint64_t(expandedKnots.size()) != std::uint64_t(n) + degree + 1) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    if (weights.size() != 0 && weights.size() != n) return Kit_SmartPtr<Kit_NurbsCurve>();
    // A run longer than a multiplicity can hold is not a knot vector.
    std::uint32_t run = 1;
    for (std::uint32_t i = 1; i < expandedKnots.size(); ++i) {
        // Equality is exact, as in SetExpandedKnots, so the runs counted here are the ones merged
        // there. Without this check SetExpandedKnots would split a longer run into two entries of
        // equal value.
        run = expandedKnots[i] == expandedKnots[i - 1] ? run + 1 : 1;
        if (run > 255) return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    Kit_SmartPtr<Kit_NurbsCurve> curve(new Kit_NurbsCurve());
    curve->m_degree = static_cast<std::uint8_t>(degree);
    curve->SetExpandedKnots(expandedKnots);
    curve->SetControlPoints(points.data(), static_cast<int>(n));
    curve->SetWeights(weights.data(), static_cast<int>(weights.size()));
    if (degree == 1) curve->m_curve.polyline = Kit_Polyline::create(points);
    return curve;
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::createCopy(const Kit_NurbsCurve& curve)
{
    return Kit_SmartPtr<Kit_NurbsCurve>(new Kit_NurbsCurve(curve));
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::createPolygon(const Kit_tab<Kit_pnt>& points)
{
    const std::uint32_t n = points.size();
    if (n < 2) return Kit_SmartPtr<Kit_NurbsCurve>();
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    for (std::uint32_t i = 0; i < n; ++i) {
        knots.push_back(i);
        // Four points give multiplicities 2, 1, 1, 2, whose sum of 6 is points + degree + 1. The
        // doubled ends clamp the curve to its first and last points.
        multiplicities.push_back(i == 0 || i + 1 == n ? 2 : 1);
    }
    return create(1, knots, multiplicities, points, Kit_tab<double>());
}

Kit_NurbsCurve* Kit_NurbsCurve::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_NurbsCurve>(object);
}

bool Kit_NurbsCurve::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Curve::IsKindOf(classId);
}

// Counts the stored tables by their element counts, not by vector capacity, and leaves out the
// expanded knot cache. Each distinct knot costs one double and one multiplicity byte.
int Kit_NurbsCurve::GetSize() const
{
    const int knots = GetNumKnots();
    const int points = GetNumPoints();
    int size = Kit_Curve::GetSize() + static_cast<int>(sizeof(Kit_NurbsCurve) - sizeof(Kit_Curve));
    size += knots * static_cast<int>(sizeof(double) + sizeof(std::uint8_t));
    size += points * static_cast<int>(sizeof(Kit_pnt));
    if (!m_weights.empty()) size += points * static_cast<int>(sizeof(double));
    return size;
}

Kit_NurbsCurve* Kit_NurbsCurve::Clone() const { return new Kit_NurbsCurve(*this); }

double Kit_NurbsCurve::GetKnotValue(int i) const
{
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends.
    if (static_cast<unsigned>(i) >= m_knots.size()) Kit_ThrowOutOfRange();
    return m_knots[i];
}

int Kit_NurbsCurve::GetMultiplicity(int i) const
{
    if (static_cast<unsigned>(i) >= m_multiplicities.size()) Kit_ThrowOutOfRange();
    return m_multiplicities[i];
}

double Kit_NurbsCurve::GetWeight(int i) const
{
    // Checked against the points, since the weight table may be empty while the index is still
    // valid.
    if (static_cast<unsigned>(i) >= m_points.size()) Kit_ThrowOutOfRange();
    return m_weights.empty() ? 1.0 : m_weights[i];
}

Kit_pnt& Kit_NurbsCurve::ControlPoint(int i)
{
    // The caller may write through the returned reference, so whatever was derived from the old
    // point has to go first. A reference kept past a later GetPolyline or ToNurbs can change the
    // point behind a cache those calls have filled again.
    DropCaches();
    if (static_cast<unsigned>(i) >= m_points.size()) Kit_ThrowOutOfRange();
    return m_points[i];
}

bool Kit_NurbsCurve::IsRational()
{
    // A flag that is already set decides without a look at the weights; the table is examined only
    // while the flag is unknown.
    if (m_rational != kFlagUnknown) return m_rational != 0;
    if (!m_weights.empty() &&
        !WeightsAreOne(m_weights.data(), static_cast<int>(m_weights.size()))) {
        m_rational = 1;
        return true;
    }
    // Weights that are all 1 within the tolerance are discarded here, so this query can change the
    // stored data once.
    m_weights.clear();
    m_rational = 0;
    return false;
}

bool Kit_NurbsCurve::IsStraight() const
{
    const int n = GetNumPoints();
    if (n < 3 || (m_degree == 1 && n == 2)) return true;
    // Every leg is compared with the direction of the first, not with its neighbour, so small
    // turns cannot add up unnoticed. The dot product must be near +1: a polygon that doubles back
    // gives -1 and is not straight. The limit of 1e-8 allows an angle of about 1.4e-4 radians.
    Kit_pnt first = m_points[1] - m_points[0];
    first.Normalize();
    for (int i = 1; i + 1 < n; ++i) {
        Kit_pnt d = m_points[i + 1] - m_points[i];
        d.Normalize();
        if (std::fabs(first.Dot(d) - 1.0) > 1e-8) return false;
    }
    return true;
}

bool Kit_NurbsCurve::IsClamped() const
{
    // The emptiness test guards front and back. A cubic needs a multiplicity of 4 at both ends.
    return !m_multiplicities.empty() && m_multiplicities.front() == m_degree + 1 &&
           m_multiplicities.back() == m_degree + 1;
}

void Kit_NurbsCurve::SetControlPoints(const Kit_pnt* points, int count)
{
    // A negative count empties the table. The weights are not touched, so a caller that changes
    // the number of points must set matching weights afterwards.
    m_points.assign(points, points + std::max(count, 0));
}

void Kit_NurbsCurve::SetExpandedKnots(const double* values, int count)
{
    KnotsChanged();
    m_knots.clear();
    m_multiplicities.clear();
    if (count > 0) {
        m_knots.reserve(static_cast<size_t>(count));
        m_multiplicities.reserve(static_cast<size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        // The values 0, 0, 0, 1, 2, 2, 2 become knots 0, 1, 2 with multiplicities 3, 1, 3. At 255
        // a new entry with the same value is started, so that the byte does not wrap to 0.
        if (!m_knots.empty() && values[i] == m_knots.back() && m_multiplicities.back() < 255) {
            ++m_multiplicities.back();
        } else {
            m_knots.push_back(values[i]);
            m_multiplicities.push_back(1);
        }
    }
}

void Kit_NurbsCurve::SetExpandedKnots(const Kit_tab<double>& values)
{
    SetExpandedKnots(values.data(), static_cast<int>(values.size()));
}

Kit_ErrorStatus Kit_NurbsCurve::SetWeights(const double* weights, int count)
{
    if (count <= 0) {
        m_weights.clear();
        m_rational = 0;
        return kitNoError;
    }
    // A wrong count is refused before anything is changed, which keeps one weight per point.
    if (count != GetNumPoints()) return kitErrorOutOfRange;
    if (WeightsAreOne(weights, count)) {
        m_weights.clear();
        m_rational = 0;
    } else {
        m_weights.assign(weights, weights + count);
        m_rational = 1;
    }
    return kitNoError;
}

// Returns a copy, which stays valid when the knots change later.
std::vector<double> Kit_NurbsCurve::ExpandedKnots() const { return CachedExpandedKnots(); }

// The reference points into the cache, so its contents last only until the next KnotsChanged.
const std::vector<double>& Kit_NurbsCurve::CachedExpandedKnots() const
{
    if (!m_expandedValid) {
        m_expanded.clear();
        size_t total = 0;
        for (size_t i = 0; i < m_knots.size(); ++i) total += m_multiplicities[i];
        m_expanded.reserve(total);
        for (size_t i = 0; i < m_knots.size(); ++i) {
            m_expanded.insert(m_expanded.end(), m_multiplicities[i], m_knots[i]);
        }
        m_expandedValid = true;
    }
    return m_expanded;
}

void Kit_NurbsCurve::KnotsChanged()
{
    m_expanded.clear();
    m_expandedValid = false;
}

// Coordinates are multiplied by the weight: the point (2, 0, 0) of weight 3 becomes (6, 0, 0, 3).
// In this form linear knot operations treat the weight like a fourth coordinate.
std::vector<Kit_HomPoint> Kit_NurbsCurve::HomogeneousPoints() const
{
    std::vector<Kit_HomPoint> result(m_points.size());
    const bool weighted = UsesWeights();
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double w = weighted ? m_weights[i] : 1.0;
        const Kit_pnt& p = m_points[i];
        result[i] = {p.x * w, p.y * w, p.z * w, w};
    }
    return result;
}

void Kit_NurbsCurve::SetFromHomogeneous(const std::vector<double>& expanded,
                                        const std::vector<Kit_HomPoint>& points, bool withWeights)
{
    SetExpandedKnots(expanded.data(), static_cast<int>(expanded.size()));
    std::vector<Kit_pnt> plain(points.size());
    std::vector<double> weights(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Kit_HomPoint& h = points[i];
        // A zero weight cannot be divided out, so the coordinates are kept as they are, while the
        // weight itself is still recorded as 0.
        const double w = h.w != 0.0 ? h.w : 1.0;
        plain[i] = Kit_pnt(h.x / w, h.y / w, h.z / w);
        weights[i] = h.w;
    }
    // The new points must be in place before SetWeights, which refuses a count that differs from
    // theirs.
    m_points.swap(plain);
    if (withWeights) {
        SetWeights(weights.data(), static_cast<int>(weights.size()));
    } else {
        m_weights.clear();
        m_rational = 0;
    }
}

// An undetermined flag (255) counts as not periodic.
bool Kit_NurbsCurve::IsPeriodic() { return m_periodic == 1; }

bool Kit_NurbsCurve::IsClosed(double tolerance)
{
    // A determined flag overrides the geometry, and the tolerance is then ignored.
    if (m_closed != kFlagUnknown) return m_closed != 0;
    return (GetEndPoint() - GetStartPoint()).Norm() < tolerance;
}

Kit_ErrorStatus Kit_NurbsCurve::GetBoundingBox(Kit_pnt& min, Kit_pnt& max)
{
    return Kit_Curve::GetBoundingBox(min, max);
}

// Gives the whole knot range, whether or not the curve is trimmed.
Kit_ErrorStatus Kit_NurbsCurve::GetDomain(double& t0, double& t1)
{
    if (m_knots.empty()) return kitErrorNotProcessed;
    t0 = m_knots.front();
    t1 = m_knots.back();
    return kitNoError;
}

Kit_pnt Kit_NurbsCurve::GetStartPoint()
{
    if (IsTrimmed()) return StartPoint();
    return m_points.empty() ? Kit_pnt() : m_points.front();
}

Kit_pnt Kit_NurbsCurve::GetEndPoint()
{
    if (IsTrimmed()) return EndPoint();
    return m_points.empty() ? Kit_pnt() : m_points.back();
}

Kit_ErrorStatus Kit_NurbsCurve::Transform(const Kit_transfo& placement)
{
    Kit_Curve::Transform(placement);
    // Moving the control points by an affine map moves the whole curve with them, so knots and
    // weights stay as they are.
    for (Kit_pnt& p : m_points) p = Kit_transfo::applyToPoint(placement, p);
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsCurve::Reverse()
{
    if (m_knots.empty()) return kitErrorNotProcessed;
    // Each parameter u is mirrored to sum - u, which keeps the first and last knot values. Knots
    // 0, 1, 3 are reversed to 3, 1, 0 and then mirrored with sum 3 to 0, 2, 3, increasing again.
    const double sum = m_knots.front() + m_knots.back();
    std::reverse(m_points.begin(), m_points.end());
    std::reverse(m_weights.begin(), m_weights.end());
    std::reverse(m_knots.begin(), m_knots.end());
    std::reverse(m_multiplicities.begin(), m_multiplicities.end());
    for (double& u : m_knots) u = sum - u;
    KnotsChanged();
    if (IsTrimmed()) {
        const double start = m_curve.startParameter;
        // The mirror swaps the roles of the trim ends: with sum 3, a trim from 1 to 2.5 becomes
        // one from 0.5 to 2.
        m_curve.startParameter = sum - m_curve.endParameter;
        m_curve.endParameter = sum - start;
        std::swap(m_curve.startPoint, m_curve.endPoint);
    }
    ReverseCaches();
    return kitNoError;
}

Kit_ErrorStatus Kit_NurbsCurve::Reparametrize(double a, double b)
{
    if (m_knots.empty()) return kitErrorNotProcessed;
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    // Equal end knots would divide by zero in the map, and equal targets would collapse all knots
    // into one value.
    if (!(kn != k0) || !(b != a)) return kitErrorInvalidRange;
    // Mapping knots 0 to 4 onto 10 to 20 sends 1 to 12.5.
    auto map = [&](double u) { return a + (u - k0) / (kn - k0) * (b - a); };
    const bool trimmed = IsTrimmed();
    // The trim is read in the old parameter before the knots move, then mapped and set again once
    // the new knots are in place.
    const double s = trimmed ? GetStartParameter() : 0.0;
    const double e = trimmed ? GetEndParameter() : 0.0;
    for (double& u : m_knots) u = map(u);
    KnotsChanged();
    DropNurbs();
    if (trimmed) SetTrimParameters(map(s), map(e));
    return kitNoError;
}

Kit_SmartPtr<Kit_Polyline> Kit_NurbsCurve::GetPolyline(std::uint8_t count, double tolerance)
{
    // A stored polyline is returned whatever count and tolerance are asked for.
    if (m_curve.polyline) return m_curve.polyline;
    if (m_degree == 1) {
        Kit_tab<Kit_pnt> points;
        for (const Kit_pnt& p : m_points) points.push_back(p);
        m_curve.polyline = Kit_Polyline::create(points);
        return m_curve.polyline;
    }
    return SamplePolyline(count, tolerance);
}

Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsCurve::ToNurbs()
{
    const double t0 = GetStartParameter();
    const double t1 = GetEndParameter();
    if (!m_curve.nurbs) {
        Kit_SmartPtr<Kit_NurbsCurve> result;
        if (m_curve.domainState == kitCurveTrimmedByParameters && !m_knots.empty()) {
            const double k0 = m_knots.front();
            const double kn = m_knots.back();
            const double period = kn - k0;
            // An end within 0.001 of its own end knot goes to the single cut below instead of the
            // join.
            if (m_periodic == 1 && (t0 < k0 || t1 > kn) && std::fabs(t0 - k0) > 0.001 &&
                std::fabs(t1 - kn) > 0.001) {
                // Trimmed across the seam: the two sides joined.
                const double a = t0 < k0 ? t0 + period : t0;
                // With knots from 0 to 10 and a trim from 8 to 12, b becomes 2: the head runs from
                // 8 to 10 and the tail from 0 to 2.
                const double b = t1 > kn ? t1 - period : t1;
                Kit_SmartPtr<Kit_NurbsCurve> head = createCopy(*this);
                Kit_SmartPtr<Kit_NurbsCurve> tail = createCopy(*this);
                head->SetTrimParameters(a, kn);
                tail->SetTrimParameters(k0, b);
                Kit_tab<Kit_SmartPtr<Kit_Curve>> pieces;
                // Pieces that lie inside the knot range take the other branch when converted, so
                // the recursion ends there.
                pieces.push_back(head->ToNurbs());
                pieces.push_back(tail->ToNurbs());
                result = createJoined(pieces);
            } else {
                result = createCopy(*this);
                // Restrict gets the ends in increasing order even from a backward trim, and writes
                // the values it used into this local array.
                double range[2] = {std::min(t0, t1), std::max(t0, t1)};
                result->Restrict(range);
            }
        } else {
            result = createCopy(*this);
        }
        // A failed join is returned but not stored, so the next call tries again.
        if (!result) return result;
        m_curve.nurbs = result;
    }
    // Done on each successful call, cached or not, so that the result follows the present
    // attributes of this curve.
    GiveAttributesTo(*m_curve.nurbs);
    return m_curve.nurbs;
}
