/*
 * Checks the offset approximation from its numeric base up to the surface class that uses it. The
 * Chebyshev nodes and the interpolation matrix turn samples into Bezier points; Kit_CiOffsetNurbs
 * is then tried on flat, zero and curved offsets, and Kit_OffsetSurface on trimming, caching and
 * closedness. Expected shapes are mostly known in closed form, such as a parallel plane or a
 * concentric sphere, so results are compared with geometry and not with stored output.
 */
#include "kit/nurbs_approx/ci_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/nurbs_approx/ci_chebyshev.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "tests/kit/surfaces/surface_test_util.h"
#include "tests/support/read_options_scope.h"

using namespace surface_test;

TEST(KitCiChebyshev, NodesAreStretchedChebyshevPoints)
{
    struct Case {
        int degree;
        std::vector<double> nodes;
    };
    // The Chebyshev points are stretched so that the outermost ones land exactly on 0 and 1. For
    // degree 3 the inner point is (1 - cos(3 pi / 8) / cos(pi / 8)) / 2 = (1 - 0.41421) / 2 =
    // 0.29289, and the nodes are symmetric about 0.5.
    const Case cases[] = {
        {1, {0, 1}},
        {2, {0, 0.5, 1}},
        {3, {0, 0.292893218813452, 0.707106781186548, 1}},
        {5, {0, 0.133974596215561, 0.366025403784439, 0.633974596215561, 0.866025403784439, 1}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k <= c.degree; ++k) {
            EXPECT_NEAR(Kit_CiNode(c.degree, k), c.nodes[static_cast<std::size_t>(k)], 1e-14)
                << c.degree << " " << k;
        }
    }
    // Indices outside 0 to degree are held at the nearest end of the interval.
    EXPECT_EQ(Kit_CiNode(3, -1), 0.0);
    EXPECT_EQ(Kit_CiNode(3, 5), 1.0);
    EXPECT_TRUE(Kit_CiInterpolationMatrix(0).empty());
}

TEST(KitCiChebyshev, MatrixTurnsSamplesIntoTheirBezierPoints)
{
    for (int degree : {1, 2, 3, 5, 7}) {
        const std::vector<double> inverse = Kit_CiInterpolationMatrix(degree);
        ASSERT_EQ(inverse.size(), static_cast<std::size_t>((degree + 1) * (degree + 1)));
        // Samples of the Bezier function with control values c_g = g^2.
        std::vector<double> samples;
        for (int e = 0; e <= degree; ++e) {
            const double t = Kit_CiNode(degree, e);
            double value = 0;
            for (int g = 0; g <= degree; ++g) {
                // The factorials of the binomial coefficient are written with the gamma function,
                // tgamma(n + 1) = n!. At the end nodes pow(0, 0) is 1, so the sum reduces to the
                // first or the last control value.
                value += g * g * std::tgamma(degree + 1) /
                         (std::tgamma(g + 1) * std::tgamma(degree - g + 1)) * std::pow(t, g) *
                         std::pow(1 - t, degree - g);
            }
            samples.push_back(value);
        }
        for (int g = 0; g <= degree; ++g) {
            double c = 0;
            for (int e = 0; e <= degree; ++e) {
                // The matrix is stored row by row: row g holds the factors that combine the
                // samples into control value g. For degree 3 the four rows should bring back 0, 1,
                // 4 and 9.
                c += inverse[static_cast<std::size_t>(g * (degree + 1) + e)] *
                     samples[static_cast<std::size_t>(e)];
            }
            EXPECT_NEAR(c, g * g, 1e-9) << degree;
        }
    }
}

TEST(KitCiOffset, FlatAndZeroOffsetsConvergeAtOnce)
{
    Kit_SmartPtr<Kit_NurbsSurface> flat =
        Bilinear(Kit_pnt(0, 0, 0), Kit_pnt(0, 2, 0), Kit_pnt(3, 0, 0), Kit_pnt(3, 2, 0));
    Kit_CiOffsetResult moved = Kit_CiOffsetNurbs(*flat, 1.5);
    ASSERT_TRUE(moved.surface);
    // One pass means that the first approximation was accepted without splitting, so the plane
    // keeps its 2 x 2 points.
    EXPECT_EQ(moved.passes, 1);
    EXPECT_EQ(moved.surface->GetNumUPoints(), 2);
    EXPECT_EQ(moved.surface->GetNumVPoints(), 2);
    Kit_pnt p;
    moved.surface->EvaluatePoint(0.25, 0.75, p);
    EXPECT_NEAR(std::fabs(p.z), 1.5, 1e-12);
    EXPECT_NEAR(p.x, 0.75, 1e-12);

    // A bicubic-by-quadratic over two U spans, offset by 0: reproduced.
    Kit_SmartPtr<Kit_NurbsSurface> wavy = Wavy(false);
    Kit_CiOffsetResult same = Kit_CiOffsetNurbs(*wavy, 0.0);
    ASSERT_TRUE(same.surface);
    EXPECT_EQ(same.passes, 1);
    // Two cubic spans share the point where they meet, which gives 2 * 3 + 1 = 7 points. The
    // single quadratic span in V has 3.
    EXPECT_EQ(same.surface->GetNumUPoints(), 2 * 3 + 1);
    EXPECT_EQ(same.surface->GetNumVPoints(), 3);
    EXPECT_TRUE(SameOnGrid(*wavy, *same.surface, 1e-9, 8));
}

TEST(KitCiOffset, CurvedSurfacesSplitUntilWithinTolerance)
{
    Kit_SmartPtr<Kit_NurbsSurface> octant = SphereOctant();
    for (double d : {0.5, -0.25}) {
        Kit_CiOffsetResult result = Kit_CiOffsetNurbs(*octant, d);
        ASSERT_TRUE(result.surface);
        EXPECT_GE(result.passes, 1);
        EXPECT_LE(result.passes, 6);
        EXPECT_LE(result.error, std::max(result.tolerance, 1e-3));
        // Every point lies on the concentric sphere.
        double radius = -1;
        for (double u = 0.05; u < 1; u += 0.15) {
            for (double v = 0.05; v < 1; v += 0.15) {
                Kit_pnt p;
                ASSERT_EQ(result.surface->EvaluatePoint(u, v, p), kitNoError);
                if (radius < 0) radius = p.Norm();
                EXPECT_NEAR(p.Norm(), radius, 1e-3) << u << " " << v;
            }
        }
        // The basis has radius 1, so d = 0.5 may give 1.5 or 0.5, and either is accepted.
        EXPECT_NEAR(std::fabs(radius - 1.0), std::fabs(d), 1e-3);
    }
}

TEST(KitCiOffset, OffsetSurfacesGetTheirFormWithoutTouchingTheBasis)
{
    Kit_SmartPtr<Kit_Surface> basis(Wavy(true));
    Kit_SmartPtr<Kit_OffsetSurface> offset = Kit_OffsetSurface::create(basis, 0.2);
    Kit_SmartPtr<Kit_NurbsSurface> whole = offset->ToNurbs(nullptr);
    ASSERT_TRUE(whole);
    // The second request returns the very same object: the form is kept after it is first built.
    EXPECT_EQ(whole.get(), offset->ToNurbs(nullptr).get());
    // Its points agree with the offset's own within the approximation.
    EXPECT_TRUE(SameOnGrid(*offset, *whole, 1e-3));

    const double box[4] = {0.2, 0.6, 0.1, 0.9};
    Kit_SmartPtr<Kit_Surface> other(Wavy(true));
    Kit_SmartPtr<Kit_NurbsSurface> formBefore = other->ToNurbs(nullptr);
    Kit_SmartPtr<Kit_OffsetSurface> trimmed = Kit_OffsetSurface::create(other, 0.2);
    trimmed->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_NurbsSurface> part = trimmed->ToNurbs(nullptr);
    ASSERT_TRUE(part);
    double domain[4];
    part->GetDomain(domain);
    // The form must cover the trim box but start after 0, which shows that only part of the basis
    // was approximated. With the default option the box grows by 0.4 / 10 = 0.04 at each end in u.
    EXPECT_LE(domain[0], 0.2);
    EXPECT_GE(domain[1], 0.6);
    EXPECT_GT(domain[0], 0.0);
    EXPECT_TRUE(SameOnGrid(*trimmed, *part, 1e-3));
    double basisDomain[4];
    // The basis still spans 0 to 1, so the cut was not made on the shared surface itself.
    Kit_NurbsSurface::CheckedCast(other.get())->GetDomain(basisDomain);
    EXPECT_EQ(basisDomain[0], 0.0);
    EXPECT_EQ(basisDomain[1], 1.0);
}

// The read option nurbsSurfaceExtraStep cuts a trimmed offset's basis down to
// the trimmed region (the default); without it the whole basis is offset.
TEST(KitCiOffset, TheReadOptionDecidesWhetherTheBasisIsCutToTheTrim)
{
    const double box[4] = {0.2, 0.6, 0.1, 0.9};
    for (const std::uint8_t step : {std::uint8_t{1}, std::uint8_t{0}}) {
        rivu_test::ReadOptionsScope options;
        options->nurbsSurfaceExtraStep = step;
        Kit_SmartPtr<Kit_OffsetSurface> trimmed =
            Kit_OffsetSurface::create(Kit_SmartPtr<Kit_Surface>(Wavy(true)), 0.2);
        trimmed->SetTrimUVBox(box);
        Kit_SmartPtr<Kit_NurbsSurface> form = trimmed->ToNurbs(nullptr);
        ASSERT_TRUE(form) << int(step);
        double domain[4];
        form->GetDomain(domain);
        // Only the domain depends on the option. The agreement with the trimmed offset, checked
        // below, has to hold both ways.
        if (step != 0) {
            EXPECT_GT(domain[0], 0.0);
            EXPECT_LT(domain[1], 1.0);
        } else {
            EXPECT_EQ(domain[0], 0.0);
            EXPECT_EQ(domain[1], 1.0);
        }
        EXPECT_TRUE(SameOnGrid(*trimmed, *form, 1e-3)) << int(step);
    }
}

// Each way by a tenth of | |max| - |min| |; a sliver strictly inside the
// knots 0.01 each way from the trim box.
TEST(KitCiOffset, TrimBoxesWidenByTheirBoundsMagnitudes)
{
    struct Case {
        const char* what;
        double u0, u1;  // trimmed u; v is (0.2, 0.6) throughout
        double knots0, knots1;
        double wide0, wide1;
    };
    // In the first case a tenth of 0.005 is 0.0005, and the box grown by that stays strictly
    // inside the knots, so 0.01 is used instead. The growth compares magnitudes, not the width:
    // bounds -0.5 and 0.5 give | 0.5 - 0.5 | / 10 = 0 although the box is 1 wide. In v, 0.2 and
    // 0.6 give 0.04 each way.
    const Case cases[] = {
        {"a sliver inside the knots", 0.2, 0.205, 0, 1, 0.19, 0.215},
        // 0.0005 each way: -0.0005 is not above the first knot.
        {"a sliver at the first knot", 0.0, 0.005, 0, 1, -0.0005, 0.0055},
        {"symmetric about 0: no growth", -0.5, 0.5, -1, 1, -0.5, 0.5},
        {"across 0: | 2 - 0.5 | / 10", -0.5, 2.0, -1, 3, -0.65, 2.15},
        {"a symmetric sliver", -0.002, 0.002, -1, 1, -0.012, 0.012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double trim[4] = {c.u0, c.u1, 0.2, 0.6};
        const double knots[4] = {c.knots0, c.knots1, 0, 1};
        double box[4];
        Kit_WidenTrimBox(trim, knots, box);
        EXPECT_NEAR(box[0], c.wide0, 1e-12);
        EXPECT_NEAR(box[1], c.wide1, 1e-12);
        EXPECT_NEAR(box[2], 0.16, 1e-12);
        EXPECT_NEAR(box[3], 0.64, 1e-12);
    }
}

// A closed basis gives a closed offset where it was approximated whole.
TEST(KitCiOffset, OffsetsAreClosedWhereTheirWholeBasisIs)
{
    struct Case {
        const char* what;
        bool trimmed;
        double box[4];
        bool uClosed;
    };
    const Case cases[] = {
        {"untrimmed", false, {}, true},
        // (0, 1) grows by 0.1 each way, clamped back to the domain.
        {"trimmed in v only", true, {0, 1, 0.2, 0.6}, true},
        {"a piece in u", true, {0.2, 0.6, 0.2, 0.6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_SmartPtr<Kit_NurbsSurface> closed = Wavy(false);
        // The basis is marked closed in U only, so the offset's V direction must stay open in the
        // three cases.
        closed->SetFlagU(1);
        Kit_SmartPtr<Kit_OffsetSurface> offset =
            Kit_OffsetSurface::create(Kit_SmartPtr<Kit_Surface>(closed.get()), 0.1);
        // The untrimmed case has only a placeholder box of zeros, which must not be set as a trim.
        if (c.trimmed) offset->SetTrimUVBox(c.box);
        Kit_SmartPtr<Kit_NurbsSurface> form = offset->ToNurbs(nullptr);
        ASSERT_TRUE(form);
        // The trimmed piece reaches only from 0.16 to 0.64 in U, so its ends do not meet and the
        // closed mark must not be carried over.
        EXPECT_EQ(form->IsUClosed(), c.uClosed);
        EXPECT_FALSE(form->IsVClosed());
    }
}
