/*
 * Checks how linked documents are found again once folders have moved, and how a document's
 * release is settled. The path tests go from walking one folder, through searching around an
 * assembly and re-rooting on a shared folder name, to searching a list of directories. Their
 * fixture puts real files in a scratch folder, because the results depend on what is on disk. The
 * assembly root is process-wide state, so the fixture resets it before and after each test. The
 * release test instead creates and frees a document context around each probe.
 */
#include "kit/product/g5r_linked_documents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/product/g5r_v5_component.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v5_part_writer.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder tree of empty files, removed afterwards.
class LinkedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() replaces the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the name of the folder created.
        std::string pattern = (fs::temp_directory_path() / "lnkdocXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        g5r_product_read_state().reset();
    }
    void TearDown() override
    {
        // The assembly root would otherwise survive into the next test of the same process and
        // change where its searches fall back to.
        g5r_product_read_state().reset();
        // With an error_code, remove_all() reports a failed clean-up through it instead of
        // throwing out of TearDown().
        std::error_code error;
        fs::remove_all(root_, error);
    }
    // Creates root/relative (and its folders); its full path.
    std::string Touch(const std::string& relative)
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is written and closed before the path is handed
        // back.
        std::ofstream(path) << "x";
        return path.string();
    }
    // The trailing "/" is needed: expected paths are built by appending a file name directly, as
    // in Dir("opened") + "noext". The folder itself need not exist.
    std::string Dir(const std::string& relative) const { return (root_ / relative).string() + "/"; }
    void SetAssemblyRoot(const std::string& folder)
    {
        g5r_product_read_state().assemblyRootPath = std::make_unique<std::string>(folder);
    }

    fs::path root_;
};

// The directory argument goes both ways: it names the folder to start in and, on a match, comes
// back as the folder that holds the file. Searching lib for bolt.CATPart returns 1 and turns lib/
// into lib/bolts/; without a match it returns 0 and leaves lib/ as it was.
TEST_F(LinkedDocumentsTest, DirectoryWalkMatchesNamesIgnoringCaseAndReportsTheFolder)
{
    const std::string deep = Touch("lib/bolts/BOLT.catpart");
    Touch("lib/other.CATPart");
    struct Case {
        const char* name;
        bool recurse;
        int expected;
        std::string folder;
    } cases[] = {
        {"bolt.CATPart", true, 1, Dir("lib/bolts")},
        {"bolt.CATPart", false, 0, Dir("lib")},
        {"OTHER.catpart", false, 1, Dir("lib")},
        {"missing.CATPart", true, 0, Dir("lib")},
        {"bolts", true, 0, Dir("lib")},  // a folder is no file
    };
    for (const Case& c : cases) {
        // Made anew for each case, since a match overwrites it with the folder found.
        std::string directory = Dir("lib");
        EXPECT_EQ(g5r_find_file_in_directories(c.name, directory, c.recurse), c.expected) << c.name;
        EXPECT_EQ(directory, c.folder) << c.name;
    }
    ASSERT_TRUE(fs::exists(deep));
}

TEST_F(LinkedDocumentsTest, DirectoryWalkDoesNotFollowFolderLinks)
{
    // The file lies outside lib and can be reached from there only through the link, so a result
    // of 0 from a recursive walk shows that the link was not entered.
    Touch("elsewhere/p.CATPart");
    fs::create_directories(root_ / "lib");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "lib" / "link");
    std::string directory = Dir("lib");
    EXPECT_EQ(g5r_find_file_in_directories("p.CATPart", directory, true), 0);
}

// The part of the link below the saved folder, parts\p.CATPart, is carried over to the folder the
// product is in now, with "/" as separator: copy/asm/ gives copy/asm/parts/p.CATPart. The folder
// "opened" is never created, so the match cannot come from the assembly root.
TEST_F(LinkedDocumentsTest, SavedFolderMovedAlongWithTheProduct)
{
    const std::string moved = Touch("copy/asm/parts/p.CATPart");
    SetAssemblyRoot(Dir("opened"));
    std::string result;
    bool found = false;
    EXPECT_EQ(g5r_asm_search_linked_files("E:\\work\\asm\\", "E:\\work\\asm\\parts\\p.CATPart",
                                          Dir("copy/asm"), result, found),
              0);
    EXPECT_TRUE(found);
    EXPECT_EQ(result, moved);
}

TEST_F(LinkedDocumentsTest, SearchOfLinkedFilesTable)
{
    // Below E:/work/ the links continue with x/, a folder that does not exist here. A match
    // therefore has to come from the bare file name, either in doc, the folder passed in, or in
    // opened, the assembly root.
    const std::string beside = Touch("doc/q.CATPart");
    const std::string atRoot = Touch("opened/r.CATPart");
    Touch("doc/noext");
    SetAssemblyRoot(Dir("opened"));
    // Status and found are separate answers: the last row returns 0 although nothing was found. A
    // search that fails still fills the result, with the file name placed under the assembly root.
    struct Case {
        const char* searchRoot;
        const char* link;
        int status;
        bool found;
        std::string result;
    } cases[] = {
        // The extension is cut at its "%".
        {"E:/work/", "E:/work/x/q.CATPart%1", 0, true, beside},
        {"E:/work/", "E:/work/x/r.CATPart", 0, true, atRoot},
        // Nothing without an extension is tested.
        {"E:/work/", "E:/work/x/noext", 1, false, Dir("opened") + "noext"},
        {"E:/work/", "E:/work/x/none.CATPart", 1, false, Dir("opened") + "none.CATPart"},
        // No saved folder: only beside the opened document.
        {"", "E:/work/x/r.CATPart", 0, true, atRoot},
        {"", "E:/work/x/q.CATPart", 0, false, Dir("opened") + "q.CATPart"},
    };
    for (const Case& c : cases) {
        std::string result;
        // Starts as the opposite of what is expected, so a call that leaves it unwritten fails the
        // test.
        bool found = !c.found;
        EXPECT_EQ(g5r_asm_search_linked_files(c.searchRoot, c.link, Dir("doc"), result, found),
                  c.status)
            << c.link;
        EXPECT_EQ(found, c.found) << c.link;
        EXPECT_EQ(result, c.result) << c.link;
    }
}

// The root is kept up to the shared folder name and the recorded path continues from there. With
// root D:/proj/asm/ and K:/old/proj/parts/p.CATPart the shared name is proj, so "D:/" plus
// "proj/parts/p.CATPart" results. Names are compared without regard to case and the recorded
// spelling is kept (ASM), while text before the root's drive letter is dropped. None of these
// files needs to exist.
TEST_F(LinkedDocumentsTest, RecordedFolderReRootedOnASharedName)
{
    struct Case {
        const char* root;
        const char* recorded;
        std::string resolved;
    } cases[] = {
        {"D:/proj/asm/", "K:/old/proj/parts/p.CATPart", "D:/proj/parts/p.CATPart"},
        {"D:\\proj\\asm\\", "K:\\old\\proj\\parts\\p.CATPart", "D:/proj/parts/p.CATPart"},
        {"xyzD:/proj/asm/", "K:/old/ASM/p.CATPart", "D:/proj/ASM/p.CATPart"},
        // The root's first component shared: the result starts with "/".
        {"proj/asm/", "K:/old/proj/p.CATPart", "/proj/p.CATPart"},
    };
    for (const Case& c : cases) {
        std::string resolved;
        bool exists = true;  // not written by a re-rooting
        g5r_resolve_linked_doc_path_from("", c.recorded, c.root, resolved, exists);
        EXPECT_EQ(resolved, c.resolved) << c.recorded;
        EXPECT_TRUE(exists) << c.recorded;
    }
}

TEST_F(LinkedDocumentsTest, NoSharedNameTriesTheRecordedPathThenFallsBack)
{
    // The root's folder name, work, must not occur in the scratch path, or the path would be
    // re-rooted instead of tried as recorded.
    const std::string recorded = Touch("data/p.CATPart");
    std::string resolved;
    bool exists = false;
    g5r_resolve_linked_doc_path_from("", recorded, "D:/work/", resolved, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(resolved, recorded);

    // Set to the opposite first, so that the false below can only come from the call.
    exists = true;
    g5r_resolve_linked_doc_path_from("", (root_ / "data/absent.CATPart").string(), "D:/work/",
                                     resolved, exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(resolved, "D:/work/absent.CATPart");

    // Without an extension nothing is tested.
    exists = true;
    // The flag keeps the value it had, so true here does not mean that a file exists; only the
    // fallback path is filled in.
    g5r_resolve_linked_doc_path_from("", (root_ / "data/p").string(), "D:/work/", resolved, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(resolved, "D:/work/p");

    // Neither a link folder nor a recorded folder: nothing to go on.
    resolved = "kept";
    g5r_resolve_linked_doc_path_from("a.CATPart", "p.CATPart", "D:/work/", resolved, exists);
    EXPECT_EQ(resolved, "kept");
}

TEST_F(LinkedDocumentsTest, SearchDocumentTakesTheLastDirectoryThatHoldsIt)
{
    Touch("one/Part1.CATPart");
    // Differs from the stored name in case and lies one level down, so it is found only by a
    // recursive search that ignores case. The result has the spelling on disk, not the stored one.
    const std::string second = Touch("two/sub/PART1.catpart");
    Touch("three/Part1.CATPart");
    const std::vector<g5r_SearchDirectory> directories = {
        {Dir("one"), false}, {(root_ / "two").string(), true}, {Dir("three"), false}};
    const std::string stored = "C:\\designs\\Part1.CATPart";

    // Both one and three hold the file directly and two holds it in a sub-folder; the later hit
    // replaces the earlier ones.
    EXPECT_EQ(g5r_search_document(stored, false, directories), Dir("three") + "Part1.CATPart");
    // Strict: the last one turned down, the one before it stands.
    const auto notThree = [this](const std::string& found) {
        return found.find((root_ / "three").string()) == std::string::npos;
    };
    EXPECT_EQ(g5r_search_document(stored, true, directories, notThree), second);
    // Not strict: what accept says does not matter.
    EXPECT_EQ(g5r_search_document(stored, false, directories, notThree),
              Dir("three") + "Part1.CATPart");
    // Not recursive: the sub-folder is not searched.
    EXPECT_EQ(g5r_search_document(stored, true, {{Dir("two"), false}}), "");
    // Device and network forms name no file.
    EXPECT_EQ(g5r_search_document("\\\\server\\share\\", false, directories), "");
    EXPECT_EQ(g5r_search_document("C:\\x\\CON", false, {{Dir("one"), false}}), "");
}

}  // namespace

namespace {

// The release of a linked document whose container told none: a part or
// product takes what the probe of its kind finds and keeps it; a known
// release stands; other kinds are not probed.
TEST(LinkedDocumentVersion, AReleaseNotToldIsProbedByTheDocumentsKind)
{
    ScratchFolder folder;
    rivu_test::V5PartSpec part = rivu_test::CubePart();
    part.release = 19;
    // The same bytes are written under every name, so the cases differ only in extension and known
    // release. The product case shows that the extension picks the probe, as its content is that
    // of a part.
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(part);
    struct Case {
        const char* name;
        std::int32_t known;
        std::int32_t release;
    };
    for (const Case& c : {Case{"Bolt.CATPart", 0, 19}, Case{"Bolt.CATProduct", 0, 19},
                          Case{"Bolt.CATPart", 21, 21}, Case{"Bolt.CATDrawing", 0, 0}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.known));
        const std::string path = folder.Write(c.name, bytes);
        g5r_doc_context_create();
        // A release of 0 stands for one not told; 21 differs from the 19 in the file, so a probe
        // that ran anyway would show.
        g5r_doc_get_version_info()->release = c.known;
        EXPECT_EQ(g5r_probe_document_file(path), c.release);
        // The return value and the context have to agree, since later readers of the context see
        // only the stored release.
        EXPECT_EQ(g5r_doc_get_version_info()->release, c.release);
        g5r_doc_free();
    }
}

}  // namespace
