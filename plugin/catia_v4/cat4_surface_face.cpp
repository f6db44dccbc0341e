// Faces: the boundary loops sampled from the edges' parameter curves,
// refined against the support, oriented and joined, and the host trimmed
// surface over a base surface.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/ui/ui_types.h"
#include "plugin/catia_v4/cat4_block.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_surface_internal.h"
#include "plugin/catia_v4/cat4_surface_plugin.h"
#include "plugin/catia_v4/cat4_surfaces.h"
#include "plugin/import_v5/cat5_curve_sampling.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/message_boxes.h"

namespace {

// Most samples of one edge segment, and most coefficients of its
// polynomials.
constexpr int kMaxSegmentSamples = 10000;
constexpr int kMaxSegmentOrder = 64;
// Samples nearer than this to the previous point do not start a segment.
constexpr double kSampleMerge = 0.0001;
// Squared (u, v) distance above which a parametric support is measured in
// space instead.
constexpr double kSpaceSwitch = 0.01;
// Most runs of the boundary while the chord deviation is raised.
constexpr int kMaxBoundaryTries = 64;

// Messages of section "readv4".
constexpr const char* kReadV4Section = "readv4";
constexpr int kFaceCaption = 10124;
constexpr int kFaceLine1 = 10125;
constexpr int kFaceLine2 = 10126;
constexpr int kEdgeCaption = 10127;
constexpr int kEdgeText = 10128;

double Unit() { return cat4_read_state().unit; }

// Squared distance, without the root: fit for comparing two distances, but a plain length such as
// kSampleMerge needs std::sqrt first.
double Dist2(const Cat4UV& a, const Cat4UV& b)
{
    const double du = a.u - b.u, dv = a.v - b.v;
    return du * du + dv * dv;
}

// Tests each axis by itself, so the gap is a square around b with its border included, not a
// circle.
bool Within(const Cat4UV& a, const Cat4UV& b, double gap)
{
    return std::fabs(a.u - b.u) <= gap && std::fabs(a.v - b.v) <= gap;
}

// One face's boundary run: what the walk of its edges needs.
class BoundaryBuilder {
public:
    // The trim tolerance comes in host units and is divided by the read unit, because the
    // evaluator works in unscaled V4 coordinates: 0.02 with a unit of 2 becomes 0.01. A unit that
    // is zero, negative or not finite leaves it undivided. The support is held by reference and
    // must outlive the builder, as must the flag behind warned.
    BoundaryBuilder(int face, const Cat4FaceSupport& support, bool* warned)
        : face_(face), support_(support), eval_(support), warned_(warned)
    {
        const double unit = Unit();
        tolerance_ = CLengthMM(cat4_Settings().trim_chordal_tol).GetHostUnits();
        if (unit > 0 && std::isfinite(unit)) tolerance_ /= unit;
    }

    // Makes one attempt at the whole boundary. It may be called again on the same builder, since
    // each run starts from an empty result, and out is assigned only when the run ends in
    // kCat4BoundaryOk.
    int Build(const std::vector<int>& loop_edge_counts, Cat4FaceBoundary& out);

private:
    // The edge after `previous` and its samples; false (warned, stop flag
    // set) when the plug-in cannot give them.
    bool NextEdge(int previous, int* edge, std::vector<Cat4UV>* samples);
    // The first and last (u, v) points of an edge as the plug-in gives them.
    bool EdgeEnds(int edge, const std::vector<Cat4UV>& samples, Cat4UV* first, Cat4UV* last);
    // Replaces the samples of an edge by those the surface sampler gives for the tolerance; when
    // the sampler fails, the points stay as they were.
    void Refine(std::vector<Cat4UV>& points);
    // The distances of two pairs of points: squared (u, v) distances, or,
    // on a parametric surface when both exceed kSpaceSwitch, distances in
    // space.
    void Distances(const Cat4UV& a1, const Cat4UV& b1, const Cat4UV& a2, const Cat4UV& b2,
                   double* d1, double* d2);
    // Squared distance in space, to match the squared (u, v) distances it stands in for.
    double Space(const Cat4UV& a, const Cat4UV& b);
    int EdgeUnreadable();

    int face_;
    const Cat4FaceSupport& support_;
    ODXSurfEval eval_;
    bool* warned_;
    double tolerance_ = 0;
};

int BoundaryBuilder::EdgeUnreadable()
{
    // A face is retried while the chord deviation grows: the user hears of
    // its edge once.
    if (!*warned_) {
        *warned_ = true;
        cat_MessageBoxLines(kReadV4Section, kEdgeCaption, {kEdgeText}, rivu::ui::MB_ICONWARNING);
    }
    // The stop flag is set at each failure, also when the message has already been shown; only the
    // message is held back.
    cat4_read_state().stop = true;
    return kCat4BoundaryEdgeUnreadable;
}

bool BoundaryBuilder::NextEdge(int previous, int* edge, std::vector<Cat4UV>* samples)
{
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    int support = 0;
    *edge = 0;
    // The edges form a chain: the plug-in gives the one after `previous`, and 0 asks for the
    // first. The support it also returns is not needed here.
    if (fn.rdfacedg == nullptr || fn.rdfacedg(face_, previous, edge, &support) != 0 || *edge <= 0)
        return false;
    std::vector<double> block;
    if (cat4_ReadBlock(*edge, block, Cat4BlockSize::kAtLeast500) < 0) return false;
    // An empty sample list counts as a failure, so callers may use front() and back() without a
    // check.
    return cat4_SampleEdgeParamCurve(block, *samples) && !samples->empty();
}

bool BoundaryBuilder::EdgeEnds(int edge, const std::vector<Cat4UV>& samples, Cat4UV* first,
                               Cat4UV* last)
{
    *first = samples.front();
    *last = samples.back();
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    std::vector<double> block;
    // Without the plug-in's function or the edge's block, the ends of the samples stand, and that
    // is no failure.
    if (fn.utedg2pt == nullptr || cat4_ReadBlock(edge, block, Cat4BlockSize::kAtLeast500) < 0)
        return true;
    int count = 0;
    double* points = nullptr;
    if (fn.utedg2pt(block.data(), &count, &points) >= 0 && points != nullptr && count >= 1 &&
        count <= kCat4MaxBoundaryPoints) {
        // The points are (u, v) pairs, so the last of count points starts at (count - 1) * 2: for
        // 5 points, at index 8. Both ends are replaced together or not at all, so one non-finite
        // value keeps both sampled ends.
        const std::size_t end = static_cast<std::size_t>(count - 1) * 2;
        if (std::isfinite(points[0]) && std::isfinite(points[1]) && std::isfinite(points[end]) &&
            std::isfinite(points[end + 1])) {
            *first = {points[0], points[1]};
            *last = {points[end], points[end + 1]};
        }
    }
    // The plug-in's block is released here whether its points were used or turned down.
    cat4_FreePluginBlock(points);
    return true;
}

void BoundaryBuilder::Refine(std::vector<Cat4UV>& points)
{
    std::vector<std::pair<double, double>> in, out;
    in.reserve(points.size());
    for (const Cat4UV& p : points) in.emplace_back(p.u, p.v);
    if (!cat_SampleCurveOnSurface(out, in, eval_, tolerance_)) return;
    points.clear();
    for (const auto& [u, v] : out) points.push_back({u, v});
}

double BoundaryBuilder::Space(const Cat4UV& a, const Cat4UV& b)
{
    // Point leaves its output alone when it fails, so a point that cannot be evaluated counts as
    // the origin here.
    double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0};
    eval_.Point(a.u, a.v, pa);
    eval_.Point(b.u, b.v, pb);
    const double dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
    return dx * dx + dy * dy + dz * dz;
}

void BoundaryBuilder::Distances(const Cat4UV& a1, const Cat4UV& b1, const Cat4UV& a2,
                                const Cat4UV& b2, double* d1, double* d2)
{
    *d1 = Dist2(a1, b1);
    *d2 = Dist2(a2, b2);
    // Both pairs switch to space together, because the caller compares the two results and a (u,
    // v) value against a spatial one would mean nothing. The threshold is squared, so it stands
    // for a (u, v) distance of 0.1. Space helps where points far apart in (u, v) coincide on the
    // surface, as along the seam of a closed one.
    if (*d1 > kSpaceSwitch && *d2 > kSpaceSwitch && support_.type == V4P_TYPE_PARAM_SURFACE) {
        *d1 = Space(a1, b1);
        *d2 = Space(a2, b2);
    }
}

int BoundaryBuilder::Build(const std::vector<int>& loop_edge_counts, Cat4FaceBoundary& out)
{
    Cat4FaceBoundary result;
    std::size_t total = 0;
    // Not reset between loops: the edges of all loops form one chain, and the edge counts alone
    // tell where one loop ends and the next begins.
    int previous = 0;
    for (const int edges : loop_edge_counts) {
        const std::size_t loop_start = result.points.size();
        for (int k = 0; k < edges; ++k) {
            int edge = 0;
            std::vector<Cat4UV> points;
            if (!NextEdge(previous, &edge, &points)) return EdgeUnreadable();
            // An edge with up to three samples, such as a straight one with two, goes in
            // unrefined.
            if (points.size() > 3) Refine(points);
            total += points.size();
            // Checked after each edge, so a boundary that grows too long is given up before more
            // edges are read and refined.
            if (total > static_cast<std::size_t>(kCat4MaxBoundaryPoints))
                return kCat4BoundaryTooManyPoints;
            const Cat4UV first = points.front(), last = points.back();
            bool reverse = false;
            if (k > 0) {
                // From the second edge on, the boundary so far decides: the edge is turned when
                // its last point lies nearer to the tail than its first. With the tail at (5, 0),
                // an edge from (5, 4) to (5, 0) gives 16 and 0 and is reversed.
                const Cat4UV& tail = result.points.back();
                double to_first = 0, to_last = 0;
                Distances(tail, first, tail, last, &to_first, &to_last);
                reverse = to_last < to_first;
            } else if (edges > 2) {
                // The first edge of a loop has no tail to meet, so the edge after it is looked at
                // in advance; `previous` does not move, and the next round reads that edge again.
                // A loop of one or two edges skips this, since both ends of the first edge then
                // meet the rest of the loop.
                int next = 0;
                std::vector<Cat4UV> next_points;
                if (!NextEdge(edge, &next, &next_points)) return EdgeUnreadable();
                Cat4UV n0, n1;
                EdgeEnds(next, next_points, &n0, &n1);
                // Each end of this edge against the nearer end of the next.
                double f0 = 0, e0 = 0, f1 = 0, e1 = 0;
                Distances(first, n0, last, n0, &f0, &e0);
                Distances(first, n1, last, n1, &f1, &e1);
                // The edge has to end where the next one begins. For an edge from (0, 0) to (1, 0)
                // and a next one between (0, 0) and (0, 1), the last point is 1 away at best and
                // the first 0, so the edge is reversed.
                reverse = std::min(e0, e1) > std::min(f0, f1);
            }
            if (reverse) std::reverse(points.begin(), points.end());
            // The point shared with the edge before is left out so that it does not stand twice in
            // the boundary. An edge of a single point keeps it, even when it meets the tail.
            std::size_t from = 0;
            if (k > 0 && points.size() > 1 &&
                Within(points.front(), result.points.back(), kCat4JoinGap))
                from = 1;
            result.points.insert(result.points.end(), points.begin() + static_cast<long>(from),
                                 points.end());
            // The chain goes on from the edge's id, whichever way its points were turned.
            previous = edge;
        }
        // Reached with no points when a caller passes an edge count of 0; such a loop is left out
        // of the result.
        if (result.points.size() == loop_start) continue;
        const Cat4UV head = result.points[loop_start];
        // Closes the loop so that its last point equals its first exactly: a tail within the join
        // gap is moved onto the head, otherwise the head is added once more.
        if (Within(result.points.back(), head, kCat4JoinGap)) {
            result.points.back() = head;
        } else {
            result.points.push_back(head);
        }
        const std::size_t count = result.points.size() - loop_start;
        // A loop needs three distinct corners to bound anything.
        if (count < 4) return kCat4BoundaryDegenerate;
        // The count includes the closing point, and the trim format wants it less 2. A triangle at
        // the start has 4 points and becomes (0, 2); a loop after it starts at 4.
        result.loops.emplace_back(static_cast<int>(loop_start), static_cast<int>(count) - 2);
    }
    // Checked again because the closing points were added after the check on `total`.
    if (result.points.size() > static_cast<std::size_t>(kCat4MaxBoundaryPoints))
        return kCat4BoundaryTooManyPoints;
    if (result.loops.empty()) return kCat4BoundaryDegenerate;
    out = std::move(result);
    return kCat4BoundaryOk;
}

// The face block: its loops' edge counts.
bool ReadFaceLoops(const std::vector<double>& block, std::vector<int>* counts, std::string* why)
{
    // The block starts with 16-bit values: the loop count at byte 0, then one edge count per loop
    // from byte 2 on.
    const Cat4BlockView view(block);
    int loops = 0;
    if (!view.Short(0, &loops) || loops < 1) {
        *why = "its loop count is missing or not positive";
        return false;
    }
    // The loop count and its edge counts must fit the block before they are read: 10 loops take 11
    // values, but 16 bytes hold 8, so they are refused.
    if (static_cast<std::size_t>(loops) + 1 > view.bytes() / 2) {
        *why =
            std::to_string(loops) + " loops exceed its " + std::to_string(view.bytes()) + " bytes";
        return false;
    }
    int total = 0;
    for (int l = 0; l < loops; ++l) {
        int edges = 0;
        view.Short(2 + static_cast<std::size_t>(l) * 2, &edges);
        if (edges < 1) {
            *why = "loop " + std::to_string(l + 1) + " has " + std::to_string(edges) + " edges";
            return false;
        }
        // The sum is checked after each loop, so it stops growing as soon as it passes the limit
        // and cannot overflow.
        total += edges;
        if (total > kCat4MaxBoundaryPoints) {
            *why = "its loops hold more than " + std::to_string(kCat4MaxBoundaryPoints) + " edges";
            return false;
        }
        counts->push_back(edges);
    }
    return true;
}

// The nine values are an origin and two direction vectors, stored coordinate by coordinate;
// PlaneBase reads them without further checks.
bool PlaneBlockUsable(const std::vector<double>& block)
{
    if (block.size() < 9) return false;
    for (int k = 0; k < 9; ++k)
        if (!std::isfinite(block[static_cast<std::size_t>(k)])) return false;
    return true;
}

// The base patch of a face on a plane: one bilinear patch whose corner lies
// on integer (u, v) values below the boundary, the boundary mapped into its
// unit square. Null when it cannot be made.
db_list_ent_type* PlaneBase(const std::vector<double>& plane, Cat4FaceBoundary& boundary, int level,
                            std::string* why)
{
    double umax = -1000, vmax = -1000, umin = 1000, vmin = 1000;
    for (const Cat4UV& p : boundary.points) {
        umax = std::max(umax, p.u);
        vmax = std::max(vmax, p.v);
        umin = std::min(umin, p.u);
        vmin = std::min(vmin, p.v);
    }
    // std::trunc rounds towards zero, which for a negative value would land inside the boundary.
    // Taking 1 off first keeps the corner below it: -2.3 becomes -3.3 and then -3, while 2.7
    // simply becomes 2.
    if (umin < 0) umin -= 1;
    if (vmin < 0) vmin -= 1;
    const double ulow = std::trunc(umin), vlow = std::trunc(vmin);
    const double du = umax - ulow, dv = vmax - vlow;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // extents. Both extents are divisors further down.
    if (!(du > 0) || !(dv > 0) || !std::isfinite(du) || !std::isfinite(dv)) {
        *why = "its boundary encloses no area";
        return nullptr;
    }
    surf_type s{};
    s.type = SURF_PATCHES;
    s.u0 = 0;
    s.u1 = 1;
    s.v0 = 0;
    s.v1 = 1;
    s.patch.n_u = 1;
    s.patch.n_v = 1;
    s.patch.u_order = 2;
    s.patch.v_order = 2;
    s.patch.dim = 3;
    s.patch.one = 1;
    // A failed allocation sets the stop flag, unlike a boundary without area, which costs this
    // face alone.
    if (!mc_AllocSurfDataPtr(&s, true) || s.patch.coef == nullptr) {
        free_surf_data_ptr(&s);
        cat4_read_state().stop = true;
        *why = "the host has no room for its base surface";
        return nullptr;
    }
    const double unit = Unit();
    const double origin[3] = {plane[0], plane[3], plane[6]};
    const double first[3] = {plane[1], plane[4], plane[7]};
    const double second[3] = {plane[2], plane[5], plane[8]};
    // The coefficients are those of 1, u, v and uv, three coordinates each. The constant is the
    // corner at (ulow, vlow), the u and v terms span the whole extent so that 0 to 1 covers the
    // boundary, and the uv term is 0 because the patch is flat. The unit is applied here, which
    // makes these host coordinates.
    for (int c = 0; c < 3; ++c) {
        s.patch.coef[c] = (origin[c] + ulow * first[c] + vlow * second[c]) * unit;
        s.patch.coef[3 + c] = du * first[c] * unit;
        s.patch.coef[6 + c] = dv * second[c] * unit;
        s.patch.coef[9 + c] = 0;
    }
    db_list_ent_type* base = cat4_StoreBase(s, host_state().main_color, level);
    if (base == nullptr) {
        free_surf_data_ptr(&s);
        *why = "the host refused its base surface: " + host_last_error();
        return nullptr;
    }
    // Done last, so a failure above leaves the boundary in the plane's own (u, v). With ulow 2 and
    // du 2.5, u = 3 becomes 0.4 and u = 4.5 becomes 1.
    for (Cat4UV& p : boundary.points) p = {(p.u - ulow) / du, (p.v - vlow) / dv};
    return base;
}

// Trim buffer: the points as (u, v) doubles, then per loop two 16-bit
// values (its first point, its point count minus 2).
std::vector<std::uint8_t> TrimBuffer(const Cat4FaceBoundary& boundary)
{
    // Each point takes 16 bytes and each loop 4: a triangle with its closing point needs 4 * 16 +
    // 4 = 68. The loop records follow after all the points, and std::memcpy packs the values
    // without padding.
    std::vector<std::uint8_t> trim(boundary.points.size() * 16 + boundary.loops.size() * 4);
    std::uint8_t* at = trim.data();
    for (const Cat4UV& p : boundary.points) {
        std::memcpy(at, &p.u, 8);
        std::memcpy(at + 8, &p.v, 8);
        at += 16;
    }
    for (const auto& [first, rest] : boundary.loops) {
        const std::uint16_t a = static_cast<std::uint16_t>(first);
        const std::uint16_t b = static_cast<std::uint16_t>(rest);
        std::memcpy(at, &a, 2);
        std::memcpy(at + 2, &b, 2);
        at += 4;
    }
    return trim;
}

}  // namespace

// ---------------------------------------------------------------------------

double cat4_EvalPolynomial(const double* coefficients, int count, double t)
{
    // Horner's scheme, with the coefficients stored from the constant upwards: 1, 2, 3 at t = 2
    // gives 3, then 8, then 17. A count of 0 gives 0.
    double value = 0;
    for (int k = count - 1; k >= 0; --k) value = value * t + coefficients[k];
    return value;
}

// Samples the used stretch of an edge's parameter curve from its block: the first and last segment
// used, the parameters where the curve starts and ends in them, and the segments one after
// another. It returns false on a malformed block and leaves `out` alone then.
bool cat4_SampleEdgeParamCurve(const std::vector<double>& block, std::vector<Cat4UV>& out)
{
    const Cat4BlockView view(block);
    int first = 0, last = 0, segments = 0;
    double start = 0, end = 0;
    if (!view.Short(0, &first) || !view.Short(2, &last) || !view.Double(1, &start) ||
        !view.Double(2, &end) || !view.Short(24, &segments))
        return false;
    // Segments are numbered from 1, and the used range has to lie within those the block declares.
    if (first < 1 || last < first || segments < last || !std::isfinite(start) ||
        !std::isfinite(end))
        return false;
    std::vector<Cat4UV> points;
    // Counted in doubles, not bytes: the first segment begins at byte 32. The 16-bit fields are
    // addressed in bytes, hence the factor 8.
    std::size_t at = 4;
    std::vector<double> coefficients;
    // Starts at segment 1 even when `first` is higher, because segments vary in length and each
    // one's place follows from the lengths before it. The skipped ones are checked too but not
    // sampled.
    for (int s = 1; s <= last; ++s) {
        int length = 0, order = 0, samples = 0, pu = 0, pv = 0;
        if (!view.Short(at * 8, &length) || !view.Short(at * 8 + 2, &order) ||
            !view.Short(at * 8 + 4, &samples) || !view.Short(at * 8 + 8, &pu) ||
            !view.Short(at * 8 + 10, &pv))
            return false;
        // A segment has two doubles of header and then `order` coefficients each for u and v, so
        // order 4 needs a length of at least 10. A longer one is accepted, and the surplus is
        // stepped over.
        if (order < 1 || order > kMaxSegmentOrder || length < 2 + 2 * order) return false;
        coefficients.resize(static_cast<std::size_t>(order) * 2);
        if (!view.Doubles(at + 2, coefficients.size(), coefficients.data())) return false;
        for (const double c : coefficients)
            if (!std::isfinite(c)) return false;
        if (s >= first) {
            // At least two samples, so that both ends are taken and the division by n - 1 below
            // cannot be by zero.
            const int n = std::clamp(samples, 2, kMaxSegmentSamples);
            // Only the end segments are cut. With first 2, last 4, start 0.25 and end 0.5, the
            // stretches are 0.25 to 1, 0 to 1 and 0 to 0.5. A single used segment runs from start
            // to end.
            const double t0 = s == first ? start : 0.0;
            const double t1 = s == last ? end : 1.0;
            for (int k = 0; k < n; ++k) {
                const double t = t0 + (t1 - t0) * k / (n - 1);
                // The polynomials give a position relative to pu and pv, which count from 1: a
                // value of 0.25 with pu = 3 becomes u = 2.25.
                const Cat4UV p{cat4_EvalPolynomial(coefficients.data(), order, t) + pu - 1,
                               cat4_EvalPolynomial(coefficients.data() + order, order, t) + pv - 1};
                // Only the first sample of a segment can be dropped, where it repeats the end of
                // the segment before; close samples within a segment are kept.
                if (k == 0 && !points.empty() && std::sqrt(Dist2(p, points.back())) < kSampleMerge)
                    continue;
                points.push_back(p);
                // The caller refuses so many; sampling on would only cost.
                if (points.size() > static_cast<std::size_t>(kCat4MaxBoundaryPoints)) {
                    out = std::move(points);
                    return true;
                }
            }
        }
        at += static_cast<std::size_t>(length);
    }
    out = std::move(points);
    return true;
}

// Evaluates the support at (u, v) in V4 coordinates, without the unit. The result goes through a
// local array, so `point` is written only when the call succeeded with finite values; Space relies
// on that.
bool ODXSurfEval::Point(double u, double v, double point[3])
{
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    auto* evaluate = m_support.type == V4P_TYPE_PARAM_SURFACE ? fn.utsrfevl : fn.utplnevl;
    if (evaluate == nullptr || m_support.block.empty()) return false;
    const double uv[2] = {u, v};
    double work[V4P_EVAL_WORK_DOUBLES] = {};
    double out[3] = {0, 0, 0};
    if (evaluate(m_support.block.data(), uv, out, work) < 0) return false;
    if (!std::isfinite(out[0]) || !std::isfinite(out[1]) || !std::isfinite(out[2])) return false;
    std::memcpy(point, out, sizeof out);
    return true;
}

// The form the curve sampler calls. It has no way to report a failure: the point then keeps what
// it held.
void ODXSurfEval::Eval(const double uv[3], double point[3]) { Point(uv[0], uv[1], point); }

// A single attempt, without the retries and the raised chord deviation of cat4_ImportFace.
int cat4_BuildFaceBoundary(int face, const std::vector<int>& loop_edge_counts,
                           const Cat4FaceSupport& support, Cat4FaceBoundary& out)
{
    bool warned = false;
    BoundaryBuilder builder(face, support, &warned);
    return builder.Build(loop_edge_counts, out);
}

// Writes one face as a host trimmed surface and returns it, or null when the face is lost. The
// support becomes a base surface, the edges become loops in its (u, v) space, and the two are
// joined at the end. A patch support is imported before the boundary is built, a plane's base
// after it, because its size comes from the boundary.
db_list_ent_type* cat4_ImportFace(int entity, std::uint8_t colour, int level, int show,
                                  int reversed)
{
    Cat4ReadState& st = cat4_read_state();
    const Cat4SurfaceFunctions& fn = cat4_fn_surfaces();
    const Cat4CoreFunctions& core = cat4_fn();
    std::vector<double> face_block;
    if (cat4_ReadBlock(entity, face_block, Cat4BlockSize::kExact) < 0) {
        cat4_ReportLoss("face", "its block cannot be read", entity);
        return nullptr;
    }
    std::vector<int> loops;
    std::string why;
    if (!ReadFaceLoops(face_block, &loops, &why)) {
        cat4_ReportLoss("face", why, entity);
        return nullptr;
    }
    // Asking for the first edge also gives the support entity, whose type decides how the base is
    // made.
    int first_edge = 0, support = 0, type = 0, subtype = 0;
    if (fn.rdfacedg == nullptr || core.rdentype == nullptr ||
        fn.rdfacedg(entity, 0, &first_edge, &support) < 0 ||
        core.rdentype(support, &type, &subtype) < 0) {
        cat4_ReportLoss("face", "its edges or its support cannot be read", entity);
        return nullptr;
    }
    Cat4FaceSupport surface;
    surface.type = type;
    db_list_ent_type* base = nullptr;
    if (type == V4P_TYPE_PARAM_SURFACE) {
        base = cat4_ImportPatchSurface(support, colour, level, 1, 0);
        if (base == nullptr) {
            // When the stop flag is set, the loss of this face is not reported on top.
            if (!st.stop) cat4_ReportLoss("face", "its support surface was not made", entity);
            return nullptr;
        }
        cat4_RaiseUseCount(base);
        // The layout itself is not used further: parsing checks the block before the evaluator
        // works on it.
        Cat4PatchLayout layout;
        if (cat4_ReadBlock(support, surface.block, Cat4BlockSize::kExact) < 0 ||
            !cat4_ParsePatchBlock(surface.block, layout, &why)) {
            cat4_ReportLoss("face", "its support surface cannot be read", entity);
            delete_ent(base, 1, 1, 0, nullptr, 0);
            return nullptr;
        }
    } else if (type == V4P_TYPE_PLANE) {
        if (cat4_ReadBlock(support, surface.block, Cat4BlockSize::kExact) < 0 ||
            !PlaneBlockUsable(surface.block)) {
            cat4_ReportLoss("face", "its support plane cannot be read", entity);
            return nullptr;
        }
    } else {
        cat4_ReportLoss("face", "its support is of V4 type " + std::to_string(type), entity);
        return nullptr;
    }
    // Nothing more is built once the read is to stop; a base already made is given up.
    if (st.stop) {
        if (base != nullptr) delete_ent(base, 1, 1, 0, nullptr, 0);
        return nullptr;
    }

    // The host's chord deviation is raised between tries and put back.
    Cat4FaceBoundary boundary;
    // A reference into the global host state, so doubling it in the loop changes it for the host
    // as well until it is put back.
    double& deviation = host_state().curve_chord_dev;
    const double kept = deviation;
    bool warned = false;
    BoundaryBuilder builder(entity, surface, &warned);
    int result = builder.Build(loops, boundary);
    // Starts at 1 because the run above counts as a try. From 0.1 the deviation passes 0.2, 0.4
    // and 0.8 and reaches 1.6, which ends the loop after four more runs. A deviation of 0 or less,
    // or of 1 or more, allows no second run.
    for (int tries = 1;
         result != kCat4BoundaryOk && deviation < 1 && deviation > 0 && tries < kMaxBoundaryTries;
         ++tries) {
        result = builder.Build(loops, boundary);
        deviation *= 2;
    }
    // Put back before the result is looked at, so the failure path leaves the host's setting
    // unchanged too.
    deviation = kept;
    if (result != kCat4BoundaryOk) {
        cat_MessageBoxLines(kReadV4Section, kFaceCaption, {kFaceLine1, kFaceLine2},
                            rivu::ui::MB_ICONWARNING);
        cat4_ReportLoss("face",
                        result == kCat4BoundaryEdgeUnreadable ? "an edge cannot be read"
                        : result == kCat4BoundaryTooManyPoints
                            ? "its boundary has too many points"
                            : "a loop of its boundary is degenerate",
                        entity);
        if (base != nullptr) delete_ent(base, 1, 1, 0, nullptr, 0);
        return nullptr;
    }

    // Taken down before `base` is filled, since afterwards the two kinds of base look alike. It
    // decides at the end whether the base goes with a refused face.
    const bool plane_base = base == nullptr;
    if (plane_base) {
        // Also rewrites the boundary into the unit square of the new patch, so the trim buffer
        // must be made after this call.
        base = PlaneBase(surface.block, boundary, level, &why);
        if (base == nullptr) {
            cat4_ReportLoss("face", why, entity);
            return nullptr;
        }
    }
    ent base_record;
    zero_ent(base_record);
    if (get_ent_from_eptr(base, &base_record) != 0) {
        cat4_ReportLoss("face", "its base surface cannot be read back", entity);
        return nullptr;
    }
    std::vector<std::uint8_t> trim = TrimBuffer(boundary);
    // Starts as a copy of the base's record, so what is not set below, such as the parameter
    // range, is that of the base.
    surf_type t = base_record.surf;
    t.type = SURF_TRIMMED;
    // The base's own reversed flag is cleared first; the direction of the face alone decides it.
    t.flags = static_cast<uint16_t>((t.flags & ~SURF_FLAG_REVERSED) | SURF_FLAG_STANDARD);
    if (reversed) t.flags = static_cast<uint16_t>(t.flags | SURF_FLAG_REVERSED);
    t.trim = {};
    t.trim.base = base;
    t.trim.one = 1;
    t.trim.n_pts = static_cast<uint16_t>(boundary.points.size());
    // The record only points into the vector, which therefore has to live until put_surf_in_db has
    // returned.
    t.trim.trim = trim.data();
    t.trim.one170 = 1;
    t.trim.n_bnd = static_cast<uint16_t>(boundary.loops.size());
    int scratch = 0;
    delete_ent(base, 1, 1, 0, &scratch, 0);
    db_list_ent_type* out = nullptr;
    // The flag passed is the opposite of `show`: 1 when the face is not to be shown.
    put_surf_in_db(&t, colour, level, show == 0 ? 1 : 0, &out);
    if (out == nullptr) {
        cat4_ReportLoss("face", "the host refused its trimmed surface: " + host_last_error(),
                        entity);
        // A plane's base serves this face alone: it goes with it.
        if (plane_base) delete_ent(base, 1, 1, 0, &scratch, 0);
    }
    return out;
}
