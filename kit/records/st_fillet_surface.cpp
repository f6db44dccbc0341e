// Rolling-ball surfaces and ruled-surface curve pairs from polynomial
// curves; long rails in chunks joined in u and cleaned of joint knots.
#include "kit/records/st_fillet_surface.h"

#include <algorithm>
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_knot_removal.h"
#include "kit/records/st_nurbs_resample.h"
#include "kit/records/st_polynomial.h"

namespace {

// Rails above this count are chunked; one of exactly 1400 segments is still built in one piece.
constexpr int32_t kChunkThreshold = 1400;
// Segments per chunk; the last chunk takes what is left, so 1401 segments split into 500, 500 and
// 401.
constexpr int32_t kChunkSize = 500;

int32_t largest_count(const St_polynomial_curve* c) { return st_polynomial_largest_count(c); }

// Degree of the B-splines made for polynomial curves: quadratic segments
// give cubics.
int32_t rail_degree(const St_polynomial_curve* c)
{
    // Degree is the coefficient count less one, except that 3 coefficients give 3 instead of 2,
    // and the result is at least 1: 4 gives 3, 6 gives 5, 1 gives 1.
    const int32_t n = largest_count(c);
    return std::max(n == 3 ? 3 : n - 1, 1);
}

// Samples closer than 0.05 on the first curve tighten the interpolation
// context's tolerance for one construction; the destructor restores it.
class CrowdingGuard {
public:
    explicit CrowdingGuard(const std::vector<St_coords*>& first)
    {
        // With fewer than two points no distance is taken, the start value stays and the tolerance
        // is left alone.
        double smallest = 1e300;
        for (std::size_t i = 0; i + 1 < first.size(); ++i) {
            const double dx = first[i + 1]->x - first[i]->x;
            const double dy = first[i + 1]->y - first[i]->y;
            const double dz = first[i + 1]->z - first[i]->z;
            smallest = std::min(smallest, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        if (smallest >= 0.05) return;
        // The context is fetched only once crowding is found; a null one leaves the guard without
        // effect.
        m_context = st_approx_context_reserve(10);
        if (!m_context) return;
        m_saved = m_context->threshold;
        m_context->threshold = 1e-11;
    }
    ~CrowdingGuard()
    {
        // A null context means that nothing was changed, so there is nothing to put back.
        if (m_context) m_context->threshold = m_saved;
    }
    // A copy would restore the threshold a second time, possibly over a value set in between.
    CrowdingGuard(const CrowdingGuard&) = delete;
    CrowdingGuard& operator=(const CrowdingGuard&) = delete;

private:
    St_approx_context* m_context = nullptr;
    double m_saved = 0.0;
};

// A view of the curve whose range is the span of its segments (the curve
// itself is not changed).
St_polynomial_curve segment_span(const St_polynomial_curve* c)
{
    // Takes the range from the first and last segment, so the curve must have at least one; the
    // caller checks validity before calling.
    St_polynomial_curve view = *c;
    view.start = c->segments[0]->start;
    view.end = c->segments[c->count - 1]->end;
    return view;
}

// Interpolates the first n point lists. The guard lives until the return and so covers all n
// constructions, though crowding is judged on the first curve only. On failure the curves already
// made stay in the output, and the caller has to free them.
bool interpolate_rails(const St_rail_samples& s, int n, St_bspline_curve* out[3])
{
    const CrowdingGuard guard(s.points[0]);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        out[i] = st_interpolate_samples(s.points[i], s.parameters, s.knots, s.degree);
        ok = ok && out[i] != nullptr;
    }
    return ok;
}

// Goes over all three slots whatever number was interpolated, so callers start with the array set
// to null.
void free_rails(St_bspline_curve* rails[3])
{
    for (int i = 0; i < 3; ++i) rails[i] = st_free_bspline_curve(rails[i]);
}

// The construction over samples already taken; S's form becomes 11.
bool build_from_samples(const St_rail_samples& s, int32_t spans, St_bspline_surface* out,
                        const St_fillet_options& options, St_fillet_ends* ends)
{
    // Starting from null keeps the common cleanup valid whichever step fails.
    St_bspline_curve* rails[3] = {};
    bool ok = interpolate_rails(s, 3, rails) &&
              st_fillet_nurbs_rails_to_nurbs_surface(s.parameters, s.knots, s.degree, rails[0],
                                                     rails[1], rails[2], spans, out, options, ends);
    if (ok) out->form = 11;
    free_rails(rails);
    return ok;
}

St_bspline_surface* fresh_surface() { return st_new_nurbs_surface(); }

// Appends rows from first_row on. The row counter belongs to the caller and moves on with each
// row, so successive calls fill the grid without gaps. Points are duplicated, which lets the
// source be freed afterwards.
void copy_grid_rows(const St_bspline_surface* from, int32_t first_row, St_bspline_surface* to,
                    int32_t* row)
{
    for (int32_t i = first_row; i < from->u_count; ++i, ++*row) {
        to->grid[*row] = st_new_ptr_array<St_coords>(to->v_count);
        to->weights[*row] = st_new_value_array<double>(to->v_count);
        for (int32_t j = 0; j < to->v_count; ++j) {
            to->grid[*row][j] = st_dup_coords(from->grid[i][j]);
            to->weights[*row][j] = 1.0;
        }
    }
}

// Covers the counts, the u knot arrays and the grid, but not the v knots or the weights; code that
// needs those checks them itself.
bool complete(const St_bspline_surface* s)
{
    return s && s->u_count >= 1 && s->v_count >= 1 && s->u_knot_count >= 2 && s->u_knots &&
           s->u_multiplicities && st_bspline_surface_grid_filled(s);
}

}  // namespace

int st_fillet_surface_to_bspline(const St_polynomial_curve* a, const St_polynomial_curve* b,
                                 const St_polynomial_curve* e, St_bspline_surface* out,
                                 const St_fillet_options& options, St_fillet_ends* ends)
{
    if (!out || !st_polynomial_curve_is_valid(a) || !st_polynomial_curve_is_valid(b) ||
        !st_polynomial_curve_is_valid(e))
        return 0;
    // Long rails leave here, before the views are made; the chunked builder works out its ranges
    // from the segments itself.
    if (a->count > kChunkThreshold)
        return st_fillet_surface_to_bspline_chunked(a, b, e, out, options, ends);
    const St_polynomial_curve va = segment_span(a), vb = segment_span(b), ve = segment_span(e);
    const St_polynomial_curve* curves[3] = {&va, &vb, &ve};
    // Stays at -1 without a box, or when no segment range is found for it, and then the whole
    // rails are sampled.
    int32_t first = -1, last = -1;
    if (options.box)
        st_polynomial_segment_range(&va, options.box[0], options.box[1], &first, &last);
    St_rail_samples s;
    const int sampled = first >= 0 ? st_polynomial_rails_range_sampling(
                                         curves, options.box[0], options.box[1], first,
                                         std::max(last - first, 1), rail_degree(a), &va, &s)
                                   : st_polynomial_rails_sampling(curves, &s);
    // The -1 leaves the span count to the loft, which computes it from the sections it cuts.
    const bool ok = sampled && build_from_samples(s, -1, out, options, ends);
    s.release();
    return ok ? 1 : 0;
}

// Cuts the same segment range out of the three curves, builds a surface per chunk, then joins the
// pieces in u and thins the knots at the joints. With a single piece the result is a plain copy.
int st_fillet_surface_to_bspline_chunked(const St_polynomial_curve* a, const St_polynomial_curve* b,
                                         const St_polynomial_curve* e, St_bspline_surface* out,
                                         const St_fillet_options& options, St_fillet_ends* ends)
{
    if (!out || !st_polynomial_curve_is_valid(a) || !st_polynomial_curve_is_valid(b) ||
        !st_polynomial_curve_is_valid(e))
        return 0;
    // The range sampling refuses degrees below 3, hence the lower limit.
    const int32_t p = std::max(rail_degree(e), 3);
    // Taken once over the whole rails and given to each chunk, because pieces with different v
    // counts cannot be joined.
    const int32_t spans = st_fillet_polynomial_spans(a, b, e, options);
    int32_t first = -1, last = -1;
    if (options.box) st_polynomial_segment_range(a, options.box[0], options.box[1], &first, &last);
    if (first < 0) {
        first = 0;
        last = a->count;
    }
    // The wanted range in the first curve's parameter; each chunk is clipped to it, so a box may
    // begin or end inside a segment.
    const double lo = options.box ? options.box[0] : a->segments[0]->start;
    const double hi = options.box ? options.box[1] : a->segments[a->count - 1]->end;
    std::vector<St_bspline_surface*> pieces;
    const St_polynomial_curve* sources[3] = {a, b, e};
    for (int32_t start = first; start < last; start += kChunkSize) {
        St_polynomial_curve* chunk[3] = {};
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            // Set anew for each curve, since the extraction takes it by address.
            int32_t n = std::min(kChunkSize, last - start);
            chunk[i] =
                st_polynomial_curve_extract(&n, sources[i], start, largest_count(sources[i]));
            ok = ok && chunk[i] != nullptr;
        }
        if (ok) {
            const double c0 = std::max(chunk[0]->start, lo);
            const double c1 = std::min(chunk[0]->end, hi);
            // A chunk that the clipping leaves shorter than 1e-8 is skipped, as it has no usable
            // range to sample.
            if (c1 - c0 >= 1e-8) {
                // The three chunks get the first one's clipped range, so they are sampled over the
                // same interval.
                for (St_polynomial_curve* c : chunk) {
                    c->start = c0;
                    c->end = c1;
                }
                int32_t f = -1, l = -1;
                st_polynomial_segment_range(chunk[0], c0, c1, &f, &l);
                // Without a segment range for the interval, the whole chunk is used.
                if (f < 0) {
                    f = 0;
                    l = chunk[0]->count;
                }
                const St_polynomial_curve* curves[3] = {chunk[0], chunk[1], chunk[2]};
                St_rail_samples s;
                St_bspline_surface* piece = fresh_surface();
                // A fresh record per piece, so flags raised by an earlier chunk do not carry over.
                St_fillet_ends piece_ends;
                if (st_polynomial_rails_range_sampling(curves, c0, c1, f, std::max(l - f, 1), p,
                                                       chunk[0], &s) &&
                    build_from_samples(s, spans, piece, options, &piece_ends)) {
                    // The start end is the first piece's, the far end the last one's.
                    if (ends && pieces.empty()) {
                        ends->flags[0] = piece_ends.flags[0];
                        ends->parameters[0] = piece_ends.parameters[0];
                    }
                    // Overwritten by each piece that succeeds, so the values of the last one
                    // remain.
                    if (ends) {
                        ends->flags[1] = piece_ends.flags[1];
                        ends->parameters[1] = piece_ends.parameters[1];
                    }
                    pieces.push_back(piece);
                } else {
                    // Only pieces that were built enter the list; a failed one has to be freed
                    // here.
                    st_free_bspline_surface(piece);
                }
                s.release();
            }
        }
        // Runs for each chunk, also when an extraction failed or the range was skipped.
        for (St_polynomial_curve*& c : chunk) c = st_free_polynomial_curve(c);
    }
    bool built = false;
    if (pieces.size() >= 2) {
        St_bspline_surface* joined = fresh_surface();
        // A successful join releases the pieces and empties the list; after a refusal they are
        // still there and the loop at the end frees them.
        if (st_nurbs_surfaces_join_u(&pieces, joined)) {
            const int32_t check = 1;
            const double tolerance = 0.001;
            st_nurbs_surface_remove_joint_knots(out, joined, &check, &tolerance);
            // The knot removal returns nothing, so success is read from whether the output
            // received a grid.
            built = out->grid != nullptr;
        }
        st_free_bspline_surface(joined);
    } else if (pieces.size() == 1) {
        st_copy_nurbs_surface(out, pieces[0]);
        built = true;
    }
    for (St_bspline_surface*& s : pieces) s = st_free_bspline_surface(s);
    if (built) out->form = 11;
    return built ? 1 : 0;
}

// Checks all surfaces before writing anything, so a refusal leaves both the list and the output as
// they were. Neighbours are taken to share their boundary row and boundary knot, which are stored
// once.
bool st_nurbs_surfaces_join_u(std::vector<St_bspline_surface*>* surfaces, St_bspline_surface* out)
{
    if (!surfaces || surfaces->empty() || !out || out->grid) return false;
    const St_bspline_surface* head = (*surfaces)[0];
    int64_t rows = 0, knots = 0;
    for (const St_bspline_surface* s : *surfaces) {
        if (!complete(s) || s->u_degree != head->u_degree || s->v_degree != head->v_degree ||
            s->v_count != head->v_count)
            return false;
        // Each surface counts without its shared row and knot, and one is added back after the
        // loop: 9 and 6 rows give 8 + 5 + 1 = 14. The sums are 64-bit and narrowed only when
        // stored.
        rows += s->u_count - 1;
        knots += s->u_knot_count - 1;
    }
    ++rows;
    ++knots;
    out->u_degree = head->u_degree;
    out->v_degree = head->v_degree;
    out->u_count = static_cast<int32_t>(rows);
    out->v_count = head->v_count;
    out->form = head->form;
    out->u_closed = 0;
    out->v_closed = 0;
    out->self_intersect = 0;
    // The v knots are the first surface's. The others are compared by degree and v count only, so
    // the caller has to supply pieces with the same v knots.
    out->v_knot_count = head->v_knot_count;
    out->v_knots = st_dup_values(head->v_knots, head->v_knot_count);
    out->v_multiplicities = st_dup_values(head->v_multiplicities, head->v_knot_count);
    out->u_knot_count = static_cast<int32_t>(knots);
    out->u_knots = st_new_value_array<double>(out->u_knot_count);
    out->u_multiplicities = st_new_value_array<int32_t>(out->u_knot_count);
    out->grid = st_new_ptr_array<St_coords*>(out->u_count);
    out->weights = st_new_ptr_array<double>(out->u_count);
    int32_t k = 0, row = 0;
    for (std::size_t n = 0; n < surfaces->size(); ++n) {
        const St_bspline_surface* s = (*surfaces)[n];
        // A joint keeps the end multiplicity less one.
        for (int32_t i = n == 0 ? 0 : 1; i < s->u_knot_count; ++i, ++k) {
            out->u_knots[k] = s->u_knots[i];
            // Lowers the last multiplicity of every surface: an end of 6 becomes a joint of 5. The
            // next surface skips its first knot, so the joint is not entered twice.
            out->u_multiplicities[k] = s->u_multiplicities[i] - (i + 1 == s->u_knot_count ? 1 : 0);
        }
        // Later surfaces start at row 1, because their row 0 repeats the last row already copied.
        copy_grid_rows(s, n == 0 ? 0 : 1, out, &row);
    }
    // The final knot is no joint, so it gets back the one taken from it in the loop.
    ++out->u_multiplicities[out->u_knot_count - 1];
    for (St_bspline_surface*& s : *surfaces) s = st_free_bspline_surface(s);
    surfaces->clear();
    return true;
}

// Treats each grid column as a curve in u, removes knots from every column separately and puts the
// columns together again as a surface. An incomplete input leaves the output untouched.
void st_nurbs_surface_remove_joint_knots(St_bspline_surface* out, const St_bspline_surface* in,
                                         const int32_t* check, const double* tolerance)
{
    if (!out || !complete(in)) return;
    std::vector<St_bspline_curve*> columns;
    for (int32_t j = 0; j < in->v_count; ++j) {
        St_bspline_curve* c = st_new_nurbs_curve();
        c->degree = in->u_degree;
        c->count = in->u_count;
        c->points = st_new_ptr_array<St_coords>(c->count);
        c->weights = st_new_value_array<double>(c->count);
        for (int32_t i = 0; i < c->count; ++i) {
            c->points[i] = st_dup_coords(in->grid[i][j]);
            // Weights are optional in the input; where a row has none, 1 is used.
            c->weights[i] = in->weights && in->weights[i] ? in->weights[i][j] : 1.0;
        }
        c->knot_count = in->u_knot_count;
        // Each column owns its knot arrays, because a removal changes them while the loop below
        // goes on reading the input's. A joint of multiplicity 5 can come down to 3 by the two
        // removals allowed.
        c->knots = st_dup_values(in->u_knots, in->u_knot_count);
        c->multiplicities = st_dup_values(in->u_multiplicities, in->u_knot_count);
        // Interior knots are taken from the record before any removal.
        for (int32_t k = 1; k + 1 < in->u_knot_count; ++k)
            if (in->u_multiplicities[k] == 5)
                st_nurbs_curve_remove_knot(c, in->u_knots[k], 2, tolerance);
        columns.push_back(c);
    }
    const St_bspline_curve* head = columns[0];
    // A removal within tolerance may succeed in one column and not in another. Rows can only be
    // formed again if all columns kept the same number of points and knots.
    bool alike = true;
    for (const St_bspline_curve* c : columns)
        alike = alike && c->degree == head->degree && c->count == head->count &&
                c->knot_count == head->knot_count;
    // Unlike columns without the check requested leave the output unfilled.
    if (!alike && check && *check == 1) {
        st_copy_nurbs_surface(out, in);
    } else if (alike) {
        st_copy_header(&out->header, &in->header);
        out->u_degree = head->degree;
        out->v_degree = in->v_degree;
        out->u_count = head->count;
        out->v_count = in->v_count;
        out->form = in->form;
        out->u_closed = in->u_closed;
        out->v_closed = in->v_closed;
        out->self_intersect = in->self_intersect;
        out->u_knot_count = head->knot_count;
        // The first column's knots stand for all of them.
        out->u_knots = st_dup_values(head->knots, head->knot_count);
        out->u_multiplicities = st_dup_values(head->multiplicities, head->knot_count);
        out->v_knot_count = in->v_knot_count;
        out->v_knots = st_dup_values(in->v_knots, in->v_knot_count);
        out->v_multiplicities = st_dup_values(in->v_multiplicities, in->v_knot_count);
        out->grid = st_new_ptr_array<St_coords*>(out->u_count);
        out->weights = st_new_ptr_array<double>(out->u_count);
        for (int32_t i = 0; i < out->u_count; ++i) {
            out->grid[i] = st_new_ptr_array<St_coords>(out->v_count);
            out->weights[i] = st_new_value_array<double>(out->v_count);
            for (int32_t j = 0; j < out->v_count; ++j) {
                // Columns become rows again: point i of column j goes to row i, place j.
                out->grid[i][j] = st_dup_coords(columns[j]->points[i]);
                out->weights[i][j] = columns[j]->weights[i];
            }
        }
    }
    for (St_bspline_curve*& c : columns) c = st_free_bspline_curve(c);
}

// Builds the surface with default options and then stretches its v knots onto the radius. The
// caller owns the result; each failure after the allocation frees it.
St_bspline_surface* st_fillet_record_to_bspline(const St_fillet_surface* fillet)
{
    if (!fillet) return nullptr;
    const St_polynomial_curve* curves[3] = {};
    for (int i = 0; i < 3; ++i) {
        const St_curve_entity* c = fillet->curves[i];
        // The kind is tested before the cast, since the item is only then read as a polynomial
        // curve.
        if (!c || c->kind != 151 ||
            !st_polynomial_curve_is_valid(static_cast<const St_polynomial_curve*>(c->item)))
            return nullptr;
        curves[i] = static_cast<const St_polynomial_curve*>(c->item);
    }
    const double radius = fillet->values[0];
    // The defaults mean no box, a zero angle reference and so full arcs, and a radius threshold of
    // 0.
    St_fillet_options options;
    // The whole arc between the rails; v is mapped onto [0, radius] below.
    St_bspline_surface* out = st_new_nurbs_surface();
    if (!out) return nullptr;
    // The completeness test does not look at the v knots, so they are checked here before they are
    // read.
    if (!st_fillet_surface_to_bspline(curves[0], curves[1], curves[2], out, options, nullptr) ||
        !complete(out) || out->v_knot_count < 2 || !out->v_knots) {
        st_free_bspline_surface(out);
        return nullptr;
    }
    const double v0 = out->v_knots[0], v1 = out->v_knots[out->v_knot_count - 1];
    // A radius that is not finite or not above 1e-8, or a v range without length, leaves the knots
    // as built.
    if (std::isfinite(radius) && radius > 1e-8 && v1 - v0 > 0.0) {
        // A linear map of the knots, which does not alter the shape: knots from 1 to 3 with radius
        // 4 give a factor of 2, so 1, 2, 3 become 0, 2, 4.
        const double k = radius / (v1 - v0);
        for (int32_t i = 0; i < out->v_knot_count; ++i)
            out->v_knots[i] = (out->v_knots[i] - v0) * k;
        // Set directly so that rounding in the product cannot leave the end slightly off the
        // radius.
        out->v_knots[out->v_knot_count - 1] = radius;
    }
    st_copy_header(&out->header, &fillet->header);
    return out;
}

// Samples both curves at common parameters and interpolates them over the same knots and degree,
// which makes the results compatible. Only when whole conversions already agree are those returned
// instead. The caller owns both curves.
int st_polynomial_curves_to_compatible_bsplines(const St_polynomial_curve* a,
                                                const St_polynomial_curve* b, double t0, double t1,
                                                St_bspline_curve** out_a, St_bspline_curve** out_b)
{
    if (!out_a || !out_b) return 0;
    *out_a = nullptr;
    *out_b = nullptr;
    if (!st_polynomial_curve_is_valid(a) || !st_polynomial_curve_is_valid(b)) return 0;
    const int32_t p = std::max(rail_degree(a), 3);
    int32_t first = -1, last = -1;
    st_polynomial_segment_range(a, t0, t1, &first, &last);
    // The sampler needs three valid curves, so the first one fills the third slot; its points are
    // never interpolated.
    const St_polynomial_curve* curves[3] = {a, b, a};
    St_rail_samples s;
    if (first >= 0) {
        // Samples over the segment range; ends that crowd narrow it once.
        for (int pass = 0; pass < 2; ++pass) {
            if (!st_polynomial_rails_range_sampling(curves, t0, t1, first,
                                                    std::max(last - first, 1), p, a, &s))
                return 0;
            int32_t f = first, l = last;
            // The second pass is final whatever its ends look like, and a narrowing that leaves no
            // segments is ignored. Only the segment range shrinks; t0 and t1 stay.
            if (pass == 1 || !st_sample_ends_coincide(p, s.points[0], &f, &l) || l <= f) break;
            first = f;
            last = l;
        }
    } else {
        // The whole range: both whole conversions, kept when they already
        // agree, else resampled at the first one's parameters.
        St_polynomial_curve copy_a = *a, copy_b = *b;
        St_bspline_curve* whole_a = st_polynomial_curve_interpolate_bspline(&copy_a);
        St_bspline_curve* whole_b = st_polynomial_curve_interpolate_bspline(&copy_b);
        // Degree, knots and multiplicities are compared exactly, with no tolerance, since the pair
        // has to share one knot vector.
        bool same = whole_a && whole_b && whole_a->degree == whole_b->degree &&
                    whole_a->knot_count == whole_b->knot_count;
        for (int32_t k = 0; same && k < whole_a->knot_count; ++k)
            same = whole_a->knots[k] == whole_b->knots[k] &&
                   whole_a->multiplicities[k] == whole_b->multiplicities[k];
        if (same) {
            *out_a = whole_a;
            *out_b = whole_b;
            // Both curves pass to the caller here; no samples have been taken yet, so there is
            // nothing to release.
            return 1;
        }
        bool ok = whole_a && whole_b;
        if (ok) {
            // The larger coefficient count decides, so neither curve loses degree: 4 and 6
            // coefficients give degree 5, while 3 and 3 give 3.
            const int32_t both = std::max(largest_count(a), largest_count(b));
            const int32_t degree = std::max(both == 3 ? 3 : both - 1, 3);
            int32_t f = -1, l = -1;
            st_nurbs_curve_knot_range(t0, t1, whole_a, &f, &l);
            ok = st_nurbs_curve_range_sampling(whole_a, t0, t1, f, l, degree, &s.parameters,
                                               &s.knots) == 1;
            s.degree = degree;
            if (ok) {
                // Both curves are evaluated at parameters derived from the first, so equal indices
                // match.
                s.points[0] = st_nurbs_curve_points_at(whole_a, s.parameters);
                s.points[1] = st_nurbs_curve_points_at(whole_b, s.parameters);
                // A list shorter than the parameters cannot be interpolated and counts as failure.
                ok = s.points[0].size() == s.parameters.size() &&
                     s.points[1].size() == s.parameters.size();
            }
        }
        // The samples replace the whole conversions from here on, so both are freed whether or not
        // the sampling succeeded.
        st_free_bspline_curve(whole_a);
        st_free_bspline_curve(whole_b);
        if (!ok) {
            s.release();
            return 0;
        }
    }
    St_bspline_curve* rails[3] = {};
    // Two curves only; the third slot stays null, which the cleanup below relies on.
    const bool ok = interpolate_rails(s, 2, rails);
    s.release();
    if (!ok) {
        // One of the two may have been built, so both are freed and the outputs keep the null set
        // at the start.
        free_rails(rails);
        return 0;
    }
    *out_a = rails[0];
    *out_b = rails[1];
    return 1;
}
