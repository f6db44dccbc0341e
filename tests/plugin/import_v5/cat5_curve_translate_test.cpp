/*
 * Runs kit curves and points through the translation into host entities and reads the stored
 * records back. A curve goes in with a fresh context, which comes back holding the handle of the
 * stored entity, null if nothing was stored, and the parameter range t0 to t1; HostRecord then
 * turns the handle into the record to compare. The unit scale lives in the shared import state, so
 * a test sets it before it translates. The part log is shared as well: tests that check its text
 * or its error flag reset it first.
 */
#include "plugin/import_v5/cat5_curve_translate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_point.h"
#include "platform/host/host_internals.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using CurveTranslate = ImportTest;

// Builds a curve of a single span over 0 to 2. Both end knots are repeated as often as there are
// poles, which is degree + 1, so the curve starts on the first pole and ends on the last. Three
// poles give degree 2 and the full knot list 0, 0, 0, 2, 2, 2. The weights are left empty.
Kit_SmartPtr<Kit_Curve> Nurbs(const std::vector<Kit_pnt>& poles)
{
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> mult;
    knots.push_back(0.0);
    knots.push_back(2.0);
    mult.push_back(static_cast<std::uint8_t>(poles.size()));
    mult.push_back(static_cast<std::uint8_t>(poles.size()));
    Kit_tab<Kit_pnt> points;
    for (const Kit_pnt& p : poles) points.push_back(p);
    return Kit_NurbsCurve::create(static_cast<int>(poles.size()) - 1, knots, mult, points,
                                  Kit_tab<double>());
}

TEST_F(CurveTranslate, LinesInHostUnitsAndDegenerateLines)
{
    cat5_import_state().unit_scale = kInchPerMillimetre;
    Cat5CurveContext ctx;
    cat5_TranslateCurve(ctx, Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(25.4, 0, 0)));
    ASSERT_NE(ctx.result, nullptr);
    // The range stays 0 to 1 whatever the length or the unit scale; only the stored coordinates
    // are scaled, 25.4 becoming 1.
    EXPECT_EQ(ctx.t0, 0.0);
    EXPECT_EQ(ctx.t1, 1.0);
    const ent line = HostRecord(ctx.result);
    EXPECT_EQ(line.kind, ENT_LINE);
    EXPECT_NEAR(line.ln.p2[0], 1.0, 1e-12);
    EXPECT_EQ(line.color, V5().color_curve);

    // Ends 0.00005 apart after scaling: nothing, no message.
    cat5_import_state().unit_scale = 1.0;
    cat5_ResetPartLog();
    Cat5CurveContext tiny;
    cat5_TranslateCurve(tiny, Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(0.00005, 0, 0)));
    EXPECT_EQ(tiny.result, nullptr);
    EXPECT_EQ(tiny.t1, 1.0);
    EXPECT_FALSE(cat5_ErrorLogged());
    EXPECT_EQ(PartLog(), "");
}

TEST_F(CurveTranslate, CirclesBecomeArcsInTheirView)
{
    Kit_SmartPtr<Kit_Ellipse> circle =
        Kit_Ellipse::createCircle(Kit_pnt(1, 2, 3), Kit_vec(0, 0, 1), Kit_vec(0, 1, 0), 5.0);
    Cat5CurveContext ctx;
    cat5_TranslateCurve(ctx, circle);
    ASSERT_NE(ctx.result, nullptr);
    const ent arc = HostRecord(ctx.result);
    ASSERT_EQ(arc.kind, ENT_ARC);
    EXPECT_DOUBLE_EQ(arc.arc.r, 5.0);
    // The start is the angle of the reference direction in the view.
    EXPECT_NEAR(arc.arc.sa, M_PI / 2, 1e-9);
    // Only the size of the full turn is checked here, as its sign depends on which way the chosen
    // view's normal points.
    EXPECT_NEAR(std::fabs(arc.arc.sweep), 2 * M_PI, 1e-9);

    // An axis opposite to the view's normal turns the angles' signs.
    Kit_SmartPtr<Kit_Ellipse> flipped =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, -1), Kit_vec(1, 0, 0), 2.0);
    flipped->SetTrimParameters(0.5, 1.5);
    arc_type a{};
    int16_t view = 1;  // the top view: normal (0, 0, 1)
    // The fourth argument is the sweep, not the end angle: the trim 0.5 to 1.5 gives 1.0. Seen
    // from the opposite side the sweep becomes -1.0 and the start -0.5, which is brought into 0 to
    // 2 pi as about 5.783.
    ASSERT_TRUE(cat5_Circle2Arc(a, *flipped, 0.5, 1.0, nullptr, view, true));
    EXPECT_NEAR(a.sweep, -1.0, 1e-12);
    EXPECT_NEAR(a.sa, 2 * M_PI - 0.5, 1e-9);
}

TEST_F(CurveTranslate, ACircleWithoutAViewIsStoredInItsNurbsFormWithoutAnError)
{
    // Every view taken: a circle in a plane of its own finds none.
    auto& views = host_state().in().views;
    while (views.size() < 32000) views.push_back(views.front());
    // The views added above are copies of the first one, so they fill the table without offering
    // this tilted normal a match.
    Kit_SmartPtr<Kit_Ellipse> tilted =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0.6, 0, 0.8), Kit_vec(0, 1, 0), 3.0);
    cat5_ResetPartLog();
    Cat5CurveContext ctx;
    cat5_TranslateCurve(ctx, tilted);
    ASSERT_NE(ctx.result, nullptr);
    EXPECT_EQ(HostRecord(ctx.result).kind, ENT_NURBS);
    EXPECT_NE(PartLog().find("cat5_Circle2Arc - find_view_k error"), std::string::npos);
    EXPECT_FALSE(cat5_ErrorLogged());

    // An error logged before the curve is still there after it.
    cat5_LogErrorf("an earlier failure");
    // The first pass shows that the failed arc attempt leaves no error flag behind; this one shows
    // that the flag is not simply cleared, which would hide an earlier failure.
    Cat5CurveContext again;
    cat5_TranslateCurve(again, tilted);
    EXPECT_NE(again.result, nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
}

TEST_F(CurveTranslate, EllipsesAndNurbsBecomeHostNurbs)
{
    Cat5CurveContext ctx;
    // Unequal radii rule out an arc, so the ellipse has to take the NURBS form.
    cat5_TranslateCurve(
        ctx, Kit_Ellipse::create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 4.0, 2.0));
    ASSERT_NE(ctx.result, nullptr);
    EXPECT_EQ(HostRecord(ctx.result).kind, ENT_NURBS);

    Cat5CurveContext n;
    cat5_TranslateCurve(n, Nurbs({Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 0), Kit_pnt(2, 0, 0)}));
    ASSERT_NE(n.result, nullptr);
    const ent nb = HostRecord(n.result);
    ASSERT_EQ(nb.kind, ENT_NURBS);
    EXPECT_EQ(nb.nb.n_knots, 6);
    EXPECT_EQ(nb.nb.n_poles, 3);
    EXPECT_EQ(nb.nb.degree, 2);
    EXPECT_EQ(nb.nb.dim, 4);
    EXPECT_EQ(n.t0, 0.0);
    EXPECT_EQ(n.t1, 2.0);
    // Knots then (w, w.x, w.y, w.z).
    EXPECT_EQ(nb.nb.data[5], 2.0);
    // Six knots come first, then four values per pole, so 6 + 4 is the weight of the second pole
    // and 6 + 5 its weighted x. The weight is 1 although the curve was given none.
    EXPECT_EQ(nb.nb.data[6 + 4], 1.0);
    EXPECT_EQ(nb.nb.data[6 + 5], 1.0);
}

TEST_F(CurveTranslate, CollapsedControlPolygonStoresNothing)
{
    cat5_ResetPartLog();
    Cat5CurveContext ctx;
    // Unlike the very short line, which is dropped silently, coinciding poles count as an error,
    // and no entity may remain in the host.
    cat5_TranslateCurve(ctx, Nurbs({Kit_pnt(1, 1, 1), Kit_pnt(1, 1, 1), Kit_pnt(1, 1, 1)}));
    EXPECT_EQ(ctx.result, nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    EXPECT_EQ(PartLog(), "Error: cat5_TranslateCurveBSR - store_ent error\n");
    EXPECT_TRUE(HostEntities().empty());
}

TEST_F(CurveTranslate, PointsTakeTheirAttributes)
{
    cat5_import_state().unit_scale = 0.5;
    Kit_SmartPtr<Kit_Point> point = Kit_Point::create(2, 4, 6);
    // The info object has to be attached to the record before the blanked status and layer can be
    // set through it.
    point->GetRecord()->info = Kit_Info::create();
    point->info()->SetBlankedStatus(1);
    point->info()->SetLayer(3);
    db_list_ent_type* handle = cat5_StorePoint(*point);
    ASSERT_NE(handle, nullptr);
    const ent e = HostRecord(handle);
    EXPECT_EQ(e.kind, ENT_POINT);
    EXPECT_EQ(e.pt.x[2], 3.0);
    // Host levels are numbered one above the kit's layers, so layer 3 lands on level 4.
    EXPECT_EQ(e.level, 4);
    EXPECT_EQ(e.status & STATUS_BLANKED, STATUS_BLANKED);
}

}  // namespace
