/*
 * Calls the plug-in's log viewer; the command succeeds whatever that returns, or without it.
 */
#include "app/log_command.h"

#include "app/host_session.h"

int RunLogCommand(int argc, char** argv)
{
    return RunWithPlugin(argc, argv, {}, [](const AppOptions&, PluginLibrary& plugin) {
        if (auto* view_log = plugin.Entry<int()>("mcxintf_ViewLog")) view_log();
        return CommandResult{};
    });
}
