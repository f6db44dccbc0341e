#pragma once

#include <cstdint>
#include <vector>

// B-spline basis functions and their derivatives on the knot span of one
// parameter, shared by the derivative evaluation of NURBS curves and
// surfaces. Block k, row r, column j holds the k-th derivative of
// N(s - p + j, r) at t; row p of block k holds the k-th derivatives of the
// p + 1 functions that are non-zero on span s.
class Kit_BasisTable {
public:
    // With multiplicities, knots are the distinct values and are expanded
    // here; without, knots is the expanded vector of m values.
    Kit_BasisTable(double t, const double* knots, int degree, int m, int distinct_count,
                   int max_order, const uint8_t* multiplicities);

    int span() const { return span_; }
    int degree() const { return degree_; }
    int max_order() const { return max_order_; }
    double parameter() const { return t_; }
    // Start of row r of block k (p + 1 values).
    const double* at(int k, int r) const;

private:
    double& cell(int k, int r, int j);

    std::vector<double> owned_knots_;
    const double* knots_ = nullptr;
    int count_ = 0;
    int degree_ = 0;
    int span_ = 0;
    double t_ = 0.0;
    std::vector<double> table_;
    int max_order_ = 0;
};
