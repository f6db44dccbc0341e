/*
 * Stores single points, lines and plane patches for tests by filling a local record and passing it
 * to the host. Points and lines go through store_ent and patches through put_surf_in_db, and the
 * outcome is reduced to a pointer or null.
 */
#include "tests/support/host/host_store.h"

#include "platform/host/entity_db.h"
#include "platform/host/host_state.h"

namespace rivu_test {

db_list_ent_type* StorePoint(double x, double y, double z, std::int32_t level)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_POINT;
    e.pt.x[0] = x;
    e.pt.x[1] = y;
    e.pt.x[2] = z;
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, STATUS_VISIBLE, 3, level, nullptr, &ok);
    // The flag decides: without it the result is null, whatever out holds.
    return ok ? out : nullptr;
}

db_list_ent_type* StoreLine(const double a[3], const double b[3], std::int32_t level)
{
    ent e{};
    zero_ent(e);
    e.kind = ENT_LINE;
    for (int i = 0; i < 3; ++i) {
        e.ln.p1[i] = a[i];
        e.ln.p2[i] = b[i];
    }
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, STATUS_VISIBLE, 4, level, nullptr, &ok);
    return ok ? out : nullptr;
}

db_list_ent_type* StorePlanePatch(const double c[4][3], int blanked)
{
    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u0 = 0;
    s.u1 = 1;
    s.v0 = 0;
    s.v1 = 1;
    // Knots are points + degree + 1 in either direction: 2 + 1 + 1 = 4.
    s.nurbs.n_u_knots = s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 3;
    s.nurbs.u_degree = s.nurbs.v_degree = 1;
    s.nurbs.rat_flags = 1;
    s.nurbs.one = 1;
    // Must follow the counts above, from which the arrays are sized, and come before the knots and
    // points are written.
    if (!alloc_surf_data_ptr(&s, 0)) return nullptr;
    // The u knots, then the v knots. The doubled ends make the patch reach its corners.
    const double k[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i) s.nurbs.knots[i] = k[i];
    // Corner p fills pts[3p] to pts[3p + 2], so p10 lands at 3 to 5 and u runs fastest.
    for (int p = 0; p < 4; ++p)
        for (int d = 0; d < 3; ++d) s.nurbs.pts[p * 3 + d] = c[p][d];
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, blanked, &out);
    return out;
}

}  // namespace rivu_test
