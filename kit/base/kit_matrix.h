#pragma once
// Kit_matrix: a dense matrix of doubles for the NURBS fitting and conversion
// code (basis matrices, products, inversion).

#include <vector>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_matrix : public Kit_Object {
public:
    static constexpr int kClassId = 1004;

    // rows x cols with 1.0 where the row index equals the column index.
    Kit_matrix(unsigned rows, unsigned cols);
    // The n x n identity.
    explicit Kit_matrix(unsigned n);
    // The 4 x 4 identity.
    Kit_matrix();
    Kit_matrix(const Kit_matrix& other) = default;
    Kit_matrix& operator=(const Kit_matrix& other) = default;
    ~Kit_matrix() override;

    static Kit_matrix* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    void SetZero();
    // Writes the row count, and the column count when there are rows; -1 when
    // either count is 0, else 0.
    int GetDimensions(unsigned& rows, unsigned& cols) const;
    unsigned Rows() const { return m_rows; }
    unsigned Cols() const { return m_cols; }
    // Element (i, j); the indexes are not tested.
    double& at(unsigned i, unsigned j) { return m_values[i * m_cols + j]; }
    double at(unsigned i, unsigned j) const { return m_values[i * m_cols + j]; }

    // this x other, or null when a dimension is 0 or the sizes do not match.
    Kit_SmartPtr<Kit_matrix> Multiply(const Kit_matrix& other) const;
    // Inverts in place: Gauss-Jordan with partial pivoting, or elimination
    // without pivoting when noPivoting is set. Returns 0; kitErrorInvalidRange
    // for a matrix that is not square or is empty; kitErrorCannotCompute for a
    // singular matrix (a pivot below 1e-10 with pivoting, a zero pivot or a
    // non-finite result without). On failure the matrix is left unchanged.
    Kit_ErrorStatus Invert(bool noPivoting);

private:
    Kit_ErrorStatus InvertPivoting();
    Kit_ErrorStatus InvertNoPivoting();

    unsigned m_rows;
    unsigned m_cols;
    std::vector<double> m_values;
};

// The product by value; a 0 x 0 matrix (GetDimensions -1) when the sizes do
// not match.
Kit_matrix operator*(const Kit_matrix& a, const Kit_matrix& b);
