#include "tests/plugin/import_v5/tessellation_sag.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCylinder.hxx>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using rivu_test::TessellatedFace;

// A cylinder of radius r about z from 0 to h cut as CATIA cuts it: a prism
// on an n-gon whose corners lie on the circle, each face with its key
// (1 side, 2 bottom, 3 top), triangles turned outwards.
std::vector<TessellatedFace> Prism(double r, double h, int n, double shift = 0)
{
    const double pi = std::acos(-1.0);
    std::vector<TessellatedFace> faces(3);
    for (int k = 0; k < 3; ++k) faces[static_cast<size_t>(k)].key = k + 1;
    const auto at = [&](int i, double z) {
        return Kit_pnt(r * std::cos(2 * pi * i / n) + shift, r * std::sin(2 * pi * i / n), z);
    };
    const Kit_pnt bottom(shift, 0, 0), top(shift, 0, h);
    for (int i = 0; i < n; ++i) {
        faces[0].triangles.push_back({at(i, 0), at(i + 1, 0), at(i + 1, h)});
        faces[0].triangles.push_back({at(i, 0), at(i + 1, h), at(i, h)});
        faces[1].triangles.push_back({bottom, at(i + 1, 0), at(i, 0)});
        faces[2].triangles.push_back({top, at(i, h), at(i + 1, h)});
    }
    return faces;
}

// The triangles of a coarse round face hold less than the solid; laid on
// the exact faces they hold what it holds. Triangles on no face of the
// solid are named.
TEST(TessellationSag, CoarseRoundFacesAreLaidOnTheExactOnes)
{
    const double pi = std::acos(-1.0);
    const double exact = pi * 100 * 20;
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10, 20).Shape();
    for (int n : {8, 16, 48}) {
        SCOPED_TRACE(n);
        const rivu_test::TessellationSag sag =
            rivu_test::MeasureTessellationSag(Prism(10, 20, n), {cylinder}, 0.01);
        EXPECT_EQ(sag.faces, 3);
        EXPECT_TRUE(sag.off.empty());
        EXPECT_LT(sag.tessellated, exact * (1 - 0.5 * (2 * pi / n) * (2 * pi / n) / 12));
        EXPECT_GT(sag.sag, 0);
        // An octagon misses 10 % of the disc; laid on the cylinder, 1 %.
        EXPECT_NEAR(sag.Corrected() / exact, 1, n == 8 ? 0.012 : 0.002);
    }
    // Triangles turned inwards count their volume and their sag negative.
    std::vector<TessellatedFace> inverted = Prism(10, 20, 16);
    for (TessellatedFace& f : inverted)
        for (auto& t : f.triangles) std::swap(t[1], t[2]);
    const rivu_test::TessellationSag inside = rivu_test::MeasureTessellationSag(inverted, {cylinder}, 0.01);
    EXPECT_LT(inside.sag, 0);
    EXPECT_NEAR(inside.Corrected() / -exact, 1, 0.002);
    // The solid is somewhere else: no face of it carries the triangles.
    const TopoDS_Shape moved = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 0, 0), gp_Dir(0, 0, 1)), 10, 20).Shape();
    const rivu_test::TessellationSag off = rivu_test::MeasureTessellationSag(Prism(10, 20, 16), {moved}, 0.01);
    EXPECT_EQ(off.off, (std::vector<int>{1}));
    EXPECT_GT(off.worstGap, 0.5);
}

}  // namespace
