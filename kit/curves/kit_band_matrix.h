#pragma once
// Kit_BandMatrix: a square matrix whose entries lie in a band around the
// diagonal, as the collocation matrix of a B-spline does. It is factored and
// solved in time linear in its order (order x lower x (lower + upper)), where
// a dense inversion would take the cube of the order.

#include <cstddef>
#include <span>
#include <vector>

class Kit_BandMatrix {
public:
    // Order n, with at most `lower` entries below the diagonal and `upper`
    // above it in each row (widths are kept within 0 .. n - 1, a negative
    // order makes an empty matrix). All entries start at 0.
    Kit_BandMatrix(int order, int lower, int upper);

    int Order() const { return m_order; }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    // True when (row, column) lies inside the matrix and its band.
    bool InBand(int row, int column) const;
    // Entry (row, column); 0 outside the band.
    double Get(int row, int column) const;
    // Sets an entry of the band; false (nothing stored) outside it, or once
    // the matrix is factored.
    bool Set(int row, int column, double value);

    // LU factorisation with partial pivoting among the rows the band allows.
    // False when a pivot's magnitude is below smallestPivot (or is not a
    // number): the matrix is then taken as singular and cannot be solved.
    // Only the first call factors; later ones give its answer again.
    bool Factor(double smallestPivot = 1e-10);
    bool IsFactored() const { return m_state == State::Factored; }

    // Solves A x = b in place for `columns` right-hand sides stored row by
    // row (values[i * columns + c] is row i of right-hand side c). False
    // without a successful Factor or when the sizes do not match.
    bool Solve(std::span<double> values, int columns = 1) const;

private:
    // Row i keeps the columns i - lower .. i + lower + upper: elimination
    // with row exchanges widens the upper band by the lower one.
    int Width() const { return 2 * m_lower + m_upper + 1; }
    double& Cell(int row, int column) { return m_cells[Index(row, column)]; }
    double Cell(int row, int column) const { return m_cells[Index(row, column)]; }
    std::size_t Index(int row, int column) const;
    void SwapRows(int a, int b, int firstColumn, int lastColumn);

    enum class State { Filling, Factored, Singular };

    int m_order;
    int m_lower;
    int m_upper;
    State m_state = State::Filling;
    std::vector<double> m_cells;
    // Multipliers of each elimination step (lower per step) and the row
    // exchanged with each pivot row.
    std::vector<double> m_multipliers;
    std::vector<int> m_pivots;
};
