/*
 * Checks what opening and closing the plug-in does to the disk, the settings blocks and the
 * services it connects. The tests call cat_OnOpen against scratch folders, look at the visible
 * effects, and close with cat_OnClose. The order of the start-up steps is checked through an
 * observer that is told of each step before it runs. Settings, paths and hooks are process-wide,
 * so the tests rely on the shell fixture for a fresh start.
 */
#include "plugin/shell/plugin_startup.h"

#include <gtest/gtest.h>

#include "platform/host/host_app.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_service.h"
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

// What start-up has done so far, one word per visible effect.
std::string OpenProgress(const std::string& settings_path, const MainSettings* other)
{
    std::string done;
    const auto mark = [&done](bool happened, const char* word) {
        // The words come in the fixed order of the checks below, not in the order the effects
        // happened. A step run too early therefore shows as a word with a gap before it, such as
        // "folder read" without "v4".
        if (happened) done += done.empty() ? word : std::string(" ") + word;
    };
    mark(*mc_AppDataPath() != '\0', "folder");
    ICat4ExportIntf* v4 = GetV4Service();
    mark(v4 != nullptr, "v4");
    // SM_SOLID comes from the settings file the test wrote, so it shows that the file was read.
    mark(GetReadV5Settings()->solid_mode == SM_SOLID, "read");
    mark(SettingsPointer() != other, "pointer");
    mark(v4 != nullptr && v4->GetReadSettings() == GetReadV4Settings(), "v4read");
    mark(v4 != nullptr && v4->GetWriteSettings() == GetWriteV4Settings(), "v4write");
    mark(cat5_ReadSettings() == GetReadV5Settings(), "logs");
    std::ifstream file(settings_path);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    // The test's own file says "config_file_version = 1" with blanks; this text appears once
    // start-up has written the file anew.
    mark(text.find("config_file_version=2") != std::string::npos, "saved");
    mark(cat_CatiaTreePage() != nullptr, "page");
    return done;
}

TEST_F(PluginStartup, OpenRunsItsStepsInOrder)
{
    // A file of an earlier session, so that reading and writing it show.
    std::filesystem::create_directories(DataDir());
    WriteFile(SettingsPath(),
              "main { config_file_version = 1 }\nreadv5 { solid_mode = SM_SOLID }\n");
    MainSettings other;
    // The pointer starts at a block that isn't the plug-in's, so that the step which sets it has a
    // visible effect.
    SetSettingsPointer(&other);

    std::vector<std::pair<std::string, std::string>> seen;
    // The observer runs before the step it names, so each entry holds the effects of the earlier
    // steps. The first entry is therefore empty, and the effect of the last step shows in the
    // "(open)" entry added after the call.
    SetOpenStepObserver(
        [&](const char* step) { seen.emplace_back(step, OpenProgress(SettingsPath(), &other)); });
    ASSERT_EQ(cat_OnOpen(), 0);
    seen.emplace_back("(open)", OpenProgress(SettingsPath(), &other));

    // Each step, and what the steps before it had done when it started.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"mc_tools_Init", ""},
        {"cat_InitV4Plugin", "folder"},
        {"LoadSettings", "folder v4"},
        {"SetSettingsPointer", "folder v4 read"},
        {"SetReadSettings", "folder v4 read pointer"},
        {"SetWriteSettings", "folder v4 read pointer v4read"},
        {"cat5_InitLogFiles", "folder v4 read pointer v4read v4write"},
        {"SaveSettingsFile", "folder v4 read pointer v4read v4write logs"},
        {"cat_AddCatiaTreePage", "folder v4 read pointer v4read v4write logs saved"},
        {"(open)", "folder v4 read pointer v4read v4write logs saved page"},
    };
    EXPECT_EQ(seen, expected);
    cat_OnClose();
}

TEST_F(PluginStartup, WholeDataPathIsMadeOrNamedInTheWarning)
{
    // Several missing levels above the data folder, as on a fresh account.
    ::setenv("RIVU_DATA_HOME", (DataHome() + "/.local/share").c_str(), 1);
    ASSERT_EQ(cat_OnOpen(), 0);
    const std::string made = DataHome() + "/.local/share/Quilvane/";
    EXPECT_EQ(std::string(mc_AppDataPath()), made);
    EXPECT_TRUE(std::filesystem::exists(made + "zendrix5.cfg"));
    cat_OnClose();

    // A file where a folder must go: start-up goes on and says which path.
    ResetShell();
    SetAppDir(AppDir());
    ui->ClearRecords();
    // A plain file in the middle of the path means that no folder can be made below it.
    WriteFile(DataHome() + "/blocked", "");
    ::setenv("RIVU_DATA_HOME", (DataHome() + "/blocked/share").c_str(), 1);
    ASSERT_EQ(cat_OnOpen(), 0);
    bool named = false;
    for (const rivu::ui::Record& box : Boxes()) {
        // A result of 0 from find means that the text starts with this sentence. The reason after
        // the colon is left unchecked, and all boxes are searched because others may be shown too.
        named = named || box.text.find("the data folder " + DataHome() +
                                       "/blocked/share/Quilvane/ could not be created: ") == 0;
    }
    EXPECT_TRUE(named);
    cat_OnClose();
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
    // With 0 saved and a marker placed in the data home, a 1 after the second open could come just
    // from looking for the marker again.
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
    // Clears the boxes shown during opening, so that the one expected below is the box of this
    // call.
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
    // Without a chooser the call returns 0 and leaves the colour at 4; with one that returns true,
    // the value written through the pointer is kept.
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
