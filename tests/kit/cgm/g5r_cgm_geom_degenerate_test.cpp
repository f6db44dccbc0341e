// Degenerate fins of a loop (along a surface's pole): turned so that they
// meet their neighbours in the loop's direction, and, when their record
// holds no known equation, bridged from the previous fin's end to the
// next one's start.
#include <gtest/gtest.h>

#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "tests/support/cgm_body_writer.h"

namespace {

// Checks how degenerate fins are turned or bridged, first on loops of plain line segments and then
// on a whole converted cube. The table cases describe parameter curves as Segments; Lines turns
// them into curves, the function under test changes that vector in place, and ExpectRuns compares
// the ends of the result. Because of the change in place, every case builds its own vector. The
// cube test swaps the record of one fin, converts the body, and compares the fin's curve with the
// one from the unchanged records.
struct Segment {
    double u0, v0, u1, v1;
};

std::vector<Kit_SmartPtr<Kit_Curve>> Lines(const std::vector<Segment>& segments)
{
    std::vector<Kit_SmartPtr<Kit_Curve>> out;
    for (const Segment& s : segments) {
        // Equal ends stand for a fin without a curve. A null pointer takes its slot, so the curves
        // keep the same indices as the senses and flags passed beside them.
        if (s.u0 == s.u1 && s.v0 == s.v1) {
            out.emplace_back();
            continue;
        }
        out.push_back(Kit_Line::create(Kit_pnt(s.u0, s.v0, 0), Kit_pnt(s.u1, s.v1, 0)));
    }
    return out;
}

void ExpectRuns(const Kit_SmartPtr<Kit_Curve>& curve, const Segment& want)
{
    // A null curve ends the helper here, before the dereferences below.
    ASSERT_TRUE(curve);
    EXPECT_NEAR((curve->GetStartPoint() - Kit_pnt(want.u0, want.v0, 0)).Norm(), 0, 1e-12);
    EXPECT_NEAR((curve->GetEndPoint() - Kit_pnt(want.u1, want.v1, 0)).Norm(), 0, 1e-12);
}

// The unit square, fin 1 along u = 1 degenerate.
const Segment kBottom{0, 0, 1, 0}, kUp{1, 0, 1, 1}, kDown{1, 1, 1, 0}, kTop{1, 1, 0, 1},
    kTopBack{0, 1, 1, 1}, kLeft{0, 1, 0, 0};

TEST(CgmGeomDegenerateTest, DegenerateFinsMeetTheirNeighbours)
{
    struct Case {
        const char* name;
        std::vector<Segment> fins;
        // 1 when the loop follows the curve from start to end, 0 when it runs from end to start.
        // With sense 0, kTopBack, stored from (0,1) to (1,1), is entered at (1,1), so fin 1 must
        // still finish there and kDown becomes kUp.
        std::vector<std::uint8_t> senses;
        std::vector<bool> degenerate;
        Segment want;  // fin 1 after
    };
    const std::vector<Case> cases = {
        {"reversed", {kBottom, kDown, kTop, kLeft}, {1, 1, 1, 1}, {false, true, false, false}, kUp},
        {"already meeting",
         {kBottom, kUp, kTop, kLeft},
         {1, 1, 1, 1},
         {false, true, false, false},
         kUp},
        {"next fin run backwards",
         {kBottom, kDown, kTopBack, kLeft},
         {1, 1, 0, 1},
         {false, true, false, false},
         kUp},
        {"next fin run backwards, meeting",
         {kBottom, kUp, kTopBack, kLeft},
         {1, 1, 0, 1},
         {false, true, false, false},
         kUp},
        {"itself run backwards",
         {kBottom, kDown, kTop, kLeft},
         {1, 0, 1, 1},
         {false, true, false, false},
         kDown},
        {"itself run backwards, stored forwards",
         {kBottom, kUp, kTop, kLeft},
         {1, 0, 1, 1},
         {false, true, false, false},
         kDown},
        // Two degenerate fins in a row: the first meets the fin before it.
        {"next one degenerate too",
         {kBottom, kDown, kTop, kLeft},
         {1, 1, 1, 1},
         {false, true, true, false},
         kUp},
        {"ordinary fins stay",
         {kBottom, kDown, kTop, kLeft},
         {1, 1, 1, 1},
         {false, false, false, false},
         kDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Kit_SmartPtr<Kit_Curve>> pcurves = Lines(c.fins);
        // Only fins flagged degenerate may turn: the last case passes kDown with no flag set and
        // expects it back, although it does not meet its neighbours.
        g5r_cgm_orient_degenerate_fins(pcurves, c.senses, c.degenerate);
        ExpectRuns(pcurves[1], c.want);
        // The fin before must come through unchanged, since fin 1 is turned to meet it and not the
        // other way round.
        ExpectRuns(pcurves[0], kBottom);
    }
}

TEST(CgmGeomDegenerateTest, UnknownDegenerateFinsAreBridged)
{
    // Becomes a null curve in Lines. As a wanted result it is only a filler, because want is not
    // read when made is false.
    const Segment none{0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Segment> fins;
        std::vector<std::uint8_t> senses;
        std::vector<bool> bridged;
        // The expected return value. It is false where there is no gap to span (fin 0 ends at
        // (1,0) and fin 2 starts there), where the next fin has no curve either, and where fin 0
        // is both the previous and the next fin.
        bool made;
        Segment want;
    };
    const std::vector<Case> cases = {
        {"along the loop",
         {kBottom, none, kTop, kLeft},
         {1, 1, 1, 1},
         {false, true, false, false},
         true,
         kUp},
        {"run backwards",
         {kBottom, none, kTop, kLeft},
         {1, 0, 1, 1},
         {false, true, false, false},
         true,
         kDown},
        {"neighbour run backwards",
         {kBottom, none, kTopBack, kLeft},
         {1, 1, 0, 1},
         {false, true, false, false},
         true,
         kUp},
        {"neighbours meeting",
         {kBottom, none, Segment{1, 0, 0, 1}, kLeft},
         {1, 1, 1, 1},
         {false, true, false, false},
         false,
         none},
        {"two in a row",
         {kBottom, none, none, kLeft},
         {1, 1, 1, 1},
         {false, true, true, false},
         false,
         none},
        {"loop of two", {kBottom, none}, {1, 1}, {false, true}, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Kit_SmartPtr<Kit_Curve>> pcurves = Lines(c.fins);
        EXPECT_EQ(g5r_cgm_bridge_degenerate_fins(pcurves, c.senses, c.bridged), c.made);
        // A bridge follows the fin's own sense: the gap from (1,0) to (1,1) gives kUp for sense 1
        // and kDown for sense 0.
        if (c.made) ExpectRuns(pcurves[1], c.want);
    }
}

// A fin of the cube made degenerate: without a known equation it runs
// where the line it replaces ran (its neighbours meet there); with one it
// is that equation's curve. Either way the face decodes.
TEST(CgmGeomDegenerateTest, CubeFinWithoutEquationFollowsItsNeighbours)
{
    using K = rivu_test::CgmCubeKeys;
    // The two vectors differ only in the last component; 0.5 gives off a length of about 1.118
    // instead of 1, and that record is expected to count as having no known equation.
    const double unit[3] = {0, 1, 0}, off[3] = {0, 1, 0.5}, c[5] = {0, 1, 0, 0, 0};
    // The p-curve of the fin's coedge in a conversion of the records.
    const auto pcurveOf = [](const std::vector<rivu_test::CgmRecord>& records,
                             g5r_CgmConversionReport& report) {
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        EXPECT_EQ(g5r_convert_cgm_body(*stream.reader, K::body, *body, report), kitNoError);
        for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
            const auto& entity = body->GetEntities()[i];
            // Slots may be null and entities may lack info, so both are tested before the id,
            // which equals the key of the fin's record.
            if (entity && entity->IsKindOf(Kit_Coedge::kClassId) && entity->info() &&
                entity->info()->GetId() == K::fin + 1) {
                return Kit_SmartPtr<Kit_Coedge>::CheckedCast(entity)->GetPCurve();
            }
        }
        // Reached when no coedge carries the key; the callers' ASSERT_TRUE then fails.
        return Kit_SmartPtr<Kit_Curve>();
    };
    g5r_CgmConversionReport plainReport;
    // The reference curve, taken from the unchanged cube.
    const Kit_SmartPtr<Kit_Curve> line = pcurveOf(rivu_test::CgmCubeRecords(), plainReport);
    ASSERT_TRUE(line);
    for (const double* first : {off, unit}) {
        SCOPED_TRACE(first == off ? "no known equation" : "an equation");
        std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords();
        for (rivu_test::CgmRecord& r : records) {
            // The key and references of the record stay as they are, so the rest of the cube still
            // links to this fin; only its type and data change.
            if (r.key != K::fin + 1) continue;
            r.type = 155;
            r.data = rivu_test::CgmEquationPCurveData(0, 1, 1, first, c);
        }
        g5r_CgmConversionReport report;
        const Kit_SmartPtr<Kit_Curve> pcurve = pcurveOf(records, report);
        EXPECT_EQ(report.facesDecoded, 6);
        // The message reads the first diagnostic only when the check fails, and then the list has
        // at least one entry.
        EXPECT_TRUE(report.diagnostics.empty()) << report.diagnostics[0].reason;
        ASSERT_TRUE(pcurve);
        // Compares addresses, not values, to tell which array this pass uses. Only the bridged
        // curve has to end where the line did; the curve from an equation just has to exist.
        if (first == off) {
            EXPECT_NEAR((pcurve->GetStartPoint() - line->GetStartPoint()).Norm(), 0, 1e-12);
            EXPECT_NEAR((pcurve->GetEndPoint() - line->GetEndPoint()).Norm(), 0, 1e-12);
        }
    }
}

}  // namespace
