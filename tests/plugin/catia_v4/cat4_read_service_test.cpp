// The working V4 service around a read: the summary put in front of the
// error log, the log copies, the file check and the callbacks.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_read.h"
#include "tests/plugin/catia_v4/cat4_read_fixture.h"

using rivu::test::V4ModelBuilder;

namespace {

// The log's path is taken from the read state at each call, so the tests look where the service
// itself writes.
class Cat4Service : public Cat4ReadTest {
protected:
    std::string ErrorLog() const { return cat4_read_state().error_log; }
};

// Builds the complete text expected at the head of the log, so a test compares every character.
// Only the line and point counts vary and the other kinds are fixed at 0, so it suits models made
// of lines and points alone.
std::string Summary(const std::string& file, const char* mode, const char* factor, int lines,
                    int points)
{
    char counts[1024];
    std::snprintf(counts, sizeof counts,
                  "- Solids                  0 imported,    0 failed\n"
                  "- Volumes                 0\n"
                  "- Skins                   0\n"
                  "- Trimmed surfaces        0\n"
                  "- Parametric surfaces     0\n"
                  "- Lines                %4d\n"
                  "- Arcs                    0\n"
                  "- Conics                  0\n"
                  "- Curves                  0\n"
                  "- Points               %4d\n"
                  "- Polyhedral solids       0\n"
                  "- Polyhedral surfaces     0\n"
                  "- Ditos                   0\n"
                  "- Unknown                 0\n",
                  lines, points);
    // The path is joined as a string and not formatted into counts, so its length cannot cut the
    // summary short.
    return "-{ ReadV4 }-----------------------------------------------------------\n"
           "File: " +
           file + "\n\nSolid Mode: " + mode + "\nScaling factor: " + factor + "\n\n" + counts +
           "\n\nErrors and warnings:\n\n";
}

// The line whose ends coincide still counts as a line, so the summary says 2 although one of them
// is reported as not stored. No callback is set, so the unit 2 is applied unasked and printed with
// six decimals.
TEST_F(Cat4Service, SummaryComesBeforeTheErrorsOfTheRead)
{
    V4ModelBuilder m;
    m.unit(2);
    const int set = m.set(m.master());
    m.point(set, {0, 0, 0});
    m.point(set, {1, 0, 0});
    m.line(set, {0, 0, 0}, {1, 0, 0});
    const int degenerate = m.line(set, {1, 1, 1}, {1, 1, 1});
    ASSERT_EQ(Read(m), 1);
    EXPECT_EQ(ReadFile(ErrorLog()), Summary(path, "Import Solids Faces", "2.000000", 2, 2) +
                                        "line " + std::to_string(degenerate) +
                                        ": its ends are one point: not stored\n\n");
    EXPECT_FALSE(std::filesystem::exists(ErrorLog() + "_file_info"));
}

TEST_F(Cat4Service, SummaryNamesTheSolidMode)
{
    const struct {
        int mode;
        // A mode outside 0 to 2, such as 7, gives an empty text after the label and does not fail
        // the read.
        const char* text;
    } cases[] = {{0, "Import Exact Solid"},
                 {1, "Import Solids Faces"},
                 {2, "Import Solid Edges Only"},
                 {7, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        settings().solid_mode = c.mode;
        // Removes the log of the previous round, so the comparison sees the text of this read
        // alone.
        service().DeleteErrorLog();
        ASSERT_EQ(Read(V4ModelBuilder()), 1);
        // A read without errors leaves a single newline after the summary's last heading.
        EXPECT_EQ(ReadFile(ErrorLog()), Summary(path, c.text, "1.000000", 0, 0) + "\n");
    }
}

// The last argument of CopyLog chooses the result: 1 puts the log in front of the target's old
// text, 0 replaces that text.
TEST_F(Cat4Service, CopyLogAppendsNewestFirstOrReplaces)
{
    const std::string target = folder.File("user.log");
    // No read yet: nothing to copy.
    EXPECT_EQ(service().CopyLog(target.c_str(), 0), -1);
    // The log is written by hand, so its content is known without a read.
    WriteFile(ErrorLog(), "NEW\n");
    WriteFile(target, "OLD\n");
    EXPECT_EQ(service().CopyLog(target.c_str(), 1), 0);
    EXPECT_EQ(ReadFile(target), "NEW\nOLD\n");
    EXPECT_EQ(service().CopyLog(target.c_str(), 0), 0);
    EXPECT_EQ(ReadFile(target), "NEW\n");
    const std::string fresh = folder.File("fresh.log");
    // Putting the log in front of a file that does not exist simply creates it.
    EXPECT_EQ(service().CopyLog(fresh.c_str(), 1), 0);
    EXPECT_EQ(ReadFile(fresh), "NEW\n");
    EXPECT_EQ(service().DeleteErrorLog(), 0);
    EXPECT_FALSE(std::filesystem::exists(ErrorLog()));
    // Deleting a log that is already gone counts as success.
    EXPECT_EQ(service().DeleteErrorLog(), 0);
}

// The content decides and not the extension: text.model is turned down although it is named like a
// model. A path that does not exist has a result of its own, apart from things that exist but are
// not V4 files.
TEST_F(Cat4Service, CheckFileTellsV4FilesFromTheRest)
{
    V4ModelBuilder a("A"), b("B");
    const std::string model = folder.File("a.model");
    const std::string session = folder.File("s.session");
    const std::string text = folder.File("text.model");
    const std::string pipe = folder.File("pipe.model");
    ASSERT_TRUE(a.write(model));
    ASSERT_TRUE(rivu::test::write_v4_session(session, {&a, &b}));
    WriteFile(text, "not a model\n");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        int want;
    } cases[] = {
        {folder.File("missing.model"), kV4FileUnreachable},
        {model, kV4File},
        {session, kV4File},
        {text, kNotAV4File},
        {folder.Path(), kNotAV4File},
        // A pipe is not opened: nobody would write to it.
        {pipe, kNotAV4File},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service().CheckFile(c.path.c_str()), c.want) << c.path;
    }
}

TEST_F(Cat4Service, SettingsAfterCallbacksLeaveNoCallbackSet)
{
    // A static is reachable from the lambda without a capture. It outlives the test, so it is set
    // back to 0 for a repeated run.
    static int questions = 0;
    questions = 0;
    Cat4ReadCallbacks callbacks;
    callbacks.AskScaling = [](bool*, bool, int) { ++questions; };
    service().SetReadCallbacks(&callbacks);
    // The order is the point of the test: handing over the settings drops the callbacks set just
    // before. A unit of 25.4 would otherwise raise the scaling question.
    service().SetReadSettings(GetReadV4Settings());
    V4ModelBuilder m;
    m.unit(25.4);
    path = folder.File("m.model");
    ASSERT_TRUE(m.write(path));
    // Reads through the service directly, because the fixture's Read would set callbacks again.
    ASSERT_EQ(service().Read(path.c_str()), 1);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(service().GetReadSettings(), GetReadV4Settings());
}

TEST_F(Cat4Service, ReadOutcomeSaysWhatDidNotCome)
{
    V4ModelBuilder m;
    const int set = m.set(m.master());
    m.point(set, {0, 0, 0});
    m.add_entity(set, 85, 0, {});
    std::vector<double> bad = {1, 2};  // a curve block too short for its header
    m.add_entity(set, 3, 0, bad);
    // Lost entities do not fail the read, which still returns 1 with an empty refusal. The
    // shortfall text is what tells the caller about them.
    ASSERT_EQ(Read(m), 1);
    EXPECT_EQ(GetV4ReadOutcome().refusal, "");
    EXPECT_EQ(GetV4ReadOutcome().shortfall,
              "1 curve not imported: the plug-in could not put it in standard form; 1 entity of "
              "unknown type not imported: type 85");
}

}  // namespace
