// Knot insertion, splitting and restriction of NURBS surfaces. Every column
// (or row) of the net is treated as a curve in homogeneous form, so the
// curve algorithms of kit_bspline_core serve both directions.

#include <cmath>

#include "kit/curves/kit_bspline_core.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Parameters this close to a stored knot count as that knot.
constexpr double kKnotMatch = 1e-8;

}  // namespace

// Moves the point at i * vCount + j to j * uCount + i and swaps everything else kept per
// direction. In a 2 x 3 net the point (1, 0) goes from index 3 to index 1. A second call restores
// the first state, which lets the V operations run through the U code. An empty weight table stays
// empty.
void Kit_NurbsSurface::Transpose()
{
    std::vector<Kit_pnt> points(m_points.size());
    std::vector<double> weights(m_weights.size());
    for (int i = 0; i < m_uCount; ++i) {
        for (int j = 0; j < m_vCount; ++j) {
            const std::size_t from = static_cast<std::size_t>(i) * m_vCount + j;
            const std::size_t to = static_cast<std::size_t>(j) * m_uCount + i;
            if (from < m_points.size() && to < points.size()) points[to] = m_points[from];
            if (from < m_weights.size() && to < weights.size()) weights[to] = m_weights[from];
        }
    }
    m_points.swap(points);
    m_weights.swap(weights);
    std::swap(m_uCount, m_vCount);
    std::swap(m_uDegree, m_vDegree);
    m_uKnots.swap(m_vKnots);
    m_uMultiplicities.swap(m_vMultiplicities);
    std::swap(m_uClosed, m_vClosed);
}

// Direction 1 is U and any other value is V. The second Transpose has to run whatever the status,
// or a refused insertion would leave the surface with its directions swapped.
Kit_ErrorStatus Kit_NurbsSurface::InsertKnot(const double& value, const unsigned& times,
                                             const std::uint8_t& direction)
{
    if (direction == 1) return InsertKnotU(value, times);
    Transpose();
    const Kit_ErrorStatus status = InsertKnotU(value, times);
    Transpose();
    return status;
}

// Treats each column along U as a curve and inserts the knot into all of them with the same span
// and multiplicity, so they stay one net. Every refusal comes before the first member is written,
// so a failed call leaves the surface unchanged.
Kit_ErrorStatus Kit_NurbsSurface::InsertKnotU(double value, unsigned times)
{
    const Frame f = MakeFrame();
    if (!f.valid) return kitErrorCannotCompute;
    const int p = f.p;
    // Written as a negated range test so that NaN is refused as well.
    if (!(value >= m_uKnots.front() && value <= m_uKnots.back())) return kitErrorCannotCompute;
    if (times > static_cast<unsigned>(p + 1)) return kitErrorCannotCompute;
    int s = 0;
    for (std::size_t i = 0; i < m_uKnots.size(); ++i) {
        if (std::fabs(value - m_uKnots[i]) <= kKnotMatch) {
            s = m_uMultiplicities[i];
            // Taking over the stored value keeps copies of one knot exactly equal; otherwise a
            // value 1e-9 away would start a second knot beside it.
            value = m_uKnots[i];
            if (s + static_cast<int>(times) > p + 1) return kitErrorCannotCompute;
            break;
        }
    }
    if (times == 0) return kitNoError;
    const std::vector<double>& U = f.U;
    // The last index whose knot is not above the value. For degree 3 with U = 0,0,0,0,1,2,2,2,2
    // and 5 rows, 1.5 gives k = 4, while the end value 2 gives k = 8, beyond row 4, and is refused
    // below.
    int k = -1;
    for (int i = 0; i < static_cast<int>(U.size()); ++i) {
        if (U[i] <= value) k = i;
    }
    // The insertion reads the p + 1 points of span k.
    if (k < p || k > f.nu - 1) return kitErrorCannotCompute;

    const int r = static_cast<int>(times);
    const int newCount = f.nu + r;
    std::vector<Kit_pnt> points(static_cast<std::size_t>(newCount) * f.nv);
    std::vector<double> weights(points.size(), 1.0);
    std::vector<double> newU;
    for (int j = 0; j < f.nv; ++j) {
        std::vector<Kit_HomPoint> column(f.nu);
        for (int i = 0; i < f.nu; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) * f.nv + j;
            const double w = f.weighted ? m_weights[at] : 1.0;
            const Kit_pnt& P = m_points[at];
            // Weighted form, so that the insertion can blend rational points linearly; the weight
            // is divided out again afterwards.
            column[i] = Kit_HomPoint{P.x * w, P.y * w, P.z * w, w};
        }
        std::vector<Kit_HomPoint> out;
        // newU is rewritten for every column, with the same result each time because knots, value
        // and counts do not depend on j.
        Kit_InsertKnotHomogeneous(p, U, column, value, k, s, r, newU, out);
        for (int i = 0; i < newCount && i < static_cast<int>(out.size()); ++i) {
            const Kit_HomPoint& h = out[i];
            const std::size_t at = static_cast<std::size_t>(i) * f.nv + j;
            weights[at] = h.w;
            // A zero weight cannot be divided out, so the raw coordinates are kept.
            points[at] =
                h.w != 0.0 ? Kit_pnt(h.x / h.w, h.y / h.w, h.z / h.w) : Kit_pnt(h.x, h.y, h.z);
        }
    }
    SetExpandedUKnots(newU.data(), static_cast<int>(newU.size()));
    SetControlPoints(points.data(), newCount, f.nv);
    if (f.weighted) SetWeights(weights.data(), newCount, f.nv);
    return kitNoError;
}

// This surface keeps the part below the value if keepLower is set, otherwise the part above; other
// receives the remaining part. A value outside the domain cuts nothing: this surface stays whole,
// other becomes a full copy, and the status is kitNoError as well.
Kit_ErrorStatus Kit_NurbsSurface::Split(const double& value, const std::uint8_t& direction,
                                        const std::uint8_t& keepLower,
                                        Kit_SmartPtr<Kit_NurbsSurface>& other)
{
    // SplitU fills in only the U side of its target, so the other piece has to begin as a copy to
    // have its V knots and remaining data.
    Kit_SmartPtr<Kit_NurbsSurface> copy(new Kit_NurbsSurface(*this));
    if (direction == 1) {
        SplitU(value, keepLower != 0, *copy);
    } else {
        Transpose();
        // The copy is turned too, because SplitU writes into both surfaces in the same
        // orientation.
        copy->Transpose();
        SplitU(value, keepLower != 0, *copy);
        Transpose();
        copy->Transpose();
    }
    other = copy;
    return kitNoError;
}

void Kit_NurbsSurface::SplitU(double value, bool keepLower, Kit_NurbsSurface& other)
{
    if (m_uKnots.empty()) return;
    // Only a value strictly inside the domain cuts anything; outside it the
    // pieces would be built from knots that do not hold the value.
    if (!(value > m_uKnots.front() + kKnotMatch && value < m_uKnots.back() - kKnotMatch)) return;
    const int p = m_uDegree;
    int s = 0;
    for (std::size_t i = 0; i < m_uKnots.size(); ++i) {
        if (std::fabs(value - m_uKnots[i]) <= kKnotMatch) {
            s = m_uMultiplicities[i];
            value = m_uKnots[i];
        }
    }
    // At multiplicity p the curve passes through a control row at the cut, so the net can be
    // divided there without computing new points.
    if (s < p && InsertKnotU(value, static_cast<unsigned>(p - s)) != kitNoError) return;
    const Frame f = MakeFrame();
    if (!f.valid) return;

    // Knots below the value, then the value p + 1 times (lower); the value
    // p + 1 times, then the knots above it (upper).
    std::vector<double> lower, upper;
    // Exact comparison works here because value was set to the stored knot above or has just been
    // inserted. For degree 3 and knots 0 (4 times), 1 (3 times), 2 (4 times), a cut at 1 gives
    // below = 4 and at = 3.
    int below = 0, at = 0;
    for (double k : f.U) {
        if (k < value) {
            ++below;
        } else if (k == value) {
            ++at;
        }
    }
    lower.assign(f.U.begin(), f.U.begin() + below);
    lower.insert(lower.end(), p + 1, value);
    upper.assign(p + 1, value);
    upper.insert(upper.end(), f.U.begin() + below + at, f.U.end());
    const int lowerCount = static_cast<int>(lower.size()) - p - 1;
    const int upperCount = static_cast<int>(upper.size()) - p - 1;
    // With multiplicity p the row at the cut belongs to both sides.
    const int upperStart = below + at - p - 1;
    if (lowerCount < 1 || upperCount < 1 || upperStart < 0 || upperStart + upperCount > f.nu) {
        return;
    }

    auto rows = [&](int first, int count, std::vector<Kit_pnt>& pts, std::vector<double>& ws) {
        for (int i = first; i < first + count; ++i) {
            for (int j = 0; j < f.nv; ++j) {
                pts.push_back(PointAt(i, j));
                ws.push_back(GetWeight(i, j));
            }
        }
    };
    std::vector<Kit_pnt> lowPoints, highPoints;
    std::vector<double> lowWeights, highWeights;
    rows(0, lowerCount, lowPoints, lowWeights);
    rows(upperStart, upperCount, highPoints, highWeights);

    auto give = [&](Kit_NurbsSurface& target, const std::vector<double>& knots,
                    const std::vector<Kit_pnt>& pts, const std::vector<double>& ws, int count) {
        target.m_uDegree = m_uDegree;
        target.SetExpandedUKnots(knots.data(), static_cast<int>(knots.size()));
        target.SetControlPoints(pts.data(), count, f.nv);
        target.SetWeights(ws.data(), count, f.nv);
    };
    // Both are filled before either is replaced: one of them is this surface.
    if (keepLower) {
        give(other, upper, highPoints, highWeights, upperCount);
        give(*this, lower, lowPoints, lowWeights, lowerCount);
    } else {
        give(other, lower, lowPoints, lowWeights, lowerCount);
        give(*this, upper, highPoints, highWeights, upperCount);
    }
}

// Cuts the surface down to the part inside box, given as U low, U high, V low, V high. The box is
// changed for the caller too: widened where it is nearly flat, then clipped to the domain. If
// nothing remains of it in U, the surface is not cut; if only V is empty, just U is. Each path
// returns kitNoError.
Kit_ErrorStatus Kit_NurbsSurface::ExtendDomain(double box[4])
{
    for (int d = 0; d < 2; ++d) {
        double& lo = box[2 * d];
        double& hi = box[2 * d + 1];
        // A range of no width could not bound a piece; 3..3 becomes 2.9..3.1.
        if (std::fabs(hi - lo) < 1e-6) {
            lo -= 0.1;
            hi += 0.1;
        }
    }
    double domain[4];
    if (GetDomain(domain) != kitNoError) return kitNoError;
    box[0] = std::max(box[0], domain[0]);
    box[1] = std::min(box[1], domain[1]);
    box[2] = std::max(box[2], domain[2]);
    box[3] = std::min(box[3], domain[3]);
    if (!(box[0] < box[1])) return kitNoError;
    Kit_SmartPtr<Kit_NurbsSurface> rest;
    // The low cut keeps the upper part and the high cut the lower one: domain 0..10 with a box
    // 2..5 becomes 2..10, then 2..5. A bound on the edge of the domain needs no cut. The parts cut
    // away land in rest and are dropped.
    auto cut = [&](std::uint8_t direction, double lo, double hi, double first, double last) {
        if (lo > first + kKnotMatch) Split(lo, direction, 0, rest);
        if (hi < last - kKnotMatch) Split(hi, direction, 1, rest);
    };
    cut(1, box[0], box[1], domain[0], domain[1]);
    if (box[2] < box[3]) cut(0, box[2], box[3], domain[2], domain[3]);
    return kitNoError;
}

// Works on U and then V independently. A trim range 2..12 grows by (12 - 2) / 10 = 1 to 1..13, and
// -2..8 by 0.6 to -2.6..8.6.
void Kit_WidenTrimBox(const double trim[4], const double knots[4], double box[4])
{
    for (int d = 0; d < 2; ++d) {
        const double lo = trim[2 * d], hi = trim[2 * d + 1];
        // A tenth of the difference of the bounds' magnitudes: a box across
        // the parameter 0 grows less than a tenth of its size, one
        // symmetric about it not at all.
        const double grow = std::fabs(std::fabs(hi) - std::fabs(lo)) / 10;
        double a = lo - grow, b = hi + grow;
        // A sliver inside the knots gets room for its patches.
        if (std::fabs(b - a) < 0.01 && a > knots[2 * d] && b < knots[2 * d + 1]) {
            a = lo - 0.01;
            b = hi + 0.01;
        }
        box[2 * d] = a;
        box[2 * d + 1] = b;
    }
}
