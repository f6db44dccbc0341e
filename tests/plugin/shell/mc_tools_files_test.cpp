#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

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

}  // namespace
