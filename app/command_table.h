// The commands of the host program and its usage text.
#pragma once

#include <cstdio>
#include <string_view>

struct Command {
    std::string_view name;
    int (*run)(int argc, char** argv);  // argv[0] is the command
    const char* syntax;                 // what follows the name, options included
    const char* usage;                  // what it does, lines indented by 20 spaces
    // Whether the command is given the common options back before its own
    // arguments; a command that runs without the plug-in is not.
    bool uses_common_options;
};

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

// Every command, then the common options.
void PrintUsage(std::FILE* out);
// One command's usage (what `COMMAND --help` prints), then the common options.
void PrintUsage(const Command& command, std::FILE* out);
// The usage of the command of that name, or every command's when there is none.
void PrintUsage(std::string_view name, std::FILE* out);
