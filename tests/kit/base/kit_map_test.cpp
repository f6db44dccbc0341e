/*
 * Checks a map ordered by a comparison type and walked with iterator handles. Positions are
 * compared with not_equal, and a search for an absent key gives the end position. An iterator
 * keeps the key in a buffer of its own, while its value refers to the entry in the map. Misplaced
 * steps and reads throw.
 */
#include "kit/base/kit_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_uuid.h"

namespace {

template <class K, class V, class Cmp>
std::vector<K> Keys(const Kit_map<K, V, Cmp>& map)
{
    std::vector<K> keys;
    auto it = map.begin();
    auto end = map.end();
    // Each key is copied out, since the reference from key() is to a buffer that is reused as the
    // iterator moves.
    for (; it->not_equal(*end); it->next()) keys.push_back(it->key());
    return keys;
}

TEST(KitMapTest, EmptyMapAndAbsentKeys)
{
    Kit_map<int, int> map;
    EXPECT_FALSE(map.begin()->not_equal(*map.end()));
    EXPECT_FALSE(map.find(3)->not_equal(*map.end()));
    map.set(3, 30);
    EXPECT_FALSE(map.find(4)->not_equal(*map.end()));
    EXPECT_TRUE(map.find(3)->not_equal(*map.end()));
}

TEST(KitMapTest, NarrowStringKeysSortUnsignedAndPrefixesFirst)
{
    const char* words[] = {"b", "ab", "B", "a", "abc", "\xC3\xA9", "A"};
    Kit_map<const char*, int, Kit_less_char> map;
    for (const char* w : words) map.set(w, 0);
    std::vector<std::string> order;
    for (const char* k : Keys(map)) order.emplace_back(k);
    // Bytes compare as unsigned, so 0xC3 comes after the letters; as a negative signed char it
    // would come first. A prefix precedes the longer word, as "ab" does "abc".
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "a", "ab", "abc", "b", "\xC3\xA9"}));

    Kit_map<const char16_t*, int, Kit_less_wchar> wide;
    for (const char16_t* w : {u"\u00E9", u"z", u"Z", u"zz"}) wide.set(w, 0);
    std::vector<std::u16string> wideOrder;
    for (const char16_t* k : Keys(wide)) wideOrder.emplace_back(k);
    EXPECT_EQ(wideOrder, (std::vector<std::u16string>{u"Z", u"z", u"zz", u"\u00E9"}));
}

TEST(KitMapTest, UuidAndSignedKeys)
{
    Kit_map<Kit_UUID, int> byUuid;
    byUuid.set(Kit_UUID(0, 9, 9, 9), 1);
    byUuid.set(Kit_UUID(-1, 0, 0, 0), 2);
    byUuid.set(Kit_UUID(0, 9, 9, 10), 3);
    std::vector<int> values;
    auto it = byUuid.begin();
    auto end = byUuid.end();
    for (; it->not_equal(*end); it->next()) values.push_back(it->value());
    // The parts of a UUID compare as signed numbers from first to last: -1 precedes 0, and the two
    // that start alike are decided by 9 against 10.
    EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));

    Kit_map<unsigned, int> byUnsigned;
    byUnsigned.set(0xFFFFFFFFu, 1);
    byUnsigned.set(1u, 2);
    // Unsigned keys keep their unsigned order; read as signed, 0xFFFFFFFF would be -1 and come
    // first.
    EXPECT_EQ(Keys(byUnsigned), (std::vector<unsigned>{1u, 0xFFFFFFFFu}));
}

TEST(KitMapTest, KeyReferenceLivesInTheIteratorAndValueWritesIntoTheMap)
{
    Kit_map<Kit_string, int, Kit_string_compare> map;
    map.set(Kit_string("one"), 1);
    map.set(Kit_string("two"), 2);
    auto it = map.begin();
    Kit_string& key = it->key();
    EXPECT_EQ(key, Kit_string("one"));
    it->next();
    // Called for its effect: it loads the current key into the buffer that the earlier reference
    // still points to.
    it->key();
    EXPECT_EQ(key, Kit_string("two"));  // the same buffer, now holding the new key

    it->value() = 20;
    EXPECT_EQ(map[Kit_string("two")], 20);
    auto found = map.find(Kit_string("one"));
    found->value() += 10;
    EXPECT_EQ(map[Kit_string("one")], 11);
    it->previous();
    EXPECT_EQ(it->key(), Kit_string("one"));
}

// insert returns false and keeps the old value when the key exists, while set overwrites it.
// Erasing an absent key does nothing.
TEST(KitMapTest, InsertKeepsExistingSetReplaces)
{
    Kit_map<int, int> map;
    EXPECT_TRUE(map.insert(1, 10));
    EXPECT_FALSE(map.insert(1, 99));
    EXPECT_EQ(map[1], 10);
    map.set(1, 99);
    EXPECT_EQ(map[1], 99);
    map.erase(1);
    map.erase(5);
    EXPECT_TRUE(map.empty());
}

TEST(KitMapTest, CloneOutlivesItsHandle)
{
    Kit_map<int, int> map;
    map.set(1, 10);
    map.set(2, 20);
    std::unique_ptr<Kit_iterator_base<int, int, Kit_less<int>>> kept;
    {
        auto it = map.begin();
        it->next();
        // The handle is destroyed at the end of this block, but the clone has its own position and
        // stays usable; the unique_ptr deletes it.
        kept.reset(it->clone());
    }
    EXPECT_EQ(kept->key(), 2);
    EXPECT_EQ(kept->value(), 20);
    kept->next();
    EXPECT_FALSE(kept->not_equal(*map.end()));
}

TEST(KitMapTest, CallerErrorsThrowInsteadOfWalkingOff)
{
    Kit_map<int, int> map;
    map.set(1, 1);
    auto end = map.end();
    EXPECT_THROW(end->key(), Kit_Exception);
    EXPECT_THROW(end->value(), Kit_Exception);
    EXPECT_THROW(end->next(), Kit_Exception);
    EXPECT_THROW(map.begin()->previous(), Kit_Exception);

    Kit_map<int, int> other;
    other.set(1, 1);
    // Equal keys and values are not enough: positions in different maps always differ here, so an
    // end taken from another map cannot stop a loop.
    EXPECT_TRUE(map.begin()->not_equal(*other.begin()));
}

}  // namespace
