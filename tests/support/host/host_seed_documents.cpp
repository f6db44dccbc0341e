/*
 * Fills the host database with a fixed set of entities by calling the builders in order. Curves
 * hands back a line that Surfaces uses as an extrusion's curve, and that line and the plane patch
 * from Surfaces become the members of the group made last. A refused entity makes Check throw a
 * Refusal, which skips the remaining builders; FillEveryEntityKind catches it and turns it into
 * false and a reason. FillHostDocument resets the host state before it chooses a document.
 */
#include "tests/support/host/host_seed_documents.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/host/host_db.h"
#include "platform/host/host_groups.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "platform/host/host_stl.h"
#include "platform/host/host_views.h"
#include "tests/support/host/host_store.h"

namespace {

// Stops the builder at the first part the host refuses.
struct Refusal {
    // The part's name, a colon and the host's last error, as Check joins them.
    std::string what;
};

void Check(bool ok, const char* what)
{
    if (!ok) throw Refusal{std::string(what) + ": " + host_last_error()};
}

// Wants both the flag and a pointer before it calls the entity stored. The 4 is the level, the one
// Organisation names later.
db_list_ent_type* Store(ent& e, const char* what)
{
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, STATUS_VISIBLE, 9, 4, nullptr, &ok);
    Check(ok && out != nullptr, what);
    return out;
}

// The qualified name matters: a plain StorePoint would call this function again without end. The
// line and plane patch wrappers below depend on it in the same way.
db_list_ent_type* StorePoint(double x, double y, double z)
{
    db_list_ent_type* out = rivu_test::StorePoint(x, y, z);
    Check(out != nullptr, "point");
    return out;
}

db_list_ent_type* StoreLine(const double a[3], const double b[3])
{
    db_list_ent_type* out = rivu_test::StoreLine(a, b);
    Check(out != nullptr, "line");
    return out;
}

// put_surf_in_db is given no success flag here, so a pointer that is still null is the sign of a
// refusal.
db_list_ent_type* PutSurface(surf_type& s, std::int32_t colour, std::int32_t level,
                             const char* what)
{
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, colour, level, 0, &out);
    Check(out != nullptr, what);
    return out;
}

db_list_ent_type* StorePlanePatch(const double c[4][3])
{
    db_list_ent_type* out = rivu_test::StorePlanePatch(c);
    Check(out != nullptr, "plane patch");
    return out;
}

// Gives the line from a to b back through the reference, since later builders need it; the other
// curves are stored and their pointers dropped.
void Curves(db_list_ent_type*& line, const double a[3], const double b[3])
{
    StorePoint(1, 2, 3);
    line = StoreLine(a, b);

    ent arc{};
    zero_ent(arc);
    arc.kind = ENT_ARC;
    arc.arc.r = 2;
    arc.arc.sweep = 1.5;
    arc.arc.view = 1;
    Store(arc, "arc");

    // Two segments of two terms in x, y, z, the constant before the slope. The first goes from
    // (0,0,0) to (1,1,0), where the second starts, and that one ends at (2,0,0), so the curve has
    // no gap.
    double coef[2 * 2 * 3] = {0, 0, 0, 1, 1, 0, 1, 1, 0, 1, -1, 0};
    ent sp{};
    zero_ent(sp);
    sp.kind = ENT_SPLINE;
    sp.sp.n_segs = 2;
    sp.sp.order = 2;
    sp.sp.dim = 3;
    sp.sp.t1 = 2;
    sp.sp.coef = coef;
    Store(sp, "spline");

    // Four knots, then two poles of four numbers. The knot count must be poles + degree + 1, here
    // 2 + 1 + 1 = 4.
    double nbdata[4 + 2 * 4] = {0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2, 2};
    ent nb{};
    zero_ent(nb);
    nb.kind = ENT_NURBS;
    nb.nb.n_knots = 4;
    nb.nb.n_poles = 2;
    nb.nb.degree = 1;
    nb.nb.dim = 4;
    nb.nb.t1 = 1;
    nb.nb.data = nbdata;
    Store(nb, "nurbs curve");
}

void Annotations()
{
    char text[] = "Note\nsecond line";
    ent note{};
    zero_ent(note);
    note.kind = ENT_NOTE;
    note.note.text = text;
    note.note.view = 1;
    note.note.fa.height = 2.5;
    note.note.wl.count = 1;
    note.note.wl.leader[0].to[0] = 3;
    Store(note, "note");

    ent wl{};
    zero_ent(wl);
    wl.kind = ENT_LEADER;
    wl.wl.n_pts = 2;
    wl.wl.pts[1][0] = 4;
    Store(wl, "leader");

    std::uint8_t block[32] = {1, 2, 3, 4, 5};
    ent data{};
    zero_ent(data);
    data.kind = ENT_DATA;
    data.data.n_units = 2;
    data.data.app = 200;
    data.data.block = block;
    Store(data, "data block");
}

// A NURBS patch, polynomial patches, an extrusion, a ruled surface, a
// revolution, an offset and a trimmed surface. Returns the NURBS patch.
db_list_ent_type* Surfaces(db_list_ent_type* line, const double a[3], const double b[3])
{
    const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    db_list_ent_type* plane = StorePlanePatch(c);
    surf_type patches{};
    patches.type = SURF_PATCHES;
    patches.u1 = patches.v1 = 1;
    patches.patch.n_u = patches.patch.n_v = 1;
    patches.patch.u_order = patches.patch.v_order = 2;
    patches.patch.dim = 3;
    // The counts, orders and dimension are set before this call, which has just the surface to
    // size the data from; the coefficients can be written only afterwards.
    Check(alloc_surf_data_ptr(&patches, 0), "patch data");
    // With three numbers a term, index 3 is the x of term 1 and index 7 = 2 * 3 + 1 the y of term
    // 2.
    patches.patch.coef[3] = 1;  // u term x
    patches.patch.coef[7] = 1;  // v term y
    PutSurface(patches, 1, 1, "patches");

    surf_type extr{};
    extr.type = SURF_EXTRUSION;
    extr.u1 = extr.v1 = 1;
    extr.extr.vec[2] = 3;
    extr.extr.curve = line;
    PutSurface(extr, 1, 1, "extrusion");

    // The points a and b raised by one in z, which gives the ruled surface a second rail parallel
    // to the first and running the same way.
    const double d[3] = {0, 0, 1}, e[3] = {5, 0, 1};
    surf_type ruled{};
    ruled.type = SURF_RULED;
    ruled.u1 = ruled.v1 = 1;
    Check(alloc_surf_data_ptr(&ruled, 0), "ruled data");
    ruled.ruled.data->entry[0] = {0.0, 1.0, StoreLine(a, b)};
    ruled.ruled.data->entry[1] = {0.0, 1.0, StoreLine(d, e)};
    PutSurface(ruled, 1, 1, "ruled");

    surf_type rev{};
    rev.type = SURF_REVOLUTION;
    rev.u1 = 1;
    rev.v1 = 6.28;
    rev.rev.axis[2] = 1;
    // The profile stands upright at x = 5 and the axis line is the z axis from 0 to 1, so the
    // surface is a cylinder of radius 5 and height 1.
    rev.rev.profile = StoreLine(b, e);
    rev.rev.axis_line = StoreLine(a, d);
    PutSurface(rev, 1, 1, "revolution");

    surf_type off{};
    off.type = SURF_OFFSET;
    off.u1 = off.v1 = 1;
    off.offset.dist = 2;
    off.offset.basis = StorePlanePatch(c);
    PutSurface(off, 1, 1, "offset");

    ent pe{};
    // Zero means success here, unlike the calls that return a bool.
    Check(get_ent_from_eptr(plane, &pe) == 0, "plane patch read back");
    // Starting from the stored plane's own record gives the trimmed surface the same parameter
    // range as its base.
    surf_type t = pe.surf;
    // Four u, v pairs, the last equal to the first, so the triangle is closed; it stays within the
    // patch's 0 to 1.
    const double trim[8] = {0.1, 0.1, 0.9, 0.1, 0.5, 0.9, 0.1, 0.1};
    // Four points of two doubles take 64 bytes, and the two 16-bit table entries follow them,
    // hence the copy to offset 64 below. A change in the number of points must change all three
    // places.
    std::uint8_t buffer[4 * 16 + 4];
    std::memcpy(buffer, trim, sizeof trim);
    const std::uint16_t table[2] = {0, 2};
    std::memcpy(buffer + 64, table, sizeof table);
    t.type = SURF_TRIMMED;
    // Clears what was copied from the plane's record before the trim fields are set.
    t.trim = {};
    t.trim.base = plane;
    t.trim.n_pts = 4;
    t.trim.n_bnd = 1;
    t.trim.trim = buffer;
    PutSurface(t, 1, 1, "trimmed");
    return plane;
}

// A mesh from a text STL file.
void Mesh(const std::string& folder)
{
    const std::string stl = folder + "/m.stl";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host opens it.
    std::ofstream(stl) << "solid m\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                          "vertex 0 1 0\nendloop\nendfacet\nendsolid m\n";
    db_list_ent_type* out = nullptr;
    Check(StoreSTLFileAsSTLMesh(stl.c_str(), nullptr, &out), "mesh");
}

void Organisation(db_list_ent_type* line, db_list_ent_type* plane)
{
    set_levname(4, "Four");
    set_level_visible(5, false);
    std::int16_t view = 0;
    bool found = false;
    const double n[3] = {1, 2, 3};
    // Puts a view number into view, which the named view below refers to, so this call has to come
    // first.
    find_view_k(n, &view, 1, &found);
    view_ent named{};
    std::snprintf(named.name, sizeof named.name, "*Axis");
    named.number = view;
    bool flag = false;
    named_view_manager(&named, 1, "", &flag);
    _op_group g{};
    InitGroup(&g, "G", 1, 0, 0, 0);
    // The group must be in the main list before members are appended, because that call finds it
    // by its name.
    TpGrpMgr::GetMainGrpList()->Add(&g);
    db_list_ent_type* members[2] = {line, plane};
    list_grp_append_ents("G", 2, members, &flag);
}

}  // namespace

// Entities stored before a refusal stay in the database; nothing is undone here.
bool FillEveryEntityKind(const std::string& folder, std::string* why)
{
    try {
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
        db_list_ent_type* line = nullptr;
        Curves(line, a, b);
        Annotations();
        db_list_ent_type* plane = Surfaces(line, a, b);
        Mesh(folder);
        Organisation(line, plane);
        return true;
    } catch (const Refusal& refusal) {
        // A caller that doesn't want the reason may pass null.
        if (why != nullptr) *why = refusal.what;
        return false;
    }
}

// A number other than 1 gives the empty document and true, with why left untouched.
bool FillHostDocument(int which, const std::string& folder, std::string* why)
{
    host_state().reset();
    if (which == 1) return FillEveryEntityKind(folder, why);
    return true;
}
