#pragma once
// What passes between the kit and the geometry kernel module: B-spline
// curves and surfaces as plain data, and the rule that says whether the
// kernel takes one direction of them. Both sides use it, so nothing here may
// need a library: the module links the kernel and nothing of the kit.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"

// A kernel B-spline curve as plain data: what the kernel is made from and
// what is read back from it.
struct Kit_IwCurveData {
    int dimension = 3;
    int degree = 0;
    std::vector<Kit_pnt> poles;
    std::vector<double> weights;  // one per pole; empty: all 1
    std::vector<double> knots;    // distinct values
    std::vector<int> multiplicities;
};

// The same for surfaces; poles and weights with the V index running fastest.
struct Kit_IwSurfaceData {
    int uDegree = 0;
    int vDegree = 0;
    int uCount = 0;
    int vCount = 0;
    std::vector<Kit_pnt> poles;
    std::vector<double> weights;  // uCount * vCount; empty: all 1
    std::vector<double> uKnots, vKnots;
    std::vector<int> uMultiplicities, vMultiplicities;
};

// The kernel's highest B-spline degree (its module checks that it still is).
constexpr int kKitIwMaxDegree = 25;

inline std::string kit_iw_number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// What the kernel takes of one direction: a degree it supports, strictly
// increasing finite knots, inner multiplicities up to the degree and end
// ones up to degree + 1, summing to points + degree + 1. Empty when taken,
// otherwise why not.
inline std::string kit_iw_knot_refusal(int degree, const std::vector<double>& knots,
                                       const std::vector<int>& multiplicities, int points)
{
    if (degree < 1 || degree > kKitIwMaxDegree) {
        return "degree " + std::to_string(degree) + " outside 1.." + std::to_string(kKitIwMaxDegree);
    }
    if (points < 2) return std::to_string(points) + " poles, fewer than 2";
    const std::size_t n = knots.size();
    if (n < 2 || multiplicities.size() != n) return std::to_string(n) + " knots, fewer than 2";
    long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(knots[i])) return "knot " + std::to_string(i) + " is not finite";
        if (i > 0 && !(knots[i] > knots[i - 1])) {
            return "knot " + std::to_string(i) + " (" + kit_iw_number(knots[i]) +
                   ") does not increase on the one before";
        }
        const int m = multiplicities[i];
        const int limit = i == 0 || i == n - 1 ? degree + 1 : degree;
        if (m < 1 || m > limit) {
            return "multiplicity " + std::to_string(m) + " of knot " + std::to_string(i) +
                   " outside 1.." + std::to_string(limit);
        }
        sum += m;
    }
    if (sum != static_cast<long>(points) + degree + 1) {
        return "multiplicities sum to " + std::to_string(sum) + ", not poles + degree + 1 = " +
               std::to_string(static_cast<long>(points) + degree + 1);
    }
    return {};
}
