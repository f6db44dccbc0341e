/*
 * Cuts and extends B-spline curves and surfaces, and splits a knot vector into distinct values and
 * multiplicities. Cutting rests on knot insertion: cat4_RestrictCurve raises the knot at each
 * limit to multiplicity degree through cat4_InsertKnot and keeps the part between, and
 * cat4_RestrictSurface applies that to the rows and then the columns of the net.
 * cat4_ExtendSurface uses cat4_ExtendCurveEnds in the same order. A surface holds its u knots
 * before its v knots in one vector, so the v pass depends on the counts the u pass leaves. Weights
 * are blended like any other component.
 */
#include "plugin/catia_v4/cat4_bspline.h"

#include <algorithm>
#include <cmath>

namespace {

// A parameter this close to a knot is that knot.
constexpr double kKnotSnap = 1e-7;
// An end is extended only when the new end lies beyond the old by more.
constexpr double kExtendMargin = 1e-6;
// Rows or columns whose end points are closer close on themselves.
constexpr double kClosedGap = 0.1;

// The finiteness test is needed because a comparison with NaN is false, so NaN would pass as
// sorted. Equal neighbours are accepted, as repeated knots are normal.
bool NonDecreasing(const double* knots, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(knots[i])) return false;
        if (i > 0 && knots[i] < knots[i - 1]) return false;
    }
    return true;
}

// Whether n knots make a curve of this degree with at least one span.
bool CurveShape(int degree, int dim, int n, const double* knots, const double* points)
{
    // A curve of degree p has n - p - 1 points, so a cubic needs at least 8 knots and 4 points.
    // The length of the point array cannot be tested here; the caller must supply that many.
    return degree >= 1 && dim >= 1 && n >= 2 * (degree + 1) && knots != nullptr &&
           points != nullptr && NonDecreasing(knots, n);
}

double Distance3(const double* a, const double* b, int dim)
{
    // The host's weighted points carry the weight first.
    double pa[3], pb[3];
    // For dim 4 the distance is taken between projected points: (2, 4, 6, 8) stands for (2, 3, 4).
    // A zero weight skips the division. Other dimensions use at most three components, with
    // missing ones taken as 0.
    for (int c = 0; c < 3; ++c) {
        if (dim == 4) {
            pa[c] = a[0] != 0 ? a[c + 1] / a[0] : a[c + 1];
            pb[c] = b[0] != 0 ? b[c + 1] / b[0] : b[c + 1];
        } else {
            pa[c] = c < dim ? a[c] : 0.0;
            pb[c] = c < dim ? b[c] : 0.0;
        }
    }
    return std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                     (pa[2] - pb[2]) * (pa[2] - pb[2]));
}

// Row v of the net (its u points) and column u (its v points).
std::vector<double> Row(const Cat4NurbsSurface& s, int v)
{
    // Rows are contiguous: with 4 u points of dim 3, row 2 starts at double 24 and is 12 long.
    const size_t d = static_cast<size_t>(s.dim), start = static_cast<size_t>(v) * s.n_u_pts * d;
    return std::vector<double>(s.pts.begin() + static_cast<std::ptrdiff_t>(start),
                               s.pts.begin() + static_cast<std::ptrdiff_t>(start + s.n_u_pts * d));
}

std::vector<double> Column(const Cat4NurbsSurface& s, int u)
{
    // The points of a column lie n_u_pts * dim doubles apart, so they are gathered one by one into
    // a contiguous curve.
    const size_t d = static_cast<size_t>(s.dim);
    std::vector<double> out(static_cast<size_t>(s.n_v_pts) * d);
    for (int v = 0; v < s.n_v_pts; ++v)
        for (size_t c = 0; c < d; ++c)
            out[static_cast<size_t>(v) * d + c] =
                s.pts[(static_cast<size_t>(v) * s.n_u_pts + u) * d + c];
    return out;
}

// Confirms that the counts match the vector sizes, which keeps the indexing of rows and columns in
// bounds. It does not relate knots to points and degree; the surface functions test that
// themselves.
bool SurfaceShape(const Cat4NurbsSurface& s)
{
    if (s.dim < 1 || s.n_u_pts < 1 || s.n_v_pts < 1 || s.n_u_knots < 1 || s.n_v_knots < 1)
        return false;
    if (s.knots.size() != static_cast<size_t>(s.n_u_knots) + s.n_v_knots) return false;
    return s.pts.size() == static_cast<size_t>(s.n_u_pts) * s.n_v_pts * s.dim;
}

}  // namespace

double* Cat4BlockList::Doubles(size_t n)
{
    // At least one element is allocated, so a request for zero still yields a usable address. The
    // list owns the block, and the address stays valid as the list grows because only the owning
    // pointers move.
    doubles_.push_back(std::make_unique<double[]>(std::max<size_t>(n, 1)));
    return doubles_.back().get();
}

std::int32_t* Cat4BlockList::Ints(size_t n)
{
    ints_.push_back(std::make_unique<std::int32_t[]>(std::max<size_t>(n, 1)));
    return ints_.back().get();
}

// Knots 0 0 0 1 2 2 2 give values 0 1 2, multiplicities 3 1 3 and a return of 3. Both arrays
// belong to blocks, so the caller must not free them and must keep the list alive while using
// them.
int cat4_DistinctKnots(const double* knots, int n, std::int32_t** multiplicities, double** values,
                       std::int32_t* knot_type, Cat4BlockList* blocks)
{
    *knot_type = 0;
    *multiplicities = nullptr;
    *values = nullptr;
    if (knots == nullptr || n <= 0) return 0;
    int distinct = 1;
    // Neighbours are compared exactly, without kKnotSnap, so knots that differ by rounding count
    // as distinct. This pass only counts, to size the blocks before they are filled.
    for (int i = 1; i < n; ++i)
        if (knots[i] != knots[i - 1]) ++distinct;
    std::int32_t* mult = blocks->Ints(static_cast<size_t>(distinct));
    double* vals = blocks->Doubles(static_cast<size_t>(distinct));
    int j = 0;
    vals[0] = knots[0];
    mult[0] = 1;
    for (int i = 1; i < n; ++i) {
        if (knots[i] == knots[i - 1]) {
            ++mult[j];
        } else {
            ++j;
            vals[j] = knots[i];
            mult[j] = 1;
        }
    }
    *multiplicities = mult;
    *values = vals;
    return distinct;
}

// Raises the multiplicity of *u to r, rather than adding r copies, without changing the curve's
// shape. Returns -1 for unusable input or a parameter outside the open domain, and -2 when the
// knot already occurs more than r times or r exceeds the degree. The outputs are written only on
// success, but *u may have been snapped to a knot even when the call fails.
int cat4_InsertKnot(int* first, int* new_count, std::vector<double>* new_knots,
                    std::vector<double>* new_points, double* u, int r, int degree, int dim, int n,
                    const double* knots, const double* points)
{
    const int p = degree;
    if (!CurveShape(p, dim, n, knots, points) || !std::isfinite(*u)) return -1;
    if (*u <= knots[0] + kKnotSnap || *u >= knots[n - 1] - kKnotSnap) return -1;
    // Finds the first knot greater than *u, so k ends on the last knot not above it, past any
    // repeats.
    int i = 0;
    while (i < n && !(*u < knots[i])) ++i;
    if (i >= n) return -1;
    int k = i - 1;
    if (*u - knots[k] < kKnotSnap) {
        *u = knots[k];
    } else if (knots[i] - *u < kKnotSnap) {
        *u = knots[i];
        // After snapping upwards, k must move to the last copy of that knot, or the multiplicity
        // count below would miss the later copies.
        k = i;
        while (k + 1 < n && knots[k + 1] == *u) ++k;
    }
    // s is the multiplicity *u already has, counted back from k. The exact comparison works
    // because *u was snapped first.
    int s = 0;
    while (k - s >= 0 && knots[k - s] == *u) ++s;
    if (r - s < 0 || r > p) return -2;
    // Only a span inside the curve's domain has the degree + 1 control
    // points the insertion blends.
    if (k < p || k > n - p - 2) return -1;
    // This can be 0 when the knot already has multiplicity r; the curve is then copied unchanged
    // and the call still succeeds.
    const int ins = r - s;
    const int np = n - p - 2;  // last control point index
    const size_t d = static_cast<size_t>(dim);
    auto P = [&](int idx) { return points + static_cast<size_t>(idx) * d; };

    std::vector<double> uq(static_cast<size_t>(n + ins));
    for (int a = 0; a <= k; ++a) uq[static_cast<size_t>(a)] = knots[a];
    for (int a = 1; a <= ins; ++a) uq[static_cast<size_t>(k + a)] = *u;
    for (int a = k + 1; a < n; ++a) uq[static_cast<size_t>(a + ins)] = knots[a];

    std::vector<double> qw(static_cast<size_t>(np + 1 + ins) * d);
    auto Q = [&](int idx) { return qw.data() + static_cast<size_t>(idx) * d; };
    // Points the insertion does not influence are copied: those up to k - p keep their index, and
    // those from k - s on move up by ins.
    for (int a = 0; a <= k - p; ++a) std::copy(P(a), P(a) + d, Q(a));
    for (int a = k - s; a <= np; ++a) std::copy(P(a), P(a) + d, Q(a + ins));
    std::vector<double> rw(static_cast<size_t>(p + 1) * d);
    auto R = [&](int idx) { return rw.data() + static_cast<size_t>(idx) * d; };
    for (int a = 0; a <= p - s; ++a) std::copy(P(k - p + a), P(k - p + a) + d, R(a));
    // Without an insertion the points between stay where they were.
    int L = k - p;
    // Each pass blends the working points once more and yields one final point from either end.
    // For degree 1, knots 0 0 1 1, points 0 and 10, and *u = 0.25, alpha is 0.25 and the new point
    // is 2.5, giving points 0, 2.5, 10 over knots 0 0 0.25 1 1.
    for (int j = 1; j <= ins; ++j) {
        L = k - p + j;
        for (int a = 0; a <= p - j - s; ++a) {
            const double den = knots[a + k + 1] - knots[L + a];
            const double alpha = den > 0 ? (*u - knots[L + a]) / den : 0.0;
            // Working in place is correct because a rises, so R(a + 1) still holds the value from
            // the previous pass.
            for (size_t c = 0; c < d; ++c) R(a)[c] = alpha * R(a + 1)[c] + (1.0 - alpha) * R(a)[c];
        }
        std::copy(R(0), R(0) + d, Q(L));
        std::copy(R(p - j - s), R(p - j - s) + d, Q(k + ins - j - s));
    }
    // What remains in R fills the gap between the points written from the left and from the right.
    // The first result below is the index of the first copy of *u in the new knots, which
    // cat4_RestrictCurve uses to split.
    for (int a = L + 1; a < k - s; ++a) std::copy(R(a - L), R(a - L) + d, Q(a));

    *first = k - s + 1;
    *new_count = n + ins;
    *new_knots = std::move(uq);
    *new_points = std::move(qw);
    return 0;
}

// Keeps the part of the curve between a and b. A limit at or beyond an end of the curve fails to
// insert, and that side stays as it is. If neither limit cuts, the result is -1 and the outputs
// are untouched.
int cat4_RestrictCurve(int* new_count, std::vector<double>* new_knots,
                       std::vector<double>* new_points, double a, double b, int order, int dim,
                       int n, const double* knots, const double* points)
{
    const int p = order - 1;
    if (!CurveShape(p, dim, n, knots, points)) return -1;
    const size_t d = static_cast<size_t>(dim);
    std::vector<double> k1(knots, knots + n);
    std::vector<double> p1(points, points + static_cast<size_t>(n - order) * d);
    bool cut = false;

    int first = 0, count = 0;
    std::vector<double> kk, pp;
    double ua = a;
    if (cat4_InsertKnot(&first, &count, &kk, &pp, &ua, p, p, dim, n, knots, points) == 0) {
        // Right part: a opens the vector order times.
        k1.assign(1, ua);
        // kk holds degree copies of ua from first on, so the one placed in front makes order. The
        // curve passes through point first - 1 at ua, which becomes the new first point. In the
        // example of 0.25 above, first is 2, leaving knots 0.25 0.25 1 1 and points 2.5, 10.
        k1.insert(k1.end(), kk.begin() + first, kk.end());
        p1.assign(pp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(first - 1) * d),
                  pp.end());
        cut = true;
    }
    double ub = b;
    const int n1 = static_cast<int>(k1.size());
    // Works on the curve already cut at a, so its indices refer to k1 and p1, not to the input.
    if (cat4_InsertKnot(&first, &count, &kk, &pp, &ub, p, p, dim, n1, k1.data(), p1.data()) == 0) {
        // Left part: b closes the vector order times.
        k1.assign(kk.begin(), kk.begin() + first + p);
        k1.push_back(ub);
        p1.assign(pp.begin(),
                  pp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(first) * d));
        cut = true;
    }
    if (!cut) return -1;
    *new_count = static_cast<int>(k1.size());
    *new_knots = std::move(k1);
    *new_points = std::move(p1);
    return 0;
}

// Returns 0 when at least one direction was cut; otherwise -1, with the surface unchanged.
int cat4_RestrictSurface(Cat4NurbsSurface* s, const Cat4FaceBox& box, bool cut_u, bool cut_v)
{
    if (!SurfaceShape(*s)) return -1;
    const size_t d = static_cast<size_t>(s->dim);
    bool cut = false;
    if (cut_u && s->n_v_pts >= 1) {
        const int order = s->u_degree + 1;
        std::vector<double> uk(s->knots.begin(), s->knots.begin() + s->n_u_knots);
        std::vector<double> vk(s->knots.begin() + s->n_u_knots, s->knots.end());
        int count = 0;
        std::vector<double> nk, np;
        std::vector<double> row = Row(*s, 0);
        // Row 0 serves as a trial. Whether a cut succeeds, and its new knot count, depend on the
        // shared knots and the box but not on point values, so the result holds for every row. The
        // count test ensures a row has the points its knots call for.
        if (s->n_u_knots - order == s->n_u_pts &&
            cat4_RestrictCurve(&count, &nk, &np, box.umin, box.umax, order, s->dim, s->n_u_knots,
                               uk.data(), row.data()) == 0) {
            const int new_pts = count - order;
            std::vector<double> net(static_cast<size_t>(new_pts) * s->n_v_pts * d);
            for (int v = 0; v < s->n_v_pts; ++v) {
                row = Row(*s, v);
                std::vector<double> rk, rp;
                int rc = 0;
                cat4_RestrictCurve(&rc, &rk, &rp, box.umin, box.umax, order, s->dim, s->n_u_knots,
                                   uk.data(), row.data());
                std::copy(rp.begin(), rp.end(),
                          net.begin() + static_cast<std::ptrdiff_t>(v * new_pts * d));
            }
            s->knots = nk;
            s->knots.insert(s->knots.end(), vk.begin(), vk.end());
            s->n_u_knots = count;
            s->n_u_pts = new_pts;
            s->pts = std::move(net);
            cut = true;
        }
    }
    if (cut_v && s->n_u_pts >= 1) {
        // The vectors are read again here because the u cut may have changed n_u_knots and
        // n_u_pts.
        const int order = s->v_degree + 1;
        std::vector<double> uk(s->knots.begin(), s->knots.begin() + s->n_u_knots);
        std::vector<double> vk(s->knots.begin() + s->n_u_knots, s->knots.end());
        int count = 0;
        std::vector<double> nk, np;
        std::vector<double> col = Column(*s, 0);
        if (s->n_v_knots - order == s->n_v_pts &&
            cat4_RestrictCurve(&count, &nk, &np, box.vmin, box.vmax, order, s->dim, s->n_v_knots,
                               vk.data(), col.data()) == 0) {
            const int new_pts = count - order;
            std::vector<double> net(static_cast<size_t>(new_pts) * s->n_u_pts * d);
            for (int u = 0; u < s->n_u_pts; ++u) {
                col = Column(*s, u);
                std::vector<double> ck, cp;
                int cc = 0;
                cat4_RestrictCurve(&cc, &ck, &cp, box.vmin, box.vmax, order, s->dim, s->n_v_knots,
                                   vk.data(), col.data());
                // Columns are scattered back into row order, with n_u_pts still the row length.
                for (int v = 0; v < new_pts; ++v)
                    for (size_t c = 0; c < d; ++c)
                        net[(static_cast<size_t>(v) * s->n_u_pts + u) * d + c] =
                            cp[static_cast<size_t>(v) * d + c];
            }
            s->knots = uk;
            s->knots.insert(s->knots.end(), nk.begin(), nk.end());
            s->n_v_knots = count;
            s->n_v_pts = new_pts;
            s->pts = std::move(net);
            cut = true;
        }
    }
    return cut ? 0 : -1;
}

// Extrapolates the end spans so the curve reaches a and b, without ever shortening it. Input and
// output may be the same arrays. The blends take the first and last order knots to be repeated end
// values. On -1 from an end that needs no move, the outputs still hold a copy of the input.
int cat4_ExtendCurveEnds(double* knots_out, double* points_out, double a, double b, int order,
                         int dim, int n, const double* knots_in, const double* points_in)
{
    const int k = order, deg = order - 1;
    const size_t d = static_cast<size_t>(dim);
    const size_t n_pts = n > k ? static_cast<size_t>(n - k) : 0;
    if (knots_out != knots_in) std::copy(knots_in, knots_in + std::max(n, 0), knots_out);
    if (points_out != points_in) std::copy(points_in, points_in + n_pts * d, points_out);
    if (!CurveShape(deg, dim, n, knots_in, points_in)) return -1;
    double* U = knots_out;
    auto P = [&](int i) { return points_out + static_cast<size_t>(i) * d; };
    // The blend of two neighbouring points that moves one end of the span;
    // a span of no length is left alone.
    auto blend = [&](int i, int other, double t, double end, double to) {
        const double den = t - end;
        if (den == 0) return;
        for (size_t c = 0; c < d; ++c)
            P(i)[c] = ((t - to) * P(i)[c] + (to - end) * P(other)[c]) / den;
    };
    bool done = false;
    if (a < U[0] - kExtendMargin) {
        const double u0 = U[0];
        // j rises so that each blend reads a neighbour not yet changed in this pass. For knots 0 0
        // 1 1, points 0 and 10, and a = -1, the first point becomes (2 * 0 - 1 * 10) / 1 = -10.
        for (int r = deg; r >= 1; --r)
            for (int j = 0; j <= r - 1; ++j) blend(j, j + 1, U[k + j], u0, a);
        for (int j = 0; j < k; ++j) U[j] = a;
        done = true;
    }
    if (b > U[n - 1] + kExtendMargin) {
        const double u1 = U[n - 1];
        // The mirror of the start: j falls, so the lower neighbour is still unchanged. U may
        // already hold the new start knots, which matches the points moved above.
        for (int r = deg; r >= 1; --r) {
            const int m = deg - r;
            for (int j = r; j >= 1; --j)
                blend(n - 2 * k + m + j, n - 2 * k + m + j - 1, U[n - k - 1 - (r - j)], u1, b);
        }
        for (int j = n - k; j < n; ++j) U[j] = b;
        done = true;
    }
    return done ? 0 : -1;
}

// A single closed row or column, or a direction with only one point, refuses the whole surface
// before anything is changed. A return of 0 does not tell whether an end actually moved.
int cat4_ExtendSurface(Cat4NurbsSurface* s, double umin, double umax, double vmin, double vmax)
{
    if (!SurfaceShape(*s)) return -1;
    const size_t d = static_cast<size_t>(s->dim);
    for (int v = 0; v < s->n_v_pts; ++v) {
        const double* row = s->pts.data() + static_cast<size_t>(v) * s->n_u_pts * d;
        if (Distance3(row, row + static_cast<size_t>(s->n_u_pts - 1) * d, s->dim) < kClosedGap)
            return -1;
    }
    for (int u = 0; u < s->n_u_pts; ++u) {
        const double* top = s->pts.data() + static_cast<size_t>(u) * d;
        const double* bottom =
            s->pts.data() + (static_cast<size_t>(s->n_v_pts - 1) * s->n_u_pts + u) * d;
        if (Distance3(top, bottom, s->dim) < kClosedGap) return -1;
    }
    if (s->n_u_knots - (s->u_degree + 1) != s->n_u_pts ||
        s->n_v_knots - (s->v_degree + 1) != s->n_v_pts)
        return -1;
    // Every row starts from the u knots as they were.
    const std::vector<double> uk(s->knots.begin(), s->knots.begin() + s->n_u_knots);
    // Each call rewrites the surface's u knots with the same result. Reading them from there
    // instead of uk would show the second row knots already extended, and its points would stay
    // behind.
    for (int v = 0; v < s->n_v_pts; ++v) {
        double* row = s->pts.data() + static_cast<size_t>(v) * s->n_u_pts * d;
        cat4_ExtendCurveEnds(s->knots.data(), row, umin, umax, s->u_degree + 1, s->dim,
                             s->n_u_knots, uk.data(), row);
    }
    const std::vector<double> vk(s->knots.begin() + s->n_u_knots, s->knots.end());
    // The same scheme for v, with a copied column because its points are not contiguous. The
    // columns are read after the u pass, so the corners are extended in both directions.
    for (int u = 0; u < s->n_u_pts; ++u) {
        std::vector<double> col = Column(*s, u);
        cat4_ExtendCurveEnds(s->knots.data() + s->n_u_knots, col.data(), vmin, vmax,
                             s->v_degree + 1, s->dim, s->n_v_knots, vk.data(), col.data());
        for (int v = 0; v < s->n_v_pts; ++v)
            for (size_t c = 0; c < d; ++c)
                s->pts[(static_cast<size_t>(v) * s->n_u_pts + u) * d + c] =
                    col[static_cast<size_t>(v) * d + c];
    }
    return 0;
}
