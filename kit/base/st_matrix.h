#pragma once

// Dense matrices of the record layer, held as arrays of row pointers.

// Gauss-Jordan inversion with partial pivoting. The input is not changed;
// the n x n output receives the inverse. Returns the determinant, or 0 when
// a pivot falls below 1e-10 (the output then holds a partial elimination).
double st_matrix_invert(double* const* inverse, const double* const* matrix, int n);
