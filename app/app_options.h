// The command line of the host program: the common options, which every
// command takes before or after its name, and the options of a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// --doc FILE, --plugin FILE and --interactive.
struct CommonOptions {
    std::string doc;     // --doc FILE: the host document
    std::string plugin;  // --plugin FILE: the plug-in library
    bool interactive = false;
};

struct CommandLine {
    std::string command;  // empty when none was given
    CommonOptions common;
    std::vector<std::string> rest;  // what follows the command, common options taken out
};

// Ends the options: every argument after it is a plain one.
constexpr std::string_view kEndOfOptions = "--";

// Takes the common options out of the arguments (those after the program's
// name) wherever they stand before "--"; the others, "--" among them, stay in
// their order in rest. False, with the reason, on a common option without
// its value.
bool SplitCommonOptions(int argc, const char* const* argv, CommonOptions& common,
                        std::vector<std::string>& rest, std::string* why);

// Takes the common options out of the arguments (those after the program's
// name) wherever they stand before "--"; the first other argument is the
// command. A "--" stays in rest where it stood (one before the command goes
// first). False, with the reason, on a common option without its value.
bool SplitCommandLine(int argc, const char* const* argv, CommandLine& line, std::string* why);

// The common options as arguments, for a command that parses them again.
std::vector<std::string> CommonArguments(const CommonOptions& common);

// What a command takes besides the common options.
struct CommandSyntax {
    bool settings = false;  // --set section.key=value, --dialog, --ctrl, --shift
    bool files = false;     // plain arguments are files
};

struct AppOptions {
    std::string command;
    std::string doc;
    std::string plugin;
    bool interactive = false;
    bool ctrl = false;   // --ctrl: the Ctrl key is held
    bool shift = false;  // --shift: the Shift key is held
    bool dialog = false;
    std::vector<std::string> sets;   // --set section.key=value, in order
    std::vector<std::string> files;  // plain arguments, when the syntax takes files
};

// argv[0] is the command. False, with the reason, on an option the command
// does not take, an option without its value or any other argument.
bool ParseOptions(int argc, char** argv, const CommandSyntax& syntax, AppOptions& options,
                  std::string* why);

// The plug-in beside the program: chooks/zendrix5.so in its folder.
std::string DefaultPluginPath();
