// Fillet surfaces: three Hermite curves over shared breakpoints, as the
// rolling ball's NURBS surface or, with the option, kept as a fillet record;
// the box fitted to the breakpoints, bad records refused.
#include "kit/cgm/g5r_cgm_record_fillets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_bspline.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/read_options_scope.h"

namespace {

using rivu_test::CgmValues;

// Builds small streams of type 216 records and reads them back by key, checking what lands in the
// surface entity, in the caller's box and in the reader's problem list. The first two tests go
// through g5r_cgm_read_surface, which yields a fillet record of kind 244 or a B-spline surface of
// kind 236; the third calls g5r_cgm_read_fillet_surface directly on damaged data. The reader state
// is global, so the fixture resets it before and after each test.
class CgmRecordFilletsTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordFilletsTest, FilletRecordHoldsTheThreeCurvesAndValues)
{
    rivu_test::ReadOptionsScope options;
    options->surfaceExtraRecords = 1;
    auto stream = rivu_test::ReadCgmObjects({{216, 4, {}, rivu_test::CgmFilletData()}});
    struct Case {
        std::int32_t flags;
        double box[4];
        double expected[4];
    };
    // The record's breakpoints run from 0 to 2. An unlimited u range becomes 0..2, and so does
    // 0.5..1.5 when bit 0 is set. Without that bit a limited range moves out by 0.1 at each end,
    // 0.5..1.5 to 0.4..1.6, but 0.05..1.95 would pass the breakpoints and stays as it is. Flags 4
    // widens v the same way, 0..1 to -0.1..1.1.
    const Case cases[] = {
        {0, {-1e50, 1e50, 0, 1}, {0, 2, 0, 1}},
        {1, {0.5, 1.5, 0, 1}, {0, 2, 0, 1}},  // bit 0 opens u first
        {0, {0.5, 1.5, 0, 1}, {0.4, 1.6, 0, 1}},
        {0, {0.05, 1.95, 0, 1}, {0.05, 1.95, 0, 1}},  // already at the ends
        {4, {-1e50, 1e50, 0, 1}, {0, 2, -0.1, 1.1}},
    };
    for (const Case& c : cases) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        // The reader rewrites the box in place, so each case hands it a copy.
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 4, surface, box, type, bases, c.flags), 0);
        EXPECT_EQ(type, 216);
        ASSERT_EQ(surface->kind, 244);
        EXPECT_EQ(surface->header.source_id, 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.expected[i], 1e-12) << c.flags << i;
        // The item carries no type of its own; the kind asserted above is what makes this cast
        // valid.
        const auto* fillet = static_cast<const St_fillet_surface*>(surface->item);
        EXPECT_EQ(fillet->values[0], 7) << "second value first";
        EXPECT_EQ(fillet->values[1], 5);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(fillet->curves[k]->kind, 151);
            const auto* poly = static_cast<const St_polynomial_curve*>(fillet->curves[k]->item);
            ASSERT_EQ(poly->count, 1);
            const St_polynomial_segment* segment = poly->segments[0];
            // x(s) = s, y = k: a straight segment.
            EXPECT_NEAR(segment->x[1], 1, 1e-12);
            for (int i = 2; i < 6; ++i) EXPECT_NEAR(segment->x[i], 0, 1e-12);
            // The constant term tells the curves apart: curve 0 lies at y = 0 and curve 2 at y =
            // 2, so a changed order fails here.
            EXPECT_NEAR(segment->y[0], k, 1e-12);
            EXPECT_EQ(poly->end, 2);
        }
        st_free_surface_entity(surface);
    }
}

// Without the option the reference holds the rolling ball itself: rails at
// (x, r, 0) and (x, 0, r) about the centre (x, 0, 0), v from 0 to the
// record's radius value. With it, or where no ball can be built (the
// default sample's three curves in one plane), the fillet record stays.
TEST_F(CgmRecordFilletsTest, FilletIsItsRollingBallUnlessKeptAsARecord)
{
    // This radius shapes the rails only. The record's own radius value is 7 and sets the length of
    // the v range, so the two cannot be confused: distances must come out as 1.5, the last knot as
    // 7.
    const double r = 1.5;
    auto stream = rivu_test::ReadCgmObjects(
        {{216, 4, {}, rivu_test::CgmFilletData({0, 1, 2}, {{{r, 0}, {0, r}, {0, 0}}})},
         {216, 5, {}, rivu_test::CgmFilletData()}});
    struct Case {
        std::int32_t key;
        std::uint8_t keepRecords;
        std::int32_t kind;
    };
    const Case cases[] = {{4, 0, 236}, {4, 1, 244}, {5, 0, 244}};
    for (const Case& c : cases) {
        // The option is set before each read, because key 4 of the same stream has to give kind
        // 236 with 0 and kind 244 with 1.
        rivu_test::ReadOptionsScope options;
        options->surfaceExtraRecords = c.keepRecords;
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, 0, 1};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, c.key, surface, box, type, bases, 0), 0);
        ASSERT_EQ(surface->kind, c.kind) << c.key << " option " << int(c.keepRecords);
        EXPECT_EQ(surface->header.source_id, c.key);
        if (c.kind == 236) {
            const auto* s = static_cast<const St_bspline_surface*>(surface->item);
            EXPECT_EQ(s->v_knots[0], 0.0);
            EXPECT_EQ(s->v_knots[s->v_knot_count - 1], 7.0) << "the record's radius value";
            // u equals x along the straight centre line. 0.5 and 1.3 fall between the breakpoints
            // 0, 1 and 2, so the surface is tested inside its spans as well as at its ends.
            for (const double u : {0.0, 0.5, 1.3, 2.0}) {
                for (const double v : {0.0, 2.0, 3.5, 7.0}) {
                    double p[3];
                    ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, p));
                    EXPECT_NEAR(p[0], u, 1e-4);
                    EXPECT_NEAR(std::hypot(p[1], p[2]), r, 1e-4) << u << " " << v;
                }
            }
            // The distance check alone would also pass for an arc that runs backwards. The ends at
            // u = 1 fix the direction: v = 0 gives (1, 1.5, 0) and v = 7 gives (1, 0, 1.5).
            double a[3], b[3];
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, 1.0, 0.0, a));
            ASSERT_TRUE(st_nurbs_surface_eval_point(s, 1.0, 7.0, b));
            EXPECT_NEAR(a[1], r, 1e-4) << "v = 0 on the first rail";
            EXPECT_NEAR(b[2], r, 1e-4) << "v = radius on the second rail";
        }
        st_free_surface_entity(surface);
    }
}

TEST_F(CgmRecordFilletsTest, BadFilletRecordsAreReported)
{
    const std::vector<std::uint8_t> full = rivu_test::CgmFilletData();
    // A single breakpoint encloses no interval and a repeated one encloses an interval of length
    // 0.
    std::vector<rivu_test::CgmRecord> records = {{216, 4, {}, rivu_test::CgmFilletData({0})},
                                                 {216, 5, {}, rivu_test::CgmFilletData({0, 0})}};
    // Prefixes of a good record of 0, 7, 14 bytes and so on, never the full length. The step of 7
    // shifts the cut within the eight-byte doubles, and keys from 10 up stay clear of 4 and 5.
    for (std::size_t length = 0; length < full.size(); length += 7) {
        records.push_back({216,
                           static_cast<std::int32_t>(10 + length),
                           {},
                           std::vector<std::uint8_t>(full.begin(), full.begin() + length)});
    }
    auto stream = rivu_test::ReadCgmObjects(records);
    for (const auto& object : stream.reader->objects) {
        if (object->type != 216) continue;
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, 0, 1};
        EXPECT_EQ(g5r_cgm_read_fillet_surface(*stream.reader, object->key, surface, box, 0), 1)
            << object->key;
        // A refused record must leave no half-built item in the entity.
        EXPECT_EQ(surface->item, nullptr);
        st_free_surface_entity(surface);
    }
    // Problems collect in one reader for the whole stream, so this shows that something was
    // reported, not that each record was.
    EXPECT_FALSE(stream.reader->report.problems.empty());
}

}  // namespace
