/*
 * Turns the B-spline curve kinds into NURBS curve records and cuts a piecewise Bezier curve into
 * single spans. Each converter checks the source first, then copies degree, count and points, then
 * writes knots with multiplicities, then weights. Nothing is written to the target until the
 * checks pass, so a refused source leaves it as it was. The knot and weight helpers read the
 * degree or count from the target, so the base copy has to come before them.
 */
#include "kit/records/st_bspline_nurbs.h"

#include <vector>

#include "kit/records/st_constructors.h"

namespace {

constexpr int32_t kMaxDegree = 64;

// A source that passes has a degree of 1 to 64, at least degree + 1 points and no null point. The
// callers rely on this when they divide by the degree and read through the point pointers.
bool base_is_valid(const St_bspline_curve* source)
{
    if (!source || source->degree < 1 || source->degree > kMaxDegree ||
        source->count < source->degree + 1 || !source->points)
        return false;
    for (int32_t i = 0; i < source->count; ++i)
        if (!source->points[i]) return false;
    return true;
}

// Makes a new array and new point records, so the target shares no points with the source.
void copy_base(const St_bspline_curve* source, St_bspline_curve* target)
{
    st_copy_header(&target->header, &source->header);
    target->degree = source->degree;
    target->count = source->count;
    target->points = st_new_ptr_array<St_coords>(source->count);
    for (int32_t i = 0; i < source->count; ++i) {
        const St_coords* p = source->points[i];
        target->points[i] = st_new_coords_xyz(p->x, p->y, p->z);
    }
    target->closed = source->closed;
    target->self_intersect = source->self_intersect;
}

// Both lists must have the same length, since the multiplicities are read by the index of the
// values. Each distinct knot is stored once with its multiplicity, not repeated.
void set_knots(St_bspline_curve* target, const std::vector<double>& values,
               const std::vector<int32_t>& multiplicities)
{
    const auto k = static_cast<int32_t>(values.size());
    target->knot_count = k;
    target->knots = st_new_value_array<double>(k);
    target->multiplicities = st_new_value_array<int32_t>(k);
    for (int32_t i = 0; i < k; ++i) {
        target->knots[i] = values[i];
        target->multiplicities[i] = multiplicities[i];
    }
}

// With equal weights the rational curve is the same as the plain B-spline. It needs target->count,
// which copy_base sets.
void unit_weights(St_bspline_curve* target)
{
    target->weights = st_new_value_array<double>(target->count);
    for (int32_t i = 0; i < target->count; ++i) target->weights[i] = 1.0;
}

// 0, 1, ..., N - d with multiplicities d + 1, 1, ..., 1, d + 1.
void quasi_uniform(St_bspline_curve* target)
{
    const int32_t d = target->degree;
    // For 7 points of degree 3 this is 4: knots 0, 1, 2, 3, 4 with multiplicities 4, 1, 1, 1, 4,
    // which add up to 11 = N + d + 1. As N is at least d + 1, last is at least 1 and the two end
    // knots stay distinct.
    const int32_t last = target->count - d;
    std::vector<double> values;
    std::vector<int32_t> multiplicities;
    for (int32_t k = 0; k <= last; ++k) {
        values.push_back(k);
        multiplicities.push_back(k == 0 || k == last ? d + 1 : 1);
    }
    set_knots(target, values, multiplicities);
}

}  // namespace

void st_bspline_curve_121_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target)
{
    if (!target || !base_is_valid(source)) return;
    copy_base(source, target);
    quasi_uniform(target);
    unit_weights(target);
}

void st_bspline_curve_122_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target)
{
    // N - 1 must be a multiple of d for the pieces to add up.
    if (!target || !base_is_valid(source) || (source->count - 1) % source->degree != 0) return;
    copy_base(source, target);
    const int32_t d = source->degree;
    // The number of interior knots. For 7 points of degree 3 it is 1, giving knots 0, 1, 2 with
    // multiplicities 4, 3, 4, again 11 in total.
    const int32_t s = (source->count - d - 1) / d;
    std::vector<double> values;
    std::vector<int32_t> multiplicities;
    for (int32_t k = 0; k <= s + 1; ++k) {
        values.push_back(k);
        // Multiplicity d at an interior knot makes the curve pass through the point where two
        // Bezier pieces meet.
        multiplicities.push_back(k == 0 || k == s + 1 ? d + 1 : d);
    }
    set_knots(target, values, multiplicities);
    unit_weights(target);
}

void st_bspline_curve_123_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target)
{
    if (!target || !base_is_valid(source) || source->count != source->degree + 1) return;
    copy_base(source, target);
    set_knots(target, {0.0, 1.0}, {source->degree + 1, source->degree + 1});
    unit_weights(target);
}

void st_bspline_curve_knots_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target)
{
    if (!target || !base_is_valid(source) || source->knot_count < 2 || !source->knots ||
        !source->multiplicities)
        return;
    copy_base(source, target);
    set_knots(
        target, std::vector<double>(source->knots, source->knots + source->knot_count),
        std::vector<int32_t>(source->multiplicities, source->multiplicities + source->knot_count));
    unit_weights(target);
}

void st_rational_bspline_curve_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target)
{
    if (!target || !base_is_valid(source) || !source->weights) return;
    copy_base(source, target);
    quasi_uniform(target);
    // The weights are copied one per point in place of the unit weights of the other kinds.
    target->weights = st_dup_values(source->weights, source->count);
}

int32_t st_bspline_curve_split_bezier(const St_bspline_curve* source, St_bspline_curve** pieces,
                                      int32_t capacity)
{
    if (!pieces || !base_is_valid(source) || (source->count - 1) % source->degree != 0) return 0;
    const int32_t d = source->degree;
    // For 7 points of degree 3 there are 2 pieces, made of points 0 to 3 and 3 to 6.
    const int32_t count = (source->count - d - 1) / d + 1;
    // Tested before any piece is created, so too small a capacity gives 0 and leaves the array
    // untouched.
    if (count > capacity) return 0;
    for (int32_t j = 0; j < count; ++j) {
        St_bspline_curve* piece = st_new_bspline_curve();
        st_copy_header(&piece->header, &source->header);
        piece->degree = d;
        piece->count = d + 1;
        // A part of a closed curve need not close itself, so the source's flag is not carried
        // over.
        piece->closed = 0;
        piece->self_intersect = 0;
        piece->points = st_new_ptr_array<St_coords>(d + 1);
        for (int32_t i = 0; i <= d; ++i)
            piece->points[i] = st_dup_coords(source->points[j * d + i]);
        pieces[j] = piece;
    }
    return count;
}
