/*
 * Checks a growable array, Kit_tab, through its size, capacity and contents after growth, copying,
 * searching, sorting and checked access. Many tests build a table with Make, act on it and read it
 * back with Contents, which copies just the elements in use and so ignores slots between size and
 * capacity. Capacity is asserted separately because pushes double it, while growing by resize,
 * copying and appending fit it to the element count. The ownership tests hand CountedObject a
 * counter on the test's stack and read it to see when objects are destroyed.
 */
#include "kit/base/kit_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kit/base/kit_pair.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "test_objects.h"

namespace {

std::vector<int> Contents(const Kit_tab<int>& t) { return std::vector<int>(t.begin(), t.end()); }

// Pushes one value at a time, so the capacity follows the doubling rule: three values leave a
// capacity of 4, five leave 8. Tests that check exact allocation rely on this slack.
Kit_tab<int> Make(std::initializer_list<int> values)
{
    Kit_tab<int> t;
    for (int v : values) t.push_back(v);
    return t;
}

TEST(KitTabTest, GrowsByDoubling)
{
    Kit_tab<int> t;
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.capacity(), 1u);
    std::vector<unsigned> capacities;
    for (int i = 0; i < 9; ++i) {
        t.push_back(i);
        capacities.push_back(t.capacity());
    }
    // The table starts with room for one element. Pushes two, three, five and nine each find it
    // full and double it, to 2, 4, 8 and 16.
    EXPECT_EQ(capacities, (std::vector<unsigned>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(Contents(t), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(KitTabTest, ResizeReserveAndClear)
{
    Kit_tab<int> t(8);
    t.push_back(1);
    t.push_back(2);
    // The constructor argument reserves room and adds no elements, so the two pushed values come
    // first. Growing the size to 5 fills the three new slots with 9 and leaves the capacity at
    // exactly 5.
    t.resize(5, 9);
    EXPECT_EQ(t.capacity(), 5u);
    EXPECT_EQ(Contents(t), (std::vector<int>{1, 2, 9, 9, 9}));

    Kit_tab<int> three = Make({1, 2, 3});
    ASSERT_EQ(three.capacity(), 4u);
    // Shrinking lowers only the size. Slot 2 still lies inside the capacity of 4, which is why
    // operator[] can read it below.
    three.resize(1);
    EXPECT_EQ(three.size(), 1u);
    EXPECT_EQ(three.capacity(), 4u);
    EXPECT_EQ(three[2], 3);  // the slot keeps its value

    three.reserve(10);
    EXPECT_EQ(three.capacity(), 10u);
    EXPECT_EQ(three[0], 1);
    // Passing true empties the table but keeps its storage; the plain call further down returns to
    // the capacity of a new table, 1.
    three.clear(true);
    EXPECT_EQ(three.size(), 0u);
    EXPECT_EQ(three.capacity(), 10u);
    three.clear();
    EXPECT_EQ(three.capacity(), 1u);

    // A requested capacity of 0 becomes 1, since doubling 0 would never make room.
    Kit_tab<int> zero(0u);
    EXPECT_EQ(zero.capacity(), 1u);
}

TEST(KitTabTest, CopiesAllocateExactly)
{
    Kit_tab<int> empty;
    Kit_tab<int> copy(empty);
    EXPECT_EQ(copy.capacity(), 1u);
    Kit_tab<int> five = Make({1, 2, 3, 4, 5});
    // The source has capacity 8 from its pushes, so the 5 expected here shows that a copy is sized
    // by the elements, not by the source's capacity.
    copy = five;
    EXPECT_EQ(copy.capacity(), 5u);
    copy = empty;
    EXPECT_EQ(copy.capacity(), 1u);
    EXPECT_EQ(copy.size(), 0u);
    Kit_tab<int>& alias = copy;
    // Both names refer to one object, so this is a self-assignment, done here on an empty table.
    copy = alias;
    Kit_tab<int> a = Make({1});
    Kit_tab<int> b = Make({2, 3});
    Kit_tab<int>::swap_tabs(a, b);
    EXPECT_EQ(Contents(a), (std::vector<int>{2, 3}));
    EXPECT_EQ(Contents(b), (std::vector<int>{1}));
}

TEST(KitTabTest, AppendIncludingSelf)
{
    Kit_tab<int> a;
    Kit_tab<int> b;
    a.append(b);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 1u);

    Kit_tab<int> t = Make({1, 2, 3});
    // Source and target share storage, so the three original elements must survive the growth and
    // be copied once. The capacity becomes 3 + 3 = 6, where doubling would have given 8.
    t.append(t);
    EXPECT_EQ(Contents(t), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(t.capacity(), 6u);
}

TEST(KitTabTest, PushBackOfOwnElementWhenFull)
{
    Kit_tab<std::string> t;
    t.push_back("first element, long enough to live on the heap");
    t.push_back("second");
    ASSERT_EQ(t.size(), t.capacity());
    // The argument refers into the storage that this push has to replace, so its value must be
    // taken before the old elements go away.
    t.push_back(t[0]);
    EXPECT_EQ(t[2], t[0]);
    // The fill value has the same problem: the capacity is 4 after the third push, so growing to 6
    // moves the element that t[1] refers to.
    t.resize(6, t[1]);
    EXPECT_EQ(t[5], "second");
}

TEST(KitTabTest, FindAndCompare)
{
    Kit_tab<int> t = Make({4, 5, 4});
    EXPECT_EQ(t.find(4), 0);
    EXPECT_EQ(t.find(6), -1);
    EXPECT_EQ(Kit_tab<int>().find(0), -1);

    // A shorter table orders first whatever its values; elements decide only between equal sizes.
    // Equal tables give false both ways, as a strict ordering requires.
    EXPECT_TRUE(Make({9}).compare(Make({1, 1})));
    EXPECT_FALSE(Make({1, 1}).compare(Make({9})));
    EXPECT_TRUE(Make({1, 2}).compare(Make({1, 3})));
    EXPECT_FALSE(Make({1, 2}).compare(Make({1, 2})));
    EXPECT_FALSE(Kit_tab<int>().compare(Kit_tab<int>()));

    Kit_tab<Kit_tab<int>> tables;
    tables.push_back(Make({1}));
    tables.push_back(Make({1, 2}));
    tables.push_back(Make({1, 2}));
    EXPECT_EQ(tables.find(Make({1, 2})), 1);
    EXPECT_EQ(tables.find(Make({2, 1})), -1);
}

TEST(KitTabTest, SortAscendingDescendingAndDegenerateRanges)
{
    Kit_tab<int> t = Make({5, -3, 8, 0, 5, 2});
    // Both bounds are inclusive and signed, so the last index is size - 1 and an empty table is
    // described by 0 and -1.
    t.sort(0, static_cast<int>(t.size()) - 1, std::less<int>());
    EXPECT_EQ(Contents(t), (std::vector<int>{-3, 0, 2, 5, 5, 8}));
    t.sort(0, static_cast<int>(t.size()) - 1, std::greater<int>());
    EXPECT_EQ(Contents(t), (std::vector<int>{8, 5, 5, 2, 0, -3}));

    Kit_tab<int> one = Make({7});
    one.sort(0, 0, std::less<int>());
    EXPECT_EQ(Contents(one), (std::vector<int>{7}));
    Kit_tab<int> none;
    none.sort(0, -1, std::less<int>());
    EXPECT_EQ(none.size(), 0u);
    // A range beyond the elements in use is clamped.
    Kit_tab<int> clamped = Make({3, 1, 2});
    clamped.sort(-5, 100, std::less<int>());
    EXPECT_EQ(Contents(clamped), (std::vector<int>{1, 2, 3}));
}

TEST(KitTabTest, SortMatchesTheStandardSort)
{
    std::mt19937 rng(7);
    for (int n : {2, 3, 17, 1000, 20000}) {
        std::vector<int> values(n);
        // Only 50 distinct values occur, so the larger inputs are full of duplicates; the fixed
        // seed keeps runs repeatable.
        for (int& v : values) v = static_cast<int>(rng() % 50);
        Kit_tab<int> t;
        for (int v : values) t.push_back(v);
        t.sort(0, n - 1, std::less<int>());
        std::sort(values.begin(), values.end());
        EXPECT_EQ(Contents(t), values) << n;
    }
    // Sorted, reversed and all-equal inputs.
    Kit_tab<int> sorted, reversed, same;
    // These patterns can drive a simple quicksort to quadratic time or very deep recursion, which
    // 50000 elements would make noticeable.
    for (int i = 0; i < 50000; ++i) {
        sorted.push_back(i);
        reversed.push_back(-i);
        same.push_back(1);
    }
    sorted.sort(0, 49999, std::less<int>());
    reversed.sort(0, 49999, std::less<int>());
    same.sort(0, 49999, std::less<int>());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_TRUE(std::is_sorted(reversed.begin(), reversed.end()));
    EXPECT_EQ(same[49999], 1);
}

TEST(KitTabTest, CheckedAtThrowsOutOfRange)
{
    Kit_tab<int> t = Make({1, 2});
    EXPECT_EQ(t.at(1), 2);
    // 2 is the first index past the end, -1 turns into the largest std::size_t, and 1 << 40 would
    // become the valid index 0 if it were cut to 32 bits.
    for (long long bad : {2LL, -1LL, 1LL << 40}) {
        try {
            t.at(static_cast<std::size_t>(bad));
            ADD_FAILURE() << bad;
        } catch (const Kit_Exception& e) {
            EXPECT_EQ(std::string(e.GetMessage().c_str()), "Out Of Range");
            EXPECT_NE(std::string(e.GetFile().c_str()).find("kit_tab.h"), std::string::npos);
            EXPECT_GT(e.GetLine(), 0);
        }
    }
    // The slot beyond the size exists but is not handed out by at().
    t.resize(1);
    EXPECT_THROW(t.at(1), Kit_Exception);
    const Kit_tab<int>& constant = t;
    EXPECT_THROW(constant.at(1), Kit_Exception);
}

TEST(KitTabTest, SmartPointersAreReleasedOnce)
{
    int destroyed = 0;
    {
        Kit_tab<Kit_SmartPtr<CountedObject>> t;
        for (int i = 0; i < 5; ++i) t.push_back(new CountedObject(&destroyed));
        Kit_tab<Kit_SmartPtr<CountedObject>> copy(t);
        EXPECT_EQ(t[0]->GetRefCount(), 2);
        // Shrinking keeps the dropped objects referenced.
        t.resize(2);
        copy.clear();
        // Slots 2 to 4 of t still hold their references after the resize, so clearing the copy
        // destroys nothing; all five objects go when the tables leave scope.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 5);
}

TEST(KitTabTest, DeleteAllFreesOwnedPointers)
{
    int destroyed = 0;
    Kit_tab<CountedObject*> t;
    t.push_back(new CountedObject(&destroyed));
    t.push_back(nullptr);
    t.push_back(new CountedObject(&destroyed));
    // The null entry is skipped over without harm, so two destructions are counted for three
    // elements.
    t.delete_all();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(t.size(), 0u);
}

TEST(KitTabTest, PairTablesServeAsSmallMaps)
{
    Kit_tab<Kit_pair<unsigned, Kit_RGB>> colours;
    EXPECT_FALSE(colours.find(3u));
    // The reference leads to the stored value, so the assignment below edits the table itself. It
    // is not used after the next key is added, since growth can move the elements.
    Kit_RGB& added = colours.find_or_add(3u);
    EXPECT_TRUE(added.IsUnset());
    added = Kit_RGB(1, 2, 3, 4);
    EXPECT_TRUE(colours.find(3u));
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_TRUE(colours.find_or_add(3u).IsEqual(Kit_RGB(1, 2, 3, 4)));
    colours.find_or_add(7u);
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[1].first, 7u);
}

TEST(KitTabTest, AbsurdSizesFailLikeAnExhaustedHeap)
{
    Kit_tab<double> t;
    // At 8 bytes each this asks for about 34 GB. The byte count must not wrap to a small number,
    // and the failed call must leave the size at 0.
    EXPECT_THROW(t.resize(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_EQ(t.size(), 0u);
}

}  // namespace
