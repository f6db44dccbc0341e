// Rolling-ball fillets (216) and their carriers (241) on the direct road:
// the skinned surface lies on the ball about its centre curve, its u range
// is the face's snapped to whole spans, and across the ball it reaches the
// radius, the face or the carrier's limit, whichever is most.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "tests/support/cgm_body_writer.h"

namespace {

using rivu_test::CgmFilletNode;
using rivu_test::CgmRecord;

constexpr std::int32_t kFillet = 1, kCarrier = 2, kPlane = 3;

// The fillet between the planes z = 0 and y = 0 along x: rails (t, r, 0)
// and (t, 0, r), the ball's centre (t, r, r); nodes at 0, 1, 2 unless given.
std::vector<std::uint8_t> QuarterFillet(double radius, double t0 = 0, double t1 = 2,
                                        const std::vector<double>& at = {0, 1, 2})
{
    std::vector<CgmFilletNode> nodes;
    for (const double t : at) {
        nodes.push_back({t,
                         {{t, radius, 0}, {t, 0, radius}, {t, radius, radius}},
                         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}});
    }
    return rivu_test::CgmFilletSurfaceData(nodes, t0, t1, radius);
}

// The fillet alone, or held by a carrier of `children` children (the
// fillet, then planes) whose record holds the carrier's data.
std::vector<CgmRecord> Fillet(std::vector<std::uint8_t> fillet, int children = 0,
                              std::vector<std::uint8_t> carrier = {})
{
    std::vector<CgmRecord> records = {{216, kFillet, {}, std::move(fillet)}};
    if (children == 0) return records;
    std::vector<std::int32_t> held(static_cast<std::size_t>(children), kPlane);
    held[0] = kFillet;
    records.push_back({200, kPlane, {}, {}});
    records.push_back({241, kCarrier, held, std::move(carrier)});
    return records;
}

struct Decoded {
    Kit_SmartPtr<Kit_Surface> surface;
    g5r_CgmConversionReport report;
    double domain[4] = {0, 0, 0, 0};
};

// Decodes key; faceBox, when given, as the box of the face being decoded.
Decoded Decode(const std::vector<CgmRecord>& records, std::int32_t key,
               const double* faceBox = nullptr)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Decoded out;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, out.report);
    if (faceBox != nullptr) {
        decoder.faceContext.key = 99;
        for (int i = 0; i < 4; ++i) decoder.faceContext.box[i] = faceBox[i];
    }
    out.surface = decoder.DecodeSurface(key);
    if (out.surface) out.surface->GetDomain(out.domain);
    return out;
}

std::string Why(const g5r_CgmConversionReport& report)
{
    return report.diagnostics.empty() ? "" : report.diagnostics[0].reason;
}

TEST(CgmGeomFilletTest, FilletLiesOnTheBallAboutItsCentreCurve)
{
    const double radius = 3;
    const Decoded d = Decode(Fillet(QuarterFillet(radius)), kFillet);
    ASSERT_TRUE(d.surface) << Why(d.report);
    EXPECT_TRUE(d.surface->IsKindOf(Kit_FilletSurface::kClassId));
    EXPECT_NEAR(d.domain[0], 0, 1e-9);
    EXPECT_NEAR(d.domain[1], 2, 1e-9);
    EXPECT_NEAR(d.domain[2], 0, 1e-9);
    EXPECT_NEAR(d.domain[3], radius, 1e-9);
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const double u = d.domain[0] + (d.domain[1] - d.domain[0]) * i / 4;
            const double v = d.domain[2] + (d.domain[3] - d.domain[2]) * j / 4;
            Kit_pnt p;
            ASSERT_EQ(d.surface->EvaluatePoint(u, v, p), kitNoError);
            EXPECT_NEAR(p.x, u, 1e-6) << u << " " << v;
            EXPECT_NEAR(std::hypot(p.y - radius, p.z - radius), radius, 1e-4) << u << " " << v;
            // Between the two planes, on the side away from the centre.
            EXPECT_LE(p.y, radius + 1e-6);
            EXPECT_LE(p.z, radius + 1e-6);
        }
    }
}

TEST(CgmGeomFilletTest, ExtentAcrossTheBall)
{
    const double radius = 3;
    const double lowFace[4] = {0, 2, -1, 2}, highFace[4] = {0, 2, 0, 5};
    struct Case {
        const char* name;
        std::vector<CgmRecord> records;
        std::int32_t key;
        const double* face;
        double v0, v1;
    };
    const std::vector<Case> cases = {
        {"below the face's low side", Fillet(QuarterFillet(radius)), kFillet, lowFace, -1, radius},
        {"the face reaches past the radius", Fillet(QuarterFillet(radius)), kFillet, highFace, 0,
         5},
        {"the carrier's limit past the face",
         Fillet(QuarterFillet(radius), 5, rivu_test::CgmFilletCarrierData(7)), kCarrier, highFace,
         0, 7},
        {"a limit below the radius",
         Fillet(QuarterFillet(radius), 5, rivu_test::CgmFilletCarrierData(1)), kCarrier, nullptr, 0,
         radius},
        // Four children: the carrier holds no limit, the fillet stands alone.
        {"carrier of four children",
         Fillet(QuarterFillet(radius), 4, rivu_test::CgmFilletCarrierData(7)), kCarrier, nullptr, 0,
         radius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.records, c.key, c.face);
        ASSERT_TRUE(d.surface) << Why(d.report);
        EXPECT_TRUE(d.surface->IsKindOf(Kit_FilletSurface::kClassId));
        EXPECT_NEAR(d.domain[2], c.v0, 1e-9);
        EXPECT_NEAR(d.domain[3], c.v1, 1e-9);
    }
}

// Nodes closer together than the snap (a fillet along a tight curve, as
// in DRONE DESIGN): the fillet still reaches its own ends, where the face's
// edges lie.
TEST(CgmGeomFilletTest, DenseNodesKeepTheFilletToItsEnds)
{
    const double radius = 3;
    const std::vector<double> at = {0, 0.004, 0.008, 0.012, 1, 1.988, 1.992, 1.996, 2};
    const double face[4] = {0.001, 1.999, 0, radius};
    const Decoded d = Decode(Fillet(QuarterFillet(radius, 0, 2, at)), kFillet, face);
    ASSERT_TRUE(d.surface) << Why(d.report);
    EXPECT_NEAR(d.domain[0], 0, 1e-9);
    EXPECT_NEAR(d.domain[1], 2, 1e-9);
    for (const double u : {face[0], face[1]}) {
        Kit_pnt p;
        ASSERT_EQ(d.surface->EvaluatePoint(u, radius / 2, p), kitNoError) << u;
        EXPECT_NEAR(p.x, u, 1e-6);
    }
}

TEST(CgmGeomFilletTest, UnusableFilletsAreReportedWithoutFallingBack)
{
    std::vector<std::uint8_t> shortRecord = QuarterFillet(3);
    shortRecord.resize(shortRecord.size() / 2);
    const std::vector<std::uint8_t> single = rivu_test::CgmFilletSurfaceData(
        {{0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}}, 0, 0, 3);
    struct Case {
        const char* name;
        std::vector<CgmRecord> records;
        std::int32_t key;
        g5r_CgmFailure kind;
        std::int32_t reported;
    };
    const std::vector<Case> cases = {
        {"no radius", Fillet(QuarterFillet(0)), kFillet, g5r_CgmFailure::refusedGeometry, kFillet},
        {"cut short", Fillet(shortRecord), kFillet, g5r_CgmFailure::unreadable, kFillet},
        {"one breakpoint", Fillet(single), kFillet, g5r_CgmFailure::unreadable, kFillet},
        // The carrier's own fillet fails: no other child stands in for it.
        {"carrier over a fillet without radius",
         Fillet(QuarterFillet(0), 5, rivu_test::CgmFilletCarrierData(7)), kCarrier,
         g5r_CgmFailure::refusedGeometry, kFillet},
        {"carrier cut short", Fillet(QuarterFillet(3), 5, {0, 0}), kCarrier,
         g5r_CgmFailure::unreadable, kCarrier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.records, c.key);
        EXPECT_FALSE(d.surface);
        bool found = false;
        for (const g5r_CgmDiagnostic& diagnostic : d.report.diagnostics) {
            found = found || (diagnostic.kind == c.kind && diagnostic.key == c.reported);
        }
        EXPECT_TRUE(found) << Why(d.report);
    }
}

TEST(CgmGeomFilletTest, URangeFollowsTheFaceAndSnapsToSpans)
{
    const std::vector<double> breaks = {0, 1, 2};
    // Breaks closer together than the snap near both ends.
    const std::vector<double> dense = {0, 0.004, 0.008, 0.012, 1, 1.988, 1.992, 1.996, 2};
    const double face[4] = {0, 2, 0, 1}, wider[4] = {0.5, 1.5, 0, 1},
                 touching[4] = {0.995, 2, 0, 1};
    struct Case {
        const char* name;
        double a, b;
        const double* face;
        double n, o;
        const std::vector<double>* breaks;
    };
    const Case cases[] = {
        {"ends near the outer breaks snap outwards", 0.005, 1.995, face, 0, 2, &breaks},
        {"stored ends far from the face give way to it", 0.3, 1.7, wider, 0.5, 1.5, &breaks},
        {"an end just below a break takes in the span before", 0.995, 2, touching, 0, 2, &breaks},
        {"an end just above a break keeps that break", 1.005, 2, nullptr, 1, 2, &breaks},
        {"outside a face the stored ends stand", 0.3, 1.7, nullptr, 0.3, 1.7, &breaks},
        {"a range shorter than the snap is every break", 1.5, 1.505, nullptr, 0, 2, &breaks},
        {"ends near one break snap apart", 1.002, 1.004, nullptr, 1, 2, &breaks},
        {"ends on the outer breaks among dense ones stay there", 0, 2, face, 0, 2, &dense},
        {"ends among dense breaks take in the span they lie in", 0.005, 1.995, face, 0.004, 1.996,
         &dense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double range[2] = {-1, -1};
        g5r_cgm_fillet_u_range(*c.breaks, c.a, c.b, c.face, range);
        EXPECT_DOUBLE_EQ(range[0], c.n);
        EXPECT_DOUBLE_EQ(range[1], c.o);
    }
}

}  // namespace
