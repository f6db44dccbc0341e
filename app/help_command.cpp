/*
 * Prints the usage, then calls the plug-in's help entry; its result is ignored, and a missing
 * entry is no failure.
 */
#include "app/help_command.h"

#include <cstdio>

#include "app/command_table.h"
#include "app/host_session.h"

int RunHelpCommand(int argc, char** argv)
{
    return RunWithPlugin(argc, argv, {}, [](const AppOptions&, PluginLibrary& plugin) {
        PrintUsage(stdout);
        std::fflush(stdout);
        if (auto* help = plugin.Entry<int()>("mcxintf_Help")) help();
        return CommandResult{};
    });
}
