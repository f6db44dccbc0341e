// Evaluation of the library's NURBS surface: the patch grid first, de Boor
// along iso-curves when a patch cannot give derivatives.

#include <cmath>

#include "kit/nurbs_approx/ci_surface.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

// Adds or subtracts whole periods, so 2.25 becomes 0.25 and -0.25 becomes 0.75. Both 0 and 1 pass
// unchanged, which keeps a point on the seam at the end the caller named.
double Wrap01(double s)
{
    while (s > 1) s -= 1;
    while (s < 0) s += 1;
    return s;
}

double WrapPeriod(double u, double lo, double hi)
{
    const double period = hi - lo;
    // An empty or reversed domain gives u back as it came; with a period of zero or less the loops
    // below could not bring u into the interval.
    if (!(period > 0)) return u;
    while (u > hi) u -= period;
    while (u < lo) u += period;
    return u;
}

// The Bezier points of every span along the curve, consecutive spans
// sharing their end point; empty when the knots do not split cleanly.
std::vector<Kit_Ci_M_POINT> BezierStrip(Kit_Ci_C_NURBS curve, const Kit_Ci_MAT_DOUBLE& breaks)
{
    const int p = curve.degre();
    curve.bloque_extremites();
    for (int b = 1; b + 1 < breaks.nl(); ++b) {
        int mult = 0;
        // Insertion raises every inner break to multiplicity p, counting the copies already there,
        // so that the curve falls into Bezier pieces. The comparison is exact because the breaks
        // come from this same knot vector.
        for (int i = 0; i < curve.nb_noeuds(); ++i) mult += curve.vecteur_nodal()[i] == breaks[b];
        for (int r = mult; r < p; ++r) curve.insere_noeud(breaks[b]);
    }
    std::vector<Kit_Ci_M_POINT> out;
    // Two cubic spans must give 2 * 3 + 1 = 7 points, 0 to 3 and 3 to 6. Any other count makes the
    // caller give up the whole grid.
    if (curve.nb_points() != (breaks.nl() - 1) * p + 1) return out;
    for (int i = 0; i < curve.nb_points(); ++i) out.push_back(curve.points()[i]);
    return out;
}

}  // namespace

int Kit_Ci_S_NURBS::evalue(double s, double t, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out)
{
    int result = 0;
    double u, v;
    if (s == param_absent) {
        result = 1;
        u = param_min_u() + 0.5 * (param_max_u() - param_min_u());
    } else {
        // The closed flags in etat_forme are read just below, so the analysis has to come first.
        // Only a closed direction wraps; in an open one s goes on as given, even outside [0, 1].
        analyse();
        const double ss = (etat_forme & ferme_u) ? Wrap01(s) : s;
        u = param_min_u() + ss * (param_max_u() - param_min_u());
    }
    if (t == param_absent) {
        result = 1;
        v = param_min_v() + 0.5 * (param_max_v() - param_min_v());
    } else {
        analyse();
        const double tt = (etat_forme & ferme_v) ? Wrap01(t) : t;
        v = param_min_v() + tt * (param_max_v() - param_min_v());
    }
    if (!m_carreaux) decompose_bezier();
    Kit_Ci_PatchOutputs inner = out;
    // A caller's weight output is left unwritten here, whereas evalue_param passes it on.
    inner.weight = nullptr;
    // Code 2 means the patches gave no answer, because the grid is absent or returned 2 itself;
    // the same request then goes to evalue_deboor.
    int r = m_carreaux ? m_carreaux->evalue_grille(u, v, P, inner) : 2;
    if (r == 2) r = evalue_deboor(u, v, P, inner);
    // The repair samples the surface through this same method but without asking for a normal, so
    // it is not entered a second time. It can clear both r and result.
    if (out.normal && out.du && out.dv)
        normal_repair(s, t, P, *out.du, *out.dv, *out.normal, r, result);
    return r != 0 ? r : result;
}

int Kit_Ci_S_NURBS::evalue_param(double u, double v, Kit_Ci_POINT& P,
                                 const Kit_Ci_PatchOutputs& out)
{
    bool marker = false;
    if (u == param_absent) {
        u = param_min_u() + 0.5 * (param_max_u() - param_min_u());
        marker = true;
    } else {
        analyse();
        if (etat_forme & ferme_u) u = WrapPeriod(u, param_min_u(), param_max_u());
    }
    if (v == param_absent) {
        v = param_min_v() + 0.5 * (param_max_v() - param_min_v());
        marker = true;
    } else {
        analyse();
        if (etat_forme & ferme_v) v = WrapPeriod(v, param_min_v(), param_max_v());
    }
    if (!m_carreaux) decompose_bezier();
    int r = m_carreaux ? m_carreaux->evalue_grille(u, v, P, out) : 2;
    if (r == 2) r = evalue_deboor(u, v, P, out);
    // A non-zero code from the evaluation goes before the mark for an absent parameter. No normal
    // is repaired on this path.
    return r != 0 ? r : (marker ? 1 : 0);
}

int Kit_Ci_S_NURBS::decompose_bezier()
{
    // The return value is 1 on failure and success alike, so callers look at m_carreaux instead.
    // After a failure it stays null: evaluation uses de Boor and tries the split again at the next
    // call.
    m_carreaux.reset();
    if (!m_points || m_points->empty() || m_degre_u < 1 || m_degre_v < 1) return 1;
    Kit_Ci_MAT_DOUBLE bu, bv;
    Kit_Ci_MAT_INT mu, mv;
    const int M = noeuds_distincts_u(bu, mu), N = noeuds_distincts_v(bv, mv);
    if (M < 2 || N < 2) return 1;
    // BezierStrip takes the span count from nl(), so the lists must hold exactly M and N breaks.
    bu.newdim(M, 1);
    bv.newdim(N, 1);
    const bool rational = est_rationnel();
    const int p = m_degre_u, q = m_degre_v, nu = nb_points_u(), nv = nb_points_v();
    const int rows = (M - 1) * p + 1, cols = (N - 1) * q + 1;
    // Split along u column by column, then the strip along v row by row.
    Kit_Ci_MAT_MPOINT strip(rows, nv);
    for (int j = 0; j < nv; ++j) {
        Kit_Ci_MAT_MPOINT column(nu, 1);
        for (int i = 0; i < nu; ++i) {
            column[i] = m_points->at(i, j);
            if (!rational) column[i].w = 1.0;
        }
        const std::vector<Kit_Ci_M_POINT> bez =
            BezierStrip(Kit_Ci_C_NURBS(p, column, *m_knots_u), bu);
        if (bez.empty()) return 1;
        for (int i = 0; i < rows; ++i) strip.at(i, j) = bez[static_cast<std::size_t>(i)];
    }
    Kit_Ci_MAT_MPOINT grid(rows, cols);
    for (int i = 0; i < rows; ++i) {
        Kit_Ci_MAT_MPOINT row(nv, 1);
        for (int j = 0; j < nv; ++j) row[j] = strip.at(i, j);
        const std::vector<Kit_Ci_M_POINT> bez = BezierStrip(Kit_Ci_C_NURBS(q, row, *m_knots_v), bv);
        if (bez.empty()) return 1;
        for (int j = 0; j < cols; ++j) grid.at(i, j) = bez[static_cast<std::size_t>(j)];
    }
    auto patches = std::make_unique<Kit_Ci_MULPATCH>();
    patches->setdim(M - 1, N - 1);
    patches->noeuds_u = std::make_unique<Kit_Ci_MAT_DOUBLE>(bu);
    patches->noeuds_v = std::make_unique<Kit_Ci_MAT_DOUBLE>(bv);
    for (int a = 0; a < M - 1; ++a) {
        for (int b = 0; b < N - 1; ++b) {
            if (rational) {
                Kit_Ci_MAT_MPOINT net(p + 1, q + 1);
                for (int i = 0; i <= p; ++i) {
                    // At degree 3 the patch a = 1 takes rows 3 to 6, row 3 being also the last row
                    // of patch a = 0. The patch matrix counts from 1.
                    for (int j = 0; j <= q; ++j) net.at(i, j) = grid.at(a * p + i, b * q + j);
                }
                patches->patch(a + 1, b + 1) = Kit_Ci_PATCHR::CreateFromBezier(net);
            } else {
                Kit_Ci_MAT_POINT net(p + 1, q + 1);
                for (int i = 0; i <= p; ++i) {
                    for (int j = 0; j <= q; ++j)
                        net.at(i, j) = grid.at(a * p + i, b * q + j).point();
                }
                patches->patch(a + 1, b + 1) = Kit_Ci_PATCH::CreateFromBezier(net);
            }
        }
    }
    // Stored only once all patches are built, so an early return never leaves a partial grid.
    m_carreaux = std::move(patches);
    return 1;
}

int Kit_Ci_S_NURBS::evalue_deboor(double u, double v, Kit_Ci_POINT& P,
                                  const Kit_Ci_PatchOutputs& out)
{
    if (!m_points || m_points->empty() || !m_knots_u || !m_knots_v) return 1;
    // u pass: the curve along u through the rows' points at v.
    std::unique_ptr<Kit_Ci_C_NURBS> along_u =
        iso_v(param_max_v() != param_min_v() ? (v - param_min_v()) / (param_max_v() - param_min_v())
                                             : 0.0);
    if (!along_u || !along_u->consistent()) return 1;
    // du starts with length 1 so that, when no u derivative is asked for, the closing test does
    // not take it for a vanished tangent.
    Kit_Ci_L_VECTEUR du(1, 0, 0), dv;
    const bool needDu = out.du || out.normal || out.duu;
    along_u->evalue_param(u, P, needDu ? &du : nullptr, ci_absent_normale, out.duu, out.weight);
    if (out.du) *out.du = du;
    // With nothing along v asked for, the work ends here and the length of du is not tested.
    if (!(out.dv || out.normal || out.dvv)) return 0;
    std::unique_ptr<Kit_Ci_C_NURBS> along_v =
        iso_u(param_max_u() != param_min_u() ? (u - param_min_u()) / (param_max_u() - param_min_u())
                                             : 0.0);
    if (!along_v || !along_v->consistent()) return 1;
    // P is written a second time, now from the curve along v; the weight stays that of the u pass.
    along_v->evalue_param(v, P, &dv, ci_absent_normale, out.dvv, ci_absent_poids);
    if (out.dv) *out.dv = dv;
    if (out.normal) out.normal->set(du ^ dv);
    return (du.norm() < Ci_TOLERANCE::linear || dv.norm() < Ci_TOLERANCE::linear) ? 1 : 0;
}
