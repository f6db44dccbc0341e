/*
 * Converts between points and parameters on lines and conics, and fills tables of evenly spaced
 * samples with their derivatives. A conic works in the frame of its placement: a point is
 * projected on the frame's axes to find its parameter, and an evaluated point is built along those
 * axes and mapped back. kStAbsent reports a parameter that cannot be found, but also the point at
 * angle 0 of a circle or ellipse, so callers must not treat it purely as a failure. Evaluators
 * return 0 when done and 1 when data is missing.
 */
#include "kit/records/st_conic_eval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/records/st_vector.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void offset_from(const St_frame& frame, const St_coords* point, double v[3])
{
    v[0] = point->x - frame.origin[0];
    v[1] = point->y - frame.origin[1];
    v[2] = point->z - frame.origin[2];
}

void cross3(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Null outputs are skipped, so a caller can ask for the point or the derivative alone.
void write(St_coords* point, const double p[3])
{
    if (!point) return;
    point->x = p[0];
    point->y = p[1];
    point->z = p[2];
}

void write(St_cartesian_point* v, const double d[3])
{
    if (!v) return;
    v->x = d[0];
    v->y = d[1];
    v->z = d[2];
}

// Point and derivative of O + a cos t X + b sin t Y.
int eval_ellipse_form(const St_kind_select* position, double a, double b, double t,
                      St_coords* point, St_cartesian_point* derivative)
{
    St_frame frame;
    if (!st_placement_frame(position, &frame)) return 1;
    // The circle and ellipse parameter functions give kStAbsent for the point at angle 0, and this
    // reads it back as 0.
    if (t == kStAbsent) t = 0.0;
    double p[3];
    double d[3];
    st_frame_point(frame, a * std::cos(t), b * std::sin(t), p);
    for (int i = 0; i < 3; ++i) d[i] = -a * std::sin(t) * frame.x[i] + b * std::cos(t) * frame.y[i];
    write(point, p);
    write(derivative, d);
    return 0;
}

// A count of 0 follows the size; 1 would place every point at t0 (a step of
// zero is used instead of a division by zero).
St_point_samples* sample_table(double t0, double t1, int count, double size, auto&& eval)
{
    // The wanted count is one sample per 0.001 of range times size, at most 300: a range of 0.25
    // on radius 1 gives about 250, a range of 1 gives 300. The limit comes before the cast, which
    // could otherwise overflow. With a positive size, a range that runs backwards gives 0 and so a
    // null table. An explicit count is not limited.
    if (count <= 0) {
        const double wanted = (t1 - t0) * size / 0.001;
        count = std::isfinite(wanted) && wanted > 0 ? static_cast<int>(std::min(wanted, 300.0)) : 0;
        count = std::min(count, 300);
    }
    if (count <= 0) return nullptr;
    St_point_samples* table = st_new_point_samples(3, count, true);
    if (!table || !table->points || !table->values) return st_free_point_samples(table);
    const double step = count > 1 ? (t1 - t0) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i) eval(t0 + i * step, table->points[i], table->values[i]);
    return table;
}

}  // namespace

double st_line_point_parameter(St_line* line, const St_coords* point)
{
    if (!line || !line->start || !point || !line->direction || !line->direction->orientation)
        return kStAbsent;
    St_cartesian_point* d = line->direction->orientation;
    // This changes the line's own direction record, so the line cannot be const; its length is
    // held apart in magnitude.
    st_normalize_in_place(d, 3);
    const double m = line->direction->magnitude;
    if (std::fabs(m) <= 1e-12) return 0.0;
    const double v[3] = {point->x - line->start->x, point->y - line->start->y,
                         point->z - line->start->z};
    // Projection on the direction in units of the magnitude: 6 along a direction of magnitude 2
    // gives 3, and a sideways offset has no effect.
    return (v[0] * d->x + v[1] * d->y + v[2] * d->z) / m;
}

double st_circle_point_parameter(const St_conic* circle, const St_coords* point)
{
    St_frame frame;
    if (!circle || !point || !st_placement_frame(circle->position, &frame)) return kStAbsent;
    double v[3];
    offset_from(frame, point, v);
    const double length = std::sqrt(st_dot3(v, v));
    // The centre has no angle: read it as the start of the circle.
    if (length <= 1e-12) return kStAbsent;
    // Rounding can push the cosine just past 1, where acos has no value, hence the clamp.
    const double c = std::clamp(st_dot3(v, frame.x) / length, -1.0, 1.0);
    // Angle 0 is reported as absent, as it is equally 2pi; angle_range in the conversions picks 0
    // for a start and 2pi for an end.
    if (std::fabs(1 - c) < 1e-8) return kStAbsent;
    if (std::fabs(c + 1) < 1e-8) return std::numbers::pi;
    double n[3];
    cross3(frame.x, v, n);
    // acos covers half a turn, and the side of the X axis decides the rest. A point on -Y has c =
    // 0 and a normal against Z, giving 2pi - pi/2 = 3pi/2.
    return st_dot3(n, frame.z) >= 0 ? std::acos(c) : kTwoPi - std::acos(c);
}

double st_ellipse_point_parameter(const St_conic* ellipse, const St_coords* point)
{
    St_frame frame;
    if (!ellipse || !point || !st_placement_frame(ellipse->position, &frame)) return kStAbsent;
    const double a = ellipse->first;
    const double b = ellipse->second;
    double v[3];
    offset_from(frame, point, v);
    const double x = st_dot3(v, frame.x);
    double n[3];
    cross3(frame.x, v, n);
    // The length of X cross v is the distance from the X axis; the side it lies on gives y its
    // sign.
    const double norm = std::sqrt(st_dot3(n, n));
    const double y = st_dot3(n, frame.z) > 0 ? norm : -norm;
    if (std::fabs(a - x) < 1e-8) return kStAbsent;
    if (std::fabs(a + x) < 1e-8) return std::numbers::pi;
    if (std::fabs(b - y) < 1e-8) return std::numbers::pi / 2;
    if (std::fabs(b + y) < 1e-8) return 3 * std::numbers::pi / 2;
    // A zero denominator (a degenerate semi-axis) gives the quarter turn.
    const double den = x * b;
    const double q = std::fabs(den) <= 1e-300 ? (y * a >= 0 ? 1.0 : -1.0) * std::numbers::pi / 2
                                              : std::atan((y * a) / den);
    // atan stays within a quarter turn either way, so the quadrant is restored here. With a = 2, b
    // = 1 and the point (-1.414, -0.707) the quotient is 1, q is pi/4 and the result 5pi/4.
    if (x < 0) return q + std::numbers::pi;
    return y > 0 ? q : q + kTwoPi;
}

double st_hyperbola_point_parameter(const St_conic* hyperbola, const St_coords* point)
{
    St_frame frame;
    if (!hyperbola || !point || !st_placement_frame(hyperbola->position, &frame)) return kStAbsent;
    if (std::fabs(hyperbola->second) <= 1e-12) return kStAbsent;
    double v[3];
    offset_from(frame, point, v);
    const double s = st_dot3(v, frame.y) / hyperbola->second;
    // Inverse of sinh, taken from the Y coordinate alone, so a point mirrored to the other branch
    // reads the same. s = 0.75 gives log(0.75 + 1.25) = 0.693.
    return std::log(s + std::sqrt(s * s + 1));
}

double st_parabola_point_parameter(const St_parabola* parabola, const St_coords* point)
{
    St_frame frame;
    if (!parabola || !point || !st_placement_frame(parabola->position, &frame)) return kStAbsent;
    if (std::fabs(parabola->focal_distance) <= 1e-12) return kStAbsent;
    double v[3];
    offset_from(frame, point, v);
    // Inverse of y = 2ft, ignoring x: y = 3 with f = 0.5 gives 3.
    return st_dot3(v, frame.y) / (2 * parabola->focal_distance);
}

int st_line_eval_point_derivative(St_line* line, double t, St_coords* point,
                                  St_cartesian_point* derivative)
{
    if (!line || !line->start || !line->direction || !line->direction->orientation) return 1;
    St_cartesian_point* d = line->direction->orientation;
    st_normalize_in_place(d, 3);
    const double m = line->direction->magnitude;
    const double p[3] = {line->start->x + t * m * d->x, line->start->y + t * m * d->y,
                         line->start->z + t * m * d->z};
    const double dv[3] = {m * d->x, m * d->y, m * d->z};
    write(point, p);
    write(derivative, dv);
    return 0;
}

int st_circle_eval_point_derivative(const St_conic* circle, double t, St_coords* point,
                                    St_cartesian_point* derivative)
{
    if (!circle) return 1;
    return eval_ellipse_form(circle->position, circle->first, circle->first, t, point, derivative);
}

int st_ellipse_eval_point_derivative(const St_conic* ellipse, double t, St_coords* point,
                                     St_cartesian_point* derivative)
{
    if (!ellipse) return 1;
    return eval_ellipse_form(ellipse->position, ellipse->first, ellipse->second, t, point,
                             derivative);
}

// On failure out keeps its old contents, so the return value has to be checked before it is read.
int st_hyperbola_eval_point(const St_conic* hyperbola, double t, double out[3])
{
    St_frame frame;
    if (!hyperbola || !st_placement_frame(hyperbola->position, &frame)) return 1;
    st_frame_point(frame, hyperbola->first * std::cosh(t), hyperbola->second * std::sinh(t), out);
    return 0;
}

int st_parabola_eval_point(const St_parabola* parabola, double t, double out[3])
{
    St_frame frame;
    if (!parabola || !st_placement_frame(parabola->position, &frame)) return 1;
    const double f = parabola->focal_distance;
    st_frame_point(frame, f * t * t, 2 * f * t, out);
    return 0;
}

St_point_samples* st_line_sample_table(St_line* line, double t0, double t1, int count)
{
    if (!line || !line->direction) return nullptr;
    const double size = line->direction->magnitude;
    if (count <= 0) {
        // An absent end gives no meaningful count; use the line's own ends.
        if (t0 == kStAbsent || t1 == kStAbsent) count = 2;
    }
    // Filled in after the count is settled, since the test above looks for the absent marks. The
    // line's own ends give the range, or 0 and 1 where they are missing.
    if (t0 == kStAbsent) t0 = line->start ? st_line_point_parameter(line, line->start) : 0.0;
    if (t1 == kStAbsent) t1 = line->end ? st_line_point_parameter(line, line->end) : 1.0;
    return sample_table(t0, t1, count, size, [line](double t, St_coords* p, St_cartesian_point* d) {
        st_line_eval_point_derivative(line, t, p, d);
    });
}

St_point_samples* st_circle_sample_table(const St_conic* circle, double t0, double t1, int count)
{
    if (!circle) return nullptr;
    return sample_table(t0, t1, count, circle->first,
                        [circle](double t, St_coords* p, St_cartesian_point* d) {
                            st_circle_eval_point_derivative(circle, t, p, d);
                        });
}

St_point_samples* st_ellipse_sample_table(const St_conic* ellipse, double t0, double t1, int count)
{
    if (!ellipse) return nullptr;
    // The first semi-axis alone sets the automatic count; the second has no say in it.
    return sample_table(t0, t1, count, ellipse->first,
                        [ellipse](double t, St_coords* p, St_cartesian_point* d) {
                            st_ellipse_eval_point_derivative(ellipse, t, p, d);
                        });
}

bool st_point_table_has_absent(const St_point_samples* table)
{
    // One absent coordinate is enough for true; null points are passed over and derivatives are
    // not looked at.
    if (!table || !table->points) return false;
    for (int i = 0; i < table->count; ++i) {
        const St_coords* p = table->points[i];
        if (!p) continue;
        for (double c : {p->x, p->y, p->z})
            if (std::fabs(c - kStAbsent) <= 1e-8) return true;
    }
    return false;
}
