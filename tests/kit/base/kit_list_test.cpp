/*
 * Checks that a list keeps insertion order and can be walked in both directions. The end position
 * holds no element: reading it throws, while stepping back from it reaches the last one.
 */
#include "kit/base/kit_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/base/kit_string.h"

namespace {

TEST(KitListTest, EmptyListWalksNothing)
{
    Kit_list<int> list;
    EXPECT_FALSE(list.begin()->not_equal(*list.end()));
    EXPECT_THROW(list.end()->key(), Kit_Exception);
}

TEST(KitListTest, KeepsInsertionOrderBothWays)
{
    Kit_list<Kit_string> list;
    for (const char* s : {"c", "a", "b"}) list.push_back(Kit_string(s));
    EXPECT_EQ(list.size(), 3u);

    std::vector<std::string> forward;
    auto it = list.begin();
    auto end = list.end();
    for (; it->not_equal(*end); it->next()) forward.emplace_back(it->key().c_str());
    EXPECT_EQ(forward, (std::vector<std::string>{"c", "a", "b"}));

    // From the end position, previous reaches the last element.
    auto back = list.end();
    back->previous();
    EXPECT_EQ(back->key(), Kit_string("b"));
    back->key() = Kit_string("B");
    // The clone is a separate iterator owned by the caller, so it is put in a unique_ptr. Moving
    // it leaves the original where it was.
    std::unique_ptr<Kit_iterator_base<Kit_string, Kit_less<Kit_string>, Kit_less<Kit_string>>> kept(
        back->clone());
    kept->previous();
    kept->previous();
    EXPECT_EQ(kept->key(), Kit_string("c"));
    // Two steps back from the third element reach the first, and a further one throws.
    EXPECT_THROW(kept->previous(), Kit_Exception);

    auto first = list.begin();
    first->next();
    first->next();
    // The capital letter shows that the write through key() changed the list itself.
    EXPECT_EQ(first->key(), Kit_string("B"));
}

}  // namespace
