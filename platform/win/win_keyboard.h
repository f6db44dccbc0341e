// Key state and the system beep. A terminal program cannot see which keys
// are held, so the state is set by whoever drives the process (the host
// program's options, or a test); the beep rings the terminal bell.
#pragma once

#include <cstdint>

namespace rivu::win {

constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;

constexpr unsigned MB_OK_BEEP = 0xFFFFFFFFu;  // the simple beep

// Negative while the key is held, 0 otherwise (as Windows reports it).
std::int16_t GetKeyState(int virtual_key);
void SetKeyHeld(int virtual_key, bool held);

// Rings the bell when standard error is a terminal; counts every beep.
void MessageBeep(unsigned type);
int BeepCount();

// Forgets held keys and the beep count.
void ResetKeyboard();

}  // namespace rivu::win
