/*
 * Finds the point of a curve closest to a given one, and edits rational B-spline curves in place:
 * reversal, coordinate mapping, knot insertion, restriction to a sub-range and clamping. The
 * search only calls evalue, so it serves whatever curve derives from the abstract class.
 * Restriction and clamping both rest on insere_noeud: they raise the end values to multiplicity p,
 * which adds points and knots without changing the shape, then cut out the wanted run. Edits that
 * change the counts replace points and knots together, so that the rule tested by consistent()
 * still holds afterwards.
 */
#include "kit/nurbs_approx/ci_courbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

double signe(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }

// A zero-length knot interval yields 0.5 instead of a division by zero, so repeated knots still
// give finite blends.
double Alpha(double num, double den) { return std::fabs(den) <= 1e-15 ? 0.5 : num / den; }

}  // namespace

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_COURBE::clone() const { throw Kit_Ci_ERR_NEW("COURBE"); }

void Kit_Ci_COURBE::inverse()
{
    throw Kit_Ci_ERR_NON_IMPLEMENTE("void Ci_COURBE::inverse () const");
}

void Kit_Ci_COURBE::repolage(double, double)
{
    throw Kit_Ci_ERR_NON_IMPLEMENTE("void Ci_COURBE::repolage (double t_o, double t_f) const");
}

// The start is fixed at the middle, so on a curve with several feet of perpendicular the result is
// the one reached from there, not necessarily the nearest.
Kit_Ci_POINT Kit_Ci_COURBE::point_proche(const Kit_Ci_POINT& p) const
{
    double s = 0.5;
    param_proche(p, s);
    Kit_Ci_POINT out;
    evalue(s, out, ci_absent_d1, ci_absent_normale, ci_absent_d2);
    return out;
}

void Kit_Ci_COURBE::param_proche(const Kit_Ci_POINT& p, double& s) const
{
    // lo and hi bracket the foot; flo and fhi keep the steps computed there, 0 meaning that the
    // side has not been sampled yet.
    double lo = 0.0, flo = 0.0, hi = 1.0, fhi = 0.0;
    for (int count = 1; count < 50; ++count) {
        const double c = std::min(std::max(s, lo), hi);
        Kit_Ci_POINT point;
        Kit_Ci_L_VECTEUR t;
        evalue(c, point, &t, ci_absent_normale, ci_absent_d2);
        const Kit_Ci_L_VECTEUR v = p - point;
        const double vv = v * v, tt = t * t, vt = v * t;
        if (vv < 1e-15 || tt < 1e-15) {
            s = c;
            return;
        }
        // The first-order parameter step towards the foot: positive when it lies ahead of c,
        // negative when it lies behind.
        const double f = vt / tt;
        // This is the cosine of the angle between the tangent and the line to p; near zero the two
        // are perpendicular and c is the foot.
        if (std::fabs(vt) / std::sqrt(tt * vv) < 0.0001) {
            s = c;
            return;
        }
        double g = 1.0;
        if (f > 0 && c >= lo) {
            // Two samples on the same side give a secant slope. With a step of 0.3 at lo = 0.2 and
            // 0.1 at c = 0.3, g is 0.1 / 0.2 = 0.5 and the next s is 0.3 + 0.5 * 0.1 = 0.35.
            if (flo != 0 && flo > f + 1e-15) g = (c - lo) / (flo - f);
            lo = c;
            flo = f;
            // The step still points past the end, so the end itself is the answer.
            if (c >= 1) {
                s = 1.0;
                return;
            }
        }
        if (f < 0 && c <= hi) {
            if (fhi != 0 && fhi < f - 1e-15) g = (hi - c) / (f - fhi);
            hi = c;
            fhi = f;
            if (c <= 0) {
                s = 0.0;
                return;
            }
        }
        // Until both sides are sampled the move is capped at 0.1; a move past an end is clamped at
        // the top of the next pass.
        if (flo * fhi == 0) {
            double step = g * f;
            if (std::fabs(step) > 0.1) step = 0.1 * signe(step);
            s = c + step;
        } else {
            // Linear interpolation between the two signs: flo = 0.3 and fhi = -0.1 give q = 0.75.
            // The clamp makes the bracket lose at least a tenth of its width per pass.
            const double q = std::clamp(flo / (flo - fhi), 0.1, 0.9);
            s = lo + q * (hi - lo);
        }
    }
}

double Kit_Ci_COURBE::param_depart(const Kit_Ci_POINT& p) const
{
    double best = 1.0 / Ci_TOLERANCE::base, result = 0.5;
    for (int i = 0; i <= 10; ++i) {
        Kit_Ci_POINT q;
        evalue(i * 0.1, q, ci_absent_d1, ci_absent_normale, ci_absent_d2);
        // Distances are squared, and the strict test keeps the lower parameter on a tie.
        const double d = q.distance2(p);
        if (d < best) {
            best = d;
            result = i * 0.1;
        }
    }
    return result;
}

Kit_Ci_C_NURBS::Kit_Ci_C_NURBS(int p, const Kit_Ci_MAT_MPOINT& points,
                               const Kit_Ci_MAT_DOUBLE& knots)
    : m_degre(p),
      m_points(std::make_unique<Kit_Ci_MAT_MPOINT>(points)),
      m_knots(std::make_unique<Kit_Ci_MAT_DOUBLE>(knots))
{
}

// Deep copy: both matrices are allocated even when the source has none, so the copy's pointers are
// not null.
Kit_Ci_C_NURBS::Kit_Ci_C_NURBS(const Kit_Ci_C_NURBS& other)
    : Kit_Ci_COURBE(other),
      etat(other.etat),
      m_degre(other.degre()),
      m_points(std::make_unique<Kit_Ci_MAT_MPOINT>()),
      m_knots(std::make_unique<Kit_Ci_MAT_DOUBLE>())
{
    if (other.m_points) m_points->assign(*other.m_points);
    if (other.m_knots) m_knots->assign(*other.m_knots);
}

// The matrices made by clone are replaced by duplicates from their own duplique_objet, which also
// carries over their attributes.
std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_C_NURBS::duplique_objet() const
{
    std::unique_ptr<Kit_Ci_OBJET> copy = clone();
    auto* curve = static_cast<Kit_Ci_C_NURBS*>(copy.get());
    if (m_points) {
        std::unique_ptr<Kit_Ci_OBJET> net = m_points->duplique_objet();
        // Called for its type check alone; it runs before release so that the object still has an
        // owner if it throws.
        Kit_Ci_MAT_MPOINT::Cast(net.get());
        curve->m_points.reset(static_cast<Kit_Ci_MAT_MPOINT*>(net.release()));
    }
    if (m_knots) {
        std::unique_ptr<Kit_Ci_OBJET> knots = m_knots->duplique_objet();
        Kit_Ci_MAT_DOUBLE::Cast(knots.get());
        curve->m_knots.reset(static_cast<Kit_Ci_MAT_DOUBLE*>(knots.release()));
    }
    curve->suivant = curve;
    copy_attribut_to(*copy);
    return copy;
}

bool Kit_Ci_C_NURBS::consistent() const
{
    // A cubic with 4 points needs 6 knots: 3 + 4 == 6 + 1.
    return m_points && m_knots && m_degre >= 1 && !m_points->empty() &&
           m_degre + nb_points() == nb_noeuds() + 1;
}

double Kit_Ci_C_NURBS::param_min() const
{
    // Without usable knots the two bounds fall back to 0 and 1, so a normalised parameter maps to
    // itself.
    if (!m_knots || m_degre == 0 || nb_noeuds() < m_degre) return 0.0;
    return (*m_knots)[m_degre - 1];
}

double Kit_Ci_C_NURBS::param_max() const
{
    if (!m_knots || m_degre == 0 || nb_noeuds() < m_degre) return 1.0;
    return (*m_knots)[nb_noeuds() - m_degre];
}

// Each knot becomes last minus its mirror image: 0 0 1 3 3 turns into 0 0 2 3 3. The new vector
// starts at 0 whatever the old first knot was. Weights move with their points.
void Kit_Ci_C_NURBS::inverse()
{
    if (!consistent()) return;
    const int n = nb_points(), m = nb_noeuds();
    Kit_Ci_MAT_MPOINT& pts = *m_points;
    for (int i = 0; i < n / 2; ++i) std::swap(pts[i], pts[n - 1 - i]);
    Kit_Ci_MAT_DOUBLE& k = *m_knots;
    const double last = k[m - 1];
    for (int i = 0; i < m / 2; ++i) {
        const double a = k[i], b = k[m - 1 - i];
        k[i] = last - b;
        k[m - 1 - i] = last - a;
    }
    // The loop handles pairs, so the middle knot of an odd count is mirrored here.
    if (m % 2 == 1) k[m / 2] = last - k[m / 2];
}

// z and the weights keep their values; a must differ from b and c from d.
Kit_Ci_C_NURBS& Kit_Ci_C_NURBS::normalise(double a, double b, double c, double d)
{
    for (int i = 0; i < nb_points(); ++i) {
        Kit_Ci_M_POINT& q = (*m_points)[i];
        q.x = (q.x - a) / (b - a);
        q.y = (q.y - c) / (d - c);
    }
    return *this;
}

int Kit_Ci_C_NURBS::transforme(const Kit_Ci_MAT_DOUBLE& m)
{
    if (m.nl() != 4 || m.nc() != 4)
        throw Kit_Ci_ERR_MATRICE_INCOMPATIBLE("int Ci_C_NURBS::transforme");
    for (int i = 0; i < nb_points(); ++i) {
        Kit_Ci_M_POINT& q = (*m_points)[i];
        // Row-vector convention: a translation sits in the matrix's fourth row.
        const double row[4] = {q.x, q.y, q.z, 1.0};
        double out[4] = {0, 0, 0, 0};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) out[c] += row[r] * m.at(r, c);
        }
        q.x = out[0] / out[3];
        q.y = out[1] / out[3];
        q.z = out[2] / out[3];
    }
    return 1;
}

// The weights stay as they are, so a second call divides the coordinates again.
void Kit_Ci_C_NURBS::divise_poids()
{
    for (int i = 0; i < nb_points(); ++i) {
        Kit_Ci_M_POINT& q = (*m_points)[i];
        q.x /= q.w;
        q.y /= q.w;
        q.z /= q.w;
    }
}

// Boehm's insertion replaces p - 1 points by p blends in homogeneous form. On a line with knots 0
// 1, inserting 0.25 gives j = 1 and a = 0.25, hence the new point 0.75 P0 + 0.25 P1 and knots 0
// 0.25 1.
int Kit_Ci_C_NURBS::insere_noeud(double x)
{
    if (!consistent()) return 1;
    const int p = m_degre, m = nb_noeuds(), n = nb_points();
    const Kit_Ci_MAT_DOUBLE& k = *m_knots;
    int j;
    if (x <= k[p - 1]) {
        j = p;
    } else if (x >= k[m - p]) {
        j = m - p;
    } else {
        j = p;
        // No break: at an existing knot the last matching span wins, whereas span_of returns the
        // first.
        for (int i = p; i <= m - p; ++i) {
            if (k[i - 1] <= x && x <= k[i]) j = i;
        }
    }
    const auto knot = [&](int i) { return k[i]; };
    std::vector<Kit_Ci_M_POINT> h;
    for (int i = j - p; i <= j; ++i) h.push_back((*m_points)[i].homogeneous());
    const auto local = [&](int i) -> Kit_Ci_M_POINT& {
        return h[static_cast<std::size_t>(i - (j - p))];
    };
    double a = Alpha(x - knot(j - 1), knot(j + p - 1) - knot(j - 1));
    // Taken before the loop, which overwrites local(j - 1).
    const Kit_Ci_M_POINT q = (local(j - 1) * (1 - a) + local(j) * a).cartesian();
    // Going down lets each blend read local(i - 1) while it still holds the old point.
    for (int i = j - 1; i >= j - p + 1; --i) {
        a = Alpha(x - knot(i - 1), knot(i + p - 1) - knot(i - 1));
        local(i) = local(i - 1) * (1 - a) + local(i) * a;
    }
    Kit_Ci_MAT_MPOINT pts(n + 1, 1);
    for (int i = 0; i < j - p; ++i) pts[i] = (*m_points)[i];
    for (int i = j - p; i <= j - 1; ++i) pts[i] = local(i).cartesian();
    pts[j] = q;
    pts[j + 1] = local(j).cartesian();
    for (int i = j + 1; i < n; ++i) pts[i + 1] = (*m_points)[i];
    Kit_Ci_MAT_DOUBLE knots(m + 1, 1);
    for (int i = 0; i < j; ++i) knots[i] = k[i];
    knots[j] = x;
    for (int i = j; i < m; ++i) knots[i + 1] = k[i];
    m_points->assign(pts);
    m_knots->assign(knots);
    return 1;
}

// Cutting a cubic with knots 0 0 0 1 1 1 to 0.25..0.75 inserts each bound three times, then keeps
// points 3 to 6 and knots 0.25 (x3), 0.75 (x3). The knots are not rescaled to [0, 1].
void Kit_Ci_C_NURBS::repolage(double s0, double s1)
{
    if (!consistent() || s1 < s0 || s1 <= 0 || s0 >= 1) return;
    const int p = m_degre;
    const double tmin = param_min(), tmax = param_max();
    const double tol = (tmax - tmin) * Ci_TOLERANCE::base;
    double a = tmin + s0 * (tmax - tmin), b = tmin + s1 * (tmax - tmin);
    {
        const Kit_Ci_MAT_DOUBLE& k = *m_knots;
        const int m = nb_noeuds();
        // Snapping to a knot matters because multiplicities are later counted with exact equality.
        for (int i = m - p; i >= p - 1; --i) {
            if (std::fabs(k[i] - a) < tol) {
                a = k[i];
                break;
            }
        }
        for (int i = p - 1; i <= m - p; ++i) {
            if (std::fabs(k[i] - b) < tol) {
                b = k[i];
                break;
            }
        }
        if (a == k[0] && b == k[m - 1]) return;
    }
    // A range shorter than the tolerance becomes a straight segment of p + 1 evenly spaced points
    // with unit weights, on a fresh clamped domain from 0 to 1.
    if (b - a < tol) {
        Kit_Ci_POINT pa, pb;
        evalue_param(a, pa, ci_absent_d1, ci_absent_normale, ci_absent_d2, ci_absent_poids);
        evalue_param(b, pb, ci_absent_d1, ci_absent_normale, ci_absent_d2, ci_absent_poids);
        Kit_Ci_MAT_MPOINT pts(p + 1, 1);
        for (int i = 0; i <= p; ++i) {
            const double f = static_cast<double>(i) / p;
            pts[i] = Kit_Ci_M_POINT((1 - f) * pa.x + f * pb.x, (1 - f) * pa.y + f * pb.y,
                                    (1 - f) * pa.z + f * pb.z, 1.0);
        }
        Kit_Ci_MAT_DOUBLE knots(2 * p, 1);
        for (int i = p; i < 2 * p; ++i) knots[i] = 1.0;
        m_points->assign(pts);
        m_knots->assign(knots);
        return;
    }
    // Span and multiplicity of a value among the 2p knots around it.
    const auto spanAndMult = [this, p](double v, int& span, int& mult) {
        const Kit_Ci_MAT_DOUBLE& k = *m_knots;
        const int m = nb_noeuds();
        span = std::max(span_of(v), p);
        mult = 0;
        for (int i = span - p; i <= span + p - 1; ++i) {
            if (i >= 0 && i < m && k[i] == v) ++mult;
        }
    };
    int ja, ma, jb, mb;
    spanAndMult(a, ja, ma);
    for (int r = ma; r < p; ++r) insere_noeud(a);
    // Measured only after a is inserted, since that shifts the indices of b.
    spanAndMult(b, jb, mb);
    for (int r = mb; r < p; ++r) insere_noeud(b);
    const Kit_Ci_C_NURBS copy(*this);
    const Kit_Ci_MAT_DOUBLE& k = copy.vecteur_nodal();
    // The control point lying on the curve at a has the index of a's first copy. Span ja already
    // is that index inside the domain; at the domain start the span lies just after the copies, so
    // ma is subtracted.
    const int f = (a == k[p - 1]) ? ja - ma : ja;
    const int count = jb - f + 1;
    if (f < 0 || count < 1 || f + count > copy.nb_points()) return;
    Kit_Ci_MAT_MPOINT pts(count, 1);
    for (int i = 0; i < count; ++i) pts[i] = copy.points()[f + i];
    std::vector<double> knots;
    int start = 0;
    while (start < copy.nb_noeuds() && k[start] != a) ++start;
    for (int i = start; i < copy.nb_noeuds() && static_cast<int>(knots.size()) < count + p - 1;
         ++i) {
        if (k[i] > b) break;
        knots.push_back(k[i]);
    }
    m_points->assign(pts);
    m_knots->assign(Kit_Ci_MAT_DOUBLE::column(knots));
}

// For degree 2, knots 0 1 2 3 become 0 1 1 2 2 3 by insertion; lead and trail are then 1 each,
// leaving 1 1 2 2 and three of the five points.
void Kit_Ci_C_NURBS::bloque_extremites()
{
    if (!consistent()) return;
    const int p = m_degre;
    // Read before inserting, which moves these indices.
    const double a = (*m_knots)[p - 1], b = (*m_knots)[nb_noeuds() - p];
    // Multiplicities count the knots equal to the ends: knots beyond an end
    // of an open vector are not copies of it.
    const auto multiplicity = [this](double x) {
        int count = 0;
        for (int i = 0; i < nb_noeuds(); ++i) count += (*m_knots)[i] == x;
        return count;
    };
    for (int r = multiplicity(a); r < p; ++r) insere_noeud(a);
    for (int r = multiplicity(b); r < p; ++r) insere_noeud(b);
    const int m = nb_noeuds(), n = nb_points();
    int lead = 0, trail = 0;
    for (int i = 0; i < p - 1; ++i) lead += (*m_knots)[i] != a;
    for (int i = m - p + 1; i < m; ++i) trail += (*m_knots)[i] != b;
    if (lead == 0 && trail == 0) return;
    const int keep = n - lead - trail;
    if (keep < 1) return;
    const Kit_Ci_C_NURBS copy(*this);
    Kit_Ci_MAT_MPOINT pts(keep, 1);
    for (int i = 0; i < keep; ++i) pts[i] = copy.points()[lead + i];
    Kit_Ci_MAT_DOUBLE knots(keep + p - 1, 1);
    for (int i = 0; i < keep + p - 1; ++i) knots[i] = copy.vecteur_nodal()[lead + i];
    m_points->assign(pts);
    m_knots->assign(knots);
}
