/*
 * Turns one trimmed host surface into a V4 face. The kind of the base picks the route: NURBS bases
 * are approximated by polynomial patches, some kinds go through their NURBS form first, offset
 * bases are displaced, and each route that succeeds ends in WriteOverPatches. By then the trim
 * points must be in patch parameters, where the patch with index i covers u from i to i + 1.
 * WriteOverPatches works on its own copy of the coefficients and writes support, edges and face in
 * that order, because later steps need the earlier ids. Failure travels up as a negative value.
 */
#include "plugin/catia_v4/cat4_export_trimmed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/host/host_bytes.h"
#include "platform/host/host_db.h"
#include "plugin/catia_v4/cat4_export_curves.h"
#include "plugin/catia_v4/cat4_plugin_write.h"
#include "plugin/catia_v4/cat4_plugin_write_surf.h"
#include "plugin/import_v5/cat5_loop_walk.h"
#include "plugin/import_v5/cat5_v4_approx.h"
#include "plugin/shell/settings.h"

namespace {

// EdgeRecord packs the segment count into 16 bits, so longer edges are refused before a record is
// built.
constexpr int kMaxSegments = 32767;
constexpr int kMaxBinomialRows = 16;

// A patch surface the writer may change (extensions): the record and a
// copy of its coefficients (dim 3), never the host's own array.
struct WorkPatches {
    // s.patch.coef points into coef below, so a copied WorkPatches would still refer to the first
    // one's array. Pass it by reference and do not resize coef.
    surf_type s{};
    std::vector<double> coef;

    bool From(const surf_type& in)
    {
        if (in.type != SURF_PATCHES) return false;
        const auto& p = in.patch;
        if (p.n_u < 1 || p.n_v < 1 || p.u_order < 1 || p.v_order < 1 || p.dim < 1 ||
            p.coef == nullptr)
            return false;
        const size_t vectors = static_cast<size_t>(p.n_u) * p.n_v * p.u_order * p.v_order;
        // Starting from zeros fills the coordinates the input lacks: with dim 2 the vector (4, 5)
        // becomes (4, 5, 0). With dim 4 the fourth value is dropped.
        coef.assign(vectors * 3, 0.0);
        for (size_t i = 0; i < vectors; ++i)
            for (int x = 0; x < std::min<int>(p.dim, 3); ++x)
                coef[i * 3 + x] = p.coef[i * p.dim + x];
        s = in;
        s.patch.dim = 3;
        s.patch.coef = coef.data();
        return true;
    }
    int U() const { return s.patch.n_u; }
    int V() const { return s.patch.n_v; }
    int Ku() const { return s.patch.u_order; }
    int Kv() const { return s.patch.v_order; }
    // Coefficient vector of u^a v^b in patch (i, j). Patches run with u fastest, and so do the
    // powers inside a patch. With U = 2 and Ku = Kv = 4, Vector(1, 1, 0, 2) is patch 3, vector 3 *
    // 16 + 2 * 4 = 56, so double 168.
    double* Vector(int i, int j, int a, int b)
    {
        const size_t block = static_cast<size_t>(Ku()) * Kv();
        return coef.data() +
               ((static_cast<size_t>(j) * U() + i) * block + static_cast<size_t>(b) * Ku() + a) * 3;
    }
};

// p(t) over k vectors (stride doubles apart) becomes p(b + a s).
void Reparam(double* vectors, size_t stride, int k, double a, double b)
{
    // Pascal's triangle, built at compile time: row 3 holds 1, 3, 3, 1.
    static constexpr auto kBinomial = [] {
        std::array<std::array<double, kMaxBinomialRows>, kMaxBinomialRows> t{};
        for (int d = 0; d < kMaxBinomialRows; ++d) {
            t[d][0] = 1;
            for (int n = 1; n <= d; ++n) t[d][n] = t[d - 1][n - 1] + (n < d ? t[d - 1][n] : 0);
        }
        return t;
    }();
    k = std::min(k, kMaxBinomialRows);
    double out[kMaxBinomialRows][3] = {};
    double an = 1;
    // New vector n is a^n times the sum over d >= n of C(d, n) b^(d-n) times old vector d. For 1 +
    // 2t + 3t^2 with a = 2 and b = 1 this gives 6, then 2 * (2 + 6) = 16, then 4 * 3 = 12, so 6 +
    // 16s + 12s^2.
    for (int n = 0; n < k; ++n, an *= a) {
        for (int x = 0; x < 3; ++x) {
            double sum = 0, bp = 1;
            for (int d = n; d < k; ++d, bp *= b)
                sum += kBinomial[d][n] * bp * vectors[d * stride + x];
            out[n][x] = an * sum;
        }
    }
    for (int n = 0; n < k; ++n)
        for (int x = 0; x < 3; ++x) vectors[n * stride + x] = out[n][x];
}

// The box of every trim point: umin, umax, vmin, vmax.
void TrimBox(const Cat4TrimData& t, double* umin, double* umax, double* vmin, double* vmax)
{
    *umin = *vmin = 1e300;
    *umax = *vmax = -1e300;
    // Without points the box stays inverted (minimum 1e300, maximum -1e300), and none of the
    // extension tests then holds.
    for (const auto& loop : t.boundaries) {
        for (const auto& [u, v] : loop) {
            *umin = std::min(*umin, u);
            *umax = std::max(*umax, u);
            *vmin = std::min(*vmin, v);
            *vmax = std::max(*vmax, v);
        }
    }
}

// The box does not follow the points by itself: call this after moving them and before reading
// umin to vmax.
void UpdateBox(Cat4TrimData* t) { TrimBox(*t, &t->umin, &t->umax, &t->vmin, &t->vmax); }

// The outer boundary: the one enclosing the largest area (it holds the
// others).
int OuterBoundary(const Cat4TrimData& t)
{
    int outer = 0;
    // Below any absolute area, so even a boundary of zero area can be chosen. On a tie the earlier
    // boundary stays, and the direction a loop runs in does not matter.
    double best = -1;
    for (size_t b = 0; b < t.boundaries.size(); ++b) {
        const double a = std::fabs(cat5_TwiceSignedArea(t.boundaries[b]));
        if (a > best) {
            best = a;
            outer = static_cast<int>(b);
        }
    }
    return outer;
}

// The edge record of straight segments between consecutive points: each
// with its patch numbers and its local start and extent.
struct EdgeSegment {
    int pu = 1, pv = 1;
    double us = 0, du = 0, vs = 0, dv = 0;
};

// Four header doubles, then one block of V4P_EDGE_SEGMENT_SIZE doubles per segment. The segment
// count goes into both the first and the fourth header double.
std::vector<double> EdgeRecord(const std::vector<EdgeSegment>& segments)
{
    const int g = static_cast<int>(segments.size());
    std::vector<double> record(4 + static_cast<size_t>(g) * V4P_EDGE_SEGMENT_SIZE, 0.0);
    record[0] = cat4_PackShorts(1, static_cast<std::uint16_t>(g));
    record[1] = 0.0;
    record[2] = 1.0;
    record[3] = cat4_PackShorts(static_cast<std::uint16_t>(g), 0);
    double* at = record.data() + 4;
    for (const EdgeSegment& s : segments) {
        at[0] = cat4_PackShorts(V4P_EDGE_SEGMENT_SIZE, 2);
        at[1] = cat4_PackShorts(static_cast<std::uint16_t>(s.pu), static_cast<std::uint16_t>(s.pv));
        at[2] = s.us;
        at[3] = s.du;
        at[4] = s.vs;
        at[5] = s.dv;
        at += V4P_EDGE_SEGMENT_SIZE;
    }
    return record;
}

// Patch number (from 1) of a segment whose smaller coordinate is low, on a
// surface of count patches in that direction.
int PatchNumber(double low, int count)
{
    // On a surface of 3 patches, low = 1.25 gives patch 2 and low = 2 gives patch 3. A segment
    // lying on the far border, low = 3, still belongs to patch 3, and a value below 0 belongs to
    // patch 1.
    const double whole = std::floor(low);
    if (!(whole < count)) return count;
    return std::max(1, static_cast<int>(whole) + 1);
}

int WriteTrimEdge(const Cat4TrimData& t, int b, int id, const WorkPatches& base, bool reparam)
{
    const auto& loop = t.boundaries[static_cast<size_t>(b)];
    const int c = static_cast<int>(loop.size());
    const int U = base.U(), V = base.V();
    std::vector<Cat4UVPair> work(loop.begin(), loop.end());
    // Without extension the surface ends at its domain, so outside points are pulled onto its
    // border. With extension the points have already been moved along with the patches, and
    // clamping is left out.
    if (!reparam) {
        for (auto& [u, v] : work) {
            u = std::clamp(u, 0.0, static_cast<double>(U));
            v = std::clamp(v, 0.0, static_cast<double>(V));
        }
    }
    // The splitter reads c + 1 points, so the closing repeat that Cat4TrimData leaves out is put
    // back here.
    work.push_back(work.front());
    std::vector<Cat4UVPair> list;
    cat4_SplitAtPatchBorders(work.data(), c, &list);
    if (list.size() < 2 || list.size() - 1 > static_cast<size_t>(kMaxSegments)) return -1;
    std::vector<EdgeSegment> segments;
    for (size_t k = 0; k + 1 < list.size(); ++k) {
        const Cat4UVPair& s = list[k];
        const Cat4UVPair& e = list[k + 1];
        EdgeSegment seg;
        // The smaller end decides the patch, so that direction does not matter. From u = 2 back to
        // 1.25 the patch is 2, with local start 1 and extent -0.75. Taking the start point instead
        // would give patch 3.
        seg.pu = PatchNumber(std::min(s.first, e.first), U);
        seg.pv = PatchNumber(std::min(s.second, e.second), V);
        seg.us = s.first - (seg.pu - 1);
        seg.du = e.first - s.first;
        seg.vs = s.second - (seg.pv - 1);
        seg.dv = e.second - s.second;
        segments.push_back(seg);
    }
    const std::vector<double> record = EdgeRecord(segments);
    const auto& fn = cat4_fn_write_surf();
    return fn.wredge != nullptr ? fn.wredge(record.data(), id) : -1;
}

// Plane coordinates have no patch borders, so nothing is split and the patch numbers keep their
// default of 1. The modulo joins the last point to the first, since the loop comes without its
// closing repeat.
int WritePlanarEdge(const std::vector<Cat4UVPair>& loop, int id)
{
    const size_t c = loop.size();
    if (c < 1 || c > static_cast<size_t>(kMaxSegments)) return -1;
    std::vector<EdgeSegment> segments;
    for (size_t k = 0; k < c; ++k) {
        const Cat4UVPair& s = loop[k];
        const Cat4UVPair& e = loop[(k + 1) % c];
        EdgeSegment seg;
        seg.us = s.first;
        seg.du = e.first - s.first;
        seg.vs = s.second;
        seg.dv = e.second - s.second;
        segments.push_back(seg);
    }
    const std::vector<double> record = EdgeRecord(segments);
    const auto& fn = cat4_fn_write_surf();
    return fn.wredge != nullptr ? fn.wredge(record.data(), id) : -1;
}

// The edges of every boundary, the outer one first, then the face; -1 as
// soon as one edge is refused.
template <class WriteEdge>
int WriteFace(const Cat4TrimData& t, int support, bool planar, WriteEdge write_edge)
{
    const int n = static_cast<int>(t.boundaries.size());
    // The outer boundary leads whatever its place in the list: with three boundaries and outer = 2
    // the order is 2, 0, 1.
    std::vector<int> order{t.outer};
    for (int b = 0; b < n; ++b)
        if (b != t.outer) order.push_back(b);
    std::vector<int> edges;
    for (int b : order) {
        const int edge = write_edge(b);
        if (edge < 0) return -1;
        edges.push_back(edge);
    }
    // The number of boundaries, followed by the number of edges in each, which is 1 here: two
    // boundaries give 2, 1, 1. The ids in edges must stand in the same order.
    std::vector<std::int16_t> loops(static_cast<size_t>(n) + 1, 1);
    loops[0] = static_cast<std::int16_t>(n);
    const auto& fn = cat4_fn_write_surf();
    const auto face = planar ? fn.wrplface : fn.wrface;
    return face != nullptr ? face(0, support, loops.data(), n, edges.data(), 0) : -1;
}

// Callers ignore the result, so a support that could not be hidden does not stop the face.
int HideEntity(int id)
{
    const auto& fn = cat4_fn_write();
    return fn.wrentsho != nullptr ? fn.wrentsho(id, 0) : -1;
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Norm(const double a[3]) { return std::sqrt(Dot(a, a)); }

// A plane face when the patch's u and v terms give plane axes; nothing
// (false) when they do not, and the patch is then written as a surface.
bool WritePlanarFace(const Cat4TrimData& t, WorkPatches& base, int* result)
{
    const double* p0 = base.Vector(0, 0, 0, 0);
    const double* pu = base.Vector(0, 0, 1, 0);
    const double* pv = base.Vector(0, 0, 0, 1);
    const double lu = Norm(pu);
    // Also refuses a NaN length, which a plain "lu <= 1e-12" would let through.
    if (!(lu > 1e-12)) return false;
    const double X[3] = {pu[0] / lu, pu[1] / lu, pu[2] / lu};
    double n[3];
    Cross(X, pv, n);
    const double ln = Norm(n);
    // X has length 1, so ln is the part of pv perpendicular to pu. It is near zero when the two
    // are parallel and span no plane; the limit grows with pv once that is longer than 1.
    if (!(ln > 1e-12 * std::max(1.0, Norm(pv)))) return false;
    for (double& c : n) c /= ln;
    double Y[3];
    Cross(n, X, Y);

    // Plane coordinates of every trim point.
    Cat4TrimData plane = t;
    double xmin = 1e300, ymin = 1e300;
    for (auto& loop : plane.boundaries) {
        for (auto& [u, v] : loop) {
            // The patch is p0 + u pu + v pv, so projecting on X and Y gives plane coordinates in
            // model length. With pu = (2, 0, 0) and pv = (1, 3, 0), X is (1, 0, 0) and Y is (0, 1,
            // 0), and the trim point (0.5, 1) becomes x = 1 + 1 = 2, y = 3.
            const double x = u * Dot(X, pu) + v * Dot(X, pv);
            const double y = u * Dot(Y, pu) + v * Dot(Y, pv);
            u = x;
            v = y;
            xmin = std::min(xmin, x);
            ymin = std::min(ymin, y);
        }
    }
    double origin[3] = {p0[0], p0[1], p0[2]};
    // Moved so that every plane coordinate is 0 or more.
    if (xmin < 0) {
        for (auto& loop : plane.boundaries)
            for (auto& uv : loop) uv.first -= xmin;
        // The origin moves the opposite way, so the points stay where they are in space: xmin = -2
        // adds 2 to every x and shifts the origin by -2 X.
        for (int i = 0; i < 3; ++i) origin[i] += xmin * X[i];
    }
    if (ymin < 0) {
        for (auto& loop : plane.boundaries)
            for (auto& uv : loop) uv.second -= ymin;
        for (int i = 0; i < 3; ++i) origin[i] += ymin * Y[i];
    }
    // Stored by coordinate, not by vector: the x parts of origin, X and Y, then the y parts, then
    // the z parts.
    const double record[V4P_PLANE_RECORD_SIZE] = {origin[0], X[0],      Y[0], origin[1], X[1],
                                                  Y[1],      origin[2], X[2], Y[2]};
    const auto& fn = cat4_fn_write_surf();
    const int id = fn.wrpln != nullptr ? fn.wrpln(0, record) : -1;
    // True means the plane route was taken, even if it failed: the caller returns this negative id
    // and does not go on to write a patch surface.
    if (id < 0) {
        *result = id;
        return true;
    }
    HideEntity(id);
    *result =
        WriteFace(plane, id, true, [&](int b) { return WritePlanarEdge(plane.boundaries[b], id); });
    return true;
}

bool Reparametrise() { return cat4_ExportSettings().reparam_surf_to_match_trim != 0; }

// T over the polynomial patch surface B (the host's or an approximation).
int WriteOverPatches(Cat4TrimData t, const surf_type& patches)
{
    WorkPatches base;
    if (!base.From(patches) || t.boundaries.empty()) return -1;
    const bool reparam = Reparametrise();
    if (reparam) {
        // The box of the trim points as they stand: a stored box may be in
        // the parameters of a surface approximated since, and each extension
        // moves the points the next test looks at.
        UpdateBox(&t);
        // The extensions write through base.s into base.coef, so Vector() sees the changed patches
        // afterwards and the host's array stays as it was.
        if (t.umin < 0) cat4_ExtendFirstPatchesU(&t, &base.s);
        UpdateBox(&t);
        // The slack of 1e-9 keeps round-off at the far border from stretching the surface. Points
        // that little beyond U still fall in the last patch through PatchNumber.
        if (base.U() + 1e-9 < t.umax) cat4_ExtendLastPatchesU(&t, &base.s);
        UpdateBox(&t);
        if (t.vmin < 0) cat4_ExtendFirstPatchesV(&t, &base.s);
        UpdateBox(&t);
        if (base.V() + 1e-9 < t.vmax) cat4_ExtendLastPatchesV(&t, &base.s);
    }
    // A single bilinear patch is flat when its uv term vanishes, because only p0 + u pu + v pv is
    // left.
    if (base.Ku() == 2 && base.Kv() == 2 && base.U() * base.V() == 1) {
        const double* twist = base.Vector(0, 0, 1, 1);
        if (cat4_IsNearlyEqual(twist[0], 0) && cat4_IsNearlyEqual(twist[1], 0) &&
            cat4_IsNearlyEqual(twist[2], 0)) {
            int result = -1;
            if (WritePlanarFace(t, base, &result)) return result;
        }
    }
    ent surface;
    zero_ent(surface);
    surface.kind = ENT_SURFACE;
    // Copies the record but not the coefficients, so base has to outlive the write.
    surface.surf = base.s;
    const int id = cat4_WritePatchSurface(surface);
    if (id < 0) return id;
    HideEntity(id);
    // The index may come from another reading of the boundaries (WriteOverNurbs takes the
    // source's), so it is brought into the range of this list.
    t.outer = std::clamp(t.outer, 0, static_cast<int>(t.boundaries.size()) - 1);
    return WriteFace(t, id, false, [&](int b) { return WriteTrimEdge(t, b, id, base, reparam); });
}

int WriteOverNurbs(const ent& trimmed, const ent& nurbs)
{
    CCat4SurfApprox approx(cat4_ExportSettings().nurbs_conv_tol);
    approx.SetSurface(nurbs);
    const ent* patches = approx.ApproxSurface();
    if (patches == nullptr) return -1;
    const ent* mapped = approx.BuildTrimmedSurface(trimmed);
    Cat4TrimData t;
    if (mapped == nullptr || !cat4_ReadTrimData(mapped->surf, &t)) return -1;
    // The outer boundary is the source's (mapping keeps the order).
    Cat4TrimData source;
    // If the source cannot be read, the choice made from the mapped boundaries stands.
    if (cat4_ReadTrimData(trimmed.surf, &source)) t.outer = source.outer;
    return WriteOverPatches(std::move(t), patches->surf);
}

int WriteOverOffset(const ent& trimmed, const ent& offset)
{
    ent b0;
    zero_ent(b0);
    if (get_ent_from_eptr(offset.surf.offset.basis, &b0) != 0 || b0.kind != ENT_SURFACE) return -1;
    // Oriented as for an untrimmed offset: a distance taken as stored puts
    // the face on the wrong side of a basis whose normal runs against the
    // offset's direction.
    const double d = cat4_OrientedOffset(offset.surf, b0.surf);
    Cat4TrimData t;
    if (!cat4_ReadTrimData(trimmed.surf, &t)) return -1;
    // The displaced patches are numbered from 0 in patch parameters while the trim points are
    // still in the NURBS surface's, so the points are converted with the patch boundaries in
    // `lists` before the two are joined.
    auto over_nurbs = [&](const surf_type& nurbs) {
        Cat4KnotLists lists;
        Cat4OwnedSurface patches;
        if (!cat4_OffsetNurbsSurface(nurbs, d, &lists, &patches)) return -1;
        double box[4];
        Cat4ParamBoundaries boundaries;
        for (const auto& loop : t.boundaries) boundaries.push_back(loop);
        cat4_ComputeKnotSpans(lists, &boundaries, box);
        // Taken from t to keep its outer index. The box copied with it is still in the old
        // parameters, but WriteOverPatches recomputes it before reading it.
        Cat4TrimData mapped = t;
        for (size_t b = 0; b < boundaries.size(); ++b) mapped.boundaries[b] = boundaries[b];
        return WriteOverPatches(std::move(mapped), patches.rec.surf);
    };
    switch (b0.surf.type) {
        case SURF_PATCHES: {
            // b0.surf is pointed at this array by the call below, so it must live until
            // WriteOverPatches has made its copy. The patches keep their parameters, and the trim
            // points are passed on unchanged.
            std::vector<double> coef;
            if (!cat4_OffsetPatchSurface(&b0.surf, d, &coef)) return -1;
            return WriteOverPatches(std::move(t), b0.surf);
        }
        case SURF_NURBS:
            return over_nurbs(b0.surf);
        case SURF_REVOLUTION:
        case SURF_RULED:
        case SURF_EXTRUSION:
        case 7:
        case 9: {
            // Holds the host's NURBS form until over_nurbs has returned, since its destructor
            // releases it.
            const Cat4HostNurbs nurbs(b0);
            return over_nurbs(nurbs.Record().surf);
        }
        default:
            return -1;
    }
}

}  // namespace

// The tolerance is absolute and does not grow with the values; a NaN compares as not equal.
bool cat4_IsNearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-11; }

void cat4_ReparamPolynomial(double* vectors, int k, double a, double b)
{
    Reparam(vectors, 3, k, a, b);
}

bool cat4_ReadTrimData(const surf_type& s, Cat4TrimData* out)
{
    *out = Cat4TrimData();
    if (s.type != SURF_TRIMMED) return false;
    Cat4ParamBoundaries boundaries;
    if (!cat4_GetParamBoundary(s, &boundaries) || boundaries.empty()) return false;
    for (auto& loop : boundaries) {
        // An infinite coordinate would keep the border walk in cat4_SplitAtPatchBorders from
        // ending, so such a surface is refused here. On false, `out` may be partly filled and is
        // not to be used.
        for (const auto& [u, v] : loop)
            if (!std::isfinite(u) || !std::isfinite(v)) return false;
        out->boundaries.push_back(std::move(loop));
    }
    UpdateBox(out);
    out->outer = OuterBoundary(*out);
    return true;
}

void cat4_SplitAtPatchBorders(const Cat4UVPair* points, int count, std::vector<Cat4UVPair>* out)
{
    out->clear();
    if (count < 1) return;
    // The whole borders strictly between the ends of one coordinate, in
    // order along the segment, as segment parameters.
    auto crossings = [](double x0, double x1, std::vector<std::pair<double, double>>* at) {
        if (x1 > x0) {
            for (double line = std::floor(x0) + 1; line < x1; line += 1)
                at->push_back({(line - x0) / (x1 - x0), line});
        } else if (x1 < x0) {
            double line = std::floor(x0);
            if (x0 - line < 1e-11) line -= 1;
            for (; line > x1; line -= 1) at->push_back({(x0 - line) / (x0 - x1), line});
        }
    };
    for (int i = 1; i <= count; ++i) {
        const Cat4UVPair& a = points[i - 1];
        const Cat4UVPair& b = points[i];
        out->push_back(a);
        // Both ends in the same cell means no border lies between them, so the start point alone
        // is enough.
        if (std::floor(a.first) == std::floor(b.first) &&
            std::floor(a.second) == std::floor(b.second))
            continue;
        std::vector<std::pair<double, double>> cu, cv;
        crossings(a.first, b.first, &cu);
        crossings(a.second, b.second, &cv);
        // Merge by parameter; a u and a v border met at one point give it once.
        size_t iu = 0, iv = 0;
        // From (0.5, 0.5) to (2.5, 1.5) the cuts are u = 1 at 0.25, v = 1 at 0.5 and u = 2 at
        // 0.75, giving (1, 0.75), (1.5, 1) and (2, 1.25). The crossed coordinate is taken as the
        // whole number itself, not interpolated, so that round-off cannot move it into the
        // neighbouring patch.
        while (iu < cu.size() || iv < cv.size()) {
            Cat4UVPair p;
            if (iv == cv.size() || (iu < cu.size() && cu[iu].first < cv[iv].first)) {
                const double s = cu[iu].first;
                p = {cu[iu].second, a.second + s * (b.second - a.second)};
                ++iu;
            } else if (iu == cu.size() || cv[iv].first < cu[iu].first) {
                const double s = cv[iv].first;
                p = {a.first + s * (b.first - a.first), cv[iv].second};
                ++iv;
            } else {
                // Equal parameters mean the segment passes through a patch corner: (0.5, 0.5) to
                // (1.5, 1.5) gives (1, 1) once, not twice with an empty segment between.
                p = {cu[iu].second, cv[iv].second};
                ++iu;
                ++iv;
            }
            out->push_back(p);
        }
    }
    out->push_back(points[count]);
}

// The first column's local interval [w, 1] becomes [0, 1] through t = w + (1 - w) s, and its
// points follow by the inverse. With w = -0.5, u = -0.5 goes to 0, 0.25 to 0.5, and 1 stays 1, so
// the joint with the second column holds. The coefficients are overwritten in place.
void cat4_ExtendFirstPatchesU(Cat4TrimData* t, surf_type* b)
{
    UpdateBox(t);
    const double w = t->umin;
    const auto& p = b->patch;
    if (!(w < 0) || p.coef == nullptr || p.dim != 3) return;
    const size_t block = static_cast<size_t>(p.u_order) * p.v_order * 3;
    for (int j = 0; j < p.n_v; ++j)
        for (int r = 0; r < p.v_order; ++r)
            Reparam(p.coef + static_cast<size_t>(j) * p.n_u * block +
                        static_cast<size_t>(r) * p.u_order * 3,
                    3, p.u_order, 1 - w, w);
    // With one column of patches every point lies in it.
    for (auto& loop : t->boundaries)
        for (auto& uv : loop)
            if (uv.first < 1 || p.n_u == 1) uv.first = (uv.first - w) / (1 - w);
    UpdateBox(t);
}

void cat4_ExtendFirstPatchesV(Cat4TrimData* t, surf_type* b)
{
    UpdateBox(t);
    const double w = t->vmin;
    const auto& p = b->patch;
    if (!(w < 0) || p.coef == nullptr || p.dim != 3) return;
    const size_t block = static_cast<size_t>(p.u_order) * p.v_order * 3;
    // Powers of v lie a whole row of u_order vectors apart, hence the stride of u_order * 3, with
    // one call for each power of u. The patches of the first row are the first n_u in the array.
    for (int i = 0; i < p.n_u; ++i)
        for (int a = 0; a < p.u_order; ++a)
            Reparam(p.coef + static_cast<size_t>(i) * block + static_cast<size_t>(a) * 3,
                    static_cast<size_t>(p.u_order) * 3, p.v_order, 1 - w, w);
    for (auto& loop : t->boundaries)
        for (auto& uv : loop)
            if (uv.second < 1 || p.n_v == 1) uv.second = (uv.second - w) / (1 - w);
    UpdateBox(t);
}

void cat4_ExtendLastPatchesU(Cat4TrimData* t, surf_type* b)
{
    UpdateBox(t);
    const auto& p = b->patch;
    const double U = p.n_u;
    const double w = t->umax;
    if (!(w > U) || p.coef == nullptr || p.dim != 3) return;
    // Length of the last column's local interval once it reaches w. With U = 3 and w = 3.5 it is
    // 1.5, so u = 3.5 goes to 3 and 2.75 to 2.5, while u = 2 and below stay put.
    const double e = 1 + (w - U);
    const size_t block = static_cast<size_t>(p.u_order) * p.v_order * 3;
    for (int j = 0; j < p.n_v; ++j)
        for (int r = 0; r < p.v_order; ++r)
            Reparam(p.coef + (static_cast<size_t>(j) * p.n_u + (p.n_u - 1)) * block +
                        static_cast<size_t>(r) * p.u_order * 3,
                    3, p.u_order, e, 0);
    for (auto& loop : t->boundaries)
        for (auto& uv : loop)
            if (uv.first > U - 1) uv.first = (U - 1) + (uv.first - (U - 1)) / e;
    UpdateBox(t);
}

void cat4_ExtendLastPatchesV(Cat4TrimData* t, surf_type* b)
{
    UpdateBox(t);
    const auto& p = b->patch;
    const double V = p.n_v;
    const double w = t->vmax;
    if (!(w > V) || p.coef == nullptr || p.dim != 3) return;
    const double e = 1 + (w - V);
    const size_t block = static_cast<size_t>(p.u_order) * p.v_order * 3;
    // The last row starts at patch (n_v - 1) * n_u. The shift is 0 because the near border stays
    // fixed, so each coefficient of v^n is just scaled by e^n.
    for (int i = 0; i < p.n_u; ++i)
        for (int a = 0; a < p.u_order; ++a)
            Reparam(p.coef + (static_cast<size_t>(p.n_v - 1) * p.n_u + i) * block +
                        static_cast<size_t>(a) * 3,
                    static_cast<size_t>(p.u_order) * 3, p.v_order, e, 0);
    for (auto& loop : t->boundaries)
        for (auto& uv : loop)
            if (uv.second > V - 1) uv.second = (V - 1) + (uv.second - (V - 1)) / e;
    UpdateBox(t);
}

int cat4_WriteTrimmedSurface(const ent& trimmed, const ent& base)
{
    if (trimmed.kind != ENT_SURFACE || trimmed.surf.type != SURF_TRIMMED ||
        base.kind != ENT_SURFACE)
        return -1;
    switch (base.surf.type) {
        case SURF_OFFSET:
            return WriteOverOffset(trimmed, base);
        case SURF_REVOLUTION:
        case SURF_RULED:
        case SURF_EXTRUSION:
        case 7:
        case 9: {
            // The base's NURBS form keeps its parameters, so the trim points
            // stay where they are.
            const Cat4HostNurbs nurbs(base);
            // The return value is computed before `nurbs` is destroyed, so the record stays valid
            // for the whole write.
            return WriteOverNurbs(trimmed, nurbs.Record());
        }
        case SURF_NURBS:
            return WriteOverNurbs(trimmed, base);
        case SURF_PATCHES: {
            Cat4TrimData t;
            if (!cat4_ReadTrimData(trimmed.surf, &t)) return -1;
            return WriteOverPatches(std::move(t), base.surf);
        }
        default:
            return -1;
    }
}

int cat4_WriteTrimmedEntity(const ent& e)
{
    if (e.kind != ENT_SURFACE || e.surf.type != SURF_TRIMMED) return -1;
    ent base;
    zero_ent(base);
    // A non-zero result means the base could not be read, and nothing is written.
    if (get_ent_from_eptr(e.surf.trim.base, &base) != 0) return -1;
    return cat4_WriteTrimmedSurface(e, base);
}
