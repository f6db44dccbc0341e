// The catalogue name of a tree node and the five catalogue tests.
#include "kit/spec/g5r_tree_node_catalog.h"

#include <gtest/gtest.h>

namespace {

// An index names an entry counted from 0, and an index without an entry gives an empty string
// instead of an error. With two entries, 1 is the last valid index, so -1 and 2 are the nearest
// misses on either side.
TEST(TreeNodeCatalogTest, CatalogueName)
{
    const std::vector<std::string> table = {"WF2D.feat", "Other.feat"};
    EXPECT_EQ(g5r_tree_node_catalog_name(table, -1), "");
    EXPECT_EQ(g5r_tree_node_catalog_name(table, 1), "Other.feat");
    EXPECT_EQ(g5r_tree_node_catalog_name(table, 2), "");  // outside the table
}

// Each row goes through all five predicates, so it also checks that the ones it doesn't expect
// stay false.
TEST(TreeNodeCatalogTest, FeatureTests)
{
    struct Case {
        std::string catalogue;
        std::int32_t type;
        bool h, v, support, imported, composites;
    };
    // For WF2D.feat the type decides: 8, 9 and 11 each satisfy one predicate, 27 and 43 share one,
    // and 10 satisfies none. The composites rows vary the type, up to 12345, because that
    // predicate takes the name alone.
    const std::vector<Case> cases = {
        {"", 8, false, false, false, false, false},  // catalogue index -1
        {"WF2D.feat", 8, true, false, false, false, false},
        {"WF2D.feat", 9, false, true, false, false, false},
        {"WF2D.feat", 10, false, false, false, false, false},
        {"WF2D.feat", 11, false, false, true, false, false},
        {"WF2D.feat", 27, false, false, false, true, false},
        {"WF2D.feat", 43, false, false, false, true, false},
        {"wf2d.feat", 8, false, false, false, false, false},   // case counts
        {"WF2D.feat ", 8, false, false, false, false, false},  // length counts
        {"CATCoAnalysisFeat.feat", 8, false, false, false, false, true},
        {"CATCoAnalysisFeat.feat", 12345, false, false, false, false, true},
        {"CATCompositesFeaturesStartUps.feat", 0, false, false, false, false, true},
        {"CATCoFeaturesStartUps.feat", 1, false, false, false, false, true},
        {"CATCoFeaturesHF16SP4StartUps.feat", 2, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The checks below are the same lines for each row, so a failure is traceable only through
        // this text.
        SCOPED_TRACE(c.catalogue + " " + std::to_string(c.type));
        EXPECT_EQ(g5r_is_feat_2daxis_hdirection(c.catalogue, c.type), c.h);
        EXPECT_EQ(g5r_is_feat_2daxis_vdirection(c.catalogue, c.type), c.v);
        EXPECT_EQ(g5r_is_feat_sketch_support(c.catalogue, c.type), c.support);
        EXPECT_EQ(g5r_is_feat_imported_3d_geometry(c.catalogue, c.type), c.imported);
        EXPECT_EQ(g5r_is_feat_composites_feature(c.catalogue), c.composites);
    }
}

}  // namespace
