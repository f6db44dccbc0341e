// The fixture of the shell's start-up tests: on top of the plug-in fixture,
// a scratch host installation (program folder with its chooks folder and
// the real message file) and a scratch per-user data folder, with every
// process-wide state of the shell and the host reset around each test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/host_state.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/plugin_startup.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_plugin_loader.h"
#include "plugin/shell/v4_service.h"
#include "tests/plugin/shell/plugin_test_fixture.h"
#include "tests/support/test_paths.h"

class ShellTest : public PluginTest {
protected:
    void SetUp() override
    {
        ResetShell();
        PluginTest::SetUp();
        std::filesystem::create_directories(AppDir() + "chooks");
        std::filesystem::create_directories(DataHome());
        std::filesystem::copy_file(rivu_source_dir() + "/data/zendrix5.txt",
                                   AppDir() + "chooks/zendrix5.txt");
        SetMessageFileFolder(AppDir() + "chooks");
        const char* old = std::getenv("RIVU_DATA_HOME");
        had_data_home_ = old != nullptr;
        if (had_data_home_) old_data_home_ = old;
        ::setenv("RIVU_DATA_HOME", DataHome().c_str(), 1);
        SetAppDir(AppDir());
    }

    void TearDown() override
    {
        ResetShell();
        if (had_data_home_) {
            ::setenv("RIVU_DATA_HOME", old_data_home_.c_str(), 1);
        } else {
            ::unsetenv("RIVU_DATA_HOME");
        }
        PluginTest::TearDown();
    }

    static void ResetShell()
    {
        catia_tree_page_state().reset();
        ResetV4Service();
        ResetV4PluginLoader();
        import_log_state().reset();
        ResetPluginStartup();
        mc_tools_state().reset();
        host_state().reset();
    }

    // The shell's tools started and the default settings saved to the
    // settings file, as the settings dialogs find them.
    static void StartWithSettingsFile()
    {
        mc_tools_Init();
        LoadSettingsFile({mc_AppDataPath(), {}});
        ASSERT_TRUE(SaveSettingsFile());
    }

    // The host's program folder, ending in a separator.
    static void SetAppDir(const std::string& dir)
    {
        std::snprintf(host_state().current_dir, sizeof host_state().current_dir, "%s", dir.c_str());
    }

    std::string AppDir() const { return folder.Path() + "/app/"; }
    std::string DataHome() const { return folder.Path() + "/home"; }
    // The plug-in's data folder under the data home, ending in a separator.
    std::string DataDir() const { return DataHome() + "/Quilvane/"; }
    std::string SettingsPath() const { return DataDir() + "zendrix5.cfg"; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::vector<rivu::ui::Record> Boxes() const
    {
        return ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    }

    // The user saw exactly one box, this one, with no owner window.
    void ExpectOneBox(const std::string& caption, const std::string& text, unsigned type) const
    {
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, caption);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].type, type);
        EXPECT_EQ(boxes[0].owner, rivu::ui::kNoWindow);
    }

private:
    bool had_data_home_ = false;
    std::string old_data_home_;
};
