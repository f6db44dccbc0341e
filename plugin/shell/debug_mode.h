// The hidden debug mode and the plug-in's version text.
#pragma once

#include <string>

// Switches the debug mode on when value equals the unlock value of the
// settings (dbgm_unlock_value); the mode then stays on for the process.
// Returns whether the mode is on.
bool SetDebugMode(int value);
bool IsDebugMode();
// Back to off, for the end of a session and for tests.
void ResetDebugMode();

// "3.3.1.2".
std::string GetVersionString();
