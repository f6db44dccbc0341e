/*
 * Checks how CPath cuts a path into drive, directory, title and extension, and how it counts
 * folders, finds files and splits command-line arguments. One parameterized test runs a table of
 * Windows-style paths and a table of slash-only paths through the same comparisons. The separate
 * tests below cover what doesn't fit the table: single folders by index, trimming, copying,
 * existence on disk and arguments.
 */
#include "plugin/shell/path_splitter.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace {

// One path and the pieces expected from it. Drive, directory and location keep their separators:
// location is drive plus directory, and a directory ends with a separator unless it is empty.
struct SplitCase {
    const char* text;
    bool directory_mode;
    const char* drive;
    const char* directory;
    const char* title;
    const char* extension;  // as GetExtension gives it
    const char* location;
    bool relative;
};

// GoogleTest finds this function by the type of its argument and uses it to name the path in a
// failure; without it the struct would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"' << (c.directory_mode ? " (folder)" : "");
}

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, Pieces)
{
    const SplitCase& c = GetParam();
    const CPath path(c.text, c.directory_mode);
    EXPECT_EQ(path.GetDrive(), c.drive);
    EXPECT_EQ(path.GetDirectory(), c.directory);
    EXPECT_EQ(path.GetTitle(), c.title);
    EXPECT_EQ(path.GetExtension(), c.extension);
    EXPECT_EQ(path.GetLocation(), c.location);
    EXPECT_EQ(path.IsRelative(), c.relative);
    // The extension carries its own dot, so title and extension join without a separator: "a.b" +
    // ".model" gives "a.b.model".
    EXPECT_EQ(path.GetFileName(), std::string(c.title) + c.extension);
}

// In directory mode the last part belongs to the directory even without a closing separator, so
// the title is empty. One backslash in a path turns its slashes into backslashes as well. A path
// with a drive isn't relative, even "C:noext", and neither is an empty one. The index serves as
// the test name because each name must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Windows, PathSplit,
    ::testing::Values(SplitCase{"D:\\data\\part.CATPart", false, "D:", "\\data\\", "part",
                                ".CATPart", "D:\\data\\", false},
                      SplitCase{"D:\\data\\models", true, "D:", "\\data\\models\\", "", "",
                                "D:\\data\\models\\", false},
                      SplitCase{"D:\\data\\models\\", true, "D:", "\\data\\models\\", "", "",
                                "D:\\data\\models\\", false},
                      SplitCase{"C:\\x\\a.b.model", false, "C:", "\\x\\", "a.b", ".model",
                                "C:\\x\\", false},
                      SplitCase{"C:/mixed/dir\\f.txt", false, "C:", "\\mixed\\dir\\", "f", ".txt",
                                "C:\\mixed\\dir\\", false},
                      SplitCase{"dir\\sub\\file.txt", false, "", "dir\\sub\\", "file", ".txt",
                                "dir\\sub\\", true},
                      SplitCase{"\\\\server\\share\\f.CATProduct", false, "", "\\\\server\\share\\",
                                "f", ".CATProduct", "\\\\server\\share\\", false},
                      SplitCase{"\"C:\\quoted path\\f.cgr\"", false, "C:", "\\quoted path\\", "f",
                                ".cgr", "C:\\quoted path\\", false},
                      SplitCase{"C:noext", false, "C:", "", "noext", "", "C:", false},
                      SplitCase{"", false, "", "", "", "", "", false}),
    [](const ::testing::TestParamInfo<SplitCase>& test) { return std::to_string(test.index); });

// Paths written with slashes only are local paths and keep their slashes.
INSTANTIATE_TEST_SUITE_P(
    Unix, PathSplit,
    ::testing::Values(
        SplitCase{"/home/u/part.CATPart", false, "", "/home/u/", "part", ".CATPart", "/home/u/",
                  false},
        SplitCase{"dir/sub/file.txt", false, "", "dir/sub/", "file", ".txt", "dir/sub/", true},
        SplitCase{"/data/models", true, "", "/data/models/", "", "", "/data/models/", false},
        SplitCase{"file.model", false, "", "", "file", ".model", "", false},
        SplitCase{"/tmp/.hidden", false, "", "/tmp/", ".hidden", "", "/tmp/", false}),
    [](const ::testing::TestParamInfo<SplitCase>& test) { return std::to_string(test.index); });

TEST(CPath, DirectoryParts)
{
    const CPath windows("D:\\a\\b\\c.txt");
    ASSERT_EQ(windows.GetDirCount(), 2);
    EXPECT_EQ(windows.GetDir(0), "a");
    EXPECT_EQ(windows.GetDir(1), "b");
    // An index past the last folder gives an empty text, while -1 gives the whole directory with
    // its separators.
    EXPECT_EQ(windows.GetDir(2), "");
    EXPECT_EQ(windows.GetDir(-1), "\\a\\b\\");

    const CPath network("\\\\server\\share\\f.txt");
    ASSERT_EQ(network.GetDirCount(), 2);
    // The two leading backslashes add no empty parts: server and share are folders 0 and 1.
    EXPECT_EQ(network.GetDir(0), "server");

    const CPath relative("x/y/f.txt");
    ASSERT_EQ(relative.GetDirCount(), 2);
    EXPECT_EQ(relative.GetDir(0), "x");

    const CPath unix_path("/usr/share/f");
    ASSERT_EQ(unix_path.GetDirCount(), 2);
    EXPECT_EQ(unix_path.GetDir(1), "share");
}

TEST(CPath, FullPathAndCopy)
{
    const CPath path("  D:\\data\\part.CATPart  ");
    EXPECT_EQ(path.GetFullPath(), "D:\\data\\part.CATPart");
    // The second argument asks for the text as it was given, with the blanks that the default form
    // trims.
    EXPECT_EQ(path.GetFullPath(false, true), "  D:\\data\\part.CATPart  ");
    CPath copy;
    EXPECT_FALSE(copy.HasTitle());
    copy = path;
    EXPECT_EQ(copy.GetFileName(), "part.CATPart");
}

TEST(CPath, Exists)
{
    ScratchFolder folder;
    folder.Write("a.CATPart", "x");
    EXPECT_TRUE(CPath(folder.File("a.CATPart")).Exists());
    EXPECT_FALSE(CPath(folder.File("b.CATPart")).Exists());
    // The folder is there on disk, but a path without a title names no file and so doesn't count
    // as existing.
    EXPECT_FALSE(CPath(folder.Path(), true).Exists());  // no title
    EXPECT_FALSE(CPath("").Exists());
}

TEST(CPath, Arguments)
{
    // The third constructor argument turns on argument splitting. Both / and - start a switch, and
    // the text up to the next switch is its value, so five words give three arguments. Quotes hold
    // a value with a blank together and are dropped from it.
    const CPath path("C:\\bin\\tool.exe /in \"C:\\my file.txt\" -v 2 /flag", false, true);
    EXPECT_EQ(path.GetFileName(), "tool.exe");
    ASSERT_EQ(path.GetArgCount(), 3);
    EXPECT_EQ(path.GetArg(0, true), "in");
    EXPECT_EQ(path.GetArg(0, false), "C:\\my file.txt");
    EXPECT_EQ(path.GetArg(1, true), "v");
    EXPECT_EQ(path.GetArg(1, false), "2");
    EXPECT_EQ(path.GetArg(2, true), "flag");
    EXPECT_EQ(path.GetArg(2, false), "");
    EXPECT_EQ(path.GetArg(3, true), "");
    // Index -1 gives the whole tail unsplit, with its quotes.
    EXPECT_EQ(path.GetArg(-1, false), "/in \"C:\\my file.txt\" -v 2 /flag");
    EXPECT_EQ(path.GetFullPath(true), "C:\\bin\\tool.exe /in \"C:\\my file.txt\" -v 2 /flag");
}

}  // namespace
