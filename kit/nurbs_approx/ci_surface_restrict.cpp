// Exact restriction of the library's NURBS surface to a sub-rectangle: each
// direction cut at its two parameters by knot insertion, one column (row)
// at a time.

#include <algorithm>
#include <cmath>

#include "kit/nurbs_approx/ci_surface.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

// Where a parameter falls in a knot vector: k is its span index, never below the degree once
// SpanOf has filled it, and r the number of knots equal to it.
struct Cut {
    int k = 0, r = 0;
};

Cut SpanOf(const Kit_Ci_MAT_DOUBLE& k, int p, double x)
{
    const int m = k.nl();
    Cut c;
    c.k = std::max(Kit_Ci_SpanOf(k, p, x), p);
    for (int i = c.k - p; i <= c.k + p - 1; ++i) {
        if (i >= 0 && i < m && k[i] == x) ++c.r;
    }
    return c;
}

// The net cut in u to [s0, s1] (normalised): new rows and knots. False
// when nothing changes or the cut gives no rows.
bool CutRows(const Kit_Ci_MAT_MPOINT& net, const Kit_Ci_MAT_DOUBLE& knots, int p, double lo,
             double hi, double s0, double s1, Kit_Ci_MAT_MPOINT& outNet,
             Kit_Ci_MAT_DOUBLE& outKnots)
{
    const double tol = std::fabs((hi - lo) * Ci_TOLERANCE::base);
    double U0 = lo + s0 * (hi - lo), U1 = lo + s1 * (hi - lo);
    const int m = knots.nl();
    // These indices bound the domain: six cubic knots 0 0 0 1 1 1 give 2 to 3. Snapping a nearly
    // equal cut to the knot lets SpanOf count it by exact comparison and avoids inserting a close
    // double.
    for (int i = p - 1; i <= m - p; ++i) {
        if (std::fabs(knots[i] - U0) < tol) U0 = knots[i];
        if (std::fabs(knots[i] - U1) < tol) U1 = knots[i];
    }
    const Cut c0 = SpanOf(knots, p, U0), c1 = SpanOf(knots, p, U1);
    const int J = (U0 == lo || U0 == hi) ? c0.k + 1 - c0.r : c0.k + 1;
    // For a cubic cut starting at lo, with both k equal to 3 and c0.r = 3, J is 1 and rows is 4:
    // one Bezier segment.
    const int rows = p + c1.k - c0.r - J + 2;
    if (rows < 1) return false;
    outNet.setdim(rows, net.nc());
    Kit_Ci_MAT_DOUBLE refined;
    for (int j = 0; j < net.nc(); ++j) {
        Kit_Ci_MAT_MPOINT column(net.nl(), 1);
        for (int i = 0; i < net.nl(); ++i) column[i] = net.at(i, j);
        Kit_Ci_C_NURBS curve(p, column, knots);
        // At multiplicity p the curve passes through a control point at the cut, so the rows
        // between the cuts describe exactly that piece.
        for (int r = c0.r; r < p; ++r) curve.insere_noeud(U0);
        for (int r = c1.r; r < p; ++r) curve.insere_noeud(U1);
        if (J - 1 + rows > curve.nb_points() || J < 1) return false;
        for (int i = 0; i < rows; ++i) outNet.at(i, j) = curve.points()[J - 1 + i];
        // Every column undergoes the same insertions, so the knots of the last one serve for the
        // whole net.
        if (j + 1 == net.nc()) refined.assign(curve.vecteur_nodal());
    }
    std::vector<double> kept;
    int start = 0;
    while (start < refined.nl() && refined[start] != U0) ++start;
    for (int i = start; i < refined.nl() && static_cast<int>(kept.size()) < rows + p - 1; ++i) {
        if (refined[i] > U1) break;
        kept.push_back(refined[i]);
    }
    // The new net needs n + p - 1 knots: 4 cubic rows need 6, such as 0 0 0 0.5 0.5 0.5.
    if (static_cast<int>(kept.size()) != rows + p - 1) return false;
    outKnots.assign(Kit_Ci_MAT_DOUBLE::column(kept));
    return true;
}

}  // namespace

int Kit_Ci_S_NURBS::repolage(double s0, double s1, double t0, double t1)
{
    // The analysis, lengths and patches describe the old net, so they are dropped before anything
    // changes.
    etat_forme = 0;
    longueur_u_max = longueur_v_max = -1.0;
    m_carreaux.reset();
    if (!m_points || m_points->empty() || !m_knots_u || !m_knots_v) return 1;
    if (s1 < s0) s1 = s0;
    if (t0 > t1) t1 = t0;
    const double base = Ci_TOLERANCE::base;
    if (std::fabs(s0) > base || std::fabs(s1 - 1) > base) {
        Kit_Ci_MAT_MPOINT net;
        Kit_Ci_MAT_DOUBLE knots;
        // Net and knots are replaced together; when the cut fails both stay, and the return value
        // is still 1.
        if (CutRows(*m_points, *m_knots_u, m_degre_u, param_min_u(), param_max_u(), s0, s1, net,
                    knots)) {
            *m_points = std::move(net);
            *m_knots_u = std::move(knots);
        }
    }
    if (std::fabs(t0) > base || std::fabs(t1 - 1) > base) {
        // The same on the transposed net.
        transpose();
        Kit_Ci_MAT_MPOINT net;
        Kit_Ci_MAT_DOUBLE knots;
        if (CutRows(*m_points, *m_knots_u, m_degre_u, param_min_u(), param_max_u(), t0, t1, net,
                    knots)) {
            *m_points = std::move(net);
            *m_knots_u = std::move(knots);
        }
        // Runs whether or not the cut succeeded, so u and v always return to their places.
        transpose();
    }
    return 1;
}
