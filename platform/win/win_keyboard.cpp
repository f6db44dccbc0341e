/*
 * Keeps one process-wide record of held keys and beeps, set and read through the functions below.
 * The record is created on first use, and its mutex guards every access, so the functions may be
 * called from several threads.
 */
#include "platform/win/win_keyboard.h"

#include <unistd.h>

#include <bitset>
#include <cstdio>
#include <mutex>

namespace rivu::win {

namespace {

struct KeyboardState {
    std::mutex mutex;
    std::bitset<256> held;
    int beeps = 0;

    void reset()
    {
        std::lock_guard lock(mutex);
        held.reset();
        beeps = 0;
    }
};

KeyboardState& State()
{
    static KeyboardState state;
    return state;
}

// Must be checked before the bitset is used: test and set throw for an index of 256 or more.
bool ValidKey(int virtual_key) { return virtual_key >= 0 && virtual_key < 256; }

}  // namespace

std::int16_t GetKeyState(int virtual_key)
{
    if (!ValidKey(virtual_key)) return 0;
    KeyboardState& state = State();
    std::lock_guard lock(state.mutex);
    return state.held.test(static_cast<std::size_t>(virtual_key)) ? std::int16_t{-128}
                                                                  : std::int16_t{0};
}

void SetKeyHeld(int virtual_key, bool held)
{
    if (!ValidKey(virtual_key)) return;
    KeyboardState& state = State();
    std::lock_guard lock(state.mutex);
    state.held.set(static_cast<std::size_t>(virtual_key), held);
}

void MessageBeep(unsigned /*type*/)
{
    KeyboardState& state = State();
    {
        // The lock ends with this block, so a slow terminal does not hold up key queries.
        std::lock_guard lock(state.mutex);
        ++state.beeps;
    }
    if (::isatty(STDERR_FILENO) == 1) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

int BeepCount()
{
    KeyboardState& state = State();
    std::lock_guard lock(state.mutex);
    return state.beeps;
}

void ResetKeyboard() { State().reset(); }

}  // namespace rivu::win
