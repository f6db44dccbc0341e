// The process-wide kinematics object: none until one is made current, none
// again after its release.
#include "kit/model/kit_kinematic.h"

#include <gtest/gtest.h>

namespace {

TEST(KinematicTest, CurrentObjectLivesFromSetToRelease)
{
    EXPECT_EQ(Kit_Kinematic::Release().code(), 0);  // nothing current: still 0
    EXPECT_TRUE(Kit_Kinematic::GetCurrent().IsNull());
    const Kit_SmartPtr<Kit_Kinematic> made = Kit_Kinematic::Create();
    Kit_Kinematic::SetCurrent(made);
    EXPECT_EQ(Kit_Kinematic::GetCurrent().get(), made.get());
    EXPECT_TRUE(made->IsKindOf(Kit_Kinematic::kClassId));
    EXPECT_TRUE(made->IsKindOf(Kit_Entity::kClassId));
    EXPECT_FALSE(made->IsKindOf(10003));
    EXPECT_EQ(made->GetType(), 10002);
    EXPECT_EQ(Kit_Kinematic::Release().code(), 0);
    EXPECT_TRUE(Kit_Kinematic::GetCurrent().IsNull());
}

}  // namespace
