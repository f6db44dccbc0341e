// The V4 write driver with the V4 service stood in by a recorder: the
// target asked for or given, its ".model" extension, the name the service
// is handed, the replace question, the remembered folder, the comment file
// and the refusal when no V4 plug-in is there.
#include "plugin/shell/write_v4_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_state.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/v4_service.h"
#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/v4_host_dir.h"

namespace {

namespace fs = std::filesystem;

// The V4 service as the driver sees it: what it was handed, and a file
// written where the V4 side would write it.
class RecordingService : public CCat4ExportsDummy {
public:
    int Write(const char* name) override
    {
        names.push_back(name);
        comment.clear();
        if (callbacks.ReadComment != nullptr) callbacks.ReadComment(comment);
        if (refuse) return 0;
        // As the export names the file: one ".model" taken off, one added.
        std::string file = name;
        if (file.size() > 6 && file.substr(file.size() - 6) == ".model")
            file.resize(file.size() - 6);
        std::ofstream(file + ".model") << "written";
        return 1;
    }
    void SetWriteCallbacks(const Cat4WriteCallbacks* given) override
    {
        callbacks = given != nullptr ? *given : Cat4WriteCallbacks();
    }

    bool refuse = false;  // the V4 side writes nothing
    std::vector<std::string> names;
    Cat4WriteCallbacks callbacks;
    std::string comment;
};

class WriteDriver : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithSettingsFile();
        write_driver_state().reset();
    }

    void TearDown() override
    {
        write_driver_state().reset();
        ShellTest::TearDown();
    }

    // The stand-in V4 plug-in in the host's chooks folder, with the
    // recorder as the working service behind it.
    void InstallService()
    {
        fs::create_symlink(rivu::test::v4_standin_library(), AppDir() + "chooks/CATIAv4Plugin.so");
        SetCat4Exports(&service);
        cat_InitV4Plugin();
        ASSERT_EQ(GetV4Service(), &service);
        ui->ClearRecords();
    }

    std::string Out(const std::string& name) const { return folder.File("out/" + name); }

    RecordingService service;
};

TEST_F(WriteDriver, TheTargetKeepsOrGetsItsModelExtension)
{
    struct Case {
        const char* given;
        const char* name;     // handed to the V4 service
        const char* written;  // the file there afterwards
    };
    const Case cases[] = {
        {"part", "part", "part.model"},
        {"part.model", "part", "part.model"},
        {"part.MODEL", "part", "part.MODEL"},
        {"part.Model", "part", "part.Model"},
        {"part.igs", "part.igs", "part.igs.model"},
        {"part.txt", "part.txt", "part.txt.model"},
        {"my part.v2.model", "my part.v2", "my part.v2.model"},
        // Handed whole: the V4 side takes one ".model" off what it is given.
        {"x.model.model", "x.model.model", "x.model.model"},
    };
    InstallService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        folder.Empty();
        fs::create_directories(folder.File("out"));
        service.names.clear();
        EXPECT_EQ(cat_DoExport(Out(c.given).c_str()), 1);
        ASSERT_EQ(service.names.size(), 1u);
        EXPECT_EQ(service.names[0], Out(c.name));
        EXPECT_EQ(write_driver_state().target, Out(c.written));
        EXPECT_TRUE(fs::exists(Out(c.written)));
        EXPECT_EQ(fs::directory_iterator(folder.File("out"))->path().filename(), c.written);
    }
    // Nothing was asked.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WriteDriver, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    InstallService();
    fs::create_directories(folder.File("out"));
    std::ofstream(Out("part.model")) << "old";
    for (const int answer : {rivu::ui::IDNO, rivu::ui::IDYES}) {
        SCOPED_TRACE(answer);
        ui->ClearRecords();
        service.names.clear();
        ui->QueueMessageBoxAnswer(answer);
        cat_DoExport(Out("part").c_str());
        ExpectOneBox("CATIA V4 export", "The file already exists.\nDo you want to replace it?",
                     rivu::ui::MB_ICONWARNING | rivu::ui::MB_YESNO);
        EXPECT_EQ(service.names.size(), answer == rivu::ui::IDYES ? 1u : 0u);
        EXPECT_EQ(write_driver_state().result, answer == rivu::ui::IDYES ? 1 : 0);
        EXPECT_EQ(ReadFile(Out("part.model")), answer == rivu::ui::IDYES ? "written" : "old");
    }
}

TEST_F(WriteDriver, AWriteTheV4SideRefusedIsNotReportedAsDone)
{
    InstallService();
    service.refuse = true;
    fs::create_directories(folder.File("out"));
    // An older file of the V4 side's own name is neither taken for the new
    // one nor moved onto the target.
    std::ofstream(Out("part.model")) << "old";
    ui->QueueMessageBoxAnswer(rivu::ui::IDYES);
    EXPECT_EQ(cat_DoExport(Out("part.MODEL").c_str()), 0);
    EXPECT_EQ(write_driver_state().reason, "the CATIA V4 side did not write the file");
    EXPECT_EQ(ReadFile(Out("part.model")), "old");
    EXPECT_FALSE(fs::exists(Out("part.MODEL")));
}

TEST_F(WriteDriver, TheChosenFolderIsRememberedWhenTheSettingSaysSo)
{
    InstallService();
    fs::create_directories(folder.File("out"));
    for (const int use_last : {0, 1}) {
        SCOPED_TRACE(use_last);
        GetMainSettings()->write_use_last_path = use_last;
        GetMainSettings()->write_file_path = "/before/";
        ASSERT_TRUE(SaveSettingsFile());
        ui->QueueSaveFile(Out("chosen"));
        ASSERT_EQ(cat_DoExport(nullptr), 1);
        const std::string expected = use_last != 0 ? folder.File("out") + "/" : "/before/";
        EXPECT_EQ(GetMainSettings()->write_file_path, expected);
        // Written to the settings file too.
        EXPECT_NE(ReadFile(SettingsPath()).find(expected), std::string::npos);
        EXPECT_TRUE(fs::exists(Out("chosen.model")));
    }
    // A path given by the caller is not remembered.
    GetMainSettings()->write_file_path = "/before/";
    ASSERT_EQ(cat_DoExport(Out("given").c_str()), 1);
    EXPECT_EQ(GetMainSettings()->write_file_path, "/before/");
}

TEST_F(WriteDriver, CancelWritesNothing)
{
    InstallService();
    ui->QueueSaveFile(std::nullopt);
    EXPECT_EQ(mcxintf_Write(), 0);
    EXPECT_TRUE(service.names.empty());
    EXPECT_EQ(write_driver_state().result, 0);
    EXPECT_EQ(write_driver_state().reason, "cancelled");
}

TEST_F(WriteDriver, WithoutAV4PluginNothingIsAskedOrWritten)
{
    cat_InitV4Plugin();  // no plug-in in the chooks folder
    ui->ClearRecords();
    ui->QueueSaveFile(Out("never"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(cat_DoExport(nullptr), 0);
        char why[100] = {};
        EXPECT_EQ(cat_GetLastWriteResult(why, sizeof why), 0);
        EXPECT_STREQ(why, "CATIA V4 support is not installed");
        EXPECT_TRUE(ui->RecordsOf(rivu::ui::RecordKind::SaveFile).empty());
        EXPECT_EQ(ui->PendingAnswers(), 1u);
        // The missing plug-in is said once in a session.
        ExpectOneBox("CATIA V4 plug-in",
                     "The CATIA V4 plug-in could not be loaded from the host's chooks folder.\n"
                     "CATIA V4 files can neither be read nor written in this session.",
                     rivu::ui::MB_ICONWARNING);
    }
    EXPECT_FALSE(fs::exists(Out("never.model")));
}

TEST_F(WriteDriver, TheCommentIsTheCommentFileInLinesOf80Characters)
{
    const std::string blanks77(77, ' ');
    const std::string line100 = std::string(79, 'a') + std::string(21, 'b');
    struct Case {
        const char* what;
        std::string file;
        std::string comment;
    };
    const Case cases[] = {
        {"two lines", "ABC\nDEF\n", "ABC" + blanks77 + "DEF" + blanks77},
        {"a line of 100 characters", line100 + "\n",
         std::string(79, 'a') + " " + std::string(21, 'b') + std::string(59, ' ')},
        {"a last line without its end", "ABC\nDEF", "ABC" + blanks77 + "DEF" + blanks77},
        {"an empty file", "", ""},
        {"an empty line", "\nX\n", std::string(80, ' ') + "X" + std::string(79, ' ')},
        {"lines ended by CR LF", "ABC\r\nDEF\r\n", "ABC" + blanks77 + "DEF" + blanks77},
        // A line of exactly 79 characters is one comment line, not two.
        {"a line of 79 characters", std::string(79, 'c') + "\n", std::string(79, 'c') + " "},
    };
    GetMainSettings()->write_add_comment = 1;
    GetMainSettings()->write_comment_file_path = folder.File("comment.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder.File("comment.txt"), c.file);
        std::string comment = "left over";
        cat_ReadCommentFile(comment);
        EXPECT_EQ(comment, c.comment);
        EXPECT_EQ(comment.size() % 80, 0u);
    }
}

TEST_F(WriteDriver, NoCommentWhenCommentsAreOffOrTheFileIsMissing)
{
    WriteFile(folder.File("comment.txt"), "ABC\n");
    GetMainSettings()->write_comment_file_path = folder.File("comment.txt");
    GetMainSettings()->write_add_comment = 0;
    std::string comment = "left over";
    cat_ReadCommentFile(comment);
    EXPECT_EQ(comment, "");
    GetMainSettings()->write_add_comment = 1;
    GetMainSettings()->write_comment_file_path = folder.File("missing.txt");
    comment = "left over";
    cat_ReadCommentFile(comment);
    EXPECT_EQ(comment, "");
}

TEST_F(WriteDriver, TheServiceIsHandedTheCommentReader)
{
    InstallService();
    WriteFile(folder.File("comment.txt"), "HELLO\n");
    GetMainSettings()->write_add_comment = 1;
    GetMainSettings()->write_comment_file_path = folder.File("comment.txt");
    fs::create_directories(folder.File("out"));
    ASSERT_EQ(cat_DoExport(Out("part").c_str()), 1);
    EXPECT_EQ(service.comment, "HELLO" + std::string(75, ' '));
}

}  // namespace
