#include "app/help_command.h"

#include "app/host_session.h"

int RunPluginHelp(int argc, char** argv)
{
    return RunWithPlugin(argc, argv, [](const AppOptions&, PluginLibrary& plugin) {
        if (auto* help = plugin.Entry<int()>("mcxintf_Help")) help();
        return CommandResult{};
    });
}
