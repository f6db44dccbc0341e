#include "plugin/shell/settings.h"

SettingsState& Settings()
{
    static SettingsState state;
    return state;
}

void ResetSettings() { Settings().reset(); }

MainSettings* GetMainSettings() { return &Settings().main; }

ReadV4Settings* GetReadV4Settings() { return &Settings().readv4; }

ReadV5Settings* GetReadV5Settings() { return &Settings().readv5; }

WriteV4Settings* GetWriteV4Settings() { return &Settings().writev4; }

DebugSwitches* GetDebugSwitches() { return &Settings().debug; }
