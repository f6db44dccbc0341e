// The tables the exact-solid import hands to the host for a V4 solid: the
// numbering of shells, faces, loops, edges and vertices, the relations and
// their senses, shared edges and vertices, split edges, and the surfaces of
// faces on parametric surfaces cut and extended to their faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tests/plugin/catia_v4/cat4_solid_fixture.h"

namespace {

using rivu::test::V4BrepBuilder;
using rivu::test::V4CubeOptions;
using rivu::test::V4ModelBuilder;
using rivu::test::V4Point;

class V4BrepTablesTest : public V4SolidTest {
protected:
    // Imports the solid of the model exactly; its result.
    int Import(const V4ModelBuilder& model, int solid, double unit = 1.0)
    {
        Serve(model);
        WatchBodies();
        return cat4_ImportExactSolid(solid, 5, 1, unit, 0.001);
    }

    // The line entity of the model that starts at `origin` along `direction`.
    static int LineAt(V4ModelBuilder& model, const V4Point& origin, const V4Point& direction)
    {
        for (auto& [id, e] : model.model().entities)
            if (e.type == 2 && e.block.size() >= 8 && e.block[2] == direction[0] &&
                e.block[3] == direction[1] && e.block[4] == direction[2] &&
                e.block[5] == origin[0] && e.block[6] == origin[1] && e.block[7] == origin[2])
                return id;
        return 0;
    }

    // The EDGE entry whose LINE record starts at `from` along `axis`.
    static int LineEdge(const Body& b, const V4Point& from, const V4Point& axis)
    {
        for (size_t i = 0; i < b.kinds.size(); ++i) {
            const sld_geom_struct& g = b.geom[i];
            if (b.kinds[i] != SLD_EDGE || g.type != SLD_GEOM_TYPE_LINE) continue;
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::fabs(g.line.location[c] - from[c]) < 1e-9 &&
                       std::fabs(g.line.axis[c] - axis[c]) < 1e-9;
            if (same) return static_cast<int>(i);
        }
        return -1;
    }

    // The VERTEX entry at a point (within tol).
    static int VertexNear(const Body& b, const V4Point& p, double tol = 0.01)
    {
        for (size_t i = 0; i < b.kinds.size(); ++i) {
            if (b.kinds[i] != SLD_VERTEX) continue;
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::fabs(b.points[i][static_cast<size_t>(c)] - p[c]));
            if (d < tol) return static_cast<int>(i);
        }
        return -1;
    }

    // The single loop of the face at topology index `face`.
    static int LoopOf(const Body& b, int face)
    {
        const auto kids = b.Kids(face);
        return kids.empty() ? -1 : kids[0].first;
    }

    static double HostVolume()
    {
        const auto solids = Solids();
        rivu::host::SolidSummary s;
        if (solids.size() != 1 || !rivu::host::DescribeSolid(solids[0], &s)) return -1;
        return s.volume;
    }
};

TEST_F(V4BrepTablesTest, SolidWithoutBodyMakesNoHostCall)
{
    V4ModelBuilder model;
    const int set = model.set(model.master());
    V4BrepBuilder brep(model, model.master());
    const int solid = brep.solid(set);
    const int line = model.line(set, {0, 0, 0}, {1, 0, 0});
    // A solid without bodies is made at once; an entity the plug-in cannot
    // open as a solid fails (so that its faces are tried).
    EXPECT_EQ(Import(model, solid), 0);
    EXPECT_TRUE(bodies.empty());
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(cat4_read_state().counters.failed_solids, 0);
    EXPECT_EQ(Import(model, line), -1);
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(cat4_read_state().counters.failed_solids, 1);
}

TEST_F(V4BrepTablesTest, CubeNumbersEveryEntityOnce)
{
    V4ModelBuilder model;
    const int set = model.set(model.master());
    V4BrepBuilder brep(model, model.master());
    rivu::test::v4_brep_cube(brep, 10);
    ASSERT_EQ(Import(model, brep.solid(set)), 0);
    ASSERT_EQ(bodies.size(), 1u);
    const Body& b = bodies[0];
    // The shell, then the faces in face order, and the shell-face relations
    // first.
    ASSERT_EQ(b.kinds.size(), 1u + 6 + 6 + 12 + 8);
    EXPECT_EQ(b.kinds[0], SLD_SHELL);
    for (int f = 1; f <= 6; ++f) {
        EXPECT_EQ(b.kinds[static_cast<size_t>(f)], SLD_FACE);
        EXPECT_EQ(b.types[static_cast<size_t>(f)], SLD_GEOM_TYPE_PLANE);
        EXPECT_EQ(b.parents[static_cast<size_t>(f - 1)], 0);
        EXPECT_EQ(b.children[static_cast<size_t>(f - 1)], f);
        EXPECT_EQ(b.senses[static_cast<size_t>(f - 1)], 2);
    }
    EXPECT_EQ(b.Count(SLD_LOOP), 6);
    EXPECT_EQ(b.Count(SLD_EDGE), 12);
    EXPECT_EQ(b.Count(SLD_VERTEX), 8);
    EXPECT_EQ(b.parents.size(), 6u + 6 + 24 + 24);
    // The bottom face (direction -1) has its plane turned over.
    EXPECT_EQ(b.geom[1].plane.sense, 0);
    EXPECT_EQ(b.geom[2].plane.sense, 1);

    // Every edge in two loops; between two faces of direction 1 its senses
    // differ, next to the bottom face they agree.
    std::map<int, std::vector<std::pair<int, int>>> uses;  // edge -> (face, sense)
    for (int f = 1; f <= 6; ++f)
        for (const auto& [loop, s] : b.Kids(f))
            for (const auto& [edge, sense] : b.Kids(loop)) uses[edge].emplace_back(f, sense);
    ASSERT_EQ(uses.size(), 12u);
    for (const auto& [edge, list] : uses) {
        ASSERT_EQ(list.size(), 2u) << "edge " << edge;
        const bool bottom = list[0].first == 1 || list[1].first == 1;
        EXPECT_EQ(list[0].second == list[1].second, bottom) << "edge " << edge;
        EXPECT_EQ(b.Kids(edge).size(), 2u);
    }
    // The vertices are the corners.
    std::set<std::array<double, 3>> corners;
    for (size_t i = 0; i < b.kinds.size(); ++i)
        if (b.kinds[i] == SLD_VERTEX) corners.insert(b.points[i]);
    std::set<std::array<double, 3>> want;
    for (int k = 0; k < 8; ++k)
        want.insert({10.0 * (k & 1), 10.0 * ((k >> 1) & 1), 10.0 * ((k >> 2) & 1)});
    EXPECT_EQ(corners, want);
    EXPECT_NEAR(HostVolume(), 1000, 1e-6);
}

TEST_F(V4BrepTablesTest, FaceOfDirectionMinusOneReversesItsLoop)
{
    V4ModelBuilder model;
    const int set = model.set(model.master());
    V4BrepBuilder brep(model, model.master());
    rivu::test::v4_brep_cube(brep, 10);
    ASSERT_EQ(Import(model, brep.solid(set)), 0);
    const Body& b = bodies.at(0);
    // The bottom face's loop runs 0, 2, 3, 1 in the model: (0-2 along its
    // line, 2-3 along, 3-1 against, 1-0 against). Taken backwards with every
    // sense inverted: 0-1 and 1-3 along, 3-2 and 2-0 against.
    const std::vector<std::pair<int, int>> want{
        {LineEdge(b, {0, 0, 0}, {10, 0, 0}), 0},
        {LineEdge(b, {10, 0, 0}, {0, 10, 0}), 0},
        {LineEdge(b, {0, 10, 0}, {10, 0, 0}), 1},
        {LineEdge(b, {0, 0, 0}, {0, 10, 0}), 1},
    };
    EXPECT_EQ(b.Kids(LoopOf(b, 1)), want);
    // The top face (direction 1) keeps the model's order 4, 5, 7, 6.
    const std::vector<std::pair<int, int>> top{
        {LineEdge(b, {0, 0, 10}, {10, 0, 0}), 0},
        {LineEdge(b, {10, 0, 10}, {0, 10, 0}), 0},
        {LineEdge(b, {0, 10, 10}, {10, 0, 0}), 1},
        {LineEdge(b, {0, 0, 10}, {0, 10, 0}), 1},
    };
    EXPECT_EQ(b.Kids(LoopOf(b, 2)), top);
}

TEST_F(V4BrepTablesTest, LastLineToReachAVertexPlacesIt)
{
    // The corner (10, 10, 10) is reached by the lines 5-7, 6-7 (both on the
    // top face, met first) and 3-7 (on the back face, met last). A line
    // drawn 0.005 long past the corner moves it only when it is the last.
    struct Case {
        const char* name;
        V4Point origin, direction;
        V4Point corner;
    } cases[] = {
        {"the last line runs long", {10, 10, 0}, {0, 0, 10}, {10, 10, 10.005}},
        {"an earlier line runs long", {0, 10, 10}, {10, 0, 0}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        rivu::test::v4_brep_cube(brep, 10);
        const int line = LineAt(model, c.origin, c.direction);
        ASSERT_NE(line, 0);
        model.entity(line).block[1] = 1.0005;
        Import(model, brep.solid(set));
        const Body& b = bodies.at(0);
        EXPECT_EQ(b.Count(SLD_VERTEX), 8);
        const int v = VertexNear(b, {10, 10, 10});
        ASSERT_GE(v, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b.points[static_cast<size_t>(v)][static_cast<size_t>(k)], c.corner[k],
                        1e-12);
    }
}

TEST_F(V4BrepTablesTest, CurveOfSeveralSegmentsIsOneEdgePerUsedSegment)
{
    // The top front edge (corners 4 and 5) is a curve of three segment
    // records used from the second: two edges meeting at (5, 0, 10). The
    // top face meets it first.
    struct Case {
        const char* name;
        bool reversed;
        // Loop-edge senses of the top face's two sub-edges and the front
        // face's, and the start of the edge the top loop lists first.
        int top_sense, front_sense;
        V4Point top_first_start;
    } cases[] = {
        // Along the curve (4 to 5): the top face lists its sub-edges in
        // curve order; the front face, against it, in reverse order.
        {"curve from corner 4", false, 0, 1, {0, 0, 10}},
        // Against the curve (5 to 4): the top face's groups of relations are
        // put in reverse order; the front face, along it, takes the list.
        {"curve from corner 5", true, 1, 0, {5, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        options.segmented_edge = true;
        options.segmented_reversed = c.reversed;
        rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, options);
        ASSERT_EQ(Import(model, brep.solid(set)), 0);
        const Body& b = bodies.at(0);
        EXPECT_EQ(b.Count(SLD_EDGE), 13);
        EXPECT_EQ(b.Count(SLD_VERTEX), 9);
        const int middle = VertexNear(b, {5, 0, 10}, 1e-12);
        ASSERT_GE(middle, 0);
        // Nothing of the first segment record (which lies at x = 100).
        for (size_t i = 0; i < b.kinds.size(); ++i) {
            if (b.kinds[i] == SLD_VERTEX) {
                EXPECT_LT(b.points[i][0], 50);
            }
        }

        const auto top = b.Kids(LoopOf(b, 2));
        const auto front = b.Kids(LoopOf(b, 3));
        ASSERT_EQ(top.size(), 5u);
        ASSERT_EQ(front.size(), 5u);
        const int first = top[0].first, second = top[1].first;
        EXPECT_EQ(top[0].second, c.top_sense);
        EXPECT_EQ(top[1].second, c.top_sense);
        // The front face meets them the other way round.
        EXPECT_EQ(front[2], std::make_pair(second, c.front_sense));
        EXPECT_EQ(front[3], std::make_pair(first, c.front_sense));
        // Each sub-edge a B-spline of one segment between its vertices.
        for (int e : {first, second}) {
            ASSERT_EQ(b.types[static_cast<size_t>(e)], SLD_GEOM_TYPE_BCURVE);
            EXPECT_EQ(b.geom[static_cast<size_t>(e)].bcurve.degree, 1);
            const auto ends = b.Kids(e);
            ASSERT_EQ(ends.size(), 2u);
            EXPECT_TRUE(ends[0].first == middle || ends[1].first == middle);
        }
        const auto first_ends = b.Kids(first);
        const auto& p = b.points[static_cast<size_t>(first_ends[0].first)];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[static_cast<size_t>(k)], c.top_first_start[k], 1e-12);
        EXPECT_NEAR(HostVolume(), 1000, 1e-6);
    }
}

TEST_F(V4BrepTablesTest, LastBodyDecidesTheResult)
{
    struct Case {
        const char* name;
        bool first_open, second_open;
        int result, failed;
    } cases[] = {
        {"an open body, then a closed one", true, false, 0, 0},
        {"a closed body, then an open one", false, true, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        cat4_read_state().counters = Cat4ReadCounters();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions open;
        open.missing_face = 3;
        rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, c.first_open ? open : V4CubeOptions());
        brep.next_body();
        rivu::test::v4_brep_cube(brep, 10, {20, 0, 0}, c.second_open ? open : V4CubeOptions());
        EXPECT_EQ(Import(model, brep.solid(set)), c.result);
        EXPECT_EQ(bodies.size(), 2u);
        // Each body's tables start afresh.
        for (const Body& b : bodies) EXPECT_EQ(b.kinds[0], SLD_SHELL);
        EXPECT_EQ(cat4_read_state().counters.failed_solids, c.failed);
        // The closed body is made either way.
        EXPECT_NEAR(HostVolume(), 1000, 1e-6);
    }
}

TEST_F(V4BrepTablesTest, SurfacesAreCutAndExtendedToTheirFaces)
{
    // The hole's wall: eight cubic patches round it (u from 0 to 8, closed),
    // one face on each half. Each is cut where its box (widened by 0.03)
    // lies inside the surface and extended where it reaches beyond.
    {
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        rivu::test::v4_brep_holed_block(brep, 20, 16, 10, 8, 7, 4);
        ASSERT_EQ(Import(model, brep.solid(set)), 0);
        const Body& b = bodies.at(0);
        struct Wall {
            int face;
            std::vector<double> u;
        } walls[] = {{7, {-0.03, 1, 2, 3, 4, 4.03}}, {8, {3.97, 4, 5, 6, 7, 8.03}}};
        for (const Wall& w : walls) {
            SCOPED_TRACE(w.face);
            const size_t f = static_cast<size_t>(w.face);
            ASSERT_EQ(b.types[f], SLD_GEOM_TYPE_BSURF);
            const auto& s = b.geom[f].bsurf;
            EXPECT_EQ(s.sense, 0);  // the wall faces the axis
            EXPECT_EQ(s.u_degree, 3);
            EXPECT_EQ(s.v_degree, 1);
            EXPECT_EQ(s.n_u_vertices, 16);
            EXPECT_EQ(s.n_v_vertices, 2);
            EXPECT_EQ(s.is_u_closed, 0);
            ASSERT_EQ(b.knots_u[f].size(), w.u.size());
            for (size_t i = 0; i < w.u.size(); ++i) EXPECT_NEAR(b.knots_u[f][i], w.u[i], 1e-12);
            EXPECT_EQ(b.mults_u[f], (std::vector<std::int32_t>{4, 3, 3, 3, 3, 4}));
            ASSERT_EQ(b.knots_v[f].size(), 2u);
            EXPECT_NEAR(b.knots_v[f][0], -0.03, 1e-12);
            EXPECT_NEAR(b.knots_v[f][1], 1.03, 1e-12);
        }
    }
    // An open bilinear patch as the cube's top, exactly the face: extended
    // by 0.03 of its parameters on every side (0.3 mm at size 10).
    for (double unit : {1.0, 2.0}) {
        SCOPED_TRACE(unit);
        host_state().reset();
        V4ModelBuilder model;
        const int set = model.set(model.master());
        V4BrepBuilder brep(model, model.master());
        V4CubeOptions options;
        options.patch_top = true;
        rivu::test::v4_brep_cube(brep, 10, {0, 0, 0}, options);
        ASSERT_EQ(Import(model, brep.solid(set), unit), 0);
        const Body& b = bodies.at(0);
        ASSERT_EQ(b.types[2], SLD_GEOM_TYPE_BSURF);
        const auto& s = b.geom[2].bsurf;
        EXPECT_EQ(s.sense, 1);
        EXPECT_EQ(s.n_u_vertices, 2);
        EXPECT_EQ(s.n_v_vertices, 2);
        EXPECT_EQ(b.knots_u[2], (std::vector<double>{-0.03, 1.03}));
        EXPECT_EQ(b.knots_v[2], (std::vector<double>{-0.03, 1.03}));
        EXPECT_EQ(b.mults_u[2], (std::vector<std::int32_t>{2, 2}));
        // u outer, v inner.
        const std::vector<double> corners{-0.3, -0.3, 10, -0.3, 10.3, 10,
                                          10.3, -0.3, 10, 10.3, 10.3, 10};
        ASSERT_EQ(b.vertices[2].size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_NEAR(b.vertices[2][i], corners[i] * unit, 1e-12) << i;
        EXPECT_NEAR(HostVolume(), 1000 * unit * unit * unit, 1e-6);
    }
}

}  // namespace
