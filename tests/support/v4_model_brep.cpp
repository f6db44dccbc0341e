/*
 * Builds test solids as faces, loops and coedges on top of a V4 model. The shape functions make
 * curves and supports, then hand each face to V4BrepBuilder, which appends it to flat integer
 * tables. Faces are joined only by using the same curve id, so an edge must be registered once and
 * reused. solid() comes last: it pairs the coedges of each curve and stores the tables on one
 * entity, so faces or colours added later do not reach it.
 */
#include "tests/support/v4_model_brep.h"

#include <cmath>
#include <map>

namespace rivu::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

V4Point Add(const V4Point& a, const V4Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

V4Point Sub(const V4Point& a, const V4Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double Dot(const V4Point& a, const V4Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A plane support with orthonormal axes and the (u, v) of its points.
struct PlaneFrame {
    V4Point origin, u, v;
    std::array<double, 2> uv(const V4Point& p) const
    {
        // Dot products give the plane coordinates only because u and v are orthonormal; scaled or
        // skewed axes would need a real solve.
        const V4Point d = Sub(p, origin);
        return {Dot(d, u), Dot(d, v)};
    }
};

// The parameter line runs from a to b, so pass the points in the order the loop walks them,
// whatever the direction of the curve in space.
V4EdgeCurve Straight(const PlaneFrame& f, const V4Point& a, const V4Point& b)
{
    const auto p = f.uv(a), q = f.uv(b);
    return v4_straight_edge(p[0], p[1], q[0], q[1]);
}

// The (u, v) curve of circle arcs lying in a plane whose axes are x and y:
// one cubic segment per arc piece, in the direction given.
V4EdgeCurve ArcParam(const PlaneFrame& f, double r,
                     const std::vector<std::array<double, 2>>& pieces, const V4Point& centre)
{
    V4EdgeCurve c;
    for (const auto& piece : pieces) {
        // The arc is computed in model x and y and then moved to the frame's origin. Only the
        // constant coefficients change, since a shift leaves the shape alone. This holds just for
        // frames whose u is x and whose v is y.
        const V4Segment s = v4_arc_segment(r, piece[0], piece[1], 0, centre);
        V4EdgeSegment e;
        e.u = s.x;
        e.v = s.y;
        e.u[0] -= f.origin[0];
        e.v[0] -= f.origin[1];
        e.samples = 9;
        c.segments.push_back(e);
    }
    return c;
}

// Quarter pieces of the turn from a0 to a1 (radians), in that direction.
std::vector<std::array<double, 2>> Pieces(double a0, double a1, int count)
{
    // The step is signed, so a0 > a1 gives pieces that run backwards: from 2 pi to 0 in 4, the
    // first is {2 pi, 3 pi / 2}. Each end uses the same formula as the next start, so neighbours
    // meet exactly.
    std::vector<std::array<double, 2>> out;
    for (int i = 0; i < count; ++i)
        out.push_back({a0 + (a1 - a0) * i / count, a0 + (a1 - a0) * (i + 1) / count});
    return out;
}

// A wall patch, cubic along the arc and linear in height. Coefficients 0 to 3 are the arc's powers
// of u at the base height centre[2]; number 4 is the first one times v.
V4Patch SidePatch(double r, double a0, double a1, double h, const V4Point& centre)
{
    const V4Segment s = v4_arc_segment(r, a0, a1, centre[2], centre);
    V4Patch p;
    p.u_order = 4;
    p.v_order = 2;
    p.coefficients.assign(8, V4Point{0, 0, 0});
    for (int a = 0; a < 4; ++a)
        p.coefficients[static_cast<size_t>(a)] = {
            s.x[static_cast<size_t>(a)], s.y[static_cast<size_t>(a)], s.z[static_cast<size_t>(a)]};
    // Adds v * h to z alone: with h = 10, v = 0.5 lies 5 above the base. The other v terms stay 0,
    // which keeps the wall upright.
    p.coefficients[4] = {0, 0, h};
    return p;
}

}  // namespace

// Approximates an arc by one cubic, first as Bezier points and then as power coefficients. The
// height is z; centre[2] is not used. Keep the sweep to about a quarter turn, as the error grows
// quickly with the angle.
V4Segment v4_arc_segment(double r, double a0, double a1, double z, const V4Point& centre)
{
    // The tangent length factor, about 0.5523 for a quarter turn. It is negative when a1 < a0,
    // which turns both tangents round, so clockwise arcs need no case of their own.
    const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4);
    const V4Point p0{centre[0] + r * std::cos(a0), centre[1] + r * std::sin(a0), z};
    const V4Point p3{centre[0] + r * std::cos(a1), centre[1] + r * std::sin(a1), z};
    const V4Point p1{p0[0] - k * r * std::sin(a0), p0[1] + k * r * std::cos(a0), z};
    const V4Point p2{p3[0] + k * r * std::sin(a1), p3[1] - k * r * std::cos(a1), z};
    V4Segment s;
    for (int c = 0; c < 3; ++c) {
        auto& out = c == 0 ? s.x : c == 1 ? s.y : s.z;
        // Coefficients of 1, t, t^2 and t^3. They add up to p3 at t = 1; for x with r = 1 from 0
        // to 90 degrees they are about 1, 0, -1.3431 and 0.3431, with sum 0.
        out = {p0[c], 3 * (p1[c] - p0[c]), 3 * (p0[c] - 2 * p1[c] + p2[c]),
               p3[c] - 3 * p2[c] + 3 * p1[c] - p0[c]};
    }
    return s;
}

V4BrepBuilder::V4BrepBuilder(V4ModelBuilder& model, int parts) : model_(model), parts_(parts) {}

// Returns the curve's place in the table, counted from 1, not its model entity. Coedges must carry
// this id.
int V4BrepBuilder::curve(int entity)
{
    curves_.push_back(entity);
    return static_cast<int>(curves_.size());
}

// Creates the face entity from its support and the (u, v) curves of its loops, then records the
// face, its loops and their coedges. Each coedge's curve must already have been registered with
// curve().
int V4BrepBuilder::face(const V4BrepFace& face)
{
    std::vector<std::vector<V4EdgeCurve>> params;
    for (const auto& loop : face.loops) {
        params.emplace_back();
        for (const V4BrepCoedge& c : loop) params.back().push_back(c.param);
    }
    const int entity = v4_face(model_, parts_, face.support, params);
    // The face's edges, loop after loop, are the coedges' own entities.
    const std::vector<int>& edges = model_.entity(entity).ints["edges"];
    const int row = static_cast<int>(faces_.size() / 4);
    faces_.insert(faces_.end(), {body_, entity, face.support, face.direction});
    // Runs on across the loops, because the entity's edge list is not divided by loop.
    size_t e = 0;
    for (const auto& loop : face.loops) {
        loops_.push_back(row);
        const int loop_id = static_cast<int>(loops_.size());
        for (const V4BrepCoedge& c : loop) {
            // A row of five: loop id, partner, direction, curve id and edge entity. The partner
            // stays 0 until solid() fills it in.
            coedges_.insert(coedges_.end(),
                            {loop_id, 0, c.direction, c.curve, e < edges.size() ? edges[e] : 0});
            ++e;
        }
    }
    return entity;
}

void V4BrepBuilder::face_colour(int face_entity, int colour)
{
    colours_.push_back(face_entity);
    colours_.push_back(colour);
}

int V4BrepBuilder::solid(int container, const V4Attributes& attributes)
{
    // Curve id to the coedges that use it, in the order they were added. Coedge numbers count from
    // 1, hence the c - 1 in the offsets.
    std::map<int, std::vector<int>> uses;
    const int count = static_cast<int>(coedges_.size() / 5);
    for (int c = 1; c <= count; ++c)
        uses[coedges_[static_cast<size_t>((c - 1) * 5 + 3)]].push_back(c);
    for (const auto& [curve, list] : uses) {
        // Two uses become each other's partner, and four uses make two pairs in order of creation.
        // A use left over, as beside a face left out of the cube, becomes its own partner.
        for (size_t i = 0; i < list.size(); i += 2) {
            const int a = list[i], b = i + 1 < list.size() ? list[i + 1] : list[i];
            coedges_[static_cast<size_t>((a - 1) * 5 + 1)] = b;
            coedges_[static_cast<size_t>((b - 1) * 5 + 1)] = a;
        }
    }
    const int id = model_.add_entity(container, 17, 2, {}, attributes);
    v4s::Entity& e = model_.entity(id);
    e.ints["brep_faces"] = faces_;
    e.ints["brep_loops"] = loops_;
    e.ints["brep_coedges"] = coedges_;
    e.ints["brep_curves"] = curves_;
    // The key is written only when a colour was set.
    if (!colours_.empty()) e.ints["face_colours"] = colours_;
    return id;
}

// Returns the face entities in the order of the sides table. A left-out face shifts those after
// it: with missing_face 2, element 2 is the back.
std::vector<int> v4_brep_cube(V4BrepBuilder& brep, double size, const V4Point& corner,
                              const V4CubeOptions& options)
{
    V4ModelBuilder& model = brep.model();
    const int parts = brep.parts();
    // The index bits choose the corner: bit 0 is x, bit 1 is y and bit 2 is z, so 5 is the far x,
    // near y, top corner.
    auto P = [&](int index) {
        return V4Point{corner[0] + size * (index & 1), corner[1] + size * ((index >> 1) & 1),
                       corner[2] + size * ((index >> 2) & 1)};
    };
    // One line per edge, from the corner of lower index to the higher.
    std::map<std::pair<int, int>, int> lines;
    // Gives the curve id and direction for walking from corner a to b. The first walk creates the
    // curve and the walk from the neighbouring face finds it again, whichever way round it asks.
    auto edge = [&](int a, int b) -> std::pair<int, int> {
        const int lo = std::min(a, b), hi = std::max(a, b);
        auto it = lines.find({lo, hi});
        if (it == lines.end()) {
            int entity = 0;
            // Only the edge between corners 4 and 5, shared by top and front, can be segmented.
            if (options.segmented_edge && lo == 4 && hi == 5) {
                const bool back = options.segmented_reversed;
                const V4Point p = P(back ? hi : lo), q = P(back ? lo : hi);
                const V4Point mid{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
                auto linear = [](const V4Point& from, const V4Point& to) {
                    return V4Segment{{from[0], to[0] - from[0]},
                                     {from[1], to[1] - from[1]},
                                     {from[2], to[2] - from[2]}};
                };
                // The edge is the last two segments, meeting at mid. This first one lies near
                // (100, 100, 100), so evaluating the block from its start gives points off the
                // edge.
                const V4Segment elsewhere = linear({100, 100, 100}, {101, 100, 100});
                entity =
                    v4_curve(model, parts,
                             v4_curve_block({elsewhere, linear(p, mid), linear(mid, q)}, 2, 0, 1));
            } else {
                entity = model.line(parts, P(lo), P(hi));
            }
            it = lines.emplace(std::make_pair(lo, hi), brep.curve(entity)).first;
        }
        // True when the walk follows the curve itself. Curves run from the lower corner to the
        // higher, except a reversed segmented edge, which runs from 5 to 4: the top's walk from 4
        // to 5 then gets -1 instead of 1.
        const bool along =
            options.segmented_edge && options.segmented_reversed && lo == 4 && hi == 5 ? a > b
                                                                                       : a < b;
        return {it->second, along ? 1 : -1};
    };
    struct Side {
        V4Point origin, u, v;
        int direction;
        int corners[4];
    };
    const double s = size;
    // Direction is 1 where u cross v points out of the cube; for the bottom it points up into it,
    // hence -1. Corners go counter-clockwise about the outward normal, so the two faces at an edge
    // walk it in opposite ways: the bottom goes 0 to 2, the left 2 to 0. Keep this when changing a
    // row.
    const Side sides[6] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1, {0, 2, 3, 1}},  // bottom
        {{0, 0, s}, {1, 0, 0}, {0, 1, 0}, 1, {4, 5, 7, 6}},   // top
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, {0, 1, 5, 4}},   // front
        {{0, s, 0}, {0, 0, 1}, {1, 0, 0}, 1, {2, 6, 7, 3}},   // back
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, {0, 4, 6, 2}},   // left
        {{s, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, {1, 3, 7, 5}},   // right
    };
    std::vector<int> faces;
    for (int i = 0; i < 6; ++i) {
        // The neighbours still create the edges of the left-out face, each then with a single use.
        if (i == options.missing_face) continue;
        const Side& side = sides[i];
        const PlaneFrame frame{Add(side.origin, corner), side.u, side.v};
        V4BrepFace face;
        face.direction = side.direction;
        // A parametric top spans the face: its (u, v) are the plane's over
        // the size.
        const bool patch = i == 1 && options.patch_top;
        if (patch) {
            V4PatchGrid grid;
            // The loop curves below take corner 4 as (0, 0), 5 as (1, 0), 6 as (0, 1) and 7 as (1,
            // 1), so the patch must be laid out the same way.
            grid.patches.push_back(v4_bilinear_patch(P(4), P(5), P(6), P(7)));
            face.support = v4_param_surface(model, parts, grid);
        } else {
            face.support = v4_plane(model, parts, frame.origin, side.u, side.v);
        }
        face.loops.emplace_back();
        for (int k = 0; k < 4; ++k) {
            const int a = side.corners[k], b = side.corners[(k + 1) % 4];
            const auto [curve, dir] = edge(a, b);
            V4EdgeCurve param = Straight(frame, P(a), P(b));
            if (patch) {
                const auto p = frame.uv(P(a)), q = frame.uv(P(b));
                param = v4_straight_edge(p[0] / size, p[1] / size, q[0] / size, q[1] / size);
            }
            face.loops.back().push_back({curve, dir, param});
        }
        const int entity = brep.face(face);
        // Colours are indexed by side, not by place in the returned list. A short list or a
        // negative entry leaves the side uncoloured.
        if (static_cast<size_t>(i) < options.colours.size() &&
            options.colours[static_cast<size_t>(i)] >= 0)
            brep.face_colour(entity, options.colours[static_cast<size_t>(i)]);
        faces.push_back(entity);
    }
    return faces;
}

// An upright cylinder on the origin with three faces: two discs and one wall closed by a seam.
// side_first changes only the order of the faces and their coedges, since the curves are
// registered before.
std::vector<int> v4_brep_cylinder(V4BrepBuilder& brep, double r, double h, bool side_first)
{
    V4ModelBuilder& model = brep.model();
    const int parts = brep.parts();
    const V4Point origin{0, 0, 0};
    // One closed curve of four quarter arcs, starting and ending at (r, 0), where the seam stands.
    auto circle = [&](double z) {
        std::vector<V4Segment> segments;
        for (const auto& p : Pieces(0, 2 * kPi, 4))
            segments.push_back(v4_arc_segment(r, p[0], p[1], z, origin));
        return brep.curve(v4_curve(model, parts, v4_curve_block(segments)));
    };
    const int bottom = circle(0), top = circle(h);
    const int seam = brep.curve(model.line(parts, {r, 0, 0}, {r, 0, h}));

    V4PatchGrid grid;
    // Each quarter takes one unit of u, so the wall runs from u = 0 to 4 and both ends lie on the
    // seam.
    grid.nu = 4;
    grid.nv = 1;
    for (const auto& p : Pieces(0, 2 * kPi, 4))
        grid.patches.push_back(SidePatch(r, p[0], p[1], h, origin));
    const int surface = v4_param_surface(model, parts, grid);

    const PlaneFrame low{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, high{{0, 0, h}, {1, 0, 0}, {0, 1, 0}};
    V4BrepFace bottom_face{v4_plane(model, parts, low.origin, low.u, low.v), -1, {}};
    // The coedge goes against the circle, so its (u, v) arcs must also run from 2 pi down to 0.
    bottom_face.loops.push_back({{bottom, -1, ArcParam(low, r, Pieces(2 * kPi, 0, 4), origin)}});
    V4BrepFace top_face{v4_plane(model, parts, high.origin, high.u, high.v), 1, {}};
    top_face.loops.push_back({{top, 1, ArcParam(high, r, Pieces(0, 2 * kPi, 4), origin)}});
    V4BrepFace side{surface, 1, {}};
    // Walks the (u, v) rectangle counter-clockwise. The seam appears twice, up at u = 4 and down
    // at u = 0, and solid() pairs these two uses of the one curve. The circles run opposite to
    // their uses in the discs.
    side.loops.push_back({{bottom, 1, v4_straight_edge(0, 0, 4, 0)},
                          {seam, 1, v4_straight_edge(4, 0, 4, 1)},
                          {top, -1, v4_straight_edge(4, 1, 0, 1)},
                          {seam, -1, v4_straight_edge(0, 1, 0, 0)}});
    std::vector<int> faces;
    if (side_first) faces.push_back(brep.face(side));
    faces.push_back(brep.face(bottom_face));
    faces.push_back(brep.face(top_face));
    if (!side_first) faces.push_back(brep.face(side));
    return faces;
}

// A block of a by b by h from the origin with an upright hole of radius r through it at (cx, cy).
// The circle must lie inside the a by b rectangle, which is not checked. Returns eight faces: the
// six sides, then the two halves of the hole's wall.
std::vector<int> v4_brep_holed_block(V4BrepBuilder& brep, double a, double b, double h, double cx,
                                     double cy, double r)
{
    V4ModelBuilder& model = brep.model();
    const int parts = brep.parts();
    auto P = [&](int index) {
        return V4Point{a * (index & 1), b * ((index >> 1) & 1), h * ((index >> 2) & 1)};
    };
    std::map<std::pair<int, int>, int> lines;
    // Shares each edge between its two faces by corner pair; the direction is 1 when walking from
    // the lower index to the higher.
    auto line = [&](int i, int j) -> std::pair<int, int> {
        const int lo = std::min(i, j), hi = std::max(i, j);
        auto it = lines.find({lo, hi});
        if (it == lines.end())
            it = lines.emplace(std::make_pair(lo, hi), brep.curve(model.line(parts, P(lo), P(hi))))
                     .first;
        return {it->second, i < j ? 1 : -1};
    };
    // The hole's half circles (degrees) and seams at angles 0 and 180.
    auto arc = [&](double z, double from, double to) {
        V4ConicFrame f;
        f.centre = {cx, cy, z};
        return brep.curve(v4_circle(model, parts, f, r, from, to));
    };
    // Each circle is cut into halves, so that every half is shared by exactly one flat face and
    // one half of the wall.
    const int b1 = arc(0, 0, 180), b2 = arc(0, 180, 360), t1 = arc(h, 0, 180),
              t2 = arc(h, 180, 360);
    // The seams stand where the half circles meet, and each is used by both wall halves, once up
    // and once down.
    const int s0 = brep.curve(model.line(parts, {cx + r, cy, 0}, {cx + r, cy, h}));
    const int s180 = brep.curve(model.line(parts, {cx - r, cy, 0}, {cx - r, cy, h}));
    const V4Point centre{cx, cy, 0};

    struct Side {
        V4Point origin, u, v;
        int direction;
        int corners[4];
    };
    const Side sides[6] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1, {0, 2, 3, 1}},
        {{0, 0, h}, {1, 0, 0}, {0, 1, 0}, 1, {4, 5, 7, 6}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, {0, 1, 5, 4}},
        {{0, b, 0}, {0, 0, 1}, {1, 0, 0}, 1, {2, 6, 7, 3}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, {0, 4, 6, 2}},
        {{a, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, {1, 3, 7, 5}},
    };
    std::vector<int> faces;
    for (int i = 0; i < 6; ++i) {
        const Side& side = sides[i];
        const PlaneFrame frame{side.origin, side.u, side.v};
        V4BrepFace face{v4_plane(model, parts, side.origin, side.u, side.v), side.direction, {}};
        face.loops.emplace_back();
        for (int k = 0; k < 4; ++k) {
            const int p = side.corners[k], q = side.corners[(k + 1) % 4];
            const auto [curve, dir] = line(p, q);
            face.loops.back().push_back({curve, dir, Straight(frame, P(p), P(q))});
        }
        if (i == 0) {
            // Clockwise about the outward normal -z: counter-clockwise from above.
            face.loops.push_back({{b1, 1, ArcParam(frame, r, Pieces(0, kPi, 2), centre)},
                                  {b2, 1, ArcParam(frame, r, Pieces(kPi, 2 * kPi, 2), centre)}});
        } else if (i == 1) {
            // The top's hole loop runs the other way from the bottom's: t2 from 360 to 180
            // degrees, then t1 from 180 to 0, so the halves join end to end.
            face.loops.push_back({{t2, -1, ArcParam(frame, r, Pieces(2 * kPi, kPi, 2), centre)},
                                  {t1, -1, ArcParam(frame, r, Pieces(kPi, 0, 2), centre)}});
        }
        faces.push_back(brep.face(face));
    }
    // The wall: eight patches round the hole, u from 0 to 8, v up.
    V4PatchGrid grid;
    grid.nu = 8;
    grid.nv = 1;
    // Eighths of a turn, so a half circle covers 4 units of u and the far seam lies at u = 4.
    for (const auto& p : Pieces(0, 2 * kPi, 8))
        grid.patches.push_back(SidePatch(r, p[0], p[1], h, centre));
    const int wall = v4_param_surface(model, parts, grid);
    // Both halves lie on the same surface. Its normal points away from the hole's axis and so into
    // the material, hence direction -1 and loops that run clockwise in (u, v).
    V4BrepFace w1{wall, -1, {}}, w2{wall, -1, {}};
    w1.loops.push_back({{s0, 1, v4_straight_edge(0, 0, 0, 1)},
                        {t1, 1, v4_straight_edge(0, 1, 4, 1)},
                        {s180, -1, v4_straight_edge(4, 1, 4, 0)},
                        {b1, -1, v4_straight_edge(4, 0, 0, 0)}});
    // The second half covers u from 4 to 8. It meets s0 at u = 8, the same line in space as u = 0,
    // where the first half uses it upwards.
    w2.loops.push_back({{s180, 1, v4_straight_edge(4, 0, 4, 1)},
                        {t2, 1, v4_straight_edge(4, 1, 8, 1)},
                        {s0, -1, v4_straight_edge(8, 1, 8, 0)},
                        {b2, -1, v4_straight_edge(8, 0, 4, 0)}});
    faces.push_back(brep.face(w1));
    faces.push_back(brep.face(w2));
    return faces;
}

}  // namespace rivu::test
