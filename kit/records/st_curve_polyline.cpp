// Any curve reference as a polyline record.
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_vector.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void copy_points(St_polyline* polyline, St_coords* const* source, int32_t count)
{
    // The old points go before source is read, so source must not be the polyline's own array.
    polyline->points = st_free_ptr_array(polyline->points, polyline->count, st_release_coords);
    polyline->count = 0;
    if (!source || count < 1) return;
    polyline->points = st_new_ptr_array<St_coords>(count);
    if (!polyline->points) return;
    int32_t n = 0;
    // Null entries are passed over and the copies close up, so count can end up smaller than asked
    // for; the line case in points_of relies on this to notice a missing end.
    for (int32_t i = 0; i < count; ++i)
        if (source[i]) polyline->points[n++] = st_dup_coords(source[i]);
    polyline->count = n;
}

// Compares each axis by itself, not the distance: points 0.0009 apart on all three axes meet,
// although they are about 0.0016 apart.
bool meets(const St_coords* a, const St_coords* b)
{
    return std::fabs(a->x - b->x) <= 0.001 && std::fabs(a->y - b->y) <= 0.001 &&
           std::fabs(a->z - b->z) <= 0.001;
}

void reverse(St_polyline* p)
{
    for (int32_t i = 0, j = p->count - 1; i < j; ++i, --j) std::swap(p->points[i], p->points[j]);
}

// Both helpers need at least one point; composite_points sees to that by dropping empty parts.
const St_coords* first_of(const St_polyline* p) { return p->points[0]; }
const St_coords* last_of(const St_polyline* p) { return p->points[p->count - 1]; }

// The segments' polylines in chain order (a polyline running backwards is
// turned), joined with each joint point once.
void composite_points(const St_composite_curve* composite, St_polyline* polyline)
{
    std::vector<St_polyline*> parts;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* segment = composite->segment(i);
        if (!segment) continue;
        auto* part = st_make<St_polyline>();
        if (!part) continue;
        // Goes back through the general conversion, so a segment may itself be a composite curve.
        // The direction of a part is worked out below from its end points alone.
        st_curve_points(segment->parent, part);
        if (part->count > 0)
            parts.push_back(part);
        else
            st_free_polyline(part);
    }
    // The first part has no predecessor, so the second decides its direction. If the first runs
    // (1,0) to (0,0) and the second (1,0) to (2,0), the first one's start is what touches, and it
    // is reversed.
    if (parts.size() > 1) {
        St_polyline* p0 = parts[0];
        St_polyline* p1 = parts[1];
        if (!meets(last_of(p0), first_of(p1)) && !meets(last_of(p0), last_of(p1)) &&
            (meets(first_of(p0), first_of(p1)) || meets(first_of(p0), last_of(p1))))
            reverse(p0);
    }
    std::vector<St_coords*> all;
    for (size_t k = 0; k < parts.size(); ++k) {
        St_polyline* part = parts[k];
        // Later parts are turned only when their end, and not their start, touches the chain. A
        // part that touches with neither is added as it is, and the polyline runs straight across
        // the gap.
        if (k > 0 && !meets(all.back(), first_of(part)) && meets(all.back(), last_of(part)))
            reverse(part);
        // Two parts of 10 points that meet give 19 points.
        const bool skip_first = k > 0 && meets(all.back(), first_of(part));
        for (int32_t i = skip_first ? 1 : 0; i < part->count; ++i) all.push_back(part->points[i]);
    }
    // all only borrows the parts' points, so the copy has to be made before the parts are freed.
    copy_points(polyline, all.data(), static_cast<int32_t>(all.size()));
    for (St_polyline* part : parts) st_free_polyline(part);
}

// The curve converted to a NURBS curve and sampled; false when it cannot be.
bool converted_points(const St_curve_entity* curve, St_polyline* polyline, bool tolerant,
                      double tolerance, int mode)
{
    int32_t status = -1;
    St_bspline_curve* b = nullptr;
    // Sampling with a fixed count tries st_curve_to_bspline_ex first and turns to
    // st_curve_to_bspline only if that gives nothing; refinement to a tolerance goes straight to
    // the latter.
    if (!tolerant) {
        int32_t spans = -1;
        b = st_curve_to_bspline_ex(curve, &spans, 1.0);
        status = b ? 0 : -1;
    }
    if (!b) b = st_curve_to_bspline(curve, &status);
    if (!b || b->knot_count < 2 || !b->knots) {
        // Status 1 marks a curve that is not this function's to free; the same test guards the
        // release at the end.
        if (b && status != 1) st_free_bspline_curve(b);
        return false;
    }
    // The sampling functions take a curve reference, so the bare NURBS curve is wrapped in one for
    // the call.
    St_curve_entity* temporary = st_new_curve_entity();
    if (temporary) {
        temporary->kind = 126;
        temporary->item = b;
        const double t0 = b->knots[0];
        const double t1 = b->knots[b->knot_count - 1];
        if (tolerant)
            st_curve_polyline_adaptive(temporary, t0, t1, polyline, tolerance, mode);
        else
            st_curve_sample_points(temporary, t0, t1, polyline);
        // Freeing the reference would release its item too, so b is taken out first; its own
        // release is decided by status.
        temporary->item = nullptr;
        st_free_curve_entity(temporary);
    }
    if (status != 1) st_free_bspline_curve(b);
    return temporary != nullptr;
}

bool points_of(const St_curve_entity* curve, St_polyline* polyline, bool tolerant, double tolerance,
               int mode)
{
    const void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(item);
            St_coords* ends[2] = {line->start, line->end};
            copy_points(polyline, ends, 2);
            return polyline->count == 2;
        }
        case 101: {
            const auto* p = static_cast<const St_polyline*>(item);
            copy_points(polyline, p->points, p->count);
            return true;
        }
        case 111: {
            const auto* circle = static_cast<const St_conic*>(item);
            if (tolerant) {
                // The reference itself is evaluated over one full turn of angle, starting from the
                // three or more points of the coarse grid or as many as the options ask for.
                st_curve_polyline_adaptive(curve, 0.0, kTwoPi, polyline, tolerance, mode);
                return true;
            }
            St_frame f;
            if (!st_placement_frame(circle->position, &f)) return false;
            const double r = circle->first;
            double start[3];
            st_frame_point(f, r, 0.0, start);
            // Two separate points are made because the polyline takes both. As they meet, the arc
            // is a full turn: start, 11 inner points and end, 13 in all.
            st_circle_arc_points(circle, polyline, st_new_coords_from_array(start),
                                 st_new_coords_from_array(start), 1);
            return true;
        }
        case 112:
            st_ellipse_arc_to_polyline(polyline, static_cast<const St_conic*>(item), nullptr,
                                       nullptr);
            return true;
        case 122:
        case 124:
        case 126: {
            const auto* b = static_cast<const St_bspline_curve*>(item);
            double t0 = 0.0;
            double t1 = 0.0;
            if (curve->kind == 122) {
                if (b->degree < 1) return false;
                // Kind 122 is given a range without reading knots: the number of degree-sized
                // pieces, by integer division. Seven points of degree 3 give 3 / 3 + 1 = 2, so t
                // runs from 0 to 2.
                t1 = (b->count - b->degree - 1) / b->degree + 1;
            } else {
                if (b->knot_count < 2 || !b->knots) return false;
                t0 = b->knots[0];
                t1 = b->knots[b->knot_count - 1];
            }
            if (tolerant)
                st_curve_polyline_adaptive(curve, t0, t1, polyline, tolerance, mode);
            else
                st_curve_sample_points(curve, t0, t1, polyline);
            return true;
        }
        case 160:
            // Segments are converted through st_curve_points, so they get the fixed sample count
            // whether or not a tolerance was given.
            composite_points(static_cast<const St_composite_curve*>(item), polyline);
            return true;
        default:
            return converted_points(curve, polyline, tolerant, tolerance, mode);
    }
}

void fill(const St_curve_entity* curve, St_polyline* polyline, bool tolerant, double tolerance,
          int mode)
{
    if (!curve || !curve->item || !polyline) return;
    // A pair stands for one of its curves; the pair's own header is kept.
    const St_curve_entity* chosen = st_curve_pair_choice(curve);
    if (!chosen || !chosen->item) return;
    // A false answer leaves the polyline's header alone, which lets a caller see that nothing was
    // converted.
    if (points_of(chosen, polyline, tolerant, tolerance, mode))
        st_copy_header(&polyline->header, &curve->header);
}

}  // namespace

void st_curve_points(const St_curve_entity* curve, St_polyline* polyline)
{
    fill(curve, polyline, false, 0.0, 0);
}

void st_curve_points_tol(const St_curve_entity* curve, St_polyline* polyline, double tolerance,
                         int mode)
{
    fill(curve, polyline, true, tolerance, mode);
}
