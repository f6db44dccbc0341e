#pragma once
// Interpolation nodes and Bezier collocation for the offset approximation:
// Chebyshev points stretched so that the outer ones fall on 0 and 1, the
// Bernstein basis, and per degree the inverse of the Bernstein matrix at
// the nodes, which turns degree + 1 samples into the Bezier control points
// that interpolate them. The matrices are a process-wide table that grows
// on demand (to degree 10 at least) and is emptied after every approximation.

#include <vector>

#include "kit/nurbs_approx/ci_matrice.h"

struct Ci_TCHEBY {
    // Node ipt of degree degre in [0, 1]: 0 below 1, 1 from degre on, 0.5 in
    // the middle, symmetric about it. ERR_FS_TYPE for a degree below 1.
    static double para(int degre, int ipt);
    // The shared (degree + 1)^2 inverse collocation matrix, degree 2 or more
    // (ERR_FS_TYPE below).
    static const Kit_Ci_MAT_DOUBLE& interpolation_matrix(int degree);
    static void extend_matrices(int n);
    // Degrees the matrix table holds now (1 when empty).
    static int matrices_max();
    static void release();
};

struct Ci_BINOMIAL {
    // n over k; 0 for k outside 0 .. n.
    static double coef(int n, int k);
};

struct Ci_BERNSTEIN {
    // coef(n, k) x^k (1 - x)^(n - k).
    static double value(int n, int k, double x);
};

// Node k of degree n (k = 0 .. n) in [0, 1]; 0 for a degree below 1.
double Kit_CiNode(int degree, int k);

// Row-major (degree + 1)^2 inverse of M[e][g] = B(g, degree)(node e); empty
// for a degree below 1.
std::vector<double> Kit_CiInterpolationMatrix(int degree);
