#pragma once

#include <vector>

// Knot-level B-spline algorithms shared by the NURBS curve operations. They
// work on expanded knot vectors and on control points in homogeneous form
// (each point multiplied by its weight), so rational and polynomial curves
// go through the same code.

struct Kit_HomPoint {
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};

Kit_HomPoint operator+(const Kit_HomPoint& a, const Kit_HomPoint& b);
Kit_HomPoint operator*(double f, const Kit_HomPoint& a);

// Span of t in the expanded vector U[0..m): binary search; a parameter equal
// to an inner knot takes the non-empty span that ends at it.
int Kit_FindKnotSpan(const double* U, int m, double t);

// The p + 1 basis functions N(s-p..s) of degree p at t on span s, and their
// first derivatives (dN may be null). Nothing is allocated below degree 32.
void Kit_SpanBasis(const double* U, int s, int p, double t, double* N, double* dN);

// The triangular table of the basis functions that are non-zero on one span,
// degree by degree: (d + 1) x (d + 1) values, row j holding the j + 1 values
// of degree j (the rest of the row 0), so the last row holds the d + 1
// values of degree d. `knots` starts at the span's first relevant knot (the
// span's own knot is knots[d]) and holds 2d + 1 values.
std::vector<double> Kit_BSplineBasisTable(int d, const double* knots, double t);

// All basis functions of degree p at t over the expanded vector U[0..m),
// by the triangular table on the span that holds t (up to the first knot
// above t; the last knot closes the last non-empty span). N receives N(i, p)
// for i = 0..count-1 (count = m - p - 1) and Nm1, when not null, N(i, p - 1)
// for i = 0..count; values at or below 1e-8 do not propagate. Returns false
// outside [U[0], U[m-1]].
bool Kit_FullBasis(const double* U, int m, int p, double t, double* N, double* Nm1);

// The functions of Kit_FullBasis that can be non-zero at t, with the same
// values to the last bit, in O(p^2) work and without allocation. N and Nm1
// (Nm1 may be null; written for p >= 1) hold p + 2 doubles each. On return
// N[k] is N(first + k, p) for k = 0..p and Nm1[k] is N(first + k, p - 1) for
// k = 0..p + 1; a function whose index is below 0 or past the ones
// Kit_FullBasis writes is 0.
bool Kit_ActiveBasis(const double* U, int m, int p, double t, int& first, double* N, double* Nm1);

// Value of the single basis function N(i, degree) at x over U[0..m]
// (m + 1 values); work holds degree + 1 doubles.
double Kit_NurbsOneBasisFunction(int i, double x, int degree, double* work, int m, const double* U);

// Inserts t r times into a curve of degree p (expanded knots U, points P).
// k is the index of the last knot not above t and s the multiplicity t
// already has. The caller has checked p <= k <= P.size() - 1 and s + r <= p + 1.
void Kit_InsertKnotHomogeneous(int p, const std::vector<double>& U,
                               const std::vector<Kit_HomPoint>& P, double t, int k, int s, int r,
                               std::vector<double>& newU, std::vector<Kit_HomPoint>& newP);

// Raises a clamped curve of degree p by t (t >= 1); every distinct knot
// gains t in multiplicity and the shape is kept.
void Kit_ElevateDegreeHomogeneous(int p, const std::vector<double>& U,
                                  const std::vector<Kit_HomPoint>& P, int t,
                                  std::vector<double>& newU, std::vector<Kit_HomPoint>& newP);
