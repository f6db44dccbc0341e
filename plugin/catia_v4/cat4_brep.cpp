// The geometry of a V4 solid's faces and edges as host solid-import
// records: planes, lines and circles as analytic records, parametric patch
// surfaces and polynomial curves through the host's conversion to NURBS,
// conics through the plug-in's rational B-splines. Every length is
// multiplied by the builder's unit factor; directions, parameters and
// weights are not.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_block.h"
#include "plugin/catia_v4/cat4_brep_plugin.h"
#include "plugin/catia_v4/cat4_solid_builder.h"
#include "plugin/catia_v4/cat4_wire_plugin.h"
#include "plugin/shell/mc_tools.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// First and last control points this close make a closed curve or net.
constexpr double kClosedGap = 1e-4;
// A face's surface is cut and extended to its box widened by this.
constexpr double kBoxMargin = 0.03;
// A conic is cut to its range widened by this.
constexpr double kConicMargin = 0.01;
// Room for a conic's record (con2*).
constexpr size_t kConicRecord = 64;
// Largest order of a polynomial segment or patch taken (the host's solid
// import takes degrees up to 25).
constexpr int kMaxOrder = 26;
// Must stay within 32767, because SplineOf stores the number of segments in 16 bits.
constexpr int kMaxSegments = 10000;
constexpr int kMaxPatches = 100000;

// The result must not share memory with a or b, since each component is stored before the next one
// reads them.
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Norm(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The block padded with zeros to at least n doubles (fields a conversion
// reads past a short block are zero).
void PadBlock(std::vector<double>* block, size_t n)
{
    if (block->size() < n) block->resize(n, 0.0);
}

// The cartesian point of a control point: (x, y, z), or the host's
// weighted (w, w.x, w.y, w.z).
void Cartesian(const double* p, int dim, double out[3])
{
    if (dim == 4) {
        // A zero weight counts as 1, so the division is always defined.
        const double w = p[0] != 0 ? p[0] : 1.0;
        for (int c = 0; c < 3; ++c) out[c] = p[c + 1] / w;
    } else {
        for (int c = 0; c < 3; ++c) out[c] = c < dim ? p[c] : 0.0;
    }
}

// Distance between two control points after their weights are divided out. Weighted points can
// therefore coincide with different numbers: (1, 2, 0, 0) and (2, 4, 0, 0) are both the point (2,
// 0, 0).
double Gap(const double* a, const double* b, int dim)
{
    double pa[3], pb[3];
    Cartesian(a, dim, pa);
    Cartesian(b, dim, pb);
    const double d[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
    return Norm(d);
}

// Copies host control points into a record's array: (x, y, z) as they
// stand, (w, w.x, w.y, w.z) as (w.x, w.y, w.z, w).
void CopyPoint(const double* from, int dim, double* to)
{
    if (dim == 4) {
        to[0] = from[1];
        to[1] = from[2];
        to[2] = from[3];
        to[3] = from[0];
    } else {
        std::copy(from, from + dim, to);
    }
}

// Whether every row (u direction) or every column (v direction) of a net
// closes on itself.
bool NetClosed(const Cat4NurbsSurface& s, bool in_u)
{
    // The net is stored with u running fastest: point (u, v) is at v x n_u_pts + u. In a net of 4
    // x 3 points, the row v = 2 starts at point 8. A single pair of ends further apart than
    // kClosedGap makes the whole direction open.
    const size_t d = static_cast<size_t>(s.dim);
    if (s.n_u_pts < 1 || s.n_v_pts < 1) return false;
    if (in_u) {
        for (int v = 0; v < s.n_v_pts; ++v) {
            const double* row = s.pts.data() + static_cast<size_t>(v) * s.n_u_pts * d;
            if (Gap(row, row + static_cast<size_t>(s.n_u_pts - 1) * d, s.dim) > kClosedGap)
                return false;
        }
    } else {
        for (int u = 0; u < s.n_u_pts; ++u) {
            const double* a = s.pts.data() + static_cast<size_t>(u) * d;
            const double* b =
                s.pts.data() + (static_cast<size_t>(s.n_v_pts - 1) * s.n_u_pts + u) * d;
            if (Gap(a, b, s.dim) > kClosedGap) return false;
        }
    }
    return true;
}

ent ZeroEnt(std::int32_t kind)
{
    ent e;
    zero_ent(e);
    e.kind = kind;
    return e;
}

// Evaluates a host curve at t into six doubles, the point and then the tangent. The tangent is
// passed on as it comes, without being brought to unit length.
void EndAt(const ent& curve, double t, Cat4CurveEnd* end)
{
    double out[6] = {0, 0, 0, 0, 0, 0};
    eval_curve(&curve, t, 1, out);
    std::copy(out, out + 3, end->point);
    std::copy(out + 3, out + 6, end->tangent);
}

}  // namespace

// Loads the entity's type and block into the members that the Make methods read, then fills the
// geometry record for a plane (4) or a patch surface (5). Any other type leaves the record alone.
// The type is zeroed first, so one left by an earlier entity cannot pick the branch.
void CCat4SolidBuilder::ConvertSurface(int entity, int record, int direction,
                                       const Cat4FaceBox& box)
{
    type_ = 0;
    subtype_ = 0;
    cat4_fn().rdentype(entity, &type_, &subtype_);
    block_.clear();
    cat4_ReadBlock(entity, block_, Cat4BlockSize::kAtLeast500);
    if (type_ == 4)
        MakePlane(record, direction);
    else if (type_ == 5)
        MakePatchSurface(record, direction, box);
}

// The Make methods leave the curve's ends in start_ and end_, which are cleared here first so that
// no ends of an earlier curve remain. Both are handed out even when the result is false, so
// callers must look at the result before using them.
bool CCat4SolidBuilder::ConvertCurve(int entity, int record, Cat4CurveEnd* start, Cat4CurveEnd* end)
{
    type_ = 0;
    subtype_ = 0;
    cat4_fn().rdentype(entity, &type_, &subtype_);
    block_.clear();
    cat4_ReadBlock(entity, block_, Cat4BlockSize::kAtLeast500);
    start_ = Cat4CurveEnd();
    end_ = Cat4CurveEnd();
    const bool known = ConvertCurrentCurve(entity, record);
    *start = start_;
    *end = end_;
    return known;
}

bool CCat4SolidBuilder::ConvertCurrentCurve(int entity, int record)
{
    switch (type_) {
        case 2:
            return MakeLine(record);
        case 3:
            return MakeSplineEdge(record);
        case 20:
            return MakeCircle(record);
        // The three conic types share one route; the type goes along because it picks the
        // plug-in's conversion and the form stored in the record.
        case 21:
        case 22:
        case 23:
            return MakeConicEdge(entity, type_, record);
        default:
            return false;
    }
}

// The block goes by coordinate: each three doubles hold the origin's, u's and v's share of x, then
// of y, then of z. Only the origin is a length and takes the unit factor. The axis is u x v, so
// exchanging u and v would flip the plane's normal.
void CCat4SolidBuilder::MakePlane(int record, int direction)
{
    PadBlock(&block_, 9);
    const double* b = block_.data();
    const double origin[3] = {b[0] * unit_, b[3] * unit_, b[6] * unit_};
    const double u[3] = {b[1], b[4], b[7]}, v[3] = {b[2], b[5], b[8]};
    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_PLANE;
    std::copy(origin, origin + 3, g.plane.location);
    Cross(u, v, g.plane.axis);
    std::copy(u, u + 3, g.plane.ref_direction);
    g.plane.sense = direction == 1 ? 1 : 0;
}

// The block holds the two end parameters, the direction and then the origin. The unit factor is
// applied to the finished point, so the parameters stay in V4 units: with origin 0, direction (1,
// 0, 0), parameters 2 and 5 and a factor of 10, the ends lie at x = 20 and x = 50. The record's
// location is the start point, not the block's origin.
bool CCat4SolidBuilder::MakeLine(int record)
{
    PadBlock(&block_, 8);
    const double* b = block_.data();
    const double t0 = b[0], t1 = b[1];
    const double* d = b + 2;
    const double* o = b + 5;
    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_LINE;
    for (int c = 0; c < 3; ++c) {
        start_.point[c] = (o[c] + t0 * d[c]) * unit_;
        end_.point[c] = (o[c] + t1 * d[c]) * unit_;
        start_.tangent[c] = end_.tangent[c] = d[c];
        g.line.location[c] = start_.point[c];
        g.line.axis[c] = d[c];
    }
    return true;
}

// Gets centre, axes, radius and angles from the plug-in, then builds a temporary host arc whose
// only use is to evaluate the two ends. The record itself takes the centre and axes in model
// space, not in the view.
bool CCat4SolidBuilder::MakeCircle(int record)
{
    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_CIRCLE;
    const Cat4WireFunctions& wire = cat4_fn_wire();
    if (wire.con2cir == nullptr) return false;
    PadBlock(&block_, kConicRecord);
    double m[kConicRecord] = {};
    // The first nine doubles of the block are passed as the second argument and the conic's own
    // data starts after them. Padding the block beforehand gives the call a full record to read.
    status_ = wire.con2cir(block_.data() + 9, block_.data(), m);
    const double centre[3] = {m[9] * unit_, m[10] * unit_, m[11] * unit_};
    const double radius = m[12] * unit_;
    const double x[3] = {m[1], m[4], m[7]}, y[3] = {m[2], m[5], m[8]};
    double n[3];
    Cross(x, y, n);
    int16_t view = 0;
    bool found = false;
    // The host describes an arc inside a view, so a view for the circle's normal has to be found
    // before any angle can be worked out.
    find_view_k(n, &view, 1, &found);
    if (!found || radius == 0 || !std::isfinite(radius)) return false;

    double cv[3], nv[3], xv[3] = {0, 0, 0};
    world_to_view(centre, view, cv);
    world_to_view(n, view, nv);
    const double len = Norm(x);
    // An x direction of zero length leaves xv at zero and avoids dividing by it.
    if (len > 0) {
        const double xu[3] = {x[0] / len, x[1] / len, x[2] / len};
        world_to_view(xu, view, xv);
    }
    const double to_rad = 2 * kPi / 360;
    // The plug-in's angles are in degrees and are turned into radians here. Arcs from 30 to 90
    // degrees give from = 30 and sweep = 60 degrees; seen from behind they become -30 and -60.
    double from = m[13] * to_rad;
    double sweep = (m[14] - m[13]) * to_rad;
    // Seen from behind, the circle turns the other way in the view.
    if (nv[2] < 0) {
        from = -from;
        sweep = -sweep;
    }
    // The plug-in measures its angles from the circle's x direction and the host from the view's,
    // so the angle of x in the view is added. The sum may leave one turn and is brought back to
    // the range from 0 to 2 pi.
    double start = v_angle(xv) + from;
    restrict_angle(0, 2 * kPi, &start);

    ent arc = ZeroEnt(ENT_ARC);
    arc.attrib = host_state().main_attrib;
    std::copy(cv, cv + 3, arc.arc.c);
    arc.arc.r = radius;
    arc.arc.sa = start;
    arc.arc.sweep = sweep;
    arc.arc.view = view;
    EndAt(arc, 0, &start_);
    EndAt(arc, 1, &end_);

    std::copy(centre, centre + 3, g.circle.location);
    std::copy(n, n + 3, g.circle.axis);
    std::copy(x, x + 3, g.circle.ref_direction);
    g.circle.radius = radius;
    return true;
}

// The polynomial segments of V4 curve data: counts checked against the
// block, every record from segment 1 to the last used one.
bool CCat4SolidBuilder::ReadCurveData(CurveData* out) const
{
    const Cat4BlockView view(block_);
    int first = 0, last = 0;
    if (!view.Short(0, &first) || !view.Short(2, &last) || !view.Double(1, &out->t0) ||
        !view.Double(2, &out->t1))
        return false;
    if (first < 1 || last < first || last > kMaxSegments) return false;
    out->first = first;
    out->last = last;
    out->segments.clear();
    // The header takes four doubles; the segment records follow without gaps, each beginning with
    // its length and order as 16-bit integers.
    size_t at = 4;
    for (int k = 1; k <= last; ++k) {
        int length = 0, order = 0;
        if (!view.Short(at * sizeof(double), &length) ||
            !view.Short(at * sizeof(double) + 2, &order))
            return false;
        // The least length also guarantees that the walk moves forward with every record. The
        // order limit is checked before it sizes the buffers below.
        if (order < 1 || order > kMaxOrder || length < 1 + 3 * order) return false;
        Segment s;
        s.order = order;
        s.coefficients.assign(static_cast<size_t>(order) * 3, 0.0);
        std::vector<double> raw(static_cast<size_t>(order) * 3);
        if (!view.Doubles(at + 1, raw.size(), raw.data())) return false;
        // V4 stores all x coefficients, then all y, then all z, while the host wants them by
        // point. For order 2, x0 x1 y0 y1 z0 z1 becomes x0 y0 z0 x1 y1 z1.
        for (int i = 0; i < order; ++i)
            for (int c = 0; c < 3; ++c)
                s.coefficients[static_cast<size_t>(i) * 3 + c] =
                    raw[static_cast<size_t>(c * order + i)] * unit_;
        out->segments.push_back(std::move(s));
        // Advances by the record's own length, not by the coefficients read, because a record may
        // be longer than they need. This is also why segments before the first used one are read:
        // only their lengths tell where the next one starts.
        at += static_cast<size_t>(length);
    }
    return true;
}

namespace {

// A host spline of the given segments, zero-filled up to their largest
// order; coefficients in `storage`.
ent SplineOf(const std::vector<const std::vector<double>*>& segments,
             const std::vector<int>& orders, double t0, double t1, std::vector<double>* storage)
{
    ent sp = ZeroEnt(ENT_SPLINE);
    // There must be at least one segment. All segments share one stride, and zeros in the higher
    // coefficients do not change a polynomial: with orders 4 and 6 each segment takes 18 doubles,
    // of which the first fills 12.
    const int max_order = *std::max_element(orders.begin(), orders.end());
    storage->assign(segments.size() * static_cast<size_t>(max_order) * 3, 0.0);
    for (size_t s = 0; s < segments.size(); ++s)
        std::copy(
            segments[s]->begin(), segments[s]->end(),
            storage->begin() + static_cast<std::ptrdiff_t>(s * static_cast<size_t>(max_order) * 3));
    sp.sp.t0 = t0;
    sp.sp.t1 = t1;
    sp.sp.n_segs = static_cast<int16_t>(segments.size());
    sp.sp.order = static_cast<uint8_t>(max_order);
    sp.sp.dim = 3;
    // The entity only points into storage, so the caller must keep that vector alive and unchanged
    // while the spline is in use.
    sp.sp.coef = storage->data();
    return sp;
}

}  // namespace

bool CCat4SolidBuilder::SplineEnds(const ent& spline, double t0, double t1)
{
    EndAt(spline, t0, &start_);
    EndAt(spline, t1, &end_);
    return true;
}

// Makes one edge curve of all the segments, including those before the first used one; the
// parameter range leaves the unused ones out.
bool CCat4SolidBuilder::MakeSplineEdge(int record)
{
    CurveData curve;
    if (!ReadCurveData(&curve)) return false;
    std::vector<const std::vector<double>*> segments;
    std::vector<int> orders;
    for (const Segment& s : curve.segments) {
        segments.push_back(&s.coefficients);
        orders.push_back(s.order);
    }
    // On the host spline segment k covers the parameters k - 1 to k. With first = 2 and t0 = 0.25
    // the curve starts at 1.25; with last = 3 and t1 = 0.5 it ends at 2.5.
    const double t0 = curve.first + curve.t0 - 1, t1 = curve.last + curve.t1 - 1;
    std::vector<double> storage;
    const ent sp = SplineOf(segments, orders, t0, t1, &storage);
    SplineEnds(sp, t0, t1);
    StoreSldCurve(record, sp);
    return true;
}

// Turns one V4 edge into a chain of host edges, one for each used segment. The first segment takes
// the edge entry that already exists, and later ones add their own to the same loop with the same
// sense. Neighbouring edges share a vertex, so the chain has no gaps.
void CCat4SolidBuilder::MakeSegmentedEdge(const CurveData& curve)
{
    edge_.split = true;
    edge_.sub_edges.clear();
    ends_known_ = true;
    // The loop-edge relation AddEdge pushed opens the first group.
    const size_t group_start = t_.parents.size() - 1;
    int previous_end = -1;
    int used = 0;
    for (int k = curve.first; k <= curve.last; ++k, ++used) {
        const Segment& seg = curve.segments[static_cast<size_t>(k - 1)];
        int edge = edge_.edge;
        if (k != curve.first) {
            // The new entry's index is the present size of the table, so it has to be taken before
            // AddEntry.
            edge = static_cast<int>(t_.kinds.size());
            Relate(loop_index_, edge, sense_);
            AddEntry(SLD_EDGE);
        }
        edge_.sub_edges.push_back(edge);
        // Each segment is a spline of its own with parameters from 0 to 1, and only the outer two
        // are trimmed. For three segments with t0 = 0.25 and t1 = 0.5 the ranges are 0.25 to 1, 0
        // to 1 and 0 to 0.5.
        const double t0 = k == curve.first ? curve.t0 : 0.0;
        const double t1 = k == curve.last ? curve.t1 : 1.0;
        std::vector<double> storage;
        const ent sp = SplineOf({&seg.coefficients}, {seg.order}, t0, t1, &storage);
        Cat4CurveEnd a, b;
        EndAt(sp, t0, &a);
        EndAt(sp, t1, &b);
        if (k == curve.first) start_ = a;
        if (k == curve.last) end_ = b;
        StoreSldCurve(edge, sp);
        int v0 = 0, v1 = 0;
        if (k == curve.first) {
            // Only the chain's two outer ends go through VertexAt with the coedge. The joints
            // between segments get new vertices, each passed on as the next edge's start in
            // previous_end.
            v0 = VertexAt(coedge_, false, a.point, false);
            edge_.start = v0;
        } else {
            v0 = previous_end;
        }
        if (k == curve.last) {
            v1 = VertexAt(coedge_, true, b.point, false);
            edge_.end = v1;
        } else {
            v1 = NewVertex(b.point);
        }
        // The start must be related before the end, and nothing else may be pushed in between: the
        // reversal below counts on exactly three relations per segment in this order.
        Relate(edge, v0, 2);
        Relate(edge, v1, 2);
        previous_end = v1;
    }
    if (sense_ == 1) {
        // Against the curve: the segments' groups of three relations (loop-
        // edge, edge-start, edge-end) go in reverse order.
        for (int i = 0; i < used / 2; ++i) {
            // With 5 segments, groups 0 and 4 and groups 1 and 3 change places and group 2 stays.
            // Group 4 begins 12 relations after group_start.
            const size_t a = group_start + static_cast<size_t>(i) * 3;
            const size_t b = group_start + static_cast<size_t>(used - 1 - i) * 3;
            // The three arrays describe one relation at the same index, so they have to be swapped
            // together.
            for (size_t j = 0; j < 3; ++j) {
                std::swap(t_.parents[a + j], t_.parents[b + j]);
                std::swap(t_.children[a + j], t_.children[b + j]);
                std::swap(t_.senses[a + j], t_.senses[b + j]);
            }
        }
    }
}

// Converts a polynomial spline to NURBS and stores it in the record. The poles are copied into
// memory from blocks_, because the converted entity is released at the end.
void CCat4SolidBuilder::StoreSldCurve(int record, const ent& spline)
{
    ent nurbs = ZeroEnt(ENT_NURBS);
    status_ = convert_entity_to_nurbs(&spline, &nurbs);
    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_BCURVE;
    auto& c = g.bcurve;
    c.form = 1;
    // After a failed conversion the record keeps only its type and form.
    if (status_ != 0 || nurbs.kind != ENT_NURBS || nurbs.nb.data == nullptr) return;
    const nb_type& nb = nurbs.nb;
    c.degree = nb.degree;
    c.n_vertices = nb.n_poles;
    c.vertex_dim = nb.dim;
    // The flag bit 4 marks a curve that is not rational, hence the inverted test.
    c.is_rational = (nb.flags & 4) != 0 ? 0 : 1;
    c.is_periodic = 0;
    c.self_intersecting = 0;
    if (nb.n_poles > 0 && nb.n_knots > 0 && (nb.dim == 3 || nb.dim == 4)) {
        const size_t d = nb.dim;
        // The host keeps knots and poles in one array, knots first.
        const double* poles = nb.data + nb.n_knots;
        c.vertex = blocks_.Doubles(static_cast<size_t>(nb.n_poles) * d);
        for (int i = 0; i < nb.n_poles; ++i) CopyPoint(poles + i * d, nb.dim, c.vertex + i * d);
        // Measured on scaled poles, so the closing distance is in the builder's units, not in V4
        // units.
        c.is_closed =
            Gap(poles, poles + static_cast<size_t>(nb.n_poles - 1) * d, nb.dim) <= kClosedGap ? 1
                                                                                              : 0;
        c.n_knots = cat4_DistinctKnots(nb.data, nb.n_knots, &c.knots_mult, &c.knots, &c.knot_type,
                                       &blocks_);
    }
    release_ent_data(&nurbs);
}

// Works in two plug-in steps: the conic and its placement become a description, and the
// description becomes a rational B-spline of degree 2. That spline is cut near the used range and
// stored, and the ends are evaluated on it.
bool CCat4SolidBuilder::MakeConicEdge(int entity, int type, int record)
{
    (void)entity;
    const Cat4WireFunctions& wire = cat4_fn_wire();
    const auto con = type == 21 ? wire.con2ell : type == 22 ? wire.con2par : wire.con2hyp;
    if (con == nullptr || cat4_fn_brep().utcon2bs == nullptr) return false;
    PadBlock(&block_, kConicRecord);
    double desc[kConicRecord] = {};
    status_ = con(block_.data() + 9, block_.data(), desc);
    int n = 0;
    double points[3 * V4P_CONIC_BS_MAX_POINTS] = {}, weights[V4P_CONIC_BS_MAX_POINTS] = {};
    double knots[V4P_CONIC_BS_MAX_POINTS + 3] = {}, range[2] = {0, 0};
    status_ = cat4_fn_brep().utcon2bs(type, desc, &n, points, weights, knots, range);
    // A curve of degree 2 needs at least three control points, and n must fit the fixed arrays
    // because it sizes the copies below.
    if (status_ < 0 || n < 3 || n > V4P_CONIC_BS_MAX_POINTS) return false;

    // The host's rational form: (w, w.x, w.y, w.z), lengths scaled.
    std::vector<double> k(knots, knots + n + 3), p(static_cast<size_t>(n) * 4);
    // The plug-in gives plain points with separate weights, while the host wants the coordinates
    // already multiplied by the weight. A weight of 0.5, x = 10 and a factor of 2 give w = 0.5 and
    // w.x = 10; the weight itself is not scaled.
    for (int i = 0; i < n; ++i) {
        const double w = weights[i];
        p[static_cast<size_t>(i) * 4] = w;
        for (int c = 0; c < 3; ++c)
            p[static_cast<size_t>(i) * 4 + 1 + c] = w * points[i * 3 + c] * unit_;
    }
    const double t0 = range[0], t1 = range[1];
    bool cut = false;
    // An empty or reversed range leaves the curve uncut, as does a failed cut.
    if (t1 > t0) {
        int count = 0;
        std::vector<double> nk, np;
        if (cat4_RestrictCurve(&count, &nk, &np, t0 - kConicMargin, t1 + kConicMargin, 3, 4, n + 3,
                               k.data(), p.data()) == 0) {
            k = std::move(nk);
            p = std::move(np);
            // A curve of degree 2 has three more knots than control points, so the new number of
            // points follows from the knot count.
            n = count - 3;
            cut = true;
        }
    }
    // Knots and poles are joined in one array as the host expects. The vector owns the memory, so
    // this entity must not be passed to release_ent_data.
    std::vector<double> data(k);
    data.insert(data.end(), p.begin(), p.end());
    ent nurbs = ZeroEnt(ENT_NURBS);
    nurbs.nb.n_knots = static_cast<int16_t>(n + 3);
    nurbs.nb.n_poles = static_cast<int16_t>(n);
    nurbs.nb.degree = 2;
    nurbs.nb.dim = 4;
    nurbs.nb.flags = 0;
    // The entity keeps the exact range although its knots may reach kConicMargin further on both
    // sides.
    nurbs.nb.t0 = t0;
    nurbs.nb.t1 = t1;
    nurbs.nb.one = 1;
    nurbs.nb.data = data.data();

    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_BCURVE;
    auto& c = g.bcurve;
    c.degree = 2;
    c.n_vertices = n;
    c.vertex_dim = 4;
    c.is_rational = 1;
    c.form = type == 21 ? 4 : type == 22 ? 5 : 6;
    c.vertex = blocks_.Doubles(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i)
        CopyPoint(p.data() + static_cast<size_t>(i) * 4, 4, c.vertex + i * 4);
    // Only an ellipse that was not cut counts as closed and periodic; a cut one is stored as an
    // open arc.
    const bool whole_ellipse = type == 21 && !cut;
    c.is_periodic = whole_ellipse ? 1 : 0;
    c.is_closed = whole_ellipse ? 1 : 0;
    c.self_intersecting = 0;
    c.n_knots =
        cat4_DistinctKnots(k.data(), n + 3, &c.knots_mult, &c.knots, &c.knot_type, &blocks_);
    // Evaluated at the exact range, so the ends do not move out with the widened curve.
    EndAt(nurbs, t0, &start_);
    EndAt(nurbs, t1, &end_);
    return true;
}

// Checks and locates the V4 patches, rearranges their coefficients into one host patch surface and
// has the host convert it to NURBS. The net is then cut and extended to the face's box and copied
// into the record. A return while the patches are being checked leaves the record untouched.
void CCat4SolidBuilder::MakePatchSurface(int record, int direction, const Cat4FaceBox& box)
{
    const Cat4BlockView view(block_);
    int nu = 0, nv = 0;
    // The counts are 16-bit, so their product is at most 32767 x 32767 = 1073676289 and fits an
    // int before it is compared.
    if (!view.Short(0, &nu) || !view.Short(2, &nv) || nu < 1 || nv < 1 || nu * nv > kMaxPatches)
        return;
    struct Patch {
        size_t at;  // first coefficient
        int p, q;
    };
    std::vector<Patch> patches;
    size_t at = 4;
    int max_p = 1, max_q = 1;
    for (int i = 0; i < nu * nv; ++i) {
        int length = 0, p = 0, q = 0;
        const size_t byte = at * sizeof(double);
        if (!view.Short(byte, &length) || !view.Short(byte + 2, &p) || !view.Short(byte + 4, &q))
            return;
        if (p < 1 || q < 1 || p > kMaxOrder || q > kMaxOrder || length < 5 + 3 * p * q) return;
        // This check is what allows the copy below to index block_ directly, without the view's
        // bounds checks.
        if (at + 5 + static_cast<size_t>(3 * p * q) > view.doubles()) return;
        patches.push_back({at + 5, p, q});
        max_p = std::max(max_p, p);
        max_q = std::max(max_q, q);
        at += static_cast<size_t>(length);
    }
    // The host's patches: (i, j) at j x nu + i, the vector of u^a v^b at
    // b x max_p + a.
    const size_t per = static_cast<size_t>(max_p) * max_q * 3;
    // Every patch gets room for the largest orders, and the zeros stand for coefficients a lower
    // order lacks. For 2 x 3 patches with both orders at most 4, that is 48 doubles a patch and
    // 288 in all.
    std::vector<double> coef(per * static_cast<size_t>(nu * nv), 0.0);
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            // V4 lists the patches with v running fastest, the host with u running fastest. In a 2
            // x 3 surface, patch (1, 0) is the fourth of V4's (index 3) and the second of the
            // host's (index 1).
            const Patch& pt = patches[static_cast<size_t>(i * nv + j)];
            const size_t pq = static_cast<size_t>(pt.p) * pt.q;
            double* dst = coef.data() + per * static_cast<size_t>(j * nu + i);
            // The source holds all x, then all y, then all z. For p = q = 2, the y of u v is the
            // source's double 7; with max_p = 4 it goes to double (1 x 4 + 1) x 3 + 1 = 16 of the
            // host's patch.
            for (int b = 0; b < pt.q; ++b)
                for (int a = 0; a < pt.p; ++a)
                    for (int c = 0; c < 3; ++c)
                        dst[(static_cast<size_t>(b) * max_p + a) * 3 + c] =
                            block_[pt.at + c * pq + static_cast<size_t>(b) * pt.p + a] * unit_;
        }
    }
    ent surf = ZeroEnt(ENT_SURFACE);
    surf.attrib = host_state().main_attrib;
    surf.surf = mc_PatchSurfaceRecord(nu, nv, max_p, max_q);
    // Borrowed from the local vector, so only the converted surface is released below.
    surf.surf.patch.coef = coef.data();

    ent out = ZeroEnt(ENT_SURFACE);
    status_ = convert_entity_to_nurbs(&surf, &out);
    sld_geom_struct& g = t_.geom[static_cast<size_t>(record)];
    g.type = SLD_GEOM_TYPE_BSURF;
    auto& r = g.bsurf;
    r.form = 1;
    r.convexity = 1;
    r.sense = direction == 1 ? 1 : 0;
    if (status_ != 0 || out.surf.type != SURF_NURBS || out.surf.nurbs.knots == nullptr ||
        out.surf.nurbs.pts == nullptr) {
        release_ent_data(&out);
        return;
    }
    const auto& n = out.surf.nurbs;
    Cat4NurbsSurface s;
    s.n_u_knots = n.n_u_knots;
    s.n_v_knots = n.n_v_knots;
    s.n_u_pts = n.n_u_pts;
    s.n_v_pts = n.n_v_pts;
    s.dim = n.dim;
    s.u_degree = n.u_degree;
    s.v_degree = n.v_degree;
    // Knots and points are copied because the entity is released next, and because cutting and
    // extending may change their number. The u knots come first, then the v knots.
    s.knots.assign(n.knots, n.knots + n.n_u_knots + n.n_v_knots);
    s.pts.assign(n.pts, n.pts + static_cast<size_t>(n.n_u_pts) * n.n_v_pts * n.dim);
    const uint8_t flags = n.rat_flags;
    release_ent_data(&out);

    const bool closed_u = NetClosed(s, true), closed_v = NetClosed(s, false);
    const Cat4FaceBox wide{box.umin - kBoxMargin, box.umax + kBoxMargin, box.vmin - kBoxMargin,
                           box.vmax + kBoxMargin};
    // Only closed directions are cut; the extension that follows is applied whether or not there
    // was a cut.
    if (closed_u || closed_v) cat4_RestrictSurface(&s, wide, closed_u, closed_v);
    cat4_ExtendSurface(&s, wide.umin, wide.umax, wide.vmin, wide.vmax);

    r.u_degree = s.u_degree;
    r.v_degree = s.v_degree;
    r.n_u_vertices = s.n_u_pts;
    r.n_v_vertices = s.n_v_pts;
    r.vertex_dim = s.dim;
    // In the conversion's flags bit 1 marks a surface that is not rational, and bits 2 and 4 mark
    // it periodic in u and v.
    r.is_rational = (flags & 1) != 0 ? 0 : 1;
    r.is_u_periodic = (flags & 2) != 0 ? 1 : 0;
    r.is_v_periodic = (flags & 4) != 0 ? 1 : 0;
    // Tested again on the final net, since cutting or extending can open a direction that was
    // closed before.
    r.is_u_closed = NetClosed(s, true) ? 1 : 0;
    r.is_v_closed = NetClosed(s, false) ? 1 : 0;
    r.self_intersecting = 0;
    const size_t d = static_cast<size_t>(s.dim);
    r.vertex = blocks_.Doubles(d * static_cast<size_t>(s.n_u_pts) * s.n_v_pts);
    // The record wants v running fastest, so the net is transposed. In a net of 4 x 3 points, the
    // point u = 2, v = 1 moves from index 1 x 4 + 2 = 6 to 2 x 3 + 1 = 7.
    for (int u = 0; u < s.n_u_pts; ++u)
        for (int v = 0; v < s.n_v_pts; ++v)
            CopyPoint(s.pts.data() + (static_cast<size_t>(v) * s.n_u_pts + u) * d, s.dim,
                      r.vertex + (static_cast<size_t>(u) * s.n_v_pts + v) * d);
    r.n_u_knots = cat4_DistinctKnots(s.knots.data(), s.n_u_knots, &r.u_knots_mult, &r.u_knots,
                                     &r.u_knot_type, &blocks_);
    // The v knots begin right after the u knots, so the offset must be the number of u knots left
    // after cutting and extending.
    r.n_v_knots = cat4_DistinctKnots(s.knots.data() + s.n_u_knots, s.n_v_knots, &r.v_knots_mult,
                                     &r.v_knots, &r.v_knot_type, &blocks_);
}
