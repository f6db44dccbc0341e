// rivuduzod: the host program. It drives the CATIA translator plug-in from
// the command line and keeps the host document it writes into. Each
// command lives in its own file; this one only dispatches.
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/help_command.h"
#include "app/host_session.h"
#include "app/log_command.h"
#include "app/pending_command.h"
#include "app/probe_command.h"
#include "app/settings_command.h"
#include "app/version_command.h"

namespace {

int RunHelpCommand(int argc, char** argv);

// Reads the files with the kit alone: no plug-in, no host document.
int RunProbe(int argc, char** argv)
{
    return RunProbeCommand(argc - 1, argv + 1, stdout, stderr);
}

struct Command {
    std::string_view name;
    int (*run)(int argc, char** argv);  // argv[0] is the command
    const char* usage;
};

const Command kCommands[] = {
    {"version", RunVersionCommand, "print the program's and the plug-in's versions"},
    {"settings", RunSettingsCommand,
     "show the settings; --set section.key=value changes one (repeatable);\n"
     "                    --dialog runs the settings command (--ctrl, --shift hold those keys)"},
    {"log", RunLogCommand, "print the log of the last imports"},
    {"probe", RunProbe,
     "[--streams] <files or folders>: print the kind, release and last-save\n"
     "                    version of V5 files (with --streams, their streams)"},
    {"import", RunPendingCommand, "import CATIA files into the host document (not yet)"},
    {"batch", RunPendingCommand, "convert a folder of CATIA files (not yet)"},
    {"help", RunHelpCommand, "print this text and open the plug-in's help file"},
};

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: rivuduzod <command> [options] [files...]\n\ncommands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-16.*s  %s\n", static_cast<int>(command.name.size()),
                     command.name.data(), command.usage);
    }
    std::fprintf(out,
                 "\noptions:\n"
                 "  --doc FILE        the host document: loaded first when it exists, saved\n"
                 "                    when the command changed it\n"
                 "  --plugin FILE     the plug-in library (default: chooks/zendrix5.so beside\n"
                 "                    the program)\n"
                 "  --interactive     answer the plug-in's questions on the terminal\n");
}

int RunHelpCommand(int argc, char** argv)
{
    PrintUsage(stdout);
    std::fflush(stdout);
    RunPluginHelp(argc, argv);
    return kExitOk;
}

int Dispatch(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(stdout);
        return kExitOk;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (name == "--version") return RunVersionCommand(argc - 1, argv + 1);
    for (const Command& command : kCommands) {
        if (command.name == name) return command.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "rivuduzod: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Dispatch(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rivuduzod: %s\n", error.what());
    }
    return kExitFailed;
}
