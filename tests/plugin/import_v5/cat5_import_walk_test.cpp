#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "kit/model/kit_api.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_levels.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/plugin_startup.h"
#include "plugin/shell/read_drivers.h"
#include "tests/plugin/import_v5/fake_v5_reader.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/v5_document_writer.h"

namespace {

class ImportWalk : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        log_ = InstallFakeV5Reader();
        // V5 containers of release 19 (the fake reader reads none of them).
        for (const char* name :
             {"part.CATPart", "asm.CATProduct", "broken.CATPart", "refused.CATPart",
              "twice.CATPart", "undecided.CATPart", "undecided.CATProduct"}) {
            rivu_test::V5DocumentSpec spec = rivu_test::TypicalPart();
            spec.summary.release = 19;
            const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Document(spec);
            std::ofstream(folder.File(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(folder.File("empty.CATPart")) << "";
        cat5_ResetImportState();
    }
    void TearDown() override
    {
        RemoveFakeV5Reader();
        read_driver_state().reset();
        ImportTest::TearDown();
    }
    int Calls(const std::string& call) const
    {
        return static_cast<int>(std::count(log_->calls.begin(), log_->calls.end(), call));
    }
    static double MinX(const ent& trimmed)
    {
        const double* uv = reinterpret_cast<const double*>(trimmed.surf.trim.trim);
        double p[3];
        eval_surf(&trimmed.surf, 0, uv[0], uv[1], p, 0, 0);
        return p[0];
    }
    static int BlockCount(const std::string& log)
    {
        int n = 0;
        for (std::size_t at = log.find("-{ ReadV5 }-"); at != std::string::npos;
             at = log.find("-{ ReadV5 }-", at + 1)) {
            ++n;
        }
        return n;
    }
    std::shared_ptr<FakeReaderLog> log_;
};

TEST_F(ImportWalk, SinglePartImportsItsVisibleBodyAndStoresItsTree)
{
    EXPECT_EQ(cat5_ImportFile(folder.File("part.CATPart"), 0), 1) << cat5_LastOpenError();
    EXPECT_FALSE(Kit_API::IsStarted()) << "the API is ended with the import";
    const auto surfaces = HostEntities(ENT_SURFACE);
    ASSERT_EQ(surfaces.size(), 1u) << "the blanked body is left out";
    EXPECT_EQ(Calls("ReadNodeEntity 2"), 0);
    EXPECT_EQ(Calls("EndComponent Part1"), 1);
    EXPECT_EQ(cat5_GetImportCount(CAT5_FACES), 1);
    EXPECT_EQ(BlockCount(SessionLog()), 1);

    const auto tree = CCat5ConsTree::LoadFromFile();
    EXPECT_EQ(tree->doc_type, CCat5ConsTree::kPart);
    ASSERT_TRUE(tree->root);
    EXPECT_EQ(tree->root->name, "PartBody set") << "the dummy root's only child is the root";
    ASSERT_EQ(tree->root->children.size(), 1u) << "the hidden body's empty item is pruned";
    EXPECT_EQ(tree->root->children[0]->name, "Body");
    EXPECT_EQ(tree->root->children[0]->geometry_ids, std::vector<int>{surfaces[0].persistent_id});
    EXPECT_TRUE(catia_tree_page_state().tree);
}

TEST_F(ImportWalk, BodyNamedByTwoNodesIsImportedOnce)
{
    EXPECT_EQ(cat5_ImportFile(folder.File("twice.CATPart"), 0), 1) << cat5_LastOpenError();
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 1u);
    EXPECT_EQ(Calls("ReadNodeEntity 1"), 1) << "the second node is not even read";
    EXPECT_EQ(cat5_GetImportCount(CAT5_FACES), 1);
    EXPECT_NE(SessionLog().find("body Same body: its faces came already"), std::string::npos);
}

TEST_F(ImportWalk, ProductOfTwoInstancesPlacesEachAndBuildsTheTree)
{
    ASSERT_EQ(cat5_ImportFile(folder.File("asm.CATProduct"), 0), 1);
    const auto surfaces = HostEntities(ENT_SURFACE);
    ASSERT_EQ(surfaces.size(), 2u);
    std::vector<double> xs = {MinX(surfaces[0]), MinX(surfaces[1])};
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.0, 1e-9);
    EXPECT_NEAR(xs[1], 100.0, 1e-9);
    // Each part's transformation record went with the part.
    EXPECT_EQ(cat5_import_state().transformation, nullptr);
    EXPECT_EQ(Calls("ReadComponent Part1"), 2);
    EXPECT_EQ(Calls("EndComponent Part1"), 2);
    // The product takes the first part level; both instances of the part
    // share the next one, named once.
    const int part_level = V5().first_part_level + 1;
    EXPECT_EQ(surfaces[0].level, part_level);
    EXPECT_EQ(surfaces[1].level, part_level);
    char name[260];
    get_levname(part_level, name, 259);
    EXPECT_STREQ(name, "Part1");
    get_levname(V5().first_part_level, name, 259);
    EXPECT_STREQ(name, "Product1");
    // The product's block, then one per instance.
    const std::string session = SessionLog();
    EXPECT_EQ(BlockCount(session), 3);
    EXPECT_LT(session.find("CATProduct"), session.find("CATPart\n"));

    const auto tree = CCat5ConsTree::LoadFromFile();
    EXPECT_EQ(tree->doc_type, CCat5ConsTree::kProduct);
    ASSERT_TRUE(tree->root);
    EXPECT_EQ(tree->root->name, "Root");
    ASSERT_EQ(tree->root->children.size(), 1u);
    const CCat5TreeItem& product = *tree->root->children[0];
    EXPECT_EQ(product.name, "Product1");
    EXPECT_EQ(product.type, "Prototype");
    ASSERT_EQ(product.children.size(), 2u);
    EXPECT_EQ(product.children[0]->name, "A.1");
    EXPECT_EQ(product.children[1]->name, "A.2");
    EXPECT_EQ(product.children[0]->geometry_ids.size(), 1u);
    EXPECT_NE(product.children[0]->geometry_ids, product.children[1]->geometry_ids);
}

TEST_F(ImportWalk, SeparateLevelsSkipTheReservedLevels)
{
    V5().load_duplicate_in_same_levels = 0;
    V5().first_part_level = 10;
    V5().axis_level = 11;
    ASSERT_EQ(cat5_ImportFile(folder.File("asm.CATProduct"), 0), 1);
    std::vector<int> levels;
    for (const ent& e : HostEntities(ENT_SURFACE)) levels.push_back(e.level);
    std::sort(levels.begin(), levels.end());
    // The product takes 10; the two instances 12 and 13 (11 is the axes').
    EXPECT_EQ(levels, (std::vector<int>{12, 13}));
}

TEST_F(ImportWalk, UnopenableDocumentEndsTheApi)
{
    EXPECT_EQ(cat5_ImportFile(folder.File("broken.CATPart"), 0), -1);
    EXPECT_FALSE(Kit_API::IsStarted());
    EXPECT_FALSE(cat5_LastOpenError().empty());
    EXPECT_TRUE(mc_IsDataBaseEmpty());
}

// A part whose geometry the reader refuses brings nothing: that is not an
// empty success but a failure with the reader's reason, kept in the log.
// The reason is the error that stopped it, not a warning logged before.
TEST_F(ImportWalk, PartWhoseGeometryDoesNotReadIsNotImported)
{
    cat_ReadV5File(folder.File("refused.CATPart"), false, false);
    EXPECT_EQ(read_driver_state().result, -1);
    const std::string& reason = read_driver_state().reason;
    EXPECT_EQ(reason.rfind("no geometry came (", 0), 0u) << reason;
    EXPECT_NE(reason.find("the first error: V5 reader - CGM stream"), std::string::npos)
        << reason;
    EXPECT_NE(reason.find("its object table does not read"), std::string::npos) << reason;
    EXPECT_TRUE(mc_IsDataBaseEmpty());
    const std::string log = ReadFile(UserLogPath());
    EXPECT_NE(log.find("its object table does not read"), std::string::npos) << log;
}

// A part that brings nothing while its tree shows a body (one its features
// left neither shown nor hidden, as a sheet-metal feature whose result the
// tree lost) is no empty success: the import fails and says which body and
// why, in the log and to its caller; the hidden body is no part of it. In a
// product each part that brings nothing is what did not come of it.
TEST_F(ImportWalk, NothingCameWhileTheTreeShowsABodyIsSaid)
{
    const std::string said =
        "part Part1 brought nothing, though its tree shows 1 body: Body (neither shown nor "
        "hidden by the feature tree)";
    cat_ReadV5File(folder.File("undecided.CATPart"), false, false);
    EXPECT_EQ(read_driver_state().result, -1);
    EXPECT_TRUE(HostEntities(ENT_SURFACE).empty());
    const std::string& reason = read_driver_state().reason;
    EXPECT_EQ(reason.rfind("no geometry came (", 0), 0u) << reason;
    EXPECT_NE(reason.find(said), std::string::npos) << reason;
    EXPECT_EQ(reason.find("Hidden"), std::string::npos) << reason;
    EXPECT_NE(ReadFile(UserLogPath()).find("Error: cat5_ImportComponent - " + said),
              std::string::npos);

    cat_ReadV5File(folder.File("undecided.CATProduct"), false, false);
    EXPECT_EQ(read_driver_state().result, 1);
    EXPECT_EQ(read_driver_state().shortfall,
              "2 parts brought nothing of the bodies their trees show, the first: Part1: Body "
              "(neither shown nor hidden by the feature tree)");

    // A part that brought its shown body says nothing of the kind.
    cat_ReadV5File(folder.File("part.CATPart"), false, false);
    EXPECT_EQ(read_driver_state().result, 1);
    EXPECT_EQ(read_driver_state().shortfall, "");
}

TEST_F(ImportWalk, ReadDriverNamesTheDocumentOnlyAfterAnImport)
{
    cat_ReadV5File(folder.File("broken.CATPart"), false, false);
    EXPECT_EQ(read_driver_state().result, -1);
    EXPECT_STREQ(host_state().geo_filename, "") << "a failed open renames nothing";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("broken.CATPart"), std::string::npos);

    cat_ReadV5File(folder.File("part.CATPart"), false, false);
    EXPECT_EQ(read_driver_state().result, 1);
    EXPECT_EQ(std::string(host_state().geo_filename), folder.File("part.rvd"));
    EXPECT_NE(ReadFile(DataDir() + "zendrix5.log").find("-{ ReadV5 }-"), std::string::npos);
}

TEST_F(ImportWalk, UnreadableReleaseIsRefusedWithItsBox)
{
    EXPECT_TRUE(cat_DoImport(folder.File("empty.CATPart").c_str(), 0));
    EXPECT_EQ(read_driver_state().result, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(mc_IsDataBaseEmpty());
    std::string text;
    EXPECT_EQ(cat5_CheckV5Release(folder.File("empty.CATPart"), &text, nullptr), 0);
    EXPECT_EQ(text, "");
    int number = 0;
    EXPECT_EQ(cat5_CheckV5Release(folder.File("part.CATPart"), &text, &number), 2);
    EXPECT_EQ(text, "R19");
    // The extension is compared in upper case: a lower-case one is V5 too.
    std::filesystem::copy_file(folder.File("part.CATPart"), folder.File("lower.catpart"));
    EXPECT_TRUE(cat_DoImport(folder.File("lower.catpart").c_str(), 0));
    EXPECT_EQ(read_driver_state().result, 1) << read_driver_state().reason;
    EXPECT_EQ(HostEntities(ENT_SURFACE).size(), 1u);
}

}  // namespace
