// The host's solid import: one body from the tables of its topology and
// geometry. Vertices, edges, loops and faces are built as the tables say,
// sharing each edge between the faces that name it, then checked; what the
// check finds goes back as fault triples, and a body that is not a valid
// closed solid (after repair, when asked for) is refused. The first shell
// entity bounds the body; each later one bounds a void inside it.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Shell.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

#include "platform/host/host_internals.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "platform/host/occ_faces.h"
#include "platform/host/sld_check.h"
#include "platform/host/sld_geometry.h"
#include "platform/host/solid_store.h"

namespace rivu::host {

namespace {

constexpr int kMaxEntities = 1 << 20;
constexpr int kMaxRelations = 4 * kMaxEntities;
// A vertex this far from its edge's curve end is reported; up to
// kMaxVertexGap its tolerance covers the gap, beyond it the check fails.
constexpr double kVertexGapFault = 1e-3;
constexpr double kMaxVertexGap = 1e-2;
// Faces whose edges were not shared are sewn within this, when repairing.
constexpr double kSewTolerance = 1e-3;

struct Tables {
    int n = 0;
    const int32_t* classes = nullptr;
    const uint8_t* colour_flags = nullptr;
    const uint8_t* colours = nullptr;
    int n_rels = 0;
    const int32_t* parents = nullptr;
    const int32_t* children = nullptr;
    const int32_t* senses = nullptr;
    const sld_geom_struct* geom = nullptr;
};

struct Use {
    int child;
    int sense;
};

// What one import makes: the solid, its faces by entity, its faults.
class SolidBuild {
public:
    SolidBuild(const Tables& t, SldFaults* faults, bool repair) : t_(t), faults_(faults), repair_(repair) {}

    // The checked solid; throws SldFailure when there is none.
    TopoDS_Shape Run();
    // The faces of the solid made for face entities, by entity index.
    const std::vector<std::pair<int, TopoDS_Face>>& faces() const { return faces_; }
    // What the last repair replaced (null when nothing was repaired).
    const Handle(ShapeBuild_ReShape)& history() const { return history_; }
    const BRepBuilderAPI_Sewing* sewing() const { return sewing_.get(); }

private:
    void Relations();
    TopoDS_Vertex Vertex(int i);
    TopoDS_Edge Edge(int i);
    TopoDS_Face Face(int f);
    TopoDS_Wire Loop(int l, const TopoDS_Face& bare);
    bool CheckUses();
    std::vector<TopoDS_Shell> Assemble();
    std::vector<TopoDS_Shell> Sew();
    TopoDS_Shape Orient(std::vector<TopoDS_Shell> shells);
    TopoDS_Shape Repair(const TopoDS_Shape& solid);

    const Tables& t_;
    SldFaults* faults_;
    bool repair_;
    std::vector<std::vector<Use>> kids_;
    std::vector<TopoDS_Vertex> vertices_;
    std::vector<TopoDS_Edge> edges_;
    std::vector<std::pair<int, TopoDS_Face>> faces_;
    std::vector<bool> face_sense_;
    std::vector<int> shells_;     // the shell entities, the body's own first
    std::vector<size_t> firsts_;  // where each shell's faces begin in faces_
    SldShapeIndex index_;
    // What the building replaced (the edges a new seam splits), for the
    // faces built before.
    Handle(ShapeBuild_ReShape) reshape_ = new ShapeBuild_ReShape;
    Handle(ShapeBuild_ReShape) history_;
    std::unique_ptr<BRepBuilderAPI_Sewing> sewing_;
    int first_bad_ = 0;  // the first edge the shell does not hold as it should
};

// The volume a shell encloses, its sign that of its faces' normals (positive
// when they point out of it).
double ShellVolume(const TopoDS_Shell& shell)
{
    BRep_Builder b;
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    return props.Mass();
}

// The kids of every entity in relation order; each relation joins a class
// to the next (shell-face, face-loop, loop-edge, edge-vertex).
void SolidBuild::Relations()
{
    kids_.assign(static_cast<size_t>(t_.n), {});
    for (int r = 0; r < t_.n_rels; ++r) {
        const int p = t_.parents[r], c = t_.children[r];
        if (p < 0 || p >= t_.n || c < 0 || c >= t_.n) throw SldFailure{kSldErrTopology, p >= 0 && p < t_.n ? p : 0};
        if (t_.classes[c] != t_.classes[p] + 1) throw SldFailure{kSldErrTopology, c};
        const int s = t_.senses[r];
        if (t_.classes[c] == SLD_EDGE && s != 0 && s != 1) throw SldFailure{kSldErrTopology, c};
        kids_[static_cast<size_t>(p)].push_back({c, s});
    }
}

TopoDS_Vertex SolidBuild::Vertex(int i)
{
    TopoDS_Vertex& v = vertices_[static_cast<size_t>(i)];
    if (v.IsNull()) {
        BRep_Builder().MakeVertex(v, SldPoint(t_.geom[i], i), Precision::Confusion());
        index_.Set(v, i);
    }
    return v;
}

// The parameter of a point on an edge's curve.
double Parameter(const Handle(Geom_Curve)& c, const gp_Pnt& p)
{
    if (auto l = Handle(Geom_Line)::DownCast(c)) return ElCLib::Parameter(l->Lin(), p);
    if (auto k = Handle(Geom_Circle)::DownCast(c)) return ElCLib::Parameter(k->Circ(), p);
    if (auto e = Handle(Geom_Ellipse)::DownCast(c)) return ElCLib::Parameter(e->Elips(), p);
    // A B-spline runs between its edge's vertices: its ends first.
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    const double d0 = c->Value(t0).Distance(p), d1 = c->Value(t1).Distance(p);
    if (std::min(d0, d1) <= kVertexGapFault) return d0 <= d1 ? t0 : t1;
    GeomAPI_ProjectPointOnCurve proj(p, c, t0, t1);
    if (proj.NbPoints() > 0 && proj.LowerDistance() < std::min(d0, d1)) return proj.LowerDistanceParameter();
    return d0 <= d1 ? t0 : t1;
}

TopoDS_Edge SolidBuild::Edge(int i)
{
    TopoDS_Edge& edge = edges_[static_cast<size_t>(i)];
    if (!edge.IsNull()) return edge;
    const Handle(Geom_Curve) curve = SldCurve(t_.geom[i], i);
    std::vector<int> ends;
    for (const Use& u : kids_[static_cast<size_t>(i)]) ends.push_back(u.child);
    if (ends.size() > 2) throw SldFailure{kSldErrTopology, i};
    BRep_Builder b;
    TopoDS_Vertex v0, v1;
    int i0 = 0, i1 = 0;
    if (ends.empty()) {
        // A closed curve without a vertex: one at its start.
        b.MakeVertex(v0, curve->Value(curve->FirstParameter()), Precision::Confusion());
        v1 = v0;
    } else {
        i0 = ends.front();
        i1 = ends.back();
        v0 = Vertex(i0);
        v1 = Vertex(i1);
    }
    double t0 = Parameter(curve, BRep_Tool::Pnt(v0)), t1 = Parameter(curve, BRep_Tool::Pnt(v1));
    const bool closed = v0.IsSame(v1);
    if (curve->IsPeriodic()) {
        // An arc runs along its curve from the first vertex to the second.
        const double period = curve->Period();
        while (t1 <= t0 + Precision::PConfusion()) t1 += period;
        if (!closed && t1 - t0 >= period - Precision::PConfusion()) t1 -= period;
    } else if (closed) {
        // Only a closed B-spline closes on one vertex; a line never does.
        t0 = curve->FirstParameter();
        t1 = curve->LastParameter();
        if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1) ||
            curve->Value(t0).Distance(curve->Value(t1)) > kMaxVertexGap)
            throw SldFailure{kSldErrEdges, i};
    } else if (t1 < t0) {
        // The vertices name the curve's ends crosswise: the edge runs along
        // its curve, from the vertex at the lower parameter.
        std::swap(t0, t1);
        std::swap(v0, v1);
        std::swap(i0, i1);
    }
    if (!(t1 - t0 > Precision::PConfusion())) throw SldFailure{kSldErrEdges, i};
    for (auto [v, t, vi] : {std::tuple{v0, t0, i0}, std::tuple{v1, t1, i1}}) {
        const double gap = curve->Value(t).Distance(BRep_Tool::Pnt(v));
        if (gap > kVertexGapFault) faults_->Add(kFaultVertexNotOnCurve, i, vi);
        if (gap <= kMaxVertexGap) b.UpdateVertex(v, gap * 1.01 + Precision::Confusion());
    }
    b.MakeEdge(edge, curve, Precision::Confusion());
    b.Add(edge, v0.Oriented(TopAbs_FORWARD));
    b.Add(edge, v1.Oriented(TopAbs_REVERSED));
    b.Range(edge, t0, t1);
    index_.Set(edge, i);
    return edge;
}

// One loop as a wire on the face's surface, its edges in the order and the
// senses of the tables, with the curves on the surface computed and the
// degenerate edges at the surface's poles added.
TopoDS_Wire SolidBuild::Loop(int l, const TopoDS_Face& bare)
{
    Handle(ShapeExtend_WireData) wd = new ShapeExtend_WireData;
    TopoDS_Vertex last, first;
    bool chained = true;
    for (const Use& u : kids_[static_cast<size_t>(l)]) {
        TopoDS_Edge e = Edge(u.child);
        if (u.sense == 1) e.Reverse();
        TopoDS_Vertex a, z;
        TopExp::Vertices(e, a, z, true);
        if (first.IsNull()) {
            first = a;
        } else if (!a.IsSame(last)) {
            faults_->Add(kFaultLoops, l, u.child);
            chained = false;
        }
        last = z;
        wd->Add(e);
    }
    if (wd->NbEdges() == 0) return TopoDS_Wire();
    if (!last.IsSame(first)) {
        faults_->Add(kFaultLoops, l, 0);
        chained = false;
    }
    ShapeFix_Wire fix;
    fix.Load(wd);
    fix.SetFace(bare);
    fix.SetPrecision(Precision::Confusion());
    fix.ClosedWireMode() = Standard_True;
    if (!chained && repair_) fix.FixReorder();
    fix.FixEdgeCurves();
    fix.FixDegenerated();
    fix.FixLacking(Standard_False);
    // Made by the builder: the edges stay those the other faces share.
    TopoDS_Wire w = fix.Wire();
    index_.Set(w, l);
    return w;
}

TopoDS_Face SolidBuild::Face(int f)
{
    bool sense = true;
    const Handle(Geom_Surface) surface = SldSurface(t_.geom[f], f, &sense);
    BRep_Builder b;
    TopoDS_Face bare;
    b.MakeFace(bare, surface, Precision::Confusion());
    TopoDS_Face face;
    std::vector<TopoDS_Wire> wires;
    for (const Use& u : kids_[static_cast<size_t>(f)]) {
        TopoDS_Wire w = Loop(u.child, bare);
        if (!w.IsNull()) wires.push_back(w);
    }
    try {
        if (wires.empty()) {
            // A face without a loop covers its closed surface (a sphere, a
            // torus); an open surface has no bounds to give.
            double u0, u1, v0, v1;
            surface->Bounds(u0, u1, v0, v1);
            if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
                Precision::IsInfinite(v1) || !surface->IsUClosed())
                throw SldFailure{kSldErrFaces, f};
            BRepBuilderAPI_MakeFace natural(surface, Precision::Confusion());
            if (!natural.IsDone()) throw SldFailure{kSldErrFaces, f};
            face = natural.Face();
        } else {
            face = TopoDS::Face(bare.EmptyCopied());
            for (const TopoDS_Wire& w : wires) b.Add(face, w);
            // Loops round a closed surface without a seam between them:
            // the seam is the host's to add.
            if (wires.size() >= 2 && (surface->IsUClosed() || surface->IsVClosed())) {
                ShapeFix_Face seam(face);
                seam.SetContext(reshape_);
                seam.SetPrecision(Precision::Confusion());
                if (seam.FixMissingSeam()) face = seam.Face();
            }
        }
    } catch (const Standard_Failure&) {
        throw SldFailure{kSldErrFaces, f};
    }
    index_.Set(face, f);
    if (!sense) face.Reverse();
    return face;
}

// Every edge in two faces, in opposite directions (an edge twice in one
// face is its seam); an edge in more faces makes no solid. False when an
// edge is free or two faces disagree.
bool SolidBuild::CheckUses()
{
    struct FaceUse {
        int face;
        bool along;
    };
    std::map<int, std::vector<FaceUse>> uses;
    for (size_t k = 0; k < faces_.size(); ++k) {
        const int f = faces_[k].first;
        for (const Use& l : kids_[static_cast<size_t>(f)])
            for (const Use& e : kids_[static_cast<size_t>(l.child)])
                uses[e.child].push_back({f, (e.sense == 0) == static_cast<bool>(face_sense_[k])});
    }
    bool sound = true;
    for (const auto& [edge, list] : uses) {
        std::map<int, std::vector<bool>> byFace;
        for (const FaceUse& u : list) byFace[u.face].push_back(u.along);
        std::vector<std::pair<int, bool>> outer;  // uses by faces other than as a seam
        for (const auto& [face, dirs] : byFace) {
            const bool seam = dirs.size() == 2 && dirs[0] != dirs[1];
            if (!seam)
                for (bool d : dirs) outer.push_back({face, d});
        }
        if (outer.size() > 2) throw SldFailure{kSldErrTopology, edge};  // not manifold
        if (outer.size() == 1) {
            faults_->Add(kFaultShell, edge, outer[0].first);
        } else if (outer.size() == 2 && outer[0].second == outer[1].second) {
            faults_->Add(kFaultFaceFace, outer[0].first, outer[1].first);
        } else {
            continue;
        }
        if (sound) first_bad_ = edge;
        sound = false;
    }
    return sound;
}

// One shell per shell entity, in the tables' order.
std::vector<TopoDS_Shell> SolidBuild::Assemble()
{
    BRep_Builder b;
    std::vector<TopoDS_Shell> shells;
    for (size_t s = 0; s < shells_.size(); ++s) {
        const size_t end = s + 1 < firsts_.size() ? firsts_[s + 1] : faces_.size();
        TopoDS_Shell shell;
        b.MakeShell(shell);
        for (size_t k = firsts_[s]; k < end; ++k) b.Add(shell, faces_[k].second);
        shells.push_back(shell);
    }
    bool replaced = false;
    for (TopoDS_Shell& shell : shells) {
        const TopoDS_Shape applied = reshape_->Apply(shell);
        if (applied.IsEqual(shell) || applied.ShapeType() != TopAbs_SHELL) continue;
        shell = TopoDS::Shell(applied);
        replaced = true;
    }
    if (replaced) {
        // Every face takes the edges that replaced its own.
        for (auto& [f, face] : faces_) {
            const TopoDS_Shape now = reshape_->Apply(face);
            if (now.ShapeType() != TopAbs_FACE) continue;
            face = TopoDS::Face(now);
            index_.Set(face, f);
        }
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (edges_[i].IsNull()) continue;
            const TopoDS_Shape now = reshape_->Value(edges_[i]);
            if (now.ShapeType() == TopAbs_EDGE) index_.Set(now, static_cast<int>(i));
        }
    }
    for (TopoDS_Shell& shell : shells) shell.Closed(BRep_Tool::IsClosed(shell));
    return shells;
}

// Faces whose edges the tables do not share: sewn, and kept when they make
// as many closed shells as the tables hold, each with its faces agreeing;
// the shell enclosing the most first.
std::vector<TopoDS_Shell> SolidBuild::Sew()
{
    sewing_ = std::make_unique<BRepBuilderAPI_Sewing>(kSewTolerance);
    for (const auto& [f, face] : faces_) sewing_->Add(face);
    sewing_->Perform();
    const TopoDS_Shape sewn = sewing_->SewedShape();
    std::vector<std::pair<double, TopoDS_Shell>> found;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
        if (!IsClosedShape(ex.Current())) return {};
        ShapeFix_Shell orient(TopoDS::Shell(ex.Current()));
        orient.FixFaceOrientation(TopoDS::Shell(ex.Current()));
        const TopoDS_Shell shell = orient.Shell();
        found.push_back({std::fabs(ShellVolume(shell)), shell});
    }
    if (found.size() != shells_.size() || TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More())
        return {};
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TopoDS_Shell> shells;
    for (const auto& [volume, shell] : found) shells.push_back(shell);
    return shells;
}

// The body's own shell encloses its volume, each void's shell the void's
// (the opposite sign); a shell the other way round is turned when
// repairing. The solid holds them all.
TopoDS_Shape SolidBuild::Orient(std::vector<TopoDS_Shell> shells)
{
    for (size_t s = 0; s < shells.size(); ++s) {
        const bool outer = s == 0;
        const double volume = ShellVolume(shells[s]);
        if (outer ? volume >= 0 : volume <= 0) continue;
        const int entity = outer ? 0 : shells_[s];
        faults_->Add(kFaultInsideOut, entity, 0);
        if (!repair_) throw SldFailure{kSldErrTopology, entity};
        shells[s].Reverse();
        faults_->Add(kFaultWasInsideOut, entity, 0);
    }
    BRep_Builder b;
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    for (const TopoDS_Shell& shell : shells) b.Add(solid, shell);
    return solid;
}

TopoDS_Shape SolidBuild::Repair(const TopoDS_Shape& solid)
{
    ShapeFix_Shape fix(solid);
    fix.SetPrecision(Precision::Confusion());
    fix.SetMaxTolerance(kMaxVertexGap);
    fix.Perform();
    history_ = fix.Context();
    return fix.Shape();
}

TopoDS_Shape SolidBuild::Run()
{
    Relations();
    vertices_.assign(static_cast<size_t>(t_.n), TopoDS_Vertex());
    edges_.assign(static_cast<size_t>(t_.n), TopoDS_Edge());
    for (int s = 0; s < t_.n; ++s) {
        if (t_.classes[s] != SLD_SHELL) continue;
        // A void without a face bounds nothing.
        if (kids_[static_cast<size_t>(s)].empty()) throw SldFailure{kSldErrTopology, s};
        shells_.push_back(s);
        firsts_.push_back(faces_.size());
        for (const Use& u : kids_[static_cast<size_t>(s)]) {
            const TopoDS_Face face = Face(u.child);
            faces_.push_back({u.child, face});
            face_sense_.push_back(face.Orientation() == TopAbs_FORWARD);
        }
    }
    std::vector<TopoDS_Shell> shells;
    bool mended = false;
    if (CheckUses()) {
        shells = Assemble();
    } else {
        if (!repair_) throw SldFailure{kSldErrTopology, first_bad_};
        shells = Sew();
        if (shells.empty()) throw SldFailure{kSldErrTopology, first_bad_};
        mended = true;
    }
    TopoDS_Shape solid = Orient(std::move(shells));
    if (!SldCheck(solid, index_, faults_)) {
        if (!repair_) throw SldFailure{kSldErrTopology, 0};
        solid = Repair(solid);
        std::vector<int32_t> after;
        SldFaults scratch(&after);
        if (solid.IsNull() || !SldCheck(solid, index_, &scratch) || !IsClosedShape(solid))
            throw SldFailure{kSldErrRepairFaces, 0};
        mended = true;
    }
    if (mended) faults_->Add(kFaultMended, 0, 0);
    return solid;
}

// The colour most faces carry, ties to the lowest; `fallback` without colours.
uint8_t DominantColour(const Tables& t, const std::vector<std::pair<int, TopoDS_Face>>& faces,
                       uint8_t fallback)
{
    if (t.colours == nullptr || faces.empty()) return fallback;
    int count[256] = {};
    for (const auto& [f, face] : faces) ++count[t.colours[f]];
    int best = 0;
    for (int c = 1; c < 256; ++c)
        if (count[c] > count[best]) best = c;
    return static_cast<uint8_t>(best);
}

// The colour of every face of the stored solid, in the order the solid's
// faces are walked: a face's own where its flag says so, else -1.
std::vector<int16_t> FaceColours(const Tables& t, const SolidBuild& build, const TopoDS_Shape& solid)
{
    std::vector<int16_t> out;
    if (t.colours == nullptr || t.colour_flags == nullptr) return out;
    std::map<const void*, int16_t> own;
    for (const auto& [f, face] : build.faces()) {
        if (t.colour_flags[f] == 0) continue;
        // The face, or what the sewing and repair made of it.
        TopoDS_Shape now = face;
        if (build.sewing() != nullptr && build.sewing()->IsModified(now)) now = build.sewing()->Modified(now);
        if (!build.history().IsNull()) now = build.history()->Value(now);
        for (TopExp_Explorer ex(now, TopAbs_FACE); ex.More(); ex.Next())
            own[ex.Current().TShape().get()] = t.colours[f];
    }
    if (own.empty()) return out;
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
        auto it = own.find(ex.Current().TShape().get());
        out.push_back(it == own.end() ? int16_t{-1} : it->second);
    }
    return out;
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
    SldFaults found(&in.solid_faults);
    if (unused) *unused = 0;
    if (error_code) *error_code = 0;
    if (n_faults) *n_faults = 0;
    if (faults) *faults = nullptr;
    const auto report = [&] {
        if (n_faults) *n_faults = static_cast<int32_t>(found.size());
        if (faults) *faults = in.solid_faults.empty() ? nullptr : in.solid_faults.data();
    };
    const auto fail = [&](int32_t code, int index) -> uint8_t {
        in.import_error_index = index;
        if (error_code) *error_code = code;
        report();
        return 0;
    };
    if (n_ents < 1 || n_ents > kMaxEntities || n_rels < 1 || n_rels > kMaxRelations ||
        classes == nullptr || parents == nullptr || children == nullptr || senses == nullptr ||
        geom == nullptr || classes[0] != SLD_SHELL)
        return fail(kSldErrTopology, 0);
    for (int i = 0; i < n_ents; ++i)
        if (classes[i] < SLD_SHELL || classes[i] > SLD_VERTEX) return fail(kSldErrTopology, i);
    const Tables t{n_ents, classes, colour_flags, colours, n_rels, parents, children, senses, geom};
    SolidBuild build(t, &found, auto_repair != 0);
    TopoDS_Shape solid;
    try {
        solid = build.Run();
    } catch (const SldFailure& f) {
        return fail(f.code, f.index);
    } catch (const Standard_Failure&) {
        return fail(kSldErrTopology, 0);
    } catch (const std::bad_alloc&) {
        return fail(kSldErrMemory, 0);
    }
    report();
    const uint8_t colour = DominantColour(t, build.faces(), h.main_color);
    db_list_ent_type* stored = StoreBody(Body{solid, SOLID_FLAG_CLOSED}, colour, h.main_level);
    if (stored == nullptr) return fail(kSldErrMemory, 0);
    std::vector<int16_t> own = FaceColours(t, build, solid);
    if (!own.empty()) in.solids->SetFaceColours(stored->rec.sld.tag, std::move(own));
    return 1;
}
