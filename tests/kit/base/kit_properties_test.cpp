/*
 * Checks the record behind a Kit_Properties object and the boolean test that reads the record's
 * type text.
 */
#include "kit/base/kit_properties.h"

#include <gtest/gtest.h>

namespace {

TEST(KitPropertiesTest, BooleanTypeAndSelf)
{
    Kit_SmartPtr<Kit_Properties> property = Kit_Properties::create();
    // The record exists from creation, but its type starts as a null string.
    EXPECT_TRUE(property->GetRecord()->type.IsNull());
    EXPECT_FALSE(property->IsBooleanType());
    property->GetRecord()->type = Kit_string("BOOLEAN");
    property->GetRecord()->name = Kit_string("Visible");
    EXPECT_TRUE(property->IsBooleanType());
    // The comparison is case-sensitive.
    property->GetRecord()->type = Kit_string("boolean");
    EXPECT_FALSE(property->IsBooleanType());
    EXPECT_EQ(property->Self(), property.get());
    EXPECT_TRUE(property->IsKindOf(1000));
    EXPECT_FALSE(property->IsKindOf(1003));
    EXPECT_EQ(Kit_Properties::CheckedCast(property.get()), property.get());
}

}  // namespace
