/*
 * Exercises the data sets through their factories: adding and looking up elements, cloning, and
 * class id queries. Elements come from a helper whose objects report their destruction through a
 * caller's counter, so a test can see who still holds them. The clone tests differ on purpose: a
 * selection set's clone shares its elements, while a global set's clone starts without its three
 * sub-sets.
 */
#include "kit/model/kit_data_set.h"

#include <gtest/gtest.h>

#include "kit/base/kit_class_id.h"
#include "tests/kit/base/test_objects.h"

namespace {

// The counter is passed by address, so the tests declare it before the pointers that hold the
// object and it outlives them.
Kit_SmartPtr<Kit_Object> object(int* destroyed)
{
    return Kit_SmartPtr<Kit_Object>(new CountedObject(destroyed));
}

TEST(DataSetTest, FindOrAddComparesIdentity)
{
    int destroyed = 0;
    auto set = Kit_FdtDataSet::Create();
    const auto a = object(&destroyed);
    const auto b = object(&destroyed);
    EXPECT_EQ(set->FindOrAddElement(a), 0);
    EXPECT_EQ(set->FindOrAddElement(a), 0);
    EXPECT_EQ(set->FindOrAddElement(b), 1);
    // Null returns 0, which is also the index of the first element; only the count staying at 2
    // shows that nothing was added.
    EXPECT_EQ(set->FindOrAddElement(Kit_SmartPtr<Kit_Object>()), 0);
    EXPECT_EQ(set->GetNumElements(), 2);
    EXPECT_EQ(set->GetElement(1), b);
    EXPECT_TRUE(set->GetElement(2).IsNull());
    // Converted to a signed int this index would be -1 and pass a check of the upper bound alone.
    EXPECT_TRUE(set->GetElement(unsigned(-1)).IsNull());
    EXPECT_EQ(set->GetElementUnchecked(0), a);
}

TEST(DataSetTest, CopiesShareTheElements)
{
    int destroyed = 0;
    auto set = Kit_SelectionDataSet::Create();
    set->FindOrAddElement(object(&destroyed));
    Kit_SmartPtr<Kit_DataSet> copy(set->Clone());
    EXPECT_TRUE(copy->IsKindOf(951));
    EXPECT_EQ(copy->GetElement(0), set->GetElement(0));
    // The clone is now the only holder, so the count stays 0 until it goes too; 1 rather than 2
    // then shows that one object was shared.
    set.Clear();
    EXPECT_EQ(destroyed, 0);
    copy.Clear();
    EXPECT_EQ(destroyed, 1);
}

TEST(DataSetTest, ClassIds)
{
    EXPECT_TRUE(Kit_GlobalDataSet::Create()->IsKindOf(kitClassGlobalDataSet));
    EXPECT_TRUE(Kit_SelectionDataSet::Create()->IsKindOf(kitClassSelectionDataSet));
    EXPECT_TRUE(Kit_PublicationDataSet::Create()->IsKindOf(kitClassPublicationDataSet));
    EXPECT_TRUE(Kit_FdtDataSet::Create()->IsKindOf(kitClassFdtDataSet));
    EXPECT_TRUE(Kit_FdtDataSet::Create()->IsKindOf(kitClassObject));
    EXPECT_FALSE(Kit_FdtDataSet::Create()->IsKindOf(kitClassSelectionDataSet));
    // Held as the base type, so the mismatch is found at run time and gives null.
    const Kit_SmartPtr<Kit_Object> selection(Kit_SelectionDataSet::Create());
    EXPECT_TRUE(Kit_SmartPtr<Kit_FdtDataSet>::CheckedCast(selection).IsNull());
}

TEST(DataSetTest, GlobalCopyIsEmpty)
{
    auto global = Kit_GlobalDataSet::Create();
    global->SetSelectionDataSet(Kit_SelectionDataSet::Create());
    global->SetFdtDataSet(Kit_FdtDataSet::Create());
    global->SetPublicationDataSet(Kit_PublicationDataSet::Create());
    Kit_SmartPtr<Kit_GlobalDataSet> copy(global->Clone());
    EXPECT_TRUE(copy->GetSelectionDataSet().IsNull());
    EXPECT_TRUE(copy->GetFdtDataSet().IsNull());
    EXPECT_TRUE(copy->GetPublicationDataSet().IsNull());
    EXPECT_FALSE(global->GetFdtDataSet().IsNull());
}

}  // namespace
