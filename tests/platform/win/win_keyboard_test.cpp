/*
 * Checks the simulated keyboard, whose held keys and beep count are global, so each test resets
 * them at both ends.
 */
#include "platform/win/win_keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(WinKeyboard, HeldKeysReadNegative)
{
    rivu::win::ResetKeyboard();
    EXPECT_EQ(rivu::win::GetKeyState(rivu::win::VK_CONTROL), 0);
    rivu::win::SetKeyHeld(rivu::win::VK_CONTROL, true);
    EXPECT_LT(rivu::win::GetKeyState(rivu::win::VK_CONTROL), 0);
    EXPECT_EQ(rivu::win::GetKeyState(rivu::win::VK_SHIFT), 0);
    // Codes outside the key table, below or above, read as not held.
    EXPECT_EQ(rivu::win::GetKeyState(-1), 0);
    EXPECT_EQ(rivu::win::GetKeyState(4096), 0);
    rivu::win::SetKeyHeld(4096, true);  // ignored
    rivu::win::ResetKeyboard();
    EXPECT_EQ(rivu::win::GetKeyState(rivu::win::VK_CONTROL), 0);
}

TEST(WinKeyboard, BeepsAreCounted)
{
    rivu::win::ResetKeyboard();
    rivu::win::MessageBeep(0x40);
    rivu::win::MessageBeep(rivu::win::MB_OK_BEEP);
    EXPECT_EQ(rivu::win::BeepCount(), 2);
    rivu::win::ResetKeyboard();
}

}  // namespace
