#pragma once
// Patches in the power basis, for fast evaluation of a NURBS surface:
// element (i, j) of a patch is the coefficient of a^(nl - i) b^(nc - j)
// (highest powers first). Kit_Ci_PATCH is polynomial, Kit_Ci_PATCHR rational
// (homogeneous coefficients); Kit_Ci_MULPATCH is the grid of one patch per
// pair of knot spans with the breakpoints that bound them.
//
// Evaluation returns 0, 1 when a first derivative is shorter than the
// linear tolerance, 2 (rational only) when the weight is too small to give
// derivatives. Outputs given as null are not computed.

#include <memory>
#include <vector>

#include "kit/nurbs_approx/ci_matrice.h"

struct Kit_Ci_PatchOutputs {
    Kit_Ci_L_VECTEUR* du = nullptr;
    Kit_Ci_L_VECTEUR* dv = nullptr;
    Kit_Ci_U_VECTEUR* normal = nullptr;
    Kit_Ci_L_VECTEUR* duu = nullptr;
    Kit_Ci_L_VECTEUR* dvv = nullptr;
    Kit_Ci_L_VECTEUR* duv = nullptr;
    double* weight = nullptr;
};

class Kit_Ci_PATCH : public Kit_Ci_MAT_LVECTEUR {
public:
    KIT_CI_IDENTITY(Kit_Ci_PATCH, "561", "PATCH")
    // Power-basis coefficients of the Bezier net.
    void FromBezier(const Kit_Ci_MAT_POINT& net);
    static std::unique_ptr<Kit_Ci_PATCH> CreateFromBezier(const Kit_Ci_MAT_POINT& net);
    static Kit_Ci_PATCH* Cast(Kit_Ci_OBJET* object);
    int evalue(double a, double b, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) const;
};

class Kit_Ci_PATCHR : public Kit_Ci_MAT_MPOINT {
public:
    KIT_CI_IDENTITY(Kit_Ci_PATCHR, "541", "PATCHR")
    // Homogeneous power-basis coefficients of the weighted Bezier net.
    void FromBezier(const Kit_Ci_MAT_MPOINT& net);
    static std::unique_ptr<Kit_Ci_PATCHR> CreateFromBezier(const Kit_Ci_MAT_MPOINT& net);
    static Kit_Ci_PATCHR* Cast(Kit_Ci_OBJET* object);
    int evalue(double a, double b, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) const;
};

class Kit_Ci_MULPATCH : public Kit_Ci_MATRICE {
public:
    Kit_Ci_MULPATCH() = default;
    Kit_Ci_MULPATCH(const Kit_Ci_MULPATCH& other);
    Kit_Ci_MULPATCH& operator=(const Kit_Ci_MULPATCH&) = delete;
    KIT_CI_IDENTITY(Kit_Ci_MULPATCH, "59", "MULPATCH")
    std::size_t element_size() const override { return sizeof(Kit_Ci_MATRICE*); }
    void clear_outside(int r, int c) override;

    std::unique_ptr<Kit_Ci_MATRICE>& patch(int i, int j);
    // At knot parameters: the patch holding (u, v), its outputs scaled from
    // local to normalised parameters.
    int evalue_grille(double u, double v, Kit_Ci_POINT& P, const Kit_Ci_PatchOutputs& out) const;

    std::unique_ptr<Kit_Ci_MAT_DOUBLE> noeuds_u;
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> noeuds_v;

protected:
    void resize_block(int rows, int cols, bool keep) override;
    bool same_type(const Kit_Ci_MATRICE& other) const override;
    void copy_block(const Kit_Ci_MATRICE& other) override;

private:
    std::vector<std::unique_ptr<Kit_Ci_MATRICE>> m_patches;
};
