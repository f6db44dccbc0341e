/*
 * Checks how Kit_SmartPtr shares ownership of counted objects through copies, moves, casts and
 * clones. The test objects bump a counter when destroyed, so each test can tell a release from a
 * destruction and notice a second one. Reference counts are read through a raw pointer or a
 * remaining holder.
 */
#include "kit/base/kit_smartptr.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_entity.h"
#include "test_objects.h"

namespace {

TEST(KitSmartPtrTest, NullPointerIsHarmlessExceptOnDereference)
{
    Kit_SmartPtr<CountedObject> null;
    EXPECT_TRUE(null.IsNull());
    null.Clear();
    EXPECT_TRUE(Kit_SmartPtr<CountedObject>::CheckedCast(null).IsNull());

    int destroyed = 0;
    Kit_SmartPtr<CountedObject> target(new CountedObject(&destroyed));
    // The pointer it is called on is the source and the argument is the target; a null source
    // leaves the target as it was.
    null.CloneFrom(target);
    EXPECT_FALSE(target.IsNull());
    EXPECT_EQ(destroyed, 0);

    try {
        null->GetSize();
        ADD_FAILURE() << "no exception";
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(std::string(e.GetMessage().c_str()), "NULL Pointer");
        // The exception names the smart pointer header, where the null check sits, not the calling
        // file.
        EXPECT_NE(std::string(e.GetFile().c_str()).find("kit/base/kit_smartptr.h"),
                  std::string::npos);
        EXPECT_GT(e.GetLine(), 0);
    }
    EXPECT_THROW(*null, Kit_Exception);
}

TEST(KitSmartPtrTest, CountsHoldersAndDestroysOnce)
{
    int destroyed = 0;
    // The raw pointer adds no count of its own, so it may be used only while a holder is alive.
    auto* raw = new CountedObject(&destroyed);
    {
        Kit_SmartPtr<CountedObject> a(raw);
        {
            Kit_SmartPtr<CountedObject> b(a);
            EXPECT_EQ(raw->GetRefCount(), 2);
            // Wrapping the raw pointer again counts too.
            Kit_SmartPtr<Kit_Object> c(raw);
            EXPECT_EQ(raw->GetRefCount(), 3);
        }
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(destroyed, 0);

        // Self-assignment as the only holder keeps the object.
        Kit_SmartPtr<CountedObject>& alias = a;
        // Releasing the old object before retaining the new one would take the count from 1 to 0
        // and destroy the object being assigned.
        a = alias;
        a = alias.get();
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(KitSmartPtrTest, AssignmentMoveAndClearRelease)
{
    int destroyedA = 0;
    int destroyedB = 0;
    Kit_SmartPtr<CountedObject> p(new CountedObject(&destroyedA));
    // p was the sole holder of the first object, so the assignment destroys it at once.
    p = new CountedObject(&destroyedB);
    EXPECT_EQ(destroyedA, 1);

    Kit_SmartPtr<CountedObject> moved(std::move(p));
    EXPECT_TRUE(p.IsNull());
    // A move hands over the existing count instead of adding to it.
    EXPECT_EQ(moved->GetRefCount(), 1);
    Kit_SmartPtr<Kit_Object> base;
    base = moved;
    EXPECT_EQ(moved->GetRefCount(), 2);
    moved.Clear();
    EXPECT_TRUE(moved.IsNull());
    // Clearing one of two holders takes the count from 2 to 1, so base keeps the object.
    EXPECT_EQ(destroyedB, 0);
    Kit_SmartPtr<Kit_Object>& same = base;
    // Moving a pointer onto itself must not drop the object; the Clear that follows is what
    // destroys it.
    base = std::move(same);
    base.Clear();
    EXPECT_EQ(destroyedB, 1);
}

TEST(KitSmartPtrTest, CastsFollowTheTypeTest)
{
    int destroyed = 0;
    Kit_SmartPtr<Kit_Object> entity(new CountedEntity(&destroyed));
    Kit_SmartPtr<Kit_Entity> asEntity = Kit_SmartPtr<Kit_Entity>::CheckedCast(entity);
    ASSERT_FALSE(asEntity.IsNull());
    // A successful cast is one more holder, while the refused one below leaves the count at 2.
    EXPECT_EQ(entity->GetRefCount(), 2);

    Kit_SmartPtr<Kit_Info> asInfo = Kit_SmartPtr<Kit_Info>::CheckedCast(entity);
    EXPECT_TRUE(asInfo.IsNull());
    EXPECT_EQ(entity->GetRefCount(), 2);

    int destroyedPlain = 0;
    Kit_SmartPtr<Kit_Object> plain(new CountedObject(&destroyedPlain));
    EXPECT_TRUE(Kit_SmartPtr<Kit_Entity>::CheckedCast(plain).IsNull());
    EXPECT_EQ(plain->GetRefCount(), 1);
}

TEST(KitSmartPtrTest, CloneFromReplacesTheTarget)
{
    int destroyedSource = 0;
    int destroyedOld = 0;
    Kit_SmartPtr<CountedEntity> source(new CountedEntity(&destroyedSource));
    Kit_SmartPtr<Kit_Entity> target(new CountedEntity(&destroyedOld));
    // The target lets go of its old object and becomes the sole holder of the copy, which has a
    // serial of its own.
    source.CloneFrom(target);
    EXPECT_EQ(destroyedOld, 1);
    ASSERT_FALSE(target.IsNull());
    EXPECT_NE(target.get(), source.get());
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_NE(target->GetSerial(), source->GetSerial());

    // A copy that the target's cast refuses is freed, not leaked.
    int destroyedPlain = 0;
    Kit_SmartPtr<CountedObject> plain(new CountedObject(&destroyedPlain));
    plain.CloneFrom(target);
    EXPECT_TRUE(target.IsNull());
    // The original is still held by plain, so this 1 is the refused copy, which reports to the
    // same counter.
    EXPECT_EQ(destroyedPlain, 1);
    EXPECT_EQ(destroyedSource, 1);  // the clone of the entity, freed by the reassignment
}

}  // namespace
