/*
 * Checks how conic arcs are sampled, turned into NURBS curves, streamed and transformed. Size and
 * angle lead to a segment count n, from which the tested cases get 3n + 3 sample parameters and as
 * many curve points. The converted curves are compared with the conic's equation or with the conic
 * itself at equal parameters. Further tests cover the frame under a mirroring transform and a
 * separate auxiliary value.
 */
#include "kit/curves/kit_conic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
constexpr double kPi = std::numbers::pi;

TEST(Conic, ArcSegmentCount)
{
    struct Case {
        double radius, t0, t1;
        int expected;
    };
    // The count grows with the radius and scales with the angle: 500 gives 4 for a quarter turn,
    // so 16 for a full one. Zero, negative and NaN radii get the 4 per turn of a small circle, and
    // 1e300 stops at 64.
    const Case table[] = {
        {5, 0, 2 * kPi, 4},      {50, 0, 2 * kPi, 8},       {500, 0, kPi / 2, 4},
        {0.5, 0, kPi, 2},        {5000, 0, 2 * kPi, 24},    {0, 0, kPi, 2},
        {-3, 0, 3 * kPi / 2, 3}, {std::nan(""), 0, kPi, 2}, {1e300, 0, 2 * kPi, 64},
    };
    for (const Case& c : table) {
        // No case expects -7, so a call that leaves n unset fails.
        int n = -7;
        Kit_ArcSegmentCount(c.radius, c.t0, c.t1, n);
        EXPECT_EQ(n, c.expected) << c.radius;
    }
}

TEST(Conic, BuildSampling)
{
    Kit_tab<double> parameters, knots;
    int n = -1;
    EXPECT_EQ(Kit_Conic::BuildSampling(nullptr, n, 0, 1, 1, parameters, knots),
              kitErrorNullPointer);
    auto parabola = Kit_Parabola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
    // n is read as well as written: with -1 the count is computed, while the 3 passed for the
    // circle below is kept.
    n = -1;
    ASSERT_EQ(Kit_Conic::BuildSampling(parabola.get(), n, -1, 1, 1, parameters, knots), kitNoError);
    EXPECT_EQ(n, 4);  // 2 for the angle range, doubled
    // Four segments give 3 * 4 + 3 = 15 parameters, and a curve of degree 5 with 15 points needs
    // 15 + 5 + 1 = 21 knots.
    EXPECT_EQ(parameters.size(), 15u);
    EXPECT_EQ(knots.size(), 21u);
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5);
    n = 3;
    parameters.clear();
    knots.clear();
    ASSERT_EQ(Kit_Conic::BuildSampling(circle.get(), n, 0, kPi, 1, parameters, knots), kitNoError);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(parameters.size(), 12u);
}

TEST(Conic, NurbsFormsOfConics)
{
    auto circle = Kit_Ellipse::createCircle({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 50);
    auto full = circle->ToNurbs();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetDegree(), 5);
    // Radius 50 takes 8 segments for a full turn, hence 3 * 8 + 3 = 27 points. The half circle of
    // radius 5 below takes 2, hence 9.
    EXPECT_EQ(full->GetNumPoints(), 27);
    EXPECT_EQ(full->GetSourceCurveType(), 112);
    // Converting again returns the same object, so its users share one curve.
    EXPECT_EQ(circle->ToNurbs().get(), full.get());

    auto half = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5);
    ASSERT_EQ(half->SetTrimParameters(0, kPi), kitNoError);
    auto arc = half->ToNurbs();
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->GetNumPoints(), 9);
    EXPECT_TRUE(Near(arc->GetEndPoint(), {-5, 0, 0}, 1e-9));

    auto parabola = Kit_Parabola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5);
    ASSERT_EQ(parabola->SetTrimParameters(-1, 1), kitNoError);
    auto piece = parabola->ToNurbs();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetNumPoints(), 15);
    EXPECT_EQ(piece->GetSourceCurveType(), 114);
    for (int i = 0; i <= 20; ++i) {
        Kit_pnt p;
        piece->EvaluatePoint(-1 + i / 10.0, p);
        // This is the implicit equation for focal length 0.5. It shows that the points lie on the
        // parabola, not where along it a parameter falls.
        EXPECT_NEAR(p.y * p.y, 4 * 0.5 * p.x, 1e-5);
    }
}

// A stream of conics that each get the largest sampling (387 samples), as a
// damaged or hostile document can hold: every one is read back and converted,
// and each conversion stays on its conic. Converting them must not take the
// cube of the sample count per conic (the cost is measured in bench/).
TEST(Conic, LongChainOfLargeConicsIsConverted)
{
    constexpr int kConics = 24;
    std::vector<Kit_SmartPtr<Kit_Curve>> written;
    for (int i = 0; i < kConics; ++i) {
        const double size = 1e8 * (i + 1);
        Kit_SmartPtr<Kit_Curve> curve;
        switch (i % 3) {
            case 0:
                curve = Kit_Parabola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, size);
                curve->SetTrimParameters(-10, 10);
                break;
            case 1:
                curve = Kit_Hyperbola::create({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, size, size / 2);
                curve->SetTrimParameters(-3, 3);
                break;
            default:
                curve = Kit_Ellipse::createCircle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, size);
                break;
        }
        written.push_back(curve);
    }
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    Kit_Stream writer(file, Kit_Stream::kWrite);
    for (Kit_SmartPtr<Kit_Curve>& curve : written) {
        ASSERT_EQ(Kit_Curve::SerializeAny(writer, curve), kitNoError);
    }
    // C requires a positioning call between writing and reading the same FILE; this one also goes
    // back to the first conic.
    std::rewind(file);
    Kit_Stream reader(file, Kit_Stream::kRead);
    for (int i = 0; i < kConics; ++i) {
        SCOPED_TRACE(i);
        Kit_SmartPtr<Kit_Curve> curve;
        // The pointer is null before the call, so reading has to create the conic itself.
        ASSERT_EQ(Kit_Curve::SerializeAny(reader, curve), kitNoError);
        ASSERT_TRUE(curve);
        // At these sizes a full circle reaches 64 segments and 195 points; the other two conics
        // reach 128 and 387.
        auto nurbs = curve->ToNurbs();
        ASSERT_TRUE(nurbs);
        // Parabolas and hyperbolas count twice the segments of an arc.
        EXPECT_EQ(nurbs->GetNumPoints(), i % 3 == 2 ? 3 * 64 + 3 : 3 * 128 + 3);
        double t0 = 0, t1 = 0;
        nurbs->GetDomain(t0, t1);
        double worst = 0.0, size = 0.0;
        for (int k = 0; k <= 200; ++k) {
            const double t = t0 + (t1 - t0) * k / 200;
            Kit_pnt p, q;
            nurbs->EvaluatePoint(t, p);
            // Both curves are evaluated at the same t, so the conversion must keep the
            // parametrisation as well as the shape.
            curve->EvaluatePoint(t, q);
            worst = std::max(worst, (p - q).Norm());
            size = std::max(size, q.Norm());
        }
        // The bound is relative to the farthest sampled point. Near 1e8 neighbouring doubles are
        // about 1.5e-8 apart, so an absolute 1e-9 could not be met.
        EXPECT_LT(worst, 1e-9 * size);
    }
    std::fclose(file);
}

TEST(Conic, TransformKeepsFrameUnitAndHanded)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
    // Flips z, scales by 3 and moves the origin to (1, 1, 1). The scale must go into the radius, 2
    // * 3 = 6, while the axis directions keep unit length.
    Kit_transfo mirror(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, -1), Kit_pnt(1, 1, 1), 3);
    circle->Transform(mirror);
    EXPECT_TRUE(Near(circle->GetCenter(), {1, 1, 1}, 1e-15));
    EXPECT_TRUE(Near(circle->GetXDirection(), {1, 0, 0}, 1e-15));
    // The mirrored normal is negated back: the frame stays right-handed.
    EXPECT_TRUE(Near(circle->GetZDirection(), {0, 0, 1}, 1e-15));
    EXPECT_NEAR(circle->GetMajorRadius(), 6, 1e-15);
    EXPECT_TRUE(Near(circle->GetYDirection(), {0, 1, 0}, 1e-15));
}

TEST(Conic, AuxiliaryValueIsKeptApart)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
    // 4.5 has an exact binary form and is only stored and read back, so plain equality is enough.
    EXPECT_EQ(Kit_folded_set_record_double72(*circle, 4.5), 0);
    EXPECT_EQ(circle->GetAuxiliaryValue(), 4.5);
}

}  // namespace
