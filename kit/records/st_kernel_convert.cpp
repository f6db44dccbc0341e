// Neutral records to kernel B-splines and back, through the bridge's plain
// data: the bridge checks what the kernel is given and reports refusals.
#include "kit/records/st_kernel_convert.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_vector.h"

namespace {

// Carries B-spline curves and surfaces between the record layer's structures and the kernel's
// objects, with the bridge's plain data structs as the halfway form; circles and offset surfaces
// go only towards the kernel. On the way in, a record's counts, arrays and poles are checked and
// copied into vectors for a bridge maker, and a reference of another kind first gets a temporary
// B-spline record. On the way out, a fresh record is filled completely and its data swapped into
// the caller's, so a failure before the swap leaves the caller's record as it was.
constexpr int32_t kKindCircle = static_cast<int32_t>(Kit_IwRecordKind::circle);
constexpr int32_t kKindNurbsCurve = static_cast<int32_t>(Kit_IwRecordKind::bsplineCurve);
constexpr int32_t kKindNurbsSurface = static_cast<int32_t>(Kit_IwRecordKind::bsplineSurface);
constexpr int32_t kKindOffsetSurface = static_cast<int32_t>(Kit_IwRecordKind::offsetSurface);

// A B-spline surface record holding this in its header status word is not
// for the kernel.
constexpr int32_t kNotForTheKernel = 2;

// Larger counts are not read: no record the kit builds comes near them.
constexpr int32_t kMaxCount = 1 << 24;

// Offset surface records nested deeper are taken for a loop in the data.
constexpr int kMaxOffsetNesting = 16;

// A record the bridge cannot read is lost as a kernel refusal is.
void Unreadable(const std::string& what, const std::string& why)
{
    kit_iw_report_failure(what + " not handed to the kernel: " + why);
}

// Rejects zero and negative counts as well as those above 16,777,216. Callers test this before
// they use a count as an array length or a pointer offset.
bool CountOk(int32_t count) { return count >= 1 && count <= kMaxCount; }

// Knots and multiplicities of one direction; false when an array is absent.
bool ReadKnots(int32_t count, const double* knots, const int32_t* multiplicities,
               std::vector<double>& k, std::vector<int>& m)
{
    // The count is tested first because the assignments below read that many entries from both
    // arrays. On false the output vectors are left as they were.
    if (!CountOk(count) || knots == nullptr || multiplicities == nullptr) return false;
    k.assign(knots, knots + count);
    m.assign(multiplicities, multiplicities + count);
    return true;
}

// Copies a vector into an array from the record layer's own allocator, since the array ends up in
// a record that st_free_bspline_curve or st_free_bspline_surface releases.
template <class T>
T* ValueArray(const std::vector<T>& values)
{
    T* out = st_new_value_array<T>(static_cast<int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    return out;
}

// The constructor is given only x, y and z, so the dimension is set afterwards: curves pass the
// one read from the kernel, surfaces pass 3.
St_coords* Coords(const Kit_pnt& p, int32_t dimension)
{
    St_coords* c = st_new_coords_xyz(p.x, p.y, p.z);
    c->dimension = dimension;
    return c;
}

// What the kernel's counts would not fit in a record.
bool FitsRecord(std::size_t poles, std::size_t knots)
{
    // Both sizes are narrowed to int32_t when the record is filled; this bound keeps those casts
    // exact.
    return poles >= 1 && poles <= static_cast<std::size_t>(kMaxCount) && knots >= 1 &&
           knots <= static_cast<std::size_t>(kMaxCount);
}

// Declared ahead because it and OffsetRecordToKernel call each other: an offset's basis may be any
// surface, including another offset.
Kit_IwRef SurfaceEntityToKernel(const St_surface_entity* surface, int depth);

Kit_IwRef OffsetRecordToKernel(const St_offset_surface* offset, int depth)
{
    if (offset == nullptr) return nullptr;
    const std::string what = "offset surface record";
    // The outermost offset has depth 0, so sixteen offsets in a row pass and a seventeenth is
    // refused. Without the limit, a basis that leads back to its own offset would recurse until
    // the stack ran out.
    if (depth >= kMaxOffsetNesting) {
        Unreadable(what, "offsets nested more than " + std::to_string(kMaxOffsetNesting) + " deep");
        return nullptr;
    }
    // Catches both NaN and infinity before the basis is converted, so no work is spent on an
    // offset that cannot be made.
    if (!std::isfinite(offset->distance)) {
        Unreadable(what, "its distance is not finite");
        return nullptr;
    }
    // Only offsets raise the depth. A null basis result ends the whole chain, as there is nothing
    // to offset.
    const Kit_IwRef basis = SurfaceEntityToKernel(offset->basis_surface, depth + 1);
    if (basis.IsNull()) return nullptr;
    // The function table is taken from the basis itself, so the offset is made through the same
    // table that its basis belongs to.
    const Kit_IwKernelTable* k = basis.kernel();
    return Kit_IwRef::Adopt(k, k->make_offset_surface(basis.get(), offset->distance, what.c_str()));
}

Kit_IwRef SurfaceEntityToKernel(const St_surface_entity* surface, int depth)
{
    // An empty reference gives null without a report; the reports below are for surfaces that
    // exist but cannot be converted.
    if (surface == nullptr || surface->item == nullptr) return nullptr;
    if (surface->kind == kKindNurbsSurface) {
        // This record still belongs to the reference, so it is not freed here, unlike the
        // temporary form further down.
        return kit_iw_record_to_bspline_surface(static_cast<const St_bspline_surface*>(surface->item));
    }
    if (surface->kind == kKindOffsetSurface) {
        return OffsetRecordToKernel(static_cast<const St_offset_surface*>(surface->item), depth);
    }
    St_bspline_surface* form = st_surface_to_bspline_box(surface, nullptr);
    if (form == nullptr) {
        Unreadable("surface of kind " + std::to_string(surface->kind), "it has no B-spline form");
        return nullptr;
    }
    // The form is a temporary owned by this function. It is freed whether or not the kernel
    // accepted it, and only after its data have been read.
    Kit_IwRef out = kit_iw_record_to_bspline_surface(form);
    st_free_bspline_surface(form);
    return out;
}

}  // namespace

Kit_IwRef kit_iw_record_to_bspline_curve(const St_bspline_curve* r)
{
    if (r == nullptr) return nullptr;
    const std::string what = "B-spline curve record of degree " + std::to_string(r->degree);
    // Checked before the loop below indexes the pole array by this count.
    if (!CountOk(r->count) || r->points == nullptr) {
        Unreadable(what, std::to_string(r->count) + " poles");
        return nullptr;
    }
    Kit_IwCurveData data;
    data.degree = r->degree;
    if (!ReadKnots(r->knot_count, r->knots, r->multiplicities, data.knots, data.multiplicities)) {
        Unreadable(what, "no knots");
        return nullptr;
    }
    data.poles.reserve(static_cast<std::size_t>(r->count));
    for (int32_t i = 0; i < r->count; ++i) {
        const St_coords* p = r->points[i];
        if (p == nullptr) {
            Unreadable(what, "pole " + std::to_string(i) + " is missing");
            return nullptr;
        }
        // Coordinates are passed on as stored; weights travel in their own array and are not
        // multiplied in here.
        data.poles.emplace_back(p->x, p->y, p->z);
    }
    // A record without weights leaves the vector empty, and no list of ones is made up for it.
    if (r->weights != nullptr) data.weights.assign(r->weights, r->weights + r->count);
    return kit_iw_make_bspline_curve(data);
}

// Every test that can fail comes before the first change to the record, which is what lets a
// result of 1 mean that nothing in it was touched.
int kit_iw_bspline_curve_to_record(const Kit_IwRef& curve, St_bspline_curve* record)
{
    Kit_IwCurveData data;
    if (record == nullptr || !kit_iw_read_bspline_curve(curve, data)) return 1;
    if (!FitsRecord(data.poles.size(), data.knots.size())) {
        Unreadable("kernel curve of " + std::to_string(data.poles.size()) + " poles",
                   "too large for a record");
        return 1;
    }
    // Building in a separate record means the caller's one never holds a mix of old and new counts
    // and arrays.
    St_bspline_curve* fresh = st_new_nurbs_curve();
    fresh->degree = data.degree;
    fresh->count = static_cast<int32_t>(data.poles.size());
    fresh->points = st_new_ptr_array<St_coords>(fresh->count);
    for (int32_t i = 0; i < fresh->count; ++i) {
        fresh->points[i] = Coords(data.poles[static_cast<std::size_t>(i)], data.dimension);
    }
    fresh->weights = ValueArray(data.weights);
    fresh->knot_count = static_cast<int32_t>(data.knots.size());
    fresh->knots = ValueArray(data.knots);
    std::vector<int32_t> multiplicities(data.multiplicities.begin(), data.multiplicities.end());
    fresh->multiplicities = ValueArray(multiplicities);
    // The data change hands; the record keeps its header, form and flags
    // (but the closed flag), and its old data leave with the fresh record.
    std::swap(record->degree, fresh->degree);
    std::swap(record->count, fresh->count);
    std::swap(record->points, fresh->points);
    std::swap(record->weights, fresh->weights);
    std::swap(record->knot_count, fresh->knot_count);
    std::swap(record->knots, fresh->knots);
    std::swap(record->multiplicities, fresh->multiplicities);
    record->closed = 0;
    // After the swaps this record holds the caller's former poles, weights and knots, so freeing
    // it releases exactly those.
    st_free_bspline_curve(fresh);
    return 0;
}

Kit_IwRef kit_iw_record_to_bspline_surface(const St_bspline_surface* r)
{
    if (r == nullptr) return nullptr;
    const std::string what = "B-spline surface record of " + std::to_string(r->u_count) + " x " +
                             std::to_string(r->v_count) + " poles";
    // Tested before the net and knots, so a record marked this way is refused for that reason even
    // if its arrays are unusable too.
    if (r->header.sense == kNotForTheKernel) {
        Unreadable(what, "its status word holds 2");
        return nullptr;
    }
    // The product is formed in 64 bits because two counts that pass singly can overflow together:
    // 65536 x 65536 is 2^32, which does not fit in 32 bits.
    if (!CountOk(r->u_count) || !CountOk(r->v_count) ||
        int64_t{r->u_count} * r->v_count > kMaxCount || r->grid == nullptr) {
        Unreadable(what, "no net of poles");
        return nullptr;
    }
    Kit_IwSurfaceData data;
    data.uDegree = r->u_degree;
    data.vDegree = r->v_degree;
    data.uCount = r->u_count;
    data.vCount = r->v_count;
    if (!ReadKnots(r->u_knot_count, r->u_knots, r->u_multiplicities, data.uKnots,
                   data.uMultiplicities) ||
        !ReadKnots(r->v_knot_count, r->v_knots, r->v_multiplicities, data.vKnots,
                   data.vMultiplicities)) {
        Unreadable(what, "no knots");
        return nullptr;
    }
    const std::size_t total = static_cast<std::size_t>(r->u_count) * r->v_count;
    data.poles.reserve(total);
    if (r->weights != nullptr) data.weights.reserve(total);
    // Poles and weights are appended row by row with v running fastest, so pole (i, j) lands at i
    // * v_count + j. The way back relies on the same order.
    for (int32_t i = 0; i < r->u_count; ++i) {
        for (int32_t j = 0; j < r->v_count; ++j) {
            // A missing row is treated like a missing pole, so the report names its first entry,
            // for example (2, 0).
            const St_coords* p = r->grid[i] != nullptr ? r->grid[i][j] : nullptr;
            if (p == nullptr) {
                Unreadable(what, "pole (" + std::to_string(i) + ", " + std::to_string(j) +
                                     ") is missing");
                return nullptr;
            }
            data.poles.emplace_back(p->x, p->y, p->z);
            if (r->weights != nullptr) {
                // A missing row of weights counts as ones. Each pole still gets an entry, which
                // keeps the two lists in step.
                data.weights.push_back(r->weights[i] != nullptr ? r->weights[i][j] : 1.0);
            }
        }
    }
    return kit_iw_make_bspline_surface(data);
}

int kit_iw_bspline_surface_to_record(const Kit_IwRef& surface, St_bspline_surface* record)
{
    Kit_IwSurfaceData data;
    if (record == nullptr || !kit_iw_read_bspline_surface(surface, data)) return 1;
    // One call covers both directions by testing the longer of the two knot vectors.
    if (!FitsRecord(data.poles.size(), std::max(data.uKnots.size(), data.vKnots.size()))) {
        Unreadable("kernel surface of " + std::to_string(data.poles.size()) + " poles",
                   "too large for a record");
        return 1;
    }
    St_bspline_surface* fresh = st_new_nurbs_surface();
    fresh->u_degree = data.uDegree;
    fresh->v_degree = data.vDegree;
    fresh->u_count = data.uCount;
    fresh->v_count = data.vCount;
    fresh->grid = st_new_ptr_array<St_coords*>(data.uCount);
    fresh->weights = st_new_ptr_array<double>(data.uCount);
    // Runs through the flat pole list while i and j walk the net: with 2 x 3 poles, (1, 0) is read
    // from index 3.
    std::size_t k = 0;
    for (int32_t i = 0; i < data.uCount; ++i) {
        fresh->grid[i] = st_new_ptr_array<St_coords>(data.vCount);
        fresh->weights[i] = st_new_value_array<double>(data.vCount);
        for (int32_t j = 0; j < data.vCount; ++j, ++k) {
            fresh->grid[i][j] = Coords(data.poles[k], 3);
            fresh->weights[i][j] = data.weights[k];
        }
    }
    fresh->u_knot_count = static_cast<int32_t>(data.uKnots.size());
    fresh->v_knot_count = static_cast<int32_t>(data.vKnots.size());
    fresh->u_knots = ValueArray(data.uKnots);
    fresh->v_knots = ValueArray(data.vKnots);
    fresh->u_multiplicities = ValueArray(
        std::vector<int32_t>(data.uMultiplicities.begin(), data.uMultiplicities.end()));
    fresh->v_multiplicities = ValueArray(
        std::vector<int32_t>(data.vMultiplicities.begin(), data.vMultiplicities.end()));
    // As for curves: the net and knots change hands, the rest stays.
    std::swap(record->u_degree, fresh->u_degree);
    std::swap(record->v_degree, fresh->v_degree);
    std::swap(record->u_count, fresh->u_count);
    std::swap(record->v_count, fresh->v_count);
    std::swap(record->grid, fresh->grid);
    std::swap(record->weights, fresh->weights);
    std::swap(record->u_knot_count, fresh->u_knot_count);
    std::swap(record->v_knot_count, fresh->v_knot_count);
    std::swap(record->u_knots, fresh->u_knots);
    std::swap(record->v_knots, fresh->v_knots);
    std::swap(record->u_multiplicities, fresh->u_multiplicities);
    std::swap(record->v_multiplicities, fresh->v_multiplicities);
    st_free_bspline_surface(fresh);
    return 0;
}

Kit_IwRef kit_iw_circle_to_kernel(const St_conic* circle)
{
    if (circle == nullptr) return nullptr;
    St_frame frame;
    // The frame supplies the centre and both in-plane directions; without a placement there is
    // nothing to build the circle on.
    if (!st_placement_frame(circle->position, &frame)) {
        Unreadable("circle record", "it has no placement");
        return nullptr;
    }
    const auto vec = [](const double v[3]) { return Kit_vec(v[0], v[1], v[2]); };
    // The second direction is y = axis x first direction.
    return kit_iw_make_circle(Kit_pnt(frame.origin[0], frame.origin[1], frame.origin[2]),
                              vec(frame.x), vec(frame.y), circle->first);
}

// Picks a route by kind and sets converted as soon as one is found, before the kernel is asked. A
// null result with converted at 1 therefore means that the route existed but the record or the
// kernel refused.
Kit_IwRef kit_iw_curve_entity_to_kernel(const St_curve_entity* curve, int32_t* converted)
{
    // Cleared first so that the early returns below leave a defined value.
    if (converted != nullptr) *converted = 0;
    if (curve == nullptr || curve->item == nullptr) return nullptr;
    // These two kinds are read straight from the caller's record, with no temporary form to free.
    if (curve->kind == kKindCircle || curve->kind == kKindNurbsCurve) {
        if (converted != nullptr) *converted = 1;
        return curve->kind == kKindCircle
                   ? kit_iw_circle_to_kernel(static_cast<const St_conic*>(curve->item))
                   : kit_iw_record_to_bspline_curve(
                         static_cast<const St_bspline_curve*>(curve->item));
    }
    int32_t spans = -1;
    St_bspline_curve* form = st_curve_to_bspline_ex(curve, &spans, 1.0);
    if (form == nullptr) {
        Unreadable("curve of kind " + std::to_string(curve->kind), "it has no B-spline form");
        return nullptr;
    }
    if (converted != nullptr) *converted = 1;
    // Converted before the temporary form is freed, as its poles and knots are read during this
    // call.
    Kit_IwRef out = kit_iw_record_to_bspline_curve(form);
    st_free_bspline_curve(form);
    return out;
}

Kit_IwRef kit_iw_surface_entity_to_kernel(const St_surface_entity* surface)
{
    // Depth counts the offsets above a surface, so the caller's own surface starts at 0.
    return SurfaceEntityToKernel(surface, 0);
}
