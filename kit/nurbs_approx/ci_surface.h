#pragma once
// The library's surfaces. Kit_Ci_SURFACE holds a one-time shape analysis
// (closed directions, collapsed edges, characteristic lengths) and builds a
// planarity test and a coarse start search on the evaluation.
// Kit_Ci_S_NURBS is the tensor-product NURBS surface: a net of weighted
// points (rows along u), knot vectors of n + p - 1 knots, and a cache of
// power-basis patches for evaluation.
//
// evalue takes parameters normalised to [0, 1]; evalue_param and
// evalue_robuste take knot values; derivatives are with respect to the
// normalised parameters. Return codes: 0, 1 degenerate or doubtful.

#include <memory>

#include "kit/nurbs_approx/ci_courbe.h"
#include "kit/nurbs_approx/ci_patch.h"

// A parameter equal to this means "none given": the middle of the domain.
inline constexpr double param_absent = -0.4987654321012346;

class Kit_Ci_SURFACE : public Kit_Ci_OBJET {
public:
    enum : int {
        analysee = 1,
        ferme_u = 2,
        ferme_v = 4,
        pole_u0 = 8,
        pole_v0 = 16,
        pole_u1 = 32,
        pole_v1 = 64,
    };

    Kit_Ci_SURFACE() = default;
    // A copy starts unanalysed.
    Kit_Ci_SURFACE(const Kit_Ci_SURFACE& other) : Kit_Ci_OBJET(other) {}
    Kit_Ci_SURFACE& operator=(const Kit_Ci_SURFACE&) = delete;
    // The abstract surface cannot be copied: ERR_NEW "SURFACE".
    std::unique_ptr<Kit_Ci_OBJET> clone() const override;
    const char* class_code() const override { return "4"; }
    const char* class_name() const override { return "SURFACE"; }
    std::size_t size() const override { return sizeof(Kit_Ci_SURFACE); }

    // Once: 1 the first time, 0 after.
    virtual int analyse();
    virtual double param_min_u() const { return 0.0; }
    virtual double param_max_u() const { return 1.0; }
    virtual double param_min_v() const { return 0.0; }
    virtual double param_max_v() const { return 1.0; }
    virtual int evalue(double s, double t, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) = 0;
    int evalue(double s, double t, Kit_Ci_POINT& P) { return evalue(s, t, P, {}); }
    // Not provided: 1, nothing changed.
    virtual int param_proche(const Kit_Ci_POINT&, double&, double&) { return 1; }
    int point_proche(const Kit_Ci_POINT& point, Kit_Ci_POINT& result);
    // Nine samples within 1e-5 of the tangent plane at the middle.
    bool est_plane();
    virtual int repolage(double s0, double s1, double t0, double t1) = 0;
    // The nearest of a 10 x 10 inner grid.
    virtual void param_depart(const Kit_Ci_POINT& point, double& s, double& t);
    virtual std::unique_ptr<Kit_Ci_C_NURBS> iso_u(double s) const = 0;
    virtual std::unique_ptr<Kit_Ci_C_NURBS> iso_v(double t) const = 0;
    virtual int transpose() { return 0; }

    int etat_forme = 0;
    double longueur_v_max = -1.0;
    double longueur_u_max = -1.0;
};

class Kit_Ci_S_NURBS : public Kit_Ci_SURFACE {
public:
    Kit_Ci_S_NURBS() = default;
    Kit_Ci_S_NURBS(const Kit_Ci_S_NURBS& other);
    KIT_CI_IDENTITY(Kit_Ci_S_NURBS, "44", "S_NURBS")
    std::unique_ptr<Kit_Ci_OBJET> duplique_objet() const override;
    // A surface that takes the three matrices over.
    static std::unique_ptr<Kit_Ci_S_NURBS> cree(int p, int q, Kit_Ci_MAT_MPOINT net,
                                                Kit_Ci_MAT_DOUBLE uKnots, Kit_Ci_MAT_DOUBLE vKnots);

    // Base analysis, then the net closed exactly and its poles collapsed.
    int analyse() override;
    double param_min_u() const override;
    double param_max_u() const override;
    double param_min_v() const override;
    double param_max_v() const override;
    int evalue(double s, double t, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) override;
    using Kit_Ci_SURFACE::evalue;
    int evalue_param(double u, double v, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out);
    // evalue_param with retries a little inside next to collapsed edges.
    int evalue_robuste(double u, double v, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out);
    int decompose_bezier();
    int evalue_deboor(double u, double v, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out);
    // Restricted in place to [s0, s1] x [t0, t1] by knot insertion; 1.
    int repolage(double s0, double s1, double t0, double t1) override;
    void param_depart(const Kit_Ci_POINT& point, double& s, double& t) override;
    std::unique_ptr<Kit_Ci_C_NURBS> iso_u(double s) const override;
    std::unique_ptr<Kit_Ci_C_NURBS> iso_v(double t) const override;
    int transpose() override;

    int degre_u() const { return m_degre_u; }
    int degre_v() const { return m_degre_v; }
    int nb_points_u() const { return m_points ? m_points->nl() : 0; }
    int nb_points_v() const { return m_points ? m_points->nc() : 0; }
    const Kit_Ci_MAT_MPOINT& points() const { return *m_points; }
    Kit_Ci_MAT_MPOINT& points() { return *m_points; }
    const Kit_Ci_MAT_DOUBLE& vecteur_nodal_u() const { return *m_knots_u; }
    const Kit_Ci_MAT_DOUBLE& vecteur_nodal_v() const { return *m_knots_v; }
    bool est_rationnel();
    bool rationnel_u() const;
    bool rationnel_v() const;
    int nature() { return est_plane() ? 0 : 3; }
    int indicateur() const { return 1; }
    void libere_carreaux();
    const Kit_Ci_MULPATCH* carreaux() const { return m_carreaux.get(); }
    // Runs of equal knots: values and multiplicities, and their count.
    int noeuds_distincts_u(Kit_Ci_MAT_DOUBLE& values, Kit_Ci_MAT_INT& mults) const;
    int noeuds_distincts_v(Kit_Ci_MAT_DOUBLE& values, Kit_Ci_MAT_INT& mults) const;

    // The offset by distance, one Bezier patch per pair of knot spans fitted
    // at stretched Chebyshev nodes, spans split where the error is above
    // the tolerance. Null when a fit fails.
    struct OffsetReport {
        int passes = 0;
        double error = 0.0;
        double tolerance = 0.0;
    };
    std::unique_ptr<Kit_Ci_S_NURBS> Offset(double distance, OffsetReport* report = nullptr);

    std::int32_t rationnel = -1;
    std::int32_t marque = 0;

private:
    void normal_repair(double s, double t, const Kit_Ci_POINT& P, const Kit_Ci_L_VECTEUR& du,
                       const Kit_Ci_L_VECTEUR& dv, Kit_Ci_U_VECTEUR& normal, int& code,
                       int& result);
    // The cartesian point with its weight of row i (column j) at v (u).
    Kit_Ci_M_POINT row_at(int i, double v) const;
    Kit_Ci_M_POINT column_at(int j, double u) const;

    int m_degre_u = 0;
    int m_degre_v = 0;
    std::unique_ptr<Kit_Ci_MAT_MPOINT> m_points;
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> m_knots_u;
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> m_knots_v;
    std::unique_ptr<Kit_Ci_MULPATCH> m_carreaux;
};
