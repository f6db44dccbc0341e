/*
 * Checks the identity, type tests and attribute ownership of entities. Each new entity, copies
 * included, takes the next serial from the shared base state. Copying an entity clones its
 * attribute map, while info() hands out a counted reference to the very same map.
 */
#include "kit/base/kit_entity.h"

#include <gtest/gtest.h>

#include "kit/base/kit_base_state.h"
#include "test_objects.h"

namespace {

TEST(KitEntityTest, SerialsCountFromTwoAndCopiesTakeTheirOwn)
{
    // Restarts the shared counter; without this the serials would depend on the entities created
    // by earlier tests.
    Kit_GetBaseState().reset();
    CountedEntity first;
    CountedEntity second;
    EXPECT_EQ(first.GetSerial(), 2);
    EXPECT_EQ(second.GetSerial(), 3);
    CountedEntity copy(first);
    EXPECT_EQ(copy.GetSerial(), 4);
    *copy.GetSerialAddress() = 77;
    EXPECT_EQ(copy.GetSerial(), 77);
    EXPECT_EQ(first.GetSerial(), 2);
}

TEST(KitEntityTest, TypeTestAndCast)
{
    CountedEntity entity;
    // The same object answers to several type numbers, so the test accepts base types as well as
    // the exact type.
    EXPECT_TRUE(entity.IsKindOf(2000));
    EXPECT_TRUE(entity.IsKindOf(1002));
    EXPECT_TRUE(entity.IsKindOf(1000));
    EXPECT_FALSE(entity.IsKindOf(1003));
    EXPECT_EQ(Kit_Entity::CheckedCast(&entity), &entity);
    Kit_Info info;
    EXPECT_EQ(Kit_Entity::CheckedCast(&info), nullptr);
}

TEST(KitEntityTest, CopyClonesTheAttributes)
{
    CountedEntity source;
    EXPECT_TRUE(source.info().IsNull());
    EXPECT_EQ(source.GetSize(), 32);

    source.GetRecord()->info = Kit_Info::create();
    source.info()->SetId(42);
    source.GetRecord()->carriedValue = 9;
    // The map adds its own estimate of 48 to the entity's 32. Setting the id does not raise it,
    // since the id is not stored as an entry.
    EXPECT_EQ(source.GetSize(), 32 + 48);

    CountedEntity copy(source);
    ASSERT_FALSE(copy.info().IsNull());
    EXPECT_NE(copy.info().get(), source.info().get());
    EXPECT_EQ(copy.info()->GetId(), 42);
    EXPECT_EQ(copy.GetRecord()->carriedValue, 9);
    copy.info()->SetId(5);
    EXPECT_EQ(source.info()->GetId(), 42);
}

// A source without attributes does not clear the target's map, but the carried value is still
// taken over.
TEST(KitEntityTest, SetInfoFromAnEntityWithoutAttributesKeepsOurs)
{
    CountedEntity target;
    target.GetRecord()->info = Kit_Info::create();
    target.info()->SetId(3);
    Kit_Info* before = target.info().get();

    CountedEntity bare;
    bare.GetRecord()->carriedValue = 11;
    target.SetInfo(bare);
    EXPECT_EQ(target.info().get(), before);
    EXPECT_EQ(target.info()->GetId(), 3);
    EXPECT_EQ(target.GetRecord()->carriedValue, 11);
}

TEST(KitEntityTest, InfoIsSharedNotCopied)
{
    CountedEntity entity;
    entity.GetRecord()->info = Kit_Info::create();
    Kit_SmartPtr<Kit_Info> shared = entity.info();
    // One reference is held by the entity's record and the other by the local pointer.
    EXPECT_EQ(shared->GetRefCount(), 2);
    shared->SetId(8);
    EXPECT_EQ(entity.info()->GetId(), 8);
}

}  // namespace
