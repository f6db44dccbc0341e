/*
 * Builds solids as flat tables and passes them to the host's import. A shell, face, loop, edge or
 * vertex is one row, known by its index, and parent, child and sense triples tie the rows
 * together. Vertices come before the edges that read their points, and a face hangs on the shell
 * that is current when it is made. Spline rows hold raw pointers into arrays that the SldTables
 * object owns. The functions at the end put together whole bodies, some with chosen defects, and
 * Import runs the host on the tables and copies out its verdict.
 */
#include "tests/support/host/sld_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rivu_test {

namespace {

void Put(double* out, const Xyz& v)
{
    std::copy(v.begin(), v.end(), out);
}

// A clamped knot vector on [0, 1] for `poles` poles of `degree`, as
// distinct knots and multiplicities (uniform inner knots).
void ClampedKnots(int degree, int poles, std::vector<double>* knots, std::vector<int32_t>* mults)
{
    // Poles must be at least degree + 1, or the multiplicities no longer add up to poles + degree
    // + 1. Five poles of degree 2 give two inner knots: 0, 1/3, 2/3, 1 with multiplicities 3, 1,
    // 1, 3, in total 8.
    const int inner = poles - degree - 1;
    knots->push_back(0);
    mults->push_back(degree + 1);
    for (int i = 1; i <= inner; ++i) {
        knots->push_back(static_cast<double>(i) / (inner + 1));
        mults->push_back(1);
    }
    knots->push_back(1);
    mults->push_back(degree + 1);
}

}  // namespace

// Matches the first of the three numbers that Import keeps for a fault.
int SldResult::Count(int32_t c) const
{
    return static_cast<int>(std::count_if(faults.begin(), faults.end(), [c](const auto& f) { return f[0] == c; }));
}

// Makes row 0 a shell, so the first row a caller adds has index 1.
SldTables::SldTables()
{
    Add(SLD_SHELL, sld_geom_struct{});
}

// Faces added from now on belong to this shell; earlier ones stay where they are.
int SldTables::Shell()
{
    shell_ = Add(SLD_SHELL, sld_geom_struct{});
    return shell_;
}

// Grows the four row arrays together, which keeps one index valid for them all, and returns that
// index as the row's handle.
int SldTables::Add(int32_t cls, const sld_geom_struct& g, uint8_t colour, bool flag)
{
    classes.push_back(cls);
    geom.push_back(g);
    colours.push_back(colour);
    flags.push_back(flag ? 1 : 0);
    return Size() - 1;
}

// The sense has a meaning between a loop and an edge: 0 runs along the edge, 1 against it. The
// other relations made here pass 2.
void SldTables::Relate(int parent, int child, int sense)
{
    parents.push_back(parent);
    children.push_back(child);
    senses.push_back(sense);
}

int SldTables::Vertex(const Xyz& p)
{
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_POINT;
    Put(g.point.x, p);
    return Add(SLD_VERTEX, g);
}

// Both vertices must be rows already and lie at different points, since the direction is divided
// by their distance. The line is fixed here: moving a vertex later doesn't move the edge.
int SldTables::LineEdge(int v0, int v1)
{
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_LINE;
    Put(g.line.location, {geom[v0].point.x[0], geom[v0].point.x[1], geom[v0].point.x[2]});
    for (int d = 0; d < 3; ++d) g.line.axis[d] = geom[v1].point.x[d] - geom[v0].point.x[d];
    const double n = std::sqrt(g.line.axis[0] * g.line.axis[0] + g.line.axis[1] * g.line.axis[1] +
                               g.line.axis[2] * g.line.axis[2]);
    for (double& a : g.line.axis) a /= n;
    const int e = Add(SLD_EDGE, g);
    Relate(e, v0, 2);
    Relate(e, v1, 2);
    return e;
}

// For a full circle the callers pass the same vertex twice, and it is then related twice.
int SldTables::CircleEdge(const Xyz& centre, const Xyz& axis, const Xyz& ref, double radius, int v0, int v1)
{
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_CIRCLE;
    Put(g.circle.location, centre);
    Put(g.circle.axis, axis);
    Put(g.circle.ref_direction, ref);
    g.circle.radius = radius;
    const int e = Add(SLD_EDGE, g);
    Relate(e, v0, 2);
    Relate(e, v1, 2);
    return e;
}

// r1 is the radius along ref and r2 the one across it, as the slanted cylinder uses them.
int SldTables::EllipseEdge(const Xyz& centre, const Xyz& axis, const Xyz& ref, double r1, double r2, int v0,
                           int v1)
{
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_ELLIPSE;
    Put(g.ellipse.location, centre);
    Put(g.ellipse.axis, axis);
    Put(g.ellipse.ref_direction, ref);
    g.ellipse.radius1 = r1;
    g.ellipse.radius2 = r2;
    const int e = Add(SLD_EDGE, g);
    Relate(e, v0, 2);
    Relate(e, v1, 2);
    return e;
}

int SldTables::BcurveEdge(int degree, const std::vector<Xyz>& poles, double weight, int v0, int v1)
{
    // This reference is used after the next emplace_back, and the row keeps a pointer to the data,
    // so doubles_ must be a container that leaves its elements in place when it grows.
    std::vector<double>& vertex = doubles_.emplace_back();
    // Homogeneous poles, with the coordinates multiplied by the weight: (1, 0, 1) with weight 2 is
    // stored as 2, 0, 2, 2. One weight shared by all poles leaves the curve's shape as it was.
    for (const Xyz& p : poles) vertex.insert(vertex.end(), {p[0] * weight, p[1] * weight, p[2] * weight, weight});
    std::vector<double>& knots = doubles_.emplace_back();
    std::vector<int32_t>& mults = ints_.emplace_back();
    ClampedKnots(degree, static_cast<int>(poles.size()), &knots, &mults);
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_BCURVE;
    g.bcurve.degree = degree;
    g.bcurve.n_vertices = static_cast<int32_t>(poles.size());
    g.bcurve.vertex_dim = 4;
    g.bcurve.is_rational = 1;
    g.bcurve.vertex = vertex.data();
    g.bcurve.n_knots = static_cast<int32_t>(knots.size());
    g.bcurve.knots = knots.data();
    g.bcurve.knots_mult = mults.data();
    const int e = Add(SLD_EDGE, g);
    Relate(e, v0, 2);
    Relate(e, v1, 2);
    return e;
}

// Uses the current shell, so a new Shell() has to be made before its faces.
int SldTables::Face(const sld_geom_struct& surface, uint8_t colour, bool flag)
{
    const int f = Add(SLD_FACE, surface, colour, flag);
    Relate(shell_, f, 2);
    return f;
}

// Edges are pairs of row and sense, and they are related in the order given, which is the order
// around the loop.
int SldTables::Loop(int face, const std::vector<std::pair<int, int>>& edges)
{
    const int l = Add(SLD_LOOP, sld_geom_struct{});
    Relate(face, l, 2);
    for (auto [e, s] : edges) Relate(l, e, s);
    return l;
}

namespace {

// Fills what the analytic surfaces have in common; the callers then set radii and sense in their
// own record.
sld_geom_struct Basis(int32_t type, const Xyz& location, const Xyz& axis, const Xyz& ref)
{
    sld_geom_struct g{};
    g.type = type;
    // Every analytic record starts with the same three vectors.
    Put(g.plane.location, location);
    Put(g.plane.axis, axis);
    Put(g.plane.ref_direction, ref);
    return g;
}

}  // namespace

sld_geom_struct SldTables::Plane(const Xyz& location, const Xyz& normal, const Xyz& ref, uint8_t sense)
{
    sld_geom_struct g = Basis(SLD_GEOM_TYPE_PLANE, location, normal, ref);
    g.plane.sense = sense;
    return g;
}

sld_geom_struct SldTables::Cyl(const Xyz& location, const Xyz& axis, const Xyz& ref, double radius, uint8_t sense)
{
    sld_geom_struct g = Basis(SLD_GEOM_TYPE_CYL, location, axis, ref);
    g.cyl.radius = radius;
    g.cyl.sense = sense;
    return g;
}

sld_geom_struct SldTables::Cone(const Xyz& location, const Xyz& axis, const Xyz& ref, double radius,
                                double sine_angle, uint8_t sense)
{
    // A negative sine makes the cone narrow along its axis, as in ConeTables.
    sld_geom_struct g = Basis(SLD_GEOM_TYPE_CONE, location, axis, ref);
    g.cone.radius = radius;
    g.cone.sine_angle = sine_angle;
    g.cone.sense = sense;
    return g;
}

sld_geom_struct SldTables::Sphere(const Xyz& centre, const Xyz& axis, const Xyz& ref, double radius, uint8_t sense)
{
    sld_geom_struct g = Basis(SLD_GEOM_TYPE_SPHERE, centre, axis, ref);
    g.sphere.radius = radius;
    g.sphere.sense = sense;
    return g;
}

sld_geom_struct SldTables::Torus(const Xyz& centre, const Xyz& axis, const Xyz& ref, double major,
                                 double minor, uint8_t sense)
{
    sld_geom_struct g = Basis(SLD_GEOM_TYPE_TORUS, centre, axis, ref);
    g.torus.major_radius = major;
    g.torus.minor_radius = minor;
    g.torus.sense = sense;
    return g;
}

sld_geom_struct SldTables::Bsurf(int degree, const std::vector<std::vector<Xyz>>& poles, uint8_t sense)
{
    // The outer index is u and the inner one v. There must be at least one row, and the rows must
    // be equally long, because the first sets the v count.
    const int nu = static_cast<int>(poles.size()), nv = static_cast<int>(poles[0].size());
    std::vector<double>& vertex = doubles_.emplace_back();
    // Homogeneous, the v index running fastest.
    for (const auto& row : poles)
        for (const Xyz& p : row) vertex.insert(vertex.end(), {p[0], p[1], p[2], 1.0});
    std::vector<double>& uk = doubles_.emplace_back();
    std::vector<double>& vk = doubles_.emplace_back();
    std::vector<int32_t>& um = ints_.emplace_back();
    std::vector<int32_t>& vm = ints_.emplace_back();
    ClampedKnots(degree, nu, &uk, &um);
    ClampedKnots(degree, nv, &vk, &vm);
    sld_geom_struct g{};
    g.type = SLD_GEOM_TYPE_BSURF;
    auto& s = g.bsurf;
    s.u_degree = s.v_degree = degree;
    s.n_u_vertices = nu;
    s.n_v_vertices = nv;
    s.vertex_dim = 4;
    s.is_rational = 1;
    s.vertex = vertex.data();
    s.n_u_knots = static_cast<int32_t>(uk.size());
    s.n_v_knots = static_cast<int32_t>(vk.size());
    s.u_knots = uk.data();
    s.v_knots = vk.data();
    s.u_knots_mult = um.data();
    s.v_knots_mult = vm.data();
    s.sense = sense;
    return g;
}

// Leaves the tables unchanged. Without colours, both the flags and the colours are passed as null.
SldResult SldTables::Import(int auto_repair, bool with_colours) const
{
    SldResult r;
    // If the call leaves the count at -1, the copying loop below doesn't run.
    int32_t unused = 0, n_faults = -1;
    int32_t* faults = nullptr;
    r.made = sld_import_solid(Size(), classes.data(), with_colours ? flags.data() : nullptr,
                              with_colours ? colours.data() : nullptr, static_cast<int>(parents.size()),
                              parents.data(), children.data(), senses.data(), geom.data(), auto_repair, 1,
                              &unused, &r.code, &n_faults, &faults);
    r.index = sld_import_error_index();
    // The faults come as one flat array of threes: fault 1 is at 3, 4 and 5. They are copied, so
    // the result doesn't depend on the host's array.
    for (int i = 0; i < n_faults && faults != nullptr; ++i)
        r.faults.push_back({faults[3 * i], faults[3 * i + 1], faults[3 * i + 2]});
    return r;
}

namespace {

// The side of a cylinder about a vertical axis, bounded by its circles at
// z = 0 and z = h and by a seam (or by the circles alone).
struct Side {
    // The rows of the bottom and top circles, which the caller needs for the loops of the
    // adjoining flat faces.
    int c0, c1;
};

Side CylinderSide(SldTables& t, double cx, double cy, double r, double h, uint8_t sense, bool seam)
{
    // Both vertices lie at +x from the axis, where the circles start, so the seam between them is
    // a vertical line.
    const int a0 = t.Vertex({cx + r, cy, 0}), a1 = t.Vertex({cx + r, cy, h});
    const Side s{t.CircleEdge({cx, cy, 0}, {0, 0, 1}, {1, 0, 0}, r, a0, a0),
                 t.CircleEdge({cx, cy, h}, {0, 0, 1}, {1, 0, 0}, r, a1, a1)};
    const int face = t.Face(SldTables::Cyl({cx, cy, 0}, {0, 0, 1}, {1, 0, 0}, r, sense));
    if (seam) {
        const int line = t.LineEdge(a0, a1);
        // One closed walk: around the bottom, up the seam, back around the top, down the seam. The
        // seam is used twice, once each way.
        t.Loop(face, {{s.c0, 0}, {line, 0}, {s.c1, 1}, {line, 1}});
    } else {
        // Without a seam nothing joins the circles, so each has to be a loop of its own.
        t.Loop(face, {{s.c0, 0}});
        t.Loop(face, {{s.c1, 1}});
    }
    return s;
}

}  // namespace

namespace {

// The faces of a cube by their corners (0-3 the bottom counter-clockwise
// seen from above, 4-7 above them) counter-clockwise about the outward
// normal, with that normal and a reference direction.
struct CubeFace {
    int c[4];
    Xyz n, r;
};
constexpr CubeFace kCubeFaces[6] = {
    {{0, 3, 2, 1}, {0, 0, -1}, {1, 0, 0}}, {{4, 5, 6, 7}, {0, 0, 1}, {1, 0, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}, {1, 0, 0}}, {{3, 7, 6, 2}, {0, 1, 0}, {1, 0, 0}},
    {{0, 4, 7, 3}, {-1, 0, 0}, {0, 1, 0}}, {{1, 2, 6, 5}, {1, 0, 0}, {0, 1, 0}}};

// The cube [lo, lo + s]^3 as a shell of its own, its faces pointing into
// it, or out of it when `turned`.
void AddCavity(SldTables& t, double lo, double s, bool turned)
{
    // Must come first, so that the faces below hang on the cavity's shell and not on the outer
    // one.
    t.Shell();
    const double a = lo, b = lo + s;
    const Xyz c[8] = {{a, a, a}, {b, a, a}, {b, b, a}, {a, b, a},
                      {a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}};
    int verts[8];
    for (int i = 0; i < 8; ++i) verts[i] = t.Vertex(c[i]);
    // Keyed by the two corners, the lower first, so the second face to reach an edge finds the row
    // made by the first.
    std::map<std::pair<int, int>, int> edges;
    for (const CubeFace& f : kCubeFaces) {
        // The plane keeps the cube's outward normal in both cases; the sense alone turns the face.
        const int face = t.Face(SldTables::Plane(c[f.c[0]], f.n, f.r, turned ? 1 : 0));
        // Counter-clockwise about the plane's normal, as every loop.
        std::vector<std::pair<int, int>> loop;
        for (int i = 0; i < 4; ++i) {
            const int from = f.c[i], to = f.c[(i + 1) % 4];
            const auto key = std::make_pair(std::min(from, to), std::max(from, to));
            auto it = edges.find(key);
            if (it == edges.end())
                it = edges.emplace(key, t.LineEdge(verts[key.first], verts[key.second])).first;
            // Edges run from the lower corner to the higher. The bottom 0, 3, 2, 1 gives the
            // senses 0, 1, 1, 1, because just the step from 0 to 3 goes upwards.
            loop.push_back({it->second, from < to ? 0 : 1});
        }
        t.Loop(face, loop);
    }
}

}  // namespace

// Builds a box of side s with a corner at the origin, one face at a time, and applies the options
// on the way. Those that alter finished geometry or add to it, such as the shifted corner, the
// cavity and the fin, come after the six faces.
SldTables BoxTables(double s, const BoxOptions& o)
{
    SldTables t;
    const Xyz v[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0},
                      {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    const CubeFace* faces = kCubeFaces;
    std::map<int, int> count;
    for (uint8_t c : o.colours) ++count[c];
    int dominant = 0;
    // Finds the colour used by most faces; on a tie the smallest wins, as the map is in ascending
    // order and the test is strict. Colours 1, 1, 2, 2, 3, 3 give 1. Faces of another colour get
    // the flag below.
    for (const auto& [c, n] : count)
        if (n > count[dominant]) dominant = c;
    int verts[8];
    for (int i = 0; i < 8; ++i) verts[i] = t.Vertex(v[i]);
    std::map<std::pair<int, int>, int> edges;
    // Returns the row of the edge between two corners. With own set it makes a new row and doesn't
    // record it, so the neighbouring faces never share it.
    const auto edge = [&](int a, int b, bool own) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = edges.find(key);
        if (it != edges.end() && !own) return it->second;
        int e;
        if (o.bcurve_edge && key == std::make_pair(4, 5)) {
            const Xyz mid{s / 2, 0, s};
            // The middle pole lies halfway between the corners, so the curve is still straight. It
            // runs from 4 to 5, like the line it replaces, so the senses in the loops hold.
            e = t.BcurveEdge(2, {v[4], mid, v[5]}, 2.0, verts[4], verts[5]);
        } else {
            e = t.LineEdge(verts[key.first], verts[key.second]);
        }
        if (!own) edges.emplace(key, e);
        return e;
    };
    Side hole{};
    // Comes before the flat faces because the bottom and top need its circles for their inner
    // loops. For an ordinary box the sense is 0, which turns the cylinder's normal towards the
    // hole's axis, away from the material.
    if (o.hole > 0) hole = CylinderSide(t, s / 2, s / 2, o.hole, s, o.inside_out ? 1 : 0, true);
    for (int k = 0; k < 6; ++k) {
        // Leaves the shell open on that side. A number outside 0 to 5 leaves out nothing.
        if (k == o.missing_face) continue;
        const CubeFace& f = faces[k];
        // The two options cancel out: a flipped face gets 0 in a normal box but 1 in a box turned
        // inside out, where the others get 0.
        const uint8_t sense = (k == o.flipped_face) != o.inside_out ? 0 : 1;
        sld_geom_struct g = SldTables::Plane(v[f.c[0]], f.n, f.r, sense);
        if (k == 1 && o.bsurf_top) {
            // Nine evenly spaced poles at height s, with u along x and v along y, so the spline is
            // as flat as the plane it replaces and its normal also points up.
            std::vector<std::vector<Xyz>> poles(3, std::vector<Xyz>(3));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) poles[i][j] = {s * i / 2, s * j / 2, s};
            g = t.Bsurf(2, poles, sense);
        }
        const int face = t.Face(g, o.colours[k], o.colours[k] != dominant);
        std::vector<std::pair<int, int>> loop;
        for (int i = 0; i < 4; ++i) {
            const int a = f.c[i], b = f.c[(i + 1) % 4];
            // With a face marked as unshared, its four edges are separate rows that lie on the
            // same lines as its neighbours' edges.
            loop.push_back({edge(a, b, k == o.unshared_face), a < b ? 0 : 1});
        }
        // Order and senses must be turned together; with one alone the edges would no longer join
        // end to start.
        if (o.reversed_loops) {
            std::reverse(loop.begin(), loop.end());
            for (auto& use : loop) use.second = 1 - use.second;
        }
        t.Loop(face, loop);
        // The hole's circles: clockwise about the face's normal.
        if (o.hole > 0 && k == 0) t.Loop(face, {{hole.c0, 0}});
        // The top's normal is +z, about which the circle runs counter-clockwise, so it is taken
        // backwards; the bottom's normal is -z and takes its circle forwards.
        if (o.hole > 0 && k == 1) t.Loop(face, {{hole.c1, 1}});
    }
    // The edges stay where they were; only the vertex's point moves.
    if (o.corner_shift != 0) {
        // Corner 6 is (s, s, s). This has to wait until the faces are done, since LineEdge reads
        // the vertices' points.
        double* p = t.geom[static_cast<size_t>(verts[6])].point.x;
        for (int d = 0; d < 3; ++d) p[d] += o.corner_shift;
    }
    // Centred in the box: a side of 10 and a cavity of 4 give a cube from 3 to 7.
    if (o.cavity > 0) AddCavity(t, (s - o.cavity) / 2, o.cavity, o.cavity_turned);
    if (o.fin) {
        // A square in the plane y = 0 below the box. It takes up the edge from 0 to 1, which the
        // bottom and front faces use already, so three faces meet there.
        const int a = t.Vertex({s, 0, -s}), b = t.Vertex({0, 0, -s});
        const int face = t.Face(SldTables::Plane({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, 1));
        t.Loop(face, {{edge(0, 1, false), 0},
                      {t.LineEdge(verts[1], a), 0},
                      {t.LineEdge(a, b), 0},
                      {t.LineEdge(b, verts[0]), 0}});
    }
    return t;
}

// The caps use the circles the opposite way from the side: the bottom has 0 on the side and 1 on
// the cap, the top 1 and 0.
SldTables CylinderTables(double r, double h, bool seam)
{
    SldTables t;
    const Side side = CylinderSide(t, 0, 0, r, h, 1, seam);
    t.Loop(t.Face(SldTables::Plane({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 1)), {{side.c0, 1}});
    t.Loop(t.Face(SldTables::Plane({0, 0, h}, {0, 0, 1}, {1, 0, 0}, 1)), {{side.c1, 0}});
    return t;
}

SldTables SlantedCylinderTables(double r, double h, double slope)
{
    SldTables t;
    // The top plane is z = h + slope * x, and k is the length of (-slope, 0, 1). A slope of 0.75
    // gives k = 1.25 and the normal (-0.6, 0, 0.8). For the top to stay clear of the base, the
    // slope times r must be less than h in size.
    const double k = std::sqrt(1 + slope * slope);
    const Xyz normal{-slope / k, 0, 1 / k}, major{1 / k, 0, slope / k};
    const int a0 = t.Vertex({r, 0, 0}), a1 = t.Vertex({r, 0, h + slope * r});
    const int bottom = t.CircleEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, a0, a0);
    // The long radius r * k along major ends at (r, 0, h + slope * r), which is just where a1
    // stands; across it the radius is still r.
    const int top = t.EllipseEdge({0, 0, h}, normal, major, r * k, r, a1, a1);
    const int seam = t.LineEdge(a0, a1);
    t.Loop(t.Face(SldTables::Cyl({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, 1)),
           {{bottom, 0}, {seam, 0}, {top, 1}, {seam, 1}});
    t.Loop(t.Face(SldTables::Plane({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 1)), {{bottom, 1}});
    t.Loop(t.Face(SldTables::Plane({0, 0, h}, normal, major, 1)), {{top, 0}});
    return t;
}

SldTables ConeTables(double r, double h)
{
    SldTables t;
    // The seam runs from the base circle's start to the apex, which has a vertex but no edge of
    // its own. With r = 3 and h = 4 the sine below is -0.6.
    const int a = t.Vertex({r, 0, 0}), apex = t.Vertex({0, 0, h});
    const int base = t.CircleEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, a, a);
    const int seam = t.LineEdge(a, apex);
    // Narrowing along the axis: a negative half angle.
    const int side = t.Face(SldTables::Cone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, -r / std::hypot(r, h), 1));
    // Around the base, up the seam to the apex and straight down again, which closes the loop.
    t.Loop(side, {{base, 0}, {seam, 0}, {seam, 1}});
    t.Loop(t.Face(SldTables::Plane({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 1)), {{base, 1}});
    return t;
}

// Without loop the face has no boundary at all, and the tables hold no edges or vertices.
SldTables SphereTables(double r, bool loop)
{
    SldTables t;
    const int face = t.Face(SldTables::Sphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, 1));
    if (loop) {
        const int south = t.Vertex({0, 0, -r}), north = t.Vertex({0, 0, r});
        // The meridian through +x, from the south pole up.
        const int seam = t.CircleEdge({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, r, south, north);
        // One half circle used up and then down, so the face borders on itself along the seam.
        t.Loop(face, {{seam, 0}, {seam, 1}});
    }
    return t;
}

SldTables TorusTables(double major, double minor, bool loop)
{
    SldTables t;
    const int face = t.Face(SldTables::Torus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, major, minor, 1));
    if (loop) {
        // The point where the outer equator and the tube's circle meet: radii 3 and 1 put it at x
        // = 4, with the tube's centre at x = 3.
        const int v = t.Vertex({major + minor, 0, 0});
        const int outer = t.CircleEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, major + minor, v, v);
        const int tube = t.CircleEdge({major, 0, 0}, {0, -1, 0}, {1, 0, 0}, minor, v, v);
        // The boundary of a rectangle whose opposite sides are the same edge, so both circles are
        // used once each way and the loop returns to v after each of them.
        t.Loop(face, {{outer, 0}, {tube, 0}, {outer, 1}, {tube, 1}});
    }
    return t;
}

}  // namespace rivu_test
