// The resolver of paths stored in documents: the stored path moved along
// with the product's folder, beside the documents, the stored path itself
// (relative or absolute), the stored folder re-rooted, the search folders;
// names matched without regard to case, only regular files, and a document
// the link does not name passed over.
#include "kit/v5/g5r_path_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
        {"Lib E:\\dir\\Part_1.CATPart", "Part_1.CATPart"},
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

// A stored Windows path naming a local absolute one, on drive E.
std::string Stored(const std::string& local)
{
    std::string text = "E:" + local;
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

TEST(LinkedPathCandidatesTest, OrderOfTheSearch)
{
    // Saved in E:/work/asm/, read from /d/copy/asm/ opened from /d/top/.
    g5r_LinkSearch where;
    where.savedFolder = "E:\\work\\asm\\";
    where.documentFolder = "/d/copy/asm";
    where.rootFolder = "/d/top";
    const std::vector<std::string> expected{
        "/d/copy/asm/parts/p.CATPart",  // moved along with the saved folder
        "/d/copy/asm/p.CATPart",        // beside the document read
        "/d/top/p.CATPart",             // beside the opened document
        "/work/asm/parts/p.CATPart",    // the stored path, its drive dropped
        "/work/asm/p.CATPart",          // in the folder the product was saved in
    };
    EXPECT_EQ(g5r_linked_path_candidates("E:\\work\\asm\\parts\\p.CATPart%1", where), expected);
}

TEST(LinkedPathCandidatesTest, StoredFormsTakenAndRefused)
{
    g5r_LinkSearch where;
    where.documentFolder = "/d/asm";
    where.rootFolder = "/d/asm";
    struct Case {
        const char* stored;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        // Relative: from the document being read.
        {"parts\\Nut.CATPart", {"/d/asm/Nut.CATPart", "/d/asm/parts/Nut.CATPart"}},
        // Climbing out: the file name alone is trusted.
        {"..\\..\\etc\\Nut.CATPart", {"/d/asm/Nut.CATPart"}},
        // Network, device and nameless forms: nothing is looked for.
        {"\\\\server\\share\\Nut.CATPart", {}},
        {"\\\\.\\COM1", {}},
        {"C:\\dir\\CON.CATPart", {}},
        {"C:\\dir\\..", {}},
        {"C:\\dir\\", {}},
        {"a:b:c.CATPart", {}},
        // A label before the drive ("Lib E:") is not part of the path.
        {"Lib E:\\parts\\Nut.CATPart", {"/d/asm/Nut.CATPart", "/parts/Nut.CATPart"}},
        // An older model name loses its stray U+00C2; other names keep it.
        {"E:\\v4\\Pi\xC3\x82" "ece.model", {"/d/asm/Piece.model", "/v4/Piece.model"}},
        {"E:\\v4\\Pi\xC3\x82" "ece.MODEL", {"/d/asm/Piece.MODEL", "/v4/Piece.MODEL"}},
        {"E:\\v4\\Pi\xC3\x82" "ece.CATPart",
         {"/d/asm/Pi\xC3\x82" "ece.CATPart", "/v4/Pi\xC3\x82" "ece.CATPart"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g5r_linked_path_candidates(c.stored, where), c.candidates) << c.stored;
}

TEST(LinkedPathCandidatesTest, CachedTessellationStandsForItsSource)
{
    const std::vector<std::string> references{"e:\\x\\Bolt.cgr", "E:\\y\\Nut.CATPart",
                                              "e:\\x\\BOLT.CATPart"};
    struct Case {
        const char* result;
        const char* source;
    };
    const Case cases[] = {
        {"e:\\x\\CATTemp\\Bolt.cgr", "e:/x/BOLT.CATPart"},  // a .cgr reference is not taken
        {"/local/cattemp/nut.cgr", "E:/y/Nut.CATPart"},
        {"e:/x/Temp/Bolt.cgr", ""},  // not a CATTemp folder
        {"CATTemp/Washer.cgr", ""},  // no reference of its name
        {"Bolt.cgr", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(g5r_cattemp_source(c.result, references), c.source) << c.result;
}

TEST(LinkedPathCandidatesTest, RerootOnASharedFolderName)
{
    struct Case {
        const char* recorded;
        const char* root;
        const char* rerooted;
    };
    const Case cases[] = {
        // old is not a folder of the root, proj is: the tail from proj on.
        {"K:\\old\\proj\\parts\\p.CATPart", "/d/proj/asm", "/d/proj/parts/p.CATPart"},
        {"K:/OLD/Proj/p.CATPart", "/d/proj/asm", "/d/Proj/p.CATPart"},
        {"K:\\data\\p.CATPart", "/d/work", ""},
        {"p.CATPart", "/d/work", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g5r_reroot_linked_path(c.recorded, c.root), c.rerooted) << c.recorded;
}

class LinkedPathSearchTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name) { return folder.Write(name, "x"); }
    g5r_LinkSearchResult Search(const std::string& stored, const g5r_LinkAccept& accept = {})
    {
        return g5r_search_linked_document(stored, where, accept);
    }
    void SetUp() override
    {
        fs::create_directories(folder.path() / "copy" / "asm");
        where.documentFolder = folder.File("copy/asm");
        where.rootFolder = folder.File("copy/asm");
    }

    ScratchFolder folder;
    g5r_LinkSearch where;
};

TEST_F(LinkedPathSearchTest, EachRuleFindsItsDocument)
{
    fs::create_directories(folder.path() / "copy" / "asm" / "Parts");
    fs::create_directories(folder.path() / "elsewhere");
    fs::create_directories(folder.path() / "search");
    const std::string moved = Write("copy/asm/Parts/wheel.catpart");
    const std::string relative = Write("copy/asm/Parts/Axle.CATPart");
    const std::string absolute = Write("elsewhere/Hub.CATPart");
    const std::string searched = Write("search/Bolt.CATPart");
    const std::string beside = Write("copy/asm/Nut.CATPart");
    where.savedFolder = "E:\\work\\asm\\";
    where.searchFolders = {folder.File("search")};
    struct Case {
        const char* rule;
        std::string stored;
        std::string found;
    };
    const Case cases[] = {
        {"moved folder", "E:\\work\\asm\\parts\\Wheel.CATPart", moved},
        {"relative", "parts\\axle.CATPart", relative},
        {"absolute", Stored(folder.File("elsewhere/Hub.CATPart")), absolute},
        {"search folder", "E:\\work\\lib\\Bolt.CATPart", searched},
        {"beside, by name", "F:\\other\\machine\\NUT.CATPart", beside},
        {"missing", "E:\\work\\asm\\parts\\Gone.CATPart", ""},
    };
    for (const Case& c : cases) {
        const g5r_LinkSearchResult result = Search(c.stored);
        EXPECT_EQ(result.found, c.found) << c.rule;
        EXPECT_EQ(result.refused, "") << c.rule;
    }
}

TEST_F(LinkedPathSearchTest, AnotherDocumentIsPassedOver)
{
    // A namesake beside the product; the linked document in a search folder.
    fs::create_directories(folder.path() / "search");
    const std::string namesake = Write("copy/asm/Wheel.CATPart");
    const std::string linked = Write("search/Wheel.CATPart");
    where.searchFolders = {folder.File("search")};
    const auto isLinked = [&linked](const std::string& path) { return path == linked; };
    g5r_LinkSearchResult result = Search("C:\\work\\Wheel.CATPart", isLinked);
    EXPECT_EQ(result.found, linked);
    EXPECT_EQ(result.refused, namesake);
    // No search folder: the namesake is not taken, and it is named.
    where.searchFolders.clear();
    result = Search("C:\\work\\Wheel.CATPart", isLinked);
    EXPECT_EQ(result.found, "");
    EXPECT_EQ(result.refused, namesake);
}

}  // namespace
