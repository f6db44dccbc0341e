#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class McToolsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        mc_tools_state().reset();
        dir_ = fs::temp_directory_path() / ("rivu_mcfiles_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        mc_tools_state().reset();
        unsetenv("RIVU_DATA_HOME");
        unsetenv("RIVU_STATE_HOME");
        fs::remove_all(dir_);
    }
    size_t FileCount() const
    {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    fs::path dir_;
};

TEST_F(McToolsFiles, DataFolderUnderTheUsersDataHome)
{
    setenv("RIVU_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("RIVU_STATE_HOME", (dir_ / "state").c_str(), 1);
    mc_tools_Init();
    const std::string folder = (dir_ / "data" / "Quilvane").string() + "/";
    EXPECT_EQ(std::string(mc_AppDataPath()), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(std::string(mc_AppPath()), std::string(host_state().current_dir));
    // Kept for the life of the process.
    setenv("RIVU_DATA_HOME", "/elsewhere", 1);
    EXPECT_EQ(GetQuilvaneAppDataPath(), folder);
}

TEST_F(McToolsFiles, ReadOnlySettingsFileMovesToTheStateFolder)
{
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    setenv("RIVU_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("RIVU_STATE_HOME", (dir_ / "state").c_str(), 1);
    fs::create_directories(dir_ / "data" / "Quilvane");
    const fs::path cfg = dir_ / "data" / "Quilvane" / "zendrix5.cfg";
    std::ofstream(cfg) << "x";
    chmod(cfg.c_str(), 0444);
    EXPECT_EQ(GetQuilvaneAppDataPath(), (dir_ / "state" / "Quilvane").string() + "/");
}

TEST_F(McToolsFiles, ConcatenateAndPrepend)
{
    const fs::path a = dir_ / "a.txt", b = dir_ / "b.txt", r = dir_ / "r.txt";
    std::ofstream(a) << "first\n";
    std::ofstream(b) << "second\n";
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), b.c_str(), r.c_str()), 0);
    EXPECT_EQ(Slurp(r), "first\nsecond\n");
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), b.c_str(), nullptr), 0);
    EXPECT_EQ(Slurp(a), "first\nsecond\n");
    // A missing first file: the second is copied to the result.
    fs::remove(r);
    EXPECT_EQ(mc_ConcatenateFiles((dir_ / "missing").c_str(), b.c_str(), r.c_str()), 0);
    EXPECT_EQ(Slurp(r), "second\n");
    EXPECT_EQ(mc_InsertAtBeginningOfFile(b.c_str(), "head\n"), 0);
    EXPECT_EQ(Slurp(b), "head\nsecond\n");
    EXPECT_EQ(GetFileLength(b.c_str()), 12);
    EXPECT_EQ(GetFileLength((dir_ / "missing").c_str()), 0);
    EXPECT_EQ(FileCount(), 3u);  // no temporary file stays behind
}

// Logs are written over in place (a file replaced by a new one is written
// out at once by the file system): the same file afterwards, holding just
// the new text, longer or shorter than before.
TEST_F(McToolsFiles, OverwriteInPlaceLeavesJustTheNewText)
{
    const fs::path log = dir_ / "log.txt";
    const struct {
        const char* before;  // null: no file yet
        const char* after;
    } cases[] = {{nullptr, "made\n"}, {"short\n", "a longer text\n"}, {"a long text\n", "x\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        fs::remove(log);
        struct stat before {};
        if (c.before != nullptr) {
            std::ofstream(log) << c.before;
            ASSERT_EQ(stat(log.c_str(), &before), 0);
        }
        ASSERT_EQ(mc_OverwriteFile(log.c_str(), c.after, 0600), 0);
        EXPECT_EQ(Slurp(log), c.after);
        struct stat after {};
        ASSERT_EQ(stat(log.c_str(), &after), 0);
        if (c.before != nullptr) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            EXPECT_EQ(after.st_mode & 0777, 0600u & ~mask);
        }
    }
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(mc_TakeWriteFailure(), "");
}

// A disk that fills while a log grows (here a file-size limit) leaves the
// log as it was, and the reason is kept for the user.
TEST_F(McToolsFiles, AFailedOverwriteLeavesTheFileAsItWas)
{
    const fs::path log = dir_ / "log.txt";
    std::ofstream(log) << "old\n";
    {
        const rivu_test::ScopedFileSizeLimit limit(100);
        ASSERT_TRUE(limit.Set());
        EXPECT_EQ(mc_PrependToFileWithin(log.c_str(), std::string(200, 'n'), 1 << 20, 0600), -1);
    }
    EXPECT_EQ(Slurp(log), "old\n");
    EXPECT_EQ(mc_TakeWriteFailure(), log.string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(mc_OverwriteFile((dir_ / "no" / "x.txt").c_str(), "x", 0600), -1);
    EXPECT_EQ(mc_OverwriteFile(dir_.c_str(), "x", 0600), -1) << "a folder is not a log";
}

TEST_F(McToolsFiles, TemporaryNamesAreNotPredictable)
{
    // A file (or a link) at the old fixed temporary name is never written.
    const fs::path a = dir_ / "a.txt", b = dir_ / "b.txt", trap = dir_ / "trap.txt";
    std::ofstream(a) << "A";
    std::ofstream(b) << "B";
    std::ofstream(trap) << "keep";
    fs::create_symlink(trap, dir_ / "a.txt.concatResult");
    fs::create_symlink(trap, dir_ / "b.txt.tmp");
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), b.c_str(), nullptr), 0);
    EXPECT_EQ(mc_InsertAtBeginningOfFile(b.c_str(), "H"), 0);
    EXPECT_EQ(Slurp(trap), "keep");
    EXPECT_EQ(Slurp(a), "AB");
    EXPECT_EQ(Slurp(b), "HB");
}

TEST_F(McToolsFiles, FailuresGiveMinusOne)
{
    const fs::path a = dir_ / "a.txt";
    std::ofstream(a) << "A";
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), a.c_str(), (dir_ / "no" / "r.txt").c_str()), -1);
    EXPECT_EQ(mc_InsertAtBeginningOfFile((dir_ / "no" / "x.txt").c_str(), "H"), -1);
    EXPECT_EQ(FileCount(), 1u);
}

// What the file tools read must be a regular file they can open: anything
// else is refused with the system's words, without opening what could wait.
TEST_F(McToolsFiles, InputFilesAreCheckedAsTheSystemSeesThem)
{
    const fs::path file = dir_ / "part.CATPart";
    std::ofstream(file) << "x";
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);
    fs::create_symlink(file, dir_ / "link");
    struct Case {
        std::string path;
        const char* why;  // null: accepted
    };
    const Case cases[] = {
        {file.string(), nullptr},
        {(dir_ / "link").string(), nullptr},
        {(dir_ / "missing").string(), std::strerror(ENOENT)},
        {dir_.string(), std::strerror(EISDIR)},
        {(dir_ / "pipe").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(dir_ / std::string(300, 'n')).string(), std::strerror(ENAMETOOLONG)},
        {(file / "below").string(), std::strerror(ENOTDIR)},
        {"", std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        std::string why = "unset";
        EXPECT_EQ(mc_CheckInputFile(c.path.c_str(), &why), c.why == nullptr) << c.path;
        EXPECT_EQ(why, c.why != nullptr ? c.why : "unset") << c.path;
    }
}

// A device under a file's name gives bytes without end: it is never read
// into a joined file. A join that cannot be written keeps the reason.
TEST_F(McToolsFiles, JoinsReadOnlyFilesAndKeepWhyTheyFailed)
{
    const fs::path a = dir_ / "a.txt", r = dir_ / "r.txt";
    std::ofstream(a) << "A";
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), "/dev/zero", r.c_str()), 0);
    EXPECT_EQ(Slurp(r), "A");
    EXPECT_EQ(mc_ConcatenateFiles("/dev/zero", a.c_str(), r.c_str()), 0);
    EXPECT_EQ(Slurp(r), "A");
    EXPECT_EQ(mc_TakeWriteFailure(), "");

    const std::string unwritable = (dir_ / "no" / "r.txt").string();
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), a.c_str(), unwritable.c_str()), -1);
    EXPECT_EQ(mc_TakeWriteFailure(), unwritable + ": " + std::strerror(ENOENT));
    EXPECT_EQ(mc_TakeWriteFailure(), "") << "taken once";
    fs::create_directory(dir_ / "folder");
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(mc_ConcatenateFiles(a.c_str(), a.c_str(), (dir_ / "folder").c_str()), -1);
    EXPECT_EQ(mc_TakeWriteFailure(), (dir_ / "folder").string() + ": " + std::strerror(EISDIR));
    EXPECT_EQ(FileCount(), 2u);  // no temporary file stays behind
}

}  // namespace
