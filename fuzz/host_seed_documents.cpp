/*
 * Fills the host database with one of two small documents, after resetting the host state. One
 * holds drawing entities with level, view and group data; the other holds curves and surfaces,
 * some of which refer to entities stored before them. The helpers return the stored entry, which
 * later steps pass on as a group member, a basis or a base surface.
 */
#include "fuzz/host_seed_documents.h"

#include <cstdio>
#include <cstring>

#include "platform/host/host_db.h"
#include "platform/host/host_groups.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"

namespace {

// Gives the database entry, or null when the store reports failure, whatever the out pointer then
// holds.
db_list_ent_type* Store(ent& e)
{
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, STATUS_VISIBLE, 9, 4, nullptr, &ok);
    return ok ? out : nullptr;
}

// Runs from (x0, 0, 0) to (x1, 1, 0), so it has length even when x0 equals x1.
db_list_ent_type* Line(double x0, double x1)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_LINE;
    e.ln.p1[0] = x0;
    e.ln.p2[0] = x1;
    e.ln.p2[1] = 1;
    return Store(e);
}

void Drawing()
{
    ent point{};
    zero_ent(point);
    point.kind = ENT_POINT;
    point.pt.x[2] = 3;
    Store(point);
    db_list_ent_type* line = Line(0, 5);

    ent arc{};
    zero_ent(arc);
    arc.kind = ENT_ARC;
    arc.arc.r = 2;
    arc.arc.sweep = 1.5;
    arc.arc.view = 1;
    Store(arc);

    char text[] = "Note\nsecond line";
    ent note{};
    zero_ent(note);
    note.kind = ENT_NOTE;
    note.note.text = text;
    note.note.view = 1;
    note.note.fa.height = 2.5;
    note.note.wl.count = 1;
    note.note.wl.leader[0].to[0] = 3;
    Store(note);

    std::uint8_t block[32] = {1, 2, 3, 4, 5};
    ent data{};
    zero_ent(data);
    data.kind = ENT_DATA;
    data.data.n_units = 2;
    data.data.app = 200;
    data.data.block = block;
    Store(data);

    set_levname(4, "Four");
    set_level_visible(5, false);
    std::int16_t view = 0;
    bool found = false;
    const double normal[3] = {1, 2, 3};
    find_view_k(normal, &view, 1, &found);
    view_ent named{};
    std::snprintf(named.name, sizeof named.name, "*Axis");
    // The named view takes the number that find_view_k gave for the normal.
    named.number = view;
    bool flag = false;
    named_view_manager(&named, 1, "", &flag);
    _op_group group{};
    InitGroup(&group, "G", 1, 0, 0, 0);
    // The group has to be in the main list before list_grp_append_ents is asked for it by name.
    TpGrpMgr::GetMainGrpList()->Add(&group);
    db_list_ent_type* members[1] = {line};
    list_grp_append_ents("G", 1, members, &flag);
}

// A flat unit square in z = 0, degree 1 both ways: 2 points + degree 1 + 1 = 4 knots in each
// direction. Null when its arrays cannot be allocated.
db_list_ent_type* PlanePatch()
{
    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 3;
    s.nurbs.u_degree = s.nurbs.v_degree = 1;
    s.nurbs.rat_flags = 1;
    s.nurbs.one = 1;
    // The counts, dimension and degrees have to be set before this call, and the arrays are filled
    // only after it succeeds.
    if (!alloc_surf_data_ptr(&s, 0)) return nullptr;
    const double knots[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    std::memcpy(s.nurbs.knots, knots, sizeof knots);
    const double corners[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    std::memcpy(s.nurbs.pts, corners, sizeof corners);
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, 0, &out);
    return out;
}

void Shapes()
{
    // Two segments of two coefficients with three coordinates each. Taken as constant then linear
    // term, the first runs from (0, 0, 0) to (1, 1, 0), where the second starts.
    double coef[2 * 2 * 3] = {0, 0, 0, 1, 1, 0, 1, 1, 0, 1, -1, 0};
    ent spline{};
    zero_ent(spline);
    spline.kind = ENT_SPLINE;
    spline.sp.n_segs = 2;
    spline.sp.order = 2;
    spline.sp.dim = 3;
    spline.sp.t1 = 2;
    spline.sp.coef = coef;
    Store(spline);

    // Four knots, then two poles of four values each: 4 + 2 * 4 = 12 doubles.
    double nurbsData[4 + 2 * 4] = {0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2, 2};
    ent nurbs{};
    zero_ent(nurbs);
    nurbs.kind = ENT_NURBS;
    nurbs.nb.n_knots = 4;
    nurbs.nb.n_poles = 2;
    nurbs.nb.degree = 1;
    nurbs.nb.dim = 4;
    nurbs.nb.t1 = 1;
    nurbs.nb.data = nurbsData;
    Store(nurbs);

    // Stored first because the offset and the trimmed surface both point to it.
    db_list_ent_type* plane = PlanePatch();
    db_list_ent_type* out = nullptr;
    surf_type extrusion{};
    extrusion.type = SURF_EXTRUSION;
    extrusion.u1 = extrusion.v1 = 1;
    extrusion.extr.vec[2] = 3;
    extrusion.extr.curve = Line(0, 2);
    put_surf_in_db(&extrusion, 1, 1, 0, &out);

    surf_type offset{};
    offset.type = SURF_OFFSET;
    offset.u1 = offset.v1 = 1;
    offset.offset.dist = 2;
    offset.offset.basis = plane;
    put_surf_in_db(&offset, 1, 1, 0, &out);

    ent base{};
    // Without a readable plane only the trimmed surface is left out; the others are already
    // stored.
    if (plane == nullptr || get_ent_from_eptr(plane, &base) != 0) return;
    surf_type trimmed = base.surf;
    // A closed triangle of four u, v pairs, the last repeating the first. They fill 4 * 16 = 64
    // bytes, so the table starts at offset 64 and its two 16-bit values take the remaining 4.
    const double loop[8] = {0.1, 0.1, 0.9, 0.1, 0.5, 0.9, 0.1, 0.1};
    std::uint8_t buffer[4 * 16 + 4];
    std::memcpy(buffer, loop, sizeof loop);
    const std::uint16_t table[2] = {0, 2};
    std::memcpy(buffer + 64, table, sizeof table);
    trimmed.type = SURF_TRIMMED;
    trimmed.trim = {};
    trimmed.trim.base = plane;
    trimmed.trim.n_pts = 4;
    trimmed.trim.n_bnd = 1;
    trimmed.trim.trim = buffer;
    put_surf_in_db(&trimmed, 1, 1, 0, &out);
}

}  // namespace

// Values other than 1 and 2 only reset the state.
void FillHostDocument(int which)
{
    host_state().reset();
    if (which == 1) Drawing();
    if (which == 2) Shapes();
}
