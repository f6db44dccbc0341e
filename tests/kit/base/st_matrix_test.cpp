/*
 * Checks a matrix inversion that works on arrays of row pointers, writes the inverse through its
 * first argument and returns the determinant.
 */
#include "kit/base/st_matrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Small square matrix held as rows, the layout the routine expects.
struct Rows {
    // The pointers lead into the inner vectors of data, so those must not be resized afterwards,
    // and a copy of the struct would still point at the rows of the original.
    explicit Rows(std::vector<std::vector<double>> values) : data(std::move(values))
    {
        for (auto& r : data) pointers.push_back(r.data());
    }
    std::vector<std::vector<double>> data;
    std::vector<double*> pointers;
    double* const* get() { return pointers.data(); }
};

TEST(StMatrix, InvertSwapsRowsOfPermutation)
{
    // The zero at the top left cannot serve as a pivot, so rows must be exchanged. The determinant
    // is 0 * 0 - 1 * 1 = -1.
    Rows m({{0, 1}, {1, 0}});
    Rows inv({{9, 9}, {9, 9}});
    EXPECT_DOUBLE_EQ(st_matrix_invert(inv.get(), m.get(), 2), -1.0);
    EXPECT_EQ(inv.data, (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));
    // The input must come out unchanged.
    EXPECT_EQ(m.data, (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));
}

TEST(StMatrix, SingularMatrixGivesZeroDeterminant)
{
    Rows m({{1, 2}, {2, 4}});
    Rows inv({{0, 0}, {0, 0}});
    EXPECT_EQ(st_matrix_invert(inv.get(), m.get(), 2), 0.0);
}

TEST(StMatrix, InverseTimesMatrixIsIdentity)
{
    // The determinant is 2 * (3 * 4 - 1 * 1) - 1 * (1 * 4 - 1 * 0) = 22 - 4 = 18.
    Rows m({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
    Rows inv({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_NEAR(st_matrix_invert(inv.get(), m.get(), 3), 18.0, 1e-12);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += inv.data[i][k] * m.data[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
        }
    }
}

}  // namespace
