/*
 * Builds, multiplies and inverts dense matrices whose elements lie row after row in one vector.
 * Both inversions work on a copy of the matrix beside an identity matrix and apply the same row
 * operations to the two, so the identity turns into the inverse as the copy is reduced. The object
 * is overwritten only after the last check, so an earlier error return leaves its values intact.
 */
#include "kit/base/kit_matrix.h"

#include <cmath>
#include <utility>

Kit_matrix::Kit_matrix(unsigned rows, unsigned cols)
    : m_rows(rows), m_cols(cols), m_values(static_cast<std::size_t>(rows) * cols, 0.0)
{
    // A 2 x 3 matrix starts as rows 1 0 0 and 0 1 0.
    for (unsigned i = 0; i < rows && i < cols; ++i) at(i, i) = 1.0;
}

Kit_matrix::Kit_matrix(unsigned n) : Kit_matrix(n, n) {}

Kit_matrix::Kit_matrix() : Kit_matrix(4, 4) {}

Kit_matrix::~Kit_matrix() = default;

Kit_matrix* Kit_matrix::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_matrix>(object);
}

bool Kit_matrix::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

void Kit_matrix::SetZero()
{
    for (double& v : m_values) v = 0.0;
}

int Kit_matrix::GetDimensions(unsigned& rows, unsigned& cols) const
{
    rows = m_rows;
    if (m_rows != 0) cols = m_cols;
    return (m_rows == 0 || m_cols == 0) ? -1 : 0;
}

Kit_SmartPtr<Kit_matrix> Kit_matrix::Multiply(const Kit_matrix& other) const
{
    if (m_rows == 0 || m_cols == 0 || other.m_rows == 0 || other.m_cols == 0 ||
        m_cols != other.m_rows) {
        return Kit_SmartPtr<Kit_matrix>();
    }
    Kit_SmartPtr<Kit_matrix> result(new Kit_matrix(m_rows, other.m_cols));
    result->SetZero();
    for (unsigned i = 0; i < m_rows; ++i) {
        for (unsigned j = 0; j < other.m_cols; ++j) {
            double sum = 0.0;
            // Row i of this matrix times column j of the other; a 2 x 3 by a 3 x 4 gives a 2 x 4.
            for (unsigned k = 0; k < m_cols; ++k) sum += at(i, k) * other.at(k, j);
            result->at(i, j) = sum;
        }
    }
    return result;
}

Kit_matrix operator*(const Kit_matrix& a, const Kit_matrix& b)
{
    Kit_SmartPtr<Kit_matrix> product = a.Multiply(b);
    if (product.IsNull()) return Kit_matrix(0, 0);
    return *product;
}

Kit_ErrorStatus Kit_matrix::Invert(bool noPivoting)
{
    if (m_rows == 0 || m_rows != m_cols) return kitErrorInvalidRange;
    return noPivoting ? InvertNoPivoting() : InvertPivoting();
}

namespace {

void SwapRows(Kit_matrix& m, unsigned a, unsigned b)
{
    for (unsigned j = 0; j < m.Cols(); ++j) std::swap(m.at(a, j), m.at(b, j));
}

// row target -= factor * row source.
void SubtractRow(Kit_matrix& m, unsigned target, unsigned source, double factor)
{
    for (unsigned j = 0; j < m.Cols(); ++j) m.at(target, j) -= factor * m.at(source, j);
}

void DivideRow(Kit_matrix& m, unsigned row, double divisor)
{
    for (unsigned j = 0; j < m.Cols(); ++j) m.at(row, j) /= divisor;
}

bool AllFinite(const Kit_matrix& m)
{
    for (unsigned i = 0; i < m.Rows(); ++i) {
        for (unsigned j = 0; j < m.Cols(); ++j) {
            if (!std::isfinite(m.at(i, j))) return false;
        }
    }
    return true;
}

}  // namespace

// Clears each column above and below its pivot in one pass. For rows 0 2 and 4 0, the first step
// swaps the rows and divides by 4, the second divides by 2, and the inverse has rows 0 0.25 and
// 0.5 0.
Kit_ErrorStatus Kit_matrix::InvertPivoting()
{
    const unsigned n = m_rows;
    Kit_matrix a(*this);
    Kit_matrix inverse(n);
    for (unsigned f = 0; f < n; ++f) {
        if (f + 1 < n) {
            unsigned pivot = f;
            for (unsigned i = f + 1; i < n; ++i) {
                // Taking the largest entry keeps the divisor away from zero and limits rounding
                // errors.
                if (std::fabs(a.at(i, f)) > std::fabs(a.at(pivot, f))) pivot = i;
            }
            if (pivot != f) {
                SwapRows(a, f, pivot);
                // The swap needs no undoing at the end, since the inverse receives it too.
                SwapRows(inverse, f, pivot);
            }
        }
        double p = a.at(f, f);
        // Written as a negated comparison so that a NaN pivot fails as well.
        if (!(std::fabs(p) >= 1e-10)) return kitErrorCannotCompute;
        DivideRow(a, f, p);
        DivideRow(inverse, f, p);
        for (unsigned r = 0; r < n; ++r) {
            if (r == f) continue;
            // Read before the subtraction, which sets this very element to about zero.
            double factor = a.at(r, f);
            SubtractRow(a, r, f, factor);
            SubtractRow(inverse, r, f, factor);
        }
    }
    if (!AllFinite(inverse)) return kitErrorCannotCompute;
    *this = inverse;
    return kitNoError;
}

// Clears below the diagonal, then above it, then divides by the diagonal. Rows are never swapped,
// so rows 0 1 and 1 0 fail here although InvertPivoting handles them.
Kit_ErrorStatus Kit_matrix::InvertNoPivoting()
{
    const unsigned n = m_rows;
    Kit_matrix a(*this);
    Kit_matrix h(n);
    for (unsigned t = 0; t + 1 < n; ++t) {
        if (a.at(t, t) == 0.0) return kitErrorCannotCompute;
        for (unsigned q = t + 1; q < n; ++q) {
            double factor = a.at(q, t) / a.at(t, t);
            // Factors of at most 1e-7 in size are treated as zero and their rows left alone.
            if (std::fabs(factor) > 1e-7) {
                SubtractRow(a, q, t, factor);
                SubtractRow(h, q, t, factor);
            }
        }
    }
    // Runs t from n - 1 down to 1, for n = 3 as 2, 1. For rows 2 1 and 4 5 the first pass left 0 3
    // below, so the factor here is 1/3 and row 0 becomes 2 0.
    for (unsigned t = n; t-- > 1;) {
        if (a.at(t, t) == 0.0) return kitErrorCannotCompute;
        for (unsigned q = 0; q < t; ++q) {
            double factor = a.at(q, t) / a.at(t, t);
            if (std::fabs(factor) > 1e-7) {
                SubtractRow(a, q, t, factor);
                SubtractRow(h, q, t, factor);
            }
        }
    }
    for (unsigned i = 0; i < n; ++i) {
        // For a 1 x 1 matrix both loops above are skipped, so this is its only zero test.
        if (a.at(i, i) == 0.0) return kitErrorCannotCompute;
        DivideRow(h, i, a.at(i, i));
    }
    if (!AllFinite(h)) return kitErrorCannotCompute;
    *this = h;
    return kitNoError;
}
