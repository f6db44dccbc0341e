/*
 * Builds the bounded patch that stands in for the plane under a face, sized from the outer loop's
 * points. The placement is read from the plane first, the loops are mapped if asked, then the
 * outer loop is measured; that range decides both whether the plane counts as unbounded and how
 * big the patch is. The patch is made in the plane's own coordinates and moved into space by the
 * placement. At the end it either takes the plane's place in the surface entity, lends the plane
 * its extents, or is dropped.
 */
#include "kit/cgm/g5r_cgm_record_faces.h"

#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_transform.h"

namespace {

constexpr double kTiny = 1e-8;
// CATIA writes unbounded planes as squares of this half side, or as loops
// at least this wide.
constexpr double kUnboundedHalfSide = 1000000;
constexpr double kUnboundedWidth = 50000;
// An outer loop with more segments than this is an ordinary face, however wide it is.
constexpr std::int32_t kMaxUnboundedSegments = 4;

// The x and y range of the loop's points; false when it has none.
bool LoopRange(const St_composite_curve* loop, double range[4])
{
    // The range starts inside out, so the first finite point sets all four values. A loop without
    // one leaves infinity above minus infinity, and the last test gives false.
    range[0] = range[2] = HUGE_VAL;
    range[1] = range[3] = -HUGE_VAL;
    const std::int32_t n = st_composite_segment_count(loop);
    for (std::int32_t i = 0; i < n; ++i) {
        St_polyline* points = st_make<St_polyline>();
        st_curve_points(st_composite_segment_curve(loop, i), points);
        for (std::int32_t j = 0; points->points && j < points->count; ++j) {
            const St_coords* p = points->points[j];
            if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) continue;
            range[0] = std::min(range[0], p->x);
            range[1] = std::max(range[1], p->x);
            range[2] = std::min(range[2], p->y);
            range[3] = std::max(range[3], p->y);
        }
        st_free_polyline(points);
    }
    return range[0] <= range[1] && range[2] <= range[3];
}

double Distance(const St_coords* a, const St_coords* b)
{
    return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) +
                     (a->z - b->z) * (a->z - b->z));
}

// The old item is freed under its old kind, so this has to come before the kind is overwritten.
// Clearing patch->item hands the geometry over: the caller still frees the patch, and must not use
// the old plane afterwards.
void ReplaceBasis(St_surface_entity* surface, St_surface_entity* patch, std::int32_t kind)
{
    st_free_entity(surface->kind, surface->item);
    surface->kind = kind;
    surface->item = patch->item;
    patch->item = nullptr;
}

}  // namespace

int g5r_cgm_build_planar_face_trim(St_surface_entity* surface,
                                   const std::vector<St_composite_curve*>& loops, double box[4],
                                   const g5r_CgmPlanarTrimOptions& options,
                                   g5r_CgmPlanarTrimResult& result)
{
    // Reset before any early return, so a caller may read the flags even after -1.
    result = g5r_CgmPlanarTrimResult{};
    if (!surface || surface->kind != 201 || !surface->item || loops.empty() || !loops[0]) {
        return -1;
    }
    auto* plane = static_cast<St_plane*>(surface->item);
    St_transformation* placement = st_new_transformation();
    if (!st_transformation_from_axis2_placement(plane->position, placement)) {
        st_free_entity(22, placement);
        return -1;
    }
    // The loops are in the plane's own lengths.
    placement->scale = 1;

    // A copy, because box itself is overwritten with the unit range once the loops are mapped.
    const double source[4] = {box[0], box[1], box[2], box[3]};
    const double unit[4] = {0, 1, 0, 1};
    for (St_composite_curve* loop : loops) {
        const std::int32_t n = st_composite_segment_count(loop);
        for (std::int32_t i = 0; i < n; ++i) {
            St_curve_entity* curve = st_composite_segment_curve(loop, i);
            // A segment without a usable curve only clears the flag; the patch is still sized from
            // the remaining segments.
            if (!curve || !curve->item || curve->kind == -155) {
                result.rebuildable = 0;
                continue;
            }
            if (options.mapLoops) g5r_cgm_map_curve_to_box(curve, source, unit);
        }
    }
    std::copy(unit, unit + 4, box);

    double range[4];
    if (!LoopRange(loops[0], range)) {
        st_free_entity(22, placement);
        return -1;
    }
    // One range for both axes: x 0..10 with y 2..5 gives lo 0 and hi 10.
    const double lo = std::min(range[0], range[2]);
    const double hi = std::max(range[1], range[3]);
    // Either the combined range ends at plus and minus the half side, or one side alone is wide
    // enough: a rectangle of 60000 by 10 counts as unbounded too.
    if (st_composite_segment_count(loops[0]) <= kMaxUnboundedSegments &&
        ((std::fabs(lo + kUnboundedHalfSide) < kTiny &&
          std::fabs(hi - kUnboundedHalfSide) < kTiny) ||
         range[1] - range[0] >= kUnboundedWidth || range[3] - range[2] >= kUnboundedWidth)) {
        result.largePlane = 1;
    }

    std::int32_t kind = 236;
    if (options.squareBox) {
        kind = 232;
        box[0] = box[2] = lo;
        box[1] = box[3] = hi;
        const double square[4] = {lo, hi, lo, hi};
        for (St_composite_curve* loop : loops) {
            const std::int32_t n = st_composite_segment_count(loop);
            for (std::int32_t i = 0; i < n; ++i) {
                g5r_cgm_map_curve_to_box(st_composite_segment_curve(loop, i), unit, square);
            }
        }
    } else {
        // A margin of one percent of the width on each side keeps the loop off the patch's border:
        // x 0..200 becomes -2..202.
        const double dx = range[1] - range[0], dy = range[3] - range[2];
        box[0] = range[0] - dx / 100;
        box[1] = range[1] + dx / 100;
        box[2] = range[2] - dy / 100;
        box[3] = range[3] + dy / 100;
    }

    St_surface_entity* patch = st_make<St_surface_entity>();
    g5r_cgm_new_parameter_plane(patch, box[0], box[1], box[2], box[3]);
    st_transform_entity(placement, patch->kind, patch->item, kStTransformForward);
    st_free_entity(22, placement);

    // The answer may drop to 0 below while result.largePlane stays set, so the caller can still
    // mark the face.
    int answer = result.largePlane;
    if (options.keepPlane && options.squareBox) {
        if (!result.largePlane) {
            const auto* net = static_cast<const St_bspline_surface*>(patch->item);
            const St_coords* first = net->grid[0][0];
            // The patch is already in space here, so its two edges from the first pole give the
            // plane's extents, and that pole becomes the plane's location.
            plane->first = Distance(first, net->grid[1][0]);
            plane->second = Distance(first, net->grid[0][1]);
            if (plane->position && plane->position->location) {
                plane->position->location->x = first->x;
                plane->position->location->y = first->y;
                plane->position->location->z = first->z;
            }
        }
        answer = 0;
    } else if (options.keepPlane) {
        // A bounded plane is replaced in any case; an unbounded one stays only from version 8 on.
        // With version 7 it is replaced and the answer remains 1.
        if (!result.largePlane || options.specVersion < 8) {
            ReplaceBasis(surface, patch, kind);
        } else {
            answer = 0;
        }
    } else {
        ReplaceBasis(surface, patch, kind);
    }
    // Frees the patch's geometry as well, unless ReplaceBasis has taken it.
    st_free_surface_entity(patch);
    return answer;
}
