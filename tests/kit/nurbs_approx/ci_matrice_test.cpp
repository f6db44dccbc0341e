/*
 * Exercises the numeric and point matrices through resizing, inversion, assignment and products,
 * including the exceptions raised for bad input. Each test builds small matrices, mostly with the
 * Rows helper, and compares exact values, which works because the entries are small integers. Only
 * the inverse of the 3 x 3 case is compared with a tolerance.
 */
#include "kit/nurbs_approx/ci_matrice.h"

#include <gtest/gtest.h>

namespace {

// Fills row by row: value k lands at (k / nc, k % nc), so with nc = 3 the fifth value (k = 4) goes
// to (1, 1). The list must not hold more than nl * nc values.
Kit_Ci_MAT_DOUBLE Rows(int nl, int nc, std::initializer_list<double> values)
{
    Kit_Ci_MAT_DOUBLE m(nl, nc);
    int k = 0;
    for (double v : values) {
        m.at(k / nc, k % nc) = v;
        ++k;
    }
    return m;
}

}  // namespace

TEST(KitCiMatrice, NewdimKeepsTheOverlapAndSetdimResets)
{
    Kit_Ci_MAT_DOUBLE m = Rows(2, 3, {1, 2, 3, 4, 5, 6});
    m.newdim(3, 2);
    // Going from 2 x 3 to 3 x 2 drops the third column, keeps each remaining value at its own (i,
    // j), and fills the new row with zeros.
    const double expected[3][2] = {{1, 2}, {4, 5}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) EXPECT_EQ(m.at(i, j), expected[i][j]) << i << j;
    }
    m.setdim(2, 3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m.at(i, j), 0.0);
    }
    EXPECT_THROW(m.newdim(0, 2), Kit_Ci_ERR_MATRICE_PARAMETRE);
    EXPECT_THROW(m.setdim(2, -1), Kit_Ci_ERR_MATRICE_PARAMETRE);
    // A failed resize leaves the matrix as it was.
    EXPECT_EQ(m.nl(), 2);
    EXPECT_EQ(m.nc(), 3);
    EXPECT_THROW(Kit_Ci_MAT_DOUBLE().raz(), Kit_Ci_ERR_MATRICE_INVALIDE);
    const Kit_Ci_MAT_MPOINT net(2, 2);
    EXPECT_STREQ(net.at(1, 1).class_name(), "M_POINT");
    EXPECT_EQ(net.at(1, 1).w, 0.0);
}

TEST(KitCiMatrice, InversionPivotsAndRefusesSingularOrNonSquare)
{
    // The zero in the first diagonal place makes elimination impossible without exchanging rows.
    // This matrix is its own inverse.
    Kit_Ci_MAT_DOUBLE swap = Rows(2, 2, {0, 1, 1, 0});
    swap.inverse();
    EXPECT_EQ(swap.at(0, 1), 1.0);
    EXPECT_EQ(swap.at(0, 0), 0.0);
    Kit_Ci_MAT_DOUBLE a = Rows(3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4});
    Kit_Ci_MAT_DOUBLE inv = a;
    inv.inverse();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += a.at(i, k) * inv.at(k, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-14);
        }
    }
    Kit_Ci_MAT_DOUBLE singular = Rows(2, 2, {1, 2, 2, 4});
    EXPECT_THROW(singular.inverse(), Kit_Ci_ERR_MATRICE_DETERMINANT);
    Kit_Ci_MAT_DOUBLE wide(2, 3);
    EXPECT_THROW(wide.inverse(), Kit_Ci_ERR_MATRICE_NONCARREE);
    EXPECT_THROW(wide.unite(), Kit_Ci_ERR_MATRICE_NONCARREE);
}

TEST(KitCiMatrice, AssignmentAndProduct)
{
    Kit_Ci_MAT_DOUBLE target = Rows(2, 2, {1, 2, 3, 4});
    target.assign(Kit_Ci_MAT_DOUBLE());
    EXPECT_TRUE(target.empty());
    EXPECT_THROW(target.assign(Kit_Ci_MAT_MPOINT(1, 1)), Kit_Ci_ERR_MATRICE_INCOMPATIBLE);
    // A target of another size takes the source's size.
    Kit_Ci_MAT_DOUBLE small(1, 1);
    small.assign(Rows(2, 3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(small.nl(), 2);
    EXPECT_EQ(small.at(1, 2), 6.0);

    Kit_Ci_MAT_MPOINT b(2, 1);
    b[0] = Kit_Ci_M_POINT(1, 2, 3, 1);
    b[1] = Kit_Ci_M_POINT(10, 20, 30, 2);
    // The weight is summed like a coordinate and nothing is divided by it: row (2, -1) gives z = 2
    // * 3 - 30 = -24 and w = 2 * 1 - 2 = 0.
    const Kit_Ci_MAT_MPOINT c = Rows(2, 2, {1, 1, 2, -1}) * b;
    EXPECT_EQ(c[0].x, 11.0);
    EXPECT_EQ(c[0].w, 3.0);
    EXPECT_EQ(c[1].z, -24.0);
    EXPECT_EQ(c[1].w, 0.0);
    EXPECT_THROW(Rows(1, 3, {1, 2, 3}) * b, Kit_Ci_ERR_MATRICE_INCOMPATIBLE);
    EXPECT_THROW(Kit_Ci_MAT_DOUBLE() * b, Kit_Ci_ERR_MATRICE_INVALIDE);
}
