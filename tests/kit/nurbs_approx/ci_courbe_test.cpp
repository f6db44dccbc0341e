#include "kit/nurbs_approx/ci_courbe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/kit/nurbs_approx/ci_test_util.h"

using namespace ci_test;

namespace {

void ExpectPoint(const Kit_Ci_COORD& p, double x, double y, double z, double tol,
                 const char* what = "")
{
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
    EXPECT_NEAR(p.z, z, tol) << what;
}

Kit_Ci_POINT At(const Kit_Ci_C_NURBS& c, double t)
{
    Kit_Ci_POINT p;
    c.evalue_param(t, p, ci_absent_d1, ci_absent_normale, ci_absent_d2, ci_absent_poids);
    return p;
}

}  // namespace

TEST(KitCiCourbe, RationalQuarterCircleIsExactWithItsDerivatives)
{
    const Kit_Ci_C_NURBS arc = QuarterCircle();
    Kit_Ci_POINT p;
    Kit_Ci_L_VECTEUR d1, d2;
    Kit_Ci_U_VECTEUR n;
    double w = 0;
    arc.evalue_param(0.6, p, &d1, &n, &d2, &w);
    ExpectPoint(p, 0.581109, 0.813826, 0, 1e-6);
    ExpectPoint(d1, -1.339200, 0.956250, 0, 1e-6);
    ExpectPoint(d2, -1.391003, -2.334094, 0, 1e-6);
    // The principal normal points to the centre.
    ExpectPoint(n, -p.x, -p.y, 0, 1e-9);
    // Every point on the unit circle, the tangent square to the radius,
    // including both ends (the start has its own formulas).
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
        arc.evalue_param(t, p, &d1, &n, &d2, &w);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << t;
        EXPECT_NEAR(p.x * d1.x + p.y * d1.y, 0.0, 1e-12) << t;
        // Central differences agree with the derivative.
        const double h = 1e-6;
        if (t > h && t < 1 - h) {
            const Kit_Ci_POINT a = At(arc, t - h), b = At(arc, t + h);
            ExpectPoint(d1, (b.x - a.x) / (2 * h), (b.y - a.y) / (2 * h), 0, 1e-5, "d1");
        }
    }
    arc.evalue_param(0.0, p, &d1, &n, &d2, &w);
    ExpectPoint(d1, 0, 2 * std::sqrt(0.5) * 1, 0, 1e-12);
}

TEST(KitCiCourbe, DeBoorAgreesWithTheBasisEverywhereAndScalesToTheNormalisedParameter)
{
    for (double weight : {1.0, 2.5}) {
        const Kit_Ci_C_NURBS cubic = TwoSpanCubic(weight);
        // The interior knot and the ends included.
        for (double t : {0.0, 0.1, 0.3999, 0.4, 0.4001, 0.7, 1.0}) {
            const Kit_Ci_POINT p = At(cubic, t), ref = ByBasis(cubic, std::min(t, 1 - 1e-13));
            ExpectPoint(p, ref.x, ref.y, ref.z, 1e-9, "point");
            Kit_Ci_POINT q;
            Kit_Ci_L_VECTEUR d1, d2;
            cubic.evalue_param(t, q, &d1, ci_absent_normale, &d2, ci_absent_poids);
            const double h = 1e-5;
            if (t >= h && t <= 1 - h && std::fabs(t - 0.4) > 2 * h) {
                const Kit_Ci_POINT a = At(cubic, t - h), b = At(cubic, t + h);
                ExpectPoint(d1, (b.x - a.x) / (2 * h), (b.y - a.y) / (2 * h), (b.z - a.z) / (2 * h),
                            1e-4, "d1");
                ExpectPoint(d2, (b.x - 2 * p.x + a.x) / (h * h), (b.y - 2 * p.y + a.y) / (h * h),
                            (b.z - 2 * p.z + a.z) / (h * h), 1e-2, "d2");
            }
        }
    }
    // Over knots 0 .. 2 the derivative with respect to s is twice that in t.
    Kit_Ci_C_NURBS line = Curve(1, {{0, 0, 0, 1}, {3, 0, 0, 1}}, {0, 2});
    Kit_Ci_POINT p;
    Kit_Ci_L_VECTEUR d1, d2;
    Kit_Ci_U_VECTEUR n;
    line.evalue_param(1.0, p, &d1, &n, &d2, ci_absent_poids);
    ExpectPoint(p, 1.5, 0, 0, 1e-12);
    ExpectPoint(d1, 3, 0, 0, 1e-12);
    ExpectPoint(d2, 0, 0, 0, 0);
    ExpectPoint(n, 0, 0, 0, 0);
}

TEST(KitCiCourbe, EditingKeepsTheShape)
{
    const Kit_Ci_C_NURBS original = TwoSpanCubic(2.0);
    // Knot insertion, also of an existing knot and at the start.
    for (double x : {0.25, 0.4, 0.0, 0.9}) {
        Kit_Ci_C_NURBS c(original);
        c.insere_noeud(x);
        EXPECT_EQ(c.nb_points(), original.nb_points() + 1);
        EXPECT_EQ(c.nb_noeuds(), original.nb_noeuds() + 1);
        for (double t = 0; t <= 1.0; t += 0.05) {
            const Kit_Ci_POINT a = At(original, t), b = At(c, t);
            ExpectPoint(b, a.x, a.y, a.z, 1e-12, "insert");
        }
    }
    // Reversal: the same points in the other order; twice gives it back.
    Kit_Ci_C_NURBS r(original);
    r.inverse();
    EXPECT_EQ(r.vecteur_nodal()[0], 0.0);
    for (double t = 0; t <= 1.0; t += 0.1) {
        const Kit_Ci_POINT a = At(original, t), b = At(r, 1.0 - t);
        ExpectPoint(b, a.x, a.y, a.z, 1e-12, "reverse");
    }
    r.inverse();
    for (int i = 0; i < r.nb_noeuds(); ++i)
        EXPECT_NEAR(r.vecteur_nodal()[i], original.vecteur_nodal()[i], 1e-15);

    // Restriction keeps the points of the original over the kept range.
    Kit_Ci_C_NURBS part(original);
    part.repolage(0.2, 0.7);
    EXPECT_DOUBLE_EQ(part.param_min(), 0.2);
    EXPECT_DOUBLE_EQ(part.param_max(), 0.7);
    for (double t = 0.2; t <= 0.7; t += 0.05) {
        const Kit_Ci_POINT a = At(original, t), b = At(part, t);
        ExpectPoint(b, a.x, a.y, a.z, 1e-12, "restrict");
    }
    // A cubic Bezier cut to its middle: four points, p copies of each end.
    Kit_Ci_C_NURBS bezier =
        Curve(3, {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}}, {0, 0, 0, 1, 1, 1});
    const Kit_Ci_POINT mid = At(bezier, 0.6);
    bezier.repolage(0.25, 0.75);
    ASSERT_EQ(bezier.nb_points(), 4);
    ASSERT_EQ(bezier.nb_noeuds(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bezier.vecteur_nodal()[i], i < 3 ? 0.25 : 0.75);
    ExpectPoint(At(bezier, 0.6), mid.x, mid.y, mid.z, 1e-12);
    // A range end next to a knot snaps onto it: no knot beside it.
    Kit_Ci_C_NURBS snapped(original);
    snapped.repolage(0.4 + 1e-7, 1.0);
    EXPECT_EQ(snapped.vecteur_nodal()[0], 0.4);
    EXPECT_EQ(snapped.nb_points(), 4);
    // An empty range is a straight degenerate segment at the point.
    Kit_Ci_C_NURBS point(original);
    point.repolage(0.5, 0.5);
    ASSERT_EQ(point.nb_points(), 4);
    const Kit_Ci_POINT half = At(original, 0.5);
    for (int i = 0; i < 4; ++i) ExpectPoint(point.points()[i], half.x, half.y, half.z, 1e-12);
    // Reversed ranges change nothing; the abstract curve refuses.
    Kit_Ci_C_NURBS same(original);
    same.repolage(0.7, 0.2);
    EXPECT_EQ(same.nb_points(), original.nb_points());
}

TEST(KitCiCourbe, ClampingAnOpenVectorKeepsTheCurveOnItsDomain)
{
    // Uniform knots: the domain is [2, 3] and the ends are not clamped.
    const Kit_Ci_C_NURBS open =
        Curve(3, {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 1, 1}, {4, 0, 2, 1}}, {0, 1, 2, 3, 4, 5});
    Kit_Ci_C_NURBS clamped(open);
    clamped.bloque_extremites();
    EXPECT_EQ(clamped.nb_points(), 4);
    for (int i = 0; i < clamped.nb_noeuds(); ++i)
        EXPECT_EQ(clamped.vecteur_nodal()[i], i < 3 ? 2.0 : 3.0);
    for (double t = 2; t <= 3; t += 0.125) {
        const Kit_Ci_POINT a = At(open, t), b = At(clamped, t);
        ExpectPoint(b, a.x, a.y, a.z, 1e-12);
    }
}

TEST(KitCiCourbe, ClosestPointFindsTheFootOfThePerpendicular)
{
    // A straight line from (0, 0, 0) to (10, 0, 0): the projection.
    const Kit_Ci_C_NURBS line = Curve(1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, {0, 1});
    struct Case {
        Kit_Ci_POINT point;
        double s;
    };
    const Case cases[] = {{{7.3, 2, 1}, 0.73},
                          {{0.4, -3, 0}, 0.04},
                          {{15, 1, 0}, 1.0},
                          {{-4, 1, 0}, 0.0},
                          {{5, 0, 0}, 0.5}};
    for (const Case& c : cases) {
        double s = 0.5;
        line.param_proche(c.point, s);
        EXPECT_NEAR(s, c.s, 1e-4) << c.point.x;
    }
    // On the quarter circle the foot lies on the ray from the centre.
    const Kit_Ci_C_NURBS arc = QuarterCircle();
    for (double angle : {0.2, 0.7, 1.3}) {
        const Kit_Ci_POINT far(3 * std::cos(angle), 3 * std::sin(angle), 0.5);
        const double start = arc.param_depart(far);
        double s = start;
        arc.param_proche(far, s);
        Kit_Ci_POINT foot;
        arc.evalue(s, foot, ci_absent_d1, ci_absent_normale, ci_absent_d2);
        EXPECT_NEAR(foot.x, std::cos(angle), 1e-4) << angle;
        EXPECT_NEAR(foot.y, std::sin(angle), 1e-4) << angle;
        const Kit_Ci_POINT near = arc.point_proche(far);
        EXPECT_NEAR(near.x, std::cos(angle), 1e-4) << angle;
    }
}

TEST(KitCiCourbe, AbstractOperationsAndDuplicates)
{
    const Kit_Ci_C_NURBS arc = QuarterCircle();
    EXPECT_TRUE(arc.IsA("629"));
    EXPECT_TRUE(arc.IsA("6"));
    EXPECT_FALSE(arc.IsA("62942"));
    const Kit_Ci_C_BSPLINE b(arc);
    EXPECT_TRUE(b.IsA("6294"));
    EXPECT_STREQ(b.clone()->class_name(), "C_BSPLINE");
    std::unique_ptr<Kit_Ci_OBJET> dup = arc.duplique_objet();
    auto* copy = static_cast<Kit_Ci_C_NURBS*>(dup.get());
    EXPECT_EQ(copy->suivant, copy);
    EXPECT_EQ(copy->nb_points(), 3);
    EXPECT_NE(&copy->points(), &arc.points());
    EXPECT_EQ(Kit_Ci_C_NURBS().param_min(), 0.0);
    EXPECT_EQ(Kit_Ci_C_NURBS().param_max(), 1.0);
    Kit_Ci_C_NURBS unchanged(arc);
    Kit_Ci_MAT_DOUBLE identity(4, 4);
    identity.unite();
    unchanged.transforme(identity);
    ExpectPoint(unchanged.points()[1], 1, 1, 0, 0);
    EXPECT_EQ(unchanged.points()[1].w, arc.points()[1].w);
}
