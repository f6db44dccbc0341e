/*
 * Holds the one process-wide settings object, built on first use. The getters return pointers into
 * it, which stay valid across a reset because that assigns in place.
 */
#include "plugin/shell/settings.h"

SettingsState& settings_state()
{
    static SettingsState state;
    return state;
}

void ResetSettings() { settings_state().reset(); }

MainSettings* GetMainSettings() { return &settings_state().main; }

ReadV4Settings* GetReadV4Settings() { return &settings_state().readv4; }

ReadV5Settings* GetReadV5Settings() { return &settings_state().readv5; }

WriteV4Settings* GetWriteV4Settings() { return &settings_state().writev4; }

DebugSwitches* GetDebugSwitches() { return &settings_state().debug; }
