// Degenerate fins (155) made from their edge's points: put on the face's
// surface, carried on across a closed surface's seam, and the p-curve run
// through where they land; a free edge over such a fin is the polyline of
// its points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_point_list.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/records/st_constructors.h"
#include "tests/support/cgm_body_writer.h"

namespace {

using rivu_test::CgmRecord;
constexpr double kTurn = 2 * std::numbers::pi;

// Answers the point lists of the given edges as the tessellation would.
class FinPointsTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_point_list_services().reset(); }
    void TearDown() override { g5r_cgm_point_list_services().reset(); }

    void ListPoints(std::int32_t edge, std::vector<Kit_pnt> points)
    {
        std::erase_if(lists_, [edge](const auto& list) { return list.first == edge; });
        lists_.emplace_back(edge, std::move(points));
        g5r_cgm_point_list_services().tessellationPoints = [this](std::int32_t key) {
            std::vector<St_coords*> out;
            for (const auto& [listed, listedPoints] : lists_) {
                if (listed != key) continue;
                for (const Kit_pnt& p : listedPoints)
                    out.push_back(st_new_coords_xyz(p.x, p.y, p.z));
            }
            return out;
        };
    }

    struct Converted {
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        g5r_CgmConversionReport report;
        Kit_ErrorStatus status = kitNoError;
    };
    static Converted Convert(const std::vector<CgmRecord>& records, std::int32_t key)
    {
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        // Later streams keep their point lists with the tessellation.
        if (g5r_cgm_point_lists_in_main_stream(stream.reader->versionNumber))
            stream.reader->versionNumber = 21;
        Converted out;
        out.status = g5r_convert_cgm_body(*stream.reader, key, *out.body, out.report);
        return out;
    }

    template <class T>
    static std::vector<Kit_SmartPtr<T>> All(const Kit_Body& body)
    {
        std::vector<Kit_SmartPtr<T>> out;
        for (std::uint32_t i = 0; i < body.GetEntities().size(); ++i) {
            const auto& entity = body.GetEntities()[i];
            if (entity && entity->IsKindOf(T::kClassId))
                out.push_back(Kit_SmartPtr<T>::CheckedCast(entity));
        }
        return out;
    }

    static Kit_SmartPtr<Kit_Curve> PCurveOf(const Kit_Body& body, std::int32_t fin)
    {
        for (const Kit_SmartPtr<Kit_Coedge>& coedge : All<Kit_Coedge>(body)) {
            if (coedge->info() && coedge->info()->GetId() == fin) return coedge->GetPCurve();
        }
        return {};
    }

private:
    std::vector<std::pair<std::int32_t, std::vector<Kit_pnt>>> lists_;
};

// A fin record whose equation is of no known form: without points it could
// only be bridged from its neighbours.
std::vector<std::uint8_t> UnknownEquation()
{
    const double off[3] = {0, 1, 0.5}, c[5] = {0, 1, 0, 0, 0};
    return rivu_test::CgmEquationPCurveData(0, 1, 1, off, c);
}

// The cylinder's bottom circle as a degenerate fin of its side: its points
// start and end on the seam, so they land a whole turn apart; the course
// they make runs round the face, not a turn beside it.
TEST_F(FinPointsTest, AFinAlongAClosedSurfaceFollowsItsPointsAcrossTheSeam)
{
    using K = rivu_test::CgmCylinderKeys;
    const double radius = 2, height = 3;
    const Converted plain = Convert(rivu_test::CgmCylinderRecords(radius, height), K::body);
    const Kit_SmartPtr<Kit_Curve> line = PCurveOf(*plain.body, K::fin);
    ASSERT_TRUE(line);
    std::vector<CgmRecord> records = rivu_test::CgmCylinderRecords(radius, height);
    for (CgmRecord& r : records) {
        if (r.key != K::fin) continue;
        r.type = 155;
        r.data = UnknownEquation();
    }
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "listed backwards" : "listed along the edge");
        std::vector<Kit_pnt> circle;
        for (int i = 0; i <= 24; ++i) {
            const double a = kTurn * (backwards ? 24 - i : i) / 24;
            circle.emplace_back(radius * std::cos(a), radius * std::sin(a), 0);
        }
        ListPoints(K::edge, circle);
        const Converted c = Convert(records, K::body);
        EXPECT_EQ(c.report.facesDecoded, 3);
        EXPECT_TRUE(c.report.diagnostics.empty()) << c.report.diagnostics[0].reason;
        const Kit_SmartPtr<Kit_Curve> pcurve = PCurveOf(*c.body, K::fin);
        ASSERT_TRUE(pcurve);
        // It runs where the line it stands for ran, whichever way listed.
        for (const double f : {0.0, 0.3, 0.5, 0.8, 1.0}) {
            Kit_pnt got, want;
            const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
            const double s0 = line->GetStartParameter(), s1 = line->GetEndParameter();
            ASSERT_EQ(pcurve->EvaluatePoint(t0 + f * (t1 - t0), got), kitNoError);
            ASSERT_EQ(line->EvaluatePoint(s0 + f * (s1 - s0), want), kitNoError);
            EXPECT_NEAR((got - want).Norm(), 0, 1e-3) << f;
        }
    }
}

// Points all in one place (a fin along a pole) tell no course: the fin
// falls back to its neighbours.
TEST_F(FinPointsTest, PointsInOnePlaceLeaveTheFinToItsNeighbours)
{
    using K = rivu_test::CgmCubeKeys;
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords();
    for (CgmRecord& r : records) {
        if (r.key != K::fin + 1) continue;
        r.type = 155;
        r.data = UnknownEquation();
    }
    const Converted plain = Convert(rivu_test::CgmCubeRecords(), K::body);
    const Kit_SmartPtr<Kit_Curve> line = PCurveOf(*plain.body, K::fin + 1);
    ASSERT_TRUE(line);
    ListPoints(K::edge + 1, {Kit_pnt(1, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, 0, 0)});
    const Converted c = Convert(records, K::body);
    EXPECT_EQ(c.report.facesDecoded, 6);
    EXPECT_TRUE(c.report.diagnostics.empty()) << c.report.diagnostics[0].reason;
    const Kit_SmartPtr<Kit_Curve> pcurve = PCurveOf(*c.body, K::fin + 1);
    ASSERT_TRUE(pcurve);
    EXPECT_NEAR((pcurve->GetStartPoint() - line->GetStartPoint()).Norm(), 0, 1e-12);
    EXPECT_NEAR((pcurve->GetEndPoint() - line->GetEndPoint()).Norm(), 0, 1e-12);
}

TEST(FinPointsCurveTest, APCurveRunsThroughItsPoints)
{
    struct Case {
        const char* name;
        std::vector<Kit_pnt> uv;
        std::vector<Kit_pnt> space;
        std::size_t kept;  // points it runs through; 0: no curve
    };
    const auto p = [](double x, double y) { return Kit_pnt(x, y, 0); };
    const auto q = [](double x, double y) { return Kit_pnt(x, y, 1); };
    const Case cases[] = {
        {"two", {p(0, 0), p(1, 2)}, {q(0, 0), q(1, 2)}, 2},
        {"three", {p(0, 0), p(1, 1), p(2, 0)}, {q(0, 0), q(1, 1), q(2, 0)}, 3},
        {"five",
         {p(0, 0), p(1, 1), p(2, 0), p(3, 1), p(4, 0)},
         {q(0, 0), q(1, 1), q(2, 0), q(3, 1), q(4, 0)},
         5},
        {"a point repeated", {p(0, 0), p(0, 0), p(1, 1)}, {q(0, 0), q(0, 0), q(1, 1)}, 2},
        {"one point", {p(0, 0)}, {q(0, 0)}, 0},
        {"one place", {p(0, 0), p(0, 0)}, {q(0, 0), q(0, 0)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kit_SmartPtr<Kit_Curve> curve = g5r_cgm_pcurve_through_points(c.uv, c.space);
        ASSERT_EQ(static_cast<bool>(curve), c.kept > 0);
        if (!curve) continue;
        EXPECT_NEAR((curve->GetStartPoint() - c.uv.front()).Norm(), 0, 1e-9);
        EXPECT_NEAR((curve->GetEndPoint() - c.uv.back()).Norm(), 0, 1e-9);
        // Each point at its share of the chords.
        double length = 0;
        for (std::size_t i = 1; i < c.space.size(); ++i)
            length += (c.space[i] - c.space[i - 1]).Norm();
        double along = 0;
        for (std::size_t i = 0; i < c.uv.size(); ++i) {
            if (i > 0) along += (c.space[i] - c.space[i - 1]).Norm();
            const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
            Kit_pnt at;
            ASSERT_EQ(curve->EvaluatePoint(t0 + (t1 - t0) * along / length, at), kitNoError);
            EXPECT_NEAR((at - c.uv[i]).Norm(), 0, 1e-9) << i;
        }
    }
}

// A free edge whose curve is a degenerate fin, or a curve on surfaces
// carried by one, is the polyline of its point list.
TEST_F(FinPointsTest, AFreeEdgeOverAFinIsThePolylineOfItsPoints)
{
    using K = rivu_test::CgmCubeKeys;
    constexpr std::int32_t fin = 300, edge = 301, onSurfaces = 302;
    const std::vector<Kit_pnt> points = {Kit_pnt(0, 0, 0), Kit_pnt(0.5, 0.2, 0), Kit_pnt(1, 0, 0)};
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "a curve on surfaces over the fin" : "the fin itself");
        std::vector<CgmRecord> records = rivu_test::CgmCubeRecords();
        records.push_back({155, fin, {K::plane}, UnknownEquation()});
        records.push_back({192, onSurfaces, {fin}, {}});
        rivu_test::CgmValues sense;
        sense.Byte(1).Byte(0);
        records.push_back(
            {511, edge, {carried ? onSurfaces : fin, K::vertex, K::vertex + 1}, sense.Take()});
        ListPoints(edge, points);
        const Converted c = Convert(records, edge);
        EXPECT_EQ(c.status, kitNoError);
        EXPECT_TRUE(c.report.diagnostics.empty()) << c.report.diagnostics[0].reason;
        const auto edges = All<Kit_Edge>(*c.body);
        ASSERT_EQ(edges.size(), 1u);
        const Kit_SmartPtr<Kit_Curve> curve = edges[0]->GetCurve(false);
        ASSERT_TRUE(curve);
        ASSERT_TRUE(curve->IsKindOf(Kit_Polyline::kClassId));
        const auto polyline = Kit_SmartPtr<Kit_Polyline>::CheckedCast(curve);
        ASSERT_EQ(polyline->GetNumPoints(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR((polyline->Point(i) - points[static_cast<std::size_t>(i)]).Norm(), 0,
                        1e-12);
        }
    }
}

}  // namespace
