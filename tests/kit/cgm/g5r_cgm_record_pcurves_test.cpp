// Degenerate fins' p-curves (155) on the record road: an equation of the
// known form becomes a NURBS record on the curve it stands for and takes its
// place in its face's loop; other forms are refused and the fin is left
// out of the loop as before.
#include "kit/cgm/g5r_cgm_record_pcurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

// u = t, v = a atan(b cos(c t + d)) + e
constexpr double kWave[5] = {0.5, 2, 3, 0.1, 0.2};
constexpr double kUnit[3] = {0, 1, 0};
constexpr double kOff[3] = {0, 0, 1};

double Wave(double t)
{
    return kWave[0] * std::atan(kWave[1] * std::cos(kWave[2] * t + kWave[3])) + kWave[4];
}

using Curve = rivu_test::RecordCurve;

TEST(CgmRecordPCurvesTest, AKnownEquationReadsAsItsCurve)
{
    g5r_cgm_state().reset();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double notFinite[5] = {0.5, nan, 3, 0.1, 0.2};
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {155, 1, {}, rivu_test::CgmEquationPCurveData(2, -1, 1, kUnit, kWave)},
        {155, 2, {}, rivu_test::CgmEquationPCurveData(-1, 2, 1, kOff, kWave)},
        {155, 3, {}, rivu_test::CgmEquationPCurveData(-1, 2, 2, kUnit, kWave)},
        {155, 4, {}, rivu_test::CgmEquationPCurveData(-1, 2, 1, kUnit, notFinite)},
        {155, 5, {}, rivu_test::CgmEquationPCurveData(1, 1, 1, kUnit, kWave)},
    });
    Curve curve;
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, 1, curve.reference, range, trailer), 0);
    EXPECT_EQ(curve.reference->kind, 126);
    EXPECT_EQ(range[0], -1);
    EXPECT_EQ(range[1], 2);
    for (const double t : {-1.0, -0.3, 0.45, 1.2, 2.0}) {
        St_coords p;
        ASSERT_EQ(st_curve_eval_point(curve.reference, t, &p), 0) << t;
        EXPECT_NEAR(p.x, t, 1e-6) << t;
        EXPECT_NEAR(p.y, Wave(t), 1e-6) << t;
    }
    EXPECT_TRUE(stream.reader->report.problems.empty());
    struct Refusal {
        const char* what;
        std::int32_t key;
    };
    const Refusal refusals[] = {
        {"values not the unit ones", 2},
        {"sub-record of another kind", 3},
        {"coefficient not finite", 4},
        {"empty range", 5},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        stream.reader->report.problems.clear();
        Curve refused;
        EXPECT_EQ(g5r_cgm_read_curve(*stream.reader, r.key, refused.reference, range, trailer), 1);
        EXPECT_EQ(refused.reference->item, nullptr);
        EXPECT_EQ(stream.reader->report.problems.size(), 1u);
    }
    g5r_cgm_state().reset();
}

TEST(CgmRecordPCurvesTest, AFinWithAKnownEquationKeepsItsPlaceInTheLoop)
{
    // The cube's first face with its second fin a 155: with a known
    // equation the loop keeps four segments, the fin's read from the
    // stream; with another form the fin is left out.
    using K = rivu_test::CgmCubeKeys;
    struct Case {
        const char* what;
        const double* unit;
        std::int32_t segments;
    };
    const Case cases[] = {{"known equation", kUnit, 4}, {"unknown form", kOff, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords();
        for (rivu_test::CgmRecord& r : records) {
            if (r.key != K::fin + 1) continue;
            r.type = 155;
            r.data = rivu_test::CgmEquationPCurveData(0, 1, 1, c.unit, kWave);
        }
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        St_curve_bounded_surface* face = st_new_curve_bounded_surface();
        ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, face), 0);
        ASSERT_EQ(face->count, 1);
        const St_composite_curve_163* outer = face->boundaries[0]->boundary;
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->count, c.segments);
        for (std::int32_t s = 0; s < outer->count; ++s) {
            const auto* curve =
                static_cast<const St_surface_curve*>(outer->segments[s]->parent->item);
            const auto* pcurve = static_cast<const St_pcurve*>(curve->geometry[0]->item);
            EXPECT_NE(pcurve->reference->items[0]->item, nullptr) << s;
            EXPECT_EQ(outer->segments[s]->flag, 1) << s;
        }
        st_free_curve_bounded_surface(face);
    }
    g5r_cgm_state().reset();
}

}  // namespace
