#pragma once
// A plain NURBS evaluation straight from the recursive definition of the
// basis functions, over every function of the curve: slow, and written
// apart from the kit's span algorithms so that it can judge them. Random
// knot vectors for the comparisons.

#include <cstdint>
#include <random>
#include <vector>

// N(i, p)(t) for every i, and their first derivatives, over the expanded
// knots u (right-open spans; the last non-empty span is closed at its end).
inline void ReferenceBasis(const std::vector<double>& u, int p, double t, std::vector<double>& n,
                           std::vector<double>& dn)
{
    const int m = static_cast<int>(u.size()) - 1;
    int last = m - 1;
    while (last > 0 && !(u[last] < u[last + 1])) --last;
    std::vector<double> level(m);
    for (int i = 0; i < m; ++i)
        level[i] = (u[i] <= t && t < u[i + 1]) || (i == last && t == u[last + 1]) ? 1.0 : 0.0;
    std::vector<double> below;
    for (int d = 1; d <= p; ++d) {
        below = level;
        level.assign(m - d, 0.0);
        for (int i = 0; i < m - d; ++i) {
            const double a = u[i + d] - u[i];
            const double b = u[i + d + 1] - u[i + 1];
            level[i] = (a > 0 ? (t - u[i]) / a * below[i] : 0.0) +
                       (b > 0 ? (u[i + d + 1] - t) / b * below[i + 1] : 0.0);
        }
    }
    n = level;
    dn.assign(n.size(), 0.0);
    for (size_t i = 0; i < n.size(); ++i) {
        const double a = u[i + p] - u[i];
        const double b = u[i + p + 1] - u[i + 1];
        dn[i] = (a > 0 ? p / a * below[i] : 0.0) - (b > 0 ? p / b * below[i + 1] : 0.0);
    }
}

// Distinct knots over [0, 10] with multiplicities: the ends p + 1 times,
// inner knots 1 to p times, for count control points.
struct RandomKnots {
    std::vector<double> knots;
    std::vector<int32_t> multiplicities;
    std::vector<double> expanded;
};

inline RandomKnots MakeRandomKnots(std::mt19937& random, int p, int count)
{
    RandomKnots k;
    int inner = count - p - 1;  // expanded inner knots to place
    std::uniform_int_distribution<int> repeat(1, p);
    std::vector<int32_t> inner_multiplicities;
    while (inner > 0) {
        const int r = std::min(inner, repeat(random));
        inner_multiplicities.push_back(r);
        inner -= r;
    }
    const size_t distinct = inner_multiplicities.size() + 2;
    // Sorted, at least 0.1 apart.
    std::uniform_real_distribution<double> gap(0.1, 1.0);
    std::vector<double> at{0.0};
    for (size_t i = 1; i < distinct; ++i) at.push_back(at.back() + gap(random));
    for (double& x : at) x *= 10.0 / at.back();
    k.knots = at;
    k.multiplicities.push_back(p + 1);
    k.multiplicities.insert(k.multiplicities.end(), inner_multiplicities.begin(),
                            inner_multiplicities.end());
    k.multiplicities.push_back(p + 1);
    for (size_t i = 0; i < k.knots.size(); ++i)
        k.expanded.insert(k.expanded.end(), static_cast<size_t>(k.multiplicities[i]), k.knots[i]);
    return k;
}

// Parameters to test: random ones, every distinct knot, both ends.
inline std::vector<double> TestParameters(std::mt19937& random, const RandomKnots& k, int count)
{
    std::uniform_real_distribution<double> anywhere(0.0, 10.0);
    std::vector<double> t(k.knots.begin(), k.knots.end());
    for (int i = 0; i < count; ++i) t.push_back(anywhere(random));
    return t;
}
