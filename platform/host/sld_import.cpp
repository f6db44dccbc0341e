// The host's solid import: a body from tables of topology and geometry.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <map>
#include <vector>

#include "platform/host/host_internals.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "platform/host/occ_faces.h"

namespace rivu::host {

namespace {

constexpr int kMaxEntities = 1 << 20;
constexpr double kSewTolerance = 1e-4;

// Error codes of the import.
enum : int32_t {
    kErrMemory = 0,
    kErrTopology = 1,
    kErrPoint = 2,
    kErrBcurve = 3,
    kErrCircle = 4,
    kErrEllipse = 5,
    kErrLine = 7,
    kErrBsurf = 9,
    kErrCone = 10,
    kErrCyl = 11,
    kErrPlane = 14,
    kErrSphere = 15,
    kErrTorus = 18,
    kErrUnknown = 19,
    kErrVertices = 20,
    kErrEdges = 21,
    kErrFaces = 22,
};

struct ImportFailure {
    int32_t code;
    int index;
};

bool Finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

gp_Pnt P(const double* v)
{
    return gp_Pnt(v[0], v[1], v[2]);
}

gp_Ax3 Frame(const double* loc, const double* axis, const double* ref, int32_t code, int index)
{
    if (!Finite(loc, 3) || !Finite(axis, 3) || !Finite(ref, 3)) throw ImportFailure{code, index};
    const gp_Vec z(axis[0], axis[1], axis[2]), x(ref[0], ref[1], ref[2]);
    if (z.Magnitude() < 1e-12 || x.Magnitude() < 1e-12 || z.IsParallel(x, 1e-9))
        throw ImportFailure{code, index};
    return gp_Ax3(P(loc), gp_Dir(z), gp_Dir(x));
}

// Knots and multiplicities of a record, checked against the pole count.
void Knots(int n, const double* k, const int32_t* m, int degree, int poles, int32_t code, int index,
           TColStd_Array1OfReal* knots, TColStd_Array1OfInteger* mults)
{
    if (n < 2 || k == nullptr || m == nullptr) throw ImportFailure{code, index};
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(k[i]) || (i > 0 && !(k[i] > k[i - 1])) || m[i] < 1 || m[i] > degree + 1)
            throw ImportFailure{code, index};
        sum += m[i];
    }
    if (sum != int64_t{poles} + degree + 1) throw ImportFailure{code, index};
    knots->Resize(1, n, false);
    mults->Resize(1, n, false);
    for (int i = 0; i < n; ++i) {
        knots->SetValue(i + 1, k[i]);
        mults->SetValue(i + 1, m[i]);
    }
}

Handle(Geom_Curve) MakeCurve(const sld_geom_struct& g, int index)
{
    switch (g.type) {
    case SLD_GEOM_TYPE_LINE: {
        const gp_Vec d(g.line.axis[0], g.line.axis[1], g.line.axis[2]);
        if (!Finite(g.line.location, 3) || !Finite(g.line.axis, 3) || d.Magnitude() < 1e-12)
            throw ImportFailure{kErrLine, index};
        return new Geom_Line(P(g.line.location), gp_Dir(d));
    }
    case SLD_GEOM_TYPE_CIRCLE: {
        const gp_Ax3 f = Frame(g.circle.location, g.circle.axis, g.circle.ref_direction, kErrCircle, index);
        if (!(g.circle.radius > 0) || !std::isfinite(g.circle.radius)) throw ImportFailure{kErrCircle, index};
        return new Geom_Circle(f.Ax2(), g.circle.radius);
    }
    case SLD_GEOM_TYPE_ELLIPSE: {
        const auto& e = g.ellipse;
        gp_Ax3 f = Frame(e.location, e.axis, e.ref_direction, kErrEllipse, index);
        double r1 = e.radius1, r2 = e.radius2;
        if (!(r1 > 0) || !(r2 > 0) || !std::isfinite(r1) || !std::isfinite(r2))
            throw ImportFailure{kErrEllipse, index};
        if (r1 < r2) {
            f = gp_Ax3(f.Location(), f.Direction(), f.YDirection());
            std::swap(r1, r2);
        }
        return new Geom_Ellipse(f.Ax2(), r1, r2);
    }
    case SLD_GEOM_TYPE_BCURVE: {
        const auto& c = g.bcurve;
        if (c.degree < 1 || c.degree > 25 || c.n_vertices < 2 || c.n_vertices > kMaxEntities ||
            (c.vertex_dim != 3 && c.vertex_dim != 4) || c.vertex == nullptr)
            throw ImportFailure{kErrBcurve, index};
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        Knots(c.n_knots, c.knots, c.knots_mult, c.degree, c.n_vertices, kErrBcurve, index, &knots, &mults);
        TColgp_Array1OfPnt poles(1, c.n_vertices);
        TColStd_Array1OfReal weights(1, c.n_vertices);
        for (int i = 0; i < c.n_vertices; ++i) {
            const double* v = c.vertex + static_cast<size_t>(i) * c.vertex_dim;
            const double w = c.vertex_dim == 4 ? v[3] : 1.0;
            if (!Finite(v, c.vertex_dim) || !(w > 0)) throw ImportFailure{kErrBcurve, index};
            poles.SetValue(i + 1, gp_Pnt(v[0] / w, v[1] / w, v[2] / w));
            weights.SetValue(i + 1, w);
        }
        return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);
    }
    default:
        throw ImportFailure{kErrUnknown, index};
    }
}

Handle(Geom_Surface) MakeSurface(const sld_geom_struct& g, int index, bool* sense)
{
    switch (g.type) {
    case SLD_GEOM_TYPE_PLANE:
        *sense = g.plane.sense != 0;
        return new Geom_Plane(Frame(g.plane.location, g.plane.axis, g.plane.ref_direction, kErrPlane, index));
    case SLD_GEOM_TYPE_CYL:
        *sense = g.cyl.sense != 0;
        if (!(g.cyl.radius > 0) || !std::isfinite(g.cyl.radius)) throw ImportFailure{kErrCyl, index};
        return new Geom_CylindricalSurface(Frame(g.cyl.location, g.cyl.axis, g.cyl.ref_direction, kErrCyl, index), g.cyl.radius);
    case SLD_GEOM_TYPE_CONE: {
        *sense = g.cone.sense != 0;
        const double s = g.cone.sine_angle;
        if (!(std::fabs(s) > 1e-9 && std::fabs(s) < 1.0) || !(g.cone.radius >= 0))
            throw ImportFailure{kErrCone, index};
        return new Geom_ConicalSurface(Frame(g.cone.location, g.cone.axis, g.cone.ref_direction, kErrCone, index),
                                       std::asin(s), g.cone.radius);
    }
    case SLD_GEOM_TYPE_SPHERE:
        *sense = g.sphere.sense != 0;
        if (!(g.sphere.radius > 0)) throw ImportFailure{kErrSphere, index};
        return new Geom_SphericalSurface(Frame(g.sphere.location, g.sphere.axis, g.sphere.ref_direction, kErrSphere, index),
                                         g.sphere.radius);
    case SLD_GEOM_TYPE_TORUS:
        *sense = g.torus.sense != 0;
        if (!(g.torus.major_radius > 0) || !(g.torus.minor_radius > 0)) throw ImportFailure{kErrTorus, index};
        return new Geom_ToroidalSurface(Frame(g.torus.location, g.torus.axis, g.torus.ref_direction, kErrTorus, index),
                                        g.torus.major_radius, g.torus.minor_radius);
    case SLD_GEOM_TYPE_BSURF: {
        const auto& s = g.bsurf;
        *sense = s.sense != 0;
        if (s.u_degree < 1 || s.v_degree < 1 || s.u_degree > 25 || s.v_degree > 25 ||
            s.n_u_vertices < 2 || s.n_v_vertices < 2 ||
            int64_t{s.n_u_vertices} * s.n_v_vertices > kMaxEntities ||
            (s.vertex_dim != 3 && s.vertex_dim != 4) || s.vertex == nullptr)
            throw ImportFailure{kErrBsurf, index};
        TColStd_Array1OfReal uk(1, 2), vk(1, 2);
        TColStd_Array1OfInteger um(1, 2), vm(1, 2);
        Knots(s.n_u_knots, s.u_knots, s.u_knots_mult, s.u_degree, s.n_u_vertices, kErrBsurf, index, &uk, &um);
        Knots(s.n_v_knots, s.v_knots, s.v_knots_mult, s.v_degree, s.n_v_vertices, kErrBsurf, index, &vk, &vm);
        TColgp_Array2OfPnt poles(1, s.n_u_vertices, 1, s.n_v_vertices);
        TColStd_Array2OfReal weights(1, s.n_u_vertices, 1, s.n_v_vertices);
        for (int i = 0; i < s.n_u_vertices; ++i) {
            for (int j = 0; j < s.n_v_vertices; ++j) {
                const double* v = s.vertex + (static_cast<size_t>(i) * s.n_v_vertices + j) * s.vertex_dim;
                const double w = s.vertex_dim == 4 ? v[3] : 1.0;
                if (!Finite(v, s.vertex_dim) || !(w > 0)) throw ImportFailure{kErrBsurf, index};
                poles.SetValue(i + 1, j + 1, gp_Pnt(v[0] / w, v[1] / w, v[2] / w));
                weights.SetValue(i + 1, j + 1, w);
            }
        }
        return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.u_degree, s.v_degree);
    }
    default:
        throw ImportFailure{kErrUnknown, index};
    }
}

struct Tables {
    int n;
    const int32_t* classes;
    int n_rels;
    const int32_t* parents;
    const int32_t* children;
    const int32_t* senses;
    const sld_geom_struct* geom;
    std::vector<std::vector<std::pair<int, int>>> kids;  // (child, sense) per entity
};

TopoDS_Shape Build(Tables& t, std::vector<int32_t>* faults, bool auto_repair)
{
    t.kids.assign(static_cast<size_t>(t.n), {});
    for (int r = 0; r < t.n_rels; ++r) {
        const int p = t.parents[r], c = t.children[r];
        if (p < 0 || p >= t.n || c < 0 || c >= t.n) throw ImportFailure{kErrTopology, r};
        t.kids[static_cast<size_t>(p)].push_back({c, t.senses[r]});
    }
    std::map<int, TopoDS_Vertex> vertices;
    std::map<int, TopoDS_Edge> edges;
    auto vertex = [&](int i) {
        auto it = vertices.find(i);
        if (it != vertices.end()) return it->second;
        const sld_geom_struct& g = t.geom[i];
        if (g.type != SLD_GEOM_TYPE_POINT || !Finite(g.point.x, 3)) throw ImportFailure{kErrPoint, i};
        return vertices[i] = BRepBuilderAPI_MakeVertex(P(g.point.x)).Vertex();
    };
    auto edge = [&](int i) {
        auto it = edges.find(i);
        if (it != edges.end()) return it->second;
        Handle(Geom_Curve) curve = MakeCurve(t.geom[i], i);
        std::vector<TopoDS_Vertex> ends;
        for (auto [c, s] : t.kids[static_cast<size_t>(i)])
            if (t.classes[c] == SLD_VERTEX) ends.push_back(vertex(c));
        TopoDS_Edge e;
        if (ends.size() >= 2 && !ends[0].IsSame(ends[1])) {
            BRepBuilderAPI_MakeEdge me(curve, ends[0], ends[1]);
            if (!me.IsDone()) throw ImportFailure{kErrEdges, i};
            e = me.Edge();
        } else if (ends.size() >= 1) {
            BRepBuilderAPI_MakeEdge me(curve, ends[0], ends[0], curve->FirstParameter(), curve->LastParameter());
            if (!me.IsDone()) throw ImportFailure{kErrEdges, i};
            e = me.Edge();
        } else {
            BRepBuilderAPI_MakeEdge me(curve);
            if (!me.IsDone()) throw ImportFailure{kErrEdges, i};
            e = me.Edge();
        }
        return edges[i] = e;
    };

    std::vector<TopoDS_Shape> faces;
    for (auto [f, fs] : t.kids[0]) {
        if (t.classes[f] != SLD_FACE) continue;
        bool sense = true;
        Handle(Geom_Surface) surface = MakeSurface(t.geom[f], f, &sense);
        // Natural bounds only serve to order the loops' edges; the face is
        // bounded by its loops alone.
        TopoDS_Face base = BRepBuilderAPI_MakeFace(surface, Precision::Confusion()).Face();
        std::vector<TopoDS_Wire> wires;
        for (auto [l, ls] : t.kids[static_cast<size_t>(f)]) {
            if (t.classes[l] != SLD_LOOP) continue;
            Handle(ShapeExtend_WireData) wd = new ShapeExtend_WireData;
            for (auto [e, es] : t.kids[static_cast<size_t>(l)]) {
                if (t.classes[e] != SLD_EDGE) continue;
                TopoDS_Edge oriented = edge(e);
                if (es == 1) oriented.Reverse();
                wd->Add(oriented);
            }
            if (wd->NbEdges() == 0) continue;
            ShapeFix_Wire fw(wd->Wire(), base, Precision::Confusion());
            fw.FixReorder();
            fw.FixConnected();
            wires.push_back(fw.Wire());
        }
        if (wires.empty()) throw ImportFailure{kErrFaces, f};
        BRepBuilderAPI_MakeFace adder(surface, wires[0], Standard_True);
        if (!adder.IsDone()) throw ImportFailure{kErrFaces, f};
        for (size_t w = 1; w < wires.size(); ++w) adder.Add(wires[w]);
        ShapeFix_Face fix(adder.Face());
        fix.Perform();
        TopoDS_Face face = fix.Face();
        if (face.IsNull()) throw ImportFailure{kErrFaces, f};
        if (!sense) face.Reverse();
        faces.push_back(face);
    }
    if (faces.empty()) throw ImportFailure{kErrTopology, 0};

    std::vector<Body> bodies = SewBodies(faces, kSewTolerance, true);
    if (bodies.size() != 1 || !(bodies[0].flags & SOLID_FLAG_CLOSED)) throw ImportFailure{kErrTopology, 0};
    TopoDS_Shape solid = bodies[0].shape;
    if (!BRepCheck_Analyzer(solid).IsValid()) {
        faults->insert(faults->end(), {6, 0, 0});  // inconsistent geometry and topology
        if (auto_repair) {
            ShapeFix_Shape repair(solid);
            repair.Perform();
            solid = repair.Shape();
            faults->insert(faults->end(), {13, 0, 0});  // consistency mending enacted
        }
    }
    return solid;
}

}  // namespace

}  // namespace rivu::host

using namespace rivu::host;

void sld_import_error_messages(int on)
{
}

int sld_import_error_index()
{
    return host_state().in().import_error_index;
}

uint8_t sld_import_solid(int n_ents, const int32_t* classes, const uint8_t* colour_flags,
                         const uint8_t* colours, int n_rels, const int32_t* parents,
                         const int32_t* children, const int32_t* senses,
                         const sld_geom_struct* geom, int auto_repair, int one, int32_t* unused,
                         int32_t* error_code, int32_t* n_faults, int32_t** faults)
{
    HostState& h = host_state();
    HostInternals& in = h.in();
    in.import_error_index = -1;
    in.solid_faults.clear();
    if (unused) *unused = 0;
    if (error_code) *error_code = 0;
    if (n_faults) *n_faults = 0;
    if (faults) *faults = nullptr;
    auto fail = [&](int32_t code, int index) -> uint8_t {
        in.import_error_index = index;
        if (error_code) *error_code = code;
        return 0;
    };
    if (n_ents < 1 || n_ents > kMaxEntities || n_rels < 1 || n_rels > 4 * kMaxEntities ||
        classes == nullptr || parents == nullptr || children == nullptr || senses == nullptr ||
        geom == nullptr || classes[0] != SLD_SHELL)
        return fail(kErrTopology, 0);
    for (int i = 0; i < n_ents; ++i)
        if (classes[i] < SLD_SHELL || classes[i] > SLD_VERTEX) return fail(kErrTopology, i);
    Tables t{n_ents, classes, n_rels, parents, children, senses, geom, {}};
    TopoDS_Shape solid;
    try {
        solid = Build(t, &in.solid_faults, auto_repair != 0);
    } catch (const ImportFailure& f) {
        return fail(f.code, f.index);
    } catch (const Standard_Failure&) {
        return fail(kErrTopology, 0);
    }
    if (n_faults) *n_faults = static_cast<int32_t>(in.solid_faults.size() / 3);
    if (faults) *faults = in.solid_faults.empty() ? nullptr : in.solid_faults.data();
    Body body{solid, SOLID_FLAG_CLOSED};
    if (StoreBody(body, h.main_color, h.main_level) == nullptr) return fail(kErrMemory, 0);
    return 1;
}
