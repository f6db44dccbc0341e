// The host document around a command, run as a user runs the program: a
// path that can be no document says what it is, an empty or cut file is not
// a host document, and a run killed before its first save leaves no file
// under the document's name.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_paths.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;
using rivu::test::ProgramOutcome;

const std::string kProgram = rivu_binary_dir() + "/app/rivuduzod";

class HostSessionRun : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(scratch_.File("docs")); }

    ProgramOutcome Run(const std::vector<std::string>& args) const
    {
        return rivu::test::RunProgram(kProgram, args, {"RIVU_DATA_HOME=" + scratch_.File("home")},
                                      scratch_.File("out"), scratch_.File("err"));
    }

    std::string Part(const std::string& name, rivu_test::V5PartSpec spec) const
    {
        return scratch_.Write(name, rivu_test::WriteV5Part(spec));
    }

    std::string Doc(const std::string& name) const { return scratch_.File("docs/" + name); }

    ScratchFolder scratch_;
};

// A link to a device, or a pipe, given as the document: refused with what
// it is, by every command, and nothing is read or written through it.
TEST_F(HostSessionRun, ADocumentThatIsNoRegularFileSaysWhatItIs)
{
    const std::string part = Part("Cube.CATPart", rivu_test::CubePart());
    fs::create_symlink("/dev/null", Doc("null.rvd"));
    ASSERT_EQ(::mkfifo(Doc("pipe.rvd").c_str(), 0600), 0);
    struct Case {
        std::string doc;
        std::string reason;
    };
    const Case cases[] = {
        {Doc("null.rvd"), "it is a device, not a regular file"},
        {Doc("pipe.rvd"), "it is a pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"import", part, "--doc", c.doc},
              std::vector<std::string>{"contents", "--doc", c.doc}}) {
            const ProgramOutcome run = Run(args);
            EXPECT_EQ(run.status, 1) << args[0] << " " << c.doc;
            EXPECT_EQ(run.err,
                      "rivuduzod: the document " + c.doc + " cannot be used: " + c.reason + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

// Only a whole document is shown: an empty file or one cut short is said to
// be no host document (exit status 1). An import takes an empty file as a
// new document, as its first file replaces what a document holds.
TEST_F(HostSessionRun, AnEmptyOrCutFileIsNoHostDocument)
{
    const std::string part = Part("Cube.CATPart", rivu_test::CubePart());
    const std::string whole = Doc("whole.rvd");
    ASSERT_EQ(Run({"import", part, "--doc", whole}).status, 0);
    const std::string bytes = scratch_.Read("docs/whole.rvd");
    ASSERT_GT(bytes.size(), 4096u);
    struct Case {
        std::size_t length;
        std::string reason;
    };
    const Case cases[] = {
        {0, "not a host document: the file is empty"},
        {16, "not a host document, or a damaged one"},   // the SQLite mark alone
        {100, "not a host document, or a damaged one"},  // the database header
        {bytes.size() / 2, "not a host document, or a damaged one"},
    };
    for (const Case& c : cases) {
        const std::string cut = scratch_.Write("docs/cut.rvd", bytes.substr(0, c.length));
        const ProgramOutcome run = Run({"contents", "--doc", cut});
        EXPECT_EQ(run.status, 1) << c.length;
        EXPECT_EQ(run.err.rfind("rivuduzod: " + cut + ": " + c.reason, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << c.length;
        EXPECT_EQ(scratch_.Read("docs/cut.rvd"), bytes.substr(0, c.length));
    }
    const std::string empty = scratch_.Write("docs/empty.rvd", "");
    const ProgramOutcome imported = Run({"import", part, "--doc", empty});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Run({"contents", "--doc", empty}).status, 0);
}

// An import killed (kill -9) while it waits on a question, after it took the
// document's lock and before it saved: no file is left under the document's
// name, and the next import makes the document and leaves nothing else.
TEST_F(HostSessionRun, AnImportKilledBeforeItsFirstSaveLeavesNoDocument)
{
    rivu_test::V5PartSpec spec = rivu_test::CubePart();
    spec.release = 40;  // a release the reader does not know: the user is asked
    const std::string part = Part("Later.CATPart", spec);
    const std::string doc = Doc("new.rvd");
    const std::string out = scratch_.File("out");
    const std::string data_home = scratch_.File("home");

    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The question waits on a standard input that stays open and empty.
        ::dup2(input[0], 0);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(o, 2);
        ::setenv("RIVU_DATA_HOME", data_home.c_str(), 1);
        ::execl(kProgram.c_str(), kProgram.c_str(), "--interactive", "import", part.c_str(),
                "--doc", doc.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    ::close(input[0]);
    // The question is out once the run has the lock and reads the file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (scratch_.Read("out").find("R40") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string asked = scratch_.Read("out");
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(input[1]);
    ASSERT_NE(asked.find("R40"), std::string::npos) << asked;
    EXPECT_TRUE(WIFSIGNALED(status));

    std::error_code error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(doc, error))) << "an empty file was left";
    const ProgramOutcome shown = Run({"contents", "--doc", doc});
    EXPECT_EQ(shown.status, 2) << shown.out;
    EXPECT_EQ(shown.err.rfind("rivuduzod contents: give an existing host document", 0), 0u);

    const ProgramOutcome again = Run({"import", part, "--doc", doc});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.File("docs"))) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"new.rvd"});
}

}  // namespace
