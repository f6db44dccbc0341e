/*
 * Factors a banded matrix in place and then solves it for several right-hand sides at once.
 * Filling, factoring and solving come in that order: the state moves from Filling to Factored or
 * Singular and does not go back. Factor overwrites the cells with the upper triangle and keeps the
 * multipliers and row exchanges apart. Solve replays those on the right-hand sides before it
 * substitutes backward.
 */
#include "kit/curves/kit_band_matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The order is settled first because both widths are clamped against it, and the cell count needs
// the clamped widths.
Kit_BandMatrix::Kit_BandMatrix(int order, int lower, int upper)
    : m_order(std::max(order, 0)),
      m_lower(std::clamp(lower, 0, std::max(m_order - 1, 0))),
      m_upper(std::clamp(upper, 0, std::max(m_order - 1, 0))),
      m_cells(static_cast<std::size_t>(m_order) * static_cast<std::size_t>(Width()), 0.0),
      m_multipliers(static_cast<std::size_t>(m_order) * static_cast<std::size_t>(m_lower), 0.0),
      m_pivots(static_cast<std::size_t>(m_order), 0)
{
}

std::size_t Kit_BandMatrix::Index(int row, int column) const
{
    // With lower 1 and upper 1 a row is 4 cells wide, so (2, 1) lands in cell 8 and (2, 3) in cell
    // 10; cell 11 is kept for fill at column 4.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(Width()) +
           static_cast<std::size_t>(column - row + m_lower);
}

bool Kit_BandMatrix::InBand(int row, int column) const
{
    return row >= 0 && row < m_order && column >= 0 && column < m_order &&
           column - row >= -m_lower && column - row <= m_upper;
}

double Kit_BandMatrix::Get(int row, int column) const
{
    // Once factored, the cells hold U, whose band reaches lower + upper.
    const bool stored = row >= 0 && row < m_order && column >= 0 && column < m_order &&
                        column - row >= -m_lower && column - row <= m_lower + m_upper;
    return stored ? Cell(row, column) : 0.0;
}

bool Kit_BandMatrix::Set(int row, int column, double value)
{
    if (m_state != State::Filling || !InBand(row, column)) return false;
    Cell(row, column) = value;
    return true;
}

void Kit_BandMatrix::SwapRows(int a, int b, int firstColumn, int lastColumn)
{
    for (int j = firstColumn; j <= lastColumn; ++j) std::swap(Cell(a, j), Cell(b, j));
}

bool Kit_BandMatrix::Factor(double smallestPivot)
{
    if (m_state != State::Filling) return m_state == State::Factored;
    // Taken as singular until the last pivot passes, so that an early return leaves Solve
    // refusing.
    m_state = State::Singular;
    for (int k = 0; k < m_order; ++k) {
        const int lastRow = std::min(m_order - 1, k + m_lower);
        // A row exchanged up from k + lower brings entries as far as this column.
        const int lastColumn = std::min(m_order - 1, k + m_lower + m_upper);
        int pivot = k;
        double largest = std::fabs(Cell(k, k));
        for (int r = k + 1; r <= lastRow; ++r) {
            if (std::fabs(Cell(r, k)) > largest) {
                pivot = r;
                largest = std::fabs(Cell(r, k));
            }
        }
        // Written as a negation so that a NaN on the diagonal fails too.
        if (!(largest >= smallestPivot)) return false;
        m_pivots[static_cast<std::size_t>(k)] = pivot;
        // Earlier multipliers do not move with the rows, which is why Solve has to alternate
        // exchanges and eliminations instead of exchanging everything first.
        if (pivot != k) SwapRows(k, pivot, k, lastColumn);
        const double diagonal = Cell(k, k);
        for (int r = k + 1; r <= lastRow; ++r) {
            const double factor = Cell(r, k) / diagonal;
            Cell(r, k) = 0.0;
            m_multipliers[static_cast<std::size_t>(k) * static_cast<std::size_t>(m_lower) +
                          static_cast<std::size_t>(r - k - 1)] = factor;
            if (factor == 0.0) continue;
            for (int j = k + 1; j <= lastColumn; ++j) Cell(r, j) -= factor * Cell(k, j);
        }
    }
    m_state = State::Factored;
    return true;
}

// For rows (1, 2) and (3, 4), Factor exchanges the rows, keeps the multiplier 1/3 and leaves (3,
// 4), (0, 2/3). The right-hand side (5, 11) becomes (11, 4/3) going forward and (1, 2) going
// backward.
bool Kit_BandMatrix::Solve(std::span<double> values, int columns) const
{
    if (m_state != State::Factored || columns < 1 ||
        values.size() != static_cast<std::size_t>(m_order) * static_cast<std::size_t>(columns)) {
        return false;
    }
    const auto at = [&](int row, int column) -> double& {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)];
    };
    // Forward: the row exchanges and eliminations in the order they were made.
    for (int k = 0; k < m_order; ++k) {
        const int pivot = m_pivots[static_cast<std::size_t>(k)];
        if (pivot != k) {
            for (int c = 0; c < columns; ++c) std::swap(at(k, c), at(pivot, c));
        }
        const int lastRow = std::min(m_order - 1, k + m_lower);
        for (int r = k + 1; r <= lastRow; ++r) {
            const double factor =
                m_multipliers[static_cast<std::size_t>(k) * static_cast<std::size_t>(m_lower) +
                              static_cast<std::size_t>(r - k - 1)];
            if (factor == 0.0) continue;
            for (int c = 0; c < columns; ++c) at(r, c) -= factor * at(k, c);
        }
    }
    // Backward through the upper triangle.
    for (int i = m_order - 1; i >= 0; --i) {
        const int lastColumn = std::min(m_order - 1, i + m_lower + m_upper);
        // Row by row, so that many right-hand sides are read in order.
        for (int j = i + 1; j <= lastColumn; ++j) {
            const double u = Cell(i, j);
            if (u == 0.0) continue;
            for (int c = 0; c < columns; ++c) at(i, c) -= u * at(j, c);
        }
        // Factor accepted this pivot, so its magnitude is at least smallestPivot.
        const double diagonal = Cell(i, i);
        for (int c = 0; c < columns; ++c) at(i, c) /= diagonal;
    }
    return true;
}
