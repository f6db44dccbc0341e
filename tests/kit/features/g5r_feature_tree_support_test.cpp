// The small services of the feature-tree builder.
#include "kit/features/g5r_feature_tree_support.h"

#include <gtest/gtest.h>

#include "kit/features/g5r_tree_node.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/features/main_spec_document.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecText;

// Checks small lookup services against spec objects built in memory: the test for an id among
// candidates, the inactive rule for tree nodes, a feature's result ids, the link counts and the
// root's name. The services read the current document from global state, so the fixture resets
// that state before and after each test. Tests that need a main reader install one through
// MainSpecDocument, and what they check before that call covers the case without one.
class FeatureTreeSupportTest : public ::testing::Test {
protected:
    SpecObjectStore store{32};
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }
};

TEST_F(FeatureTreeSupportTest, IdsAndInactiveNodes)
{
    // The first argument is the id sought, the others are the candidates. An unset id (-1) matches
    // nothing, even though -1 is itself a candidate.
    EXPECT_FALSE(g5r_id_is_one_of(-1, -1, 5, 6));
    EXPECT_TRUE(g5r_id_is_one_of(5, -1, 5, 6));
    EXPECT_FALSE(g5r_id_is_one_of(7, -1, 5, 6));

    struct Case {
        int activity, second, fresh, resultTag;
        bool inactive;
    };
    // With activity 0 the second value decides: -1 is inactive, 0 is active. With 1 and 1, a fresh
    // value of 0 makes the node inactive unless it has a result tag, here 12.
    for (const Case c : {Case{0, -1, -1, -1, true}, Case{0, 0, -1, -1, false},
                         Case{1, 1, 0, -1, true}, Case{1, 1, 0, 12, false}}) {
        g5r_TreeNode node;
        node.activity = c.activity;
        node.secondActivity = c.second;
        node.newActivity = c.fresh;
        node.resultTag = c.resultTag;
        EXPECT_EQ(g5r_tree_node_is_inactive(node), c.inactive)
            << c.activity << " " << c.second << " " << c.fresh << " " << c.resultTag;
    }

    g5r_SpecObject& result = store.Add();
    g5r_SpecObject& shape = store.Add();
    g5r_SpecObject& flat = store.Add();
    g5r_SpecObject& feature = store.Add();
    // An integer where a link is expected: the attribute is present but names no object.
    AddAttribute(feature, "ResultOUT", SpecInt(3));
    AddAttribute(feature, "ShapeFeatureOut", SpecLink(shape));
    AddAttribute(feature, "ResultOUT_ShmFP", SpecLink(flat));
    // Zero is neither -1 nor an expected id, so an output left unwritten would show.
    std::int32_t ids[3] = {0, 0, 0};
    EXPECT_EQ(g5r_feature_result_out_ids(&feature, ids[0], ids[1], ids[2]), 0);
    EXPECT_EQ(ids[0], -1) << "a \"ResultOUT\" without a link does not fall back";
    EXPECT_EQ(ids[1], flat.objectId);
    EXPECT_EQ(ids[2], -1);
    // This feature has no "ResultOUT" at all, so the first id falls back to "ShapeFeatureOut".
    g5r_SpecObject& other = store.Add();
    AddAttribute(other, "ShapeFeatureOut", SpecLink(shape));
    AddAttribute(other, "ResultOUT_ShmFD", SpecLink(result));
    g5r_feature_result_out_ids(&other, ids[0], ids[1], ids[2]);
    EXPECT_EQ(ids[0], shape.objectId);
    EXPECT_EQ(ids[2], result.objectId);
}

TEST_F(FeatureTreeSupportTest, CountsAndRootNameInTheMainDocument)
{
    // The old text shows that the name is emptied even when the lookup fails.
    Kit_string name("old");
    EXPECT_EQ(g5r_feature_tree_root_name(name), -1) << "no main reader";
    EXPECT_EQ(name.len(), 0);
    EXPECT_EQ(g5r_count_wall_links(2), 0);

    features_test::MainSpecDocument(store);
    g5r_SpecObject& part = store.Add("MechMod.feat", 4);
    AddAttribute(part, "MMAlias", SpecText("Bracket"));
    g5r_SpecObject& root = store.Add("MechMod.feat", 4);
    AddAttribute(root, "MMAlias", SpecText("Root"));
    // Bit 4 marks the root. The part added before it also has an alias but lacks the bit, so
    // "Bracket" must not be returned.
    root.flagByte |= 4;
    // The two CATSmdCatalogueStartUps objects count as walls and the CATSmNewCatalogueStartUps one
    // as topology storage; the MechMod.feat object counts as neither.
    for (const auto& [catalogue, type] :
         {std::pair{"CATSmdCatalogueStartUps.feat", 3},
          std::pair{"CATSmdCatalogueStartUps.feat", 3},
          std::pair{"CATSmNewCatalogueStartUps.feat", 3}, std::pair{"MechMod.feat", 62}}) {
        g5r_spec_object_add_link(part, store.Add(catalogue, type).objectId);
    }
    // A link to an id that names no object adds to neither count.
    g5r_spec_object_add_link(part, 999);
    EXPECT_EQ(g5r_count_wall_links(part.objectId), 2);
    EXPECT_EQ(g5r_count_topo_storage_links(part.objectId), 1);
    EXPECT_EQ(g5r_count_wall_links(999), 0);
    const std::int32_t before = g5r_spec_get_current_document();
    EXPECT_EQ(g5r_feature_tree_root_name(name), 0);
    EXPECT_EQ(name, Kit_string("Root"));
    EXPECT_EQ(g5r_spec_get_current_document(), before);
}

// The root's alias in the part's assembly spec (the product stream): the
// first object flagged as root, else object 1; none without that stream.
TEST_F(FeatureTreeSupportTest, AssemblyAliasOfTheRoot)
{
    std::int32_t id = 9;
    G5r_SpecReader* noted = g5r_spec_state().current;
    // The 9 in id must survive the failed search, so a caller keeps its value.
    g5r_spec_state().current = nullptr;
    EXPECT_EQ(g5r_find_first_flagged_entry(id), 1) << "no spec reader";
    EXPECT_EQ(id, 9);
    g5r_spec_state().current = noted;
    struct Case {
        bool withStream;
        bool flagged;
        int status;
        const char* alias;
    };
    for (const Case& c : {Case{true, true, 0, "Bracket.3"}, Case{true, false, 0, "Product1"},
                          Case{false, false, -1, ""}}) {
        SCOPED_TRACE(c.alias);
        // The fixture resets once per test, but each row installs its own document.
        g5r_v5_state().reset();
        SpecObjectStore part{8};
        g5r_SpecObject& mechanical = part.Add("MechMod.feat", 4);
        // No row expects this alias: the name comes from the assembly spec or not at all.
        AddAttribute(mechanical, "MMAlias", SpecText("PartAlias"));
        if (c.withStream)
            features_test::MainSpecDocument(part, 2, features_test::AssemblySpecStream(c.flagged));
        else
            features_test::MainSpecDocument(part);
        const std::int32_t before = g5r_spec_get_current_document();
        Kit_string alias("old");
        EXPECT_EQ(g5r_spec_features_info_asm(alias), c.status);
        EXPECT_EQ(alias, Kit_string(c.alias));
        EXPECT_EQ(g5r_spec_get_current_document(), before) << "the part's reader is current again";
        if (c.withStream) {
            // The search runs on the current reader, which is the part's again after the call
            // above, so the assembly's reader, number 2, is selected first.
            ASSERT_EQ(g5r_spec_select_main_reader(2), 0);
            id = 1;
            EXPECT_EQ(g5r_find_first_flagged_entry(id), 0);
            // The status is 0 in both rows, so only the id tells them apart: 2 is the flagged
            // object, 1 the fallback.
            EXPECT_EQ(id, c.flagged ? 2 : 1);
        }
    }
}

}  // namespace
