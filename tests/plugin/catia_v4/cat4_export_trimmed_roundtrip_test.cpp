// Trimmed surfaces exported through the stand-in V4 plug-in as faces and
// read back by the V4 import: each comes back as a trimmed surface with as
// many boundaries, every boundary point on the boundary it was exported
// from (in space, lengths times the unit change): over a patch surface, a
// flat patch (a plane face) and a NURBS surface (within the tolerance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/catia_v4/cat4_export_trimmed.h"
#include "tests/plugin/catia_v4/cat4_export_roundtrip_fixture.h"

namespace {

using TrimRoundTrip = Cat4FreeFormRoundTrip;
using Loop = std::vector<Cat4UVPair>;

constexpr double kTolerance = 0.001;

// A trimmed surface over a stored base, its boundaries given without the
// closing repeat.
void StoreTrimmed(surf_type base, const std::vector<Loop>& loops, std::uint8_t colour)
{
    db_list_ent_type* b = nullptr;
    put_surf_in_db(&base, colour, 1, 1, &b);
    ASSERT_NE(b, nullptr);
    size_t points = 0;
    for (const auto& l : loops) points += l.size();
    std::vector<std::uint8_t> buffer(points * 16 + loops.size() * 4, 0);
    size_t at = 0, first = 0;
    for (size_t k = 0; k < loops.size(); ++k) {
        const std::uint16_t entry[2] = {static_cast<std::uint16_t>(first),
                                        static_cast<std::uint16_t>(loops[k].size() - 1)};
        std::memcpy(buffer.data() + points * 16 + k * 4, entry, 4);
        for (const auto& [u, v] : loops[k]) {
            std::memcpy(buffer.data() + at, &u, 8);
            std::memcpy(buffer.data() + at + 8, &v, 8);
            at += 16;
        }
        first += loops[k].size();
    }
    surf_type t = base;
    t.type = SURF_TRIMMED;
    t.trim = {};
    t.trim.base = b;
    t.trim.one = 1;
    t.trim.n_pts = static_cast<std::uint16_t>(points);
    t.trim.trim = buffer.data();
    t.trim.one170 = 1;
    t.trim.n_bnd = static_cast<std::uint16_t>(loops.size());
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&t, colour, 1, 0, &out);
    ASSERT_NE(out, nullptr);
}

surf_type Patches(int nu, int nv, double twist)
{
    surf_type s{};
    s.type = SURF_PATCHES;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = nu;
    s.v1 = nv;
    s.patch.n_u = static_cast<std::uint16_t>(nu);
    s.patch.n_v = static_cast<std::uint16_t>(nv);
    s.patch.u_order = 2;
    s.patch.v_order = 2;
    s.patch.dim = 3;
    s.patch.one = 1;
    EXPECT_TRUE(alloc_surf_data_ptr(&s, 0));
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const double c[12] = {10.0 * i, 10.0 * j, 0, 10, 0, 0, 0, 10, 0, 0, 0, twist};
            std::copy(c, c + 12, s.patch.coef + (j * nu + i) * 12);
        }
    return s;
}

surf_type QuarterCylinder()
{
    const double w = std::sqrt(0.5);
    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = 1;
    s.v1 = 1;
    s.nurbs.n_u_knots = 6;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 3;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 4;
    s.nurbs.u_degree = 2;
    s.nurbs.v_degree = 1;
    s.nurbs.one = 1;
    EXPECT_TRUE(alloc_surf_data_ptr(&s, 0));
    const double knots[10] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    std::copy(knots, knots + 10, s.nurbs.knots);
    const double arc[3][3] = {{10, 0, 1}, {10, 10, w}, {0, 10, 1}};
    int k = 0;
    for (double z : {0.0, 20.0})
        for (const auto& a : arc)
            for (double c : {a[2], a[2] * a[0], a[2] * a[1], a[2] * z}) s.nurbs.pts[k++] = c;
    return s;
}

// Dense points in space along every boundary of a trimmed surface (its
// straight sides in the base's parameters).
std::vector<std::vector<Cat4FreeFormRoundTrip::Xyz>> BoundaryPaths(const ent& t)
{
    Cat4TrimData trim;
    EXPECT_TRUE(cat4_ReadTrimData(t.surf, &trim));
    std::vector<std::vector<Cat4FreeFormRoundTrip::Xyz>> paths;
    for (const auto& loop : trim.boundaries) {
        std::vector<Cat4FreeFormRoundTrip::Xyz> path;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Cat4UVPair& a = loop[i];
            const Cat4UVPair& b = loop[(i + 1) % loop.size()];
            for (int k = 0; k < 400; ++k) {
                const double f = k / 400.0;
                Cat4FreeFormRoundTrip::Xyz p{};
                eval_surf(&t.surf, 0, a.first + f * (b.first - a.first),
                          a.second + f * (b.second - a.second), p.data(), 0, 0);
                path.push_back(p);
            }
        }
        paths.push_back(path);
    }
    return paths;
}

// The largest distance of the points of one trimmed surface's boundaries
// from the nearest path of the other's (scaled by `scale`).
double LargestGap(const ent& back,
                  const std::vector<std::vector<Cat4FreeFormRoundTrip::Xyz>>& paths, double scale)
{
    Cat4TrimData trim;
    EXPECT_TRUE(cat4_ReadTrimData(back.surf, &trim));
    double worst = 0;
    for (const auto& loop : trim.boundaries) {
        for (const auto& [u, v] : loop) {
            Cat4FreeFormRoundTrip::Xyz p{};
            EXPECT_EQ(eval_surf(&back.surf, 0, u, v, p.data(), 0, 0), 0);
            double best = 1e300;
            for (const auto& path : paths)
                for (const auto& q : path)
                    best = std::min(best, std::hypot(p[0] - q[0] * scale, p[1] - q[1] * scale,
                                                     p[2] - q[2] * scale));
            worst = std::max(worst, best);
        }
    }
    return worst;
}

TEST_F(TrimRoundTrip, FacesComeBackOnTheirBoundaries)
{
    GetWriteV4Settings()->nurbs_conv_tol = kTolerance;
    struct Case {
        bool metric_out, metric_in;
        double scale;
    } cases[] = {{true, true, 1}, {false, true, 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metric_out) + " to " + std::to_string(c.metric_in));
        dbinit();
        SetMetric(c.metric_out);
        // Over 2 x 2 twisted patches: a square across all four and a hole.
        StoreTrimmed(Patches(2, 2, 1.5),
                     {{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}},
                      {{0.8, 0.8}, {1.2, 0.8}, {1.0, 1.2}}},
                     11);
        // A flat single patch: a plane face.
        StoreTrimmed(Patches(1, 1, 0), {{{0.1, 0.2}, {0.9, 0.2}, {0.5, 0.8}}}, 12);
        // A NURBS quarter cylinder.
        StoreTrimmed(QuarterCylinder(),
                     {{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}},
                      {{0.4, 0.4}, {0.6, 0.4}, {0.5, 0.6}}},
                     13);
        const std::vector<ent> out = Entities(ENT_SURFACE);
        ASSERT_EQ(out.size(), 3u);
        std::vector<std::vector<std::vector<Xyz>>> paths;
        for (const ent& e : out) paths.push_back(BoundaryPaths(e));

        const std::string path = folder.File("trimmed.model");
        Export(path);
        EXPECT_EQ(cat4_export_state().entities_written, 3);
        SetMetric(c.metric_in);
        Import(path);
        // The import keeps the support of a face on a parametric surface as a
        // blanked surface of its own (faces may share it): the faces only.
        std::vector<ent> in = Entities(ENT_SURFACE);
        std::erase_if(in, [](const ent& e) { return e.surf.type != SURF_TRIMMED; });
        ASSERT_EQ(in.size(), 3u);
        const double gaps[3] = {1e-6, 1e-6, kTolerance};
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(in[k].surf.type, SURF_TRIMMED);
            EXPECT_EQ(in[k].surf.trim.n_bnd, out[k].surf.trim.n_bnd);
            EXPECT_EQ(in[k].color, out[k].color);
            EXPECT_LT(LargestGap(in[k], paths[k], c.scale), gaps[k] * c.scale);
        }
    }
}

}  // namespace
