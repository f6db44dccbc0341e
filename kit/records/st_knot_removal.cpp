// Knot insertion and removal (homogeneous control points).
#include "kit/records/st_knot_removal.h"

#include <array>
#include <cmath>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"

namespace {

using Point4 = std::array<double, 4>;

// Homogeneous form (x*w, y*w, z*w, w) of control point i; a curve without a weight array counts as
// all ones. The point (2, 0, 0) with weight 3 becomes (6, 0, 0, 3).
Point4 weighted(const St_bspline_curve* c, int32_t i)
{
    const double w = c->weights ? c->weights[i] : 1.0;
    const St_coords* p = c->points[i];
    return {p->x * w, p->y * w, p->z * w, w};
}

// The weight is blended like the coordinates, which keeps the knot formulas linear for rational
// curves too.
Point4 combine(double a, const Point4& p, double b, const Point4& q)
{
    return {a * p[0] + b * q[0], a * p[1] + b * q[1], a * p[2] + b * q[2], a * p[3] + b * q[3]};
}

// The weight difference counts as a fourth coordinate, so the removal test also notices a change
// of weight alone.
double distance4(const Point4& p, const Point4& q)
{
    double s = 0.0;
    for (int k = 0; k < 4; ++k)
        s += (p[static_cast<size_t>(k)] - q[static_cast<size_t>(k)]) *
             (p[static_cast<size_t>(k)] - q[static_cast<size_t>(k)]);
    return std::sqrt(s);
}

// Writes the homogeneous points and the expanded knots back into the record;
// false (record unchanged) when a block cannot be had or a weight vanishes.
bool store(St_bspline_curve* c, const std::vector<Point4>& pw, const std::vector<double>& u)
{
    const int32_t n = static_cast<int32_t>(pw.size());
    // Checked before anything is allocated or changed, because each point is divided by its weight
    // further down.
    for (const Point4& p : pw)
        if (p[3] == 0.0) return false;
    // Folds the expanded knots into distinct values and multiplicities: {0, 0, 1, 2, 2} becomes
    // {0, 1, 2} with {2, 1, 2}. Only exactly equal neighbours are merged, so the list must be
    // sorted.
    std::vector<double> knots;
    std::vector<int32_t> mults;
    for (double k : u) {
        if (!knots.empty() && k == knots.back())
            ++mults.back();
        else {
            knots.push_back(k);
            mults.push_back(1);
        }
    }
    const int32_t kc = static_cast<int32_t>(knots.size());
    St_coords** points = st_new_ptr_array<St_coords>(n);
    double* weights = st_new_value_array<double>(n);
    double* kv = st_dup_values(knots.data(), kc);
    int32_t* mv = st_dup_values(mults.data(), kc);
    // All four blocks must exist before the record is touched; this is what leaves the curve
    // unchanged on failure.
    if (!points || !weights || !kv || !mv) {
        st_free(points);
        st_free(weights);
        st_free(kv);
        st_free(mv);
        return false;
    }
    // The existing point records are reused in order; extra ones are
    // released, missing ones made.
    for (int32_t i = 0; i < n; ++i) {
        St_coords* p = i < c->count ? c->points[i] : st_new_coords();
        // Clearing the slot hands the point over to the new array. The release of the old array
        // below then reaches only points that were not reused, such as the fifth when five shrink
        // to four.
        if (i < c->count) c->points[i] = nullptr;
        const Point4& h = pw[static_cast<size_t>(i)];
        if (p) {
            p->x = h[0] / h[3];
            p->y = h[1] / h[3];
            p->z = h[2] / h[3];
        }
        points[i] = p;
        // A weight is written for each point, so a curve that had no weight array has one after a
        // store.
        weights[i] = h[3];
    }
    st_free_ptr_array(c->points, c->count, st_release_coords);
    st_free(c->weights);
    st_free(c->knots);
    st_free(c->multiplicities);
    c->points = points;
    c->weights = weights;
    c->count = n;
    c->knots = kv;
    c->multiplicities = mv;
    c->knot_count = kc;
    return true;
}

}  // namespace

// Inserts one knot per pass on local copies, recomputing the control points near it, and writes to
// the record only in the final store. The early returns therefore leave the curve as it was.
bool st_nurbs_curve_insert_knot(St_bspline_curve* curve, double value, int32_t times)
{
    if (times < 1) return false;
    std::vector<double> u = st_nurbs_curve_expanded_knots(curve);
    if (u.empty()) return false;
    const int p = curve->degree;
    // Both ends are excluded, and the negated form also turns away a NaN.
    if (!(value > u.front() && value < u.back())) return false;
    std::vector<Point4> pw;
    for (int32_t i = 0; i < curve->count; ++i) pw.push_back(weighted(curve, i));
    int existing = 0;
    for (double k : u)
        if (k == value) ++existing;
    if (existing + times > p) return false;
    for (int32_t r = 0; r < times; ++r) {
        int k = 0;  // the span: u[k] <= value < u[k + 1]
        while (k + 1 < static_cast<int>(u.size()) && u[static_cast<size_t>(k + 1)] <= value) ++k;
        // Multiplicity of the value before this pass: the copies found at the start plus those
        // already inserted.
        const int s = existing + r;
        std::vector<Point4> q(pw.size() + 1);
        // Points up to k - p stay, those from k - p + 1 to k - s are blended, and the rest move up
        // by one. For degree 2, knots {0, 0, 0, 1, 1, 1} and value 0.5, k is 2 and s is 0: q0 =
        // P0, q1 and q2 are the midpoints of P0P1 and P1P2, and q3 = P2.
        for (int i = 0; i <= k - p; ++i) q[static_cast<size_t>(i)] = pw[static_cast<size_t>(i)];
        for (int i = k - p + 1; i <= k - s; ++i) {
            const double a = (value - u[static_cast<size_t>(i)]) /
                             (u[static_cast<size_t>(i + p)] - u[static_cast<size_t>(i)]);
            q[static_cast<size_t>(i)] =
                combine(a, pw[static_cast<size_t>(i)], 1.0 - a, pw[static_cast<size_t>(i - 1)]);
        }
        for (int i = k - s; i < static_cast<int>(pw.size()); ++i)
            q[static_cast<size_t>(i + 1)] = pw[static_cast<size_t>(i)];
        pw = q;
        // Placing the value right after the span start keeps u sorted for the next pass's search.
        u.insert(u.begin() + k + 1, value);
    }
    return store(curve, pw, u);
}

// Each pass computes the points the curve would have with one knot less, working inwards from both
// sides of the knot, and accepts them only if the two sides agree within the tolerance. Accepted
// passes change local copies; the record changes once, in store.
int32_t st_nurbs_curve_remove_knot(St_bspline_curve* curve, double value, int32_t times,
                                   const double* tolerance)
{
    std::vector<double> u = st_nurbs_curve_expanded_knots(curve);
    if (u.empty() || times < 1) return 0;
    // Without a tolerance only a removal whose two sides agree exactly is accepted.
    const double tol = tolerance ? *tolerance : 0.0;
    const int p = curve->degree;
    const int n = curve->count - 1;
    const int m = n + p + 1;
    // The knot's last index r and its multiplicity s; end knots stay.
    int r = -1;
    int s = 0;
    for (int i = 0; i <= m; ++i)
        if (std::fabs(u[static_cast<size_t>(i)] - value) < 1e-7) {
            r = i;
            ++s;
        }
    if (r < 0 || r <= p || r >= n + 1 || s < 1) return 0;
    // The stored knot replaces the caller's value, which may be off by up to 1e-7, so the ratios
    // below use the curve's own number.
    value = u[static_cast<size_t>(r)];
    std::vector<Point4> pw;
    for (int32_t i = 0; i <= n; ++i) pw.push_back(weighted(curve, i));
    const int ord = p + 1;
    const int fout = (2 * r - s - p) / 2;
    int first = r - p;
    int last = r - s;
    int t = 0;
    const auto U = [&u](int i) { return u[static_cast<size_t>(i)]; };
    for (; t < times && t < s; ++t) {
        const int off = first - 1;
        std::vector<Point4> temp(static_cast<size_t>(2 * p + 1 + 2));
        // A pass needs a fixed neighbour on each side of the affected points; without one, removal
        // stops with the count reached so far.
        if (off < 0 || last + 1 > n || last + 1 - off >= static_cast<int>(temp.size())) break;
        temp[0] = pw[static_cast<size_t>(off)];
        temp[static_cast<size_t>(last + 1 - off)] = pw[static_cast<size_t>(last + 1)];
        int i = first;
        int j = last;
        int ii = 1;
        int jj = last - off;
        // Each step undoes the insertion blend: the left side solves for a new point from the one
        // before it, the right side from the one after it.
        while (j - i > t) {
            const double alfi = (value - U(i)) / (U(i + ord + t) - U(i));
            const double alfj = (value - U(j - t)) / (U(j + ord) - U(j - t));
            temp[static_cast<size_t>(ii)] =
                combine(1.0 / alfi, pw[static_cast<size_t>(i)], -(1.0 - alfi) / alfi,
                        temp[static_cast<size_t>(ii - 1)]);
            temp[static_cast<size_t>(jj)] =
                combine(1.0 / (1.0 - alfj), pw[static_cast<size_t>(j)], -alfj / (1.0 - alfj),
                        temp[static_cast<size_t>(jj + 1)]);
            ++i;
            ++ii;
            --j;
            --jj;
        }
        bool removable = false;
        // Either the two sides have met and must give the same point, or one old point is left
        // between them and must equal the blend of its new neighbours.
        if (j - i < t) {
            removable = distance4(temp[static_cast<size_t>(ii - 1)],
                                  temp[static_cast<size_t>(jj + 1)]) <= tol;
        } else {
            const double alfi = (value - U(i)) / (U(i + ord + t) - U(i));
            removable = distance4(pw[static_cast<size_t>(i)],
                                  combine(alfi, temp[static_cast<size_t>(ii + t + 1)], 1.0 - alfi,
                                          temp[static_cast<size_t>(ii - 1)])) <= tol;
        }
        if (!removable) break;
        i = first;
        j = last;
        while (j - i > t) {
            pw[static_cast<size_t>(i)] = temp[static_cast<size_t>(i - off)];
            pw[static_cast<size_t>(j)] = temp[static_cast<size_t>(j - off)];
            ++i;
            --j;
        }
        --first;
        ++last;
    }
    if (t == 0) return 0;
    // Closes the gap in the knots by moving those after r down by t, over the last t copies of the
    // value.
    for (int k = r + 1; k <= m; ++k) u[static_cast<size_t>(k - t)] = u[static_cast<size_t>(k)];
    u.resize(u.size() - static_cast<size_t>(t));
    // Points j to i drop out, the range growing from fout alternately upwards and downwards: fout
    // 5 with t 3 gives 4 to 6. With degree 3, five points and one interior knot at index 4, fout
    // is 2, so P2 goes and P3 and P4 move down.
    int j = fout;
    int i = j;
    for (int k = 1; k < t; ++k) {
        if (k % 2 == 1)
            ++i;
        else
            --j;
    }
    for (int k = i + 1; k <= n; ++k) pw[static_cast<size_t>(j++)] = pw[static_cast<size_t>(k)];
    pw.resize(pw.size() - static_cast<size_t>(t));
    return store(curve, pw, u) ? t : 0;
}
