/*
 * Checks that Kit_Preview keeps its own bytes, by changing the source array after creation.
 */
#include "kit/base/kit_preview.h"

#include <gtest/gtest.h>

namespace {

TEST(KitPreviewTest, HoldsACopyOfTheBytes)
{
    unsigned char bytes[] = {1, 2, 3};
    Kit_SmartPtr<Kit_Preview> preview = Kit_Preview::create(bytes, 3);
    bytes[0] = 9;
    ASSERT_EQ(preview->GetCount(), 3);
    EXPECT_EQ(preview->GetBytes()[0], 1);
    preview->SetKind(1);
    EXPECT_EQ(preview->GetKind(), 1);
    EXPECT_TRUE(preview->IsKindOf(4014));

    // A null pointer or a negative count still yields an object, with no bytes.
    EXPECT_EQ(Kit_Preview::create(nullptr, 5)->GetCount(), 0);
    EXPECT_EQ(Kit_Preview::create(bytes, -1)->GetCount(), 0);
}

}  // namespace
