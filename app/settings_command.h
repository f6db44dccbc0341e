// rivuduzod settings: shows the four settings blocks; with --set
// section.key=value (repeatable) changes them through the plug-in, which
// writes its settings file; with --dialog runs the plug-in's settings
// command (--ctrl and --shift hold those keys).
#pragma once

int RunSettingsCommand(int argc, char** argv);
