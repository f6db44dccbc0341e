/*
 * Checks how groups are created and filled. A new group gets a free name derived from the one
 * asked for, and entities are added to it by name without becoming members twice.
 */
#include "plugin/shell/mc_groups.h"

#include <gtest/gtest.h>

#include "platform/host/host_groups.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

class McGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        mc_tools_state().reset();
    }
    // The host and tool states are global, so they are cleared after each test as well as before.
    void TearDown() override { SetUp(); }
};

TEST_F(McGroups, NamesTakenGetNumbers)
{
    long number = 0;
    ASSERT_TRUE(mc_GroupCreate("A", &number, 1));
    ASSERT_TRUE(mc_GroupCreate("A.1", nullptr, 1));
    // "A" and "A.1" are both taken, so the count goes on to "A.2".
    ASSERT_TRUE(mc_GroupCreate("A", &number, 1));
    TpGrpList* list = TpGrpMgr::GetMainGrpList();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_STREQ(list->At(2)->name, "A.2");
    EXPECT_EQ(number, list->At(2)->number);

    // An empty name uses Group as its stem, numbered from 1.
    ASSERT_TRUE(mc_GroupCreate("", nullptr, 1));
    ASSERT_TRUE(mc_GroupCreate("", nullptr, 1));
    EXPECT_STREQ(list->At(3)->name, "Group1");
    EXPECT_STREQ(list->At(4)->name, "Group2");
}

TEST_F(McGroups, EntitiesJoinAGroupOnce)
{
    ASSERT_TRUE(mc_GroupCreate("G", nullptr, 0));
    const double p[3] = {0, 0, 0};
    db_list_ent_type* a = mc_CreatePoint(p, 1, 1, false);
    db_list_ent_type* b = mc_CreatePoint(p, 1, 1, false);
    EXPECT_TRUE(mc_GroupAddEnt("G", a));
    db_list_ent_type* both[2] = {a, b};
    // The first entity is already a member; the call still succeeds and adds only the second.
    EXPECT_TRUE(mc_GroupAddEnts("G", 2, both));
    EXPECT_EQ(TpGrpMgr::GetMainGrpList()->Members("G"), (std::vector<db_list_ent_type*>{a, b}));
    // An unknown group is reported as a failure.
    EXPECT_FALSE(mc_GroupAddEnt("missing", a));
}

}  // namespace
