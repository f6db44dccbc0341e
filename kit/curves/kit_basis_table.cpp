/*
 * Fills a table of basis values and derivatives at one parameter during construction; later calls
 * only read it. The knots are expanded if needed, the span is found, and then each derivative
 * order is built from the one before and each degree from the degree below. Terms over a zero knot
 * difference count as 0.
 */
#include "kit/curves/kit_basis_table.h"

#include <algorithm>

Kit_BasisTable::Kit_BasisTable(double t, const double* knots, int degree, int m, int distinct_count,
                               int max_order, const uint8_t* multiplicities)
    : degree_(degree), t_(t), max_order_(std::max(max_order, 0))
{
    if (multiplicities != nullptr) {
        for (int i = 0; i < distinct_count; ++i) {
            owned_knots_.insert(owned_knots_.end(), multiplicities[i], knots[i]);
        }
        // Taken after the loop, since growing the vector may move its storage.
        knots_ = owned_knots_.data();
        count_ = static_cast<int>(owned_knots_.size());
    } else {
        knots_ = knots;
        count_ = m;
    }
    const int p = degree_;
    const double* U = knots_;

    // Span: the first non-degenerate interval holding t; never below p so
    // that the table's knot window stays inside the vector.
    span_ = count_ - p - 2;
    if (t < U[0]) {
        span_ = p;
    } else {
        for (int i = 0; i <= count_ - p - 3; ++i) {
            // The half-open test passes over empty intervals. For p = 2 and knots 0 0 0 1 2 2 2, t
            // = 0.5 gives 2, while t = 1.5 or 2 matches nothing here and keeps the preset 3.
            if (U[i] <= t && t < U[i + 1]) {
                span_ = i;
                break;
            }
        }
    }
    span_ = std::max(span_, p);

    table_.assign(static_cast<size_t>(max_order_ + 1) * (p + 1) * (p + 1), 0.0);
    // Row 0 of the higher blocks stays 0, as a constant has no derivative.
    cell(0, 0, p) = 1.0;
    const int s = span_;
    for (int k = 0; k <= max_order_; ++k) {
        for (int r = 1; r <= p; ++r) {
            for (int j = 0; j <= p; ++j) {
                const double a = U[s - p + r + j] - U[s - p + j];
                double value = 0.0;
                if (a != 0.0) {
                    value = k == 0 ? (t - U[s - p + j]) * cell(0, r - 1, j) / a
                                   : r * cell(k - 1, r - 1, j) / a;
                }
                // The last column has no right-hand term: N(s + 1, r - 1) is 0 on span s.
                if (j != p) {
                    const double b = U[s - p + r + j + 1] - U[s - p + j + 1];
                    if (b != 0.0) {
                        value += k == 0 ? cell(0, r - 1, j + 1) * (U[s - p + r + j + 1] - t) / b
                                        : -r * cell(k - 1, r - 1, j + 1) / b;
                    }
                }
                cell(k, r, j) = value;
            }
        }
    }
}

double& Kit_BasisTable::cell(int k, int r, int j)
{
    const int w = degree_ + 1;
    return table_[(static_cast<size_t>(k) * w + r) * w + j];
}

const double* Kit_BasisTable::at(int k, int r) const
{
    const int w = degree_ + 1;
    return table_.data() + (static_cast<size_t>(k) * w + r) * w;
}
