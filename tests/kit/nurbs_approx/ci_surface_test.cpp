/*
 * Tests the NURBS surface class on small shapes whose points, lengths, poles and closures are
 * known in advance: flat rectangles, a cylinder, a sphere octant and a wavy free-form surface.
 * evalue takes parameters normalised to 0..1 on both axes, while evalue_param and evalue_deboor
 * take them in the range of the knots. analyse, transpose and repolage can change the surface in
 * place, so a fresh surface or a copy is made where the original is still needed for comparison.
 * Ci_TOLERANCE is shared state, so the test that sets its scale resets it at the end.
 */
#include "kit/nurbs_approx/ci_surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_tolerance.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "tests/kit/nurbs_approx/ci_test_util.h"
#include "tests/kit/surfaces/surface_test_util.h"

using namespace ci_test;

namespace {

// Takes normalised parameters: on Wavy, whose u knots span 0..2, a = 0.25 lands on u = 0.5. The
// status of evalue is dropped, so tests that check it call evalue themselves.
Kit_Ci_POINT At(Kit_Ci_S_NURBS& s, double a, double b)
{
    Kit_Ci_POINT p;
    s.evalue(a, b, p);
    return p;
}

void ExpectSame(const Kit_Ci_COORD& a, const Kit_Ci_COORD& b, double tol,
                const std::string& what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Bilinear, with a running along the width and b along the height: the middle of a 3 x 2 rectangle
// is (1.5, 1, 0).
std::unique_ptr<Kit_Ci_S_NURBS> Flat(double width, double height)
{
    return Surface(1, 1,
                   {{{0, 0, 0, 1}, {0, height, 0, 1}}, {{width, 0, 0, 1}, {width, height, 0, 1}}},
                   {0, 1}, {0, 1});
}

// A cylinder of radius 1 and height 2, a full turn along v.
std::unique_ptr<Kit_Ci_S_NURBS> Cylinder()
{
    // Full circle as a degree-2 curve of 9 points (4 quarter arcs).
    const double h = std::sqrt(0.5);
    // The points go round the square that encloses the circle. Its corners, at odd j, take weight
    // h so that each quarter is an exact arc; the side midpoints lie on the circle and keep weight
    // 1.
    const double px[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, py[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    std::vector<std::vector<Kit_Ci_M_POINT>> rows(2);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 9; ++j)
            rows[static_cast<std::size_t>(i)].emplace_back(px[j], py[j], 2.0 * i, j % 2 ? h : 1.0);
    }
    return Surface(1, 2, rows, {0, 1}, {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1});
}

}  // namespace

TEST(KitCiSurface, EvaluationMatchesTheKitSurfaceAndItsDerivatives)
{
    std::unique_ptr<Kit_Ci_S_NURBS> wavy = Wavy();
    Kit_SmartPtr<Kit_NurbsSurface> kit = Kit_Ci_ToNurbsSurface(*wavy);
    ASSERT_TRUE(kit);
    std::unique_ptr<Kit_Ci_S_NURBS> back = Kit_Ci_FromNurbsSurface(*kit);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vecteur_nodal_u().nl(), wavy->vecteur_nodal_u().nl());
    // 0.5 is the interior u knot, where two patches meet, and both ends of each range are
    // included.
    for (double u : {0.0, 0.3, 0.5, 1.2, 2.0}) {
        for (double v : {0.0, 0.45, 1.0}) {
            Kit_pnt ref;
            ASSERT_EQ(kit->EvaluatePoint(u, v, ref), kitNoError);
            Kit_Ci_POINT p;
            Kit_Ci_L_VECTEUR du, dv;
            Kit_Ci_PatchOutputs out;
            out.du = &du;
            out.dv = &dv;
            wavy->evalue_param(u, v, p, out);
            ExpectSame(p, Kit_Ci_POINT(ref.x, ref.y, ref.z), 1e-12, "point");
            // du with respect to the normalised parameter: twice the knot-range derivative.
            const double e = 1e-6;
            Kit_pnt a, b;
            kit->EvaluatePoint(std::max(u - e, 0.0), v, a);
            kit->EvaluatePoint(std::min(u + e, 2.0), v, b);
            // At the ends of the u range one side is clipped and the quotient becomes one-sided.
            // Dividing by the real span keeps it valid, with an error of the order of e, hence the
            // loose tolerance below.
            const double span = std::min(u + e, 2.0) - std::max(u - e, 0.0);
            EXPECT_NEAR(du.x, 2.0 * (b.x - a.x) / span, 1e-4) << u << " " << v;
            EXPECT_NEAR(du.z, 2.0 * (b.z - a.z) / span, 1e-4) << u << " " << v;
        }
    }
    // The de Boor fallback gives the same as the patch grid.
    Kit_Ci_POINT grid, deboor;
    Kit_Ci_L_VECTEUR gdu, gdv, bdu, bdv;
    // Both calls take knot values, so u = 0.7 lies in the second span, 0.5..2.
    wavy->evalue_param(0.7, 0.3, grid, {&gdu, &gdv});
    wavy->evalue_deboor(0.7, 0.3, deboor, {&bdu, &bdv});
    ExpectSame(deboor, grid, 1e-12);
    ExpectSame(bdu, gdu, 1e-10);
    ExpectSame(bdv, gdv, 1e-10);
    // No parameter given: the middle, flagged.
    Kit_Ci_POINT mid;
    EXPECT_GE(wavy->evalue(param_absent, 0.5, mid), 1);
    ExpectSame(mid, At(*wavy, 0.5, 0.5), 1e-12);
}

TEST(KitCiSurface, ShapeAnalysis)
{
    std::unique_ptr<Kit_Ci_S_NURBS> flat = Flat(3, 2);
    // The first call does the analysis and returns 1; the second finds it done and returns 0.
    EXPECT_EQ(flat->analyse(), 1);
    EXPECT_EQ(flat->analyse(), 0);
    // Equality and not a bit test: no closure or pole flag may be set beside analysee.
    EXPECT_EQ(flat->etat_forme, Kit_Ci_SURFACE::analysee);
    EXPECT_NEAR(flat->longueur_u_max, 3, 1e-12);
    EXPECT_NEAR(flat->longueur_v_max, 2, 1e-12);
    EXPECT_TRUE(flat->est_plane());
    EXPECT_EQ(flat->nature(), 0);

    std::unique_ptr<Kit_Ci_S_NURBS> sphere = SphereOctant();
    sphere->analyse();
    // Only the row u = 1 shrinks to a point; the other three edges are proper arcs, so no further
    // flag may appear.
    EXPECT_EQ(sphere->etat_forme, Kit_Ci_SURFACE::analysee | Kit_Ci_SURFACE::pole_u1);
    EXPECT_FALSE(sphere->est_plane());

    std::unique_ptr<Kit_Ci_S_NURBS> cylinder = Cylinder();
    cylinder->analyse();
    EXPECT_TRUE(cylinder->etat_forme & Kit_Ci_SURFACE::ferme_v);
    EXPECT_FALSE(cylinder->etat_forme & Kit_Ci_SURFACE::ferme_u);
    // Closed along v: 1.25 is 0.25, 1 stays 1.
    ExpectSame(At(*cylinder, 0.5, 1.25), At(*cylinder, 0.5, 0.25), 1e-12);
    ExpectSame(At(*cylinder, 0.5, 1.0), Kit_Ci_POINT(1, 0, 1), 1e-12);

    std::unique_ptr<Kit_Ci_S_NURBS> dot =
        Surface(1, 1, {{{1, 1, 1, 1}, {1, 1, 1, 1}}, {{1, 1, 1, 1}, {1, 1, 1, 1}}}, {0, 1}, {0, 1});
    dot->analyse();
    // The length of a surface shrunk to a point is held at 1e-15 instead of zero, and such a point
    // does not count as plane.
    EXPECT_EQ(dot->longueur_u_max, 1e-15);
    EXPECT_FALSE(dot->est_plane());

    // A net that misses closing by 1e-3 is closed exactly: the last row
    // becomes the first, a middle row moves by its share of the gap.
    std::vector<std::vector<Kit_Ci_M_POINT>> rows;
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * M_PI * i / 4;
        // Each row holds the ends, at z = 0 and z = 1, of one vertical edge; with degree 1 the
        // ring is a square tube.
        rows.push_back({{std::cos(a), std::sin(a), 0, 1}, {std::cos(a), std::sin(a), 1, 1}});
    }
    rows[4][0].x += 1e-3;
    rows[4][1].x += 1e-3;
    std::unique_ptr<Kit_Ci_S_NURBS> ring = Surface(1, 1, rows, {0, 0.25, 0.5, 0.75, 1}, {0, 1});
    ring->analyse();
    ASSERT_TRUE(ring->etat_forme & Kit_Ci_SURFACE::ferme_u);
    EXPECT_EQ(ring->points().at(4, 0).x, ring->points().at(0, 0).x);
    // Row 2 of rows 0..4 is halfway round and takes half of the 1e-3 gap: -1 becomes -1.0005,
    // while row 0 stays fixed.
    EXPECT_NEAR(ring->points().at(2, 0).x, -1 - 0.5e-3, 1e-15);
    EXPECT_EQ(ring->points().at(0, 0).x, 1.0);
}

TEST(KitCiSurface, NormalAtTheSpherePoleIsRepaired)
{
    // The dv check below compares against Ci_TOLERANCE::linear, so the scale has to be known. The
    // checks in between are EXPECTs, which carry on after a failure, so the reset is still
    // reached.
    Ci_TOLERANCE::set_scale(1.0);
    for (double t : {0.0, 0.3, 0.8}) {
        std::unique_ptr<Kit_Ci_S_NURBS> sphere = SphereOctant();
        Kit_Ci_POINT P;
        Kit_Ci_L_VECTEUR du, dv;
        Kit_Ci_U_VECTEUR n;
        Kit_Ci_PatchOutputs out;
        out.du = &du;
        out.dv = &dv;
        out.normal = &n;
        // Status 0 although dv vanishes at the pole, since the normal could still be repaired.
        EXPECT_EQ(sphere->evalue(1.0, t, P, out), 0) << t;
        ExpectSame(P, Kit_Ci_POINT(0, 0, 1), 1e-12);
        EXPECT_LT(dv.norm(), Ci_TOLERANCE::linear);
        // Su x Sv points inwards here. The repair estimates the missing
        // tangent from chords a twentieth of the domain away: close to the axis.
        ExpectSame(n, Kit_Ci_POINT(0, 0, -1), 2e-2, "evalue");
        // The offset's evaluation retries inside and gets the same normal.
        Kit_Ci_U_VECTEUR nr;
        out.normal = &nr;
        // Status 1 tells that the first evaluation was not enough; the flat surface below needs no
        // retry and gives 0.
        EXPECT_EQ(sphere->evalue_robuste(1.0, t, P, out), 1);
        ExpectSame(P, Kit_Ci_POINT(0, 0, 1), 1e-12);
        ExpectSame(nr, Kit_Ci_POINT(0, 0, -1), 1e-9, "robuste");
        // The same pole along v (transposed: the normal turns outwards).
        std::unique_ptr<Kit_Ci_S_NURBS> turned = SphereOctant();
        // Swapping the parameters moves the pole to b = 1 and reverses the factors of the cross
        // product, so the expected z changes sign.
        turned->transpose();
        Kit_Ci_U_VECTEUR nv;
        Kit_Ci_PatchOutputs tout;
        tout.du = &du;
        tout.dv = &dv;
        tout.normal = &nv;
        EXPECT_EQ(turned->evalue(t, 1.0, P, tout), 0) << t;
        ExpectSame(nv, Kit_Ci_POINT(0, 0, 1), 2e-2, "transposed");
        // Away from the pole the normal is the radius.
        EXPECT_EQ(sphere->evalue(0.4, t, P, out), 0);
        // out.normal still points to nr, so the call above has overwritten the pole's normal. The
        // sphere is centred at the origin, which makes the inward normal -P.
        ExpectSame(nr, Kit_Ci_POINT(-P.x, -P.y, -P.z), 1e-12, "radius");
    }
    // Away from any pole evalue_robuste is one evaluation.
    std::unique_ptr<Kit_Ci_S_NURBS> flat = Flat(3, 2);
    Kit_Ci_POINT P;
    EXPECT_EQ(flat->evalue_robuste(0.5, 0.5, P, {}), 0);
    Ci_TOLERANCE::reset();
}

TEST(KitCiSurface, IsoCurvesLieOnTheSurface)
{
    for (auto make : {&Wavy, &SphereOctant}) {
        std::unique_ptr<Kit_Ci_S_NURBS> s = make();
        for (double x : {0.0, 0.37, 1.0}) {
            // iso_v holds v at x and therefore runs along u, taking over the u degree and point
            // count; iso_u is the other way round. On the octant iso_u(1) is a curve whose points
            // all coincide in the pole.
            std::unique_ptr<Kit_Ci_C_NURBS> alongU = s->iso_v(x);
            std::unique_ptr<Kit_Ci_C_NURBS> alongV = s->iso_u(x);
            ASSERT_TRUE(alongU);
            ASSERT_TRUE(alongV);
            EXPECT_EQ(alongU->degre(), s->degre_u());
            EXPECT_EQ(alongU->nb_points(), s->nb_points_u());
            for (double y : {0.0, 0.2, 0.5, 0.93, 1.0}) {
                Kit_Ci_POINT a, b;
                alongU->evalue(y, a, ci_absent_d1, ci_absent_normale, ci_absent_d2);
                alongV->evalue(y, b, ci_absent_d1, ci_absent_normale, ci_absent_d2);
                ExpectSame(a, At(*s, y, x), 1e-12, "iso_v");
                ExpectSame(b, At(*s, x, y), 1e-12, "iso_u");
            }
        }
        // At the ends: the first and last columns as stored.
        std::unique_ptr<Kit_Ci_C_NURBS> first = s->iso_v(0.0), last = s->iso_v(1.0);
        for (int i = 0; i < s->nb_points_u(); ++i) {
            // Compared with == and no tolerance: an end curve takes over the stored points instead
            // of computing them.
            EXPECT_TRUE(first->points()[i] == s->points().at(i, 0));
            EXPECT_TRUE(last->points()[i] == s->points().at(i, s->nb_points_v() - 1));
        }
    }
    // Bilinear: the middle iso-curve joins the middles of the v edges.
    std::unique_ptr<Kit_Ci_S_NURBS> flat = Flat(3, 2);
    std::unique_ptr<Kit_Ci_C_NURBS> middle = flat->iso_v(0.5);
    ExpectSame(middle->points()[0], Kit_Ci_POINT(0, 1, 0), 1e-15);
    ExpectSame(middle->points()[1], Kit_Ci_POINT(3, 1, 0), 1e-15);
}

TEST(KitCiSurface, RestrictionKeepsThePointsOfTheOriginal)
{
    // The part to keep, s0..s1 along u and t0..t1 along v in normalised parameters, and the point
    // counts expected after the cut.
    struct Case {
        double s0, s1, t0, t1;
        int rows, cols;  // -1: not checked
    };
    const Case cases[] = {
        {0.2, 0.7, 0.1, 0.9, -1, -1},
        {0.25, 1.0, 0.0, 1.0, -1, 3},  // from the interior knot (u = 0.5 of [0, 2])
        {0.0, 1.0, 0.0, 1.0, 5, 3},    // nothing cut
        {0.1, 0.2, 0.3, 0.4, 4, 3},    // inside one span: one Bezier patch
    };
    for (const Case& c : cases) {
        std::unique_ptr<Kit_Ci_S_NURBS> original = Wavy();
        std::unique_ptr<Kit_Ci_S_NURBS> part = Wavy();
        EXPECT_EQ(part->repolage(c.s0, c.s1, c.t0, c.t1), 1);
        if (c.rows > 0) {
            EXPECT_EQ(part->nb_points_u(), c.rows);
        }
        if (c.cols > 0) {
            EXPECT_EQ(part->nb_points_v(), c.cols);
        }
        // Knot vectors leave out the outermost knot at each end, so their length is points +
        // degree - 1: uncut, 5 + 3 - 1 = 7 along u and 3 + 2 - 1 = 4 along v.
        EXPECT_EQ(part->vecteur_nodal_u().nl(), part->nb_points_u() + 2);
        EXPECT_EQ(part->vecteur_nodal_v().nl(), part->nb_points_v() + 1);
        // Steps of 0.25 are exact in binary, so the loops do reach 1.0 and test the far edge.
        for (double a = 0; a <= 1.0; a += 0.25) {
            for (double b = 0; b <= 1.0; b += 0.25) {
                // The part is normalised to 0..1 again: after a cut to 0.2..0.7, a = 0.5 in the
                // part is 0.2 + 0.5 * 0.5 = 0.45 in the original.
                ExpectSame(
                    At(*part, a, b),
                    At(*original, c.s0 + a * (c.s1 - c.s0), c.t0 + b * (c.t1 - c.t0)), 1e-12,
                    std::to_string(c.s0) + " " + std::to_string(a) + " " + std::to_string(b));
            }
        }
    }
    // A cut next to a knot snaps onto it: no extra knot.
    std::unique_ptr<Kit_Ci_S_NURBS> snapped = Wavy();
    // In knot values the cut is at u = 0.5 + 2e-7, just past the interior knot.
    snapped->repolage(0.25 + 1e-7, 1.0, 0.0, 1.0);
    // The knots keep their original values, so the vector starts at 0.5 and not at 0; the one
    // cubic span left, 0.5..2, has 4 points.
    EXPECT_EQ(snapped->vecteur_nodal_u()[0], 0.5);
    EXPECT_EQ(snapped->nb_points_u(), 4);
}

TEST(KitCiSurface, SmallOperations)
{
    std::unique_ptr<Kit_Ci_S_NURBS> wavy = Wavy();
    Kit_Ci_S_NURBS twice(*wavy);
    twice.transpose();
    EXPECT_EQ(twice.degre_u(), 2);
    EXPECT_EQ(twice.nb_points_u(), 3);
    ExpectSame(At(twice, 0.3, 0.6), At(*wavy, 0.6, 0.3), 1e-12);
    // Two swaps must restore the net exactly, hence the comparison with == below.
    twice.transpose();
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(twice.points().at(i, j) == wavy->points().at(i, j));
    }
    // A copy of an analysed surface starts unanalysed, without patches.
    const Kit_Ci_S_NURBS copy(*wavy);
    EXPECT_EQ(copy.etat_forme, 0);
    EXPECT_EQ(copy.carreaux(), nullptr);
    // wavy was evaluated by the At call above and holds patches, so the copy's null pointer shows
    // that they are not carried over.
    EXPECT_NE(wavy->carreaux(), nullptr);
    // Rational only beyond the base tolerance.
    for (const auto& [weight, rational] : {std::pair{1.000005, false}, std::pair{1.00002, true}}) {
        // A deviation of 5e-6 from the other weights still counts as non-rational, one of 2e-5 as
        // rational, so the threshold lies between them.
        std::unique_ptr<Kit_Ci_S_NURBS> s = Flat(1, 1);
        s->points().at(1, 1).w = weight;
        EXPECT_EQ(s->est_rationnel(), rational) << weight;
        EXPECT_EQ(s->rationnel_u(), rational);
        EXPECT_EQ(s->rationnel_v(), rational);
    }
    // The start search samples inside the spans only.
    std::unique_ptr<Kit_Ci_S_NURBS> quad = Surface(2, 2,
                                                   {{{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1}},
                                                    {{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 2, 0, 1}},
                                                    {{2, 0, 0, 1}, {2, 1, 0, 1}, {2, 2, 0, 1}}},
                                                   {0, 0, 1, 1}, {0, 0, 1, 1});
    double s = -1, t = -1;
    quad->param_depart(Kit_Ci_POINT(0, 0, 0), s, t);
    // The surface is x = 2s, y = 2t in one span, sampled at thirds: the sample nearest to the
    // corner (0, 0, 0) is at 1/3 and not at 0, and the one nearest to (5, 5, 0) is at 2/3.
    EXPECT_DOUBLE_EQ(s, 1.0 / 3);
    EXPECT_DOUBLE_EQ(t, 1.0 / 3);
    quad->param_depart(Kit_Ci_POINT(5, 5, 0), s, t);
    EXPECT_DOUBLE_EQ(s, 2.0 / 3);
    // The surface's closest point is not provided: 1, result untouched.
    Kit_Ci_POINT result(9, 9, 9);
    EXPECT_EQ(quad->point_proche(Kit_Ci_POINT(1, 1, 1), result), 1);
    EXPECT_EQ(result.x, 9.0);
    // The qualified name switches off virtual dispatch, so the base class's own clone runs on the
    // NURBS object; that one throws.
    EXPECT_THROW(static_cast<const Kit_Ci_SURFACE&>(*quad).Kit_Ci_SURFACE::clone(), Kit_Ci_ERR_NEW);
}
