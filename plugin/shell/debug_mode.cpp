#include "plugin/shell/debug_mode.h"

#include "plugin/shell/message_format.h"
#include "plugin/shell/settings.h"

namespace {

struct DebugModeState {
    bool on = false;

    void reset() { on = false; }
};

DebugModeState& State()
{
    static DebugModeState state;
    return state;
}

constexpr int kVersion[4] = {3, 3, 1, 2};

}  // namespace

bool SetDebugMode(int value)
{
    DebugModeState& state = State();
    if (value == GetMainSettings()->dbgm_unlock_value) state.on = true;
    return state.on;
}

bool IsDebugMode() { return State().on; }

void ResetDebugMode() { State().reset(); }

std::string GetVersionString()
{
    return FormatMessageText("%d.%d.%d.%d", {kVersion[0], kVersion[1], kVersion[2], kVersion[3]});
}
