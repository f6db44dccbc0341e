/*
 * Walks and searches a Kit_set through its iterator handles, which are compared with not_equal and
 * advanced with next.
 */
#include "kit/base/kit_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KitSetTest, WalkFindAndPlaceholderValue)
{
    Kit_set<int> set;
    // In an empty set begin equals end.
    EXPECT_FALSE(set.begin()->not_equal(*set.end()));
    // The second 5 is dropped, and the walk gives the keys in ascending order.
    for (int v : {5, -2, 9, 5}) set.insert(v);
    EXPECT_EQ(set.size(), 3u);

    std::vector<int> keys;
    auto it = set.begin();
    auto end = set.end();
    for (; it->not_equal(*end); it->next()) keys.push_back(it->key());
    EXPECT_EQ(keys, (std::vector<int>{-2, 5, 9}));

    EXPECT_TRUE(set.find(9)->not_equal(*set.end()));
    EXPECT_FALSE(set.find(4)->not_equal(*set.end()));

    // Set iterators have no values: every one hands out the same placeholder.
    auto a = set.begin();
    auto b = set.find(9);
    EXPECT_EQ(&a->value(), &b->value());
    // The end position has no key to read.
    EXPECT_THROW(set.end()->key(), Kit_Exception);

    set.erase(5);
    EXPECT_FALSE(set.find(5)->not_equal(*set.end()));
}

}  // namespace
