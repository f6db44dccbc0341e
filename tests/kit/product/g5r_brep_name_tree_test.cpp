// Location texts as trees, and the id-list arithmetic of their resolution.
#include "kit/product/g5r_brep_name_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BrepNameTreeTest, GroupsOfALocation)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> groups;
    };
    const std::vector<Case> cases = {
        {u"(E,1A,Pad)(E,2C)", {u"(E,1A,Pad)", u"(E,2C)"}},
        // Nested groups stay whole; text before a "(" belongs to its group.
        {u"(E,1,(E,2))x(E,3)", {u"(E,1,(E,2))", u"x(E,3)"}},
        // The last group keeps the text after it.
        {u"(E,1)(E,2)tail", {u"(E,1)", u"(E,2)tail"}},
        {u"(E,1", {u"(E,1"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(g5r_brep_split_groups(c.text), c.groups);
    }
}

TEST(BrepNameTreeTest, GroupsParsedIntoNodes)
{
    struct Case {
        std::u16string group;
        std::u16string tag;
        std::int32_t id;
        std::u16string text;
        std::size_t children;
    };
    const std::vector<Case> cases = {
        {u"(E,1A,Pad)", u"E", 0x1A, u"Pad", 0},
        {u"(E,2C)", u"E", 0x2C, u"", 0},
        // A tag followed directly by groups takes the default id.
        {u"(S(E,1)(E,2))", u"S", 7, u"", 2},
        // Id, name, then nested groups.
        {u"(E,12,*2A(E,34,Face))", u"E", 0x12, u"*2A", 1},
        // Id directly followed by a group.
        {u"(E,12(E,34))", u"E", 0x12, u"", 1},
        // No comma at all: the whole rest is the id.
        {u"(FF)", u"", 0xFF, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group.begin(), c.group.end()));
        const g5r_BrepNameNode node = g5r_brep_parse_name_tree(7, c.group);
        EXPECT_EQ(node.tag, c.tag);
        EXPECT_EQ(node.id, c.id);
        EXPECT_EQ(node.text, c.text);
        EXPECT_EQ(node.children.size(), c.children);
    }
    const g5r_BrepNameNode nested = g5r_brep_parse_name_tree(7, u"(E,12,(E,34,Face))");
    ASSERT_EQ(nested.children.size(), 1U);
    EXPECT_EQ(nested.children[0].id, 0x34);
    EXPECT_EQ(nested.children[0].text, u"Face");

    // Nesting from file data is bounded: deep groups are left out.
    std::u16string deep;
    for (int i = 0; i < 5000; ++i) deep += u"(E,1,";
    deep += std::u16string(5000, u')');
    const g5r_BrepNameNode* node = nullptr;
    const g5r_BrepNameNode root = g5r_brep_parse_name_tree(0, deep);
    int depth = 0;
    for (node = &root; !node->children.empty(); node = &node->children[0]) ++depth;
    EXPECT_EQ(depth, g5r_kBrepNameMaxDepth);
}

TEST(BrepNameTreeTest, NodeEqualityIgnoresTags)
{
    const g5r_BrepNameNode a = g5r_brep_parse_name_tree(0, u"(E,1,(E,2,F))");
    const g5r_BrepNameNode b = g5r_brep_parse_name_tree(0, u"(T,1,(X,2,F))");
    const g5r_BrepNameNode c = g5r_brep_parse_name_tree(0, u"(E,1,(E,2,G))");
    EXPECT_TRUE(g5r_brep_name_node_equal(a, b));
    EXPECT_FALSE(g5r_brep_name_node_equal(a, c));
}

TEST(BrepNameTreeTest, HexTexts)
{
    EXPECT_EQ(g5r_hex_text_to_int(u""), 0);
    EXPECT_EQ(g5r_hex_text_to_int(u"1A"), 0x1A);
    EXPECT_EQ(g5r_hex_text_to_int(u"FFFFFFFF"), -1);
    // Longer texts wrap at 32 bits instead of overflowing.
    EXPECT_EQ(g5r_hex_text_to_int(u"100000001"), 1);
}

TEST(BrepNameTreeTest, IdSets)
{
    EXPECT_EQ(g5r_ids_union({3, 1}, {1, 4, 4, 3, 5}), (g5r_IdList{3, 1, 4, 5}));
    EXPECT_EQ(g5r_ids_intersection({5, 1, 5, 2}, {2, 5}), (g5r_IdList{5, 2}));
    g5r_IdLists lists{{1, 2}};
    g5r_id_lists_add_unique(lists, {1, 2});
    g5r_id_lists_add_unique(lists, {2, 1});
    EXPECT_EQ(lists.size(), 2U);
    EXPECT_TRUE(g5r_ids_same_set({1, 2}, {2, 1}));
    EXPECT_FALSE(g5r_ids_same_set({1, 2}, {1, 1}));
}

TEST(BrepNameTreeTest, CombinationsPickOneDistinctIdPerList)
{
    struct Case {
        const char* name;
        g5r_IdLists lists;
        g5r_IdLists combinations;
    };
    const std::vector<Case> cases = {
        {"one list", {{1, 2}}, {{1}, {2}}},
        // The pick from the last list comes first.
        {"two lists", {{1, 2}, {3}}, {{3, 1}, {3, 2}}},
        // A pick that repeats an earlier one is not a combination.
        {"shared id", {{1, 2}, {2}}, {{2, 1}}},
        // Repeated lists count once.
        {"repeated list", {{1, 2}, {1, 2}}, {{1}, {2}}},
        {"an empty list", {{1}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_id_list_combinations(c.lists), c.combinations);
    }
    // Six lists of 20 ids would make 64 million: the count is capped.
    g5r_IdLists wide;
    for (int list = 0; list < 6; ++list) {
        g5r_IdList ids;
        for (int id = 0; id < 20; ++id) ids.push_back(list * 100 + id);
        wide.push_back(ids);
    }
    EXPECT_LE(g5r_id_list_combinations(wide).size(), g5r_kBrepMaxCombinations);
}

}  // namespace
