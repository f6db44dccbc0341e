// The commands of the host program and its usage text.
#pragma once

#include <cstdio>
#include <string_view>

struct Command {
    std::string_view name;
    int (*run)(int argc, char** argv);  // argv[0] is the command
    const char* usage;
    // Whether the command is given the common options back after its own
    // arguments; a command that runs without the plug-in is not.
    bool uses_common_options;
};

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

void PrintUsage(std::FILE* out);
