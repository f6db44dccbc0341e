#include "plugin/shell/plugin_startup.h"

#include <gtest/gtest.h>

#include "platform/host/host_app.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using PluginStartup = ShellTest;

TEST_F(PluginStartup, OpenMakesTheDataFolderAndWritesTheSettings)
{
    ASSERT_FALSE(std::filesystem::exists(DataDir()));
    EXPECT_EQ(cat_OnOpen(), 0);
    EXPECT_EQ(std::string(mc_AppPath()), AppDir());
    EXPECT_EQ(std::string(mc_AppDataPath()), DataDir());
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(cat_OnClose(), 0);
}

TEST_F(PluginStartup, NoLogoMarkerInTheProgramFolderIsLookedForOnce)
{
    WriteFile(AppDir() + "zendrix-no-logo.cfg", "");
    cat_OnOpen();
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 1);
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    EXPECT_FALSE(cat_CatiaTreePage()->LogoShown());
    cat_OnClose();

    // The value was saved; removing the marker does not turn it off, and a
    // second open reads the file again without looking for the marker.
    std::filesystem::remove(AppDir() + "zendrix-no-logo.cfg");
    GetMainSettings()->hide_quilvane_logo = 0;
    SaveSettingsFile();
    WriteFile(DataHome() + "/zendrix-no-logo.cfg", "");
    cat_OnOpen();
    EXPECT_EQ(GetMainSettings()->hide_quilvane_logo, 0);
    cat_OnClose();
}

TEST_F(PluginStartup, ToolLibraryErrorsUseTheMessageFile)
{
    cat_OnOpen();
    ui->ClearRecords();
    mc_tools_state().error_box("cat_rw5", 10200, 10205, 10206);
    ExpectOneBox("Surface data",
                 "The host's limit for surface data could not be raised.\n"
                 "Large surfaces may be missing or incomplete.",
                 rivu::ui::MB_ICONERROR);
    cat_OnClose();
}

TEST_F(PluginStartup, SettingsPointerDefaultsToTheBlock)
{
    EXPECT_EQ(SettingsPointer(), GetMainSettings());
    MainSettings other;
    SetSettingsPointer(&other);
    EXPECT_EQ(SettingsPointer(), &other);
}

TEST_F(PluginStartup, HostServices)
{
    std::string edited;
    host_hooks().edit_file = [&](const char* path) { edited = path; };
    EXPECT_EQ(EditFile("/a/b.log"), 0);
    EXPECT_EQ(edited, "/a/b.log");

    std::uint8_t colour = 4;
    EXPECT_EQ(cat_SelectColorDialog(&colour, nullptr), 0);  // no chooser: nothing chosen
    EXPECT_EQ(colour, 4);
    host_hooks().choose_color = [](std::uint8_t* c) {
        *c = 12;
        return true;
    };
    EXPECT_NE(cat_SelectColorDialog(&colour, nullptr), 0);
    EXPECT_EQ(colour, 12);
}

}  // namespace
