#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_record_lists.h"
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

// A square face with a round hole on a quarter-turn of a cylinder of
// radius 2 (a revolution of the line (2, 0, 0)-(2, 0, 1) trimmed to u 0..1,
// v 0..pi): the square's u range, the hole at (0.5, 1.5) of radius 0.2.
struct HoledFace {
    St_curve_bounded_surface* surface = nullptr;
    St_composite_curve_163* outer = nullptr;

    HoledFace(double u0, double u1)
    {
        auto* rev = st_make<St_revolution_surface>();
        rev->swept_curve = Wrap(100, MakeLine({2, 0, 0}, {2, 0, 1}));
        rev->axis = st_make<St_axis1_placement>();
        rev->axis->location = st_new_coords();
        rev->axis->axis = st_new_cartesian_point_xyz(0, 0, 1);
        auto* trimmed = st_make<St_rectangular_trimmed_surface>();
        trimmed->basis_surface = st_new_surface_entity();
        trimmed->basis_surface->kind = 212;
        trimmed->basis_surface->item = rev;
        trimmed->v_end = M_PI;
        surface = st_new_curve_bounded_surface();
        surface->basis_surface = st_new_surface_entity();
        surface->basis_surface->kind = 221;
        surface->basis_surface->item = trimmed;
        surface->basis_surface->header.color_id = 7;

        outer = st_new_composite_curve_163();
        st_build_pcurve_boundary(4, outer);
        const double corners[5][2] = {{u0, 0.5}, {u1, 0.5}, {u1, 2.5}, {u0, 2.5}, {u0, 0.5}};
        for (int k = 0; k < 4; ++k) {
            Slot(outer->segments[k])->item =
                Wrap(100, MakeLine({corners[k][0], corners[k][1], 0},
                                   {corners[k + 1][0], corners[k + 1][1], 0}));
        }
        auto* outerBoundary = st_new_composite_curve_162();
        outerBoundary->form = kStBoundaryOuter;
        outerBoundary->boundary = outer;
        auto* hole = st_new_composite_curve_162();
        st_build_restricted_surface_boundary(1, hole);
        TestFrame centre;
        centre.origin[0] = 0.5;
        centre.origin[1] = 1.5;
        Slot(hole->segments[0])->item = Wrap(111, MakeConic(centre, 0.2));
        surface->count = 2;
        surface->boundaries = st_new_ptr_array<St_composite_curve_162>(2);
        surface->boundaries[0] = hole;  // the outer boundary need not come first
        surface->boundaries[1] = outerBoundary;
    }
};

double Distance(const St_coords& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

// The loops of the face, before and after the rebuild: the loops as
// parameter-space curves, chained, the hole round; the basis a NURBS
// surface over the loop's v range that still lies on the cylinder; a loop
// wider than a trimmed line revolution extends the line.
TEST_F(BoundedSurfaceTest, RebuildGivesNurbsLoopsAndABasisWithinTheOuterBox)
{
    struct Case {
        double u0, u1;
        double knot0, knot1;  // the basis's u knots afterwards
    };
    for (const Case& c : {Case{0.2, 0.8, 0.0, 1.0}, Case{-0.5, 1.5, -0.5, 1.5}}) {
        SCOPED_TRACE(c.u0);
        HoledFace face(c.u0, c.u1);
        // Before: the loops share the face's own curves.
        St_composite_curve* loop = st_bounded_surface_outer_loop(face.surface);
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->count, 4);
        EXPECT_EQ(loop->segment(2)->parent, Slot(face.outer->segments[2])->item);
        st_free_composite_curve(loop);
        EXPECT_EQ(st_bounded_surface_outer_loop_raw(face.surface), nullptr) << "no 3D curves";
        EXPECT_EQ(st_bounded_surface_inner_loop(face.surface, 1), nullptr);

        int failed = -1;
        st_bounded_surface_rebuild_boundaries(face.surface, &failed);
        EXPECT_EQ(failed, 0);
        ASSERT_EQ(face.surface->basis_surface->kind, 236);
        EXPECT_EQ(face.surface->basis_surface->header.color_id, 7) << "the reference's header";
        const auto* basis = static_cast<St_bspline_surface*>(face.surface->basis_surface->item);
        ASSERT_GE(basis->u_knot_count, 2);
        EXPECT_NEAR(basis->u_knots[0], c.knot0, 1e-12);
        EXPECT_NEAR(basis->u_knots[basis->u_knot_count - 1], c.knot1, 1e-12);
        EXPECT_NEAR(basis->v_knots[0], 0.5, 1e-12);
        EXPECT_NEAR(basis->v_knots[basis->v_knot_count - 1], 2.5, 1e-12);
        double p[3] = {};
        ASSERT_TRUE(st_nurbs_surface_eval_point(basis, c.u1, 1.0, p));
        EXPECT_NEAR(p[0], 2 * std::cos(1.0), 1e-9);
        EXPECT_NEAR(p[1], 2 * std::sin(1.0), 1e-9);
        EXPECT_NEAR(p[2], c.u1, 1e-9);

        // After: each boundary is one pcurve over a composite of NURBS
        // curves, and reading the loops again gives that composite.
        ASSERT_EQ(face.surface->boundaries[1]->boundary->count, 1);
        EXPECT_EQ(face.surface->boundaries[0]->count, 1);
        for (int pass = 0; pass < 2; ++pass) {
            St_composite_curve* outer = st_bounded_surface_outer_loop(face.surface);
            ASSERT_NE(outer, nullptr);
            ASSERT_EQ(outer->count, 4);
            for (int32_t k = 0; k < 4; ++k) {
                const St_curve_entity* curve = outer->segment(k)->parent;
                ASSERT_EQ(curve->kind, 126);
                St_coords end;
                St_coords next;
                st_curve_end_point(curve, &end);
                st_curve_start_point(outer->segment((k + 1) % 4)->parent, &next);
                EXPECT_LT(Distance(end, next.x, next.y), 1e-9) << "segment " << k;
            }
            St_composite_curve* hole = st_bounded_surface_inner_loop(face.surface, 0);
            ASSERT_NE(hole, nullptr);
            ASSERT_EQ(hole->count, 1);
            ASSERT_EQ(hole->segment(0)->parent->kind, 126);
            for (double t : {0.0, 0.3, 0.7}) {
                St_coords q;
                const auto* b = static_cast<St_bspline_curve*>(hole->segment(0)->parent->item);
                const double t0 = b->knots[0];
                const double t1 = b->knots[b->knot_count - 1];
                ASSERT_EQ(st_curve_eval_point(hole->segment(0)->parent, t0 + t * (t1 - t0), &q), 0);
                // The arc conversion resamples within its tolerance.
                EXPECT_NEAR(Distance(q, 0.5, 1.5), 0.2, 1e-4);
            }
            st_free_composite_curve(outer);
            st_free_composite_curve(hole);
            if (pass == 0) {
                st_bounded_surface_rebuild_boundaries(face.surface, &failed);
                EXPECT_EQ(failed, 0) << "a rebuilt face rebuilds again";
            }
        }
        st_free_curve_bounded_surface(face.surface);
        EXPECT_EQ(Outstanding(), 0);
    }
}

TEST_F(BoundedSurfaceTest, RebuildReportsWhatItCannotDo)
{
    int failed = 0;
    st_bounded_surface_rebuild_boundaries(nullptr, &failed);
    EXPECT_EQ(failed, 1);
    // A plane has no NURBS form in this layer: the basis stays.
    HoledFace face(0.2, 0.8);
    auto* plane = st_make<St_plane>();
    plane->first = 1;
    plane->second = 3;
    St_surface_entity* kept = face.surface->basis_surface;
    st_free_entity(kept->kind, kept->item);
    kept->kind = 201;
    kept->item = plane;
    st_bounded_surface_rebuild_boundaries(face.surface, &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(face.surface->basis_surface, kept);
    // The boundaries were rebuilt all the same.
    St_composite_curve* outer = st_bounded_surface_outer_loop(face.surface);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->segment(0)->parent->kind, 126);
    st_free_composite_curve(outer);
    st_free_curve_bounded_surface(face.surface);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
