#include "app/version_command.h"

#include <cstdio>

#include "app/host_session.h"
#include "app/module_record.h"
#include "app/plugin_library.h"

int RunVersionCommand(int argc, char** argv)
{
    AppOptions options;
    if (!ParseCommandOptions(argc, argv, {}, options)) return kExitUsage;
    // The program's own version, even when the plug-in cannot be read.
    std::printf("rivuduzod %s\n", RIVU_VERSION);
    std::fflush(stdout);
    // The plug-in's versions come from its module record, read from the
    // file: the library is not loaded, so none of its code is mapped.
    return RunWithPlugin(
        options,
        [](const AppOptions& opts, PluginLibrary&) {
            ModuleRecord record;
            std::string why;
            if (!ReadModuleRecord(opts.plugin, &record, &why)) {
                std::fprintf(stderr, "rivuduzod: %s\n", why.c_str());
                return CommandResult{kExitNoPlugin};
            }
            std::printf("plug-in %s\n", opts.plugin.c_str());
            std::printf("plug-in version %d.%d.%d.%d, host protocol %d\n", record.version[0],
                        record.version[1], record.version[2], record.version[3], record.protocol);
            if (record.protocol != kHostProtocolVersion) {
                std::fprintf(
                    stderr,
                    "rivuduzod: the plug-in %s follows protocol %d, this host protocol %d\n",
                    opts.plugin.c_str(), record.protocol, kHostProtocolVersion);
                return CommandResult{kExitNoPlugin};
            }
            return CommandResult{};
        },
        PluginUse::None);
}
