// Small builders of host records for the tests.
#pragma once

#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/entity_db.h"
#include "platform/host/host_state.h"

namespace rivu::host::test {

inline db_list_ent_type* StorePoint(double x, double y, double z, int32_t level = 1)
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
    return out;
}

inline db_list_ent_type* StoreLine(const double a[3], const double b[3], int32_t level = 1)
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
    return out;
}

// A bilinear NURBS patch through four corners (p00, p10, p01, p11).
inline db_list_ent_type* StorePlanePatch(const double c[4][3], int blanked = 0)
{
    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u0 = 0;
    s.u1 = 1;
    s.v0 = 0;
    s.v1 = 1;
    s.nurbs.n_u_knots = s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 3;
    s.nurbs.u_degree = s.nurbs.v_degree = 1;
    s.nurbs.rat_flags = 1;
    s.nurbs.one = 1;
    EXPECT_TRUE(alloc_surf_data_ptr(&s, 0));
    const double k[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i) s.nurbs.knots[i] = k[i];
    for (int p = 0; p < 4; ++p)
        for (int d = 0; d < 3; ++d) s.nurbs.pts[p * 3 + d] = c[p][d];
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, blanked, &out);
    return out;
}

inline std::vector<db_list_ent_type*> Walk(uint16_t sel_mask, int32_t kind_mask, bool raw = false)
{
    std::vector<db_list_ent_type*> found;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* hit = nullptr;
    ent e{};
    while (raw ? get_raw_ent(&pos, &e, &hit, sel_mask, kind_mask)
               : get_ent(&pos, &e, &hit, sel_mask, kind_mask))
        found.push_back(hit);
    return found;
}

}  // namespace rivu::host::test
