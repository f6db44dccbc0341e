// The offset approximation on records: conversions both ways, the box
// prepared around the basis's knots, results where the entry points say,
// and no record block left behind.
#include "kit/nurbs_approx/ci_offset_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/nurbs_approx/ci_surface.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "tests/kit/records/records_fixture.h"

namespace {

using OffsetRecordTest = RecordsTest;

// One parametric direction: distinct knots in increasing order, with the multiplicity of each at
// the same index.
struct Direction {
    int degree;
    std::vector<double> knots;
    std::vector<std::uint8_t> multiplicities;
};

// A NURBS surface record over the two directions whose point (i, j) is
// place(i, j); weights 1 except weight(i, j) where it is given.
template <typename Place>
St_bspline_surface* MakeRecord(const Direction& u, const Direction& v, Place place,
                               double (*weight)(int, int) = nullptr)
{
    // Number of control points: the sum of the multiplicities minus degree minus 1. Degree 1 with
    // multiplicities 2, 1, 1, 2 gives 6 - 2 = 4.
    auto count = [](const Direction& d) {
        int n = -d.degree - 1;
        for (std::uint8_t m : d.multiplicities) n += m;
        return n;
    };
    Kit_tab<double> uk, vk;
    Kit_tab<std::uint8_t> um, vm;
    for (double k : u.knots) uk.push_back(k);
    for (double k : v.knots) vk.push_back(k);
    for (std::uint8_t m : u.multiplicities) um.push_back(m);
    for (std::uint8_t m : v.multiplicities) vm.push_back(m);
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    for (int i = 0; i < count(u); ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (int j = 0; j < count(v); ++j) {
            row.push_back(place(i, j));
            w.push_back(weight ? weight(i, j) : 1.0);
        }
        net.push_back(row);
        weights.push_back(w);
    }
    // Without a weight function the table of ones is thrown away, so Create receives no weights at
    // all.
    if (!weight) weights = Kit_tab<Kit_tab<double>>();
    Kit_SmartPtr<Kit_NurbsSurface> kit =
        Kit_NurbsSurface::Create(u.degree, v.degree, uk, vk, um, vm, net, weights, 0);
    // A null result means that Create refused the data. Otherwise the caller owns the record and
    // has to free it.
    return kit ? st_nurbs_surface_from_kit(*kit) : nullptr;
}

// The plane z = 0 over [0, 1] x [0, 1] with u breaks at 0.3 and 0.6:
// point (u, v) is (2u, 3v, 0).
St_bspline_surface* BrokenPlane()
{
    // At degree 1 the control points lie on the surface at the knots. Placing point i at x = 2 *
    // us[i] therefore makes x = 2u hold between the breaks too, even though they are unevenly
    // spaced.
    const std::vector<double> us = {0, 0.3, 0.6, 1};
    return MakeRecord({1, us, {2, 1, 1, 2}}, {1, {0, 1}, {2, 2}}, [&](int i, int j) {
        return Kit_pnt(2 * us[static_cast<std::size_t>(i)], 3.0 * j, 0);
    });
}

// The kind tells how the untyped item is to be read, so the two must agree: in these tests 236
// goes with a B-spline record and 240 with an offset record. Freeing the reference frees the item
// as well, so the item must not be freed separately.
St_surface_entity* Reference(int32_t kind, void* item)
{
    St_surface_entity* reference = st_new_surface_entity();
    reference->kind = kind;
    reference->item = item;
    return reference;
}

// The offset takes over the basis reference: freeing the offset releases the whole chain below it.
St_offset_surface* OffsetOf(St_surface_entity* basis, double distance)
{
    St_offset_surface* offset = st_new_offset_surface();
    offset->basis_surface = basis;
    offset->distance = distance;
    return offset;
}

// Reads the matrix with a single index over its rows, which suits the one-column matrices that
// hold knot vectors.
std::vector<double> Values(const Kit_Ci_MAT_DOUBLE& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.nl(); ++i) out.push_back(m[i]);
    return out;
}

TEST_F(OffsetRecordTest, RecordsGoToTheLibraryWithoutTheirOuterKnotsAndBack)
{
    // A clamped cubic in u (0 x4, 1, 2 x4) by a line in v; one weight 2.
    St_bspline_surface* record = MakeRecord(
        {3, {0, 1, 2}, {4, 1, 4}}, {1, {0, 1}, {2, 2}},
        [](int i, int j) { return Kit_pnt(i, j, i * j * 0.5); },
        [](int i, int j) { return i == 2 && j == 1 ? 2.0 : 1.0; });
    ASSERT_NE(record, nullptr);
    std::unique_ptr<Kit_Ci_S_NURBS> library = Kit_Ci_FromNurbsRecord(record);
    ASSERT_TRUE(library);
    // The library form leaves out the first and the last knot: the 4 + 1 + 4 = 9 knots in u become
    // 7, and the 4 in v become 2.
    EXPECT_EQ(Values(library->vecteur_nodal_u()), (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(Values(library->vecteur_nodal_v()), (std::vector<double>{0, 1}));
    EXPECT_EQ(library->rationnel, 1);
    EXPECT_DOUBLE_EQ(library->points().at(2, 1).w, 2.0);

    St_bspline_surface* back = Kit_Ci_ToNurbsRecord(*library);
    ASSERT_NE(back, nullptr);
    // Converting back restores the outer knots, so the end multiplicities are 4 again and not 3.
    ASSERT_EQ(back->u_knot_count, 3);
    EXPECT_EQ(std::vector<int32_t>(back->u_multiplicities, back->u_multiplicities + 3),
              (std::vector<int32_t>{4, 1, 4}));
    EXPECT_EQ(std::vector<double>(back->u_knots, back->u_knots + 3),
              (std::vector<double>{0, 1, 2}));
    // Nine knots at degree 3 leave 9 - 3 - 1 = 5 points in u. The last one, (4, 1), has z = 4 * 1
    // * 0.5 = 2.
    ASSERT_EQ(back->u_count, 5);
    ASSERT_EQ(back->v_count, 2);
    EXPECT_DOUBLE_EQ(back->weights[2][1], 2.0);
    EXPECT_DOUBLE_EQ(back->grid[4][1]->z, 2.0);
    st_free_bspline_surface(back);

    // A record the kit refuses has no library form.
    record->u_multiplicities[1] = 3;
    EXPECT_FALSE(Kit_Ci_FromNurbsRecord(record));
    EXPECT_FALSE(Kit_Ci_FromNurbsRecord(nullptr));
    st_free_bspline_surface(record);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(OffsetRecordTest, BoxBoundsSnapOntoNearKnotsOnly)
{
    St_bspline_surface* record = BrokenPlane();
    struct Case {
        const char* name;
        double u0, u1, snapped0, snapped1;
    };
    // The snapping distance lies between 5e-5 and 2e-4. In the last case both bounds are near 0.3,
    // and snapping them would leave a box of no width, so neither moves. The v bounds 0.2 and 0.7
    // are far from the v knots 0 and 1 and must come back unchanged.
    const Case cases[] = {
        {"5e-5 below a knot snaps", 0.29995, 0.5, 0.3, 0.5},
        {"5e-5 above the last knot snaps", 0.1, 1.00005, 0.1, 1.0},
        {"2e-4 away stays", 0.2998, 0.5, 0.2998, 0.5},
        {"both onto one knot: nothing changes", 0.29995, 0.30005, 0.29995, 0.30005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double box[4] = {c.u0, c.u1, 0.2, 0.7};
        Kit_Ci_SnapBoxToKnots(record, box);
        EXPECT_DOUBLE_EQ(box[0], c.snapped0);
        EXPECT_DOUBLE_EQ(box[1], c.snapped1);
        EXPECT_DOUBLE_EQ(box[2], 0.2);
        EXPECT_DOUBLE_EQ(box[3], 0.7);
    }
    st_free_bspline_surface(record);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(OffsetRecordTest, BoxesWidenTowardTheKnotsBeyondTheirMargin)
{
    St_bspline_surface* record = BrokenPlane();  // u knots 0, 0.3, 0.6, 1
    struct Case {
        const char* name;
        double u0, u1, wide0, wide1;
    };
    // Each bound moves a tenth of the way to the nearest knot that lies more than 0.01 outside it.
    // In the first case 0.305 passes over 0.3 and heads for 0, moving by 0.0305, while 0.5 heads
    // for 0.6 and moves by 0.01. In v, 0.5 moves by 0.05 each way, toward 0 and 1.
    const Case cases[] = {
        // 0.3 lies within 0.01 of 0.305: the bound widens toward 0.
        {"a knot just below is passed over", 0.305, 0.5, 0.305 - 0.0305, 0.5 + 0.01},
        {"knots beyond the margin", 0.4, 0.45, 0.4 - 0.01, 0.45 + 0.015},
        {"no knot beyond: the bound stays", 0.0, 1.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double box[4] = {c.u0, c.u1, 0.5, 0.5};
        Kit_Ci_WidenBoxTowardKnots(record, box);
        EXPECT_NEAR(box[0], c.wide0, 1e-12);
        EXPECT_NEAR(box[1], c.wide1, 1e-12);
        EXPECT_NEAR(box[2], 0.45, 1e-12);
        EXPECT_NEAR(box[3], 0.55, 1e-12);
    }
    st_free_bspline_surface(record);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(OffsetRecordTest, NurbsRecordsOffsetWithAStatusThatSaysWhetherOneCame)
{
    St_bspline_surface* plane = BrokenPlane();
    // Starting from a nonzero code shows that success overwrites an earlier status.
    Kit_StatusValue status(7);
    St_bspline_surface* result = nullptr;
    EXPECT_EQ(Kit_Ci_OffsetNurbs(status, plane, 1.5, &result).code(), 0);
    EXPECT_EQ(status.code(), 0);
    ASSERT_NE(result, nullptr);
    // Samples both ends and the middle of the span from 0.3 to 0.6, where no control point of the
    // basis lies.
    for (double u : {0.0, 0.45, 1.0}) {
        double p[3];
        ASSERT_TRUE(st_nurbs_surface_eval_point(result, u, 0.5, p));
        // Only the distance is tested here, not which side of the plane the normal points to.
        EXPECT_NEAR(std::fabs(p[2]), 1.5, 1e-9);
        EXPECT_NEAR(p[0], 2 * u, 1e-9);
    }
    st_free_bspline_surface(result);

    // The pointer is cleared first, so the checks below show that a refused call hands back no
    // surface.
    result = nullptr;
    EXPECT_EQ(Kit_Ci_OffsetNurbs(status, nullptr, 1.5, &result).code(), kitErrorCannotCompute);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(Kit_Ci_OffsetNurbs(status, plane, NAN, &result).code(), kitErrorCannotCompute);
    EXPECT_EQ(result, nullptr);
    st_free_bspline_surface(plane);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(OffsetRecordTest, OffsetSurfaceRecordsWithinAWidenedBox)
{
    // From here on the offset owns the plane, so the single free at the end covers both.
    St_offset_surface* offset = OffsetOf(Reference(236, BrokenPlane()), -0.5);
    offset->header.color_id = 9;

    double box[4] = {0.305, 0.5, 0.2, 0.8};
    St_bspline_surface* result = nullptr;
    ASSERT_EQ(Kit_Ci_OffsetSurfaceRecord(offset, box, &result), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->header.color_id, 9);
    // The approximation covers the box widened toward the basis's knots.
    EXPECT_NEAR(result->u_knots[0], 0.2745, 1e-9);
    EXPECT_NEAR(result->u_knots[result->u_knot_count - 1], 0.51, 1e-9);
    EXPECT_NEAR(result->v_knots[0], 0.18, 1e-9);
    EXPECT_NEAR(result->v_knots[result->v_knot_count - 1], 0.82, 1e-9);
    double p[3];
    // The plane's point at (0.4, 0.5) is (0.8, 1.5, 0), so a correct offset keeps x and y and
    // changes only z. This also shows that the result keeps the basis's parameters.
    ASSERT_TRUE(st_nurbs_surface_eval_point(result, 0.4, 0.5, p));
    EXPECT_NEAR(p[0], 0.8, 1e-9);
    EXPECT_NEAR(p[1], 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(p[2]), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(box[0], 0.305);  // the caller's box is its own
    st_free_bspline_surface(result);

    // Without a box, the whole basis.
    result = nullptr;
    ASSERT_EQ(Kit_Ci_OffsetSurfaceRecord(offset, nullptr, &result), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->u_knots[0], 0.0);
    EXPECT_DOUBLE_EQ(result->u_knots[result->u_knot_count - 1], 1.0);
    st_free_bspline_surface(result);

    // A basis without a NURBS form gives nothing, and says so.
    offset->basis_surface->kind = 999;
    result = nullptr;
    EXPECT_EQ(Kit_Ci_OffsetSurfaceRecord(offset, box, &result), kitErrorCannotCompute);
    EXPECT_EQ(result, nullptr);
    // The true kind has to be back before the offset is freed, because the kind decides how the
    // item is released.
    offset->basis_surface->kind = 236;
    EXPECT_EQ(Kit_Ci_OffsetSurfaceRecord(nullptr, box, &result), kitErrorNullPointer);

    st_free_offset_surface(offset);
    EXPECT_EQ(Outstanding(), 0);
}

// A basis of more than 1000 u knots whose first column is straight goes
// through its two-row replacement, whole: the box then widens toward that
// replacement's end knots 0 and 1000, not toward bounds it was cut to.
TEST_F(OffsetRecordTest, HugeStraightBasesWidenTowardTheirReplacementsKnots)
{
    // The end knots count twice, so there are 1003 knots and, at degree 1, 1001 points in u. Point
    // i sits at x = i on knot i, which makes x equal to u along the strip.
    Direction u{1, {}, {}};
    for (int k = 0; k <= 1000; ++k) {
        u.knots.push_back(k);
        u.multiplicities.push_back(k == 0 || k == 1000 ? 2 : 1);
    }
    St_bspline_surface* strip =
        MakeRecord(u, {1, {0, 1}, {2, 2}}, [](int i, int j) { return Kit_pnt(i, 3.0 * j, 0); });
    ASSERT_NE(strip, nullptr);
    St_offset_surface* offset = OffsetOf(Reference(236, strip), 0.5);

    // The bounds lie halfway between integer knots on purpose. Widening toward the original knot
    // 100 would give 100.45, clearly different from the 90.45 that results from heading for 0.
    double box[4] = {100.5, 200.5, 0.2, 0.8};
    St_bspline_surface* result = nullptr;
    ASSERT_EQ(Kit_Ci_OffsetSurfaceRecord(offset, box, &result), 0);
    ASSERT_NE(result, nullptr);
    // 100.5 - 100.5 / 10 and 200.5 + (1000 - 200.5) / 10; v toward 0 and 1.
    EXPECT_NEAR(result->u_knots[0], 90.45, 1e-9);
    EXPECT_NEAR(result->u_knots[result->u_knot_count - 1], 280.45, 1e-9);
    EXPECT_NEAR(result->v_knots[0], 0.18, 1e-9);
    EXPECT_NEAR(result->v_knots[result->v_knot_count - 1], 0.82, 1e-9);
    double p[3];
    ASSERT_TRUE(st_nurbs_surface_eval_point(result, 150, 0.5, p));
    EXPECT_NEAR(p[0], 150, 1e-9);
    EXPECT_NEAR(p[1], 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(p[2]), 0.5, 1e-9);
    st_free_bspline_surface(result);

    st_free_offset_surface(offset);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(OffsetRecordTest, SurfaceConversionsOfOffsetReferencesUseTheRecordEntry)
{
    // The nesting is reference, offset, basis reference, plane; freeing the outermost reference at
    // the end releases them all.
    St_offset_surface* offset = OffsetOf(Reference(236, BrokenPlane()), 2.0);
    St_surface_entity* reference = Reference(240, offset);
    const double box[4] = {0.305, 0.5, 0.2, 0.8};
    St_bspline_surface* boxed = st_surface_to_bspline_box(reference, box);
    ASSERT_NE(boxed, nullptr);
    // The same bound as from the record entry point, 0.305 - 0.0305, which shows that the box was
    // widened on this path too.
    EXPECT_NEAR(boxed->u_knots[0], 0.2745, 1e-9);
    st_free_bspline_surface(boxed);

    // An offset whose basis is itself: refused, in time and without a crash.
    St_surface_entity* basis = offset->basis_surface;
    // Now the offset's basis leads back to the offset, so following bases would never reach a real
    // surface.
    offset->basis_surface = reference;
    int32_t status = 0;
    EXPECT_EQ(st_surface_to_bspline(reference, &status), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(st_surface_to_bspline_box(reference, box), nullptr);
    // The cycle must be undone before freeing: otherwise the plane could no longer be reached from
    // the reference, and the release would run into the loop.
    offset->basis_surface = basis;

    st_free_surface_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
