/*
 * Joins surfaces end to end in U into one net, and lowers the knots left at the junctions so the
 * result bends more smoothly there. The join produces junction knots of multiplicity equal to the
 * degree for clamped inputs; the smoothing then takes the net apart into one U curve per V index,
 * runs the knot removal on each curve and reassembles a net if the curves still match. The removal
 * works on weighted points and replaces the curve it is given, while the smoothing leaves its
 * input surface untouched and hands it back when nothing can be built.
 */
#include "kit/surfaces/kit_nurbssurface_join.h"

#include <cmath>
#include <vector>

#include "kit/curves/kit_nurbscurve.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// A control point with its coordinates already multiplied by the weight. In this form the knot
// removal is plain linear arithmetic on four numbers, for rational and polynomial curves alike.
struct HPoint {
    double x = 0, y = 0, z = 0, w = 1;
    HPoint operator-(const HPoint& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    HPoint operator+(const HPoint& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    HPoint operator*(double f) const { return {x * f, y * f, z * f, w * f}; }
    // Compares each coordinate separately, the weight included, so tol bounds a box around the
    // point and not a distance.
    bool Near(const HPoint& o, double tol) const
    {
        return std::fabs(x - o.x) <= tol && std::fabs(y - o.y) <= tol &&
               std::fabs(z - o.z) <= tol && std::fabs(w - o.w) <= tol;
    }
};

}  // namespace

// The early returns leave the input table as it was; once Create has been called the inputs are
// released, even if it refused the data. Knot values are taken over unchanged, so each surface's U
// knots must carry on from the end of the one before.
Kit_SmartPtr<Kit_NurbsSurface> Kit_JoinNurbsSurfacesU(
    Kit_tab<Kit_SmartPtr<Kit_NurbsSurface>>& surfaces)
{
    const Kit_SmartPtr<Kit_NurbsSurface> none;
    if (surfaces.size() == 0 || !surfaces[0]) return none;
    const Kit_NurbsSurface& s0 = *surfaces[0];
    const int nv = s0.GetNumVPoints();
    Kit_tab<double> uKnots, vKnots;
    Kit_tab<std::uint8_t> uMults, vMults;
    for (int i = 0; i < s0.GetNumVKnots(); ++i) {
        vKnots.push_back(s0.GetVKnotValue(i));
        vMults.push_back(static_cast<std::uint8_t>(s0.GetVMultiplicity(i)));
    }
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    bool rational = false;
    for (std::uint32_t k = 0; k < surfaces.size(); ++k) {
        const Kit_SmartPtr<Kit_NurbsSurface>& s = surfaces[k];
        if (!s || s->GetNumVPoints() != nv || s->GetUDegree() != s0.GetUDegree() ||
            s->GetVDegree() != s0.GetVDegree() || s->GetNumUKnots() < 2) {
            return none;
        }
        rational = rational || s->HasWeights();
        // Later surfaces skip their first knot and first row, which the previous surface has
        // already supplied, and each last knot gives up one multiplicity. Two cubic pieces of 4
        // rows with knots 0,1 and 1,2, all of multiplicity 4, yield knots 0,1,2 with
        // multiplicities 4,3,4: a sum of 11, matching 7 rows + 3 + 1.
        for (int i = k == 0 ? 0 : 1; i < s->GetNumUKnots(); ++i) {
            int m = s->GetUMultiplicity(i);
            if (i + 1 == s->GetNumUKnots()) --m;
            uKnots.push_back(s->GetUKnotValue(i));
            uMults.push_back(static_cast<std::uint8_t>(m));
        }
        for (int i = k == 0 ? 0 : 1; i < s->GetNumUPoints(); ++i) {
            Kit_tab<Kit_pnt> row;
            Kit_tab<double> w;
            for (int j = 0; j < nv; ++j) {
                row.push_back(s->PointAt(i, j));
                w.push_back(s->GetWeight(i, j));
            }
            net.push_back(row);
            weights.push_back(w);
        }
    }
    // The loop lowered the last knot of the final surface too, but no junction follows it, so its
    // multiplicity is restored here.
    uMults[uMults.size() - 1] = static_cast<std::uint8_t>(uMults[uMults.size() - 1] + 1);
    Kit_SmartPtr<Kit_NurbsSurface> out =
        Kit_NurbsSurface::Create(s0.GetUDegree(), s0.GetVDegree(), uKnots, vKnots, uMults, vMults,
                                 net, rational ? weights : Kit_tab<Kit_tab<double>>(), 4006);
    // s0 refers to the first of these surfaces, so the release has to come after its last use in
    // Create.
    for (Kit_SmartPtr<Kit_NurbsSurface>& s : surfaces) s = Kit_SmartPtr<Kit_NurbsSurface>();
    return out;
}

// Each pass solves the control points around the knot from both ends towards the middle, as they
// would be without one copy of the knot, and accepts them if both sides agree. Points and knots
// are copies until the end, so a result of 0 leaves the curve as it was.
int Kit_NurbsCurveRemoveKnot(Kit_SmartPtr<Kit_NurbsCurve>& curve, double u, int count,
                             double tolerance)
{
    if (!curve || count < 1) return 0;
    Kit_NurbsCurve& c = *curve;
    const int p = c.GetDegree();
    const int kc = c.GetNumKnots();
    // The last distinct knot within 1e-7 of u; an end knot is not removed.
    int which = -1;
    for (int i = 1; i + 1 < kc; ++i) {
        if (std::fabs(c.GetKnotValue(i) - u) <= 1e-7) which = i;
    }
    if (which < 0) return 0;
    std::vector<double> U;
    // Index of the last copy of the knot in the expanded vector U. With knots 0,1,2 of
    // multiplicities 4,3,4 and the knot 1 chosen, r is 4 + 3 - 1 = 6.
    int r = -1;
    for (int i = 0; i < kc; ++i) {
        for (int m = 0; m < c.GetMultiplicity(i); ++m) U.push_back(c.GetKnotValue(i));
        if (i == which) r = static_cast<int>(U.size()) - 1;
    }
    const double x = c.GetKnotValue(which);
    const int s = c.GetMultiplicity(which);
    const int npts = c.GetNumPoints();
    const int n = npts - 1, ord = p + 1;
    // The index arithmetic below relies on the knot count being points + degree + 1 and on the
    // multiplicity not exceeding the degree.
    if (static_cast<int>(U.size()) != npts + p + 1 || s > p) return 0;
    const bool rational = c.IsRational();
    std::vector<HPoint> P(static_cast<std::size_t>(npts));
    for (int i = 0; i < npts; ++i) {
        const Kit_pnt& q = c.GetControlPoints()[static_cast<std::size_t>(i)];
        const double w = rational ? c.GetWeight(i) : 1.0;
        P[static_cast<std::size_t>(i)] = {q.x * w, q.y * w, q.z * w, w};
    }
    const auto at = [](auto& v, int i) -> auto& { return v[static_cast<std::size_t>(i)]; };
    // Middle of the affected points, where the surplus ones are dropped at the end. For r = 6, s =
    // 3, p = 3 it is (12 - 3 - 3) / 2 = 3, and first and last also start at 3.
    const int fout = (2 * r - s - p) / 2;
    int last = r - s, first = r - p;
    int t = 0;
    std::vector<HPoint> temp(static_cast<std::size_t>(2 * p + 2));
    for (; t < count && t < s; ++t) {
        // temp is indexed relative to off, the unchanged point just before the affected range;
        // last + 1 is its counterpart on the far side. Both must exist in the net, or the removal
        // stops.
        const int off = first - 1;
        if (off < 0 || last + 1 > n) break;
        at(temp, 0) = at(P, off);
        at(temp, last + 1 - off) = at(P, last + 1);
        int i = first, j = last, ii = 1, jj = last - off;
        bool ok = true;
        while (j - i > t) {
            const double di = at(U, i + ord + t) - at(U, i), dj = at(U, j + ord) - at(U, j - t);
            // Coinciding knots or a ratio at its limit would make the solve divide by zero; the
            // knot then counts as not removable at this pass.
            if (di == 0 || dj == 0) {
                ok = false;
                break;
            }
            const double alfi = (x - at(U, i)) / di, alfj = (x - at(U, j - t)) / dj;
            if (alfi == 0 || alfj == 1) {
                ok = false;
                break;
            }
            at(temp, ii) = (at(P, i) - at(temp, ii - 1) * (1 - alfi)) * (1 / alfi);
            at(temp, jj) = (at(P, j) - at(temp, jj + 1) * alfj) * (1 / (1 - alfj));
            ++i;
            ++ii;
            --j;
            --jj;
        }
        if (!ok) break;
        bool removable;
        // The two sides have crossed, so both computed the same point, and the knot can go if the
        // two results agree.
        if (j - i < t) {
            removable = at(temp, ii - 1).Near(at(temp, jj + 1), tolerance);
        } else {
            // One old point remains in the middle and must lie on the blend of its new neighbours.
            // For the cubic with knots 0,1,2 the ratio is (1 - 0) / (2 - 0) = 0.5, so P[3] has to
            // be the midpoint of P[2] and P[4].
            const double alfi = (x - at(U, i)) / (at(U, i + ord + t) - at(U, i));
            removable = at(P, i).Near(at(temp, ii + t + 1) * alfi + at(temp, ii - 1) * (1 - alfi),
                                      tolerance);
        }
        if (!removable) break;
        // Only an accepted pass writes to P, so a failed one keeps the points of the removals
        // before it.
        i = first;
        j = last;
        while (j - i > t) {
            at(P, i) = at(temp, i - off);
            at(P, j) = at(temp, j - off);
            ++i;
            --j;
        }
        // Every removal widens the affected range by one point on each side.
        --first;
        ++last;
    }
    if (t == 0) return 0;
    for (int k = r + 1; k < static_cast<int>(U.size()); ++k) at(U, k - t) = at(U, k);
    U.resize(U.size() - static_cast<std::size_t>(t));
    // Finds the t points to drop around fout, alternately extending up and down: for fout = 3, one
    // removal drops P[3], two drop P[3] and P[4], three drop P[2] to P[4].
    int j = fout, i = j;
    for (int k = 1; k < t; ++k) {
        if (k % 2 == 1) {
            ++i;
        } else {
            --j;
        }
    }
    for (int k = i + 1; k <= n; ++k) {
        at(P, j) = at(P, k);
        ++j;
    }
    P.resize(static_cast<std::size_t>(npts - t));
    Kit_tab<double> knots, weights;
    Kit_tab<Kit_pnt> points;
    for (double k : U) knots.push_back(k);
    for (const HPoint& h : P) {
        points.push_back(Kit_pnt(h.x / h.w, h.y / h.w, h.z / h.w));
        weights.push_back(h.w);
    }
    // U is the expanded vector with repeated values, which is why no multiplicities are passed. If
    // the data is refused, the caller's curve stays in place.
    Kit_SmartPtr<Kit_NurbsCurve> rebuilt =
        Kit_NurbsCurve::createFromData(p, knots, points, rational ? weights : Kit_tab<double>());
    if (!rebuilt) return 0;
    curve = rebuilt;
    return t;
}

// The result may be the very object passed in, so a caller must not assume a separate surface.
Kit_SmartPtr<Kit_NurbsSurface> Kit_SmoothSurfaceJunctions(
    const Kit_SmartPtr<Kit_NurbsSurface>& surface, bool, double tolerance)
{
    if (!surface) return surface;
    Kit_NurbsSurface& s = *surface;
    const int nu = s.GetNumUPoints(), nv = s.GetNumVPoints();
    Kit_tab<double> uKnots;
    Kit_tab<std::uint8_t> uMults;
    for (int i = 0; i < s.GetNumUKnots(); ++i) {
        uKnots.push_back(s.GetUKnotValue(i));
        uMults.push_back(static_cast<std::uint8_t>(s.GetUMultiplicity(i)));
    }
    std::vector<Kit_SmartPtr<Kit_NurbsCurve>> rows;
    for (int j = 0; j < nv; ++j) {
        Kit_tab<Kit_pnt> points;
        Kit_tab<double> weights;
        for (int i = 0; i < nu; ++i) {
            points.push_back(s.PointAt(i, j));
            if (s.HasWeights()) weights.push_back(s.GetWeight(i, j));
        }
        Kit_SmartPtr<Kit_NurbsCurve> row =
            Kit_NurbsCurve::create(s.GetUDegree(), uKnots, uMults, points, weights);
        if (!row) return surface;
        // Multiplicities come from the surface, since the row's own change as knots are lowered.
        // In degree 5, going from 5 to 3 raises the continuity at the junction from C0 to C2.
        for (int k = 1; k + 1 < s.GetNumUKnots(); ++k) {
            if (s.GetUMultiplicity(k) == 5)
                Kit_NurbsCurveRemoveKnot(row, s.GetUKnotValue(k), 2, tolerance);
        }
        rows.push_back(row);
    }
    const Kit_NurbsCurve& r0 = *rows[0];
    for (const Kit_SmartPtr<Kit_NurbsCurve>& row : rows) {
        if (row->GetDegree() != r0.GetDegree() || row->GetNumPoints() != r0.GetNumPoints() ||
            row->GetNumKnots() != r0.GetNumKnots()) {
            // Rows of different lengths make no net, checked or not.
            return surface;
        }
    }
    Kit_tab<double> newKnots, vKnots;
    Kit_tab<std::uint8_t> newMults, vMults;
    for (int i = 0; i < r0.GetNumKnots(); ++i) {
        newKnots.push_back(r0.GetKnotValue(i));
        newMults.push_back(static_cast<std::uint8_t>(r0.GetMultiplicity(i)));
    }
    for (int i = 0; i < s.GetNumVKnots(); ++i) {
        vKnots.push_back(s.GetVKnotValue(i));
        vMults.push_back(static_cast<std::uint8_t>(s.GetVMultiplicity(i)));
    }
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    // The curves run along U, so the point index i becomes the net row and the curve's place in
    // rows becomes the column.
    for (int i = 0; i < r0.GetNumPoints(); ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (const Kit_SmartPtr<Kit_NurbsCurve>& curve : rows) {
            row.push_back(curve->GetControlPoints()[static_cast<std::size_t>(i)]);
            w.push_back(curve->GetWeight(i));
        }
        net.push_back(row);
        weights.push_back(w);
    }
    Kit_SmartPtr<Kit_NurbsSurface> out =
        Kit_NurbsSurface::Create(r0.GetDegree(), s.GetVDegree(), newKnots, vKnots, newMults, vMults,
                                 net, s.HasWeights() ? weights : Kit_tab<Kit_tab<double>>(), 244);
    return out ? out : surface;
}
