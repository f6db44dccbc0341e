#include "app/version_command.h"

#include <cstdio>

#include "app/host_session.h"

int RunVersionCommand(int argc, char** argv)
{
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, {}, options)) return kExitUsage;
    // The program's own version, even when the plug-in cannot be loaded.
    std::printf("rivuduzod %s\n", RIVU_VERSION);
    std::fflush(stdout);
    return RunWithPlugin(options, [](const AppOptions&, PluginLibrary& plugin) {
        std::printf("plug-in %s\n", plugin.Path().c_str());
        std::printf("plug-in version %s, host protocol %d\n",
                    plugin.Text("cat_GetVersionText").c_str(), plugin.Version());
        return CommandResult{};
    });
}
