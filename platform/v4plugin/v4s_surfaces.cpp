// The surface family of the stand-in V4 plug-in: faces, their edges and
// support surfaces, volumes and skins, the evaluation of planes, parametric
// surfaces and edge parameter curves, and the contents of NURBS blocks.
// Block layouts are described in v4p_api_surfaces.h.
//
// Entities keep their family data in named int arrays: a face its "edges"
// (loop after loop) and its "support" (one id), a volume or a skin its
// "faces".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/v4plugin/v4p_api_surfaces.h"
#include "platform/v4plugin/v4s_model.h"

namespace {

// Bounds of what the evaluators walk in a block they are handed.
constexpr int kMaxOrder = 255;
constexpr int kMaxSegmentOrder = 64;
constexpr int kMaxSegmentSamples = 10000;
// Limits the points of a whole edge, whereas kMaxSegmentSamples limits one segment.
constexpr std::size_t kMaxEdgePoints = 100000;
constexpr int kMaxNurbsCount = 32767;

// The offset is in bytes, not doubles: 0, 2, 4 and 6 are the four counts packed in the first
// double, and 8 starts the second. The value is signed, so callers must reject negative counts
// before using them as sizes.
int Short(const double* block, std::size_t byte)
{
    std::int16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(block) + byte, 2);
    return value;
}

const v4s::Entity* Served(int id) { return v4s::served_entity(id); }

// Null means the entity has no array of that name; an array that is present but empty comes back
// as a valid pointer.
const std::vector<int>* Ints(const v4s::Entity& e, const char* name)
{
    const auto found = e.ints.find(name);
    return found == e.ints.end() ? nullptr : &found->second;
}

// A block handed to the caller, released with odxfree.
template <class T>
T* Give(const T* values, std::size_t count)
{
    // A count of 0 asks for 0 bytes and so gives null, just as a failed allocation does.
    T* p = static_cast<T*>(v4s::alloc_block(count * sizeof(T)));
    if (p != nullptr) std::memcpy(p, values, count * sizeof(T));
    return p;
}

// --- parametric surface blocks -----------------------------------------------------

struct Patch {
    // Index in doubles, from the start of the block, of the record's first double.
    std::size_t at = 0;
    int j = 0;  // order in u
    int i = 0;  // order in v
};

// The patch records of a block of `size` doubles; empty when the block does
// not hold what its counts say.
std::vector<Patch> PatchRecords(const double* block, std::size_t size, int* nu, int* nv)
{
    std::vector<Patch> out;
    if (size < 4) return out;
    *nu = Short(block, 0);
    *nv = Short(block, 2);
    if (*nu < 1 || *nv < 1) return out;
    const std::size_t count = static_cast<std::size_t>(*nu) * static_cast<std::size_t>(*nv);
    // The smallest record takes 8 doubles (5 of header and 3 coefficients), so this bounds the
    // count before the walk. A block of 20 doubles can hold at most 2 patches.
    if (count > (size - 4) / 8) return out;
    std::size_t at = 4;
    for (std::size_t k = 0; k < count; ++k) {
        if (at >= size) return {};
        const int length = Short(block + at, 0), j = Short(block + at, 2), i = Short(block + at, 4);
        if (j < 1 || i < 1 || j > kMaxOrder || i > kMaxOrder) return {};
        // A record is 5 header doubles, then the x, y and z coefficients, i * j of each. For i = j
        // = 4 that is 5 + 48 = 53.
        const std::size_t need = 5 + 3 * static_cast<std::size_t>(i) * static_cast<std::size_t>(j);
        // The stored length may exceed the need, and the walk advances by the length, so extra
        // doubles at the end of a record are skipped. One bad record empties the whole result, so
        // no block is moved in part.
        if (length < 0 || static_cast<std::size_t>(length) < need || at + need > size) return {};
        out.push_back({at, j, i});
        at += static_cast<std::size_t>(length);
    }
    return out;
}

// Horner's scheme with c[0] as the constant term: for c = {1, 2, 3} and t = 2 the value goes 3, 8,
// 17.
double Polynomial(const double* c, int count, double t)
{
    double value = 0;
    for (int k = count - 1; k >= 0; --k) value = value * t + c[k];
    return value;
}

// A malformed block yields no patch records and is left as it is.
void MovePatchSurface(std::vector<double>& block, const v4s::Placement& placement)
{
    int nu = 0, nv = 0;
    const std::vector<Patch> patches = PatchRecords(block.data(), block.size(), &nu, &nv);
    for (const Patch& p : patches) {
        const std::size_t plane = static_cast<std::size_t>(p.i) * static_cast<std::size_t>(p.j);
        double* x = block.data() + p.at + 5;
        for (std::size_t k = 0; k < plane; ++k) {
            // The coordinates lie in separate planes, so one coefficient must be gathered from
            // three places. With i = 2 and j = 3 a plane is 6 long, and coefficient 1 has its x, y
            // and z at 1, 7 and 13.
            double v[3] = {x[k], x[k + plane], x[k + 2 * plane]};
            // The constant term is a point of the surface; the others are
            // derivatives, which only turn.
            if (k == 0) {
                placement.apply_point(v);
            } else {
                placement.apply_vector(v);
            }
            x[k] = v[0];
            x[k + plane] = v[1];
            x[k + 2 * plane] = v[2];
        }
    }
}

// The nine doubles are three rows for x, y and z. Column 0 is the origin (indexes 0, 3, 6) and
// moves as a point; columns 1 and 2 are the u and v directions and only turn.
void MovePlane(std::vector<double>& block, const v4s::Placement& placement)
{
    if (block.size() < 9) return;
    for (int column = 0; column < 3; ++column) {
        double v[3] = {block[column], block[3 + column], block[6 + column]};
        if (column == 0) {
            placement.apply_point(v);
        } else {
            placement.apply_vector(v);
        }
        for (int row = 0; row < 3; ++row) block[3 * row + column] = v[row];
    }
}

// --- NURBS blocks ---------------------------------------------------------------------

struct CurveHeader {
    int order = 0, poles = 0, knots = 0;
    // Offsets are in doubles. The knots follow four leading doubles, and the poles and weights
    // come after them.
    std::size_t knots_at = 4, poles_at = 0, weights_at = 0, end = 0;
};

// Reads only the first double and derives the layout from its counts; a caller that knows the
// block's size must still compare it with end. Order 4 with 5 poles needs 9 knots, which puts the
// poles at 13, the weights at 28 and the end at 33.
bool ReadCurveHeader(const double* block, CurveHeader* h)
{
    h->order = Short(block, 0);
    h->poles = Short(block, 2);
    h->knots = Short(block, 4);
    if (h->order < 1 || h->poles < 1 || h->poles > kMaxNurbsCount ||
        h->knots != h->poles + h->order)
        return false;
    h->poles_at = h->knots_at + static_cast<std::size_t>(h->knots);
    h->weights_at = h->poles_at + 3 * static_cast<std::size_t>(h->poles);
    h->end = h->weights_at + static_cast<std::size_t>(h->poles);
    return true;
}

struct SurfaceHeader {
    int u_order = 0, v_order = 0, u_poles = 0, v_poles = 0, u_knots = 0, v_knots = 0;
    std::size_t u_knots_at = 6, v_knots_at = 0, poles_at = 0, weights_at = 0, end = 0;
    std::size_t count() const
    {
        // Computed as std::size_t because three times the largest product of two pole counts would
        // not fit in a 32-bit int.
        return static_cast<std::size_t>(u_poles) * static_cast<std::size_t>(v_poles);
    }
};

// Needs two readable doubles, since the knot counts sit at bytes 8 and 10. Orders 2 and 2 with 2
// by 2 poles give 4 knots each way, so the v knots start at 10, the poles at 14, the weights at
// 26, and the end is 30.
bool ReadSurfaceHeader(const double* block, SurfaceHeader* h)
{
    h->u_order = Short(block, 0);
    h->v_order = Short(block, 2);
    h->u_poles = Short(block, 4);
    h->v_poles = Short(block, 6);
    h->u_knots = Short(block, 8);
    h->v_knots = Short(block, 10);
    if (h->u_order < 1 || h->v_order < 1 || h->u_poles < 1 || h->v_poles < 1 ||
        h->u_poles > kMaxNurbsCount || h->v_poles > kMaxNurbsCount ||
        h->u_knots != h->u_poles + h->u_order || h->v_knots != h->v_poles + h->v_order)
        return false;
    h->v_knots_at = h->u_knots_at + static_cast<std::size_t>(h->u_knots);
    h->poles_at = h->v_knots_at + static_cast<std::size_t>(h->v_knots);
    h->weights_at = h->poles_at + 3 * h->count();
    h->end = h->weights_at + h->count();
    return true;
}

void MoveNurbsCurve(std::vector<double>& block, const v4s::Placement& placement)
{
    CurveHeader h;
    // The order of the tests matters: the size must cover the leading doubles before the header is
    // read, and end means something only once the header is accepted.
    if (block.size() < 4 || !ReadCurveHeader(block.data(), &h) || h.end > block.size()) return;
    // Only the poles move, as plain points. Knots and weights do not depend on position, so an
    // affine map leaves them alone.
    v4s::place_points(block.data() + h.poles_at, static_cast<std::size_t>(h.poles), placement);
}

void MoveNurbsSurface(std::vector<double>& block, const v4s::Placement& placement)
{
    SurfaceHeader h;
    if (block.size() < 6 || !ReadSurfaceHeader(block.data(), &h) || h.end > block.size()) return;
    v4s::place_points(block.data() + h.poles_at, h.count(), placement);
}

// These constants exist for their constructors, which enter the transforms in the registry during
// static initialisation. Without them placed_block() would return blocks of these types unmoved
// inside a ditto.
const v4s::BlockTransformRegistration kPlane(V4P_TYPE_PLANE, MovePlane);
const v4s::BlockTransformRegistration kPatches(V4P_TYPE_PARAM_SURFACE, MovePatchSurface);
const v4s::BlockTransformRegistration kNurbsCurve(V4P_TYPE_NURBS_CURVE, MoveNurbsCurve);
const v4s::BlockTransformRegistration kNurbsSurface(V4P_TYPE_NURBS_SURFACE, MoveNurbsSurface);

// --- edge parameter curves -------------------------------------------------------------

// The (u, v) points of an edge block (the caller vouches for its length);
// false when its counts are out of bounds.
bool EdgePoints(const double* block, std::vector<double>* out)
{
    // Segments are numbered from 1, and the edge uses first to last of them. start is the local
    // parameter where the first one begins, end the one where the last one stops.
    const int first = Short(block, 0), last = Short(block, 2), segments = Short(block, 24);
    const double start = block[1], end = block[2];
    if (first < 1 || last < first || segments < last || !std::isfinite(start) ||
        !std::isfinite(end))
        return false;
    std::size_t at = 4;
    // The walk starts at segment 1 even when first is larger, because records differ in length and
    // each one's position is known only from those before it.
    for (int s = 1; s <= last; ++s) {
        const double* record = block + at;
        const int length = Short(record, 0), order = Short(record, 2);
        const int samples = Short(record, 4), pu = Short(record, 8), pv = Short(record, 10);
        // A record holds 2 header doubles, then order coefficients for u and as many for v. This
        // test also makes sure that the walk moves forward.
        if (order < 1 || order > kMaxSegmentOrder || length < 2 + 2 * order) return false;
        if (s >= first) {
            // At least two samples are taken, so the division by n - 1 below cannot be by zero.
            const int n = std::clamp(samples, 2, kMaxSegmentSamples);
            // Only the outer ends are trimmed; segments in between run from 0 to 1. If first
            // equals last, both trims apply: start 0.25, end 0.5 and 3 samples give t = 0.25,
            // 0.375 and 0.5.
            const double t0 = s == first ? start : 0.0, t1 = s == last ? end : 1.0;
            for (int k = 0; k < n; ++k) {
                const double t = t0 + (t1 - t0) * k / (n - 1);
                // The polynomial is local to a patch numbered from 1. Adding pu - 1 gives the
                // surface-wide parameter that utsrfevl() splits again: local 0.25 in patch 3
                // becomes u = 2.25.
                const double u = Polynomial(record + 2, order, t) + pu - 1;
                const double v = Polynomial(record + 2 + order, order, t) + pv - 1;
                const std::size_t have = out->size();
                // A segment normally starts where the one before it ended, so its first sample is
                // dropped when it repeats the last stored point. A real gap keeps both points.
                if (k == 0 && have >= 2 && std::fabs((*out)[have - 2] - u) < 1e-12 &&
                    std::fabs((*out)[have - 1] - v) < 1e-12)
                    continue;
                // Points stored so far stay in out on failure, so the caller must discard them, as
                // utedg2pt() does.
                if (out->size() / 2 >= kMaxEdgePoints) return false;
                out->push_back(u);
                out->push_back(v);
            }
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

// --- faces, volumes and skins -------------------------------------------------------------

extern "C" int rdentuse(int entity)
{
    // Counts the faces whose support is this entity by scanning the whole model. An entity that
    // supports no face gives 0; an unknown id gives -1.
    const v4s::Model* model = v4s::served_model();
    if (model == nullptr || model->entity(entity) == nullptr) return -1;
    int uses = 0;
    for (const auto& [id, e] : model->entities) {
        if (e.type != V4P_TYPE_FACE) continue;
        const std::vector<int>* support = Ints(e, "support");
        if (support != nullptr && !support->empty() && (*support)[0] == entity) ++uses;
    }
    return uses;
}

// Steps through a face's edges, with previous = 0 to start. For edges 11 and 12 the calls with 0,
// 11 and 12 set edge to 11, 12 and 0. Edge 0 with result 0 marks the end, while -1 is a refusal,
// for instance when previous is not an edge of the face.
extern "C" int rdfacedg(int face, int previous, int* edge, int* support)
{
    const v4s::Entity* f = Served(face);
    if (f == nullptr || f->type != V4P_TYPE_FACE || edge == nullptr || support == nullptr)
        return -1;
    const std::vector<int>* edges = Ints(*f, "edges");
    const std::vector<int>* on = Ints(*f, "support");
    if (edges == nullptr || on == nullptr || on->size() != 1) return -1;
    std::size_t next = 0;
    if (previous != 0) {
        const auto found = std::find(edges->begin(), edges->end(), previous);
        if (found == edges->end()) return -1;
        next = static_cast<std::size_t>(found - edges->begin()) + 1;
    }
    *support = (*on)[0];
    if (next >= edges->size()) {
        *edge = 0;
        return 0;
    }
    // The edge itself is the caller's to read (rdmatlen, rdmatblk).
    *edge = (*edges)[next];
    return 0;
}

extern "C" int rdvolfac(int entity, int* count, int** faces)
{
    const v4s::Entity* e = Served(entity);
    if (e == nullptr || (e->type != V4P_TYPE_VOLUME && e->type != V4P_TYPE_SKIN) ||
        count == nullptr || faces == nullptr)
        return -1;
    // A volume or skin without a face list is not an error: it gives count 0, a null array and
    // result 0.
    const std::vector<int>* list = Ints(*e, "faces");
    *count = list == nullptr ? 0 : static_cast<int>(list->size());
    *faces = list == nullptr ? nullptr : Give(list->data(), list->size());
    return 0;
}

// --- evaluation --------------------------------------------------------------------------

extern "C" int utsrfevl(const double* block, const double* uv, double* point, double* /*work*/)
{
    if (block == nullptr || uv == nullptr || point == nullptr) return -1;
    const int nu = Short(block, 0), nv = Short(block, 2);
    if (nu < 1 || nv < 1 || !std::isfinite(uv[0]) || !std::isfinite(uv[1])) return -1;
    // Clamping before the cast keeps huge parameters within int range, and the outer clamp puts
    // the far border in the last patch: with nu = 3, u = 3.0 picks i = 2.
    const int i =
        std::clamp(static_cast<int>(std::floor(std::clamp(uv[0], 0.0, double(nu)))), 0, nu - 1);
    const int j =
        std::clamp(static_cast<int>(std::floor(std::clamp(uv[1], 0.0, double(nv)))), 0, nv - 1);
    // The caller vouches for the block; its records are walked to patch (i, j).
    std::size_t at = 4;
    // Records are stored with v running fastest: with nv = 2, patch (1, 1) is record 3.
    const std::size_t target = static_cast<std::size_t>(i) * nv + j;
    for (std::size_t k = 0; k < target; ++k) {
        const int length = Short(block + at, 0);
        // No valid record is shorter than 8 doubles, and a zero or negative length would stall the
        // walk or send it backwards.
        if (length < 8) return -1;
        at += static_cast<std::size_t>(length);
    }
    const int pj = Short(block + at, 2), pi = Short(block + at, 4);
    if (pj < 1 || pi < 1 || pj > kMaxOrder || pi > kMaxOrder) return -1;
    // Taken from the unclamped parameters, so a point outside the surface extrapolates the border
    // patch: u = 3.5 with nu = 3 gives i = 2 and s = 1.5.
    const double s = uv[0] - i, t = uv[1] - j;
    const std::size_t plane = static_cast<std::size_t>(pi) * static_cast<std::size_t>(pj);
    for (int c = 0; c < 3; ++c) {
        const double* coef = block + at + 5 + static_cast<std::size_t>(c) * plane;
        double value = 0;
        // Horner in t over rows that are themselves polynomials in s. With both orders 2 and
        // coefficients c0 to c3, the value is (c0 + c1 s) + t (c2 + c3 s).
        for (int b = pi - 1; b >= 0; --b)
            value = value * t + Polynomial(coef + static_cast<std::size_t>(b) * pj, pj, s);
        point[c] = value;
    }
    return 0;
}

extern "C" int utplnevl(const double* block, const double* uv, double* point, double* /*work*/)
{
    if (block == nullptr || uv == nullptr || point == nullptr) return -1;
    // Each row holds the origin, u direction and v direction of one coordinate: the row 5, 1, 0 at
    // uv = (2, 3) gives 5 + 2 + 0 = 7.
    for (int row = 0; row < 3; ++row)
        point[row] = block[3 * row] + uv[0] * block[3 * row + 1] + uv[1] * block[3 * row + 2];
    return 0;
}

extern "C" int utedg2pt(const double* block, int* count, double** points)
{
    if (block == nullptr || count == nullptr || points == nullptr) return -1;
    std::vector<double> out;
    // Bad counts are refused before count or points is written.
    if (!EdgePoints(block, &out) || out.empty()) return -1;
    *count = static_cast<int>(out.size() / 2);
    *points = Give(out.data(), out.size());
    return *points == nullptr ? -1 : 0;
}

// --- NURBS ---------------------------------------------------------------------------------

extern "C" int utbcrdat(const double* block, int* knot_count, double** knots, double* range,
                        int* pole_count, double** poles, double** weights, int* order)
{
    CurveHeader h;
    // A refused header leaves the outputs untouched. The function is given no size, so the caller
    // must pass a block that really holds h.end doubles.
    if (block == nullptr || !ReadCurveHeader(block, &h)) return -1;
    *order = h.order;
    *knot_count = h.knots;
    *pole_count = h.poles;
    // The parameter range is copied into the caller's two doubles, while knots, poles and weights
    // become three separate blocks, each to be released with odxfree.
    range[0] = block[1];
    range[1] = block[2];
    *knots = Give(block + h.knots_at, static_cast<std::size_t>(h.knots));
    *poles = Give(block + h.poles_at, 3 * static_cast<std::size_t>(h.poles));
    *weights = Give(block + h.weights_at, static_cast<std::size_t>(h.poles));
    return 0;
}

extern "C" int utbsrdat(const double* block, int* u_knot_count, double** u_knots, int* v_knot_count,
                        double** v_knots, double* u_range, double* v_range, int* u_pole_count,
                        int* v_pole_count, double** poles, double** weights, int* u_order,
                        int* v_order)
{
    SurfaceHeader h;
    if (block == nullptr || !ReadSurfaceHeader(block, &h)) return -1;
    *u_order = h.u_order;
    *v_order = h.v_order;
    *u_knot_count = h.u_knots;
    *v_knot_count = h.v_knots;
    *u_pole_count = h.u_poles;
    *v_pole_count = h.v_poles;
    // The six counts take 12 bytes and so reach into the second double, which is why the ranges
    // start at index 2 here and at 1 in a curve block.
    u_range[0] = block[2];
    u_range[1] = block[3];
    v_range[0] = block[4];
    v_range[1] = block[5];
    *u_knots = Give(block + h.u_knots_at, static_cast<std::size_t>(h.u_knots));
    *v_knots = Give(block + h.v_knots_at, static_cast<std::size_t>(h.v_knots));
    *poles = Give(block + h.poles_at, 3 * h.count());
    *weights = Give(block + h.weights_at, h.count());
    return 0;
}
