/*
 * Checks the interpolation nodes, the binomial and Bernstein helpers, and the table of
 * interpolation matrices by degree. The table is shared static state that grows on demand and
 * lasts until release(), so the growth test releases it first to start from a known size.
 */
#include "kit/nurbs_approx/ci_chebyshev.h"

#include <gtest/gtest.h>

TEST(KitCiTcheby, NodesBinomialsAndTheDegreeTwoMatrix)
{
    EXPECT_EQ(Ci_TCHEBY::para(1, 0), 0.0);
    EXPECT_EQ(Ci_TCHEBY::para(1, 1), 1.0);
    EXPECT_EQ(Ci_TCHEBY::para(4, 2), 0.5);
    // The nodes are Chebyshev roots stretched to reach 0 and 1: (1 - cos 54° / cos 18°) / 2 =
    // 0.19098.
    EXPECT_NEAR(Ci_TCHEBY::para(4, 1), 0.190983005625053, 1e-14);
    EXPECT_NEAR(Ci_TCHEBY::para(4, 3), 0.809016994374947, 1e-14);
    EXPECT_THROW(Ci_TCHEBY::para(0, 0), Kit_Ci_ERR_FS_TYPE);
    struct Case {
        int n, k;
        double value;
    };
    for (const Case& c :
         {Case{4, 2, 6}, Case{5, 7, 0}, Case{5, 4, 5}, Case{10, 5, 252}, Case{3, -1, 0}}) {
        EXPECT_EQ(Ci_BINOMIAL::coef(c.n, c.k), c.value) << c.n << " " << c.k;
    }
    EXPECT_DOUBLE_EQ(Ci_BERNSTEIN::value(3, 1, 0.5), 0.375);
    // Samples y0, y1, y2 at 0, 0.5, 1 -> y0, 2 y1 - (y0 + y2) / 2, y2.
    const Kit_Ci_MAT_DOUBLE& m = Ci_TCHEBY::interpolation_matrix(2);
    const double y[3] = {1, 5, 2};
    // The middle value is 8.5, and the parabola returns to its sample: 0.25 * 1 + 0.5 * 8.5 + 0.25
    // * 2 = 5.
    const double expected[3] = {1, 2 * 5 - 1.5, 2};
    for (int r = 0; r < 3; ++r) {
        double c = 0;
        for (int k = 0; k < 3; ++k) c += m.at(r, k) * y[k];
        EXPECT_NEAR(c, expected[r], 1e-13);
    }
}

TEST(KitCiTcheby, MatrixTableGrowsAndIsRebuiltAfterRelease)
{
    Ci_TCHEBY::release();
    EXPECT_EQ(Ci_TCHEBY::matrices_max(), 1);
    Ci_TCHEBY::interpolation_matrix(3);
    // Asking for degree 3 already makes room up to 10; degree 12 then extends it to exactly 12.
    EXPECT_EQ(Ci_TCHEBY::matrices_max(), 10);
    // Kept by value, so the comparison does not depend on the old storage surviving the growth.
    const double before = Ci_TCHEBY::interpolation_matrix(5).at(1, 2);
    const Kit_Ci_MAT_DOUBLE& twelve = Ci_TCHEBY::interpolation_matrix(12);
    EXPECT_EQ(twelve.nl(), 13);
    EXPECT_EQ(Ci_TCHEBY::matrices_max(), 12);
    EXPECT_EQ(Ci_TCHEBY::interpolation_matrix(5).at(1, 2), before);
    Ci_TCHEBY::release();
    EXPECT_EQ(Ci_TCHEBY::matrices_max(), 1);
    EXPECT_THROW(Ci_TCHEBY::interpolation_matrix(1), Kit_Ci_ERR_FS_TYPE);
}
