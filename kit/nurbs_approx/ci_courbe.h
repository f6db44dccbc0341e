#pragma once
// The library's curves. Kit_Ci_COURBE gives any evaluating curve a closest
// point search; Kit_Ci_C_NURBS is the rational B-spline curve with its
// in-place editing (reversal, knot insertion, restriction, clamping);
// Kit_Ci_C_BSPLINE adds the inverse collocation matrix used to interpolate.
//
// Knot vectors hold m = n + p - 1 knots for n control points of degree p
// (the clamped vector without its outermost knots); the domain is
// [k[p-1], k[m-p]]. evalue_param takes knot values; evalue, repolage,
// param_proche and param_depart take parameters normalised to [0, 1], and
// derivatives are with respect to them.

#include <memory>

#include "kit/nurbs_approx/ci_matrice.h"

class Kit_Ci_LISTE : public Kit_Ci_OBJET {
public:
    Kit_Ci_LISTE() : suivant(this) {}
    Kit_Ci_LISTE(const Kit_Ci_LISTE& other) : Kit_Ci_OBJET(other), suivant(other.suivant) {}
    Kit_Ci_LISTE& operator=(const Kit_Ci_LISTE&) = delete;
    KIT_CI_IDENTITY(Kit_Ci_LISTE, "6", "LISTE")

    Kit_Ci_LISTE* suivant;
};

class Kit_Ci_COURBE : public Kit_Ci_LISTE {
public:
    Kit_Ci_COURBE() { set_notify(true); }
    Kit_Ci_COURBE(const Kit_Ci_COURBE& other) : Kit_Ci_LISTE(other), mesure(other.mesure)
    {
        suivant = this;
    }
    // The abstract curve cannot be copied: ERR_NEW "COURBE".
    std::unique_ptr<Kit_Ci_OBJET> clone() const override;
    const char* class_code() const override { return "629"; }
    const char* class_name() const override { return "COURBE"; }
    std::size_t size() const override { return sizeof(Kit_Ci_COURBE); }

    virtual double param_min() const { return 0.0; }
    virtual double param_max() const { return 1.0; }
    // ERR_NON_IMPLEMENTE here.
    virtual void inverse();
    virtual void repolage(double s0, double s1);
    // Point at the foot of the perpendicular found from 0.5.
    virtual Kit_Ci_POINT point_proche(const Kit_Ci_POINT& p) const;
    // Safeguarded Newton iteration on s from its value on entry.
    virtual void param_proche(const Kit_Ci_POINT& p, double& s) const;
    // Point, first and second derivatives and principal normal at s.
    virtual void evalue(double s, Kit_Ci_POINT& point, Kit_Ci_L_VECTEUR* d1, Kit_Ci_U_VECTEUR* n,
                        Kit_Ci_L_VECTEUR* d2) const = 0;
    // Nearest of eleven samples (0.5 when none is within 1e5 squared).
    virtual double param_depart(const Kit_Ci_POINT& p) const;

    double mesure = -1.0;
};

class Kit_Ci_C_NURBS : public Kit_Ci_COURBE {
public:
    Kit_Ci_C_NURBS() = default;
    // A curve of degree p over copies of the points and knots.
    Kit_Ci_C_NURBS(int p, const Kit_Ci_MAT_MPOINT& points, const Kit_Ci_MAT_DOUBLE& knots);
    Kit_Ci_C_NURBS(const Kit_Ci_C_NURBS& other);
    KIT_CI_IDENTITY(Kit_Ci_C_NURBS, "6294", "C_NURBS")
    std::unique_ptr<Kit_Ci_OBJET> duplique_objet() const override;

    double param_min() const override;
    double param_max() const override;
    int degre() const { return m_degre; }
    int nb_points() const { return m_points ? m_points->nl() : 0; }
    int nb_noeuds() const { return m_knots ? m_knots->nl() : 0; }
    Kit_Ci_MAT_MPOINT& points() { return *m_points; }
    const Kit_Ci_MAT_MPOINT& points() const { return *m_points; }
    Kit_Ci_MAT_DOUBLE& vecteur_nodal() { return *m_knots; }
    const Kit_Ci_MAT_DOUBLE& vecteur_nodal() const { return *m_knots; }
    void set_degre(int p) { m_degre = p; }
    bool consistent() const;

    void inverse() override;
    // x into [a, b] -> [0, 1] and y into [c, d] -> [0, 1].
    Kit_Ci_C_NURBS& normalise(double a, double b, double c, double d);
    // Row vector [x y z 1] times the 4 x 4 matrix, divided by the fourth
    // component; weights unchanged. 1.
    int transforme(const Kit_Ci_MAT_DOUBLE& m);
    void divise_poids();
    // The knot value inserted once (Boehm); 1.
    int insere_noeud(double x);
    void repolage(double s0, double s1) override;
    void bloque_extremites();

    void evalue(double s, Kit_Ci_POINT& point, Kit_Ci_L_VECTEUR* d1, Kit_Ci_U_VECTEUR* n,
                Kit_Ci_L_VECTEUR* d2) const override;
    // At a knot value; outputs left untouched for an inconsistent curve.
    void evalue_param(double t, Kit_Ci_POINT& point, Kit_Ci_L_VECTEUR* d1, Kit_Ci_U_VECTEUR* n,
                      Kit_Ci_L_VECTEUR* d2, double* w) const;
    // Start along the knot spans.
    double param_depart(const Kit_Ci_POINT& p) const override;

    std::int32_t etat = -1;

protected:
    // Span j of a knot value as evaluation finds it (first match), -1 for none.
    int span_of(double t) const;

    int m_degre = 0;
    std::unique_ptr<Kit_Ci_MAT_MPOINT> m_points;
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> m_knots;
};

class Kit_Ci_C_BSPLINE : public Kit_Ci_C_NURBS {
public:
    using Kit_Ci_C_NURBS::Kit_Ci_C_NURBS;
    explicit Kit_Ci_C_BSPLINE(const Kit_Ci_C_NURBS& curve) : Kit_Ci_C_NURBS(curve) {}
    KIT_CI_IDENTITY(Kit_Ci_C_BSPLINE, "62942", "C_BSPLINE")

    // The N x N inverse of the basis functions at the parameters; null with a
    // line on the standard output when the counts do not fit, null with the
    // exception's line on the error output when singular. The knot vector is
    // as before either way.
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> matN_inv_p(const Kit_Ci_MAT_DOUBLE& param);
    // Cox-de Boor N(i, k)(t), i from 1.
    double fonction_base(int i, int k, double t) const;
    int etend_vecteur_nodal();
    int restaure_vecteur_nodal();
};

// The span j (p .. m - p) of a knot value: the first with k[j-1] <= t <=
// k[j], the first or last one outside the domain; -1 for knots out of order.
int Kit_Ci_SpanOf(const Kit_Ci_MAT_DOUBLE& knots, int p, double t);

// The curve of degree degre on the knots through the weighted points at the
// parameters, fitted in homogeneous form; inverse caches the inverse basis
// matrix between calls of one series (null on the first). Null when no
// inverse can be made.
std::unique_ptr<Kit_Ci_C_NURBS> interpole_courbe(const Kit_Ci_MAT_MPOINT& points,
                                                 const Kit_Ci_MAT_DOUBLE& parametres,
                                                 const Kit_Ci_MAT_DOUBLE& noeuds, int degre,
                                                 std::unique_ptr<Kit_Ci_MAT_DOUBLE>& inverse);
