// The thick surface and draft readers on spec objects built in memory:
// offsets; the draft's mode from its attributes, pull direction, neutral
// element and faces.
#include "kit/v5_reader/g5r_feature_read_surface.h"

#include <gtest/gtest.h>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

class SurfaceReaderTest : public v5_reader_test::FeatureReaderTest {};

}  // namespace

namespace {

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
    EXPECT_EQ(g5r_feat_read_thick_surface(&bare, empty), 0);
    EXPECT_EQ(empty.topOffset, 0);
}

}  // namespace

namespace {

TEST_F(SurfaceReaderTest, DraftModePullDirectionAndNeutral)
{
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
        AddAttribute(draft, "NeutralPropagation", SpecInt(1));
        g5r_SpecObject& pull = store.Add();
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
        if (c.expectMode == 0 || c.expectMode == 3) {
            EXPECT_EQ(record->modeRecord->multiSelection, c.multiSelection);
            EXPECT_EQ(record->modeRecord->neutral->propagation, 0);
            EXPECT_EQ(record->modeRecord->neutral->elements.size(), 1u);
        }
    }
}

}  // namespace
