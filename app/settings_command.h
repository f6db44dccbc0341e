// rivuduzod settings: shows the four settings blocks; with --set
// section.key=value (repeatable) changes them through the plug-in, which
// writes its settings file; with --dialog runs the plug-in's settings
// command (--ctrl and --shift hold those keys).
#pragma once

#include "app/app_options.h"
#include "app/plugin_library.h"

int RunSettingsCommand(int argc, char** argv);

// The plug-in's settings command, as --dialog runs it: without prompts,
// what the sheet and its pages held is printed. False without the command.
bool RunSettingsSheet(const AppOptions& options, PluginLibrary& plugin);
