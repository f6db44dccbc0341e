/*
 * Drives the plug-in through the functions the host calls and checks what they leave behind: the
 * settings file, the host's pages and hooks, and the dialogs and boxes recorded by the scripted
 * user interface. Most tests open a session with m_open, act, and end it with m_close. A setting
 * that must be there at start-up is first saved in a session of its own, after which the state in
 * memory is reset so that the next m_open has to read the file. The settings window tests build on
 * this to start with a known debug number.
 */
#include "plugin/shell/entry_points.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/host/host_app.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/named_streams.h"
#include "plugin/shell/read_drivers.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_dialog.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using rivu::ui::RecordKind;

class EntryPoints : public ShellTest {
protected:
    // The value of a key in the settings file as written ("key=value").
    std::string FileValue(const std::string& section, const std::string& key) const
    {
        const std::string text = ReadFile(SettingsPath());
        const std::size_t begin = text.find(section + " {");
        // The search starts at the section's opening, because the same key, such as solid_mode,
        // occurs in more than one block.
        const std::size_t at = text.find("\n  " + key + "=", begin);
        // A key absent from the rest of the file gives npos, and one found in a later block lies
        // behind this block's closing brace; both compare greater than the brace's position and
        // count as missing.
        if (begin == std::string::npos || at > text.find("\n}", begin)) return "<missing>";
        // The 4 covers the line break, two spaces and the equals sign. For load_mbd, with 8
        // characters, the value starts 12 characters after the match.
        const std::size_t start = at + 4 + key.size();
        return text.substr(start, text.find('\n', start) - start);
    }

    // The settings file of an earlier session, with one key changed.
    void SaveEarlierSession(const std::string& section, const std::string& key,
                            const std::string& value)
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(m_open(), 0);
        char why[256];
        ASSERT_EQ(cat_SetSetting((section + "." + key).c_str(), value.c_str(), why, sizeof why), 0)
            << why;
        ASSERT_EQ(m_close(), 0);
        // Memory goes back to the defaults while the file keeps the changed value, so a later
        // m_open shows whether the file is really read. The records are cleared so that this
        // session's output is not counted in the test.
        ResetSettings();
        ResetShell();
        SetAppDir(AppDir());
        ui->ClearRecords();
    }
};

TEST_F(EntryPoints, OpenWritesEverySettingAtItsDefault)
{
    ASSERT_EQ(m_open(), 0);
    const std::string text = ReadFile(SettingsPath());
    // Every key is written: one line per key of the four blocks.
    int keys = 0;
    // Counts equals signs, which equals the number of keys only as long as no default value
    // contains one.
    for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) {
        ++keys;
    }
    // The sum is 96. A key added to one block changes that block's term here.
    EXPECT_EQ(keys, 20 + 31 + 42 + 3);
    EXPECT_EQ(FileValue("main", "config_file_version"), "2");
    EXPECT_EQ(FileValue("readv5", "load_mbd"), "true");
    // Enumeration values are written as quoted names, while numbers and truth values stand without
    // quotes.
    EXPECT_EQ(FileValue("readv5", "solid_degraded_mode"), "\"SDM_STITCH_SOLID_FACES\"");
    EXPECT_EQ(FileValue("writev4", "nurbs_conv_tol"), "0.001");
    EXPECT_EQ(FileValue("readv5", "color_mbd"), "7");
    EXPECT_EQ(m_close(), 0);
}

TEST_F(EntryPoints, OpenReadsBackAChangedSetting)
{
    SaveEarlierSession("readv5", "solid_mode", "SM_SOLID");
    // Still the default: before m_open the changed value exists only in the file.
    EXPECT_EQ(GetReadV5Settings()->solid_mode, SM_FACES);
    ASSERT_EQ(m_open(), 0);
    EXPECT_EQ(GetReadV5Settings()->solid_mode, SM_SOLID);
    // The value read is written again under its name, so opening does not put the default back
    // into the file.
    EXPECT_EQ(FileValue("readv5", "solid_mode"), "\"SM_SOLID\"");
    // The V4 service and the V5 import see the blocks that were read.
    EXPECT_EQ(GetV4Service()->GetReadSettings(), GetReadV4Settings());
    EXPECT_EQ(GetV4Service()->GetWriteSettings(), GetWriteV4Settings());
    EXPECT_EQ(cat5_ReadSettings(), GetReadV5Settings());
    EXPECT_EQ(SettingsPointer(), GetMainSettings());
    m_close();
}

TEST_F(EntryPoints, OpenWithoutV4PluginInstallsTheEmptyServiceAndWarnsOnceWhereV4IsAsked)
{
    ASSERT_EQ(m_open(), 0);
    // Nothing said at start-up: most sessions never ask for V4.
    EXPECT_TRUE(Boxes().empty());
    ICat4ExportIntf* v4 = GetV4Service();
    ASSERT_NE(v4, nullptr);
    EXPECT_NE(dynamic_cast<CCat4ExportsDummy*>(v4), nullptr);
    WriteFile(folder.File("part.model"), "not really a model");
    // An existing file, a missing one and an empty path get the same answer from the empty
    // service.
    for (const std::string& path :
         {folder.File("part.model"), folder.File("missing.model"), std::string()}) {
        EXPECT_EQ(v4->CheckFile(path.c_str()), kNotAV4File) << path;
    }
    // Opening a file the V4 side would read says it, once a session.
    for (int i = 0; i < 2; ++i) cat_DoImport(folder.File("part.model").c_str(), 0);
    // Two imports were made, so a warning given on each of them would be counted as 2.
    int warnings = 0;
    for (const rivu::ui::Record& box : Boxes()) {
        // Boxes with other captions are passed over, so that messages of the import itself do not
        // disturb the count.
        if (box.caption != "CATIA V4 plug-in") continue;
        ++warnings;
        EXPECT_EQ(box.text,
                  "The CATIA V4 plug-in could not be loaded from the host's chooks folder.\n"
                  "CATIA V4 files can neither be read nor written in this session.");
        EXPECT_EQ(box.type, rivu::ui::MB_ICONWARNING);
    }
    EXPECT_EQ(warnings, 1);
    m_close();
}

TEST_F(EntryPoints, OpenAddsTheTreePageAndCloseRemovesIt)
{
    ASSERT_EQ(m_open(), 0);
    ASSERT_NE(cat_CatiaTreePage(), nullptr);
    EXPECT_EQ(cat_CatiaTreePage()->Title(), "CATIA Tree");
    EXPECT_EQ(host_op_manager_page_count(), 1);
    EXPECT_EQ(m_close(), 0);
    // Closing must clear the plug-in's own pointer as well as the host's list, or the pointer
    // would outlive the page's registration.
    EXPECT_EQ(cat_CatiaTreePage(), nullptr);
    EXPECT_EQ(host_op_manager_page_count(), 0);
}

TEST_F(EntryPoints, NoTreePageWhenTheSettingIsOff)
{
    SaveEarlierSession("readv5", "show_opmng_page", "false");
    ASSERT_EQ(m_open(), 0);
    // Both sides are checked: no page object is made and none is registered with the host.
    EXPECT_EQ(cat_CatiaTreePage(), nullptr);
    EXPECT_EQ(host_op_manager_page_count(), 0);
    m_close();
}

TEST_F(EntryPoints, NotificationsReachTheTreePage)
{
    ASSERT_EQ(m_open(), 0);
    {
        // The inner block destroys the stream object before the first notification is sent.
        std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile(kCatiaTreeStream, 1));
        stream->Write(std::vector<uint8_t>{'<', 't', '/', '>'});
    }
    // The tree text is already in the stream, yet code 7 does not bring it onto the page; code 6
    // below does.
    EXPECT_EQ(m_notify(7), 0);
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), nullptr);

    EXPECT_EQ(m_notify(6), 0);
    ASSERT_NE(cat_CatiaTreePage()->ShownTree(), nullptr);
    EXPECT_EQ(*cat_CatiaTreePage()->ShownTree(), "<t/>");

    // Code 34 takes the tree off the page but leaves the text in the page state.
    EXPECT_EQ(m_notify(34), 0);
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), nullptr);
    ASSERT_NE(catia_tree_page_state().tree, nullptr);  // kept for the page
    EXPECT_EQ(*catia_tree_page_state().tree, "<t/>");

    // Code 7 does not show the kept text again either.
    EXPECT_EQ(m_notify(7), 0);
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), nullptr);
    m_close();
}

TEST_F(EntryPoints, VersionNeedsNoOpen)
{
    EXPECT_EQ(m_version(), 1400);
    EXPECT_EQ(m_main(), 0);
    EXPECT_TRUE(ui->Records().empty());
    char text[32];
    EXPECT_EQ(cat_GetVersionText(text, sizeof text), 7);
    EXPECT_STREQ(text, "3.3.1.2");
    char small[4];
    // Four bytes take three characters and the terminator. A result of 7, not below the buffer
    // size of 4, tells the caller that the text was cut.
    EXPECT_EQ(cat_GetVersionText(small, sizeof small), 7);
    EXPECT_STREQ(small, "3.3");
    // A null buffer of size 0 is allowed and serves to ask for the length.
    EXPECT_EQ(cat_GetVersionText(nullptr, 0), 7);
}

// Starts each test in an open session whose saved debug number equals the default unlock value, so
// that the keys held down decide what mcxintf_Settings does.
class SettingsEntry : public EntryPoints {
protected:
    void SetUp() override
    {
        EntryPoints::SetUp();
        // This must come before m_open, which loads the number from the file. The records are
        // cleared last, so tests see only what they cause themselves.
        SaveEarlierSession("main", "dbgm_magic_number", "9058");
        ASSERT_EQ(m_open(), 0);
        ui->ClearRecords();
    }
    void TearDown() override
    {
        // The session is closed before the base fixture is taken down, the reverse of SetUp.
        m_close();
        EntryPoints::TearDown();
    }

    std::vector<rivu::ui::Record> Sheets() const
    {
        std::vector<rivu::ui::Record> sheets;
        for (const auto& record : ui->RecordsOf(RecordKind::Dialog)) {
            // Other dialogs are recorded under the same kind, so the sheet is picked by its
            // recorded text.
            if (record.text == "CSettingsDialog") sheets.push_back(record);
        }
        return sheets;
    }
    bool SheetHasDebugPage() const
    {
        // Looks at the first sheet only. at(0) throws when none was shown, so the callers assert
        // the number of sheets first.
        const std::vector<rivu::ui::Record> sheets = Sheets();
        for (const auto& control : sheets.at(0).controls) {
            if (control.id != CSettingsDialog::kPageTree) continue;
            for (const auto& page : control.items) {
                if (page.text == "Debug") return true;
            }
        }
        return false;
    }
};

TEST_F(SettingsEntry, CtrlWithTheUnlockValueOpensTheDebugWindowOnly)
{
    // Ctrl with the matching number opens the modeless window in place of the sheet, not in
    // addition to it.
    ui->SetKeyHeld(rivu::win::VK_CONTROL, true);
    EXPECT_EQ(mcxintf_Settings(), 0);
    EXPECT_TRUE(IsDebugMode());
    const auto windows = ui->RecordsOf(RecordKind::Modeless);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].text, "DlgDebug");
    EXPECT_TRUE(Sheets().empty());
}

TEST_F(SettingsEntry, CtrlWithAWrongValueDoesNothing)
{
    char why[128];
    // The unlock value keeps its default, so 1234 no longer matches. The refusal is silent: no
    // box, window or sheet is recorded.
    ASSERT_EQ(cat_SetSetting("main.dbgm_magic_number", "1234", why, sizeof why), 0);
    ui->SetKeyHeld(rivu::win::VK_CONTROL, true);
    EXPECT_EQ(mcxintf_Settings(), 0);
    EXPECT_FALSE(IsDebugMode());
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(SettingsEntry, ShiftUnlocksTheDebugPageAndShowsTheSheet)
{
    // Shift uses the same number as Ctrl but leads to the sheet, which gains the Debug page.
    ui->SetKeyHeld(rivu::win::VK_SHIFT, true);
    EXPECT_EQ(mcxintf_Settings(), 0);
    EXPECT_TRUE(IsDebugMode());
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0].caption, "CATIA import/export settings");
    EXPECT_TRUE(SheetHasDebugPage());
    EXPECT_TRUE(ui->RecordsOf(RecordKind::Modeless).empty());
}

TEST_F(SettingsEntry, NoKeyShowsTheSheetWithoutDebugPage)
{
    EXPECT_EQ(mcxintf_Settings(), 0);
    // The saved number alone does not open debug mode, although it matches; a key must be held.
    EXPECT_FALSE(IsDebugMode());
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_FALSE(SheetHasDebugPage());
    // The import options entry shows the same kind of sheet, which raises the count from 1 to 2.
    EXPECT_TRUE(cat_DoImportOptionsDialog());
    EXPECT_EQ(Sheets().size(), 2u);
}

TEST_F(EntryPoints, ViewLogOpensTheUserLogInTheHostEditor)
{
    ASSERT_EQ(m_open(), 0);
    std::vector<std::string> edited;
    // The hook takes the place of the host's editor and only collects the paths. It refers to the
    // local vector, which must therefore exist when the entry is called.
    host_hooks().edit_file = [&](const char* path) { edited.emplace_back(path); };
    EXPECT_EQ(mcxintf_ViewLog(), 0);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], DataDir() + "zendrix5.log");
    m_close();
}

TEST_F(EntryPoints, HelpOpensTheShippedFileThroughTheService)
{
    WriteFile(AppDir() + "chooks/zendrix5_help.html", "<html></html>");
    ASSERT_EQ(m_open(), 0);
    // Drops whatever start-up recorded, leaving only the effects of the help call.
    ui->ClearRecords();
    EXPECT_EQ(mcxintf_Help(), 0);
    const auto opened = ui->RecordsOf(RecordKind::OpenDocument);
    ASSERT_EQ(opened.size(), 1u);
    // The service gets the resolved path, so the expected one is made canonical too; canonical
    // needs the file to exist.
    EXPECT_EQ(std::filesystem::path(opened[0].text),
              std::filesystem::canonical(AppDir() + "chooks/zendrix5_help.html"));
    EXPECT_TRUE(Boxes().empty());
    m_close();
}

TEST_F(EntryPoints, NoExceptionReachesTheHost)
{
    ASSERT_EQ(m_open(), 0);
    ui->ClearRecords();
    host_hooks().edit_file = [](const char*) { throw std::runtime_error("editor crashed"); };
    // The result is 0 although the hook throws, so the box is the only sign of the failure.
    EXPECT_EQ(mcxintf_ViewLog(), 0);
    ExpectOneBox("CATIA translator", "Internal error in mcxintf_ViewLog: editor crashed",
                 rivu::ui::MB_ICONERROR);
    m_close();
}

TEST_F(EntryPoints, SetSettingChecksNameAndValue)
{
    ASSERT_EQ(m_open(), 0);
    struct Case {
        const char* name;
        const char* value;
        int result;
        const char* reason;
    };
    // The cases share one session, and only the first is accepted. The rest cover a name without a
    // key, an unknown key, a bad number, a bad enumeration name and a null value.
    const Case cases[] = {
        {"readv5.load_mbd", "false", 0, ""},
        {"readv5", "true", -1, "a setting is named section.key and needs a value"},
        {"readv5.no_such_key", "1", -1, "unknown setting readv5.no_such_key"},
        {"readv4.axis_level", "twelve", -1, "invalid integer value for option 'axis_level'"},
        {"readv4.solid_mode", "SM_ALL", -1,
         "'SM_ALL' is not one of SM_SOLID, SM_FACES or SM_EDGES"},
        {"readv4.load_faces", nullptr, -1, "a setting is named section.key and needs a value"},
    };
    for (const Case& c : cases) {
        // The filler shows that why is written in each case: success replaces it with an empty
        // string.
        char why[256] = "unchanged";
        EXPECT_EQ(cat_SetSetting(c.name, c.value, why, sizeof why), c.result) << c.name;
        EXPECT_STREQ(why, c.reason) << c.name;
    }
    EXPECT_EQ(GetReadV5Settings()->load_mbd, 0);
    // An accepted change reaches the file at once, before m_close.
    EXPECT_EQ(FileValue("readv5", "load_mbd"), "false");
    // "twelve" was refused, so axis_level still has its earlier value.
    EXPECT_EQ(GetReadV4Settings()->axis_level, 249);
    m_close();
}

TEST_F(EntryPoints, SettingsTextShowsTheFourBlocks)
{
    ASSERT_EQ(m_open(), 0);
    // The first call only asks for the length. The second passes one byte more, for the
    // terminator, and must return the same length.
    const int length = cat_GetSettingsText(nullptr, 0);
    ASSERT_GT(length, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(cat_GetSettingsText(text.data(), length + 1), length);
    // Cuts off the terminator, which would otherwise count as a character in the comparison with
    // the file.
    text.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(text, ReadFile(SettingsPath()));
    m_close();
}

}  // namespace
