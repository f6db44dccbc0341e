// The settings pages through the sheet, as a user drives them: each click or
// accepted entry lands in the live block at once, the rules enable one
// control from another, and OK writes the values to the settings file,
// which reads them back.
#include "plugin/ui/settings_pages.h"

#include <gtest/gtest.h>

#include "platform/host/host_app.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_dialog.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_service.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/mbd_host_dir.h"

namespace {

using rivu::ui::DialogScript;

// The pages in the sheet's order.
enum Page {
    kReadCommon,
    kReadV4General,
    kReadV4Entities,
    kReadV4Solids,
    kReadV5General,
    kReadV5Entities,
    kReadV5Solids,
    kWriteV4,
    kDebug
};
constexpr const char* kPageClasses[] = {
    "CDlgSettingsReadCommon",   "CDlgSettingsReadV4General", "CDlgSettingsReadV4",
    "CDlgSettingsReadV4Solids", "CDlgSettingsReadV5General", "CDlgSettingsReadV5",
    "CDlgSettingsReadV5Solids", "CDlgSettingsWriteV4",       "CDlgSettingsDebugPanel",
};

class SettingsPages : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
    }

    // The user opens the page from the sheet, acts on it, accepts it and
    // ends the sheet with `end`.
    bool Run(Page page, DialogScript script, int end = rivu::ui::IDOK)
    {
        // The pages are listed in the sheet's order.
        ui->QueueDialog(DialogScript{"CSettingsDialog", {}}
                            .DoubleClickItem(CSettingsDialog::kPageTree, page)
                            .Click(end));
        script.Click(rivu::ui::IDOK);
        ui->QueueDialog(std::move(script));
        return ShowSettingsDialog();
    }

    // The page run alone, as it stands when the user has acted on it.
    std::unique_ptr<CSettingsPage> RunPage(Page page, DialogScript script)
    {
        std::unique_ptr<CSettingsPage> shown = MakeSettingsPage(kPageClasses[page]);
        // The script ends before OK, so that the state after it is seen.
        script.End(rivu::ui::IDOK);
        ui->QueueDialog(std::move(script));
        shown->DoModal();
        return shown;
    }

    // The page the script acted on, as the user saw it when it opened (the
    // last page run).
    rivu::ui::Record Shown() const
    {
        rivu::ui::Record shown;
        for (const rivu::ui::Record& record : ui->RecordsOf(rivu::ui::RecordKind::Dialog)) {
            if (record.text != "CSettingsDialog") shown = record;
        }
        return shown;
    }

    // The blocks as the file holds them.
    static void ReadBack()
    {
        ResetSettings();
        ASSERT_TRUE(LoadSettingsFile({mc_AppDataPath(), {}}));
    }
};

// One change per kind of control, on every page: each lands in its field
// and comes back from the file.
TEST_F(SettingsPages, EachPageWritesItsFieldsAndTheFileReadsThemBack)
{
    struct Case {
        const char* name;
        Page page;
        DialogScript script;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"inverse check", kReadCommon, DialogScript{}.Click(201),
         [] { return GetMainSettings()->append_new_log == 0; }},
        {"check copied to V4", kReadCommon, DialogScript{}.Click(555),
         [] { return GetReadV5Settings()->use_user_colors == 1 && GetReadV4Settings()->use_user_colors == 1; }},
        {"stitch tolerance", kReadCommon, DialogScript{}.Type(1074, "0.25"),
         [] { return GetReadV5Settings()->stitch_tol == 0.25; }},
        {"V4 general", kReadV4General, DialogScript{}.Click(556),
         [] { return GetReadV4Settings()->show_comments == 1; }},
        {"V4 entities size", kReadV4Entities, DialogScript{}.Type(1009, "2.5"),
         [] { return GetReadV4Settings()->axis_size == 2.5; }},
        {"V4 solid mode", kReadV4Solids, DialogScript{}.Click(100),
         [] { return GetReadV4Settings()->solid_mode == SM_SOLID; }},
        {"V5 first level", kReadV5General, DialogScript{}.Type(1059, "7"),
         [] { return GetReadV5Settings()->first_part_level == 7; }},
        {"V5 entities check", kReadV5Entities, DialogScript{}.Click(505),
         [] { return GetReadV5Settings()->load_axis == 1; }},
        {"V5 degraded mode", kReadV5Solids, DialogScript{}.Click(105).Click(107),
         [] {
             return GetReadV5Settings()->solid_degraded_mode_ask_user == 0 &&
                    GetReadV5Settings()->solid_degraded_mode == SDM_SKIP_SOLID;
         }},
        {"code page", kWriteV4, DialogScript{}.Click(301),
         [] { return GetWriteV4Settings()->codepage == 1; }},
        {"comment path", kWriteV4, DialogScript{}.Click(261).Type(401, std::string(200, 'c')),
         [] { return GetMainSettings()->write_comment_file_path == std::string(127, 'c'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        LoadSettingsFile({mc_AppDataPath(), {}});
        ASSERT_TRUE(Run(c.page, c.script));
        EXPECT_TRUE(c.holds()) << "in the block";
        ReadBack();
        EXPECT_TRUE(c.holds()) << "from the file";
    }
}

// The V4 pages edit the blocks the V4 service holds, which m_open hands it.
TEST_F(SettingsPages, V4PagesEditTheBlocksOfTheV4Service)
{
    cat_InitV4Plugin();
    ReadV4Settings read = *GetReadV4Settings();
    WriteV4Settings write = *GetWriteV4Settings();
    GetV4Service()->SetReadSettings(&read);
    GetV4Service()->SetWriteSettings(&write);
    RunPage(kReadV4General, DialogScript{}.Click(556));
    RunPage(kWriteV4, DialogScript{}.Type(1012, "0.5"));
    EXPECT_EQ(read.show_comments, 1);
    EXPECT_EQ(write.nurbs_conv_tol, 0.5);
    EXPECT_EQ(GetReadV4Settings()->show_comments, 0);
    EXPECT_EQ(GetWriteV4Settings()->nurbs_conv_tol, 0.001);
}

TEST_F(SettingsPages, WrongEntriesShowTheStoredValueAgain)
{
    struct Case {
        Page page;
        int control;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {kReadV4Entities, 1009, "abc", "1.0000"},
        {kReadV4Entities, 1009, "-1", "1.0000"},
        {kReadV4Entities, 1009, "2.5", "2.5000"},
        {kReadV5General, 1059, "0", "2"},
        {kReadV5General, 1068, "32001", "260"},
        {kReadV4Entities, 1010, "0", "0"},  // a level like any other for the axes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto page = RunPage(c.page, DialogScript{}.Type(c.control, c.typed));
        EXPECT_EQ(page->Text(c.control), c.shown);
    }
    EXPECT_EQ(GetReadV4Settings()->axis_size, 2.5);
    EXPECT_EQ(GetReadV4Settings()->axis_level, 0);
    EXPECT_EQ(GetReadV5Settings()->first_part_level, 2);
}

TEST_F(SettingsPages, RulesEnableOneControlFromAnother)
{
    struct Case {
        Page page;
        int clicked;
        std::vector<int> controls;
        bool enabled_before;
    };
    const Case cases[] = {
        {kReadV5General, 558, {559, 203, 1059}, true},
        {kReadCommon, 558, {400}, false},
        {kWriteV4, 260, {400}, false},
        {kWriteV4, 261, {401}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        auto page = RunPage(c.page, DialogScript{});
        for (const int id : c.controls) EXPECT_EQ(page->Find(id)->enabled, c.enabled_before) << id;
        page = RunPage(c.page, DialogScript{}.Click(c.clicked));
        for (const int id : c.controls) EXPECT_EQ(page->Find(id)->enabled, !c.enabled_before) << id;
    }
    // An inverse check shows the opposite of its field.
    const auto page = RunPage(kReadCommon, DialogScript{});
    EXPECT_FALSE(page->IsChecked(201));
    EXPECT_EQ(GetMainSettings()->append_new_log, 1);
}

TEST_F(SettingsPages, ColourSwatchesOpenTheChooser)
{
    ui->QueueColour(42);
    ASSERT_TRUE(Run(kReadV5Entities, DialogScript{}.Click(606)));
    EXPECT_EQ(GetReadV5Settings()->color_mbd, 42);
    ui->QueueColour(std::nullopt);
    ASSERT_TRUE(Run(kReadV5Entities, DialogScript{}.Click(606)));
    EXPECT_EQ(GetReadV5Settings()->color_mbd, 42) << "a cancelled chooser changes nothing";
}

// On a host in inches the chordal tolerance is shown and typed in inches
// and stored in millimetres, into both read blocks.
TEST_F(SettingsPages, ChordalToleranceInHostUnits)
{
    SetMetric(false);
    GetReadV5Settings()->trim_chordal_tol = 0.0254;
    EXPECT_EQ(RunPage(kReadCommon, DialogScript{})->Text(1073), "0.001");
    ASSERT_TRUE(Run(kReadCommon, DialogScript{}.Type(1073, "0.002")));
    EXPECT_NEAR(GetReadV5Settings()->trim_chordal_tol, 0.0508, 1e-12);
    EXPECT_NEAR(GetReadV4Settings()->trim_chordal_tol, 0.0508, 1e-12);
}

TEST_F(SettingsPages, CancelUndoesThePagesChanges)
{
    EXPECT_FALSE(Run(kReadV5Solids, DialogScript{}.Click(100), rivu::ui::IDCANCEL));
    EXPECT_EQ(GetReadV5Settings()->solid_mode, SM_FACES);
}

// The V5 entity page asks whether the model-based-definition add-in can be
// used: when not, its check is disabled and both the label 202 and the
// check's tooltip say why.
TEST_F(SettingsPages, V5EntityPageSaysWhyTheAddinCannotBeUsed)
{
    using rivu::test::MbdAddin;
    struct Case {
        const char* name;
        MbdAddin addin;
        int host_major;
        int host_minor;
        const char* why;
    };
    const Case cases[] = {
        {"usable", MbdAddin::V2, 14, 0, ""},
        {"no library", MbdAddin::None, 14, 0, "The MBD add-in could not be loaded."},
        {"host too old", MbdAddin::V2, 11, 9, "The host version is too old for the MBD add-in."},
        {"version 1", MbdAddin::V1, 14, 0, "The MBD add-in is too old for this translator."},
        {"no version function", MbdAddin::NoVersion, 14, 0,
         "The MBD add-in is too old for this translator."},
        {"version 3", MbdAddin::V3, 14, 0, "The MBD add-in is too new for this translator."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMbdAddin();
        ASSERT_TRUE(rivu::test::InstallMbdAddin(AppDir(), c.addin));
        host_state().current_version[2] = static_cast<std::uint8_t>(c.host_major);
        host_state().current_version[3] = static_cast<std::uint8_t>(c.host_minor);
        const std::int32_t load_mbd = GetReadV5Settings()->load_mbd;
        const auto page = RunPage(kReadV5Entities, DialogScript{}.Click(507));
        const bool usable = std::string(c.why).empty();
        EXPECT_EQ(page->Find(507)->enabled, usable);
        EXPECT_EQ(page->Text(202), c.why);
        EXPECT_EQ(GetReadV5Settings()->load_mbd, usable ? 1 - load_mbd : load_mbd);
        if (!usable) {
            EXPECT_EQ(page->Find(507)->tooltip, c.why);
            EXPECT_EQ(page->Tooltips().at(507), c.why);
        }
        EXPECT_EQ(mbd_LoadedTable(), nullptr) << "the check's copy of the add-in is released";
    }
    ResetMbdAddin();

    // A code the add-in's check does not give, and no V5 import to ask.
    V5ImportHooks& hooks = v5_import_hooks();
    const std::function<int()> check = hooks.addin_reason;
    for (const std::function<int()>& other :
         {std::function<int()>([] { return 7; }), std::function<int()>()}) {
        hooks.addin_reason = other;
        const auto page = RunPage(kReadV5Entities, DialogScript{});
        EXPECT_FALSE(page->Find(507)->enabled);
        EXPECT_EQ(page->Text(202), "The MBD add-in cannot be used.");
    }
    hooks.addin_reason = check;
}

// The debug page: its own texts, the run-time switches, not in the file.
TEST_F(SettingsPages, DebugPageSetsTheRunTimeSwitches)
{
    ASSERT_TRUE(SetDebugMode(9058));
    ASSERT_TRUE(Run(kDebug, DialogScript{}.Click(210).Click(209).Click(200)));
    EXPECT_EQ(Shown().caption, "Debug");
    EXPECT_EQ(ControlOf(Shown(), 210).text, "Debug solids");
    EXPECT_EQ(ControlOf(Shown(), 209).text, "Use old face import mechanism");
    EXPECT_EQ(GetReadV5Settings()->dbg_solids, 1);
    EXPECT_EQ(GetReadV5Settings()->use_old_face_import, 1);
    EXPECT_EQ(GetDebugSwitches()->dbg_create_info_files, 1);
    EXPECT_EQ(ReadFile(SettingsPath()).find("dbg_solids"), std::string::npos);
    EXPECT_NE(DescribeSettingsPages(true).find("== Debug (CDlgSettingsDebugPanel) ==\n"),
              std::string::npos);
    EXPECT_EQ(DescribeSettingsPages(false).find("Debug solids"), std::string::npos);
}

}  // namespace
