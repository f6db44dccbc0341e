/*
 * Checks that publications and selection sets hand their name and entities on to a clone. The
 * clone holds the same entity pointer, so entities are shared and not copied.
 */
#include "kit/model/kit_publication.h"

#include <gtest/gtest.h>

#include "tests/kit/base/test_objects.h"

namespace {

TEST(PublicationTest, CopyKeepsNameAndEntity)
{
    auto publication = Kit_Publication::Create();
    Kit_SmartPtr<Kit_Entity> entity(new CountedEntity);
    publication->SetName(Kit_string("Face.1"));
    EXPECT_EQ(publication->SetEntity(entity), kitNoError);
    Kit_SmartPtr<Kit_Publication> copy(publication->Clone());
    EXPECT_STREQ(copy->GetName().c_str(), "Face.1");
    EXPECT_EQ(copy->GetEntity(), entity);
    EXPECT_TRUE(copy->IsKindOf(10019));
}

TEST(SelectionSetTest, KeepsDuplicatesAndRefusesNull)
{
    auto set = Kit_SelectionSet::Create();
    Kit_SmartPtr<Kit_Entity> entity(new CountedEntity);
    EXPECT_EQ(set->AddElement(entity), kitNoError);
    EXPECT_EQ(set->AddElement(entity), kitNoError);
    // The refused null adds no element, so the set still holds two.
    EXPECT_EQ(set->AddElement(Kit_SmartPtr<Kit_Entity>()), kitErrorNullPointer);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> elements;
    set->GetElements(elements);
    EXPECT_EQ(elements.size(), 2u);
    set->SetName(Kit_string("Set"));
    Kit_SmartPtr<Kit_SelectionSet> copy(set->Clone());
    // The table already has two elements from the first call; a size of 2 afterwards shows that
    // GetElements replaces the contents and does not append.
    copy->GetElements(elements);
    EXPECT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1], entity);
    EXPECT_STREQ(copy->GetName().c_str(), "Set");
    EXPECT_TRUE(copy->IsKindOf(10018));
}

}  // namespace
