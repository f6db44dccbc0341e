#include "kit/records/st_surface_to_kit.h"

#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_curve.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "tests/support/surface_record_samples.h"

namespace {

St_kind_select* Select(int32_t kind, void* item) { return rivu_test::SurfaceSelect(kind, item); }

// A bilinear NURBS record over the square [0, 10]^2 of z = 0, parameters
// [0, 1]^2, on layer 4.
St_bspline_surface* Square()
{
    auto* s = st_new_bspline_surface_knots();
    s->u_degree = 1;
    s->v_degree = 1;
    s->u_count = 2;
    s->v_count = 2;
    s->grid = st_new_ptr_array<St_coords*>(2);
    for (int32_t i = 0; i < 2; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(2);
        for (int32_t j = 0; j < 2; ++j) s->grid[i][j] = st_new_coords_xyz(10.0 * i, 10.0 * j, 0);
    }
    const double knots[2] = {0, 1};
    const int32_t mult[2] = {2, 2};
    s->u_knot_count = s->v_knot_count = 2;
    s->u_knots = st_dup_values(knots, 2);
    s->v_knots = st_dup_values(knots, 2);
    s->u_multiplicities = st_dup_values(mult, 2);
    s->v_multiplicities = st_dup_values(mult, 2);
    s->header.layer = 4;
    return s;
}

St_kind_select* LineExtrusion()
{
    const double a[3] = {0, 0, 0}, b[3] = {0, 6, 0};
    St_kind_select* extrusion = rivu_test::LineExtrusionRecord(a, b, 3);
    static_cast<St_linear_extrusion_surface*>(extrusion->item)->header.layer = 2;
    return extrusion;
}

}  // namespace

TEST(StSurfaceToKit, KindsBecomeTheKitSurfacesOfTheirGeometry)
{
    // NURBS: the net and the record's attributes.
    St_kind_select* nurbs = Select(236, Square());
    Kit_SmartPtr<Kit_Surface> net = Kit_SurfaceFromRecord(nurbs);
    ASSERT_TRUE(net);
    EXPECT_EQ(net->GetType(), kitClassNurbsSurface);
    EXPECT_FALSE(net->IsTrimmed());
    ASSERT_TRUE(net->info());
    EXPECT_EQ(net->info()->GetLayer(), 4);

    // A rectangular trim: the basis itself limited to the box, with the
    // basis's attributes.
    auto* trim = st_new_rectangular_trimmed_surface();
    trim->basis_surface = nurbs;
    trim->u_start = 0.25;
    trim->u_end = 0.5;
    trim->v_start = 0.0;
    trim->v_end = 0.75;
    trim->header.layer = 9;
    St_kind_select* trimmed = Select(221, trim);
    Kit_SmartPtr<Kit_Surface> limited = Kit_SurfaceFromRecord(trimmed);
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->GetType(), kitClassNurbsSurface);
    double box[4];
    ASSERT_EQ(limited->GetTrimUVBox(box), kitNoError);
    EXPECT_EQ(box[0], 0.25);
    EXPECT_EQ(box[1], 0.5);
    EXPECT_EQ(box[3], 0.75);
    EXPECT_EQ(limited->info()->GetLayer(), 4);

    // An offset: over the converted basis at the record's distance.
    auto* offset = st_new_offset_surface();
    offset->basis_surface = Select(236, Square());
    offset->distance = -2.5;
    St_kind_select* away = Select(240, offset);
    Kit_SmartPtr<Kit_Surface> moved = Kit_SurfaceFromRecord(away);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->GetType(), kitClassOffsetSurface);
    EXPECT_EQ(Kit_OffsetSurface::CheckedCast(moved.get())->GetDistance(), -2.5);

    // An extrusion without a trim: once along its vector over the profile.
    St_kind_select* extrusion = LineExtrusion();
    Kit_SmartPtr<Kit_Surface> swept = Kit_SurfaceFromRecord(extrusion);
    ASSERT_TRUE(swept);
    ASSERT_EQ(swept->GetType(), kitClassLinearExtrusionSurface);
    ASSERT_EQ(swept->GetTrimUVBox(box), kitNoError);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_EQ(box[1], 1.0);
    EXPECT_EQ(box[2], 0.0);
    EXPECT_EQ(box[3], 1.0);
    Kit_pnt corner;
    swept->EvaluatePoint(1.0, 1.0, corner);
    EXPECT_EQ(corner.y, 6.0);
    EXPECT_EQ(corner.z, 3.0);
    EXPECT_EQ(swept->info()->GetLayer(), 2);

    // The stream's readers store the whole vector as the direction, beside
    // its length: it goes once along it all the same.
    auto* whole = static_cast<St_linear_extrusion_surface*>(extrusion->item);
    St_cartesian_point* direction = whole->extrusion_axis->orientation;
    direction->z = whole->extrusion_axis->magnitude;
    Kit_SmartPtr<Kit_Surface> again = Kit_SurfaceFromRecord(extrusion);
    ASSERT_TRUE(again);
    again->EvaluatePoint(1.0, 1.0, corner);
    EXPECT_EQ(corner.z, 3.0);
    // A vector of no direction gives no surface.
    direction->z = 0;
    EXPECT_FALSE(Kit_SurfaceFromRecord(extrusion));

    for (St_kind_select* select : {trimmed, away, extrusion}) st_free_entity(237, select);
}

TEST(StSurfaceToKit, IncompleteOrNestedRecordsGiveNoSurface)
{
    // A trim on itself: the nesting is bounded.
    auto* trim = st_new_rectangular_trimmed_surface();
    St_kind_select* self = Select(221, trim);
    trim->basis_surface = self;
    EXPECT_FALSE(Kit_SurfaceFromRecord(self));
    trim->basis_surface = nullptr;

    // An extrusion without its vector, an offset without its basis.
    St_kind_select* extrusion = LineExtrusion();
    auto* item = static_cast<St_linear_extrusion_surface*>(extrusion->item);
    St_vector* axis = item->extrusion_axis;
    item->extrusion_axis = nullptr;
    EXPECT_FALSE(Kit_SurfaceFromRecord(extrusion));
    item->extrusion_axis = axis;
    St_kind_select* offset = Select(240, st_new_offset_surface());
    EXPECT_FALSE(Kit_SurfaceFromRecord(offset));

    // A NURBS record whose multiplicities do not match its poles.
    St_bspline_surface* broken = Square();
    broken->u_multiplicities[1] = 40;
    St_kind_select* nurbs = Select(236, broken);
    EXPECT_FALSE(Kit_SurfaceFromRecord(nurbs));
    EXPECT_FALSE(Kit_SurfaceFromRecord(nullptr));
    for (St_kind_select* select : {self, extrusion, offset, nurbs}) st_free_entity(237, select);
}
