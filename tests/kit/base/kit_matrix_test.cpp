/*
 * Exercises construction, multiplication and in-place inversion of Kit_matrix against small
 * hand-worked cases. Make fills a matrix from a row-by-row list, and ExpectIdentity judges an
 * inverse by multiplying it back with its source. Failure shows up as a return code, a null matrix
 * or a -1 from GetDimensions, so no exception is expected here.
 */
#include "kit/base/kit_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The list is read row by row and needs at least rows * cols entries, since the iterator is not
// compared with its end.
Kit_matrix Make(unsigned rows, unsigned cols, std::initializer_list<double> values)
{
    Kit_matrix m(rows, cols);
    auto it = values.begin();
    for (unsigned i = 0; i < rows; ++i) {
        for (unsigned j = 0; j < cols; ++j) m.at(i, j) = *it++;
    }
    return m;
}

void ExpectIdentity(const Kit_matrix& m, double tolerance)
{
    for (unsigned i = 0; i < m.Rows(); ++i) {
        for (unsigned j = 0; j < m.Cols(); ++j) {
            EXPECT_NEAR(m.at(i, j), i == j ? 1.0 : 0.0, tolerance) << i << "," << j;
        }
    }
}

TEST(KitMatrixTest, Construction)
{
    Kit_matrix m(2, 3);
    unsigned rows = 0;
    unsigned cols = 0;
    EXPECT_EQ(m.GetDimensions(rows, cols), 0);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(cols, 3u);
    // A sized matrix starts with ones on its diagonal even when it is not square.
    EXPECT_EQ(m.at(0, 0), 1.0);
    EXPECT_EQ(m.at(1, 1), 1.0);
    EXPECT_EQ(m.at(1, 2), 0.0);
    Kit_matrix def;
    EXPECT_EQ(def.Rows(), 4u);
    ExpectIdentity(def, 0.0);
    def.SetZero();
    EXPECT_EQ(def.at(2, 2), 0.0);
    Kit_matrix empty(0, 5);
    // 77 is a marker: the failed query must leave the caller's variable alone.
    cols = 77;
    EXPECT_EQ(empty.GetDimensions(rows, cols), -1);
    EXPECT_EQ(cols, 77u);
}

TEST(KitMatrixTest, ProductsAndMismatchedSizes)
{
    Kit_matrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    Kit_matrix b = Make(3, 2, {7, 8, 9, 10, 11, 12});
    Kit_matrix p = a * b;
    ASSERT_EQ(p.Rows(), 2u);
    ASSERT_EQ(p.Cols(), 2u);
    // Row 0 of a times column 0 of b: 1*7 + 2*9 + 3*11 = 58.
    EXPECT_EQ(p.at(0, 0), 58);
    EXPECT_EQ(p.at(0, 1), 64);
    EXPECT_EQ(p.at(1, 0), 139);
    EXPECT_EQ(p.at(1, 1), 154);

    EXPECT_TRUE(a.Multiply(a).IsNull());
    Kit_matrix bad = a * a;
    unsigned rows = 0;
    unsigned cols = 0;
    EXPECT_EQ(bad.GetDimensions(rows, cols), -1);
    EXPECT_EQ(rows, 0u);
    EXPECT_TRUE(a.Multiply(Kit_matrix(0, 0)).IsNull());
}

TEST(KitMatrixTest, BothInversionsGiveTheInverse)
{
    // The determinant is 9 and the leading minors 4 and 3 are not zero, so elimination works with
    // and without row swaps.
    const Kit_matrix source = Make(3, 3, {4, 7, 2, 3, 6, 1, 2, 5, 3});
    for (bool noPivoting : {false, true}) {
        Kit_matrix inverse(source);
        ASSERT_EQ(inverse.Invert(noPivoting), kitNoError);
        ExpectIdentity(source * inverse, 1e-12);
    }
    // A zero in the first diagonal slot needs pivoting.
    Kit_matrix swap = Make(2, 2, {0, 1, 1, 0});
    EXPECT_EQ(swap.Invert(false), kitNoError);
    ExpectIdentity(swap * Make(2, 2, {0, 1, 1, 0}), 0.0);
}

TEST(KitMatrixTest, SingularOrZeroPivotIsReportedAndLeavesTheMatrix)
{
    struct Case {
        Kit_matrix m;
        bool noPivoting;
    };
    const Case cases[] = {
        {Make(2, 2, {1, 2, 2, 4}), false},
        {Make(2, 2, {1, 2, 2, 4}), true},
        {Make(2, 2, {0, 1, 1, 0}), true},  // zero pivot without pivoting
        {Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), false},
        {Make(2, 2, {1e-310, 0, 0, 1e-310}), true},  // inverse overflows
    };
    for (const Case& c : cases) {
        // Invert overwrites its matrix, so it runs on a copy while c.m keeps the values to compare
        // with.
        Kit_matrix m(c.m);
        EXPECT_EQ(m.Invert(c.noPivoting), kitErrorCannotCompute);
        for (unsigned i = 0; i < m.Rows(); ++i) {
            for (unsigned j = 0; j < m.Cols(); ++j) EXPECT_EQ(m.at(i, j), c.m.at(i, j));
        }
    }
    Kit_matrix rect(2, 3);
    EXPECT_EQ(rect.Invert(false), kitErrorInvalidRange);
    Kit_matrix empty(0, 0);
    EXPECT_EQ(empty.Invert(true), kitErrorInvalidRange);
}

}  // namespace
