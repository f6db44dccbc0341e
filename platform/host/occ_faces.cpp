/*
 * Converts between the host's surface entities and Open CASCADE shapes. A surface becomes a face
 * by evaluating its parameter loops to 3D points, turning these into wires and bounding a kernel
 * B-spline with them; faces are then sewn into closed or sheet bodies, and a body is stored as a
 * solid entity that refers to its shape by tag. The way back converts the faces of a body to
 * B-splines and stores them as trimmed surfaces. Loop 0 is the outer boundary in both directions.
 * Sewing catches no kernel exceptions, so its callers must expect them.
 */
#include "platform/host/occ_faces.h"

#include <BRep_Tool.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shell.hxx>
// ShapeFix_Solid.hxx uses Message_ProgressRange without including it.
#include <Message_ProgressRange.hxx>
#include <ShapeFix_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Compound.hxx>
#include <Geom_BSplineCurve.hxx>

#include <array>
#include <cmath>
#include <cstring>

#include "platform/host/host_bytes.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"
#include "platform/host/solid_store.h"

namespace rivu::host {

namespace {

using UV = std::array<double, 2>;
// Points taken on each side of an untrimmed surface's rectangle, so its loop has 32 points with
// corners at 0, 8, 16 and 24.
constexpr int kSideSamples = 8;
// Point indices and counts are stored in 16 bits; this limit keeps them well inside that range.
constexpr int kMaxTrimPoints = 30000;

// Turns a flat knot list into the distinct values and multiplicities the kernel takes, in arrays
// counted from 1. Knots 0 0 0 1 2 2 2 of degree 2 give values 0 1 2 with multiplicities 3 1 3. The
// caller deletes both arrays; on false neither pointer is touched.
bool Distinct(const double* knots, int n, int degree, TColStd_Array1OfReal** k,
              TColStd_Array1OfInteger** m)
{
    std::vector<double> vals;
    std::vector<int> mults;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(knots[i])) return false;
        if (!vals.empty() && knots[i] < vals.back()) return false;
        // Compares with the first knot of the group, not the latest, so a chain of tiny steps
        // cannot drift into one knot. The tolerance is absolute up to magnitude 1 and relative
        // above it.
        if (!vals.empty() && knots[i] - vals.back() <= 1e-12 * std::max(1.0, std::fabs(knots[i]))) {
            ++mults.back();
        } else {
            vals.push_back(knots[i]);
            mults.push_back(1);
        }
    }
    if (vals.size() < 2) return false;
    for (size_t i = 0; i < mults.size(); ++i) {
        // An end knot may repeat degree + 1 times, which clamps the surface there; an inner one at
        // most degree times, which keeps the surface continuous.
        const int limit = (i == 0 || i + 1 == mults.size()) ? degree + 1 : degree;
        if (mults[i] > limit) return false;
    }
    *k = new TColStd_Array1OfReal(1, static_cast<int>(vals.size()));
    *m = new TColStd_Array1OfInteger(1, static_cast<int>(vals.size()));
    for (size_t i = 0; i < vals.size(); ++i) {
        (*k)->SetValue(static_cast<int>(i) + 1, vals[i]);
        (*m)->SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    return true;
}

// Copies a host NURBS into a kernel surface, or returns a null handle when its data cannot form
// one. The result holds no pointer into the host's buffers, so these may be released afterwards.
Handle(Geom_BSplineSurface) ToKernel(const surf_type& s)
{
    const auto& n = s.nurbs;
    if (s.type != SURF_NURBS || n.knots == nullptr || n.pts == nullptr) return nullptr;
    TColgp_Array2OfPnt poles(1, n.n_u_pts, 1, n.n_v_pts);
    TColStd_Array2OfReal weights(1, n.n_u_pts, 1, n.n_v_pts);
    bool rational = false;
    for (int j = 0; j < n.n_v_pts; ++j) {
        for (int i = 0; i < n.n_u_pts; ++i) {
            const double* p = n.pts + (static_cast<size_t>(j) * n.n_u_pts + i) * n.dim;
            const double w = n.dim == 4 ? p[0] : 1.0;
            const double* xyz = n.dim == 4 ? p + 1 : p;
            // Written as a negation so that a NaN weight is refused along with zero and negative
            // ones.
            if (!(w > 0) || !std::isfinite(w)) return nullptr;
            // Host poles of dim 4 store coordinates multiplied by the weight, while the kernel
            // wants them divided out: (2, 2, 4, 6) becomes point (1, 2, 3) with weight 2.
            const double x = xyz[0] / w, y = xyz[1] / w, z = xyz[2] / w;
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
            poles.SetValue(i + 1, j + 1, gp_Pnt(x, y, z));
            weights.SetValue(i + 1, j + 1, w);
            rational = rational || std::fabs(w - 1.0) > 1e-12;
        }
    }
    // The pointers start null because the second Distinct call is skipped when the first fails;
    // the deletes below then work for whichever arrays were made.
    TColStd_Array1OfReal *uk = nullptr, *vk = nullptr;
    TColStd_Array1OfInteger *um = nullptr, *vm = nullptr;
    const bool ok = Distinct(n.knots, n.n_u_knots, n.u_degree, &uk, &um) &&
                    Distinct(n.knots + n.n_u_knots, n.n_v_knots, n.v_degree, &vk, &vm);
    Handle(Geom_BSplineSurface) surface;
    if (ok) {
        // The constructor throws when degrees, knots and poles do not fit together. Catching it
        // here lets the arrays be freed and the failure come back as a null handle.
        try {
            surface = rational ? new Geom_BSplineSurface(poles, weights, *uk, *vk, *um, *vm,
                                                         n.u_degree, n.v_degree)
                               : new Geom_BSplineSurface(poles, *uk, *vk, *um, *vm, n.u_degree,
                                                         n.v_degree);
        } catch (const Standard_Failure&) {
            surface.Nullify();
        }
    }
    delete uk;
    delete vk;
    delete um;
    delete vm;
    return surface;
}

// The boundary loops in the surface's parameters, each closed (no repeat).
bool TrimLoops(const surf_type& s, std::vector<std::vector<UV>>* loops, std::vector<std::vector<int>>* corners)
{
    if (s.type == SURF_TRIMMED) {
        const auto& t = s.trim;
        if (t.trim == nullptr || t.n_bnd < 1) return false;
        // The buffer holds 16 bytes for each point, u and v as doubles, followed by 4 bytes for
        // each boundary: its first point and its point count less one.
        const size_t size = static_cast<size_t>(t.n_pts) * 16 + static_cast<size_t>(t.n_bnd) * 4;
        rivu::host::HostBytes in({t.trim, size}, "trim buffer");
        try {
            for (int b = 0; b < t.n_bnd; ++b) {
                in.Seek(static_cast<size_t>(t.n_pts) * 16 + static_cast<size_t>(b) * 4, "boundary");
                const uint16_t first = in.U16("first point");
                // A stored 31 means 32 points. Adding 1 as size_t keeps a stored 65535 from
                // wrapping to zero.
                const size_t count = static_cast<size_t>(in.U16("point count")) + 1;
                // Checked before the loop is read, so a boundary cannot run on into the table
                // behind the points. Fewer than three points enclose no area. Loops read earlier
                // stay in the output, which therefore counts only when the result is true.
                if (first + count > t.n_pts || count < 3) return false;
                std::vector<UV> loop(count);
                in.Seek(static_cast<size_t>(first) * 16, "boundary points");
                for (UV& p : loop) {
                    p[0] = in.F64("u");
                    p[1] = in.F64("v");
                }
                loops->push_back(std::move(loop));
                // Trim data marks no corners; the empty list tells Corners to look for them by
                // angle.
                corners->push_back({});
            }
        } catch (const rivu::host::ByteError&) {
            return false;
        }
        return true;
    }
    // NaN bounds fail these comparisons too, as does a rectangle of no width or height.
    if (!(s.u1 > s.u0) || !(s.v1 > s.v0)) return false;
    std::vector<UV> loop;
    const UV c[4] = {{s.u0, s.v0}, {s.u1, s.v0}, {s.u1, s.v1}, {s.u0, s.v1}};
    for (int side = 0; side < 4; ++side) {
        const UV& a = c[side];
        const UV& b = c[(side + 1) % 4];
        for (int k = 0; k < kSideSamples; ++k) {
            // The fraction stops at 7/8, leaving the end of each side to the next one, so no
            // corner appears twice.
            const double f = static_cast<double>(k) / kSideSamples;
            loop.push_back({a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])});
        }
    }
    loops->push_back(std::move(loop));
    corners->push_back({0, kSideSamples, 2 * kSideSamples, 3 * kSideSamples});
    return true;
}

// Splits a closed polygon at its corners (sharp turns, or the given ones).
std::vector<int> Corners(const std::vector<gp_Pnt>& p, const std::vector<int>& given)
{
    if (!given.empty()) return given;
    std::vector<int> out;
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n; ++i) {
        const gp_Vec a(p[(i + n - 1) % n], p[i]);
        const gp_Vec b(p[i], p[(i + 1) % n]);
        // A segment of no length has no direction, and asking the kernel for its angle would
        // throw.
        if (a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12) continue;
        // The limit is in radians, about 29 degrees. A square's corners turn by 1.57 and are
        // found; a circle drawn with 32 points turns by 0.196 at each and yields none.
        if (a.Angle(b) > 0.5) out.push_back(i);
    }
    // At least two corners are needed for every edge to have two different ends. A smooth loop of
    // 32 points is split at 0 and 16, and a single corner found is given up for the same split.
    if (out.size() < 2) out = {0, n / 2};
    return out;
}

// Makes one edge along a run of points, straight if the run allows it and otherwise a fitted
// spline. The end vertices come from the caller so that neighbouring edges share them. False means
// that no edge was made, also when the ends lie within the tolerance of each other.
bool MakeEdge(const std::vector<gp_Pnt>& run, const TopoDS_Vertex& v1, const TopoDS_Vertex& v2,
              double tol, TopoDS_Edge* edge)
{
    const gp_Pnt& a = run.front();
    const gp_Pnt& b = run.back();
    if (a.Distance(b) <= tol) return false;
    double dev = 0;
    const gp_Vec chord(a, b);
    // The cross product over the chord's length is the distance of a point from the chord's line:
    // offset (5, 0.2, 0) against chord (10, 0, 0) gives 2 / 10 = 0.2.
    for (const gp_Pnt& q : run) dev = std::max(dev, gp_Vec(a, q).Crossed(chord).Magnitude() / chord.Magnitude());
    if (run.size() == 2 || dev <= tol * 0.1) {
        BRepBuilderAPI_MakeEdge me(v1, v2);
        if (!me.IsDone()) return false;
        *edge = me.Edge();
        return true;
    }
    TColgp_Array1OfPnt pts(1, static_cast<int>(run.size()));
    for (size_t i = 0; i < run.size(); ++i) pts.SetValue(static_cast<int>(i) + 1, run[i]);
    // The fit uses degrees 3 to 8 with continuous curvature and a tenth of the tolerance, which
    // leaves the rest of it for the later face repair.
    GeomAPI_PointsToBSpline fit(pts, 3, 8, GeomAbs_C2, tol * 0.1);
    if (!fit.IsDone()) return false;
    BRepBuilderAPI_MakeEdge me(fit.Curve(), v1, v2);
    if (!me.IsDone()) return false;
    *edge = me.Edge();
    return true;
}

// Turns a closed loop of points into a wire, with one edge from each corner to the next. The given
// corners index the loop as passed in and must be translated once repeated points are gone.
bool LoopWire(const std::vector<gp_Pnt>& pts, const std::vector<int>& given, double tol,
              TopoDS_Wire* wire)
{
    // Drop repeated points.
    std::vector<gp_Pnt> p;
    // Maps each original point to its place in the cleaned list; a dropped point takes the place
    // of the one it repeats. Points A A B map to 0 0 1.
    std::vector<int> remap(pts.size(), -1);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (!p.empty() && p.back().Distance(pts[i]) <= tol * 0.01) {
            remap[i] = static_cast<int>(p.size()) - 1;
            continue;
        }
        remap[i] = static_cast<int>(p.size());
        p.push_back(pts[i]);
    }
    while (p.size() > 1 && p.back().Distance(p.front()) <= tol * 0.01) p.pop_back();
    if (p.size() < 3) return false;
    std::vector<int> corner_idx;
    // Points removed from the end as repeats of the start still have their old places in remap, so
    // these are held to the last point kept: place 9 becomes 8 when nine points remain.
    for (int c : given) corner_idx.push_back(std::min(remap[static_cast<size_t>(c)], static_cast<int>(p.size()) - 1));
    const std::vector<int> corners = Corners(p, corner_idx);
    std::vector<TopoDS_Vertex> verts;
    // One vertex for each corner, used by the edges on both sides of it, is what joins the wire.
    for (int c : corners) verts.push_back(BRepBuilderAPI_MakeVertex(p[static_cast<size_t>(c)]).Vertex());
    BRepBuilderAPI_MakeWire mw;
    const int n = static_cast<int>(p.size());
    for (size_t k = 0; k < corners.size(); ++k) {
        const int from = corners[k];
        const int to = corners[(k + 1) % corners.size()];
        std::vector<gp_Pnt> run;
        // Walks round the loop past its end and includes both corners. When a side has collapsed
        // to a point, its two corners are equal and the walk goes all the way round; MakeEdge then
        // refuses the run because its ends coincide, and the side is left out.
        for (int i = from;; i = (i + 1) % n) {
            run.push_back(p[static_cast<size_t>(i)]);
            if (i == to && run.size() > 1) break;
        }
        TopoDS_Edge e;
        if (!MakeEdge(run, verts[k], verts[(k + 1) % verts.size()], tol, &e)) continue;
        mw.Add(e);
    }
    if (!mw.IsDone()) return false;
    *wire = mw.Wire();
    return true;
}

}  // namespace

// Builds the kernel face of a surface entity, trimmed or not. False puts the reason in why, which
// may be null; the face counts only when the result is true.
bool SurfaceToFace(const ent& surface, double tol, TopoDS_Face* face, std::string* why)
{
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (surface.kind != ENT_SURFACE) return fail("not a surface");
    const surf_type* geometry = &surface.surf;
    // A trimmed surface holds only its loops; its shape comes from the base surface, looked up in
    // the host's database.
    if (geometry->type == SURF_TRIMMED) {
        const db_list_ent_type* base = host_state().in().db.Resolve(geometry->trim.base);
        if (base == nullptr || base->rec.kind != ENT_SURFACE) return fail("trimmed surface without base");
        geometry = &base->rec.surf;
    }
    std::vector<std::vector<UV>> loops;
    std::vector<std::vector<int>> corners;
    surf_type bounds = *geometry;
    // For a trimmed surface geometry now points to the base, so the loops must come from the
    // entity itself. Otherwise the parameter rectangle of the geometry is the boundary.
    if (surface.surf.type == SURF_TRIMMED) bounds = surface.surf;
    if (!TrimLoops(bounds, &loops, &corners)) return fail("surface boundary is not usable");

    ent nurbs{};
    // The entity is copied with the base geometry put in, so the conversion is given the shape
    // without its trimming.
    ent wrapped = surface;
    wrapped.surf = *geometry;
    if (convert_entity_to_nurbs(&wrapped, &nurbs) != 0) return fail("surface has no NURBS form");
    Handle(Geom_BSplineSurface) kernel = ToKernel(nurbs.surf);
    // Released before the null test so that both outcomes free it; the kernel surface has its own
    // copy of the poles and knots.
    release_ent_data(&nurbs);
    if (kernel.IsNull()) return fail("surface is not a valid B-spline");

    try {
        std::vector<TopoDS_Wire> wires;
        for (size_t l = 0; l < loops.size(); ++l) {
            std::vector<gp_Pnt> pts;
            for (const UV& uv : loops[l]) {
                double out[3];
                // Boundary points are evaluated on the host's geometry, not on the kernel's
                // B-spline of it.
                if (eval_surf(geometry, 0, uv[0], uv[1], out, 0, 0) != 0) return fail("surface does not evaluate");
                pts.emplace_back(out[0], out[1], out[2]);
            }
            TopoDS_Wire wire;
            if (!LoopWire(pts, corners[l], tol, &wire)) {
                // Without an outer boundary there is no face, while a degenerate inner loop is
                // dropped and the face made without that hole.
                if (l == 0) return fail("outer boundary is degenerate");
                continue;
            }
            wires.push_back(wire);
        }
        // The face is bounded by the loops only (not by the surface's own edges).
        // The outer loop may run either way round the surface's normal: a
        // face whose outer wire bounds the outside of it once its p-curves
        // are made is made again with that wire reversed, so the kernel's
        // check finds its wires oriented.
        auto build = [&](bool reverse) -> TopoDS_Face {
            TopoDS_Wire first = wires[0];
            if (reverse) first.Reverse();
            BRepBuilderAPI_MakeFace adder(kernel, first, Standard_True);
            if (!adder.IsDone()) return {};
            for (size_t w = 1; w < wires.size(); ++w) adder.Add(wires[w]);
            // The edges carry only 3D curves so far. The fix adds their p-curves on the surface,
            // which the outer bound test needs, and may widen tolerances up to tol but no further.
            ShapeFix_Face fix(adder.Face());
            fix.SetPrecision(tol * 0.1);
            fix.SetMaxTolerance(tol);
            fix.Perform();
            return fix.Face();
        };
        *face = build(false);
        if (face->IsNull()) return fail("face cannot be made from its boundary");
        if (!ShapeAnalysis::IsOuterBound(*face)) {
            // The reversed build replaces the first only when it passes the test itself; otherwise
            // the first face stands.
            const TopoDS_Face turned = build(true);
            if (!turned.IsNull() && ShapeAnalysis::IsOuterBound(turned)) *face = turned;
        }
    } catch (const Standard_Failure& f) {
        if (why) *why = "kernel: " + KernelFailureText(f);
        return false;
    }
    return !face->IsNull() || fail("no face");
}

// An edge that belongs to only one face is free, and a single free edge makes the shape open. A
// box without its lid has four, which form a closed wire, so closed and open wires must both be
// searched.
bool IsClosedShape(const TopoDS_Shape& shape)
{
    ShapeAnalysis_FreeBounds bounds(shape);
    for (const TopoDS_Compound& c : {bounds.GetClosedWires(), bounds.GetOpenWires()}) {
        if (TopExp_Explorer(c, TopAbs_EDGE).More()) return false;
    }
    return true;
}

// Turns a closed shell into a solid with its faces outwards. The shape passed must be a shell. A
// null result means that no solid could be made, and SewBodies then keeps the shell as a sheet.
TopoDS_Shape ShellToSolid(const TopoDS_Shape& shell)
{
    // Faces of a sewn shell may still disagree in orientation.
    ShapeFix_Shell fix(TopoDS::Shell(shell));
    fix.FixFaceOrientation(TopoDS::Shell(shell));
    const TopoDS_Shell oriented = fix.Shell();
    if (oriented.IsNull()) return {};
    // The solid of the shell, with its shells oriented to bound it.
    TopoDS_Shape solid = ShapeFix_Solid().SolidFromShell(oriented);
    if (solid.IsNull()) return {};
    // Faces point outwards when the enclosed volume is positive.
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // A unit cube with its faces turned inwards measures -1 and is reversed.
    if (props.Mass() < 0) solid.Reverse();
    return solid;
}

// Sews faces that meet within tol and returns one body for each shell and for each face left
// alone. With make_solids, the six sides of a box and one distant face give a closed solid and a
// sheet. No faces give no bodies.
std::vector<Body> SewBodies(const std::vector<TopoDS_Shape>& faces, double tol, bool make_solids)
{
    std::vector<Body> bodies;
    if (faces.empty()) return bodies;
    BRepBuilderAPI_Sewing sew(tol);
    for (const TopoDS_Shape& f : faces) sew.Add(f);
    sew.Perform();
    const TopoDS_Shape sewn = sew.SewedShape();
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
        Body b;
        if (make_solids && IsClosedShape(ex.Current())) {
            b.shape = ShellToSolid(ex.Current());
            b.flags = SOLID_FLAG_CLOSED;
        }
        // Reached for open shells, when no solids are wanted, and when a closed shell yields no
        // solid; the last case also replaces the closed flag set above.
        if (b.shape.IsNull()) {
            b.shape = ex.Current();
            b.flags = SOLID_FLAG_SHEET;
        }
        bodies.push_back(b);
    }
    // The third argument skips faces inside shells, which the loop above has already taken.
    for (TopExp_Explorer ex(sewn, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next())
        bodies.push_back({ex.Current(), SOLID_FLAG_SHEET});
    return bodies;
}

// Gives the exception's class name, followed by a colon and its message when there is one.
std::string KernelFailureText(const Standard_Failure& failure)
{
    std::string text =
        failure.DynamicType().IsNull() ? "Standard_Failure" : failure.DynamicType()->Name();
    const char* message = failure.GetMessageString();
    if (message != nullptr && *message != '\0') text += std::string(": ") + message;
    return text;
}

// Stores the shape in the solid store and an entity with its tag, flags, face count and volume in
// the database. Returns the new entry, or null with the reason in why if that is given.
db_list_ent_type* StoreBody(const Body& body, uint8_t color, int32_t level, std::string* why)
{
    HostState& h = host_state();
    if (body.shape.IsNull()) {
        if (why) *why = "the body is empty";
        return nullptr;
    }
    ent e{};
    zero_ent(e);
    e.kind = ENT_SOLID;
    e.sld.flags = body.flags;
    for (TopExp_Explorer ex(body.shape, TopAbs_FACE); ex.More(); ex.Next()) ++e.sld.n_faces;
    // Only a closed body has a volume to measure; a sheet skips this. It is done before the shape
    // is added, so a body the kernel cannot measure leaves nothing in the store.
    if (body.flags & SOLID_FLAG_CLOSED) {
        try {
            GProp_GProps props;
            BRepGProp::VolumeProperties(body.shape, props);
            e.sld.volume = props.Mass();
        } catch (const Standard_Failure& failure) {
            if (why) *why = "its volume is refused by the kernel: " + KernelFailureText(failure);
            return nullptr;
        }
    }
    db_list_ent_type* out = nullptr;
    bool ok = false;
    e.sld.tag = h.in().solids->Add(body.shape);
    store_ent(&e, &out, STATUS_VISIBLE, color, level, &h.main_attrib, &ok);
    if (!ok && why) *why = "the database refuses it: " + h.in().last_error;
    return ok ? out : nullptr;
}

// Stores each face of a body as a trimmed B-spline surface and returns how many were stored. A
// face that cannot be converted, sampled or stored is skipped and the rest go on.
int StoreFacesAsSurfaces(const TopoDS_Shape& body, uint8_t color, int32_t level)
{
    int made = 0;
    for (TopExp_Explorer ex(body, TopAbs_FACE); ex.More(); ex.Next()) {
        try {
            // Planes, cylinders and other analytic faces become B-splines here, so that the cast
            // below succeeds for them as well.
            BRepBuilderAPI_NurbsConvert nc(ex.Current());
            const TopoDS_Face face = TopoDS::Face(nc.Shape());
            // The face's own surface, placed by the face's location.
            Handle(Geom_BSplineSurface) bs =
                Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face));
            if (bs.IsNull()) continue;
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            bs->Bounds(u0, u1, v0, v1);
            const int nu = bs->NbUPoles(), nv = bs->NbVPoles();
            // The reverse of Distinct: a flat list with every knot written out as often as it
            // counts, poles + degree + 1 long. Four poles of degree 3 take 8 knots.
            TColStd_Array1OfReal uk(1, nu + bs->UDegree() + 1), vk(1, nv + bs->VDegree() + 1);
            bs->UKnotSequence(uk);
            bs->VKnotSequence(vk);
            surf_type s{};
            s.type = SURF_NURBS;
            s.flags = SURF_FLAG_STANDARD;
            s.u0 = u0;
            s.u1 = u1;
            s.v0 = v0;
            s.v1 = v1;
            s.nurbs.n_u_pts = static_cast<uint16_t>(nu);
            s.nurbs.n_v_pts = static_cast<uint16_t>(nv);
            s.nurbs.n_u_knots = static_cast<uint16_t>(uk.Length());
            s.nurbs.n_v_knots = static_cast<uint16_t>(vk.Length());
            s.nurbs.u_degree = static_cast<uint8_t>(bs->UDegree());
            s.nurbs.v_degree = static_cast<uint8_t>(bs->VDegree());
            s.nurbs.dim = 4;
            s.nurbs.one = 1;
            // The counts and dim are filled in first, since the call is given nothing else to size
            // the knot and pole buffers by.
            if (!alloc_surf_data_ptr(&s, 0)) continue;
            for (int i = 0; i < uk.Length(); ++i) s.nurbs.knots[i] = uk(i + 1);
            for (int i = 0; i < vk.Length(); ++i) s.nurbs.knots[uk.Length() + i] = vk(i + 1);
            for (int j = 0; j < nv; ++j) {
                for (int i = 0; i < nu; ++i) {
                    const gp_Pnt p = bs->Pole(i + 1, j + 1);
                    const double w = bs->Weight(i + 1, j + 1);
                    // The reverse of ToKernel, u fastest and weight first: pole (1, 2, 3) with
                    // weight 2 is written as 2 2 4 6.
                    double* d = s.nurbs.pts + (static_cast<size_t>(j) * nu + i) * 4;
                    d[0] = w;
                    d[1] = w * p.X();
                    d[2] = w * p.Y();
                    d[3] = w * p.Z();
                }
            }
            // Boundaries: the outer wire first, each sampled along its edges.
            std::vector<UV> pts;
            // First point and point count less one for each loop, the form TrimLoops reads back.
            std::vector<std::pair<uint16_t, uint16_t>> table;
            // SurfaceToFace takes loop 0 as the outer boundary, so the order of the wires carries
            // meaning.
            const TopoDS_Wire outer = BRepTools::OuterWire(face);
            std::vector<TopoDS_Wire> wires;
            if (!outer.IsNull()) wires.push_back(outer);
            for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
                if (!w.Current().IsSame(outer)) wires.push_back(TopoDS::Wire(w.Current()));
            for (const TopoDS_Wire& w : wires) {
                const size_t first = pts.size();
                // This explorer follows the edges as they connect, so the samples of one edge lead
                // on to those of the next; a plain search for edges would not promise that order.
                for (BRepTools_WireExplorer we(w, face); we.More(); we.Next()) {
                    double t0 = 0, t1 = 0;
                    const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(we.Current(), face, t0, t1);
                    if (c.IsNull()) continue;
                    // A reversed edge is walked from t1 back to t0, which keeps the loop running
                    // in the direction of the wire.
                    const bool rev = we.Current().Orientation() == TopAbs_REVERSED;
                    // The end of the edge is left to the next one, as in TrimLoops. A wire of four
                    // edges gives 64 points.
                    for (int k = 0; k < 16; ++k) {
                        const double f = static_cast<double>(k) / 16;
                        const double t = rev ? t1 - f * (t1 - t0) : t0 + f * (t1 - t0);
                        const gp_Pnt2d q = c->Value(t);
                        pts.push_back({q.X(), q.Y()});
                    }
                }
                // A wire with too few samples is taken out again, points included, so the table
                // and the points stay in step. A second loop of 64 points after a first of 64 is
                // entered as 64, 63.
                if (pts.size() - first >= 3)
                    table.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(pts.size() - first - 1)});
                else
                    pts.resize(first);
            }
            // The 16-bit casts above hold only up to this limit, so a face beyond it is dropped
            // before its table is used. The surface data is still owned here and must be freed.
            if (table.empty() || pts.size() > kMaxTrimPoints) {
                free_surf_data_ptr(&s);
                continue;
            }
            db_list_ent_type* base = nullptr;
            put_surf_in_db(&s, color, level, 1, &base);
            if (base == nullptr) continue;
            // One loop of 64 points takes 64 * 16 + 4 = 1028 bytes, with the table directly behind
            // the points.
            std::vector<uint8_t> buffer(pts.size() * 16 + table.size() * 4);
            for (size_t i = 0; i < pts.size(); ++i) {
                rivu::host::PutF64(&buffer[i * 16], pts[i][0]);
                rivu::host::PutF64(&buffer[i * 16 + 8], pts[i][1]);
            }
            for (size_t b = 0; b < table.size(); ++b) {
                rivu::host::PutU16(&buffer[pts.size() * 16 + b * 4], table[b].first);
                rivu::host::PutU16(&buffer[pts.size() * 16 + b * 4 + 2], table[b].second);
            }
            ent base_rec{};
            get_ent_from_eptr(base, &base_rec);
            // Starting from the stored base keeps its parameter range and flags; only the type and
            // the trim part are set anew.
            surf_type t = base_rec.surf;
            t.type = SURF_TRIMMED;
            t.trim = {};
            t.trim.base = base;
            t.trim.one = 1;
            t.trim.n_pts = static_cast<uint16_t>(pts.size());
            t.trim.trim = buffer.data();
            t.trim.one170 = 1;
            t.trim.n_bnd = static_cast<uint16_t>(table.size());
            delete_ent(base, 1, 1, 0, nullptr, 0);
            db_list_ent_type* trimmed = nullptr;
            put_surf_in_db(&t, color, level, 0, &trimmed);
            if (trimmed != nullptr) ++made;
        } catch (const Standard_Failure&) {
            // A kernel failure costs this face alone.
            continue;
        }
    }
    return made;
}

}  // namespace rivu::host
