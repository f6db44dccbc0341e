/*
 * Inverts a square matrix by reducing a working copy to the identity while the same row operations
 * turn the output, which starts as the identity, into the inverse.
 */
#include "kit/base/st_matrix.h"

#include <cmath>
#include <utility>
#include <vector>

double st_matrix_invert(double* const* inverse, const double* const* matrix, int n)
{
    if (n <= 0) return 0.0;
    std::vector<std::vector<double>> work(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            work[i][j] = matrix[i][j];
            inverse[i][j] = i == j ? 1.0 : 0.0;
        }
    }
    double determinant = 1.0;
    for (int i = 0; i < n; ++i) {
        if (i < n - 1) {
            int pivot = i;
            for (int r = i + 1; r < n; ++r) {
                if (std::fabs(work[r][i]) > std::fabs(work[pivot][i])) pivot = r;
            }
            // An exchange of rows flips the determinant's sign. The output is swapped element by
            // element because its row pointers are const.
            if (pivot != i) {
                std::swap(work[i], work[pivot]);
                for (int j = 0; j < n; ++j) std::swap(inverse[i][j], inverse[pivot][j]);
                determinant = -determinant;
            }
        }
        const double p = work[i][i];
        if (std::fabs(p) < 1e-10) return 0.0;
        // Taken before the row is scaled to 1. For rows (0, 2) and (1, 0), one exchange and pivots
        // 1 and 2 give -2.
        determinant *= p;
        for (int j = 0; j < n; ++j) {
            work[i][j] /= p;
            inverse[i][j] /= p;
        }
        for (int r = 0; r < n; ++r) {
            if (r == i) continue;
            // Copied because the loop below overwrites work[r][i].
            const double f = work[r][i];
            if (f == 0.0) continue;
            for (int j = 0; j < n; ++j) {
                work[r][j] -= f * work[i][j];
                inverse[r][j] -= f * inverse[i][j];
            }
        }
    }
    return determinant;
}
