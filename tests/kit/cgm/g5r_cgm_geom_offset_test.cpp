// The planar offset of a derived curve over a degree-1 basis, the image of
// a p-curve through samples: the offset follows the curve the samples lie
// on, not the corners of their polygon, and a closed basis is fitted within
// the tolerance of its size (its ends meet, so their distance says nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

constexpr double kA = 20, kB = 10, kDistance = 3;

Kit_pnt Ellipse(double t) { return Kit_pnt(kA * std::cos(t), kB * std::sin(t), 0); }

// The ellipse's offset outwards, which T x z points to on a counter-clockwise
// ellipse in the xy plane.
Kit_pnt Offset(double t)
{
    Kit_vec normal(kB * std::cos(t), kA * std::sin(t), 0);
    normal.Normalize();
    return Ellipse(t) + normal * kDistance;
}

// The polygon through samples of the ellipse at equal parameter steps, its
// knots those parameters (as the decoder makes a p-curve's image).
Kit_SmartPtr<Kit_Curve> SampledEllipse(double t0, double t1, int samples)
{
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> knots;
    knots.push_back(t0);
    for (int i = 0; i < samples; ++i) {
        const double t = i + 1 < samples ? t0 + (t1 - t0) * i / (samples - 1) : t1;
        points.push_back(Ellipse(t));
        knots.push_back(t);
    }
    knots.push_back(t1);
    Kit_tab<double> none;
    return Kit_NurbsCurve::createFromData(1, knots, points, none);
}

TEST(CgmGeomOffsetTest, PolygonBasisIsOffsetAsTheCurveThroughItsVertices)
{
    constexpr double pi = std::numbers::pi;
    const struct {
        const char* name;
        double t0, t1;
        int samples;
        double within;
    } cases[] = {
        // 33 samples of a whole turn: the polygon's ends meet.
        {"closed", 0, 2 * pi, 33, 5e-3},
        // An open end's tangent comes from vertices on one side only.
        {"open half", 0, pi, 17, 0.015},
        {"open, off the axes", 0.3, 2.2, 12, 0.015},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Curve> basis = SampledEllipse(c.t0, c.t1, c.samples);
        ASSERT_TRUE(basis);
        std::string why;
        Kit_SmartPtr<Kit_Curve> offset =
            g5r_cgm_offset_nurbs(*basis, kDistance, Kit_vec(0, 0, 1), 1e-4, why);
        ASSERT_TRUE(offset) << why;
        EXPECT_NEAR(offset->GetStartParameter(), c.t0, 1e-12);
        EXPECT_NEAR(offset->GetEndParameter(), c.t1, 1e-12);
        // The polygon's chords sag up to 0.06 mm inside the ellipse; the
        // offset stays near the true one's offset, at the same parameter.
        for (int i = 0; i <= 200; ++i) {
            const double t = c.t0 + (c.t1 - c.t0) * i / 200;
            Kit_pnt p;
            ASSERT_EQ(offset->EvaluatePoint(t, p), kitNoError);
            EXPECT_NEAR((p - Offset(t)).Norm(), 0, c.within) << t;
        }
    }
}

}  // namespace
