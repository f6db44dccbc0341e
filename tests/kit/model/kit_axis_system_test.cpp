/*
 * Checks that a new axis system is an unnamed identity placement with flag 0, that its setters
 * read back, and which class id it answers to.
 */
#include "kit/model/kit_axis_system.h"

#include <gtest/gtest.h>

namespace {

TEST(AxisSystemTest, DefaultsAndSetters)
{
    const auto axis = Kit_AxisSystem::Create();
    EXPECT_TRUE(axis->GetMatrix().IsIdentity());
    EXPECT_TRUE(axis->GetName().IsNull());
    EXPECT_EQ(axis->GetFlag(), 0);
    Kit_transfo placement;
    placement.SetOrigin(1, 2, 3);
    axis->SetMatrix(placement);
    axis->SetName(Kit_string("Axis System.1"));
    axis->SetFlag(1);
    EXPECT_EQ(axis->GetMatrix().GetOrigin().z, 3);
    EXPECT_STREQ(axis->GetName().c_str(), "Axis System.1");
    EXPECT_EQ(axis->GetFlag(), 1);
    // Self gives the same address as the smart pointer holds.
    EXPECT_EQ(axis->Self(), axis.get());
}

TEST(AxisSystemTest, AnswersOnlyTheObjectId)
{
    const auto axis = Kit_AxisSystem::Create();
    EXPECT_TRUE(axis->IsKindOf(1000));
    EXPECT_FALSE(axis->IsKindOf(4022));
}

}  // namespace
