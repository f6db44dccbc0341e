/*
 * Pins the default of each listed read option and the way options are reached through a session.
 * The static accessors work on the options of the current session, found through a slot that
 * Current returns; without a session the slot holds null, and the accessors must cope with that.
 * The holder test works on a holder of its own, apart from the session.
 */
#include "kit/model/kit_read_options.h"

#include <gtest/gtest.h>

#include "kit/model/kit_api.h"
#include "model_fixture.h"

namespace {

using ReadOptionsTest = SessionTest;

TEST_F(ReadOptionsTest, EveryDefault)
{
    // Value-initialised first, so a field without a default shows up as a fixed value in the table
    // below and not as leftover memory.
    Kit_ReadOptions o{};
    Kit_ReadOptions::SetDefaults(&o);
    // Most defaults are 0, so the entries that differ, such as curveSampleCount 50 or
    // hiddenEntitiesMode -1, are the ones that prove SetDefaults ran. A changed default has to be
    // changed here too.
    const struct {
        const char* name;
        int value;
        int expected;
    } cases[] = {
        {"acisReaderChoice", o.acisReaderChoice, 0},
        {"keepLargeWireframe", o.keepLargeWireframe, 0},
        {"buildDimensionPresentation", o.buildDimensionPresentation, 0},
        {"dimensionValuesUnscaled", o.dimensionValuesUnscaled, 1},
        {"wireframeSecondBuild", o.wireframeSecondBuild, 1},
        {"leaderEndAdjust", o.leaderEndAdjust, 1},
        {"symbolFontOption", o.symbolFontOption, 0},
        {"drawingReaderSwitch", o.drawingReaderSwitch, 0},
        {"cgmFaceSwitch", o.cgmFaceSwitch, 0},
        {"surfacePostTreatment", o.surfacePostTreatment, 0},
        {"unitSurfaceRanges", o.unitSurfaceRanges, 1},
        {"cstPreRead", o.cstPreRead, 0},
        {"cgmOptionalRecords", o.cgmOptionalRecords, 0},
        {"cgmSurfaceFullRead", o.cgmSurfaceFullRead, 0},
        {"cgmBuildCheck", o.cgmBuildCheck, 1},
        {"cgmBuildMode", o.cgmBuildMode, 0},
        {"surfaceExtraRecords", o.surfaceExtraRecords, 0},
        {"skipLinkedDocuments", o.skipLinkedDocuments, 0},
        {"dimensionTextMode", o.dimensionTextMode, 2},
        {"remapReferences", o.remapReferences, 0},
        {"correspExtraPass", o.correspExtraPass, 1},
        {"tessellationTest", o.tessellationTest, 0},
        {"faceWithoutSurface", o.faceWithoutSurface, 0},
        {"dressUpGeometryOff", o.dressUpGeometryOff, 0},
        {"meshStepOff", o.meshStepOff, 0},
        {"dressUpTextOff", o.dressUpTextOff, 0},
        {"skipFdt", o.skipFdt, 0},
        {"allObjectsReferenced", o.allObjectsReferenced, 1},
        {"skipKinematics", o.skipKinematics, 1},
        {"viewNameSwitch", o.viewNameSwitch, 0},
        {"hiddenEntitiesMode", o.hiddenEntitiesMode, -1},
        {"numberFormatFlag", o.numberFormatFlag, 0},
        {"pointTransformScaled", o.pointTransformScaled, 0},
        {"numberFormatPrecision", o.numberFormatPrecision, 10},
        {"curveSampleCount", o.curveSampleCount, 50},
        {"boundaryLoopSwitch", o.boundaryLoopSwitch, 0},
        {"conicExactConversion", o.conicExactConversion, 0},
        {"transformSkipChildren", o.transformSkipChildren, 0},
        {"approximationCount", o.approximationCount, 10},
        {"nurbsSurfaceExtraStep", o.nurbsSurfaceExtraStep, 1},
        {"searchLinkedDocuments", o.searchLinkedDocuments, 1},
        {"documentTreeSwitch", o.documentTreeSwitch, 0},
        {"language", o.language, 0},
    };
    // The name is added to the message because a failed comparison would otherwise show only two
    // numbers.
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST_F(ReadOptionsTest, OutsideASessionThereAreNone)
{
    // Ends the session the fixture started, so the calls below run with no options to work on.
    Kit_API::EndAPI(m_api);
    // Current itself returns a usable address even now; it is the pointer stored there that is
    // null.
    EXPECT_EQ(*Kit_ReadOptions::Current(), nullptr);
    EXPECT_EQ(Kit_ReadOptions::GetSymbolFontOption(), 0);
    // The setter returns the options it worked on, so null tells the caller that nothing was set.
    EXPECT_EQ(Kit_ReadOptions::SetBuildDimensionPresentation(1), nullptr);
}

TEST_F(ReadOptionsTest, SessionOptionsStartWithDefaults)
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    ASSERT_NE(options, nullptr);
    // -1 tells real defaults from memory that was merely zeroed.
    EXPECT_EQ(Kit_ReadOptions::GetHiddenEntitiesMode(), -1);
    EXPECT_EQ(Kit_ReadOptions::GetLanguage(), 0);
    EXPECT_EQ(options->curveSampleCount, 50);
    EXPECT_FALSE(m_api->OptionsChanged());
}

TEST_F(ReadOptionsTest, BuildDimensionPresentationTakesOnlyZeroOrOne)
{
    // The returned pointer is the session's own options, so the later calls can be checked through
    // it.
    Kit_ReadOptions* options = Kit_ReadOptions::SetBuildDimensionPresentation(1);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->buildDimensionPresentation, 1);
    // 2 is outside 0 and 1, so it is ignored and the field keeps its 1; it is neither clamped nor
    // an error.
    Kit_ReadOptions::SetBuildDimensionPresentation(2);
    EXPECT_EQ(options->buildDimensionPresentation, 1);
    Kit_ReadOptions::SetBuildDimensionPresentation(0);
    EXPECT_EQ(options->buildDimensionPresentation, 0);
    EXPECT_FALSE(m_api->OptionsChanged());
}

TEST_F(ReadOptionsTest, HolderResetRewritesDefaults)
{
    Kit_ReadOptionsHolder holder;
    holder.Allocate();
    EXPECT_TRUE(holder.IsDefault());
    // Taken before Reset and read after it, so the test needs Reset to rewrite the same object in
    // place; a new allocation would leave this pointer dangling.
    Kit_ReadOptions* options = *holder.OptionsSlot();
    options->language = 2;
    holder.Reset();
    EXPECT_EQ(options->language, 0);
    EXPECT_TRUE(holder.IsDefault());
}

TEST_F(ReadOptionsTest, FreeClearsThePointer)
{
    Kit_ReadOptions* options = new Kit_ReadOptions{};
    // Free takes the pointer by reference, which lets it set the caller's variable to null.
    Kit_ReadOptions::Free(options);
    EXPECT_EQ(options, nullptr);
}

}  // namespace
