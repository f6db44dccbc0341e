/*
 * Checks which V4 service the shell ends up with when the plug-in is absent or incomplete.
 * cat_InitV4Plugin looks for the library in the chooks folder; without a complete one,
 * CCat4ExportsDummy is installed, which hands back the settings it was given but refuses every
 * file. The user is told only through cat_WarnV4PluginMissing, so the tests also look at the
 * recorded message boxes.
 */
#include "plugin/shell/v4_service.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kOtherLibrary =
    rivu_binary_dir() + "/platform/librivu_platform.so";

class V4Service : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Must follow the base set-up, which points the host's program folder and RIVU_DATA_HOME
        // at the scratch folders.
        mc_tools_Init();
    }
};

TEST_F(V4Service, EmptyServiceKeepsTheSettingsAndRefusesEveryFile)
{
    CCat4ExportsDummy dummy;
    EXPECT_EQ(dummy.GetReadSettings(), nullptr);
    EXPECT_EQ(dummy.SetReadSettings(GetReadV4Settings()), 0);
    EXPECT_EQ(dummy.SetWriteSettings(GetWriteV4Settings()), 0);
    EXPECT_EQ(dummy.GetReadSettings(), GetReadV4Settings());
    EXPECT_EQ(dummy.GetWriteSettings(), GetWriteV4Settings());
    const Cat4ReadCallbacks read;
    const Cat4WriteCallbacks write;
    dummy.SetReadCallbacks(&read);
    dummy.SetWriteCallbacks(&write);
    EXPECT_EQ(dummy.BeginRead(), 0);
    EXPECT_EQ(dummy.Read("/any/file.model"), 0);
    EXPECT_EQ(dummy.CopyLog(folder.File("log").c_str(), 1), 0);
    // The call returned 0, and no log file may have been created either.
    EXPECT_FALSE(std::filesystem::exists(folder.File("log")));
    EXPECT_EQ(dummy.DeleteErrorLog(), 0);
    EXPECT_EQ(dummy.Write(folder.File("out").c_str()), 0);
    EXPECT_EQ(dummy.CheckFile("/any/file.model"), kNotAV4File);
    EXPECT_EQ(dummy.CheckFile("/no/such/file"), kNotAV4File);
}

TEST_F(V4Service, PluginIsLookedForInTheChooksFolder)
{
    EXPECT_EQ(V4PluginPath(mc_AppPath()), AppDir() + "chooks/CATIAv4Plugin.so");
}

TEST_F(V4Service, MissingPluginInstallsTheEmptyServiceAndWarnsOnceWhenAsked)
{
    // The fixture has reset the service, so there is none until cat_InitV4Plugin runs.
    EXPECT_EQ(GetV4Service(), nullptr);
    cat_InitV4Plugin();
    ASSERT_NE(dynamic_cast<CCat4ExportsDummy*>(GetV4Service()), nullptr);
    EXPECT_TRUE(cat_V4PluginMissing());
    EXPECT_TRUE(Boxes().empty()) << "nothing said before V4 is asked";
    cat_WarnV4PluginMissing();
    // The second call must stay silent, as ExpectOneBox fails on two boxes.
    cat_WarnV4PluginMissing();
    ExpectOneBox("CATIA V4 plug-in",
                 "The CATIA V4 plug-in could not be loaded from the host's chooks folder.\n"
                 "CATIA V4 files can neither be read nor written in this session.",
                 rivu::ui::MB_ICONWARNING);
}

TEST_F(V4Service, IncompletePluginIsUnloadedAndTheEmptyServiceInstalled)
{
    // The link gives a loadable library the plug-in's name, so the load gets as far as looking up
    // the functions and fails there, as the error text below shows.
    std::filesystem::create_symlink(kOtherLibrary, V4PluginPath(mc_AppPath()));
    cat_InitV4Plugin();
    EXPECT_NE(dynamic_cast<CCat4ExportsDummy*>(GetV4Service()), nullptr);
    EXPECT_FALSE(V4PluginLoaded());
    EXPECT_EQ(V4PluginLoadError(), "Error: could not load CATIAv4Plugin functions");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(V4Service, RegisteredWorkingServiceIsNotUsedWithoutThePlugin)
{
    CCat4ExportsDummy working;  // stands for the working service
    SetCat4Exports(&working);
    cat_InitV4Plugin();
    // Registering a service does not select it: the registration stays, but the service in use is
    // another one.
    EXPECT_NE(GetV4Service(), &working);
    EXPECT_EQ(GetCat4Exports(), &working);
}

}  // namespace
