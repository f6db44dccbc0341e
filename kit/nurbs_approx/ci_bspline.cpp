// The B-spline collocation matrix and the interpolation of weighted points
// that the offset approximation fits its patches with.

#include <cmath>
#include <cstdio>

#include "kit/nurbs_approx/ci_courbe.h"

// Cox-de Boor recursion for the basis function of degree k, with i counted from 1; its support
// runs from knot(i - 1) to knot(i + k). Indices beyond the vector are clamped to the end knots.
double Kit_Ci_C_BSPLINE::fonction_base(int i, int k, double t) const
{
    const Kit_Ci_MAT_DOUBLE& u = *m_knots;
    const int m = nb_noeuds();
    const auto knot = [&](int index) { return u[index < 0 ? 0 : (index >= m ? m - 1 : index)]; };
    if (k == 0) return (knot(i - 1) <= t && t < knot(i)) ? 1.0 : 0.0;
    // A term over a zero knot difference counts as zero.
    const auto ratio = [](double num, double den) { return den == 0.0 ? 0.0 : num / den; };
    const double A = ratio(t - knot(i - 1), knot(i + k - 1) - knot(i - 1));
    const double B = ratio(knot(i + k) - t, knot(i + k) - knot(i));
    // Left of knot(i) the second term is zero, as the support of function i + 1 starts there.
    if (t < knot(i)) return A * fonction_base(i, k - 1, t);
    // Where k knots coincide at t the function is 1. Without this case the last function would be
    // 0 at the end of the range, because the degree-0 intervals are open on the right: with knots
    // 0 0 1 1, i = 2, k = 1 and t = 1 give 1.
    if (std::fabs(t - knot(i)) < 1e-15 && std::fabs(t - knot(i + k - 1)) < 1e-15) return 1.0;
    if (t < knot(i + k - 1)) {
        return A * fonction_base(i, k - 1, t) + B * fonction_base(i + 1, k - 1, t);
    }
    return B * fonction_base(i + 1, k - 1, t);
}

// Repeats both end knots, taking the vector from n + p - 1 knots to the n + p + 1 that
// fonction_base indexes. For p = 3 and n = 4, 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1 1. Counts that
// don't fit, or ends without p equal knots, return 0 and change nothing.
int Kit_Ci_C_BSPLINE::etend_vecteur_nodal()
{
    const int p = m_degre, m = nb_noeuds(), n = nb_points();
    if (m < 1 || p < 1 || p + n != m + 1) return 0;
    Kit_Ci_MAT_DOUBLE& k = *m_knots;
    if (k[p - 1] != k[0] || k[m - p] != k[m - 1]) return 0;
    const double first = k[0], last = k[m - 1];
    Kit_Ci_MAT_DOUBLE wider(m + 2, 1);
    wider[0] = first;
    for (int i = 0; i < m; ++i) wider[i + 1] = k[i];
    wider[m + 1] = last;
    k.assign(wider);
    return 1;
}

int Kit_Ci_C_BSPLINE::restaure_vecteur_nodal()
{
    const int p = m_degre, m = nb_noeuds(), n = nb_points();
    // Only an extended vector has this count, so a call after a refused extension does nothing.
    if (m != n + p + 1) return 0;
    Kit_Ci_MAT_DOUBLE& k = *m_knots;
    Kit_Ci_MAT_DOUBLE inner(m - 2, 1);
    for (int i = 1; i < m - 1; ++i) inner[i - 1] = k[i];
    k.assign(inner);
    const int r = m - 2;
    if (k[p - 1] != k[0] || k[r - p] != k[r - 1]) bloque_extremites();
    return 1;
}

// Inverts the matrix of basis values, with a row per parameter and a column per control point. The
// object's own knots are extended meanwhile, so each exit after that restores them.
std::unique_ptr<Kit_Ci_MAT_DOUBLE> Kit_Ci_C_BSPLINE::matN_inv_p(const Kit_Ci_MAT_DOUBLE& param)
{
    const int p = m_degre, m = nb_noeuds(), n = nb_points();
    if (n + p != m + 1 || param.nl() != n || p < 1) {
        std::puts("C_BSPLINE::matN_inv_p : param et vecteur_nodal incompatibles");
        std::fflush(stdout);
        return nullptr;
    }
    etend_vecteur_nodal();
    const Kit_Ci_MAT_DOUBLE& u = *m_knots;
    const int extended = nb_noeuds();
    auto M = std::make_unique<Kit_Ci_MAT_DOUBLE>(n, n);
    for (int row = 0; row < n; ++row) {
        const double t = param[row];
        // m is the count before the extension, so m - p + 1 equals n. The search stops at the span
        // holding t, where only functions j - p to j can differ from zero.
        int j = p + 1;
        while (j < m - p + 1 && j < extended && u[j] < t) ++j;
        for (int l = j - p; l <= j; ++l) {
            if (l >= 1 && l <= n) M->at(row, l - 1) = fonction_base(l, p, t);
        }
    }
    try {
        M->inverse();
    } catch (const Kit_Ci_ERR_MATRICE_DETERMINANT& error) {
        error.Print();
        restaure_vecteur_nodal();
        return nullptr;
    }
    restaure_vecteur_nodal();
    return M;
}

std::unique_ptr<Kit_Ci_C_NURBS> interpole_courbe(const Kit_Ci_MAT_MPOINT& points,
                                                 const Kit_Ci_MAT_DOUBLE& parametres,
                                                 const Kit_Ci_MAT_DOUBLE& noeuds, int degre,
                                                 std::unique_ptr<Kit_Ci_MAT_DOUBLE>& inverse)
{
    const int n = points.nl();
    if (n < 1) return nullptr;
    // The inverse stays with the caller and saves the inversion next time; it may be reused only
    // with the same parameters, knots and degree.
    if (!inverse) {
        // The matrix doesn't depend on the points, so an unfilled column of the right length will
        // do.
        Kit_Ci_MAT_MPOINT column(n, 1);
        Kit_Ci_C_BSPLINE temporary(degre, column, noeuds);
        inverse = temporary.matN_inv_p(parametres);
        if (!inverse) return nullptr;
    }
    Kit_Ci_MAT_MPOINT h(n, 1);
    for (int i = 0; i < n; ++i) h[i] = points[i].homogeneous();
    auto curve = std::make_unique<Kit_Ci_C_NURBS>(degre, *inverse * h, noeuds);
    curve->divise_poids();
    return curve;
}
