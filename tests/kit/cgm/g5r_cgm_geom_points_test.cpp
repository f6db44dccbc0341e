// Points of the direct road: points on curves placed on the curves this
// road decodes (a narrow window first, a wider one when the curve cannot be
// made over it; conics along their arc measure), point bodies named by
// their Corresp number when the read options ask, and bodies of reference
// kind 2 or 3 flagged as unbounded.
#include <gtest/gtest.h>

#include <memory>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_vertex.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/support/cgm_body_writer.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The conversion reads its options and link data from process-wide state, so the fixture sets that
// state up before a test and clears it afterwards. Tests change options_ directly, and the change
// takes effect because the current options pointer refers to that member.
class CgmGeomPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        Kit_ReadOptions::SetDefaults(&options_);
        *Kit_ReadOptions::Current() = &options_;
    }
    // The options pointer is cleared first because options_ dies with the fixture, and the global
    // pointer would otherwise outlive what it points to.
    void TearDown() override
    {
        *Kit_ReadOptions::Current() = nullptr;
        Reset();
    }
    static void Reset()
    {
        g5r_cgm_set_current_reader(nullptr);
        // The Corresp reader that the naming test installs is held here. Without this reset its
        // numbers could still be there when a later test converts a body.
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
    }

    struct Converted {
        Kit_ErrorStatus status = kitNoError;
        Kit_SmartPtr<Kit_Body> body;
        g5r_CgmConversionReport report;
        Kit_SmartPtr<Kit_Vertex> vertex;  // the point body's one point
    };
    // Writes the records to a stream, reads them back and converts the object named by key into a
    // new body. A role of -1 leaves the object's specRole as it was read; another value requires
    // that key is among the records, since the object found is used directly.
    static Converted Convert(const std::vector<rivu_test::CgmRecord>& records, std::int32_t key,
                             std::int32_t role = -1)
    {
        Converted out;
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        // The role has to be set between reading and converting, because the conversion works on
        // this object.
        if (role != -1) stream.reader->FindObject(key)->specRole = role;
        out.body = Kit_Body::Create();
        out.status = g5r_convert_cgm_body(*stream.reader, key, *out.body, out.report);
        // Picks the vertex out of the body's entities. With several the last one wins, and with
        // none vertex stays null, which the test of the unreadable curve relies on.
        for (std::uint32_t i = 0; i < out.body->GetEntities().size(); ++i) {
            const auto& entity = out.body->GetEntities()[i];
            if (entity && entity->IsKindOf(Kit_Vertex::kClassId)) {
                out.vertex = Kit_SmartPtr<Kit_Vertex>::CheckedCast(entity);
            }
        }
        return out;
    }

    Kit_ReadOptions options_{};
};

std::vector<std::uint8_t> LineData(double scale)
{
    rivu_test::CgmValues out;
    // A line from (1, 2, 3) along x whose parameter is multiplied by scale. Its range ends at 10 /
    // scale, so it is 10 long at any nonzero scale: with 1e-9 the parameter 4e9 lies 4 from the
    // start, at (5, 2, 3).
    out.Doubles({1, 2, 3, 1, 0, 0, scale, 0, 10 / scale});
    return out.Take();
}

// 101: centre, first and second axis, radius, range along the arc.
std::vector<std::uint8_t> CircleData(double radius)
{
    rivu_test::CgmValues out;
    // The range ends at the full circumference, 4 pi for radius 2, because the parameter measures
    // length along the arc and not an angle.
    out.Doubles({1, 1, 0, 1, 0, 0, 0, 1, 0, radius, 0, 2 * kPi * radius, 1, 0});
    return out.Take();
}

std::vector<std::uint8_t> OnCurveData(double t)
{
    rivu_test::CgmValues out;
    out.Double(t).Int(1);
    return out.Take();
}

// The point 13 refers to a place of kind 11 or 14, which refers to the curve and gives a parameter
// on it. The curve therefore has to be decoded before the point has a position.
TEST_F(CgmGeomPointsTest, PointOnCurveIsPlacedOnTheDecodedCurve)
{
    enum : std::int32_t { curve = 1, where = 2, point = 3 };
    struct Case {
        const char* name;
        std::int32_t curveType;
        std::vector<std::uint8_t> curveData;
        std::int32_t kind;  // 11 or 14
        double t;
        Kit_pnt at;
    };
    // On the circle of radius 2 about (1, 1, 0), the parameter 2 pi is half of the circumference 4
    // pi. The point is thus opposite the start (3, 1, 0), at (-1, 1, 0); read as an angle, 2 pi
    // would lead back to the start.
    const Case cases[] = {
        {"on a line", 100, LineData(1), 11, 4, Kit_pnt(5, 2, 3)},
        {"on a line listed with its curves", 100, LineData(1), 14, 4, Kit_pnt(5, 2, 3)},
        // The window of 2e-4 x 1e-9 is too short a line; 2e-3 x 1e-9 is not.
        {"on a line of a small scale", 100, LineData(1e-9), 11, 4e9, Kit_pnt(5, 2, 3)},
        // A quarter of the arc of radius 2: the parameter is pi.
        {"on a circle", 101, CircleData(2), 14, kPi, Kit_pnt(1, 3, 0)},
        {"on a circle by its own kind", 101, CircleData(2), 11, 2 * kPi, Kit_pnt(-1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two kinds store the parameter in different layouts, so the payload must match the
        // kind written in the record below.
        const std::vector<std::uint8_t> place =
            c.kind == 11 ? OnCurveData(c.t) : rivu_test::CgmPointOnCurvesData({c.t});
        const Converted converted = Convert({{c.curveType, curve, {}, c.curveData},
                                             {c.kind, where, {curve}, place},
                                             {13, point, {where}, {}}},
                                            point);
        EXPECT_EQ(converted.status, kitNoError);
        ASSERT_TRUE(converted.vertex && converted.vertex->HasPosition());
        EXPECT_NEAR((converted.vertex->GetPosition() - c.at).Norm(), 0, 1e-9);
        // A first try over the narrow window that failed is no failure.
        EXPECT_TRUE(converted.report.diagnostics.empty());
    }
}

TEST_F(CgmGeomPointsTest, PointOnAnUnreadableCurveIsReported)
{
    enum : std::int32_t { curve = 1, where = 2, point = 3 };
    rivu_test::CgmValues shortLine;
    // Three numbers cover the line's origin only; direction, scale and range are absent. The place
    // and the point are well formed, so the failure has to travel up from the curve to the status
    // of the whole conversion.
    shortLine.Doubles({1, 2, 3});
    const Converted converted = Convert({{100, curve, {}, shortLine.Take()},
                                         {11, where, {curve}, OnCurveData(1)},
                                         {13, point, {where}, {}}},
                                        point);
    EXPECT_NE(converted.status, kitNoError);
    EXPECT_FALSE(converted.vertex);
    EXPECT_FALSE(converted.report.diagnostics.empty());
}

TEST_F(CgmGeomPointsTest, PointBodyNamedByItsCorrespNumberWhenAsked)
{
    enum : std::int32_t { where = 1, point = 2, other = 3 };
    rivu_test::CgmValues coordinates;
    coordinates.Doubles({1, 2, 3});
    struct Case {
        const char* name;
        std::uint8_t asked;
        std::int32_t mapped;  // the key the Corresp stream numbers
        int id;
    };
    // The number 41 is expected only if the option is on and the Corresp stream numbers this very
    // point. Otherwise the vertex keeps the point's key, 2, as its id.
    const Case cases[] = {
        {"asked and numbered", 1, point, 41},
        {"not asked", 0, point, point},
        {"asked, no number", 1, other, point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto corresp = std::make_unique<g5r_CorrespReader>();
        // The table is filled before the reader is moved into the link state, as corresp is empty
        // after the move. The assignment also replaces the reader left by the previous case.
        corresp->cellNumbers[static_cast<std::uint32_t>(c.mapped)] = 41;
        g5r_spec_link_state().corresp = std::move(corresp);
        options_.correspIdentifier = c.asked;
        // The coordinates are shared by the three cases, so they are passed with Data() and stay
        // available for the next round.
        const Converted converted =
            Convert({{10, where, {}, coordinates.Data()}, {13, point, {where}, {}}}, point);
        ASSERT_TRUE(converted.vertex && converted.vertex->info());
        EXPECT_EQ(converted.vertex->info()->GetId(), c.id);
        EXPECT_NEAR((converted.vertex->GetPosition() - Kit_pnt(1, 2, 3)).Norm(), 0, 1e-12);
    }
}

TEST_F(CgmGeomPointsTest, BodiesOfReferenceKindTwoOrThreeAreUnbounded)
{
    enum : std::int32_t { where = 1, point = 2, vertex = 3, free = 4, body = 5 };
    const struct {
        std::int32_t role;
        bool flagged;
    } cases[] = {{2, true}, {3, true}, {1, false}, {-1, false}};
    // Role 1 and the untouched role show that the flag depends on the kind and is not set on
    // bodies at large.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        const Converted converted = Convert(
            rivu_test::CgmFreeVertexBodyRecords({where, point, vertex, free, body}), body, c.role);
        EXPECT_EQ(converted.status, kitNoError);
        ASSERT_TRUE(converted.body->info());
        Kit_Val value;
        // An absent flag shows as a status other than kitNoError, so an unflagged body must lack
        // the value altogether; a stored 0 would count as found.
        const bool found = converted.body->info()->GetValue(Kit_string("Kit_InfiniteGeometryFlag"),
                                                            value) == kitNoError;
        EXPECT_EQ(found, c.flagged);
        if (found) {
            Kit_StatusValue status;
            EXPECT_EQ(value.GetInt(status), 1);
        }
    }
}

}  // namespace
