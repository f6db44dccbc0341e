/*
 * Checks the small file helpers: existence of a path, comparison without regard to case, and the
 * size of an open stream. The comparisons return 0 for equal and -1 for different, so their result
 * must not be read as a boolean.
 */
#include "kit/model/kit_file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "kit/base/kit_string.h"
#include "model_fixture.h"

namespace {

using FileUtilsTest = ModelTest;

TEST_F(FileUtilsTest, FileExists)
{
    ScratchDir dir;
    const std::string file = dir.Write("a.txt", "abc");
    // Backslashes are accepted as separators, so a path written in that style finds the same file.
    // A directory counts as existing too, while an empty or unset name does not.
    std::string backslashed = file;
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    EXPECT_TRUE(kit_file_exists(Kit_string(file.c_str())));
    EXPECT_TRUE(kit_file_exists(Kit_string(backslashed.c_str())));
    EXPECT_TRUE(kit_file_exists(Kit_string(dir.path().c_str())));
    EXPECT_FALSE(kit_file_exists(Kit_string(dir.File("b.txt").c_str())));
    EXPECT_FALSE(kit_file_exists(Kit_string("")));
    EXPECT_FALSE(kit_file_exists(Kit_string()));
}

TEST_F(FileUtilsTest, EqualIgnoringCase)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},   {"abc", "abcd", -1}, {"ugii", "UGII", 0},
        {"UGI", "UGII", -1}, {"", "", 0},         {"a", "b", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(kit_str_equal_nocase(c.a, c.b), c.expected) << c.a;
    // Only the first n characters count: three match here, and the fourth, X against y, does not.
    EXPECT_EQ(kit_strn_equal_nocase("abcX", "ABCy", 3), 0);
    EXPECT_EQ(kit_strn_equal_nocase("abcX", "ABCy", 4), -1);
}

TEST_F(FileUtilsTest, FileSizeKeepsThePosition)
{
    int64_t size = 99;
    EXPECT_EQ(kit_file_size(nullptr, &size), -1);
    EXPECT_EQ(size, 0);
    ScratchDir dir;
    FILE* file = std::fopen(dir.Write("f.bin", std::string(1000, 'x')).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Moves off the start so that the later ftell shows the position was put back after measuring.
    std::fseek(file, 17, SEEK_SET);
    EXPECT_EQ(kit_file_size(file, &size), 0);
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(std::ftell(file), 17);
    std::fclose(file);
}

// A stream that cannot seek has no size: that is a failure, not an empty file.
TEST_F(FileUtilsTest, FileSizeOfAPipeIsAFailure)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    // The stream takes over the read end, so the fclose below closes that descriptor as well.
    FILE* file = ::fdopen(ends[0], "rb");
    ASSERT_NE(file, nullptr);
    int64_t size = 99;
    EXPECT_EQ(kit_file_size(file, &size), -1);
    EXPECT_EQ(size, 0);
    std::fclose(file);
}

}  // namespace
