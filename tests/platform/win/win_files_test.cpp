#include "platform/win/win_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class WinFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("rivu-win-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "sub");
        std::ofstream(folder / "sub" / "f.txt") << "12345";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(WinFiles, AttributesOfFilesAndFolders)
{
    const rivu::win::FileAttributes file =
        rivu::win::GetFileAttributes((folder / "sub/f.txt").string());
    EXPECT_TRUE(file.exists);
    EXPECT_FALSE(file.directory);
    EXPECT_EQ(file.size, 5u);
    const rivu::win::FileAttributes dir = rivu::win::GetFileAttributes((folder / "sub").string());
    EXPECT_TRUE(dir.exists);
    EXPECT_TRUE(dir.directory);
    EXPECT_FALSE(rivu::win::PathFileExists((folder / "missing").string()));
    EXPECT_FALSE(rivu::win::PathFileExists(""));
}

TEST_F(WinFiles, BackslashPathsReachLocalFiles)
{
    const std::string windows = folder.string() + "\\sub\\f.txt";
    EXPECT_EQ(rivu::win::LocalPath(windows), folder.string() + "/sub/f.txt");
    EXPECT_TRUE(rivu::win::PathFileExists(windows));
}

TEST(WinFolders, EndWithASeparator)
{
    EXPECT_EQ(rivu::win::TempFolder().back(), '/');
    const std::string module = rivu::win::ModuleFolder();
    EXPECT_EQ(module.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(module));
}

}  // namespace
