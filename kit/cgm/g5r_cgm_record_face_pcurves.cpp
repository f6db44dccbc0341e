// The p-curves of a record-road face that the stream does not give as
// parameter-space geometry: a fin (155) whose equation is not one the
// reader knows is made from its edge's points on the face's surface. Also
// the clean-up of trimmed NURBS p-curves and the image test of the second
// surface read.
#include <algorithm>
#include <cmath>

#include "kit/cgm/g5r_cgm_face_trim.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_face_parts.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_curve_resample.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_pcurves.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_domain.h"
#include "kit/records/st_transform.h"

namespace {

// An absolute distance between knots, used both for p-curves read from the stream and for those
// made here on a cone.
constexpr double kCloseKnots = 0.00001;
constexpr double kHugeSpan = 1e10;
constexpr double kNearStart = 0.1;
constexpr double kResample = 0.001;
constexpr double kBelowStart = 0.01;
constexpr double kTwoPi = 6.283185307179586;
// Serves as a bare length for the sphere's frame vectors and, scaled by the height along the axis
// where that exceeds 1, as the smallest distance a point may have from the axis.
constexpr double kTiny = 1e-12;

// Owns a composite curve for the span of a step.
struct CompositeHolder {
    St_composite_curve* curve;
    explicit CompositeHolder(St_composite_curve* c) : curve(c) {}
    // A copied holder would release the same curve a second time, so copying is ruled out.
    CompositeHolder(const CompositeHolder&) = delete;
    CompositeHolder& operator=(const CompositeHolder&) = delete;
    ~CompositeHolder() { st_free_composite_curve(curve); }
};

// The returned reference owns the record from here on. Null in gives null out, so the result of a
// failed conversion or join can be passed straight through.
St_curve_entity* NurbsReference(St_bspline_curve* record)
{
    if (!record) return nullptr;
    St_curve_entity* reference = st_new_curve_entity();
    reference->kind = 126;
    reference->item = record;
    return reference;
}

// A composite of one segment holding a copy of the curve.
St_composite_curve* OneSegment(const St_curve_entity* curve)
{
    // The curve is copied, so the composite can be released without touching the caller's
    // polyline. The caller owns the composite; OnSurface hands it to a CompositeHolder.
    St_composite_curve* composite = st_new_composite_curve();
    composite->count = 1;
    composite->segments = st_new_ptr_array<void>(1);
    St_composite_curve_segment* segment = st_new_composite_curve_segment();
    segment->parent = st_new_curve_entity();
    st_copy_curve_entity(segment->parent, curve);
    composite->segments[0] = segment;
    return composite;
}

// The image of (u, v) on the plane, through its placement (scale
// included).
bool PlanePoint(const St_surface_entity* surface, double u, double v, St_coords& out)
{
    // The cast needs a surface of kind 201. A surface without its plane, or a placement that gives
    // no transformation, returns false; out then holds the plain (u, v, 0), so the return value
    // has to be checked before out is used.
    const auto* plane = static_cast<const St_plane*>(surface->item);
    St_transformation* t = st_new_transformation();
    const bool placed = plane && st_transformation_from_axis2_placement(plane->position, t);
    double x = u, y = v, z = 0;
    if (placed) st_transform_point(t, &x, &y, &z, kStTransformForward);
    st_free_entity(22, t);
    out.x = x;
    out.y = y;
    out.z = z;
    return placed;
}

// The plane's (u, v) of each point: its origin and the images of the unit
// steps give the plane's frame.
St_curve_entity* OnPlane(const St_surface_entity* plane, const St_curve_entity* polyline)
{
    // Any scale in the placement ends up in the lengths of the two steps a - o and b - o, so the
    // values found below are in the surface's own parameters and not in model lengths.
    St_coords o, a, b;
    if (!PlanePoint(plane, 0, 0, o) || !PlanePoint(plane, 1, 0, a) || !PlanePoint(plane, 0, 1, b))
        return nullptr;
    const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
    const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
    const double aa = ax * ax + ay * ay + az * az, bb = bx * bx + by * by + bz * bz;
    const double ab = ax * bx + ay * by + az * bz;
    // Each point solves two linear equations in u and v, built from dot products with the two
    // steps, so the steps need be neither of unit length nor perpendicular. This is the
    // determinant of that system; it vanishes when the steps are parallel.
    const double det = aa * bb - ab * ab;
    // The limit grows with the size of the steps, and the negated comparison also turns away a
    // NaN.
    if (!(std::fabs(det) > 1e-12 * std::max(1.0, aa * bb))) return nullptr;
    const auto* points = static_cast<const St_polyline*>(polyline->item);
    St_polyline* mapped = st_make<St_polyline>();
    mapped->count = points->count;
    mapped->points = st_new_ptr_array<St_coords>(points->count);
    for (std::int32_t i = 0; i < points->count; ++i) {
        const St_coords& p = *points->points[i];
        const double dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
        // With steps (2, 0, 0) and (0, 2, 0), aa and bb are 4, ab is 0 and det is 16. A point at
        // (3, 4, 0) from the origin has pa 6 and pb 8, which gives u = 6 * 4 / 16 = 1.5 and v = 8
        // * 4 / 16 = 2. An offset at right angles to the plane drops out of both products.
        const double pa = dx * ax + dy * ay + dz * az, pb = dx * bx + dy * by + dz * bz;
        mapped->points[i] =
            st_new_coords_xyz((pa * bb - pb * ab) / det, (pb * aa - pa * ab) / det, 0);
    }
    St_curve_entity* reference = st_new_curve_entity();
    reference->kind = 101;
    reference->item = mapped;
    int32_t spans = -1;
    // The NURBS record stands on its own, so the polyline of mapped points goes right after. A
    // failed conversion leaves null, which the caller reports.
    St_curve_entity* nurbs = NurbsReference(st_curve_to_bspline_ex(reference, &spans, 1.0));
    st_free_curve_entity(reference);
    return nurbs;
}

// The basis of a trimmed surface, or the surface itself.
const St_surface_entity* BasisOf(const St_surface_entity* surface)
{
    // Only one level is taken off: the basis is returned as it is, even if it is a trimmed surface
    // too.
    if (surface && surface->kind == 221 && surface->item)
        return static_cast<const St_rectangular_trimmed_surface*>(surface->item)->basis_surface;
    return surface;
}

// A B-spline of two knots whose ends differ in magnitude by 0.1 or less.
bool ShortSpline(const St_curve_entity* curve)
{
    // Knots 2 and 2.05 make a sliver, 0 and 1 do not. The knot range is measured and not the
    // length of the curve, so this test has to run before the pieces are brought to the range
    // 0..100.
    if (!curve || (curve->kind != 124 && curve->kind != 126) || !curve->item) return false;
    const auto* record = static_cast<const St_bspline_curve*>(curve->item);
    return record->knot_count == 2 && record->knots &&
           std::fabs(std::fabs(record->knots[0]) - std::fabs(record->knots[1])) <= 0.1;
}

const St_bspline_curve* Spline(const St_curve_entity* curve)
{
    // Both kinds hold the same record type. A record without control points also gives null, so
    // callers may index the first and last point, but each entry can still be null.
    if (!curve || (curve->kind != 124 && curve->kind != 126) || !curve->item) return nullptr;
    const auto* record = static_cast<const St_bspline_curve*>(curve->item);
    return record->count > 0 && record->points ? record : nullptr;
}

// Revolution p-curves run with u and v exchanged: u is compared with the
// surface's v start.
bool FirstPointBelow(const St_curve_entity* curve, double vStart)
{
    // With vStart 0, a first point at -0.005 is within the margin and stays; one at -0.5 counts as
    // below.
    const St_bspline_curve* record = Spline(curve);
    return record && record->points[0] && record->points[0]->x < vStart - kBelowStart;
}

bool LastPointBelow(const St_curve_entity* curve, double vStart)
{
    // Like the first point, this is the control point and not an evaluated end of the curve.
    const St_bspline_curve* record = Spline(curve);
    const St_coords* last = record ? record->points[record->count - 1] : nullptr;
    return last && last->x < vStart - kBelowStart;
}

void ShiftU(St_curve_entity* curve, double by)
{
    // Adding one amount to each control point moves a B-spline as a whole and leaves its shape and
    // knots alone. The points are changed in place, so the curve passed in must be one the caller
    // may alter; curves of other kinds stay as they are.
    const St_bspline_curve* record = Spline(curve);
    for (std::int32_t i = 0; record && i < record->count; ++i)
        if (record->points[i]) record->points[i]->x += by;
}

// Segments of a mapped loop joined into one NURBS curve, resampled and
// each converted first; the first segment alone when they do not join.
St_curve_entity* Joined(St_composite_curve* loop)
{
    // This works on the loop itself, so the segments fetched below are the resampled ones.
    st_curve_resample(loop, kResample);
    const std::int32_t n = st_composite_segment_count(loop);
    std::vector<St_bspline_curve*> records;
    for (std::int32_t i = 0; i < n; ++i) {
        int32_t spans = -1;
        const St_curve_entity* curve = st_composite_segment_curve(loop, i);
        St_bspline_curve* record = curve ? st_curve_to_bspline_ex(curve, &spans, 1.0) : nullptr;
        if (record) records.push_back(record);
    }
    St_bspline_curve* joined = nullptr;
    // All or nothing: when one of two pieces has no NURBS form, records holds one entry against n
    // = 2 and nothing is joined, since half a curve would look like a whole one. The result is
    // then null, and g5r_cgm_join_mapped_pcurve falls back to a copy of a single piece.
    if (records.size() == static_cast<std::size_t>(n) && n > 0)
        joined = kit_iwapi_combine_curves(records.data(), static_cast<int32_t>(records.size()));
    // The converted pieces belong to this function and go whether or not the join worked.
    for (St_bspline_curve* record : records) st_free_bspline_curve(record);
    return NurbsReference(joined);
}

// The p-curve of the polyline on a surface other than a plane: projected
// onto the surface's NURBS form, else mapped onto a revolution or NURBS
// basis directly.
// The edge's points on a trimmed sphere in its own angles: latitude from
// the equator toward the axis (against it when the trim runs its latitudes
// so), longitude from the reference direction, each on the turn nearest the
// point before (the first on the turn the trim starts). Null for other
// surfaces and for a point on the axis, whose longitude says nothing.
St_curve_entity* OnSphere(const St_surface_entity* surface, const St_curve_entity* polyline)
{
    // A null from here is no failure of the whole mapping: OnSurface goes on with the projection
    // onto the NURBS form.
    if (!surface || surface->kind != 221 || !surface->item || !polyline || polyline->kind != 101 ||
        !polyline->item)
        return nullptr;
    const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    const St_surface_entity* basis = trimmed->basis_surface;
    if (!basis || basis->kind != 204 || !basis->item) return nullptr;
    const St_axis2_placement_3d* frame =
        static_cast<const St_elementary_surface*>(basis->item)->position;
    if (!frame || !frame->location || !frame->axis || !frame->ref_direction) return nullptr;
    const St_coords& o = *frame->location;
    double z[3] = {frame->axis->x, frame->axis->y, frame->axis->z};
    double x[3] = {frame->ref_direction->x, frame->ref_direction->y, frame->ref_direction->z};
    const double zn = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    if (!(zn > kTiny)) return nullptr;
    for (double& c : z) c /= zn;
    // The part of the reference direction along the axis is taken off and the rest brought to unit
    // length, so a direction not quite perpendicular to the axis still gives a square frame. One
    // parallel to the axis leaves no length and ends in null.
    const double along = x[0] * z[0] + x[1] * z[1] + x[2] * z[2];
    for (int c = 0; c < 3; ++c) x[c] -= along * z[c];
    const double xn = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (!(xn > kTiny)) return nullptr;
    for (double& c : x) c /= xn;
    // The cross product of z and x completes a right-handed frame, so longitude grows
    // counter-clockwise seen from the tip of the axis.
    const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                         z[0] * x[1] - z[1] * x[0]};
    const auto* in = static_cast<const St_polyline*>(polyline->item);
    if (in->count < 2 || !in->points) return nullptr;
    St_polyline* out = st_make<St_polyline>();
    out->count = in->count;
    out->points = st_new_ptr_array<St_coords>(in->count);
    St_curve_entity* result = st_new_curve_entity();
    result->kind = 101;
    result->item = out;
    double previous = 0;
    for (std::int32_t i = 0; i < in->count; ++i) {
        const St_coords* p = in->points[i];
        if (!p) return st_free_curve_entity(result);
        // Only the direction from the centre counts. The radius is not read, so a point slightly
        // off the sphere still gets its angles.
        const double d[3] = {p->x - o.x, p->y - o.y, p->z - o.z};
        const double h = d[0] * z[0] + d[1] * z[1] + d[2] * z[2];
        const double a = d[0] * x[0] + d[1] * x[1] + d[2] * x[2];
        const double b = d[0] * y[0] + d[1] * y[1] + d[2] * y[2];
        const double off = std::hypot(a, b);
        // The limit grows with the height above 1, so a point far up the axis is not given a
        // longitude made of rounding noise.
        if (!(off > kTiny * std::max(1.0, std::fabs(h)))) return st_free_curve_entity(result);
        // With h = 1, a = 0 and b = 1, off is 1, the latitude is 0.785 and the longitude 1.571. A
        // u_sense of 0 makes the latitude -0.785.
        double latitude = std::atan2(h, off);
        if (trimmed->u_sense == 0) latitude = -latitude;
        double longitude = std::atan2(b, a);
        // The first point takes the turn nearest the middle of the trim's
        // longitudes: one at the start of a part of a turn is then no tie
        // between two turns.
        const double near = i == 0 ? 0.5 * (trimmed->v_start + trimmed->v_end) : previous;
        // atan2 jumps by a whole turn at the half turn, which would tear the polyline. After a
        // point at 3.1, a raw -3.1 gives round(6.2 / 6.283) = 1 and becomes 3.183, a small step on
        // from its neighbour.
        longitude += kTwoPi * std::round((near - longitude) / kTwoPi);
        if (!std::isfinite(longitude)) return st_free_curve_entity(result);
        previous = longitude;
        out->points[i] = st_new_coords_xyz(latitude, longitude, 0);
    }
    // Still a polyline, with latitude in x and longitude in y; g5r_cgm_pcurve_from_edge_points
    // turns it into a NURBS curve.
    return result;
}

St_curve_entity* OnSurface(const St_surface_entity* surface, const St_curve_entity* polyline)
{
    if (St_curve_entity* angles = OnSphere(surface, polyline)) return angles;
    // Without a NURBS form the search ends here; the direct mapping further down is not tried.
    St_bspline_surface* form = st_surface_to_bspline_box(surface, nullptr);
    if (!form) return nullptr;
    St_surface_entity* copy = st_new_surface_entity();
    copy->kind = 236;
    copy->item = form;
    // The holders release both composites on each return below. The input stays alive past the
    // projection because the direct mapping reads it again.
    const CompositeHolder in(OneSegment(polyline));
    const CompositeHolder projected(st_new_composite_curve());
    kit_iwapi_project_curves_on_surface(projected.curve, in.curve, copy);
    st_free_surface_entity(copy);
    if (st_composite_segment_count(projected.curve) > 0) {
        // Only the first projected segment is used. It is copied out because its composite is
        // released on return.
        St_curve_entity* first = st_new_curve_entity();
        st_copy_curve_entity(first, st_composite_segment_curve(projected.curve, 0));
        return first;
    }
    const St_surface_entity* basis = BasisOf(surface);
    if (!basis || !basis->item) return nullptr;
    St_composite_curve* mapped = nullptr;
    // A basis of a kind other than 212 and 236 leaves mapped null, and the points then have no
    // p-curve.
    if (basis->kind == 212) {
        mapped = st_composite_curve_to_surface_pcurves_tol(
            static_cast<const St_revolution_surface*>(basis->item), in.curve, 1, 0, 1e-6);
    } else if (basis->kind == 236) {
        mapped = st_composite_curve_to_surface_pcurves_flag(
            static_cast<const St_bspline_surface*>(basis->item), in.curve, 1, 0);
    }
    // The join returns a curve of its own, so the mapped composite can be released when this
    // holder goes out of scope.
    const CompositeHolder result(mapped);
    const double vStart =
        surface->kind == 221
            ? static_cast<const St_rectangular_trimmed_surface*>(surface->item)->v_start
            : 0.0;
    return mapped ? g5r_cgm_join_mapped_pcurve(mapped, basis->kind == 212, vStart) : nullptr;
}

// Knot spans of a NURBS p-curve on a cone brought to 0..1 when huge, then
// close end knots merged until two knots are left or nothing changes.
void TidyOnCone(St_curve_entity* curve)
{
    // The curve must be of kind 126 and hold a record. A knot span of 2e10 is brought to 0..1, one
    // of 100 is left alone. This comes before the merging because the merge distance is absolute.
    auto* record = static_cast<St_bspline_curve*>(curve->item);
    if (record->knot_count >= 2 && record->knots) {
        const double span = record->knots[record->knot_count - 1] - record->knots[0];
        if (std::fabs(span) > kHugeSpan) {
            const double from[2] = {record->knots[0], record->knots[record->knot_count - 1]};
            const double to[2] = {0, 1};
            st_bspline_curve_reparametrize(curve, from, to);
        }
    }
    const double close = kCloseKnots;
    // Each pass removes at most the two end spans: bounded by the knots.
    for (int pass = 0; pass < 1000; ++pass) {
        record = static_cast<St_bspline_curve*>(curve->item);
        const std::int32_t before = record ? record->knot_count : 0;
        if (before <= 2) break;
        // The call receives the address of the pointer and may change it, so the curve is given
        // the pointer back at once, before the knot count is compared.
        st_nurbs_curve_remove_short_end_spans(&record, &close);
        curve->item = record;
        if (!record || record->knot_count == before) break;
    }
}

bool IsLine(const St_curve_entity* curve) { return curve && curve->kind == 100; }

double Distance(const St_coords& a, const St_coords& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The test is per coordinate, a box around the point and not a ball, so it can hold for a distance
// above 0.1.
bool Near(const St_coords& a, const St_coords& b)
{
    return std::fabs(a.x - b.x) <= kNearStart && std::fabs(a.y - b.y) <= kNearStart &&
           std::fabs(a.z - b.z) <= kNearStart;
}

}  // namespace

St_curve_entity* g5r_cgm_join_mapped_pcurve(St_composite_curve* mapped, bool revolution,
                                            double vStart)
{
    // Pieces are joined only when there are exactly two. A single piece, or three and more, give a
    // copy of the first. The mapped composite stays the caller's, but its pieces may be changed on
    // the way.
    const std::int32_t n = st_composite_segment_count(mapped);
    if (n < 1) return nullptr;
    const St_curve_entity* first = st_composite_segment_curve(mapped, 0);
    St_curve_entity* joined = nullptr;
    if (n == 2) {
        const St_curve_entity* second = st_composite_segment_curve(mapped, 1);
        // The second piece is tested first, so when both are slivers the first one stands.
        if (revolution && ShortSpline(second)) {
            // A sliver past the seam: the first piece is the curve.
        } else if (revolution && ShortSpline(first)) {
            first = second;
        } else if (revolution || mapped->self_intersect == 0) {
            if (revolution) {
                // Both pieces get the same knot range before the join. With vStart 0, a piece
                // starting at u = -0.5 then moves to 5.783, next to the end of a piece that
                // reaches the seam from the other side.
                const double hundred[2] = {0, 100};
                for (std::int32_t i = 0; i < 2; ++i) {
                    St_curve_entity* piece = st_composite_segment_curve(mapped, i);
                    st_bspline_curve_reparametrize(piece, nullptr, hundred);
                    if (FirstPointBelow(piece, vStart)) ShiftU(piece, kTwoPi);
                }
            }
            joined = Joined(mapped);
        }
    }
    // Reached with no join made or a join that failed. The piece is copied because the caller
    // releases the mapped composite.
    if (!joined && first) {
        joined = st_new_curve_entity();
        st_copy_curve_entity(joined, first);
    }
    // A piece left wholly before the revolution's start goes a turn on.
    if (revolution && joined && joined->kind == 124 && FirstPointBelow(joined, vStart) &&
        LastPointBelow(joined, vStart)) {
        // A joined curve has kind 126 and so does not come here; only a single copied piece of
        // kind 124 can. Both of its ends must lie below the start, so a piece that merely crosses
        // the start is left in place.
        ShiftU(joined, kTwoPi);
    }
    return joined;
}

bool g5r_cgm_fill_edge_points(g5r_CgmReader& reader, g5r_CgmCoedgeItem& item,
                              const St_curve_entity* curve3d)
{
    // Points already present are kept, which makes repeated calls cheap. A negative edge key skips
    // the object's point list and goes straight to the 3D curve.
    if (!item.points.empty()) return true;
    if (item.edge >= 0 && g5r_cgm_read_object_points(reader, item.edge, item.points)) return true;
    if (!curve3d || !curve3d->item) return false;
    St_polyline* polyline = st_make<St_polyline>();
    st_curve_points(curve3d, polyline);
    for (std::int32_t i = 0; i < polyline->count; ++i) {
        const St_coords* p = polyline->points[i];
        // The item gets copies of its own, because the sampled polyline is released below.
        if (p) item.points.push_back(st_new_coords_xyz(p->x, p->y, p->z));
    }
    st_free_entity(101, polyline);
    return !item.points.empty();
}

int g5r_cgm_edge_points_to_polyline(St_curve_entity* curve, g5r_CgmCoedgeItem& item)
{
    // The item's old 3D curve goes before the checks, so it is cleared on failure too, while the
    // target curve is then left untouched.
    st_free_curve_entity(item.curve);
    item.curve = nullptr;
    if (!curve || item.points.empty()) return 1;
    // The old content is released by its old kind, so this has to come before kind is overwritten.
    if (curve->item) st_free_entity(curve->kind, curve->item);
    const auto n = static_cast<std::int32_t>(item.points.size());
    St_polyline* polyline = st_make<St_polyline>();
    polyline->count = n;
    polyline->points = st_new_ptr_array<St_coords>(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const St_coords& p = *item.points[static_cast<std::size_t>(i)];
        polyline->points[i] = st_new_coords_xyz(p.x, p.y, p.z);
    }
    curve->kind = 101;
    curve->item = polyline;
    // The item holds a separate copy, so it and the caller's curve can be released independently.
    item.curve = st_new_curve_entity();
    st_copy_curve_entity(item.curve, curve);
    return 0;
}

void g5r_cgm_clean_pcurve(St_curve_entity* curve)
{
    if (!curve || !curve->item) return;
    if (curve->kind == kStKindTrimmedCurve) {
        auto* trimmed = static_cast<St_trimmed_curve*>(curve->item);
        St_curve_entity* basis = trimmed->basis_curve;
        // The cut reports success with 0. The first select of each trim must be a parameter and
        // the two must rise with sense 1: trims 0.2 and 0.8 are unwrapped, 0.8 and 0.2 keep the
        // curve trimmed.
        if (basis && basis->kind == 126 && basis->item &&
            kit_iwapi_trim_basis_curve(trimmed) == 0 && trimmed->sense == 1 &&
            trimmed->trim1[0].kind == kStTrimParameter &&
            trimmed->trim2[0].kind == kStTrimParameter &&
            trimmed->trim1[0].parameter() < trimmed->trim2[0].parameter()) {
            // The cut basis runs from trim to trim: it is the curve.
            basis = trimmed->basis_curve;
            auto* record = static_cast<St_bspline_curve*>(basis->item);
            // The trimmed curve's header carries the identity of the p-curve and would be lost
            // with the wrapper, so it goes over to the record first.
            st_copy_header(&record->header, &trimmed->header);
            curve->kind = 126;
            curve->item = record;
            // The record now belongs to curve. The basis is emptied so that releasing the trimmed
            // curve does not take the record with it.
            basis->item = nullptr;
            basis->kind = 0;
            st_free_entity(kStKindTrimmedCurve, trimmed);
        }
    }
    // The end spans are cleaned either on the curve itself, unwrapped just now or NURBS from the
    // start, or on the basis inside a curve that stayed trimmed.
    St_curve_entity* nurbs = curve;
    if (curve->kind == kStKindTrimmedCurve)
        nurbs = static_cast<St_trimmed_curve*>(curve->item)->basis_curve;
    if (!nurbs || nurbs->kind != 126 || !nurbs->item) return;
    auto* record = static_cast<St_bspline_curve*>(nurbs->item);
    const double close = kCloseKnots;
    st_nurbs_curve_remove_short_end_spans(&record, &close);
    nurbs->item = record;
}

St_curve_entity* g5r_cgm_pcurve_from_edge_points(const g5r_CgmCoedgeItem& item,
                                                 const St_surface_entity* surface,
                                                 std::int32_t surfaceType, std::string& why)
{
    if (item.points.empty()) {
        why = "its edge has no points";
        return nullptr;
    }
    if (!surface || (surface->kind != 201 && surface->kind != 221)) {
        why = "its surface is neither a plane nor a trimmed surface";
        return nullptr;
    }
    // The item is const, while making the polyline replaces the item's 3D curve, so the work is
    // done on a copy with its own points.
    g5r_CgmCoedgeItem copy;
    for (const St_coords* p : item.points)
        copy.points.push_back(st_new_coords_xyz(p->x, p->y, p->z));
    St_curve_entity* polyline = st_new_curve_entity();
    g5r_cgm_edge_points_to_polyline(polyline, copy);
    St_curve_entity* pcurve =
        surface->kind == 201 ? OnPlane(surface, polyline) : OnSurface(surface, polyline);
    st_free_curve_entity(polyline);
    if (!pcurve || !pcurve->item) {
        st_free_curve_entity(pcurve);
        why = "its edge's points do not map onto its surface";
        return nullptr;
    }
    // The sphere's angles arrive here as a polyline, and a mapped piece may be of kind 124; both
    // are converted. Lines are kept as they are.
    if (surface->kind == 221 && !IsLine(pcurve) && pcurve->kind != 126) {
        int32_t spans = -1;
        St_curve_entity* nurbs = NurbsReference(st_curve_to_bspline_ex(pcurve, &spans, 1.0));
        st_free_curve_entity(pcurve);
        pcurve = nurbs;
        if (!pcurve) {
            why = "its p-curve has no NURBS form";
            return nullptr;
        }
    }
    if (surface->kind == 221 && surfaceType == g5r_CgmType::Cone && pcurve->kind == 126)
        TidyOnCone(pcurve);
    // The item is checked again because the tidying on a cone can write a new record pointer into
    // the curve.
    if (pcurve->kind == 126 && pcurve->item)
        static_cast<St_bspline_curve*>(pcurve->item)->header.second_id = item.edge;
    return pcurve;
}

bool g5r_cgm_pcurve_starts_at(const St_surface_entity* surface, const St_curve_entity* pcurve,
                              const double faceBox[4], std::int32_t surfaceType,
                              const std::vector<St_coords*>& points, double& distance)
{
    // Set before the first exit, so a test that could not be made compares as farther than a real
    // distance.
    distance = 1e300;
    if (!surface || !pcurve || !pcurve->item || points.empty()) return false;
    // The exchange of u and v and the mapping to the target box change the curve, so they run on a
    // copy.
    St_curve_entity* copy = st_new_curve_entity();
    st_copy_curve_entity(copy, pcurve);
    double box[4] = {faceBox[0], faceBox[1], faceBox[2], faceBox[3]};
    double target[4] = {0, 1, 0, 1};
    std::int32_t swap = 0;
    // The face box goes in with a unit target range; swap comes back nonzero when u and v have to
    // be exchanged. The exchange comes before the mapping.
    g5r_cgm_prepare_surface_range(box, target, swap, surfaceType, false);
    if (swap != 0) st_curve_swap_uv(copy);
    g5r_cgm_map_curve_to_box(copy, box, target);
    St_curve_entity* image = st_new_curve_entity();
    kit_iwapi_project_curve_on_surface(surface, copy, image);
    bool found = false;
    if (image->item && static_cast<const St_bspline_curve*>(image->item)->count > 0) {
        St_coords start;
        st_curve_start_point(image, &start);
        const St_coords& first = *points.front();
        const St_coords& last = *points.back();
        // Both ends of the edge are accepted, so the direction of the points does not matter. The
        // distance is the straight line and the verdict is per coordinate: offsets of 0.09 in x, y
        // and z pass with a distance of 0.156.
        distance = std::min(Distance(start, first), Distance(start, last));
        found = Near(start, first) || Near(start, last);
    }
    st_free_curve_entity(image);
    st_free_curve_entity(copy);
    return found;
}
