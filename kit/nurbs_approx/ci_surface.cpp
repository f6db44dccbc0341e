/*
 * Finds the shape of a parametric surface and start points for nearest-point searches by sampling
 * it, and manages the data of the NURBS surface. The general class samples over the unit square;
 * the NURBS class keeps a net of weighted points and two knot vectors, and searches span by span
 * over its knots. Analysing a surface records closed directions and collapsed edges, then moves
 * the NURBS net so that seams and edges meet. The patch grid depends on the net, so code that
 * changes the net has to drop it.
 */
#include "kit/nurbs_approx/ci_surface.h"

#include <cmath>

#include "kit/nurbs_approx/ci_tolerance.h"

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_SURFACE::clone() const { throw Kit_Ci_ERR_NEW("SURFACE"); }

// Samples an 11 by 11 grid over the unit square and compares path lengths with end-to-end gaps.
// The result is kept in etat_forme, so a second call returns 0 at once; 1 means the flags were
// worked out now.
int Kit_Ci_SURFACE::analyse()
{
    if (etat_forme & analysee) return 0;
    etat_forme = analysee;
    Kit_Ci_POINT P[11][11];
    for (int i = 0; i < 11; ++i) {
        for (int j = 0; j < 11; ++j) evalue(0.1 * i, 0.1 * j, P[i][j]);
    }
    double Lv[11], Gv[11], Lu[11], Gu[11];
    double mLu = 0, mLv = 0, mGu = 0, mGv = 0;
    longueur_u_max = longueur_v_max = 1e-15;
    for (int a = 0; a < 11; ++a) {
        Lv[a] = Lu[a] = 0.0;
        for (int b = 0; b < 10; ++b) {
            Lv[a] += P[a][b + 1].distance(P[a][b]);
            Lu[a] += P[b + 1][a].distance(P[b][a]);
        }
        Gv[a] = P[a][10].distance(P[a][0]);
        Gu[a] = P[10][a].distance(P[0][a]);
        longueur_v_max = std::max(longueur_v_max, Lv[a]);
        longueur_u_max = std::max(longueur_u_max, Lu[a]);
        mLu += Lu[a] / 11;
        mLv += Lv[a] / 11;
        mGu += Gu[a] / 11;
        mGv += Gv[a] / 11;
    }
    // Lengths under a thousandth of the mean count as zero, so the test follows the surface's
    // size. A unit cylinder closed in u has ten chords of about 0.618, a length of 6.18 and a
    // limit of 0.00618. A direction with a mean length of zero gets no flag, since the comparisons
    // are strict.
    const double hu = 0.001 * mLu, hv = 0.001 * mLv;
    if (mGu < hu) etat_forme |= ferme_u;
    if (mGv < hv) etat_forme |= ferme_v;
    // A pole is named after the edge that collapses: the edge u = 0 runs along v, so its length is
    // Lv[0] and its limit hv.
    if (Lv[0] < hv) etat_forme |= pole_u0;
    if (Lu[0] < hu) etat_forme |= pole_v0;
    if (Lv[10] < hv) etat_forme |= pole_u1;
    if (Lu[10] < hu) etat_forme |= pole_v1;
    return 1;
}

int Kit_Ci_SURFACE::point_proche(const Kit_Ci_POINT& point, Kit_Ci_POINT& result)
{
    // The middle of the square serves as the start when param_depart sets none, as the NURBS one
    // does for fewer than two distinct knots.
    double s = 0.5, t = 0.5;
    param_depart(point, s, t);
    if (param_proche(point, s, t) == 1) return 1;
    return evalue(s, t, result);
}

// Takes the tangent plane at the middle and tests sample points against it. False also comes back
// when the two derivatives there are parallel or zero, as they then give no plane.
bool Kit_Ci_SURFACE::est_plane()
{
    Kit_Ci_POINT P0;
    Kit_Ci_L_VECTEUR du, dv;
    Kit_Ci_PatchOutputs out;
    out.du = &du;
    out.dv = &dv;
    evalue(0.5, 0.5, P0, out);
    Kit_Ci_L_VECTEUR n = du ^ dv;
    if (n.norm() < 1e-15) return false;
    n.normalise();
    // Starts just inside the edge and takes three values, 0.0001, 0.33343 and 0.66676; the next,
    // 1.00009, is past the end. That makes nine points in all.
    for (double s = 0.0001; s < 1; s += 0.33333) {
        for (double t = 0.0001; t < 1; t += 0.33333) {
            Kit_Ci_POINT P;
            evalue(s, t, P);
            if (std::fabs((P - P0) * n) > Ci_TOLERANCE::base) return false;
        }
    }
    return true;
}

// Coarse search over 100 inner points, so the edges are left out. Squared distances order the
// points just as distances do, and on a tie the first point stays.
void Kit_Ci_SURFACE::param_depart(const Kit_Ci_POINT& point, double& s, double& t)
{
    double best = 1e100;
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            Kit_Ci_POINT P;
            evalue(i / 11.0, j / 11.0, P);
            const double d = P.distance2(point);
            if (d < best) {
                best = d;
                s = i / 11.0;
                t = j / 11.0;
            }
        }
    }
}

Kit_Ci_S_NURBS::Kit_Ci_S_NURBS(const Kit_Ci_S_NURBS& other)
    : Kit_Ci_SURFACE(other),
      rationnel(other.rationnel),
      marque(other.marque),
      m_degre_u(other.degre_u()),
      m_degre_v(other.degre_v()),
      m_knots_u(std::make_unique<Kit_Ci_MAT_DOUBLE>()),
      m_knots_v(std::make_unique<Kit_Ci_MAT_DOUBLE>())
{
    if (other.m_points) m_points = std::make_unique<Kit_Ci_MAT_MPOINT>(*other.m_points);
    if (other.m_knots_u) m_knots_u->assign(*other.m_knots_u);
    if (other.m_knots_v) m_knots_v->assign(*other.m_knots_v);
}

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_S_NURBS::duplique_objet() const
{
    std::unique_ptr<Kit_Ci_OBJET> copy = clone();
    auto* s = static_cast<Kit_Ci_S_NURBS*>(copy.get());
    if (m_points) {
        std::unique_ptr<Kit_Ci_OBJET> net = m_points->duplique_objet();
        Kit_Ci_MAT_MPOINT::Cast(net.get());
        s->m_points.reset(static_cast<Kit_Ci_MAT_MPOINT*>(net.release()));
    }
    for (auto [from, to] :
         {std::pair{m_knots_u.get(), &s->m_knots_u}, std::pair{m_knots_v.get(), &s->m_knots_v}}) {
        if (from == nullptr) continue;
        std::unique_ptr<Kit_Ci_OBJET> knots = from->duplique_objet();
        Kit_Ci_MAT_DOUBLE::Cast(knots.get());
        to->reset(static_cast<Kit_Ci_MAT_DOUBLE*>(knots.release()));
    }
    copy_attribut_to(*copy);
    return copy;
}

// Takes the net and knots over by move, without checking their counts. With the outermost knots
// left out, a clamped cubic of 4 points has 6 knots: points + degree - 1.
std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_S_NURBS::cree(int p, int q, Kit_Ci_MAT_MPOINT net,
                                                     Kit_Ci_MAT_DOUBLE uKnots,
                                                     Kit_Ci_MAT_DOUBLE vKnots)
{
    auto s = std::make_unique<Kit_Ci_S_NURBS>();
    s->m_degre_u = p;
    s->m_degre_v = q;
    s->m_points = std::make_unique<Kit_Ci_MAT_MPOINT>(std::move(net));
    s->m_knots_u = std::make_unique<Kit_Ci_MAT_DOUBLE>(std::move(uKnots));
    s->m_knots_v = std::make_unique<Kit_Ci_MAT_DOUBLE>(std::move(vKnots));
    return s;
}

namespace {

// The knots come without their outermost values, so the domain starts at index p - 1, not p.
// Degree 3 with 0, 0, 0, 2, 5, 5, 5 gives knots[2] = 0 and knots[7 - 3] = 5. Without enough knots,
// or at degree 0, the domain is 0 to 1.
double DomainEnd(const Kit_Ci_MAT_DOUBLE* knots, int p, bool start)
{
    if (knots == nullptr || p == 0 || knots->nl() < p) return start ? 0.0 : 1.0;
    return start ? (*knots)[p - 1] : (*knots)[knots->nl() - p];
}

// Merges neighbours that are exactly equal, so the knots have to be in order. 0, 0, 0, 2, 5, 5, 5
// gives 0, 2, 5 with 3, 1, 3 and returns 3. Entries past the returned count are not set here.
int Distinct(const Kit_Ci_MAT_DOUBLE* knots, Kit_Ci_MAT_DOUBLE& values, Kit_Ci_MAT_INT& mults)
{
    if (knots == nullptr || knots->empty()) return 0;
    values.setdim(knots->nl(), 1);
    mults.setdim(knots->nl(), 1);
    int count = 0;
    for (int i = 0; i < knots->nl(); ++i) {
        if (count > 0 && (*knots)[i] == values[count - 1]) {
            ++mults[count - 1];
        } else {
            values[count] = (*knots)[i];
            mults[count] = 1;
            ++count;
        }
    }
    return count;
}

}  // namespace

double Kit_Ci_S_NURBS::param_min_u() const { return DomainEnd(m_knots_u.get(), m_degre_u, true); }
double Kit_Ci_S_NURBS::param_max_u() const { return DomainEnd(m_knots_u.get(), m_degre_u, false); }
double Kit_Ci_S_NURBS::param_min_v() const { return DomainEnd(m_knots_v.get(), m_degre_v, true); }
double Kit_Ci_S_NURBS::param_max_v() const { return DomainEnd(m_knots_v.get(), m_degre_v, false); }

int Kit_Ci_S_NURBS::noeuds_distincts_u(Kit_Ci_MAT_DOUBLE& values, Kit_Ci_MAT_INT& mults) const
{
    return Distinct(m_knots_u.get(), values, mults);
}

int Kit_Ci_S_NURBS::noeuds_distincts_v(Kit_Ci_MAT_DOUBLE& values, Kit_Ci_MAT_INT& mults) const
{
    return Distinct(m_knots_v.get(), values, mults);
}

// Caches its answer: 0 and 1 are returned as they stand, and another value, such as the -1 from
// libere_carreaux, means not yet known. Equal weights count as not rational even when they are not
// 1, because a common factor cancels.
bool Kit_Ci_S_NURBS::est_rationnel()
{
    if (rationnel == 0 || rationnel == 1) return rationnel == 1;
    if (!m_points || m_points->empty()) return false;
    rationnel = 0;
    const double first = (*m_points)(1, 1).w;
    for (int i = 1; i <= nb_points_u() && rationnel == 0; ++i) {
        for (int j = 1; j <= nb_points_v(); ++j) {
            if (std::fabs((*m_points)(i, j).w - first) > Ci_TOLERANCE::base) {
                rationnel = 1;
                break;
            }
        }
    }
    return rationnel == 1;
}

// Asks whether the weight changes along u for some fixed j. Weights that vary with j alone give
// false here and true from rationnel_v.
bool Kit_Ci_S_NURBS::rationnel_u() const
{
    if (!m_points || m_points->empty()) return false;
    for (int j = 1; j <= nb_points_v(); ++j) {
        for (int i = 2; i <= nb_points_u(); ++i) {
            if (std::fabs((*m_points)(i, j).w - (*m_points)(1, j).w) > Ci_TOLERANCE::base)
                return true;
        }
    }
    return false;
}

bool Kit_Ci_S_NURBS::rationnel_v() const
{
    if (!m_points || m_points->empty()) return false;
    for (int i = 1; i <= nb_points_u(); ++i) {
        for (int j = 2; j <= nb_points_v(); ++j) {
            if (std::fabs((*m_points)(i, j).w - (*m_points)(i, 1).w) > Ci_TOLERANCE::base)
                return true;
        }
    }
    return false;
}

// Resets the cached weight answer along with the patches, so that est_rationnel reads the weights
// afresh after they have changed.
void Kit_Ci_S_NURBS::libere_carreaux()
{
    m_carreaux.reset();
    rationnel = -1;
}

int Kit_Ci_S_NURBS::analyse()
{
    if (Kit_Ci_SURFACE::analyse() == 0) return 0;
    if (!m_points || m_points->empty()) return 1;
    Kit_Ci_MAT_MPOINT& net = *m_points;
    const int nu = nb_points_u(), nv = nb_points_v();
    bool moved = false;
    if ((etat_forme & ferme_u) && nu > 1) {
        for (int j = 1; j <= nv; ++j) {
            const Kit_Ci_L_VECTEUR g = net(1, j).point() - net(nu, j).point();
            if (g.norm() <= 1e-15) continue;
            moved = true;
            for (int i = 1; i <= nu; ++i) {
                // Spreads the seam gap evenly: with five rows the shifts are 0, 1/4, 1/2, 3/4 and
                // all of g, so the first row stays and the last lands on it.
                const double f = static_cast<double>(i - 1) / (nu - 1);
                net(i, j).x += f * g.x;
                net(i, j).y += f * g.y;
                net(i, j).z += f * g.z;
            }
        }
    }
    // When u is closed too, rows 1 and nu agree after the step above, so they receive the same
    // shifts here and the u seam stays closed.
    if ((etat_forme & ferme_v) && nv > 1) {
        for (int i = 1; i <= nu; ++i) {
            const Kit_Ci_L_VECTEUR g = net(i, 1).point() - net(i, nv).point();
            if (g.norm() <= 1e-15) continue;
            moved = true;
            for (int j = 1; j <= nv; ++j) {
                const double f = static_cast<double>(j - 1) / (nv - 1);
                net(i, j).x += f * g.x;
                net(i, j).y += f * g.y;
                net(i, j).z += f * g.z;
            }
        }
    }
    // Every point of a collapsed edge at the mean of the edge.
    const auto collapse = [&net](int i0, int i1, int j0, int j1) {
        double x = 0, y = 0, z = 0;
        const int count = (i1 - i0 + 1) * (j1 - j0 + 1);
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                x += net(i, j).x;
                y += net(i, j).y;
                z += net(i, j).z;
            }
        }
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                net(i, j).x = x / count;
                net(i, j).y = y / count;
                net(i, j).z = z / count;
            }
        }
    };
    if (etat_forme & pole_u0) collapse(1, 1, 1, nv);
    if (etat_forme & pole_u1) collapse(nu, nu, 1, nv);
    if (etat_forme & pole_v0) collapse(1, nu, 1, 1);
    if (etat_forme & pole_v1) collapse(1, nu, nv, nv);
    // Patches built before the net moved hold coefficients that no longer match it.
    if (moved || (etat_forme & (pole_u0 | pole_u1 | pole_v0 | pole_v1))) m_carreaux.reset();
    return 1;
}

int Kit_Ci_S_NURBS::transpose()
{
    std::swap(m_degre_u, m_degre_v);
    std::swap(m_knots_u, m_knots_v);
    if (m_points) {
        // Filled before m_points is replaced, since the values are read from the old net.
        auto net = std::make_unique<Kit_Ci_MAT_MPOINT>(nb_points_v(), nb_points_u());
        for (int i = 1; i <= nb_points_u(); ++i) {
            for (int j = 1; j <= nb_points_v(); ++j) (*net)(j, i) = (*m_points)(i, j);
        }
        m_points = std::move(net);
    }
    m_carreaux.reset();
    return 1;
}

void Kit_Ci_S_NURBS::param_depart(const Kit_Ci_POINT& point, double& s, double& t)
{
    Kit_Ci_MAT_DOUBLE a, b;
    Kit_Ci_MAT_INT ma, mb;
    const int M = noeuds_distincts_u(a, ma), N = noeuds_distincts_v(b, mb);
    if (M < 2 || N < 2) return;
    const bool rational = est_rationnel();
    // Samples per span grow with the degree, and rational surfaces get two more. A plain cubic has
    // nu = 3, so nu - 1 = 2 samples, at 1/3 and 2/3 of each span; the knots themselves are not
    // sampled.
    const int nu = std::max(3, m_degre_u) + (rational ? 2 : 0);
    const int nv = std::max(3, m_degre_v) + (rational ? 2 : 0);
    double best = 0.0, bu = a[0], bv = b[0];
    bool first = true;
    for (int k = 1; k < M; ++k) {
        for (int i = 1; i <= nu - 1; ++i) {
            const double u = a[k - 1] + i * (a[k] - a[k - 1]) / nu;
            for (int l = 1; l < N; ++l) {
                for (int j = 1; j <= nv - 1; ++j) {
                    const double v = b[l - 1] + j * (b[l] - b[l - 1]) / nv;
                    Kit_Ci_POINT P;
                    evalue_param(u, v, P, {});
                    const double d = P.distance2(point);
                    if (first || d < best) {
                        best = d;
                        bu = u;
                        bv = v;
                        first = false;
                    }
                }
            }
        }
    }
    // Back to 0..1 over the knot range: knots 0, 2, 10 and u = 6 give s = 0.6. The early return
    // for fewer than two distinct knots keeps the divisor from being zero.
    s = (bu - a[0]) / (a[M - 1] - a[0]);
    t = (bv - b[0]) / (b[N - 1] - b[0]);
}

namespace {

// The point with its weight of the curve through the points at t.
Kit_Ci_M_POINT CurvePoint(int degree, const Kit_Ci_MAT_MPOINT& points,
                          const Kit_Ci_MAT_DOUBLE& knots, double t)
{
    const Kit_Ci_C_NURBS curve(degree, points, knots);
    Kit_Ci_POINT P;
    double w = 0.0;
    curve.evalue_param(t, P, ci_absent_d1, ci_absent_normale, ci_absent_d2, &w);
    return {P.x, P.y, P.z, w};
}

}  // namespace

Kit_Ci_M_POINT Kit_Ci_S_NURBS::row_at(int i, double v) const
{
    Kit_Ci_MAT_MPOINT row(nb_points_v(), 1);
    for (int j = 0; j < nb_points_v(); ++j) row[j] = m_points->at(i, j);
    return CurvePoint(m_degre_v, row, *m_knots_v, v);
}

Kit_Ci_M_POINT Kit_Ci_S_NURBS::column_at(int j, double u) const
{
    Kit_Ci_MAT_MPOINT column(nb_points_u(), 1);
    for (int i = 0; i < nb_points_u(); ++i) column[i] = m_points->at(i, j);
    return CurvePoint(m_degre_u, column, *m_knots_u, u);
}

// t is a fraction of the v domain: 0.25 of 2 to 6 is v = 3. Evaluating each row there gives the
// control points of the curve, which keeps the degree and knots of u, so it is not a fit. Null
// without a net or knots.
std::unique_ptr<Kit_Ci_C_NURBS> Kit_Ci_S_NURBS::iso_v(double t) const
{
    if (nb_points_u() == 0 || !m_knots_u || m_knots_u->empty() || !m_knots_v) return nullptr;
    const double v = param_min_v() + (param_max_v() - param_min_v()) * t;
    Kit_Ci_MAT_MPOINT points(nb_points_u(), 1);
    for (int i = 0; i < nb_points_u(); ++i) points[i] = row_at(i, v);
    return std::make_unique<Kit_Ci_C_NURBS>(m_degre_u, points, *m_knots_u);
}

// Mirror of iso_v: each column is evaluated at the mapped u, and the curve runs over v.
std::unique_ptr<Kit_Ci_C_NURBS> Kit_Ci_S_NURBS::iso_u(double s) const
{
    if (nb_points_v() == 0 || !m_knots_v || m_knots_v->empty() || !m_knots_u) return nullptr;
    const double u = param_min_u() + (param_max_u() - param_min_u()) * s;
    Kit_Ci_MAT_MPOINT points(nb_points_v(), 1);
    for (int j = 0; j < nb_points_v(); ++j) points[j] = column_at(j, u);
    return std::make_unique<Kit_Ci_C_NURBS>(m_degre_v, points, *m_knots_v);
}
