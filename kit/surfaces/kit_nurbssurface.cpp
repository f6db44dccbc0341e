// Kit_NurbsSurface: factories, setters, accessors and the operations that do
// not evaluate.

#include "kit/surfaces/kit_nurbssurface.h"

#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"

namespace {

// Weights this close to 1 count as unit weights when a table is set. IsRational uses a looser
// tolerance for its own scan.
constexpr double kUnitWeightTolerance = 1e-10;

// Finite values that never decrease: evaluation searches them by bisection.
bool KnotsUsable(const double* knots, std::size_t count)
{
    // Equal neighbours pass, since repeated knots are legal, and an empty table passes too; the
    // factories catch that case through their point counts.
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(knots[i])) return false;
        if (i > 0 && knots[i] < knots[i - 1]) return false;
    }
    return true;
}

// Runs of exactly equal values merged into values and multiplicities. False
// when a run is longer than a multiplicity can hold.
bool MergeRuns(const double* expanded, std::size_t count, std::vector<double>& values,
               std::vector<std::uint8_t>& multiplicities)
{
    // {0, 0, 0, 1, 2, 2, 2} becomes values {0, 1, 2} with multiplicities {3, 1, 3}. Values that
    // differ by the smallest rounding error stay separate knots.
    values.clear();
    multiplicities.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!values.empty() && expanded[i] == values.back()) {
            // A multiplicity is one byte, and another increment would wrap to 0. The outputs are
            // half filled at this point, so callers have to discard them.
            if (multiplicities.back() == 255) return false;
            ++multiplicities.back();
        } else {
            values.push_back(expanded[i]);
            multiplicities.push_back(1);
        }
    }
    return true;
}

// Reverses MergeRuns: {0, 1} with {2, 3} becomes {0, 0, 1, 1, 1}. It stops at the shorter table if
// the two differ in length.
std::vector<double> Expand(const std::vector<double>& values,
                           const std::vector<std::uint8_t>& multiplicities)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < values.size() && i < multiplicities.size(); ++i) {
        out.insert(out.end(), multiplicities[i], values[i]);
    }
    return out;
}

// Summed in 64 bits so that a long table cannot overflow the total from which the factories derive
// the net size.
std::uint64_t SumOf(const Kit_tab<std::uint8_t>& multiplicities)
{
    std::uint64_t sum = 0;
    for (std::uint8_t m : multiplicities) sum += m;
    return sum;
}

// An end knot repeated degree + 1 times makes the surface start or finish on its border control
// points. For degree 3, both end multiplicities must be exactly 4.
bool IsClampedDirection(const std::vector<std::uint8_t>& multiplicities, int degree)
{
    return !multiplicities.empty() && multiplicities.front() == degree + 1 &&
           multiplicities.back() == degree + 1;
}

}  // namespace

Kit_NurbsSurface::Kit_NurbsSurface() = default;

// The base constructor copies what Kit_Surface holds; CopyFrom adds the members of this class.
Kit_NurbsSurface::Kit_NurbsSurface(const Kit_NurbsSurface& other) : Kit_Surface(other)
{
    CopyFrom(other);
}

Kit_NurbsSurface::~Kit_NurbsSurface() = default;

// Covers the NURBS data and flags alone, so a new data member has to be added here or copies and
// clones will lack it.
void Kit_NurbsSurface::CopyFrom(const Kit_NurbsSurface& other)
{
    m_points = other.m_points;
    m_weights = other.m_weights;
    m_uKnots = other.m_uKnots;
    m_vKnots = other.m_vKnots;
    m_uMultiplicities = other.m_uMultiplicities;
    m_vMultiplicities = other.m_vMultiplicities;
    m_uCount = other.m_uCount;
    m_vCount = other.m_vCount;
    m_uDegree = other.m_uDegree;
    m_vDegree = other.m_vDegree;
    m_rational = other.m_rational;
    m_sourceType = other.m_sourceType;
    m_uClosed = other.m_uClosed;
    m_vClosed = other.m_vClosed;
}

// Takes knots as values with multiplicities, and points as rows along U. All checks run before the
// object is created, so bad input yields null rather than a partly filled surface.
Kit_SmartPtr<Kit_NurbsSurface> Kit_NurbsSurface::Create(
    int uDegree, int vDegree, const Kit_tab<double>& uKnots, const Kit_tab<double>& vKnots,
    const Kit_tab<std::uint8_t>& uMultiplicities, const Kit_tab<std::uint8_t>& vMultiplicities,
    const Kit_tab<Kit_tab<Kit_pnt>>& net, const Kit_tab<Kit_tab<double>>& weights, int sourceType)
{
    // Degrees are stored in one byte, which sets the upper limit.
    if (uDegree < 1 || uDegree > 255 || vDegree < 1 || vDegree > 255) return nullptr;
    if (net.size() == 0) return nullptr;
    if (uKnots.size() != uMultiplicities.size() || vKnots.size() != vMultiplicities.size()) {
        return nullptr;
    }
    if (!KnotsUsable(uKnots.data(), uKnots.size()) || !KnotsUsable(vKnots.data(), vKnots.size())) {
        return nullptr;
    }
    // A direction has as many control points as expanded knots minus degree minus 1: degree 3 with
    // multiplicities {4, 1, 4} gives 9 - 3 - 1 = 5. Signed arithmetic lets too few knots show up
    // as a count of zero or less.
    const std::int64_t uCount = static_cast<std::int64_t>(SumOf(uMultiplicities)) - uDegree - 1;
    const std::int64_t vCount = static_cast<std::int64_t>(SumOf(vMultiplicities)) - vDegree - 1;
    if (uCount <= 0 || uCount != net.size()) return nullptr;
    if (vCount <= 0 || vCount != net[0].size()) return nullptr;
    // Every row, not just the first, must have the net's width: the net is
    // read row by row with the first row's length.
    for (const Kit_tab<Kit_pnt>& row : net) {
        if (row.size() != vCount) return nullptr;
    }
    // An empty weight table means a polynomial surface; any other must match the net row for row.
    if (weights.size() != 0) {
        if (weights.size() != uCount) return nullptr;
        for (const Kit_tab<double>& row : weights) {
            if (row.size() != vCount) return nullptr;
        }
    }

    Kit_SmartPtr<Kit_NurbsSurface> surface(new Kit_NurbsSurface());
    surface->m_uDegree = static_cast<std::uint8_t>(uDegree);
    surface->m_vDegree = static_cast<std::uint8_t>(vDegree);
    surface->m_uKnots.assign(uKnots.begin(), uKnots.end());
    surface->m_vKnots.assign(vKnots.begin(), vKnots.end());
    surface->m_uMultiplicities.assign(uMultiplicities.begin(), uMultiplicities.end());
    surface->m_vMultiplicities.assign(vMultiplicities.begin(), vMultiplicities.end());
    // Points go before weights, because SetWeights compares its counts with the net already stored
    // and drops weights that do not match.
    surface->SetControlPoints(net);
    surface->m_rational = 0;
    surface->SetWeights(weights);
    surface->m_sourceType = sourceType;
    return surface;
}

// Takes expanded knots and a flat point table in which the V index runs fastest. With 8 U knots of
// degree 3 and 6 V knots of degree 2, the net is 4 by 3 and needs 12 points.
Kit_SmartPtr<Kit_NurbsSurface> Kit_NurbsSurface::CreateFromStream(
    int uDegree, int vDegree, const Kit_tab<double>& uKnots, const Kit_tab<double>& vKnots,
    const Kit_tab<Kit_pnt>& points, const Kit_tab<double>& weights, int sourceType)
{
    if (uDegree < 1 || uDegree > 255 || vDegree < 1 || vDegree > 255) return nullptr;
    if (points.size() == 0) return nullptr;
    if (!KnotsUsable(uKnots.data(), uKnots.size()) || !KnotsUsable(vKnots.data(), vKnots.size())) {
        return nullptr;
    }
    const std::int64_t uCount = static_cast<std::int64_t>(uKnots.size()) - uDegree - 1;
    const std::int64_t vCount = static_cast<std::int64_t>(vKnots.size()) - vDegree - 1;
    // Each count is tested for sign before the product is used, since two negative counts such as
    // -2 and -3 would otherwise match 6 points.
    if (uCount <= 0 || vCount <= 0 || uCount * vCount != points.size()) return nullptr;
    if (weights.size() != 0 && weights.size() != points.size()) return nullptr;

    Kit_SmartPtr<Kit_NurbsSurface> surface(new Kit_NurbsSurface());
    surface->m_uDegree = static_cast<std::uint8_t>(uDegree);
    surface->m_vDegree = static_cast<std::uint8_t>(vDegree);
    // Fails when a knot repeats more than 255 times; the smart pointer then releases the
    // unfinished surface.
    if (!MergeRuns(uKnots.data(), uKnots.size(), surface->m_uKnots, surface->m_uMultiplicities) ||
        !MergeRuns(vKnots.data(), vKnots.size(), surface->m_vKnots, surface->m_vMultiplicities)) {
        return nullptr;
    }
    surface->SetControlPoints(points.data(), static_cast<int>(uCount), static_cast<int>(vCount));
    surface->m_rational = 0;
    if (weights.size() != 0) {
        surface->SetWeights(weights.data(), static_cast<int>(uCount), static_cast<int>(vCount));
    }
    surface->m_sourceType = sourceType;
    return surface;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_NurbsSurface::CreateCopy(const Kit_NurbsSurface& surface)
{
    return Kit_SmartPtr<Kit_NurbsSurface>(new Kit_NurbsSurface(surface));
}

// Goes by class id through the virtual IsKindOf, so derived classes are accepted. Null gives null.
Kit_NurbsSurface* Kit_NurbsSurface::CheckedCast(Kit_Object* object)
{
    return object != nullptr && object->IsKindOf(kClassId) ? static_cast<Kit_NurbsSurface*>(object)
                                                           : nullptr;
}

bool Kit_NurbsSurface::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Surface::IsKindOf(classId);
}

// Uses fixed sizes instead of sizeof, so the total does not depend on the platform's layout. Each
// control point is charged 24 bytes plus 8 for a weight, even when no weight table is stored: a 4
// by 4 net with two knots per direction adds 52 + 512 + 36 = 600 to the base size.
int Kit_NurbsSurface::GetSize() const
{
    // Record of the 32-bit layout: six pointers, four counts, five bytes, an int.
    constexpr int kRecordSize = 52;
    constexpr int kPointSize = 24;
    const int knots = static_cast<int>(m_uKnots.size() + m_vKnots.size());
    return Kit_Surface::GetSize() + kRecordSize + m_uCount * m_vCount * (kPointSize + 8) +
           knots * (8 + 1);
}

Kit_ErrorStatus Kit_NurbsSurface::Transform(const Kit_transfo& placement)
{
    // Moving the control points moves the whole surface, because an affine map carries over to a
    // NURBS through its points. Weights and knots stay as they are.
    for (Kit_pnt& p : m_points) p = Kit_transfo::applyToPoint(placement, p);
    ClearCache();
    return kitNoError;
}

Kit_NurbsSurface* Kit_NurbsSurface::Clone() const { return new Kit_NurbsSurface(*this); }

// Reads the stored flag without comparing border points, so any value other than 1 counts as open.
bool Kit_NurbsSurface::IsUClosed() { return m_uClosed == 1; }

bool Kit_NurbsSurface::IsVClosed() { return m_vClosed == 1; }

// Returns a cached copy, not this object, so changes made to the result do not reach this surface.
// Callers share that copy until the cache is cleared. The box argument is ignored.
Kit_SmartPtr<Kit_NurbsSurface> Kit_NurbsSurface::ToNurbs(const double*)
{
    Kit_SmartPtr<Kit_NurbsSurface>& cache = CachedNurbs();
    if (!cache) cache = new Kit_NurbsSurface(*this);
    cache->SetInfo(*this);
    return cache;
}

// Fills box as umin, umax, vmin, vmax from the end knots. Without knots in either direction, box
// is left untouched and an error is returned.
Kit_ErrorStatus Kit_NurbsSurface::GetDomain(double box[4])
{
    if (m_uKnots.empty() || m_vKnots.empty()) return kitErrorNullPointer;
    box[0] = m_uKnots.front();
    box[1] = m_uKnots.back();
    box[2] = m_vKnots.front();
    box[3] = m_vKnots.back();
    return kitNoError;
}

// Rescales knots linearly and leaves points and multiplicities alone, so the shape is unchanged.
// Mapping {0, 1, 4} to [10, 18] gives {10, 12, 18}. Each minimum must lie below its maximum for
// the knots to stay in ascending order.
Kit_ErrorStatus Kit_NurbsSurface::Reparametrize(double umin, double umax, double vmin, double vmax)
{
    auto remap = [](std::vector<double>& knots, double a, double b) {
        if (knots.empty()) return;
        const double k0 = knots.front(), kn = knots.back();
        // Ends that already match are left alone, which spares the inner knots needless rounding.
        if (std::fabs(k0 - a) <= 1e-10 && std::fabs(kn - b) <= 1e-10) return;
        // Guards the division below: with all knots equal there is no range to stretch.
        if (!(kn > k0)) return;
        for (double& k : knots) k = a + (k - k0) * (b - a) / (kn - k0);
    };
    remap(m_uKnots, umin, umax);
    remap(m_vKnots, vmin, vmax);
    ClearCache();
    return kitNoError;
}

// Replaces the U knots without checking them against the net, so the caller keeps knot count,
// degree and points in step. A negative count acts as zero and empties the tables.
void Kit_NurbsSurface::SetExpandedUKnots(const double* values, int count)
{
    // MergeRuns writes straight into the members, so after a failure both are cleared rather than
    // left with part of the knots.
    if (!MergeRuns(values, count > 0 ? count : 0, m_uKnots, m_uMultiplicities)) {
        m_uKnots.clear();
        m_uMultiplicities.clear();
    }
    ClearCache();
}

void Kit_NurbsSurface::SetExpandedUKnots(const Kit_tab<double>& values)
{
    SetExpandedUKnots(values.data(), static_cast<int>(values.size()));
}

// Works as its U counterpart does, under the same duty to keep knots, degree and net in step.
void Kit_NurbsSurface::SetExpandedVKnots(const double* values, int count)
{
    if (!MergeRuns(values, count > 0 ? count : 0, m_vKnots, m_vMultiplicities)) {
        m_vKnots.clear();
        m_vMultiplicities.clear();
    }
    ClearCache();
}

void Kit_NurbsSurface::SetExpandedVKnots(const Kit_tab<double>& values)
{
    SetExpandedVKnots(values.data(), static_cast<int>(values.size()));
}

// Expects uCount * vCount points with V running fastest. Negative counts are taken as zero.
void Kit_NurbsSurface::SetControlPoints(const Kit_pnt* points, int uCount, int vCount)
{
    if (uCount < 0) uCount = 0;
    if (vCount < 0) vCount = 0;
    // Weights belong to net positions. They survive when the net keeps its size, so points can be
    // moved on a rational surface, and are dropped when either count changes.
    if (uCount != m_uCount || vCount != m_vCount) {
        m_weights.clear();
        m_rational = 0;
    }
    m_uCount = uCount;
    m_vCount = vCount;
    const std::size_t total = static_cast<std::size_t>(uCount) * static_cast<std::size_t>(vCount);
    m_points.assign(points, points + total);
    ClearCache();
}

// The first row sets the width: longer rows are cut to it. The net is flattened into a local table
// and swapped in once complete.
void Kit_NurbsSurface::SetControlPoints(const Kit_tab<Kit_tab<Kit_pnt>>& rows)
{
    const int uCount = static_cast<int>(rows.size());
    const int vCount = uCount == 0 ? 0 : static_cast<int>(rows[0].size());
    std::vector<Kit_pnt> points;
    points.reserve(static_cast<std::size_t>(uCount) * static_cast<std::size_t>(vCount));
    for (const Kit_tab<Kit_pnt>& row : rows) {
        // A short row is padded with the origin rather than read past its end.
        for (int j = 0; j < vCount; ++j) {
            points.push_back(j < static_cast<int>(row.size()) ? row[j] : Kit_pnt());
        }
    }
    if (uCount != m_uCount || vCount != m_vCount) {
        m_weights.clear();
        m_rational = 0;
    }
    m_uCount = uCount;
    m_vCount = vCount;
    m_points.swap(points);
    ClearCache();
}

// Reads as many weights as there are stored points, so the points have to be set first. Counts
// that do not match the net remove the weights, and the input is not read.
void Kit_NurbsSurface::SetWeights(const double* weights, int uCount, int vCount)
{
    if (uCount != m_uCount || vCount != m_vCount) {
        m_weights.clear();
        m_rational = 0;
        return;
    }
    m_weights.assign(weights, weights + m_points.size());
    m_rational = 0;
    for (double w : m_weights) {
        if (std::fabs(w - 1.0) > kUnitWeightTolerance) {
            m_rational = 1;
            break;
        }
    }
    // A table of unit weights is not kept; GetWeight answers 1 for an empty one. Weights {1, 0.5,
    // 1} are kept, {1, 1, 1} are not.
    if (m_rational == 0) m_weights.clear();
    ClearCache();
}

// Any earlier weights go first, so an empty table turns the surface polynomial. Otherwise the rows
// are flattened to the net's size and passed on.
void Kit_NurbsSurface::SetWeights(const Kit_tab<Kit_tab<double>>& rows)
{
    m_weights.clear();
    m_rational = 0;
    ClearCache();
    if (rows.size() == 0) return;
    std::vector<double> flat;
    flat.reserve(m_points.size());
    for (int i = 0; i < m_uCount; ++i) {
        for (int j = 0; j < m_vCount; ++j) {
            // Missing entries count as unit weights.
            const bool present =
                i < static_cast<int>(rows.size()) && j < static_cast<int>(rows[i].size());
            flat.push_back(present ? rows[i][j] : 1.0);
        }
    }
    SetWeights(flat.data(), m_uCount, m_vCount);
}

// The index runs over stored knot values, not over the expanded vector. An index outside them
// throws.
double Kit_NurbsSurface::GetUKnotValue(int i) const
{
    if (i < 0 || i >= GetNumUKnots()) Kit_ThrowOutOfRange();
    return m_uKnots[i];
}

double Kit_NurbsSurface::GetVKnotValue(int i) const
{
    if (i < 0 || i >= GetNumVKnots()) Kit_ThrowOutOfRange();
    return m_vKnots[i];
}

// Pairs with GetUKnotValue at the same index, and has the same range rule.
int Kit_NurbsSurface::GetUMultiplicity(int i) const
{
    if (i < 0 || i >= GetNumUKnots()) Kit_ThrowOutOfRange();
    return m_uMultiplicities[i];
}

int Kit_NurbsSurface::GetVMultiplicity(int i) const
{
    if (i < 0 || i >= GetNumVKnots()) Kit_ThrowOutOfRange();
    return m_vMultiplicities[i];
}

// Hands out a writable reference, so the cache is cleared in advance. Write through it before the
// next ToNurbs call, since a later write would not reach the copy cached there. Replacing the
// control points invalidates the reference.
Kit_pnt& Kit_NurbsSurface::GetPoint(int i, int j)
{
    if (i < 0 || i >= m_uCount || j < 0 || j >= m_vCount) Kit_ThrowOutOfRange();
    ClearCache();
    // Rows along U are stored one after another: with 4 points per row, (2, 1) is entry 2 * 4 + 1
    // = 9. The cast makes the product a size_t, beyond the range of int.
    return m_points[static_cast<std::size_t>(i) * m_vCount + j];
}

// Reads a point without clearing the cache, unlike GetPoint.
const Kit_pnt& Kit_NurbsSurface::PointAt(int i, int j) const
{
    if (i < 0 || i >= m_uCount || j < 0 || j >= m_vCount) Kit_ThrowOutOfRange();
    return m_points[static_cast<std::size_t>(i) * m_vCount + j];
}

double Kit_NurbsSurface::GetWeight(int i, int j) const
{
    // Without a table all weights are 1, and the index is not examined.
    if (m_weights.empty()) return 1.0;
    // An index outside the net must not read outside the table.
    if (i < 0 || i >= m_uCount || j < 0 || j >= m_vCount) Kit_ThrowOutOfRange();
    return m_weights[static_cast<std::size_t>(i) * m_vCount + j];
}

// A known flag is returned as it stands. An unknown one is settled by scanning the weights and
// then remembered; here a weight of 1.000001 still counts as 1.
bool Kit_NurbsSurface::IsRational()
{
    if (m_rational != kFlagUnknown) return m_rational == 1;
    m_rational = 0;
    for (double w : m_weights) {
        if (std::fabs(w - 1.0) > 1e-5) {
            m_rational = 1;
            break;
        }
    }
    return m_rational == 1;
}

// Builds a new vector on each call, so keep the result when using it in a loop.
std::vector<double> Kit_NurbsSurface::ExpandedUKnots() const
{
    return Expand(m_uKnots, m_uMultiplicities);
}

std::vector<double> Kit_NurbsSurface::ExpandedVKnots() const
{
    return Expand(m_vKnots, m_vMultiplicities);
}

// Compares stored multiplicities, so an end knot held as separate equal values does not count as
// clamped.
bool Kit_NurbsSurface::IsUClamped() const
{
    return IsClampedDirection(m_uMultiplicities, m_uDegree);
}

bool Kit_NurbsSurface::IsVClamped() const
{
    return IsClampedDirection(m_vMultiplicities, m_vDegree);
}
