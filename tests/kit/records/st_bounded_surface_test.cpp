#include <gtest/gtest.h>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_domain.h"
#include "records_fixture.h"

namespace {

using BoundedSurfaceTest = RecordsTest;

St_kind_select* Slot(St_composite_curve_segment* segment)
{
    auto* sc = static_cast<St_surface_curve*>(segment->parent->item);
    return static_cast<St_pcurve*>(sc->geometry[0]->item)->reference->items[0];
}

// A bounded revolution whose outer boundary holds a line by reference and
// a line held directly, and whose inner boundary holds a circle: all become
// NURBS, and the whole record still releases cleanly.
TEST_F(BoundedSurfaceTest, BasisAndBoundaryCurvesBecomeNurbs)
{
    auto* rev = st_make<St_revolution_surface>();
    rev->swept_curve = Wrap(100, MakeLine({2, 0, 0}, {3, 0, 5}));
    rev->axis = st_make<St_axis1_placement>();
    rev->axis->location = st_new_coords();
    rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
    auto* surface = st_new_curve_bounded_surface();
    surface->basis_surface = st_new_surface_entity();
    surface->basis_surface->kind = 212;
    surface->basis_surface->item = rev;

    auto* loop = st_new_composite_curve_163();
    ASSERT_TRUE(st_build_pcurve_boundary(2, loop));
    Slot(loop->segments[0])->item = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    St_kind_select* direct = Slot(loop->segments[1]);
    direct->kind = 100;
    direct->item = MakeLine({1, 0, 0}, {1, 1, 0});
    auto* outer = st_new_composite_curve_162();
    outer->form = kStBoundaryOuter;
    outer->boundary = loop;
    auto* inner = st_new_composite_curve_162();
    ASSERT_TRUE(st_build_restricted_surface_boundary(1, inner));
    Slot(inner->segments[0])->item = Wrap(111, MakeConic(TestFrame{}, 0.25));
    surface->count = 2;
    surface->boundaries = st_new_ptr_array<St_composite_curve_162>(2);
    surface->boundaries[0] = outer;
    surface->boundaries[1] = inner;

    EXPECT_EQ(st_bounded_surface_to_nurbs(surface), 1);
    EXPECT_EQ(surface->basis_surface->kind, 236);
    const auto* by_reference = static_cast<St_curve_entity*>(Slot(loop->segments[0])->item);
    EXPECT_EQ(Slot(loop->segments[0])->kind, 120);
    EXPECT_EQ(by_reference->kind, 126);
    EXPECT_EQ(direct->kind, 126);
    EXPECT_EQ(static_cast<St_bspline_curve*>(direct->item)->degree, 1);
    EXPECT_EQ(static_cast<St_curve_entity*>(Slot(inner->segments[0])->item)->kind, 126);
    // A second pass finds nothing left to convert.
    const void* kept = surface->basis_surface->item;
    EXPECT_EQ(st_bounded_surface_to_nurbs(surface), 1);
    EXPECT_EQ(surface->basis_surface->item, kept);
    st_free_curve_bounded_surface(surface);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
