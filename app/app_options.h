// The options of the host program's commands.
#pragma once

#include <string>
#include <vector>

struct AppOptions {
    std::string command;
    std::string doc;     // --doc FILE: the host document
    std::string plugin;  // --plugin FILE: the plug-in library
    bool interactive = false;
    bool ctrl = false;   // --ctrl: the Ctrl key is held
    bool shift = false;  // --shift: the Shift key is held
    bool dialog = false;
    std::vector<std::string> sets;  // --set section.key=value, in order
    std::vector<std::string> files;
};

// argv[0] is the command. False, with the reason, on an unknown option or
// an option without its value.
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string* why);

// The plug-in beside the program: chooks/zendrix5.so in its folder.
std::string DefaultPluginPath();
