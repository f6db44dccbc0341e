/*
 * Checks file queries against a small tree on disk, that backslash paths are turned into local
 * ones before a file is looked up, and that the temporary and module folders end with a slash.
 */
#include "platform/win/win_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

class WinFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "sub");
        // The unnamed stream closes at the end of this statement, so all five bytes are on disk
        // before a test asks for the size.
        std::ofstream(folder / "sub" / "f.txt") << "12345";
    }
    ScratchFolder scratch;
    // Must stay below scratch: members are initialised in the order they are declared, and this
    // reference is bound to that object's path.
    const std::filesystem::path& folder = scratch.path();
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
