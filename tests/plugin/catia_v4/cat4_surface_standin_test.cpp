// The stand-in V4 plug-in's surface functions, called through the table
// bound from the loaded library: faces and their edges, volumes, the
// evaluators, NURBS blocks, and the placement of blocks inside a ditto.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/plugin/catia_v4/cat4_surface_fixture.h"

namespace {

using rivu::test::V4EdgeCurve;
using rivu::test::V4EdgeSegment;
using rivu::test::V4ModelBuilder;
using rivu::test::V4NurbsCurve;
using rivu::test::V4NurbsSurface;
using rivu::test::V4PatchGrid;

// Calls a loaded V4 library's surface functions directly and checks status codes and outputs
// against numbers worked by hand. The evaluator and NURBS checks hand over blocks built in memory,
// so they need no model. The other tests build a model, pass it to Serve and only then ask by
// entity number. Arrays that the library hands back are released through odxfree. Placement is a
// state of the service: after rdmkcurd the blocks of a detail come transformed, until rdrm3Ddi
// ends it.
const double kHalfRoot2 = std::sqrt(0.5);

const Cat4SurfaceFunctions& Fn() { return cat4_fn_surfaces(); }

V4PatchGrid OnePatch()
{
    V4PatchGrid grid;
    // The corners belong to (s, t) = (0, 0), (1, 0), (0, 1) and (1, 1). The patch is x = 10 s, y =
    // 10 t, z = 5 s t, so (0.5, 0.5) gives (5, 5, 1.25).
    grid.patches.push_back(
        rivu::test::v4_bilinear_patch({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 5}));
    return grid;
}

V4NurbsCurve QuarterCircle()
{
    // The middle weight, cos 45 degrees, makes the arc exact. At t = 0.5, x = (0.25 * 2 + 0.3536 *
    // 2) / 0.8536 = 1.4142, which is 2 cos 45 degrees.
    return {3, {0, 0, 0, 1, 1, 1}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, kHalfRoot2, 1}, 0, 1};
}

TEST_F(V4SurfaceTest, EvaluatesPlanesAndPatches)
{
    double work[V4P_EVAL_WORK_DOUBLES];
    double p[3];
    // The second axis has length 2 and must be used as it stands: y = 2 + 0.25 * 2 = 2.5, where a
    // normalised axis would give 2.25.
    const std::vector<double> plane = rivu::test::v4_plane_block({1, 2, 3}, {1, 0, 0}, {0, 2, 0});
    const double uv[2] = {0.5, 0.25};
    ASSERT_EQ(Fn().utplnevl(plane.data(), uv, p, work), 0);
    EXPECT_DOUBLE_EQ(p[0], 1.5);
    EXPECT_DOUBLE_EQ(p[1], 2.5);
    EXPECT_DOUBLE_EQ(p[2], 3.0);

    // Two patches side by side; the second x = 10 + 10 s, y = 10 t,
    // z = 4 s^2 + 2 s t.
    V4PatchGrid grid = OnePatch();
    grid.nu = 2;
    rivu::test::V4Patch quad;
    quad.u_order = 3;
    // The power of s runs fastest: 1, s, s^2, then t, s t, s^2 t. Listing them by t first would
    // give another surface.
    quad.coefficients = {{10, 0, 0}, {10, 0, 0}, {0, 0, 4}, {0, 10, 0}, {0, 0, 2}, {0, 0, 0}};
    grid.patches.push_back(quad);
    const std::vector<double> block = rivu::test::v4_patch_surface_block(grid);
    struct At {
        double u, v, x, y, z;
    };
    // Each patch spans one unit of u. For u = 1.5 the second patch is taken at s = 0.5, so z = 4 *
    // 0.25 + 2 * 0.5 * 0.5 = 1.5. The last two points are the edge cases: u = 2 is the end of the
    // grid and still belongs to the last patch, and u = 1 is the seam, where both patches give
    // (10, 0, 0).
    for (const At& at : {At{0.5, 0.5, 5, 5, 1.25}, At{1.5, 0.5, 15, 5, 1.5}, At{2, 1, 20, 10, 6},
                         At{1, 0, 10, 0, 0}}) {
        const double q[2] = {at.u, at.v};
        ASSERT_EQ(Fn().utsrfevl(block.data(), q, p, work), 0);
        EXPECT_NEAR(p[0], at.x, 1e-12) << at.u << " " << at.v;
        EXPECT_NEAR(p[1], at.y, 1e-12) << at.u << " " << at.v;
        EXPECT_NEAR(p[2], at.z, 1e-12) << at.u << " " << at.v;
    }
    // NaN compares false with every bound, so a range check written as "too small or too large"
    // would let it through to the choice of patch.
    const double wild[2] = {std::nan(""), 0};
    EXPECT_LT(Fn().utsrfevl(block.data(), wild, p, work), 0);
}

TEST_F(V4SurfaceTest, EdgePointsNurbsContentsAndBlocksToRelease)
{
    // utedg2pt: an arch from (0, 0) over (1.5, 2) to (3, 0).
    V4EdgeCurve arch;
    // U = 3 t and V = 8 t - 8 t^2, sampled at t = 0, 0.5 and 1. The middle sample is (1.5, 4 - 2)
    // = (1.5, 2).
    arch.segments.push_back(V4EdgeSegment{{0, 3}, {0, 8, -8}, 3, 1, 1});
    const std::vector<double> edge = rivu::test::v4_edge_block(arch);
    int count = 0;
    double* points = nullptr;
    ASSERT_EQ(Fn().utedg2pt(edge.data(), &count, &points), 0);
    ASSERT_EQ(count, 3);
    const double want[] = {0, 0, 1.5, 2, 3, 0};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(points[k], want[k]);
    EXPECT_EQ(cat4_fn().odxfree(points), 0);

    const std::vector<double> curve = rivu::test::v4_nurbs_curve_block(QuarterCircle());
    int knots = 0, poles = 0, order = 0;
    double range[2] = {};
    double *k = nullptr, *pl = nullptr, *w = nullptr;
    ASSERT_EQ(Fn().utbcrdat(curve.data(), &knots, &k, range, &poles, &pl, &w, &order), 0);
    EXPECT_EQ(order, 3);
    EXPECT_EQ(knots, 6);
    EXPECT_EQ(poles, 3);
    EXPECT_EQ(k[3], 1.0);
    EXPECT_EQ(pl[3], 2.0);  // second pole (2, 2, 0)
    EXPECT_EQ(pl[4], 2.0);
    EXPECT_DOUBLE_EQ(w[1], kHalfRoot2);
    EXPECT_EQ(range[1], 1.0);
    for (double* block : {k, pl, w}) EXPECT_EQ(cat4_fn().odxfree(block), 0);

    V4NurbsSurface s;
    s.u_order = 3;
    s.u_poles = 3;
    s.u_knots = {0, 0, 0, 1, 1, 1};
    // The v range ends at 2 and the u range at 1, so swapped ranges or knot arrays would show in
    // the checks below.
    s.v_knots = {0, 0, 2, 2};
    // Poles run along u first, three to a row, so pole (i, j) is number 3 j + i and the last one
    // is number 5.
    s.poles = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}};
    s.v1 = 2;
    const std::vector<double> surface = rivu::test::v4_nurbs_surface_block(s);
    int uk = 0, vk = 0, up = 0, vp = 0, uo = 0, vo = 0;
    double ur[2] = {}, vr[2] = {};
    double *ukn = nullptr, *vkn = nullptr, *sp = nullptr, *sw = nullptr;
    ASSERT_EQ(
        Fn().utbsrdat(surface.data(), &uk, &ukn, &vk, &vkn, ur, vr, &up, &vp, &sp, &sw, &uo, &vo),
        0);
    EXPECT_EQ(uk, 6);
    EXPECT_EQ(vk, 4);
    EXPECT_EQ(up, 3);
    EXPECT_EQ(vp, 2);
    EXPECT_EQ(uo, 3);
    EXPECT_EQ(vo, 2);
    EXPECT_EQ(vkn[2], 2.0);
    EXPECT_EQ(vr[1], 2.0);
    EXPECT_EQ(sp[3 * 5 + 2], 3.0);  // last pole (0, 2, 3)
    EXPECT_EQ(sw[5], 1.0);          // weights of a polynomial surface are 1
    for (double* block : {ukn, vkn, sp, sw}) EXPECT_EQ(cat4_fn().odxfree(block), 0);

    // Counts that do not agree are refused.
    std::vector<double> bad = curve;
    // Byte 4 of the curve block holds the knot count. Three poles of order 3 need 3 + 3 = 6 knots,
    // so 5 contradicts the other two counts.
    const std::int16_t knots_wrong = 5;
    std::memcpy(reinterpret_cast<unsigned char*>(bad.data()) + 4, &knots_wrong, 2);
    EXPECT_LT(Fn().utbcrdat(bad.data(), &knots, &k, range, &poles, &pl, &w, &order), 0);
}

TEST_F(V4SurfaceTest, FaceEdgesVolumesAndUses)
{
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), OnePatch());
    const int outer = rivu::test::v4_face(
        model, model.master(), surface,
        {rivu::test::v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}}),
         rivu::test::v4_polygon_edges({{0.6, 0.2}, {0.8, 0.2}, {0.8, 0.4}, {0.6, 0.4}})});
    const int other = rivu::test::v4_face(model, model.master(), surface,
                                          {rivu::test::v4_polygon_edges({{0, 0}, {1, 1}, {0, 1}})});
    const int volume = rivu::test::v4_volume(model, model.master(), 7, {outer, other});
    const int empty = rivu::test::v4_volume(model, model.master(), 13, {});
    Serve(model);

    // The edges come loop after loop, then 0; each call names the support.
    const std::vector<int> edges = model.model().entity(outer)->ints.at("edges");
    // Three edges of the outer loop and four of the inner one.
    ASSERT_EQ(edges.size(), 7u);
    int previous = 0;
    // Each edge returned is passed back to get the next one; 0 asks for the first. The loop makes
    // eight calls for seven edges, so that the last call shows the closing 0 comes with status 0
    // and still names the support.
    for (std::size_t k = 0; k <= edges.size(); ++k) {
        int edge = -1, support = -1;
        ASSERT_EQ(Fn().rdfacedg(outer, previous, &edge, &support), 0) << k;
        EXPECT_EQ(support, surface);
        EXPECT_EQ(edge, k < edges.size() ? edges[k] : 0) << k;
        previous = edge;
    }
    int edge = 0, support = 0;
    EXPECT_LT(Fn().rdfacedg(outer, 9999, &edge, &support), 0);  // not an edge of the face
    EXPECT_LT(Fn().rdfacedg(surface, 0, &edge, &support), 0);   // not a face

    // The two faces count as uses of their common surface; the volume that lists those faces adds
    // none.
    EXPECT_EQ(Fn().rdentuse(surface), 2);
    EXPECT_LT(Fn().rdentuse(9999), 0);

    int count = 0;
    int* faces = nullptr;
    ASSERT_EQ(Fn().rdvolfac(volume, &count, &faces), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(faces[0], outer);
    EXPECT_EQ(faces[1], other);
    EXPECT_EQ(cat4_fn().odxfree(faces), 0);
    // The pointer still holds the released address of the previous call, so the null below proves
    // that the call itself clears it. There is then nothing to release.
    ASSERT_EQ(Fn().rdvolfac(empty, &count, &faces), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(faces, nullptr);
    EXPECT_LT(Fn().rdvolfac(outer, &count, &faces), 0);
}

// Inside a ditto turned 90 degrees about z and moved by (100, 0, 0), the
// blocks of the detail's planes, patch surfaces and NURBS come placed:
// points move, directions and derivatives only turn, weights and knots stay.
TEST_F(V4SurfaceTest, BlocksInsideADittoArePlaced)
{
    V4ModelBuilder model;
    const int detail = model.detail();
    const int plane = rivu::test::v4_plane(model, detail, {1, 2, 3}, {1, 0, 0}, {0, 1, 0});
    const int patch = rivu::test::v4_param_surface(model, detail, OnePatch());
    const int curve = rivu::test::v4_nurbs_curve(model, detail, QuarterCircle());
    V4NurbsSurface s;
    s.u_knots = {0, 0, 1, 1};
    s.v_knots = {0, 0, 1, 1};
    s.poles = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 2}};
    const int nurbs = rivu::test::v4_nurbs_surface(model, detail, s);
    const int set = model.set(model.master());
    const int ditto = model.ditto(set, detail, rivu::test::v4_placement_z(90, {100, 0, 0}));
    Serve(model);
    // From here on the blocks of the detail are read through this ditto, named by its workspace,
    // set and entity. Without the call they would come as the detail stores them.
    ASSERT_EQ(cat4_fn().rdmkcurd(model.master(), set, ditto), 0);
    // The length has to be asked first, since rdmatblk is given no buffer size and fills what the
    // entity holds. EXPECT is used because ASSERT needs a function returning void.
    auto block = [](int entity) {
        int n = 0;
        EXPECT_EQ(cat4_fn().rdmatlen(entity, &n), 0);
        std::vector<double> b(static_cast<std::size_t>(n));
        EXPECT_EQ(cat4_fn().rdmatblk(entity, b.data()), 0);
        return b;
    };
    // The turn takes (x, y, z) to (-y, x, z), and the move then adds 100 to x. The two axes must
    // not take the 100.
    const std::vector<double> p = block(plane);
    // Origin (1, 2, 3) -> (98, 1, 3); first axis (1, 0, 0) -> (0, 1, 0);
    // second axis (0, 1, 0) -> (-1, 0, 0). Columns of a 3 x 3 matrix.
    const double want_plane[9] = {98, 0, -1, 1, 1, 0, 3, 0, 0};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(p[static_cast<std::size_t>(k)], want_plane[k], 1e-12);

    const std::vector<double> q = block(patch);
    double work[V4P_EVAL_WORK_DOUBLES], at[3];
    const double corner[2] = {1, 1};  // (10, 10, 5) -> (90, 10, 5)
    // At (1, 1) the four coefficients of the patch are summed, so only the constant one may take
    // the move. If all four did, x would come out as -10 + 400 = 390 instead of 90.
    ASSERT_EQ(Fn().utsrfevl(q.data(), corner, at, work), 0);
    EXPECT_NEAR(at[0], 90, 1e-12);
    EXPECT_NEAR(at[1], 10, 1e-12);
    EXPECT_NEAR(at[2], 5, 1e-12);

    const std::vector<double> c = block(curve);
    int knots = 0, poles = 0, order = 0;
    double range[2];
    double *k = nullptr, *pl = nullptr, *w = nullptr;
    ASSERT_EQ(Fn().utbcrdat(c.data(), &knots, &k, range, &poles, &pl, &w, &order), 0);
    // Poles (2, 0, 0), (2, 2, 0) -> (100, 2, 0), (98, 2, 0).
    EXPECT_NEAR(pl[0], 100, 1e-12);
    EXPECT_NEAR(pl[1], 2, 1e-12);
    EXPECT_NEAR(pl[3], 98, 1e-12);
    EXPECT_NEAR(pl[4], 2, 1e-12);
    EXPECT_DOUBLE_EQ(w[1], kHalfRoot2);
    EXPECT_EQ(k[5], 1.0);
    for (double* b : {k, pl, w}) cat4_fn().odxfree(b);

    const std::vector<double> n = block(nurbs);
    // Fourth pole (4, 4, 2) -> (96, 4, 2), at double 6 + 4 + 4 + 9.
    EXPECT_NEAR(n[23], 96, 1e-12);
    EXPECT_NEAR(n[24], 4, 1e-12);
    EXPECT_NEAR(n[25], 2, 1e-12);
    // Leaving the ditto must restore the stored coordinates; a placement written into the model
    // itself would still show 98 here.
    ASSERT_EQ(cat4_fn().rdrm3Ddi(), 0);
    EXPECT_EQ(block(plane)[0], 1.0);  // back where the detail has it
}

}  // namespace
