/*
 * Checks how colours turn into small integer ids and back through the shared colour services
 * state. Requests go to the session table when one is set and otherwise to a process table, which
 * adding a colour creates on demand but looking one up does not. The fixture resets that state
 * around each test, so ids start again from 1 whatever ran before.
 */
#include "kit/base/kit_color_services.h"

#include <gtest/gtest.h>

namespace {

class KitColorServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Kit_GetColorServicesState().reset(); }
    void TearDown() override { Kit_GetColorServicesState().reset(); }
};

TEST_F(KitColorServicesTest, UnsetColourIsMinusOneAndNeverStored)
{
    // Four components of -1 mean no colour. The answer is -1 and the table stays empty, so the
    // next real colour still gets id 1.
    EXPECT_EQ(kit_color_table_get_id_rgba(-1, -1, -1, -1), -1);
    EXPECT_EQ(kit_color_table_current()->GetCount(), 0);
    EXPECT_EQ(kit_color_table_get_id_rgba(10, 20, 30, 0), 1);
    EXPECT_EQ(kit_color_table_get_id(Kit_RGB(1, 1, 1, 1)), 2);
    EXPECT_EQ(kit_color_table_get_id_rgba(10, 20, 30, 0), 1);
}

TEST_F(KitColorServicesTest, LookUpWithoutATableFails)
{
    int r = 5, g = 5, b = 5, a = 5;
    EXPECT_EQ(kit_color_table_get_rgb(1, r, g, b, a), 1);
    // A failed lookup returns 1 and leaves the output arguments as they were.
    EXPECT_EQ(r, 5);
    // The lookup does not create a table.
    EXPECT_EQ(Kit_GetColorServicesState().processTable, nullptr);

    int id = kit_color_table_get_id_rgba(10, 20, 30, 40);
    EXPECT_EQ(kit_color_get_rgba(id, r, g, b, a), 0);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(kit_color_table_get_rgb(id + 1, r, g, b, a), 1);

    kit_color_table_destroy();
    EXPECT_EQ(kit_color_table_get_rgb(id, r, g, b, a), 1);
}

TEST_F(KitColorServicesTest, SessionTableTakesPrecedence)
{
    kit_color_table_create();
    kit_color_table_get_id_rgba(1, 2, 3, 4);
    Kit_ColorTable session;
    session.AddRGB(Kit_RGB(9, 9, 9, 9));
    kit_color_table_set_session_table(&session);
    EXPECT_EQ(kit_color_table_current(), &session);
    EXPECT_EQ(kit_color_table_get_id_rgba(9, 9, 9, 9), 1);
    // Ids belong to one table. This colour has id 1 in the process table, but the session table
    // already gave 1 to (9, 9, 9, 9), so here it becomes 2.
    EXPECT_EQ(kit_color_table_get_id_rgba(1, 2, 3, 4), 2);
    kit_color_table_set_session_table(nullptr);
    EXPECT_EQ(kit_color_table_get_id_rgba(1, 2, 3, 4), 1);
}

TEST_F(KitColorServicesTest, CreateMakesNoProcessTableDuringASession)
{
    Kit_ColorTable session;
    kit_color_table_set_session_table(&session);
    kit_color_table_create();
    EXPECT_EQ(Kit_GetColorServicesState().processTable, nullptr);
}

}  // namespace
