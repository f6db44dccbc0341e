/*
 * Checks the mapping between format families and reader slots in both directions, and the choice
 * of a slot from a file path. The two tables are not inverses: several families share a slot, and
 * several slots share a family.
 */
#include "kit/model/kit_reader_dispatch.h"

#include <gtest/gtest.h>

#include "kit/base/kit_string.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_read_options.h"
#include "model_fixture.h"

namespace {

using ReaderDispatchTest = ModelTest;

TEST_F(ReaderDispatchTest, FamilyToSlot)
{
    // Families 10, 12 and 19 all lead to slot 0, and 2 joins 59 in slot 25. Family 43 gives 16
    // here because no session supplies an option.
    const struct {
        int32_t family;
        int slot;
    } cases[] = {
        {10, 0},  {12, 0},  {19, 0},  {46, 1},  {40, 2},  {36, 3},  {1, 4},   {0, 5},   {4, 6},
        {7, 7},   {47, 8},  {44, 9},  {28, 11}, {34, 13}, {27, 14}, {48, 15}, {53, 17}, {54, 18},
        {56, 19}, {55, 20}, {58, 22}, {57, 23}, {59, 25}, {2, 25},  {43, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit_reader_slot_from_family(c.family), c.slot) << c.family;
}

TEST_F(ReaderDispatchTest, AcisSlotFollowsTheReadOption)
{
    ScratchDir dir;
    Kit_ErrorStatus status = kitNoError;
    // The option is kept in the session, so one must be running before it can be changed.
    Kit_API* api = Kit_API::StartAPI(Kit_string(dir.path().c_str()), status);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(kit_reader_slot_from_family(43), 16);
    (*Kit_ReadOptions::Current())->acisReaderChoice = 1;
    EXPECT_EQ(kit_reader_slot_from_family(43), 12);
    Kit_API::EndAPI(api);
}

TEST_F(ReaderDispatchTest, SlotToFamily)
{
    // Slots 12 and 16 both give 43, the two readers the option chooses between; 21 and 23 both
    // give 57.
    const int32_t expected[24] = {10, 46, 40, 36, 1,  0,  4,  7,  47, 44, 0,  28,
                                  43, 34, 27, 48, 43, 53, 54, 56, 55, 57, 58, 57};
    for (int slot = 0; slot < 24; ++slot)
        EXPECT_EQ(kit_format_from_component_type(slot), expected[slot]) << slot;
    // Slots on either side of 0 to 23 fall back to family 59.
    EXPECT_EQ(kit_format_from_component_type(24), 59);
    EXPECT_EQ(kit_format_from_component_type(-1), 59);
}

TEST_F(ReaderDispatchTest, SlotFromPath)
{
    // The two paths differ only in their suffix, so that alone decides between slot 9 and no slot.
    EXPECT_EQ(kit_reader_slot_from_format(Kit_string("/nowhere/part.stp")), 9);
    EXPECT_EQ(kit_reader_slot_from_format(Kit_string("/nowhere/part.xyz")), kKitNoReaderSlot);
}

}  // namespace
