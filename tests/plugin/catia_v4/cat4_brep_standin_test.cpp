// The stand-in's walk of exact solids through the bound table: what it gives
// for a solid of two bodies, what it refuses, and damaged solids the
// exact-solid import takes without harm.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/plugin/catia_v4/cat4_solid_fixture.h"

namespace {

using rivu::test::V4BrepBuilder;
using rivu::test::V4CubeOptions;
using rivu::test::V4ModelBuilder;

class V4BrepStandinTest : public V4SolidTest {
protected:
    static std::vector<int> Ids(int (*list)(int, int*, int**), int of)
    {
        int count = -1;
        int* ids = nullptr;
        std::vector<int> out;
        if (list(of, &count, &ids) < 0) return {-1};
        if (ids != nullptr) out.assign(ids, ids + count);
        cat4_fn().odxfree(ids);
        return out;
    }
};

TEST_F(V4BrepStandinTest, WalkGivesBodiesFacesLoopsAndCoedges)
{
    V4ModelBuilder model;
    const int set = model.set(model.master());
    V4BrepBuilder brep(model, model.master());
    const std::vector<int> cube = rivu::test::v4_brep_cube(brep, 10);
    brep.next_body();
    const std::vector<int> cylinder = rivu::test::v4_brep_cylinder(brep, 5, 8);
    brep.face_colour(cube[1], 5);
    const int solid = brep.solid(set);
    const int line = model.line(set, {0, 0, 0}, {1, 0, 0});
    Serve(model);
    const Cat4BrepFunctions& fn = cat4_fn_brep();

    int n = -1;
    // Nothing to walk before a solid is opened, nor for what is no solid.
    EXPECT_LT(fn.rd_brp_bodies_num(&n), 0);
    EXPECT_LT(fn.rd_brp_init(line, 1), 0);
    ASSERT_EQ(fn.rd_brp_init(solid, 1), 0);
    EXPECT_EQ(fn.rd_brp_bodies_num(&n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_LT(fn.rd_brp_current_body(3), 0);
    EXPECT_LT(fn.rd_brp_current_body(0), 0);

    // Body 1: the cube; ids count from 1 in the body.
    EXPECT_EQ(fn.rd_brp_fsrf_num(&n), 0);
    EXPECT_EQ(n, 6);
    int entity = 0, dir = 0;
    EXPECT_EQ(fn.rd_brp_fsrf_adrs(2, &entity), 0);
    EXPECT_EQ(entity, cube[1]);
    EXPECT_EQ(fn.rd_brp_fsrf_dir(1, &dir), 0);
    EXPECT_EQ(dir, -1);
    EXPECT_LT(fn.rd_brp_fsrf_dir(7, &dir), 0);
    EXPECT_EQ(Ids(fn.rd_brp_fsrf_loop, 1), std::vector<int>{1});
    EXPECT_EQ(Ids(fn.rd_brp_loop_coedge, 2), (std::vector<int>{5, 6, 7, 8}));
    int other = 0, loop = 0;
    EXPECT_EQ(fn.rd_brp_coedge_pair(5, &other), 0);
    EXPECT_EQ(fn.rd_brp_coedge_pair(other, &entity), 0);
    EXPECT_EQ(entity, 5);
    EXPECT_EQ(fn.rd_brp_coedge_loop(other, &loop), 0);
    EXPECT_NE(loop, 2);
    EXPECT_LT(fn.rd_brp_coedge_dir(25, &dir), 0);

    // Body 2: the cylinder; its numbers start again.
    ASSERT_EQ(fn.rd_brp_current_body(2), 0);
    EXPECT_EQ(fn.rd_brp_fsrf_num(&n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(fn.rd_brp_fsrf_adrs(1, &entity), 0);
    EXPECT_EQ(entity, cylinder[0]);
    EXPECT_EQ(Ids(fn.rd_brp_fsrf_loop, 3), std::vector<int>{3});
    EXPECT_EQ(Ids(fn.rd_brp_loop_coedge, 3), (std::vector<int>{3, 4, 5, 6}));
    // The side's seam: one curve, two coedges of the same loop.
    int c4 = 0, c6 = 0;
    EXPECT_EQ(fn.rd_brp_coedge_crv(4, &c4), 0);
    EXPECT_EQ(fn.rd_brp_coedge_crv(6, &c6), 0);
    EXPECT_EQ(c4, c6);
    EXPECT_EQ(fn.rd_brp_coedge_pair(4, &other), 0);
    EXPECT_EQ(other, 6);
    EXPECT_EQ(fn.rd_brp_curve_adrs(c4, &entity), 0);
    int type = 0, subtype = 0;
    EXPECT_EQ(cat4_fn().rdentype(entity, &type, &subtype), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(fn.rd_brp_coedge_adrs(4, &entity), 0);
    EXPECT_EQ(cat4_fn().rdentype(entity, &type, &subtype), 0);
    EXPECT_EQ(type, V4P_TYPE_FACE_EDGE);

    EXPECT_EQ(fn.rd_brp_end(), 0);
    EXPECT_LT(fn.rd_brp_fsrf_num(&n), 0);

    // The face colours, pair by pair.
    int count = 0;
    int* faces = nullptr;
    int* colours = nullptr;
    ASSERT_EQ(fn.rdsolfcl(solid, &count, &faces, &colours), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(faces[0], cube[1]);
    EXPECT_EQ(colours[0], 5);
    cat4_fn().odxfree(faces);
    cat4_fn().odxfree(colours);
    EXPECT_LT(fn.rdsolfcl(line, &count, &faces, &colours), 0);
    EXPECT_EQ(count, 0);

    // Conics only.
    double descriptor[64] = {}, points[27], weights[9], knots[12], range[2];
    EXPECT_LT(fn.utcon2bs(20, descriptor, &n, points, weights, knots, range), 0);
    EXPECT_LT(fn.utcon2bs(22, descriptor, &n, points, weights, knots, range), 0);  // a = 0
}

TEST_F(V4BrepStandinTest, DamagedSolidsAreRefusedWithoutHarm)
{
    // Each damage to a good cube: the exact import fails (a solid the
    // plug-in cannot open as well), or makes a sound solid where the damage
    // does not matter (a coedge whose partner still names it: the first of
    // the two to be met makes the edge). The faces and edges modes still run.
    struct Damage {
        const char* name;
        std::function<void(V4ModelBuilder&, int solid)> apply;
        bool made = false;
        bool patch_top = false;
    } damages[] = {
        {"a coedge paired with itself",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][1] = 1; }, true},
        {"a coedge paired with nothing",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][1] = 0; }, true},
        {"a coedge paired far away",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][1] = 9999; }, true},
        {"a coedge in a loop that does not exist",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][0] = 77; }},
        {"a coedge on a curve that does not exist",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][3] = 500; }},
        {"a coedge of direction 0",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"][2] = 0; }},
        {"a loop of a face that does not exist",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_loops"][2] = -4; }},
        {"a face without surface",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_faces"][2] = 0; }},
        {"an edge curve that is a point",
         [](V4ModelBuilder& m, int s) {
             const int point = m.point(m.master(), {1, 2, 3});
             m.entity(s).ints["brep_curves"][0] = point;
         }},
        {"an edge curve whose block is cut short",
         [](V4ModelBuilder& m, int s) {
             const int curve = m.entity(s).ints["brep_curves"][0];
             m.entity(curve).type = 3;
             m.entity(curve).block.resize(2);
         }},
        {"a table cut short",
         [](V4ModelBuilder& m, int s) { m.entity(s).ints["brep_coedges"].pop_back(); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        host_state().reset();
        cat4_read_state().counters = Cat4ReadCounters();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        options.patch_top = d.patch_top;
        rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, options);
        const int solid = brep.solid(set);
        d.apply(model, solid);
        Serve(model);
        const int result = cat4_ImportExactSolid(solid, 3, 1, 1.0, 0.001);
        EXPECT_EQ(result, d.made ? 0 : -1);
        EXPECT_EQ(Solids().size(), d.made ? 1u : 0u);
        EXPECT_EQ(cat4_read_state().counters.failed_solids, d.made ? 0 : 1);
        for (db_list_ent_type* made : Solids()) {
            rivu::host::SolidSummary s;
            ASSERT_TRUE(rivu::host::DescribeSolid(made, &s));
            EXPECT_TRUE(s.valid);
        }
        cat4_ImportSolidFaces(solid, 3, 1, 1);
        cat4_ImportSolidEdges(solid, 3, 1, 1);
    }
}

}  // namespace
