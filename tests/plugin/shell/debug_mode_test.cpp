/*
 * Checks that debug mode opens when SetDebugMode gets the number held in the main settings.
 */
#include "plugin/shell/debug_mode.h"

#include <gtest/gtest.h>

#include "plugin/shell/settings.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using DebugMode = PluginTest;

TEST_F(DebugMode, UnlockValueOpensItForGood)
{
    EXPECT_FALSE(IsDebugMode());
    EXPECT_FALSE(SetDebugMode(0));
    EXPECT_FALSE(SetDebugMode(9057));
    EXPECT_TRUE(SetDebugMode(9058));
    EXPECT_TRUE(IsDebugMode());
    // Zero was refused above and passes now: once the mode is open, the argument no longer matters
    // here.
    EXPECT_TRUE(SetDebugMode(0));
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(DebugMode, UnlockValueIsASetting)
{
    GetMainSettings()->dbgm_unlock_value = 1234;
    EXPECT_FALSE(SetDebugMode(9058));
    EXPECT_TRUE(SetDebugMode(1234));
}

TEST_F(DebugMode, VersionText) { EXPECT_EQ(GetVersionString(), "3.3.1.2"); }

}  // namespace
