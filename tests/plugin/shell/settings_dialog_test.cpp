#include "plugin/shell/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using rivu::ui::IDCANCEL;
using rivu::ui::IDOK;

// Plays the user's part: changes the settings as the pages would, then
// ends the sheet.
class EditingService : public rivu::ui::ScriptedService {
public:
    std::function<void()> edit;
    int end = IDOK;

    int RunDialog(rivu::ui::Dialog& dialog) override
    {
        if (edit) edit();
        dialog.EndDialog(end);
        return ScriptedService::RunDialog(dialog);
    }
};

class SettingsSheet : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
        editing = std::make_shared<EditingService>();
        rivu::ui::SetCurrentService(editing);
    }

    // The sheet's controls as the user saw them.
    std::vector<rivu::ui::Control> Shown() const
    {
        const auto dialogs = editing->RecordsOf(rivu::ui::RecordKind::Dialog);
        return dialogs.empty() ? std::vector<rivu::ui::Control>() : dialogs.back().controls;
    }

    std::shared_ptr<EditingService> editing;
};

TEST_F(SettingsSheet, OkWritesTheFile)
{
    editing->edit = [] { GetReadV5Settings()->stitch_tol = 0.125; };
    EXPECT_TRUE(ShowSettingsDialog());
    EXPECT_EQ(GetReadV5Settings()->stitch_tol, 0.125);
    EXPECT_NE(ReadFile(SettingsPath()).find("stitch_tol=0.125"), std::string::npos);
}

TEST_F(SettingsSheet, CancelPutsEveryBlockBack)
{
    const MainSettings main = *GetMainSettings();
    const ReadV4Settings readv4 = *GetReadV4Settings();
    const ReadV5Settings readv5 = *GetReadV5Settings();
    const WriteV4Settings writev4 = *GetWriteV4Settings();
    const std::string file = ReadFile(SettingsPath());
    editing->edit = [] {
        GetMainSettings()->auto_fit = 0;
        GetReadV4Settings()->color_face = 200;
        GetReadV5Settings()->dbg_solids = 1;
        GetReadV5Settings()->solid_mode = SM_SOLID;
        GetWriteV4Settings()->codepage = 1;
    };
    editing->end = IDCANCEL;
    EXPECT_FALSE(ShowSettingsDialog());
    EXPECT_EQ(*GetMainSettings(), main);
    EXPECT_EQ(*GetReadV4Settings(), readv4);
    EXPECT_EQ(*GetReadV5Settings(), readv5);
    EXPECT_EQ(*GetWriteV4Settings(), writev4);
    EXPECT_EQ(ReadFile(SettingsPath()), file);
}

TEST_F(SettingsSheet, TextsAndPages)
{
    ShowSettingsDialog();
    const auto dialogs = editing->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "CATIA import/export settings");
    std::vector<std::string> pages;
    std::string settings;
    for (const rivu::ui::Control& control : Shown()) {
        if (control.id == IDOK) {
            EXPECT_EQ(control.text, "OK");
        }
        if (control.id == IDCANCEL) {
            EXPECT_EQ(control.text, "Cancel");
        }
        if (control.id >= CSettingsDialog::kFirstPage) pages.push_back(control.text);
        if (control.id == CSettingsDialog::kSettingsText) settings = control.text;
    }
    const std::vector<std::string> expected = {
        "General import options",   "CATIA V4 import", "CATIA V4 import / Entities",
        "CATIA V4 import / Solids", "CATIA V5 import", "CATIA V5 import / Entities",
        "CATIA V5 import / Solids", "CATIA V4 export",
    };
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(settings, SettingsText());
}

TEST_F(SettingsSheet, DebugPageOnlyInDebugMode)
{
    const auto last_page = [this] {
        std::string text;
        for (const rivu::ui::Control& control : Shown()) {
            if (control.id >= CSettingsDialog::kFirstPage) text = control.text;
        }
        return text;
    };
    ShowSettingsDialog();
    EXPECT_EQ(last_page(), "CATIA V4 export");
    ASSERT_TRUE(SetDebugMode(9058));
    ShowSettingsDialog();
    EXPECT_EQ(last_page(), "Debug");
}

TEST_F(SettingsSheet, TreePageFollowsTheSettingAfterwards)
{
    editing->edit = [] { GetReadV5Settings()->show_opmng_page = 1; };
    ShowSettingsDialog();
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    EXPECT_TRUE(cat_CatiaTreePage()->LogoShown());

    editing->edit = [] { GetMainSettings()->hide_quilvane_logo = 1; };
    ShowSettingsDialog();
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    EXPECT_FALSE(cat_CatiaTreePage()->LogoShown());

    editing->edit = [] { GetReadV5Settings()->show_opmng_page = 0; };
    editing->end = IDCANCEL;  // the page follows the restored value
    ShowSettingsDialog();
    EXPECT_NE(cat_CatiaTreePage(), nullptr);
    editing->end = IDOK;
    ShowSettingsDialog();
    EXPECT_EQ(cat_CatiaTreePage(), nullptr);
}

}  // namespace
