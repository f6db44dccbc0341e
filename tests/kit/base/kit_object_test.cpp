/*
 * Checks the counted root object through CountedObject: its text dump, its type ids and what
 * copying does to the reference count.
 */
#include "kit/base/kit_object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/base/kit_smartptr.h"
#include "test_objects.h"

namespace {

std::string DumpText(const Kit_Object& object)
{
    // Dump writes to a FILE, so the text passes through a temporary one, which must be rewound
    // before reading. At most 127 bytes come back.
    FILE* f = std::tmpfile();
    object.Dump(f);
    std::rewind(f);
    char buffer[128] = {};
    std::size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, f);
    std::fclose(f);
    return std::string(buffer, n);
}

TEST(KitObjectTest, DumpShowsTheReferenceCount)
{
    int destroyed = 0;
    Kit_SmartPtr<CountedObject> held(new CountedObject(&destroyed));
    EXPECT_EQ(DumpText(*held), "<Object>\n<count>1</count>\n</Object>\n");
}

TEST(KitObjectTest, RootAnswersOnlyItsOwnId)
{
    int destroyed = 0;
    CountedObject object(&destroyed);
    EXPECT_TRUE(object.IsKindOf(1000));
    EXPECT_FALSE(object.IsKindOf(1002));
    EXPECT_EQ(object.GetSize(), 12);
    EXPECT_EQ(Kit_Object::CheckedCast(&object), &object);
}

TEST(KitObjectTest, CopiesStartWithCountZero)
{
    int destroyed = 0;
    Kit_SmartPtr<CountedObject> held(new CountedObject(&destroyed));
    // The count belongs to the object's holders, not to its value: neither copying nor assigning
    // carries over the 1 of the source.
    CountedObject copy(*held);
    EXPECT_EQ(copy.GetRefCount(), 0);
    copy = *held;
    EXPECT_EQ(copy.GetRefCount(), 0);
    EXPECT_EQ(held->GetRefCount(), 1);
}

}  // namespace
