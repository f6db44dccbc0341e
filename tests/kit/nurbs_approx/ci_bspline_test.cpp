#include <gtest/gtest.h>

#include <cmath>

#include "kit/nurbs_approx/ci_chebyshev.h"
#include "kit/nurbs_approx/ci_courbe.h"
#include "tests/kit/nurbs_approx/ci_test_util.h"

using namespace ci_test;

namespace {

Kit_Ci_C_BSPLINE Blank(int p, int n, const std::vector<double>& knots)
{
    return Kit_Ci_C_BSPLINE(p, Kit_Ci_MAT_MPOINT(n, 1), Kit_Ci_MAT_DOUBLE::column(knots));
}

}  // namespace

TEST(KitCiBspline, CollocationInverseOfKnownBases)
{
    // Degree 1 on 0, 1 at its ends: the identity.
    Kit_Ci_C_BSPLINE line = Blank(1, 2, {0, 1});
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> inv = line.matN_inv_p(Kit_Ci_MAT_DOUBLE::column({0, 1}));
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->at(0, 0), 1.0);
    EXPECT_EQ(inv->at(0, 1), 0.0);
    EXPECT_EQ(inv->at(1, 1), 1.0);

    // Degree 3 on one span at thirds: the inverse of the cubic Bernstein
    // values; the knots come back as they were.
    Kit_Ci_C_BSPLINE cubic = Blank(3, 4, {0, 0, 0, 1, 1, 1});
    const std::vector<double> params = {0, 1.0 / 3, 2.0 / 3, 1};
    inv = cubic.matN_inv_p(Kit_Ci_MAT_DOUBLE::column(params));
    ASSERT_TRUE(inv);
    EXPECT_EQ(cubic.nb_noeuds(), 6);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                const double t = params[static_cast<std::size_t>(r)];
                const double bern = std::tgamma(4) / (std::tgamma(k + 1) * std::tgamma(4 - k)) *
                                    std::pow(t, k) * std::pow(1 - t, 3 - k);
                sum += bern * inv->at(k, c);
            }
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12);
        }
    }
    // The basis is a partition of unity, including the end of the domain.
    Kit_Ci_C_BSPLINE two = Blank(3, 5, {0, 0, 0, 0.4, 1, 1, 1});
    two.etend_vecteur_nodal();
    for (double t : {0.0, 0.2, 0.4, 0.9, 1.0}) {
        double sum = 0;
        for (int i = 1; i <= 5; ++i) sum += two.fonction_base(i, 3, t);
        EXPECT_NEAR(sum, 1.0, 1e-14) << t;
    }
    EXPECT_EQ(two.restaure_vecteur_nodal(), 1);
    EXPECT_EQ(two.nb_noeuds(), 7);
}

TEST(KitCiBspline, BadParametersGiveNoInverseAndLeaveTheKnots)
{
    Kit_Ci_C_BSPLINE cubic = Blank(3, 4, {0, 0, 0, 1, 1, 1});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cubic.matN_inv_p(Kit_Ci_MAT_DOUBLE::column({0, 0.5, 0.5, 1})));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MAT_DOUBLE Ci_MAT_DOUBLE::inverse() const : ERR_MATRICE_DETERMINANT\n");
    EXPECT_EQ(cubic.nb_noeuds(), 6);
    EXPECT_EQ(cubic.vecteur_nodal()[0], 0.0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cubic.matN_inv_p(Kit_Ci_MAT_DOUBLE::column({0, 1})));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "C_BSPLINE::matN_inv_p : param et vecteur_nodal incompatibles\n");
}

TEST(KitCiBspline, InterpolationReproducesItsPoints)
{
    // Collinear, equally spaced: the control points are the points.
    const std::vector<Kit_Ci_M_POINT> line = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    const Kit_Ci_MAT_DOUBLE params = Kit_Ci_MAT_DOUBLE::column({0, 1.0 / 3, 2.0 / 3, 1});
    const Kit_Ci_MAT_DOUBLE knots = Kit_Ci_MAT_DOUBLE::column({0, 0, 0, 1, 1, 1});
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> inverse;
    std::unique_ptr<Kit_Ci_C_NURBS> c = interpole_courbe(Column(line), params, knots, 3, inverse);
    ASSERT_TRUE(c);
    ASSERT_TRUE(inverse);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c->points()[i].x, i, 1e-12);
        EXPECT_NEAR(c->points()[i].w, 1.0, 1e-12);
    }
    // Weighted points through a two-span cubic, with the inverse kept from
    // the first series: the curve passes through each at its parameter,
    // weights included.
    const Kit_Ci_MAT_DOUBLE knots2 = Kit_Ci_MAT_DOUBLE::column({0, 0, 0, 0.5, 1, 1, 1});
    const std::vector<double> t = {0, 0.2, 0.45, 0.8, 1};
    const std::vector<Kit_Ci_M_POINT> pts = {
        {0, 0, 0, 1}, {1, 2, 0, 2}, {2, -1, 1, 0.5}, {4, 0, 2, 1}, {5, 3, 0, 1.5}};
    std::unique_ptr<Kit_Ci_MAT_DOUBLE> cached;
    for (int series = 0; series < 2; ++series) {
        std::unique_ptr<Kit_Ci_C_NURBS> fit =
            interpole_courbe(Column(pts), Kit_Ci_MAT_DOUBLE::column(t), knots2, 3, cached);
        ASSERT_TRUE(fit);
        for (std::size_t i = 0; i < t.size(); ++i) {
            Kit_Ci_POINT p;
            double w = 0;
            fit->evalue_param(t[i], p, ci_absent_d1, ci_absent_normale, ci_absent_d2, &w);
            EXPECT_NEAR(p.x, pts[i].x, 1e-10) << series << " " << i;
            EXPECT_NEAR(p.y, pts[i].y, 1e-10);
            EXPECT_NEAR(p.z, pts[i].z, 1e-10);
            EXPECT_NEAR(w, pts[i].w, 1e-10);
        }
    }
}

// The offset fit hands interpole_courbe the Chebyshev table's inverse rather
// than letting it compute one: both must be the same matrix, or the patches
// would differ from a fit that computes its own.
TEST(KitCiBspline, ChebyshevTableIsTheCollocationInverseAtItsNodes)
{
    for (int p = 2; p <= 6; ++p) {
        std::vector<double> nodes, knots;
        for (int i = 0; i <= p; ++i) nodes.push_back(Ci_TCHEBY::para(p, i));
        for (int i = 0; i < 2 * p; ++i) knots.push_back(i < p ? 0.0 : 1.0);
        Kit_Ci_C_BSPLINE bezier = Blank(p, p + 1, knots);
        std::unique_ptr<Kit_Ci_MAT_DOUBLE> computed =
            bezier.matN_inv_p(Kit_Ci_MAT_DOUBLE::column(nodes));
        ASSERT_TRUE(computed) << p;
        const Kit_Ci_MAT_DOUBLE& table = Ci_TCHEBY::interpolation_matrix(p);
        ASSERT_EQ(table.nl(), p + 1);
        for (int r = 0; r <= p; ++r) {
            for (int c = 0; c <= p; ++c)
                EXPECT_NEAR(computed->at(r, c), table.at(r, c), 1e-9) << p << " " << r << c;
        }
    }
    Ci_TCHEBY::release();
}
