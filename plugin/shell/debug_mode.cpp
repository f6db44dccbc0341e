/*
 * Holds one process-wide switch, off at start, that SetDebugMode can only turn on, and builds the
 * version text from the module record.
 */
#include "plugin/shell/debug_mode.h"

#include "plugin/shell/message_format.h"
#include "plugin/shell/module_record.h"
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

}  // namespace

bool SetDebugMode(int value)
{
    DebugModeState& state = State();
    // A value that does not match leaves the mode as it was, so a later wrong value does not
    // switch it off.
    if (value == GetMainSettings()->dbgm_unlock_value) state.on = true;
    return state.on;
}

bool IsDebugMode() { return State().on; }

void ResetDebugMode() { State().reset(); }

std::string GetVersionString()
{
    const std::int32_t* version = kPluginModuleRecord.version;
    return FormatMessageText("%d.%d.%d.%d", {version[0], version[1], version[2], version[3]});
}
