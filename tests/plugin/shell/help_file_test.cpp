/*
 * Checks how the help entry of the message file is turned into a path and opened. ResolveHelpFile
 * sorts a relative path into found, refused or missing, and cat_OpenHelpFile acts on that: it
 * hands the file to the user interface service or shows a box. The fixture puts one help file
 * inside the installation folder and one outside it, so that paths leading out have a real target.
 */
#include "plugin/shell/help_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/shell/mc_tools.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using rivu::ui::RecordKind;
using Status = HelpFile::Status;

class Help : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        WriteFile(AppDir() + "chooks/help.html", "<html></html>");
        WriteFile(folder.File("outside.html"), "<html>elsewhere</html>");
        mc_tools_Init();
    }

    // A message file whose help entry is text.
    void UseHelpEntry(const std::string& text)
    {
        // The reset allows a test to switch entries midway: the next lookup then sees the newly
        // written file. Message 10 of cat_rw5 is the entry cat_OpenHelpFile uses.
        ResetMessageFile();
        SetMessageFileFolder(AppDir() + "chooks");
        MessageFileWriter().Section("cat_rw5").Message(10, text).WriteTo(AppDir() + "chooks");
    }

    std::string Canonical(const std::string& path) const { return fs::canonical(path).string(); }
};

TEST_F(Help, PathsInsideTheInstallationAreFound)
{
    const std::string found = Canonical(AppDir() + "chooks/help.html");
    // Backslashes, a leading dot and doubled separators all lead to one canonical path.
    for (const char* relative :
         {"chooks/help.html", "chooks\\help.html", "./chooks/help.html", "chooks//help.html"}) {
        const HelpFile help = ResolveHelpFile(AppDir(), relative);
        EXPECT_EQ(help.status, Status::Found) << relative;
        EXPECT_EQ(help.path, found) << relative;
    }
}

TEST_F(Help, PathsLeavingTheInstallationAreRefused)
{
    // Both links lie inside the installation by name but point out of it, so comparing the text of
    // the path would not be enough; the links must be followed.
    fs::create_symlink(folder.File("outside.html"), AppDir() + "chooks/link.html");
    fs::create_directory_symlink(folder.Path(), AppDir() + "chooks/up");
    // Besides climbing and absolute paths, the list holds drive and server forms, which are
    // refused on each platform, and the installation folder itself as "." or an empty path.
    const char* refused[] = {
        "../outside.html",
        "chooks/../../outside.html",
        "chooks\\..\\..\\outside.html",
        "/etc/passwd",
        "\\etc\\passwd",
        "C:\\help.html",
        "c:help.html",
        "//server/share/help.html",
        "chooks/link.html",
        "chooks/up/outside.html",
        ".",
        "",
    };
    for (const char* relative : refused) {
        const HelpFile help = ResolveHelpFile(AppDir(), relative);
        EXPECT_EQ(help.status, Status::Refused) << relative;
        // A refused path comes back exactly as given, so the message can show what the entry said.
        EXPECT_EQ(help.path, relative);
    }
}

TEST_F(Help, MissingFilesAndFoldersAreNotFound)
{
    // A folder counts as missing, since only a file can be opened.
    for (const char* relative : {"chooks/none.html", "chooks", "nothing/help.html"}) {
        const HelpFile help = ResolveHelpFile(AppDir(), relative);
        EXPECT_EQ(help.status, Status::Missing) << relative;
        // A missing file may have no canonical form, so the path is the plain join of folder and
        // entry.
        EXPECT_EQ(help.path, AppDir() + relative);
    }
    // Without an installation folder nothing is found; the path is not tried against the working
    // directory.
    EXPECT_EQ(ResolveHelpFile("", "chooks/help.html").status, Status::Missing);
}

TEST_F(Help, OpensTheFileThroughTheService)
{
    UseHelpEntry("chooks/help.html");
    EXPECT_EQ(cat_OpenHelpFile(), 0);
    const auto opened = ui->RecordsOf(RecordKind::OpenDocument);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, Canonical(AppDir() + "chooks/help.html"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Help, RefusedPathIsReportedAndNotOpened)
{
    UseHelpEntry("../outside.html");
    EXPECT_EQ(cat_OpenHelpFile(), 0);
    EXPECT_TRUE(ui->RecordsOf(RecordKind::OpenDocument).empty());
    ExpectOneBox("Error",
                 "The following help file was not opened because it does not lie in the "
                 "installation folder:\n../outside.html",
                 rivu::ui::MB_ICONWARNING);
}

TEST_F(Help, MissingOrUnshownFileGivesTheErrorBox)
{
    UseHelpEntry("chooks/none.html");
    cat_OpenHelpFile();
    UseHelpEntry("chooks/help.html");
    // Here the file exists but the service reports that it could not show it. The same text
    // appears, this time with the canonical path.
    ui->QueueOpenDocument(false);
    cat_OpenHelpFile();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "The following help file could not be found:\n" + AppDir() + "chooks/none.html");
    EXPECT_EQ(boxes[1].text, "The following help file could not be found:\n" +
                                 Canonical(AppDir() + "chooks/help.html"));
    EXPECT_EQ(boxes[1].type, rivu::ui::MB_ICONWARNING);
}

TEST_F(Help, NoEntryOrAnEmptyOneDoesNothing)
{
    UseHelpEntry("");
    cat_OpenHelpFile();
    // The second half has a message file without message 10. The absent entry must not be taken
    // for a path, so no box appears.
    ResetMessageFile();
    SetMessageFileFolder(AppDir() + "chooks");
    MessageFileWriter().Section("cat_rw5").Message(11, "other").WriteTo(AppDir() + "chooks");
    cat_OpenHelpFile();
    EXPECT_TRUE(ui->Records().empty());
}

}  // namespace
