/*
 * Checks patch construction and evaluation against values worked out by hand. CreateFromBezier
 * turns a net into a patch; evalue then writes the point, fills the derivative, normal and weight
 * slots that are not null, and returns a status. One bilinear net runs through both the plain and
 * the rational patch, so the two evaluations check each other, while a quarter cylinder and a
 * collapsed edge cover varying weights and a vanishing derivative.
 */
#include "kit/nurbs_approx/ci_patch.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KitCiPatch, BezierNetsTurnIntoPowerCoefficients)
{
    // A 1 x 3 net P0, P1, P2: P0 - 2 P1 + P2, 2 (P1 - P0), P0.
    Kit_Ci_MAT_POINT net(1, 3);
    net.at(0, 0) = Kit_Ci_POINT(1, 0, 0);
    net.at(0, 1) = Kit_Ci_POINT(3, 1, 0);
    net.at(0, 2) = Kit_Ci_POINT(4, 5, 2);
    const std::unique_ptr<Kit_Ci_PATCH> patch = Kit_Ci_PATCH::CreateFromBezier(net);
    // Highest power first: x values 1, 3, 4 give 1 - 6 + 4 = -1, then 2 (3 - 1) = 4, then 1.
    const double expected[3][3] = {{-1, 3, 2}, {4, 2, 0}, {1, 0, 0}};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(patch->at(0, j).x, expected[j][0]);
        EXPECT_EQ(patch->at(0, j).y, expected[j][1]);
        EXPECT_EQ(patch->at(0, j).z, expected[j][2]);
    }
    Kit_Ci_PATCHR rational;
    EXPECT_THROW(Kit_Ci_PATCH::Cast(&rational), Kit_Ci_ERR_CAST);
}

TEST(KitCiPatch, EvaluationOfBilinearAndRationalPatches)
{
    // Bilinear: (0,0,0) (0,1,0) / (2,0,0) (2,1,1).
    Kit_Ci_MAT_POINT net(2, 2);
    // Entry (0, 0) is never assigned; the values expected below need it to start as the origin.
    net.at(0, 1) = Kit_Ci_POINT(0, 1, 0);
    net.at(1, 0) = Kit_Ci_POINT(2, 0, 0);
    net.at(1, 1) = Kit_Ci_POINT(2, 1, 1);
    const std::unique_ptr<Kit_Ci_PATCH> bilinear = Kit_Ci_PATCH::CreateFromBezier(net);
    Kit_Ci_POINT P;
    Kit_Ci_L_VECTEUR du, dv, duu, dvv, duv;
    Kit_Ci_U_VECTEUR n;
    Kit_Ci_PatchOutputs out{&du, &dv, &n, &duu, &dvv, &duv, nullptr};
    EXPECT_EQ(bilinear->evalue(0.5, 0.25, P, out), 0);
    // The net amounts to x = 2a, y = b, z = ab: at (0.5, 0.25) z is 0.125, its derivatives are b =
    // 0.25 and a = 0.5, and the mixed one is 1.
    EXPECT_DOUBLE_EQ(P.x, 1.0);
    EXPECT_DOUBLE_EQ(P.z, 0.125);
    EXPECT_DOUBLE_EQ(du.z, 0.25);
    EXPECT_DOUBLE_EQ(dv.z, 0.5);
    EXPECT_EQ(duu.norm(), 0.0);
    EXPECT_EQ(dvv.norm(), 0.0);
    EXPECT_DOUBLE_EQ(duv.z, 1.0);
    // Placeholders everywhere: the point only.
    Kit_Ci_POINT Q;
    EXPECT_EQ(bilinear->evalue(0.5, 0.25, Q, {}), 0);
    EXPECT_EQ(Q.z, P.z);

    // The same net with unit weights as a rational patch agrees.
    Kit_Ci_MAT_MPOINT wnet(2, 2);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const Kit_Ci_POINT& p = net.at(i, j);
            wnet.at(i, j) = Kit_Ci_M_POINT(p.x, p.y, p.z, 1);
        }
    }
    Kit_Ci_L_VECTEUR rdu, rdv;
    Kit_Ci_U_VECTEUR rn;
    double w = 0;
    Kit_Ci_PatchOutputs rout{&rdu, &rdv, &rn, nullptr, nullptr, nullptr, &w};
    EXPECT_EQ(Kit_Ci_PATCHR::CreateFromBezier(wnet)->evalue(0.5, 0.25, Q, rout), 0);
    EXPECT_DOUBLE_EQ(Q.z, P.z);
    EXPECT_DOUBLE_EQ(rdu.z, du.z);
    EXPECT_NEAR(rn.z, n.z, 1e-15);
    EXPECT_EQ(w, 1.0);

    // A weight varying along a: the second derivative is the difference quotient.
    Kit_Ci_MAT_MPOINT arc(3, 2);
    const double h = std::sqrt(0.5);
    // The middle weight, the cosine of 45 degrees, makes the quadratic an exact quarter circle, so
    // radius 1 holds to rounding.
    const Kit_Ci_M_POINT col[3] = {{1, 0, 0, 1}, {1, 1, 0, h}, {0, 1, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        arc.at(i, 0) = col[i];
        arc.at(i, 1) = Kit_Ci_M_POINT(col[i].x, col[i].y, 1, col[i].w);
    }
    const std::unique_ptr<Kit_Ci_PATCHR> cyl = Kit_Ci_PATCHR::CreateFromBezier(arc);
    Kit_Ci_L_VECTEUR cu, cv, cuu;
    Kit_Ci_PatchOutputs cout_{&cu, &cv, nullptr, &cuu, nullptr, nullptr, nullptr};
    cyl->evalue(0.3, 0.5, P, cout_);
    EXPECT_NEAR(std::hypot(P.x, P.y), 1.0, 1e-14);
    Kit_Ci_POINT a, b;
    const double e = 1e-4;
    cyl->evalue(0.3 - e, 0.5, a, {});
    cyl->evalue(0.3 + e, 0.5, b, {});
    // With e = 1e-4 truncation and rounding both stay far below 1e-5; a much smaller e would let
    // rounding, divided by e * e, take over.
    EXPECT_NEAR(cuu.x, (a.x - 2 * P.x + b.x) / (e * e), 1e-5);
    EXPECT_NEAR(cuu.y, (a.y - 2 * P.y + b.y) / (e * e), 1e-5);

    // Collapsed edge: a = 0 is one point, the derivative along b vanishes there.
    Kit_Ci_MAT_POINT cone(2, 2);
    cone.at(1, 0) = Kit_Ci_POINT(1, 0, 1);
    cone.at(1, 1) = Kit_Ci_POINT(0, 1, 1);
    // out still asks for the normal, and with dv zero the cross product has no direction, hence
    // status 1.
    EXPECT_EQ(Kit_Ci_PATCH::CreateFromBezier(cone)->evalue(0, 0.5, P, out), 1);
}
