// Evaluation of the NURBS curve: one de Boor triangle in homogeneous form,
// the derivatives from its last two columns.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kit/nurbs_approx/ci_courbe.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

// Returns the midpoint factor for an interval of no length, which keeps the triangle finite at
// repeated knots.
double Alpha(double num, double den) { return std::fabs(den) <= 1e-15 ? 0.5 : num / den; }

}  // namespace

// The end tests come first, so values outside the domain are evaluated on the first or last span.
// An interior knot gets the span it closes: with p = 2 and knots 0 0 1 2 2, t = 1 gives j = 2,
// where k[2] = 1. evalue_param relies on this when it counts copies of t upwards from k[j].
int Kit_Ci_SpanOf(const Kit_Ci_MAT_DOUBLE& k, int p, double t)
{
    const int m = k.nl();
    if (t <= k[p - 1]) return p;
    if (t >= k[m - p]) return m - p;
    for (int j = p; j <= m - p; ++j) {
        if (k[j - 1] <= t && t <= k[j]) return j;
    }
    return -1;
}

int Kit_Ci_C_NURBS::span_of(double t) const { return Kit_Ci_SpanOf(*m_knots, m_degre, t); }

void Kit_Ci_C_NURBS::evalue(double s, Kit_Ci_POINT& point, Kit_Ci_L_VECTEUR* d1,
                            Kit_Ci_U_VECTEUR* n, Kit_Ci_L_VECTEUR* d2) const
{
    // Linear map from [0, 1] to the knot domain; evalue_param multiplies the derivatives by the
    // domain length to match.
    const double t = param_min() + s * (param_max() - param_min());
    evalue_param(t, point, d1, n, d2, ci_absent_poids);
}

void Kit_Ci_C_NURBS::evalue_param(double t, Kit_Ci_POINT& point, Kit_Ci_L_VECTEUR* d1,
                                  Kit_Ci_U_VECTEUR* n, Kit_Ci_L_VECTEUR* d2, double* w) const
{
    if (!consistent()) return;
    const int p = m_degre, m = nb_noeuds();
    const Kit_Ci_MAT_DOUBLE& k = *m_knots;
    const Kit_Ci_MAT_MPOINT& cp = *m_points;
    const double L = k[m - p] - k[p - 1];
    const bool wantD1 = d1 != nullptr || n != nullptr;
    const bool wantC = d2 != nullptr || n != nullptr;

    Kit_Ci_POINT P;
    double W = 0.0;
    // The neighbour used for the derivatives: near (first), far (second),
    // their weights and distances.
    Kit_Ci_POINT near, far;
    double wNear = 0.0, wFar = 0.0, d = 0.0, e = 0.0;
    bool left = false, haveFar = false;

    if (t == k[p - 1] && k[0] == k[p - 1]) {
        // The start of a clamped domain (an open one goes through de Boor):
        // the first control point, the right-hand
        // neighbours for the derivatives.
        P = cp[0].point();
        W = cp[0].w;
        if (w) *w = W;
        point = P;
        near = cp[1].point();
        wNear = cp[1].w;
        d = k[p] - t;
        if (p >= 2 && p + 1 < m) {
            far = cp[2].point();
            wFar = cp[2].w;
            e = k[p + 1] - t;
            haveFar = true;
        }
    } else {
        const int j = span_of(t);
        if (j < 0) return;
        // Q[c][i]: column c (1 .. p + 1), row i (absolute control point index).
        std::vector<std::vector<Kit_Ci_M_POINT>> Q(
            static_cast<std::size_t>(p + 2),
            std::vector<Kit_Ci_M_POINT>(static_cast<std::size_t>(j + 1)));
        // Every column is filled with control points because a knot of multiplicity mu skips the
        // first mu rounds; later steps then read columns up to mu + 1 as they stand here.
        for (int c = 1; c <= p + 1; ++c) {
            for (int i = j - p + c - 1; i <= j; ++i) {
                Q[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = cp[i].homogeneous();
            }
        }
        const auto at = [&Q](int c, int i) -> Kit_Ci_M_POINT& {
            return Q[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
        };
        // At a clamped end mu reaches p, no round runs and the result is control point j itself.
        int mu = 0;
        for (int i = j; i <= j + p - 1 && i < m; ++i) mu += k[i] == t;
        double alphaLast = 0.0;
        for (int r = 1; r <= p - mu; ++r) {
            const int c = mu + r + 1;
            for (int i = j; i >= j - p + mu + r; --i) {
                // For degree 2 on knots 0 0 1 1 at t = 0.5, j is 2 and each of the three factors
                // comes out as 0.5.
                const double a = Alpha(t - k[i - 1], k[i + p - r] - k[i - 1]);
                at(c, i) = at(c - 1, i) * a + at(c - 1, i - 1) * (1 - a);
                if (i == j) alphaLast = a;
            }
        }
        const Kit_Ci_M_POINT F = at(p + 1, j);
        W = F.w;
        if (w) *w = W;
        P = F.cartesian().point();
        point = P;
        if (!wantD1 && !wantC) return;
        // The neighbour is taken from the farther end of the last interval, so d is at least half
        // of it and the division below stays well conditioned. With mu equal to p no factor was
        // computed, and the left side is used.
        left = alphaLast >= 0.5 || mu >= p;
        if (left) {
            const Kit_Ci_M_POINT nl = at(p, j - 1);
            near = nl.cartesian().point();
            wNear = nl.w;
            d = t - k[j - 1];
            if (p >= 2 && j - 2 >= 0) {
                const Kit_Ci_M_POINT fl = at(p - 1, j - 2);
                far = fl.cartesian().point();
                wFar = fl.w;
                e = t - k[j - 2];
                haveFar = true;
            }
        } else {
            const Kit_Ci_M_POINT nr = at(p, j);
            near = nr.cartesian().point();
            wNear = nr.w;
            d = k[j + mu] - t;
            if (p >= 2 && j + mu + 1 < m) {
                const Kit_Ci_M_POINT fr = at(p - 1, j);
                far = fr.cartesian().point();
                wFar = fr.w;
                e = k[j + mu + 1] - t;
                haveFar = true;
            }
        }
    }
    if (!wantD1 && !wantC) return;
    Kit_Ci_L_VECTEUR D = left ? (P - near) * p : (near - P) * p;
    // The quotient rule reduces to the neighbour's offset times wNear / (W * d), and L converts to
    // the normalised parameter. A line from 0 to 10 on knots 2 4 at t = 3 has P = 5, d = 1, L = 2,
    // so D = 10.
    if (std::fabs(W * d) > 1e-15) D *= wNear * L / (W * d);
    D.longueur = -1.0;
    if (d1) *d1 = D;
    Kit_Ci_L_VECTEUR c;
    bool haveC = false;
    if (wantC && p >= 2 && haveFar && std::fabs(d) > 1e-15 && std::fabs(e) > 1e-15) {
        // Second difference over the possibly unequal distances d and e; the next line adds the
        // correction for differing weights, which vanishes when wNear equals W. At the start of a
        // unit-weight quadratic on knots 0 0 1 1 with points 0, 1, 4 it gives 4 - 2 = 2, and D2 =
        // 4.
        c = (far - P) * (wFar / e) - (near - P) * ((1 / e + 1 / d) * wNear);
        c = c * ((p - 1) * W) - (near - P) * (2.0 * p * (wNear / d) * (wNear - W));
        haveC = true;
    }
    if (d2) {
        Kit_Ci_L_VECTEUR D2;
        if (haveC) {
            D2 = c * p;
            if (std::fabs(W * W * d) > 1e-15) D2 *= L * L / (W * W * d);
        }
        D2.longueur = -1.0;
        *d2 = D2;
    }
    if (n) {
        Kit_Ci_U_VECTEUR N;
        if (haveC) {
            // N is the part of c perpendicular to the tangent, normalised. c can stand for the
            // second derivative since the factor left out does not affect the direction.
            const Kit_Ci_L_VECTEUR T = Kit_Ci_Unit(D);
            const Kit_Ci_L_VECTEUR B = Kit_Ci_Unit(D ^ c);
            N.set(B ^ T);
        }
        *n = N;
    }
}

// Walks the knots, projects p on the chord between successive knot points and compares the curve
// points at the projected parameters. With knots 0 0 1 4 4, a projection halfway along the second
// chord gives 0.25 + 0.5 * 0.75 = 0.625.
double Kit_Ci_C_NURBS::param_depart(const Kit_Ci_POINT& p) const
{
    if (!consistent()) return 0.5;
    const Kit_Ci_MAT_DOUBLE& k = *m_knots;
    const int m = nb_noeuds();
    const double L = k[m - 1] - k[0];
    double best = std::numeric_limits<double>::max(), result = 0.5;
    double prev = k[0], sigma = 0.0;
    Kit_Ci_POINT previous;
    bool first = true;
    for (int i = 1; i <= m; ++i) {
        const double c = L != 0 ? (k[i - 1] - prev) / L : 0.0;
        // Repeated knots are skipped without moving prev, so tiny gaps add up until they count.
        // The first and last passes always run; a repeated last knot makes the end point a
        // candidate.
        if (i > 1 && i < m && c < Ci_TOLERANCE::base) continue;
        Kit_Ci_POINT K;
        evalue(sigma + c, K, ci_absent_d1, ci_absent_normale, ci_absent_d2);
        double candidate = sigma;
        Kit_Ci_POINT at = K;
        if (i > 1) {
            const Kit_Ci_L_VECTEUR A = K - previous;
            double e = 0.5;
            // A chord of no length keeps 0.5 and avoids dividing by zero.
            if (A * A > 1e-15) e = std::clamp((A * (p - previous)) / (A * A), 0.0, 1.0);
            candidate = sigma + e * c;
            evalue(candidate, at, ci_absent_d1, ci_absent_normale, ci_absent_d2);
        }
        const double dist = at.distance2(p);
        if (first || dist < best) {
            best = dist;
            result = candidate;
            first = false;
        }
        prev = k[i - 1];
        previous = K;
        sigma += c;
    }
    return result;
}
