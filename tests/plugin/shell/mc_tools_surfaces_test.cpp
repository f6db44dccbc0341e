/*
 * Builds flat patches in the host database and runs the stitching, allocation and sliver checks on
 * them. Patch makes one bilinear surface from four corners, and the tests combine or trim such
 * surfaces. Host limits and the error callback are process-wide, so the fixture resets them before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

class McToolsSurfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        mc_tools_state().reset();
    }
    void TearDown() override { SetUp(); }
};

// Corners run with u fastest: c[0] to c[1] is the u direction and c[0] to c[2] the v direction.
db_list_ent_type* Patch(const double c[4][3])
{
    surf_type s{};
    s.type = SURF_NURBS;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 3;
    s.nurbs.u_degree = s.nurbs.v_degree = 1;
    // Counts and degrees must be set before this call, because the arrays are sized from the
    // surface; knots and points can be filled in only afterwards.
    EXPECT_TRUE(mc_AllocSurfDataPtr(&s, true));
    const double k[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    std::memcpy(s.nurbs.knots, k, sizeof k);
    for (int p = 0; p < 4; ++p)
        for (int d = 0; d < 3; ++d) s.nurbs.pts[p * 3 + d] = c[p][d];
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, 0, &out);
    return out;
}

TEST_F(McToolsSurfaces, CubeFacesStitchIntoOneSolid)
{
    const double s = 10;
    // Opposite faces share the same u and v directions, so their normals are parallel, one into
    // the cube and one out of it. The stitch must cope with mixed orientation to reach a volume of
    // 10 x 10 x 10 = 1000.
    const double faces[6][4][3] = {
        {{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s, s, 0}},  {{0, 0, s}, {s, 0, s}, {0, s, s}, {s, s, s}},
        {{0, 0, 0}, {s, 0, 0}, {0, 0, s}, {s, 0, s}},  {{0, s, 0}, {s, s, 0}, {0, s, s}, {s, s, s}},
        {{0, 0, 0}, {0, s, 0}, {0, 0, s}, {0, s, s}},  {{s, 0, 0}, {s, s, 0}, {s, 0, s}, {s, s, s}},
    };
    std::vector<db_list_ent_type*> ents;
    for (const auto& f : faces) ents.push_back(Patch(f));
    const double far[4][3] = {{50, 0, 0}, {60, 0, 0}, {50, 10, 0}, {60, 10, 0}};
    Patch(far);  // not handed over: stays a surface
    std::vector<db_list_ent_type*> result;
    sld_StitchSurfaces(ents.data(), static_cast<int>(ents.size()), result, 0.01, true);
    ASSERT_EQ(result.size(), 1u);
    ent e;
    ASSERT_EQ(get_ent_from_eptr(result[0], &e), 0);
    EXPECT_EQ(e.kind, ENT_SOLID);
    EXPECT_EQ(e.sld.flags & SOLID_FLAG_CLOSED, SOLID_FLAG_CLOSED);
    EXPECT_NEAR(e.sld.volume, 1000, 1e-3);
    // Counts the surfaces still alive: the six faces went into the solid, and the far patch
    // remains.
    CEntityCursor surfaces(SEL_ALIVE, ENT_SURFACE);
    int n = 0;
    while (surfaces.Next()) ++n;
    EXPECT_EQ(n, 1);
}

TEST_F(McToolsSurfaces, AllocRaisesTheHostLimitOrWarns)
{
    int warned = 0;
    mc_tools_state().error_box = [&](const char* section, int caption, int t1, int t2) {
        EXPECT_STREQ(section, "cat_rw5");
        EXPECT_EQ(caption, 10200);
        EXPECT_EQ(t1, 10205);
        EXPECT_EQ(t2, 10206);
        ++warned;
    };
    // A limit of 1 is far too low for the surface below, so the allocation has to raise it to
    // succeed.
    CSurfDataMgr::put_max_n_surf_patches(1);
    surf_type s{};
    s.type = SURF_PATCHES;
    s.patch.n_u = s.patch.n_v = 10;
    s.patch.u_order = s.patch.v_order = 4;
    s.patch.dim = 3;
    EXPECT_TRUE(mc_AllocSurfDataPtr(&s, true));
    // 100 patches of 16 points, 3 coordinates and 8 bytes make 38400 bytes; divided by 384 that is
    // 100, plus one gives 101.
    EXPECT_EQ(CSurfDataMgr::get_max_n_surf_patches(), 10 * 10 * 16 * 3 * 8 / 384 + 1);
    EXPECT_EQ(warned, 0);
    free_surf_data_ptr(&s);

    // The size is about 5.5e12 bytes. The second argument decides whether the failure is reported,
    // so the count stays at 1 for the quiet call.
    s.patch.n_u = s.patch.n_v = 30000;  // beyond what the host can hold
    s.patch.u_order = s.patch.v_order = 16;
    EXPECT_FALSE(mc_AllocSurfDataPtr(&s, true));
    EXPECT_EQ(warned, 1);
    EXPECT_FALSE(mc_AllocSurfDataPtr(&s, false));
    EXPECT_EQ(warned, 1);
}

TEST_F(McToolsSurfaces, MicroSurface)
{
    const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    db_list_ent_type* base = Patch(c);
    ent b;
    get_ent_from_eptr(base, &b);
    surf_type t = b.surf;
    // A sliver 0.001 of the parameter wide: 0.01 x 10 in space.
    const double pts[4][2] = {{0, 0}, {1, 0}, {1, 0.001}, {0, 0.001}};
    // Four points of two doubles take 64 bytes; the boundary table of two 16-bit indices, first
    // and last point, follows at byte 64.
    uint8_t buffer[4 * 16 + 4];
    std::memcpy(buffer, pts, sizeof pts);
    const uint16_t table[2] = {0, 3};
    std::memcpy(buffer + 64, table, 4);
    t.type = SURF_TRIMMED;
    t.trim = {};
    t.trim.base = base;
    t.trim.n_pts = 4;
    t.trim.n_bnd = 1;
    t.trim.trim = buffer;
    double area = -1, width = -1;
    EXPECT_TRUE(mc_CheckMicroSurface(&t, &area, &width));
    EXPECT_NEAR(area, 0.1, 1e-9);
    // Width is twice the area over the perimeter: the strip is 10 by 0.01, so 0.2 / 20.02, close
    // to 0.01.
    EXPECT_NEAR(width, 2 * 0.1 / 20.02, 1e-9);
    EXPECT_FALSE(mc_CheckMicroSurface(&b.surf, &area, &width));  // only trimmed surfaces
    // A refused surface still gets its area set to 0, replacing the earlier 0.1.
    EXPECT_EQ(area, 0);
}

}  // namespace
