/*
 * Checks a banded linear solver by known answers: systems built from a chosen solution, matrices
 * it must refuse, the limits of its storage, and a large pseudo-random system compared with a
 * dense inverse. Matrices are written densely and copied by Band, while Product makes right-hand
 * sides whose solution is known beforehand. The solver works in a fixed order: entries are set,
 * Factor runs, then Solve overwrites the right-hand side with the solution. Once Factor has
 * succeeded, Set is refused.
 */
#include "kit/curves/kit_band_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kit/base/st_matrix.h"

namespace {

using Dense = std::vector<std::vector<double>>;

// The band matrix of a dense one; entries outside the band must be 0.
Kit_BandMatrix Band(const Dense& a, int lower, int upper)
{
    const int n = static_cast<int>(a.size());
    Kit_BandMatrix band(n, lower, upper);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double value = a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // Zeros are skipped because Set refuses positions outside the band, where a dense
            // matrix still holds zeros. NaN compares unequal to 0, so it passes this test and does
            // reach the band matrix.
            if (value != 0.0) {
                EXPECT_TRUE(band.Set(i, j, value)) << i << " " << j;
            }
        }
    }
    return band;
}

// b = A x for `columns` right-hand sides stored row by row.
std::vector<double> Product(const Dense& a, const std::vector<double>& x, int columns)
{
    const std::size_t n = a.size(), c = static_cast<std::size_t>(columns);
    std::vector<double> b(n * c, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Row i of b holds the values of every right-hand side for equation i, so with two
            // columns b[5] belongs to row 2, column 1. Solve expects the same layout.
            for (std::size_t k = 0; k < c; ++k) b[i * c + k] += a[i][j] * x[j * c + k];
        }
    }
    return b;
}

TEST(BandMatrix, SolvesWithTheRowExchangesTheBandAllows)
{
    struct Case {
        const char* name;
        Dense a;
        int lower, upper;
    };
    // In the fill case the pivot 1e-3 gives way to the 1 below it, so {1, 1, 1, 0} becomes row 0
    // and its entry in column 2 lies two above the diagonal although upper is 1.
    const Case cases[] = {
        {"diagonal", {{2, 0, 0}, {0, -4, 0}, {0, 0, 0.5}}, 0, 0},
        {"tridiagonal", {{4, 1, 0, 0}, {1, 4, 1, 0}, {0, 1, 4, 1}, {0, 0, 1, 4}}, 1, 1},
        {"zero diagonal, exchange needed", {{0, 1}, {1, 0}}, 1, 1},
        // The exchange at the first step moves an entry to column 2, past
        // the declared upper band: the factor must keep that fill.
        {"fill past the upper band",
         {{1e-3, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 1e-3, 1}, {0, 0, 1, 1}},
         1,
         1},
        {"lower only", {{1, 0, 0}, {2, 1, 0}, {0, 3, 1}}, 1, 0},
        {"upper only", {{1, 2, 0}, {0, 1, 3}, {0, 0, 1}}, 0, 1},
        // Collocation-like rows: each row's entries start where the previous
        // row's did or later.
        {"collocation",
         {{1, 0, 0, 0, 0},
          {0.25, 0.5, 0.25, 0, 0},
          {0, 0.5, 0.5, 0, 0},
          {0, 0, 0.25, 0.5, 0.25},
          {0, 0, 0, 0, 1}},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        std::vector<double> x;
        // Two solutions side by side: 1, 0.5, 0, 2.5, 2, 1.5 and so on. No value repeats, so a
        // result with swapped rows or columns fails the comparison.
        for (int i = 0; i < 2 * n; ++i) x.push_back(1.0 + 0.5 * i - (i % 3));
        Kit_BandMatrix band = Band(c.a, c.lower, c.upper);
        ASSERT_TRUE(band.Factor());
        EXPECT_TRUE(band.IsFactored());
        std::vector<double> b = Product(c.a, x, 2);
        ASSERT_TRUE(band.Solve(b, 2));
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(b[i], x[i], 1e-12) << i;
    }
}

TEST(BandMatrix, SingularMatricesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Dense a;
    };
    // Equal rows fail only after elimination: row 1 becomes zero, {0, 1, 1} takes its place and
    // the last pivot is 0. The matrix with 1e-11 is invertible and fails on the default pivot
    // limit alone.
    const Case cases[] = {
        {"zero matrix", {{0, 0}, {0, 0}}},
        {"equal rows", {{1, 2, 0}, {1, 2, 0}, {0, 1, 1}}},
        {"zero last pivot", {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}}},
        {"pivot below 1e-10", {{1e-11, 0}, {0, 1}}},
        {"not a number", {{1, 0}, {0, nan}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        // Widths of n - 1 cover the whole matrix, so a refusal comes from the values and not from
        // the band.
        Kit_BandMatrix band = Band(c.a, n - 1, n - 1);
        EXPECT_FALSE(band.Factor());
        EXPECT_FALSE(band.IsFactored());
        // Asked again, the answer stays; nothing can be solved.
        EXPECT_FALSE(band.Factor());
        std::vector<double> b(static_cast<std::size_t>(n), 1.0);
        EXPECT_FALSE(band.Solve(b));
    }
    // The smallest pivot is the caller's choice.
    Kit_BandMatrix tiny = Band({{1e-11, 0}, {0, 1}}, 0, 0);
    EXPECT_TRUE(tiny.Factor(1e-12));
}

TEST(BandMatrix, EntriesStayInsideTheBand)
{
    Kit_BandMatrix band(4, 1, 2);
    EXPECT_EQ(band.Order(), 4);
    EXPECT_EQ(band.Lower(), 1);
    EXPECT_EQ(band.Upper(), 2);
    struct Case {
        int row, column;
        bool inside;
    };
    // Row r accepts columns r - 1 to r + 2, cut to 0 to 3. Position (3, 4) would fit the upper
    // width, but order 4 has no column 4.
    const Case cases[] = {
        {0, 0, true}, {0, 2, true},   {0, 3, false},  {1, 0, true},  {2, 0, false},
        {3, 3, true}, {-1, 0, false}, {0, -1, false}, {4, 4, false}, {3, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(band.InBand(c.row, c.column), c.inside) << c.row << " " << c.column;
        EXPECT_EQ(band.Set(c.row, c.column, 7.0), c.inside) << c.row << " " << c.column;
        // Reading outside the band gives 0, also for negative indices, and shows that the refused
        // Set stored nothing there.
        EXPECT_EQ(band.Get(c.row, c.column), c.inside ? 7.0 : 0.0) << c.row << " " << c.column;
    }

    // Widths are bounded by the order; a negative order is an empty matrix.
    Kit_BandMatrix wide(3, 10, -2);
    EXPECT_EQ(wide.Lower(), 2);
    EXPECT_EQ(wide.Upper(), 0);
    Kit_BandMatrix empty(-5, 1, 1);
    EXPECT_EQ(empty.Order(), 0);
    // Without rows there is no pivot that could fail, so the empty matrix counts as factored.
    EXPECT_TRUE(empty.Factor());
    std::vector<double> none;
    EXPECT_TRUE(empty.Solve(none));
}

TEST(BandMatrix, SolveNeedsAFactorAndMatchingSizes)
{
    Kit_BandMatrix band = Band({{2, 1}, {1, 2}}, 1, 1);
    std::vector<double> b = {3, 3};
    EXPECT_FALSE(band.Solve(b));  // not factored yet
    ASSERT_TRUE(band.Factor());
    EXPECT_FALSE(band.Set(0, 0, 5.0));  // the factor is not refilled
    std::vector<double> three = {1, 2, 3};
    // Solve wants exactly order times columns values: three do not fit order 2, and three columns
    // would take six. The refused calls must leave b at {3, 3}, since the last Solve still has to
    // give (1, 1).
    EXPECT_FALSE(band.Solve(three));
    EXPECT_FALSE(band.Solve(b, 0));
    EXPECT_FALSE(band.Solve(b, 3));
    ASSERT_TRUE(band.Solve(b));
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_NEAR(b[1], 1.0, 1e-15);
}

// A larger band without diagonal dominance, so that rows are exchanged all
// along, against the dense inversion.
TEST(BandMatrix, AgreesWithTheDenseInversion)
{
    constexpr int n = 120, lower = 3, upper = 4;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state divided by 2^24 give values in [0, 1), shifted to [-0.5,
        // 0.5). The fixed seed makes the matrix the same in every run.
        return static_cast<double>(state >> 8) / double(1u << 24) - 0.5;
    };
    Dense a(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        for (int j = std::max(0, i - lower); j <= std::min(n - 1, i + upper); ++j) {
            a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = next();
        }
    }
    std::vector<double> b(n);
    for (double& v : b) v = next();

    Dense inverse(n, std::vector<double>(n, 0.0));
    std::vector<const double*> rows;
    std::vector<double*> inverseRows;
    for (int i = 0; i < n; ++i) {
        // The inversion takes arrays of row pointers. They stay valid because neither dense matrix
        // is resized afterwards.
        rows.push_back(a[static_cast<std::size_t>(i)].data());
        inverseRows.push_back(inverse[static_cast<std::size_t>(i)].data());
    }
    ASSERT_NE(st_matrix_invert(inverseRows.data(), rows.data(), n), 0.0);

    Kit_BandMatrix band = Band(a, lower, upper);
    ASSERT_TRUE(band.Factor());
    // Solve works in place, so it gets a copy; b is still needed for the product with the inverse.
    std::vector<double> x = b;
    ASSERT_TRUE(band.Solve(x));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        double expected = 0.0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
            expected += inverse[i][j] * b[j];
        }
        EXPECT_NEAR(x[i], expected, 1e-8 * (1.0 + std::fabs(expected))) << i;
    }
}

}  // namespace
