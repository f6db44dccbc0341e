// The thick surface and draft readers on spec objects built in memory:
// offsets; the draft's mode from its attributes, pull direction, neutral
// element and faces.
#include "kit/v5_reader/g5r_feature_read_surface.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

// Adds nothing to the shared fixture, but gives these tests a suite name of their own, so they are
// reported and can be filtered apart from the other readers.
class SurfaceReaderTest : public v5_reader_test::FeatureReaderTest {};

}  // namespace

namespace {

// Checks that the offsets and the sense arrive unchanged, and that the reader depends on "Surface"
// being there.
TEST_F(SurfaceReaderTest, ThickSurfaceOffsets)
{
    g5r_SpecObject& thick = store.Add(v5_reader_test::kPartDesign, 58);
    AddAttribute(thick, "Surface", Element());
    Length(thick, "TopOffset", 3);
    Length(thick, "BotOffset", 1.5);
    AddAttribute(thick, "IsensOffset", SpecInt(1));
    const Kit_SmartPtr<Kit_feat> feature = Build(thick);
    ASSERT_TRUE(feature);
    const auto* record = feature->DataAs<Kit_feat_thick_surface>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->topOffset, 3);
    EXPECT_EQ(record->bottomOffset, 1.5);
    EXPECT_EQ(record->offsetSense, 1);
    // Without "Surface" nothing is read.
    g5r_SpecObject& bare = store.Add();
    Length(bare, "TopOffset", 3);
    Kit_feat_thick_surface empty;
    // Called directly to see the return value. The object does have a "TopOffset" of 3, so the 0
    // left in the record shows that nothing is taken over once "Surface" is missing.
    EXPECT_EQ(g5r_feat_read_thick_surface(&bare, empty), 0);
    EXPECT_EQ(empty.topOffset, 0);
}

}  // namespace

namespace {

// The draft's mode is not stored as such but follows from four attributes together. The other
// attributes are the same in every row, so each difference in the result comes from those four.
TEST_F(SurfaceReaderTest, DraftModePullDirectionAndNeutral)
{
    // "Variation" 1 wins over everything and gives mode 1. Otherwise "Mode2" -1 or "BothSidesType"
    // 2 gives mode 3, "Mode" 1 alone gives 2, and "Mode" 2 gives 0. "Mode2" -1 also forces
    // `multiSelection` to 2 although "MultiselMode" is 0.
    const struct {
        const char* name;
        int variation, mode, mode2, bothSides;
        std::int32_t expectMode;
        std::int32_t multiSelection;  // with "MultiselMode" 0
    } cases[] = {
        {"variable whatever the mode", 1, 1, 0, 0, 1, 2},
        {"faces only", 0, 1, 0, 0, 2, 2},
        {"two sides forced multi-selection", 0, 1, -1, 0, 3, 2},
        {"both sides", 0, 0, 0, 2, 3, 0},
        {"basic", 0, 2, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& draft = store.Add(v5_reader_test::kPartDesign, 14);
        Param(draft, "Angle", rivu_test::SpecMagnitude("ANGLE", 5));
        AddAttribute(draft, "Variation", SpecInt(c.variation));
        AddAttribute(draft, "Mode", SpecInt(c.mode));
        AddAttribute(draft, "Mode2", SpecInt(c.mode2));
        AddAttribute(draft, "BothSidesType", SpecInt(c.bothSides));
        AddAttribute(draft, "MultiselMode", SpecInt(0));
        AddAttribute(draft, "SupportToDraft", Element());
        AddAttribute(draft, "Neutral", Element());
        // The spec and the record number the propagation differently: the 1 written here is read
        // as 0.
        AddAttribute(draft, "NeutralPropagation", SpecInt(1));
        g5r_SpecObject& pull = store.Add();
        // The -1 ends up in the `reversed` flag; the vector itself keeps its z of 1.
        AddAttribute(pull, "Orientation", SpecInt(-1));
        AddAttribute(pull, "XVector", SpecReal(0));
        AddAttribute(pull, "YVector", SpecReal(0));
        AddAttribute(pull, "ZVector", SpecReal(1));
        AddAttribute(draft, "PullDir", SpecLink(pull));
        const Kit_SmartPtr<Kit_feat> feature = Build(draft);
        ASSERT_TRUE(feature);
        const auto* record = feature->DataAs<Kit_feat_draft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mode, c.expectMode);
        EXPECT_EQ(record->angle, 5);
        EXPECT_EQ(record->pullingDirection->direction[2], 1);
        EXPECT_EQ(record->pullingDirection->reversed, 1);
        // The mode record is checked for modes 0 and 3 only, so the `multiSelection` column is not
        // compared in the first two rows.
        if (c.expectMode == 0 || c.expectMode == 3) {
            EXPECT_EQ(record->modeRecord->multiSelection, c.multiSelection);
            EXPECT_EQ(record->modeRecord->neutral->propagation, 0);
            EXPECT_EQ(record->modeRecord->neutral->elements.size(), 1u);
        }
    }
}

}  // namespace

namespace {

// The points of a variable draft are held in a list on a sub-domain, and each is placed through
// another linked object. The rows differ in one extra point at the end, which cannot be placed.
TEST_F(SurfaceReaderTest, VariableDraftPoints)
{
    const struct {
        const char* name;
        bool lastWithoutGeometry;  // a last point placed by its own missing geometry
        int result;
        std::int32_t neutralPropagation;  // 2 is the initial value, kept when not read
    } cases[] = {
        {"every point placed", false, 1, 0},
        {"a point of no geometry stops the reading", true, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& draft = store.Add(v5_reader_test::kPartDesign, 14);
        AddAttribute(draft, "Variation", SpecInt(1));
        AddAttribute(draft, "Neutral", Element());
        AddAttribute(draft, "NeutralPropagation", SpecInt(1));
        g5r_SpecObject& domain = store.Add();
        AddAttribute(domain, "InitFaces", Element());
        // By ratio on an edge, at x 10 with no "YptOnEdge".
        g5r_SpecObject& onEdge = store.Add();
        AddAttribute(onEdge, "Ratio", SpecReal(0.25));
        AddAttribute(onEdge, "XptOnEdge", SpecReal(10));
        g5r_SpecObject& first = store.Add();
        Param(first, "Angle", rivu_test::SpecMagnitude("ANGLE", 3));
        AddAttribute(first, "Point", SpecLink(onEdge));
        // On a vertex.
        g5r_SpecObject& vertex = store.Add();
        vertex.geometryId = 77;
        // This 6 is the spec's own type number and not the record's kind. The vertex is read as
        // kind 1 with its geometry id 77 as index, while kind 6 in the record stands for a point
        // that was not read.
        AddAttribute(vertex, "Type", SpecInt(6));
        g5r_SpecObject& second = store.Add();
        Param(second, "Angle", rivu_test::SpecMagnitude("ANGLE", 7));
        AddAttribute(second, "Point", SpecLink(vertex));
        std::vector<g5r_SpecValue> points;
        points.push_back(SpecLink(first));
        // It still takes up an entry, with kind 6 and index -1, so the record's points keep the
        // positions they have in the list.
        points.push_back(SpecInt(0));  // links nothing: a point not read
        points.push_back(SpecLink(second));
        if (c.lastWithoutGeometry) {
            g5r_SpecObject& last = store.Add();
            // The point links an object with neither a ratio nor geometry, so there is nothing to
            // place it by.
            AddAttribute(last, "Point", SpecLink(store.Add()));
            points.push_back(SpecLink(last));
        }
        rivu_test::AddAttributeValues(domain, "DraftParamList", std::move(points));
        AddAttribute(draft, "DraftSubDomainList", SpecLink(domain));

        // Made by hand and passed to the reader directly, because the test needs the return value.
        // The draft data has to be set first for the reader to fill.
        const Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
        feature->SetData(kit_feat_new_data(kitFeatDraft));
        EXPECT_EQ(g5r_feat_read_draft(&draft, *feature), c.result);
        const auto* record = feature->DataAs<Kit_feat_draft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mode, 1);
        ASSERT_NE(record->modeRecord, nullptr);
        const auto& edgePoints = record->modeRecord->edgePoints;
        // The point that fails has already been added when the reading stops, hence four entries,
        // the last with kind 5.
        ASSERT_EQ(edgePoints.size(), c.lastWithoutGeometry ? 4u : 3u);
        EXPECT_EQ(edgePoints[0]->angle, 3);
        EXPECT_EQ(edgePoints[0]->kind, 0);
        EXPECT_EQ(edgePoints[0]->ratio, 0.25);
        EXPECT_EQ(edgePoints[0]->point[0], 10);
        EXPECT_EQ(edgePoints[0]->point[1], 0);
        EXPECT_EQ(edgePoints[1]->kind, 6);
        EXPECT_EQ(edgePoints[1]->index, -1);
        EXPECT_EQ(edgePoints[2]->angle, 7);
        EXPECT_EQ(edgePoints[2]->kind, 1);
        EXPECT_EQ(edgePoints[2]->index, 77);
        if (c.lastWithoutGeometry) {
            EXPECT_EQ(edgePoints[3]->kind, 5);
        }
        // The neutral element comes after the points. When they all succeed, the stored 1 is read
        // as 0; when one fails, the reading never gets this far and the initial 2 remains.
        EXPECT_EQ(record->modeRecord->neutral->propagation, c.neutralPropagation);
    }
}

// The second side has its own neutral element, propagation and angle, under names ending in 2, and
// they must not mix with those of the first side.
TEST_F(SurfaceReaderTest, SecondSideNeutralPropagationAndAngle)
{
    // Shows how the numbers map: a stored 1 becomes 0 and a stored 4 becomes 2, while a missing
    // attribute gives 1. That 1 is a result in the record and not the stored number 1.
    const struct {
        const char* name;
        std::optional<std::int32_t> propagation2;
        std::int32_t expect;
    } cases[] = {{"missing gives 1", std::nullopt, 1}, {"1 gives 0", 1, 0}, {"4 gives 2", 4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& draft = store.Add(v5_reader_test::kPartDesign, 14);
        // "Mode" 1 together with "Mode2" 1 gives mode 3, the two-sided draft, for which a second
        // neutral is expected.
        AddAttribute(draft, "Mode", SpecInt(1));
        AddAttribute(draft, "Mode2", SpecInt(1));
        AddAttribute(draft, "NeutralPropagation", SpecInt(1));
        AddAttribute(draft, "Neutral2", Element());
        if (c.propagation2) AddAttribute(draft, "NeutralPropagation2", SpecInt(*c.propagation2));
        Param(draft, "Angle2", rivu_test::SpecMagnitude("ANGLE", 9));
        const Kit_SmartPtr<Kit_feat> feature = Build(draft);
        ASSERT_TRUE(feature);
        const auto* record = feature->DataAs<Kit_feat_draft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mode, 3);
        // Fatal, because the checks after it dereference the second neutral, which other drafts do
        // not have.
        ASSERT_NE(record->modeRecord->secondNeutral, nullptr);
        EXPECT_EQ(record->modeRecord->secondNeutral->elements.size(), 1u);
        EXPECT_EQ(record->modeRecord->secondNeutral->propagation, c.expect);
        EXPECT_EQ(record->modeRecord->neutral->propagation, 0);  // the first side's own
        EXPECT_EQ(record->modeRecord->secondAngle, 9);
    }
}

}  // namespace

namespace {

// One stored number sets two flags, and they are not independent: `partingFlag` is never expected
// without `partingEqualsNeutral`.
TEST_F(SurfaceReaderTest, PartingEqualToTheNeutral)
{
    // 1 sets only the equality, 2 sets both flags, and 0, 3 or a missing attribute set neither, so
    // a number outside the known ones reads like a missing one.
    const struct {
        std::optional<std::int32_t> stored;
        std::uint8_t flag, equal;
    } cases[] = {{std::nullopt, 0, 0}, {0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 0, 0}};
    for (const auto& c : cases) {
        // The -1 only labels the row without a stored value; it is not written to the draft.
        SCOPED_TRACE(c.stored.value_or(-1));
        g5r_SpecObject& draft = store.Add(v5_reader_test::kPartDesign, 14);
        AddAttribute(draft, "Mode", SpecInt(2));
        if (c.stored) AddAttribute(draft, "PartingEqualNeutral", SpecInt(*c.stored));
        const Kit_SmartPtr<Kit_feat> feature = Build(draft);
        const auto* record = feature->DataAs<Kit_feat_draft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->partingFlag, c.flag);
        EXPECT_EQ(record->partingEqualsNeutral, c.equal);
    }
}

// Every row ends in mode 3, but by different routes, and the route decides whether the parameter
// and driving modes are read at all.
TEST_F(SurfaceReaderTest, TwoSidedParameterAndDrivingModes)
{
    // With "Mode" 1 and "Mode2" 1, "BothSidesType" 1, 2 and 3 give parameter mode 1, 0 and 2, and
    // another value such as 7 gives 3. "DrivingMode" counts only for type 1: there 1 gives 0, 2
    // gives 1, and another value gives 2. Where the modes are not read, as in the last two rows,
    // they stay at 3 and 2.
    const struct {
        const char* name;
        int mode, mode2, bothSides;
        std::optional<std::int32_t> driving;
        std::int32_t parameterMode, drivingMode;
        bool secondSide;
    } cases[] = {
        {"both sides 1 reads the driving side", 1, 1, 1, 2, 1, 1, true},
        {"driving 1 gives 0", 1, 1, 1, 1, 1, 0, true},
        {"any other driving value gives 2", 1, 1, 1, 5, 1, 2, true},
        {"no driving mode keeps 2", 1, 1, 1, std::nullopt, 1, 2, true},
        {"both sides 2 gives 0, driving not read", 1, 1, 2, 1, 0, 2, true},
        {"both sides 3 gives 2", 1, 1, 3, 1, 2, 2, true},
        {"another both-sides value gives 3", 1, 1, 7, 1, 3, 2, true},
        {"forced multi-selection reads no modes", 1, -1, 1, 1, 3, 2, false},
        {"both sides without mode 1 reads no modes", 0, 0, 2, 1, 3, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& draft = store.Add(v5_reader_test::kPartDesign, 14);
        AddAttribute(draft, "Mode", SpecInt(c.mode));
        AddAttribute(draft, "Mode2", SpecInt(c.mode2));
        AddAttribute(draft, "BothSidesType", SpecInt(c.bothSides));
        if (c.driving) AddAttribute(draft, "DrivingMode", SpecInt(*c.driving));
        // Set in every row and expected in every row: the fitted parameter is read even where the
        // parameter and driving modes are not.
        Param(draft, "DraftFittedParameter", SpecReal(0.75));
        const Kit_SmartPtr<Kit_feat> feature = Build(draft);
        const auto* record = feature->DataAs<Kit_feat_draft>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mode, 3);
        ASSERT_NE(record->modeRecord, nullptr);
        EXPECT_EQ(record->modeRecord->parameterMode, c.parameterMode);
        EXPECT_EQ(record->modeRecord->drivingMode, c.drivingMode);
        EXPECT_EQ(record->modeRecord->fittedParameter, 0.75);
        // The forced multi-selection row is the one without a second neutral. The last row has one
        // although "Mode2" is 0, because "BothSidesType" 2 makes the draft two-sided.
        EXPECT_EQ(record->modeRecord->secondNeutral != nullptr, c.secondSide);
    }
}

}  // namespace
