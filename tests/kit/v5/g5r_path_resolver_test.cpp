// The resolver of paths stored in documents: only the stored file name is
// trusted, looked for beside the referencing document and then in the
// search folders, as a regular file matched without regard to case.
#include "kit/v5/g5r_path_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(StoredFileNameTest, KeepsOnlyAPlainFileName)
{
    struct Case {
        const char* stored;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Users\\paul\\Part_1.CATPart", "Part_1.CATPart"},
        {"Part_1.CATPart", "Part_1.CATPart"},
        {"D:Part_1.CATPart", "Part_1.CATPart"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"/etc/passwd", "passwd"},
        // Network shares and device paths are refused whole.
        {"\\\\server\\share\\Part_1.CATPart", ""},
        {"\\\\.\\COM1", ""},
        {"\\\\?\\C:\\Part_1.CATPart", ""},
        {"C:\\dir\\CON.CATPart", ""},
        {"C:\\dir\\nul", ""},
        {"C:\\dir\\", ""},
        {"C:\\dir\\..", ""},
        {"C:", ""},
        {"a:b:c.CATPart", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(g5r_stored_file_name(c.stored), c.name) << c.stored;
}

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.path() / "product");
        fs::create_directories(folder.path() / "search");
        fs::create_directories(folder.path() / "product" / "Folder.CATPart");
        product = folder.Write("product/Assy.CATProduct", "x");
        beside = folder.Write("product/part_1.catpart", "x");
        searched = folder.Write("search/Wheel.CATPart", "x");
        outside = folder.Write("Outside.CATPart", "x");
        fs::create_symlink(outside, folder.path() / "product" / "Linked.CATPart");
    }

    ScratchFolder folder;
    std::string product, beside, searched, outside;
};

TEST_F(PathResolverTest, FindsBesideThenInTheSearchFolders)
{
    const std::vector<std::string> search{folder.File("search")};
    EXPECT_EQ(g5r_resolve_linked_path("C:\\work\\Part_1.CATPart", product, search), beside);
    EXPECT_EQ(g5r_resolve_linked_path("C:\\work\\Wheel.CATPart", product, search), searched);
    EXPECT_EQ(g5r_resolve_linked_path("C:\\work\\Wheel.CATPart", product, {}), "");
    EXPECT_EQ(g5r_resolve_linked_path("C:\\work\\Absent.CATPart", product, search), "");
}

TEST_F(PathResolverTest, RefusesWhatIsNoRegularFileBesideIt)
{
    // A folder, a link to a file elsewhere, and a path that climbs out.
    EXPECT_EQ(g5r_resolve_linked_path("Folder.CATPart", product, {}), "");
    EXPECT_EQ(g5r_resolve_linked_path("Linked.CATPart", product, {}), "");
    EXPECT_EQ(g5r_resolve_linked_path("..\\Outside.CATPart", product, {}), "");
    EXPECT_EQ(g5r_resolve_linked_path("\\\\server\\product\\part_1.catpart", product, {}), "");
}

}  // namespace
