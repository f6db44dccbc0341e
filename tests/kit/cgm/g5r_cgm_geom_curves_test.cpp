// Offset derived curves (110, modes 1 and 2): an offset curve over the
// decoded basis, whose NURBS form is the kernel's offset of it; where the
// kernel gives none, the decoder's own fit of the offset, said as such.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_offset_curve.h"
#include "kit/surfaces/kit_surface_kernel.h"
#include "tests/kit/surfaces/surface_test_util.h"
#include "tests/support/cgm_body_writer.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::int32_t kBasis = 1, kDerived = 2;

// Mode 1: a distance and a direction.
std::vector<std::uint8_t> ByVector(double distance, double dz)
{
    rivu_test::CgmValues v;
    v.Doubles({0, 0}).Int(1).Doubles({distance, 0, 0, dz});
    return v.Take();
}

// Mode 2: a distance, a direction and a frame, whose handedness turns the
// direction over when left-handed.
std::vector<std::uint8_t> InFrame(double distance, double dz, bool rightHanded)
{
    rivu_test::CgmValues v;
    v.Doubles({0, 0}).Int(2).Doubles({distance, 0, 0, dz});
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, rightHanded ? 1.0 : -1.0, 0, 0});
    return v.Take();
}

// Half a circle of radius 5 about (1, 2, 0), counter-clockwise in the xy
// plane; its stored range runs along the arc.
std::vector<std::uint8_t> HalfCircle()
{
    rivu_test::CgmValues circle;
    circle.Doubles({1, 2, 0, 1, 0, 0, 0, 1, 0, 5, 0, 5 * kPi, 1, 0});
    return circle.Take();
}

Kit_pnt OnCircle(double radius, double t)
{
    return Kit_pnt(1 + radius * std::cos(t), 2 + radius * std::sin(t), 0);
}

// A kernel that gives no offset, in place of the registered one while alive.
class RefusingKernel {
public:
    RefusingKernel() : saved_(Kit_SurfaceKernel())
    {
        Kit_SurfaceKernel().services.offsetCurvePlanar = [](const Kit_SmartPtr<Kit_Curve>&, double,
                                                            const Kit_pnt&) {
            kit_report_failure("kernel", "no offset");
            return Kit_SmartPtr<Kit_NurbsCurve>();
        };
    }
    ~RefusingKernel() { Kit_SurfaceKernel() = saved_; }

private:
    Kit_SurfaceKernelState saved_;
};

Kit_SmartPtr<Kit_Curve> Decode(const std::vector<std::uint8_t>& derived,
                               g5r_CgmConversionReport& report)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {101, kBasis, {}, HalfCircle()},
        {110, kDerived, {kBasis}, derived},
    });
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    return decoder.DecodeSpaceCurve(kDerived);
}

// Offsetting the half circle outwards by 2 gives radius 7 along the same
// rays, inwards radius 3: T x direction points outwards for +z. The kernel
// offsets the circle's NURBS form, two quintic spans that turn up to 5e-4
// from the circle's tangent: the offset is that far from the exact one
// (times the distance), not the kernel's 1e-6.
TEST(CgmGeomCurvesTest, OffsetRecordIsAnOffsetCurveAtItsDistanceOnItsSide)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> record;
        double radius;
    } cases[] = {
        {"by a vector, outwards", ByVector(2, 1), 7},
        {"by a vector, inwards", ByVector(2, -1), 3},
        {"negative distance", ByVector(-2, 1), 3},
        {"in a right-handed frame", InFrame(2, 1, true), 7},
        {"in a left-handed frame, turned over", InFrame(2, 1, false), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmConversionReport report;
        Kit_SmartPtr<Kit_Curve> curve = Decode(c.record, report);
        ASSERT_TRUE(curve) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        ASSERT_EQ(curve->GetType(), 181);
        auto* offset = Kit_OffsetCurve::CheckedCast(curve.get());
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->GetBasisCurve()->GetType(), kitClassEllipse);
        // The basis's parameter, the angle.
        EXPECT_NEAR(curve->GetStartParameter(), 0, 1e-12);
        EXPECT_NEAR(curve->GetEndParameter(), kPi, 1e-12);
        EXPECT_NEAR((curve->GetStartPoint() - OnCircle(c.radius, 0)).Norm(), 0, 2e-3);
        EXPECT_NEAR((curve->GetEndPoint() - OnCircle(c.radius, kPi)).Norm(), 0, 2e-3);
        EXPECT_FALSE(curve->IsClosed(1e-3));
        for (int i = 0; i <= 40; ++i) {
            const double t = kPi * i / 40;
            Kit_pnt p;
            ASSERT_EQ(curve->EvaluatePoint(t, p), kitNoError);
            EXPECT_NEAR((p - OnCircle(c.radius, t)).Norm(), 0, 2e-3) << t;
        }
        EXPECT_TRUE(report.diagnostics.empty());
    }
}

// Where the kernel gives no offset, the decoder fits one (a B-spline over
// the basis's parameter, within 1e-4 of the basis's size) and says so; a
// direction along the basis's tangent makes no offset either way.
TEST(CgmGeomCurvesTest, OffsetTheKernelRefusesIsFittedAndSaid)
{
    {
        RefusingKernel refusing;
        surface_test::FailureReports said;
        g5r_CgmConversionReport report;
        Kit_SmartPtr<Kit_Curve> curve = Decode(ByVector(2, 1), report);
        ASSERT_TRUE(curve) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
        EXPECT_EQ(curve->GetType(), Kit_NurbsCurve::kClassId);
        EXPECT_NEAR(curve->GetStartParameter(), 0, 1e-12);
        EXPECT_NEAR(curve->GetEndParameter(), kPi, 1e-12);
        for (int i = 0; i <= 40; ++i) {
            const double t = kPi * i / 40;
            Kit_pnt p;
            ASSERT_EQ(curve->EvaluatePoint(t, p), kitNoError);
            EXPECT_NEAR((p - OnCircle(7, t)).Norm(), 0, 1e-3) << t;
        }
        ASSERT_EQ(surface_test::FailureReports::Lines().size(), 2u);
        EXPECT_EQ(surface_test::FailureReports::Lines()[0], "kernel: no offset");
        EXPECT_NE(surface_test::FailureReports::Lines()[1].find("fitted instead"),
                  std::string::npos)
            << surface_test::FailureReports::Lines()[1];
    }
    constexpr std::int32_t line = 3, offsetLine = 4;
    const double origin[3] = {0, 0, 0}, along[3] = {1, 0, 0};
    rivu_test::CgmValues tangent;
    tangent.Doubles({0, 0}).Int(1).Doubles({2, 1, 0, 0});
    rivu_test::CgmTestStream refused = rivu_test::ReadCgmObjects({
        {100, line, {}, rivu_test::CgmLineData(origin, along, 0, 10)},
        {110, offsetLine, {line}, tangent.Take()},
    });
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*refused.reader, *body, report);
    EXPECT_FALSE(decoder.DecodeSpaceCurve(offsetLine));
    ASSERT_FALSE(report.diagnostics.empty());
    EXPECT_EQ(report.diagnostics.back().kind, g5r_CgmFailure::refusedGeometry);
}

}  // namespace
