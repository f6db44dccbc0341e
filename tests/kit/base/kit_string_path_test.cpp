/*
 * Checks the path and file side of Kit_string: splitting a path into parts, and opening, measuring
 * and removing files. The splitting test is a plain table, while the file tests run in a temporary
 * directory made for each test by the fixture. Names are given in UTF-8 and may use backslashes,
 * which have to reach the file system as slashes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/base/kit_string.h"

namespace {

// Null becomes a visible text, so that a null part does not pass for an empty one.
std::u16string Units(const Kit_string& s)
{
    return s.IsNull() ? std::u16string(u"<null>") : std::u16string(s.w_str());
}

struct SplitCase {
    const char* path;
    const char16_t* drive;
    const char16_t* directory;
    const char16_t* name;
    const char16_t* extension;
};

TEST(KitStringPathTest, SplitPath)
{
    // Backslashes come out as slashes, and the directory keeps its last one. The extension starts
    // at the last dot of the name, so "a.b.so" gives "a.b" and ".so", while a dot in a directory
    // does not count. A share path has no drive and belongs to the directory.
    const SplitCase cases[] = {
        {"D:\\work\\part.CATPart", u"D:", u"/work/", u"part", u".CATPart"},
        {"D:", u"D:", u"", u"", u""},
        {"readme", u"", u"", u"readme", u""},
        {"/usr/lib/a.b.so", u"", u"/usr/lib/", u"a.b", u".so"},
        {"dir.d/file", u"", u"dir.d/", u"file", u""},
        {"C:relative.txt", u"C:", u"", u"relative", u".txt"},
        {"\\\\server\\share\\x.CATProduct", u"", u"//server/share/", u"x", u".CATProduct"},
    };
    for (const SplitCase& c : cases) {
        Kit_string drive, directory, name, extension;
        EXPECT_EQ(Kit_string(c.path).SplitPath(&drive, &directory, &name, &extension), 1);
        EXPECT_EQ(Units(drive), c.drive) << c.path;
        EXPECT_EQ(Units(directory), c.directory) << c.path;
        EXPECT_EQ(Units(name), c.name) << c.path;
        EXPECT_EQ(Units(extension), c.extension) << c.path;
    }
    // Outputs are optional.
    EXPECT_EQ(Kit_string("a/b.c").SplitPath(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Units(Kit_string("D:\\work\\part.CATPart").FileName()), u"part");
    EXPECT_EQ(Units(Kit_string("D:\\work\\part.CATPart").FileExtension()), u".CATPart");
}

class KitStringFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/kit_string_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // rmdir removes an empty directory only, so a test has to delete its files before it ends.
    void TearDown() override { rmdir(m_dir.c_str()); }

    std::string m_dir;
};

TEST_F(KitStringFileTest, OpenSizeAndRemoveWithBackslashes)
{
    std::string path = m_dir + "/\xC3\xA9t\xC3\xA9.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("12345", 1, 5, f);
    std::fclose(f);

    // This is the same file as path, spelled with a backslash before the name.
    std::string windowsForm = m_dir + "\\\xC3\xA9t\xC3\xA9.bin";
    Kit_string name(windowsForm.c_str());
    EXPECT_TRUE(name.FileExists());
    EXPECT_EQ(name.FileSize(), 5);
    FILE* opened = name.OpenFile(Kit_string("rb"));
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);

    EXPECT_EQ(Kit_string(path.c_str()).RemoveFile(), 0);
    EXPECT_FALSE(name.FileExists());
    // A missing file and an empty one both measure 0; FileExists tells them apart.
    EXPECT_EQ(name.FileSize(), 0);
    EXPECT_EQ(Kit_string(path.c_str()).RemoveFile(), -1);
}

TEST_F(KitStringFileTest, RefusesDirectoriesEmptyNamesAndUnencodableNames)
{
    EXPECT_FALSE(Kit_string(m_dir.c_str()).FileExists());
    // On Linux, fopen can succeed on a directory in read mode, so the refusal has to come from
    // OpenFile itself.
    EXPECT_EQ(Kit_string(m_dir.c_str()).OpenFile(Kit_string("rb")), nullptr);
    EXPECT_EQ(Kit_string("").OpenFile(Kit_string("rb")), nullptr);
    EXPECT_EQ(Kit_string("x").OpenFile(Kit_string("")), nullptr);
    EXPECT_EQ(Kit_string().RemoveFile(), -1);

    // 0xDC00 is half of a surrogate pair and has no UTF-8 form. With "wb" a substituted name would
    // create a stray file, so the open must be refused.
    const char16_t lone[] = {u'/', u't', u'm', u'p', u'/', 0xDC00, 0};
    EXPECT_EQ(Kit_string(lone).OpenFile(Kit_string("wb")), nullptr);
    EXPECT_EQ(Kit_string(lone).RemoveFile(), -1);
}

// A sparse file stands in for a large one: sizes past 2 and 4 GB must come
// back whole, not clipped or wrapped to 32 bits.
TEST_F(KitStringFileTest, FileSizeMeasuresFilesPastTwoGigabytes)
{
    const std::string path = m_dir + "/sparse.bin";
    // The first size is 2^31, one past a signed 32-bit integer. The second is past 2^32, and
    // wrapping would turn it into 705032705.
    for (const std::int64_t size : {std::int64_t{2147483648}, std::int64_t{5000000001}}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Extending with ftruncate sets the size without writing the data.
        const int truncated = ftruncate(fileno(f), static_cast<off_t>(size));
        std::fclose(f);
        if (truncated != 0) {
            // GTEST_SKIP returns from the test, so the file has to go first or TearDown could not
            // remove the directory.
            std::remove(path.c_str());
            GTEST_SKIP() << "the scratch folder cannot hold a sparse file of " << size;
        }
        EXPECT_EQ(Kit_string(path.c_str()).FileSize(), size);
    }
    std::remove(path.c_str());
}

}  // namespace
