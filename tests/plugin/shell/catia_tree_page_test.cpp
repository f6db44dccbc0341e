/*
 * Follows the one CATIA tree page from being added to the host to its removal, and the tree text
 * it shows. The current tree is kept in a state outside the page, so it can be handed over before
 * a page exists and outlasts the page's removal. Trees are shared pointers, and comparing
 * ShownTree with one checks for the same object, not merely equal text.
 */
#include "plugin/shell/catia_tree_page.h"

#include <gtest/gtest.h>

#include "platform/host/host_app.h"
#include "plugin/shell/named_streams.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using CatiaTreePage = ShellTest;

CatiaTreePtr Tree(const std::string& xml) { return std::make_shared<const std::string>(xml); }

TEST_F(CatiaTreePage, AddedOnceAndRemovedFromTheHost)
{
    cat_AddCatiaTreePage();
    CdlgOPM* page = cat_CatiaTreePage();
    cat_AddCatiaTreePage();
    EXPECT_EQ(cat_CatiaTreePage(), page);
    EXPECT_EQ(host_op_manager_page_count(), 1);
    cat_RemoveCatiaTreePage();
    EXPECT_EQ(cat_CatiaTreePage(), nullptr);
    EXPECT_EQ(host_op_manager_page_count(), 0);
    cat_RemoveCatiaTreePage();  // nothing left to remove
    cat_ClearCatiaTreePage();
    cat_ShowPageLogo(false);
    EXPECT_EQ(host_op_manager_page_count(), 0);
}

TEST_F(CatiaTreePage, TreeHandedOverBeforeThePageIsShownWhenItComes)
{
    const CatiaTreePtr tree = Tree("<CATIATree/>");
    cat_FillCatiaTreePage(tree);
    cat_AddCatiaTreePage();
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), tree);
}

TEST_F(CatiaTreePage, ClearingKeepsTheCurrentTreeForTheNextPage)
{
    const CatiaTreePtr tree = Tree("<CATIATree/>");
    cat_AddCatiaTreePage();
    cat_FillCatiaTreePage(tree);
    cat_ClearCatiaTreePage();
    // Clearing empties only the page; the kept tree is untouched, which the page added next
    // proves.
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), nullptr);
    cat_RemoveCatiaTreePage();
    cat_AddCatiaTreePage();
    EXPECT_EQ(cat_CatiaTreePage()->ShownTree(), tree);
}

TEST_F(CatiaTreePage, LogoFollowsTheSetting)
{
    cat_AddCatiaTreePage();
    EXPECT_TRUE(cat_CatiaTreePage()->LogoShown());
    cat_RemoveCatiaTreePage();
    // The setting is changed while no page exists, and the new page takes it up when it is added.
    // A later cat_ShowPageLogo call overrides it for the page on show.
    GetMainSettings()->hide_quilvane_logo = 1;
    cat_AddCatiaTreePage();
    EXPECT_FALSE(cat_CatiaTreePage()->LogoShown());
    cat_ShowPageLogo(true);
    EXPECT_TRUE(cat_CatiaTreePage()->LogoShown());
}

TEST_F(CatiaTreePage, RefreshReadsTheTreeStreamOfTheDocument)
{
    cat_AddCatiaTreePage();
    cat_RefreshCatiaTreePage();  // no stream: an empty tree
    // A missing stream gives an empty text, which differs from the null of a cleared page.
    ASSERT_NE(cat_CatiaTreePage()->ShownTree(), nullptr);
    EXPECT_EQ(*cat_CatiaTreePage()->ShownTree(), "");

    const std::string xml = "<CATIATree><Node name=\"Part1\"/></CATIATree>";
    {
        // The inner block destroys the stream object before the refresh opens the same stream for
        // reading.
        std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile(kCatiaTreeStream, 1));
        stream->Write(std::vector<uint8_t>(xml.begin(), xml.end()));
    }
    cat_RefreshCatiaTreePage();
    EXPECT_EQ(*cat_CatiaTreePage()->ShownTree(), xml);
    EXPECT_EQ(catia_tree_page_state().tree, cat_CatiaTreePage()->ShownTree());
}

TEST_F(CatiaTreePage, TitleComesFromTheMessageFile)
{
    cat_AddCatiaTreePage();
    EXPECT_EQ(cat_CatiaTreePage()->Title(), "CATIA Tree");
}

}  // namespace
