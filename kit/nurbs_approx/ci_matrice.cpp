/*
 * Sizes, copies, checks and inverts the matrices that hold knots, weighted points and basis
 * values. Resizing goes through the block first and the recorded dimensions second, then clears
 * whatever was not kept. Bad arguments, mismatched types and singular input are reported by
 * exceptions that carry the operation's signature as context. Inversion and the matrix-by-points
 * product together turn interpolation conditions into control points.
 */
#include "kit/nurbs_approx/ci_matrice.h"

#include <cmath>
#include <new>
#include <utility>

#include "kit/nurbs_approx/ci_tolerance.h"

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_MATRICE::duplique_objet() const
{
    std::unique_ptr<Kit_Ci_OBJET> copy = clone();
    copy_attribut_to(*copy);
    return copy;
}

// Keeps the overlap of the old and new shapes: going from 2 x 3 to 4 x 2 preserves the first two
// rows and columns. If allocation fails, set_dims is not reached and the recorded size stays the
// old one.
void Kit_Ci_MATRICE::newdim(int rows, int cols)
{
    const char* context = "int Ci_MATRICE::newdim (int nl, int nc)";
    if (rows < 1 || cols < 1) throw Kit_Ci_ERR_MATRICE_PARAMETRE(context);
    // Saved now because set_dims overwrites them before the clearing needs them.
    const int oldRows = m_nl, oldCols = m_nc;
    try {
        resize_block(rows, cols, true);
    } catch (const std::bad_alloc&) {
        throw Kit_Ci_ERR_MEMOIRE(context);
    }
    set_dims(rows, cols);
    clear_outside(std::min(oldRows, rows) + 1, std::min(oldCols, cols) + 1);
}

// Unlike newdim, the old contents are dropped and the whole matrix is cleared.
void Kit_Ci_MATRICE::setdim(int rows, int cols)
{
    const char* context = "int Ci_MATRICE::setdim (int nl, int nc)";
    if (rows <= 0 || cols <= 0) throw Kit_Ci_ERR_MATRICE_PARAMETRE(context);
    try {
        resize_block(rows, cols, false);
    } catch (const std::bad_alloc&) {
        throw Kit_Ci_ERR_MEMOIRE(context);
    }
    set_dims(rows, cols);
    clear_outside(1, 1);
}

void Kit_Ci_MATRICE::raz()
{
    if (empty()) throw Kit_Ci_ERR_MATRICE_INVALIDE("int Ci_MATRICE::raz ()");
    clear_outside(1, 1);
}

// Types must match even for an empty source, which empties the target. Assigning a matrix to
// itself changes nothing.
void Kit_Ci_MATRICE::assign(const Kit_Ci_MATRICE& other)
{
    if (!same_type(other)) {
        throw Kit_Ci_ERR_MATRICE_INCOMPATIBLE("int Ci_MATRICE::operator = (const Ci_MATRICE& mat)");
    }
    if (&other == this) return;
    if (other.empty()) {
        resize_block(0, 0, false);
        set_dims(0, 0);
        return;
    }
    // The target takes the source's size: a copy never reads past either block.
    copy_block(other);
    set_dims(other.m_nl, other.m_nc);
}

// Null passes through as null; an object of another class throws, naming both the expected and the
// actual class.
Kit_Ci_MATRICE* Kit_Ci_MATRICE::Cast(Kit_Ci_OBJET* object)
{
    if (object == nullptr) return nullptr;
    if (!object->IsA("5")) throw Kit_Ci_ERR_CAST("MATRICE", object->class_name());
    return static_cast<Kit_Ci_MATRICE*>(object);
}

Kit_Ci_MAT_DOUBLE Kit_Ci_MAT_DOUBLE::column(const std::vector<double>& values)
{
    Kit_Ci_MAT_DOUBLE out;
    // Returned early because setdim rejects zero rows.
    if (values.empty()) return out;
    out.setdim(static_cast<int>(values.size()), 1);
    for (std::size_t k = 0; k < values.size(); ++k) out[static_cast<int>(k)] = values[k];
    return out;
}

int Kit_Ci_MAT_DOUBLE::unite()
{
    const char* context = "int Ci_MAT_DOUBLE::unite()";
    if (empty()) throw Kit_Ci_ERR_MATRICE_INVALIDE(context);
    if (nl() != nc()) throw Kit_Ci_ERR_MATRICE_NONCARREE(context);
    raz();
    for (int i = 0; i < nl(); ++i) at(i, i) = 1.0;
    return 1;
}

void Kit_Ci_MAT_DOUBLE::swap_rows(int a, int b)
{
    for (int j = 0; j < nc(); ++j) std::swap(at(a, j), at(b, j));
}

// Gauss-Jordan elimination with row pivoting, applied to an identity alongside. For rows 0 2 and 4
// 0 the first pivot is 4, the rows swap, and the result is rows 0 0.25 and 0.5 0. The elimination
// overwrites this matrix, so after a singular-matrix exception it may no longer hold its original
// values.
void Kit_Ci_MAT_DOUBLE::inverse()
{
    const char* context = "MAT_DOUBLE Ci_MAT_DOUBLE::inverse() const";
    if (empty()) throw Kit_Ci_ERR_MATRICE_PARAMETRE(context);
    if (nl() != nc()) throw Kit_Ci_ERR_MATRICE_NONCARREE(context);
    const int n = nl();
    Kit_Ci_MAT_DOUBLE id(n, n);
    id.unite();
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(at(r, i)) > std::fabs(at(pivot, i))) pivot = r;
        }
        const double value = at(pivot, i);
        // The threshold is absolute, so the scale of the entries matters.
        if (std::fabs(value) <= Ci_TOLERANCE::zero) throw Kit_Ci_ERR_MATRICE_DETERMINANT(context);
        if (pivot != i) {
            swap_rows(pivot, i);
            id.swap_rows(pivot, i);
        }
        for (int c = i + 1; c < n; ++c) at(i, c) /= value;
        for (int c = 0; c < n; ++c) id.at(i, c) /= value;
        for (int h = i + 1; h < n; ++h) {
            const double f = at(h, i);
            if (f == 0.0) continue;
            for (int c = 0; c < n; ++c) id.at(h, c) -= f * id.at(i, c);
            // Column i is left uncleared below the pivot, as it is not read again.
            for (int c = i + 1; c < n; ++c) at(h, c) -= f * at(i, c);
        }
    }
    // Back substitution runs from the last column, so row d of id is final before it is subtracted
    // from the rows above.
    for (int d = n - 1; d >= 0; --d) {
        for (int s = 0; s < d; ++s) {
            const double f = at(s, d);
            if (f == 0.0) continue;
            for (int c = 0; c < n; ++c) id.at(s, c) -= f * id.at(d, c);
        }
    }
    assign(id);
}

Kit_Ci_MAT_DOUBLE* Kit_Ci_MAT_DOUBLE::Cast(Kit_Ci_OBJET* object)
{
    if (object == nullptr) return nullptr;
    if (!object->IsA("52")) throw Kit_Ci_ERR_CAST("MAT_DOUBLE", object->class_name());
    return static_cast<Kit_Ci_MAT_DOUBLE*>(object);
}

Kit_Ci_MAT_MPOINT* Kit_Ci_MAT_MPOINT::Cast(Kit_Ci_OBJET* object)
{
    if (object == nullptr) return nullptr;
    if (!object->IsA("54")) throw Kit_Ci_ERR_CAST("MAT_MPOINT", object->class_name());
    return static_cast<Kit_Ci_MAT_MPOINT*>(object);
}

Kit_Ci_MAT_MPOINT operator*(const Kit_Ci_MAT_DOUBLE& a, const Kit_Ci_MAT_MPOINT& b)
{
    const char* context = "MAT_MPOINT operator * (const Ci_MAT_DOUBLE&, const Ci_MAT_MPOINT&)";
    if (a.empty() || b.empty()) throw Kit_Ci_ERR_MATRICE_INVALIDE(context);
    if (a.nc() != b.nl()) throw Kit_Ci_ERR_MATRICE_INCOMPATIBLE(context);
    Kit_Ci_MAT_MPOINT out(a.nl(), b.nc());
    for (int i = 0; i < a.nl(); ++i) {
        for (int k = 0; k < b.nc(); ++k) {
            // All four components start at zero, so the weight accumulates like the coordinates.
            Kit_Ci_M_POINT sum(0, 0, 0, 0);
            for (int j = 0; j < a.nc(); ++j) sum += b.at(j, k) * a.at(i, j);
            out.at(i, k) = sum;
        }
    }
    return out;
}
