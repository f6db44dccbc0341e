#include "tests/plugin/import_v5/tessellation_sag.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCylinder.hxx>

#include <cmath>
#include <utility>
#include <vector>

#include "tests/plugin/import_v5/tessellated_shapes.h"

namespace {

using rivu_test::Prism;
using rivu_test::TessellatedFace;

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
