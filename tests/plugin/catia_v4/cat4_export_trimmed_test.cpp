// The V4 export of trimmed surfaces through the stand-in V4 plug-in: the
// hidden support, the edges of straight segments cut at the patch borders,
// the face with its loop list, planes for flat single patches, and the
// extension of patches that the trim overruns.
#include "plugin/catia_v4/cat4_export_trimmed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/host_db.h"
#include "tests/plugin/catia_v4/cat4_export_writers_fixture.h"
#include "tests/support/host/host_store.h"

namespace {

using TrimWriters = Cat4ExportWriters;
using UV = Cat4UVPair;

// One segment of an edge record.
struct EdgeSeg {
    int pu = 0, pv = 0;
    double us = 0, du = 0, vs = 0, dv = 0;
};

std::vector<EdgeSeg> DecodeEdge(const std::vector<double>& r)
{
    const int g = RecordShort(r, 12);
    EXPECT_EQ(RecordShort(r, 0), 1);
    EXPECT_EQ(RecordShort(r, 1), g);
    EXPECT_EQ(r[1], 0.0);
    EXPECT_EQ(r[2], 1.0);
    EXPECT_EQ(r.size(), 4u + 6u * static_cast<size_t>(g));
    std::vector<EdgeSeg> out;
    for (int k = 0; k < g && 4 + 6 * k + 6 <= static_cast<int>(r.size()); ++k) {
        const size_t at = 4 + 6 * static_cast<size_t>(k);
        EXPECT_EQ(RecordShort(r, 4 * at), 6);
        EXPECT_EQ(RecordShort(r, 4 * at + 1), 2);
        EdgeSeg s;
        s.pu = RecordShort(r, 4 * (at + 1));
        s.pv = RecordShort(r, 4 * (at + 1) + 1);
        s.us = r[at + 2];
        s.du = r[at + 3];
        s.vs = r[at + 4];
        s.dv = r[at + 5];
        out.push_back(s);
    }
    return out;
}

TEST(Cat4TrimSplit, SegmentsAreCutAtEveryPatchBorder)
{
    struct Case {
        std::vector<UV> polygon;  // closed: the last point is the first
        std::vector<UV> want;
    } cases[] = {
        // A square over four patches: nine points, two segments per patch.
        {{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, 0.5}},
         {{0.5, 0.5},
          {1, 0.5},
          {1.5, 0.5},
          {1.5, 1},
          {1.5, 1.5},
          {1, 1.5},
          {0.5, 1.5},
          {0.5, 1},
          {0.5, 0.5}}},
        // Inside one patch: the polygon as it is.
        {{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.9}, {0.2, 0.2}},
         {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.9}, {0.2, 0.2}}},
        // A diagonal through a patch corner: the corner once; and three
        // borders crossed on the way.
        {{{0.5, 0.5}, {1.5, 1.5}, {0.5, 0.5}},
         {{0.5, 0.5}, {1, 1}, {1.5, 1.5}, {1, 1}, {0.5, 0.5}}},
        {{{0.25, 0.5}, {3.25, 0.5}, {0.25, 0.5}},
         {{0.25, 0.5},
          {1, 0.5},
          {2, 0.5},
          {3, 0.5},
          {3.25, 0.5},
          {3, 0.5},
          {2, 0.5},
          {1, 0.5},
          {0.25, 0.5}}},
        // Leaving a border backwards: the start on u = 2 is no crossing.
        {{{2, 0.5}, {0.5, 0.5}, {2, 0.5}}, {{2, 0.5}, {1, 0.5}, {0.5, 0.5}, {1, 0.5}, {2, 0.5}}},
    };
    for (const auto& c : cases) {
        std::vector<UV> out;
        cat4_SplitAtPatchBorders(c.polygon.data(), static_cast<int>(c.polygon.size()) - 1, &out);
        ASSERT_EQ(out.size(), c.want.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].first, c.want[i].first, 1e-12) << i;
            EXPECT_NEAR(out[i].second, c.want[i].second, 1e-12) << i;
        }
    }
}

TEST(Cat4TrimSplit, PolynomialsAreReparametrised)
{
    // p(t) = 1 + 2t + 3t^2 in x (and twice that in y); p(0.5 + 2s) =
    // 1 + 1 + 0.75 + (4 + 6) s + 12 s^2 = 2.75 + 10 s + 12 s^2.
    double v[9] = {1, 2, 0, 2, 4, 0, 3, 6, 0};
    cat4_ReparamPolynomial(v, 3, 2, 0.5);
    const double want[9] = {2.75, 5.5, 0, 10, 20, 0, 12, 24, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(v[i], want[i], 1e-12) << i;
    EXPECT_TRUE(cat4_IsNearlyEqual(1.0, 1.0 + 5e-12));
    EXPECT_FALSE(cat4_IsNearlyEqual(0.0, 1e-10));
}

TEST_F(TrimWriters, FlatSinglePatchBecomesAPlaneFace)
{
    // A 10 x 20 patch in z = 3 whose u runs along -y and v along +x, trimmed
    // to the triangle (0.1, 0.2), (0.9, 0.2), (0.5, 0.8).
    std::vector<double> c = {0, 20, 3, 0, -20, 0, 10, 0, 0, 0, 0, 0};
    PatchSurface base(1, 1, 2, 2, c);
    TrimmedSurface t({{{0.1, 0.2}, {0.9, 0.2}, {0.5, 0.8}}});
    const int face = cat4_WriteTrimmedSurface(t.rec, base.rec);
    ASSERT_GT(face, 0);
    const auto journal = Finish();
    EXPECT_EQ(journal.functions(),
              (std::vector<std::string>{"wrinimd2", "wrset", "wrpln", "wrentsho", "wredge",
                                        "wrplface", "wrV4mdl"}));
    // X along -y, Y = N x X with N = X x Pv = (0,-1,0) x (10,0,0) = (0,0,10):
    // Y = (0,0,1) x (0,-1,0) = (1,0,0). Plane coordinates x = 20 u, y = 10 v.
    const auto pln = journal.of("wrpln")[0];
    const std::vector<double> plane = pln.reals(1);
    const double want[9] = {0, 0, 1, 20, -1, 0, 3, 0, 0};
    ASSERT_EQ(plane.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(plane[i], want[i], 1e-12) << i;
    EXPECT_EQ(journal.of("wrentsho")[0].integer(0), pln.result);
    EXPECT_EQ(journal.of("wrentsho")[0].integer(1), 0);
    const auto edge = journal.of("wredge")[0];
    EXPECT_EQ(edge.integer(1), pln.result);
    const auto segs = DecodeEdge(edge.words(0));
    ASSERT_EQ(segs.size(), 3u);
    const double corners[3][2] = {{2, 2}, {18, 2}, {10, 8}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(segs[k].pu, 1);
        EXPECT_EQ(segs[k].pv, 1);
        EXPECT_NEAR(segs[k].us, corners[k][0], 1e-12) << k;
        EXPECT_NEAR(segs[k].vs, corners[k][1], 1e-12) << k;
        EXPECT_NEAR(segs[k].us + segs[k].du, corners[(k + 1) % 3][0], 1e-12) << k;
        EXPECT_NEAR(segs[k].vs + segs[k].dv, corners[(k + 1) % 3][1], 1e-12) << k;
    }
    const auto pf = journal.of("wrplface")[0];
    EXPECT_EQ(pf.integer(1), pln.result);
    EXPECT_EQ(pf.integers(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(pf.integer(3), 1);
    EXPECT_EQ(pf.integers(4), (std::vector<int>{edge.result}));
    EXPECT_EQ(pf.result, face);

    // The model holds the face on the hidden plane with its edge.
    const v4s::Model model = Saved();
    const v4s::Entity* f = model.entity(face);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, 6);
    EXPECT_EQ(f->ints.at("support"), (std::vector<int>{pln.result}));
    EXPECT_EQ(f->ints.at("edges"), (std::vector<int>{edge.result}));
    EXPECT_EQ(model.entity(pln.result)->type, 4);
    EXPECT_EQ(model.entity(pln.result)->show, 0);
    EXPECT_EQ(model.entity(edge.result)->type, 9);
}

TEST_F(TrimWriters, PlaneCoordinatesAreShiftedToBeNoneNegative)
{
    // u along +x (10), v along +y (10) from (5, 5, 0): a trim point at
    // u = -0.5 moves the origin by -5 along X.
    PatchSurface base = FlatPatches(1, 1, 10, 10);
    base.coef[0] = base.coef[1] = 5;
    TrimmedSurface t({{{-0.5, -0.2}, {0.5, -0.2}, {0.5, 0.5}}});
    ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    const auto journal = Finish();
    const std::vector<double> plane = journal.of("wrpln")[0].reals(1);
    EXPECT_NEAR(plane[0], 0, 1e-12);  // origin x 5 - 5
    EXPECT_NEAR(plane[3], 3, 1e-12);  // origin y 5 - 2
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_NEAR(segs[0].us, 0, 1e-12);
    EXPECT_NEAR(segs[0].vs, 0, 1e-12);
    EXPECT_NEAR(segs[2].us, 10, 1e-12);
    EXPECT_NEAR(segs[2].vs, 7, 1e-12);
}

TEST_F(TrimWriters, TwistedSinglePatchBecomesAHiddenSurfaceAndAFace)
{
    for (int x = 0; x < 3; ++x) {
        PatchSurface base = FlatPatches(1, 1, 10, 10);
        base.coef[9 + x] = 1e-10;
        TrimmedSurface t({{{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}}});
        EXPECT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    }
    const auto journal = Finish();
    EXPECT_TRUE(journal.of("wrpln").empty());
    EXPECT_TRUE(journal.of("wrplface").empty());
    ASSERT_EQ(journal.of("wrsurf").size(), 3u);
    ASSERT_EQ(journal.of("wrface").size(), 3u);
    for (const auto& call : journal.of("wrentsho")) EXPECT_EQ(call.integer(1), 0);
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 3u);  // one segment per side inside the patch
    EXPECT_NEAR(segs[1].us, 0.9, 1e-12);
    EXPECT_NEAR(segs[1].du, -0.4, 1e-12);
}

TEST_F(TrimWriters, SquareOverFourPatchesGivesTwoSegmentsInEach)
{
    PatchSurface base = FlatPatches(2, 2, 10, 10);
    TrimmedSurface t({{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}});
    const int face = cat4_WriteTrimmedSurface(t.rec, base.rec);
    ASSERT_GT(face, 0);
    const auto journal = Finish();
    EXPECT_EQ(journal.functions(),
              (std::vector<std::string>{"wrinimd2", "wrset", "wrsurf", "wrentsho", "wredge",
                                        "wrface", "wrV4mdl"}));
    const int surface = journal.of("wrsurf")[0].result;
    EXPECT_EQ(journal.of("wredge")[0].integer(1), surface);
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 8u);
    const int patches[8][2] = {{1, 1}, {2, 1}, {2, 1}, {2, 2}, {2, 2}, {1, 2}, {1, 2}, {1, 1}};
    const double starts[8][2] = {{0.5, 0.5}, {0, 0.5}, {0.5, 0.5}, {0.5, 0},
                                 {0.5, 0.5}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(segs[k].pu, patches[k][0]) << k;
        EXPECT_EQ(segs[k].pv, patches[k][1]) << k;
        EXPECT_NEAR(segs[k].us, starts[k][0], 1e-12) << k;
        EXPECT_NEAR(segs[k].vs, starts[k][1], 1e-12) << k;
        EXPECT_NEAR(std::fabs(segs[k].du) + std::fabs(segs[k].dv), 0.5, 1e-12) << k;
    }
    const auto f = journal.of("wrface")[0];
    EXPECT_EQ(f.integer(0), 0);
    EXPECT_EQ(f.integer(1), surface);
    EXPECT_EQ(f.integer(5), 0);
}

TEST_F(TrimWriters, PointOnTheFarEdgeLiesInTheLastPatch)
{
    PatchSurface base = FlatPatches(2, 1, 10, 10);
    TrimmedSurface t({{{1.5, 0.2}, {2, 0.2}, {2, 0.8}, {1.5, 0.8}}});
    ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    const auto segs = DecodeEdge(Finish().of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 4u);
    // The side along u = 2 is in patch 2 at local u 1.
    EXPECT_EQ(segs[1].pu, 2);
    EXPECT_NEAR(segs[1].us, 1.0, 1e-12);
    EXPECT_NEAR(segs[1].du, 0.0, 1e-12);
    EXPECT_EQ(segs[0].pu, 2);
    EXPECT_NEAR(segs[0].us, 0.5, 1e-12);
}

TEST_F(TrimWriters, OverrunTrimIsClampedOrTheSurfaceExtended)
{
    // Two patches along u (10 each), trimmed from u = -0.2.
    const std::vector<UVLoop> loops = {{{-0.2, 0.2}, {1.5, 0.2}, {1.5, 0.8}, {-0.2, 0.8}}};
    for (int reparam : {0, 1}) {
        W4().reparam_surf_to_match_trim = reparam;
        PatchSurface base = FlatPatches(2, 1, 10, 10);
        TrimmedSurface t(loops);
        ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    }
    const auto journal = Finish();
    const auto surfaces = journal.of("wrsurf");
    const auto edges = journal.of("wredge");
    ASSERT_EQ(surfaces.size(), 2u);
    ASSERT_EQ(edges.size(), 2u);
    // Off: the point is written at u = 0 of the surface as it is.
    auto segs = DecodeEdge(edges[0].words(0));
    ASSERT_FALSE(segs.empty());
    EXPECT_EQ(segs[0].pu, 1);
    EXPECT_NEAR(segs[0].us, 0.0, 1e-12);
    // Patch (0, 0) from double 4: its header, four zeros, then x constant
    // and x u term at doubles 9 and 10.
    const std::vector<double> off = surfaces[0].words(1);
    EXPECT_EQ(off[9], 0.0);
    EXPECT_EQ(off[10], 10.0);
    // On: the first column starts at x = -2 (u = -0.2) and spans 12; the
    // point is u = 0 of the extended patch.
    segs = DecodeEdge(edges[1].words(0));
    EXPECT_EQ(segs[0].pu, 1);
    EXPECT_NEAR(segs[0].us, 0.0, 1e-12);
    const std::vector<double> on = surfaces[1].words(1);
    EXPECT_NEAR(on[9], -2.0, 1e-12);
    EXPECT_NEAR(on[10], 12.0, 1e-12);
    // The point u = 1 (the patch border) is still the border.
    EXPECT_NEAR(segs[0].us + segs[0].du, 1.0, 1e-12);
}

TEST_F(TrimWriters, SinglePatchOverrunOnBothSidesIsExtendedBothWays)
{
    // One patch 10 wide trimmed from u = -0.2 to 1.3: the surface must cover
    // x = -2 .. 13 and the trim points keep their places on it.
    W4().reparam_surf_to_match_trim = 1;
    PatchSurface base = FlatPatches(1, 1, 10, 10, 0.5);
    TrimmedSurface t({{{-0.2, 0.2}, {1.3, 0.2}, {1.3, 0.8}, {-0.2, 0.8}}});
    ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    const auto journal = Finish();
    const std::vector<double> s = journal.of("wrsurf")[0].words(1);
    // x(s) = -2 + 15 s.
    EXPECT_NEAR(s[9], -2.0, 1e-12);
    EXPECT_NEAR(s[10], 15.0, 1e-12);
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_NEAR(segs[0].us, 0.0, 1e-12);
    EXPECT_NEAR(segs[0].us + segs[0].du, 1.0, 1e-12);
    EXPECT_NEAR(segs[1].us, 1.0, 1e-12);
}

TEST_F(TrimWriters, OuterBoundaryComesFirstWhereverItIsStored)
{
    PatchSurface base = FlatPatches(1, 1, 10, 10, 1.0);
    TrimmedSurface t({{{0.2, 0.2}, {0.3, 0.2}, {0.3, 0.3}},
                      {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}},
                      {{0.6, 0.6}, {0.7, 0.6}, {0.7, 0.7}}});
    ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base.rec), 0);
    const auto journal = Finish();
    const auto edges = journal.of("wredge");
    ASSERT_EQ(edges.size(), 3u);
    // The outer square's edge was written first.
    EXPECT_EQ(DecodeEdge(edges[0].words(0)).size(), 4u);
    const auto f = journal.of("wrface")[0];
    EXPECT_EQ(f.integers(2), (std::vector<int>{3, 1, 1, 1}));
    EXPECT_EQ(f.integer(3), 3);
    EXPECT_EQ(f.integers(4), (std::vector<int>{edges[0].result, edges[1].result, edges[2].result}));
}

TEST_F(TrimWriters, NurbsBaseIsApproximatedAndTheTrimMapped)
{
    // A NURBS plane 10 x 20 stored in the host, trimmed in its own
    // parameters [0, 1]^2.
    const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {10, 20, 0}};
    db_list_ent_type* plane = rivu_test::StorePlanePatch(corners);
    ASSERT_NE(plane, nullptr);
    TrimmedSurface t({{{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}}}, plane);
    // Flat and single: a plane face, plane coordinates in millimetres.
    const int face = cat4_WriteTrimmedEntity(t.rec);
    ASSERT_GT(face, 0);
    const auto journal = Finish();
    ASSERT_EQ(journal.of("wrplface").size(), 1u);
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_NEAR(segs[0].us, 2.5, 1e-9);
    EXPECT_NEAR(segs[0].vs, 5.0, 1e-9);
    EXPECT_NEAR(segs[2].us, 5.0, 1e-9);
    EXPECT_NEAR(segs[2].vs, 15.0, 1e-9);
}

TEST_F(TrimWriters, SweptBaseIsWrittenThroughItsNurbsForm)
{
    // An extrusion of the line (0,0,0)-(10,0,0) by (0,0,5), trimmed in its
    // own parameters: the edge's points land where the trim points are.
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    db_list_ent_type* line = rivu_test::StoreLine(a, b);
    ASSERT_NE(line, nullptr);
    ent base;
    zero_ent(base);
    base.kind = ENT_SURFACE;
    base.surf.type = SURF_EXTRUSION;
    base.surf.u1 = base.surf.v1 = 1;
    base.surf.extr.vec[2] = 5;
    base.surf.extr.curve = line;
    TrimmedSurface t({{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}}});
    ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, base), 0);
    const auto journal = Finish();
    ASSERT_EQ(journal.of("wrsurf").size(), 1u);
    ASSERT_EQ(journal.of("wrface").size(), 1u);
    int u = 0, v = 0;
    const auto patches = DecodeSurface(journal.of("wrsurf")[0].words(1), &u, &v);
    const auto segs = DecodeEdge(journal.of("wredge")[0].words(0));
    ASSERT_GE(segs.size(), 3u);
    // Every segment start on the written surface lies on the triangle
    // (2, 0, 1), (8, 0, 1), (5, 0, 4); the first is its first corner.
    for (const EdgeSeg& s : segs) {
        ASSERT_GE(s.pu, 1);
        ASSERT_GE(s.pv, 1);
        ASSERT_LE(s.pu, u);
        ASSERT_LE(s.pv, v);
        const auto p = patches[static_cast<size_t>((s.pu - 1) * v + (s.pv - 1))].At(s.us, s.vs);
        EXPECT_NEAR(p[1], 0, 1e-6);
        EXPECT_GE(p[2], 1 - 1e-3);
        EXPECT_LE(p[2], 4 + 1e-3);
    }
    const auto p0 = patches[static_cast<size_t>((segs[0].pu - 1) * v + (segs[0].pv - 1))].At(
        segs[0].us, segs[0].vs);
    EXPECT_NEAR(p0[0], 2, 1e-3);
    EXPECT_NEAR(p0[2], 1, 1e-3);
}

TEST_F(TrimWriters, OffsetBaseIsRebuiltOnTheSideItsDirectionGives)
{
    // Two flat patches in z = 0 whose natural normal is +z; the offset's
    // direction decides the side, as it does for an untrimmed offset.
    PatchSurface patches = FlatPatches(2, 1, 10, 10);
    db_list_ent_type* base = StoreSurface(patches.rec);
    ASSERT_NE(base, nullptr);
    for (double dir : {1.0, -1.0}) {
        ent offset;
        zero_ent(offset);
        offset.kind = ENT_SURFACE;
        offset.surf.type = SURF_OFFSET;
        offset.surf.u1 = 2;
        offset.surf.v1 = 1;
        offset.surf.offset.dir[2] = dir;
        offset.surf.offset.dist = 2;
        offset.surf.offset.basis = base;
        TrimmedSurface t({{{0.1, 0.1}, {1.9, 0.1}, {1.5, 0.9}}});
        ASSERT_GT(cat4_WriteTrimmedSurface(t.rec, offset), 0);
    }
    const auto journal = Finish();
    const auto surfaces = journal.of("wrsurf");
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(journal.of("wrface").size(), 2u);
    // Patch (0, 0): z constant after the four x and four y coefficients.
    EXPECT_NEAR(surfaces[0].words(1)[17], 2.0, 1e-9);
    EXPECT_NEAR(surfaces[1].words(1)[17], -2.0, 1e-9);
}

TEST_F(TrimWriters, UnsupportedBasesAndDamagedTrimsAreNotWritten)
{
    PatchSurface base = FlatPatches(1, 1, 10, 10, 1.0);
    TrimmedSurface ok({{{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}}});
    ent trimmed_base = ok.rec;
    EXPECT_EQ(cat4_WriteTrimmedSurface(ok.rec, trimmed_base), -1);
    // A boundary entry that runs beyond the points.
    TrimmedSurface bad({{{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}}});
    const std::uint16_t entry[2] = {1, 5};
    std::memcpy(bad.buffer.data() + 3 * 16, entry, 4);
    EXPECT_EQ(cat4_WriteTrimmedSurface(bad.rec, base.rec), -1);
    // A base that is no entity.
    EXPECT_EQ(cat4_WriteTrimmedEntity(ok.rec), -1);
    const auto journal = Finish();
    EXPECT_TRUE(journal.of("wrsurf").empty());
    EXPECT_TRUE(journal.of("wrface").empty());
}

}  // namespace
